// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Which engine family wrote a compiled map.
enum class EBspFormat
{
    Quake, // "BSP29"
    HexenII, // "Hexen II BSP29": version 29 with 80-byte model records
    Bsp2, // "BSP2"
    Bsp2Rmq, // "2PSB"
    HalfLife, // "HL BSP30"
    QuakeII, // "Quake II IBSP38"
};

// One lump of a format: its name and the widths of its record's fields.
struct CBspLumpLayout
{
    std::string_view m_strName;
    // One digit per field, its width in bytes; "1" is a raw byte lump.
    std::string_view m_strFields;
    // Raw, but led by a 32-bit count and that many groups of this many
    // 32-bit offsets: one for a texture lump, two for Quake II visibility.
    std::size_t m_nCountedWords = 0;
};

// Everything the program needs to know about a format, read from a table:
// how its header starts, its lumps and the order compilers write them in.
// Only the entity lump is interpreted; the models lump is counted.
struct CBspFormat
{
    EBspFormat m_eFormat;
    std::string_view m_strName;
    std::string_view m_strIdent; // leading four bytes; empty when the file starts with its version
    std::int32_t m_nVersion; // 0 when the ident alone tells the format
    std::span<const CBspLumpLayout> m_aLumps;
    std::span<const int> m_aLoadOrder; // the order faults are looked for in
    std::span<const int> m_aWriteOrder; // the order compilers lay the lumps out in
    int m_nModelsLump;
    int m_nNodesLump;
    int m_nFacesLump;
    // Byte offsets in a model record, used to tell formats sharing a header apart.
    std::size_t m_nModelHeadNodeAt;
    std::size_t m_nModelFirstFaceAt;
    bool m_bBspx; // BSPX extension lumps may follow the standard ones

    std::size_t GetLumpCount() const { return m_aLumps.size(); }
    std::size_t GetDirectoryOffset() const { return (m_strIdent.empty() ? 0 : 4) + (m_nVersion != 0 ? 4 : 0); }
    std::size_t GetHeaderSize() const { return GetDirectoryOffset() + GetLumpCount() * 8; }
    std::size_t GetRecordSize(std::size_t nLump) const;
    std::size_t GetModelRecordSize() const { return GetRecordSize(static_cast<std::size_t>(m_nModelsLump)); }
};

inline constexpr int kBspEntityLump = 0; // first in every format

std::span<const CBspFormat> GetBspFormats();
const CBspFormat& GetBspFormat(EBspFormat eFormat);
// "BSP29, Hexen II BSP29, ...", for messages.
std::string GetSupportedBspFormatNames();

// A compiled map's bytes as its readers ask for them: a range at a time,
// so that a reader of its directory alone need not hold the rest.
class CBspSource
{
public:
    virtual ~CBspSource() = default;
    virtual std::size_t GetSize() const = 0;
    // The nLength bytes at nOffset, which lie inside; valid until the next
    // call. Throws CBspError when they cannot be read.
    virtual std::string_view Read(std::size_t nOffset, std::size_t nLength) = 0;
};

// A file image in memory.
class CBspMemorySource : public CBspSource
{
public:
    explicit CBspMemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t GetSize() const override { return m_bytes.size(); }
    std::string_view Read(std::size_t nOffset, std::size_t nLength) override
    {
        return m_bytes.substr(nOffset, nLength);
    }

private:
    std::string_view m_bytes;
};

// The format of a file, from its header and, where two formats share a
// header, from its models lump. Throws CBspError naming the file's format
// and the supported ones when the program does not edit it.
const CBspFormat& DetectBspFormat(CBspSource& source, const std::string& strName);
// The longest header of the formats supported.
std::size_t GetLongestBspHeader();
// The message for a file too short to hold a compiled map's header.
std::string TooShortMessage(const std::string& strName, std::size_t nSize);
