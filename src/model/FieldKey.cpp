// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FieldKey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace
{
// The texts and the numbers of every key met, shared by all threads.
struct CKeyTable
{
    std::mutex mutex;
    std::unordered_map<std::string_view, std::uint32_t> mapIds;
    std::vector<std::unique_ptr<char[]>> aTexts; // room the texts are copied into
    char* pNext = nullptr;
    std::size_t nLeft = 0;
    std::uint32_t nCount = 1;

    std::string_view Keep(std::string_view str)
    {
        constexpr std::size_t kStep = 64 * 1024;
        if (str.size() > nLeft)
        {
            const std::size_t nBytes = std::max(kStep, str.size());
            aTexts.push_back(std::make_unique<char[]>(nBytes));
            pNext = aTexts.back().get();
            nLeft = nBytes;
        }
        char* p = pNext;
        str.copy(p, str.size());
        pNext += str.size();
        nLeft -= str.size();
        return {p, str.size()};
    }
};

CKeyTable& KeyTable()
{
    static CKeyTable* pTable = new CKeyTable; // lives as long as the keys that name its texts
    return *pTable;
}

// The keys a thread met last: most lookups end here without a lock.
struct CCached
{
    std::size_t nHash = 0;
    std::uint32_t nId = 0;
};
thread_local std::array<CCached, 256> t_aCache;

// Picks a key's place in that cache from its first and last eight bytes
// and its length: a full hash of every key read costs more than the rare
// keys that share a place, which only fall through to the table.
std::size_t CacheHash(std::string_view str)
{
    std::uint64_t nFirst = 0;
    std::uint64_t nLast = 0;
    if (str.size() >= 8)
    {
        std::memcpy(&nFirst, str.data(), 8);
        std::memcpy(&nLast, str.data() + str.size() - 8, 8);
    }
    else
    {
        for (const char c : str)
            nFirst = (nFirst << 8) | static_cast<unsigned char>(c);
    }
    const std::uint64_t nMixed = (nFirst ^ (nLast * 0xC2B2AE3D27D4EB4FULL) ^ str.size()) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(nMixed ^ (nMixed >> 29));
}

CCached& CachedAt(std::size_t nHash)
{
    // The high bits are the best mixed.
    static_assert(std::tuple_size_v<decltype(t_aCache)> == 256);
    return t_aCache[(nHash >> 56) & 0xFF];
}
} // namespace

const CFieldKey::CEntry CFieldKey::s_aEmpty[1] = {{"", 0}};

std::atomic<const CFieldKey::CEntry*> CFieldKey::s_aChunks[kChunks] = {s_aEmpty};
std::atomic<std::uint32_t> CFieldKey::s_nCount = 1;

bool CFieldKey::FromId(std::uint32_t nId, CFieldKey& key)
{
    if (nId >= s_nCount.load(std::memory_order_acquire))
        return false;
    key.m_nId = nId;
    return true;
}

std::uint32_t CFieldKey::Intern(std::string_view str)
{
    if (str.empty())
        return 0;
    const std::size_t nHash = CacheHash(str);
    CCached& cached = CachedAt(nHash);
    if (cached.nId != 0 && cached.nHash == nHash)
    {
        CFieldKey key;
        key.m_nId = cached.nId;
        if (key.View() == str)
            return cached.nId;
    }
    cached = {nHash, InternShared(str)};
    return cached.nId;
}

std::uint32_t CFieldKey::InternShared(std::string_view str)
{
    CKeyTable& table = KeyTable();
    const std::lock_guard lock(table.mutex);
    if (const auto it = table.mapIds.find(str); it != table.mapIds.end())
        return it->second;
    const std::uint32_t nId = table.nCount;
    if (nId == 0)
        throw std::length_error("too many distinct keys");
    std::atomic<const CEntry*>& chunk = s_aChunks[nId >> kChunkBits];
    CEntry* pChunk = const_cast<CEntry*>(chunk.load(std::memory_order_relaxed));
    if (!pChunk || pChunk == s_aEmpty)
    {
        // The first chunk starts with the empty key, numbered 0.
        auto* pNew = new CEntry[std::size_t(1) << kChunkBits];
        if ((nId >> kChunkBits) == 0)
            pNew[0] = s_aEmpty[0];
        chunk.store(pNew, std::memory_order_release);
        pChunk = pNew;
    }
    const std::string_view strKept = table.Keep(str);
    pChunk[nId & kChunkMask] = {strKept.data(), strKept.size()};
    table.mapIds.emplace(strKept, nId);
    ++table.nCount;
    s_nCount.store(table.nCount, std::memory_order_release);
    return nId;
}

std::ostream& operator<<(std::ostream& out, CFieldKey key)
{
    return out << key.View();
}
