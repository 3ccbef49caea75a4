// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test output shows the vocabularies by their stored numbers, which are
// what failure messages and the tables of cases are written in.

#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "model/FileKind.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, EFileKind n)
{
    return out << static_cast<int>(n);
}

inline std::ostream& operator<<(std::ostream& out, EGameCode n)
{
    return out << static_cast<int>(n);
}

inline std::ostream& operator<<(std::ostream& out, ESheetKind n)
{
    return out << static_cast<int>(n);
}

inline std::ostream& operator<<(std::ostream& out, EMapType n)
{
    return out << static_cast<int>(n);
}
