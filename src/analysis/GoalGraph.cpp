// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/GoalGraph.h"

#include "analysis/TfReferences.h"
#include "catalogue/Catalogue.h"
#include "model/EntityLabel.h"
#include "model/EntityList.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <utility>

namespace
{
// Turns a map's entities into a graph of nodes and labelled edges, and cuts a bounded
// neighbourhood out of such a graph. Build hands the entities to a builder in list order: Add
// makes nodes at once but only notes references and group memberships, and Finish draws the edges
// when every number's holder is known. Nodes are named by their position in the node list, so
// building only ever appends to it. Around works on a finished graph and returns a copy with
// positions of its own.
int NodeKindOfSheet(ESheetKind nSheet)
{
    switch (nSheet)
    {
    case SHEET_GOAL:
        return NODE_GOAL;
    case SHEET_TIMER:
        return NODE_TIMER;
    case SHEET_GOALITEM:
        return NODE_ITEM;
    case SHEET_TEAMSPAWN:
        return NODE_SPAWN;
    case SHEET_DETECTION:
        return NODE_DETECT;
    default:
        return -1;
    }
}

int GroupNodeKind(int nTarget)
{
    switch (nTarget)
    {
    case TARGET_GOALGROUP:
        return NODE_GOALGROUP;
    case TARGET_ITEMGROUP:
        return NODE_ITEMGROUP;
    default:
        return NODE_SPAWNGROUP;
    }
}

bool IsGroup(int nTarget)
{
    return nTarget == TARGET_GOALGROUP || nTarget == TARGET_ITEMGROUP || nTarget == TARGET_SPAWNGROUP;
}

// A missing field and a field of 0 both give 0, which is why zero stands for "no number"
// throughout the builder.
long long NumberOf(const CEntity& entity, std::string_view strKey)
{
    const CField* pField = entity.LookupField(strKey);
    return pField ? ReadFieldNumber(pField->m_strValue).m_nValue : 0;
}

// A node's box is sized to its label: a netname is drawn up to a line's length.
std::string ShortName(std::string_view strName)
{
    // A name of exactly 80 bytes is kept whole; one of 81 becomes its first 80 and three dots.
    constexpr std::size_t kMaxName = 80;
    return strName.size() <= kMaxName ? std::string(strName) : std::string(strName.substr(0, kMaxName)) + "...";
}

} // namespace

CGoalGraph CGoalGraph::Build(const CEntityList& list)
{
    CBuilder builder;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        builder.Add(i, list.GetAt(i));
    return builder.Finish();
}

// Finds the group's node or makes it. bMissing counts only when the node is made: Add passes false
// and runs before Finish, so a group with a member is never shown as missing.
std::size_t CGoalGraph::CBuilder::GroupNode(int nTarget, long long nNumber, bool bMissing)
{
    // The kind is part of the key, so goal 5 and goal group 5 are different nodes.
    auto it = m_mapTargets.find({nTarget, nNumber});
    if (it != m_mapTargets.end())
        return it->second;
    CGraphNode node;
    node.m_nKind = GroupNodeKind(nTarget);
    node.m_nNumber = nNumber;
    node.m_bMissing = bMissing;
    node.m_strLabel = std::string(TargetKindName(nTarget)) + " " + std::to_string(nNumber);
    if (bMissing)
        node.m_strLabel += "\n(missing)";
    m_graph.m_aNodes.push_back(std::move(node));
    m_mapTargets.emplace(std::make_pair(nTarget, nNumber), m_graph.m_aNodes.size() - 1);
    return m_graph.m_aNodes.size() - 1;
}

void CGoalGraph::CBuilder::Add(std::size_t nIndex, const CEntity& entity)
{
    if (entity.m_bDeleted || entity.m_bCommented)
        return;
    const ESheetKind nSheet = GetSheetKind(entity.GetClassname());
    const int nKind = NodeKindOfSheet(nSheet);
    if (nKind < 0)
        return;
    const std::size_t nRefsBefore = m_aRefs.size();
    // The node is the next one, made below unless the entity gives nothing.
    const std::size_t nNode = m_graph.m_aNodes.size();
    for (const CTfReference& ref : TfReferences())
    {
        if (!IsOnSheet(ref.m_nOn, nSheet))
            continue;
        // The reference is stored under a node that does not exist yet. That holds because an
        // entity with a reference never takes the early return below. The pointer into the table
        // is used again in Finish, so the table must stay in place until then.
        if (const long long nNumber = NumberOf(entity, ref.m_strKey))
            m_aRefs.push_back({nNode, &ref, nNumber});
    }
    // A detection entity's own numbers are not read, so only a reference can earn it a node.
    const bool bNumbered = nSheet != SHEET_DETECTION;
    const long long nNumber = bNumbered ? NumberOf(entity, "goal_no") : 0;
    const long long nGroup = bNumbered ? NumberOf(entity, "group_no") : 0;
    if (nNumber == 0 && nGroup == 0 && m_aRefs.size() == nRefsBefore)
        return;
    CGraphNode node;
    node.m_nKind = nKind;
    node.m_nEntity = nIndex;
    node.m_nNumber = nNumber;
    node.m_strLabel = nNumber ? std::to_string(nNumber) : ShortName(entity.GetClassname());
    // The second line tells the entity apart as the tree does.
    const CEntityLabel label = CEntityLabel::Of(entity);
    if (!entity.GetNetname().empty())
        node.m_strLabel += "\n" + ShortName(entity.GetNetname());
    else if (!label.m_strDetail.empty())
        node.m_strLabel += "\n" + label.m_strDetail;
    // This must come before GroupNode, which may append a node itself and would then take the
    // position promised to nNode.
    m_graph.m_aNodes.push_back(std::move(node));
    // emplace keeps the first holder: when two goals have number 5, both get nodes but references
    // to 5 lead to the earlier one.
    if (nNumber != 0)
        m_mapTargets.emplace(std::make_pair(NumberedKind(nSheet, false), nNumber), nNode);
    if (nGroup != 0)
        m_aMembers.emplace_back(GroupNode(NumberedKind(nSheet, true), nGroup, false), nNode);
}

CGoalGraph CGoalGraph::CBuilder::Finish()
{
    for (const auto& [nGroupNode, nMember] : m_aMembers)
        m_graph.m_aEdges.push_back(CGraphEdge{nGroupNode, nMember, std::string(), "group_no"});
    for (const CReferenceAt& ref : m_aRefs)
    {
        std::size_t nTo;
        // Add has seen every entity by now, so a reference to a number held further down the list
        // is found as well.
        auto it = m_mapTargets.find({ref.m_pRef->m_nTarget, ref.m_nNumber});
        if (it != m_mapTargets.end())
            nTo = it->second;
        else if (IsGroup(ref.m_pRef->m_nTarget))
            nTo = GroupNode(ref.m_pRef->m_nTarget, ref.m_nNumber, true);
        else
        {
            CGraphNode node;
            node.m_nKind = ref.m_pRef->m_nTarget == TARGET_ITEM    ? NODE_ITEM
                           : ref.m_pRef->m_nTarget == TARGET_SPAWN ? NODE_SPAWN
                                                                   : NODE_GOAL;
            node.m_nNumber = ref.m_nNumber;
            node.m_bMissing = true;
            node.m_strLabel = std::to_string(ref.m_nNumber) + "\n(missing " +
                              std::string(TargetKindName(ref.m_pRef->m_nTarget)) + ")";
            m_graph.m_aNodes.push_back(std::move(node));
            nTo = m_graph.m_aNodes.size() - 1;
            // Entering the missing node lets later references share it: two fields naming an
            // absent goal 7 give one node and two edges.
            m_mapTargets.emplace(std::make_pair(ref.m_pRef->m_nTarget, ref.m_nNumber), nTo);
        }
        m_graph.m_aEdges.push_back(
            CGraphEdge{ref.m_nNode, nTo, std::string(ref.m_pRef->m_strLabel), std::string(ref.m_pRef->m_strKey)});
    }
    m_mapTargets.clear();
    m_aMembers.clear();
    m_aRefs.clear();
    // Returning a member would copy it; the move leaves the builder without its graph.
    return std::move(m_graph);
}

// Group and missing nodes have no entity and an empty optional equals no number, so they are never
// returned.
std::optional<std::size_t> CGoalGraph::FindEntityNode(std::size_t nEntity) const
{
    for (std::size_t i = 0; i < m_aNodes.size(); ++i)
    {
        if (m_aNodes[i].m_nEntity == nEntity)
            return i;
    }
    return std::nullopt;
}

// Walks breadth first from the centre to choose nodes, then copies them and the edges between
// them. A centre outside the graph gives an empty one.
CGoalGraph CGoalGraph::Around(std::size_t nCentre, std::size_t nMaxElements) const
{
    constexpr std::size_t kOut = std::numeric_limits<std::size_t>::max();
    std::vector<std::vector<std::size_t>> aIncident(m_aNodes.size()); // edge indices
    for (std::size_t i = 0; i < m_aEdges.size(); ++i)
    {
        aIncident[m_aEdges[i].m_nFrom].push_back(i);
        // An edge from a node to itself is listed once, so that it is also counted once.
        if (m_aEdges[i].m_nTo != m_aEdges[i].m_nFrom)
            aIncident[m_aEdges[i].m_nTo].push_back(i);
    }
    auto Other = [this](std::size_t nEdge, std::size_t nNode) {
        return m_aEdges[nEdge].m_nFrom == nNode ? m_aEdges[nEdge].m_nTo : m_aEdges[nEdge].m_nFrom;
    };
    std::vector<bool> aSeen(m_aNodes.size(), false), aTaken(m_aNodes.size(), false);
    std::deque<std::size_t> aQueue;
    std::size_t nElements = 0;
    if (nCentre < m_aNodes.size())
    {
        aQueue.push_back(nCentre);
        aSeen[nCentre] = true;
    }
    while (!aQueue.empty())
    {
        const std::size_t nNode = aQueue.front();
        aQueue.pop_front();
        std::size_t nNewEdges = 0;
        // Counts the edges this node would complete: those to itself and to nodes already taken.
        // An edge to a node not yet taken is counted when that one's turn comes.
        for (std::size_t nEdge : aIncident[nNode])
            nNewEdges += Other(nEdge, nNode) == nNode || aTaken[Other(nEdge, nNode)] ? 1 : 0;
        // With a limit of 5 and a centre that has three neighbours of one edge each, the total
        // goes 1, 3, 5 and the third neighbour would make 7. Stopping here, rather than trying
        // smaller nodes further on, keeps the choice in order of distance.
        if (nElements > 0 && nElements + 1 + nNewEdges > nMaxElements)
            break;
        aTaken[nNode] = true;
        nElements += 1 + nNewEdges;
        for (std::size_t nEdge : aIncident[nNode])
        {
            const std::size_t nNext = Other(nEdge, nNode);
            if (!aSeen[nNext])
            {
                // Marked when queued, not when taken, so a node reached by several edges is queued
                // once.
                aSeen[nNext] = true;
                aQueue.push_back(nNext);
            }
        }
    }

    CGoalGraph part;
    std::vector<std::size_t> aNewIndex(m_aNodes.size(), kOut);
    for (std::size_t i = 0; i < m_aNodes.size(); ++i)
    {
        if (!aTaken[i])
            continue;
        aNewIndex[i] = part.m_aNodes.size();
        CGraphNode node = m_aNodes[i];
        // This counts edges, not nodes: two edges to the same left-out neighbour give "+2 not
        // drawn".
        const auto nLeftOut = std::count_if(aIncident[i].begin(), aIncident[i].end(),
                                            [&](std::size_t nEdge) { return !aTaken[Other(nEdge, i)]; });
        if (nLeftOut > 0)
            node.m_strLabel += "\n+" + std::to_string(nLeftOut) + " not drawn";
        part.m_aNodes.push_back(std::move(node));
    }
    for (const CGraphEdge& edge : m_aEdges)
    {
        if (aTaken[edge.m_nFrom] && aTaken[edge.m_nTo])
            part.m_aEdges.push_back(
                CGraphEdge{aNewIndex[edge.m_nFrom], aNewIndex[edge.m_nTo], edge.m_strLabel, edge.m_strKey});
    }
    return part;
}
