#include "bsp/BspLumps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace
{
// One digit per record field: its width in bytes. Fields of width 1 are
// bytes (light styles, ambient levels, raw data) and are never swapped.
struct CLumpLayout
{
    std::string_view m_strName;
    std::string_view m_strFields;
};

constexpr std::array<CLumpLayout, BSP_LUMP_COUNT> kLayouts = {{
    {"entities", "1"},
    {"planes", "44444"},             // normal x, y, z, distance, type
    {"textures", "1"},               // raw apart from its leading count and offsets
    {"vertexes", "444"},             // x, y, z
    {"visibility", "1"},             // raw
    {"nodes", "42222222222"},        // plane, 2 children, 3 mins, 3 maxs, first face, face count
    {"texinfo", "4444444444"},       // two 4-vectors, texture, flags
    {"faces", "224221111" "4"},      // plane, side, first edge, edge count, texinfo, 4 styles, light offset
    {"lighting", "1"},               // raw
    {"clipnodes", "422"},            // plane, 2 children
    {"leafs", "4422222222" "1111"},  // contents, vis offset, 3 mins, 3 maxs, first/count mark surface, 4 ambients
    {"marksurfaces", "2"},
    {"edges", "22"},
    {"surfedges", "4"},
    {"models", "444444444" "4444" "444"}, // mins, maxs, origin; 4 head nodes; vis leafs, first face, face count
}};

constexpr std::size_t RecordSize(std::string_view strFields)
{
    std::size_t nSize = 0;
    for (char c : strFields)
        nSize += static_cast<std::size_t>(c - '0');
    return nSize;
}

static_assert(RecordSize(kLayouts[LUMP_PLANES].m_strFields) == 20);
static_assert(RecordSize(kLayouts[LUMP_VERTEXES].m_strFields) == 12);
static_assert(RecordSize(kLayouts[LUMP_NODES].m_strFields) == 24);
static_assert(RecordSize(kLayouts[LUMP_TEXINFO].m_strFields) == 40);
static_assert(RecordSize(kLayouts[LUMP_FACES].m_strFields) == 20);
static_assert(RecordSize(kLayouts[LUMP_CLIPNODES].m_strFields) == 8);
static_assert(RecordSize(kLayouts[LUMP_LEAFS].m_strFields) == 28);
static_assert(RecordSize(kLayouts[LUMP_MARKSURFACES].m_strFields) == 2);
static_assert(RecordSize(kLayouts[LUMP_EDGES].m_strFields) == 4);
static_assert(RecordSize(kLayouts[LUMP_SURFEDGES].m_strFields) == 4);
static_assert(RecordSize(kLayouts[LUMP_MODELS].m_strFields) == 64);

std::int32_t ReadHostInt32(const char* p)
{
    std::int32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    return n;
}

void SwapTextureDirectory(std::span<char> data, EByteOrderStep step)
{
    const std::size_t nWords = data.size() / 4;
    if (nWords == 0)
        return;
    if (step == EByteOrderStep::FromForeign)
        std::reverse(data.data(), data.data() + 4);
    const std::int32_t nCount = ReadHostInt32(data.data());
    if (step == EByteOrderStep::ToForeign)
        std::reverse(data.data(), data.data() + 4);
    // A count that the lump cannot hold converts only the offsets present.
    const std::size_t nOffsets = nCount > 0 ? std::min<std::size_t>(static_cast<std::size_t>(nCount), nWords - 1) : 0;
    for (std::size_t i = 1; i <= nOffsets; ++i)
        std::reverse(data.data() + i * 4, data.data() + i * 4 + 4);
}
} // namespace

std::string_view GetLumpName(int nLump)
{
    return nLump >= 0 && nLump < BSP_LUMP_COUNT ? kLayouts[static_cast<std::size_t>(nLump)].m_strName
                                                : std::string_view("unknown");
}

std::size_t GetLumpRecordSize(int nLump)
{
    return nLump >= 0 && nLump < BSP_LUMP_COUNT ? RecordSize(kLayouts[static_cast<std::size_t>(nLump)].m_strFields)
                                                : 1;
}

void SwapLumpBytes(int nLump, std::span<char> data, EByteOrderStep step)
{
    if (nLump == LUMP_TEXTURES)
    {
        SwapTextureDirectory(data, step);
        return;
    }
    if (nLump < 0 || nLump >= BSP_LUMP_COUNT)
        return;
    const std::string_view strFields = kLayouts[static_cast<std::size_t>(nLump)].m_strFields;
    const std::size_t nRecord = RecordSize(strFields);
    if (strFields == "1")
        return;
    for (std::size_t nAt = 0; nAt + nRecord <= data.size(); nAt += nRecord)
    {
        char* p = data.data() + nAt;
        for (char c : strFields)
        {
            const std::size_t nWidth = static_cast<std::size_t>(c - '0');
            std::reverse(p, p + nWidth);
            p += nWidth;
        }
    }
}

void LumpFileToHost(int nLump, std::span<char> data)
{
    if constexpr (std::endian::native == std::endian::big)
        SwapLumpBytes(nLump, data, EByteOrderStep::FromForeign);
    else
        (void)nLump, (void)data;
}

void LumpHostToFile(int nLump, std::span<char> data)
{
    if constexpr (std::endian::native == std::endian::big)
        SwapLumpBytes(nLump, data, EByteOrderStep::ToForeign);
    else
        (void)nLump, (void)data;
}
