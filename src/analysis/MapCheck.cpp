// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"

#include "analysis/TfReferences.h"
#include "catalogue/Catalogue.h"
#include "model/EntityList.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The keys by which Quake entities name another's targetname.
constexpr std::string_view kLinkKeys[] = {"target", "killtarget", "pathtarget", "combattarget", "deathtarget"};

// The detection entity's illegal-class masks, one per team; -1 is
// "civilian only", otherwise bits 0 to 9 are the classes.
constexpr std::string_view kClassMaskKeys[] = {"maxammo_shells", "maxammo_nails", "maxammo_rockets", "maxammo_cells"};
constexpr long long kClassBits = (1 << 10) - 1;

constexpr std::string_view kMapTypeNames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II"};

// The names a map of each type may use. Wider than the game codes: the
// Quake II entities common to both Quake II games sit in one list, the
// ones of Quake II alone in another, and a map may use either.
bool IsKnownClassname(std::string_view strClassname, EMapType nMapType)
{
    // The compilers' own: every game's maps carry them until compiled.
    if (IsFoldedIntoWorld(strClassname))
        return true;
    const std::array<std::array<const CClassnameList*, 3>, 4> aLists = {{
        {&QuakeClassnames, nullptr, nullptr},
        {&QuakeClassnamesTF, &TeamFortressClassnames, nullptr},
        {&QuakeIIClassnames, &QuakeIIClassnamesTF2, nullptr},
        {&QuakeIIClassnames, &QuakeIIClassnamesTF2, &TeamFortressIIClassnames},
    }};
    for (const CClassnameList* pList : aLists[static_cast<std::size_t>(nMapType)])
    {
        if (pList && pList->Contains(strClassname))
            return true;
    }
    return false;
}

bool Counts(const CEntity& entity)
{
    return !entity.m_bDeleted && !entity.m_bCommented;
}

std::string Quoted(std::string_view str)
{
    return "\"" + std::string(str) + "\"";
}

class CChecker
{
public:
    CChecker(const CEntityList& list, EMapType nMapType) : m_list(list), m_nMapType(nMapType) {}

    std::vector<CFinding> Run()
    {
        Collect();
        for (const CLink& link : m_aLinks)
        {
            const std::string_view strValue = link.m_pField->m_strValue;
            if (link.m_bName)
            {
                if (!m_setPointedAt.contains(strValue))
                    Add(SEVERITY_NOTE, link.m_nEntity, "targetname", "nothing points at " + Quoted(strValue));
            }
            else if (!m_setTargetnames.contains(strValue))
                Add(SEVERITY_ERROR, link.m_nEntity, *link.m_pKey, "no entity has the targetname " + Quoted(strValue));
        }
        for (const auto& [nIndex, nSheet] : m_aTfEntities)
            CheckNumbers(nIndex, m_list.GetAt(nIndex), nSheet);
        CheckDetection();
        // Each rule ran over the map in turn; a reader wants them by entity.
        std::stable_sort(m_aFindings.begin(), m_aFindings.end(),
                         [](const CFinding& a, const CFinding& b) { return a.m_nEntity < b.m_nEntity; });
        return std::move(m_aFindings);
    }

private:
    void Add(int nSeverity, std::size_t nEntity, std::string_view strKey, std::string strText)
    {
        m_aFindings.push_back(CFinding{nSeverity, nEntity, std::string(strKey), std::move(strText)});
    }

    // What a classname means to the check, worked out once per classname.
    struct CClassInfo
    {
        ESheetKind m_nSheet;
        bool m_bKnown;
    };
    const CClassInfo& ClassInfo(const std::string& strClassname)
    {
        auto it = m_mapClasses.find(strClassname);
        if (it == m_mapClasses.end())
        {
            const bool bKnown = static_cast<std::size_t>(m_nMapType) >= 4 || IsKnownClassname(strClassname, m_nMapType);
            it = m_mapClasses.emplace(strClassname, CClassInfo{GetSheetKind(strClassname), bKnown}).first;
        }
        return it->second;
    }

    // Every targetname, every name something points at, the first owner of
    // every TeamFortress number; classnames are checked on the way.
    void Collect()
    {
        for (std::size_t i = 0; i < m_list.GetCount(); ++i)
        {
            const CEntity& entity = m_list.GetAt(i);
            if (!Counts(entity))
                continue;
            // One pass over the fields finds the link keys of an entity.
            bool bClassname = false;
            for (const auto& [strKey, field] : entity.GetFields())
            {
                if (strKey.size() < 6 || strKey.size() > 12)
                    continue;
                if (strKey == "classname")
                    bClassname = true;
                else if (strKey == "targetname")
                {
                    if (!field.m_strValue.empty())
                    {
                        m_setTargetnames.insert(field.m_strValue);
                        m_aLinks.push_back(CLink{i, nullptr, &field, true});
                    }
                }
                else
                {
                    for (const std::string_view& strLink : kLinkKeys)
                    {
                        if (strKey == strLink)
                        {
                            m_setPointedAt.insert(field.m_strValue);
                            if (!field.m_strValue.empty())
                                m_aLinks.push_back(CLink{i, &strLink, &field, false});
                            break;
                        }
                    }
                }
            }
            if (!bClassname)
            {
                Add(SEVERITY_ERROR, i, "classname", "the entity has no classname; the game drops it");
                continue;
            }
            const CClassInfo& info = ClassInfo(entity.GetClassname());
            if (!info.m_bKnown)
            {
                Add(SEVERITY_WARNING, i, "classname",
                    Quoted(entity.GetClassname()) + " is not a known " +
                        std::string(kMapTypeNames[static_cast<std::size_t>(m_nMapType)]) + " classname");
            }
            const ESheetKind nSheet = info.m_nSheet;
            if (nSheet < SHEET_GOAL || nSheet > SHEET_TEAMSPAWN)
                continue;
            m_aTfEntities.emplace_back(i, nSheet);
            if (nSheet == SHEET_DETECTION)
                m_aDetections.push_back(i);
            if (!m_nFirstTf)
                m_nFirstTf = i + 1;
            for (bool bGroup : {false, true})
            {
                const int nKind = NumberedKind(nSheet, bGroup);
                const CField* pField = nKind < 0 ? nullptr : entity.LookupField(bGroup ? "group_no" : "goal_no");
                if (!pField)
                    continue;
                const long long nNumber = ReadFieldNumber(pField->m_strValue).m_nValue;
                if (nNumber == 0)
                    continue;
                auto& mapOwners = m_aOwners[static_cast<std::size_t>(nKind)];
                auto [it, bNew] = mapOwners.emplace(nNumber, i);
                // Groups have many members; only a number that should name one entity is a duplicate.
                if (!bNew && !bGroup)
                {
                    Add(SEVERITY_ERROR, i, "goal_no",
                        "entity " + std::to_string(it->second) + " is already " + std::string(TargetKindName(nKind)) +
                            " " + std::to_string(nNumber) + "; a reference finds only one of them");
                }
            }
        }
    }

    void CheckNumbers(std::size_t nIndex, const CEntity& entity, ESheetKind nSheet)
    {
        for (const CTfReference& ref : TfReferences())
        {
            if (!IsOnSheet(ref.m_nOn, nSheet))
                continue;
            const CField* pField = entity.LookupField(ref.m_strKey);
            if (!pField)
                continue;
            const CFieldNumber number = ReadFieldNumber(pField->m_strValue);
            if (!number.m_bWhole)
            {
                Add(SEVERITY_WARNING, nIndex, ref.m_strKey,
                    Quoted(pField->m_strValue) + " is not a whole number; it is read as " +
                        std::to_string(number.m_nValue));
            }
            if (number.m_nValue == 0)
                continue;
            if (!m_aOwners[static_cast<std::size_t>(ref.m_nTarget)].contains(number.m_nValue))
            {
                const bool bGroup = ref.m_nTarget == TARGET_GOALGROUP || ref.m_nTarget == TARGET_ITEMGROUP ||
                                    ref.m_nTarget == TARGET_SPAWNGROUP;
                Add(SEVERITY_ERROR, nIndex, ref.m_strKey,
                    "no " + std::string(TargetKindName(ref.m_nTarget)) + " has " + (bGroup ? "group_no " : "goal_no ") +
                        std::to_string(number.m_nValue));
            }
        }
        if (nSheet == SHEET_GOAL || nSheet == SHEET_TIMER || nSheet == SHEET_GOALITEM || nSheet == SHEET_TEAMSPAWN)
        {
            if (const CField* pState = entity.LookupField("goal_state"))
            {
                const long long nState = ReadFieldNumber(pState->m_strValue).m_nValue;
                if (nState < 1 || nState > 4)
                    Add(SEVERITY_ERROR, nIndex, "goal_state",
                        Quoted(pState->m_strValue) + " is none of the states 1 to 4");
            }
        }
        if (nSheet == SHEET_DETECTION)
        {
            for (std::string_view strKey : kClassMaskKeys)
            {
                const CField* pField = entity.LookupField(strKey);
                if (!pField)
                    continue;
                const long long nMask = ReadFieldNumber(pField->m_strValue).m_nValue;
                if (nMask != -1 && (nMask & ~kClassBits) != 0)
                {
                    Add(SEVERITY_WARNING, nIndex, strKey,
                        "the class mask " + pField->m_strValue + " has bits no class has (" +
                            std::to_string(nMask & ~kClassBits) + ")");
                }
            }
        }
    }

    void CheckDetection()
    {
        if (m_aDetections.empty() && m_nFirstTf)
        {
            Add(SEVERITY_WARNING, m_nFirstTf - 1, "classname",
                "the map has TeamFortress entities but no info_tfdetect to hold its map-wide settings");
        }
        for (std::size_t k = 1; k < m_aDetections.size(); ++k)
        {
            Add(SEVERITY_WARNING, m_aDetections[k], "classname",
                "entity " + std::to_string(m_aDetections[0]) +
                    " is already the map's info_tfdetect; a map needs exactly one");
        }
    }

    const CEntityList& m_list;
    EMapType m_nMapType;
    std::vector<CFinding> m_aFindings;
    // A targetname, or a key naming one; the entities outlive the check.
    struct CLink
    {
        std::size_t m_nEntity;
        const std::string_view* m_pKey;
        const CField* m_pField;
        bool m_bName;
    };
    std::vector<CLink> m_aLinks;
    std::unordered_set<std::string_view> m_setTargetnames;
    std::unordered_set<std::string_view> m_setPointedAt;
    std::unordered_map<std::string, CClassInfo> m_mapClasses;
    std::vector<std::pair<std::size_t, ESheetKind>> m_aTfEntities;
    std::array<std::unordered_map<long long, std::size_t>, TARGET_KINDS> m_aOwners;
    std::vector<std::size_t> m_aDetections;
    std::size_t m_nFirstTf = 0; // index + 1; 0 while none
};
} // namespace

std::string_view SeverityName(int nSeverity)
{
    static constexpr std::string_view kNames[] = {"error", "warning", "note"};
    return nSeverity >= 0 && nSeverity <= SEVERITY_NOTE ? kNames[nSeverity] : "";
}

std::vector<CFinding> CMapCheck::Run(const CEntityList& list, EMapType nMapType)
{
    return CChecker(list, nMapType).Run();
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
