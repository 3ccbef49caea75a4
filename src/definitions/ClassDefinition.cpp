// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/ClassDefinition.h"

// Gives the lower-case name of a class kind, found by the enumerator's number, so kNames must keep
// the order of EClassKind.
std::string_view ClassKindName(EClassKind nKind)
{
    static constexpr std::string_view kNames[] = {"base", "point", "solid", "class"};
    return kNames[static_cast<int>(nKind)];
}
