// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "document/DocView.h"

#include <QPointer>

#include <map>

#include <string_view>
#include <QScrollArea>
#include <QString>

class CEntity;
class CEntityList;
class CPropSheet;
class CTavikDoc;

// The entity pane (right pane): the property sheet of the entity selected
// in the tree, opening on its first tab. One sheet per sheet kind serves
// every selection of that kind: the entity chosen next is loaded into it.
// Its pages name the pane as sender of their changes, so it never reloads
// itself; a change from elsewhere to its entity reloads the active page,
// and an entity that is gone empties it.
class CRightPane : public QScrollArea, public CDocView
{
    Q_OBJECT

public:
    // The least width of an empty pane.
    static constexpr int kMinimumWidth = 100;

    explicit CRightPane(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CRightPane() override;

    // The sheet of the document's entity at the index, loaded; -1 empties
    // the pane. The old sheet's active page is stored first.
    void ShowEntity(int nIndex);
    // The entities selected in the tree: when there are several and all
    // are of the shown entity's class, its Properties tab edits them
    // together. The page is stored first when that changes.
    void ShowSelection(const std::vector<std::size_t>& aSelected);
    // Replaces the hosted sheet (storing the old one's active page first);
    // SHEET_NONE empties the pane. False when no sheet could be made.
    bool SetSheetKind(ESheetKind nKind);
    ESheetKind GetSheetKind() const { return m_nSheetKind; }
    // The room the hosted sheet needs to show its page and every tab
    // without scrolling; the pane never takes less.
    QSize GetSheetRoom() const;
    // Drops the sheet without storing it.
    void Reset();

    void SetEntityIndex(int nIndex);
    int GetEntityIndex() const;
    const CEntity* GetEntity();
    void SetEntityList(const CEntityList* pList);
    void Refresh();
    void CommitActivePage();
    bool HasPendingEdit() const;
    void Clear();
    CPropSheet* GetSheet() const { return m_pSheet; }

    // Makes the tab of that title the active one, as a click on it would
    // (storing the page left); false without a sheet, without such a tab
    // or when the page being left refuses.
    bool SetActiveTab(const QString& strTitle);
    // Shows the tab that edits the field (Fields for one no page edits).
    bool SetActiveTabForKey(std::string_view strKey);
    // Shows that tab and puts the focus in the field's control.
    bool FocusKey(std::string_view strKey);

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin* pOrigin) override;
    void OnListReset() override;
    void OnDocumentClosing() override;

signals:
    // Shift+Tab went past the sheet's first control: the focus goes back
    // to where the pane is reached from.
    void leftBackward();

protected:
    bool focusNextPrevChild(bool bNext) override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    // Unbinds the sheet, without storing, and keeps it for the next
    // entity of its kind.
    void DropSheet();
    // Follows the close requests of the window the pane lives in.
    void WatchWindow();
    void FitMinimumToSheet();

    CTavikDoc& m_doc;
    CPropSheet* m_pSheet = nullptr;
    ESheetKind m_nSheetKind = SHEET_NONE;
    // The sheets not shown, by kind; hidden children of the pane.
    std::map<ESheetKind, CPropSheet*> m_mapKept;
    QPointer<QWidget> m_pWindow; // the window whose close requests are watched
};
