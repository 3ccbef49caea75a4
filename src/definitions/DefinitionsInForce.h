// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "definitions/EntityDefinitions.h"

#include <string>
#include <vector>

// The definitions the editor works with: read from the files the user set
// for the map type, or the built-in names when none is set. Process-wide,
// as the map type is; the editor replaces them when the map type or the
// files change.
const CEntityDefinitions& DefinitionsInForce();
void SetDefinitionsInForce(CEntityDefinitions defs);
// Grows by one at every replacement: pages that built their rows from the
// definitions build them again when it moved.
unsigned DefinitionsGeneration();
