// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/EntityDefinitions.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>

namespace
{
// Stores classes in the order they were first added, finds them by name through a hash table of
// indices, and works out each class's full key list from its bases. AddClass and Merge fill the
// store; Resolve then reports bad bases and sizes the cache that KeysOf fills on demand. Until
// Resolve has run, GetKeys gives an empty list, and it must run again after classes are added or
// merged. The cache is mutable, so even const lookups of keys write to it.
long long BitOf(const CKeyOption& option)
{
    return std::strtoll(option.m_strValue.c_str(), nullptr, 0);
}

// A flags key named again (a class adding bits to its base's) keeps every
// bit; a bit named twice takes the later text.
void MergeFlags(CKeyDefinition& keyTo, const CKeyDefinition& keyFrom)
{
    for (const CKeyOption& option : keyFrom.m_aOptions)
    {
        // Bits are compared as numbers, not as text, so "0x10" and "16" are the same bit.
        auto it = std::find_if(keyTo.m_aOptions.begin(), keyTo.m_aOptions.end(),
                               [&](const CKeyOption& o) { return BitOf(o) == BitOf(option); });
        if (it != keyTo.m_aOptions.end())
            *it = option;
        else
            keyTo.m_aOptions.push_back(option);
    }
    // Bits 1 and 4 of a base joined by bit 2 of the class come out as 1, 2, 4.
    std::stable_sort(keyTo.m_aOptions.begin(), keyTo.m_aOptions.end(),
                     [](const CKeyOption& a, const CKeyOption& b) { return BitOf(a) < BitOf(b); });
    // An empty text does not wipe out the one already there.
    if (!keyFrom.m_strDescription.empty())
        keyTo.m_strDescription = keyFrom.m_strDescription;
    if (!keyFrom.m_strLongDescription.empty())
        keyTo.m_strLongDescription = keyFrom.m_strLongDescription;
}

// A key named again takes the place it first had and the later definition.
void AddKey(std::vector<CKeyDefinition>& aKeys, const CKeyDefinition& key)
{
    auto it =
        std::find_if(aKeys.begin(), aKeys.end(), [&](const CKeyDefinition& k) { return k.m_strName == key.m_strName; });
    if (it == aKeys.end())
        aKeys.push_back(key);
    else if (it->m_nType == KEY_FLAGS && key.m_nType == KEY_FLAGS)
        MergeFlags(*it, key);
    else
        *it = key;
}

// One lasting empty list, so that functions returning a reference have something to refer to when
// there are no keys.
const std::vector<CKeyDefinition> kNoKeys;
} // namespace

void CEntityDefinitions::AddClass(CClassDefinition&& classDef)
{
    if (const std::optional<std::size_t> nIndex = IndexOf(classDef.m_strName))
    {
        // The index and the name both stay the same, so the table of names needs no change.
        m_aClasses[*nIndex] = std::move(classDef);
        return;
    }
    // Stored before it is indexed, because IndexClass reads the name from m_aClasses.
    m_aClasses.push_back(std::move(classDef));
    IndexClass(m_aClasses.size() - 1);
}

std::optional<std::size_t> CEntityDefinitions::IndexOf(std::string_view strName) const
{
    // Without slots the mask below would wrap round to the largest number.
    if (m_aSlots.empty())
        return std::nullopt;
    const std::size_t nMask = m_aSlots.size() - 1;
    // The loop has no bound of its own: it ends because IndexClass keeps at least half the slots
    // free. The size is a power of two, so the mask wraps the step: with 64 slots, 0 follows 63.
    for (std::size_t n = std::hash<std::string_view>()(strName) & nMask;; n = (n + 1) & nMask)
    {
        if (m_aSlots[n] == 0)
            return std::nullopt;
        if (m_aClasses[m_aSlots[n] - 1].m_strName == strName)
            return m_aSlots[n] - 1;
    }
}

void CEntityDefinitions::IndexClass(std::size_t nIndex)
{
    // The first class makes 64 slots. The 33rd needs 66, more than 64, so the table becomes
    // bit_ceil(4 * 33) = 256 and all the others are placed anew. Those inner calls find 66 <= 256
    // and do not grow it again.
    if (2 * m_aClasses.size() > m_aSlots.size())
    {
        m_aSlots.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * m_aClasses.size())), 0);
        for (std::size_t i = 0; i < m_aClasses.size(); ++i)
        {
            if (i != nIndex)
                IndexClass(i);
        }
    }
    const std::size_t nMask = m_aSlots.size() - 1;
    std::size_t n = std::hash<std::string_view>()(m_aClasses[nIndex].m_strName) & nMask;
    while (m_aSlots[n] != 0)
        n = (n + 1) & nMask;
    m_aSlots[n] = nIndex + 1;
}

std::size_t CEntityDefinitions::SourceNumber(const std::string& strName)
{
    // Searched from the back, so a name added twice gives its latest number.
    for (std::size_t n = m_aSources.size(); n > 0; --n)
    {
        if (m_aSources[n - 1] == strName)
            return n - 1;
    }
    AddSource(strName);
    return m_aSources.size() - 1;
}

CSourcePlace CEntityDefinitions::PlaceOf(const CClassDefinition& classDef) const
{
    const CClassPlace& place = classDef.m_place;
    // A number with no source, as when no source was added, gives an empty file name; line and
    // column are still returned.
    return {place.m_nSource < m_aSources.size() ? m_aSources[place.m_nSource] : std::string(), place.m_nLine,
            place.m_nColumn};
}

void CEntityDefinitions::Merge(CEntityDefinitions other)
{
    // The classes of other name its sources, which come after ours.
    for (CClassDefinition& classDef : other.m_aClasses)
    {
        // Must come before our list of sources grows: with 2 sources of ours, source 0 of other
        // becomes 2. Errors carry the file name itself and need no shift.
        classDef.m_place.m_nSource += m_aSources.size();
        AddClass(std::move(classDef));
    }
    for (CDefinitionError& error : other.m_aErrors)
        m_aErrors.push_back(std::move(error));
    for (std::string& str : other.m_aSources)
        m_aSources.push_back(std::move(str));
    // The old key lists may rest on replaced classes; they are gone until Resolve runs again.
    m_aResolved.clear();
}

void CEntityDefinitions::Resolve()
{
    m_aResolved.assign(m_aClasses.size(), std::nullopt);
    m_aResolving.assign(m_aClasses.size(), false);
    // 0 not yet, 1 in progress (a base naming itself through others), 2 done.
    std::vector<int> aState(m_aClasses.size(), 0);
    for (std::size_t i = 0; i < m_aClasses.size(); ++i)
        CheckBases(i, aState);
}

void CEntityDefinitions::CheckBases(std::size_t nIndex, std::vector<int>& aState)
{
    // A class is checked once, so its faults are added once per Resolve however many classes name
    // it as a base.
    if (aState[nIndex] != 0)
        return;
    aState[nIndex] = 1;
    const CClassDefinition& classDef = m_aClasses[nIndex];
    for (const std::string& strBase : classDef.m_aBases)
    {
        const std::optional<std::size_t> nBase = IndexOf(strBase);
        if (!nBase)
            AddError({PlaceOf(classDef),
                      "class " + classDef.m_strName + " names the base class " + strBase + ", which no file defines"});
        else if (aState[*nBase] == 1)
            AddError({PlaceOf(classDef), "class " + classDef.m_strName + " is its own base through " + strBase});
        else
            CheckBases(*nBase, aState);
    }
    aState[nIndex] = 2;
}

const std::vector<CKeyDefinition>& CEntityDefinitions::KeysOf(std::size_t nIndex) const
{
    if (m_aResolved[nIndex])
        return *m_aResolved[nIndex];
    // A class reached again while its own list is being made is its own base: it adds nothing there.
    if (m_aResolving[nIndex])
        return kNoKeys;
    m_aResolving[nIndex] = true;
    const CClassDefinition& classDef = m_aClasses[nIndex];
    std::vector<CKeyDefinition> aKeys;
    for (const std::string& strBase : classDef.m_aBases)
    {
        const std::optional<std::size_t> nBase = IndexOf(strBase);
        if (!nBase)
            continue;
        // The reference stays good while keys are copied, since nothing here resizes m_aResolved;
        // nested calls only fill other entries.
        for (const CKeyDefinition& key : KeysOf(*nBase))
            AddKey(aKeys, key);
    }
    // Added last, so a class's own key overrides one from its bases yet keeps the position it had
    // there.
    for (const CKeyDefinition& key : classDef.m_aKeys)
        AddKey(aKeys, key);
    m_aResolving[nIndex] = false;
    m_aResolved[nIndex] = std::move(aKeys);
    return *m_aResolved[nIndex];
}

const CClassDefinition* CEntityDefinitions::FindClass(std::string_view strName) const
{
    const std::optional<std::size_t> nIndex = IndexOf(strName);
    // The pointer is into m_aClasses: adding or merging classes may leave it dangling.
    return nIndex ? &m_aClasses[*nIndex] : nullptr;
}

const CClassDefinition* CEntityDefinitions::FindEntityClass(std::string_view strName) const
{
    const CClassDefinition* pClass = FindClass(strName);
    return pClass && pClass->IsEntityClass() ? pClass : nullptr;
}

const std::vector<CKeyDefinition>& CEntityDefinitions::GetKeys(std::string_view strName) const
{
    const std::optional<std::size_t> nIndex = IndexOf(strName);
    // True for an unknown name, and for a class that Resolve has not yet given a place in the
    // cache.
    if (!nIndex || *nIndex >= m_aResolved.size())
        return kNoKeys;
    return KeysOf(*nIndex);
}

const CKeyDefinition* CEntityDefinitions::FindKey(std::string_view strClass, std::string_view strKey) const
{
    for (const CKeyDefinition& key : GetKeys(strClass))
    {
        if (key.m_strName == strKey)
            return &key;
    }
    return nullptr;
}

std::vector<const CClassDefinition*> CEntityDefinitions::GetEntityClasses() const
{
    std::vector<const CClassDefinition*> a;
    for (const CClassDefinition& classDef : m_aClasses)
    {
        if (classDef.IsEntityClass())
            a.push_back(&classDef);
    }
    return a;
}

std::size_t CEntityDefinitions::CountClasses(EClassKind nKind) const
{
    return static_cast<std::size_t>(std::count_if(m_aClasses.begin(), m_aClasses.end(),
                                                  [&](const CClassDefinition& c) { return c.m_nKind == nKind; }));
}
