// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Game codes kept in every entity; the undo archive stores these numbers.
enum class EGameCode : int
{
    GAME_QUAKE = 0,
    GAME_TEAMFORTRESS = 1,
    GAME_QUAKE2 = 2,
    GAME_TEAMFORTRESS2 = 3,
    GAME_UNKNOWN = 4,
};
using enum EGameCode;
