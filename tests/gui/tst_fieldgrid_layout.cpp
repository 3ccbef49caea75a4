// SPDX-License-Identifier: GPL-3.0-or-later
// The field grid's columns, header tips, tips of clipped cells and hover.

#include "FieldGridFixture.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>

namespace
{
// Asks the grid for the tool tip of the cell under pt, as resting the mouse does.
void AskTip(const CFieldGridFixture& grid, const QPoint& pt)
{
    QTest::mouseMove(grid.Viewport(), pt);
    QHelpEvent event(QEvent::ToolTip, pt, grid.Viewport()->mapToGlobal(pt));
    QApplication::sendEvent(grid.Viewport(), &event);
}

// The view's own measure of a column: the widest cell the delegate lays out.
int ExactWidth(CFieldGrid* pList, int nColumn)
{
    QStyleOptionViewItem option;
    option.initFrom(pList);
    option.font = pList->font();
    option.fontMetrics = QFontMetrics(pList->font());
    option.features = QStyleOptionViewItem::HasDisplay;
    int nWidest = 0;
    for (int r = 0; r < pList->GetItemCount(); ++r)
        nWidest = qMax(nWidest, pList->itemDelegate()->sizeHint(option, pList->model()->index(r, nColumn)).width());
    return nWidest;
}
} // namespace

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
};

void CFieldGridLayoutTest::autoSizeNeverBelowMinimum()
{
    CFieldGridFixture grid({{"a", "b", ""}});
    CFieldGrid* pList = grid.List();
    for (int c = 0; c < 3; ++c)
    {
        QVERIFY(pList->GetContentWidth(c) < CFieldGrid::MIN_COLUMN_WIDTH);
        QVERIFY(pList->horizontalHeader()->sectionSizeHint(c) < CFieldGrid::MIN_COLUMN_WIDTH);
        QCOMPARE(pList->GetColumnWidth(c), CFieldGrid::MIN_COLUMN_WIDTH);
    }
    // With no rows at all the header alone decides, and the minimum holds.
    pList->DeleteAllItems();
    pList->SetColumnWidth(1, 30);
    pList->AutoSizeColumns();
    QCOMPARE(pList->GetColumnWidth(1), CFieldGrid::MIN_COLUMN_WIDTH);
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
    CFieldGrid* pList = grid.List();
    pList->model()->setHeaderData(2, Qt::Horizontal, QString(60, QChar('H')));
    pList->AutoSizeColumns();

    const QFontMetrics fm(pList->font());
    QVERIFY(pList->GetColumnWidth(1) >= fm.horizontalAdvance(QString(120, QChar('m'))));
    QCOMPARE(pList->GetColumnWidth(1), pList->GetContentWidth(1));
    QVERIFY(pList->GetColumnWidth(2) > CFieldGrid::MIN_COLUMN_WIDTH);
    QCOMPARE(pList->GetColumnWidth(2), pList->horizontalHeader()->sectionSizeHint(2));

    // Against the view's own measure of every cell: never narrower, and
    // no more than kerning could account for.
    pList->model()->setHeaderData(0, Qt::Horizontal, "K");
    pList->model()->setHeaderData(1, Qt::Horizontal, "V");
    for (int c = 0; c < 2; ++c)
    {
        const int nExact = ExactWidth(pList, c);
        QVERIFY2(pList->GetContentWidth(c) >= nExact, qPrintable(QString("column %1").arg(c)));
        QVERIFY2(pList->GetContentWidth(c) <= nExact + nExact / 20 + 2, qPrintable(QString("column %1").arg(c)));
    }
    // The tip that shows the title follows the new title.
    QCOMPARE(pList->GetHeaderTip(2), QString(60, QChar('H')));
}

void CFieldGridLayoutTest::autoSizeOneColumn()
{
    CFieldGridFixture grid({{"a", QString(80, QChar('x')), QString(80, QChar('y'))}});
    CFieldGrid* pList = grid.List();
    pList->SetColumnWidth(1, 20);
    pList->SetColumnWidth(2, 20);
    pList->AutoSizeColumns(2);
    QCOMPARE(pList->GetColumnWidth(1), 20);
    QVERIFY(pList->GetColumnWidth(2) > CFieldGrid::MIN_COLUMN_WIDTH);
    pList->AutoSizeColumns(3); // no such column: nothing happens
    QCOMPARE(pList->GetColumnWidth(1), 20);
}

void CFieldGridLayoutTest::dividerDoubleClickFitsColumn()
{
    CFieldGridFixture grid({{"a", "b", ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QHeaderView* pHeader = pList->horizontalHeader();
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
    CFieldGrid* pList = grid.List();
    QHeaderView* pHeader = pList->horizontalHeader();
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
    QVERIFY(pList->model()->setHeaderData(1, Qt::Horizontal, "The field's value", Qt::ToolTipRole));
    QCOMPARE(pList->GetHeaderTip(1), QStringLiteral("The field's value"));
    QVERIFY(!pList->model()->setHeaderData(3, Qt::Horizontal, "x", Qt::ToolTipRole));
    QVERIFY(!pList->model()->setHeaderData(-1, Qt::Horizontal, "x", Qt::ToolTipRole));
}

void CFieldGridLayoutTest::titleTipForClippedCellOnly()
{
    const QString strLong = "a value far too long for its column " + QString(60, QChar('x'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    pList->SetColumnWidth(1, 120);

    AskTip(grid, grid.CellCenter(0, 1));
    QVERIFY(!QToolTip::isVisible());

    AskTip(grid, grid.CellCenter(1, 1));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), strLong);

    // A fitting cell takes it away.
    AskTip(grid, grid.CellCenter(0, 0));
    QTRY_VERIFY(!QToolTip::isVisible());

    // A text cut by the grid's right edge is clipped as well.
    pList->SetColumnWidth(1, 2000);
    AskTip(grid, QPoint(grid.Viewport()->width() - 5, grid.CellCenter(1, 1).y()));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), strLong);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void CFieldGridLayoutTest::titleTipLeavesWithTheMouse()
{
    const QString strLong(200, QChar('w'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, strLong}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    pList->SetColumnWidth(1, 120);
    pList->SetColumnWidth(2, 120);

    // To a neighbouring cell: the tip belongs to its cell and goes.
    AskTip(grid, grid.CellCenter(1, 1));
    QTRY_VERIFY(QToolTip::isVisible());
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 1));
    QTRY_VERIFY(!QToolTip::isVisible());

    // To the next clipped cell: its own tip.
    AskTip(grid, grid.CellCenter(1, 2));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), strLong);

    // A key.
    QTest::keyClick(pList, Qt::Key_Down);
    QTRY_VERIFY(!QToolTip::isVisible());

    // Scrolling.
    AskTip(grid, grid.CellCenter(1, 1));
    QTRY_VERIFY(QToolTip::isVisible());
    const QPoint pt = grid.CellCenter(1, 1);
    QWheelEvent wheel(pt, grid.Viewport()->mapToGlobal(pt), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.Viewport(), &wheel);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void CFieldGridLayoutTest::titleTipPassesClicksOn()
{
    const QString strLong(200, QChar('w'));
    CFieldGridFixture grid({{"classname", "info_null", ""}, {"message", strLong, ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    pList->SetColumnWidth(1, 120);
    pList->SetFocusedRow(0);

    // Two clicks on a cell showing its tip: the first focuses the row and
    // takes the tip away, the second edits the cell.
    for (int i = 0; i < 2; ++i)
    {
        AskTip(grid, grid.CellCenter(1, 1));
        QTRY_VERIFY(QToolTip::isVisible());
        grid.Click(1, 1);
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(pList->GetFocusedRow(), 1);
    }
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->text(), strLong);
}

void CFieldGridLayoutTest::trackSelectAndHotRow()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    pList->SetTrackSelect(true);
    pList->SetFocusedRow(0);

    QTest::mouseMove(grid.Viewport(), grid.CellCenter(2, 0));
    QCOMPARE(pList->GetHotRow(), 2);
    QCOMPARE(pList->GetFocusedRow(), 0);
    QTRY_COMPARE(pList->GetFocusedRow(), 2);
    QVERIFY(pList->selectionModel()->isRowSelected(2));
    // The hovered row now has the focus: one click edits.
    grid.Click(2, 1);
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetRow(), 2);
    // Resting on another row while typing neither moves the focus nor ends the edit.
    QTest::mouseMove(grid.Viewport(), grid.CellCenter(0, 0));
    QCOMPARE(pList->GetHotRow(), 0);
    QTest::qWait(600);
    QCOMPARE(pList->GetFocusedRow(), 2);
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

QTEST_MAIN(CFieldGridLayoutTest)
#include "tst_fieldgrid_layout.moc"
