// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/EntityCheck.h"
#include "analysis/MapCheck.h"
#include "catalogue/MapType.h"
#include "model/Entity.h"
#include "model/EntityPlaces.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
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
// each let go once added. An entity whose findings ask nothing of the rest
// of the map is checked at once; one with links or TeamFortress numbers is
// kept until every entity has been seen. The map's names and numbers are
// kept as copies. The findings are the whole-map check's.
class CStreamingCheck
{
public:
    CStreamingCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions);
    ~CStreamingCheck();
    CStreamingCheck(const CStreamingCheck&) = delete;
    CStreamingCheck& operator=(const CStreamingCheck&) = delete;

    // The entity at nIndex; indices come in file order. pPlaces, when
    // given, places its findings at its fields.
    void Add(std::size_t nIndex, const CEntity& entity, const CEntityPlaces* pPlaces);
    // Findings in entity order, then in the order of the rules.
    std::vector<CPlacedFinding> Finish();

private:
    class COwnMap;
    struct CKept
    {
        std::size_t m_nIndex = 0;
        CEntity m_entity;
        CEntityPlaces m_places;
    };
    // Moves the findings just made over, placed at the entity's fields.
    void Place(const CEntity& entity, const CEntityPlaces* pPlaces);

    CEntityCheck m_check;
    std::unique_ptr<COwnMap> m_pMap;
    std::vector<CFinding> m_aFindings;
    std::vector<CPlacedFinding> m_aPlaced;
    std::vector<std::unique_ptr<CKept>> m_aKept;
};
