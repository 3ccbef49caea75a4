// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/EntityCheck.h"
#include "analysis/MapCheck.h"
#include "catalogue/MapType.h"
#include "model/Entity.h"
#include "model/EntityPlaces.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CEntityDefinitions;

// A finding with where its field lies in the text read and its entity's
// classname, for a report made after the entity is gone.
struct CPlacedFinding
{
    CFinding m_finding;
    CTextPlace m_place;
    std::string m_strClassname;
};

// The map check of entities handed over one by one as a file is read,
// each let go once added. Every entity is checked as it comes, against
// the entities seen so far; a finding that a later entity may withdraw
// (a name nobody has yet, a number nobody owns yet) keeps only its
// question, asked again once every entity has been seen. Nothing of an
// entity is kept but its findings, and those compactly: a map's findings
// repeat few texts, each kept once. The findings are the whole-map
// check's.
class CStreamingCheck
{
public:
    // Findings of a severity above nKeepUpTo are only counted.
    CStreamingCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions, int nKeepUpTo = SEVERITY_NOTE);
    ~CStreamingCheck();
    CStreamingCheck(const CStreamingCheck&) = delete;
    CStreamingCheck& operator=(const CStreamingCheck&) = delete;

    // The entity at nIndex; indices come in file order. pPlaces, when
    // given, places its findings at its fields.
    void Add(std::size_t nIndex, const CEntity& entity, const CEntityPlaces* pPlaces);
    // Hands over the findings that stand and are kept, in entity order,
    // then in the order of the rules; each is made for the call only.
    using CFindingSink = std::function<void(const CPlacedFinding&)>;
    void Finish(const CFindingSink& fnFinding);
    // The same, gathered.
    std::vector<CPlacedFinding> Finish();
    // How many findings stand of each severity, once finished.
    const std::array<std::size_t, SEVERITY_NOTE + 1>& GetCounts() const { return m_aCounts; }

private:
    class COwnMap;
    // One finding: its text, key and classname are a message kept once.
    struct CKept
    {
        std::uint64_t m_nEntity;
        std::uint64_t m_nLine;
        std::uint64_t m_nColumn;
        std::uint32_t m_nMessage;
        std::uint32_t m_nQuestion; // 0: it stands; else a question's number + 1
    };
    struct CQuestion
    {
        CEntityCheck::EAsk m_nAsk;
        CEntityCheck::CNumber m_number;
        const std::string* m_pName;
    };
    struct CHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };
    std::uint32_t MessageOf(const CFinding& finding, std::string_view strClassname);
    bool Answered(const CQuestion& question) const;

    int m_nKeepUpTo;
    CEntityCheck m_check;
    std::unique_ptr<COwnMap> m_pMap;
    std::vector<CFinding> m_aFindings;
    std::vector<CEntityCheck::COpen> m_aOpen;
    // Blocks, not one array: a growing array would hold its old copy too.
    std::deque<CKept> m_aKept;
    std::deque<CQuestion> m_aQuestions;
    std::unordered_map<std::string, std::uint32_t, CHash, std::equal_to<>> m_mapMessages;
    std::vector<const std::string*> m_aMessages;
    std::unordered_set<std::string, CHash, std::equal_to<>> m_setNames;
    std::string m_strMessage; // the message being looked up, reused
    std::array<std::size_t, SEVERITY_NOTE + 1> m_aCounts{};
};
