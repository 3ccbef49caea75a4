#pragma once

#include "catalogue/ClassnameList.h"

#include <string_view>

// Game codes kept in every entity.
enum : int
{
    GAME_QUAKE = 0,
    GAME_TEAMFORTRESS = 1,
    GAME_QUAKE2 = 2,
    GAME_TEAMFORTRESS2 = 3,
    GAME_UNKNOWN = 4,
};

// Sheet kinds: which property sheet edits a classname; 0 means none.
enum : int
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
int ClassifyGame(std::string_view strClassname);
// The same under an explicit map type.
int ClassifyGame(std::string_view strClassname, int nMapType);

// Sheet kind 1..8 of a classname; independent of the map type.
int GetSheetKind(std::string_view strClassname);

// Brush entities a map compiler merges into the world instead of making
// a model of their own: they get no model number.
bool IsFoldedIntoWorld(std::string_view strClassname);
