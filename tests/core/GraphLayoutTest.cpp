// SPDX-License-Identifier: GPL-3.0-or-later
// Graphviz opened on first use: a library or a function that is missing
// is an error with the loader's reason, and the right ones load after it.

#include "CoreTestSupport.h"

#include "analysis/GoalGraph.h"
#include "graph/GraphLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace tavik_test;

TEST(GraphLayout, AMissingGraphvizIsAnErrorWithTheReasonAndThePresentOneLoadsAfterIt)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(ReadFileBytes(FixturePath("tf/1house5b.ent")), KIND_ENT, list, options, hull);
    const CGoalGraph graph = CGoalGraph::Build(list);
    ASSERT_FALSE(graph.GetNodes().empty());

    struct CCase
    {
        const char* m_pszGvc;
        const char* m_pszCgraph;
        const char* m_pszReason; // within the message
    };
    for (const CCase& c :
         {CCase{"libtavik-missing-gvc.so.6", "", "libtavik-missing-gvc.so.6: cannot open shared object file"},
          CCase{"", "libtavik-missing-cgraph.so.6", "libtavik-missing-cgraph.so.6: cannot open shared object file"},
          CCase{"libcgraph.so.6", "", "undefined symbol: gvContext"}})
    {
        SCOPED_TRACE(c.m_pszReason);
        SetGraphvizLibraries(c.m_pszGvc, c.m_pszCgraph);
        for (int nTry = 0; nTry < 2; ++nTry) // a failed load is not remembered as a success
        {
            try
            {
                CGraphLayout::Render(graph, "dot");
                ADD_FAILURE() << "rendered without Graphviz";
            }
            catch (const std::runtime_error& e)
            {
                const std::string strMessage = e.what();
                EXPECT_TRUE(strMessage.starts_with("Graphviz cannot be loaded: ")) << strMessage;
                EXPECT_NE(strMessage.find(c.m_pszReason), std::string::npos) << strMessage;
            }
        }
    }

    SetGraphvizLibraries("", "");
    EXPECT_TRUE(CGraphLayout::Render(graph, "dot").starts_with("digraph goals {"));
    const CGraphLayout layout = CGraphLayout::Compute(graph);
    EXPECT_EQ(layout.GetNodes().size(), graph.GetNodes().size());
    EXPECT_GT(layout.GetWidth(), 0.0);
}
