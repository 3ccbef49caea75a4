// SPDX-License-Identifier: GPL-3.0-or-later
// The two hosts of a sheet: property frames and the entity pane. Frames
// are built here as the tree builds them; the pane is driven as the tree
// drives it on a selection change.

#include "PropsTestSupport.h"

#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "props/FieldsPage.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"
#include "props/WorldSpawnPage.h"
#include "ui/InputFilter.h"
#include "ui/Latin1.h"
#include "views/RightPane.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Checks which sheet each entity class gets, when edits reach the entity, and how a sheet follows
// changes made elsewhere. Apart from the table check, each test opens a document of its own,
// usually on this map, puts an entity into a frame or the pane through the helpers below, types
// with simulated keys, then reads the entity's fields, the undo count or the recorded updates to
// tell whether a store took place. Entities are addressed by position, 0 to 5 as marked. The map
// holds two worldspawns (0, 5) and two lights (2, 4) so that a selection can move between entities
// of one kind.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n\"message\" \"Keep\"\n}\n" // 0
                         "{\n\"classname\" \"info_tfgoal_timer\"\n\"goal_no\" \"3\"\n}\n" // 1
                         "{\n\"classname\" \"light_fluoro\"\n\"light\" \"200\"\n}\n" // 2
                         "{\n\"classname\" \"func_mystery\"\n}\n" // 3
                         "{\n\"classname\" \"light_fluoro\"\n\"light\" \"150\"\n}\n" // 4
                         "{\n\"classname\" \"worldspawn\"\n\"message\" \"Other\"\n}\n"; // 5

QStringList TabTitles(const CPropSheet* pSheet)
{
    QStringList a;
    for (int i = 0; i < pSheet->count(); ++i)
        a << pSheet->tabText(i);
    return a;
}

// What the tree does for the pane when an entity item is selected.
void Select(CRightPane& pane, CPropsDocument& d, int nIndex)
{
    // A negative index stands for a selection that is no entity. It has to be caught first,
    // because the cast to std::size_t below would turn -1 into a huge position.
    if (nIndex < 0)
    {
        pane.SetSheetKind(SHEET_NONE);
        pane.Clear();
        return;
    }
    // The class name picks the sheet. The kind goes first and Refresh last, so the page loads once
    // kind, index and list all belong to the new entity.
    pane.SetSheetKind(GetSheetKind(d.Entity(static_cast<std::size_t>(nIndex)).GetClassname()));
    pane.SetEntityIndex(nIndex);
    pane.SetEntityList(&d.List());
    pane.Refresh();
}

// What the tree does to open a frame.
CPropFrame* OpenFrame(CPropsDocument& d, int nIndex, QWidget* pParent)
{
    // With a null parent nothing else deletes the frame, so the caller must delete or close it
    // before its document goes out of scope. The tests hold it in a QPointer, which turns null
    // when the frame is destroyed.
    auto* pFrame =
        new CPropFrame(d.Doc(), GetSheetKind(d.Entity(static_cast<std::size_t>(nIndex)).GetClassname()), pParent);
    pFrame->SetEntityList(&d.List());
    pFrame->SetEntityIndex(nIndex);
    pFrame->show();
    pFrame->activateWindow();
    return pFrame;
}

CWorldSpawnPage* WorldPage(CPropSheet* pSheet)
{
    // Gives null when there is no sheet or when its first page is of another type. The tests use
    // the result unchecked, so call it only after a worldspawn (entity 0 or 5) has been put in the
    // host.
    return pSheet ? qobject_cast<CWorldSpawnPage*>(pSheet->GetPage(0)) : nullptr;
}
} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before them all. A
// slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row.
class TestPropsHosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }

    void sheetTable();
    void frameTitlesAndTabs_data();
    void frameTitlesAndTabs();
    void frameNotifiesAsHintObject();
    void frameStoresOnDeactivationAndClose();
    void frameCentredAndForwardsStatusTexts();

    void paneShowsSelectedEntity();
    void paneNotifiesAsSenderAndIgnoresOwnChanges();
    void paneReloadsOnFrameChange();
    void paneEmptiesWhenEntityGoes();
    void paneUndoKeepsOrRemovesEntity();
    void paneStoresBeforeSwitching();
    void paneOpenDropsSheetWithoutStoring();
};

void TestPropsHosts::sheetTable()
{
    // Every sheet kind has its row; each sheet holds a page at most once,
    // ends with the Fields page, and has a title of its own.
    QSet<QString> setTitles;
    for (int nKind = int(SHEET_GOAL); nKind <= int(SHEET_OTHER); ++nKind)
    {
        // The loop relies on the kinds from SHEET_GOAL to SHEET_OTHER being consecutive numbers. A
        // kind added between them without a row in the table fails here.
        const CSheetDef* pDef = FindSheetDef(static_cast<ESheetKind>(nKind));
        QVERIFY(pDef);
        QCOMPARE(pDef->m_nKind, static_cast<ESheetKind>(nKind));
        QVERIFY(!pDef->m_aPages.empty());
        QCOMPARE(pDef->m_aPages.back(), EPage::Fields);
        QSet<int> setPages;
        // The comma expression inserts the page and yields true, so check and insert fit in one
        // condition. For pages A, B, A the third step finds A already in the set and fails.
        for (const EPage ePage : pDef->m_aPages)
            QVERIFY(!setPages.contains(int(ePage)) && (setPages.insert(int(ePage)), true));
        const QString strTitle = QString::fromLatin1(pDef->m_pszFrameTitle);
        QVERIFY(!setTitles.contains(strTitle));
        setTitles.insert(strTitle);
    }
    QVERIFY(!FindSheetDef(SHEET_NONE));
    QVERIFY(!FindSheetDef(static_cast<ESheetKind>(9)));
    QCOMPARE(QString::fromLatin1(FindSheetDef(SHEET_TIMER)->m_pszClassName), QStringLiteral("CTimerSheet"));
    // SHEET_NONE has no row, yet it still gets a title. It is the same text the frame of an
    // "other" entity such as func_mystery carries.
    QCOMPARE(GetFrameTitle(SHEET_NONE), QStringLiteral("Field View"));
}

void TestPropsHosts::frameTitlesAndTabs_data()
{
    QTest::addColumn<QString>("classname");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tabs");
    // Shared by the goal and timer rows, whose sheets have the same eight tabs and differ in title
    // only.
    const QStringList aGoal{
        "Basic", "Activation Criteria", "Effects", "Players Affected", "Player Effects", "Messages", "Status",
        "Fields"};
    QTest::newRow("goal") << "info_tfgoal"
                          << "Goal Properties" << aGoal;
    QTest::newRow("item") << "item_tfgoal"
                          << "GoalItem Properties"
                          << QStringList{"Basic",          "Activation Criteria", "Effects",  "Players Affected",
                                         "Player Effects", "Return Behavior",     "Messages", "Status",
                                         "Fields"};
    // The two spaces in this title are part of the expected text, since the titles are compared
    // exactly.
    QTest::newRow("timer") << "info_tfgoal_timer"
                           << "Timer Goal  Properties" << aGoal;
    QTest::newRow("detect") << "info_tfdetect"
                            << "Detection Entity Properties" << QStringList{"Basic", "Teams", "Status", "Fields"};
    QTest::newRow("spawn") << "info_player_teamspawn"
                           << "Spawnpoint Properties" << QStringList{"Basic", "Activation Criteria", "Fields"};
    QTest::newRow("quake") << "light_fluoro"
                           << "Quake Trigger Properties" << QStringList{"Fields"};
    QTest::newRow("world") << "worldspawn"
                           << "WorldSpawn Properties" << QStringList{"Basic", "Fields"};
    QTest::newRow("other") << "func_mystery"
                           << "Field View" << QStringList{"Fields"};
}

void TestPropsHosts::frameTitlesAndTabs()
{
    QFETCH(QString, classname);
    QFETCH(QString, title);
    QFETCH(QStringList, tabs);
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    const ESheetKind nKind = GetSheetKind(ToStdString(classname));
    // Only the kind is passed and no entity is set, so title, tabs and sizes are checked on a
    // frame that has nothing to show.
    CPropFrame frame(d.Doc(), nKind);
    QCOMPARE(frame.windowTitle(), title);
    QCOMPARE(frame.GetSheetKind(), nKind);
    QCOMPARE(TabTitles(frame.GetSheet()), tabs);
    QCOMPARE(frame.GetSheet()->GetActiveIndex(), 0);
    // Asking for each page also builds it, so the size checks further down cover all the pages and
    // not just the one on the first tab.
    for (int i = 0; i < frame.GetSheet()->GetPageCount(); ++i)
        QCOMPARE(frame.GetSheet()->GetPage(i)->GetSheetKind(), nKind);
    // Resizable, the sheet filling it at any size, every page shown whole.
    frame.show();
    QVERIFY(frame.maximumWidth() > frame.minimumWidth() && frame.maximumHeight() > frame.minimumHeight());
    QCOMPARE(frame.GetSheet()->size(), frame.size());
    frame.resize(frame.size() + QSize(200, 150));
    // Lets pending layout and resize events run before the sheet is measured against the enlarged
    // frame.
    QApplication::processEvents();
    QCOMPARE(frame.GetSheet()->size(), frame.size());
    for (int i = 0; i < frame.GetSheet()->GetPageCount(); ++i)
    {
        const CPropPage* pPage = frame.GetSheet()->GetPage(i);
        QVERIFY(frame.GetSheet()->width() >= pPage->minimumWidth());
        QVERIFY(frame.GetSheet()->height() >= pPage->minimumHeight());
    }
    // Applies to the worldspawn row alone; for the other kinds the cast gives null and the check
    // is passed over. The wad box must end inside the right edge of its page.
    if (const auto* pWorld = qobject_cast<const CWorldSpawnPage*>(frame.GetSheet()->GetPage(0)))
        QVERIFY(pWorld->GetWadEdit()->geometry().right() < pWorld->width());
    QVERIFY(frame.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void TestPropsHosts::frameNotifiesAsHintObject()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRecordingView view(d.Doc());
    QPointer<CPropFrame> pFrame = OpenFrame(d, 0, nullptr);
    QCOMPARE(pFrame->GetEntityIndex(), 0);
    QCOMPARE(pFrame->GetEntity(), &d.Entity(0));
    // One key press is enough to store: "!" lands after the loaded "Keep", and the entity holds
    // "Keep!" without the box losing focus.
    QTest::keyClicks(WorldPage(pFrame->GetSheet())->GetMessageEdit(), QStringLiteral("!"));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Keep!"));
    QVERIFY(!view.m_aUpdates.empty());
    QVERIFY(view.m_aUpdates.back().IsEntity(0));
    // A frame is not a document view, so it leaves the sender null and is known by its origin
    // instead. The pane does the reverse, as paneNotifiesAsSenderAndIgnoresOwnChanges checks.
    QCOMPARE(pFrame->GetSheet()->GetEditSource().m_pSender, static_cast<CDocView*>(nullptr));
    QCOMPARE(view.m_aUpdates.back().m_pOrigin, pFrame->GetOrigin());
    delete pFrame;
}

void TestPropsHosts::frameStoresOnDeactivationAndClose()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    // A second top-level window, needed so that activation can move away from the frame and back.
    QWidget other;
    other.show();

    // Leaving a frame whose page was only looked at stores nothing (not
    // even the level type a store of the page would add).
    QPointer<CPropFrame> pFrame = OpenFrame(d, 0, nullptr);
    QVERIFY(QTest::qWaitForWindowActive(pFrame));
    QVERIFY(!d.Entity(0).HasField("worldtype"));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!d.Entity(0).HasField("worldtype"));
    // A freshly opened document counts one undo state, so 1 means that nothing has been added
    // since Open.
    QCOMPARE(d.UndoCount(), std::size_t(1));

    // An edit still open in the grid is stored when the frame is left.
    QVERIFY(pFrame->GetSheet()->SetActivePage(QStringLiteral("Fields")));
    pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pFrame));
    auto* pList = static_cast<CFieldsPage*>(pFrame->GetSheet()->GetPage(1))->GetGrid();
    const int nRow = 1; // "message"
    QCOMPARE(pList->GetItemText(nRow, 0), QStringLiteral("message"));
    // Opens the editor on the value column of the "message" row. Unlike the message box on the
    // Basic page, text typed here waits in the editor until something commits it, which in this
    // test is the loss of activation.
    pList->EditCell(nRow, 1);
    QVERIFY(pList->GetCellEdit());
    pList->GetCellEdit()->selectAll();
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("Left"));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Left"));

    // Closing stores, and the frame goes; a new frame starts on the
    // first tab.
    tavik_test::RemoveField(d.Doc(), 0, "message");
    // The field was just removed from the entity, so finding "Left" there again shows that closing
    // does a store of its own and does not depend on the one made at deactivation.
    pFrame->close();
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Left"));
    // Deferred deletions normally wait for the event loop, which this test does not return to.
    // Sending them by hand destroys the closed frame now, and the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pFrame.isNull());
    QPointer<CPropFrame> pAgain = OpenFrame(d, 0, nullptr);
    QCOMPARE(pAgain->GetSheet()->GetActiveIndex(), 0);
    delete pAgain;
}

void TestPropsHosts::frameCentredAndForwardsStatusTexts()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    QMainWindow window;
    // QMainWindow creates its status bar on the first call, so this gives the window one before
    // the frame is opened.
    window.statusBar();
    window.setGeometry(100, 100, 1000, 800);
    window.show();
    QPointer<CPropFrame> pFrame = OpenFrame(d, 0, &window);
    QVERIFY(pFrame->isWindow());
    // The distance is the horizontal plus the vertical offset, which leaves room for window
    // decorations: 15 and 20 pixels give 35 and pass, 25 and 20 give 45 and fail.
    QVERIFY((pFrame->frameGeometry().center() - window.frameGeometry().center()).manhattanLength() < 40);

    // A double quote is refused at the box: the entity keeps "Keep", and the explanation appears
    // in the status bar of the frame's parent window.
    QTest::keyClicks(WorldPage(pFrame->GetSheet())->GetMessageEdit(), QStringLiteral("\""));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Keep"));
    QCOMPARE(window.statusBar()->currentMessage(), CInputFilter::QuoteRefusedText());
    delete pFrame;
}

void TestPropsHosts::paneShowsSelectedEntity()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();
    QVERIFY(!pane.GetSheet());
    QCOMPARE(pane.GetEntityIndex(), -1);
    QVERIFY(!pane.GetEntity());

    Select(pane, d, 0);
    QVERIFY(pane.GetSheet());
    QCOMPARE(pane.GetSheetKind(), SHEET_WORLDSPAWN);
    QCOMPARE(TabTitles(pane.GetSheet()), (QStringList{"Basic", "Fields"}));
    QCOMPARE(pane.GetEntityIndex(), 0);
    QCOMPARE(WorldPage(pane.GetSheet())->GetMessageEdit()->text(), QStringLiteral("Keep"));

    // One sheet serves every selection of its kind, opening on its first tab.
    QVERIFY(pane.SetActiveTab(QStringLiteral("Fields")));
    QVERIFY(!pane.SetActiveTab(QStringLiteral("Nothing")));
    // Held in a QPointer so that a sheet destroyed during the switch would read as null here, and
    // a new one at the same address could not pass for it.
    QPointer<CPropSheet> pOld = pane.GetSheet();
    Select(pane, d, 5);
    QCOMPARE(pane.GetSheet(), pOld.data());
    QCOMPARE(pane.GetSheet()->GetActiveIndex(), 0);
    QCOMPARE(WorldPage(pane.GetSheet())->GetMessageEdit()->text(), QStringLiteral("Other"));

    Select(pane, d, 2);
    QCOMPARE(pane.GetSheetKind(), SHEET_QUAKE);
    QCOMPARE(TabTitles(pane.GetSheet()), QStringList{"Fields"});
    auto* pFields = static_cast<CFieldsPage*>(pane.GetSheet()->GetPage(0));
    // Row 0 is the classname and row 1 the "light" key; column 1 holds the value.
    QCOMPARE(pFields->GetGrid()->GetItemText(1, 1), QStringLiteral("200"));

    // A kind without a sheet leaves the pane empty.
    QVERIFY(!pane.SetSheetKind(static_cast<ESheetKind>(42)));
    QVERIFY(!pane.GetSheet());
    QCOMPARE(pane.GetSheetKind(), SHEET_NONE);
    Select(pane, d, 2);

    // A group item or nothing: empty.
    Select(pane, d, -1);
    QVERIFY(!pane.GetSheet());
    QCOMPARE(pane.GetSheetKind(), SHEET_NONE);
    QCOMPARE(pane.GetEntityIndex(), -1);
    // Looking at sheets stored nothing.
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Doc().IsModified());
}

void TestPropsHosts::paneNotifiesAsSenderAndIgnoresOwnChanges()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRecordingView view(d.Doc());
    CRightPane pane(d.Doc());
    pane.show();
    Select(pane, d, 0);
    QLineEdit* pEdit = WorldPage(pane.GetSheet())->GetMessageEdit();
    // Moves the cursor to the end without selecting, so that "s" is appended to "Keep" and does
    // not replace it.
    pEdit->end(false);
    QTest::keyClicks(pEdit, QStringLiteral("s"));
    QCOMPARE(d.Entity(0).GetFieldValue("message"), std::string("Keeps"));
    // One key press must give exactly one update.
    QCOMPARE(view.m_aUpdates.size(), std::size_t(1));
    // The pane names itself as the sender, so it is not told of its own edit.
    QCOMPARE(pane.GetSheet()->GetEditSource().m_pSender, static_cast<CDocView*>(&pane));
    QVERIFY(view.m_aUpdates[0].IsEntity(0));
    QCOMPARE(view.m_aUpdates[0].m_pOrigin, static_cast<const CEditOrigin*>(nullptr));
    // Not reloaded: a reload would have reset the box's own undo.
    QVERIFY(pEdit->isUndoAvailable());
}

void TestPropsHosts::paneReloadsOnFrameChange()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();
    Select(pane, d, 0);
    QPointer<CPropFrame> pFrame = OpenFrame(d, 0, nullptr);
    QTest::keyClicks(WorldPage(pFrame->GetSheet())->GetMessageEdit(), QStringLiteral("!"));
    // The edit was made in the frame, so the pane can show "Keep!" only by having reloaded from
    // the entity.
    QCOMPARE(WorldPage(pane.GetSheet())->GetMessageEdit()->text(), QStringLiteral("Keep!"));

    // A change to another entity leaves the pane alone.
    QLineEdit* pPaneEdit = WorldPage(pane.GetSheet())->GetMessageEdit();
    // Puts text in the box that the entity does not have. Any reload would replace it, so its
    // survival shows that the pane ignored the change to entity 5.
    pPaneEdit->setText(QStringLiteral("unsaved"));
    QPointer<CPropFrame> pOther = OpenFrame(d, 5, nullptr);
    QTest::keyClicks(WorldPage(pOther->GetSheet())->GetMessageEdit(), QStringLiteral("?"));
    QCOMPARE(pPaneEdit->text(), QStringLiteral("unsaved"));
    // Hint 0 reloads.
    d.Doc().AnnounceListReset();
    // The reload brings back the stored "Keep!", which also shows that "unsaved" never reached the
    // entity.
    QCOMPARE(pPaneEdit->text(), QStringLiteral("Keep!"));
    delete pFrame;
    delete pOther;
}

void TestPropsHosts::paneEmptiesWhenEntityGoes()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();
    Select(pane, d, 3);
    QVERIFY(pane.GetSheet());
    // What the tree's Delete does: the flag, then a rebuild.
    tavik_test::DeleteEntities(d.Doc(), {3});
    QVERIFY(!pane.GetSheet());
    QCOMPARE(pane.GetSheetKind(), SHEET_NONE);
}

void TestPropsHosts::paneUndoKeepsOrRemovesEntity()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();

    // Undo that keeps the entity reloads the active page.
    Select(pane, d, 5);
    // Goes to Fields and back to Basic, so that both pages have been shown and the undo has to
    // refresh the one now active.
    pane.GetSheet()->SetActivePage(1);
    QVERIFY(pane.SetActiveTab(QStringLiteral("Basic")));
    QLineEdit* pEdit = WorldPage(pane.GetSheet())->GetMessageEdit();
    QTest::keyClicks(pEdit, QStringLiteral("X"));
    QCOMPARE(d.Entity(5).GetFieldValue("message"), std::string("OtherX"));
    QVERIFY(d.Doc().CanUndo());
    d.Doc().OnEditUndo();
    QCOMPARE(d.Entity(5).GetFieldValue("message"), std::string("Other"));
    QVERIFY(pane.GetSheet());
    QCOMPARE(WorldPage(pane.GetSheet())->GetMessageEdit()->text(), QStringLiteral("Other"));
    QVERIFY(d.Doc().CanRedo());
    d.Doc().OnEditRedo();
    QCOMPARE(WorldPage(pane.GetSheet())->GetMessageEdit()->text(), QStringLiteral("OtherX"));

    // Undo that takes the shown entity out of the list empties the pane.
    d.Doc().AddEntity("func_added", "", "", CEditSource{});
    // The map fills positions 0 to 5, so the added entity is number 6. Undoing the addition leaves
    // six entities, and the pane's index then points past the end of the list.
    Select(pane, d, 6);
    QVERIFY(pane.GetSheet());
    d.Doc().OnEditUndo();
    QCOMPARE(d.List().GetCount(), std::size_t(6));
    QVERIFY(!pane.GetSheet());
}

void TestPropsHosts::paneStoresBeforeSwitching()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();
    pane.activateWindow();
    // The cell editor needs keyboard focus, which depends on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    Select(pane, d, 2);
    auto* pList = static_cast<CFieldsPage*>(pane.GetSheet()->GetPage(0))->GetGrid();
    pList->EditCell(1, 1);
    QVERIFY(pList->GetCellEdit());
    pList->GetCellEdit()->selectAll();
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("250"));
    // Still the old value: typing in the cell has not stored anything, so the 250 found later must
    // come from the change of selection.
    QCOMPARE(d.Entity(2).GetFieldValue("light"), std::string("200"));
    // Another entity of the same kind: the typed value stays with the first.
    Select(pane, d, 4);
    // The store has to happen while the pane still points at entity 2. If the index moved first,
    // 250 would be written to entity 4, whose own value is 150.
    QCOMPARE(d.Entity(2).GetFieldValue("light"), std::string("250"));
    QCOMPARE(d.Entity(4).GetFieldValue("light"), std::string("150"));
    pList = static_cast<CFieldsPage*>(pane.GetSheet()->GetPage(0))->GetGrid();
    QCOMPARE(pList->GetItemText(1, 1), QStringLiteral("150"));
    // Runs any deletion still queued from the switch, then checks entity 4 again, so that an
    // editor destroyed late cannot write its text into the new selection.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(d.Entity(4).GetFieldValue("light"), std::string("150"));
}

void TestPropsHosts::paneOpenDropsSheetWithoutStoring()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    CRightPane pane(d.Doc());
    pane.show();
    Select(pane, d, 0);
    // Unstored text in the pane, then a new document.
    WorldPage(pane.GetSheet())->GetMessageEdit()->setText(QStringLiteral("lost"));
    // The new document also has a worldspawn at index 0. A sheet that stored while being dropped
    // would therefore write "lost" into the new map, and add a "worldtype" along with it.
    QVERIFY(d.Open("{\n\"classname\" \"worldspawn\"\n}\n", "second.ent"));
    QVERIFY(!pane.GetSheet());
    QCOMPARE(d.UndoCount(), std::size_t(1));
    QVERIFY(!d.Entity(0).HasField("worldtype"));
    QVERIFY(!d.Entity(0).HasField("message"));
    // The dropped sheet may only be destroyed at this point, so the field is checked once more
    // afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d.Entity(0).HasField("message"));
}

// Supplies main() with an application object and runs the class. The .moc include that follows is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPropsHosts)
#include "tst_props_hosts.moc"
