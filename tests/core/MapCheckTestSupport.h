// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the map check share: maps written as entity blocks,
// read as an entity file, and findings described one a line.

#include "CoreTestSupport.h"

#include "analysis/MapCheck.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tavik_test
{
inline CEntityList ReadMap(const std::string& strText, EFileKind nKind = KIND_ENT)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(strText, nKind, list, options, hull);
    return list;
}

// One entity block from key/value pairs.
inline std::string Block(std::initializer_list<std::pair<const char*, const char*>> aFields)
{
    std::string str = "{\n";
    for (const auto& [pszKey, pszValue] : aFields)
        str += std::string("\"") + pszKey + "\" \"" + pszValue + "\"\n";
    return str + "}\n";
}

inline std::string Describe(const std::vector<CFinding>& aFindings)
{
    std::string str;
    for (const CFinding& f : aFindings)
        str += std::to_string(f.m_nEntity) + " " + std::string(SeverityName(f.m_nSeverity)) + " " + f.m_strKey + ": " +
               f.m_strText + "\n";
    return str;
}
} // namespace tavik_test
