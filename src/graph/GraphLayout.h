// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/GoalGraph.h"

#include <string>
#include <string_view>
#include <vector>

struct CLayoutPoint
{
    double m_x = 0;
    double m_y = 0;
};

// A node's box, centre and size, in points with y growing downwards.
struct CLayoutNode
{
    CLayoutPoint m_ptCentre;
    double m_dWidth = 0;
    double m_dHeight = 0;
};

// An edge as cubic Bezier pieces: start point, then three points per piece;
// the arrow head runs from the last point to m_ptArrow when m_bArrow.
struct CLayoutEdge
{
    std::vector<CLayoutPoint> m_aPoints;
    bool m_bArrow = false;
    CLayoutPoint m_ptArrow;
    bool m_bLabel = false;
    CLayoutPoint m_ptLabel;
};

// The goal graph laid out by Graphviz's dot (layered, references
// running top to bottom), and written out in any format Graphviz renders.
class CGraphLayout
{
public:
    // Lays the graph out; throws std::runtime_error when Graphviz fails.
    static CGraphLayout Compute(const CGoalGraph& graph);

    // The graph rendered as "svg", "png", "dot", ...; throws
    // std::runtime_error with the reason when Graphviz cannot render it.
    static std::string Render(const CGoalGraph& graph, std::string_view strFormat);

    // The Graphviz shape drawn for a node kind ("box", "ellipse", ...).
    static std::string_view ShapeOf(int nKind);

    const std::vector<CLayoutNode>& GetNodes() const { return m_aNodes; }
    const std::vector<CLayoutEdge>& GetEdges() const { return m_aEdges; }
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }

private:
    std::vector<CLayoutNode> m_aNodes;
    std::vector<CLayoutEdge> m_aEdges;
    double m_dWidth = 0;
    double m_dHeight = 0;
};

// The Graphviz libraries opened when a graph is first laid out, by name;
// for tests, which name a missing one. An empty name is the default's.
void SetGraphvizLibraries(std::string strGvc, std::string strCgraph);
