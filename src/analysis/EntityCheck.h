// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/MapCheck.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CEntity;
class CEntityDefinitions;
struct CKeyDefinition;

// The map check's rules for one entity. What an entity means to the rest
// of the map (its facts: the names it has and points at, the numbers it
// owns and refers to) is worked out apart from its findings, which ask the
// rest of the map through CMap. A check of the whole map gathers every
// entity's facts first; an incremental one keeps them and asks again only
// for the entities whose answers may have changed.
class CEntityCheck
{
public:
    // What the rules that look across entities ask about the map.
    class CMap
    {
    public:
        virtual ~CMap() = default;
        virtual bool HasTargetname(std::string_view strName) const = 0;
        virtual bool IsPointedAt(std::string_view strName) const = 0;
        // The first entity whose goal_no or group_no gives the number of
        // that kind (TARGET_...).
        virtual std::optional<std::size_t> FirstOwner(int nKind, long long nNumber) const = 0;
        virtual std::optional<std::size_t> FirstDetection() const = 0;
        virtual std::optional<std::size_t> FirstTeamFortress() const = 0;
    };

    // A targetname (m_strKey empty), or a key naming one.
    struct CLink
    {
        std::string_view m_strKey;
        std::string_view m_strValue;
    };
    // A TeamFortress number of a kind, owned or referred to.
    struct CNumber
    {
        int m_nKind;
        long long m_nNumber;
        bool operator==(const CNumber&) const = default;
    };
    // Views into the entity: valid while it is unchanged.
    struct CFacts
    {
        bool m_bCounts = false; // neither deleted nor commented out
        std::vector<CLink> m_aLinks; // targetnames and keys naming one, empty values too
        std::vector<CNumber> m_aOwned;
        std::vector<CNumber> m_aReferred;
        bool m_bTeamFortress = false;
        bool m_bDetection = false;
    };

    // What a finding waits for: it stands only while the map has nothing
    // that answers it. Every question's answer, once yes, stays yes as
    // entities are added, so a map seen in part answers no more than once
    // too often. The name is a view into the entity.
    enum EAsk : unsigned char
    {
        ASK_TARGETNAME, // an entity with the targetname m_strName
        ASK_POINTED_AT, // a key naming m_strName
        ASK_OWNER, // an owner of the number m_number
        ASK_DETECTION, // an info_tfdetect
    };
    struct COpen
    {
        std::size_t m_nFinding; // in the findings appended to
        EAsk m_nAsk;
        std::string_view m_strName;
        CNumber m_number{0, 0};
    };

    CEntityCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions);

    CFacts Facts(const CEntity& entity);
    // The entity's findings, in the order of the rules, appended to aOut.
    // With pOpen, each finding that stands only for want of something the
    // map lacks is told there; asked of a map of the entities up to this
    // one, this one with them, the others are already final.
    void Findings(std::size_t nIndex, const CEntity& entity, const CMap& map, std::vector<CFinding>& aOut,
                  std::vector<COpen>* pOpen = nullptr);

private:
    // What a classname means to the check, worked out once per classname.
    struct CClassInfo
    {
        ESheetKind m_nSheet = SHEET_OTHER;
        bool m_bKnown = true;
        // The class's keys in the definitions; null without them.
        const std::vector<CKeyDefinition>* m_pKeys = nullptr;
        // Keys the definitions call targets that the Quake links do not cover.
        std::vector<const CKeyDefinition*> m_aTargetKeys;
        // Each key not defined, with the key it was likely meant to be.
        std::unordered_map<std::string, const CKeyDefinition*> m_mapLikely;
    };
    CClassInfo& ClassInfo(std::string_view strClassname);
    // The links in the order their findings come; false without a classname.
    bool Links(const CEntity& entity, std::vector<CLink>& aLinks);
    void CheckKeys(std::size_t nIndex, const CEntity& entity, CClassInfo& info, std::vector<CFinding>& aOut);
    void CheckNumbers(std::size_t nIndex, const CEntity& entity, ESheetKind nSheet, const CMap& map,
                      std::vector<CFinding>& aOut, std::vector<COpen>* pOpen) const;
    const std::unordered_set<std::string_view>& KnownKeys();

    EMapType m_nMapType;
    const CEntityDefinitions* m_pDefinitions;
    // Looked up by view: a classname asked for is not copied.
    struct CNameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>()(str); }
    };
    std::unordered_map<std::string, CClassInfo, CNameHash, std::equal_to<>> m_mapClasses;
    std::unordered_set<std::string_view> m_setKnownKeys;
};
