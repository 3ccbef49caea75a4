// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliDocHost.h"

#include <iostream>

bool CCliDocHost::AskYesNo(const std::string& strText)
{
    // Only the text up to the first blank line is printed; without one, find gives npos and substr
    // keeps everything.
    std::cerr << "tavik-ent: warning: " << strText.substr(0, strText.find("\n\n")) << '\n';
    return true;
}

void CCliDocHost::ShowNote(const std::string& strText)
{
    std::cerr << "tavik-ent: " << strText << '\n';
}
