// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"
#include "analysis/StreamingCheck.h"
#include "catalogue/MapType.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "model/Entity.h"
#include "model/EntityPlaces.h"

#include <iostream>
#include <optional>

namespace
{
constexpr COptionSpec kOptions[] = {
    kMapTypeOption, kJsonOption, kKindOption, {"--quiet", "-q", false}, kDefinitionsOption};

// As compilers print them, so editors and CI annotate the line; a line
// end inside a quoted value is escaped as in the listings, so every
// finding stays one line.
std::string Diagnostic(const std::string& strFile, const CPlacedFinding& placed)
{
    const CFinding& finding = placed.m_finding;
    const CTextPlace& place = placed.m_place;
    return strFile + ":" + std::to_string(place.m_nLine) + ":" + std::to_string(place.m_nColumn) + ": " +
           std::string(SeverityName(finding.m_nSeverity)) + ": " + EscapeTsv(finding.m_strKey) + ": " +
           EscapeTsv(finding.m_strText) + " [entity " + std::to_string(finding.m_nEntity) + ", " +
           EscapeTsv(placed.m_strClassname) + "]\n";
}

CJson JsonFinding(const CPlacedFinding& placed)
{
    const CFinding& finding = placed.m_finding;
    return {
        {"severity", SeverityName(finding.m_nSeverity)},
        {"entity", finding.m_nEntity},
        {"classname", JsonText(placed.m_strClassname)},
        {"key", JsonText(finding.m_strKey)},
        {"message", JsonText(finding.m_strText)},
        {"line", placed.m_place.m_nLine},
        {"column", placed.m_place.m_nColumn},
    };
}

std::string Counted(std::size_t n, const std::string& strWhat)
{
    return std::to_string(n) + " " + strWhat + (n == 1 ? "" : "s");
}
} // namespace

int RunCheck(const std::vector<std::string>& aArgs)
{
    const CCommandLine args(aArgs, kOptions);
    ApplyMapTypeOption(args);
    const std::vector<std::string>& aFiles = args.Operands();
    if (aFiles.empty())
        throw CUsageError("check needs a file");
    const bool bQuiet = args.Has("--quiet");
    const bool bJson = args.Has(kJsonOption.m_strName);

    // Faults of the definitions are told and make the run one with trouble, but what was read still serves.
    int nDefinitionStatus = EXIT_DONE;
    std::optional<CEntityDefinitions> definitions;
    if (args.Has(kDefinitionsOption.m_strName))
        definitions = LoadCliDefinitions(args.Values(kDefinitionsOption.m_strName), nDefinitionStatus);

    // A file that cannot be read is told and the others are still checked.
    // Each entity is checked as it is read and let go: the check keeps the
    // names and numbers it needs and its findings, compactly; the report is
    // written as it is made.
    std::vector<std::size_t> aTotals(3, 0);
    std::size_t nUnreadable = 0;
    CJsonFilesWriter json;
    for (const std::string& strFile : aFiles)
    {
        CStreamingCheck check(GetMapType(), definitions ? &*definitions : nullptr,
                              bQuiet ? SEVERITY_ERROR : SEVERITY_NOTE);
        try
        {
            ForEachEntityOf(
                strFile, args,
                [&](const CEntity& entity, std::size_t nIndex, const CEntityPlaces* pPlaces) {
                    check.Add(nIndex, entity, pPlaces);
                },
                true);
        }
        catch (const CUsageError&)
        {
            throw;
        }
        catch (const CCliError& e)
        {
            std::cerr << "tavik-ent: " << e.what() << '\n';
            ++nUnreadable;
            continue;
        }
        const std::string strName = strFile == "-" ? kStdinName : strFile;
        std::string strOut;
        if (bJson)
            json.BeginFile({{"file", JsonText(strName)}}, "findings");
        check.Finish([&](const CPlacedFinding& placed) {
            if (bJson)
                json.Add(JsonFinding(placed));
            else
                strOut += Diagnostic(strName, placed);
            if (strOut.size() + json.GetWaiting() >= kOutputChunk)
            {
                std::cout << strOut;
                strOut.clear();
                json.Flush(std::cout);
            }
        });
        for (std::size_t n = 0; n < aTotals.size(); ++n)
            aTotals[n] += check.GetCounts()[n];
        if (bJson)
            json.EndFile();
        std::cout << strOut;
    }
    const std::size_t nChecked = aFiles.size() - nUnreadable;
    if (bJson)
    {
        json.End(std::cout, {{"errors", aTotals[SEVERITY_ERROR]},
                             {"warnings", aTotals[SEVERITY_WARNING]},
                             {"notes", aTotals[SEVERITY_NOTE]},
                             {"unreadable", nUnreadable}});
    }
    else if (!bQuiet)
    {
        std::cerr << Counted(aTotals[SEVERITY_ERROR], "error") << ", " << Counted(aTotals[SEVERITY_WARNING], "warning")
                  << ", " << Counted(aTotals[SEVERITY_NOTE], "note") << " in " << Counted(nChecked, "file")
                  << (nUnreadable ? ", " + std::to_string(nUnreadable) + " not read" : std::string()) << '\n';
    }
    if (nUnreadable > 0 || nDefinitionStatus != EXIT_DONE)
        return EXIT_TROUBLE;
    return aTotals[SEVERITY_ERROR] > 0 ? EXIT_FINDINGS : EXIT_DONE;
}
