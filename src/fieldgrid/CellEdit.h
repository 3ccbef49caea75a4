// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPointer>

class CInputFilter;
class CTavikListCtrl;

// The in-place editor of one cell of a CTavikListCtrl. EditCell creates it
// over the cell; it reports the end of the edit to the list exactly once
// (when it loses the focus, on Return, on Escape, or when the list ends
// it) and then deletes itself. The list decides what the text means.
class CCellEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Parent is the list's viewport; the list is told of the end.
    CCellEdit(CTavikListCtrl* pList, int nRow, int nColumn, const QString& strInitial);
    ~CCellEdit() override;

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    const QString& GetInitialText() const { return m_strInitial; }
    bool IsCancelled() const { return m_bCancelled; }
    bool IsEnded() const { return m_bEnded; }
    // The edit ended because its window stopped being the active one
    // (another program, a dialog, or the window closing).
    bool EndedByDeactivation() const { return m_bDeactivated; }

    // Reports the end now (text kept unless Escape was pressed) and goes.
    void End();
    // Goes without reporting: the row it edits is gone.
    void Abandon();
    // The list is going away: nothing is reported any more.
    void Detach();

    // Rows above it were inserted, removed or moved.
    void SetRow(int nRow) { m_nRow = nRow; }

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
    void OnTextChanged(const QString& strText);
    // Hands the focus back to the list, which ends the edit.
    void ReturnFocus();

    QPointer<CTavikListCtrl> m_pList;
    int m_nRow;
    int m_nColumn;
    QString m_strInitial;
    bool m_bCancelled = false;
    bool m_bEnded = false;
    bool m_bDeactivated = false;
    CInputFilter* m_pFilter = nullptr;
};
