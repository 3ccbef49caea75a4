// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "definitions/EntityDefinitions.h"

#include <cstddef>
#include <string>
#include <vector>

// The commands that live in files of their own; each returns the exit
// status and throws CCliError for a failure the user can cause.
int RunList(const std::vector<std::string>& aArgs);
int RunCheck(const std::vector<std::string>& aArgs);
int RunGraph(const std::vector<std::string>& aArgs);
int RunDefinitions(const std::vector<std::string>& aArgs);

// Definition files for check; repeatable.
inline constexpr COptionSpec kDefinitionsOption{"--definitions", "", true};
// Reads the files and prints each fault located on standard error. The
// status is EXIT_DONE without a fault, EXIT_FINDINGS when a file has one
// and EXIT_TROUBLE when a file cannot be read.
CEntityDefinitions LoadCliDefinitions(const std::vector<std::string>& aPaths, int& nStatus);
