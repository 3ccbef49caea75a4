// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FieldMap.h"

#include "model/Archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Keeps an entity's fields in one vector, in the order they were stored, and finds them by key.
// Lookups, setting, removing and renaming start from Find, which gives a position, through the
// hash index when there is one and by scanning otherwise. The index maps key ids to positions in
// the vector, so whatever shifts positions must rebuild it, while an append or a change of key in
// place only patches it. Load bypasses Find and sorts out double keys once all fields are read.
static_assert(sizeof(CFieldMap::Item) == 32);
// The key takes bytes 0 to 3 of an Item and the field the other 28; the comment starts at byte 20
// of the field, which leaves it at most 8.
static_assert(sizeof(CFieldKey) == 4 && alignof(CField) == 4 && offsetof(CField, m_strValue) == 4 &&
              offsetof(CField, m_strComment) == 20);

std::ptrdiff_t CFieldMap::Find(CFieldKey key) const
{
    if (m_pIndex)
    {
        auto it = m_pIndex->find(key.GetId());
        return it == m_pIndex->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
    {
        if (m_aItems[i].first == key)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// The pointer leads into the vector: an append that reallocates, a removal or a Load can make it
// stale. Null when the key is not stored.
CField* CFieldMap::Lookup(CFieldKey key)
{
    const std::ptrdiff_t n = Find(key);
    return n < 0 ? nullptr : &m_aItems[static_cast<std::size_t>(n)].second;
}

const CField* CFieldMap::Lookup(CFieldKey key) const
{
    const std::ptrdiff_t n = Find(key);
    return n < 0 ? nullptr : &m_aItems[static_cast<std::size_t>(n)].second;
}

CField& CFieldMap::SetAt(CFieldKey key, CField field)
{
    const std::ptrdiff_t n = Find(key);
    if (n >= 0)
    {
        CField& existing = m_aItems[static_cast<std::size_t>(n)].second;
        existing.m_strValue = std::move(field.m_strValue);
        existing.m_strComment = std::move(field.m_strComment);
        return existing;
    }
    return Append(key, std::move(field));
}

CFieldMap::CFieldMap(const CFieldMap& other) : m_aItems(other.m_aItems)
{
    // The index is held by a unique_ptr and is not copied with the items, so the copy builds its
    // own, or none for 32 fields or fewer.
    RebuildIndex();
}

CFieldMap& CFieldMap::operator=(const CFieldMap& other)
{
    if (this != &other)
    {
        m_aItems = other.m_aItems;
        RebuildIndex();
    }
    return *this;
}

void CFieldMap::Swap(CFieldMap& other) noexcept
{
    m_aItems.swap(other.m_aItems);
    m_pIndex.swap(other.m_pIndex);
}

void CFieldMap::TakeItems(CFieldMap& other)
{
    Items aExact;
    aExact.reserve(other.m_aItems.size());
    aExact.insert(aExact.end(), std::make_move_iterator(other.m_aItems.begin()),
                  std::make_move_iterator(other.m_aItems.end()));
    m_aItems.swap(aExact);
    // The items keep their positions in the new vector, so the other map's index fits as it is. If
    // it had none, the old index here is freed.
    m_pIndex = std::move(other.m_pIndex);
    other.m_aItems.clear();
}

CField& CFieldMap::Append(CFieldKey key, CField&& field)
{
    // Most entities hold a handful of fields: starting with room for four
    // spares the reallocations of growing one by one.
    if (m_aItems.size() == m_aItems.capacity())
        m_aItems.reserve(std::max<std::size_t>(4, m_aItems.size() * 2));
    m_aItems.emplace_back(key, std::move(field));
    // An existing index only needs the new last position. Without one, the 33rd field is the first
    // to pass the threshold, and the whole vector is indexed then.
    if (m_pIndex)
        m_pIndex->emplace(key.GetId(), m_aItems.size() - 1);
    else if (m_aItems.size() > kIndexThreshold)
        RebuildIndex();
    return m_aItems.back().second;
}

bool CFieldMap::RemoveKey(CFieldKey key)
{
    const std::ptrdiff_t n = Find(key);
    if (n < 0)
        return false;
    Erase(static_cast<std::size_t>(n));
    return true;
}

bool CFieldMap::RenameKey(CFieldKey oldKey, CFieldKey newKey)
{
    std::ptrdiff_t nOld = Find(oldKey);
    if (nOld < 0)
        return false;
    // Without this return, the search below would find the same field under newKey and erase it.
    if (oldKey == newKey)
        return true;
    const std::ptrdiff_t nOther = Find(newKey);
    if (nOther >= 0)
    {
        // Erasing an earlier field moves this one down a place. Renaming c to a in a, b, c gives
        // nOld 2 and nOther 0; after the erase nOld is 1 and the order is b, a.
        Erase(static_cast<std::size_t>(nOther));
        if (nOther < nOld)
            --nOld;
    }
    Item& item = m_aItems[static_cast<std::size_t>(nOld)];
    if (m_pIndex)
    {
        // The old id is read from the item, so this must come before its key is overwritten.
        m_pIndex->erase(item.first.GetId());
        m_pIndex->emplace(newKey.GetId(), static_cast<std::size_t>(nOld));
    }
    item.first = newKey;
    return true;
}

void CFieldMap::RemoveAll()
{
    m_aItems.clear();
    m_pIndex.reset();
}

void CFieldMap::Erase(std::size_t nIndex)
{
    // The fields behind the erased one move down a place, which leaves their indexed positions
    // wrong until the rebuild.
    m_aItems.erase(m_aItems.begin() + static_cast<std::ptrdiff_t>(nIndex));
    if (m_pIndex)
        RebuildIndex();
}

void CFieldMap::RebuildIndex()
{
    // A null index is what makes Find scan, so a map that shrinks to 32 fields goes back to
    // scanning.
    if (m_aItems.size() <= kIndexThreshold)
    {
        m_pIndex.reset();
        return;
    }
    if (!m_pIndex)
        m_pIndex = std::make_unique<std::unordered_map<std::uint32_t, std::size_t>>();
    m_pIndex->clear();
    m_pIndex->reserve(m_aItems.size());
    for (std::size_t i = 0; i < m_aItems.size(); ++i)
        m_pIndex->emplace(m_aItems[i].first.GetId(), i);
}

void CFieldMap::Load(CArchive& ar, std::size_t nCount)
{
    // Dropped before any item changes: if a key is refused midway, no outdated positions remain
    // and Find scans.
    m_pIndex.reset();
    if (nCount < m_aItems.size())
        m_aItems.resize(nCount);
    m_aItems.reserve(nCount);
    // With 5 fields here and 3 to read, all 3 are overwritten in place; with 2 here and 5 to read,
    // 2 are overwritten and 3 appended.
    const std::size_t nReused = m_aItems.size();
    for (std::size_t i = 0; i < nCount; ++i)
    {
        Item& item = i < nReused ? m_aItems[i] : m_aItems.emplace_back();
        if (!CFieldKey::FromId(ar.ReadCount(), item.first))
            throw CArchiveException("archive holds a key this program never met");
        ar.ReadString(item.second.m_strValue);
        item.second.m_strComment = ar.ReadStringView();
    }
    RemoveDuplicateKeys();
    RebuildIndex();
}

void CFieldMap::RemoveDuplicateKeys()
{
    // An archive this program wrote holds each key once; a damaged one may
    // not, and then the later field wins at the first one's place, as when
    // the fields are set one by one.
    const std::size_t nCount = m_aItems.size();
    std::vector<bool> aDrop(nCount);
    bool bAny = false;
    if (nCount <= kIndexThreshold)
    {
        // For keys a, b, a the field at 2 moves into place 0 and 2 is marked. Another a would
        // overwrite place 0 again, so the last one wins.
        for (std::size_t i = 1; i < nCount; ++i)
        {
            for (std::size_t j = 0; j < i; ++j)
            {
                if (!aDrop[j] && m_aItems[j].first == m_aItems[i].first)
                {
                    m_aItems[j].second = std::move(m_aItems[i].second);
                    aDrop[i] = bAny = true;
                    break;
                }
            }
        }
    }
    else
    {
        std::unordered_map<std::uint32_t, std::size_t> mapFirst;
        mapFirst.reserve(nCount);
        for (std::size_t i = 0; i < nCount; ++i)
        {
            // emplace leaves an entry already there untouched, so it->second stays the key's first
            // place.
            const auto [it, bNew] = mapFirst.emplace(m_aItems[i].first.GetId(), i);
            if (!bNew)
            {
                m_aItems[it->second].second = std::move(m_aItems[i].second);
                aDrop[i] = bAny = true;
            }
        }
    }
    if (!bAny)
        return;
    std::size_t nOut = 0;
    for (std::size_t i = 0; i < nCount; ++i)
    {
        if (!aDrop[i])
        {
            // Until something has been dropped both positions are equal, and the item would be
            // moved onto itself.
            if (nOut != i)
                m_aItems[nOut] = std::move(m_aItems[i]);
            ++nOut;
        }
    }
    m_aItems.resize(nOut);
}
