// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/EntityCheck.h"
#include "analysis/MapCheck.h"
#include "analysis/TfReferences.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CEntityList;

// The map check kept up to date as the document changes, in steps of
// bounded work: after a change only the changed entities are read again,
// and findings are worked out again only for the entities whose answers
// may have moved: those pointing at a targetname that came or went, those
// whose targetname gained or lost its last pointer, those referring to or
// sharing a TeamFortress number that changed owner, and the detection
// entities. Its findings are those of CMapCheck::Run on the same list.
class CIncrementalCheck : private CEntityCheck::CMap
{
public:
    CIncrementalCheck();
    ~CIncrementalCheck() override;

    // Starts over for a list of nCount entities under these rules.
    void Reset(std::size_t nCount, EMapType nMapType, const CEntityDefinitions* pDefinitions);
    // These entities changed, or were added at the end.
    void MarkChanged(const std::vector<std::size_t>& aIndices);
    // Any entity of a list now nCount long may have changed: every one is
    // read again, and only the findings that differ are reported changed.
    void MarkAll(std::size_t nCount);
    bool IsDone() const;
    // Does about nBudget entities' work on the list; returns the entities
    // whose findings changed, in order.
    std::vector<std::size_t> Step(const CEntityList& list, std::size_t nBudget);
    // Step until done.
    void Finish(const CEntityList& list);

    // The findings of one entity, in the order of the rules; empty for none.
    const std::vector<CFinding>& GetFindings(std::size_t nEntity) const;
    // Every finding in entity order, as CMapCheck::Run gives them.
    std::vector<CFinding> GetAllFindings() const;
    // How many findings have each severity, indexed by severity.
    const std::vector<std::size_t>& GetCounts() const { return m_aCounts; }

private:
    // What an entity meant to the rest of the map when last read; owned,
    // as the entity may change before it is read again.
    struct CKept
    {
        std::vector<std::string> m_aTargetnames;
        std::vector<std::string> m_aPointedAt;
        std::vector<CEntityCheck::CNumber> m_aOwned;
        std::vector<CEntityCheck::CNumber> m_aReferred;
        bool m_bTeamFortress = false;
        bool m_bDetection = false;
    };
    using CEntities = std::set<std::size_t>;
    // Names looked up by view, without a string made for each question.
    struct CNameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };
    using CByName = std::unordered_map<std::string, CEntities, CNameHash, std::equal_to<>>;

    // CEntityCheck::CMap
    bool HasTargetname(std::string_view strName) const override;
    bool IsPointedAt(std::string_view strName) const override;
    std::optional<std::size_t> FirstOwner(int nKind, long long nNumber) const override;
    std::optional<std::size_t> FirstDetection() const override;
    std::optional<std::size_t> FirstTeamFortress() const override;

    void ReadFacts(const CEntityList& list, std::size_t nIndex);
    void Enter(std::size_t nIndex, const CKept& kept, bool bAdd);
    // The entities whose findings may depend on what this one holds and
    // the other does not: its facts before and after a change.
    void MarkDependants(const CKept& kept, const CKept& other);
    void Recheck(const CEntityList& list, std::size_t nIndex, std::vector<std::size_t>& aChanged);
    void Count(const std::vector<CFinding>& aFindings, bool bAdd);

    std::unique_ptr<CEntityCheck> m_pCheck;
    std::size_t m_nCount = 0;
    // Entities to read again: the sweep [m_nReadFrom, m_nCount) and those set.
    std::size_t m_nReadFrom = 0;
    CEntities m_setRead;
    // Entities whose findings to work out again: the sweep and those set.
    std::size_t m_nRecheckFrom = 0;
    std::size_t m_nRecheckTo = 0;
    CEntities m_setRecheck;

    std::unordered_map<std::size_t, CKept> m_mapKept;
    std::unordered_map<std::size_t, std::vector<CFinding>> m_mapFindings;
    CByName m_mapTargetnames; // name -> its entities
    CByName m_mapPointers; // name -> entities pointing at it
    std::array<std::unordered_map<long long, CEntities>, TARGET_KINDS> m_aOwners;
    std::array<std::unordered_map<long long, CEntities>, TARGET_KINDS> m_aReferrers;
    CEntities m_setTeamFortress;
    CEntities m_setDetections;
    std::vector<std::size_t> m_aCounts;
};
