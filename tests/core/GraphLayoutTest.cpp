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

namespace
{
// The goal graph of the real map 1house5b.
CGoalGraph RealMapGraph()
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(ReadFileBytes(FixturePath("tf/1house5b.ent")), KIND_ENT, list, options, hull);
    return CGoalGraph::Build(list);
}
} // namespace

TEST(GraphLayout, AMissingGraphvizIsAnErrorWithTheReasonAndThePresentOneLoadsAfterIt)
{
    const CGoalGraph graph = RealMapGraph();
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

// Every layout and rendering after the first runs in the context the first
// one made: a freed context left Graphviz's text measuring reading freed
// memory (the address sanitizer build sees it), and the layouts agree.
TEST(GraphLayout, LayoutsAndRenderingsInARowAgree)
{
    const CGoalGraph graph = RealMapGraph();
    const CGraphLayout first = CGraphLayout::Compute(graph);
    const std::string strSvg = CGraphLayout::Render(graph, "svg");
    EXPECT_NE(strSvg.find("<svg"), std::string::npos);
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        const CGraphLayout again = CGraphLayout::Compute(graph);
        ASSERT_EQ(again.GetNodes().size(), first.GetNodes().size());
        EXPECT_EQ(again.GetWidth(), first.GetWidth());
        EXPECT_EQ(again.GetHeight(), first.GetHeight());
        for (std::size_t i = 0; i < first.GetNodes().size(); ++i)
        {
            EXPECT_EQ(again.GetNodes()[i].m_ptCentre.m_x, first.GetNodes()[i].m_ptCentre.m_x);
            EXPECT_EQ(again.GetNodes()[i].m_dWidth, first.GetNodes()[i].m_dWidth);
        }
        EXPECT_EQ(CGraphLayout::Render(graph, "svg"), strSvg);
    }
}
