// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menus, keys, toolbars, status bar, the actions' states
// following what they depend on, option and map-type commands, panes,
// help, web page, mail, dropped files and closing.

#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "app/HelpWindow.h"
#include "catalogue/Catalogue.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "ui/Latin1.h"
#include "views/AddEntityDlg.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QClipboard>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QWhatsThis>
#include <QWindow>

#include <dlfcn.h>

namespace
{
// The items of a menu: texts, "-" for a separator, ">title" for a submenu.
QStringList MenuItems(const QMenu* pMenu)
{
    // The separator test comes first and the submenu test second, so plain commands fall through
    // to the last branch. Texts are kept raw, with the ampersand and the part after the tab: the
    // last File item reads "E&xit\tAlt+F4", and a submenu reads ">Recent .map &Files".
    QStringList a;
    for (const QAction* pAction : pMenu->actions())
    {
        if (pAction->isSeparator())
            a.append(QStringLiteral("-"));
        else if (pAction->menu())
            a.append(QLatin1Char('>') + pAction->text());
        else
            a.append(pAction->text());
    }
    return a;
}

// Finds a menu by the exact text of its title in the menu bar, ampersand included: "&File"
// matches, "File" gives null. MenuItems follows the pointer without a check, so a title passed on
// to it must exist.
QMenu* TopMenu(CMainFrame& frame, const QString& strTitle)
{
    for (QAction* pAction : frame.menuBar()->actions())
    {
        if (pAction->text() == strTitle)
            return pAction->menu();
    }
    return nullptr;
}

using ActionMember = QAction* CActions::*;

// The buttons of a toolbar, null for a separator.
std::vector<QAction*> ToolBarButtons(CMainFrame& frame, CMainFrame::EToolBar nBar)
{
    // A separator takes a place in the result as null, so one comparison with the list from Pick
    // covers the buttons, their order and their grouping.
    std::vector<QAction*> a;
    for (QAction* pAction : frame.GetToolBar(nBar)->actions())
        a.push_back(pAction->isSeparator() ? nullptr : pAction);
    return a;
}

// The window's actions of the commands, null for a null entry.
std::vector<QAction*> Pick(const CMainFrame& frame, std::initializer_list<ActionMember> aMembers)
{
    // Applies each member pointer to the window's own CActions. The comparison with ToolBarButtons
    // is then one of addresses: a toolbar has to hold the very QAction the menus use, and a second
    // action with the same text would not match.
    std::vector<QAction*> a;
    for (ActionMember pMember : aMembers)
        a.push_back(pMember ? frame.GetActions().*pMember : nullptr);
    return a;
}

// An entity file with a TeamFortress goal, a Quake light and a deleted-to-be
// second goal.
std::string GoalsText()
{
    // MapTypeSwitchReclassifiesAndMovesTheCheckMark relies on this order: goal at index 0, light
    // at 1, second goal at 2. It deletes index 2, so adding or moving an entity here shifts the
    // indices it checks.
    return PointEntity("info_tfgoal", "flag") + PointEntity("light") + PointEntity("info_tfgoal", "second");
}
// The keys each command answers.
const struct
{
    // A member pointer, not a QAction, because the table is built before a window exists. The test
    // applies it to the actions of its own fixture.
    ActionMember m_pAction;
    const char* m_pszName;
    // Portable key texts in the order the action lists them; the order counts in the comparison.
    // An empty list demands that the command has no shortcut, as for MailTo and MapQuake.
    QStringList m_aKeys;
} kKeyRows[] = {
    {&CActions::m_pNew, "New", {"Ctrl+N"}},
    {&CActions::m_pOpen, "Open", {"Ctrl+O"}},
    {&CActions::m_pSave, "Save", {"Ctrl+S"}},
    {&CActions::m_pSaveAs, "SaveAs", {"F12"}},
    {&CActions::m_pRevert, "Revert", {"Ctrl+R"}},
    {&CActions::m_pAppend, "Append", {"Ctrl+P"}},
    {&CActions::m_pReplace, "Replace", {"Ctrl+L"}},
    {&CActions::m_pExport, "Export", {"Ctrl+E"}},
    {&CActions::m_pUndo, "Undo", {"Ctrl+Z", "Alt+Backspace"}},
    {&CActions::m_pRedo, "Redo", {"Ctrl+Y"}},
    {&CActions::m_pCut, "Cut", {"Ctrl+X", "Shift+Del"}},
    {&CActions::m_pCopy, "Copy", {"Ctrl+C", "Ctrl+Ins"}},
    {&CActions::m_pPaste, "Paste", {"Ctrl+V", "Shift+Ins"}},
    {&CActions::m_pNewEntity, "NewEntity", {"Ins"}},
    {&CActions::m_pToggleComment, "ToggleComment", {"Alt+/"}},
    {&CActions::m_pDelete, "Delete", {"Del"}},
    {&CActions::m_pProperties, "Properties", {"Return", "Num+Enter"}},
    {&CActions::m_pExpandAll, "ExpandAll", {"Ctrl+Num+*"}},
    {&CActions::m_pCollapseAll, "CollapseAll", {"Ctrl+Num+/"}},
    {&CActions::m_pUseAbbreviations, "UseAbbreviations", {"Ctrl+A"}},
    {&CActions::m_pUseComments, "UseComments", {"Ctrl+M"}},
    {&CActions::m_pHelp, "Help", {"F1"}},
    {&CActions::m_pContextHelp, "ContextHelp", {"Shift+F1"}},
    {&CActions::m_pNextPane, "NextPane", {"F6"}},
    {&CActions::m_pPreviousPane, "PreviousPane", {"Shift+F6"}},
    {&CActions::m_pMailTo, "MailTo", {}},
    {&CActions::m_pMapQuake, "MapQuake", {}},
};
} // namespace

// Qt Test runs the private slots in the order declared here, and runs a slot ending in _data first
// to fill the rows of the test it is named after. Tests that need a window build their own
// CAppFixture, so prompts, opened addresses and started programs are counted from zero in each of
// them.
class TestMainFrame : public QObject
{
    Q_OBJECT

private slots:
    void MenusHoldEveryText();
    void CommandsHaveTheirKeys_data();
    void CommandsHaveTheirKeys();
    void PromptsAndToolTips();
    void ToolBarsHoldTheirButtonsInOneRow();
    void ToolBarHiddenAndShownKeepsItsPlace();
    void StatusBarTextsAndIndicators();
    void LockIndicatorsFollowTheKeyboardOnX11();
    void WindowTitleSizeAndSplitter();
    void FirstWindowTakesTwoThirdsOfTheScreen_data();
    void FirstWindowTakesTwoThirdsOfTheScreen();
    void WindowsAreKeptInsideTheScreen_data();
    void WindowsAreKeptInsideTheScreen();
    void DisabledCommandByShortcutDoesNothing();
    void EnabledCommandRunsByShortcut();
    void KeysTypedIntoEditorsStayThere();
    void ActionStatesFollowWhatTheyDependOn();
    void NewEntityFromThePaneAddsInTheTree();
    void MapTypeSwitchReclassifiesAndMovesTheCheckMark();
    void PaneSwitchingWithF6();
    void CommandsWithToolbarButtonsShowImages();
    void HelpTopicsShowsTheManual();
    void ContextHelpEntersWhatsThisMode();
    void HomepageOpensOrReportsFailure();
    void MailToHandsTheFileToTheMailProgram();
    void AboutBoxNamesVersionAndLink();
    void DroppedFileOpensAsByOpen();
    void CommandLineFileOpensAtStart();
    void ClosingAsksAboutUnsavedChanges();
};

void TestMainFrame::MenusHoldEveryText()
{
    // Compares whole menus, so an item added, moved or reworded in the window has to be changed
    // here too. The key after the tab is only part of the text; that the key really works as a
    // shortcut is checked apart, through kKeyRows.
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QStringList aTitles;
    for (QAction* pAction : frame.menuBar()->actions())
        aTitles.append(pAction->text());
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(aTitles, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));

    QCOMPARE(MenuItems(TopMenu(frame, "&File")),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "&Save\tCtrl+S", "Save &As...\tF12",
                          "&Revert\tCtrl+R", "-", "A&ppend Entities From...\tCtrl+P",
                          "Rep&lace Entities With...\tCtrl+L", "&Export Entities To...\tCtrl+E", "&Mail To...", "-",
                          ">Recent .map &Files", ">Recent .en&t Files", ">Recent .&bsp Files", "-", "E&xit\tAlt+F4"}));
    // With no entity chosen the comment item reads "Comment out Entity".
    // ActionStatesFollowWhatTheyDependOn checks the other wording, "Toggle Comment State", which
    // appears once the caret is on an entity.
    QCOMPARE(MenuItems(TopMenu(frame, "&Edit")),
             (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
                          "&New Entity\tIns", "Comment out Entity\tAlt+&/", "&Delete\tDel", "-", "Properties\t&Enter",
                          "-", "&Find Entities", "Find &Next", "Find &Previous"}));
    // Toggle Commenting reads as the tree words it (no entity chosen).
    QCOMPARE(MenuItems(TopMenu(frame, "&View")),
             (QStringList{"&File Toolbar", "&Entity Toolbar", "&Options Toolbar", "&Status Bar", "-",
                          "E&xpand All\tCtrl-Num *", "Co&llapse All\tCtrl-Num /", "-", "&Problems", "&Goal Graph"}));
    QCOMPARE(MenuItems(TopMenu(frame, "&Options")),
             (QStringList{"Use &Abbreviations\tCtrl+A", "Use Co&mments\tCtrl+M", "-", "Confirm on &Revert",
                          "Confirm on &Delete", "Confirm on &Brush Delete", "-", "&Quake Map", "&TeamFortress Map",
                          "Quake &II Map", "Team&Fortress II Map", "-", "&Undo Levels...", "Entity &Definitions..."}));
    QCOMPARE(MenuItems(TopMenu(frame, "&Help")),
             (QStringList{"&Help Topics", "-", "&Tavik Homepage", "&About Tavik..."}));
}

void TestMainFrame::CommandsHaveTheirKeys_data()
{
    // The row travels as its index in kKeyRows, from which the test takes the action. The expected
    // keys travel as a value, so that a failure prints them.
    QTest::addColumn<int>("nRow");
    QTest::addColumn<QStringList>("aKeys");
    for (std::size_t i = 0; i < std::size(kKeyRows); ++i)
        QTest::newRow(kKeyRows[i].m_pszName) << static_cast<int>(i) << kKeyRows[i].m_aKeys;
}

void TestMainFrame::CommandsHaveTheirKeys()
{
    QFETCH(int, nRow);
    QFETCH(QStringList, aKeys);
    CAppFixture fixture;
    fixture.Start();
    // Collects the shortcuts in the action's own order, first one first: Undo gives "Ctrl+Z",
    // "Alt+Backspace". Swapping the two in the window would fail here although both keys would
    // still work.
    QStringList aHave;
    for (const QKeySequence& keys :
         (fixture.Actions().*kKeyRows[static_cast<std::size_t>(nRow)].m_pAction)->shortcuts())
        aHave.append(keys.toString(QKeySequence::PortableText));
    QCOMPARE(aHave, aKeys);
}

void TestMainFrame::PromptsAndToolTips()
{
    CAppFixture fixture;
    fixture.Start();
    // A sample of the commands, not the full set. The first text is the status tip, shown in the
    // status bar while the command is pointed at; the second is the tool tip of its button.
    const struct
    {
        ActionMember m_pAction;
        const char* m_pszPrompt;
        const char* m_pszTip;
    } aRows[] = {
        {&CActions::m_pUseComments, "Use comments to store netnames when saving file", "Use Comments When Saving"},
        {&CActions::m_pConfirmBrushDelete, "Check to confirm all entity with brush deletions",
         "Confirm on Brush Deletion"},
        {&CActions::m_pMapQuake2, "Map being edited is a Quake II Map", "Editing Quake II Map"},
        {&CActions::m_pEntityToolBar, "Show or hide the Entity toolbar", "Toggle Entity ToolBar"},
        {&CActions::m_pHomepage, "Go to the Tavik homepage", "Web Page"},
        {&CActions::m_pMailTo, "Send this file to a mail recipient", "Mail this file"},
        {&CActions::m_pPaste, "Insert Clipboard contents", "Paste"},
        {&CActions::m_pReplace, "Replaces entities with those from a file", "Replace Entities"},
        {&CActions::m_pStatusBar, "Show or hide the status bar", "Toggle StatusBar"},
        {&CActions::m_pExit, "Quit the application; prompts to save documents", "Exit"},
    };
    for (const auto& row : aRows)
    {
        QAction* pAction = fixture.Actions().*row.m_pAction;
        QCOMPARE(pAction->statusTip(), QString::fromLatin1(row.m_pszPrompt));
        QCOMPARE(pAction->toolTip(), QString::fromLatin1(row.m_pszTip));
    }
    // Indices count from zero, so this is the tenth action of the third row of recent files. It
    // must carry its prompt although this test has opened no document.
    QCOMPARE(fixture.Actions().m_aapRecent[2][9]->statusTip(), QStringLiteral("Open this document"));
}

void TestMainFrame::ToolBarsHoldTheirButtonsInOneRow()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    // The nullptr entries stand where the bar has a separator. Leaving one out shifts the rest of
    // the list and fails the comparison.
    QCOMPARE(ToolBarButtons(frame, CMainFrame::TOOLBAR_FILE),
             Pick(frame, {&CActions::m_pNew, &CActions::m_pOpen, &CActions::m_pSave, &CActions::m_pRevert, nullptr,
                          &CActions::m_pAppend, &CActions::m_pReplace, &CActions::m_pExport, nullptr,
                          &CActions::m_pMailTo, nullptr, &CActions::m_pAbout, &CActions::m_pContextHelp}));
    QCOMPARE(ToolBarButtons(frame, CMainFrame::TOOLBAR_ENTITY),
             Pick(frame, {&CActions::m_pUndo, &CActions::m_pRedo, nullptr, &CActions::m_pCut, &CActions::m_pCopy,
                          &CActions::m_pPaste, nullptr, &CActions::m_pNewEntity, nullptr, &CActions::m_pProperties,
                          &CActions::m_pToggleComment, &CActions::m_pDelete}));
    QCOMPARE(
        ToolBarButtons(frame, CMainFrame::TOOLBAR_OPTIONS),
        Pick(frame, {&CActions::m_pUseAbbreviations, &CActions::m_pUseComments, nullptr, &CActions::m_pConfirmDelete,
                     &CActions::m_pConfirmBrushDelete, &CActions::m_pConfirmRevert, nullptr, &CActions::m_pMapQuake,
                     &CActions::m_pMapTeamFortress, &CActions::m_pMapQuake2, &CActions::m_pMapTeamFortress2}));

    // Starts at -1 so that a first bar at position 0 passes the strict comparison below.
    // QRect::right() is the last pixel inside: a bar 200 wide at 0 ends at 199, and a neighbour
    // starting at 200 passes while an overlap fails.
    int nRight = -1;
    const int nTop = frame.GetToolBar(CMainFrame::TOOLBAR_FILE)->geometry().top();
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        QToolBar* pBar = frame.GetToolBar(nBar);
        QCOMPARE(frame.toolBarArea(pBar), Qt::TopToolBarArea);
        // No line break before the bar, together with the equal top edges below, is what makes the
        // three bars one row.
        QVERIFY(!frame.toolBarBreak(pBar));
        QVERIFY(pBar->isMovable());
        QVERIFY(pBar->isFloatable());
        QCOMPARE(pBar->allowedAreas(), Qt::AllToolBarAreas);
        QCOMPARE(pBar->geometry().top(), nTop);
        QVERIFY(pBar->geometry().left() > nRight);
        nRight = pBar->geometry().right();
    }
}

void TestMainFrame::ToolBarHiddenAndShownKeepsItsPlace()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QToolBar* pEntity = frame.GetToolBar(CMainFrame::TOOLBAR_ENTITY);
    QToolBar* pOptions = frame.GetToolBar(CMainFrame::TOOLBAR_OPTIONS);
    // Layout is done while events are handled. Without this the two rectangles could be taken
    // before the bars have their final places, and the comparisons after hiding and showing would
    // fail by chance.
    QApplication::processEvents();
    const QRect rectEntity = pEntity->geometry();
    const QRect rectOptions = pOptions->geometry();

    QVERIFY(fixture.Actions().m_pEntityToolBar->isChecked());
    QVERIFY(Trigger(frame.GetActions().m_pEntityToolBar));
    QApplication::processEvents();
    // isHidden() asks whether the bar itself was hidden, which does not depend on whether the
    // window around it is on the screen.
    QVERIFY(pEntity->isHidden());
    QVERIFY(!fixture.Actions().m_pEntityToolBar->isChecked());
    // The others move up to fill the gap...
    QVERIFY(pOptions->geometry().left() < rectOptions.left());

    QVERIFY(Trigger(frame.GetActions().m_pEntityToolBar));
    QApplication::processEvents();
    QVERIFY(!pEntity->isHidden());
    QVERIFY(fixture.Actions().m_pEntityToolBar->isChecked());
    // ...and make room again when it comes back where it was.
    QCOMPARE(pEntity->geometry(), rectEntity);
    // The neighbour has to return to its exact old rectangle too, so a bar that comes back at the
    // end of the row fails here.
    QCOMPARE(pOptions->geometry(), rectOptions);

    // Moved to another side, it comes back there.
    frame.addToolBar(Qt::LeftToolBarArea, pEntity);
    // addToolBar with a bar the window already has moves it. The new geometry is read after the
    // events, as above.
    QApplication::processEvents();
    const QRect rectMoved = pEntity->geometry();
    // Hidden and shown again with no events handled in between. Two toggles leave the bar visible,
    // and the area and rectangle must be those recorded after the move, not those of the top row.
    QVERIFY(Trigger(frame.GetActions().m_pEntityToolBar));
    QVERIFY(Trigger(frame.GetActions().m_pEntityToolBar));
    QApplication::processEvents();
    QCOMPARE(frame.toolBarArea(pEntity), Qt::LeftToolBarArea);
    QCOMPARE(pEntity->geometry(), rectMoved);
}

void TestMainFrame::StatusBarTextsAndIndicators()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QApplication::processEvents();
    // The idle text lives in a label of its own, not in the status bar's message. That is why the
    // visibility of the label is checked below and not just currentMessage().
    QCOMPARE(frame.GetIdleLabel()->text(), QStringLiteral("For Help, press F1"));
    QVERIFY(frame.GetIdleLabel()->isVisible());
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_CAPS)->text(), QStringLiteral("CAP"));
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_NUM)->text(), QStringLiteral("NUM"));
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_SCROLL)->text(), QStringLiteral("SCRL"));
    for (auto n : {CMainFrame::INDICATOR_CAPS, CMainFrame::INDICATOR_NUM, CMainFrame::INDICATOR_SCROLL})
    {
        // Visible and lit are separate things: a label stays in the bar in either state, and being
        // enabled stands for the lock being on.
        QVERIFY(frame.GetIndicator(n)->isVisible());
        // This platform tells no lock state: present, but unlit.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QVERIFY(!frame.GetIndicator(n)->isEnabled());
    }

    // A command's prompt takes the place of the idle text while it shows.
    QStatusTipEvent tip(fixture.Actions().m_pRevert->statusTip());
    // Sent straight to the window, in the way Qt delivers a tip when the pointer rests on a menu
    // item, so no menu has to be opened. QMainWindow hands the text to its status bar.
    QApplication::sendEvent(&frame, &tip);
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Revert back to last saved version"));
    QVERIFY(!frame.GetIdleLabel()->isVisible());
    // An empty tip clears the message, and the idle label returns. The braces matter: with round
    // brackets the line would declare a function instead of an event.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&frame, &none);
    QVERIFY(frame.GetIdleLabel()->isVisible());

    QVERIFY(Trigger(frame.GetActions().m_pStatusBar));
    // The bar and the check mark of its menu item have to change together, on the way out as on
    // the way back.
    QVERIFY(frame.statusBar()->isHidden());
    QVERIFY(!fixture.Actions().m_pStatusBar->isChecked());
    QVERIFY(Trigger(frame.GetActions().m_pStatusBar));
    QVERIFY(!frame.statusBar()->isHidden());
    QVERIFY(fixture.Actions().m_pStatusBar->isChecked());
}

void TestMainFrame::LockIndicatorsFollowTheKeyboardOnX11()
{
    // The test has two halves. On another platform this branch starts the same program again under
    // xcb and judges its output; in that child process the condition is false, so it goes on to
    // the real checks below and does not start a further one.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
    {
        // Run this test again on a virtual X display, where the lock state
        // can be set and read.
        const QString strXvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        // QSKIP leaves the function, so nothing after it runs without the tool.
        if (strXvfbRun.isEmpty())
            QSKIP("no X display and no xvfb-run");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Selects the platform plugin of the child. DISPLAY is taken out because xvfb-run sets its
        // own, and the locks must not be switched on the display of the person running the tests.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        // With both channels merged, a failure of the child can be shown whole as the message of
        // the checks below.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The last argument tells Qt Test to run this slot alone. The name stands here and in the
        // expected output line below as plain text, so renaming the slot or the class means
        // changing these strings as well.
        process.start(strXvfbRun, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                                   QStringLiteral("LockIndicatorsFollowTheKeyboardOnX11")});
        // Waits up to 60000 ms, one minute, for the child. When the time runs out this returns
        // false and the test fails.
        QVERIFY(process.waitForFinished(60000));
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitCode() == 0, output.constData());
        // Exit code 0 is not proof enough: Qt Test returns the number of failures, and a skipped
        // test counts as none. The PASS line shows that the checks ran.
        QVERIFY2(output.contains("PASS   : TestMainFrame::LockIndicatorsFollowTheKeyboardOnX11()"), output.constData());
        return;
    }
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    // Null unless the application runs on X11. The same display connection as Qt's own is used, so
    // no second one has to be opened or closed.
    auto* pX11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(pX11 && pX11->display());
    // RTLD_NOLOAD gives a handle only when the library is already in the process, here through
    // Qt's X11 support. The test program therefore needs no link to libX11, and a null result
    // means that support did not load it.
    void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(pLib);
    using FnLock = int (*)(Display*, unsigned int, unsigned int, unsigned int);
    using FnSync = int (*)(Display*, int);
    // dlsym returns an untyped address, so nothing checks these casts. The two function types have
    // to agree with the declarations of libX11 in arguments and result.
    auto fnLock = reinterpret_cast<FnLock>(dlsym(pLib, "XkbLockModifiers"));
    auto fnSync = reinterpret_cast<FnSync>(dlsym(pLib, "XSync"));
    QVERIFY(fnLock && fnSync);
    const unsigned int nCoreKeyboard = 0x100, nLockMask = 1u << 1, nNumMask = 1u << 4;
    // The mask names the locks to touch and the values say which of those are on; a lock outside
    // the mask keeps its state. With mask 2 and value 2 caps lock goes on and num lock stays as it
    // was.
    auto setLocks = [&](unsigned int nMask, unsigned int nValues) {
        fnLock(pX11->display(), nCoreKeyboard, nMask, nValues);
        // The lock request would otherwise wait in the output buffer. XSync returns when the
        // server has handled it, so the update on the next line reads the new state; the 0 keeps
        // events already queued.
        fnSync(pX11->display(), 0);
        frame.UpdateLockIndicators();
    };
    QLabel* pCaps = frame.GetIndicator(CMainFrame::INDICATOR_CAPS);
    QLabel* pNum = frame.GetIndicator(CMainFrame::INDICATOR_NUM);
    // Clears both first, since the state the display starts with is not known.
    setLocks(nLockMask | nNumMask, 0);
    QVERIFY(!pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
    setLocks(nLockMask, nLockMask);
    QVERIFY(pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
    // Caps lock is not in this mask, so it is still on from the step before. The last step clears
    // both together.
    setLocks(nNumMask, nNumMask);
    QVERIFY(pNum->isEnabled());
    setLocks(nLockMask | nNumMask, 0);
    QVERIFY(!pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
}

void TestMainFrame::FirstWindowTakesTwoThirdsOfTheScreen_data()
{
    // The wanted window is centred in the available area. On 1920x1080 two thirds of the width is
    // 1280, which leaves (1920 - 1280) / 2 = 320 on the left; the height of 800 leaves (1080 -
    // 800) / 2 = 140 above.
    QTest::addColumn<QRect>("rcAvailable");
    QTest::addColumn<QRect>("rcWanted");
    // Two thirds of 1080 is under 800: the floor holds.
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(320, 140, 1280, 800);
    // The available area starts at 32, below the panel, and the centring counts from there: 32 +
    // (1048 - 800) / 2 = 156. Two thirds of 1048 is 698, so the height is again 800.
    QTest::newRow("1920x1080 under a panel") << QRect(0, 32, 1920, 1048) << QRect(320, 156, 1280, 800);
    // Two thirds of 2560 is 1706.67, wanted as 1706: fractions are dropped, not rounded. The left
    // edge is then (2560 - 1706) / 2 = 427, while the height of 960 is above the floor and comes
    // out even.
    QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1440) << QRect(427, 240, 1706, 960);
    // The floor never takes the window off a small screen.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
    // The origin of the second screen has to be added: 1920 + (3840 - 2560) / 2 = 2560. Without it
    // the window would open on the first screen.
    QTest::newRow("second screen") << QRect(1920, 0, 3840, 2160) << QRect(2560, 360, 2560, 1440);
}

void TestMainFrame::FirstWindowTakesTwoThirdsOfTheScreen()
{
    QFETCH(QRect, rcAvailable);
    QFETCH(QRect, rcWanted);
    // Called on the class with a made-up rectangle, so these rows do not depend on the screen the
    // tests run on.
    QCOMPARE(CMainFrame::FirstGeometry(rcAvailable), rcWanted);
}

void TestMainFrame::WindowsAreKeptInsideTheScreen_data()
{
    // The rows are measured against the fixed screen of 1920x1080 that the test passes in.
    QTest::addColumn<QRect>("rcWindow");
    QTest::addColumn<QRect>("rcWanted");
    QTest::newRow("inside stays") << QRect(100, 100, 640, 520) << QRect(100, 100, 640, 520);
    // Moved, not shrunk: the right edge allows 1920 - 640 = 1280 at most and the bottom edge 1080
    // - 520 = 560.
    QTest::newRow("off the bottom right") << QRect(1700, 900, 640, 520) << QRect(1280, 560, 640, 520);
    QTest::newRow("off the top left") << QRect(-300, -50, 640, 520) << QRect(0, 0, 640, 520);
    // Too tall to fit by moving, so the height is cut to 1080 and the top goes to 0. The
    // horizontal position and width fit already and stay at 10 and 640.
    QTest::newRow("taller than the screen") << QRect(10, 500, 640, 1500) << QRect(10, 0, 640, 1080);
}

void TestMainFrame::WindowsAreKeptInsideTheScreen()
{
    QFETCH(QRect, rcWindow);
    QFETCH(QRect, rcWanted);
    QCOMPARE(CMainFrame::InsideScreen(rcWindow, QRect(0, 0, 1920, 1080)), rcWanted);
}

void TestMainFrame::WindowTitleSizeAndSplitter()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    // The [*] is Qt's placeholder in windowTitle(): it shows as an asterisk while the window is
    // marked modified and as nothing otherwise.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled[*] \u2014 Tavik"));
    // Only the size is compared, since the place of a window can be decided by the window manager.
    QCOMPARE(frame.size(), CMainFrame::FirstGeometry(frame.screen()->availableGeometry()).size());

    QSplitter* pSplitter = frame.GetSplitter();
    QCOMPARE(pSplitter->count(), 2);
    // The tree fills the left part under the filter box.
    QVERIFY(pSplitter->widget(0)->isAncestorOf(frame.GetTreeView()));
    QVERIFY(pSplitter->widget(0)->findChild<QLineEdit*>(QStringLiteral("filterBox")));
    QCOMPARE(pSplitter->widget(1), static_cast<QWidget*>(frame.GetRightPane()));
    const QList<int> aSizes = pSplitter->sizes();
    // The right pane has a fixed starting width of 600 and the tree gets what remains after the
    // handle. With a splitter 1280 wide and a handle of 5 that would be 675.
    QCOMPARE(aSizes.at(1), 600);
    QCOMPARE(aSizes.at(0), pSplitter->width() - 600 - pSplitter->handleWidth());

    // A file name that itself contains the placeholder. Taken over unchanged, its [*] would vanish
    // from the title of an unmodified document.
    const QString strMap = fixture.WriteFile(QStringLiteral("dm [*] 1.map"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    // Asks the native window, because its title has the placeholders already resolved, while
    // windowTitle() returns the text with them still in it.
    QCOMPARE(frame.windowHandle()->title(), QStringLiteral("dm [*] 1.map \u2014 Tavik"));
}

void TestMainFrame::DisabledCommandByShortcutDoesNothing()
{
    CAppFixture fixture;
    fixture.Start();
    // Qt delivers shortcuts to the active window. If the fixture could not activate it, the key
    // presses below would do nothing, and a test that expects nothing to happen would pass for the
    // wrong reason.
    QVERIFY(fixture.m_bActive);
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    CMainFrame& frame = fixture.Frame();
    QWidget* pTree = frame.GetTreeView();
    pTree->setFocus();
    QApplication::processEvents();

    // Revert asks first when it runs; unmodified, it must not run.
    QVERIFY(Confirmations().m_bConfirmOnRevert);
    // The file has just been opened, so there is nothing to revert. Since confirmation is on, an
    // empty prompt list after the key press shows that the command did not run.
    QAction* pRevert = fixture.Actions().m_pRevert;
    QVERIFY(!pRevert->isEnabled());
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(fixture.m_aPrompts.empty());

    // A stale enabled state does not help: the command checks again.
    pRevert->setEnabled(true);
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(fixture.m_aPrompts.empty());
    // The refused command also puts the action's state right, so the state forced on above does
    // not last.
    QVERIFY(!pRevert->isEnabled());

    // The same holds for a command no target handles at all.
    QAction* pAbbrev = fixture.Actions().m_pUseAbbreviations;
    QVERIFY(pAbbrev->isEnabled());
    QAction* pTf2 = fixture.Actions().m_pMapTeamFortress2;
    // Enabled by hand in the same way, then triggered. An unchanged map type is the sign that
    // nothing ran.
    pTf2->setEnabled(true);
    pTf2->trigger();
    QCOMPARE(GetMapType(), MAPTYPE_QUAKE);
}

void TestMainFrame::EnabledCommandRunsByShortcut()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    CMainFrame& frame = fixture.Frame();
    QWidget* pTree = frame.GetTreeView();
    pTree->setFocus();

    // Setting the flag is enough to enable Revert at once, with no events handled in between and
    // no real edit made.
    fixture.Doc().SetModifiedFlag(true);
    QVERIFY(fixture.Actions().m_pRevert->isEnabled());
    // The answer has to be queued before the key press, because the prompt is asked and answered
    // while the key is being handled.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(fixture.m_aPrompts.size(), std::size_t(1));
    QVERIFY(fixture.m_aPrompts[0].m_strText.startsWith(QStringLiteral("Are you sure that you want to revert")));
    // After the answer No the document must still be modified. A revert that went ahead would have
    // read the file again.
    QVERIFY(fixture.Doc().IsModified());

    // The key is a toggle, so the starting value has to be known: had the option been left on, one
    // Ctrl+M would turn it off and the next check would fail.
    QVERIFY(!WriterOptions().m_bUseComments);
    QTest::keyClick(pTree, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseComments);
    QVERIFY(fixture.Actions().m_pUseComments->isChecked());
    QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseAbbreviations);
    QVERIFY(fixture.Actions().m_pUseAbbreviations->isChecked());
    // A second press turns the option off again, which shows that the key toggles and does not
    // merely set it.
    QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!WriterOptions().m_bUseAbbreviations);
}

void TestMainFrame::KeysTypedIntoEditorsStayThere()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    CMainFrame& frame = fixture.Frame();
    // An edit box in the entity pane, as its pages have.
    auto* pEdit = new QLineEdit(frame.GetRightPane());
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus.
    pEdit->show();
    pEdit->setFocus();
    QApplication::processEvents();
    // Has to be connected before the key press, as a spy records only what is emitted from then
    // on.
    QSignalSpy spyReturn(pEdit, &QLineEdit::returnPressed);

    // Enter goes to the edit box even while Properties looks enabled.
    fixture.Actions().m_pProperties->setEnabled(true);
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(spyReturn.count(), 1);

    // Other shortcuts still reach their commands from there.
    QTest::keyClick(pEdit, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseComments);
    // The focus is in the edit box, yet the pane around it counts as the active view. Commands
    // therefore go by the pane that holds the focus, not by the focused widget itself.
    QCOMPARE(frame.GetActiveView(), static_cast<QWidget*>(frame.GetRightPane()));
    // The pane owns the box as its child and would delete it later. Deleting it first is allowed:
    // Qt takes it out of the parent's children.
    delete pEdit;
}

void TestMainFrame::ActionStatesFollowWhatTheyDependOn()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    CMainFrame& frame = fixture.Frame();
    const CActions& a = fixture.Actions();
    // The document's modified flag, as it changes: no menu needs opening.
    QVERIFY(!a.m_pSave->isEnabled());
    // Save follows the modified flag in both directions. The checks directly after each call leave
    // no room for a delayed update.
    fixture.Doc().SetModifiedFlag(true);
    QVERIFY(a.m_pSave->isEnabled());
    fixture.Doc().SetModifiedFlag(false);
    QVERIFY(!a.m_pSave->isEnabled());

    // The clipboard.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(PointEntity("light").c_str()));
    QTRY_VERIFY(a.m_pPaste->isEnabled());
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(!a.m_pPaste->isEnabled());

    // The tree's caret, and which pane has the focus.
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    CTavikView& tree = *frame.GetTreeView();
    tree.setFocus();
    // Two conditions are taken apart here: the tree has the focus but no caret, and Delete is
    // still off. It goes on once FocusFirstItem gives the tree a current item.
    tree.SetCaretItem(nullptr);
    QTRY_COMPARE(frame.GetActiveView(), static_cast<QWidget*>(&tree));
    QVERIFY(!a.m_pDelete->isEnabled());
    tree.FocusFirstItem();
    QVERIFY(a.m_pDelete->isEnabled());
    QCOMPARE(a.m_pToggleComment->text(), QStringLiteral("Toggle Comment State\tAlt+&/"));
    frame.GetRightPane()->setFocus();
    QTRY_COMPARE(frame.GetActiveView(), static_cast<QWidget*>(frame.GetRightPane()));
    // The caret is still on the entity, so it is the move of the focus alone that turns these five
    // commands off.
    for (QAction* pTreeOnly : {a.m_pDelete, a.m_pCut, a.m_pCopy, a.m_pProperties, a.m_pToggleComment})
        QVERIFY2(!pTreeOnly->isEnabled(), qPrintable(pTreeOnly->text()));
    // These two stay usable from the pane because they act on the tree as a whole and need no
    // chosen item in the active view.
    QVERIFY(a.m_pNewEntity->isEnabled());
    QVERIFY(a.m_pExpandAll->isEnabled());
}

void TestMainFrame::NewEntityFromThePaneAddsInTheTree()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    CMainFrame& frame = fixture.Frame();
    int nRuns = 0;
    // The runner takes the place of showing the dialog, which would otherwise wait for a user. It
    // counts the calls and answers Rejected, so the test is about reaching the dialog and not
    // about adding an entity.
    frame.GetTreeView()->SetDialogRunner([&nRuns](CAddEntityDlg&) {
        ++nRuns;
        return int(QDialog::Rejected);
    });
    frame.GetRightPane()->setFocus();
    QTRY_COMPARE(frame.GetActiveView(), static_cast<QWidget*>(frame.GetRightPane()));
    QVERIFY(Trigger(fixture.Actions().m_pNewEntity));
    QCOMPARE(nRuns, 1);
    // The same command again by its key, sent to the pane. The count goes from 1 to 2, so the key
    // press runs it exactly once.
    QTest::keyClick(frame.GetRightPane(), Qt::Key_Insert);
    QCOMPARE(nRuns, 2);
}

void TestMainFrame::MapTypeSwitchReclassifiesAndMovesTheCheckMark()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strEnt = fixture.WriteFile(QStringLiteral("goals.ent"), GoalsText());
    QCOMPARE(fixture.App().OpenDocumentFile(strEnt), CTavikApp::OPEN_DONE);
    // A reference to the document's own list, taken once. The checks after each switch read
    // through it and so see the entities reclassified in place.
    const CEntityList& list = fixture.Doc().GetEntityList();
    QCOMPARE(list.GetCount(), std::size_t(3));
    // Deleting marks the entity and leaves it in the list, so index 2 stays valid and can be
    // checked after the switch.
    tavik_test::DeleteEntities(fixture.Doc(), {2});
    QVERIFY(list.GetAt(2).m_bDeleted);
    // Unmodified again, so that the switch is seen not to modify.
    fixture.Doc().SetModifiedFlag(false);
    // For a Quake map the class info_tfgoal is unknown and light is known. That gives one entity
    // whose code has to change with the map type and one to compare it with.
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_UNKNOWN);
    QCOMPARE(list.GetAt(1).m_nGameCode, GAME_QUAKE);
    // Taken after the deletion, which can itself add a step. The switch must leave the count at
    // this value, as it is not an edit to be undone.
    const std::size_t nUndo = fixture.Doc().GetUndoStore().GetUndoCount();

    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapTeamFortress));
    QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS);
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_TEAMFORTRESS);
    QCOMPARE(list.GetAt(2).m_nGameCode, GAME_TEAMFORTRESS); // deleted ones too
    QVERIFY(fixture.Actions().m_pMapTeamFortress->isChecked());
    QVERIFY(!fixture.Actions().m_pMapQuake->isChecked());
    QVERIFY(!fixture.Doc().IsModified());
    QCOMPARE(fixture.Doc().GetUndoStore().GetUndoCount(), nUndo);

    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMapQuake2));
    // The goal loses its code again under the new type, so the result depends on the current map
    // type alone and not on the one before.
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_UNKNOWN);
    QVERIFY(fixture.Actions().m_pMapQuake2->isChecked());
    QVERIFY(!fixture.Actions().m_pMapTeamFortress->isChecked());

    // From the menu, as the user chooses it.
    fixture.Actions().m_pMapQuake->trigger();
    QCOMPARE(GetMapType(), MAPTYPE_QUAKE);
    QVERIFY(fixture.Actions().m_pMapQuake->isChecked());
    QVERIFY(!fixture.Actions().m_pMapQuake2->isChecked());
    QCOMPARE(list.GetAt(1).m_nGameCode, GAME_QUAKE);

    QVERIFY(!fixture.Actions().m_pMapTeamFortress2->isEnabled());
    // Trigger reports false for a command that cannot run, the counterpart of the
    // QVERIFY(Trigger(...)) calls elsewhere.
    QVERIFY(!Trigger(fixture.Frame().GetActions().m_pMapTeamFortress2));
}

void TestMainFrame::PaneSwitchingWithF6()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    CMainFrame& frame = fixture.Frame();
    // Both pointers are cast to QWidget*, since QCOMPARE wants the two sides to have the same type
    // and GetActiveView() does not return the derived classes.
    auto* pTree = static_cast<QWidget*>(frame.GetTreeView());
    auto* pPane = static_cast<QWidget*>(frame.GetRightPane());
    frame.GetTreeView()->setFocus();
    QApplication::processEvents();
    QCOMPARE(frame.GetActiveView(), pTree);
    QTest::keyClick(frame.GetTreeView(), Qt::Key_F6);
    QCOMPARE(frame.GetActiveView(), pPane);
    // After F6 the focus may be on a widget inside the pane, so the key goes to whatever holds it.
    // focusWidget() can be null, and the window itself then receives the key.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(frame.GetActiveView(), pTree);
    QVERIFY(frame.GetTreeView()->hasFocus());
}

void TestMainFrame::CommandsWithToolbarButtonsShowImages()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    // This application-wide attribute would hide the images in the menus whatever the single
    // actions say.
    QVERIFY(!QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        for (QAction* pAction : frame.GetToolBar(nBar)->actions())
        {
            if (pAction->isSeparator())
                continue;
            QVERIFY2(!pAction->icon().isNull(), qPrintable(pAction->toolTip()));
            // An icon can be non-null and still have no picture to give, for instance when its
            // file is missing. Asking for a 16 pixel pixmap finds that out.
            QVERIFY(!pAction->icon().pixmap(16, 16).isNull());
            QVERIFY(pAction->isIconVisibleInMenu());
        }
    }
    // The commands no desktop theme has an image for show the program's own.
    const struct
    {
        ActionMember m_pAction;
        const char* m_pszOwnIcon;
    } aOwn[] = {
        {&CActions::m_pAppend, "append"},
        {&CActions::m_pReplace, "replace"},
        {&CActions::m_pExport, "export"},
        {&CActions::m_pToggleComment, "toggle-comment"},
        {&CActions::m_pMapQuake, "map-quake"},
        {&CActions::m_pMapTeamFortress2, "map-teamfortress2"},
        {&CActions::m_pConfirmRevert, "confirm-revert"},
        {&CActions::m_pUseComments, "use-comments"},
    };
    for (const auto& row : aOwn)
    {
        // Loaded from the program's resources as the reference picture. A wrong name gives a null
        // image of size 0x0, which the size check catches before the pictures are compared.
        const QImage own(QStringLiteral(":/icons/toolbar/%1.png").arg(QLatin1String(row.m_pszOwnIcon)));
        QCOMPARE(own.size(), QSize(16, 16));
        // The picture drawn from the icon may use another pixel format than the file. QImage
        // counts different formats as unequal, so it is converted to the format of the reference
        // first.
        QCOMPARE((fixture.Actions().*row.m_pAction)->icon().pixmap(16, 16).toImage().convertToFormat(own.format()),
                 own);
    }
    // And the ten images of the entity tree are there for it.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(QImage(QStringLiteral(":/icons/tree/%1.png").arg(i)).size(), QSize(16, 16));
}

void TestMainFrame::HelpTopicsShowsTheManual()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    // The help window is made on first use, so it is null until the command has run.
    QVERIFY(!frame.GetHelpWindow());
    const QRect rcScreen = frame.screen()->availableGeometry();
    // Puts the window's top left corner about 100 pixels from the bottom right of the screen. A
    // help window placed relative to it without correction would hang over the edge.
    frame.move(rcScreen.right() - 100, rcScreen.bottom() - 100);
    QVERIFY(Trigger(frame.GetActions().m_pHelpTopics));
    CHelpWindow* pHelp = frame.GetHelpWindow();
    QVERIFY(pHelp);
    QVERIFY(pHelp->isVisible());
    // All of it on the screen, even from a main window half off it.
    QVERIFY(frame.screen()->availableGeometry().contains(pHelp->geometry()));
    QTextBrowser* pBrowser = pHelp->GetBrowser();
    QCOMPARE(pBrowser->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    QCOMPARE(pBrowser->documentTitle(), QStringLiteral("Tavik"));

    // Every page the contents link to is there and written out.
    const QString strContents = pBrowser->toHtml();
    // The contents page was copied to a string before this loop, because ShowPage replaces what
    // the browser shows. The links can therefore be looked up without going back.
    for (const char* pszPage : {"files.html", "window.html", "commands.html", "check.html", "options.html"})
    {
        QVERIFY(strContents.contains(QLatin1String(pszPage)));
        pHelp->ShowPage(QLatin1String(pszPage));
        // The limit of 800 characters of plain text tells a written page from a missing one or a
        // mere heading.
        QVERIFY2(pBrowser->toPlainText().size() > 800, pszPage);
        QVERIFY(!pBrowser->documentTitle().isEmpty());
    }
    pHelp->close();

    // F1 brings it back.
    QVERIFY(fixture.m_bActive);
    // The help window had the focus before it closed. The main window has to be active again
    // before F1 is sent, or the shortcut may not reach it.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(frame.GetTreeView(), Qt::Key_F1);
    // Reads the pointer from before the close, so closing must hide the help window and not delete
    // it. Deleting it on close would leave this pointer dangling.
    QVERIFY(pHelp->isVisible());
}

void TestMainFrame::ContextHelpEntersWhatsThisMode()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pContextHelp));
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The mode belongs to the whole application, so it is left here and does not reach into the
    // tests that follow.
    QWhatsThis::leaveWhatsThisMode();
    // The mode has something to show only where a text is set; a command and the tree are checked
    // as samples.
    QVERIFY(!fixture.Actions().m_pDelete->whatsThis().isEmpty());
    QVERIFY(!fixture.Frame().GetTreeView()->whatsThis().isEmpty());
}

void TestMainFrame::HomepageOpensOrReportsFailure()
{
    CAppFixture fixture;
    fixture.Start();
    // The project has no web address: its page is the bundled help.
    QVERIFY(fixture.App().GetHomepage().isEmpty());
    QVERIFY(fixture.Actions().m_pHomepage->isEnabled());
    QVERIFY(!fixture.Frame().GetHelpWindow());
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pHomepage));
    // The fixture records the addresses handed out for opening. An empty list shows that the help
    // window was used in place of a browser.
    QVERIFY(fixture.m_aUrls.isEmpty());
    QVERIFY(fixture.m_aPrompts.empty());
    QVERIFY(fixture.Frame().GetHelpWindow());
    QVERIFY(fixture.Frame().GetHelpWindow()->isVisible());
    QVERIFY(fixture.Frame().GetHelpWindow()->GetBrowser()->source().toString().endsWith(QStringLiteral("index.html")));

    // An address the settings name is opened, and a failure said.
    fixture.m_bUrlOpens = false;
    fixture.App().SetHomepage(QStringLiteral("https://maps.example.net/tavik"));
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pHomepage));
    QCOMPARE(fixture.m_aUrls, QList<QUrl>{QUrl(QStringLiteral("https://maps.example.net/tavik"))});
    QCOMPARE(fixture.m_aPrompts.size(), std::size_t(1));
    QCOMPARE(fixture.m_aPrompts[0].m_nKind, CQtDocHost::PROMPT_MESSAGE);
    QVERIFY(fixture.m_aPrompts[0].m_strText.contains(QStringLiteral("https://maps.example.net/tavik")));
}

void TestMainFrame::MailToHandsTheFileToTheMailProgram()
{
    CAppFixture fixture;
    fixture.Start();
    // Nothing saved yet: said so, nothing started.
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMailTo));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE).size(), std::size_t(1));
    QVERIFY(fixture.m_aPrograms.isEmpty());

    // A name with a space, a semicolon and quotes, which a shell would split or interpret. It has
    // to arrive unchanged as the subject and inside the attached path.
    const QString strMap = fixture.WriteFile(QStringLiteral("dm 1; \"x\".map"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMailTo));
    QCOMPARE(fixture.m_aPrograms.size(), 1);
    // One argument per item, the name as it is: no shell in between.
    QCOMPARE(fixture.m_aPrograms[0],
             (QStringList{"/usr/bin/xdg-email", "--subject", "dm 1; \"x\".map", "--attach", strMap}));

    // Now no mail program is found. The count of started programs stays at 1, from the step
    // before.
    fixture.m_bHaveMail = false;
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pMailTo));
    QCOMPARE(fixture.m_aPrograms.size(), 1);
    const std::vector<CAppFixture::CPrompt> aMessages = fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    // Messages add up over the test: the first came from the document that was not saved, the
    // second names the missing program.
    QCOMPARE(aMessages.size(), std::size_t(2));
    QVERIFY(aMessages[1].m_strText.contains(QStringLiteral("xdg-email")));
}

void TestMainFrame::AboutBoxNamesVersionAndLink()
{
    {
        CAboutDlg dlg(QStringLiteral("https://maps.example.net/tavik"));
        QString strText;
        // The texts of the labels are joined into one string, so the checks do not depend on which
        // label holds which sentence.
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            strText += pLabel->text() + QLatin1Char('\n');
        QVERIFY(strText.contains(QStringLiteral("Tavik")));
        QVERIFY(strText.contains(QStringLiteral("version " TAVIK_PROJECT_VERSION)));
        QVERIFY(strText.contains(
            QStringLiteral("GNU General Public License, version 3 or (at your option) any\nlater version")));
        QLabel* pLink = dlg.GetLinkLabel();
        QVERIFY(pLink->text().contains(QStringLiteral("href=\"https://maps.example.net/tavik\"")));
        QCOMPARE(pLink->toolTip(), QStringLiteral("https://maps.example.net/tavik"));
        QCOMPARE(pLink->cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy spy(&dlg, &CAboutDlg::homepageRequested);
        // Emits the label's signal directly instead of aiming a mouse click at the link. The
        // dialog must answer with one homepageRequested and leave the opening to whoever listens.
        emit pLink->linkActivated(QStringLiteral("https://maps.example.net/tavik"));
        QCOMPARE(spy.count(), 1);
    }
    // Without an address no address is shown: the link leads to the help.
    CAboutDlg dlg{QString()};
    QString strText;
    for (QLabel* pLabel : dlg.findChildren<QLabel*>())
        strText += pLabel->text() + QLatin1Char('\n');
    QVERIFY(!strText.contains(QStringLiteral("http")));
    QVERIFY(dlg.GetLinkLabel()->text().contains(QStringLiteral(">Tavik Help<")));
    QSignalSpy spy(&dlg, &CAboutDlg::homepageRequested);
    // The link target differs from the one above but leads to the same signal, so the dialog does
    // not choose between the help and a web address itself.
    emit dlg.GetLinkLabel()->linkActivated(QStringLiteral("help:index.html"));
    QCOMPARE(spy.count(), 1);
}

void TestMainFrame::DroppedFileOpensAsByOpen()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strEnt = fixture.WriteFile(QStringLiteral("dropped.ent"), PointEntity("light", "dropped"));
    // The events below keep a pointer to this object and not a copy, so it has to live until they
    // have been handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(strEnt)});
    CMainFrame& frame = fixture.Frame();
    QVERIFY(frame.acceptDrops());
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    // Waits for the path to change, which allows the window to open the file after the drop event
    // has returned. The entity and the recent list are read once that has happened.
    QTRY_COMPARE(FromStdPath(fixture.Doc().GetPathName()), strEnt);
    QCOMPARE(fixture.Doc().GetEntityList().GetAt(0).GetNetname(), std::string("dropped"));
    QCOMPARE(fixture.App().GetRecentFileList(KIND_ENT)->GetAt(0), strEnt);

    // Text that is not a file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("{ \"classname\" \"light\" }"));
    QDragEnterEvent enterText(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts the event off as refused, so that isAccepted() afterwards can only come from the
    // window.
    enterText.ignore();
    QApplication::sendEvent(&frame, &enterText);
    QVERIFY(!enterText.isAccepted());
}

void TestMainFrame::CommandLineFileOpensAtStart()
{
    {
        // The file has to be written before Start, which takes its path the way a command line
        // argument would arrive. The other tests start first and open later.
        CAppFixture fixture;
        const QString strMap = fixture.WriteFile(QStringLiteral("start.map"), PointEntity("light", "first"));
        fixture.Start(strMap);
        QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);
        QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("start.map[*] \u2014 Tavik"));
        // Loading the start file must not count as an edit, so there is no step to undo.
        QVERIFY(!fixture.Doc().CanUndo());
    }
    {
        // A file that cannot be opened is reported; the program still starts
        // with an empty document.
        CAppFixture fixture;
        fixture.Start(fixture.FilePath(QStringLiteral("missing.map")));
        // Exactly one message, so the failure is neither swallowed nor reported twice.
        QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE).size(), std::size_t(1));
        QVERIFY(fixture.Frame().isVisible());
        QVERIFY(fixture.Doc().GetPathName().empty());
        QCOMPARE(fixture.Doc().GetEntityList().GetCount(), std::size_t(0));
    }
}

void TestMainFrame::ClosingAsksAboutUnsavedChanges()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QSignalSpy spyClosed(&fixture.App(), &CTavikApp::mainWindowClosed);
    // A real edit on the untitled document, which makes closing ask.
    fixture.Doc().AddEntity("info_null", "", "", CEditSource{});

    // With Cancel the window stays and mainWindowClosed is not emitted. The answer is queued
    // first, since the prompt is answered while Exit runs.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_CANCEL);
    QVERIFY(Trigger(fixture.Frame().GetActions().m_pExit));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(1));
    QVERIFY(frame.isVisible());
    QCOMPARE(spyClosed.count(), 0);

    // No discards the change and lets the window go. This time it is closed directly, which shows
    // that the question belongs to closing the window and not to the Exit command.
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    QVERIFY(frame.close());
    QVERIFY(!frame.isVisible());
    QCOMPARE(spyClosed.count(), 1);
    // The prompts are counted over the whole test, one for the cancelled attempt and one for this,
    // so a close that asks twice would give 3.
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(2));
}

// Supplies main() with a QApplication and passes the command line to Qt Test. That is what lets
// LockIndicatorsFollowTheKeyboardOnX11 start this program again with the name of a single slot.
QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
