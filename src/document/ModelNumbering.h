// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CEntity;
class CEntityList;

// What NumberModels gave the entities that will be written, against what
// the compiled map holds.
struct CModelNumbering
{
    std::size_t m_nNumbered = 0; // written brush entities with a number
    std::size_t m_nModels = 0; // brush models of the compiled map, the world not counted
    std::vector<std::size_t> m_aAssigned; // the entities given a number now rather than kept
    bool m_bMismatch = false;

    // The warning for a mismatch, naming both counts; empty when they match.
    std::string Describe() const;
};

// Gives "model" a number "*N" on every brush entity that a compiler turns
// into a model of its own and that holds none yet: numbers already held
// ("*N" on an entity without brush text, as read from a compiled map or an
// entity file made from one) are kept. New numbers are the smallest ones
// not held, in entity order. Deleted and commented-out entities, the world
// and the classnames compilers fold into it get none. nModelCount is the
// compiled map's model count, the world's model included; it only decides
// whether the numbers match, not which numbers are given.
CModelNumbering NumberModels(CEntityList& list, std::size_t nModelCount);
// What NumberModels would give, the list left as it is.
CModelNumbering CheckModelNumbers(const CEntityList& list, std::size_t nModelCount);
// Whether NumberModels gives the entity a number of its own (and so
// changes it) rather than keeping the one it holds.
bool IsNumberedAnew(const CEntity& entity);
