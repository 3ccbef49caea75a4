// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/EntityQuery.h"
#include "catalogue/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace
{
constexpr std::string_view kGameNames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II", "unknown"};
constexpr COptionSpec kOptions[] = {
    kMapTypeOption, kJsonOption, kKindOption, {"--fields", "", false}, {"--where", "", true}};

int GameOf(const CEntity& entity)
{
    const int nStored = static_cast<int>(entity.m_nGameCode);
    return nStored >= 0 && nStored <= int(GAME_UNKNOWN) ? nStored : int(GAME_UNKNOWN);
}

std::string FlagsOf(const CEntity& entity)
{
    return {entity.m_bHasBrushes ? 'B' : '-', entity.m_bCommented ? 'C' : '-', entity.m_bDeleted ? 'D' : '-'};
}

// Columns of one file's entities; with several files each line starts
// with the file's name, as grep does.
void AppendTsv(std::string& strOut, const std::string& strPrefix, const CEntityList& list,
               const std::optional<CEntityQuery>& query, bool bFields)
{
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (query && !query->Matches(entity))
            continue;
        const int nGame = GameOf(entity);
        strOut += strPrefix + std::to_string(i) + '\t' + EscapeTsv(entity.GetClassname()) + '\t' +
                  EscapeTsv(entity.GetNetname()) + '\t' + FlagsOf(entity) + '\t' + std::to_string(nGame) + ' ' +
                  std::string(kGameNames[nGame]) + '\n';
        if (!bFields)
            continue;
        for (const auto& [strKey, field] : entity.GetFields())
            strOut += strPrefix + '\t' + EscapeTsv(strKey) + '\t' + EscapeTsv(field.m_strValue) + '\n';
    }
}

CJson JsonEntities(const CEntityList& list, const std::optional<CEntityQuery>& query, bool bFields)
{
    CJson aEntities = CJson::array();
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (query && !query->Matches(entity))
            continue;
        const int nGame = GameOf(entity);
        CJson json = {
            {"index", i},
            {"classname", JsonText(entity.GetClassname())},
            {"netname", JsonText(entity.GetNetname())},
            {"brushes", entity.m_bHasBrushes},
            {"commented", entity.m_bCommented},
            {"deleted", entity.m_bDeleted},
            {"game", nGame},
            {"game_name", kGameNames[nGame]},
        };
        if (bFields)
        {
            // An array, not an object: fields keep their order.
            CJson aFields = CJson::array();
            for (const auto& [strKey, field] : entity.GetFields())
                aFields.push_back({{"key", JsonText(strKey)}, {"value", JsonText(field.m_strValue)}});
            json["fields"] = std::move(aFields);
        }
        aEntities.push_back(std::move(json));
    }
    return aEntities;
}
} // namespace

int RunList(const std::vector<std::string>& aArgs)
{
    const CCommandLine args(aArgs, kOptions);
    ApplyMapTypeOption(args);
    std::optional<CEntityQuery> query;
    if (const std::optional<std::string> strWhere = args.Value("--where"))
    {
        query.emplace(*strWhere);
        if (!query->IsValid())
            throw CUsageError("--where: " + query->GetError()->Describe());
    }
    const std::vector<std::string>& aFiles = args.Operands();
    if (aFiles.empty())
        throw CUsageError("list needs a file");
    const bool bFields = args.Has("--fields");
    const bool bJson = args.Has(kJsonOption.m_strName);

    CTavikDoc& doc = RunDocument();
    std::string strOut;
    CJson aFileDocs = CJson::array();
    for (const std::string& strFile : aFiles)
    {
        OpenOperand(doc, strFile, args);
        const CEntityList& list = doc.GetEntityList();
        if (bJson)
            aFileDocs.push_back({{"file", JsonText(strFile == "-" ? kStdinName : strFile)},
                                 {"entities", JsonEntities(list, query, bFields)}});
        else
            AppendTsv(strOut, aFiles.size() > 1 ? EscapeTsv(strFile) + '\t' : std::string(), list, query, bFields);
    }
    if (bJson)
        WriteJson(std::cout, {{"files", std::move(aFileDocs)}});
    else
        std::cout << strOut;
    return EXIT_DONE;
}
