// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ClassnameList.h"
#include "catalogue/MapType.h"
#include "definitions/EntityDefinitions.h"

#include <vector>

// The classname lists a map of the type may use: wider than the game
// codes, since the Quake II names common to both Quake II games sit in
// one list and those of Quake II alone in another.
std::vector<const CClassnameList*> MapTypeClassnameLists(EMapType nMapType);

// The definitions that serve when no file is set: every classname the map
// type knows, by name alone, without keys or descriptions.
CEntityDefinitions BuiltinDefinitions(EMapType nMapType);
