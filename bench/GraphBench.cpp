// SPDX-License-Identifier: GPL-3.0-or-later
// Where the goal graph's layout stops taking about a second: chains of
// goals each activating the next, and goals in groups that activate the
// next group, of growing size, each against the layout of a real map's
// graph (tests/fixtures/tf/1house5b.ent) measured in the same run.
// Prints one line per size; the summary limit in src/graph comes from it.

#include "BenchProcess.h"
#include "GoalChain.h"
#include "analysis/GoalGraph.h"
#include "graph/GraphLayout.h"
#include "graph/GraphSummary.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
CGoalGraph GraphOf(const std::string& strText)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    list.m_nFileKind = KIND_ENT;
    CEntityReader(strText, options, hull).ParseEntityList(list);
    return CGoalGraph::Build(list);
}

// Goals in groups of eight; every goal of group g activates group g + 1.
std::string GroupsText(std::size_t nGoals)
{
    std::string str = "{\n\"classname\" \"worldspawn\"\n}\n";
    for (std::size_t n = 1; n <= nGoals; ++n)
    {
        const std::size_t nGroup = (n - 1) / 8 + 1;
        str += "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"" + std::to_string(n) + "\"\n\"group_no\" \"" +
               std::to_string(nGroup) + "\"\n\"activate_group_no\" \"" + std::to_string(nGroup + 1) + "\"\n}\n";
    }
    return str;
}
} // namespace

int main()
{
    std::ifstream in(TAVIK_FIXTURES "/tf/1house5b.ent", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const CGoalGraph real = GraphOf(ss.str());
    const double dBase = MedianOf(21, [&] { CGraphLayout::Compute(real); });
    std::printf("baseline: layout of 1house5b.ent's graph (%zu nodes, %zu edges): %.4f s (median of 21)\n",
                real.GetNodes().size(), real.GetEdges().size(), dBase);
    std::printf("summary limit: %zu nodes and edges\n", CGraphSummary::kMaxElements);

    struct CShape
    {
        const char* m_pszName;
        std::function<std::string(std::size_t)> m_fnText;
    };
    for (const CShape& shape : {CShape{"chain", tavik_test::GoalChainText}, CShape{"groups", GroupsText}})
    {
        for (std::size_t nGoals = 100;; nGoals *= 2)
        {
            const CGoalGraph graph = GraphOf(shape.m_fnText(nGoals));
            const std::size_t nElements = graph.GetNodes().size() + graph.GetEdges().size();
            const double dFirst = Seconds([&] { CGraphLayout::Compute(graph); });
            // Short layouts are measured often enough for a steady median.
            const double dSeconds = dFirst < 0.2 ? MedianOf(21, [&] { CGraphLayout::Compute(graph); })
                                                 : MedianOf(3, [&] { CGraphLayout::Compute(graph); });
            std::printf("%s of %zu goals (%zu nodes and edges): %.3f s, %.1fx the baseline%s\n", shape.m_pszName,
                        nGoals, nElements, dSeconds, dSeconds / dBase, dSeconds > 1.0 ? " (over a second)" : "");
            std::fflush(stdout);
            if (dSeconds > 1.0)
                break;
        }
    }
    return 0;
}
