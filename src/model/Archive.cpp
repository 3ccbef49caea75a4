// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Archive.h"

#include "model/Text.h"

#include <cstring>

namespace
{
// Turns numbers and strings into a compact little-endian byte stream and back. An object works in
// one of three ways, fixed by its constructor: appending to a buffer, adding up sizes, or reading
// a block through a position that moves forward with the reads. The public writers check for the
// counting mode before they touch the buffer. Reads are checked against the bytes left, so loading
// from a stream that is cut short ends in a CArchiveException.
void PutLE(std::uint8_t* p, std::uint32_t n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<std::uint8_t>(n >> (8 * i));
}

std::uint32_t GetLE(const std::uint8_t* p, int nBytes)
{
    std::uint32_t n = 0;
    for (int i = 0; i < nBytes; ++i)
        n |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return n;
}
} // namespace

CArchive::CArchive(std::vector<std::uint8_t>& aBuffer) : m_pBuffer(&aBuffer) {}

CArchive::CArchive(const std::uint8_t* pData, std::size_t nLength) : m_pData(pData), m_nLength(nLength) {}

CArchive::CArchive(std::size_t& nSize) : m_pnSize(&nSize) {}

void CArchive::WriteRaw(const char* pData, std::size_t nBytes)
{
    m_pBuffer->insert(m_pBuffer->end(), pData, pData + nBytes);
}

void CArchive::ReadRaw(void* pData, std::size_t nBytes)
{
    // m_nPos never passes m_nLength, so this subtraction cannot wrap, whereas m_nPos + nBytes
    // could overflow for a huge length.
    if (nBytes > m_nLength - m_nPos)
        throw CArchiveException("archive ends early");
    std::memcpy(pData, m_pData + m_nPos, nBytes);
    m_nPos += nBytes;
}

void CArchive::WriteUInt(std::uint32_t nValue)
{
    if (m_pnSize)
    {
        *m_pnSize += 4;
        return;
    }
    std::uint8_t a[4];
    PutLE(a, nValue, 4);
    WriteRaw(reinterpret_cast<const char*>(a), 4);
}

void CArchive::WriteInt(std::int32_t nValue)
{
    WriteUInt(static_cast<std::uint32_t>(nValue));
}

std::uint32_t CArchive::ReadUInt()
{
    std::uint8_t a[4];
    ReadRaw(a, 4);
    return GetLE(a, 4);
}

std::int32_t CArchive::ReadInt()
{
    return static_cast<std::int32_t>(ReadUInt());
}

void CArchive::WriteCount(std::uint32_t nCount)
{
    char a[5];
    std::size_t n = 0;
    // Seven bits go out at a time, the lowest first: 300 becomes 0xAC 0x02. The body runs at least
    // once, so zero still takes one byte.
    do
    {
        a[n] = static_cast<char>((nCount & 0x7F) | (nCount > 0x7F ? 0x80 : 0));
        nCount >>= 7;
        ++n;
    } while (nCount != 0);
    if (m_pnSize)
        *m_pnSize += n;
    else
        WriteRaw(a, n);
}

void CArchive::WriteByte(std::uint8_t nByte)
{
    if (m_pnSize)
        ++*m_pnSize;
    else
        m_pBuffer->push_back(nByte);
}

std::uint32_t CArchive::ReadCount()
{
    std::uint32_t nCount = 0;
    for (int nShift = 0; nShift < 35; nShift += 7)
    {
        const std::uint8_t nByte = ReadByte();
        // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. This also
        // rejects a fifth byte that asks for a sixth.
        if (nShift == 28 && nByte > 0x0F)
            throw CArchiveException("archive holds a count of more than 32 bits");
        nCount |= static_cast<std::uint32_t>(nByte & 0x7F) << nShift;
        if ((nByte & 0x80) == 0)
            return nCount;
    }
    throw CArchiveException("archive holds a count of more than 32 bits");
}

std::uint8_t CArchive::ReadByte()
{
    std::uint8_t n = 0;
    ReadRaw(&n, 1);
    return n;
}

void CArchive::WriteString(std::string_view str)
{
    const std::size_t nLength = str.size();
    std::uint8_t a[7];
    int nPrefix;
    if (nLength < 0xFF)
    {
        a[0] = static_cast<std::uint8_t>(nLength);
        nPrefix = 1;
    }
    else if (nLength < 0xFFFE)
    {
        a[0] = 0xFF;
        PutLE(a + 1, static_cast<std::uint32_t>(nLength), 2);
        nPrefix = 3;
    }
    else
    {
        // Lengths from 0xFFFE up take the long form, since ReadStringView treats a 16-bit 0xFFFE
        // as the mark of a wide string and 0xFFFF as the sign that four more bytes follow.
        if (nLength > 0xFFFFFFFFu)
            throw CArchiveException("string too long for the archive");
        a[0] = 0xFF;
        PutLE(a + 1, 0xFFFF, 2);
        PutLE(a + 3, static_cast<std::uint32_t>(nLength), 4);
        nPrefix = 7;
    }
    // Counting is told apart here rather than in WriteRaw, which then
    // stays small enough to be inlined into the store.
    if (m_pnSize)
    {
        *m_pnSize += static_cast<std::size_t>(nPrefix) + nLength;
        return;
    }
    WriteRaw(reinterpret_cast<const char*>(a), static_cast<std::size_t>(nPrefix));
    WriteRaw(str.data(), nLength);
}

std::string CArchive::ReadString()
{
    std::string str;
    ReadString(str);
    return str;
}

void CArchive::ReadString(std::string& str)
{
    str.assign(ReadStringView());
}

void CArchive::ReadString(CText& str)
{
    str.Assign(ReadStringView());
}

// The view points into the caller's block and is good only as long as that block is; the
// ReadString overloads hand its characters on to a string.
std::string_view CArchive::ReadStringView()
{
    std::uint8_t a[4];
    ReadRaw(a, 1);
    std::size_t nLength = a[0];
    if (nLength == 0xFF)
    {
        ReadRaw(a, 2);
        nLength = GetLE(a, 2);
        if (nLength == 0xFFFE)
            throw CArchiveException("archive holds a wide string");
        if (nLength == 0xFFFF)
        {
            ReadRaw(a, 4);
            nLength = GetLE(a, 4);
        }
    }
    if (nLength > m_nLength - m_nPos)
        throw CArchiveException("archive ends early");
    const std::string_view str(reinterpret_cast<const char*>(m_pData + m_nPos), nLength);
    m_nPos += nLength;
    return str;
}
