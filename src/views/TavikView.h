// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "document/DocView.h"
#include "views/EntityTreeModel.h"

#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>
#include <set>
#include <vector>

struct CActions;
class CAddEntityDlg;
class CEntityList;
class CPropFrames;
class CTavikDoc;
class QAction;
class QMenu;

// The entity tree (left pane): one bold group per classname with its
// entities under it. Several items can be selected at once (Ctrl and
// Shift, as in a list); the caret is the view's current item. The tree
// offers its commands and their states; the main window wires them to its
// actions, whose images and prompts the context menus show.
class CTavikView : public QTreeView, public CDocView
{
    Q_OBJECT

public:
    using CNode = CEntityTreeModel::CNode;
    // Shows the Add Entity dialog modally and answers its result code.
    using DialogRunner = std::function<int(CAddEntityDlg& dlg)>;

    explicit CTavikView(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CTavikView() override;

    CTavikDoc& GetDocument() { return m_doc; }
    CEntityTreeModel* GetModel() const { return m_pModel; }

    // Builds the tree as for a whole-list update.
    void OnInitialUpdate();
    // Closes every property frame and removes every item.
    void ClearTree();
    // The floating property frames Properties opens.
    CPropFrames& GetFrames() const { return *m_pFrames; }

    // The window's actions, for the context menus (none: plain items).
    void SetSharedActions(const CActions* pActions) { m_pSharedActions = pActions; }
    void SetDialogRunner(DialogRunner fnRunner) { m_fnRunDialog = std::move(fnRunner); }

    // The tree's commands. Each does nothing and answers false while it is
    // disabled, whatever delivers it.
    // New Entity: not while a label is being edited.
    bool CanAddEntity() const;
    // Delete, Cut, Copy and Properties: a caret, no label being edited.
    bool CanActOnSelection() const;
    // Not in a compiled map, whose entity lump has no comments.
    bool CanToggleCommenting() const;
    // The caret is a commented-out entity (the command's check mark).
    bool IsCaretCommented() const;
    // The menu text of Toggle Commenting for the caret.
    QString GetToggleCommentText() const;
    bool CanExpandOrCollapse() const;
    bool AddEntity();
    bool DeleteSelection();
    bool CutSelection();
    bool CopySelection();
    bool ToggleCommenting();
    // Opens a property frame for every entity selected.
    bool OpenProperties();
    bool ExpandAllGroups();
    bool CollapseAllGroups();

    // Caret and multiple selection.
    // The entities the selection acts on, in tree order (a group stands for
    // the entities it shows).
    std::vector<std::size_t> GetSelectedEntities() const;
    CNode* GetCaretItem() const;
    void SetCaretItem(CNode* pNode);
    // The first item becomes the caret, scrolled into view (none: no change).
    void FocusFirstItem();
    CNode* GetAnchorItem() const { return m_pModel->GetAnchor(); }
    CNode* GetFirstSelectedItem() const { return m_pModel->FirstSelected(); }
    CNode* GetNextSelectedItem(const CNode* pNode) const { return m_pModel->NextSelected(pNode); }
    CNode* GetLastSelectedItem() const { return m_pModel->LastSelected(); }
    bool IsItemToProcess(const CNode* pNode) const { return m_pModel->IsItemToProcess(pNode); }
    void ClearSelectionExcept(const CNode* pKeep);
    bool SelectRange(const CNode* pAnchor, const CNode* pTarget);
    QRect GetItemRect(const CNode* pNode) const;
    CNode* GetItemAt(const QPoint& ptViewport) const;

    bool IsEditingLabel() const { return m_bEditingLabel; }

    // Redraw suspension, nested.
    void SuspendRedraw();
    void ResumeRedraw();
    int GetRedrawLockCount() const { return m_nRedrawLock; }

    // The tool-tip text over an item's icon, empty elsewhere.
    QString GetToolTipAt(const QPoint& ptViewport, QRect* pRect = nullptr) const;
    // The context menu for an item (none: empty space). The caller owns it.
    QMenu* CreateContextMenu(CNode* pHit);

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin) override;
    void OnListReset() override;
    void OnDocumentClosing() override;

signals:
    // The caret, the selection or label editing changed: command states
    // may have changed with them.
    void commandStatesChanged();
    // The entity to show after the caret moved: its index, or -1 for a
    // group or nothing.
    void entityActivated(int nIndex);
    // The selection changed, once for a burst of changes (a range select).
    void selectionSettled();
    // The context menu's Go to Target: select the entity whose targetname is strName.
    void goToTargetRequested(const QString& strName);
    // Show Entities Targeting This: the entities whose target or killtarget is strName.
    void showTargetingRequested(const QString& strName);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* pEvent) override;
    void closeEditor(QWidget* pEditor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The tree rebuilt or not, and the frames of the entities changed (all
    // without indices) refreshed, but for the one the edit came from.
    void FollowDocument(bool bRebuild, const std::vector<std::size_t>* paIndices, const CEditOrigin* pOrigin);
    void OnNewEntity();
    void OnDelete();
    void OnToggleComment();
    void OnProperties();
    void OnCopy();
    void OnCut();
    bool RunCommand(bool bEnabled, void (CTavikView::*pfnCommand)());
    void OnSelChanged();
    void RenameEntity(int nIndex, const QString& strText);
    void SaveViewState();
    void RestoreViewState();
    void StartPendingEdit();

    // A selected item in selection order; m_bProcess false for a group
    // whose children are selected (they are processed instead). The
    // entities it stands for, in item order.
    struct CSelectedItem
    {
        CNode* m_pItem;
        bool m_bProcess;
        std::vector<std::size_t> m_aIndices;
    };
    std::vector<CSelectedItem> CollectSelection() const;
    static std::vector<std::size_t> IndicesOf(const std::vector<CSelectedItem>& aItems);
    // Removes the item of a deleted entity with its frame; false for an
    // entity that is not among them.
    bool RemoveDeleted(CNode* pNode, const std::set<std::size_t>& setDeleted);
    void ShowEntityImage(CNode* pNode);
    bool IsOnExpandButton(const QPoint& ptViewport) const;

    CTavikDoc& m_doc;
    CEntityTreeModel* m_pModel;
    const CActions* m_pSharedActions = nullptr;
    DialogRunner m_fnRunDialog;
    CPropFrames* m_pFrames;
    int m_nRedrawLock = 0;
    bool m_bEditingLabel = false;
    int m_nSyncCurrent = 0; // current-item changes that only mirror the caret
    bool m_bDeleting = false; // removals move the caret without selecting
    bool m_bSelChangePending = false;
    bool m_bPressOnCaret = false; // a plain click on the caret may start label editing
    QTimer m_timerEdit;
    QTimer m_timerSelection; // tells of a settled selection
};
