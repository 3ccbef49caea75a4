// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"

#include "analysis/TfReferences.h"
#include "catalogue/BuiltinDefinitions.h"
#include "catalogue/Catalogue.h"
#include "definitions/EntityDefinitions.h"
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

bool IsKnownClassname(std::string_view strClassname, EMapType nMapType)
{
    // The compilers' own: every game's maps carry them until compiled.
    if (IsFoldedIntoWorld(strClassname))
        return true;
    for (const CClassnameList* pList : MapTypeClassnameLists(nMapType))
    {
        if (pList->Contains(strClassname))
            return true;
    }
    return false;
}

// Keys every entity may carry whatever its class: no definition lists them.
constexpr std::string_view kUniversalKeys[] = {"classname", "origin", "model"};

// Edits (insert, delete, change, swap of neighbours) that turn a into b, or
// nLimit + 1 once more are needed.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t nLimit)
{
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > nLimit)
        return nLimit + 1;
    std::vector<std::size_t> aPrev2(b.size() + 1), aPrev(b.size() + 1), aRow(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        aPrev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        aRow[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t nCost = a[i - 1] == b[j - 1] ? 0 : 1;
            aRow[j] = std::min({aPrev[j] + 1, aRow[j - 1] + 1, aPrev[j - 1] + nCost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                aRow[j] = std::min(aRow[j], aPrev2[j - 2] + 1);
        }
        std::swap(aPrev2, aPrev);
        std::swap(aPrev, aRow);
    }
    return std::min(aPrev[b.size()], nLimit + 1);
}

// A key and its numbered variant (target, target2) are both meant.
bool DiffersInTrailingDigits(std::string_view a, std::string_view b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    if (!b.starts_with(a) || a.size() == b.size())
        return false;
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(a.size()), b.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The defined key a key not defined was likely meant to be: within two
// edits, or one for short names where two would reach too many keys.
const CKeyDefinition* LikelyKey(std::string_view strKey, const std::vector<CKeyDefinition>& aKeys)
{
    const CKeyDefinition* pBest = nullptr;
    std::size_t nBest = 3;
    for (const CKeyDefinition& key : aKeys)
    {
        const std::size_t nLimit = std::min(strKey.size(), key.m_strName.size()) >= 5 ? 2 : 1;
        if (DiffersInTrailingDigits(strKey, key.m_strName))
            continue;
        const std::size_t n = EditDistance(strKey, key.m_strName, nLimit);
        if (n <= nLimit && n < nBest)
        {
            nBest = n;
            pBest = &key;
        }
    }
    return pBest;
}

std::string ChoiceList(const CKeyDefinition& key)
{
    std::string str;
    for (const CKeyOption& option : key.m_aOptions)
        str += (str.empty() ? "" : ", ") + option.m_strValue;
    return str;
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
    CChecker(const CEntityList& list, EMapType nMapType, const CEntityDefinitions* pDefinitions)
        : m_list(list), m_nMapType(nMapType),
          m_pDefinitions(pDefinitions && !pDefinitions->GetSources().empty() ? pDefinitions : nullptr)
    {
    }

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
                Add(SEVERITY_ERROR, link.m_nEntity, link.m_strKey, "no entity has the targetname " + Quoted(strValue));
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
        ESheetKind m_nSheet = SHEET_OTHER;
        bool m_bKnown = true;
        // The class's keys in the definitions; null without them.
        const std::vector<CKeyDefinition>* m_pKeys = nullptr;
        // Keys the definitions call targets that the Quake links do not cover.
        std::vector<const CKeyDefinition*> m_aTargetKeys;
        // Each key not defined, with the key it was likely meant to be.
        std::unordered_map<std::string, const CKeyDefinition*> m_mapLikely;
    };
    CClassInfo& ClassInfo(const std::string& strClassname)
    {
        auto it = m_mapClasses.find(strClassname);
        if (it == m_mapClasses.end())
        {
            CClassInfo info;
            info.m_nSheet = GetSheetKind(strClassname);
            if (m_pDefinitions)
            {
                info.m_bKnown = m_pDefinitions->FindEntityClass(strClassname) || IsFoldedIntoWorld(strClassname);
                if (m_pDefinitions->FindEntityClass(strClassname))
                {
                    info.m_pKeys = &m_pDefinitions->GetKeys(strClassname);
                    for (const CKeyDefinition& key : *info.m_pKeys)
                    {
                        if (key.m_nType == KEY_TARGET_DESTINATION &&
                            std::find(std::begin(kLinkKeys), std::end(kLinkKeys), key.m_strName) == std::end(kLinkKeys))
                            info.m_aTargetKeys.push_back(&key);
                    }
                }
            }
            else
                info.m_bKnown = static_cast<std::size_t>(m_nMapType) >= 4 || IsKnownClassname(strClassname, m_nMapType);
            it = m_mapClasses.emplace(strClassname, std::move(info)).first;
        }
        return it->second;
    }

    // Keys the class does not define but nearly does, and choices outside their lists.
    void CheckKeys(std::size_t nIndex, const CEntity& entity, CClassInfo& info)
    {
        if (!info.m_pKeys || info.m_pKeys->empty())
            return;
        for (const auto& [strKey, field] : entity.GetFields())
        {
            const CKeyDefinition* pKey = nullptr;
            for (const CKeyDefinition& key : *info.m_pKeys)
            {
                if (key.m_strName == strKey)
                {
                    pKey = &key;
                    break;
                }
            }
            if (pKey)
            {
                if (pKey->m_nType == KEY_CHOICES && !pKey->m_aOptions.empty() && !pKey->FindOption(field.m_strValue))
                    Add(SEVERITY_NOTE, nIndex, strKey,
                        Quoted(field.m_strValue) + " is none of the choices of " + strKey + " (" + ChoiceList(*pKey) +
                            ")");
                continue;
            }
            if (std::find(std::begin(kUniversalKeys), std::end(kUniversalKeys), strKey) != std::end(kUniversalKeys))
                continue;
            auto it = info.m_mapLikely.find(strKey);
            if (it == info.m_mapLikely.end())
            {
                // A key another class defines is a real word of the game, not a misspelling.
                const bool bKnownElsewhere = KnownKeys().contains(strKey);
                it = info.m_mapLikely.emplace(strKey, bKnownElsewhere ? nullptr : LikelyKey(strKey, *info.m_pKeys))
                         .first;
            }
            if (it->second)
                Add(SEVERITY_WARNING, nIndex, strKey,
                    Quoted(strKey) + " is not a key of " + entity.GetClassname() + "; did you mean " +
                        Quoted(it->second->m_strName) + "?");
        }
    }

    // Every key name any class of the definitions defines, made on first use.
    const std::unordered_set<std::string_view>& KnownKeys()
    {
        if (m_setKnownKeys.empty())
        {
            for (const CClassDefinition& classDef : m_pDefinitions->GetClasses())
            {
                for (const CKeyDefinition& key : classDef.m_aKeys)
                    m_setKnownKeys.insert(key.m_strName);
            }
        }
        return m_setKnownKeys;
    }

    // The keys of the definitions that name another entity's targetname.
    void CollectTargetKeys(std::size_t nIndex, const CEntity& entity, const CClassInfo& info)
    {
        for (const CKeyDefinition* pKey : info.m_aTargetKeys)
        {
            const CField* pField = entity.LookupField(pKey->m_strName);
            if (!pField)
                continue;
            m_setPointedAt.insert(pField->m_strValue);
            if (!pField->m_strValue.empty())
                m_aLinks.push_back(CLink{nIndex, pKey->m_strName, pField, false});
        }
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
                        m_aLinks.push_back(CLink{i, {}, &field, true});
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
                                m_aLinks.push_back(CLink{i, strLink, &field, false});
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
            CClassInfo& info = ClassInfo(entity.GetClassname());
            if (!info.m_bKnown)
            {
                Add(SEVERITY_WARNING, i, "classname",
                    Quoted(entity.GetClassname()) +
                        (m_pDefinitions
                             ? std::string(" is no class of the definitions")
                             : " is not a known " + std::string(kMapTypeNames[static_cast<std::size_t>(m_nMapType)]) +
                                   " classname"));
            }
            CheckKeys(i, entity, info);
            CollectTargetKeys(i, entity, info);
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
    const CEntityDefinitions* m_pDefinitions;
    std::vector<CFinding> m_aFindings;
    // A targetname, or a key naming one; the entities outlive the check.
    struct CLink
    {
        std::size_t m_nEntity;
        std::string_view m_strKey; // empty for a targetname
        const CField* m_pField;
        bool m_bName;
    };
    std::vector<CLink> m_aLinks;
    std::unordered_set<std::string_view> m_setTargetnames;
    std::unordered_set<std::string_view> m_setPointedAt;
    std::unordered_map<std::string, CClassInfo> m_mapClasses;
    std::unordered_set<std::string_view> m_setKnownKeys;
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

std::vector<CFinding> CMapCheck::Run(const CEntityList& list, EMapType nMapType, const CEntityDefinitions* pDefinitions)
{
    return CChecker(list, nMapType, pDefinitions).Run();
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
