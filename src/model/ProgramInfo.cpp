// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProgramInfo.h"

#include "TavikVersion.h"

// The name is a literal here; the version comes from TavikVersion.h.
std::string_view ProgramName()
{
    return "Tavik";
}

std::string_view ProgramVersion()
{
    return kTavikVersion;
}
