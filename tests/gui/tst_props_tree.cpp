// SPDX-License-Identifier: GPL-3.0-or-later
// Property frames and the entity pane together with the entity tree: one
// frame per entity, frames and pane following deletions, undo and each
// other's changes.

#include "PropsTestSupport.h"

#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace
{
// Three entities whose positions the tests use directly: 0 is the worldspawn, 1 and 2 are player
// starts that differ only in their origin. An entity added by a test therefore gets index 3.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n\"message\" \"Keep\"\n\"worldtype\" \"0\"\n}\n"
                         "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 24\"\n}\n"
                         "{\n\"classname\" \"info_player_start\"\n\"origin\" \"64 0 24\"\n}\n";

// Gives null both when there is no sheet and when the first page is of another type, since
// qobject_cast checks the real class.
CWorldSpawnPage* WorldPage(CPropSheet* pSheet)
{
    return pSheet ? qobject_cast<CWorldSpawnPage*>(pSheet->GetPage(0)) : nullptr;
}

// The tree and the pane in one window, joined by a single signal. Members are destroyed in reverse
// order, so tree and pane go first and leave the window's list of children. Declared after them,
// the window would go first and try to delete two members that were never allocated on their own.
struct CEditor
{
    explicit CEditor(CPropsDocument& d) : tree(d.Doc()), pane(d.Doc())
    {
        window.resize(900, 500);
        tree.setParent(&window);
        pane.setParent(&window);
        // The only link made here between the two: activating an entity in the tree shows it in
        // the pane. The tests rely on it when they call Select and then look at the pane.
        QObject::connect(&tree, &CTavikView::entityActivated, &pane, &CRightPane::ShowEntity);
        tree.setGeometry(0, 0, 300, 500);
        pane.setGeometry(300, 0, 600, 500);
        window.show();
    }
    // Turns an index of the entity list into the tree's item and moves the caret there, so the
    // pane is filled by way of the signal as it is for a user.
    void Select(int nIndex) { tree.SetCaretItem(tree.GetModel()->FindAnyEntityItem(nIndex)); }
    QWidget window;
    CTavikView tree;
    CRightPane pane;
};
} // namespace

// Each test builds its own document and CEditor, the document first, so that the widgets are gone
// before the document they refer to.
class TestPropsTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }
    void onePerEntity();
    void selectionDrivesPane();
    void deletionClosesFrameAndEmptiesPane();
    void changesReachTheOtherHost();
    void undoRemovingEntityClosesEverything();
    // Closing frames stores their pages; the document that follows must
    // not take that for a change of its own.
    void openingAnotherFileClosesFrames();
};

// Opening a frame twice for the same entity must leave one frame, while another entity gets its
// own. The frames are looked up by entity index.
void TestPropsTree::onePerEntity()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CEditor e(d);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 1, SHEET_QUAKE);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 1, SHEET_QUAKE);
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 1);
    // QPointer turns null when the frame is destroyed, which lets the test see the deletion
    // without touching a dead object.
    QPointer<CPropFrame> pFrame = e.tree.GetFrames().GetOpenFrame(1);
    QVERIFY(pFrame);
    QCOMPARE(pFrame->GetEntityIndex(), 1);
    QCOMPARE(pFrame->windowTitle(), QStringLiteral("Quake Trigger Properties \u2014 info_player_start"));
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 2, SHEET_QUAKE);
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 2);

    // A frame closed by the user leaves the table; the next one is new
    // and starts on its first tab.
    pFrame->close();
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 1);
    QVERIFY(!e.tree.GetFrames().GetOpenFrame(1));
    // The closed frame is deleted later, through a posted event. No event loop runs here, so the
    // deletion events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pFrame.isNull());
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 0, SHEET_WORLDSPAWN);
    QCOMPARE(e.tree.GetFrames().GetOpenFrame(0)->GetSheet()->GetActiveIndex(), 0);
}

void TestPropsTree::selectionDrivesPane()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CEditor e(d);
    e.Select(0);
    QVERIFY(e.pane.GetSheet());
    QCOMPARE(e.pane.GetSheetKind(), SHEET_WORLDSPAWN);
    // Leaves the first tab on purpose: only then does index 0 after the next selection show that
    // the sheet of a new entity starts at its beginning.
    QVERIFY(e.pane.SetActiveTab(QStringLiteral("Fields")));
    e.Select(1);
    QCOMPARE(e.pane.GetEntityIndex(), 1);
    QCOMPARE(e.pane.GetSheet()->GetActiveIndex(), 0);
    // A group item empties the pane.
    e.tree.SetCaretItem(e.tree.GetModel()->FindGroup("info_player_start"));
    QVERIFY(!e.pane.GetSheet());
}

void TestPropsTree::deletionClosesFrameAndEmptiesPane()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CEditor e(d);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 1, SHEET_QUAKE);
    QPointer<CPropFrame> pFrame = e.tree.GetFrames().GetOpenFrame(1);
    e.Select(1);
    QVERIFY(e.pane.GetSheet());
    QVERIFY(e.tree.DeleteSelection());
    // A deleted entity keeps its place in the list and is only flagged, so index 1 can still be
    // read here and the indexes of the others do not move.
    QVERIFY(d.Entity(1).m_bDeleted);
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pFrame.isNull());
    // The pane may be empty or show a neighbour that got the caret; it must only have let go of
    // the deleted entity.
    QVERIFY(e.pane.GetEntityIndex() != 1);
}

// Shows the same entity in the pane and in a frame and types into each in turn. The other side
// must follow at once, and the side being typed in must be left alone.
void TestPropsTree::changesReachTheOtherHost()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CEditor e(d);
    e.Select(0);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 0, SHEET_WORLDSPAWN);
    CPropFrame* pFrame = e.tree.GetFrames().GetOpenFrame(0);
    QLineEdit* pFrameEdit = WorldPage(pFrame->GetSheet())->GetMessageEdit();
    QLineEdit* pPaneEdit = WorldPage(e.pane.GetSheet())->GetMessageEdit();

    // Pane to frame: the tree refreshes the frame.
    pPaneEdit->end(false);
    // The caret was put at the end without selecting, so the key appends to "Keep" and gives
    // "Keep1". A reload would call setText, which clears the undo history of a line edit; that is
    // how the check below tells whether the pane reloaded itself.
    QTest::keyClicks(pPaneEdit, QStringLiteral("1"));
    QCOMPARE(pFrameEdit->text(), QStringLiteral("Keep1"));
    QVERIFY(pPaneEdit->isUndoAvailable()); // the pane did not reload itself
    // Frame to pane.
    pFrameEdit->end(false);
    QTest::keyClicks(pFrameEdit, QStringLiteral("2"));
    QCOMPARE(pPaneEdit->text(), QStringLiteral("Keep12"));
    QVERIFY(pFrameEdit->isUndoAvailable()); // the tree did not reload the frame
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Keep12"));
}

// Unlike a deletion, undoing an addition takes the entity out of the list altogether: the count
// falls from 4 to 3 and index 3 no longer exists. Both the pane and the frame have to drop it.
void TestPropsTree::undoRemovingEntityClosesEverything()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CEditor e(d);
    d.Doc().AddEntity("info_null", "", "", CEditSource{});
    e.Select(3);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 3, SHEET_OTHER);
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 1);
    QVERIFY(e.pane.GetSheet());
    d.Doc().OnEditUndo();
    QCOMPARE(d.List().GetCount(), std::size_t(3));
    QVERIFY(!e.pane.GetSheet());
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 0);
}

void TestPropsTree::openingAnotherFileClosesFrames()
{
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"worldspawn\"\n}\n"));
    CEditor e(d);
    e.Select(0);
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 0, SHEET_WORLDSPAWN);
    // The document is replaced while a frame on index 0 is open, and the new file has an entity at
    // that index too. A late store would land in the wrong worldspawn, which the checks on the
    // flag and on "Keep" would show.
    QVERIFY(d.Open(kMap, "other.ent"));
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 0);
    QVERIFY(!e.pane.GetSheet());
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Keep"));

    // New likewise; the frame's last store went to the old contents.
    tavik_test::RemoveField(d.Doc(), 0, "worldtype");
    // The same again with a document that ends up empty: after New there is no entity 0 left for a
    // closing frame to write to.
    e.tree.GetFrames().OpenPropertyFrame(&d.List(), 0, SHEET_WORLDSPAWN);
    QVERIFY(d.Doc().OnNewDocument());
    QCOMPARE(e.tree.GetFrames().GetOpenFrameCount(), 0);
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(d.List().GetCount(), std::size_t(0));
}

QTEST_MAIN(TestPropsTree)
#include "tst_props_tree.moc"
