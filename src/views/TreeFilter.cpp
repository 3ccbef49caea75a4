// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TreeFilter.h"

#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "ui/Latin1.h"
#include "views/EntityTreeModel.h"
#include "views/TavikView.h"

#include <algorithm>
#include <unordered_set>

// Narrows the entity tree to the entities a query matches, and steps or jumps the caret among
// them. SetQueryText builds the query and runs Apply, which marks the model's nodes as shown,
// hidden or kept outside the filter and passes hidden groups on to the view. The node flags are
// the record the view follows: ApplyRows copies them to the rows of an open group, and a collapsed
// one catches up in OnExpanded. Names read for matching are cached by entity index, so a model
// reset or an entity change has to drop them before the next pass.
CTreeFilter::CTreeFilter(CTavikDoc& doc, CTavikView& view, QObject* pParent)
    : QObject(pParent), m_doc(doc), m_view(view)
{
    m_doc.AddView(this);
    // A whole-list update resets the view's hidden rows (after the view has
    // dropped them); the filter goes on top again.
    connect(view.GetModel(), &CEntityTreeModel::modelReset, this, [this] {
        // After a rebuild an index may stand for another entity, so the cached names go before
        // Reapply can read them.
        m_aNames.clear();
        Reapply();
    });
    connect(&view, &QTreeView::expanded, this, &CTreeFilter::OnExpanded);
    connect(view.GetModel(), &CEntityTreeModel::rowsInserted, this, &CTreeFilter::OnRowsInserted);
    connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this, &CTreeFilter::OnSelectionChanged);
}

// m_bKeptOutside tells that the last pass left a non-matching item visible for being selected.
// Without one, a selection change cannot alter what is shown, and no pass is queued.
void CTreeFilter::OnSelectionChanged()
{
    // Hidden only once the selection has settled, so that the rows a
    // selection change walks over stay where they were meanwhile.
    if (m_bKeptOutside)
        QMetaObject::invokeMethod(this, &CTreeFilter::Reapply, Qt::QueuedConnection);
}

void CTreeFilter::OnRowsInserted(const QModelIndex& parent, int nFirst, int nLast)
{
    // An entity made while a filter is on (New Entity) is shown, with its
    // group, until the next update looks at it.
    if (!IsActive() || !parent.isValid())
        return;
    CEntityTreeModel& model = *m_view.GetModel();
    CEntityTreeModel::CNode* pGroup = model.NodeFromIndex(parent);
    if (!pGroup)
        return;
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
    {
        if (CEntityTreeModel::CNode* pNode = model.NodeFromIndex(model.index(nRow, 0, parent)))
            pNode->m_bHidden = false;
        // Apply stores -1 for a group without a filter count. Taking it as 0 makes the first
        // inserted row give 1, where adding to -1 would give 0.
        pGroup->m_nShown = std::max(pGroup->m_nShown, 0) + 1;
        ++m_nShown;
        ++m_nTotal;
    }
    // The group may have been hidden for having no match, so both its flag and the view's row are
    // reset; the new entity would stay out of sight otherwise.
    pGroup->m_bHidden = false;
    m_view.setRowHidden(parent.row(), QModelIndex(), false);
    emit model.dataChanged(parent, parent, {Qt::DisplayRole});
    emit countsChanged(m_nShown, m_nTotal, true);
}

CTreeFilter::~CTreeFilter()
{
    m_doc.RemoveView(this);
}

void CTreeFilter::SetQueryText(const QString& strText)
{
    if (strText == m_strText)
        return;
    m_strText = strText;
    m_query = CEntityQuery(ToStdString(strText));
    // Emitted for a valid query too: the empty text takes back the message of an earlier faulty
    // one.
    emit queryError(m_query.IsValid() ? QString() : ToQString(m_query.GetError()->Describe()));
    Apply(false);
}

// Sorts the entities into shown, kept and hidden. With bKeepSelected a selected entity that no
// longer matches is kept: visible, flagged m_bOutsideFilter and left out of the shown count. Of 5
// entities with 2 matches and 1 other selected, 2 are shown, 1 is kept, 2 are hidden and the total
// is 5. Without an active filter nothing is out, so the same walk brings every row back.
void CTreeFilter::Apply(bool bKeepSelected)
{
    CEntityTreeModel& model = *m_view.GetModel();
    const CEntityList& list = m_doc.GetEntityList();
    const bool bActive = IsActive();
    m_nShown = 0;
    m_nTotal = 0;
    m_bKeptOutside = false;
    // Names are only looked at under a query: a tree without one keeps none.
    if (bActive && m_aNames.size() < list.GetCount())
        m_aNames.resize(list.GetCount());
    // Asking the selection model about every item costs more than the
    // match itself; only the items selected before or during the walk (a
    // deselection may move the view's caret onto another) are asked.
    std::unordered_set<const CEntityTreeModel::CNode*> setSelected;
    for (const CEntityTreeModel::CNode* pNode : model.SelectedInOrder())
        setSelected.insert(pNode);
    const QMetaObject::Connection selecting =
        connect(m_view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [&setSelected, &model](const QItemSelection& selected, const QItemSelection&) {
                    for (const QModelIndex& index : selected.indexes())
                        setSelected.insert(model.NodeFromIndex(index));
                });
    auto MaybeSelected = [&setSelected](const CEntityTreeModel::CNode* pNode) { return setSelected.count(pNode) != 0; };
    auto Deselect = [&](CEntityTreeModel::CNode* pNode) {
        if (MaybeSelected(pNode))
            model.SetSelected(pNode, false);
    };
    for (int g = 0; g < model.GetGroupCount(); ++g)
    {
        CEntityTreeModel::CNode* pGroup = model.GetGroup(g);
        // The items of a group are its classname's entities (an update that
        // breaks this rebuilds the tree), so the classname is matched once
        // per group; a group it rules out needs none of its entities read.
        if (bActive)
            m_query.MatchClassname(pGroup->m_strText, m_classnameMatch);
        // m_classnameMatch is filled under an active filter alone, so bActive is tested first to
        // keep a result from an earlier pass from being read.
        const bool bCanMatch = bActive && m_classnameMatch.CanMatch();
        const bool bNeedsNames = bCanMatch && m_classnameMatch.NeedsNames();
        int nShown = 0;
        int nKept = 0;
        for (CEntityTreeModel::CNode* pChild : pGroup->m_aChildren)
        {
            // A negative index becomes a huge value in this cast and so fails the range tests
            // below before GetAt is reached.
            const std::size_t nIndex = static_cast<std::size_t>(pChild->GetEntityIndex());
            const bool bOut =
                bActive && (!bCanMatch || nIndex >= list.GetCount() ||
                            !m_classnameMatch.Matches(list.GetAt(nIndex),
                                                      bNeedsNames ? &NamesOf(nIndex, list.GetAt(nIndex)) : nullptr));
            // The entity being edited does not vanish under the user's hands.
            const bool bKeep = bOut && bKeepSelected && nIndex < list.GetCount() && !list.GetAt(nIndex).m_bDeleted &&
                               MaybeSelected(pChild) && model.IsSelected(pChild);
            const bool bWasOutside = pChild->m_bOutsideFilter;
            pChild->m_bHidden = bOut && !bKeep;
            pChild->m_bOutsideFilter = bKeep;
            // Font and colour are refreshed just for items whose kept state flipped, which spares
            // a signal for each of the others.
            if (bWasOutside != bKeep)
            {
                const QModelIndex item = model.IndexFromNode(pChild);
                emit model.dataChanged(item, item, {Qt::FontRole, Qt::ForegroundRole});
            }
            // A hidden item leaves the selection, so that commands working on the selection do not
            // reach entities the user cannot see.
            if (pChild->m_bHidden)
                Deselect(pChild);
            else if (bKeep)
                ++nKept;
            else
                ++nShown;
        }
        m_bKeptOutside = m_bKeptOutside || nKept > 0;
        m_nShown += nShown;
        m_nTotal += static_cast<int>(pGroup->m_aChildren.size());
        pGroup->m_nShown = bActive ? nShown : -1;
        // Kept items hold their group open: with 0 shown and 1 kept the group stays visible though
        // its count reads 0.
        pGroup->m_bHidden = bActive && nShown + nKept == 0;
        if (pGroup->m_bHidden)
            Deselect(pGroup);
        if (m_view.isRowHidden(g, QModelIndex()) != pGroup->m_bHidden)
            m_view.setRowHidden(g, QModelIndex(), pGroup->m_bHidden);
        // Rows of a collapsed group are laid out only when it opens.
        const QModelIndex group = model.index(g, 0);
        if (m_view.isExpanded(group))
            ApplyRows(group);
    }
    // The lambda holds setSelected by reference, so the connection must end before this method
    // returns.
    disconnect(selecting);
    if (model.GetGroupCount() > 0)
        emit model.dataChanged(model.index(0, 0), model.index(model.GetGroupCount() - 1, 0), {Qt::DisplayRole});
    m_view.viewport()->update();
    emit countsChanged(m_nShown, m_nTotal, bActive);
}

// Relies on a child's position in m_aChildren being its row under the group. Rows already in the
// right state are left alone, as setRowHidden makes the view lay out again.
void CTreeFilter::ApplyRows(const QModelIndex& group)
{
    const CEntityTreeModel& model = *m_view.GetModel();
    const CEntityTreeModel::CNode* pGroup = model.NodeFromIndex(group);
    if (!pGroup)
        return;
    for (std::size_t i = 0; i < pGroup->m_aChildren.size(); ++i)
    {
        const int nRow = static_cast<int>(i);
        if (m_view.isRowHidden(nRow, group) != pGroup->m_aChildren[i]->m_bHidden)
            m_view.setRowHidden(nRow, group, pGroup->m_aChildren[i]->m_bHidden);
    }
}

void CTreeFilter::OnExpanded(const QModelIndex& group)
{
    ApplyRows(group);
}

// Selects the next or previous matching entity in tree order, wrapping at the ends, and answers
// false when there is none. Items kept outside the filter are visible but passed over.
bool CTreeFilter::Step(bool bBackward)
{
    CEntityTreeModel& model = *m_view.GetModel();
    std::vector<CEntityTreeModel::CNode*> aShown;
    for (int g = 0; g < model.GetGroupCount(); ++g)
    {
        for (CEntityTreeModel::CNode* pChild : model.GetGroup(g)->m_aChildren)
        {
            if (!pChild->m_bHidden && !pChild->m_bOutsideFilter)
                aShown.push_back(pChild);
        }
    }
    if (aShown.empty())
        return false;
    // The caret's place in tree order: a group stands before its first entity.
    const CEntityTreeModel::CNode* pCaret = m_view.GetCaretItem();
    // The wrap target, which stands unless a search below finds a closer item. It also serves when
    // there is no caret: the first item going forward, the last going backward.
    std::size_t nNext = bBackward ? aShown.size() - 1 : 0;
    if (pCaret)
    {
        const CEntityTreeModel::CNode* pGroup = pCaret->IsGroup() ? pCaret : pCaret->m_pParent;
        const int nGroupRow = model.IndexFromNode(pGroup).row();
        // Row -1 puts a group's caret ahead of its own row 0. From group 2, stepping forward can
        // land on row 0 of group 2, while stepping back looks in group 1 and earlier.
        const int nRow = pCaret->IsGroup() ? -1 : model.IndexFromNode(pCaret).row();
        auto Before = [&](const CEntityTreeModel::CNode* p) {
            const int g = model.IndexFromNode(p->m_pParent).row();
            return g < nGroupRow || (g == nGroupRow && model.IndexFromNode(p).row() < nRow);
        };
        auto After = [&](const CEntityTreeModel::CNode* p) {
            const int g = model.IndexFromNode(p->m_pParent).row();
            return g > nGroupRow || (g == nGroupRow && model.IndexFromNode(p).row() > nRow);
        };
        if (bBackward)
        {
            // Testing before the decrement lets the unsigned index reach 0 and stop without
            // wrapping round.
            for (std::size_t i = aShown.size(); i-- > 0;)
            {
                if (Before(aShown[i]))
                {
                    nNext = i;
                    break;
                }
            }
        }
        else
        {
            for (std::size_t i = 0; i < aShown.size(); ++i)
            {
                if (After(aShown[i]))
                {
                    nNext = i;
                    break;
                }
            }
        }
    }
    CEntityTreeModel::CNode* pTarget = aShown[nNext];
    // Opening a collapsed group runs OnExpanded, so its hidden rows are in place before the view
    // scrolls to the target.
    m_view.expand(model.IndexFromNode(pTarget->m_pParent));
    m_view.ClearSelectionExcept(nullptr);
    m_view.SetCaretItem(pTarget);
    model.SetSelected(pTarget, true);
    m_view.scrollTo(model.IndexFromNode(pTarget));
    return true;
}

// Selects the entity with this index even if the filter hides it, at the price of the query. An
// index without an item changes nothing, and an item that is already visible leaves the query as
// it is.
void CTreeFilter::Reveal(int nIndex)
{
    CEntityTreeModel& model = *m_view.GetModel();
    CEntityTreeModel::CNode* pNode = model.FindAnyEntityItem(nIndex);
    if (!pNode)
        return;
    if (pNode->m_bHidden)
    {
        // The text is emptied before queryCleared goes out, so a listener that passes an empty
        // text back to SetQueryText meets its equal-text return and starts no second pass.
        m_strText.clear();
        m_query = CEntityQuery();
        emit queryCleared();
        emit queryError(QString());
        Reapply();
    }
    m_view.expand(model.IndexFromNode(pNode->m_pParent));
    m_view.ClearSelectionExcept(nullptr);
    m_view.SetCaretItem(pNode);
    model.SetSelected(pNode, true);
    m_view.scrollTo(model.IndexFromNode(pNode));
}

// The caller must have grown m_aNames past nIndex, as Apply does under an active filter. The
// reference points into that vector and holds until it is resized or cleared.
const CEntityQuery::CNames& CTreeFilter::NamesOf(std::size_t nIndex, const CEntity& entity)
{
    CKnownNames& known = m_aNames[nIndex];
    if (!known.m_bKnown)
    {
        known.m_names = CEntityQuery::CNames::Of(entity);
        known.m_bKnown = true;
    }
    return known.m_names;
}

void CTreeFilter::OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin*)
{
    for (std::size_t nIndex : aIndices)
    {
        // The names are read again when a query next needs them. An index past the end has nothing
        // cached yet. This happens without a filter too, so that a later query does not match
        // against old names.
        if (nIndex < m_aNames.size())
            m_aNames[nIndex].m_bKnown = false;
    }
    if (IsActive())
        Reapply();
}

void CTreeFilter::OnDocumentClosing()
{
    m_aNames.clear();
    // With no query text there is nothing to take back, so listeners are not told.
    if (m_strText.isEmpty())
        return;
    m_strText.clear();
    m_query = CEntityQuery();
    emit queryCleared();
    emit queryError(QString());
    // The tree clears itself; the counts follow with its next build.
}
