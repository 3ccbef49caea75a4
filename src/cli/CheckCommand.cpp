// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MapCheck.h"
#include "catalogue/MapType.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"

#include <iostream>
#include <optional>

namespace
{
constexpr COptionSpec kOptions[] = {
    kMapTypeOption, kJsonOption, kKindOption, {"--quiet", "-q", false}, kDefinitionsOption};

// The field's place, or the entity's "{" for a finding about no field
// the entity holds.
CTextPlace PlaceOf(const std::vector<CEntityPlaces>& aPlaces, const CFinding& finding)
{
    if (finding.m_nEntity >= aPlaces.size())
        return {};
    return aPlaces[finding.m_nEntity].Of(finding.m_strKey);
}

// As compilers print them, so editors and CI annotate the line; a line
// end inside a quoted value is escaped as in the listings, so every
// finding stays one line.
std::string Diagnostic(const std::string& strFile, const CEntityList& list, const CTextPlace& place,
                       const CFinding& finding)
{
    return strFile + ":" + std::to_string(place.m_nLine) + ":" + std::to_string(place.m_nColumn) + ": " +
           std::string(SeverityName(finding.m_nSeverity)) + ": " + EscapeTsv(finding.m_strKey) + ": " +
           EscapeTsv(finding.m_strText) + " [entity " + std::to_string(finding.m_nEntity) + ", " +
           EscapeTsv(list.GetAt(finding.m_nEntity).GetClassname()) + "]\n";
}

CJson JsonFinding(const CEntityList& list, const CTextPlace& place, const CFinding& finding)
{
    return {
        {"severity", SeverityName(finding.m_nSeverity)},
        {"entity", finding.m_nEntity},
        {"classname", JsonText(list.GetAt(finding.m_nEntity).GetClassname())},
        {"key", JsonText(finding.m_strKey)},
        {"message", JsonText(finding.m_strText)},
        {"line", place.m_nLine},
        {"column", place.m_nColumn},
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
    CTavikDoc& doc = RunDocument();
    std::vector<CEntityPlaces> aPlaces;
    doc.RecordPlaces(&aPlaces);
    std::vector<std::size_t> aTotals(3, 0);
    std::size_t nUnreadable = 0;
    CJson aFileDocs = CJson::array();
    for (const std::string& strFile : aFiles)
    {
        aPlaces.clear();
        try
        {
            OpenOperand(doc, strFile, args);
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
        const CEntityList& list = doc.GetEntityList();
        const std::vector<CFinding> aFindings =
            CMapCheck::Run(list, GetMapType(), definitions ? &*definitions : nullptr);
        std::string strOut;
        CJson aJsonFindings = CJson::array();
        for (const CFinding& finding : aFindings)
        {
            ++aTotals[static_cast<std::size_t>(finding.m_nSeverity)];
            if (bQuiet && finding.m_nSeverity != SEVERITY_ERROR)
                continue;
            const CTextPlace place = PlaceOf(aPlaces, finding);
            if (bJson)
                aJsonFindings.push_back(JsonFinding(list, place, finding));
            else
                strOut += Diagnostic(strName, list, place, finding);
        }
        if (bJson)
            aFileDocs.push_back({{"file", JsonText(strName)}, {"findings", std::move(aJsonFindings)}});
        std::cout << strOut;
    }
    doc.RecordPlaces(nullptr);
    const std::size_t nChecked = aFiles.size() - nUnreadable;
    if (bJson)
    {
        WriteJson(std::cout, {{"files", std::move(aFileDocs)},
                              {"errors", aTotals[SEVERITY_ERROR]},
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
