#pragma once

#include "model/Field.h"

class CArchive;

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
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
    using Item = std::pair<CText, CField>;
    using const_iterator = std::vector<Item>::const_iterator;
    using iterator = std::vector<Item>::iterator;

    std::size_t GetCount() const { return m_aItems.size(); }
    bool IsEmpty() const { return m_aItems.empty(); }

    CField* Lookup(std::string_view strKey);
    const CField* Lookup(std::string_view strKey) const;

    // Replaces the field under an existing key in place, or appends it.
    CField& SetAt(std::string_view strKey, CField field);
    // The same with a key that is moved in when new (a slice stays one).
    CField& SetAt(CText&& strKey, CField field);
    // Destroys the field; false when there was none.
    bool RemoveKey(std::string_view strKey);
    // Moves the field under strOldKey to strNewKey, keeping its place; a
    // field already stored under strNewKey is replaced.
    bool RenameKey(std::string_view strOldKey, std::string_view strNewKey);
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
    CFieldMap(CFieldMap&&) noexcept = default;
    CFieldMap& operator=(CFieldMap&&) noexcept = default;
    void Swap(CFieldMap& other) noexcept
    {
        m_aItems.swap(other.m_aItems);
        m_pIndex.swap(other.m_pIndex);
    }
    // Replaces the fields by the other map's, in room of exactly their
    // number; the other keeps its room, emptied.
    void TakeItems(CFieldMap& other);

private:
    static constexpr std::size_t kIndexThreshold = 32;

    std::ptrdiff_t Find(std::string_view strKey) const;
    CField& Append(CText&& strKey, CField&& field);
    void Erase(std::size_t nIndex);
    void RemoveDuplicateKeys();
    void RebuildIndex();

    std::vector<Item> m_aItems;
    // Only for a large entity; a pointer, so the others pay eight bytes for it.
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> m_pIndex;
};
