// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/GoalGraph.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "document/TavikDoc.h"
#include "graph/GraphLayout.h"
#include "model/SafeFileWriter.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace
{
// The output's format, from the end of its name.
std::string FormatOf(const std::string& strPath)
{
    for (std::string_view strFormat : {"svg", "dot", "png"})
    {
        const std::string strEnd = "." + std::string(strFormat);
        if (strPath.size() > strEnd.size() && strPath.ends_with(strEnd))
            return std::string(strFormat);
    }
    throw CUsageError("graph writes .svg, .dot or .png files, not " + strPath);
}
} // namespace

int RunGraph(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {kKindOption, {"--output", "-o", true}, {"--format", "", true}};
    const CCommandLine args(aArgs, kOptions);
    const std::vector<std::string>& aFiles = args.Operands();
    const std::optional<std::string> strOut = args.Value("--output");
    if (aFiles.size() > 1)
        throw CUsageError("graph takes one file, not also '" + aFiles[1] + "'");
    if (aFiles.empty() || !strOut)
        throw CUsageError("graph needs FILE -o OUT.svg|.dot|.png");
    // Standard output has no name to end in a format.
    const std::string strFormat =
        *strOut == "-" ? FormatOf("-." + args.Value("--format").value_or("svg")) : FormatOf(*strOut);

    CTavikDoc& doc = RunDocument();
    OpenOperand(doc, aFiles[0], args);
    const std::string strData = CGraphLayout::Render(CGoalGraph::Build(doc.GetEntityList()), strFormat);
    if (*strOut == "-")
    {
        std::cout.write(strData.data(), static_cast<std::streamsize>(strData.size()));
        return EXIT_DONE;
    }

    CSafeFileWriter writer(*strOut);
    std::string strError;
    std::ostream* pOut = writer.Open(strError);
    if (pOut)
        pOut->write(strData.data(), static_cast<std::streamsize>(strData.size()));
    if (!pOut || !writer.Commit(strError))
        throw CCliError("Unable to write " + *strOut + ": " + strError);
    return EXIT_DONE;
}
