// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CEntityList;
class CEntityDefinitions;

enum : int
{
    SEVERITY_ERROR = 0,
    SEVERITY_WARNING = 1,
    SEVERITY_NOTE = 2,
};

// "error", "warning", "note".
std::string_view SeverityName(int nSeverity);

// One problem of one entity: which field it is about and what is wrong.
struct CFinding
{
    int m_nSeverity = SEVERITY_NOTE;
    std::size_t m_nEntity = 0;
    std::string m_strKey;
    std::string m_strText;

    bool operator==(const CFinding&) const = default;
};

// The map check: broken Quake links, TeamFortress numbers that name
// nothing, duplicate numbers, the detection entity, goal states, class
// masks and classnames unknown under the map type. Deleted and commented-
// out entities take no part: the game never sees them.
// With definitions read from files, classnames are checked against them
// instead, a key close to one the class defines is named as a likely
// misspelling, a choice outside its list is noted and every key the
// definitions call a target joins the links.
class CMapCheck
{
public:
    // Findings in entity order, then in the order of the rules.
    static std::vector<CFinding> Run(const CEntityList& list, EMapType nMapType,
                                     const CEntityDefinitions* pDefinitions = nullptr);

    // How many findings have each severity, indexed by severity.
    static std::vector<std::size_t> Count(const std::vector<CFinding>& aFindings);
};
