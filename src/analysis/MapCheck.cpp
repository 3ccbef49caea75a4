// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"

#include "analysis/EntityCheck.h"
#include "analysis/TfReferences.h"
#include "model/EntityList.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The facts of every entity at once, as views into the entities: the
// whole-map check reads them while the list stands still.
class CWholeMap : public CEntityCheck::CMap
{
public:
    void Add(std::size_t nIndex, const CEntityCheck::CFacts& facts)
    {
        for (const CEntityCheck::CLink& link : facts.m_aLinks)
        {
            if (!link.m_strKey.empty())
                m_setPointedAt.insert(link.m_strValue);
            else if (!link.m_strValue.empty())
                m_setTargetnames.insert(link.m_strValue);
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
    std::unordered_set<std::string_view> m_setTargetnames;
    std::unordered_set<std::string_view> m_setPointedAt;
    // The first owner of every number, by kind: entities are added in order.
    std::array<std::unordered_map<long long, std::size_t>, TARGET_KINDS> m_aOwners;
    std::optional<std::size_t> m_nFirstTf;
    std::optional<std::size_t> m_nFirstDetection;
};
} // namespace

std::string_view SeverityName(int nSeverity)
{
    static constexpr std::string_view kNames[] = {"error", "warning", "note"};
    return nSeverity >= 0 && nSeverity <= SEVERITY_NOTE ? kNames[nSeverity] : "";
}

std::vector<CFinding> CMapCheck::Run(const CEntityList& list, EMapType nMapType, const CEntityDefinitions* pDefinitions)
{
    CEntityCheck check(nMapType, pDefinitions);
    CWholeMap map;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        map.Add(i, check.Facts(list.GetAt(i)));
    std::vector<CFinding> aFindings;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        check.Findings(i, list.GetAt(i), map, aFindings);
    return aFindings;
}

std::vector<std::size_t> CMapCheck::Count(const std::vector<CFinding>& aFindings)
{
    std::vector<std::size_t> aCounts(SEVERITY_NOTE + 1, 0);
    for (const CFinding& finding : aFindings)
    {
        if (finding.m_nSeverity >= 0 && finding.m_nSeverity <= SEVERITY_NOTE)
            ++aCounts[static_cast<std::size_t>(finding.m_nSeverity)];
    }
    return aCounts;
}
