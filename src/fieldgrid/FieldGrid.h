// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fieldgrid/FieldModel.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <array>
#include <optional>

class CFieldDelegate;
class CFieldEditor;

// The editable grid of the Fields page: a table view over a CFieldModel
// (one row per field: key, value, comment), drawn and edited through a
// CFieldDelegate. The grid knows nothing of entities; the page reads the
// model from the entity and stores it when the grid reports an edit.
//
//   - fieldChanged() follows every finished cell edit (never a row drag,
//     never the page's own calls).
//   - rowMoved(from, to): a dragged row was dropped at a new place (a drop
//     that leaves it where it was says nothing).
//   - insertPressed() / deletePressed(): the Insert and Delete keys in the
//     grid (not in an open editor); GetFocusedRow() names the row meant.
//   - contextMenuRequested(global point); unconnected, the request goes on
//     to the grid's parent as an ordinary context-menu event.
//   - statusMessage(text): why a typed or pasted character was refused.
//
// Editing rules. A click on the row that already has the focus opens the
// editor on the clicked cell (a click on another row only focuses it); F2
// or Return opens it on the focused row's key, and a printable character
// typed on a row opens its value with that character. Tab and Shift+Tab in
// an editor move to the next or previous cell of the same row. Return or a
// loss of focus ends the edit keeping the text, Escape keeping the old
// text. Keys stay unique: a key that equals another row's key (also after
// Escape) opens the key editor again on the same row; a new non-empty key
// moves on to the row's value; an empty key leaves the key as it was.
// Other columns take any text, empty included. Scrolling ends an open edit.
// An edit ended by the window losing activation is applied one event-loop
// turn later; a grid destroyed before then drops it.
//
// Rows are dragged within the grid (Qt's drag and drop, moves only): the
// row lands before the row found DROP_OFFSET pixels below the drop point,
// or after the last row. A drop from another grid changes nothing.
//
// The row under the mouse is underlined. Track selection (hovering a row
// selects it) is on, as the Fields page wants it.
class CFieldGrid : public QTableView
{
    Q_OBJECT

public:
    static constexpr int KEY_COLUMN = CFieldModel::KEY_COLUMN;
    static constexpr int VALUE_COLUMN = CFieldModel::VALUE_COLUMN;
    static constexpr int COMMENT_COLUMN = CFieldModel::COMMENT_COLUMN;
    // AutoSizeColumns never makes a column narrower than this.
    static constexpr int MIN_COLUMN_WIDTH = 100;
    // A drop lands before the row this far below the drop point.
    static constexpr int DROP_OFFSET = 10;

    explicit CFieldGrid(QWidget* pParent = nullptr);
    ~CFieldGrid() override;

    CFieldModel* GetModel() const { return m_pModel; }

    // --- Columns -------------------------------------------------------
    int GetColumnCount() const { return CFieldModel::COLUMN_COUNT; }
    int GetColumnWidth(int nColumn) const { return columnWidth(nColumn); }
    void SetColumnWidth(int nColumn, int nWidth) { setColumnWidth(nColumn, nWidth); }
    // The tool tip a column's header shows.
    QString GetHeaderTip(int nColumn) const;
    // The width a column needs for its widest cell (0 without rows); may
    // exceed the exact need by the little that kerning saves.
    int GetContentWidth(int nColumn) const;
    // Sizes one column (nColumn >= 0) or all to fit content and header,
    // never below MIN_COLUMN_WIDTH. With a fill column, sizing all shares
    // the grid's width instead: every other column fits its content up to
    // a third of the width, the fill column takes the rest, and the
    // sharing follows the grid as it is resized.
    void AutoSizeColumns(int nColumn = -1);
    void SetFillColumn(int nColumn) { m_nFillColumn = nColumn; }

    // --- Rows ----------------------------------------------------------
    int GetItemCount() const { return m_pModel->GetRowCount(); }
    int InsertItem(int nRow, const QString& strKey) { return m_pModel->InsertRow(nRow, strKey); }
    bool SetItemText(int nRow, int nColumn, const QString& strText);
    QString GetItemText(int nRow, int nColumn) const { return m_pModel->Text(nRow, nColumn); }
    bool DeleteItem(int nRow);
    void DeleteAllItems() { SetAllItems({}); }
    void SetAllItems(const QList<QStringList>& aRows);
    // Rows from the entity's fields (none without an entity).
    void Read(const CEntity* pEntity);
    // Moves row nRow to land before row nDropRow (GetItemCount(): after the
    // last), keeping its texts, focus and selection. What a drop does.
    bool MoveItem(int nRow, int nDropRow) { return m_pModel->MoveRow(nRow, nDropRow); }
    int GetFocusedRow() const;
    // Focuses and selects a row (-1: none).
    void SetFocusedRow(int nRow);

    // --- Editing -------------------------------------------------------
    // Whether clicks, F2 and Return open the editor (on by default).
    void SetLabelEditing(bool bOn) { m_bLabelEditing = bOn; }
    bool GetLabelEditing() const { return m_bLabelEditing; }
    // Opens the editor over a cell, scrolling it into view; none when the
    // cell does not exist, is narrower than 5 pixels or cannot be shown,
    // or when ending an open edit opened another editor. A text too long
    // to show whole is edited in a window of its own instead.
    CFieldEditor* EditCell(int nRow, int nColumn);
    CFieldEditor* GetCellEdit() const;
    // Ends an open edit keeping the typed text, as a click on the grid would.
    void EndCellEdit();
    // The row of the cell under pt (viewport coordinates) or -1; *pColumn
    // gets its column.
    int CellFromPoint(const QPoint& pt, int* pColumn = nullptr) const;

    // --- Look and feel ---------------------------------------------------
    void SetTrackSelect(bool bOn);
    bool GetTrackSelect() const { return m_bTrackSelect; }
    int GetHotRow() const { return m_nHotRow; }
    bool IsDragging() const { return state() == DraggingState; }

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
    void changeEvent(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    int sizeHintForColumn(int nColumn) const override;
    void startDrag(Qt::DropActions eActions) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    // The grid applies an ended edit by its own rules.
    void commitData(QWidget* pEditor) override;
    void closeEditor(QWidget* pEditor, QAbstractItemDelegate::EndEditHint eHint) override;

private:
    friend class CFieldDelegate;
    friend class CFieldEditor;

    // The delegate made the editor of an edit that is opening.
    void OnEditorCreated(CFieldEditor* pEditor);
    // The editor's end; the grid closes it and applies the text.
    void OnEditorEnded(CFieldEditor* pEditor);
    // Tab (+1) or Shift+Tab (-1) in an editor: it ends, and the cell beside
    // it in the row opens unless the key rules open another editor.
    void MoveEditor(CFieldEditor* pEditor, int nStep);
    // Applies an ended edit (no text: cancelled) by the key rules, may open
    // the next editor, and tells the page.
    void ApplyEdit(int nRow, int nColumn, const std::optional<QString>& strText, int nNextColumn);
    // Closes the open editor without applying it: its row is going.
    void AbandonCellEdit();
    void CloseEditorWidget(QWidget* pEditor);
    void EditInWindow(int nRow, int nColumn);
    void ShareWidth();
    void UpdateRowHeight();
    void OnHoverTimeout();
    void NoteMousePress(QMouseEvent* pEvent);
    void SetHotRow(int nRow);
    // The row whose band holds y (any x), or -1.
    int RowAtY(int y) const;
    // Advances of the Latin-1 characters in the grid's font, kept per font.
    const std::array<qreal, 256>& LatinAdvances() const;
    // Whether a drag carries one of this grid's rows (and which).
    int DraggedRow(const QDropEvent* pEvent) const;

    CFieldModel* m_pModel;
    CFieldDelegate* m_pDelegate;
    QPointer<CFieldEditor> m_pEditor;
    bool m_bClosing = false;
    bool m_bLabelEditing = true;
    int m_nFillColumn = -1;
    int m_nNextEditColumn = -1; // asked for by Tab while an edit ends

    bool m_bTrackSelect = true;
    int m_nHotRow = -1;
    QTimer m_timerHover;

    // A left press that may turn into a click (an edit) or a drag.
    int m_nPressRow = -1;
    bool m_bPressOnFocused = false;
    // The press began a drag: its release is the drag's, not a click.
    bool m_bPressDragged = false;

    mutable std::array<qreal, 256> m_aAdvances{};
    mutable QString m_strAdvancesFont;
};
