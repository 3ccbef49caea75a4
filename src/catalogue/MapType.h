// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The map type the user edits under; process-wide, persisted by the
// application as "Default Map Type" with these numbers.
enum class EMapType : int
{
    MAPTYPE_QUAKE = 0,
    MAPTYPE_TEAMFORTRESS = 1,
    MAPTYPE_QUAKE2 = 2,
    MAPTYPE_TEAMFORTRESS2 = 3,
};
using enum EMapType;

EMapType GetMapType();
void SetMapType(EMapType nMapType);
// The map type a stored number names. Values outside 0..3 give Quake: a
// damaged setting must not leave every entity unclassifiable.
EMapType MapTypeFromStored(int nStored);
