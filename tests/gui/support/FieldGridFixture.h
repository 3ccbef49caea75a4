// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A field grid in an active top-level window, filled like the Fields page
// fills it, for tests that click, type and drag on the real widget.

#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class CFieldGridFixture
{
public:
    explicit CFieldGridFixture(const QList<QStringList>& aRows, QSize size = QSize(640, 360))
    {
        QStandardPaths::setTestModeEnabled(true);
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        m_pList = new CFieldGrid(m_pWindow.get());
        m_pOther = new QLineEdit(m_pWindow.get());
        pLayout->addWidget(m_pList);
        pLayout->addWidget(m_pOther);
        // Hover selection would move the focus under tests that only pass
        // the mouse over rows; the tests that want it turn it on.
        m_pList->SetTrackSelect(false);
        m_pList->SetAllItems(aRows);
        m_pList->AutoSizeColumns();
        m_pWindow->resize(size);
        m_pWindow->show();
        m_pWindow->activateWindow();
        m_bActive = QTest::qWaitForWindowActive(m_pWindow.get());
        m_pList->setFocus();
    }

    static QList<QStringList> SampleRows()
    {
        return {{"classname", "info_null", ""}, {"origin", "0 0 0", "where"}, {"target", "t1", ""}};
    }

    CFieldGrid* List() const { return m_pList; }
    QWidget* Viewport() const { return m_pList->viewport(); }
    QLineEdit* Other() const { return m_pOther; }
    QWidget* Window() const { return m_pWindow.get(); }
    bool IsActive() const { return m_bActive; }

    QRect CellRect(int nRow, int nColumn) const { return m_pList->visualRect(m_pList->model()->index(nRow, nColumn)); }
    QPoint CellCenter(int nRow, int nColumn) const { return CellRect(nRow, nColumn).center(); }

    void Click(int nRow, int nColumn) const
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(nRow, nColumn));
    }

    // Focuses the row by a first click, then opens the editor by a second.
    CFieldEditor* ClickToEdit(int nRow, int nColumn) const
    {
        if (m_pList->GetFocusedRow() != nRow)
            Click(nRow, nColumn);
        Click(nRow, nColumn);
        return m_pList->GetCellEdit();
    }

    // Replaces the editor's text by typing, then presses a key.
    static void Type(CFieldEditor* pEdit, const QString& strText, Qt::Key eEnd = Qt::Key_Return)
    {
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        if (strText.isEmpty())
            QTest::keyClick(pEdit, Qt::Key_Backspace);
        else
            QTest::keyClicks(pEdit, strText);
        if (eEnd != Qt::Key_unknown)
            QTest::keyClick(pEdit, eEnd);
    }

private:
    std::unique_ptr<QWidget> m_pWindow;
    CFieldGrid* m_pList = nullptr;
    QLineEdit* m_pOther = nullptr;
    bool m_bActive = false;
};
