// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bsp/BspFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The standard lumps of a version 29 compiled map, by directory index.
// Hexen II, Half-Life, BSP2 and 2PSB number their lumps the same way.
enum : int
{
    LUMP_ENTITIES = 0,
    LUMP_PLANES = 1,
    LUMP_TEXTURES = 2,
    LUMP_VERTEXES = 3,
    LUMP_VISIBILITY = 4,
    LUMP_NODES = 5,
    LUMP_TEXINFO = 6,
    LUMP_FACES = 7,
    LUMP_LIGHTING = 8,
    LUMP_CLIPNODES = 9,
    LUMP_LEAFS = 10,
    LUMP_MARKSURFACES = 11,
    LUMP_EDGES = 12,
    LUMP_SURFEDGES = 13,
    LUMP_MODELS = 14,
    BSP_LUMP_COUNT = 15,
};

inline constexpr std::int32_t kBspVersion = 29;
// Version and the offset/length directory of the standard lumps.
inline constexpr std::size_t kBspHeaderSize = 4 + BSP_LUMP_COUNT * 8;

// Lower-case name used in messages and listings ("planes", "models"), of a
// version 29 lump.
std::string_view GetLumpName(int nLump);
// Bytes per record of a version 29 lump; its length is a whole number of records.
std::size_t GetLumpRecordSize(int nLump);

// Swapping is its own inverse for fixed records, but the texture lump's
// leading count says how many words follow it, so the count must be read
// on whichever side of the swap it is in host order.
enum class EByteOrderStep
{
    FromForeign, // the data is in the other byte order and becomes host order
    ToForeign, // the data is in host order and becomes the other byte order
};

// Reverses the bytes of every multi-byte field of the lump's records, as
// its record layout gives them; single bytes and raw lumps stay as they
// are. Trailing bytes short of a whole record are left alone.
void SwapLumpBytes(const CBspLumpLayout& layout, std::span<char> data, EByteOrderStep step);
// The same for a version 29 lump.
void SwapLumpBytes(int nLump, std::span<char> data, EByteOrderStep step);

// File order is little-endian; these do nothing on a little-endian host.
void LumpFileToHost(const CBspLumpLayout& layout, std::span<char> data);
void LumpHostToFile(const CBspLumpLayout& layout, std::span<char> data);
void LumpFileToHost(int nLump, std::span<char> data);
void LumpHostToFile(int nLump, std::span<char> data);
