// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/StreamingCheck.h"

#include "analysis/MapFacts.h"
#include "analysis/TfReferences.h"

#include <algorithm>

// The facts of the entities seen so far, copied: the entities are gone by
// the time the findings ask.
class CStreamingCheck::COwnMap : public CMapFacts<std::string>
{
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
