// SPDX-License-Identifier: GPL-3.0-or-later
// The field grid's columns, header tips, title tip, hover and redraw lock.

#include "FieldGridFixture.h"

#include "fieldgrid/TitleTip.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>

class CFieldGridLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void autoSizeNeverBelowMinimum();
    void autoSizeFitsContentAndHeader();
    void autoSizeOneColumn();
    void dividerDoubleClickFitsColumn();
    void headerTipsShowTitles();
    void titleTipForClippedCellOnly();
    void titleTipLeavesWithTheMouse();
    void titleTipPassesClicksOn();
    void trackSelectAndHotRow();
    void redrawLockNests();
    void insertColumnShiftsCells();
};

void CFieldGridLayoutTest::autoSizeNeverBelowMinimum()
{
    CFieldGridFixture grid({{"a", "b", ""}});
    CTavikListCtrl* pList = grid.List();
    for (int c = 0; c < 3; ++c)
    {
        QVERIFY(pList->GetContentWidth(c) < CTavikListCtrl::MIN_COLUMN_WIDTH);
        QVERIFY(pList->header()->sectionSizeHint(c) < CTavikListCtrl::MIN_COLUMN_WIDTH);
        QCOMPARE(pList->GetColumnWidth(c), CTavikListCtrl::MIN_COLUMN_WIDTH);
    }
    // With no rows at all the header alone decides, and the minimum holds.
    pList->DeleteAllItems();
    pList->SetColumnWidth(1, 30);
    pList->AutoSizeColumns();
    QCOMPARE(pList->GetColumnWidth(1), CTavikListCtrl::MIN_COLUMN_WIDTH);
}

void CFieldGridLayoutTest::autoSizeFitsContentAndHeader()
{
    // Content wider than the header in column 1, a header wider than the
    // content in column 2; a long text in the last of many rows counts.
    QList<QStringList> aRows;
    for (int i = 0; i < 1500; ++i)
        aRows << QStringList({QString("k%1").arg(i), "v", ""});
    aRows << QStringList({"last", QString(120, QChar('m')), ""});
    CFieldGridFixture grid(aRows);
    CTavikListCtrl* pList = grid.List();
    pList->headerItem()->setText(2, QString(60, QChar('H')));
    pList->AutoSizeColumns();

    const QFontMetrics fm(pList->font());
    QVERIFY(pList->GetColumnWidth(1) >= fm.horizontalAdvance(QString(120, QChar('m'))));
    QCOMPARE(pList->GetColumnWidth(1), pList->GetContentWidth(1));
    QVERIFY(pList->GetColumnWidth(2) > CTavikListCtrl::MIN_COLUMN_WIDTH);
    QCOMPARE(pList->GetColumnWidth(2), pList->header()->sectionSizeHint(2));

    // Against the view's own measure of every cell: never narrower, and
    // no more than kerning could account for.
    pList->headerItem()->setText(0, "K");
    pList->headerItem()->setText(1, "V");
    for (int c = 0; c < 2; ++c)
    {
        pList->resizeColumnToContents(c);
        const int nExact = pList->GetColumnWidth(c);
        QVERIFY2(pList->GetContentWidth(c) >= nExact, qPrintable(QString("column %1").arg(c)));
        QVERIFY2(pList->GetContentWidth(c) <= nExact + nExact / 20 + 2, qPrintable(QString("column %1").arg(c)));
    }
    // The tip that shows the title follows the new title.
    QCOMPARE(pList->GetHeaderTip(2), QString(60, QChar('H')));
}

void CFieldGridLayoutTest::autoSizeOneColumn()
{
    CFieldGridFixture grid({{"a", QString(80, QChar('x')), QString(80, QChar('y'))}});
    CTavikListCtrl* pList = grid.List();
    pList->SetColumnWidth(1, 20);
    pList->SetColumnWidth(2, 20);
    pList->AutoSizeColumns(2);
    QCOMPARE(pList->GetColumnWidth(1), 20);
    QVERIFY(pList->GetColumnWidth(2) > CTavikListCtrl::MIN_COLUMN_WIDTH);
    pList->AutoSizeColumns(3); // no such column: nothing happens
    QCOMPARE(pList->GetColumnWidth(1), 20);
}

void CFieldGridLayoutTest::dividerDoubleClickFitsColumn()
{
    CFieldGridFixture grid({{"a", "b", ""}});
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    QHeaderView* pHeader = pList->header();
    pList->SetColumnWidth(0, 200);
    // The divider on the right of column 0.
    const QPoint pt(pHeader->sectionViewportPosition(0) + pHeader->sectionSize(0) - 1, pHeader->height() / 2);
    QTest::mouseDClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    // QTest keeps the button down after a double click; later moves of
    // other tests would otherwise carry it.
    QTest::mouseRelease(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    // Content and header, without the sizing minimum.
    const int nFit = qMax(pList->GetContentWidth(0), pHeader->sectionSizeHint(0));
    QVERIFY(nFit < 200);
    QCOMPARE(pList->GetColumnWidth(0), nFit);
}

void CFieldGridLayoutTest::headerTipsShowTitles()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    QHeaderView* pHeader = pList->header();
    const QStringList aTitles = {"Field", "Value", "Comment"};
    for (int c = 0; c < 3; ++c)
    {
        QCOMPARE(pList->GetHeaderTip(c), aTitles[c]);
        const QPoint pt(pHeader->sectionViewportPosition(c) + pHeader->sectionSize(c) / 2, pHeader->height() / 2);
        QHelpEvent event(QEvent::ToolTip, pt, pHeader->viewport()->mapToGlobal(pt));
        QApplication::sendEvent(pHeader->viewport(), &event);
        QTRY_COMPARE(QToolTip::text(), aTitles[c]);
        QToolTip::hideText();
    }
    QVERIFY(pList->AddHeaderTip(1, "The field's value"));
    QCOMPARE(pList->GetHeaderTip(1), QStringLiteral("The field's value"));
    QVERIFY(!pList->AddHeaderTip(3));
    QVERIFY(!pList->AddHeaderTip(-1));
}

void CFieldGridLayoutTest::titleTipForClippedCellOnly()
{
    const QString strLong = "a value far too long for its column " + QString(60, QChar('x'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, ""}});
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    pList->SetColumnWidth(1, 120);
    CTitleTip* pTip = pList->GetTitleTip();

    QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 1));
    QVERIFY(!pTip->isVisible());

    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
    QVERIFY(pTip->isVisible());
    QCOMPARE(pTip->GetText(), strLong);
    // Over the cell, as wide as the whole text.
    const QRect rectCell = grid.CellRect(1, 1);
    const QPoint ptCell = grid.Viewport()->mapToGlobal(rectCell.topLeft());
    QVERIFY(qAbs(pTip->geometry().left() - ptCell.x()) <= 8);
    QVERIFY(qAbs(pTip->geometry().top() - ptCell.y()) <= 1);
    QVERIFY(pTip->width() > QFontMetrics(pList->font()).horizontalAdvance(strLong));

    // Moving within the cell keeps it.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1) + QPoint(10, 0));
    QVERIFY(pTip->isVisible());

    // A text cut by the list's right edge is clipped as well.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 0));
    QVERIFY(!pTip->isVisible());
    pList->SetColumnWidth(1, 2000);
    QTest::mouseMove(grid.Viewport(), QPoint(grid.Viewport()->width() - 5, grid.CellCenter(1, 1).y()));
    QVERIFY(pTip->isVisible());
}

void CFieldGridLayoutTest::titleTipLeavesWithTheMouse()
{
    const QString strLong(200, QChar('w'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, strLong}});
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    pList->SetColumnWidth(1, 120);
    pList->SetColumnWidth(2, 120);
    CTitleTip* pTip = pList->GetTitleTip();

    // To a neighbouring cell with a fitting text.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
    QVERIFY(pTip->isVisible());
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 1));
    QVERIFY(!pTip->isVisible());

    // To the next clipped cell: the tip moves there.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
    const int nFirstLeft = pTip->x();
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 2));
    QVERIFY(pTip->isVisible());
    QVERIFY(pTip->x() > nFirstLeft);

    // Where the tip itself gets the mouse, leaving the cell on the tip hides it.
    const QPoint ptOnTip = pTip->GetTitleRect().center();
    QTest::mouseMove(pTip, ptOnTip);
    QVERIFY(pTip->isVisible());
    QTest::mouseMove(pTip, QPoint(pTip->GetTitleRect().right() + 20, ptOnTip.y()));
    QVERIFY(!pTip->isVisible());

    // Out of the list.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
    QVERIFY(pTip->isVisible());
    QTest::mouseMove(grid.Other(), grid.Other()->rect().center());
    QVERIFY(!pTip->isVisible());

    // A key, a press or an open editor.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
    QVERIFY(pTip->isVisible());
    QTest::keyClick(pList, Qt::Key_Down);
    QVERIFY(!pTip->isVisible());
}

void CFieldGridLayoutTest::titleTipPassesClicksOn()
{
    const QString strLong(200, QChar('w'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, ""}});
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    pList->SetColumnWidth(1, 120);
    pList->SetFocusedRow(0);
    CTitleTip* pTip = pList->GetTitleTip();
    QSignalSpy spyChanged(pList, &CTavikListCtrl::fieldChanged);

    // Two clicks on the tip: the first focuses the row under it, the
    // second edits the cell.
    for (int i = 0; i < 2; ++i)
    {
        QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 0));
        QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 1));
        QVERIFY(pTip->isVisible());
        const QPoint pt = pTip->GetTitleRect().center();
        QTest::mousePress(pTip, Qt::LeftButton, Qt::NoModifier, pt);
        QVERIFY(!pTip->isVisible());
        QTest::mouseRelease(pTip, Qt::LeftButton, Qt::NoModifier, pt);
        QCOMPARE(pList->GetFocusedRow(), 1);
    }
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->text(), strLong);
}

void CFieldGridLayoutTest::trackSelectAndHotRow()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CTavikListCtrl* pList = grid.List();
    pList->SetTrackSelect(true);
    pList->SetFocusedRow(0);

    QTest::mouseMove(grid.Viewport(), grid.CellCenter(2, 0));
    QCOMPARE(pList->GetHotRow(), 2);
    QCOMPARE(pList->GetFocusedRow(), 0);
    QTRY_COMPARE(pList->GetFocusedRow(), 2);
    QVERIFY(pList->topLevelItem(2)->isSelected());
    // The hovered row now has the focus: one click edits.
    grid.Click(2, 1);
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetRow(), 2);
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);

    // Without track selection hovering only marks the hot row.
    pList->SetTrackSelect(false);
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(1, 0));
    QCOMPARE(pList->GetHotRow(), 1);
    QTest::qWait(600);
    QCOMPARE(pList->GetFocusedRow(), 2);
    QTest::mouseMove(grid.Viewport(), QPoint(5, grid.Viewport()->height() - 3));
    QCOMPARE(pList->GetHotRow(), -1);
}

void CFieldGridLayoutTest::redrawLockNests()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    CTavikListCtrl* pList = grid.List();
    pList->LockRedraw();
    pList->LockRedraw();
    QVERIFY(!pList->updatesEnabled());
    pList->UnlockRedraw();
    QVERIFY(!pList->updatesEnabled());
    // Sizing inside a lock leaves the lock as it found it.
    pList->AutoSizeColumns();
    QVERIFY(!pList->updatesEnabled());
    QCOMPARE(pList->GetRedrawLockCount(), 1);
    pList->UnlockRedraw();
    QVERIFY(pList->updatesEnabled());
    // One unlock too many is forgiven: the next lock still locks.
    pList->UnlockRedraw();
    QCOMPARE(pList->GetRedrawLockCount(), 0);
    pList->LockRedraw();
    QVERIFY(!pList->updatesEnabled());
    pList->UnlockRedraw();
    QVERIFY(pList->updatesEnabled());
}

void CFieldGridLayoutTest::insertColumnShiftsCells()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    CTavikListCtrl* pList = grid.List();
    QCOMPARE(pList->InsertColumn(1, "Type", Qt::AlignRight), 1);
    QCOMPARE(pList->GetColumnCount(), 4);
    QCOMPARE(pList->headerItem()->text(1), QStringLiteral("Type"));
    QCOMPARE(pList->headerItem()->text(2), QStringLiteral("Value"));
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("origin"));
    QCOMPARE(pList->GetItemText(1, 1), QString());
    QCOMPARE(pList->GetItemText(1, 2), QStringLiteral("0 0 0"));
    QCOMPARE(pList->GetItemText(1, 3), QStringLiteral("where"));
    QCOMPARE(pList->GetHeaderTip(3), QStringLiteral("Comment"));
    QCOMPARE(pList->InsertColumn(99, "Last"), 4);
}

QTEST_MAIN(CFieldGridLayoutTest)
#include "tst_fieldgrid_layout.moc"
