#pragma once

// The map type the user edits under; process-wide, persisted by the
// application as "Default Map Type".
enum : int
{
    MAPTYPE_QUAKE = 0,
    MAPTYPE_TEAMFORTRESS = 1,
    MAPTYPE_QUAKE2 = 2,
    MAPTYPE_TEAMFORTRESS2 = 3,
};

int GetMapType();
// Values outside 0..3 are clamped to Quake: a damaged setting must not
// leave every entity unclassifiable.
void SetMapType(int nMapType);
