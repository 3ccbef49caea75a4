// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/EntityQuery.h"
#include "catalogue/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace
{
constexpr std::string_view kGameNames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II", "unknown"};
} // namespace

int RunList(const std::vector<std::string>& aArgs)
{
    std::optional<std::string> strFile;
    std::optional<CEntityQuery> query;
    bool bFields = false;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "--map-type")
            ReadMapTypeOption(aArgs, i);
        else if (aArgs[i] == "--fields")
            bFields = true;
        else if (aArgs[i] == "--where")
        {
            if (i + 1 >= aArgs.size())
                throw CCliError("--where needs a query");
            query.emplace(aArgs[++i]);
            if (!query->IsValid())
                throw CCliError("--where: " + query->GetError()->Describe());
        }
        else if (!strFile)
            strFile = aArgs[i];
        else
            throw CCliError("list takes one file, not also '" + aArgs[i] + "'");
    }
    if (!strFile)
        throw CCliError("list needs a file");

    CTavikDoc& doc = RunDocument();
    Open(doc, *strFile);
    const CEntityList& list = doc.GetEntityList();
    std::string strOut;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (query && !query->Matches(entity))
            continue;
        strOut += std::to_string(i);
        strOut += '\t';
        strOut += entity.GetClassname();
        strOut += '\t';
        strOut += entity.GetNetname();
        strOut += '\t';
        strOut += entity.m_bHasBrushes ? 'B' : '-';
        strOut += entity.m_bCommented ? 'C' : '-';
        strOut += entity.m_bDeleted ? 'D' : '-';
        strOut += '\t';
        const int nStored = static_cast<int>(entity.m_nGameCode);
        const int nGame = nStored >= 0 && nStored <= int(GAME_UNKNOWN) ? nStored : int(GAME_UNKNOWN);
        strOut += std::to_string(nGame);
        strOut += ' ';
        strOut += kGameNames[nGame];
        strOut += '\n';
        if (!bFields)
            continue;
        for (const auto& [strKey, field] : entity.GetFields())
        {
            strOut += '\t';
            strOut += strKey;
            strOut += '\t';
            strOut += field.m_strValue;
            strOut += '\n';
        }
    }
    std::cout << strOut;
    return 0;
}
