// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphSummary.h"

#include <iterator>
#include <string_view>

// Picks what is drawn of a goal graph and words the note that goes with a cut. Nodes and edges are
// counted together, so 1000 nodes with 1500 edges still pass whole, with no note and no centre
// entity. A larger graph is cut around a centre node, and the note gives the full counts, the
// nodes kept and the centre's name.
CGraphSummary CGraphSummary::Of(const CGoalGraph& graph, std::optional<std::size_t> nEntity)
{
    CGraphSummary summary;
    const std::size_t nElements = graph.GetNodes().size() + graph.GetEdges().size();
    if (nElements <= kMaxElements)
    {
        summary.m_graph = graph;
        return summary;
    }
    std::optional<std::size_t> nCentre = nEntity ? graph.FindEntityNode(*nEntity) : std::nullopt;
    // Runs only when no entity was asked for or it has no node. The optional is tested for
    // presence, so a centre at index 0 ends the search too; with no entity node at all, node 0
    // serves.
    for (std::size_t i = 0; !nCentre && i < graph.GetNodes().size(); ++i)
    {
        if (graph.GetNodes()[i].m_nEntity)
            nCentre = i;
    }
    const CGraphNode& centre = graph.GetNodes()[nCentre.value_or(0)];
    summary.m_graph = graph.Around(nCentre.value_or(0), kMaxElements);
    summary.m_bPartial = true;
    summary.m_nCentreEntity = centre.m_nEntity;
    // "entity 12 (goal 5, step 5)": the label's first line is the number or the classname.
    static constexpr std::string_view kKinds[] = {"goal",       "timer",      "goal item",   "spawn point",
                                                  "goal group", "item group", "spawn group", "detection entity"};
    const std::string_view strLabel = centre.m_strLabel;
    const std::size_t nLine = strLabel.find('\n');
    // A kind outside the table adds no word.
    std::string strName = centre.m_nKind >= 0 && centre.m_nKind < static_cast<int>(std::size(kKinds))
                              ? std::string(kKinds[centre.m_nKind]) + " "
                              : std::string();
    strName += strLabel.substr(0, nLine);
    if (nLine != std::string_view::npos)
        strName += ", " + std::string(strLabel.substr(nLine + 1));
    if (centre.m_nEntity)
        strName = "entity " + std::to_string(*centre.m_nEntity) + " (" + strName + ")";
    summary.m_strNote = "The goal graph has " + std::to_string(graph.GetNodes().size()) + " nodes and " +
                        std::to_string(graph.GetEdges().size()) + " edges, more than can be laid out at once (" +
                        std::to_string(kMaxElements) + "): drawn are the " +
                        std::to_string(summary.m_graph.GetNodes().size()) + " nodes nearest " + strName + ".";
    return summary;
}
