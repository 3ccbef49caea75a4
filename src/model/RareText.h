// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

// A text most of its owners never have (a field's comment): eight bytes
// when empty, and room of its own only when not. Byte-aligned, so that it
// packs beside the other members of a field.
class CRareText
{
public:
    CRareText() = default;
    CRareText(std::string_view str) { Assign(str); }
    CRareText(const char* psz) : CRareText(std::string_view(psz)) {}
    CRareText(const std::string& str) : CRareText(std::string_view(str)) {}
    CRareText(const CRareText& other) : CRareText(other.View()) {}
    CRareText(CRareText&& other) noexcept
    {
        std::memcpy(m_aPointer, other.m_aPointer, sizeof m_aPointer);
        std::memset(other.m_aPointer, 0, sizeof other.m_aPointer);
    }
    ~CRareText() { delete[] Block(); }

    CRareText& operator=(const CRareText& other)
    {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    CRareText& operator=(CRareText&& other) noexcept
    {
        if (this != &other)
        {
            delete[] Block();
            std::memcpy(m_aPointer, other.m_aPointer, sizeof m_aPointer);
            std::memset(other.m_aPointer, 0, sizeof other.m_aPointer);
        }
        return *this;
    }
    CRareText& operator=(std::string_view str)
    {
        Assign(str);
        return *this;
    }
    CRareText& operator=(const std::string& str) { return *this = std::string_view(str); }
    CRareText& operator=(const char* psz) { return *this = std::string_view(psz); }
    CRareText& operator+=(std::string_view str);
    CRareText& operator+=(char c) { return *this += std::string_view(&c, 1); }

    void Assign(std::string_view str);
    void clear() { Assign({}); }

    std::string_view View() const
    {
        const char* p = Block();
        if (!p)
            return {};
        std::uint32_t n = 0;
        std::memcpy(&n, p, sizeof n);
        return {p + sizeof n, n};
    }
    const char* data() const { return View().data(); }
    std::size_t size() const { return View().size(); }
    bool empty() const { return Block() == nullptr; }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    friend bool operator==(const CRareText& a, const CRareText& b) { return a.View() == b.View(); }
    friend bool operator==(const CRareText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const CRareText& a, const std::string& b) { return a.View() == b; }
    friend bool operator==(const CRareText& a, const char* b) { return a.View() == b; }

private:
    // The length (four bytes) and then the text; null when empty.
    char* Block() const
    {
        char* p = nullptr;
        std::memcpy(&p, m_aPointer, sizeof p);
        return p;
    }

    unsigned char m_aPointer[sizeof(char*)] = {};
};

std::ostream& operator<<(std::ostream& out, const CRareText& text);
inline std::string operator+(std::string str, const CRareText& text)
{
    return str.append(text.View());
}
