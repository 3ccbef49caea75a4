// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A line end as it was read, in one byte: twice the number of its carriage
// returns, plus one when a line feed closes it ("\n" 1, "\r\n" 3, "\r" 2).
// 0 means none was read: a line the program adds takes the file's own.
using LineEndCode = std::uint8_t;

inline constexpr LineEndCode kNoLineEnd = 0;
// The last line of a text that ended without a line end: written so while
// nothing follows it.
inline constexpr LineEndCode kNoLineEndRead = 0xFF;

// Kept for every line read: the two common ends take no call.
LineEndCode EncodeLongLineEnd(std::string_view strEnd);
inline LineEndCode EncodeLineEnd(std::string_view strEnd)
{
    if (strEnd.size() == 1 && strEnd[0] == '\n')
        return 1;
    if (strEnd.size() == 2 && strEnd[0] == '\r' && strEnd[1] == '\n')
        return 3;
    return EncodeLongLineEnd(strEnd);
}
// The text of a code; strDefault for kNoLineEnd. Written for every line:
// the common ends take no call.
std::string_view LongLineEndText(LineEndCode nCode);
inline std::string_view LineEndText(LineEndCode nCode, std::string_view strDefault)
{
    switch (nCode)
    {
    case kNoLineEnd:
        return strDefault;
    case 1:
        return "\n";
    case 3:
        return "\r\n";
    default:
        return LongLineEndText(nCode);
    }
}
// The line end that new lines of a file take: its first one, or a line
// feed when it had none.
inline std::string_view FileLineEnd(LineEndCode nCode)
{
    return LineEndText(nCode, "\n");
}

// The length of the line end at nEnd of str, a CR or a line feed: a line
// feed after the CRs before it ("\r\r\n" ends one line, as some tools
// write it), or else one CR (an old Mac file ends each line, blank ones
// too, with one). Zero where CRs run to the end of str and more of the
// text may follow; with bWhole nothing follows, and each of them ends a line.
std::size_t LineEndLength(std::string_view str, std::size_t nEnd, bool bWhole);

// The text with each of its line ends, as LineEndLength takes them, made
// strEnd.
std::string WithLineEnds(std::string_view strText, std::string_view strEnd);
