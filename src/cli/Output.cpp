// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Output.h"

#include <ostream>

std::string EscapeTsv(std::string_view str)
{
    std::string strOut;
    strOut.reserve(str.size());
    for (char c : str)
    {
        switch (c)
        {
        case '\t':
            strOut += "\\t";
            break;
        case '\n':
            strOut += "\\n";
            break;
        case '\r':
            strOut += "\\r";
            break;
        case '\\':
            strOut += "\\\\";
            break;
        default:
            strOut += c;
        }
    }
    return strOut;
}

CJson JsonText(std::string_view str)
{
    std::string strUtf8;
    strUtf8.reserve(str.size());
    for (char c : str)
    {
        const auto n = static_cast<unsigned char>(c);
        if (n < 0x80)
            strUtf8 += c;
        else
        {
            strUtf8 += static_cast<char>(0xC0 | (n >> 6));
            strUtf8 += static_cast<char>(0x80 | (n & 0x3F));
        }
    }
    return strUtf8;
}

void WriteJson(std::ostream& out, const CJson& json)
{
    out << json.dump(2) << '\n';
}
