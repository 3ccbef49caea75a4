// SPDX-License-Identifier: GPL-3.0-or-later
// The goal graph of small TeamFortress maps: which entities become nodes,
// the groups they form and one labelled edge per reference.

#include "CoreTestSupport.h"
#include "GoalChain.h"
#include "graph/GraphSummary.h"

#include "analysis/GoalGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// The entity list is local and gone once this returns, so the tests work only from what the graph
// holds itself: labels, kinds and entity numbers.
CGoalGraph Graph(const std::string& strText)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(strText, KIND_ENT, list, options, hull);
    return CGoalGraph::Build(list);
}

// "label -key-> label" per edge, nodes named by their labels.
std::vector<std::string> EdgeTexts(const CGoalGraph& graph)
{
    std::vector<std::string> a;
    for (const CGraphEdge& edge : graph.GetEdges())
    {
        // Edges hold indexes into GetNodes(), so both ends are looked up there. The key and the
        // edge's own label are joined by a slash, as in "5 -else_goal/else-> 7"; an edge without a
        // label leaves nothing after the slash.
        a.push_back(graph.GetNodes()[edge.m_nFrom].m_strLabel + " -" + edge.m_strKey + "/" + edge.m_strLabel + "-> " +
                    graph.GetNodes()[edge.m_nTo].m_strLabel);
    }
    return a;
}
} // namespace

TEST(GoalGraph, NodesGroupsAndLabelledEdgesOfASmallMap)
{
    const std::string strMap =
        "{\n\"classname\" \"worldspawn\"\n}\n"
        "{\n\"classname\" \"info_tfdetect\"\n}\n" // 1: no status query
        "{\n\"classname\" \"item_tfgoal\"\n\"goal_no\" \"1\"\n\"group_no\" \"30\"\n\"netname\" \"red flag\"\n"
        "\"items\" \"131072\"\n}\n" // 2: key bits, no edge
        "{\n\"classname\" \"i_t_g\"\n\"goal_no\" \"5\"\n\"items_allowed\" \"1\"\n\"axhitme\" \"1\"\n"
        "\"activate_goal_no\" \"6\"\n\"else_goal\" \"7\"\n}\n" // 3
        "{\n\"classname\" \"info_tfgoal_timer\"\n\"goal_no\" \"6\"\n\"remove_item_group\" \"30\"\n"
        "\"restore_spawngroup\" \"2\"\n}\n" // 4
        "{\n\"classname\" \"info_player_teamspawn\"\n\"group_no\" \"2\"\n}\n" // 5
        "{\n\"classname\" \"info_player_teamspawn\"\n\"team_no\" \"1\"\n}\n" // 6: nothing to draw
        "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"resupply\"\n}\n" // 7: nothing to draw
        "//TK comment {\n//TK comment \"classname\" \"info_tfgoal\"\n//TK comment \"goal_no\" \"7\"\n//TK comment }\n";
    const CGoalGraph graph = Graph(strMap);

    struct
    {
        int m_nKind;
        std::optional<std::size_t> m_nEntity;
        const char* m_pszLabel;
        bool m_bMissing;
    } const aNodes[] = {
        {NODE_ITEM, 2, "1\nred flag", false},
        {NODE_ITEMGROUP, std::nullopt, "item group 30", false},
        {NODE_GOAL, 3, "5", false},
        {NODE_TIMER, 4, "6", false},
        {NODE_SPAWN, 5, "info_player_teamspawn", false},
        {NODE_SPAWNGROUP, std::nullopt, "spawn group 2", false},
        // The commented-out goal 7 is not in the game: else_goal points at nothing.
        {NODE_GOAL, std::nullopt, "7\n(missing goal)", true},
    };
    ASSERT_EQ(graph.GetNodes().size(), std::size(aNodes)) << ::testing::PrintToString(EdgeTexts(graph));
    for (std::size_t i = 0; i < std::size(aNodes); ++i)
    {
        const CGraphNode& node = graph.GetNodes()[i];
        EXPECT_EQ(node.m_nKind, aNodes[i].m_nKind) << i;
        EXPECT_EQ(node.m_nEntity, aNodes[i].m_nEntity) << i;
        EXPECT_EQ(node.m_strLabel, aNodes[i].m_pszLabel) << i;
        EXPECT_EQ(node.m_bMissing, aNodes[i].m_bMissing) << i;
    }

    const std::vector<std::string> aEdges = {
        "item group 30 -group_no/-> 1\nred flag",
        "spawn group 2 -group_no/-> info_player_teamspawn",
        "5 -activate_goal_no/activates-> 6",
        "5 -axhitme/takes-> 1\nred flag",
        "5 -items_allowed/requires-> 1\nred flag",
        "5 -else_goal/else-> 7\n(missing goal)",
        "6 -restore_spawngroup/restores-> spawn group 2",
        "6 -remove_item_group/takes-> item group 30",
    };
    EXPECT_EQ(EdgeTexts(graph), aEdges);
    EXPECT_EQ(graph.FindEntityNode(4), 3u);
    EXPECT_EQ(graph.FindEntityNode(6), std::nullopt);
}

TEST(GoalGraph, BoxesWithoutANetnameShowTheTreesDetail)
{
    const CGoalGraph graph = Graph("{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"2\"\n\"targetname\" \"door1\"\n"
                                   "\"origin\" \"1 2 3\"\n\"activate_goal_no\" \"3\"\n}\n"
                                   "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"3\"\n\"origin\" \"-8 16 24\"\n}\n"
                                   "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"4\"\n\"netname\" \"flag\"\n"
                                   "\"targetname\" \"t4\"\n\"activate_goal_no\" \"3\"\n}\n");
    const std::vector<std::string> aEdges = {
        "2\ndoor1 -activate_goal_no/activates-> 3\n(-8 16 24)",
        "4\nflag -activate_goal_no/activates-> 3\n(-8 16 24)",
    };
    EXPECT_EQ(EdgeTexts(graph), aEdges);
}

TEST(GoalGraph, MissingGroupsAndTheDetectionEntitysStatusQueries)
{
    // Without a worldspawn the detection entity is entity 0, and its status query earns it a node.
    // The item has no netname, so its label is the bare number; the goal has neither number nor
    // netname and is labelled with its classname.
    const CGoalGraph graph = Graph("{\n\"classname\" \"info_tfdetect\"\n\"display_item_status1\" \"3\"\n}\n"
                                   "{\n\"classname\" \"item_tfgoal\"\n\"goal_no\" \"3\"\n}\n"
                                   "{\n\"classname\" \"info_tfgoal\"\n\"activate_group_no\" \"4\"\n"
                                   "\"if_group_is_active\" \"4\"\n}\n");
    ASSERT_EQ(graph.GetNodes().size(), 4u);
    EXPECT_EQ(graph.GetNodes()[0].m_nKind, NODE_DETECT);
    // The three entities take nodes 0 to 2 in list order; the group that no entity belongs to is
    // added after them.
    EXPECT_EQ(graph.GetNodes()[3].m_nKind, NODE_GOALGROUP);
    EXPECT_TRUE(graph.GetNodes()[3].m_bMissing);
    // Both references to the missing group meet at one node.
    const std::vector<std::string> aEdges = {
        "info_tfdetect -display_item_status1/reports-> 3",
        "info_tfgoal -activate_group_no/activates-> goal group 4\n(missing)",
        "info_tfgoal -if_group_is_active/requires-> goal group 4\n(missing)",
    };
    EXPECT_EQ(EdgeTexts(graph), aEdges);
}

// The part of a graph around a node: nearest first along edges either way,
// within the limit, the centre always, order kept, and what is left out
// said on the nodes at its edge.
TEST(GoalGraph, ThePartAroundANodeTakesTheNearestWithinTheLimit)
{
    const CGoalGraph chain = Graph(GoalChainText(9)); // nodes 0..8 are goals 1..9
    struct
    {
        std::size_t m_nCentre;
        std::size_t m_nMax;
        std::vector<std::string> m_aEdges;
    } const aCases[] = {
        // Goal 5 with one neighbour each way: three nodes and two edges.
        {4,
         5,
         {"4\nstep 4\n+1 not drawn -activate_goal_no/activates-> 5\nstep 5",
          "5\nstep 5 -activate_goal_no/activates-> 6\nstep 6\n+1 not drawn"}},
        // One more element is not room for a node and its edge.
        {4,
         6,
         {"4\nstep 4\n+1 not drawn -activate_goal_no/activates-> 5\nstep 5",
          "5\nstep 5 -activate_goal_no/activates-> 6\nstep 6\n+1 not drawn"}},
        // At the chain's end the part runs one way only.
        {8,
         5,
         {"7\nstep 7\n+1 not drawn -activate_goal_no/activates-> 8\nstep 8",
          "8\nstep 8 -activate_goal_no/activates-> 9\nstep 9"}},
        // The centre is drawn however small the limit.
        {4, 0, {}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_nCentre) + " within " + std::to_string(c.m_nMax));
        const CGoalGraph part = chain.Around(c.m_nCentre, c.m_nMax);
        EXPECT_EQ(EdgeTexts(part), c.m_aEdges);
        EXPECT_LE(part.GetNodes().size() + part.GetEdges().size(), std::max<std::size_t>(c.m_nMax, 1));
        ASSERT_FALSE(part.GetNodes().empty());
        EXPECT_EQ(part.FindEntityNode(*chain.GetNodes()[c.m_nCentre].m_nEntity).has_value(), true);
    }
    EXPECT_EQ(chain.Around(4, 0).GetNodes()[0].m_strLabel, "5\nstep 5\n+2 not drawn");
    // The whole graph within a limit it keeps.
    const CGoalGraph whole = chain.Around(0, 100);
    EXPECT_EQ(EdgeTexts(whole), EdgeTexts(chain));
}

// A graph within the limit is drawn whole; above it, the part around the
// entity asked for, or the first entity, with a note naming both sizes.
TEST(GoalGraph, ALargeGraphIsSummedUpAroundTheSelectedEntity)
{
    const CGoalGraph small = Graph(GoalChainText(40));
    const CGraphSummary whole = CGraphSummary::Of(small, 7);
    EXPECT_FALSE(whole.IsPartial());
    EXPECT_EQ(whole.GetNote(), "");
    EXPECT_EQ(EdgeTexts(whole.GetGraph()), EdgeTexts(small));

    const CGoalGraph large = Graph(GoalChainText(3000));
    struct
    {
        std::optional<std::size_t> m_nEntity;
        std::size_t m_nCentre;
    } const aCases[] = {{std::nullopt, 1}, {2000, 2000}, {0, 1} /* worldspawn has no node */};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_nCentre);
        const CGraphSummary summary = CGraphSummary::Of(large, c.m_nEntity);
        EXPECT_TRUE(summary.IsPartial());
        EXPECT_EQ(summary.GetCentreEntity(), c.m_nCentre);
        const CGoalGraph& part = summary.GetGraph();
        EXPECT_LE(part.GetNodes().size() + part.GetEdges().size(), CGraphSummary::kMaxElements);
        EXPECT_GT(part.GetNodes().size() + part.GetEdges().size(), CGraphSummary::kMaxElements - 2);
        EXPECT_TRUE(part.FindEntityNode(c.m_nCentre));
        const std::string strGoal = std::to_string(c.m_nCentre);
        EXPECT_EQ(summary.GetNote(), "The goal graph has 3000 nodes and 2999 edges, more than can be laid out at "
                                     "once (2500): drawn are the " +
                                         std::to_string(part.GetNodes().size()) + " nodes nearest entity " + strGoal +
                                         " (goal " + strGoal + ", step " + strGoal + ").");
    }
}

// A node's label carries a netname up to a line's length: a box is sized
// to its label, whatever the netname holds.
TEST(GoalGraph, ALongNetnameIsShortenedInTheLabel)
{
    const std::string strName(5000, 'x');
    const CGoalGraph graph = Graph("{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" "
                                   "\"3\"\n\"netname\" \"" +
                                   strName + "\"\n}\n");
    ASSERT_EQ(graph.GetNodes().size(), 1u);
    EXPECT_EQ(graph.GetNodes()[0].m_strLabel, "3\n" + std::string(80, 'x') + "...");
}
