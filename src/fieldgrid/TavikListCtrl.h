// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <vector>

class CCellEdit;
class CTitleTip;
class QLabel;

// The editable grid of the Fields page: one row per field, columns set up
// by the page (key, value, comment). The grid knows nothing of entities;
// it holds texts of any length, edits them in place and tells the page.
//
// Using it (what a page does):
//   - InsertColumn(0, "Field"), InsertColumn(1, "Value"), InsertColumn(2,
//     "Comment"), AddHeaderTip(n) for each, then AutoSizeColumns().
//   - Load: SetAllItems(rows) (fast, one change for any number of rows) or
//     InsertItem(row, key) + SetItemText(row, column, text); then
//     AutoSizeColumns(). Store: GetItemCount() and GetItemText(row, column).
//   - Connect fieldChanged() to the page's OnFieldChanged: it is emitted
//     after every finished cell edit (never for a row drag, never for the
//     page's own calls).
//   - rowMoved(from, to): a dragged row was dropped at a new place (a drop
//     that leaves it where it was says nothing). A drop is no cell edit, so
//     fieldChanged() stays silent; a page whose stores follow the row order
//     stores on this one.
//   - insertPressed() / deletePressed(): the Insert and Delete keys were
//     pressed in the grid (not in an open cell editor). GetFocusedRow()
//     names the row the user means.
//   - contextMenuRequested(global point): a context menu was asked for over
//     the grid. When nothing is connected the request goes on to the
//     grid's parent as an ordinary context-menu event.
//   - statusMessage(text): why a typed or pasted character was refused, for
//     the status bar (the same text is also sent up the widget tree as a
//     status tip, which a main window shows by itself).
//
// Editing rules. A click on the row that already has the focus opens the
// cell editor on the clicked cell (a click on another row only focuses and
// selects it); F2 or Return opens it on the focused row's key, and a
// printable character typed on a row opens its value with that character.
// Tab and Shift+Tab in an editor move to the next or previous cell of the
// same row. Return or a
// loss of focus ends the edit keeping the text, Escape ends it keeping the
// old text. Keys stay unique: a key that equals another row's key (also
// after Escape) opens the key editor again on the same row; a new non-empty
// key moves on to the row's value; an empty key leaves the key as it was.
// Other columns take any text, empty included. Scrolling ends an open edit.
// An edit ended by the window losing activation (another program, a
// dialog, closing) is applied one event-loop turn later; a list destroyed
// before then drops it, so a host should close() its window, or call
// EndCellEdit(), before deleting it.
// Keys and values refuse a typed or pasted double quote, every column a
// line break or a character outside Latin-1 (see CInputFilter).
//
// Rows can be dragged to a new place: the row lands before the row found
// 10 pixels below the release point, or after the last row. A drop on
// another grid changes nothing.
//
// Track selection (hovering a row selects it) and the underlined hot row
// are on, as the Fields page wants them; SetTrackSelect(false) and
// SetUnderlineHot(false) turn them off.
class CTavikListCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int KEY_COLUMN = 0;
    static constexpr int VALUE_COLUMN = 1;
    // AutoSizeColumns never makes a column narrower than this.
    static constexpr int MIN_COLUMN_WIDTH = 100;
    // A drop lands before the row this far below the release point.
    static constexpr int DROP_OFFSET = 10;

    explicit CTavikListCtrl(QWidget* pParent = nullptr);
    ~CTavikListCtrl() override;

    // --- Columns -------------------------------------------------------
    // Inserts a column before nColumn (at the end when nColumn is beyond
    // the last); returns its index.
    int InsertColumn(int nColumn, const QString& strTitle, Qt::Alignment eAlign = Qt::AlignLeft);
    int GetColumnCount() const { return columnCount(); }
    int GetColumnWidth(int nColumn) const { return columnWidth(nColumn); }
    void SetColumnWidth(int nColumn, int nWidth) { setColumnWidth(nColumn, nWidth); }
    // Gives the column's header a tool tip: strText, or the column's title
    // when strText is null. False for a column that does not exist.
    bool AddHeaderTip(int nColumn, const QString& strText = QString());
    // The tool tip a column's header shows (empty when it has none).
    QString GetHeaderTip(int nColumn) const;
    // Brings every header tip up to date with its column (titles changed).
    void UpdateHeaderTips();
    // The width a column needs for its widest cell (0 without rows); may
    // exceed the exact need by the little that kerning saves.
    int GetContentWidth(int nColumn) const;
    // Sizes one column (nColumn >= 0) or all to fit their content and
    // their header, never below MIN_COLUMN_WIDTH; repaints once. With a
    // fill column, sizing all shares the grid's width instead: every other
    // column fits its content up to a third of the width, the fill column
    // takes the rest, and the sharing follows the grid as it is resized.
    void AutoSizeColumns(int nColumn = -1);
    void SetFillColumn(int nColumn) { m_nFillColumn = nColumn; }
    int GetFillColumn() const { return m_nFillColumn; }

    // --- Rows ----------------------------------------------------------
    int GetItemCount() const { return topLevelItemCount(); }
    // Inserts a row with strKey in the key column before nRow (at the end
    // when nRow is beyond the last); returns its index.
    int InsertItem(int nRow, const QString& strKey);
    bool SetItemText(int nRow, int nColumn, const QString& strText);
    // The whole text of a cell; empty for a cell that does not exist.
    QString GetItemText(int nRow, int nColumn) const;
    bool DeleteItem(int nRow);
    void DeleteAllItems();
    // Replaces every row at once: aRows[n] holds row n's texts from column
    // 0 on (missing ones are empty). The fast way to fill the grid.
    void SetAllItems(const QList<QStringList>& aRows);
    // Moves row nRow to land before row nDropRow (GetItemCount() = after
    // the last), keeping its texts, focus and selection. What a drop does.
    bool MoveItem(int nRow, int nDropRow);
    // The row with the keyboard focus, or -1.
    int GetFocusedRow() const;
    // Focuses and selects a row (-1: none).
    void SetFocusedRow(int nRow);

    // --- Editing -------------------------------------------------------
    // Whether clicks, F2 and Return open the cell editor (on by default).
    void SetLabelEditing(bool bOn) { m_bLabelEditing = bOn; }
    bool GetLabelEditing() const { return m_bLabelEditing; }
    // Opens the editor over a cell, scrolling it into view; none when the
    // cell does not exist, is narrower than 5 pixels or cannot be shown,
    // or when ending an open edit opened another editor.
    CCellEdit* EditCell(int nRow, int nColumn);
    // The open cell editor, or none.
    CCellEdit* GetCellEdit() const;
    // Ends an open edit keeping the typed text, as a click on the list would.
    void EndCellEdit();
    // The row under pt (viewport coordinates) or -1; *pRect gets the cell
    // (right edge limited to the viewport), *pColumn the column.
    int CellFromPoint(const QPoint& pt, QRect* pRect = nullptr, int* pColumn = nullptr) const;

    // --- Look and feel (the Fields page's choices are the defaults) -----
    // Hovering over a row for a moment focuses and selects it.
    void SetTrackSelect(bool bOn);
    bool GetTrackSelect() const { return m_bTrackSelect; }
    // The row under the mouse is drawn underlined.
    void SetUnderlineHot(bool bOn);
    bool GetUnderlineHot() const { return m_bUnderlineHot; }
    int GetHotRow() const { return m_nHotRow; }

    // --- Redraw lock: nested; the grid repaints once the last lock goes --
    void LockRedraw();
    void UnlockRedraw();
    int GetRedrawLockCount() const { return m_nRedrawLock; }

    CTitleTip* GetTitleTip() const { return m_pTitleTip; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void fieldChanged();
    void rowMoved(int nFrom, int nTo);
    void insertPressed();
    void deletePressed();
    void contextMenuRequested(const QPoint& ptGlobal);
    void statusMessage(const QString& strText);

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    friend class CCellEdit;

    struct SHeaderTip
    {
        bool bOn = false;
        QString strText; // null: the column's title
    };

    // The cell editor has ended; the list disposes of it.
    void OnEndCellEdit(CCellEdit* pEdit);
    // Tab (+1) or Shift+Tab (-1) in an editor: it ends, and the cell beside
    // it in the row opens unless the key rules open another editor.
    void MoveCellEdit(CCellEdit* pEdit, int nStep);
    // Widths shared out by the fill column.
    void ShareWidth();
    // Applies an ended edit by the key rules, may open the next editor,
    // and tells the page.
    void ApplyCellEdit(CCellEdit* pEdit);
    void OnHoverTimeout();
    void OnHeaderChanged();
    void NoteMousePress(QMouseEvent* pEvent);
    void TrackTitleTip(const QPoint& pt);
    void SetHotRow(int nRow);
    // The row whose band holds y (any x), or -1.
    int RowAtY(int y) const;
    int TextMargin() const;
    // Advances of the Latin-1 characters in the list's font, kept per font.
    const std::array<qreal, 256>& LatinAdvances() const;
    void ApplyAlignment(QTreeWidgetItem* pItem) const;
    // An open editor whose row is gone is dropped without a report.
    void AbandonCellEdit();
    // A cell whose text is too long to show whole: edited in a window.
    void EditInWindow(int nRow, int nColumn);
    void BeginDrag(int nRow, const QPoint& pt);
    void MoveDrag(const QPoint& ptGlobal);
    void EndDrag(const QPoint& ptGlobal);

    int m_nRedrawLock = 0;
    std::vector<SHeaderTip> m_aHeaderTips;
    std::vector<Qt::Alignment> m_aAlignments;
    CTitleTip* m_pTitleTip = nullptr;
    int m_nTipRow = -1;
    int m_nTipColumn = -1;
    QPointer<CCellEdit> m_pCellEdit;
    bool m_bLabelEditing = true;
    int m_nFillColumn = -1;
    int m_nNextEditColumn = -1; // asked for by Tab while an edit ends

    bool m_bTrackSelect = true;
    bool m_bUnderlineHot = true;
    int m_nHotRow = -1;
    QTimer m_timerHover;

    // A left press that may turn into a click (activation) or a drag.
    int m_nPressRow = -1;
    bool m_bPressOnFocused = false;
    QPoint m_ptPress;

    bool m_bDragging = false;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    QPointer<QWidget> m_pDropTarget; // the viewport under the cursor, if any
    QPoint m_ptLastDrag; // in m_pDropTarget's coordinates
    QLabel* m_pDragImage = nullptr;

    mutable std::array<qreal, 256> m_aAdvances{};
    mutable QString m_strAdvancesFont;
};
