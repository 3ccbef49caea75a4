// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// A field's key, as a number standing for its text. A map has a few dozen
// distinct keys among millions of fields, so each text is kept once for the
// whole process (and never given back), and a field pays four bytes for its
// key. Comparing two keys compares their numbers.
class CFieldKey
{
public:
    CFieldKey() = default;
    CFieldKey(std::string_view str) : m_nId(Intern(str)) {}
    CFieldKey(const char* psz) : CFieldKey(std::string_view(psz)) {}
    CFieldKey(const std::string& str) : CFieldKey(std::string_view(str)) {}
    CFieldKey& operator=(std::string_view str)
    {
        m_nId = Intern(str);
        return *this;
    }
    CFieldKey& operator=(const std::string& str) { return *this = std::string_view(str); }
    CFieldKey& operator=(const char* psz) { return *this = std::string_view(psz); }

    std::string_view View() const
    {
        const CEntry& entry = s_aChunks[m_nId >> kChunkBits].load(std::memory_order_acquire)[m_nId & kChunkMask];
        return {entry.pText, entry.nLength};
    }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }
    const char* data() const { return View().data(); }
    std::size_t size() const { return View().size(); }
    std::size_t length() const { return size(); }
    bool empty() const { return m_nId == 0; }
    char operator[](std::size_t n) const { return View()[n]; }
    bool starts_with(std::string_view str) const { return View().starts_with(str); }
    std::size_t find(std::string_view str, std::size_t nFrom = 0) const { return View().find(str, nFrom); }
    std::size_t find(char c, std::size_t nFrom = 0) const { return View().find(c, nFrom); }
    std::string_view substr(std::size_t nFrom, std::size_t nCount = std::string_view::npos) const
    {
        return View().substr(nFrom, nCount);
    }

    std::uint32_t GetId() const { return m_nId; }
    // The key numbered nId in this process, or false when none is.
    static bool FromId(std::uint32_t nId, CFieldKey& key);

    friend bool operator==(CFieldKey a, CFieldKey b) { return a.m_nId == b.m_nId; }
    friend bool operator==(CFieldKey a, std::string_view b) { return a.View() == b; }
    friend bool operator==(CFieldKey a, const std::string& b) { return a.View() == b; }
    friend bool operator==(CFieldKey a, const char* b) { return a.View() == b; }

private:
    struct CEntry
    {
        const char* pText;
        std::size_t nLength;
    };
    static constexpr unsigned kChunkBits = 16;
    static constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;
    static constexpr std::size_t kChunks = std::size_t(1) << (32 - kChunkBits);

    // Number 0 is the empty key, there from the start.
    static std::uint32_t Intern(std::string_view str);
    static std::uint32_t InternShared(std::string_view str);

    static const CEntry s_aEmpty[1];
    static std::atomic<const CEntry*> s_aChunks[kChunks];
    static std::atomic<std::uint32_t> s_nCount; // keys numbered so far

    std::uint32_t m_nId = 0;
};

std::ostream& operator<<(std::ostream& out, CFieldKey key);
inline std::string operator+(std::string str, CFieldKey key)
{
    return str.append(key.View());
}
inline std::string operator+(CFieldKey key, std::string_view str)
{
    return std::string(key.View()).append(str);
}
