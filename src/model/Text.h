// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/TextLike.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

// A key, value, comment or brush text of an entity: either a slice of a
// read-only text the entity list keeps alive (what a file read gives), or
// a copy of its own (what an edit gives). Sixteen bytes, so that the
// hundreds of thousands of fields of a large map cost little beside the
// file itself. A copy always owns its text, so a copied entity never
// depends on the list it came from.
class CText : public CTextLike<CText>
{
public:
    using CTextLike::operator=;
    using CTextLike::operator+=;
    CText() = default;
    CText(std::string_view str) { Assign(str); }
    CText(const char* psz) : CText(std::string_view(psz)) {}
    CText(const CText& other) : CText(other.View()) {}
    CText(CText&& other) noexcept { TakeFrom(other); }
    ~CText()
    {
        if (Capacity() != 0)
            delete[] Pointer();
    }

    CText& operator=(const CText& other)
    {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    CText& operator=(CText&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    CText& operator=(std::string_view str)
    {
        Assign(str);
        return *this;
    }

    // A slice of text that must outlive this object (and every move of it).
    static CText Borrow(std::string_view str);

    // Copies the text into memory of its own, reusing what it owns.
    void Assign(std::string_view str);
    CText& operator+=(std::string_view str);
    void clear();

    bool IsBorrowed() const { return !IsInline() && Capacity() == 0 && size() > 0; }

    const char* data() const { return IsInline() ? reinterpret_cast<const char*>(m_aBytes) : Pointer(); }
    std::size_t size() const { return m_nLength & ~kInlineFlag; }
    std::size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    char operator[](std::size_t n) const { return data()[n]; }
    char back() const { return data()[size() - 1]; }
    std::string_view View() const { return {data(), size()}; }

    bool starts_with(std::string_view str) const { return View().starts_with(str); }
    std::size_t find(std::string_view str, std::size_t nFrom = 0) const { return View().find(str, nFrom); }
    std::size_t find(char c, std::size_t nFrom = 0) const { return View().find(c, nFrom); }
    std::string_view substr(std::size_t nFrom, std::size_t nCount = std::string_view::npos) const
    {
        return View().substr(nFrom, nCount);
    }

private:
    // A short copy lives in the object itself, as most keys and values are
    // short: no allocation of its own, and next to its neighbours in memory.
    static constexpr std::size_t kInline = 12;
    static constexpr std::uint32_t kInlineFlag = 0x80000000u;

    bool IsInline() const { return (m_nLength & kInlineFlag) != 0; }
    const char* Pointer() const
    {
        const char* p = nullptr;
        std::memcpy(&p, m_aBytes, sizeof p);
        return p;
    }
    std::uint32_t Capacity() const
    {
        if (IsInline())
            return 0;
        std::uint32_t n = 0;
        std::memcpy(&n, m_aBytes + sizeof(const char*), sizeof n);
        return n;
    }
    void SetHeap(const char* p, std::uint32_t nCapacity);
    void TakeFrom(CText& other)
    {
        std::memcpy(m_aBytes, other.m_aBytes, kInline);
        m_nLength = other.m_nLength;
        // Left an empty short text: it owns nothing, whatever its bytes hold.
        other.m_nLength = kInlineFlag;
    }
    void Release();
    // Room of its own for at least nLength bytes, keeping the first nKeep.
    void Reserve(std::size_t nLength, std::size_t nKeep);

    // Bytes 0-7 the text's address and 8-11 the room owned there (0: none,
    // a slice or empty); or, for a short copy, the text itself.
    // Four-byte aligned, so that a field packs its other members beside it;
    // whoever holds one puts it where the address lies on eight bytes.
    unsigned char m_aBytes[kInline] = {};
    std::uint32_t m_nLength = 0; // the top bit: the text is in m_aBytes
};

std::ostream& operator<<(std::ostream& out, const CText& text);
inline std::string operator+(const CText& text, std::string_view str)
{
    return std::string(text.View()).append(str);
}
