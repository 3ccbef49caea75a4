// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Field.h"
#include "model/FieldKey.h"

class CArchive;

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// An entity's fields by key, iterated in the order the keys were first
// stored, so a file read and written again keeps its field order.
// Small entities are searched linearly; a hash index is kept beside the
// ordered storage once an entity grows past a few dozen fields.
class CFieldMap
{
public:
    using Item = std::pair<CFieldKey, CField>;
    using Items = std::vector<Item>;
    using const_iterator = Items::const_iterator;
    using iterator = Items::iterator;

    std::size_t GetCount() const { return m_aItems.size(); }
    bool IsEmpty() const { return m_aItems.empty(); }

    CField* Lookup(CFieldKey key);
    const CField* Lookup(CFieldKey key) const;

    // Replaces the value and comment of the field under an existing key in
    // place (it keeps its line end and spelling), or appends the field.
    CField& SetAt(CFieldKey key, CField field);
    // Destroys the field; false when there was none.
    bool RemoveKey(CFieldKey key);
    // Moves the field under oldKey to newKey, keeping its place; a field
    // already stored under newKey is replaced.
    bool RenameKey(CFieldKey oldKey, CFieldKey newKey);
    void RemoveAll();
    // Replaces every field by nCount read from the archive; the storage of
    // the fields already here is reused, which keeps Undo of a large map
    // close to the cost of copying its bytes.
    void Load(CArchive& ar, std::size_t nCount);

    const Item& GetAt(std::size_t nIndex) const { return m_aItems[nIndex]; }

    iterator begin() { return m_aItems.begin(); }
    iterator end() { return m_aItems.end(); }
    const_iterator begin() const { return m_aItems.begin(); }
    const_iterator end() const { return m_aItems.end(); }

    bool operator==(const CFieldMap& other) const { return m_aItems == other.m_aItems; }
    CFieldMap() = default;
    CFieldMap(const CFieldMap& other);
    CFieldMap& operator=(const CFieldMap& other);
    CFieldMap(CFieldMap&& other) noexcept = default;
    CFieldMap& operator=(CFieldMap&& other) noexcept = default;
    void Swap(CFieldMap& other) noexcept;
    // Replaces the fields by the other map's, in room of exactly their
    // number; the other keeps its room, emptied.
    void TakeItems(CFieldMap& other);

private:
    static constexpr std::size_t kIndexThreshold = 32;

    std::ptrdiff_t Find(CFieldKey key) const;
    CField& Append(CFieldKey key, CField&& field);
    void Erase(std::size_t nIndex);
    void RemoveDuplicateKeys();
    void RebuildIndex();

    Items m_aItems;
    // Only for a large entity; a pointer, so the others pay eight bytes for it.
    std::unique_ptr<std::unordered_map<std::uint32_t, std::size_t>> m_pIndex;
};
