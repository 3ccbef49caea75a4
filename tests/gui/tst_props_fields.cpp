// SPDX-License-Identifier: GPL-3.0-or-later
// The "Fields" page: loading and storing the grid, Insert and Delete, the
// grid's key rules as the page sees them, row order, and texts of any
// length kept byte for byte.

#include "PropsTestSupport.h"

#include "ui/Latin1.h"
#include "FieldGridDrag.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "props/FieldsPage.h"
#include "props/OtherSheet.h"
#include "props/PropSheet.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

namespace
{
const std::string kText = "{\n\"classname\" \"trigger_once\"\n\"origin\" \"8 16 32\"  // where\n"
                          "\"target\" \"door1\"\n}\n";

// A "Field View" sheet in a window of its own, bound as a frame binds it.
struct CFieldsSheet
{
    explicit CFieldsSheet(CPropsDocument& d, int nIndex = 0) : sheet(d.Doc())
    {
        sheet.SetEntityList(&d.List());
        sheet.SetEntityIndex(nIndex);
        sheet.show();
        sheet.activateWindow();
        (void)QTest::qWaitForWindowActive(&sheet);
        page = static_cast<CFieldsPage*>(sheet.GetPage(0));
        list = page->GetGrid();
    }
    QString Cell(int nRow, int nColumn) const { return list->GetItemText(nRow, nColumn); }
    // Types into the open editor and ends it with Return (or Escape).
    void Type(const QString& str, Qt::Key eEnd = Qt::Key_Return)
    {
        CFieldEditor* pEdit = list->GetCellEdit();
        QVERIFY(pEdit);
        pEdit->selectAll();
        if (!str.isNull())
            QTest::keyClicks(pEdit, str);
        QTest::keyClick(pEdit, eEnd);
    }
    COtherSheet sheet;
    CFieldsPage* page;
    CFieldGrid* list;
};

std::vector<std::pair<std::string, CField>> FieldsOf(const CEntity& entity)
{
    return {entity.GetFields().begin(), entity.GetFields().end()};
}

// Drags a row onto another (nDown pixels below its middle), as a user does.
void DragRow(CFieldGrid* pList, int nFrom, int nTo, int nDown = 0)
{
    const QPoint ptTo(20, pList->visualRect(pList->model()->index(nTo, 0)).center().y() + nDown);
    QVERIFY(tavik_test::DragRow(pList, nFrom, ptTo));
}
} // namespace

class TestPropsFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }

    void loadsRowsInFieldOrder();
    void storeRules();
    void unchangedStoreAddsNoUndoStepButNotifies();
    void insertThenKeyThenValue();
    void duplicateKeyReopensEditor();
    void emptyKeyIgnoredAndEscapeKeepsValue();
    void deleteRules();
    void keysAndMenu();
    void rowDragChangesSavedOrder();
    void longTextsSurviveByteForByte();
    void openEditEndsBeforeCommit();
};

void TestPropsFields::loadsRowsInFieldOrder()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    QCOMPARE(s.page->GetTitle(), QStringLiteral("Fields"));
    QCOMPARE(s.list->GetColumnCount(), 3);
    QCOMPARE(s.list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Field"));
    QCOMPARE(s.list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QCOMPARE(s.list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Comment"));
    QCOMPARE(s.list->GetItemCount(), 3);
    QCOMPARE(s.Cell(0, 0), QStringLiteral("classname"));
    QCOMPARE(s.Cell(1, 0), QStringLiteral("origin"));
    QCOMPARE(s.Cell(1, 1), QStringLiteral("8 16 32"));
    QCOMPARE(s.Cell(1, 2), ToQString(d.Entity(0).GetFieldComment("origin")));
    QVERIFY(s.Cell(1, 2).contains(QStringLiteral("where")));
    QCOMPARE(s.Cell(2, 0), QStringLiteral("target"));
    QCOMPARE(s.Cell(2, 2), QString());
    for (int n = 0; n < 3; ++n)
        QVERIFY(s.list->GetColumnWidth(n) >= CFieldGrid::MIN_COLUMN_WIDTH);
}

void TestPropsFields::storeRules()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    const CEntity& entity = d.Entity(0);

    // Rows sharing a key: the later row decides, the field keeps the
    // first row's place. A row without value and comment stores nothing.
    const int nRow = s.list->InsertItem(1, QStringLiteral("target"));
    s.list->SetItemText(nRow, 1, QStringLiteral("early"));
    s.list->InsertItem(2, QStringLiteral("empty"));
    s.list->SetItemText(3, 1, QString()); // origin: value cleared, comment kept
    s.page->WriteEntity();
    const auto aFields = FieldsOf(entity);
    QCOMPARE(aFields.size(), std::size_t(3));
    QCOMPARE(aFields[0].first, std::string("classname"));
    QCOMPARE(aFields[1].first, std::string("target"));
    QCOMPARE(aFields[1].second.m_strValue, std::string("door1"));
    QCOMPARE(aFields[2].first, std::string("origin"));
    QCOMPARE(aFields[2].second.m_strValue, std::string());
    QVERIFY(!aFields[2].second.m_strComment.empty());
    QVERIFY(!entity.HasField("empty"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
    QVERIFY(d.Doc().IsModified());

    // Clearing both value and comment drops the field.
    s.list->SetItemText(3, 2, QString());
    s.page->WriteEntity();
    QVERIFY(!entity.HasField("origin"));

    // A later empty row of a stored key stores nothing either: it does not
    // wipe the value the earlier row gives.
    s.list->SetItemText(0, 1, QStringLiteral("trigger_multiple"));
    s.list->InsertItem(s.list->GetItemCount(), QStringLiteral("classname"));
    s.page->WriteEntity();
    QCOMPARE(entity.GetFieldValue("classname"), std::string("trigger_multiple"));
    // A later row with a value still decides.
    const int nLater = s.list->InsertItem(s.list->GetItemCount(), QStringLiteral("classname"));
    s.list->SetItemText(nLater, 1, QStringLiteral("func_door"));
    s.page->WriteEntity();
    QCOMPARE(entity.GetFieldValue("classname"), std::string("func_door"));
}

void TestPropsFields::unchangedStoreAddsNoUndoStepButNotifies()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CRecordingView view(d.Doc());
    CFieldsSheet s(d);
    const auto aBefore = FieldsOf(d.Entity(0));

    // Editing a value to the text it had: the grid reports, nothing changes.
    s.list->EditCell(2, 1);
    s.Type(QStringLiteral("door1"));
    QCOMPARE(FieldsOf(d.Entity(0)), aBefore);
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(view.m_aUpdates.size(), std::size_t(1));
    QVERIFY(view.m_aUpdates[0].IsEntity(0));
    // A frame-less sheet names neither sender nor origin.
    QCOMPARE(view.m_aUpdates[0].m_pOrigin, static_cast<const CEditOrigin*>(nullptr));

    s.list->EditCell(2, 1);
    s.Type(QStringLiteral("door2"));
    QCOMPARE(d.Entity(0).GetFieldValue("target"), std::string("door2"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
    QCOMPARE(view.m_aUpdates.size(), std::size_t(2));
}

void TestPropsFields::insertThenKeyThenValue()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    const CEntity& entity = d.Entity(0);

    s.page->OnInsertField();
    QCOMPARE(s.list->GetItemCount(), 4);
    QCOMPARE(s.Cell(3, 0), QStringLiteral("New Field"));
    QVERIFY(s.list->GetCellEdit());
    QCOMPARE(s.list->GetCellEdit()->GetColumn(), 0);
    QVERIFY(!entity.HasField("New Field"));

    s.Type(QStringLiteral("speed"));
    // The key alone keeps no field; the value editor is open.
    QCOMPARE(s.Cell(3, 0), QStringLiteral("speed"));
    QVERIFY(!entity.HasField("speed"));
    QVERIFY(!entity.HasField("New Field"));
    QVERIFY(s.list->GetCellEdit());
    QCOMPARE(s.list->GetCellEdit()->GetColumn(), 1);
    QCOMPARE(d.UndoCount(), std::size_t(1));

    s.Type(QStringLiteral("300"));
    QCOMPARE(entity.GetFieldCount(), std::size_t(4));
    QCOMPARE(entity.GetFields().GetAt(3).first, std::string("speed"));
    QCOMPARE(entity.GetFieldValue("speed"), std::string("300"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
}

void TestPropsFields::duplicateKeyReopensEditor()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);

    s.page->OnInsertField();
    s.Type(QStringLiteral("wait"));
    s.Type(QStringLiteral("2"));
    // A new row given an existing key: its key editor comes back on the
    // row's previous key; Escape then keeps that key.
    s.page->OnInsertField();
    s.Type(QStringLiteral("target"));
    QVERIFY(s.list->GetCellEdit());
    QCOMPARE(s.list->GetCellEdit()->GetColumn(), 0);
    QCOMPARE(s.list->GetCellEdit()->GetRow(), 4);
    QCOMPARE(s.Cell(4, 0), QStringLiteral("New Field"));
    s.Type(QString(), Qt::Key_Escape);
    QVERIFY(!s.list->GetCellEdit());
    QCOMPARE(s.Cell(4, 0), QStringLiteral("New Field"));
    QVERIFY(!d.Entity(0).HasField("New Field"));

    // A second "New Field" row: even Escape cannot leave its key equal.
    s.page->OnInsertField();
    QCOMPARE(s.list->GetCellEdit()->GetRow(), 5);
    s.Type(QString(), Qt::Key_Escape);
    QVERIFY(s.list->GetCellEdit());
    QCOMPARE(s.list->GetCellEdit()->GetRow(), 5);
    QCOMPARE(s.list->GetCellEdit()->GetColumn(), 0);
    s.Type(QStringLiteral("delay"));
    s.Type(QStringLiteral("0.5"));
    QCOMPARE(d.Entity(0).GetFieldValue("delay"), std::string("0.5"));
    QCOMPARE(d.Entity(0).GetFieldValue("target"), std::string("door1"));
    QCOMPARE(d.Entity(0).GetFieldCount(), std::size_t(5));
    QVERIFY(!d.Entity(0).HasField("New Field"));
}

void TestPropsFields::emptyKeyIgnoredAndEscapeKeepsValue()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CRecordingView view(d.Doc());
    CFieldsSheet s(d);

    s.list->EditCell(2, 0);
    CFieldEditor* pEdit = s.list->GetCellEdit();
    QVERIFY(pEdit);
    pEdit->clear();
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(s.Cell(2, 0), QStringLiteral("target"));
    QCOMPARE(d.Entity(0).GetFieldValue("target"), std::string("door1"));

    s.list->EditCell(2, 1);
    s.Type(QStringLiteral("elsewhere"), Qt::Key_Escape);
    QCOMPARE(s.Cell(2, 1), QStringLiteral("door1"));
    QCOMPARE(d.Entity(0).GetFieldValue("target"), std::string("door1"));
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QCOMPARE(view.m_aUpdates.size(), std::size_t(2)); // both ends report

    // Renaming a key moves the field's value to the new key, in place.
    s.list->EditCell(1, 0);
    s.Type(QStringLiteral("angles"));
    QVERIFY(s.list->GetCellEdit());
    s.list->EndCellEdit();
    QVERIFY(!d.Entity(0).HasField("origin"));
    QCOMPARE(d.Entity(0).GetFields().GetAt(1).first, std::string("angles"));
    QCOMPARE(d.Entity(0).GetFieldValue("angles"), std::string("8 16 32"));
}

void TestPropsFields::deleteRules()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CRecordingView view(d.Doc());
    CFieldsSheet s(d);
    const CEntity& entity = d.Entity(0);

    s.list->SetFocusedRow(0);
    s.page->OnDeleteField();
    QCOMPARE(s.list->GetItemCount(), 3);
    QCOMPARE(entity.GetClassname(), std::string("trigger_once"));
    QVERIFY(entity.HasField("classname"));
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QCOMPARE(view.m_aUpdates.size(), std::size_t(1));

    s.list->SetFocusedRow(1);
    s.page->OnDeleteField();
    QCOMPARE(s.list->GetItemCount(), 2);
    QVERIFY(!entity.HasField("origin"));
    QCOMPARE(d.UndoCount(), std::size_t(2));
    QVERIFY(d.Doc().IsModified());
    QCOMPARE(view.m_aUpdates.size(), std::size_t(2));

    // No focused row: nothing removed, still reported.
    s.list->SetFocusedRow(-1);
    s.page->OnDeleteField();
    QCOMPARE(s.list->GetItemCount(), 2);
    QCOMPARE(view.m_aUpdates.size(), std::size_t(3));

    // An unbound page does nothing at all.
    s.sheet.Clear();
    s.list->SetFocusedRow(1);
    s.page->OnDeleteField();
    s.page->OnInsertField();
    QCOMPARE(s.list->GetItemCount(), 2);
    QCOMPARE(view.m_aUpdates.size(), std::size_t(3));
}

void TestPropsFields::keysAndMenu()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    s.list->setFocus();
    s.list->SetFocusedRow(2);
    QTest::keyClick(s.list, Qt::Key_Delete);
    QVERIFY(!d.Entity(0).HasField("target"));
    QCOMPARE(s.list->GetItemCount(), 2);

    QTest::keyClick(s.list, Qt::Key_Insert);
    QCOMPARE(s.list->GetItemCount(), 3);
    QVERIFY(s.list->GetCellEdit());
    s.Type(QStringLiteral("spawnflags"));
    s.Type(QStringLiteral("1"));
    QCOMPARE(d.Entity(0).GetFieldValue("spawnflags"), std::string("1"));

    QCOMPARE(s.page->GetInsertAction()->text(), QStringLiteral("&Insert"));
    QCOMPARE(s.page->GetDeleteAction()->text(), QStringLiteral("&Delete"));
    s.list->SetFocusedRow(1);
    s.page->GetDeleteAction()->trigger();
    QVERIFY(!d.Entity(0).HasField("origin"));
    s.page->GetInsertAction()->trigger();
    QCOMPARE(s.list->GetItemCount(), 3);
    QCOMPARE(s.Cell(2, 0), QStringLiteral("New Field"));
}

void TestPropsFields::rowDragChangesSavedOrder()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    CRecordingView views(d.Doc());
    // A row that lands where it was stores nothing.
    DragRow(s.list, 0, 1, -4);
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(views.m_aUpdates.empty());
    // The last row dragged onto the first lands before it.
    DragRow(s.list, 2, 0, -4);
    QCOMPARE(s.Cell(0, 0), QStringLiteral("target"));
    QCOMPARE(s.Cell(1, 0), QStringLiteral("classname"));
    // The drop is stored at once, as one undo step that marks the document
    // modified (Save has something to write) and tells the views; the next
    // store finds nothing to change.
    QCOMPARE(d.Entity(0).GetFields().GetAt(0).first, std::string("target"));
    QVERIFY(d.Doc().IsModified());
    QCOMPARE(d.UndoCount(), std::size_t(2));
    QCOMPARE(views.m_aUpdates.size(), std::size_t(1));
    QVERIFY(views.m_aUpdates[0].IsEntity(0));
    s.sheet.CommitActivePage();
    const auto aFields = FieldsOf(d.Entity(0));
    QCOMPARE(aFields[0].first, std::string("target"));
    QCOMPARE(aFields[1].first, std::string("classname"));
    QCOMPARE(aFields[2].first, std::string("origin"));
    QCOMPARE(d.UndoCount(), std::size_t(2));

    // And so does the saved file.
    const std::string strPath = d.Doc().GetPathName() + ".saved.ent";
    QVERIFY(d.Doc().OnSaveDocument(strPath));
    std::ifstream in(strPath, std::ios::binary);
    const std::string strSaved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QVERIFY(strSaved.find("\"target\"") < strSaved.find("\"classname\""));
    QVERIFY(strSaved.find("\"classname\"") < strSaved.find("\"origin\""));

    // One undo puts the dropped field back where it was.
    QVERIFY(!d.Doc().GetUndoName().empty());
    d.Doc().OnEditUndo();
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QCOMPARE(FieldsOf(d.Entity(0))[0].first, std::string("classname"));
    QCOMPARE(FieldsOf(d.Entity(0))[2].first, std::string("target"));
}

void TestPropsFields::longTextsSurviveByteForByte()
{
    std::string strValue;
    for (int i = 0; strValue.size() < 2000; ++i)
        strValue += static_cast<char>(i % 2 ? 'a' + i % 26 : 0xa0 + i % 96);
    strValue.resize(2000);
    std::string strKey = "k";
    while (strKey.size() < 300)
        strKey += static_cast<char>(strKey.size() % 3 ? 'x' : 0xe4);
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"info_notnull\"\n\"" + strKey + "\" \"" + strValue +
                   "\"\n\"origin\" \"1 2 3\"\n}\n"));
    QCOMPARE(d.Entity(0).GetFieldValue(strKey), strValue);
    CFieldsSheet s(d);
    QCOMPARE(ToStdString(s.Cell(1, 0)), strKey);
    QCOMPARE(ToStdString(s.Cell(1, 1)), strValue);

    // Another cell edited, the long row dragged below it, stored.
    s.list->EditCell(2, 1);
    s.Type(QStringLiteral("4 5 6"));
    // Released below the last row: it goes to the end.
    DragRow(s.list, 1, 2, s.list->visualRect(s.list->model()->index(2, 0)).height() + 4);
    QCOMPARE(ToStdString(s.Cell(2, 0)), strKey);
    s.sheet.CommitActivePage();
    const auto aFields = FieldsOf(d.Entity(0));
    QCOMPARE(aFields.size(), std::size_t(3));
    QCOMPARE(aFields[1].first, std::string("origin"));
    QCOMPARE(aFields[1].second.m_strValue, std::string("4 5 6"));
    QCOMPARE(aFields[2].first, strKey);
    QCOMPARE(aFields[2].second.m_strValue, strValue);

    // Editing the long value itself keeps every other byte.
    s.list->EditCell(2, 1);
    CFieldEditor* pEdit = s.list->GetCellEdit();
    QVERIFY(pEdit);
    pEdit->end(false);
    QTest::keyClicks(pEdit, QStringLiteral("!"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(d.Entity(0).GetFieldValue(strKey), strValue + "!");
}

void TestPropsFields::openEditEndsBeforeCommit()
{
    CPropsDocument d;
    QVERIFY(d.Open(kText));
    CFieldsSheet s(d);
    s.list->EditCell(2, 1);
    QTest::keyClicks(s.list->GetCellEdit(), QStringLiteral("typed"));
    s.sheet.CommitActivePage();
    QCOMPARE(d.Entity(0).GetFieldValue("target"), std::string("typed"));
}

QTEST_MAIN(TestPropsFields)
#include "tst_props_fields.moc"
