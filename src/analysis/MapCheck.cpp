// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"

#include "analysis/EntityCheck.h"
#include "analysis/MapFacts.h"
#include "model/EntityList.h"


// Checks a whole map in one go and tallies the findings by severity. Run goes over the list twice,
// first gathering every entity's facts and then working out findings against them, because a
// finding may depend on an entity further down.
std::string_view SeverityName(int nSeverity)
{
    static constexpr std::string_view kNames[] = {"error", "warning", "note"};
    return nSeverity >= 0 && nSeverity <= SEVERITY_NOTE ? kNames[nSeverity] : "";
}

std::vector<CFinding> CMapCheck::Run(const CEntityList& list, EMapType nMapType, const CEntityDefinitions* pDefinitions)
{
    CEntityCheck check(nMapType, pDefinitions);
    // Views: the list stands still while it is checked.
    CMapFacts<std::string_view> map;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        map.Add(i, check.Facts(list.GetAt(i)));
    // Findings are appended entity by entity, so the result is in list order.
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
        // A severity outside the known range is left out of the tally.
        if (finding.m_nSeverity >= 0 && finding.m_nSeverity <= SEVERITY_NOTE)
            ++aCounts[static_cast<std::size_t>(finding.m_nSeverity)];
    }
    return aCounts;
}
