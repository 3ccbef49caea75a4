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
    // Room for the field arrays a list's reads settle, taken in large steps and
    // given back all at once by its owner. A map whose array lies in it
    // never grows there and leaves it on a move, a swap or a copy, so only
    // maps in the owner's own entities ever point into it.
    class CArena
    {
    public:
        CArena() = default;
        ~CArena();
        CArena(const CArena&) = delete;
        CArena& operator=(const CArena&) = delete;

        void* Take(std::size_t nBytes);
        std::size_t GetChunkCount() const { return m_aChunks.size(); }
        // Whether the object lies in one of the arena's chunks.
        template <typename T>
        bool Holds(const T* p) const
        {
            return HoldsByte(reinterpret_cast<const char*>(p));
        }
        bool HoldsByte(const char* p) const;

        // Chunks are taken in steps of this size.
        static constexpr std::size_t kChunk = std::size_t(2) << 20;

    private:
        struct CChunk
        {
            char* pBegin;
            std::size_t nBytes;
        };
        std::vector<CChunk> m_aChunks;
        char* m_pNext = nullptr;
        char* m_pEnd = nullptr;
    };

    // Takes from the arena when it has one, from the heap otherwise.
    template <class T>
    class CAlloc
    {
    public:
        using value_type = T;
        using propagate_on_container_move_assignment = std::true_type;
        using propagate_on_container_swap = std::true_type;
        using is_always_equal = std::false_type;

        CAlloc() = default;
        explicit CAlloc(CArena* pArena) : m_pArena(pArena) {}
        template <class U>
        CAlloc(const CAlloc<U>& other) : m_pArena(other.m_pArena)
        {
        }

        T* allocate(std::size_t n)
        {
            if (m_pArena)
                return static_cast<T*>(m_pArena->Take(n * sizeof(T)));
            return std::allocator<T>().allocate(n);
        }
        void deallocate(T* p, std::size_t n)
        {
            if (!m_pArena)
                std::allocator<T>().deallocate(p, n);
        }
        // A copy never shares the arena it was copied from.
        CAlloc select_on_container_copy_construction() const { return CAlloc(); }
        bool operator==(const CAlloc& other) const { return m_pArena == other.m_pArena; }

        CArena* m_pArena = nullptr;
    };

    using Item = std::pair<CFieldKey, CField>;
    using Items = std::vector<Item, CAlloc<Item>>;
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
    // A move or a swap takes an arena's array out to the heap first, so it
    // may allocate; between heap maps neither does.
    CFieldMap(CFieldMap&& other);
    CFieldMap& operator=(CFieldMap&& other);
    void Swap(CFieldMap& other);
    // Replaces the fields by the other map's, in room of exactly their
    // number taken from the arena (the heap without one); the other keeps
    // its heap room, emptied.
    void TakeItems(CFieldMap& other, CArena* pArena);
    // True when the fields lie in an arena.
    bool IsInArena() const { return m_aItems.get_allocator().m_pArena != nullptr; }

private:
    static constexpr std::size_t kIndexThreshold = 32;

    std::ptrdiff_t Find(CFieldKey key) const;
    CField& Append(CFieldKey key, CField&& field);
    void Erase(std::size_t nIndex);
    void RemoveDuplicateKeys();
    void RebuildIndex();
    // Moves the fields to a heap array of room for nCapacity.
    void MoveToHeap(std::size_t nCapacity);

    Items m_aItems;
    // Only for a large entity; a pointer, so the others pay eight bytes for it.
    std::unique_ptr<std::unordered_map<std::uint32_t, std::size_t>> m_pIndex;
};
