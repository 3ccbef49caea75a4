// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/IncrementalCheck.h"

#include "model/EntityList.h"

#include <algorithm>

namespace
{
// Keeps a map's findings current through two queues, entities to read and entities to recheck,
// each made of a sweep and a set. Reset comes first; MarkChanged and MarkAll queue work and Step
// does it, reading facts into the indexes by name and number before any finding is worked out. The
// checker then asks its questions about the rest of the map through the overrides at the end,
// which answer from those indexes. What each entity put into them is kept, so that it can be taken
// out again when the entity changes.
const std::vector<CFinding> kNoFindings;

// Adds or removes one entity under a key. A set that becomes empty goes together with its key, so
// a key's presence alone means that some entity stands behind it; HasTargetname and IsPointedAt
// rely on that.
template <class TMap, class TKey>
void Enter(TMap& map, const TKey& key, std::size_t nIndex, bool bAdd)
{
    if (bAdd)
    {
        map[key].insert(nIndex);
        return;
    }
    const auto it = map.find(key);
    if (it == map.end())
        return;
    it->second.erase(nIndex);
    if (it->second.empty())
        map.erase(it);
}

template <class TMap, class TKey>
const std::set<std::size_t>* Find(const TMap& map, const TKey& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The sets are ordered, so the first element is the entity that comes earliest in the list.
std::optional<std::size_t> First(const std::set<std::size_t>* pSet)
{
    return pSet && !pSet->empty() ? std::optional<std::size_t>(*pSet->begin()) : std::nullopt;
}
} // namespace

CIncrementalCheck::CIncrementalCheck() : m_aCounts(SEVERITY_NOTE + 1, 0) {}

CIncrementalCheck::~CIncrementalCheck() = default;

// The old findings are dropped without a report: Step afterwards names only entities that have
// findings under the new rules.
void CIncrementalCheck::Reset(std::size_t nCount, EMapType nMapType, const CEntityDefinitions* pDefinitions)
{
    m_pCheck = std::make_unique<CEntityCheck>(nMapType, pDefinitions);
    m_nCount = nCount;
    m_nReadFrom = 0;
    m_setRead.clear();
    // A zero end also tells ReadFacts that the first reading is still under way.
    m_nRecheckFrom = m_nRecheckTo = 0;
    m_setRecheck.clear();
    m_mapKept.clear();
    m_mapFindings.clear();
    m_mapTargetnames.clear();
    m_mapPointers.clear();
    for (auto& map : m_aOwners)
        map.clear();
    for (auto& map : m_aReferrers)
        map.clear();
    m_setTeamFortress.clear();
    m_setDetections.clear();
    std::fill(m_aCounts.begin(), m_aCounts.end(), 0);
}

void CIncrementalCheck::MarkChanged(const std::vector<std::size_t>& aIndices)
{
    for (std::size_t nIndex : aIndices)
    {
        // An entity the first reading has still to reach is read then.
        if (nIndex >= m_nCount || nIndex < m_nReadFrom)
            m_setRead.insert(nIndex);
        // The count only grows here; a list that became shorter has to come through MarkAll or
        // Reset.
        m_nCount = std::max(m_nCount, nIndex + 1);
    }
}

// Facts and findings stay in place, unlike in Reset, so that Recheck can tell which findings
// differ. When a list shrinks from 10 to 8, whatever is held for entities 8 and 9 is queued and
// later comes out empty.
void CIncrementalCheck::MarkAll(std::size_t nCount)
{
    // Entities past the new end lose their facts and findings.
    for (const auto& [nIndex, kept] : m_mapKept)
    {
        if (nIndex >= nCount)
            m_setRead.insert(nIndex);
    }
    for (const auto& [nIndex, aFindings] : m_mapFindings)
    {
        if (nIndex >= nCount)
            m_setRecheck.insert(nIndex);
    }
    m_nCount = nCount;
    m_nReadFrom = 0;
    // A recheck sweep not yet finished is dropped, since the new reading ends by starting a full
    // one.
    m_nRecheckFrom = m_nRecheckTo = 0;
}

bool CIncrementalCheck::IsDone() const
{
    return m_nReadFrom >= m_nCount && m_setRead.empty() && m_nRecheckFrom >= m_nRecheckTo && m_setRecheck.empty();
}

// Readings and rechecks draw on the same budget: with 100 to spend and 30 entities to read, at
// most 70 are rechecked in this call.
std::vector<std::size_t> CIncrementalCheck::Step(const CEntityList& list, std::size_t nBudget)
{
    std::vector<std::size_t> aChanged;
    // Without a checker queued work stays queued, so Reset has to come before anything is marked.
    if (!m_pCheck)
        return aChanged;
    std::size_t nDone = 0;
    for (; nDone < nBudget && (m_nReadFrom < m_nCount || !m_setRead.empty()); ++nDone)
    {
        if (m_nReadFrom < m_nCount)
        {
            ReadFacts(list, m_nReadFrom++);
            // The first reading is followed by findings for every entity.
            if (m_nReadFrom == m_nCount)
            {
                m_nRecheckFrom = 0;
                m_nRecheckTo = m_nCount;
            }
            continue;
        }
        const std::size_t nIndex = *m_setRead.begin();
        m_setRead.erase(m_setRead.begin());
        ReadFacts(list, nIndex);
    }
    // Findings wait for the facts of every entity: worked out from half a
    // map they would be wrong.
    if (m_nReadFrom < m_nCount || !m_setRead.empty())
        return aChanged;
    for (; nDone < nBudget && (m_nRecheckFrom < m_nRecheckTo || !m_setRecheck.empty()); ++nDone)
    {
        std::size_t nIndex = 0;
        // The set goes ahead of the sweep, so entities touched by a change get their findings
        // first.
        if (!m_setRecheck.empty())
        {
            nIndex = *m_setRecheck.begin();
            m_setRecheck.erase(m_setRecheck.begin());
        }
        else
            nIndex = m_nRecheckFrom++;
        Recheck(list, nIndex, aChanged);
    }
    // Set and sweep each run upwards but not together: 5 and 9 from the set may precede 0 from the
    // sweep.
    std::sort(aChanged.begin(), aChanged.end());
    aChanged.erase(std::unique(aChanged.begin(), aChanged.end()), aChanged.end());
    return aChanged;
}

// The lists of changed entities are discarded here; a caller that needs them has to use Step. The
// budget is the largest size_t value.
void CIncrementalCheck::Finish(const CEntityList& list)
{
    while (!IsDone())
        Step(list, static_cast<std::size_t>(-1));
}

// Swaps an entity's old facts for its present ones in the indexes, then queues those whose
// findings may depend on the difference. An index past the end of the list leaves the new facts
// empty, which is how a removed entity disappears.
void CIncrementalCheck::ReadFacts(const CEntityList& list, std::size_t nIndex)
{
    // Taken before the old facts are withdrawn, as this entity may itself be the first one.
    const std::optional<std::size_t> nTfBefore = FirstTeamFortress();
    CKept old;
    if (const auto it = m_mapKept.find(nIndex); it != m_mapKept.end())
    {
        old = std::move(it->second);
        m_mapKept.erase(it);
        Enter(nIndex, old, false);
    }
    CKept kept;
    if (nIndex < list.GetCount())
    {
        const CEntityCheck::CFacts facts = m_pCheck->Facts(list.GetAt(nIndex));
        for (const CEntityCheck::CLink& link : facts.m_aLinks)
        {
            // A link without a key is the entity's own targetname; one with a key is a field that
            // points at a name.
            if (!link.m_strValue.empty())
                (link.m_strKey.empty() ? kept.m_aTargetnames : kept.m_aPointedAt).emplace_back(link.m_strValue);
        }
        kept.m_aOwned = facts.m_aOwned;
        kept.m_aReferred = facts.m_aReferred;
        kept.m_bTeamFortress = facts.m_bTeamFortress;
        kept.m_bDetection = facts.m_bDetection;
    }
    // Numbers and the detection flag are not tested, so they are entered only for an entity that
    // also has a name, a pointer or the TeamFortress mark.
    const bool bKept = !kept.m_aTargetnames.empty() || !kept.m_aPointedAt.empty() || kept.m_bTeamFortress;
    if (bKept)
        Enter(nIndex, kept, true);
    // Until the first reading is through, every entity is rechecked after it anyway.
    if (m_nRecheckTo != 0)
    {
        // The first call covers what went, the second what came. Renaming "door1" to "door2"
        // queues the pointers at "door1" and then those at "door2".
        MarkDependants(old, kept);
        MarkDependants(kept, old);
        m_setRecheck.insert(nIndex);
        // The warnings about the detection entity sit on the first
        // TeamFortress entity and on every detection entity after the first.
        for (const std::optional<std::size_t>& nTf : {nTfBefore, FirstTeamFortress()})
        {
            if (nTf)
                m_setRecheck.insert(*nTf);
        }
        if (old.m_bDetection || kept.m_bDetection)
            m_setRecheck.insert(m_setDetections.begin(), m_setDetections.end());
    }
    if (bKept)
        m_mapKept.emplace(nIndex, std::move(kept));
}

// Removal must be given the same facts that were added, or entries for this entity would stay
// behind.
void CIncrementalCheck::Enter(std::size_t nIndex, const CKept& kept, bool bAdd)
{
    for (const std::string& strName : kept.m_aTargetnames)
        ::Enter(m_mapTargetnames, strName, nIndex, bAdd);
    for (const std::string& strName : kept.m_aPointedAt)
        ::Enter(m_mapPointers, strName, nIndex, bAdd);
    for (const CEntityCheck::CNumber& number : kept.m_aOwned)
        ::Enter(m_aOwners[static_cast<std::size_t>(number.m_nKind)], number.m_nNumber, nIndex, bAdd);
    for (const CEntityCheck::CNumber& number : kept.m_aReferred)
        ::Enter(m_aReferrers[static_cast<std::size_t>(number.m_nKind)], number.m_nNumber, nIndex, bAdd);
    // The casts to void give both branches one type, as insert and erase return different ones.
    if (kept.m_bTeamFortress)
        bAdd ? void(m_setTeamFortress.insert(nIndex)) : void(m_setTeamFortress.erase(nIndex));
    if (kept.m_bDetection)
        bAdd ? void(m_setDetections.insert(nIndex)) : void(m_setDetections.erase(nIndex));
}

void CIncrementalCheck::MarkDependants(const CKept& kept, const CKept& other)
{
    const auto Mark = [this](const CEntities* pSet) {
        if (pSet)
            m_setRecheck.insert(pSet->begin(), pSet->end());
    };
    // Values present both before and after queue nobody, so an edit to an unrelated field stays
    // cheap.
    const auto Gone = [](const auto& aOther, const auto& value) {
        return std::find(aOther.begin(), aOther.end(), value) == aOther.end();
    };
    // A targetname that came or went decides the errors of its pointers;
    // a name pointed at, the note on the entities that have it.
    for (const std::string& strName : kept.m_aTargetnames)
    {
        if (Gone(other.m_aTargetnames, strName))
            Mark(Find(m_mapPointers, strName));
    }
    for (const std::string& strName : kept.m_aPointedAt)
    {
        if (Gone(other.m_aPointedAt, strName))
            Mark(Find(m_mapTargetnames, strName));
    }
    // An owner that came or went decides the errors of the references to
    // the number, and which of its owners the duplicates name.
    for (const CEntityCheck::CNumber& number : kept.m_aOwned)
    {
        if (!Gone(other.m_aOwned, number))
            continue;
        Mark(Find(m_aReferrers[static_cast<std::size_t>(number.m_nKind)], number.m_nNumber));
        Mark(Find(m_aOwners[static_cast<std::size_t>(number.m_nKind)], number.m_nNumber));
    }
}

void CIncrementalCheck::Recheck(const CEntityList& list, std::size_t nIndex, std::vector<std::size_t>& aChanged)
{
    std::vector<CFinding> aFindings;
    if (nIndex < list.GetCount())
        m_pCheck->Findings(nIndex, list.GetAt(nIndex), *this, aFindings);
    const auto it = m_mapFindings.find(nIndex);
    const std::vector<CFinding>& aOld = it == m_mapFindings.end() ? kNoFindings : it->second;
    if (aFindings == aOld)
        return;
    // aOld may refer into the map, so it has to be counted out before its entry is erased or
    // overwritten.
    Count(aOld, false);
    Count(aFindings, true);
    // The two lists differ, so an empty new one means the old one was not empty and the iterator
    // is valid.
    if (aFindings.empty())
        m_mapFindings.erase(it);
    else
        m_mapFindings[nIndex] = std::move(aFindings);
    aChanged.push_back(nIndex);
}

void CIncrementalCheck::Count(const std::vector<CFinding>& aFindings, bool bAdd)
{
    for (const CFinding& finding : aFindings)
    {
        // Adding the largest size_t value wraps round to subtract one: a count of 3 becomes 2.
        if (finding.m_nSeverity >= 0 && finding.m_nSeverity <= SEVERITY_NOTE)
            m_aCounts[static_cast<std::size_t>(finding.m_nSeverity)] += bAdd ? 1 : static_cast<std::size_t>(-1);
    }
}

// The reference may point into the map, so it should not be held across a later Step or Reset.
const std::vector<CFinding>& CIncrementalCheck::GetFindings(std::size_t nEntity) const
{
    const auto it = m_mapFindings.find(nEntity);
    return it == m_mapFindings.end() ? kNoFindings : it->second;
}

std::vector<CFinding> CIncrementalCheck::GetAllFindings() const
{
    std::vector<std::size_t> aEntities;
    aEntities.reserve(m_mapFindings.size());
    for (const auto& [nEntity, aFindings] : m_mapFindings)
        aEntities.push_back(nEntity);
    // The map has no order of its own, so the entities are sorted before their findings are
    // joined.
    std::sort(aEntities.begin(), aEntities.end());
    std::vector<CFinding> aAll;
    for (std::size_t nEntity : aEntities)
    {
        const std::vector<CFinding>& aFindings = m_mapFindings.at(nEntity);
        aAll.insert(aAll.end(), aFindings.begin(), aFindings.end());
    }
    return aAll;
}

bool CIncrementalCheck::HasTargetname(std::string_view strName) const
{
    return m_mapTargetnames.contains(strName);
}

bool CIncrementalCheck::IsPointedAt(std::string_view strName) const
{
    return m_mapPointers.contains(strName);
}

// The kind indexes an array directly and must lie within 0 to TARGET_KINDS - 1.
std::optional<std::size_t> CIncrementalCheck::FirstOwner(int nKind, long long nNumber) const
{
    return First(Find(m_aOwners[static_cast<std::size_t>(nKind)], nNumber));
}

std::optional<std::size_t> CIncrementalCheck::FirstDetection() const
{
    return First(&m_setDetections);
}

std::optional<std::size_t> CIncrementalCheck::FirstTeamFortress() const
{
    return First(&m_setTeamFortress);
}
