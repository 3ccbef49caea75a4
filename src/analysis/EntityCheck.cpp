// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/EntityCheck.h"

#include "analysis/TfReferences.h"
#include "catalogue/BuiltinDefinitions.h"
#include "catalogue/ClassnameList.h"
#include "definitions/EntityDefinitions.h"
#include "model/Entity.h"

#include <algorithm>

namespace
{
// The keys by which Quake entities name another's targetname.
constexpr std::string_view kLinkKeys[] = {"target", "killtarget", "pathtarget", "combattarget", "deathtarget"};

// The detection entity's illegal-class masks, one per team; -1 is
// "civilian only", otherwise bits 0 to 9 are the classes.
constexpr std::string_view kClassMaskKeys[] = {"maxammo_shells", "maxammo_nails", "maxammo_rockets", "maxammo_cells"};
// Ten low bits set, 1023 in all. CheckNumbers masks with the complement, so the type is long long:
// the complement then covers the high bits of a field's number as well.
constexpr long long kClassBits = (1 << 10) - 1;

// Indexed by the numeric value of EMapType, so the order here must follow that enum. Findings
// reads it only for a classname not known without definitions, and ClassInfo calls every classname
// known when the map type is 4 or more, which keeps the index inside these four entries.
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
    // The difference in length is the least number of edits possible, so a larger one than the
    // limit ends the work before any row is made. The larger size comes first in each subtraction
    // because an unsigned result below zero would wrap. Lengths 2 and 6 with limit 2 differ by 4,
    // and the answer is 3.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > nLimit)
        return nLimit + 1;
    // Only three rows of the table are kept: the one being filled, the one before it, and the one
    // before that, which the swap of neighbours needs.
    std::vector<std::size_t> aPrev2(b.size() + 1), aPrev(b.size() + 1), aRow(b.size() + 1);
    // Row zero: making the first j characters of b out of nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        aPrev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        aRow[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t nCost = a[i - 1] == b[j - 1] ? 0 : 1;
            aRow[j] = std::min({aPrev[j] + 1, aRow[j - 1] + 1, aPrev[j - 1] + nCost});
            // Two neighbours in the wrong order cost one edit, counted from the row two back. For
            // "tagret" and "target", at i = 4 and j = 4 the pairs "gr" and "rg" cross, and
            // aPrev2[2] is 0, so the cell becomes 1 where two replacements would have made it 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                aRow[j] = std::min(aRow[j], aPrev2[j - 2] + 1);
        }
        // The two swaps rotate the rows without copying: the previous row becomes the one two
        // back, the finished row becomes the previous one, and the oldest is left in aRow to be
        // overwritten in full.
        std::swap(aPrev2, aPrev);
        std::swap(aPrev, aRow);
    }
    // The finished row sits in aPrev after the rotation. For an empty a the loop never ran and
    // aPrev is still row zero, which is the right answer too.
    return std::min(aPrev[b.size()], nLimit + 1);
}

// A key and its numbered variant (target, target2) are both meant.
bool DiffersInTrailingDigits(std::string_view a, std::string_view b)
{
    // With the shorter name in a, the answer does not depend on the order of the arguments.
    if (a.size() > b.size())
        std::swap(a, b);
    if (!b.starts_with(a) || a.size() == b.size())
        return false;
    // Only what follows the shared beginning is tested: "target" and "target2" leave "2" and count
    // as variants, while "target" and "targetname" leave "name" and do not.
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(a.size()), b.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The defined key a key not defined was likely meant to be: within two
// edits, or one for short names where two would reach too many keys.
const CKeyDefinition* LikelyKey(std::string_view strKey, const std::vector<CKeyDefinition>& aKeys)
{
    const CKeyDefinition* pBest = nullptr;
    // One more than the largest limit below, so the first key within its limit is taken. Later
    // keys must be strictly nearer, so on a tie the key defined first wins.
    std::size_t nBest = 3;
    for (const CKeyDefinition& key : aKeys)
    {
        // The shorter of the two names decides: both need five characters or more to allow two
        // edits. A key of four characters must be a single edit away.
        const std::size_t nLimit = std::min(strKey.size(), key.m_strName.size()) >= 5 ? 2 : 1;
        // Without this, "target3" would be one edit from "target" and be reported as a misspelling
        // of it.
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

std::string Quoted(std::string_view str)
{
    return "\"" + std::string(str) + "\"";
}

// Appends at the end of aOut, and Waits depends on that: it takes the last finding as the one its
// question belongs to. The key is copied, so callers may pass a view.
void Add(std::vector<CFinding>& aOut, int nSeverity, std::size_t nEntity, std::string_view strKey, std::string strText)
{
    aOut.push_back(CFinding{nSeverity, nEntity, std::string(strKey), std::move(strText)});
}

// The finding just added waits for the answer to a question.
void Waits(std::vector<CEntityCheck::COpen>* pOpen, const std::vector<CFinding>& aOut, CEntityCheck::EAsk nAsk,
           std::string_view strName = {}, CEntityCheck::CNumber number = {0, 0})
{
    // Must follow its Add directly, with no other finding in between. The index counts from the
    // start of aOut, including whatever the caller had there already. A null pOpen means the
    // caller does not want the questions.
    if (pOpen)
        pOpen->push_back(CEntityCheck::COpen{aOut.size() - 1, nAsk, strName, number});
}

// A range test on the enum: it holds only while the TeamFortress kinds lie together between these
// two enumerators, so a kind inserted among them counts as TeamFortress as well.
bool IsTeamFortressSheet(ESheetKind nSheet)
{
    return nSheet >= SHEET_GOAL && nSheet <= SHEET_TEAMSPAWN;
}
} // namespace

// Definitions that were loaded from no source are treated like none at all; the built-in classname
// lists then decide what is known, instead of every class being looked up in an empty set. The
// pointer is kept, not the definitions, so they must outlive this object.
CEntityCheck::CEntityCheck(EMapType nMapType, const CEntityDefinitions* pDefinitions)
    : m_nMapType(nMapType), m_pDefinitions(pDefinitions && !pDefinitions->GetSources().empty() ? pDefinitions : nullptr)
{
}

// Fills the entry on the first request for a classname and returns the same one afterwards. The
// reference stays good while other classnames are added, since an unordered_map does not move its
// elements, and CheckKeys uses it to store its guesses in the entry.
CEntityCheck::CClassInfo& CEntityCheck::ClassInfo(std::string_view strClassname)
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
                // Points into the definitions, as do the entries of m_aTargetKeys, so the cached
                // entry is good only while the definitions stay unchanged.
                info.m_pKeys = &m_pDefinitions->GetKeys(strClassname);
                for (const CKeyDefinition& key : *info.m_pKeys)
                {
                    // The Quake link keys are left out because Links already collects them from
                    // the fields; listing them here too would report one broken link twice.
                    if (key.m_nType == KEY_TARGET_DESTINATION &&
                        std::find(std::begin(kLinkKeys), std::end(kLinkKeys), key.m_strName) == std::end(kLinkKeys))
                        info.m_aTargetKeys.push_back(&key);
                }
            }
        }
        else
            info.m_bKnown = static_cast<std::size_t>(m_nMapType) >= 4 || IsKnownClassname(strClassname, m_nMapType);
        it = m_mapClasses.emplace(std::string(strClassname), std::move(info)).first;
    }
    return it->second;
}

// Collects targetname and the Quake link keys in the order of the fields, then the target keys of
// the class in the order of the definitions. Without a classname it stops after the first part,
// but what it found so far stays in aLinks.
bool CEntityCheck::Links(const CEntity& entity, std::vector<CLink>& aLinks)
{
    // One pass over the fields finds the link keys of an entity.
    bool bClassname = false;
    for (const auto& [strKey, field] : entity.GetFields())
    {
        // The names looked for run from "target" with 6 characters to "combattarget" with 12, so
        // the length alone rules out other keys before any comparison. A new link key outside that
        // range needs these bounds widened.
        if (strKey.size() < 6 || strKey.size() > 12)
            continue;
        if (strKey == "classname")
            bClassname = true;
        else if (strKey == "targetname")
            aLinks.push_back(CLink{{}, field.m_strValue});
        else
        {
            // The link takes its key from the constant table and only its value from the field.
            const auto* pLink = std::find(std::begin(kLinkKeys), std::end(kLinkKeys), strKey);
            if (pLink != std::end(kLinkKeys))
                aLinks.push_back(CLink{*pLink, field.m_strValue});
        }
    }
    if (!bClassname)
        return false;
    for (const CKeyDefinition* pKey : ClassInfo(entity.GetClassname()).m_aTargetKeys)
    {
        if (const CField* pField = entity.LookupField(pKey->m_strName))
            aLinks.push_back(CLink{pKey->m_strName, pField->m_strValue});
    }
    return true;
}

CEntityCheck::CFacts CEntityCheck::Facts(const CEntity& entity)
{
    CFacts facts;
    facts.m_bCounts = !entity.m_bDeleted && !entity.m_bCommented;
    // An entity that does not count gives no facts at all. One without a classname still gives the
    // links gathered so far, but no numbers and no TeamFortress flags.
    if (!facts.m_bCounts || !Links(entity, facts.m_aLinks))
        return facts;
    const ESheetKind nSheet = ClassInfo(entity.GetClassname()).m_nSheet;
    if (!IsTeamFortressSheet(nSheet))
        return facts;
    facts.m_bTeamFortress = true;
    facts.m_bDetection = nSheet == SHEET_DETECTION;
    // First the entity's own number from goal_no, then its group from group_no. A negative kind
    // means that this sheet has no such number, and the field is not read.
    for (bool bGroup : {false, true})
    {
        const int nKind = NumberedKind(nSheet, bGroup);
        const CField* pField = nKind < 0 ? nullptr : entity.LookupField(bGroup ? "group_no" : "goal_no");
        // A missing field and a value read as 0 end up the same: 0 stands for no number and is
        // never recorded as owned.
        const long long nNumber = pField ? ReadFieldNumber(pField->m_strValue).m_nValue : 0;
        if (nNumber != 0)
            facts.m_aOwned.push_back(CNumber{nKind, nNumber});
    }
    for (const CTfReference& ref : TfReferences())
    {
        const CField* pField = IsOnSheet(ref.m_nOn, nSheet) ? entity.LookupField(ref.m_strKey) : nullptr;
        const long long nNumber = pField ? ReadFieldNumber(pField->m_strValue).m_nValue : 0;
        if (nNumber != 0)
            facts.m_aReferred.push_back(CNumber{ref.m_nTarget, nNumber});
    }
    return facts;
}

// nIndex must be the index by which the map knows this entity: the tests for duplicates compare it
// with the map's first owner and first detection entity, and a different numbering would make an
// entity a duplicate of itself.
void CEntityCheck::Findings(std::size_t nIndex, const CEntity& entity, const CMap& map, std::vector<CFinding>& aOut,
                            std::vector<COpen>* pOpen)
{
    // Deleted and commented-out entities take no part: the game never sees them.
    if (entity.m_bDeleted || entity.m_bCommented)
        return;
    std::vector<CLink> aLinks;
    const bool bClassname = Links(entity, aLinks);
    ESheetKind nSheet = SHEET_NONE;
    if (!bClassname)
        Add(aOut, SEVERITY_ERROR, nIndex, "classname", "the entity has no classname; the game drops it");
    else
    {
        CClassInfo& info = ClassInfo(entity.GetClassname());
        nSheet = info.m_nSheet;
        if (!info.m_bKnown)
        {
            Add(aOut, SEVERITY_WARNING, nIndex, "classname",
                Quoted(entity.GetClassname()) +
                    (m_pDefinitions
                         ? std::string(" is no class of the definitions")
                         : " is not a known " + std::string(kMapTypeNames[static_cast<std::size_t>(m_nMapType)]) +
                               " classname"));
        }
        // For a class the definitions do not have, or when there are none, m_pKeys is null and
        // this does nothing, so an unknown classname does not bring a warning for each key along.
        CheckKeys(nIndex, entity, info, aOut);
    }
    const bool bTeamFortress = IsTeamFortressSheet(nSheet);
    // Only a number that should name one entity is a duplicate: groups have many members.
    const int nKind = bTeamFortress ? NumberedKind(nSheet, false) : -1;
    if (const CField* pField = nKind < 0 ? nullptr : entity.LookupField("goal_no"))
    {
        const long long nNumber = ReadFieldNumber(pField->m_strValue).m_nValue;
        // The first owner is left alone and each later one is reported. If entities 3 and 7 both
        // have goal_no 12 on the same kind of sheet, only 7 gets the error, and it names 3.
        const std::optional<std::size_t> nFirst = nNumber == 0 ? std::nullopt : map.FirstOwner(nKind, nNumber);
        if (nFirst && *nFirst != nIndex)
        {
            Add(aOut, SEVERITY_ERROR, nIndex, "goal_no",
                "entity " + std::to_string(*nFirst) + " is already " + std::string(TargetKindName(nKind)) + " " +
                    std::to_string(nNumber) + "; a reference finds only one of them");
        }
    }
    for (const CLink& link : aLinks)
    {
        // An empty value names nothing, so it is neither a broken link nor an unused targetname.
        if (link.m_strValue.empty())
            continue;
        if (link.m_strKey.empty())
        {
            if (!map.IsPointedAt(link.m_strValue))
            {
                Add(aOut, SEVERITY_NOTE, nIndex, "targetname", "nothing points at " + Quoted(link.m_strValue));
                Waits(pOpen, aOut, ASK_POINTED_AT, link.m_strValue);
            }
        }
        else if (!map.HasTargetname(link.m_strValue))
        {
            Add(aOut, SEVERITY_ERROR, nIndex, link.m_strKey, "no entity has the targetname " + Quoted(link.m_strValue));
            Waits(pOpen, aOut, ASK_TARGETNAME, link.m_strValue);
        }
    }
    if (!bTeamFortress)
        return;
    CheckNumbers(nIndex, entity, nSheet, map, aOut, pOpen);
    const std::optional<std::size_t> nDetection = map.FirstDetection();
    // Only the first TeamFortress entity carries this warning, so the map gets it once however
    // many such entities it has.
    if (!nDetection && map.FirstTeamFortress() == nIndex)
    {
        Add(aOut, SEVERITY_WARNING, nIndex, "classname",
            "the map has TeamFortress entities but no info_tfdetect to hold its map-wide settings");
        Waits(pOpen, aOut, ASK_DETECTION);
    }
    // Reported on the second and later detection entities, never on the first.
    if (nSheet == SHEET_DETECTION && nDetection && *nDetection != nIndex)
    {
        Add(aOut, SEVERITY_WARNING, nIndex, "classname",
            "entity " + std::to_string(*nDetection) + " is already the map's info_tfdetect; a map needs exactly one");
    }
}

void CEntityCheck::CheckKeys(std::size_t nIndex, const CEntity& entity, CClassInfo& info, std::vector<CFinding>& aOut)
{
    // Keys the class does not define but nearly does, and choices outside their lists.
    if (!info.m_pKeys || info.m_pKeys->empty())
        return;
    for (const auto& [strKey, field] : entity.GetFields())
    {
        // A name of its own: not every compiler lets a lambda capture a structured binding.
        const std::string_view strName = strKey;
        const auto itKey = std::find_if(info.m_pKeys->begin(), info.m_pKeys->end(),
                                        [&](const CKeyDefinition& key) { return key.m_strName == strName; });
        if (itKey != info.m_pKeys->end())
        {
            // Without a list of options there is nothing to hold the value against, so such a key
            // accepts any value.
            if (itKey->m_nType == KEY_CHOICES && !itKey->m_aOptions.empty() && !itKey->FindOption(field.m_strValue))
                Add(aOut, SEVERITY_NOTE, nIndex, strKey,
                    Quoted(field.m_strValue) + " is none of the choices of " + strKey + " (" + ChoiceList(*itKey) +
                        ")");
            continue;
        }
        if (std::find(std::begin(kUniversalKeys), std::end(kUniversalKeys), strKey) != std::end(kUniversalKeys))
            continue;
        // The guess is kept for each class and key, including a null for no likely key, so the
        // edit distances are worked out once however many entities repeat the key.
        auto it = info.m_mapLikely.find(strKey);
        if (it == info.m_mapLikely.end())
        {
            // A key another class defines is a real word of the game, not a misspelling.
            const bool bKnownElsewhere = KnownKeys().contains(strKey);
            it = info.m_mapLikely.emplace(strKey, bKnownElsewhere ? nullptr : LikelyKey(strKey, *info.m_pKeys)).first;
        }
        // A key that resembles none of the class's keys, or that another class defines, passes
        // without a finding.
        if (it->second)
            Add(aOut, SEVERITY_WARNING, nIndex, strKey,
                Quoted(strKey) + " is not a key of " + entity.GetClassname() + "; did you mean " +
                    Quoted(it->second->m_strName) + "?");
    }
}

// Needs m_pDefinitions to be set; CheckKeys only comes here after it has found keys for the class,
// which takes definitions. The set holds views into their key names, not copies.
const std::unordered_set<std::string_view>& CEntityCheck::KnownKeys()
{
    // Every key name any class of the definitions defines, made on first use.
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

void CEntityCheck::CheckNumbers(std::size_t nIndex, const CEntity& entity, ESheetKind nSheet, const CMap& map,
                                std::vector<CFinding>& aOut, std::vector<COpen>* pOpen) const
{
    for (const CTfReference& ref : TfReferences())
    {
        if (!IsOnSheet(ref.m_nOn, nSheet))
            continue;
        const CField* pField = entity.LookupField(ref.m_strKey);
        if (!pField)
            continue;
        const CFieldNumber number = ReadFieldNumber(pField->m_strValue);
        // The check goes on with the number that was read, so one field can get this warning and
        // the missing-owner error below.
        if (!number.m_bWhole)
        {
            Add(aOut, SEVERITY_WARNING, nIndex, ref.m_strKey,
                Quoted(pField->m_strValue) + " is not a whole number; it is read as " +
                    std::to_string(number.m_nValue));
        }
        // A reference of 0 refers to nothing and needs no owner.
        if (number.m_nValue == 0 || map.FirstOwner(ref.m_nTarget, number.m_nValue))
            continue;
        // Decides only which field the message names as the place where the missing number would
        // have to stand.
        const bool bGroup = ref.m_nTarget == TARGET_GOALGROUP || ref.m_nTarget == TARGET_ITEMGROUP ||
                            ref.m_nTarget == TARGET_SPAWNGROUP;
        Add(aOut, SEVERITY_ERROR, nIndex, ref.m_strKey,
            "no " + std::string(TargetKindName(ref.m_nTarget)) + " has " + (bGroup ? "group_no " : "goal_no ") +
                std::to_string(number.m_nValue));
        Waits(pOpen, aOut, ASK_OWNER, {}, CNumber{ref.m_nTarget, number.m_nValue});
    }
    if (nSheet == SHEET_GOAL || nSheet == SHEET_TIMER || nSheet == SHEET_GOALITEM || nSheet == SHEET_TEAMSPAWN)
    {
        // A missing goal_state is fine, but one written as 0 is an error like any other number
        // outside 1 to 4.
        if (const CField* pState = entity.LookupField("goal_state"))
        {
            const long long nState = ReadFieldNumber(pState->m_strValue).m_nValue;
            if (nState < 1 || nState > 4)
                Add(aOut, SEVERITY_ERROR, nIndex, "goal_state",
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
            // -1 has every bit set and would fail the bit test, so it is let through first. A mask
            // of 1536 is 1024 + 512: bit 9 is a class, bit 10 is not, and the message gives the
            // leftover 1024.
            if (nMask != -1 && (nMask & ~kClassBits) != 0)
            {
                Add(aOut, SEVERITY_WARNING, nIndex, strKey,
                    "the class mask " + pField->m_strValue + " has bits no class has (" +
                        std::to_string(nMask & ~kClassBits) + ")");
            }
        }
    }
}
