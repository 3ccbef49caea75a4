// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CEntity;
class CEntityList;
struct CTfReference;

enum : int
{
    NODE_GOAL = 0,
    NODE_TIMER = 1,
    NODE_ITEM = 2,
    NODE_SPAWN = 3,
    NODE_GOALGROUP = 4,
    NODE_ITEMGROUP = 5,
    NODE_SPAWNGROUP = 6,
    NODE_DETECT = 7, // drawn only when it queries the status of items
};

struct CGraphNode
{
    int m_nKind = NODE_GOAL;
    std::optional<std::size_t> m_nEntity; // none for groups and missing numbers
    long long m_nNumber = 0; // goal_no or group_no; 0 when none
    std::string m_strLabel; // number and netname, one line each
    bool m_bMissing = false; // named by a reference, held by no entity
    bool operator==(const CGraphNode&) const = default;
};

struct CGraphEdge
{
    std::size_t m_nFrom = 0;
    std::size_t m_nTo = 0;
    std::string m_strLabel; // "activates", ...; empty for group membership
    std::string m_strKey; // the field that makes it; "group_no" for membership
    bool operator==(const CGraphEdge&) const = default;
};

// The TeamFortress goal logic of a map as a graph: goals, timers, goal
// items and spawn points that carry a number or a reference, the groups
// they form, and one edge per reference field (with an edge from each
// group to its members). A number no entity holds becomes a missing node,
// so a broken reference still shows where it points.
class CGoalGraph
{
public:
    class CBuilder;
    static CGoalGraph Build(const CEntityList& list);
    bool operator==(const CGoalGraph&) const = default;

    const std::vector<CGraphNode>& GetNodes() const { return m_aNodes; }
    const std::vector<CGraphEdge>& GetEdges() const { return m_aEdges; }
    std::optional<std::size_t> FindEntityNode(std::size_t nEntity) const;

    // The part of the graph nearest node nCentre: nodes taken in order of
    // their distance from it along edges either way, as long as the nodes
    // and the edges between them number at most nMaxElements (the centre is
    // always taken). Nodes and edges keep their order; a node with edges to
    // nodes left out says how many in its label.
    CGoalGraph Around(std::size_t nCentre, std::size_t nMaxElements) const;

private:
    std::vector<CGraphNode> m_aNodes;
    std::vector<CGraphEdge> m_aEdges;
};

// The graph made of entities handed over one by one in file order, each
// let go once added: what is kept of one is its node and its references.
class CGoalGraph::CBuilder
{
public:
    void Add(std::size_t nIndex, const CEntity& entity);
    CGoalGraph Finish();

private:
    struct CReferenceAt
    {
        std::size_t m_nNode;
        const CTfReference* m_pRef;
        long long m_nNumber;
    };
    std::size_t GroupNode(int nTarget, long long nNumber, bool bMissing);

    CGoalGraph m_graph;
    // Who holds each number; a group node is made once per group.
    std::map<std::pair<int, long long>, std::size_t> m_mapTargets;
    std::vector<std::pair<std::size_t, std::size_t>> m_aMembers; // group node, member node
    std::vector<CReferenceAt> m_aRefs;
};
