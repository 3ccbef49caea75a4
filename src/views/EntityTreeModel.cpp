// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/EntityTreeModel.h"

#include <QColor>

#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "model/EntityLabel.h"
#include "model/EntityList.h"
#include "views/TreeIcons.h"

#include <QFont>

#include <algorithm>
#include <unordered_map>

namespace
{
// Shows an entity list as a two-level tree: one group per classname, with the entities of that
// class below it, ordered by label. Nodes are owned here and travel inside the model indexes as
// raw pointers, while entity names are read from the list when asked for. Rebuild fits the whole
// tree to a list inside one model reset; single nodes are inserted and removed with row signals.
// Row numbers are brought up to date only when RowOf needs them. Caret, anchor and kept selection
// also point at nodes, so whatever frees a node must clear them first.
unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Items are ordered ignoring the case of the letters, so "Light" and
// "light" sit side by side.
int CompareNoCase(std::string_view a, std::string_view b)
{
    // The shared length is compared first, then the shorter text wins: "light" and "Light_flame"
    // agree over five letters, so "light" goes first.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        // Compared as unsigned bytes, so that values from 128 up sort after the ASCII ones
        // whatever the sign of char.
        const unsigned char ca = FoldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
} // namespace

CEntityTreeModel::CEntityTreeModel(QObject* pParent) : QAbstractItemModel(pParent) {}

CEntityTreeModel::~CEntityTreeModel()
{
    // Frees the nodes without the reset signals that Clear sends, which have no place in a
    // destructor.
    DeleteTree();
}

// --- QAbstractItemModel ------------------------------------------------------

QModelIndex CEntityTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    if (nColumn != 0 || nRow < 0)
        return QModelIndex();
    if (!parent.isValid())
    {
        if (nRow >= static_cast<int>(m_aGroups.size()))
            return QModelIndex();
        // The node itself is stored in the index, so NodeFromIndex needs no search. An index kept
        // past its node's deletion must not be used.
        return createIndex(nRow, 0, m_aGroups[static_cast<std::size_t>(nRow)]);
    }
    const CNode* pParent = NodeFromIndex(parent);
    // Only groups have children, so asking below an entity item gives an invalid index.
    if (!pParent || !pParent->IsGroup() || nRow >= static_cast<int>(pParent->m_aChildren.size()))
        return QModelIndex();
    return createIndex(nRow, 0, pParent->m_aChildren[static_cast<std::size_t>(nRow)]);
}

QModelIndex CEntityTreeModel::parent(const QModelIndex& child) const
{
    const CNode* pNode = NodeFromIndex(child);
    if (!pNode || !pNode->m_pParent)
        return QModelIndex();
    return IndexFromNode(pNode->m_pParent);
}

int CEntityTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_aGroups.size());
    const CNode* pNode = NodeFromIndex(parent);
    return pNode ? static_cast<int>(pNode->m_aChildren.size()) : 0;
}

int CEntityTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool CEntityTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant CEntityTreeModel::data(const QModelIndex& index, int nRole) const
{
    const CNode* pNode = NodeFromIndex(index);
    if (!pNode)
        return QVariant();
    switch (nRole)
    {
    // A count of zero or more is shown after the name of the group; a negative one means there is
    // no count to show.
    case Qt::DisplayRole:
        // However long the name, the row lays out a few thousand characters of it.
        if (pNode->IsGroup() && pNode->m_nShown >= 0)
            return QStringLiteral("%1 (%2)").arg(CLongValue::Shown(pNode->m_strText)).arg(pNode->m_nShown);
        return CLongValue::Shown(GetLabel(pNode));
    case Qt::EditRole:
        // A name too long to show whole is edited on the sheet, never from its beginning here.
        return CLongValue::IsLong(static_cast<qsizetype>(GetLabel(pNode).size())) ? QVariant()
                                                                                  : ToQString(GetLabel(pNode));
    case Qt::DecorationRole:
        return CTreeIcons::GetIcon(pNode->m_nImage);
    case kDetailRole:
        if (const CEntity* pEntity = EntityOf(pNode))
            return ToQString(CEntityLabel::Of(*pEntity).m_strDetail);
        return QVariant();
    case Qt::ToolTipRole:
        // The number the command line lists and selects by.
        if (!pNode->IsGroup())
            return QStringLiteral("Entity %1").arg(pNode->GetEntityIndex());
        return QVariant();
    case Qt::FontRole:
        if (pNode->IsGroup())
        {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (pNode->m_bOutsideFilter)
        {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (pNode->m_bOutsideFilter)
            return QColor(Qt::gray);
        return QVariant();
    default:
        return QVariant();
    }
}

bool CEntityTreeModel::setData(const QModelIndex& index, const QVariant& value, int nRole)
{
    const CNode* pNode = NodeFromIndex(index);
    // Groups are refused here as well as in flags, since setData can be called without the view's
    // checks.
    if (nRole != Qt::EditRole || !pNode || pNode->IsGroup())
        return false;
    // The label is produced from the entity, so the model keeps nothing.
    emit labelEdited(pNode->GetEntityIndex(), value.toString());
    // No dataChanged is sent: the new text appears once the receiver of labelEdited has changed
    // the entity and EntityChanged is called.
    return true;
}

Qt::ItemFlags CEntityTreeModel::flags(const QModelIndex& index) const
{
    const CNode* pNode = NodeFromIndex(index);
    if (!pNode)
        return Qt::NoItemFlags;
    if (pNode->IsGroup())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Asked for every row a layout walks: answered from the item alone.
    if (pNode->m_bLongLabel)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

CEntityTreeModel::CNode* CEntityTreeModel::NodeFromIndex(const QModelIndex& index) const
{
    // An index of another model, such as a proxy, carries a pointer that is not one of these
    // nodes.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<CNode*>(index.internalPointer());
}

QModelIndex CEntityTreeModel::IndexFromNode(const CNode* pNode) const
{
    if (!pNode)
        return QModelIndex();
    return createIndex(RowOf(pNode), 0, const_cast<CNode*>(pNode));
}

const CEntity* CEntityTreeModel::EntityOf(const CNode* pNode) const
{
    const std::size_t nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    // The bounds check matters between a change of the list and the next Rebuild, when an item may
    // still hold an index past the end.
    if (pNode->IsGroup() || !m_pList || nIndex >= m_pList->GetCount())
        return nullptr;
    return &m_pList->GetAt(nIndex);
}

std::string_view CEntityTreeModel::GetLabel(const CNode* pNode) const
{
    // A view and not a copy: it points into the group's own text and must not outlive the node.
    if (pNode->IsGroup())
        return pNode->m_strText;
    const std::size_t nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    if (!m_pList || nIndex >= m_pList->GetCount())
        return std::string_view();
    return CEntityLabel::NameOf(m_pList->GetAt(nIndex));
}

// --- rows and order ----------------------------------------------------------

void CEntityTreeModel::Renumber(const std::vector<CNode*>& aNodes, std::size_t& nDirtyFrom) const
{
    // Rows before nDirtyFrom are right; those from it on may be stale. With five children and one
    // inserted at 2, the mark drops to 2; the next RowOf writes rows 2 to 5 and sets the mark to
    // 6, the new size.
    for (std::size_t i = nDirtyFrom; i < aNodes.size(); ++i)
        aNodes[i]->m_nRow = static_cast<int>(i);
    nDirtyFrom = aNodes.size();
}

int CEntityTreeModel::RowOf(const CNode* pNode) const
{
    if (pNode->m_pParent)
    {
        // Any number of inserts and removals only lower the mark, so a run of them costs one
        // renumbering, at the first row asked for afterwards. Code that changes a sibling list
        // must lower its mark, or this returns old rows.
        if (pNode->m_pParent->m_nDirtyFrom < pNode->m_pParent->m_aChildren.size())
            Renumber(pNode->m_pParent->m_aChildren, pNode->m_pParent->m_nDirtyFrom);
    }
    else if (m_nGroupsDirtyFrom < m_aGroups.size())
    {
        Renumber(m_aGroups, m_nGroupsDirtyFrom);
    }
    return pNode->m_nRow;
}

std::string_view CEntityTreeModel::SortText(const CNode* pNode) const
{
    return GetLabel(pNode);
}

bool CEntityTreeModel::Less(const CNode* pA, const CNode* pB) const
{
    const int nOrder = CompareNoCase(SortText(pA), SortText(pB));
    // Entities of one label keep their file order, so one brought back by
    // Undo returns to its place among them.
    if (nOrder == 0 && pA->m_pParent && pB->m_pParent)
        return pA->m_nData < pB->m_nData;
    return nOrder < 0;
}

std::vector<CEntityTreeModel::CNode*> CEntityTreeModel::SortNewItems(std::vector<CLabelled>& aLabelled)
{
    // The items were made in file order, so a stable sort by label alone
    // gives the order of Less. Labels that are one text (the group's) are
    // equal without a byte read, so a group whose items share it, as most
    // do, is found in order at once.
    const auto less = [](const CLabelled& a, const CLabelled& b) {
        if (a.m_strLabel.data() == b.m_strLabel.data() && a.m_strLabel.size() == b.m_strLabel.size())
            return false;
        return CompareNoCase(a.m_strLabel, b.m_strLabel) < 0;
    };
    if (!std::is_sorted(aLabelled.begin(), aLabelled.end(), less))
        std::stable_sort(aLabelled.begin(), aLabelled.end(), less);
    std::vector<CNode*> aNodes;
    aNodes.reserve(aLabelled.size());
    for (const CLabelled& labelled : aLabelled)
        aNodes.push_back(labelled.m_pNode);
    return aNodes;
}

std::size_t CEntityTreeModel::SortedPosition(const std::vector<CNode*>& aNodes, const CNode* pNew) const
{
    // After every item that does not sort after the new one.
    const auto it = std::upper_bound(aNodes.begin(), aNodes.end(), pNew,
                                     [this](const CNode* pA, const CNode* pB) { return Less(pA, pB); });
    return static_cast<std::size_t>(it - aNodes.begin());
}

CEntityTreeModel::CNode* CEntityTreeModel::NextSibling(const CNode* pNode) const
{
    const std::vector<CNode*>& aSiblings = pNode->m_pParent ? pNode->m_pParent->m_aChildren : m_aGroups;
    const std::size_t nRow = static_cast<std::size_t>(RowOf(pNode)) + 1;
    return nRow < aSiblings.size() ? aSiblings[nRow] : nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::PrevSibling(const CNode* pNode) const
{
    const std::vector<CNode*>& aSiblings = pNode->m_pParent ? pNode->m_pParent->m_aChildren : m_aGroups;
    const int nRow = RowOf(pNode);
    return nRow > 0 ? aSiblings[static_cast<std::size_t>(nRow - 1)] : nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::Next(const CNode* pNode) const
{
    if (!pNode)
        return nullptr;
    // Walks the tree from top to bottom: first into a group, then along its items, then up to the
    // next group. After the last entity of one group comes the next group itself, then that
    // group's first entity. Hidden items are visited too.
    if (!pNode->m_aChildren.empty())
        return pNode->m_aChildren.front();
    for (const CNode* p = pNode; p; p = p->m_pParent)
    {
        if (CNode* pSibling = NextSibling(p))
            return pSibling;
    }
    return nullptr;
}

// --- structure ---------------------------------------------------------------

CEntityTreeModel::CNode* CEntityTreeModel::FindGroup(std::string_view strClassname) const
{
    const auto it = m_mapGroups.find(strClassname);
    return it == m_mapGroups.end() ? nullptr : it->second;
}

CEntityTreeModel::CNode* CEntityTreeModel::FindEntityItem(const CNode* pGroup, int nIndex) const
{
    // Items that stand for the same entity are chained through m_pNextSameIndex, so the search
    // covers that short chain and not the group's children.
    for (CNode* p = FindAnyEntityItem(nIndex); p; p = p->m_pNextSameIndex)
    {
        if (p->m_pParent == pGroup)
            return p;
    }
    return nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::FindAnyEntityItem(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_aItemsByIndex.size())
        return nullptr;
    return m_aItemsByIndex[static_cast<std::size_t>(nIndex)];
}

void CEntityTreeModel::LinkIndex(CNode* pNode)
{
    const std::size_t nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    if (nIndex >= m_aItemsByIndex.size())
        m_aItemsByIndex.resize(nIndex + 1, nullptr);
    // The new item becomes the head of its entity's chain, so the latest linked is the one
    // FindAnyEntityItem returns.
    pNode->m_pNextSameIndex = m_aItemsByIndex[nIndex];
    m_aItemsByIndex[nIndex] = pNode;
}

void CEntityTreeModel::UnlinkIndex(CNode* pNode)
{
    const std::size_t nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    if (nIndex >= m_aItemsByIndex.size())
        return;
    // pp points at the link that leads to the node, either the table's slot or the previous item's
    // field, so taking out the head and taking out a later item are the same write. This must
    // happen before the node is deleted, or the chain would lead to freed memory.
    for (CNode** pp = &m_aItemsByIndex[nIndex]; *pp; pp = &(*pp)->m_pNextSameIndex)
    {
        if (*pp == pNode)
        {
            *pp = pNode->m_pNextSameIndex;
            break;
        }
    }
    pNode->m_pNextSameIndex = nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::InsertGroup(const std::string& strClassname, int nImage)
{
    CNode* pGroup = new CNode;
    pGroup->m_strText = strClassname;
    pGroup->m_nImage = nImage;
    const std::size_t nPos = SortedPosition(m_aGroups, pGroup);
    // With m_bBatch set no row signals are sent: Rebuild sets it inside a model reset, where they
    // must not occur. Otherwise the insertion has to lie between begin and end, as Qt requires.
    if (!m_bBatch)
        beginInsertRows(QModelIndex(), static_cast<int>(nPos), static_cast<int>(nPos));
    m_aGroups.insert(m_aGroups.begin() + static_cast<std::ptrdiff_t>(nPos), pGroup);
    m_nGroupsDirtyFrom = std::min(m_nGroupsDirtyFrom, nPos);
    m_mapGroups.emplace(strClassname, pGroup);
    if (!m_bBatch)
        endInsertRows();
    return pGroup;
}

CEntityTreeModel::CNode* CEntityTreeModel::InsertEntityItem(CNode* pGroup, int nIndex, int nImage)
{
    CNode* pNode = new CNode;
    // Set before the position is looked up, because Less falls back on file order only for nodes
    // that have a parent.
    pNode->m_pParent = pGroup;
    // One above the entity's index, so entity 0 is stored as 1. Less compares these numbers to
    // keep file order.
    pNode->m_nData = nIndex + 1;
    pNode->m_nImage = nImage;
    // Noted before the row is announced, since a view may ask for the item's flags as soon as it
    // knows of it.
    NoteLabel(pNode, GetLabel(pNode));
    const std::size_t nPos = SortedPosition(pGroup->m_aChildren, pNode);
    if (!m_bBatch)
        beginInsertRows(IndexFromNode(pGroup), static_cast<int>(nPos), static_cast<int>(nPos));
    pGroup->m_aChildren.insert(pGroup->m_aChildren.begin() + static_cast<std::ptrdiff_t>(nPos), pNode);
    pGroup->m_nDirtyFrom = std::min(pGroup->m_nDirtyFrom, nPos);
    LinkIndex(pNode);
    if (!m_bBatch)
        endInsertRows();
    return pNode;
}

CEntityTreeModel::CNode* CEntityTreeModel::CaretReplacement(const CNode* pNode) const
{
    // The next sibling is preferred, then the group. The previous sibling is reached only by a
    // group that is last in the tree, and the answer is null when that group is the only one.
    if (CNode* pNext = NextSibling(pNode))
        return pNext;
    if (pNode->m_pParent)
        return pNode->m_pParent;
    return PrevSibling(pNode);
}

void CEntityTreeModel::MoveCaretOff(CNode* pNode)
{
    // A caret on a child counts too, since removing a group takes its children along.
    if (!m_pCaret || (m_pCaret != pNode && m_pCaret->m_pParent != pNode))
        return;
    CNode* pNew = CaretReplacement(pNode);
    // Sent while the old caret node still exists and m_pCaret still points at it, so a receiver
    // can look at both. The new node may be null.
    emit caretMoving(pNew);
    m_pCaret = pNew;
}

void CEntityTreeModel::Forget(CNode* pNode)
{
    // Frees a node with all below it and clears what points at them. Taking the node out of its
    // sibling list is left to the caller.
    for (CNode* pChild : pNode->m_aChildren)
        Forget(pChild);
    pNode->m_aChildren.clear();
    m_setKeptSelection.erase(pNode);
    if (pNode->IsGroup())
    {
        const auto it = m_mapGroups.find(pNode->m_strText);
        // The entry is erased only if it leads to this very node: InsertGroup's emplace keeps an
        // older entry of the same name, and that one must stay.
        if (it != m_mapGroups.end() && it->second == pNode)
            m_mapGroups.erase(it);
    }
    else
    {
        UnlinkIndex(pNode);
    }
    if (m_pAnchor == pNode)
        m_pAnchor = nullptr;
    if (m_pCaret == pNode)
        m_pCaret = nullptr;
    delete pNode;
}

void CEntityTreeModel::RemoveNode(CNode* pNode)
{
    if (!pNode)
        return;
    // Comes first because finding the replacement needs the node still in its place among its
    // siblings.
    MoveCaretOff(pNode);
    CNode* pParent = pNode->m_pParent;
    std::vector<CNode*>& aSiblings = pParent ? pParent->m_aChildren : m_aGroups;
    // Read before the erase: RowOf works from the sibling list, which must still hold the node.
    const int nRow = RowOf(pNode);
    if (!m_bBatch)
        beginRemoveRows(pParent ? IndexFromNode(pParent) : QModelIndex(), nRow, nRow);
    aSiblings.erase(aSiblings.begin() + nRow);
    // Rows before the removed one stay right. Removing the last child sets the mark to the new
    // size, so nothing needs renumbering.
    if (pParent)
        pParent->m_nDirtyFrom = std::min(pParent->m_nDirtyFrom, static_cast<std::size_t>(nRow));
    else
        m_nGroupsDirtyFrom = std::min(m_nGroupsDirtyFrom, static_cast<std::size_t>(nRow));
    // The children go along with a group, but a group whose last item is removed stays in the tree
    // until it is removed itself or Rebuild drops it.
    Forget(pNode);
    if (!m_bBatch)
        endRemoveRows();
}

void CEntityTreeModel::DeleteTree()
{
    for (CNode* pGroup : m_aGroups)
    {
        // Nodes are freed directly and not through Forget, because every table that points at them
        // is cleared as a whole below.
        for (CNode* pChild : pGroup->m_aChildren)
            delete pChild;
        delete pGroup;
    }
    m_aGroups.clear();
    m_mapGroups.clear();
    m_aItemsByIndex.clear();
    m_nGroupsDirtyFrom = 0;
    m_setKeptSelection.clear();
    m_pAnchor = nullptr;
    m_pCaret = nullptr;
}

void CEntityTreeModel::Clear()
{
    beginResetModel();
    DeleteTree();
    endResetModel();
}

void CEntityTreeModel::SetImage(CNode* pNode, int nImage)
{
    if (!pNode || pNode->m_nImage == nImage)
        return;
    pNode->m_nImage = nImage;
    if (!m_bBatch)
    {
        const QModelIndex index = IndexFromNode(pNode);
        emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

bool CEntityTreeModel::EntityChanged(int nIndex)
{
    // False from this method means that updating the items in place is not enough and the caller
    // has to rebuild.
    const bool bKnown = m_pList && nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_pList->GetCount();
    // A live entity without an item is new to the tree: only a rebuild
    // places it.
    if (bKnown && !FindAnyEntityItem(nIndex) && !m_pList->GetAt(static_cast<std::size_t>(nIndex)).m_bDeleted)
        return false;
    // An entity may have more than one item, so the whole chain is refreshed.
    for (CNode* p = FindAnyEntityItem(nIndex); p; p = p->m_pNextSameIndex)
    {
        // The item stands under its old classname, and moving it to another group is Rebuild's
        // work.
        if (bKnown && p->m_pParent &&
            p->m_pParent->m_strText != m_pList->GetAt(static_cast<std::size_t>(nIndex)).GetClassname())
            return false;
        // The new label may have crossed the length limit, and flags() answers from what is noted
        // here.
        NoteLabel(p, GetLabel(p));
        const QModelIndex index = IndexFromNode(p);
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

void CEntityTreeModel::Rebuild(const CEntityList& list)
{
    // Sent while the old nodes, caret and selection are all still in place.
    emit rebuildStarting();
    // The reset empties the selection model: what stays is selected again.
    m_setKeptSelection.clear();
    if (m_pSelection)
    {
        // Kept as nodes and not as indexes, because rows change and the reset makes indexes
        // invalid. Nodes freed below are taken out of the set as they go.
        for (const QModelIndex& index : m_pSelection->selectedIndexes())
            m_setKeptSelection.insert(NodeFromIndex(index));
    }
    beginResetModel();
    m_bBatch = true;
    m_bCaretMoved = false;
    // Set before anything is sorted or merged, since Less reads the labels through m_pList.
    m_pList = &list;
    const std::size_t nCount = list.GetCount();

    // Entities gone from the list or deleted lose their items, then groups
    // left empty go. The caret ends where it would if the items were
    // deleted one after the other.
    std::vector<CNode*> aKeptGroups;
    aKeptGroups.reserve(m_aGroups.size());
    std::size_t nCaretGroupPos = 0;
    bool bCaretOnRemovedGroup = false;
    for (CNode* pGroup : m_aGroups)
    {
        // Survivors are gathered in a new vector, in their old order, so many removals cost one
        // pass and not a shift of the rest for each.
        std::vector<CNode*> aKept;
        aKept.reserve(pGroup->m_aChildren.size());
        bool bCaretRemoved = false;
        std::size_t nCaretPos = 0;
        for (CNode* pChild : pGroup->m_aChildren)
        {
            const std::size_t nIndex = static_cast<std::size_t>(pChild->GetEntityIndex());
            // An entity whose classname changed leaves its old group, so that
            // it is not shown twice once step 2 gives it its new one.
            if (nIndex < nCount && !list.GetAt(nIndex).m_bDeleted &&
                list.GetAt(nIndex).GetClassname() == pGroup->m_strText)
            {
                // Every picture from its entity as it is now: a map type
                // chosen since, or an Undo of a comment toggle, shows at
                // once. New items take theirs when they are made.
                pChild->m_nImage = CTreeIcons::GetEntityImage(list.GetAt(nIndex));
                NoteLabel(pChild, CEntityLabel::NameOf(list.GetAt(nIndex)));
                aKept.push_back(pChild);
                continue;
            }
            if (pChild == m_pCaret)
            {
                bCaretRemoved = true;
                // The place the next surviving sibling will take. With children A, B, C, D, the
                // caret on B, and B and C going, only A is kept so far, so the place is 1; the
                // survivors are A and D, and the caret lands on D.
                nCaretPos = aKept.size();
            }
            m_setKeptSelection.erase(pChild);
            // Must come before the delete, or the index table would go on pointing at the freed
            // node and the search for missing items below would meet it.
            UnlinkIndex(pChild);
            if (m_pAnchor == pChild)
                m_pAnchor = nullptr;
            delete pChild;
        }
        pGroup->m_aChildren = std::move(aKept);
        pGroup->m_nDirtyFrom = 0;
        if (bCaretRemoved)
        {
            // With no surviving sibling after it, the caret goes up to the group, which may itself
            // be removed just below. No caretMoving is sent here; m_bCaretMoved records the move.
            m_pCaret = nCaretPos < pGroup->m_aChildren.size() ? pGroup->m_aChildren[nCaretPos] : pGroup;
            m_bCaretMoved = true;
        }
        if (pGroup->m_aChildren.empty())
        {
            // True also when the caret was put on the group only a moment ago, because its last
            // items went.
            if (pGroup == m_pCaret)
            {
                bCaretOnRemovedGroup = true;
                // The same reckoning as for items: the number of groups kept so far is the place
                // of the next one to survive.
                nCaretGroupPos = aKeptGroups.size();
                m_pCaret = nullptr;
                m_bCaretMoved = true;
            }
            // The child list is empty by now, so this frees the group alone and removes its name
            // from the map.
            Forget(pGroup);
        }
        else
        {
            aKeptGroups.push_back(pGroup);
        }
    }
    m_aGroups = std::move(aKeptGroups);
    m_nGroupsDirtyFrom = 0;
    if (bCaretOnRemovedGroup)
    {
        // Chosen among the old groups, before new ones are merged in. It is the next group, else
        // the last one; with none left the caret stays null.
        if (nCaretGroupPos < m_aGroups.size())
            m_pCaret = m_aGroups[nCaretGroupPos];
        else if (!m_aGroups.empty())
            m_pCaret = m_aGroups.back();
    }

    // Every live entity without an item under its classname's group
    // gets one. New items are gathered and merged into place at the end:
    // the same order sorted insertion one at a time would give.
    std::vector<CNode*> aNewGroups;
    std::unordered_map<CNode*, std::vector<CLabelled>> mapNewChildren;
    // Grown once for the whole list, so LinkIndex need not enlarge it step by step.
    if (m_aItemsByIndex.size() < nCount)
        m_aItemsByIndex.resize(nCount, nullptr);
    // Neighbours in a file are often of one class: the last group is
    // compared before any name is hashed.
    CNode* pLastGroup = nullptr;
    // Points into mapNewChildren. It stays valid while more groups are added, because an
    // unordered_map does not move its elements when it grows.
    std::vector<CLabelled>* paLastNew = nullptr;
    for (std::size_t i = 0; i < nCount; ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (entity.m_bDeleted)
            continue;
        const std::string_view strClassname = entity.GetClassname().View();
        CNode* pGroup = pLastGroup && pLastGroup->m_strText == strClassname ? pLastGroup : FindGroup(strClassname);
        if (!pGroup)
        {
            pGroup = new CNode;
            pGroup->m_strText = strClassname;
            pGroup->m_nImage = CTreeIcons::GetGroupImage(entity.m_nGameCode);
            // Entered in the map at once, so that later entities of the class find the group,
            // although it joins m_aGroups only after the loop.
            m_mapGroups.emplace(pGroup->m_strText, pGroup);
            aNewGroups.push_back(pGroup);
        }
        if (pGroup != pLastGroup)
        {
            pLastGroup = pGroup;
            // Looked up again only when the group needs a new item, so that groups without any get
            // no entry in mapNewChildren.
            paLastNew = nullptr;
        }
        const int nIndex = static_cast<int>(i);
        // An item that survived the first pass already stands in its group and was refreshed
        // there.
        if (FindEntityItem(pGroup, nIndex))
            continue;
        CNode* pNode = new CNode;
        pNode->m_pParent = pGroup;
        pNode->m_nData = nIndex + 1;
        pNode->m_nImage = CTreeIcons::GetEntityImage(entity);
        LinkIndex(pNode);
        // Without a netname the label is the classname, which is the
        // group's own text: read there, not from each entity's.
        const std::string_view strLabel =
            entity.GetNetname().empty() ? std::string_view(pGroup->m_strText) : std::string_view(entity.GetNetname());
        NoteLabel(pNode, strLabel);
        if (!paLastNew)
            paLastNew = &mapNewChildren[pGroup];
        paLastNew->push_back({strLabel, pNode});
    }
    const auto less = [this](const CNode* pA, const CNode* pB) { return Less(pA, pB); };
    for (auto& [pGroup, aLabelled] : mapNewChildren)
    {
        std::vector<CNode*> aNew = SortNewItems(aLabelled);
        // Old groups left empty were removed above, so this one is new and its sorted items can be
        // taken as they are.
        if (pGroup->m_aChildren.empty())
        {
            pGroup->m_aChildren = std::move(aNew);
            pGroup->m_nDirtyFrom = 0;
            continue;
        }
        std::vector<CNode*> aMerged;
        aMerged.reserve(pGroup->m_aChildren.size() + aNew.size());
        // Joins two ordered runs in one pass. Kept items 3 and 9 of one label merged with a new
        // item 5 give 3, 5, 9, because Less falls back on file order.
        std::merge(pGroup->m_aChildren.begin(), pGroup->m_aChildren.end(), aNew.begin(), aNew.end(),
                   std::back_inserter(aMerged), less);
        pGroup->m_aChildren = std::move(aMerged);
        pGroup->m_nDirtyFrom = 0;
    }
    if (!aNewGroups.empty())
    {
        // New groups stand in the order their classes first appear in the file, and the stable
        // sort keeps that order for names that differ only in case.
        std::stable_sort(aNewGroups.begin(), aNewGroups.end(), less);
        std::vector<CNode*> aMerged;
        aMerged.reserve(m_aGroups.size() + aNewGroups.size());
        std::merge(m_aGroups.begin(), m_aGroups.end(), aNewGroups.begin(), aNewGroups.end(),
                   std::back_inserter(aMerged), less);
        m_aGroups = std::move(aMerged);
        m_nGroupsDirtyFrom = 0;
    }

    // A group's picture is its first entity's game.
    for (CNode* pGroup : m_aGroups)
    {
        if (!pGroup->m_aChildren.empty())
        {
            // Runs after the merges, when the front child is final. Its index is within the list,
            // since only such items were kept or made.
            const CEntity& first = list.GetAt(static_cast<std::size_t>(pGroup->m_aChildren.front()->GetEntityIndex()));
            pGroup->m_nImage = CTreeIcons::GetGroupImage(first.m_nGameCode);
        }
    }

    // Cleared before the reset ends, so that whatever reacts to it can change the tree with the
    // usual row signals.
    m_bBatch = false;
    endResetModel();
    // Only after endResetModel, because the reset itself clears the selection model.
    if (m_pSelection && !m_setKeptSelection.empty())
    {
        // In tree order, so that neighbours make one range.
        std::vector<const CNode*> aKept(m_setKeptSelection.begin(), m_setKeptSelection.end());
        SortInTreeOrder(aKept);
        m_pSelection->select(SelectionOf(aKept), QItemSelectionModel::Select);
    }
    m_setKeptSelection.clear();
    // Comes last, so that receivers find the tree, the caret and the selection in their final
    // state.
    emit rebuildFinished();
}

// --- multiple selection ------------------------------------------------------

void CEntityTreeModel::NoteLabel(CNode* pNode, std::string_view strLabel) const
{
    // Has to be called whenever a label is set or may have changed: flags() trusts this mark and
    // does not measure the text again.
    pNode->m_bLongLabel = CLongValue::IsLong(static_cast<qsizetype>(strLabel.size()));
}

void CEntityTreeModel::SortInTreeOrder(std::vector<const CNode*>& aNodes) const
{
    // A group stands before its first entity.
    const auto position = [this](const CNode* p) {
        // Sorts by the group's row, then by the row inside it. The group at row 2 gives (2, -1)
        // and its first entity (2, 0), so the group comes first.
        return p->m_pParent ? std::pair(RowOf(p->m_pParent), RowOf(p)) : std::pair(RowOf(p), -1);
    };
    std::sort(aNodes.begin(), aNodes.end(),
              [&position](const CNode* pA, const CNode* pB) { return position(pA) < position(pB); });
}

std::vector<CEntityTreeModel::CNode*> CEntityTreeModel::SelectedInOrder() const
{
    std::vector<const CNode*> aNodes;
    if (m_pSelection && m_pSelection->hasSelection())
    {
        const QModelIndexList aIndexes = m_pSelection->selectedIndexes();
        aNodes.reserve(static_cast<std::size_t>(aIndexes.size()));
        for (const QModelIndex& index : aIndexes)
        {
            if (const CNode* pNode = NodeFromIndex(index))
                aNodes.push_back(pNode);
        }
        SortInTreeOrder(aNodes);
        // std::unique drops only equal neighbours, so it depends on the sort before it.
        aNodes.erase(std::unique(aNodes.begin(), aNodes.end()), aNodes.end());
    }
    std::vector<CNode*> aSelected;
    aSelected.reserve(aNodes.size());
    for (const CNode* pNode : aNodes)
        aSelected.push_back(const_cast<CNode*>(pNode));
    return aSelected;
}

QItemSelection CEntityTreeModel::SelectionOf(const std::vector<const CNode*>& aNodes) const
{
    QItemSelection selection;
    std::size_t i = 0;
    while (i < aNodes.size())
    {
        // Items in tree order: a run of rows one after the other under one
        // parent is one range.
        const QModelIndex first = IndexFromNode(aNodes[i]);
        QModelIndex last = first;
        std::size_t j = i + 1;
        // Rows 1, 2, 3 and 5 of one group become two ranges, 1 to 3 and 5 to 5. Nodes not given in
        // tree order would still be selected, but in more ranges.
        for (; j < aNodes.size() && aNodes[j]->m_pParent == aNodes[i]->m_pParent; ++j)
        {
            const QModelIndex next = IndexFromNode(aNodes[j]);
            if (next.row() != last.row() + 1)
                break;
            last = next;
        }
        selection.select(first, last);
        i = j;
    }
    return selection;
}

bool CEntityTreeModel::IsSelected(const CNode* pNode) const
{
    return pNode && m_pSelection && m_pSelection->isSelected(IndexFromNode(pNode));
}

int CEntityTreeModel::GetSelectedCount() const
{
    // The model has one column, so each selected index is one node.
    return m_pSelection ? static_cast<int>(m_pSelection->selectedIndexes().size()) : 0;
}

void CEntityTreeModel::SetSelected(CNode* pNode, bool bSelected)
{
    // Nothing is sent to the selection model when the state is already as asked.
    if (!pNode || !m_pSelection || IsSelected(pNode) == bSelected)
        return;
    m_pSelection->select(IndexFromNode(pNode), bSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool CEntityTreeModel::HasSelectedChildren(const CNode* pGroup) const
{
    if (!m_pSelection || !m_pSelection->hasSelection())
        return false;
    return std::any_of(pGroup->m_aChildren.begin(), pGroup->m_aChildren.end(),
                       [this](const CNode* pChild) { return IsSelected(pChild); });
}

CEntityTreeModel::CNode* CEntityTreeModel::FirstSelected() const
{
    if (!m_pSelection || !m_pSelection->hasSelection())
        return nullptr;
    // Follows the tree and not the selection model's own list, which is not kept in tree order.
    for (CNode* p = First(); p; p = Next(p))
    {
        if (IsSelected(p))
            return p;
    }
    return nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::NextSelected(const CNode* pNode) const
{
    if (!pNode || !m_pSelection || !m_pSelection->hasSelection())
        return nullptr;
    for (CNode* p = Next(pNode); p; p = Next(p))
    {
        if (IsSelected(p))
            return p;
    }
    return nullptr;
}

CEntityTreeModel::CNode* CEntityTreeModel::LastSelected() const
{
    CNode* pLast = nullptr;
    // Goes through every selected node in tree order; the last one met is the answer.
    for (CNode* p = FirstSelected(); p; p = NextSelected(p))
        pLast = p;
    return pLast;
}

bool CEntityTreeModel::IsItemToProcess(const CNode* pNode) const
{
    if (!pNode)
        return false;
    // A group counts only when none of its children is selected; otherwise the selected children
    // are what is to be processed.
    return !pNode->IsGroup() || !HasSelectedChildren(pNode);
}

void CEntityTreeModel::ClearSelectionExcept(const CNode* pKeep)
{
    if (!m_pSelection || !m_pSelection->hasSelection())
        return;
    // Clearing and selecting in one call keeps the node selected throughout. A node that was not
    // selected before is not selected now either.
    if (IsSelected(pKeep))
        m_pSelection->select(IndexFromNode(pKeep), QItemSelectionModel::ClearAndSelect);
    else
        m_pSelection->clearSelection();
}

bool CEntityTreeModel::SelectRange(const CNode* pAnchor, const CNode* pTarget)
{
    CNode* p = First();
    // Stops at whichever end comes first in the tree, so a range can be given upwards as well as
    // downwards.
    while (p && p != pAnchor && p != pTarget)
        p = Next(p);
    if (!p)
        return false;
    // When both ends are one node, the loop below stops at once with an empty range.
    const CNode* pOther = (p == pAnchor) ? pTarget : pAnchor;
    std::vector<const CNode*> aRange;
    for (; p; p = Next(p))
    {
        // A range covers what the tree shows; a filtered-out item is not in it.
        if (p != pAnchor && !p->m_bHidden)
            aRange.push_back(p);
        if (p == pOther)
            break;
    }
    if (m_pSelection)
        m_pSelection->select(SelectionOf(aRange), QItemSelectionModel::Toggle);
    return true;
}
