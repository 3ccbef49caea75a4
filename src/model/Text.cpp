#include "model/Text.h"

#include <cstring>
#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace
{
std::uint32_t CheckedLength(std::size_t nLength)
{
    // A field or an entity's brushes of 4 GiB cannot come from a map file
    // this program reads; it is refused rather than cut.
    if (nLength > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("text of more than 4 GiB");
    return static_cast<std::uint32_t>(nLength);
}
} // namespace

CText& CText::operator=(CText&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_pData = other.m_pData;
        m_nLength = other.m_nLength;
        m_nCapacity = other.m_nCapacity;
        other.m_pData = nullptr;
        other.m_nLength = other.m_nCapacity = 0;
    }
    return *this;
}

CText CText::Borrow(std::string_view str)
{
    CText text;
    text.m_pData = str.data();
    text.m_nLength = CheckedLength(str.size());
    return text;
}

void CText::Release()
{
    if (m_nCapacity != 0)
        delete[] m_pData;
    m_pData = nullptr;
    m_nLength = m_nCapacity = 0;
}

void CText::Reserve(std::size_t nLength, std::size_t nKeep)
{
    if (nLength <= m_nCapacity)
        return;
    const std::uint32_t nCapacity = CheckedLength(nLength);
    char* pNew = new char[nCapacity];
    if (nKeep > 0)
        std::memcpy(pNew, m_pData, nKeep);
    const std::uint32_t nOldLength = m_nLength;
    Release();
    m_pData = pNew;
    m_nLength = nOldLength;
    m_nCapacity = nCapacity;
}

void CText::Assign(std::string_view str)
{
    if (str.empty())
    {
        // A slice is let go of: what it pointed into may be freed.
        if (m_nCapacity == 0)
            m_pData = nullptr;
        m_nLength = 0;
        return;
    }
    // The source may lie inside this text's own memory.
    if (m_nCapacity != 0 && str.data() >= m_pData && str.data() < m_pData + m_nCapacity)
    {
        std::memmove(const_cast<char*>(m_pData), str.data(), str.size());
        m_nLength = static_cast<std::uint32_t>(str.size());
        return;
    }
    if (m_nCapacity == 0)
        m_nLength = 0;
    Reserve(str.size(), 0);
    std::memcpy(const_cast<char*>(m_pData), str.data(), str.size());
    m_nLength = static_cast<std::uint32_t>(str.size());
}

CText& CText::operator+=(std::string_view str)
{
    if (str.empty())
        return *this;
    const std::size_t nOld = m_nLength;
    const std::size_t nNew = nOld + str.size();
    if (nNew > m_nCapacity)
    {
        // The appended text may be part of this one: copy before freeing.
        const std::string strCopy(str);
        Reserve(std::max(nNew, nOld * 2), nOld);
        std::memcpy(const_cast<char*>(m_pData) + nOld, strCopy.data(), strCopy.size());
    }
    else
    {
        std::memmove(const_cast<char*>(m_pData) + nOld, str.data(), str.size());
    }
    m_nLength = CheckedLength(nNew);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const CText& text)
{
    return out << text.View();
}
