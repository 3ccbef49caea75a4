// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The commands that live in files of their own; each returns the exit
// status and throws CCliError for a failure the user can cause.
int RunList(const std::vector<std::string>& aArgs);
int RunCheck(const std::vector<std::string>& aArgs);
int RunGraph(const std::vector<std::string>& aArgs);
