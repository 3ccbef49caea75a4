// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"
#include "catalogue/MapType.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"

#include <iostream>
#include <optional>

int RunCheck(const std::vector<std::string>& aArgs)
{
    std::optional<std::string> strFile;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "--map-type")
            ReadMapTypeOption(aArgs, i);
        else if (!strFile)
            strFile = aArgs[i];
        else
            throw CCliError("check takes one file, not also '" + aArgs[i] + "'");
    }
    if (!strFile)
        throw CCliError("check needs a file");

    CTavikDoc& doc = RunDocument();
    Open(doc, *strFile);
    const CEntityList& list = doc.GetEntityList();
    const std::vector<CFinding> aFindings = CMapCheck::Run(list, GetMapType());
    std::string strOut;
    for (const CFinding& finding : aFindings)
    {
        strOut += *strFile + ": entity " + std::to_string(finding.m_nEntity) + " (" +
                  list.GetAt(finding.m_nEntity).GetClassname() +
                  "): " + std::string(SeverityName(finding.m_nSeverity)) + ": " + finding.m_strKey + ": " +
                  finding.m_strText + "\n";
    }
    std::cout << strOut;
    return CMapCheck::Count(aFindings)[SEVERITY_ERROR] > 0 ? 1 : 0;
}
