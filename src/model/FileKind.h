// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Kind of file an entity list was read from or is written to. The numbers
// are what the undo archive stores.
enum class EFileKind : int
{
    KIND_NONE = 0,
    KIND_MAP = 1, // text map: worldspawn brushes live in the hull file
    KIND_ENT = 2, // entity file: worldspawn brushes are dropped on reading
    KIND_BSP = 3, // compiled map's entity lump: no brushes, "model" ties an entity to brushes
};
using enum EFileKind;

// The kind a path names by the extension after the last dot of its file
// name, in any case ("E1M1.BSP" as the game's own files are named);
// KIND_NONE for anything else ("bitmap" is no map).
EFileKind GetFileKind(std::string_view strPath);
// A text map or entity file: the kinds read and written as entity text.
inline bool IsTextKind(EFileKind nKind)
{
    return nKind == KIND_MAP || nKind == KIND_ENT;
}
