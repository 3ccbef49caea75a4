// SPDX-License-Identifier: GPL-3.0-or-later
// The goal graph of small TeamFortress maps: which entities become nodes,
// the groups they form and one labelled edge per reference.

#include "CoreTestSupport.h"

#include "analysis/GoalGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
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

TEST(GoalGraph, MissingGroupsAndTheDetectionEntitysStatusQueries)
{
    const CGoalGraph graph = Graph("{\n\"classname\" \"info_tfdetect\"\n\"display_item_status1\" \"3\"\n}\n"
                                   "{\n\"classname\" \"item_tfgoal\"\n\"goal_no\" \"3\"\n}\n"
                                   "{\n\"classname\" \"info_tfgoal\"\n\"activate_group_no\" \"4\"\n"
                                   "\"if_group_is_active\" \"4\"\n}\n");
    ASSERT_EQ(graph.GetNodes().size(), 4u);
    EXPECT_EQ(graph.GetNodes()[0].m_nKind, NODE_DETECT);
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
