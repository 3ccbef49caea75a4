// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class CEntity;
class CEntityList;
class CHullFile;
struct CWriterOptions;

// The three lines that head every map or entity file this program writes:
// its name and version, then what it is.
std::string ProgramHeader(std::string_view strLineEnd);

// Writes entities back as entity text in the grammar the reader accepts.
// Each entity's file kind is set to the list's before it is written.
// Deleted entities are left out; worldspawn brushes come from the hull file.
// The program's header follows the stored header's "// Game:" and
// "// Format:" lines, and precedes the rest of it.
void FormatEntityList(std::string& strOut, CEntityList& list, const CWriterOptions& options, CHullFile& hull);
void FormatEntity(std::string& strOut, CEntity& entity, const CWriterOptions& options, CHullFile& hull);

// Stream forms, over the program's options and hull file; the text goes
// out in large pieces.
std::ostream& FormatEntityList(std::ostream& out, CEntityList& list);
// bHullGiven: the list is a later part of a file whose world was written
// with an earlier part, so that no worldspawn of it takes the hull file's.
std::ostream& FormatEntityList(std::ostream& out, CEntityList& list, const CWriterOptions& options, CHullFile& hull,
                               bool bHullGiven = false);
std::ostream& FormatEntity(std::ostream& out, CEntity& entity);
