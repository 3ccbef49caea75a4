// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocError.h"
#include "model/FileKind.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class CTavikDoc;

// A failure the user can cause; its text is the one line printed.
struct CCliError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A compiled map that cannot be loaded is reported the way the compiled-
// map tools of the trade do it, on standard output.
struct CBspLoadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throws the failure of a document operation: a compiled map that cannot
// be loaded as CBspLoadFailure, anything else as CCliError in one line.
void ThrowIfFailed(const CDocResult& result);
EFileKind RequireKind(const std::string& strPath, std::initializer_list<EFileKind> aAllowed);
// The document the command works on, made on first use. It is never
// destroyed: freeing a large map entity by entity at exit costs a tenth of
// a round trip, and the system takes the memory back at once. Nothing else
// is skipped: saves have committed or removed their temporary files
// before the command returns, and the hull file's folder goes with the
// program's static objects.
CTavikDoc& RunDocument();
void Open(CTavikDoc& doc, const std::string& strPath);
void Save(CTavikDoc& doc, const std::string& strPath);

// Reads "--map-type N" at aArgs[i] (i moves past the value) and sets the
// process-wide map type.
void ReadMapTypeOption(const std::vector<std::string>& aArgs, std::size_t& i);
