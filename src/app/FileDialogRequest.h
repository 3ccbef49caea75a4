// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a command asks of an open or save dialog. The filter uses the
// "name|pattern|name|pattern||" form; the host translates it.
struct CFileDialogRequest
{
    std::string m_strTitle;
    std::string m_strFilter;
    std::string m_strDefaultExt;
    std::string m_strInitialName;
    std::string m_strInitialDir; // where the dialog starts; empty for its own choice
    bool m_bMustExist = false;
    // The filter chosen as the dialog opens, counted from 1.
    int m_nFilter = 1;
};
