// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LineEnd.h"

#include <string>

namespace
{
constexpr std::size_t kMostReturns = 127;

// Every line end a code stands for is a piece of this text.
const std::string& Returns()
{
    static const std::string s_str = std::string(kMostReturns, '\r') + '\n';
    return s_str;
}
} // namespace

LineEndCode EncodeLineEnd(std::string_view strEnd)
{
    if (strEnd.empty())
        return kNoLineEnd;
    const bool bFeed = strEnd.back() == '\n';
    std::size_t nReturns = strEnd.size() - (bFeed ? 1 : 0);
    // A longer run of returns than this is no line end anyone writes.
    if (nReturns > kMostReturns)
        nReturns = kMostReturns;
    return static_cast<LineEndCode>(nReturns * 2 + (bFeed ? 1 : 0));
}

std::string_view LineEndText(LineEndCode nCode, std::string_view strDefault)
{
    if (nCode == kNoLineEnd)
        return strDefault;
    const std::size_t nReturns = nCode / 2;
    const std::string_view strAll = Returns();
    if (nCode % 2 != 0)
        return strAll.substr(kMostReturns - nReturns);
    return strAll.substr(0, nReturns);
}
