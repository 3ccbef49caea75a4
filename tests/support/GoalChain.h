// SPDX-License-Identifier: GPL-3.0-or-later
// An entity file of TeamFortress goals each activating the next: the
// longest chain of references a map can hold, for the graph's tests and
// benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace tavik_test
{
// A worldspawn and goals numbered 1..nGoals, goal n activating goal n + 1;
// the last one activates nothing.
inline std::string GoalChainText(std::size_t nGoals)
{
    std::string str = "{\n\"classname\" \"worldspawn\"\n}\n";
    for (std::size_t n = 1; n <= nGoals; ++n)
    {
        str += "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"" + std::to_string(n) + "\"\n\"netname\" \"step " +
               std::to_string(n) + "\"\n";
        if (n < nGoals)
            str += "\"activate_goal_no\" \"" + std::to_string(n + 1) + "\"\n";
        str += "}\n";
    }
    return str;
}
} // namespace tavik_test
