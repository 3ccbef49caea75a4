#include "cli/CliDocHost.h"

#include "cli/CliSupport.h"

#include <iostream>
#include <string_view>

bool CCliDocHost::AskYesNo(const std::string& strText)
{
    std::cerr << "tavik-ent: warning: " << strText.substr(0, strText.find("\n\n")) << '\n';
    return true;
}

void CCliDocHost::ThrowIfTold()
{
    if (m_aMessages.empty())
        return;
    // A message box may take several lines; a script reads one.
    std::string strLine;
    for (char c : m_aMessages.front())
    {
        if (c != '\n')
            strLine += c;
        else if (!strLine.empty())
            strLine += std::string_view(".!?:").find(strLine.back()) == std::string_view::npos ? ". " : " ";
    }
    throw CCliError(strLine);
}
