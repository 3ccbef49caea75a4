// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/StreamingCheck.h"

#include "analysis/TfReferences.h"

#include <algorithm>

// The facts of the entities seen so far, copied: the entities are gone by
// the time the findings ask.
class CStreamingCheck::COwnMap : public CEntityCheck::CMap
{
public:
    void Add(std::size_t nIndex, const CEntityCheck::CFacts& facts)
    {
        for (const CEntityCheck::CLink& link : facts.m_aLinks)
        {
            if (!link.m_strKey.empty())
                m_setPointedAt.emplace(link.m_strValue);
            else if (!link.m_strValue.empty())
                m_setTargetnames.emplace(link.m_strValue);
        }
        for (const CEntityCheck::CNumber& number : facts.m_aOwned)
            m_aOwners[static_cast<std::size_t>(number.m_nKind)].emplace(number.m_nNumber, nIndex);
        if (facts.m_bTeamFortress && !m_nFirstTf)
            m_nFirstTf = nIndex;
        if (facts.m_bDetection && !m_nFirstDetection)
            m_nFirstDetection = nIndex;
    }

    bool HasTargetname(std::string_view strName) const override { return m_setTargetnames.contains(strName); }
    bool IsPointedAt(std::string_view strName) const override { return m_setPointedAt.contains(strName); }
    std::optional<std::size_t> FirstOwner(int nKind, long long nNumber) const override
    {
        const auto& mapOwners = m_aOwners[static_cast<std::size_t>(nKind)];
        const auto it = mapOwners.find(nNumber);
        return it == mapOwners.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }
    std::optional<std::size_t> FirstDetection() const override { return m_nFirstDetection; }
    std::optional<std::size_t> FirstTeamFortress() const override { return m_nFirstTf; }

private:
    // Looked up by views, without a string made for each question.
    struct CHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };
    std::unordered_set<std::string, CHash, std::equal_to<>> m_setTargetnames;
    std::unordered_set<std::string, CHash, std::equal_to<>> m_setPointedAt;
    std::array<std::unordered_map<long long, std::size_t>, TARGET_KINDS> m_aOwners;
    std::optional<std::size_t> m_nFirstTf;
    std::optional<std::size_t> m_nFirstDetection;
};

CStreamingCheck::CStreamingCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions)
    : m_check(nMapType, pDefinitions), m_pMap(std::make_unique<COwnMap>())
{
}

CStreamingCheck::~CStreamingCheck() = default;

void CStreamingCheck::Add(std::size_t nIndex, const CEntity& entity, const CEntityPlaces* pPlaces)
{
    const CEntityCheck::CFacts facts = m_check.Facts(entity);
    m_pMap->Add(nIndex, facts);
    const bool bAsksTheMap =
        facts.m_bTeamFortress || std::any_of(facts.m_aLinks.begin(), facts.m_aLinks.end(),
                                             [](const CEntityCheck::CLink& link) { return !link.m_strValue.empty(); });
    if (bAsksTheMap)
    {
        auto pKept = std::make_unique<CKept>();
        pKept->m_nIndex = nIndex;
        pKept->m_entity = entity;
        if (pPlaces)
            pKept->m_places = *pPlaces;
        m_aKept.push_back(std::move(pKept));
        return;
    }
    // Nothing the rest of the map holds changes what is found here.
    m_check.Findings(nIndex, entity, *m_pMap, m_aFindings);
    Place(entity, pPlaces);
}

void CStreamingCheck::Place(const CEntity& entity, const CEntityPlaces* pPlaces)
{
    for (CFinding& finding : m_aFindings)
    {
        const CTextPlace place = pPlaces ? pPlaces->Of(finding.m_strKey) : CTextPlace{};
        m_aPlaced.push_back(CPlacedFinding{std::move(finding), place, entity.GetClassname().str()});
    }
    m_aFindings.clear();
}

std::vector<CPlacedFinding> CStreamingCheck::Finish()
{
    for (const std::unique_ptr<CKept>& pKept : m_aKept)
    {
        m_check.Findings(pKept->m_nIndex, pKept->m_entity, *m_pMap, m_aFindings);
        Place(pKept->m_entity, &pKept->m_places);
    }
    m_aKept.clear();
    // Each entity's findings stand together in the order of the rules.
    std::stable_sort(m_aPlaced.begin(), m_aPlaced.end(), [](const CPlacedFinding& a, const CPlacedFinding& b) {
        return a.m_finding.m_nEntity < b.m_finding.m_nEntity;
    });
    return std::move(m_aPlaced);
}
