// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/GoalGraph.h"

#include <cstddef>
#include <optional>
#include <string>

// What is drawn of a goal graph: the whole graph, or, when it is larger
// than a layout does in about a second, the part around one goal, with a
// note that says so. Layout time grows much faster than the graph: the
// limit keeps every layout short, whatever the map holds.
class CGraphSummary
{
public:
    // Nodes and edges laid out at most; bench/GraphBench.cpp measures where
    // a layout passes a second (BENCHMARKS.md).
    static constexpr std::size_t kMaxElements = 2500;

    // The whole graph when it is small enough; otherwise the part nearest
    // the node of entity nEntity, or of the first entity that has one.
    static CGraphSummary Of(const CGoalGraph& graph, std::optional<std::size_t> nEntity);

    const CGoalGraph& GetGraph() const { return m_graph; }
    bool IsPartial() const { return m_bPartial; }
    // Empty for the whole graph.
    const std::string& GetNote() const { return m_strNote; }
    // The entity the part was drawn around.
    std::optional<std::size_t> GetCentreEntity() const { return m_nCentreEntity; }

private:
    CGoalGraph m_graph;
    bool m_bPartial = false;
    std::string m_strNote;
    std::optional<std::size_t> m_nCentreEntity;
};
