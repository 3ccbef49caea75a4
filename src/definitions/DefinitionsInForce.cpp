// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/DefinitionsInForce.h"

namespace
{
// Keeps one set of definitions in a function static, made at first use; a replacement moves the
// new set in, then raises the counter.
CEntityDefinitions& Current()
{
    static CEntityDefinitions s_defs;
    return s_defs;
}

unsigned s_nGeneration = 0;
} // namespace

const CEntityDefinitions& DefinitionsInForce()
{
    return Current();
}

void SetDefinitionsInForce(CEntityDefinitions defs)
{
    Current() = std::move(defs);
    ++s_nGeneration;
}

unsigned DefinitionsGeneration()
{
    return s_nGeneration;
}
