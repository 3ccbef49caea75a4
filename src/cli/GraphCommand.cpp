// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/GoalGraph.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "document/TavikDoc.h"
#include "graph/GraphLayout.h"
#include "model/SafeFileWriter.h"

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
    throw CCliError("graph writes .svg, .dot or .png files, not " + strPath);
}
} // namespace

int RunGraph(const std::vector<std::string>& aArgs)
{
    std::optional<std::string> strFile, strOut;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "-o" || aArgs[i] == "--output")
        {
            if (i + 1 >= aArgs.size())
                throw CCliError(aArgs[i] + " needs a file");
            strOut = aArgs[++i];
        }
        else if (!strFile)
            strFile = aArgs[i];
        else
            throw CCliError("graph takes one file, not also '" + aArgs[i] + "'");
    }
    if (!strFile || !strOut)
        throw CCliError("graph needs FILE -o OUT.svg|.dot|.png");
    const std::string strFormat = FormatOf(*strOut);

    CTavikDoc& doc = RunDocument();
    Open(doc, *strFile);
    const std::string strData = CGraphLayout::Render(CGoalGraph::Build(doc.GetEntityList()), strFormat);

    CSafeFileWriter writer(*strOut);
    std::string strError;
    std::ostream* pOut = writer.Open(strError);
    if (pOut)
        pOut->write(strData.data(), static_cast<std::streamsize>(strData.size()));
    if (!pOut || !writer.Commit(strError))
        throw CCliError("Unable to write " + *strOut + ": " + strError);
    return 0;
}
