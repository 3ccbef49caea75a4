// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the field grid dragged to a new place, and long texts kept whole.

#include "FieldGridDrag.h"
#include "FieldGridFixture.h"
#include "LongValueWindow.h"
#include "ui/LongValue.h"
#include "ui/QuakeText.h"

#include <QSignalSpy>

namespace
{
QStringList Keys(const CFieldGrid* pList)
{
    QStringList a;
    for (int r = 0; r < pList->GetItemCount(); ++r)
        a << pList->GetItemText(r, 0);
    return a;
}

QList<QStringList> FourRows()
{
    return {{"a", "1", "x"}, {"b", "2", ""}, {"c", "3", ""}, {"d", "4", "z"}};
}

// Drags a row and drops it at pt.
void Drag(const CFieldGridFixture& grid, int nRow, const QPoint& pt)
{
    QVERIFY(tavik_test::DragRow(grid.List(), nRow, pt));
}
} // namespace

class CFieldGridDragTest : public QObject
{
    Q_OBJECT

private slots:
    void dropLandsBeforeRowTenPixelsBelow_data();
    void dropLandsBeforeRowTenPixelsBelow();
    void dragKeepsTextsFocusAndSelection();
    void dragNeitherEditsNorReports();
    void dropOutsideRowsChangesNothing();
    void longTextsSurviveEditAndDrag();
};

void CFieldGridDragTest::dropLandsBeforeRowTenPixelsBelow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("fromBottom"); // release point above the target row's bottom; -1 its top
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("first on upper part of second") << 0 << 1 << -1 << QStringList({"a", "b", "c", "d"});
    QTest::newRow("first on lowest 10 px of second") << 0 << 1 << 4 << QStringList({"b", "a", "c", "d"});
    QTest::newRow("first onto third") << 0 << 2 << -1 << QStringList({"b", "a", "c", "d"});
    QTest::newRow("last onto first") << 3 << 0 << -1 << QStringList({"d", "a", "b", "c"});
    QTest::newRow("third on lowest part of first") << 2 << 0 << 4 << QStringList({"a", "c", "b", "d"});
    QTest::newRow("second onto last, low") << 1 << 3 << 4 << QStringList({"a", "c", "d", "b"});
}

void CFieldGridDragTest::dropLandsBeforeRowTenPixelsBelow()
{
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(int, fromBottom);
    QFETCH(QStringList, keys);
    CFieldGridFixture grid(FourRows());
    QVERIFY(grid.IsActive());
    const QRect rectTarget = grid.CellRect(target, 1);
    QVERIFY(rectTarget.height() > CFieldGrid::DROP_OFFSET + 2);
    const int y = fromBottom < 0 ? rectTarget.top() + 1 : rectTarget.bottom() - fromBottom;
    QSignalSpy spyMoved(grid.List(), &CFieldGrid::rowMoved);
    Drag(grid, row, QPoint(rectTarget.center().x(), y));
    QCOMPARE(Keys(grid.List()), keys);
    QVERIFY(!grid.List()->IsDragging());
    // A row that lands where it was has not moved.
    const QStringList aBefore({"a", "b", "c", "d"});
    if (keys == aBefore)
    {
        QCOMPARE(spyMoved.count(), 0);
    }
    else
    {
        QCOMPARE(spyMoved.count(), 1);
        QCOMPARE(spyMoved.at(0).at(0).toInt(), row);
        QCOMPARE(keys.at(spyMoved.at(0).at(1).toInt()), aBefore.at(row));
    }
}

void CFieldGridDragTest::dragKeepsTextsFocusAndSelection()
{
    CFieldGridFixture grid(FourRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    pList->SetFocusedRow(0);
    const QRect rectLast = grid.CellRect(3, 0);
    // Below the last row: after it.
    Drag(grid, 0, QPoint(rectLast.center().x(), rectLast.bottom() + 15));
    QCOMPARE(Keys(pList), QStringList({"b", "c", "d", "a"}));
    QCOMPARE(pList->GetItemText(3, 1), QStringLiteral("1"));
    QCOMPARE(pList->GetItemText(3, 2), QStringLiteral("x"));
    QCOMPARE(pList->GetFocusedRow(), 3);
    QVERIFY(pList->selectionModel()->isRowSelected(3));

    // A row other than the focused one moves; the focus stays where it was.
    const QRect rectFirst = grid.CellRect(0, 0);
    Drag(grid, 2, QPoint(rectFirst.center().x(), rectFirst.top() + 1));
    QCOMPARE(Keys(pList), QStringList({"d", "b", "c", "a"}));
    QCOMPARE(pList->GetItemText(0, 2), QStringLiteral("z"));
}

void CFieldGridDragTest::dragNeitherEditsNorReports()
{
    CFieldGridFixture grid(FourRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);
    QSignalSpy spyMoved(pList, &CFieldGrid::rowMoved);
    pList->SetFocusedRow(1);
    // Dragging the focused row is no click on it: no editor opens. The
    // drop is reported as a move, never as a cell edit.
    const QRect rectLast = grid.CellRect(3, 0);
    Drag(grid, 1, QPoint(rectLast.center().x(), rectLast.top() + 1));
    QCOMPARE(Keys(pList), QStringList({"a", "c", "b", "d"}));
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(spyChanged.count(), 0);
    QCOMPARE(spyMoved.count(), 1);
    QCOMPARE(spyMoved.at(0), QVariantList({1, 2}));
    QCOMPARE(pList->GetFocusedRow(), 2);
}

void CFieldGridDragTest::dropOutsideRowsChangesNothing()
{
    CFieldGridFixture grid(FourRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyMoved(pList, &CFieldGrid::rowMoved);

    // Dropped on another widget of the window, which takes no rows.
    const QPoint ptOther = grid.Viewport()->mapFromGlobal(grid.Other()->mapToGlobal(grid.Other()->rect().center()));
    QVERIFY(!tavik_test::DragRow(pList, 1, ptOther, grid.Other()));
    QVERIFY(!pList->IsDragging());
    QCOMPARE(Keys(pList), QStringList({"a", "b", "c", "d"}));

    // Dropped on another grid: a row never moves between entities.
    CFieldGrid other(grid.Window());
    other.SetAllItems({{"e", "5", ""}, {"f", "6", ""}});
    other.setGeometry(0, 0, 300, 120);
    other.show();
    QSignalSpy spyOther(&other, &CFieldGrid::rowMoved);
    const QPoint ptOnOther = grid.Viewport()->mapFromGlobal(other.viewport()->mapToGlobal(QPoint(20, 2)));
    QVERIFY(!tavik_test::DragRow(pList, 2, ptOnOther, other.viewport()));
    QCOMPARE(Keys(pList), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(Keys(&other), QStringList({"e", "f"}));
    QCOMPARE(spyOther.count(), 0);
    other.hide();

    // A short wiggle is a click, not a drag.
    QWidget* pViewport = grid.Viewport();
    const QPoint ptStart = grid.CellCenter(1, 0);
    const qsizetype nDrags = pList->findChildren<QDrag*>().size();
    QTest::mousePress(pViewport, Qt::LeftButton, Qt::NoModifier, ptStart);
    QTest::mouseMove(pViewport, ptStart + QPoint(1, 1));
    QCOMPARE(pList->findChildren<QDrag*>().size(), nDrags);
    QTest::mouseRelease(pViewport, Qt::LeftButton, Qt::NoModifier, ptStart + QPoint(1, 1));
    QCOMPARE(Keys(pList), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(pList->GetFocusedRow(), 1);
    QCOMPARE(spyMoved.count(), 0);
}

void CFieldGridDragTest::longTextsSurviveEditAndDrag()
{
    // Every Latin-1 character but the quote, in a long value and a long key.
    QString strValue;
    for (int i = 0; strValue.size() < 2000; ++i)
    {
        const char16_t c = static_cast<char16_t>(32 + i % 224);
        if (c != u'"')
            strValue += QChar(c);
    }
    QString strKey;
    for (int i = 0; strKey.size() < 300; ++i)
        strKey += QChar(static_cast<char16_t>(u'a' + i % 26));
    const QString strComment(700, QChar(u'\u00e7'));

    CFieldGridFixture grid({{"classname", "info_null", ""}, {strKey, strValue, strComment}, {"target", "t1", ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QCOMPARE(pList->GetItemText(1, 0), strKey);
    QCOMPARE(pList->GetItemText(1, 1), strValue);

    // Editing another cell.
    CFieldGridFixture::Type(pList->EditCell(2, 1), "t2");
    QCOMPARE(pList->GetItemText(2, 1), QStringLiteral("t2"));
    // Opening the long cells: cleared and cancelled, or ended unchanged.
    CFieldGridFixture::Type(pList->EditCell(1, 1), QString(), Qt::Key_Escape);
    QCOMPARE(pList->GetItemText(1, 1), strValue);
    QTest::keyClick(pList->EditCell(1, 0), Qt::Key_Return);
    QVERIFY(pList->GetCellEdit()); // on to the value
    QCOMPARE(CQuakeText::FromBox(pList->GetCellEdit()->text()), strValue);
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Return);

    // Dragging their row down.
    const QRect rectLast = grid.CellRect(2, 0);
    Drag(grid, 1, QPoint(10, rectLast.bottom() - 3));
    QCOMPARE(Keys(pList).at(0), QStringLiteral("classname"));
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("target"));
    QCOMPARE(pList->GetItemText(2, 0), strKey);
    QCOMPARE(pList->GetItemText(2, 1), strValue);
    QCOMPARE(pList->GetItemText(2, 2), strComment);
    QCOMPARE(pList->GetItemText(2, 1).toLatin1(), strValue.toLatin1());

    // Longer than a cell shows: its beginning drawn, the whole kept, and
    // edited whole in a window of its own instead of in the cell.
    const QString strHuge = strValue.repeated(20);
    pList->SetItemText(0, 2, strHuge);
    QCOMPARE(pList->model()->index(0, 2).data().toString(), CLongValue::Shown(strHuge));
    QCOMPARE(pList->model()->index(0, 2).data().toString().size(), CLongValue::kMaxShown + 20);
    bool bOpened = false;
    tavik_test::WhenLongValueWindowOpens([](CLongValueDlg& dlg) { dlg.accept(); }, &bOpened);
    QVERIFY(!pList->EditCell(0, 2));
    QVERIFY(bOpened);
    QCOMPARE(pList->GetItemText(0, 2).size(), strHuge.size());
    QCOMPARE(pList->GetItemText(0, 2), strHuge);
    tavik_test::AppendInLongValueWindow(QStringLiteral("!"), &bOpened);
    QVERIFY(!pList->EditCell(0, 2));
    QCOMPARE(pList->GetItemText(0, 2), strHuge + QStringLiteral("!"));
    // Dragged with its row, whole.
    Drag(grid, 0, QPoint(10, grid.CellRect(2, 0).bottom() - 3));
    QCOMPARE(pList->GetItemText(2, 2), strHuge + QStringLiteral("!"));
}

QTEST_MAIN(CFieldGridDragTest)
#include "tst_fieldgrid_drag.moc"
