// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/StreamingCheck.h"

#include "analysis/MapFacts.h"
#include "analysis/TfReferences.h"

#include <cstring>

// The facts of the entities seen so far, copied: the entities are gone by
// the time the findings ask.
class CStreamingCheck::COwnMap : public CMapFacts<std::string>
{
};

namespace
{
// A message is its severity, then its key, text and classname, the first
// two behind their lengths, so that no text can pass for another.
void AppendPart(std::string& strOut, std::string_view str)
{
    const auto nSize = static_cast<std::uint64_t>(str.size());
    // The length goes in as this machine's raw bytes, which is enough because TakePart reads it
    // back in the same process. The key "speed" takes 8 + 5 = 13 bytes.
    strOut.append(reinterpret_cast<const char*>(&nSize), sizeof nSize);
    strOut += str;
}

// Cuts the first part off str and leaves str at what follows, so calls must come in the order of
// the AppendPart calls. str must begin with a length AppendPart wrote. The result views the same
// characters as str and lives no longer than they do.
std::string_view TakePart(std::string_view& str)
{
    std::uint64_t nSize = 0;
    // Copied byte by byte because the length may be unaligned: in a message the first one starts
    // at byte 1, after the severity.
    std::memcpy(&nSize, str.data(), sizeof nSize);
    const std::string_view strPart = str.substr(sizeof nSize, static_cast<std::size_t>(nSize));
    str.remove_prefix(sizeof nSize + strPart.size());
    return strPart;
}
} // namespace

CStreamingCheck::CStreamingCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions, int nKeepUpTo)
    : m_nKeepUpTo(nKeepUpTo), m_check(nMapType, pDefinitions), m_pMap(std::make_unique<COwnMap>())
{
}

// Defined here, where COwnMap is complete: the unique_ptr needs the whole type to delete it.
CStreamingCheck::~CStreamingCheck() = default;

// Gives equal findings of equal classnames one number, the index in m_aMessages. That array points
// at the map's own keys, which an unordered_map does not move when it grows.
std::uint32_t CStreamingCheck::MessageOf(const CFinding& finding, std::string_view strClassname)
{
    m_strMessage.assign(1, static_cast<char>(finding.m_nSeverity));
    AppendPart(m_strMessage, finding.m_strKey);
    AppendPart(m_strMessage, finding.m_strText);
    // The classname needs no length: it is whatever Finish has left after taking key and text.
    m_strMessage += strClassname;
    auto it = m_mapMessages.find(m_strMessage);
    if (it == m_mapMessages.end())
    {
        it = m_mapMessages.emplace(m_strMessage, static_cast<std::uint32_t>(m_aMessages.size())).first;
        m_aMessages.push_back(&it->first);
    }
    return it->second;
}

void CStreamingCheck::Add(std::size_t nIndex, const CEntity& entity, const CEntityPlaces* pPlaces)
{
    // The entity is among those seen before its findings ask: the first
    // owner of its numbers is then already known for good.
    m_pMap->Add(nIndex, m_check.Facts(entity));
    m_check.Findings(nIndex, entity, *m_pMap, m_aFindings, &m_aOpen);
    // One iterator is enough because the open entries are expected in the order of their findings:
    // with entries for findings 1 and 3, it waits at 1, then at 3.
    auto itOpen = m_aOpen.begin();
    for (std::size_t i = 0; i < m_aFindings.size(); ++i)
    {
        const CFinding& finding = m_aFindings[i];
        const bool bOpen = itOpen != m_aOpen.end() && itOpen->m_nFinding == i;
        // Only a settled finding can be counted now. An open one is kept even above the limit,
        // since a later entity may withdraw it; Finish counts it if it stands.
        if (!bOpen && finding.m_nSeverity > m_nKeepUpTo)
        {
            ++m_aCounts[static_cast<std::size_t>(finding.m_nSeverity)];
            continue;
        }
        std::uint32_t nQuestion = 0;
        if (bOpen)
        {
            // Null stands for an empty name. Equal names share one string in the set, whose
            // elements stay in place as it grows, so the pointer lasts.
            const std::string* pName = nullptr;
            if (!itOpen->m_strName.empty())
                pName = &*m_setNames.emplace(itOpen->m_strName).first;
            m_aQuestions.push_back(CQuestion{itOpen->m_nAsk, itOpen->m_number, pName});
            // Taken after the push, so the first question is 1 and 0 stays free for findings that
            // stand.
            nQuestion = static_cast<std::uint32_t>(m_aQuestions.size());
            ++itOpen;
        }
        const CTextPlace place = pPlaces ? pPlaces->Of(finding.m_strKey) : CTextPlace{};
        m_aKept.push_back(
            CKept{nIndex, place.m_nLine, place.m_nColumn, MessageOf(finding, entity.GetClassname().View()), nQuestion});
    }
    m_aFindings.clear();
    m_aOpen.clear();
}

// True withdraws the finding. The answer is final only after the last Add, as any entity may still
// bring the name or number.
bool CStreamingCheck::Answered(const CQuestion& question) const
{
    const std::string_view strName = question.m_pName ? std::string_view(*question.m_pName) : std::string_view();
    switch (question.m_nAsk)
    {
    case CEntityCheck::ASK_TARGETNAME:
        return m_pMap->HasTargetname(strName);
    case CEntityCheck::ASK_POINTED_AT:
        return m_pMap->IsPointedAt(strName);
    case CEntityCheck::ASK_OWNER:
        return m_pMap->FirstOwner(question.m_number.m_nKind, question.m_number.m_nNumber).has_value();
    case CEntityCheck::ASK_DETECTION:
        return m_pMap->FirstDetection().has_value();
    }
    return false;
}

void CStreamingCheck::Finish(const CFindingSink& fnFinding)
{
    CPlacedFinding placed;
    for (const CKept& kept : m_aKept)
    {
        if (kept.m_nQuestion != 0 && Answered(m_aQuestions[kept.m_nQuestion - 1]))
            continue;
        std::string_view strMessage = *m_aMessages[kept.m_nMessage];
        // Read as unsigned so that the byte can't become a negative index.
        const int nSeverity = static_cast<unsigned char>(strMessage[0]);
        strMessage.remove_prefix(1);
        ++m_aCounts[static_cast<std::size_t>(nSeverity)];
        // Tested after counting: an open finding above the limit that stands is counted but not
        // handed over.
        if (nSeverity > m_nKeepUpTo)
            continue;
        placed.m_finding.m_nSeverity = nSeverity;
        placed.m_finding.m_nEntity = static_cast<std::size_t>(kept.m_nEntity);
        placed.m_finding.m_strKey = TakePart(strMessage);
        placed.m_finding.m_strText = TakePart(strMessage);
        placed.m_strClassname = strMessage;
        placed.m_place = CTextPlace{static_cast<std::size_t>(kept.m_nLine), static_cast<std::size_t>(kept.m_nColumn)};
        fnFinding(placed);
    }
    // Emptied so that a second call hands over nothing and adds nothing to the counts.
    m_aKept.clear();
    m_aQuestions.clear();
}

std::vector<CPlacedFinding> CStreamingCheck::Finish()
{
    std::vector<CPlacedFinding> aFindings;
    Finish([&](const CPlacedFinding& placed) { aFindings.push_back(placed); });
    return aFindings;
}
