// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/TextLike.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

// A text most of its owners never have (a field's comment): eight bytes
// when empty, and room of its own only when not. Byte-aligned, so that it
// packs beside the other members of a field.
class CRareText : public CTextLike<CRareText>
{
public:
    using CTextLike::operator=;
    using CTextLike::operator+=;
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
    CRareText& operator+=(std::string_view str);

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
