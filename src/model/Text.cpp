// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

static_assert(sizeof(CText) == 16 && alignof(CText) == 4);

namespace
{
std::uint32_t CheckedLength(std::size_t nLength)
{
    // A field or an entity's brushes of 2 GiB cannot come from a map file
    // this program reads; it is refused rather than cut.
    if (nLength >= 0x80000000u)
        throw std::length_error("text of 2 GiB or more");
    return static_cast<std::uint32_t>(nLength);
}
} // namespace

void CText::SetHeap(const char* p, std::uint32_t nCapacity)
{
    std::memcpy(m_aBytes, &p, sizeof p);
    std::memcpy(m_aBytes + sizeof p, &nCapacity, sizeof nCapacity);
    m_nLength &= ~kInlineFlag;
}

CText CText::Borrow(std::string_view str)
{
    CText text;
    text.m_nLength = CheckedLength(str.size());
    text.SetHeap(str.data(), 0);
    return text;
}

void CText::Release()
{
    if (Capacity() != 0)
        delete[] Pointer();
    std::memset(m_aBytes, 0, kInline);
    m_nLength = 0;
}

void CText::clear()
{
    if (Capacity() != 0)
        m_nLength = 0; // the room stays for what comes next
    else
        Release(); // a slice is let go of: what it pointed into may be freed
}

void CText::Reserve(std::size_t nLength, std::size_t nKeep)
{
    if (nLength <= Capacity())
        return;
    const std::uint32_t nCapacity = CheckedLength(nLength);
    char* pNew = new char[nCapacity];
    if (nKeep > 0)
        std::memcpy(pNew, data(), nKeep);
    const std::uint32_t nOldLength = static_cast<std::uint32_t>(size());
    Release();
    SetHeap(pNew, nCapacity);
    m_nLength = nOldLength;
}

void CText::Assign(std::string_view str)
{
    const std::uint32_t nLength = CheckedLength(str.size());
    const std::uint32_t nCapacity = Capacity();
    if (nCapacity != 0 && nLength <= nCapacity)
    {
        // Room of its own is reused (the source may lie inside it).
        if (nLength > 0)
            std::memmove(const_cast<char*>(Pointer()), str.data(), nLength);
        m_nLength = nLength;
        return;
    }
    if (nLength <= kInline)
    {
        // The source may lie inside this text, inline or not.
        unsigned char aCopy[kInline] = {};
        if (nLength > 0)
            std::memcpy(aCopy, str.data(), nLength);
        Release();
        std::memcpy(m_aBytes, aCopy, kInline);
        m_nLength = nLength | kInlineFlag;
        return;
    }
    char* pNew = new char[nLength];
    std::memcpy(pNew, str.data(), nLength);
    Release();
    SetHeap(pNew, nLength);
    m_nLength = nLength;
}

CText& CText::operator+=(std::string_view str)
{
    if (str.empty())
        return *this;
    const std::size_t nOld = size();
    const std::size_t nNew = nOld + str.size();
    CheckedLength(nNew);
    if (IsInline() && nNew <= kInline)
    {
        std::memmove(m_aBytes + nOld, str.data(), str.size());
        m_nLength = static_cast<std::uint32_t>(nNew) | kInlineFlag;
        return *this;
    }
    if (nNew > Capacity())
    {
        // The appended text may be part of this one: copy before freeing.
        const std::string strCopy(str);
        Reserve(std::max(nNew, nOld * 2), nOld);
        std::memcpy(const_cast<char*>(Pointer()) + nOld, strCopy.data(), strCopy.size());
    }
    else
    {
        std::memmove(const_cast<char*>(Pointer()) + nOld, str.data(), str.size());
    }
    m_nLength = static_cast<std::uint32_t>(nNew);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const CText& text)
{
    return out << text.View();
}
