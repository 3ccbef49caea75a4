// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/GoalGraph.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "graph/GraphLayout.h"
#include "graph/GraphSummary.h"
#include "model/SafeFileWriter.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

// Draws the goal graph of one map file as a picture or as dot text. The options are checked and
// the format is settled before the file is read. The entities then pass one at a time into a graph
// builder, and the finished graph is reduced to a summary and rendered into one string in memory.
// Only that complete string is written, to standard output or through the safe file writer, so a
// failed read or layout ends the command before OUT is opened.
static_assert(CGraphSummary::kMaxElements == 2500, "the help of graph names the limit");

namespace
{
// The output's format, from the end of its name.
std::string FormatOf(const std::string& strPath)
{
    for (std::string_view strFormat : {"svg", "dot", "png"})
    {
        const std::string strEnd = "." + std::string(strFormat);
        // At least one character must stand before the ending: ".svg" alone is refused, while the
        // "-.svg" made up for standard output passes, five characters against four.
        if (strPath.size() > strEnd.size() && strPath.ends_with(strEnd))
            return std::string(strFormat);
    }
    throw CUsageError("graph writes .svg, .dot or .png files, not " + strPath);
}

// The entity number of --around, as check and list print them.
std::optional<std::size_t> EntityOf(const std::optional<std::string>& strValue)
{
    if (!strValue)
        return std::nullopt;
    std::size_t n = 0;
    const char* pEnd = strValue->data() + strValue->size();
    const auto [pStop, ec] = std::from_chars(strValue->data(), pEnd, n);
    // from_chars takes no sign or leading space for an unsigned number, so "-1" fails with an
    // error code, as does a number too large for size_t. "12x" parses as 12 but stops at the x,
    // which the comparison with pEnd catches.
    if (strValue->empty() || ec != std::errc() || pStop != pEnd)
        throw CUsageError("--around needs an entity number, not '" + *strValue + "'");
    return n;
}
} // namespace

int RunGraph(const std::vector<std::string>& aArgs)
{
    static constexpr COptionSpec kOptions[] = {
        kKindOption, {"--output", "-o", true}, {"--format", "", true}, {"--around", "", true}};
    const CCommandLine args(aArgs, kOptions);
    const std::vector<std::string>& aFiles = args.Operands();
    const std::optional<std::string> strOut = args.Value("--output");
    if (aFiles.size() > 1)
        throw CUsageError("graph takes one file, not also '" + aFiles[1] + "'");
    if (aFiles.empty() || !strOut)
        throw CUsageError("graph needs FILE -o OUT.svg|.dot|.png");
    const std::optional<std::size_t> nAround = EntityOf(args.Value("--around"));
    // Standard output has no name to end in a format.
    const std::string strFormat =
        *strOut == "-" ? FormatOf("-." + args.Value("--format").value_or("svg")) : FormatOf(*strOut);

    // Each entity is let go once its node and references are taken.
    CGoalGraph::CBuilder builder;
    ForEachEntityOf(aFiles[0], args, [&](const CEntity& entity, std::size_t nIndex, const CEntityPlaces*) {
        builder.Add(nIndex, entity);
    });
    const CGoalGraph graph = builder.Finish();
    if (nAround && !graph.FindEntityNode(*nAround))
        throw CCliError("entity " + std::to_string(*nAround) + " is not in the goal graph");
    const CGraphSummary summary = CGraphSummary::Of(graph, nAround);
    const std::string strData = CGraphLayout::Render(summary.GetGraph(), strFormat);
    // Beside the picture, never in it: OUT may be standard output.
    if (summary.IsPartial())
        std::cerr << "tavik-ent: " << summary.GetNote() << '\n';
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
    // When Open fails, the first test ends the condition and Commit is not called, so strError
    // still holds the reason Open gave.
    if (!pOut || !writer.Commit(strError))
        throw CCliError("Unable to write " + *strOut + ": " + strError);
    return EXIT_DONE;
}
