// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when an archive being loaded ends early or holds a length that
// cannot be right.
class CText;

class CArchiveException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A byte-stream archive: 32-bit little-endian integers, counts of one to
// five bytes (seven bits each, the lowest first, the top bit set on all but
// the last), single bytes, and strings with a 1-, 3- or 7-byte length prefix. Storing appends to a byte buffer the
// caller owns; loading reads from a block of bytes the caller keeps alive.
class CArchive
{
public:
    explicit CArchive(std::vector<std::uint8_t>& aBuffer); // store mode
    CArchive(const std::uint8_t* pData, std::size_t nLength); // load mode
    // Store mode that writes nothing and adds up in nSize the bytes a
    // store would append, so that a block can be allocated once.
    explicit CArchive(std::size_t& nSize);

    bool IsStoring() const { return m_pBuffer != nullptr || m_pnSize != nullptr; }
    bool IsLoading() const { return !IsStoring(); }

    void WriteInt(std::int32_t nValue);
    void WriteUInt(std::uint32_t nValue);
    void WriteBool(bool bValue) { WriteInt(bValue ? 1 : 0); }
    void WriteString(std::string_view str);
    void WriteCount(std::uint32_t nCount);
    void WriteByte(std::uint8_t nByte);

    std::int32_t ReadInt();
    std::uint32_t ReadUInt();
    bool ReadBool() { return ReadInt() != 0; }
    std::string ReadString();
    std::uint32_t ReadCount();
    std::uint8_t ReadByte();
    // Reads into an existing string, reusing its memory.
    void ReadString(std::string& str);
    void ReadString(CText& str);
    // The next string, left where it lies in the archive's bytes.
    std::string_view ReadStringView();

    // Load mode: bytes not read yet.
    std::size_t GetRemaining() const { return m_nLength - m_nPos; }

private:
    void WriteRaw(const char* pData, std::size_t nBytes);
    void ReadRaw(void* pData, std::size_t nBytes);

    std::vector<std::uint8_t>* m_pBuffer = nullptr;
    std::size_t* m_pnSize = nullptr;
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_nLength = 0;
    std::size_t m_nPos = 0;
};
