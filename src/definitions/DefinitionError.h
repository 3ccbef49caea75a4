// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A place in a definition file: lines and columns count from 1.
struct CSourcePlace
{
    std::string m_strFile;
    int m_nLine = 1;
    int m_nColumn = 1;

    bool operator==(const CSourcePlace&) const = default;
};

// A fault of a definition file, where it is and what it is.
struct CDefinitionError
{
    CSourcePlace m_place;
    std::string m_strMessage;
    // The file itself could not be read: nothing of it is known.
    bool m_bUnreadable = false;

    // "FILE:LINE:COL: error: MESSAGE"
    std::string ToString() const;

    bool operator==(const CDefinitionError&) const = default;
};
