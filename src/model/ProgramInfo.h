// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The program's name and version as the build states them: the one source
// for --version, the About box and the header written into files.
std::string_view ProgramName();
std::string_view ProgramVersion();
