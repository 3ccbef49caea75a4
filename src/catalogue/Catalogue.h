// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ClassnameList.h"
#include "catalogue/GameCode.h"
#include "catalogue/MapType.h"

#include <string_view>

// Sheet kinds: which property sheet edits a classname; none for no sheet.
enum class ESheetKind : int
{
    SHEET_NONE = 0,
    SHEET_GOAL = 1,
    SHEET_GOALITEM = 2,
    SHEET_TIMER = 3,
    SHEET_DETECTION = 4,
    SHEET_TEAMSPAWN = 5,
    SHEET_QUAKE = 6,
    SHEET_WORLDSPAWN = 7,
    SHEET_OTHER = 8,
};
using enum ESheetKind;

// The six classname lists, filled once by BuildClassnameLists.
extern CClassnameList QuakeClassnames;
extern CClassnameList QuakeClassnamesTF;
extern CClassnameList TeamFortressClassnames;
extern CClassnameList QuakeIIClassnames;
extern CClassnameList QuakeIIClassnamesTF2;
extern CClassnameList TeamFortressIIClassnames;

// Fills every list that is still empty; a second call changes nothing.
void BuildClassnameLists();

// Game code of a classname under the current map type (GetMapType()).
EGameCode ClassifyGame(std::string_view strClassname);
// The same under an explicit map type.
EGameCode ClassifyGame(std::string_view strClassname, EMapType nMapType);

// Sheet kind of a classname, never none; independent of the map type.
ESheetKind GetSheetKind(std::string_view strClassname);

// Brush entities a map compiler merges into the world instead of making
// a model of their own: they get no model number, a compiled map holds
// none of them, and every map type knows them.
bool IsFoldedIntoWorld(std::string_view strClassname);
