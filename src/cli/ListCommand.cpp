// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/EntityQuery.h"
#include "catalogue/Catalogue.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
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

// The columns of one entity; with several files each line starts with
// the file's name, as grep does.
void AppendTsv(std::string& strOut, const std::string& strPrefix, const CEntity& entity, std::size_t nIndex,
               bool bFields)
{
    const int nGame = GameOf(entity);
    strOut += strPrefix + std::to_string(nIndex) + '\t' + EscapeTsv(entity.GetClassname()) + '\t' +
              EscapeTsv(entity.GetNetname()) + '\t' + FlagsOf(entity) + '\t' + std::to_string(nGame) + ' ' +
              std::string(kGameNames[nGame]) + '\n';
    if (!bFields)
        return;
    for (const auto& [strKey, field] : entity.GetFields())
        strOut += strPrefix + '\t' + EscapeTsv(strKey) + '\t' + EscapeTsv(field.m_strValue) + '\n';
}

CJson JsonEntity(const CEntity& entity, std::size_t nIndex, bool bFields)
{
    const int nGame = GameOf(entity);
    CJson json = {
        {"index", nIndex},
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
    return json;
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

    // Each entity is listed as it is read and let go, so a map is never
    // held. A file's listing is written once a file that reads as a map
    // can no longer be refused (it has shown an entity that counts), and
    // the rest as it comes; a file refused leaves none of its own, and the
    // JSON document is closed after the files before it.
    std::string strOut;
    CJsonFilesWriter json;
    for (const std::string& strFile : aFiles)
    {
        const std::string strPrefix = aFiles.size() > 1 ? EscapeTsv(strFile) + '\t' : std::string();
        if (bJson)
            json.BeginFile({{"file", JsonText(strFile == "-" ? kStdinName : strFile)}}, "entities");
        bool bSure = false;
        try
        {
            ForEachEntityOf(strFile, args, [&](const CEntity& entity, std::size_t nIndex, const CEntityPlaces*) {
                bSure = bSure || !entity.m_bDeleted;
                if (query && !query->Matches(entity))
                    return;
                if (bJson)
                    json.Add(JsonEntity(entity, nIndex, bFields));
                else
                    AppendTsv(strOut, strPrefix, entity, nIndex, bFields);
                if (bSure && strOut.size() + json.GetWaiting() >= kOutputChunk)
                {
                    std::cout << strOut;
                    strOut.clear();
                    json.Flush(std::cout);
                }
            });
        }
        catch (const CCliError&)
        {
            if (bJson)
            {
                if (!json.DropFile())
                    json.EndFile();
                if (json.GetFiles() > 0)
                    json.End(std::cout, CJson::object());
            }
            throw;
        }
        if (bJson)
            json.EndFile();
        std::cout << strOut;
        strOut.clear();
        json.Flush(std::cout);
    }
    if (bJson)
        json.End(std::cout, CJson::object());
    return EXIT_DONE;
}
