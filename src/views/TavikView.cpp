// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TavikView.h"

#include "catalogue/Catalogue.h"
#include "document/Confirmations.h"
#include "document/DocHost.h"
#include "document/TavikDoc.h"
#include "document/WaitCursor.h"
#include "model/EntityList.h"
#include "model/FieldKeys.h"
#include "model/FileKind.h"
#include "views/PropFrames.h"
#include "ui/Actions.h"
#include "ui/Clipboard.h"
#include "ui/Latin1.h"
#include "views/AddEntityDlg.h"
#include "views/TreeIcons.h"
#include "views/TreeItemDelegate.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <memory>
#include <vector>

namespace
{
// Keys the tree hands on untouched: those below the space bar
// (Enter, Escape, Tab, Backspace, the modifier keys, ...) and Left/Right.
bool IsKeyHandedOnUnchanged(int nKey)
{
    // Qt numbers Escape, Tab, the arrows and the modifier keys far above Key_Space, so the
    // comparison in the default branch cannot catch them and they are listed. Up, Down, Home, End
    // and the page keys are left out on purpose of the rule: they return false, and keyPressEvent
    // then reduces the selection to the caret before Qt moves it.
    switch (nKey)
    {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Pause:
    case Qt::Key_Clear:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return nKey < Qt::Key_Space;
    }
}

} // namespace

// The model's signals are connected before the first fill at the end, so that fill already runs
// through SaveViewState and RestoreViewState. Registering with the document comes after the model,
// selection and timers are set up, because from then on the document may call the view.
CTavikView::CTavikView(CTavikDoc& doc, QWidget* pParent)
    : QTreeView(pParent), m_doc(doc), m_pModel(new CEntityTreeModel(this)), m_pFrames(new CPropFrames(doc, *this))
{
    m_pModel->SetEntityList(&m_doc.GetEntityList());
    // An item about to go holds the caret: move it on first, so Qt never
    // has to pick another current item itself.
    connect(m_pModel, &CEntityTreeModel::caretMoving, this, &CTavikView::SetCaretItem);
    connect(m_pModel, &CEntityTreeModel::labelEdited, this, &CTavikView::RenameEntity);
    connect(m_pModel, &CEntityTreeModel::rebuildStarting, this, &CTavikView::SaveViewState);
    connect(m_pModel, &CEntityTreeModel::rebuildFinished, this, &CTavikView::RestoreViewState);

    setModel(m_pModel);
    // setModel gives the view a new selection model, so the entity model can be handed it only
    // after that call.
    m_pModel->SetSelectionModel(selectionModel());
    setItemDelegate(new CTreeItemDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    // The selection model holds the multiple selection; the tree's own
    // rules (below) change it, Qt's clicks and keys do not.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Only the edit key opens an editor through Qt. The slow second click is timed here, by
    // m_timerEdit, because the press handler must know whether the item was the caret before the
    // click.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(false);
    setExpandsOnDoubleClick(true);
    setAutoScroll(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);

    m_timerEdit.setSingleShot(true);
    connect(&m_timerEdit, &QTimer::timeout, this, &CTavikView::StartPendingEdit);
    // A range select changes the selection item by item: those who follow
    // it hear once, after the last.
    m_timerSelection.setSingleShot(true);
    m_timerSelection.setInterval(0);
    connect(&m_timerSelection, &QTimer::timeout, this, &CTavikView::selectionSettled);

    m_doc.AddView(this);
    OnInitialUpdate();
}

CTavikView::~CTavikView()
{
    // Unregistered first, so the document no longer calls a view that is being taken apart.
    m_doc.RemoveView(this);
    // The model may outlive this part of the view's destruction.
    disconnect(m_pModel, nullptr, this, nullptr);
    // Frames go first, before the tree they show entities of is torn down.
    m_pFrames->DeleteAll();
}

void CTavikView::OnInitialUpdate()
{
    OnListReset();
}

void CTavikView::ClearTree()
{
    // The frames close while the tree still has its items. The raised m_nSyncCurrent makes
    // currentChanged record the loss of the current item without changing the selection or
    // emitting entityActivated.
    m_pFrames->CloseAll();
    m_timerEdit.stop();
    m_bEditingLabel = false;
    ++m_nSyncCurrent;
    m_pModel->Clear();
    --m_nSyncCurrent;
    emit commandStatesChanged();
}

// --- document updates --------------------------------------------------------

void CTavikView::OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin)
{
    // An entity whose classname a page changed moves to its new group.
    const bool bPlaced = std::all_of(aIndices.begin(), aIndices.end(),
                                     [this](std::size_t n) { return m_pModel->EntityChanged(static_cast<int>(n)); });
    // all_of stops at the first entity the model could not update in place. Those after it need no
    // call of their own, since the rebuild takes in the whole list. An empty index list counts as
    // placed and rebuilds nothing.
    FollowDocument(!bPlaced, &aIndices, pOrigin);
}

void CTavikView::OnListReset()
{
    FollowDocument(true, nullptr, nullptr);
}

// The tree is brought up to date before the frames. Null paIndices stands for all entities, as
// after a list reset; pOrigin is passed on so that the frame a change came from is not reloaded by
// it.
void CTavikView::FollowDocument(bool bRebuild, const std::vector<std::size_t>* paIndices, const CEditOrigin* pOrigin)
{
    const CEntityList& list = m_doc.GetEntityList();
    if (bRebuild)
    {
        SuspendRedraw();
        m_pModel->Rebuild(list);
        ResumeRedraw();
    }

    // Open frames follow their entities; a frame whose entity is gone goes.
    m_pFrames->FollowEntities(paIndices, pOrigin);
}

void CTavikView::OnDocumentClosing()
{
    ClearTree();
}

void CTavikView::SuspendRedraw()
{
    // Calls may nest, and only the outermost pair touches the viewport: two suspends count 0, 1,
    // 2, the first resume goes back to 1 and does nothing, the second reaches 0 and repaints.
    if (m_nRedrawLock++ <= 0)
        viewport()->setUpdatesEnabled(false);
}

void CTavikView::ResumeRedraw()
{
    if (--m_nRedrawLock <= 0)
    {
        // A resume without its suspend would leave -1. Two nested suspends would then count 0 and
        // 1, and the inner resume would already switch painting on again, so the count is held at
        // zero.
        m_nRedrawLock = 0;
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void CTavikView::SaveViewState()
{
    // The rebuild resets the view: remember what it would forget.
    m_timerEdit.stop();
    if (m_bEditingLabel)
        m_bEditingLabel = false;
    for (int i = 0; i < m_pModel->GetGroupCount(); ++i)
    {
        CNode* pGroup = m_pModel->GetGroup(i);
        // Kept on the group node and not by row, as rows shift when groups come or go in a
        // rebuild. RestoreViewState reads the flag back from the groups that exist afterwards.
        pGroup->m_bExpanded = isExpanded(m_pModel->IndexFromNode(pGroup));
    }
}

void CTavikView::RestoreViewState()
{
    // Putting the current index back is not a move by the user, so currentChanged must neither
    // alter the selection nor announce an entity while this count is raised.
    ++m_nSyncCurrent;
    for (int i = 0; i < m_pModel->GetGroupCount(); ++i)
    {
        CNode* pGroup = m_pModel->GetGroup(i);
        if (pGroup->m_bExpanded)
            expand(m_pModel->IndexFromNode(pGroup));
    }
    CNode* pCaret = m_pModel->GetCaret();
    selectionModel()->setCurrentIndex(m_pModel->IndexFromNode(pCaret), QItemSelectionModel::NoUpdate);
    --m_nSyncCurrent;
    // When the caret stayed on its item, nobody is told of a new entity and only the commands are
    // refreshed. When it moved, OnSelChanged announces the new one, or -1 if the tree has no caret
    // left.
    if (m_pModel->CaretMovedInRebuild())
    {
        // The item the caret moved to is selected.
        if (pCaret)
            m_pModel->SetSelected(pCaret, true);
        OnSelChanged();
    }
    else
    {
        emit commandStatesChanged();
    }
}

// --- caret and selection -----------------------------------------------------

CTavikView::CNode* CTavikView::GetCaretItem() const
{
    return m_pModel->NodeFromIndex(currentIndex());
}

// NoUpdate keeps Qt from selecting anything; the selection follows in currentChanged, where the
// old caret leaves it and the new one joins. Other selected items stay selected. Null clears the
// current item, and a node that is already the caret changes nothing but may be scrolled into
// view.
void CTavikView::SetCaretItem(CNode* pNode)
{
    const QModelIndex index = m_pModel->IndexFromNode(pNode);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (index.isValid())
        scrollTo(index);
}

void CTavikView::FocusFirstItem()
{
    if (CNode* pFirst = m_pModel->First())
        SetCaretItem(pFirst);
}

CTavikView::CNode* CTavikView::GetItemAt(const QPoint& ptViewport) const
{
    return m_pModel->NodeFromIndex(indexAt(ptViewport));
}

QRect CTavikView::GetItemRect(const CNode* pNode) const
{
    return visualRect(m_pModel->IndexFromNode(pNode));
}

void CTavikView::ClearSelectionExcept(const CNode* pKeep)
{
    m_pModel->ClearSelectionExcept(pKeep);
    viewport()->update();
}

bool CTavikView::SelectRange(const CNode* pAnchor, const CNode* pTarget)
{
    const bool b = m_pModel->SelectRange(pAnchor, pTarget);
    viewport()->update();
    return b;
}

void CTavikView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    CNode* pNew = m_pModel->NodeFromIndex(current);
    // The model learns of the caret on every path, even during a rebuild or a clear, where the
    // rest of this method is skipped.
    m_pModel->SetCaret(pNew);
    if (m_nSyncCurrent > 0)
        return;
    // The user moved the current item: the former caret leaves the
    // selection, the new one joins it.
    if (CNode* pOld = m_pModel->NodeFromIndex(previous))
        m_pModel->SetSelected(pOld, false);
    if (pNew && !m_bDeleting)
        m_pModel->SetSelected(pNew, true);
    viewport()->update();
    // Deleting several items can move the caret several times. Each move only sets the flag, and
    // OnDelete announces the final caret once, so no entity that is itself about to go is loaded
    // in between.
    if (m_bDeleting)
        m_bSelChangePending = true;
    else
        OnSelChanged();
}

void CTavikView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Each change restarts the zero timer, so a range that changes five items emits
    // selectionSettled once, when control is back in the event loop.
    m_timerSelection.start();
}

std::vector<std::size_t> CTavikView::GetSelectedEntities() const
{
    return IndicesOf(CollectSelection());
}

// Receivers get -1 for a group, for no caret and for an index past the end of the list. The focus
// is set after the signal, so the tree ends up with it even if a receiver moved it.
void CTavikView::OnSelChanged()
{
    const CEntityList& list = m_doc.GetEntityList();
    const CNode* pCaret = GetCaretItem();
    const bool bEntity =
        pCaret && !pCaret->IsGroup() && static_cast<std::size_t>(pCaret->GetEntityIndex()) < list.GetCount();
    emit entityActivated(bEntity ? pCaret->GetEntityIndex() : -1);
    setFocus();
    emit commandStatesChanged();
}

// --- mouse and keys ----------------------------------------------------------

bool CTavikView::IsOnExpandButton(const QPoint& ptViewport) const
{
    // The button lies in the one indentation step left of the item. With an item starting at x =
    // 40 and an indentation of 20, x from 20 to 39 is the button and 40 already belongs to the
    // item. An item without children has none.
    const QModelIndex index = indexAt(ptViewport);
    const CNode* pNode = m_pModel->NodeFromIndex(index);
    if (!pNode || pNode->m_aChildren.empty())
        return false;
    const QRect rc = visualRect(index);
    return ptViewport.x() < rc.left() && ptViewport.x() >= rc.left() - indentation();
}

void CTavikView::mousePressEvent(QMouseEvent* pEvent)
{
    m_bPressOnCaret = false;
    m_timerEdit.stop();
    const QPoint pt = pEvent->position().toPoint();
    // A right-click on the caret itself changes nothing, so a multiple selection survives for the
    // menu. On another item the former caret leaves the selection and the clicked one joins it.
    if (pEvent->button() == Qt::RightButton)
    {
        // The item under the mouse becomes the caret; the menu follows.
        if (CNode* pHit = GetItemAt(pt))
            SetCaretItem(pHit);
        pEvent->accept();
        return;
    }
    if (pEvent->button() != Qt::LeftButton)
    {
        QTreeView::mousePressEvent(pEvent);
        return;
    }

    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    const bool bCtrl = pEvent->modifiers() & Qt::ControlModifier;
    if (bShift)
    {
        CNode* pTarget = GetItemAt(pt);
        // The anchor starts at the caret and is kept afterwards: with the anchor on row 2,
        // Shift+click on row 5 and then on row 3 both range from row 2. Without a caret there is
        // nothing to range from, and Qt handles the press.
        if (!m_pModel->GetAnchor())
            m_pModel->SetAnchor(GetCaretItem());
        if (!m_pModel->GetAnchor())
        {
            QTreeView::mousePressEvent(pEvent);
            return;
        }
        // Shift alone replaces the former selection with the range; with Ctrl held too, the range
        // is added to it.
        if (!bCtrl)
            m_pModel->ClearSelectionExcept(m_pModel->GetAnchor());
        m_pModel->SelectRange(m_pModel->GetAnchor(), pTarget);
        viewport()->update();
        emit commandStatesChanged();
        pEvent->accept();
        return;
    }
    if (bCtrl)
    {
        CNode* pClicked = GetItemAt(pt);
        if (!pClicked)
        {
            QTreeView::mousePressEvent(pEvent);
            return;
        }
        // Both states are read before Qt handles the press, because the press moves the caret and
        // currentChanged then deselects the old one and selects the new. With caret A selected and
        // B not, the press leaves only B of the two; the lines after it set B to the opposite of
        // its former state and give A its own back, so both are selected.
        const bool bClickedWasSelected = m_pModel->IsSelected(pClicked);
        CNode* pCaret = GetCaretItem();
        const bool bCaretWasSelected = m_pModel->IsSelected(pCaret);
        // A press on the item that is already current would not reach currentChanged. Clearing the
        // caret first makes the press set it anew, so the clicked entity is announced like any
        // other.
        if (pClicked == pCaret)
        {
            SetCaretItem(nullptr);
            pCaret = nullptr;
        }
        QTreeView::mousePressEvent(pEvent);
        m_pModel->SetSelected(pClicked, !bClickedWasSelected);
        if (pCaret && pCaret != pClicked)
            m_pModel->SetSelected(pCaret, bCaretWasSelected);
        m_pModel->SetAnchor(nullptr);
        viewport()->update();
        emit commandStatesChanged();
        return;
    }

    // Both are looked up before the press, which may change the caret: m_bPressOnCaret must mean
    // that the item was the caret before this click. The old caret can be spared in the clearing
    // because currentChanged deselects it if the press lands on another item. A click on an expand
    // button leaves the selection alone.
    CNode* pCaret = GetCaretItem();
    CNode* pHit = GetItemAt(pt);
    if (!IsOnExpandButton(pt))
    {
        m_pModel->ClearSelectionExcept(pCaret);
        m_pModel->SetAnchor(nullptr);
        viewport()->update();
        m_bPressOnCaret = pHit && pHit == pCaret && !pHit->IsGroup();
    }
    QTreeView::mousePressEvent(pEvent);
    emit commandStatesChanged();
}

void CTavikView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QTreeView::mouseReleaseEvent(pEvent);
    // A second, slow click on the caret edits its label.
    if (m_bPressOnCaret && pEvent->button() == Qt::LeftButton &&
        GetItemAt(pEvent->position().toPoint()) == GetCaretItem())
        m_timerEdit.start(QApplication::doubleClickInterval());
    m_bPressOnCaret = false;
}

// Reached when the double-click interval has passed without another press, a double-click or a
// rebuild stopping the timer. AllEditTriggers makes Qt open the editor although only the edit key
// is among the set triggers; edit() still turns groups down.
void CTavikView::StartPendingEdit()
{
    const QModelIndex index = currentIndex();
    if (index.isValid() && !m_bEditingLabel)
        edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void CTavikView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    m_timerEdit.stop();
    m_bPressOnCaret = false;
    QTreeView::mouseDoubleClickEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint pt = pEvent->position().toPoint();
    if (IsOnExpandButton(pt))
        return;
    CNode* pHit = GetItemAt(pt);
    if (!pHit)
        return;
    // The caret is set before the command because OpenProperties acts on the selection. A group
    // gets no frame from here; Qt's handler above has already expanded or collapsed it.
    SetCaretItem(pHit);
    if (!pHit->IsGroup())
        OpenProperties();
}

void CTavikView::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    if ((nKey == Qt::Key_Up || nKey == Qt::Key_Down) && (pEvent->modifiers() & Qt::ShiftModifier))
    {
        pEvent->accept();
        // A missing anchor marks the first step of a new Shift+arrow run: the old selection is
        // dropped, the caret included, and is built up again below. Another key that is not handed
        // on, or a plain click on an item, ends the run by clearing the anchor.
        if (!m_pModel->GetAnchor())
        {
            m_pModel->SetAnchor(GetCaretItem());
            m_pModel->ClearSelectionExcept(nullptr);
            viewport()->update();
        }
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return;
        const QModelIndex next = nKey == Qt::Key_Up ? indexAbove(current) : indexBelow(current);
        CNode* pNext = m_pModel->NodeFromIndex(next);
        if (!pNext)
            return;
        CNode* pOld = m_pModel->NodeFromIndex(current);
        // Whether the next item was selected tells growing from shrinking. SetCaretItem deselects
        // the old caret and selects the new. From row 3, Down reaches an unselected 4, so 3 is
        // selected again, and another Down gives 3, 4 and 5. Up then reaches 4, which is selected,
        // so 5 stays out and 3 and 4 remain.
        const bool bWasSelected = m_pModel->IsSelected(pNext);
        SetCaretItem(pNext);
        if (!bWasSelected)
            m_pModel->SetSelected(pOld, true);
        viewport()->update();
        emit commandStatesChanged();
        return;
    }
    if (!IsKeyHandedOnUnchanged(nKey))
    {
        // Reduced to the caret before Qt sees the key: if the key then moves the caret,
        // currentChanged swaps the old item for the new and exactly that one is selected.
        m_pModel->SetAnchor(nullptr);
        m_pModel->ClearSelectionExcept(GetCaretItem());
        viewport()->update();
    }
    // With auto-scroll off Qt leaves a new current item where it is, even
    // out of sight; a caret moved by a key is brought into view here.
    const QModelIndex previous = currentIndex();
    QTreeView::keyPressEvent(pEvent);
    if (currentIndex() != previous && currentIndex().isValid())
        scrollTo(currentIndex());
}

void CTavikView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    CNode* pHit = nullptr;
    QPoint ptGlobal = pEvent->globalPos();
    if (pEvent->reason() == QContextMenuEvent::Mouse)
    {
        pHit = GetItemAt(pEvent->pos());
    }
    else
    {
        // Opened from the keyboard, the menu belongs to the caret and appears over the middle of
        // its item; without a caret it stays at the position the event gives.
        pHit = GetCaretItem();
        if (pHit)
            ptGlobal = viewport()->mapToGlobal(GetItemRect(pHit).center());
    }
    // The menu is a child of the view but is deleted here after it closes, or one would pile up
    // for each right-click until the view goes.
    const std::unique_ptr<QMenu> pMenu(CreateContextMenu(pHit));
    pMenu->exec(ptGlobal);
    pEvent->accept();
}

// The caller owns the menu. pHit only decides which items it has, and null leaves New Entity and
// Paste; the commands themselves act on the selection. What is enabled is settled now and not
// followed while the menu is open.
QMenu* CTavikView::CreateContextMenu(CNode* pHit)
{
    auto* pMenu = new QMenu(this);
    // The items carry the tree's own commands (Paste the window's), with
    // the images and prompts of the window's actions.
    const auto add = [&](const char* pszText, QAction* pShared, bool bEnabled, bool (CTavikView::*pfnCommand)()) {
        // QMenu shows the text after the tab in its shortcut column; it does not make the key
        // work.
        QAction* pAction = pMenu->addAction(QString::fromLatin1(pszText));
        pAction->setEnabled(bEnabled);
        if (pShared)
        {
            pAction->setIcon(pShared->icon());
            pAction->setStatusTip(pShared->statusTip());
        }
        // A tree command takes precedence over the shared action, which then lends only its icon
        // and status tip. Paste has no tree command, so it triggers the shared action, and without
        // one it stays disabled.
        if (pfnCommand)
            connect(pAction, &QAction::triggered, this, [this, pfnCommand] { (this->*pfnCommand)(); });
        else if (pShared)
            connect(pAction, &QAction::triggered, pShared, &QAction::trigger);
        return pAction;
    };
    const CActions* pShared = m_pSharedActions;
    QAction* pPaste = pShared ? pShared->m_pPaste : nullptr;
    const auto addPaste = [&] { add("&Paste\tCtrl+V", pPaste, pPaste && pPaste->isEnabled(), nullptr); };
    const bool bSelection = CanActOnSelection();
    add("&New Entity\tIns", pShared ? pShared->m_pNewEntity : nullptr, CanAddEntity(), &CTavikView::AddEntity);
    if (!pHit)
    {
        addPaste();
        return pMenu;
    }
    add("Cu&t\tCtrl+X", pShared ? pShared->m_pCut : nullptr, bSelection, &CTavikView::CutSelection);
    add("&Copy\tCtrl+C", pShared ? pShared->m_pCopy : nullptr, bSelection, &CTavikView::CopySelection);
    addPaste();
    add("&Delete\tDel", pShared ? pShared->m_pDelete : nullptr, bSelection, &CTavikView::DeleteSelection);
    pMenu->addSeparator();
    QAction* pToggle =
        add(pHit->IsGroup() ? "Toggle Entities' Commenting\tAlt+/" : "Toggle Entity's Commenting\tAlt+/",
            pShared ? pShared->m_pToggleComment : nullptr, CanToggleCommenting(), &CTavikView::ToggleCommenting);
    if (IsCaretCommented())
    {
        // Made checkable only for a commented caret, so an entity that is not commented shows no
        // empty check box.
        pToggle->setCheckable(true);
        pToggle->setChecked(true);
    }
    if (!pHit->IsGroup())
    {
        // Finding one's way along the links: to the entity this one targets, or to those that target it.
        const CEntityList& list = m_doc.GetEntityList();
        const int nIndex = pHit->GetEntityIndex();
        // An index outside the list gives a null entity, and with it null fields, which leaves
        // both link items disabled.
        const CEntity* pEntity = nIndex >= 0 && static_cast<std::size_t>(nIndex) < list.GetCount()
                                     ? &list.GetAt(static_cast<std::size_t>(nIndex))
                                     : nullptr;
        const CField* pTarget = pEntity ? pEntity->LookupField("target") : nullptr;
        const CField* pName = pEntity ? pEntity->LookupField("targetname") : nullptr;
        pMenu->addSeparator();
        QAction* pGoTo = pMenu->addAction(QStringLiteral("&Go to Target"));
        pGoTo->setEnabled(pTarget && !pTarget->m_strValue.empty());
        if (pGoTo->isEnabled())
        {
            // The name is copied into the handler, which therefore does not depend on the field
            // still being in place when the item is triggered.
            const QString strName = ToQString(pTarget->m_strValue);
            connect(pGoTo, &QAction::triggered, this, [this, strName] { emit goToTargetRequested(strName); });
        }
        QAction* pShow = pMenu->addAction(QStringLiteral("Show Entities &Targeting This"));
        pShow->setEnabled(pName && !pName->m_strValue.empty());
        if (pShow->isEnabled())
        {
            const QString strName = ToQString(pName->m_strValue);
            connect(pShow, &QAction::triggered, this, [this, strName] { emit showTargetingRequested(strName); });
        }
    }
    pMenu->addSeparator();
    add("&Properties...\tEnter", pShared ? pShared->m_pProperties : nullptr, bSelection, &CTavikView::OpenProperties);
    return pMenu;
}

QString CTavikView::GetToolTipAt(const QPoint& ptViewport, QRect* pRect) const
{
    const QModelIndex index = indexAt(ptViewport);
    const CNode* pNode = m_pModel->NodeFromIndex(index);
    if (!pNode)
        return QString();
    // Sets up the style option for this item, with icon, text and the bold font of groups, so the
    // style can say where the icon lies. Only that rectangle has a tip. pRect is filled only when
    // the icon is hit, and the text is cut to 80 characters.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = CTreeIcons::GetIcon(pNode->m_nImage);
    option.decorationSize = iconSize();
    option.text = index.data(Qt::DisplayRole).toString();
    if (pNode->IsGroup())
        option.font.setBold(true);
    option.index = index;
    const QRect rcIcon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    if (!rcIcon.contains(ptViewport))
        return QString();
    if (pRect)
        *pRect = rcIcon;
    return CTreeIcons::GetToolTipText(pNode->m_nImage).left(80);
}

bool CTavikView::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip)
    {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        QRect rcIcon;
        const QString strText = GetToolTipAt(pHelp->pos(), &rcIcon);
        if (strText.isEmpty())
        {
            QToolTip::hideText();
            pEvent->ignore();
        }
        else
        {
            // Given the icon's rectangle, QToolTip hides the tip when the mouse leaves it.
            // Returning true in both cases keeps Qt's own item tips from running as well.
            QToolTip::showText(pHelp->globalPos(), strText, viewport(), rcIcon);
        }
        return true;
    }
    return QTreeView::viewportEvent(pEvent);
}

// --- label editing -----------------------------------------------------------

bool CTavikView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* pEvent)
{
    // Groups and invalid indexes get no editor, whichever trigger asks. NoEditTriggers asks for
    // none and goes on to Qt.
    const CNode* pNode = m_pModel->NodeFromIndex(index);
    if (trigger != NoEditTriggers && (!pNode || pNode->IsGroup()))
        return false;
    const bool b = QTreeView::edit(index, trigger, pEvent);
    // Qt may also return true because the delegate consumed the event, so the state is checked
    // too. While the flag is set, the Can... methods for adding, deleting, copying and commenting
    // answer false.
    if (b && state() == EditingState && !m_bEditingLabel)
    {
        m_bEditingLabel = true;
        emit commandStatesChanged();
    }
    return b;
}

void CTavikView::closeEditor(QWidget* pEditor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(pEditor, hint);
    // A rebuild may have cleared the flag already, in which case nothing is announced here.
    if (m_bEditingLabel)
    {
        m_bEditingLabel = false;
        emit commandStatesChanged();
    }
}

void CTavikView::RenameEntity(int nIndex, const QString& strText)
{
    const CEntityList& list = m_doc.GetEntityList();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= list.GetCount())
        return;
    // The tree is told too: the item shows the new netname that way.
    m_doc.Rename(static_cast<std::size_t>(nIndex), ToStdString(strText), CEditSource{});
}

// --- commands ----------------------------------------------------------------

bool CTavikView::CanAddEntity() const
{
    // Needs no caret, so an entity can be added to an empty tree.
    return !m_bEditingLabel;
}

bool CTavikView::CanActOnSelection() const
{
    return GetCaretItem() != nullptr && !m_bEditingLabel;
}

bool CTavikView::CanToggleCommenting() const
{
    // The file kind decides as well: entities of a KIND_BSP list are not commented or uncommented
    // from here.
    return GetCaretItem() != nullptr && !m_bEditingLabel && m_doc.GetEntityList().m_nFileKind != KIND_BSP;
}

bool CTavikView::IsCaretCommented() const
{
    const CNode* pCaret = GetCaretItem();
    // CanToggleCommenting is asked first because it is false without a caret; only then may pCaret
    // be dereferenced.
    if (!CanToggleCommenting() || pCaret->IsGroup())
        return false;
    const CEntityList& list = m_doc.GetEntityList();
    const auto nIndex = static_cast<std::size_t>(pCaret->GetEntityIndex());
    return nIndex < list.GetCount() && list.GetAt(nIndex).m_bCommented;
}

QString CTavikView::GetToggleCommentText() const
{
    if (CanToggleCommenting() && GetCaretItem()->IsGroup())
        return QStringLiteral("Toggle Comment State\tAlt+&/");
    return IsCaretCommented() ? QStringLiteral("Uncomment Entity\tAlt+&/")
                              : QStringLiteral("Comment out Entity\tAlt+&/");
}

bool CTavikView::CanExpandOrCollapse() const
{
    return !m_pModel->IsEmpty();
}

// The answer says whether the command was run, not whether it changed anything: a dialog cancelled
// or a deletion refused still gives true. The command states are announced after it in either
// case, since it may have changed the caret or the selection.
bool CTavikView::RunCommand(bool bEnabled, void (CTavikView::*pfnCommand)())
{
    // Whatever delivered it, a disabled command does nothing.
    if (!bEnabled)
        return false;
    (this->*pfnCommand)();
    emit commandStatesChanged();
    return true;
}

bool CTavikView::AddEntity()
{
    return RunCommand(CanAddEntity(), &CTavikView::OnNewEntity);
}

bool CTavikView::DeleteSelection()
{
    return RunCommand(CanActOnSelection(), &CTavikView::OnDelete);
}

bool CTavikView::CutSelection()
{
    return RunCommand(CanActOnSelection(), &CTavikView::OnCut);
}

bool CTavikView::CopySelection()
{
    return RunCommand(CanActOnSelection(), &CTavikView::OnCopy);
}

bool CTavikView::OpenProperties()
{
    return RunCommand(CanActOnSelection(), &CTavikView::OnProperties);
}

bool CTavikView::ToggleCommenting()
{
    return RunCommand(CanToggleCommenting(), &CTavikView::OnToggleComment);
}

bool CTavikView::ExpandAllGroups()
{
    return RunCommand(CanExpandOrCollapse(), &CTavikView::expandAll);
}

bool CTavikView::CollapseAllGroups()
{
    return RunCommand(CanExpandOrCollapse(), &CTavikView::collapseAll);
}

void CTavikView::OnNewEntity()
{
    const CEntityList& list = m_doc.GetEntityList();
    // Owned by the main window as a modal dialog should be: centred over
    // it, kept above it, and the window active again when it closes.
    CAddEntityDlg dlg(window());
    dlg.SetHost(&m_doc.GetHost());
    if (const CNode* pCaret = GetCaretItem())
    {
        // The dialog starts with the classname of the caret's group or entity, so another of the
        // same class needs only confirming. An item whose index is past the list leaves the fields
        // as they are.
        if (pCaret->IsGroup())
        {
            dlg.SetClassname(pCaret->m_strText);
        }
        else if (static_cast<std::size_t>(pCaret->GetEntityIndex()) < list.GetCount())
        {
            const CEntity& caret = list.GetAt(static_cast<std::size_t>(pCaret->GetEntityIndex()));
            dlg.SetClassname(caret.GetClassname());
            // A new point entity starts where the selected one stands, not
            // lost at the world's origin; the dialog lets the user move it.
            if (const CField* pOrigin = caret.LookupField(kOrigin))
                dlg.SetOrigin(pOrigin->m_strValue);
        }
    }
    // A set m_fnRunDialog takes the place of exec() and must return a dialog code the same way;
    // anything but Accepted adds nothing.
    const int nResult = m_fnRunDialog ? m_fnRunDialog(dlg) : dlg.exec();
    if (nResult != QDialog::Accepted)
        return;

    // The tree shows it itself, with the caret on it.
    const std::size_t nAdded = m_doc.AddEntity(dlg.GetClassname(), dlg.GetNetname(), dlg.GetOrigin(),
                                               CEditSource{this, nullptr}, dlg.GetDefaultFields());
    // Read back from the list by the returned index, so the item goes under the classname as
    // stored. The first entity of a class has no group yet, and one is made for it.
    const CEntity& added = list.GetAt(nAdded);
    CNode* pGroup = m_pModel->FindGroup(added.GetClassname());
    if (!pGroup)
        pGroup = m_pModel->InsertGroup(added.GetClassname(), CTreeIcons::GetGroupImage(added.m_nGameCode));
    CNode* pNode = m_pModel->InsertEntityItem(pGroup, static_cast<int>(nAdded), CTreeIcons::IMAGE_POINT);
    // Through currentChanged this also selects the new item and announces its entity.
    SetCaretItem(pNode);
}

std::vector<CTavikView::CSelectedItem> CTavikView::CollectSelection() const
{
    std::vector<CSelectedItem> aItems;
    const std::vector<CNode*> aSelected = m_pModel->SelectedInOrder();
    for (std::size_t i = 0; i < aSelected.size(); ++i)
    {
        CNode* pItem = aSelected[i];
        // In tree order a group's selected entities follow it: a group
        // with any is not acted on itself.
        const bool bProcess = !pItem->IsGroup() || i + 1 == aSelected.size() || aSelected[i + 1]->m_pParent != pItem;
        // With group G and its entities a and b selected, a follows G and has it as parent, so G
        // is not processed and a and b bring their own indices. With G alone, G brings its shown
        // entities. No index therefore comes up twice. G stays in the list unprocessed because
        // OnDelete still has to deselect it.
        CSelectedItem item{pItem, bProcess, {}};
        if (item.m_bProcess)
        {
            if (pItem->IsGroup())
            {
                // A group acts on the entities the tree shows: those a
                // filter hides stay as they are.
                for (const CNode* pChild : pItem->m_aChildren)
                {
                    if (!pChild->m_bHidden)
                        item.m_aIndices.push_back(static_cast<std::size_t>(pChild->GetEntityIndex()));
                }
            }
            else
            {
                item.m_aIndices.push_back(static_cast<std::size_t>(pItem->GetEntityIndex()));
            }
        }
        aItems.push_back(std::move(item));
    }
    return aItems;
}

std::vector<std::size_t> CTavikView::IndicesOf(const std::vector<CSelectedItem>& aItems)
{
    std::vector<std::size_t> aIndices;
    for (const CSelectedItem& item : aItems)
        aIndices.insert(aIndices.end(), item.m_aIndices.begin(), item.m_aIndices.end());
    return aIndices;
}

// False means the document kept the entity, and the caller stops there. The frame is dropped first
// because its index is read from the node; after true the node must not be used again.
bool CTavikView::RemoveDeleted(CNode* pNode, const std::set<std::size_t>& setDeleted)
{
    const auto nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    if (!setDeleted.contains(nIndex))
        return false;
    m_pFrames->DropFrameOf(pNode->GetEntityIndex());
    m_pModel->RemoveNode(pNode);
    return true;
}

void CTavikView::OnDelete()
{
    if (!GetCaretItem())
        return;
    const std::vector<CSelectedItem> aItems = CollectSelection();
    const std::vector<std::size_t> aIndices = IndicesOf(aItems);
    // The confirmations are asked here, up to the first No; the document
    // gets the answers.
    std::vector<bool> aAnswers;
    for (const std::string& strQuestion : m_doc.DeleteQuestions(aIndices))
    {
        // Given three questions answered Yes and No, the document gets true and false, and the
        // third is not asked.
        aAnswers.push_back(m_doc.GetHost().AskYesNo(strQuestion));
        if (!aAnswers.back())
            break;
    }
    const CDeleteResult result = m_doc.DeleteEntities(aIndices, aAnswers, CEditSource{this, nullptr});
    // A refusal does not end the matter: the message is shown, and entities deleted in spite of it
    // still have to leave the tree.
    if (result.m_refusal && !result.m_refusal->m_strMessage.empty())
        m_doc.GetHost().ShowMessage(result.m_refusal->m_strMessage);
    if (result.m_aDeleted.empty())
        return;

    // The items go one after the other in selection order, up to the
    // first entity kept, so the caret moves as it does when they are
    // deleted one by one. Items it moves to meanwhile are not selected.
    const std::set<std::size_t> setDeleted(result.m_aDeleted.begin(), result.m_aDeleted.end());
    // From here to the reset below, currentChanged neither selects the items the caret moves to
    // nor announces them.
    m_bDeleting = true;
    m_bSelChangePending = false;
    for (const CSelectedItem& item : aItems)
    {
        CNode* pItem = item.m_pItem;
        if (!item.m_bProcess)
        {
            m_pModel->SetSelected(pItem, false);
            continue;
        }
        if (!pItem->IsGroup())
        {
            // The parent is read before the item is removed. An emptied group can go at once: in
            // tree order it came before its entities, so no item still to be handled refers to it.
            CNode* pGroup = pItem->m_pParent;
            if (!RemoveDeleted(pItem, setDeleted))
                break;
            if (pGroup->m_aChildren.empty())
                m_pModel->RemoveNode(pGroup);
            continue;
        }
        // Removing a child moves the next one into its place, so nKept advances only past hidden
        // ones. For a, h (hidden), b: a goes, h raises nKept to 1, b goes at position 1, and the
        // loop ends with h left. The group then stays, as it is not empty.
        std::size_t nKept = 0;
        bool bStopped = false;
        while (nKept < pItem->m_aChildren.size() && !bStopped)
        {
            CNode* pChild = pItem->m_aChildren[nKept];
            if (pChild->m_bHidden)
                ++nKept;
            else
                bStopped = !RemoveDeleted(pChild, setDeleted);
        }
        if (pItem->m_aChildren.empty())
            m_pModel->RemoveNode(pItem);
        if (bStopped)
            break;
    }
    m_bDeleting = false;
    // The item the caret came to rest on was not selected while deleting, so it is now, before its
    // entity is announced.
    if (CNode* pCaret = GetCaretItem())
        m_pModel->SetSelected(pCaret, true);
    viewport()->update();
    if (m_bSelChangePending)
    {
        m_bSelChangePending = false;
        OnSelChanged();
    }
}

void CTavikView::ShowEntityImage(CNode* pNode)
{
    const CEntityList& list = m_doc.GetEntityList();
    const std::size_t nIndex = static_cast<std::size_t>(pNode->GetEntityIndex());
    // Computed from the entity, so an item whose image went stale (after
    // Undo) comes back in range.
    if (nIndex < list.GetCount())
        m_pModel->SetImage(pNode, CTreeIcons::GetEntityImage(list.GetAt(nIndex)));
}

void CTavikView::OnToggleComment()
{
    const std::vector<CSelectedItem> aItems = CollectSelection();
    // A returned text is the reason for a refusal; it is shown and the images stay as they are.
    // The view names itself as the source of the change and updates the images below.
    if (std::optional<std::string> strWhy = m_doc.ToggleCommenting(IndicesOf(aItems), CEditSource{this, nullptr}))
    {
        m_doc.GetHost().ShowMessage(*strWhy);
        return;
    }
    for (const CSelectedItem& item : aItems)
    {
        if (!item.m_bProcess)
            continue;
        if (item.m_pItem->IsGroup())
        {
            for (CNode* pChild : item.m_pItem->m_aChildren)
            {
                // The same filter as in CollectSelection, so the images updated are those of the
                // entities passed to the document.
                if (!pChild->m_bHidden)
                    ShowEntityImage(pChild);
            }
        }
        else
        {
            ShowEntityImage(item.m_pItem);
        }
    }
}

void CTavikView::OnProperties()
{
    // Collect first: opening a frame may move the focus and the caret.
    for (const std::size_t nIndex : IndicesOf(CollectSelection()))
        m_pFrames->OpenFrameFor(static_cast<int>(nIndex));
}

void CTavikView::OnCopy()
{
    if (!GetCaretItem())
        return;
    const std::vector<std::size_t> aIndices = IndicesOf(CollectSelection());
    const std::string strText = m_doc.CopyEntities(aIndices);
    SetClipboardBytes(ToQString(strText));
}

// Copied first, while the entities are still in the list. If the deletion is then declined or
// refused, the clipboard keeps the copy.
void CTavikView::OnCut()
{
    OnCopy();
    OnDelete();
}
