// SPDX-License-Identifier: GPL-3.0-or-later
// The field grid's cell editor and its key rules, on the real widget.

#include "FieldGridFixture.h"

#include "fieldgrid/FieldDelegate.h"
#include "ui/InputFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace
{
// Comparing the whole list checks the number of rows, their order and their keys at once.
QStringList Keys(const CFieldGrid* pList)
{
    QStringList a;
    for (int r = 0; r < pList->GetItemCount(); ++r)
        a << pList->GetItemText(r, 0);
    return a;
}
} // namespace

// Each test shows a fresh grid and first checks that its window is active, because focus decides
// when an edit ends. Type replaces the editor's text and then ends the edit, unless
// Qt::Key_unknown is passed, which leaves the editor open. The fieldChanged signal marks the end
// of an edit, not a difference in the text, so the counts include edits that changed nothing. An
// editor pointer is good for one edit; after that the tests ask GetCellEdit again.
class CFieldGridEditTest : public QObject
{
    Q_OBJECT

private slots:
    void clickOnFocusedRowEditsClickedCell();
    void editorTakesListFontAndWholeText();
    void editCellScrollsCellIntoView();
    void duplicateKeyReopensKeyEditor();
    void escapeOnDuplicateKeyReopensAgain();
    void keyThenReturnMovesToValue();
    // QtTest calls a function ending in _data first and then runs the test of the same name once
    // for each row it added.
    void emptyKeyIgnoredEmptyValueAccepted_data();
    void emptyKeyIgnoredEmptyValueAccepted();
    void escapeInValueKeepsOldAndReports();
    void focusLossEndsEditAndKeepsText();
    void keysComparedWhole();
    void windowDeactivationEndsEdit();
    void closingWindowEndsEdit();
    void editorGrowsUpToClientEdge();
    void refusesQuoteTypedOrPasted();
    void refusesLineBreaksAndForeignCharacters();
    void commentColumnTakesQuote();
    void everyEditorComesFilteredFromTheDelegate_data();
    void everyEditorComesFilteredFromTheDelegate();
    void scrollingEndsEditKeepingText_data();
    void scrollingEndsEditKeepingText();
    void keysAndContextMenuReported();
    void keysInEditorStayInEditor();
    void rowChangesFollowOpenEditor();
};

void CFieldGridEditTest::clickOnFocusedRowEditsClickedCell()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    // With row 0 focused, the first click on row 1 lands on an unfocused row and the second on a
    // focused one.
    pList->SetFocusedRow(0);

    // A click on another row only moves the focus there.
    grid.Click(1, 1);
    QCOMPARE(pList->GetFocusedRow(), 1);
    QVERIFY(!pList->GetCellEdit());

    // A click on the focused row edits the clicked cell.
    grid.Click(1, 1);
    CFieldEditor* pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QCOMPARE(pEdit->GetRow(), 1);
    QCOMPARE(pEdit->GetColumn(), 1);
    QCOMPARE(pEdit->text(), QStringLiteral("0 0 0"));
    QVERIFY(pEdit->hasFocus());

    // Without label editing clicks never edit.
    grid.Type(pEdit, "1 2 3");
    // The finished edit leaves row 1 focused with no editor, so the next click would open one if
    // label editing were still on.
    QCOMPARE(pList->GetItemText(1, 1), QStringLiteral("1 2 3"));
    pList->SetLabelEditing(false);
    grid.Click(1, 2);
    QVERIFY(!pList->GetCellEdit());
    pList->SetLabelEditing(true);

    // F2 edits the focused row's key.
    pList->setFocus();
    // F2 is handled by the list, so the list needs the keyboard focus first.
    QTest::keyClick(pList, Qt::Key_F2);
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 0);
    QCOMPARE(pList->GetCellEdit()->GetRow(), 1);
}

void CFieldGridEditTest::editorTakesListFontAndWholeText()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QFont font = pList->font();
    // Changed after the grid was built, so an editor that merely took the application's default
    // font would fail.
    font.setPointSize(font.pointSize() + 3);
    pList->setFont(font);

    CFieldEditor* pEdit = pList->EditCell(2, 1);
    QVERIFY(pEdit);
    QCOMPARE(pEdit->font(), font);
    // The whole text starts out selected, so that typing replaces it.
    QCOMPARE(pEdit->selectedText(), QStringLiteral("t1"));
    // Over its cell, inside the client area.
    const QRect rectCell = grid.CellRect(2, 1);
    // Only the left and top edges have to match the cell: the editor may be wider than its column.
    QCOMPARE(pEdit->geometry().left(), rectCell.left());
    QCOMPARE(pEdit->geometry().top(), rectCell.top());
    QVERIFY(pEdit->geometry().right() <= pList->viewport()->width());

    // Too narrow a column has no editor.
    QTest::keyClick(pEdit, Qt::Key_Escape);
    // Four pixels leave no room for an editor, so EditCell returns null and opens nothing.
    pList->SetColumnWidth(2, 4);
    QVERIFY(!pList->EditCell(0, 2));
    QVERIFY(!pList->GetCellEdit());
    // Rows run from 0 to 2 and so do the columns; an index past either end gives null as well.
    QVERIFY(!pList->EditCell(7, 0));
    QVERIFY(!pList->EditCell(0, 3));
}

// Goes to a far cell and back, so both scroll directions are covered on both axes.
void CFieldGridEditTest::editCellScrollsCellIntoView()
{
    QList<QStringList> aRows;
    for (int i = 0; i < 200; ++i)
        aRows << QStringList({QString("key%1").arg(i), QString::number(i), QString("note %1").arg(i)});
    CFieldGridFixture grid(aRows);
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    // Pushes column 2 some 3000 pixels to the right, beyond the visible part, so showing it needs
    // a horizontal scroll.
    pList->SetColumnWidth(1, 3000);

    // A row far below and a column far right both come into view.
    CFieldEditor* pEdit = pList->EditCell(150, 2);
    QVERIFY(pEdit);
    const QRect rectClient = pList->viewport()->rect();
    QVERIFY(rectClient.contains(pEdit->geometry()));
    QVERIFY(pList->horizontalScrollBar()->value() > 0);
    // CellRect is asked after the scroll, since a cell's viewport position changes with it. Only
    // the position is compared with the cell; the size is the editor's own.
    QCOMPARE(pEdit->geometry(), QRect(grid.CellRect(150, 2).topLeft(), pEdit->size()));
    QCOMPARE(pEdit->text(), QStringLiteral("note 150"));
    QTest::keyClick(pEdit, Qt::Key_Escape);

    // Back to the first column: the list scrolls left again.
    pEdit = pList->EditCell(3, 0);
    QVERIFY(pEdit);
    // Column 0 starts at x 0 only when the list is scrolled fully to the left.
    QCOMPARE(pEdit->x(), 0);
    QVERIFY(rectClient.intersects(pEdit->geometry()));
    QCOMPARE(pEdit->text(), QStringLiteral("key3"));
}

void CFieldGridEditTest::duplicateKeyReopensKeyEditor()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    CFieldEditor* pEdit = pList->EditCell(1, 0);
    QVERIFY(pEdit);
    // Row 2 already has the key "target", so row 1 may not take it.
    grid.Type(pEdit, "target");

    // The key editor opens again on the same row, showing the old key,
    // and the page hears nothing.
    CFieldEditor* pAgain = pList->GetCellEdit();
    QVERIFY(pAgain);
    // The refused editor is replaced by a new one. The old pointer is compared here but no longer
    // used.
    QVERIFY(pAgain != pEdit);
    QCOMPARE(pAgain->GetRow(), 1);
    QCOMPARE(pAgain->GetColumn(), 0);
    QCOMPARE(pAgain->text(), QStringLiteral("origin"));
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("origin"));
    QCOMPARE(spyChanged.count(), 0);

    // Escape keeps the old key, which is unique: the edit ends and reports.
    QTest::keyClick(pAgain, Qt::Key_Escape);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(Keys(pList), QStringList({"classname", "origin", "target"}));
    // The one report belongs to the Escape; the refused attempt before it gave none.
    QCOMPARE(spyChanged.count(), 1);
}

void CFieldGridEditTest::escapeOnDuplicateKeyReopensAgain()
{
    // Two rows with one key, as after a second Insert.
    CFieldGridFixture grid({{"classname", "light", ""}, {"New Field", "", ""}, {"New Field", "", ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    QVERIFY(pList->EditCell(2, 0));
    // Escape puts back "New Field", which row 1 holds too, so the key is still a duplicate each
    // time and the editor returns. Escape is no way out of a duplicate key.
    for (int i = 0; i < 3; ++i)
    {
        // Asked anew in each round, because the previous Escape ended the editor it was sent to.
        QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);
        QVERIFY(pList->GetCellEdit());
        QCOMPARE(pList->GetCellEdit()->GetRow(), 2);
        QCOMPARE(pList->GetCellEdit()->GetColumn(), 0);
        QCOMPARE(pList->GetCellEdit()->text(), QStringLiteral("New Field"));
    }
    // Losing the focus does not let it go either.
    grid.Other()->setFocus();
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetRow(), 2);
    QCOMPARE(spyChanged.count(), 0);

    // A key of its own moves on to the value.
    grid.Type(pList->GetCellEdit(), "light");
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 1);
    // "light" is already the value of classname in row 0, but only keys are compared with keys, so
    // it is accepted.
    QCOMPARE(Keys(pList), QStringList({"classname", "New Field", "light"}));
    QCOMPARE(spyChanged.count(), 1);
}

void CFieldGridEditTest::keyThenReturnMovesToValue()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QList<int> aOpenColumn; // the editor open while the page is told
    // A signal spy could count the reports but not tell what was open during each one, so the
    // handler notes the editor's column, or -1 for none.
    connect(pList, &CFieldGrid::fieldChanged, pList,
            [&] { aOpenColumn << (pList->GetCellEdit() ? pList->GetCellEdit()->GetColumn() : -1); });

    grid.Type(pList->EditCell(2, 0), "killtarget");
    QCOMPARE(pList->GetItemText(2, 0), QStringLiteral("killtarget"));
    CFieldEditor* pValue = pList->GetCellEdit();
    QVERIFY(pValue);
    QCOMPARE(pValue->GetRow(), 2);
    QCOMPARE(pValue->GetColumn(), 1);
    QCOMPARE(pValue->selectedText(), QStringLiteral("t1"));
    QVERIFY(pValue->hasFocus());
    // The value editor is already open when the key is reported, so a listener that rebuilds or
    // moves rows has to expect an open editor.
    QCOMPARE(aOpenColumn, QList<int>({1}));

    grid.Type(pValue, "t2");
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(pList->GetItemText(2, 1), QStringLiteral("t2"));
    // Ending the value edit opens nothing further, so the second report finds no editor.
    QCOMPARE(aOpenColumn, QList<int>({1, -1}));
}

// All three cases edit row 1. An emptied key goes back to "origin", while value and comment are
// stored empty.
void CFieldGridEditTest::emptyKeyIgnoredEmptyValueAccepted_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key") << 0 << "origin";
    QTest::newRow("value") << 1 << "";
    QTest::newRow("comment") << 2 << "";
}

void CFieldGridEditTest::emptyKeyIgnoredEmptyValueAccepted()
{
    QFETCH(int, column);
    QFETCH(QString, expected);
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    grid.Type(pList->EditCell(1, column), "");
    QCOMPARE(pList->GetItemText(1, column), expected);
    QVERIFY(!pList->GetCellEdit()); // an empty key does not move on to the value
    // The ignored key is reported too, because the edit did end.
    QCOMPARE(spyChanged.count(), 1);
}

void CFieldGridEditTest::escapeInValueKeepsOldAndReports()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    // Escape drops "64 64 64" and keeps the stored text, yet the edit still gives its one report.
    grid.Type(pList->EditCell(1, 1), "64 64 64", Qt::Key_Escape);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(pList->GetItemText(1, 1), QStringLiteral("0 0 0"));
    QCOMPARE(spyChanged.count(), 1);
    // The focus returns to the list, so its own keys work again without a click.
    QVERIFY(pList->hasFocus());
}

void CFieldGridEditTest::focusLossEndsEditAndKeepsText()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    // Left open on purpose: the click on the other widget has to be what ends this edit.
    grid.Type(pList->EditCell(0, 2), "the first", Qt::Key_unknown);
    QTest::mouseClick(grid.Other(), Qt::LeftButton);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(pList->GetItemText(0, 2), QStringLiteral("the first"));
    QCOMPARE(spyChanged.count(), 1);

    // A click on another row of the list ends the edit the same way and
    // only focuses that row.
    pList->SetFocusedRow(2);
    grid.Type(pList->EditCell(2, 1), "t9", Qt::Key_unknown);
    // Row 2 has the row focus, so this click on row 1 finishes the edit and moves the focus but
    // opens no editor.
    grid.Click(1, 1);
    QCOMPARE(pList->GetItemText(2, 1), QStringLiteral("t9"));
    QCOMPARE(spyChanged.count(), 2);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(pList->GetFocusedRow(), 1);

    // A click on the focused row ends the edit and edits the clicked cell.
    grid.Type(pList->EditCell(2, 1), "t8", Qt::Key_unknown);
    // Row 1 kept the row focus from the click before, although the editor was opened in row 2.
    // This click therefore does two things: it stores "t8" and opens the comment of row 1.
    grid.Click(1, 2);
    QCOMPARE(pList->GetItemText(2, 1), QStringLiteral("t8"));
    QCOMPARE(spyChanged.count(), 3);
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetRow(), 1);
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 2);
}

// A window switch must not lose typed text, nor the usual step from a key to its value.
void CFieldGridEditTest::windowDeactivationEndsEdit()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);
    grid.Type(pList->EditCell(2, 0), "killtarget", Qt::Key_unknown);

    // Another window becomes active: once the switch is over the key is
    // taken and reported, and the value editor opens.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The edit is ended only after the switch has settled, so the count is polled and not read at
    // once.
    QTRY_COMPARE(spyChanged.count(), 1);
    QCOMPARE(pList->GetItemText(2, 0), QStringLiteral("killtarget"));
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 1);

    // Back in the grid's window the value editor has the focus.
    grid.Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid.Window()));
    // The focus may arrive a little after the activation. The editor is tested for null first, as
    // the condition is evaluated repeatedly.
    QTRY_VERIFY(pList->GetCellEdit() && pList->GetCellEdit()->hasFocus());
    grid.Type(pList->GetCellEdit(), "t7");
    QCOMPARE(pList->GetItemText(2, 1), QStringLiteral("t7"));
    // One report for the key, taken during the switch, and one for the value.
    QCOMPARE(spyChanged.count(), 2);
}

void CFieldGridEditTest::closingWindowEndsEdit()
{
    // Held by pointer so that the test can destroy the window halfway through.
    auto pGrid = std::make_unique<CFieldGridFixture>(CFieldGridFixture::SampleRows());
    QVERIFY(pGrid->IsActive());
    CFieldGrid* pList = pGrid->List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    // Closing the window takes the typed key; no editor opens in a hidden list.
    pGrid->Type(pList->EditCell(1, 0), "angle", Qt::Key_unknown);
    pGrid->Window()->close();
    QTRY_COMPARE(spyChanged.count(), 1);
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("angle"));
    // A new, unique key normally leads on to its value; a closed window is the exception.
    QVERIFY(!pList->GetCellEdit());

    // Destroying the window with an editor open reports nothing: the page
    // may be half destroyed by the time the editor hears of it.
    pGrid->Window()->show();
    pGrid->Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pGrid->Window()));
    pGrid->Type(pList->EditCell(1, 1), "90", Qt::Key_unknown);
    QVERIFY(pList->GetCellEdit());
    spyChanged.clear();
    QObject guard;
    int nLate = 0;
    // Counts into a local variable, with guard as the connection's context, so the result can be
    // read after the grid is gone.
    connect(pList, &CFieldGrid::fieldChanged, &guard, [&] { ++nLate; });
    // pList dangles from here on, so nothing below may use it.
    pGrid.reset();
    // Lets queued events run, so a report posted during the destruction would still be counted.
    QCoreApplication::processEvents();
    QCOMPARE(nLate, 0);
}

void CFieldGridEditTest::keysComparedWhole()
{
    // Keys alike in their first 300 characters are different keys; the
    // same 300-character key twice is a duplicate.
    const QString strStem(300, QChar('k'));
    CFieldGridFixture grid({{strStem + "a", "1", ""}, {"b", "2", ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();

    grid.Type(pList->EditCell(1, 0), strStem + "b");
    // The two keys differ only in character 301, so a comparison cut off at 300 would have refused
    // this one.
    QCOMPARE(pList->GetItemText(1, 0), strStem + "b");
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 1);
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);

    grid.Type(pList->EditCell(1, 0), strStem + "a");
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), 0);
    // Now the key really is taken by row 0, so the key editor returns with the previous key, the
    // stem and "b".
    QCOMPARE(pList->GetCellEdit()->text(), strStem + "b");
}

void CFieldGridEditTest::editorGrowsUpToClientEdge()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    CFieldEditor* pEdit = pList->EditCell(2, 0);
    QVERIFY(pEdit);
    const int nStart = pEdit->width();
    QTest::keyClicks(pEdit, QString(40, QChar('w')));
    // Forty letters need more room than at the start but might not reach the edge, so the next
    // check only sets a limit.
    QVERIFY(pEdit->width() > nStart);
    QVERIFY(pEdit->x() + pEdit->width() <= pList->viewport()->width());
    QTest::keyClicks(pEdit, QString(400, QChar('w')));
    // After 440 letters the right edge sits exactly at the viewport's edge and the editor grows no
    // further. The sum x + width is one past the last pixel, which is why it equals the viewport
    // width.
    QCOMPARE(pEdit->x() + pEdit->width(), pList->viewport()->width());
}

void CFieldGridEditTest::refusesQuoteTypedOrPasted()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyStatus(pList, &CFieldGrid::statusMessage);

    // Covers key and value, the two columns that refuse quotes; comments take them.
    for (int nColumn : {0, 1})
    {
        spyStatus.clear();
        CFieldEditor* pEdit = pList->EditCell(1, nColumn);
        QVERIFY(pEdit);
        QTest::keyClick(pEdit, Qt::Key_End);
        // Three separate key presses: a and b go in, and the quote between them is refused with
        // one message.
        QTest::keyClicks(pEdit, "a\"b");
        QCOMPARE(spyStatus.count(), 1);
        QCOMPARE(spyStatus.at(0).at(0).toString(), CInputFilter::QuoteRefusedText());
        QGuiApplication::clipboard()->setText("x\"y");
        // The paste is refused as a whole, not stripped of its quote, so neither x nor y arrives
        // from it.
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spyStatus.count(), 2);
        QGuiApplication::clipboard()->setText("xy");
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spyStatus.count(), 2);
        const QString strOld = nColumn == 0 ? "origin" : "0 0 0";
        // For the key this is "origin" + "ab" + "xy": the typed letters and only the second paste.
        QCOMPARE(pEdit->text(), strOld + "abxy");
        QTest::keyClick(pEdit, Qt::Key_Escape);
        // Closes any editor the first Escape may have left open, so the next column starts without
        // one.
        if (pList->GetCellEdit())
            QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);
    }
}

void CFieldGridEditTest::refusesLineBreaksAndForeignCharacters()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyStatus(pList, &CFieldGrid::statusMessage);

    CFieldEditor* pEdit = pList->EditCell(1, 2);
    QVERIFY(pEdit);
    QTest::keyClick(pEdit, Qt::Key_End);
    QGuiApplication::clipboard()->setText("one\ntwo");
    // The comment column refuses line breaks as well, and the whole clipboard text with them.
    QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(spyStatus.count(), 1);
    QCOMPARE(spyStatus.at(0).at(0).toString(), CInputFilter::LineBreakRefusedText());
    // Sent as text without a key code, which lets the test type characters that have no key of
    // their own in Qt::Key.
    QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString::fromUtf8("\u20ac"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString::fromUtf8("\u00e9"), Qt::NoModifier);
    // One message for the line break and one for the euro sign; the accented letter went in
    // silently.
    QCOMPARE(spyStatus.count(), 2);
    QCOMPARE(spyStatus.at(1).at(0).toString(), CInputFilter::UnstorableRefusedText());
    QTest::keyClick(pEdit, Qt::Key_Return);
    // Latin-1 letters go in; the euro sign would not survive 8-bit text.
    QCOMPARE(pList->GetItemText(1, 2), QString::fromUtf8("where\u00e9"));
}

// Checks both sides of the rule: quotes are free in comments, and in a value the filter judges
// what is typed, not what is already there.
void CFieldGridEditTest::commentColumnTakesQuote()
{
    // A comment runs to the end of its line in the file, so a quote in it
    // reads back whole; a comment loaded with quotes can still be edited.
    CFieldGridFixture grid({{"classname", "light", "say \"hi\""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    CFieldEditor* pEdit = pList->EditCell(0, 2);
    QVERIFY(pEdit);
    QTest::keyClick(pEdit, Qt::Key_End);
    QTest::keyClicks(pEdit, " \"x\"");
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(pList->GetItemText(0, 2), QStringLiteral("say \"hi\" \"x\""));

    // A value loaded with a quote keeps it while the user types around it.
    pList->SetItemText(0, 1, "a\"b");
    pEdit = pList->EditCell(0, 1);
    QTest::keyClick(pEdit, Qt::Key_End);
    QTest::keyClicks(pEdit, "c\"");
    QTest::keyClick(pEdit, Qt::Key_Return);
    // From a"b, typing c and a quote gives a"bc: the loaded quote stays and the new one is
    // refused.
    QCOMPARE(pList->GetItemText(0, 1), QStringLiteral("a\"bc"));
}

void CFieldGridEditTest::everyEditorComesFilteredFromTheDelegate_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("quoteTaken");
    QTest::newRow("key") << 0 << false;
    QTest::newRow("value") << 1 << false;
    QTest::newRow("comment") << 2 << true;
}

// Opens the editor of each column in a different way and expects the same filter behaviour, so no
// way of opening may bypass the delegate.
void CFieldGridEditTest::everyEditorComesFilteredFromTheDelegate()
{
    QFETCH(int, column);
    QFETCH(bool, quoteTaken);
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QVERIFY(qobject_cast<CFieldDelegate*>(pList->itemDelegate()));
    QSignalSpy spyStatus(pList, &CFieldGrid::statusMessage);

    // Opened by a click, F2 and Tab, or a typed character: each time the
    // delegate's editor, over the view, with the filter for its column.
    pList->SetFocusedRow(1);
    CFieldEditor* pEdit = nullptr;
    if (column == 0)
    {
        QTest::keyClick(pList, Qt::Key_F2);
        pEdit = pList->GetCellEdit();
    }
    else if (column == 1)
    {
        // A quote typed on the row opens the value, and is refused there.
        QTest::keyClicks(pList, QStringLiteral("\""));
        pEdit = pList->GetCellEdit();
        QVERIFY(pEdit);
        // The quote opened the editor and was then refused by it, leaving the old value untouched.
        QCOMPARE(spyStatus.count(), 1);
        QCOMPARE(pEdit->text(), QStringLiteral("0 0 0"));
    }
    else
    {
        QTest::keyClick(pList, Qt::Key_F2);
        QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
        // Two Tabs lead from key to value to comment. Each one opens another editor, so the
        // current one is asked for again.
        QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
        pEdit = pList->GetCellEdit();
    }
    QVERIFY(pEdit);
    QCOMPARE(pEdit->GetColumn(), column);
    QCOMPARE(pEdit->parentWidget(), pList->viewport());
    QVERIFY(CInputFilter::Find(pEdit));
    // The value case already has a message from the quote that opened the editor; without
    // clearing, the count below would be one too high.
    spyStatus.clear();
    QTest::keyClick(pEdit, Qt::Key_End);
    QTest::keyClicks(pEdit, QStringLiteral("a\"b"));
    QCOMPARE(pEdit->text().contains(QLatin1Char('"')), quoteTaken);
    QCOMPARE(spyStatus.count(), quoteTaken ? 0 : 1);
    // Nor does a line break get in, in any column.
    QGuiApplication::clipboard()->setText("c\nd");
    QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!pEdit->text().contains(QLatin1Char('\n')));
    QTest::keyClick(pEdit, Qt::Key_Return);
    // The stored text has to agree with what the editor showed, so nothing is added or dropped
    // when the edit ends.
    QCOMPARE(pList->GetItemText(1, column).contains(QLatin1Char('"')), quoteTaken);
}

void CFieldGridEditTest::scrollingEndsEditKeepingText_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::newRow("wheel") << true;
    QTest::newRow("scroll bar") << false;
}

void CFieldGridEditTest::scrollingEndsEditKeepingText()
{
    QFETCH(bool, wheel);
    QList<QStringList> aRows;
    // Far more rows than fit in the window, so there is something to scroll.
    for (int i = 0; i < 200; ++i)
        aRows << QStringList({QString("key%1").arg(i), QString::number(i), ""});
    CFieldGridFixture grid(aRows);
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    grid.Type(pList->EditCell(1, 1), "typed", Qt::Key_unknown);
    const int nBefore = pList->verticalScrollBar()->value();
    if (wheel)
    {
        const QPoint pt = grid.CellCenter(3, 0);
        // An angle delta of -120 is one notch of an ordinary wheel, scrolling down. The pointer is
        // over row 3, clear of the editor in row 1, and the event goes to the viewport.
        QWheelEvent event(pt, pList->viewport()->mapToGlobal(pt), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pList->viewport(), &event);
    }
    else
    {
        QScrollBar* pBar = pList->verticalScrollBar();
        // Clicks near the bar's lower end while the list is still near its top, which moves it
        // down.
        QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, QPoint(pBar->width() / 2, pBar->height() - 30));
    }
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(pList->GetItemText(1, 1), QStringLiteral("typed"));
    QCOMPARE(spyChanged.count(), 1);
    // Shows that the list really moved, and that the wheel or click was not used up by ending the
    // edit.
    QVERIFY(pList->verticalScrollBar()->value() > nBefore);
}

void CFieldGridEditTest::keysAndContextMenuReported()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyInsert(pList, &CFieldGrid::insertPressed);
    QSignalSpy spyDelete(pList, &CFieldGrid::deletePressed);
    pList->setFocus();
    QTest::keyClick(pList, Qt::Key_Insert);
    QTest::keyClick(pList, Qt::Key_Delete);
    QTest::keyClick(pList, Qt::Key_Delete);
    QCOMPARE(spyInsert.count(), 1);
    // Each key press gives its own signal; two presses of Delete are not merged.
    QCOMPARE(spyDelete.count(), 2);

    // Unconnected, the request goes on to the parent as an event.
    const QPoint pt = grid.CellCenter(1, 1);
    QContextMenuEvent eventFirst(QContextMenuEvent::Mouse, pt, pList->viewport()->mapToGlobal(pt));
    // Has to come before the spy below, since a spy is itself a connection and would turn this
    // into the connected case. An event left unaccepted is what Qt passes on to the parent.
    QApplication::sendEvent(pList->viewport(), &eventFirst);
    QVERIFY(!eventFirst.isAccepted());

    QSignalSpy spyMenu(pList, &CFieldGrid::contextMenuRequested);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, pList->viewport()->mapToGlobal(pt));
    QApplication::sendEvent(pList->viewport(), &event);
    QCOMPARE(spyMenu.count(), 1);
    // The signal carries the global position, which is what showing a menu needs, not the viewport
    // position of the click.
    QCOMPARE(spyMenu.at(0).at(0).toPoint(), pList->viewport()->mapToGlobal(pt));
}

void CFieldGridEditTest::keysInEditorStayInEditor()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyInsert(pList, &CFieldGrid::insertPressed);
    QSignalSpy spyDelete(pList, &CFieldGrid::deletePressed);
    CFieldEditor* pEdit = pList->EditCell(1, 1);
    // Drops the initial selection and puts the cursor in front, so Delete takes a single
    // character: "0 0 0" becomes " 0 0". With the text still selected it would remove everything.
    QTest::keyClick(pEdit, Qt::Key_Home);
    QTest::keyClick(pEdit, Qt::Key_Insert);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QCOMPARE(spyInsert.count(), 0);
    QCOMPARE(spyDelete.count(), 0);
    QCOMPARE(pEdit->text(), QStringLiteral(" 0 0"));
}

void CFieldGridEditTest::rowChangesFollowOpenEditor()
{
    CFieldGridFixture grid(CFieldGridFixture::SampleRows());
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    QSignalSpy spyChanged(pList, &CFieldGrid::fieldChanged);

    // Rows inserted or removed above an open editor move it with its row.
    CFieldEditor* pEdit = pList->EditCell(2, 1);
    // The editor starts on "target" in row 2. Inserting "wait" at the top makes that row 3,
    // deleting "classname" makes it 2, and moving "wait" from the top to the end makes it 1.
    pList->InsertItem(0, "wait");
    pList->DeleteItem(1);
    // The target index counts rows as they are before the move, so 3 in a list of three means
    // after the last one.
    pList->MoveItem(0, 3);
    QCOMPARE(Keys(pList), QStringList({"origin", "target", "wait"}));
    QCOMPARE(pEdit->GetRow(), 1);
    grid.Type(pEdit, "t5");
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("target"));
    QCOMPARE(pList->GetItemText(1, 1), QStringLiteral("t5"));

    // Its row gone, the editor goes without a word.
    spyChanged.clear();
    pEdit = pList->EditCell(1, 1);
    QVERIFY(pEdit);
    // Becomes null once the editor is destroyed, which a plain pointer could not show.
    QPointer<CFieldEditor> pGuard(pEdit);
    pList->DeleteItem(1);
    QVERIFY(!pList->GetCellEdit());
    QTest::qWait(0);
    // Deferred deletions are not carried out by every pass over the event queue, so they are
    // requested by type here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pGuard);
    // The row the text belonged to no longer exists, so there is nothing to store or report.
    QCOMPARE(spyChanged.count(), 0);
    QCOMPARE(pList->GetItemCount(), 2);
}

QTEST_MAIN(CFieldGridEditTest)
#include "tst_fieldgrid_edit.moc"
