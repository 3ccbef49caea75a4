// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LineEnd.h"

#include <algorithm>


namespace
{
// Codes stay below kNoLineEndRead.
constexpr std::size_t kMostReturns = 126;

// Every line end a code stands for is a piece of this text.
const std::string& Returns()
{
    static const std::string s_str = std::string(kMostReturns, '\r') + '\n';
    return s_str;
}
} // namespace

LineEndCode EncodeLongLineEnd(std::string_view strEnd)
{
    if (strEnd.empty())
        return kNoLineEnd;
    const bool bFeed = strEnd.back() == '\n';
    // LineEndLength takes no longer run of returns than a code holds.
    const std::size_t nReturns = std::min(strEnd.size() - (bFeed ? 1 : 0), kMostReturns);
    return static_cast<LineEndCode>(nReturns * 2 + (bFeed ? 1 : 0));
}

std::string_view LongLineEndText(LineEndCode nCode)
{
    if (nCode == kNoLineEndRead)
        return {};
    const std::size_t nReturns = nCode / 2;
    const std::string_view strAll = Returns();
    if (nCode % 2 != 0)
        return strAll.substr(kMostReturns - nReturns);
    return strAll.substr(0, nReturns);
}

std::size_t LineEndLength(std::string_view str, std::size_t nEnd, bool bWhole)
{
    if (str[nEnd] == '\n')
        return 1;
    std::size_t i = nEnd;
    while (i < str.size() && str[i] == '\r')
        ++i;
    if (i == str.size())
        return bWhole ? 1 : 0;
    // Returns beyond what a code holds end blank lines of their own, so
    // that a line written anew ends with every one that was read.
    if (str[i] == '\n' && i - nEnd <= kMostReturns)
        return i - nEnd + 1;
    return 1;
}

std::string WithLineEnds(std::string_view strText, std::string_view strEnd)
{
    std::string strOut;
    strOut.reserve(strText.size());
    std::size_t nFrom = 0;
    for (std::size_t nAt = strText.find_first_of("\r\n"); nAt != std::string_view::npos;
         nAt = strText.find_first_of("\r\n", nFrom))
    {
        strOut.append(strText.substr(nFrom, nAt - nFrom));
        strOut.append(strEnd);
        nFrom = nAt + LineEndLength(strText, nAt, true);
    }
    strOut.append(strText.substr(nFrom));
    return strOut;
}
