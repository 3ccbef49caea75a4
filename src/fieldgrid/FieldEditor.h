// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>

class CFieldGrid;
class CInputFilter;

// The editor of one cell of the Fields grid, made by the grid's delegate.
// It reports the end of the edit to the grid exactly once (when it loses
// the focus, on Return, on Escape, or when the grid ends it); the grid
// decides what the text means and lets the view dispose of the editor.
class CFieldEditor : public QLineEdit
{
    Q_OBJECT

public:
    CFieldEditor(CFieldGrid* pGrid, const QModelIndex& index, QWidget* pParent);
    ~CFieldEditor() override;

    // The cell it edits; it follows its row when rows move.
    int GetRow() const { return m_index.row(); }
    int GetColumn() const { return m_index.column(); }
    QModelIndex GetIndex() const { return m_index; }
    bool IsCancelled() const { return m_bCancelled; }
    bool IsEnded() const { return m_bEnded; }
    // The edit ended because its window stopped being the active one
    // (another program, a dialog, or the window closing).
    bool EndedByDeactivation() const { return m_bDeactivated; }
    // The width its text needs, for the delegate that places it.
    int NeededWidth() const;

    // Reports the end now (text kept unless Escape was pressed).
    void End();
    // Ends without reporting: its row is going, or the grid is.
    void Abandon();

signals:
    // Why a typed or pasted character was refused; for the status bar.
    void refused(const QString& strText);

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    // Tab and Shift+Tab move within the row instead of leaving the grid.
    bool focusNextPrevChild(bool bNext) override;

private:
    void OnTextChanged();
    // Hands the focus back to the grid, which ends the edit.
    void ReturnFocus();

    QPointer<CFieldGrid> m_pGrid;
    QPersistentModelIndex m_index;
    bool m_bCancelled = false;
    bool m_bEnded = false;
    bool m_bDeactivated = false;
    CInputFilter* m_pFilter = nullptr;
};
