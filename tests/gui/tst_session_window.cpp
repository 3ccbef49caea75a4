// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions on the whole program, driven as a mapper drives it: real maps
// opened from the command line and through File > Open, entities chosen in
// the tree with the mouse and the keyboard, every command given by its key
// or its menu with the focus where a user would have it, and saved files
// checked byte for byte.

#include "AppFixture.h"

#include "app/AnalysisPanels.h"
#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "document/TavikDoc.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "model/FileKind.h"
#include "props/FieldsPage.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "views/AddEntityDlg.h"
#include "views/EntityTreeModel.h"
#include "views/FilterBox.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"
#include "views/TreeIcons.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QWhatsThis>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
using CNode = CEntityTreeModel::CNode;

// The whole file comes back as one std::string, so the tests can search it for a line or compare
// two files with ==.
std::string ReadAll(const QString& strPath)
{
    return CAppFixture::ReadFileBytes(strPath);
}

// A fixture copied into the test's directory, so saving never touches it.
QString CopyFixture(CAppFixture& f, const QString& strFixture, const QString& strAs)
{
    // Returns the path of the copy, which the tests open, save and read back. The copy has to be
    // made before Start when it is the file to open. Each test names its copy itself, and the
    // window title and the recent-file checks depend on that name.
    return f.WriteFile(strAs, ReadAll(CAppFixture::Fixture(strFixture)));
}

// Counts the places where strPart starts. The search goes on one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa". An empty strPart matches at each
// position and at the end, which gives 4 for "abc". The tests pass whole quoted keys or line
// beginnings, so that a part of a longer word is not counted by mistake.
std::size_t Count(const std::string& str, const std::string& strPart)
{
    std::size_t n = 0;
    for (std::size_t nAt = str.find(strPart); nAt != std::string::npos; nAt = str.find(strPart, nAt + 1))
        ++n;
    return n;
}

// Asked afresh through the frame at each call, so a test that stops and starts the program gets
// the tree of the new window.
CTavikView* Tree(CAppFixture& f)
{
    return f.Frame().GetTreeView();
}

// The tree's model is dereferenced without a check, so this may be called only after Start has
// made the window.
CEntityTreeModel& Model(CAppFixture& f)
{
    return *Tree(f)->GetModel();
}

// The list keeps deleted entities in their places with m_bDeleted set. An index taken early in a
// test therefore still means the same entity after deletions and undo, and GetCount counts the
// deleted ones too.
const CEntityList& List(CAppFixture& f)
{
    return f.Doc().GetEntityList();
}

// The first live entity of that classname, or -1.
int FindEntity(CAppFixture& f, const std::string& strClassname, int nFrom = 0)
{
    // nFrom lets a caller go on after an earlier hit: FindEntity(f, "light", nFirst + 1) gives the
    // second light. A negative nFrom turns into a huge index in the cast, so the loop does not run
    // and the answer is -1.
    for (std::size_t i = static_cast<std::size_t>(nFrom); i < List(f).GetCount(); ++i)
    {
        const CEntity& entity = List(f).GetAt(i);
        // Deleted entities are still in the list, so without this test the search could return one
        // that has no item in the tree any more.
        if (!entity.m_bDeleted && entity.GetClassname() == strClassname)
            return static_cast<int>(i);
    }
    return -1;
}

QPoint Centre(CTavikView* pTree, const CNode* pNode)
{
    // Scrolling comes first because the rectangle is in viewport coordinates. Measured before the
    // scroll, it would give the item's old place and the click would land elsewhere.
    pTree->scrollTo(pTree->GetModel()->IndexFromNode(pNode));
    return pTree->GetItemRect(pNode).center();
}

void Click(CTavikView* pTree, const CNode* pNode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Sent straight to the viewport, the child widget of an item view that takes the mouse. This
    // is enough for plain, Ctrl and Shift clicks; a right click or a double click needs the route
    // through the window that RightClick and DoubleClick take.
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, modifiers, Centre(pTree, pNode));
}

// Clicks an entity item, opening its group first as a click on the
// group's expand button would.
void ClickEntity(CAppFixture& f, int nIndex, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    CTavikView* pTree = Tree(f);
    CNode* pNode = Model(f).FindAnyEntityItem(nIndex);
    // QVERIFY returns from the function it stands in, which is this helper and not the test that
    // called it. The failure is recorded, but the calling test goes on with its next line. It also
    // requires the helper to return void.
    QVERIFY(pNode);
    // An item in a closed group has no place on the screen to click. Expanding a group that is
    // already open changes nothing, so no check is needed.
    pTree->expand(Model(f).IndexFromNode(pNode->m_pParent));
    Click(pTree, pNode, modifiers);
}

// Clicks as the window system delivers them: a right click brings the
// context menu request, a double click comes after its first press.
void RightClick(CTavikView* pTree, const QPoint& ptViewport)
{
    // An event given to the QWindow passes through the application's own dispatch, where Qt finds
    // the widget under the point and makes the context menu request. Sent to the viewport
    // directly, the right click would be a bare press and release.
    QWindow* pWindow = pTree->window()->windowHandle();
    // The window takes points in its own coordinates, while Centre and the callers work in the
    // viewport's, hence the mapping.
    const QPoint pt = pTree->viewport()->mapTo(pTree->window(), ptViewport);
    QTest::mouseClick(pWindow, Qt::RightButton, Qt::NoModifier, pt);
}

void DoubleClick(CTavikView* pTree, const QPoint& ptViewport)
{
    // Same route and same mapping as in RightClick, so that the view sees the order of events a
    // real double click gives.
    QWindow* pWindow = pTree->window()->windowHandle();
    QTest::mouseDClick(pWindow, Qt::LeftButton, Qt::NoModifier, pTree->viewport()->mapTo(pTree->window(), ptViewport));
}

// The title is compared whole, with its mnemonic mark, so it is "&File" and not "File". Returns
// null when no entry has that text.
QMenu* TopMenu(CMainFrame& frame, const QString& strTitle)
{
    for (QAction* pAction : frame.menuBar()->actions())
    {
        if (pAction->text() == strTitle)
            return pAction->menu();
    }
    return nullptr;
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
bool ChooseFromMenu(CMainFrame& frame, const QString& strMenu, QAction* pItem)
{
    // Returns false when the menu or the item is missing, the menu does not open, or the item is
    // not in it or is disabled. True means that the item was clicked and the menu has closed
    // again; what the command did is for the caller to check.
    QMenu* pMenu = TopMenu(frame, strMenu);
    if (!pMenu || !pItem)
        return false;
    QMenuBar* pBar = frame.menuBar();
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->actionGeometry(pMenu->menuAction()).center());
    // The click on the bar only asks for the popup. The geometry of its items is used below, so
    // the code waits until the menu is on the screen.
    if (!QTest::qWaitFor([&] { return pMenu->isVisible(); }))
        return false;
    // A disabled item is refused here, before any click. Tests rely on this to show that a command
    // cannot be chosen, as with m_pMapTeamFortress2.
    if (!pMenu->actions().contains(pItem) || !pItem->isEnabled())
    {
        // An open popup grabs mouse and keyboard, so it must be closed before giving up or it
        // would take the events of the test's next steps.
        pMenu->close();
        return false;
    }
    QTest::mouseClick(pMenu, Qt::LeftButton, Qt::NoModifier, pMenu->actionGeometry(pItem).center());
    return QTest::qWaitFor([&] { return !pMenu->isVisible(); });
}

// Answers the next modal dialog or popup menu of that class once it shows
// (within ten seconds).
template <class TDialog>
void WhenShown(std::function<void(TDialog&)> fnAnswer)
{
    // Must be called before the key or click that opens the dialog. A modal dialog runs its own
    // event loop and the opening call does not return until it closes, so the answer has to come
    // from a timer that ticks inside that loop. The timer has no parent and deletes itself, either
    // after the answer or after giving up.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    // The tick count is shared through a pointer because the lambda is not mutable and so cannot
    // change a plain captured copy.
    auto pTicks = std::make_shared<int>(0);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, pTicks, fnAnswer] {
        // At 10 ms a tick, 1000 ticks are the ten seconds; tick 1001 gives up. The test then fails
        // on its own checks, because the answer function has not run.
        if (++*pTicks > 1000)
        {
            pTimer->deleteLater();
            return;
        }
        // Popups are asked for first, because a menu is a popup and not a modal widget. While some
        // popup is open, a dialog below it is not answered; the cast fails and the next tick looks
        // again.
        QWidget* pActive = QApplication::activePopupWidget();
        if (!pActive)
            pActive = QApplication::activeModalWidget();
        auto* pDialog = qobject_cast<TDialog*>(pActive);
        if (!pDialog || !pDialog->isVisible())
            return;
        // Stopped before the answer runs. The answer sends keys and clicks that may run an event
        // loop themselves, and a further tick would answer the same dialog twice.
        pTimer->stop();
        // Deleted later and not at once, because this code runs inside the timer's own signal.
        pTimer->deleteLater();
        fnAnswer(*pDialog);
    });
    pTimer->start();
}

QString ClipboardText()
{
    // The clipboard may have no data object at all, which counts as empty text here.
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData ? pData->text() : QString();
}

// Rejects every modal dialog that shows while it lives, and counts them.
class CModalGuard
{
public:
    // The timer is a member, so the connection and its captured this end together with the guard.
    // Its ticks also arrive inside the event loop of a modal dialog, which is what lets it close a
    // dialog while the key press that opened it is still waiting.
    CModalGuard()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            {
                // Counts rejections. A dialog that stayed open after reject would be met again 10
                // ms later and counted again.
                ++m_nShown;
                pDialog->reject();
            }
        });
        m_timer.start();
    }
    int GetShown() const { return m_nShown; }

private:
    QTimer m_timer;
    int m_nShown = 0;
};

// Where the keyboard focus is when a key is pressed.
enum EPlace
{
    // The values are also indexes: the data function names its rows by apszPlaces[nPlace] and
    // loops from PLACE_TREE to PLACE_CELL. A new place needs its name at the same position, and
    // the loop's end moved if it is put last.
    PLACE_TREE,
    PLACE_TEXT_BOX, // a text box of a page in the entity pane
    PLACE_GRID, // the Fields grid of the pane, no cell being edited
    PLACE_CELL, // a cell editor of the Fields grid
};

using ActionMember = QAction* CActions::*;

// One row of kWindowKeys: a key press and the command it stands for when the tree has the focus.
// ExpectedCommand works out from it what the same key does elsewhere.
struct CKey
{
    // Becomes part of the name of a test row, so it should differ from the names of the other
    // keys.
    const char* m_pszName;
    Qt::Key m_nKey;
    // KeypadModifier marks a key of the number pad. It is needed to send the right event and is
    // masked out wherever only Ctrl, Shift and Alt matter.
    Qt::KeyboardModifiers m_modifiers;
    ActionMember m_pCommand; // the command the window gives it
};

// Commands with two keys have two rows, such as Undo with Ctrl+Z and Alt+Backspace, so that both
// are tried. Escape has no command: its row checks that the key runs none in any of the places.
// These 31 keys in four places give 124 test rows.
const CKey kWindowKeys[] = {
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, &CActions::m_pNew},
    {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, &CActions::m_pOpen},
    {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, &CActions::m_pSave},
    {"F12", Qt::Key_F12, Qt::NoModifier, &CActions::m_pSaveAs},
    {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, &CActions::m_pRevert},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, &CActions::m_pAppend},
    {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, &CActions::m_pReplace},
    {"Ctrl+E", Qt::Key_E, Qt::ControlModifier, &CActions::m_pExport},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, &CActions::m_pUndo},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, &CActions::m_pUndo},
    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, &CActions::m_pRedo},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, &CActions::m_pCut},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, &CActions::m_pCut},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, &CActions::m_pCopy},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, &CActions::m_pCopy},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, &CActions::m_pPaste},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, &CActions::m_pPaste},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, &CActions::m_pNewEntity},
    {"Alt+/", Qt::Key_Slash, Qt::AltModifier, &CActions::m_pToggleComment},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, &CActions::m_pDelete},
    {"Enter", Qt::Key_Return, Qt::NoModifier, &CActions::m_pProperties},
    {"Num Enter", Qt::Key_Enter, Qt::KeypadModifier, &CActions::m_pProperties},
    {"Ctrl+Num *", Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, &CActions::m_pExpandAll},
    {"Ctrl+Num /", Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier, &CActions::m_pCollapseAll},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, &CActions::m_pUseAbbreviations},
    {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, &CActions::m_pUseComments},
    {"F1", Qt::Key_F1, Qt::NoModifier, &CActions::m_pHelp},
    {"Shift+F1", Qt::Key_F1, Qt::ShiftModifier, &CActions::m_pContextHelp},
    {"F6", Qt::Key_F6, Qt::NoModifier, &CActions::m_pNextPane},
    {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, &CActions::m_pPreviousPane},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, nullptr},
};

bool IsStandardKey(const CKey& key, std::initializer_list<QKeySequence::StandardKey> aKeys)
{
    // The keypad flag is dropped because the standard bindings are compared by key and by Ctrl,
    // Shift and Alt. keyBindings depends on the platform the test runs on, so the same key may be
    // a text key on one and a window key on another. On Windows, for instance, Alt+Backspace is
    // bound to Undo as well.
    const QKeySequence seq(QKeyCombination(key.m_modifiers & ~Qt::KeypadModifier, key.m_nKey));
    for (QKeySequence::StandardKey nStandard : aKeys)
    {
        if (QKeySequence::keyBindings(nStandard).contains(seq))
            return true;
    }
    return false;
}

// The command a key must run with the focus in that place, or none when
// the focused control keeps the key (or no command takes it there).
ActionMember ExpectedCommand(EPlace nPlace, const CKey& key)
{
    // Num Enter arrives with KeypadModifier and still counts as plain, so it is treated like the
    // main Enter key.
    const bool bPlain = (key.m_modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The keys that end or change an edit without a modifier. They hold for text boxes and cells;
    // the grid has its own list further down, which has Insert in place of Escape.
    const bool bEditKey = bPlain && (key.m_nKey == Qt::Key_Return || key.m_nKey == Qt::Key_Enter ||
                                     key.m_nKey == Qt::Key_Escape || key.m_nKey == Qt::Key_Delete);
    // A text box keeps its editing and moving keys, as the platform names
    // them, and the plain or shifted keys it types or edits with.
    const Qt::KeyboardModifiers modifiers = key.m_modifiers & ~Qt::KeypadModifier;
    // True when a text box would use the key itself. The last part takes Delete and Backspace with
    // or without Shift, so Shift+Delete is a text key whether or not the platform lists it under
    // Cut. Alt+Backspace is not covered by that part; it is a text key only where the platform
    // binds it.
    const bool bTextKey = bEditKey ||
                          IsStandardKey(key, {QKeySequence::Undo,
                                              QKeySequence::Redo,
                                              QKeySequence::Cut,
                                              QKeySequence::Copy,
                                              QKeySequence::Paste,
                                              QKeySequence::SelectAll,
                                              QKeySequence::DeleteCompleteLine,
                                              QKeySequence::MoveToNextWord,
                                              QKeySequence::MoveToPreviousWord,
                                              QKeySequence::MoveToStartOfLine,
                                              QKeySequence::MoveToEndOfLine,
                                              QKeySequence::MoveToStartOfBlock,
                                              QKeySequence::MoveToEndOfBlock,
                                              QKeySequence::MoveToStartOfDocument,
                                              QKeySequence::MoveToEndOfDocument,
                                              QKeySequence::SelectNextWord,
                                              QKeySequence::SelectPreviousWord,
                                              QKeySequence::SelectStartOfLine,
                                              QKeySequence::SelectEndOfLine,
                                              QKeySequence::SelectStartOfBlock,
                                              QKeySequence::SelectEndOfBlock,
                                              QKeySequence::SelectStartOfDocument,
                                              QKeySequence::SelectEndOfDocument}) ||
                          ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) &&
                           (key.m_nKey == Qt::Key_Delete || key.m_nKey == Qt::Key_Backspace));
    // Each case either returns at once or breaks out to the list of tree commands below. Ctrl+P
    // shows the difference: in the text box it is no text key, breaks out and gives m_pAppend; in
    // a cell the Ctrl test returns null.
    switch (nPlace)
    {
    case PLACE_TREE:
        // With the focus in the tree the table's command stands as it is, null for Escape
        // included.
        return key.m_pCommand;
    case PLACE_TEXT_BOX:
    case PLACE_CELL:
        // A cell keeps all keys with Ctrl, not only the editing ones. Ctrl+S therefore saves from
        // a text box but does nothing from a cell, and Ctrl+Num * expands the groups from a text
        // box but not from a cell. F12 has no Ctrl, so it works in both.
        if (bTextKey || (nPlace == PLACE_CELL && (key.m_modifiers & Qt::ControlModifier)))
            return nullptr;
        // The grid around a cell editor keeps Insert as well.
        if (nPlace == PLACE_CELL && bPlain && key.m_nKey == Qt::Key_Insert)
            return nullptr;
        break;
    case PLACE_GRID:
        // Only the plain keys are the grid's own. Shift+Insert goes on and gives Paste;
        // Shift+Delete goes on too, but ends as null in the loop below because Cut is a command of
        // the tree. Escape needs no mention, since its command is null already.
        if (bPlain && (key.m_nKey == Qt::Key_Insert || key.m_nKey == Qt::Key_Delete || key.m_nKey == Qt::Key_Return ||
                       key.m_nKey == Qt::Key_Enter))
            return nullptr;
        break;
    }
    // The entity pane handles Undo, Redo, New Entity and Paste; the tree's
    // other commands are not offered there, but for Expand All and Collapse
    // All, which work wherever the focus is.
    for (ActionMember pTreeOnly : {&CActions::m_pCut, &CActions::m_pCopy, &CActions::m_pToggleComment,
                                   &CActions::m_pDelete, &CActions::m_pProperties})
    {
        // Compares member pointers, not keys, so both keys of a command are covered by one entry:
        // Ctrl+C and Ctrl+Insert both give null through m_pCopy. For Escape nothing matches and
        // the null command is returned below.
        if (key.m_pCommand == pTreeOnly)
            return nullptr;
    }
    return key.m_pCommand;
}
} // namespace

// Lets addColumn and QFETCH carry a pointer to a member of CActions in the test table. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace, and before the
// first use of the column.
Q_DECLARE_METATYPE(ActionMember)

class CSessionWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each row of a table. The clipboard
    // outlives the fixture, and text left by one test would change whether Paste is enabled in the
    // next.
    void init() { QGuiApplication::clipboard()->clear(); }

    // The checks build on each other: one program runs through four openings, and the recorded
    // prompts add up over the whole test.
    void openFromCommandLineAndFileOpen()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        QVERIFY(f.m_bActive);
        // windowTitle gives the raw text. Qt replaces [*] only on the screen, with an asterisk
        // when the window is marked modified, so the title here is the same for a changed and an
        // unchanged document.
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("features.map[*] \u2014 Tavik"));
        // The map's 29 entities are the base for later counts in this and other tests; a change to
        // the map fixture means changing them all.
        QCOMPARE(List(f).GetCount(), std::size_t(29));
        QVERIFY(Model(f).FindGroup("func_detail"));
        QCOMPARE(Model(f).FindGroup("func_detail")->m_aChildren.size(), std::size_t(12));
        QCOMPARE(f.App().GetRecentFileList(KIND_MAP)->GetAt(0), strMap);
        // QCOMPARE wants both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tree(f)));

        // Ctrl+O in the tree, the dialog answered with an entity file.
        const QString strEnt = CopyFixture(f, QStringLiteral("tf/arena.ent"), QStringLiteral("arena.ent"));
        // The answer has to be in place before the key is sent, because the command asks for the
        // file while the key press is still being handled.
        f.AnswerDialog(strEnt);
        QTest::keyClick(Tree(f), Qt::Key_O, Qt::ControlModifier);
        const std::vector<CAppFixture::CPrompt> aOpen = f.PromptsOf(CQtDocHost::PROMPT_OPEN);
        QCOMPARE(aOpen.size(), std::size_t(1));
        QCOMPARE(aOpen[0].m_request.m_strFilter, std::string(CTavikApp::kOpenFilter));
        QCOMPARE(aOpen[0].m_request.m_strDefaultExt, std::string("map"));
        // "All supported files" comes first and is the one chosen.
        QVERIFY(
            aOpen[0].m_request.m_strFilter.starts_with("All supported files (*.map *.bsp *.ent)|*.map;*.bsp;*.ent|"));
        // Filters are numbered from 1, so this is the first entry of the list and not the second.
        QCOMPARE(aOpen[0].m_request.m_nFilter, 1);
        QVERIFY(aOpen[0].m_request.m_strInitialName.empty());
        QVERIFY(aOpen[0].m_request.m_bMustExist);
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("arena.ent[*] \u2014 Tavik"));
        QCOMPARE(List(f).m_nFileKind, KIND_ENT);
        QVERIFY(Model(f).FindGroup("light_torch_small_walltorch"));
        // The map's groups must be gone: opening replaces the tree's contents and does not add to
        // them.
        QVERIFY(!Model(f).FindGroup("func_detail"));
        QCOMPARE(f.App().GetRecentFileList(KIND_ENT)->GetAt(0), strEnt);

        // File > Open from the menu, cancelled: the document stays.
        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&File"), f.Actions().m_pOpen));
        // The one answer was used by Ctrl+O, so this dialog found none and counted as cancelled.
        // The number is 2 because the first prompt is still in the record.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_OPEN).size(), std::size_t(2));
        QCOMPARE(FromStdPath(f.Doc().GetPathName()), strEnt);

        // And from the menu again, back to the map.
        f.AnswerDialog(strMap);
        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&File"), f.Actions().m_pOpen));
        QCOMPARE(FromStdPath(f.Doc().GetPathName()), strMap);
        QCOMPARE(List(f).GetCount(), std::size_t(29));
    }

    // Follows the caret and the selection, which are two things: the pane shows the entity at the
    // caret, while several items may be selected.
    void selectWithMouseAndKeysTellsThePane()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        CTavikView* pTree = Tree(f);
        CRightPane* pPane = f.Frame().GetRightPane();
        CNode* pLights = Model(f).FindGroup("light");
        QVERIFY(pLights);

        // A group: the pane is empty.
        Click(pTree, pLights);
        // The caret is on the group and the pane has no sheet, since a group stands for no single
        // entity.
        QCOMPARE(pTree->GetCaretItem(), pLights);
        QVERIFY(!pPane->GetSheet());
        // Right opens the group, Down walks into it: the pane shows each entity.
        QTest::keyClick(pTree, Qt::Key_Right);
        QVERIFY(pTree->isExpanded(Model(f).IndexFromNode(pLights)));
        QTest::keyClick(pTree, Qt::Key_Down);
        QCOMPARE(pTree->GetCaretItem(), pLights->m_aChildren[0]);
        QCOMPARE(pPane->GetEntityIndex(), pLights->m_aChildren[0]->GetEntityIndex());
        QTest::keyClick(pTree, Qt::Key_Down);
        QCOMPARE(pPane->GetEntityIndex(), pLights->m_aChildren[1]->GetEntityIndex());
        QCOMPARE(pPane->GetSheet()->GetCaption(), QStringLiteral("Quake Trigger Properties"));
        // Filling the pane must not take the focus away, or the user could not go on walking
        // through the tree with the arrow keys.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));

        // Ctrl+click adds a brush entity, Shift+Down grows from it.
        const int nDetail = FindEntity(f, "func_detail");
        ClickEntity(f, nDetail, Qt::ControlModifier);
        CNode* pDetail = Model(f).FindAnyEntityItem(nDetail);
        QCOMPARE(pTree->GetCaretItem(), pDetail);
        QCOMPARE(pPane->GetEntityIndex(), nDetail);
        // Ctrl adds to the selection, so the light chosen before stays selected although the caret
        // and the pane have moved to the brush entity.
        QVERIFY(Model(f).IsSelected(pLights->m_aChildren[1]));
        // Without an anchor it starts afresh from the caret.
        QTest::keyClick(pTree, Qt::Key_Down, Qt::ShiftModifier);
        // The two are the func_detail entity at the caret and the item below it. Had the light
        // been kept, the count would be 3.
        QCOMPARE(Model(f).GetSelectedCount(), 2);
        QVERIFY(Model(f).IsSelected(pDetail));
        QVERIFY(!Model(f).IsSelected(pLights->m_aChildren[1]));
        // A plain click keeps only the clicked item.
        Click(pTree, pLights->m_aChildren[3]);
        // The count together with the check of the item proves that the two items selected before
        // were dropped.
        QCOMPARE(Model(f).GetSelectedCount(), 1);
        QVERIFY(Model(f).IsSelected(pLights->m_aChildren[3]));
        QCOMPARE(pPane->GetEntityIndex(), pLights->m_aChildren[3]->GetEntityIndex());
    }

    // One session with a fixed order: a refused deletion, a brush entity, two lights, a lone
    // entity and an undo. The count in the saved file at the end depends on all of them.
    void deleteWithBothConfirmations()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        // Confirm on Delete from the Options menu; brush deletion is confirmed by default.
        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&Options"), f.Actions().m_pConfirmDelete));
        // The menu item is a switch, so one click turns it on; it was off before. Point entities
        // are deleted without a question while it is off, as other tests rely on.
        QVERIFY(Confirmations().m_bConfirmOnDeletion);
        QVERIFY(Confirmations().m_bConfirmOnBrushDeletion);

        const int nDetail = FindEntity(f, "func_detail");
        ClickEntity(f, nDetail);
        // Taken after the click and before the first Delete, so the later comparison sees only
        // what the refused deletion might have added.
        const std::size_t nUndo = f.Doc().GetUndoStore().GetUndoCount();
        // Yes to the first question, No to the brush question: nothing goes,
        // so there is nothing to save or undo.
        f.m_aButtons = {CQtDocHost::BUTTON_YES, CQtDocHost::BUTTON_NO};
        // The buttons are used up in the order given, one for each question: Yes for the general
        // question, then No for the one about brushes.
        QTest::keyClick(pTree, Qt::Key_Delete);
        std::vector<CAppFixture::CPrompt> aAsked = f.PromptsOf(CQtDocHost::PROMPT_YESNO);
        QCOMPARE(aAsked.size(), std::size_t(2));
        QCOMPARE(aAsked[0].m_strText, QStringLiteral("Are you sure that you want to delete this Entity?"));
        QCOMPARE(aAsked[1].m_strText, QStringLiteral("This Entity is tied to one or more brushes.\n"
                                                     "Are you sure that you want to delete this Entity?"));
        // A Yes alone changes nothing yet; the entity goes only when both questions have been
        // answered with Yes.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nDetail)).m_bDeleted);
        QVERIFY(!f.Doc().IsModified());
        QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nUndo);

        // No to the first question: not even the brush question comes.
        f.m_aPrompts.clear();
        f.m_aButtons = {CQtDocHost::BUTTON_NO};
        QTest::keyClick(pTree, Qt::Key_Delete);
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nDetail)).m_bDeleted);

        // Yes and Yes: it goes, and the pane lets go of it.
        f.m_aButtons = {CQtDocHost::BUTTON_YES, CQtDocHost::BUTTON_YES};
        QTest::keyClick(pTree, Qt::Key_Delete);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nDetail)).m_bDeleted);
        QVERIFY(!Model(f).FindAnyEntityItem(nDetail));
        // Only says that the pane no longer shows the deleted entity. Which item takes its place,
        // if any, is left open.
        QVERIFY(f.Frame().GetRightPane()->GetEntityIndex() != nDetail);

        // Two point entities by Ctrl+click: one question for both.
        const int nFirst = FindEntity(f, "light");
        // Starts after the first hit, because the same search from the beginning would return the
        // first light again.
        const int nSecond = FindEntity(f, "light", nFirst + 1);
        ClickEntity(f, nFirst);
        ClickEntity(f, nSecond, Qt::ControlModifier);
        f.m_aPrompts.clear();
        f.m_aButtons = {CQtDocHost::BUTTON_YES};
        QTest::keyClick(pTree, Qt::Key_Delete);
        // One question for the pair, and none about brushes, because lights are point entities.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nFirst)).m_bDeleted);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nSecond)).m_bDeleted);
        // The map has four lights; two are gone and two are left.
        QCOMPARE(Model(f).FindGroup("light")->m_aChildren.size(), std::size_t(2));

        // The only entity of its group: the group goes with it.
        const int nAlone = FindEntity(f, "info_player_start");
        ClickEntity(f, nAlone);
        f.m_aButtons = {CQtDocHost::BUTTON_YES};
        QTest::keyClick(pTree, Qt::Key_Delete);
        QVERIFY(!Model(f).FindGroup("info_player_start"));

        // Ctrl+Z in the tree brings it back under a group of its own.
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // Undo gives the entity back at its old index, so nAlone still finds it. The group has to
        // be made anew, since it was removed with its last entity.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nAlone)).m_bDeleted);
        QVERIFY(Model(f).FindGroup("info_player_start"));
        QVERIFY(Model(f).FindAnyEntityItem(nAlone));

        // Saved, the file holds every entity but the three deleted ones.
        f.m_aButtons.clear();
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        // The three are the func_detail entity and the two lights. info_player_start was deleted
        // as well, but the undo brought it back and it is counted.
        QCOMPARE(Count(ReadAll(strMap), "\"classname\""), std::size_t(29 - 3));
    }

    // Covers the way of a comment state through the whole program: command, picture in the tree,
    // text in the file, reading back and undo.
    void toggleCommentingWithAltSlash()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        QAction* pToggle = f.Actions().m_pToggleComment;

        const int nLight = FindEntity(f, "light");
        ClickEntity(f, nLight);
        // The text of the command follows the selection a little later than the click, so the test
        // waits for it. The tab separates the label from the shortcut shown beside it.
        QTRY_COMPARE(pToggle->text(), QStringLiteral("Comment out Entity\tAlt+&/"));
        QVERIFY(!pToggle->isChecked());
        QTest::keyClick(pTree, Qt::Key_Slash, Qt::AltModifier);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bCommented);
        // m_nImage is a plain int, so the picture's name is cast for the comparison.
        QCOMPARE(Model(f).FindAnyEntityItem(nLight)->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_POINT));
        QTRY_COMPARE(pToggle->text(), QStringLiteral("Uncomment Entity\tAlt+&/"));
        QVERIFY(pToggle->isChecked());

        // A whole group from its item: every brush entity of it.
        CNode* pDetails = Model(f).FindGroup("func_detail");
        Click(pTree, pDetails);
        // For a group the text names no direction, because its entities may be in different
        // states.
        QTRY_COMPARE(pToggle->text(), QStringLiteral("Toggle Comment State\tAlt+&/"));
        QTest::keyClick(pTree, Qt::Key_Slash, Qt::AltModifier);
        for (const CNode* pChild : pDetails->m_aChildren)
        {
            // Goes through the group's own children, so that each of the twelve entities must be
            // commented out and must show the picture for a brush entity and not the one for a
            // point entity.
            QVERIFY(List(f).GetAt(static_cast<std::size_t>(pChild->GetEntityIndex())).m_bCommented);
            QCOMPARE(pChild->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_BRUSH));
        }

        // Saved as comment lines, read back commented out.
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        const std::string strSaved = ReadAll(strMap);
        // Each line of a commented entity carries the mark, the opening brace included. The two
        // neighbouring lines are searched as one string to show that they follow each other.
        QVERIFY(strSaved.find("//TK comment {\n//TK comment \"classname\" \"light\"\n") != std::string::npos);
        QCOMPARE(Count(strSaved, "//TK comment \"classname\" \"func_detail\"\n"), std::size_t(12));
        // An empty document comes in between, so that what is checked next was read from the disk
        // and is not left over in memory. The document has just been saved, so New has nothing to
        // ask about.
        f.App().OnFileNew();
        QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
        // The old index still fits, because saving and reading back keep the order of the
        // entities, commented ones included.
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bCommented);
        QCOMPARE(Model(f).FindAnyEntityItem(nLight)->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_POINT));

        // Alt+/ again brings it back; Ctrl+Z takes that back.
        ClickEntity(f, nLight);
        QTest::keyClick(pTree, Qt::Key_Slash, Qt::AltModifier);
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nLight)).m_bCommented);
        QCOMPARE(Model(f).FindAnyEntityItem(nLight)->m_nImage, int(CTreeIcons::IMAGE_POINT));
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // One undo step restores the commented state, so toggling counts as a change of its own.
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bCommented);
    }

    // In a compiled map the brushes are outside the entity text, so the two commands that would
    // break the tie to them have to be refused, each in its own way: one is disabled, the other
    // answers with a message.
    void compiledMapRefusesCommentingAndBrushDeletion()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("base1-test.bsp"), QStringLiteral("base1.bsp")));
        QCOMPARE(List(f).m_nFileKind, KIND_BSP);
        CTavikView* pTree = Tree(f);
        int nBrush = -1;
        // Stops at the first brush entity, by the test on nBrush in the loop's condition.
        // worldspawn has brushes too but is passed over, so that an ordinary entity is tried.
        for (std::size_t i = 0; i < List(f).GetCount() && nBrush < 0; ++i)
        {
            if (List(f).GetAt(i).m_bHasBrushes && List(f).GetAt(i).GetClassname() != "worldspawn")
                nBrush = static_cast<int>(i);
        }
        QVERIFY(nBrush >= 0);
        ClickEntity(f, nBrush);
        // Commenting is not offered, so its key does nothing.
        QTRY_VERIFY(!f.Actions().m_pToggleComment->isEnabled());
        QTest::keyClick(pTree, Qt::Key_Slash, Qt::AltModifier);
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nBrush)).m_bCommented);
        // Checked before Delete is pressed, so the single message counted later can only come from
        // the deletion.
        QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_MESSAGE).empty());
        // Delete is refused with its message.
        QTest::keyClick(pTree, Qt::Key_Delete);
        const std::vector<CAppFixture::CPrompt> aMessages = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
        QCOMPARE(aMessages.size(), std::size_t(1));
        QCOMPARE(aMessages[0].m_strText,
                 QStringLiteral("You cannot delete Entities that are\ntied to brushes from a BSP file!"));
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nBrush)).m_bDeleted);
        QVERIFY(Model(f).FindAnyEntityItem(nBrush));
    }

    // The label editor is a text box inside the tree, so it has to take keys that are commands of
    // the window otherwise. Each key is checked both ways: the text changes and the entity does
    // not.
    void renameByF2()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        const int nLight = FindEntity(f, "light");
        ClickEntity(f, nLight);
        const std::size_t nCount = List(f).GetCount();

        QTest::keyClick(pTree, Qt::Key_F2);
        QVERIFY(pTree->IsEditingLabel());
        // The editor is found through the focus, which also proves that F2 put the focus there.
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        QCOMPARE(pEdit->text(), QStringLiteral("light"));
        // While a label is being edited the command is switched off. That is what leaves the
        // Delete key to the text box.
        QTRY_VERIFY(!f.Actions().m_pDelete->isEnabled());
        // The label's box keeps its keys: Ctrl+A selects, Delete removes.
        QTest::keyClick(pEdit, Qt::Key_End);
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A is also the key of the abbreviations option, so the option staying off shows that
        // the box took the key.
        QVERIFY(!WriterOptions().m_bUseAbbreviations);
        QCOMPARE(pEdit->selectedText(), QStringLiteral("light"));
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QCOMPARE(pEdit->text(), QString());
        // Typing gives "lamp"; Home and Delete take the first letter and leave "amp"; Shift+L then
        // gives "Lamp". Each key thus has a visible effect of its own in the text.
        QTest::keyClicks(pEdit, QStringLiteral("lamp"));
        QTest::keyClick(pEdit, Qt::Key_Home);
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QCOMPARE(pEdit->text(), QStringLiteral("amp"));
        QTest::keyClick(pEdit, 'L', Qt::ShiftModifier);
        QCOMPARE(pEdit->text(), QStringLiteral("Lamp"));
        QCOMPARE(List(f).GetCount(), nCount);
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nLight)).m_bDeleted);
        // Enter ends the edit, not a Properties command.
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!pTree->IsEditingLabel());
        // Enter is also the key for Properties, which would have opened a frame.
        QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 0);
        // The new label is stored in netname, while the classname stays as it was. The tree shows
        // the netname when there is one.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nLight)).GetFieldValue("netname"), std::string("Lamp"));
        const QModelIndex index = Model(f).IndexFromNode(Model(f).FindAnyEntityItem(nLight));
        QCOMPARE(Model(f).data(index).toString(), QStringLiteral("Lamp"));
        QVERIFY(f.Doc().IsModified());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));

        // Escape gives the edit up.
        QTest::keyClick(pTree, Qt::Key_F2);
        // Each edit has its own editor, so the pointer from the first one must not be used again.
        pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("other"));
        QTest::keyClick(pEdit, Qt::Key_Escape);
        QTRY_VERIFY(!pTree->IsEditingLabel());
        // The typed text is dropped and the name from the first edit stays.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nLight)).GetFieldValue("netname"), std::string("Lamp"));

        // A group's label cannot be edited.
        Click(pTree, Model(f).FindGroup("light"));
        QTest::keyClick(pTree, Qt::Key_F2);
        QVERIFY(!pTree->IsEditingLabel());

        // Saved: the netname is a field of the entity.
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ReadAll(strMap).find("\"netname\" \"Lamp\"\n") != std::string::npos);
        // Ctrl+Z takes the name back; the item shows its classname again.
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // A single undo reaches the rename, so neither the abandoned edit nor the save left a step
        // of its own, and saving did not clear the history. The field goes away altogether and
        // does not stay behind empty.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nLight)).HasField("netname"));
        QCOMPARE(Model(f).data(Model(f).IndexFromNode(Model(f).FindAnyEntityItem(nLight))).toString(),
                 QStringLiteral("light"));
    }

    // The same key is tried with the focus in the tree, with the dialog cancelled, and with the
    // focus in the pane.
    void newEntityByInsertInTheTreeAndInThePane()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        CTavikView* pTree = Tree(f);
        const int nLight = FindEntity(f, "light");
        ClickEntity(f, nLight);
        // New entities are added at the end, so this count is at the same time the index of the
        // first one added.
        const std::size_t nCount = List(f).GetCount();

        // Filled in by the answer below. WhenShown returns at once, but the Insert key press
        // returns only after the dialog has closed, so the values are ready on the line after it.
        QString strPreset;
        QWindow* pDialogOwner = nullptr;
        WhenShown<CAddEntityDlg>([&](CAddEntityDlg& dlg) {
            QLineEdit* pClass = dlg.GetClassnameBox()->lineEdit();
            strPreset = pClass->text();
            // The window handle may be missing, and then the owner stays null and the comparison
            // below fails instead of the test crashing.
            pDialogOwner = dlg.windowHandle() ? dlg.windowHandle()->transientParent() : nullptr;
            pClass->setFocus();
            // Selects the offered classname so that the typed one replaces it instead of being
            // added to it.
            QTest::keyClick(pClass, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pClass, QStringLiteral("info_notnull"));
            QTest::keyClick(pClass, Qt::Key_Tab);
            QTest::keyClicks(dlg.GetNetnameEdit(), QStringLiteral("marker"));
            QTest::keyClick(dlg.GetNetnameEdit(), Qt::Key_Return);
            // If Enter did not close the dialog, it is rejected here. Otherwise the Insert key
            // press would not return and the test would hang instead of failing.
            if (dlg.isVisible())
                dlg.reject();
        });
        QTest::keyClick(pTree, Qt::Key_Insert);
        // The dialog offers the classname of the chosen entity, so adding another of the same kind
        // needs no typing.
        QCOMPARE(strPreset, QStringLiteral("light"));
        // The dialog belonged to the main window, which has the focus again.
        QCOMPARE(pDialogOwner, f.Frame().windowHandle());
        QCOMPARE(List(f).GetCount(), nCount + 1);
        const CEntity& added = List(f).GetAt(nCount);
        QCOMPARE(added.GetClassname(), std::string("info_notnull"));
        QCOMPARE(added.GetFieldValue("netname"), std::string("marker"));
        QVERIFY(!added.m_bHasBrushes);
        CNode* pNew = Model(f).FindAnyEntityItem(static_cast<int>(nCount));
        QVERIFY(pNew);
        QCOMPARE(pNew->m_nImage, int(CTreeIcons::IMAGE_POINT));
        // The expected picture is worked out from the entity's game code, so the check holds for
        // the group whatever the map type is.
        QCOMPARE(pNew->m_pParent->m_nImage, CTreeIcons::GetGroupImage(added.m_nGameCode));
        // The new entity becomes the caret item, and the pane follows. This is also why the next
        // dialog offers info_notnull.
        QCOMPARE(pTree->GetCaretItem(), pNew);
        QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), static_cast<int>(nCount));
        QVERIFY(f.Doc().IsModified());
        // The tree has the window's focus; the desktop activates the owner
        // of a dialog that closes, which this platform leaves to us.
        QCOMPARE(f.Frame().focusWidget(), static_cast<QWidget*>(pTree));
        f.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.Frame()));

        // Cancelled, nothing comes.
        WhenShown<CAddEntityDlg>([](CAddEntityDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QTest::keyClick(pTree, Qt::Key_Insert);
        // Still one more than at the start: the cancelled dialog added nothing.
        QCOMPARE(List(f).GetCount(), nCount + 1);
        f.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.Frame()));

        // From the pane (the focus on its tab bar), the tree does it.
        QTest::keyClick(pTree, Qt::Key_F6);
        QWidget* pInPane = QApplication::focusWidget();
        // Shows that the key really left the tree. If the focus had stayed there, the Insert below
        // would only repeat the first part.
        QVERIFY(pInPane && f.Frame().GetRightPane()->isAncestorOf(pInPane));
        QCOMPARE(f.Frame().GetActiveView(), static_cast<QWidget*>(f.Frame().GetRightPane()));
        WhenShown<CAddEntityDlg>([&](CAddEntityDlg& dlg) {
            strPreset = dlg.GetClassnameBox()->currentText();
            // Enter in the classname box is OK too.
            QTest::keyClick(dlg.GetClassnameBox()->lineEdit(), Qt::Key_Return);
            if (dlg.isVisible())
                dlg.reject();
        });
        QTest::keyClick(pInPane, Qt::Key_Insert);
        // The classname comes from the entity chosen in the tree even though the key was pressed
        // in the pane.
        QCOMPARE(strPreset, QStringLiteral("info_notnull"));
        QCOMPARE(List(f).GetCount(), nCount + 2);
        QCOMPARE(List(f).GetAt(nCount + 1).GetClassname(), std::string("info_notnull"));
        // Both came under one group: an entity whose classname has a group already is added to it.
        QCOMPARE(Model(f).FindGroup("info_notnull")->m_aChildren.size(), std::size_t(2));
    }

    // The expected counts run through the whole test: two entities more after the first paste,
    // still two after the cut, and four after the paste from the pane.
    void cutCopyPasteBetweenTheTreeAndThePane()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        const std::size_t nCount = List(f).GetCount();
        const int nFirst = FindEntity(f, "light");
        const int nDetail = FindEntity(f, "func_detail");
        ClickEntity(f, nFirst);
        ClickEntity(f, nDetail, Qt::ControlModifier);
        // The clipboard was emptied before the test, so Paste must be off until something is
        // copied.
        QTRY_VERIFY(!f.Actions().m_pPaste->isEnabled());

        // Ctrl+C: both entities as entity-file text, no header; Paste wakes up.
        QTest::keyClick(pTree, Qt::Key_C, Qt::ControlModifier);
        const std::string strCopied = ToStdString(ClipboardText());
        QCOMPARE(Count(strCopied, "\"classname\""), std::size_t(2));
        QVERIFY(strCopied.find("// Edited by Tavik") == std::string::npos);
        // The numbering comment before each entity goes along with it.
        QCOMPARE(Count(strCopied, "// entity "), std::size_t(2));
        // With position 0, rfind tests whether the text begins with this string, without searching
        // the rest of it.
        QVERIFY(strCopied.rfind("// entity ", 0) == 0);
        // The brush entity takes its brushes along.
        const std::string& strBrushes = List(f).GetAt(static_cast<std::size_t>(nDetail)).m_strBrushes;
        QVERIFY(!strBrushes.empty());
        // The brush text must be in the copied text unchanged, as one piece, and not only in part.
        QVERIFY(strCopied.find(strBrushes) != std::string::npos);
        QTRY_VERIFY(f.Actions().m_pPaste->isEnabled());
        // Copying reads the document and does not count as a change.
        QVERIFY(!f.Doc().IsModified());

        // Ctrl+V: two new entities at the end, not selected.
        QTest::keyClick(pTree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(List(f).GetCount(), nCount + 2);
        // In the tree's order: the func_detail group comes before the lights.
        QCOMPARE(List(f).GetAt(nCount).GetClassname(), std::string("func_detail"));
        // The light was clicked first and still comes second, so the order in the clipboard is not
        // the order of the clicks.
        QCOMPARE(List(f).GetAt(nCount + 1).GetClassname(), std::string("light"));
        QCOMPARE(List(f).GetAt(nCount).m_strBrushes, strBrushes);
        QVERIFY(Model(f).FindAnyEntityItem(static_cast<int>(nCount)));
        QVERIFY(!Model(f).IsSelected(Model(f).FindAnyEntityItem(static_cast<int>(nCount))));
        // The caret stays on the entity that was copied, so a second paste or another command
        // still acts on the old choice.
        QCOMPARE(pTree->GetCaretItem(), Model(f).FindAnyEntityItem(nDetail));
        QVERIFY(f.Doc().IsModified());

        // Ctrl+X on one entity: on the clipboard, then gone.
        ClickEntity(f, nFirst);
        QTest::keyClick(pTree, Qt::Key_X, Qt::ControlModifier);
        // Cut goes without a question here, because the confirmation for plain deletions is off at
        // the start.
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nFirst)).m_bDeleted);
        // The light alone is on the clipboard: the cut has replaced the two entities copied
        // before.
        QCOMPARE(Count(ToStdString(ClipboardText()), "\"classname\" \"light\""), std::size_t(1));

        // Into a text box of the pane, Ctrl+V pastes text, not entities.
        const int nWorld = FindEntity(f, "worldspawn");
        ClickEntity(f, nWorld);
        auto* pWorld = qobject_cast<CWorldSpawnPage*>(f.Frame().GetRightPane()->GetSheet()->GetActivePage());
        QVERIFY(pWorld);
        QLineEdit* pMessage = pWorld->GetMessageEdit();
        QGuiApplication::clipboard()->setText(QStringLiteral("The Lab"));
        pMessage->setFocus();
        QTest::keyClick(pMessage, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pMessage->text(), QStringLiteral("The Lab"));
        // Unchanged although an entity was cut since, because the list counts deleted entities
        // too. One less would mean that the entity had been taken out; one more, that the text had
        // been pasted as an entity.
        QCOMPARE(List(f).GetCount(), nCount + 2);
        // The box writes to the entity at once; no key to confirm the text is needed.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nWorld)).GetFieldValue("message"), std::string("The Lab"));
        // Ctrl+A, Ctrl+C there copy the box's text.
        QTest::keyClick(pMessage, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!WriterOptions().m_bUseAbbreviations);
        // The same words are on the clipboard already, so it is cleared first. Otherwise the check
        // would pass even if Ctrl+C did nothing.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(pMessage, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ClipboardText(), QStringLiteral("The Lab"));

        // And back into the tree: text without a brace changes nothing,
        // and leaves no step to undo.
        pTree->setFocus();
        // Groups and undo steps are noted as well as entities, so that an empty group or an empty
        // step left by the refused paste would be found.
        const std::size_t nGroups = static_cast<std::size_t>(Model(f).GetGroupCount());
        const std::size_t nSteps = f.Doc().GetUndoStore().GetUndoCount();
        QTest::keyClick(pTree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(List(f).GetCount(), nCount + 2);
        QCOMPARE(static_cast<std::size_t>(Model(f).GetGroupCount()), nGroups);
        QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nSteps);

        // Entities pasted with the focus in the pane (the tree does it).
        QGuiApplication::clipboard()->setText(ToQString(strCopied));
        ClickEntity(f, nWorld);
        QTest::keyClick(pTree, Qt::Key_F6);
        QWidget* pInPane = QApplication::focusWidget();
        QVERIFY(pInPane && f.Frame().GetRightPane()->isAncestorOf(pInPane));
        // In a line edit Ctrl+V would paste text, so the test makes sure that the focus is on some
        // other kind of widget.
        QVERIFY(!qobject_cast<QLineEdit*>(pInPane));
        QTest::keyClick(pInPane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(List(f).GetCount(), nCount + 4);
        QVERIFY(Model(f).FindAnyEntityItem(static_cast<int>(nCount + 3)));

        // Saved: the file holds the copies once each, and their brushes.
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        const std::string strSaved = ReadAll(strMap);
        // Twelve from the map and one from each of the two pastes make 14.
        QCOMPARE(Count(strSaved, "\"classname\" \"func_detail\""), std::size_t(12 + 2));
        // Of the four lights one was cut, and each paste added one: 4 - 1 + 2 = 5.
        QCOMPARE(Count(strSaved, "\"classname\" \"light\""), std::size_t(4 - 1 + 2));
    }

    // The history holds two deletions, first nLight and then nOther. The keys move back and forth
    // in it, partly from the tree and partly from the pane, to show that both work on the same
    // history.
    void undoAndRedoByKeysInTheTreeAndInThePane()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        CTavikView* pTree = Tree(f);
        CRightPane* pPane = f.Frame().GetRightPane();
        QVERIFY(!f.Actions().m_pUndo->isEnabled());
        // Ctrl+Z with nothing to undo does nothing.
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // The store counts 1 for a freshly opened document although Undo is disabled, so this is
        // the lowest value and not a change that can be undone.
        QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), std::size_t(1));

        const int nLight = FindEntity(f, "light");
        const int nOther = FindEntity(f, "light", nLight + 1);
        ClickEntity(f, nLight);
        QTest::keyClick(pTree, Qt::Key_Delete);
        ClickEntity(f, nOther);
        QTest::keyClick(pTree, Qt::Key_Delete);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nOther)).m_bDeleted);

        // In the tree.
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // The last deletion is taken back first; the light deleted before it stays deleted.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nOther)).m_bDeleted);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bDeleted);
        QTest::keyClick(pTree, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nOther)).m_bDeleted);
        // Alt+Backspace is Undo too.
        QTest::keyClick(pTree, Qt::Key_Backspace, Qt::AltModifier);
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nOther)).m_bDeleted);

        // In the pane, its Fields grid having the focus: the pane answers.
        ClickEntity(f, nOther);
        QVERIFY(pPane->GetSheet());
        // The page is looked up after the click, since the pane builds what it shows from the
        // entity at the caret.
        auto* pFields = qobject_cast<CFieldsPage*>(pPane->GetSheet()->GetActivePage());
        QVERIFY(pFields);
        CFieldGrid* pGrid = pFields->GetGrid();
        QTest::keyClick(pTree, Qt::Key_F6);
        // The frame notes the change of the active view after the focus has moved, so the test
        // waits for it before sending keys meant for the pane.
        QTRY_COMPARE(f.Frame().GetActiveView(), static_cast<QWidget*>(pPane));
        pGrid->setFocus();
        QTest::keyClick(pGrid, Qt::Key_Z, Qt::ControlModifier);
        // The step before is the deletion of nLight, so Undo in the pane goes on where the tree
        // stopped.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nLight)).m_bDeleted);
        QVERIFY(Model(f).FindAnyEntityItem(nLight));
        // The focus is asked for again after each command, because the pane may have rebuilt its
        // controls and pGrid need not be the one that has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bDeleted);
        // The pane still shows the entity that stayed.
        QCOMPARE(pPane->GetEntityIndex(), nOther);
        // Redoing the deletion of the shown entity empties the pane.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        // This is the second of the two steps that had been undone. Clicking entities and moving
        // the focus in between did not drop it.
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nOther)).m_bDeleted);
        QVERIFY(pPane->GetEntityIndex() != nOther);
        // With nothing more to redo, Ctrl+Y does nothing.
        QVERIFY(!f.Doc().CanRedo());
        const std::size_t nUndo = f.Doc().GetUndoStore().GetUndoCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        // An idle Redo must not add a step either, so the count is compared and not only the
        // entities.
        QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nUndo);
    }

    // The option belongs to the way a file is written, but changing it is treated like an edit: it
    // marks the document modified, can be undone, and is named in the status bar until it is saved
    // or taken back.
    void ctrlAIsAChangeTheStatusBarNamesAndUndoTakesBack()
    {
        // 2v2.ent mixes short and long TeamFortress names.
        CAppFixture f;
        const QString strEnt = CopyFixture(f, QStringLiteral("tf/2v2.ent"), QStringLiteral("2v2.ent"));
        // Read before the program starts, so the counts of short and long names at the end are
        // compared with the untouched file.
        const std::string strOriginal = ReadAll(strEnt);
        f.Start(strEnt);
        CTavikView* pTree = Tree(f);
        pTree->setFocus();
        QLabel* pNote = f.Frame().GetSaveNoteLabel();
        // On without any command: opening a file that holds short names switches the option on.
        QVERIFY(WriterOptions().m_bUseAbbreviations);
        QVERIFY(!f.Frame().isWindowModified());
        // isHidden asks about the label itself, while isVisible, used below, also needs the window
        // around it to be shown.
        QVERIFY(pNote->isHidden());

        // Off: a change of its own, which the status bar names.
        QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!WriterOptions().m_bUseAbbreviations);
        QVERIFY(!f.Actions().m_pUseAbbreviations->isChecked());
        QVERIFY(f.Doc().IsModified());
        QVERIFY(f.Frame().isWindowModified());
        QVERIFY(f.Actions().m_pSave->isEnabled());
        QVERIFY(pNote->isVisible());
        QCOMPARE(pNote->text(), QStringLiteral("Save writes all names in full"));

        // Ctrl+Z takes it back, the names with it.
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        // Undo restores the option itself and the check mark of the menu item, not only the
        // modified state.
        QVERIFY(WriterOptions().m_bUseAbbreviations);
        QVERIFY(f.Actions().m_pUseAbbreviations->isChecked());
        // Back at the saved state, the window is no longer marked as changed, so there is nothing
        // to save.
        QVERIFY(!f.Frame().isWindowModified());
        QVERIFY(pNote->isHidden());

        // Again, and saved: every name in full, and the note gone.
        QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.Doc().IsModified());
        // The note goes because the file now has the full names; the option itself stays off.
        QVERIFY(pNote->isHidden());
        const std::string strSaved = ReadAll(strEnt);
        QCOMPARE(Count(strSaved, "\"g_a\""), std::size_t(0));
        QCOMPARE(Count(strSaved, "\"i_t_g\""), std::size_t(0));
        // Full names in the saved file must be those that were there already plus one for each
        // short name. With 3 long and 5 short ones the file would hold 8, so none is lost and none
        // is written twice.
        QCOMPARE(Count(strSaved, "\"goal_activation\""),
                 Count(strOriginal, "\"goal_activation\"") + Count(strOriginal, "\"g_a\""));
    }

    // The map type is a setting of the program, not part of the document. The test follows it to
    // the entities, the pictures, the dialog and the next start.
    void mapTypeFromTheOptionsMenu()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("base1-test.map"), QStringLiteral("base1.map")));
        QCOMPARE(List(f).GetCount(), std::size_t(634));
        const int nSoldier = FindEntity(f, "monster_soldier");
        // Under the map type at the start this classname belongs to no known game, which makes the
        // change below visible.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nSoldier)).m_nGameCode, GAME_UNKNOWN);
        QCOMPARE(Model(f).FindGroup("monster_soldier")->m_nImage, int(CTreeIcons::IMAGE_UNKNOWN));
        const std::size_t nUndo = f.Doc().GetUndoStore().GetUndoCount();

        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&Options"), f.Actions().m_pMapQuake2));
        QCOMPARE(GetMapType(), MAPTYPE_QUAKE2);
        QVERIFY(f.Actions().m_pMapQuake2->isChecked());
        QVERIFY(!f.Actions().m_pMapQuake->isChecked());
        // The entities read before the change are classified again; the new type does not hold
        // only for later ones.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nSoldier)).m_nGameCode, GAME_QUAKE2);
        // The group shows the new game's picture at once; nothing to save or undo.
        QCOMPARE(Model(f).FindGroup("monster_soldier")->m_nImage, int(CTreeIcons::IMAGE_QUAKE2));
        QVERIFY(!f.Doc().IsModified());
        QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nUndo);
        // TeamFortress II cannot be chosen.
        QVERIFY(!ChooseFromMenu(f.Frame(), QStringLiteral("&Options"), f.Actions().m_pMapTeamFortress2));
        QCOMPARE(GetMapType(), MAPTYPE_QUAKE2);

        // A group made now shows the new game; the dialog offers Quake II.
        ClickEntity(f, nSoldier);
        // Both start with the opposite of the expected value, so the test fails if the dialog is
        // never answered.
        bool bQuakeII = false;
        bool bQuake = true;
        WhenShown<CAddEntityDlg>([&](CAddEntityDlg& dlg) {
            bQuakeII = dlg.GetQuakeIIBox()->isChecked();
            bQuake = dlg.GetQuakeBox()->isChecked();
            QLineEdit* pClass = dlg.GetClassnameBox()->lineEdit();
            pClass->selectAll();
            QTest::keyClicks(pClass, QStringLiteral("monster_tank"));
            QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
            if (dlg.isVisible())
                dlg.reject();
        });
        QTest::keyClick(Tree(f), Qt::Key_Insert);
        QVERIFY(bQuakeII);
        QVERIFY(!bQuake);
        QVERIFY(Model(f).FindGroup("monster_tank"));
        QCOMPARE(Model(f).FindGroup("monster_tank")->m_nImage, int(CTreeIcons::IMAGE_QUAKE2));
        // The map has 634 entities, numbered from 0, so the new one has index 634.
        QCOMPARE(List(f).GetAt(634).m_nGameCode, GAME_QUAKE2);

        // Back to Quake from the menu: the map type holds at the next start.
        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&Options"), f.Actions().m_pMapQuake));
        // The new entity is classified again as well: a monster_tank is unknown under Quake.
        QCOMPARE(List(f).GetAt(634).m_nGameCode, GAME_UNKNOWN);
        QVERIFY(ChooseFromMenu(f.Frame(), QStringLiteral("&Options"), f.Actions().m_pMapQuake2));
        // The added entity is still unsaved. With the flag cleared, Stop has no reason to ask
        // about saving.
        f.Doc().SetModifiedFlag(false);
        f.Stop();
        // The switches are kept for the whole process and would survive the stop. Once they are
        // back at their defaults, the map type found after the next start can only come from the
        // stored settings.
        CAppFixture::ResetSwitches();
        f.Start();
        QCOMPARE(GetMapType(), MAPTYPE_QUAKE2);
        QVERIFY(f.Actions().m_pMapQuake2->isChecked());
    }

    // Each part needs the one before: the rename gives something to save, the saved file is read
    // back and saved again, and Save As then gives the document another name, so that the map has
    // to be opened anew from the recent files.
    void saveSaveAsAndReopenFromTheRecentMenu()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        const std::string strOriginal = ReadAll(strMap);
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        // Nothing changed: Ctrl+S is not offered and writes nothing.
        QTRY_VERIFY(!f.Actions().m_pSave->isEnabled());
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(strMap), strOriginal);

        // A rename, then Ctrl+S: the program's header, then the file's own
        // lines, every brush with its comments kept.
        const int nStart = FindEntity(f, "info_player_start");
        ClickEntity(f, nStart);
        QTest::keyClick(pTree, Qt::Key_F2);
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("spawn"));
        // The upper half of the 8-bit characters, as a keyboard types it.
        QTest::sendKeyEvent(QTest::Press, pEdit, Qt::Key_Eacute, QString(QChar(0xe9)), Qt::NoModifier);
        // The key is sent with its text given, because the character is outside ASCII and its key
        // code alone would not say what to type.
        QTest::sendKeyEvent(QTest::Release, pEdit, Qt::Key_Eacute, QString(QChar(0xe9)), Qt::NoModifier);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!pTree->IsEditingLabel());
        QTRY_VERIFY(f.Actions().m_pSave->isEnabled());
        QTest::keyClick(pTree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.Doc().IsModified());
        const std::string strSaved = ReadAll(strMap);
        // The map editor's own first lines stay first.
        QVERIFY(strSaved.rfind("// Game: Quake\n// Format: Valve\n// Edited by Tavik", 0) == 0);
        // The character must be in the file as the single byte E9. In UTF-8 it would be two bytes,
        // and the search would fail.
        QVERIFY(strSaved.find("\"netname\" \"spawn\xe9\"\n") != std::string::npos);
        // Comments before entities and brushes and the face lines, which begin with a bracket, are
        // counted in both files. Equal numbers show that the save lost none and doubled none.
        QCOMPARE(Count(strSaved, "// entity "), Count(strOriginal, "// entity "));
        QCOMPARE(Count(strSaved, "// brush "), Count(strOriginal, "// brush "));
        QCOMPARE(Count(strSaved, "\n( "), Count(strOriginal, "\n( "));
        // Saving what was read back gives the same bytes.
        f.App().OnFileNew();
        QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
        // Nothing has changed since the file was read, so the command would be disabled. The flag
        // is set by hand to make the save run.
        f.Doc().SetModifiedFlag(true);
        QTest::keyClick(Tree(f), Qt::Key_S, Qt::ControlModifier);
        // Equal bytes also mean that the program's header line is not added a second time when the
        // file already has one.
        QCOMPARE(ReadAll(strMap), strSaved);

        // F12, a name without extension and the entity-file filter: ".ent",
        // and the document takes the new name.
        const QString strChosen = f.FilePath(QStringLiteral("copy"));
        // The second value picks the entry in the list of file types, counted from 1. The
        // extension is added from it, since the chosen name has none.
        f.AnswerDialog(strChosen, 2);
        QTest::keyClick(Tree(f), Qt::Key_F12);
        const std::vector<CAppFixture::CPrompt> aSave = f.PromptsOf(CQtDocHost::PROMPT_SAVE);
        QCOMPARE(aSave.size(), std::size_t(1));
        QCOMPARE(aSave[0].m_request.m_strFilter, std::string(CTavikApp::kSaveFilterText));
        // The dialog offers the document's name without its extension, so that the chosen file
        // type can supply one.
        QCOMPARE(FromStdPath(aSave[0].m_request.m_strInitialName), f.FilePath(QStringLiteral("features")));
        const QString strEnt = strChosen + QStringLiteral(".ent");
        QCOMPARE(FromStdPath(f.Doc().GetPathName()), strEnt);
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("copy.ent[*] \u2014 Tavik"));
        const std::string strEntText = ReadAll(strEnt);
        // All 29 entities are written, those with brushes as well; only the brushes themselves are
        // left out.
        QCOMPARE(Count(strEntText, "\"classname\""), std::size_t(29));
        // An entity file keeps the map's own lines as well, but no brushes.
        QVERIFY(strEntText.rfind("// Game: Quake\n// Format: Valve\n// Edited by Tavik", 0) == 0);
        QCOMPARE(Count(strEntText, "\n( "), std::size_t(0));
        // Guards the check above: the same search finds face lines in the saved map, so finding
        // none in the entity file means something.
        QVERIFY(Count(strSaved, "\n( ") > 0);
        QCOMPARE(f.App().GetRecentFileList(KIND_ENT)->GetAt(0), strEnt);

        // Another file, then the map again from File > Recent .map Files.
        const QString strArena = CopyFixture(f, QStringLiteral("tf/arena.ent"), QStringLiteral("arena.ent"));
        QCOMPARE(f.App().OpenDocumentFile(strArena), CTavikApp::OPEN_DONE);
        CMainFrame& frame = f.Frame();
        QMenu* pFile = TopMenu(frame, QStringLiteral("&File"));
        QMenu* pRecent = frame.GetRecentMenu(KIND_MAP);
        QMenuBar* pBar = frame.menuBar();
        // The recent files are a menu inside the File menu, so ChooseFromMenu does not fit and
        // each level is opened here with a click of its own.
        QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->actionGeometry(pFile->menuAction()).center());
        QTRY_VERIFY(pFile->isVisible());
        QVERIFY(pRecent->menuAction()->isEnabled());
        // No compiled map has been opened in this session, so that list is empty and its submenu
        // is disabled.
        QVERIFY(!frame.GetRecentMenu(KIND_BSP)->menuAction()->isEnabled());
        QTest::mouseClick(pFile, Qt::LeftButton, Qt::NoModifier, pFile->actionGeometry(pRecent->menuAction()).center());
        QTRY_VERIFY(pRecent->isVisible());
        // value(0) gives null for an empty list, where indexing would not be allowed.
        QAction* pEntry = pRecent->actions().value(0);
        QVERIFY(pEntry);
        // The entry has its number as the mnemonic and the path shortened to 30 characters. The
        // folder in full is in the status tip.
        QCOMPARE(pEntry->text(), QStringLiteral("&1 ") + CRecentFileList::AbbreviatePath(strMap, 30));
        QCOMPARE(pEntry->statusTip(), QStringLiteral("Open this document from ") +
                                          QDir::toNativeSeparators(QFileInfo(strMap).absolutePath()));
        QTest::mouseClick(pRecent, Qt::LeftButton, Qt::NoModifier, pRecent->actionGeometry(pEntry).center());
        QTRY_COMPARE(FromStdPath(f.Doc().GetPathName()), strMap);
        QCOMPARE(List(f).GetCount(), std::size_t(29));
        // The index from before fits the reopened map, and the byte E9 has come back from the file
        // unchanged.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nStart)).GetNetname(), std::string("spawn\xe9"));
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("features.map[*] \u2014 Tavik"));
    }

    // One long walk through the places the focus can be in. Later parts depend on earlier ones,
    // for example on the options switched along the way and on the entity chosen at the start.
    void windowKeysWithTheFocusInEachPlace()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        CRightPane* pPane = f.Frame().GetRightPane();
        const int nWorld = FindEntity(f, "worldspawn");
        ClickEntity(f, nWorld);
        auto* pWorld = qobject_cast<CWorldSpawnPage*>(pPane->GetSheet()->GetActivePage());
        QVERIFY(pWorld);
        QLineEdit* pMessage = pWorld->GetMessageEdit();
        // The number of entities is checked again after the box and after the grid, because
        // Insert, Delete and the clipboard keys would change entities if they reached the tree.
        const std::size_t nCount = List(f).GetCount();

        // A text box of the pane keeps its editing keys.
        pMessage->setFocus();
        QTRY_COMPARE(f.Frame().GetActiveView(), static_cast<QWidget*>(pPane));
        QTest::keyClicks(pMessage, QStringLiteral("Base"));
        QTest::keyClick(pMessage, Qt::Key_Home);
        QTest::keyClick(pMessage, Qt::Key_Delete);
        QCOMPARE(pMessage->text(), QStringLiteral("ase"));
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nWorld)).m_bDeleted);
        QTest::keyClick(pMessage, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z brings back the deleted letter only, so it was the box's own undo. The document's
        // undo would have worked on the entity.
        QCOMPARE(pMessage->text(), QStringLiteral("Base"));
        QTest::keyClick(pMessage, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(pMessage->selectedText(), QStringLiteral("Base"));
        QVERIFY(!WriterOptions().m_bUseAbbreviations);
        QTest::keyClick(pMessage, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(pMessage->text(), QString());
        QCOMPARE(ClipboardText(), QStringLiteral("Base"));
        // Ctrl+X is also the Cut of the tree, which would have deleted worldspawn.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nWorld)).m_bDeleted);
        QTest::keyClick(pMessage, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(pMessage, Qt::Key_V, Qt::ControlModifier);
        // Pasted twice, so the result differs from the text before the cut and cannot come from an
        // undo.
        QCOMPARE(pMessage->text(), QStringLiteral("BaseBase"));
        QTest::keyClick(pMessage, Qt::Key_Return);
        QTest::keyClick(pMessage, Qt::Key_Escape);
        // Enter in the box must not open the properties, which is what it does in the tree.
        QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 0);
        QCOMPARE(List(f).GetCount(), nCount);
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nWorld)).GetFieldValue("message"), std::string("BaseBase"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pMessage));
        // The window's other keys still act from there.
        QTest::keyClick(pMessage, Qt::Key_M, Qt::ControlModifier);
        // Neither Ctrl+M nor Ctrl+S is an editing key, so the box lets both through to the window.
        QVERIFY(WriterOptions().m_bUseComments);
        QTest::keyClick(pMessage, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.Doc().IsModified());
        QVERIFY(ReadAll(strMap).find("\"message\" \"BaseBase\"\n") != std::string::npos);
        // Commands of the tree are not the pane's: their keys do nothing there.
        QTRY_VERIFY(!f.Actions().m_pDelete->isEnabled());
        QVERIFY(!f.Actions().m_pToggleComment->isEnabled());
        QVERIFY(!f.Actions().m_pCopy->isEnabled());
        QVERIFY(f.Actions().m_pNewEntity->isEnabled());
        QVERIFY(f.Actions().m_pUndo->isEnabled());

        // The Fields grid: its own Insert, and the window's Undo.
        QVERIFY(pPane->SetActiveTab(QStringLiteral("Fields")));
        auto* pFields = qobject_cast<CFieldsPage*>(pPane->GetSheet()->GetActivePage());
        QVERIFY(pFields);
        CFieldGrid* pGrid = pFields->GetGrid();
        pGrid->setFocus();
        const int nRows = pGrid->GetItemCount();
        QTest::keyClick(pGrid, Qt::Key_Insert);
        // Insert in the grid adds a row for a new field and opens its first cell, where the same
        // key in the tree would open the dialog for a new entity.
        QCOMPARE(pGrid->GetItemCount(), nRows + 1);
        CFieldEditor* pCell = pGrid->GetCellEdit();
        QVERIFY(pCell);
        // The cell editor keeps its keys too.
        QTest::keyClicks(pCell, QStringLiteral("_sky"));
        QTest::keyClick(pCell, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(pCell->selectedText(), QStringLiteral("_sky"));
        QVERIFY(!WriterOptions().m_bUseAbbreviations);
        QTest::keyClick(pCell, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ClipboardText(), QStringLiteral("_sky"));
        QTest::keyClick(pCell, Qt::Key_End);
        QTest::keyClick(pCell, Qt::Key_Backspace);
        QTest::keyClick(pCell, Qt::Key_Z, Qt::ControlModifier);
        // Backspace had left "_sk"; Ctrl+Z in the cell gives back the last letter. The document is
        // not touched, as the field does not exist yet.
        QCOMPARE(pCell->text(), QStringLiteral("_sky"));
        QTest::keyClick(pCell, Qt::Key_Return);
        // Enter moves on from the name of the field to its value, which has to be asked for as a
        // new editor.
        pCell = pGrid->GetCellEdit();
        QVERIFY(pCell);
        QTest::keyClicks(pCell, QStringLiteral("night"));
        QTest::keyClick(pCell, Qt::Key_Return);
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nWorld)).GetFieldValue("_sky"), std::string("night"));
        QCOMPARE(List(f).GetCount(), nCount);
        pGrid->setFocus();
        QTest::keyClick(pGrid, Qt::Key_Z, Qt::ControlModifier);
        // The name and the value were typed in two cells but make one step, so a single undo
        // removes the whole field.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nWorld)).HasField("_sky"));

        // F6 goes round by the filter box to the tree, where Ctrl+A is the
        // option again and Delete deletes the entity.
        QWidget* pFilterBox = &f.Frame().GetAnalysisPanels()->GetFilterBox();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), pFilterBox);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        // Two presses lead from the pane by way of the filter box to the tree. With Shift the
        // round goes the other way, from the tree to the filter box, the pane and the tree again.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));
        QTRY_COMPARE(f.Frame().GetActiveView(), static_cast<QWidget*>(pTree));
        QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
        // The option is switched on now, after staying off through each Ctrl+A pressed in the box
        // and the cell.
        QVERIFY(WriterOptions().m_bUseAbbreviations);
        QTest::keyClick(pTree, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), pFilterBox);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QVERIFY(pPane->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));
        const int nLight = FindEntity(f, "light");
        ClickEntity(f, nLight);
        QTest::keyClick(pTree, Qt::Key_Delete);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bDeleted);
        // Enter on an entity opens its property frame; Ctrl+Num / and * fold the groups.
        ClickEntity(f, nWorld);
        QTest::keyClick(pTree, Qt::Key_Return);
        QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 1);
        QVERIFY(pTree->GetFrames().GetOpenFrame(nWorld));
        // The property frame is a window of its own. It is closed and the main window activated
        // again, so that the next keys find the tree in the active window.
        pTree->GetFrames().GetOpenFrame(nWorld)->close();
        f.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.Frame()));
        pTree->setFocus();
        // Collapsing comes first, so that the check after expanding shows a change in each group.
        // Both loops go through all the groups, not just the ones in view.
        QTest::keyClick(pTree, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
        for (int i = 0; i < Model(f).GetGroupCount(); ++i)
            QVERIFY(!pTree->isExpanded(Model(f).IndexFromNode(Model(f).GetGroup(i))));
        QTest::keyClick(pTree, Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
        for (int i = 0; i < Model(f).GetGroupCount(); ++i)
            QVERIFY(pTree->isExpanded(Model(f).IndexFromNode(Model(f).GetGroup(i))));
    }

    // Goes through append, export, revert, replace and new in one session without ever saving,
    // which is why the map must be unchanged at the end.
    void fileCommandsByTheirKeysFromTheTree()
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
        const QString strArena = CopyFixture(f, QStringLiteral("tf/arena.ent"), QStringLiteral("arena.ent"));
        f.Start(strMap);
        CTavikView* pTree = Tree(f);
        const std::size_t nCount = List(f).GetCount();

        // Ctrl+P appends another file's entities; the tree shows them.
        f.AnswerDialog(strArena);
        QTest::keyClick(pTree, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(List(f).GetCount() > nCount);
        QVERIFY(Model(f).FindGroup("light_torch_small_walltorch"));
        QVERIFY(f.Doc().IsModified());
        // Appending from an entity file brings its entities only; the document is still a map.
        QCOMPARE(List(f).m_nFileKind, KIND_MAP);

        // Ctrl+E exports them all, the document keeping its name.
        const QString strExport = f.FilePath(QStringLiteral("all.ent"));
        f.AnswerDialog(strExport);
        QTest::keyClick(pTree, Qt::Key_E, Qt::ControlModifier);
        // GetCount would include deleted entities, but none has been deleted here, so it equals
        // the number written.
        QCOMPARE(Count(ReadAll(strExport), "\"classname\""), List(f).GetCount());
        QCOMPARE(FromStdPath(f.Doc().GetPathName()), strMap);
        // An export is a copy on the side. The document's changes are still not saved in its own
        // file.
        QVERIFY(f.Doc().IsModified());

        // Ctrl+R asks, and No keeps the changes.
        QVERIFY(Confirmations().m_bConfirmOnRevert);
        f.m_aButtons = {CQtDocHost::BUTTON_NO};
        QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
        // After No the appended entities are still there, which the revert would have removed.
        QVERIFY(List(f).GetCount() > nCount);
        // Yes goes back to the file as saved, without asking to save first.
        f.m_aButtons = {CQtDocHost::BUTTON_YES};
        QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(List(f).GetCount(), nCount);
        QVERIFY(!f.Doc().IsModified());
        QVERIFY(!Model(f).FindGroup("light_torch_small_walltorch"));
        // The question with Cancel is the one about saving changes. Revert must not ask it, since
        // giving the changes up is what was just confirmed.
        QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).empty());
        QCOMPARE(FromStdPath(f.Doc().GetPathName()), strMap);
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("features.map[*] \u2014 Tavik"));

        // Ctrl+L replaces every entity with the file's.
        ClickEntity(f, FindEntity(f, "light"));
        f.AnswerDialog(strArena);
        QTest::keyClick(pTree, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!Model(f).FindGroup("func_detail"));
        QVERIFY(Model(f).FindGroup("light_torch_small_walltorch"));
        QVERIFY(!f.Frame().GetRightPane()->GetSheet());
        QVERIFY(f.Doc().IsModified());
        // Ctrl+N asks to save it; No gives an empty document.
        f.m_aButtons = {CQtDocHost::BUTTON_NO};
        QTest::keyClick(pTree, Qt::Key_N, Qt::ControlModifier);
        // The first question about saving in the whole session, which also shows that replacing
        // the entities did not ask it.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(1));
        QCOMPARE(List(f).GetCount(), std::size_t(0));
        QVERIFY(Model(f).IsEmpty());
        QCOMPARE(f.Frame().windowTitle(), QStringLiteral("Untitled[*] \u2014 Tavik"));
        // The map on disk is the one saved before the session.
        QCOMPARE(ReadAll(strMap), ReadAll(CAppFixture::Fixture(QStringLiteral("qbspfeatures.map"))));
    }

    // The window asks for the file and shows what the document reports;
    // Cancel does nothing.
    void appendReplaceAndExportAskForTheFileAndShowTheFailure()
    {
        // The two filter texts are kept in variables because the cases below hold references to
        // them; they have to live as long as the table.
        const std::string strImportFilter =
            "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|"
            "Compiled maps: Quake, BSP2, 2PSB, Hexen II, Half-Life, Quake II (*.bsp)|*.bsp|All files (*.*)|*.*||";
        const std::string strExportFilter =
            "Entity files (*.ent)|*.ent|Quake Map files (*.map)|*.map|All files (*.*)|*.*||";
        const struct
        {
            ActionMember m_pCommand;
            CQtDocHost::EPrompt m_nPrompt;
            const char* m_pszTitle;
            const std::string& m_strFilter;
            const char* m_pszAnswer; // a file in the folder that fails
            // Null for the export, whose failure comes from the type of the file and whose message
            // does not name the path.
            const char* m_pszFailure; // after the answer's path
        } aCases[] = {
            {&CActions::m_pAppend, CQtDocHost::PROMPT_OPEN, "Import From...", strImportFilter, "gone.ent",
             ": No such file or directory\nNo entities were appended."},
            {&CActions::m_pReplace, CQtDocHost::PROMPT_OPEN, "Replace With Entities From...", strImportFilter,
             "gone.ent", ": No such file or directory\nThe entities were not replaced."},
            {&CActions::m_pExport, CQtDocHost::PROMPT_SAVE, "Export To...", strExportFilter, "x.bsp", nullptr},
        };
        for (const auto& c : aCases)
        {
            // Each case has a program of its own, so the numbers of prompts and the modified flag
            // start afresh.
            CAppFixture f;
            const QString strMap = CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map"));
            f.Start(strMap);
            const std::size_t nCount = List(f).GetCount();

            // The member access binds first, so this takes the command named by the case out of
            // the window's actions. No answer is given yet, so this first run is the cancelled
            // one.
            QVERIFY(Trigger(f.Actions().*c.m_pCommand));
            const std::vector<CAppFixture::CPrompt> aAsked = f.PromptsOf(c.m_nPrompt);
            QCOMPARE(aAsked.size(), std::size_t(1));
            // Refers into aAsked, which is a copy of the prompts, so it stays good when the second
            // run adds more.
            const CFileDialogRequest& request = aAsked[0].m_request;
            QCOMPARE(request.m_strTitle, std::string(c.m_pszTitle));
            QCOMPARE(request.m_strFilter, c.m_strFilter);
            QCOMPARE(request.m_strDefaultExt, std::string("ent"));
            const bool bExport = c.m_nPrompt == CQtDocHost::PROMPT_SAVE;
            // A file to read from has to exist; a file to write may be new.
            QCOMPARE(request.m_bMustExist, !bExport);
            // Export offers the document's name as an entity file.
            QCOMPARE(request.m_strInitialName,
                     bExport ? ToStdPath(f.FilePath(QStringLiteral("features.ent"))) : std::string("*.ent"));
            QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_MESSAGE).empty());
            QCOMPARE(List(f).GetCount(), nCount);
            QVERIFY(!f.Doc().IsModified());

            // The same command runs again, now with a file it cannot use: gone.ent does not exist,
            // and .bsp is no type that can be exported.
            const QString strAnswer = f.FilePath(QString::fromLatin1(c.m_pszAnswer));
            f.AnswerDialog(strAnswer);
            QVERIFY(Trigger(f.Actions().*c.m_pCommand));
            const std::vector<CAppFixture::CPrompt> aShown = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
            QCOMPARE(aShown.size(), std::size_t(1));
            QCOMPARE(aShown[0].m_strText, c.m_pszFailure ? QStringLiteral("Unable to open ") + strAnswer +
                                                               QString::fromLatin1(c.m_pszFailure)
                                                         : QStringLiteral("Unsupported Export File Type"));
            // A failed command must leave the document as it was. This matters most for replacing,
            // which must not drop the old entities before the new ones have been read.
            QCOMPARE(List(f).GetCount(), nCount);
            QVERIFY(!f.Doc().IsModified());
        }
    }

    void contextMenusByTheRightButton()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        CTavikView* pTree = Tree(f);
        const int nLight = FindEntity(f, "light");
        const int nOther = FindEntity(f, "light", nLight + 1);
        // Another light is made the caret first, so that the right click has to move the caret and
        // the test can tell which of the two the command worked on.
        ClickEntity(f, nOther);
        CNode* pItem = Model(f).FindAnyEntityItem(nLight);

        // On an entity: the item becomes the caret and its menu opens there.
        QStringList aTexts;
        // The popup blocks its opener until it closes, so reading the menu and clicking in it
        // happen in this answer.
        WhenShown<QMenu>([&](QMenu& menu) {
            for (QAction* pAction : menu.actions())
                aTexts.append(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
            // Counted from 0 and with separators: New Entity, Cut, Copy, Paste, Delete, a
            // separator, and then the commenting item at 6. The list compared below fixes this
            // order.
            QAction* pToggle = menu.actions().value(6);
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(pToggle).center());
            if (menu.isVisible())
                menu.close();
        });
        RightClick(pTree, Centre(pTree, pItem));
        // The window system delivers the request for the menu, possibly after the click has
        // returned, so the test waits until the answer has filled the list.
        QTRY_VERIFY(!aTexts.isEmpty());
        QCOMPARE(aTexts, (QStringList{"&New Entity\tIns", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                                      "&Delete\tDel", "-", "Toggle Entity's Commenting\tAlt+/", "-", "&Go to Target",
                                      "Show Entities &Targeting This", "-", "&Properties...\tEnter"}));
        QCOMPARE(pTree->GetCaretItem(), pItem);
        QVERIFY(List(f).GetAt(static_cast<std::size_t>(nLight)).m_bCommented);
        // The entity that was the caret before is untouched: the menu's command worked on the item
        // under the mouse.
        QVERIFY(!List(f).GetAt(static_cast<std::size_t>(nOther)).m_bCommented);
        QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), nLight);

        // On empty space: New Entity and Paste only.
        aTexts.clear();
        WhenShown<QMenu>([&](QMenu& menu) {
            for (QAction* pAction : menu.actions())
                aTexts.append(pAction->text());
            menu.close();
        });
        // The point is in the middle, four pixels above the lower edge. It is empty only as long
        // as the rows of the tree do not reach that far down, so opening more groups before this
        // would break the test.
        RightClick(pTree, QPoint(pTree->viewport()->width() / 2, pTree->viewport()->height() - 4));
        QTRY_VERIFY(!aTexts.isEmpty());
        QCOMPARE(aTexts, (QStringList{"&New Entity\tIns", "&Paste\tCtrl+V"}));
    }

    // A second click on the same item can mean a rename or a double click, and only the time
    // between the two clicks tells them apart.
    void mouseRenamesOnASlowSecondClickAndDoubleClickOpensTheFrame()
    {
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        CTavikView* pTree = Tree(f);
        const int nLight = FindEntity(f, "light");
        const int nOther = FindEntity(f, "light", nLight + 1);
        ClickEntity(f, nLight);
        // Waits longer than the double-click time, so that the next click counts as a separate
        // one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ClickEntity(f, nLight);
        // The editor opens only some time after the click, when it is clear that no double click
        // follows.
        QTRY_VERIFY(pTree->IsEditingLabel());
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("torch"));
        // A click on another entity ends the edit keeping the text.
        ClickEntity(f, nOther);
        QTRY_VERIFY(!pTree->IsEditingLabel());
        // Here the click elsewhere keeps the text. Escape in renameByF2 is the way that drops it.
        QCOMPARE(List(f).GetAt(static_cast<std::size_t>(nLight)).GetNetname(), std::string("torch"));
        QCOMPARE(pTree->GetCaretItem(), Model(f).FindAnyEntityItem(nOther));
        QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), nOther);

        // A double click on an entity opens its frame, and edits nothing.
        DoubleClick(pTree, Centre(pTree, Model(f).FindAnyEntityItem(nLight)));
        QTRY_COMPARE(pTree->GetFrames().GetOpenFrameCount(), 1);
        QVERIFY(pTree->GetFrames().GetOpenFrame(nLight));
        // The first press of a double click could have started a rename that is due only after
        // this time, so the check has to wait until it would have shown.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QVERIFY(!pTree->IsEditingLabel());
        // A double click on a group folds it and opens nothing.
        CNode* pGroup = Model(f).FindGroup("func_detail");
        // The state is noted and compared with its opposite afterwards, so the test does not
        // depend on whether the group was open.
        const bool bExpanded = pTree->isExpanded(Model(f).IndexFromNode(pGroup));
        f.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.Frame()));
        DoubleClick(pTree, Centre(pTree, pGroup));
        QCOMPARE(pTree->isExpanded(Model(f).IndexFromNode(pGroup)), !bExpanded);
        // Still the one frame of the light: the group opened none.
        QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 1);
    }

    // QtTest takes this as the table of the test with the same name, by the ending _data.
    void everyKeyWithTheFocusInEachPlace_data()
    {
        // The columns are found again by name and type in the test, so these strings and types
        // must match its QFETCH lines. Place, key and modifiers travel as int and are cast back
        // there.
        QTest::addColumn<int>("nPlace");
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nModifiers");
        QTest::addColumn<ActionMember>("pExpected");
        const char* const apszPlaces[] = {"tree", "text box", "grid", "cell"};
        for (int nPlace = PLACE_TREE; nPlace <= PLACE_CELL; ++nPlace)
        {
            for (const CKey& key : kWindowKeys)
            {
                const QByteArray strName = QByteArray(apszPlaces[nPlace]) + ": " + key.m_pszName;
                // A row is named after place and key, such as "cell: Ctrl+S", which shows at once
                // which pair failed. The expected command is worked out here, so the test itself
                // holds no rules about keys.
                QTest::newRow(strName.constData())
                    << nPlace << int(key.m_nKey) << int(key.m_modifiers) << ExpectedCommand(EPlace(nPlace), key);
            }
        }
    }

    // Each row starts a program of its own, sets up the place, presses one key and compares the
    // list of commands that ran with the expected one.
    void everyKeyWithTheFocusInEachPlace()
    {
        QFETCH(int, nPlace);
        QFETCH(int, nKey);
        QFETCH(int, nModifiers);
        QFETCH(ActionMember, pExpected);
        CAppFixture f;
        f.Start(CopyFixture(f, QStringLiteral("qbspfeatures.map"), QStringLiteral("features.map")));
        // Every command has something to act on: two changes, one of them
        // undone, text on the clipboard, an entity chosen.
        const int nWorld = FindEntity(f, "worldspawn");
        ClickEntity(f, nWorld);
        CRightPane* pPane = f.Frame().GetRightPane();
        QVERIFY(pPane->GetSheet());
        // The tab is chosen before the page is looked up below, because GetActivePage gives
        // whichever page is in front.
        if (nPlace == PLACE_GRID || nPlace == PLACE_CELL)
            QVERIFY(pPane->SetActiveTab(QStringLiteral("Fields")));
        // Every command has something to act on: two changes, one of them
        // undone, text on the clipboard, an entity chosen.
        const std::size_t nLight = static_cast<std::size_t>(FindEntity(f, "light"));
        // The field is set on a light and not on the entity shown in the pane. Two values and one
        // undo leave "1" in the field, with one step to undo and one to redo, so both commands are
        // enabled.
        for (const char* pszValue : {"1", "2"})
            tavik_test::SetFieldValue(f.Doc(), nLight, "_probe", pszValue);
        f.Doc().OnEditUndo();
        // Any text is enough to enable Paste. Without a brace it adds no entities, but the command
        // still runs, and that is what is counted.
        QGuiApplication::clipboard()->setText(QStringLiteral("text"));

        QWidget* pFocus = Tree(f);
        CFieldGrid* pGrid = nullptr;
        if (nPlace == PLACE_TEXT_BOX)
        {
            auto* pWorld = qobject_cast<CWorldSpawnPage*>(pPane->GetSheet()->GetActivePage());
            QVERIFY(pWorld);
            pFocus = pWorld->GetMessageEdit();
        }
        else if (nPlace == PLACE_GRID || nPlace == PLACE_CELL)
        {
            auto* pFields = qobject_cast<CFieldsPage*>(pPane->GetSheet()->GetActivePage());
            QVERIFY(pFields);
            pGrid = pFields->GetGrid();
            // Gives the grid's own keys, such as Delete and Enter, a row to work on.
            pGrid->SetFocusedRow(1);
            pFocus = pGrid;
            if (nPlace == PLACE_CELL)
            {
                // The editor exists only while the cell is being edited, so it is opened here and
                // takes the place of the grid as the target of the key.
                pFocus = pGrid->EditCell(1, 1);
                QVERIFY(pFocus);
            }
        }
        // Zero in the places without a grid, where the number is not used.
        const int nRows = pGrid ? pGrid->GetItemCount() : 0;
        pFocus->setFocus();
        // If the focus could not be set, the key would test some other place than the row's name
        // says.
        QCOMPARE(QApplication::focusWidget(), pFocus);
        // Checked before the key is pressed. A disabled command would not run either, and the
        // failure would then look like a wrong key.
        if (pExpected)
            QVERIFY2((f.Actions().*pExpected)->isEnabled(), "the command has what it needs");

        std::vector<QAction*> aRun;
        // Listens to all the window's commands and not only to the expected one, so a key that
        // runs a wrong command or an additional one is noticed.
        for (QAction* pAction : f.Frame().GetAllActions())
            QObject::connect(pAction, &QAction::triggered, pAction, [&aRun, pAction] { aRun.push_back(pAction); });
        {
            // Some commands open a dialog and would hold up the key press. The guard rejects it
            // from its timer, and the braces end the guard as soon as the key has been handled.
            CModalGuard guard;
            QTest::keyClick(pFocus, Qt::Key(nKey), Qt::KeyboardModifiers(nModifiers));
        }
        // Shift+F1 switches the whole application into this mode. Left on, it would take the mouse
        // clicks of the next row.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        // The list is empty when no command is expected, so such rows prove that nothing ran at
        // all.
        const std::vector<QAction*> aExpected =
            pExpected ? std::vector<QAction*>{f.Actions().*pExpected} : std::vector<QAction*>();
        // The grid's own keys act on the grid only, never as window commands.
        if (nPlace == PLACE_CELL)
            QCOMPARE(pGrid->GetItemCount(), nRows);
        // The lists are compared as a whole: the command must have run exactly once, and no other
        // one before or after it.
        QCOMPARE(aRun, aExpected);
    }
};

// Makes the main function, which creates the application and runs the slots of the class. The
// class with Q_OBJECT is defined in a .cpp file, so the code that moc makes for it has to be
// included here, after the definition.
QTEST_MAIN(CSessionWindowTest)
#include "tst_session_window.moc"
