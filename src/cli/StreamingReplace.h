// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class CTavikDoc;
struct CModelNumbering;

// For --strict: a numbering that does not match is told and refused.
bool RefusedAsStrict(const CModelNumbering& numbering, bool bStrict);

// replace with the compiled map open in doc: the entities of the text file
// strEntities are written into strOut as the document's Replace and Save
// would write them, an entity at a time as they are read, so that neither
// the file nor its entities are ever held whole. Only the brush entities
// still to be numbered wait for the end. The exit status, or nothing (and
// nothing written or told) when the document must do the work: the file
// cannot be opened, or reading it turned an option on late.
std::optional<int> ReplaceStreaming(CTavikDoc& doc, const std::string& strEntities, const std::string& strOut,
                                    bool bStrict);
