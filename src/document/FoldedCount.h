// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <string>

class CEntity;

// The entities a compiler merges into the world, counted by classname as
// they are left out: a compiled map holds none of them, and an engine would
// meet entities it has no spawn function for.
class CFoldedCount
{
public:
    bool LeavesOut(const CEntity& entity);
    // What was left out, as a sentence; empty for nothing.
    std::string Note() const;

private:
    std::map<std::string, std::size_t> m_mapDropped;
    std::size_t m_nDropped = 0;
};
