// SPDX-License-Identifier: GPL-3.0-or-later
#include "bsp/BspLumps.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// Reverses the bytes of a lump's fields in place, working from the field widths in its
// CBspLumpLayout. The functions that take a lump number look up the Quake layout and pass it to
// their layout counterparts; a number outside that format leaves the data untouched, is named
// "unknown" and has a record size of 1. The file/host pair picks the step and swaps on big-endian
// hosts only.
const CBspFormat& Quake()
{
    return GetBspFormat(EBspFormat::Quake);
}

std::int32_t ReadHostInt32(const char* p)
{
    std::int32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    return n;
}

// Handles lumps led by a count, where the data itself says how much to swap. In 40 bytes there are
// 10 words: a count of 4 with nPerCount 2 reverses words 1 to 8, while a count of 100 is cut to
// the 9 words after the count.
void SwapCountedOffsets(std::span<char> data, std::size_t nPerCount, EByteOrderStep step)
{
    const std::size_t nWords = data.size() / 4;
    if (nWords == 0)
        return;
    if (step == EByteOrderStep::FromForeign)
        std::reverse(data.data(), data.data() + 4);
    const std::int32_t nCount = ReadHostInt32(data.data());
    // The count goes into foreign order only after it has been read, since ReadHostInt32 needs it
    // in host order.
    if (step == EByteOrderStep::ToForeign)
        std::reverse(data.data(), data.data() + 4);
    // A count that the lump cannot hold converts only the offsets present.
    const std::size_t nOffsets =
        nCount > 0 ? std::min<std::size_t>(static_cast<std::size_t>(nCount) * nPerCount, nWords - 1) : 0;
    for (std::size_t i = 1; i <= nOffsets; ++i)
        std::reverse(data.data() + i * 4, data.data() + i * 4 + 4);
}

const CBspLumpLayout* QuakeLayout(int nLump)
{
    return nLump >= 0 && static_cast<std::size_t>(nLump) < Quake().GetLumpCount()
               ? &Quake().m_aLumps[static_cast<std::size_t>(nLump)]
               : nullptr;
}
} // namespace

std::string_view GetLumpName(int nLump)
{
    const CBspLumpLayout* pLayout = QuakeLayout(nLump);
    return pLayout ? pLayout->m_strName : std::string_view("unknown");
}

std::size_t GetLumpRecordSize(int nLump)
{
    return QuakeLayout(nLump) ? Quake().GetRecordSize(static_cast<std::size_t>(nLump)) : 1;
}

void SwapLumpBytes(const CBspLumpLayout& layout, std::span<char> data, EByteOrderStep step)
{
    if (layout.m_nCountedWords != 0)
    {
        SwapCountedOffsets(data, layout.m_nCountedWords, step);
        return;
    }
    const std::string_view strFields = layout.m_strFields;
    if (strFields == "1")
        return;
    std::size_t nRecord = 0;
    for (char c : strFields)
        nRecord += static_cast<std::size_t>(c - '0');
    // Fields "224" make an 8-byte record, so 20 bytes hold two records and the last 4 bytes are
    // not touched. The sum is also the loop's step, so it must be above zero.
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

void SwapLumpBytes(int nLump, std::span<char> data, EByteOrderStep step)
{
    if (const CBspLumpLayout* pLayout = QuakeLayout(nLump))
        SwapLumpBytes(*pLayout, data, step);
}

void LumpFileToHost(const CBspLumpLayout& layout, std::span<char> data)
{
    if constexpr (std::endian::native == std::endian::big)
        SwapLumpBytes(layout, data, EByteOrderStep::FromForeign);
    else
        (void)layout, (void)data;
}

void LumpHostToFile(const CBspLumpLayout& layout, std::span<char> data)
{
    if constexpr (std::endian::native == std::endian::big)
        SwapLumpBytes(layout, data, EByteOrderStep::ToForeign);
    else
        (void)layout, (void)data;
}

void LumpFileToHost(int nLump, std::span<char> data)
{
    if (const CBspLumpLayout* pLayout = QuakeLayout(nLump))
        LumpFileToHost(*pLayout, data);
}

void LumpHostToFile(int nLump, std::span<char> data)
{
    if (const CBspLumpLayout* pLayout = QuakeLayout(nLump))
        LumpHostToFile(*pLayout, data);
}
