// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"
#include "cli/CommandLine.h"
#include "document/DocError.h"
#include "model/FileKind.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class CEntity;
struct CEntityPlaces;
class CTavikDoc;

// The exit status of every command, the same in the editor's own command
// line: 0 done (for check: nothing found), 1 findings, 2 trouble.
enum : int
{
    EXIT_DONE = 0,
    EXIT_FINDINGS = 1,
    EXIT_TROUBLE = 2,
};

// A failure the user can cause (unreadable or unsupported input, a failed
// write); its text is the one line printed, the run ends with EXIT_TROUBLE.
struct CCliError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Arguments the command cannot take; also EXIT_TROUBLE.
struct CUsageError : CCliError
{
    using CCliError::CCliError;
};

// Throws the failure of a document operation as CCliError in one line.
void ThrowIfFailed(const CDocResult& result);
EFileKind RequireKind(const std::string& strPath, std::initializer_list<EFileKind> aAllowed);
// The document the command works on, made on first use. It is never
// destroyed: freeing a large map entity by entity at exit costs a tenth of
// a round trip, and the system takes the memory back at once. Nothing else
// is skipped: saves have committed or removed their temporary files
// before the command returns, and the hull file's folder goes with the
// program's static objects.
CTavikDoc& RunDocument();
// The same for a command that only looks at text files: they are read
// lean, keeping nothing of a file but its entities (no brushes).
CTavikDoc& LookingDocument();
void Open(CTavikDoc& doc, const std::string& strPath);
void Save(CTavikDoc& doc, const std::string& strPath);

// The options several commands share.
inline constexpr COptionSpec kMapTypeOption{"--map-type", "", true};
inline constexpr COptionSpec kJsonOption{"--json", "", false};
// The kind of file "-" stands for: map, ent (the default) or bsp.
inline constexpr COptionSpec kKindOption{"--kind", "", true};

// What "-" is called in messages and listings.
inline constexpr const char* kStdinName = "<stdin>";
// Opens a file operand; "-" is standard input, read to its end as the
// kind --kind names.
void OpenOperand(CTavikDoc& doc, const std::string& strPath, const CCommandLine& args);
// Hands every entity of a file operand to fnEntity in file order with its
// index, as the document would list them. A text file is read lean and an
// entity at a time, each let go once handed over, so that nothing of the
// file stays in memory; so is a compiled map's entity text, after its
// directories (one on standard input is opened as a document). Failures
// are thrown as Open throws them, before anything is handed over only when
// the file cannot be opened at all.
// With bPlaces, each entity's places come with it (else null).
using CIndexedEntitySink = std::function<void(const CEntity&, std::size_t, const CEntityPlaces*)>;
void ForEachEntityOf(const std::string& strPath, const CCommandLine& args, const CIndexedEntitySink& fnEntity,
                     bool bPlaces = false);
// Saves to a file operand; "-" writes standard output as the kind --kind
// names.
void SaveOperand(CTavikDoc& doc, const std::string& strPath, const CCommandLine& args);
// The kind "-" stands for.
EFileKind StdioKind(const CCommandLine& args);

// A map type by name (quake, teamfortress, quake2, teamfortress2) or by
// its number 0 to 3; throws CUsageError for anything else.
EMapType ParseMapType(const std::string& strValue);
// Sets the process-wide map type when the command line names one.
void ApplyMapTypeOption(const CCommandLine& args);
