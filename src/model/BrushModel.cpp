// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BrushModel.h"

#include <charconv>

// Needs a star and then a number that uses up the rest: "*12" gives 12, while "*", "*1a" and an
// overflowing number give nothing.
std::optional<unsigned long> ParseBrushModelRef(std::string_view strValue)
{
    if (strValue.size() < 2 || strValue.front() != '*')
        return std::nullopt;
    unsigned long nNumber = 0;
    const char* pBegin = strValue.data() + 1;
    const char* pEnd = strValue.data() + strValue.size();
    const auto [pStop, ec] = std::from_chars(pBegin, pEnd, nNumber);
    if (ec != std::errc() || pStop != pEnd)
        return std::nullopt;
    return nNumber;
}
