// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menus, keys, toolbars, status bar, command routing and
// the update step, option and map-type commands, panes, help, web page,
// mail, dropped files and closing.

#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "app/HelpWindow.h"
#include "catalogue/Catalogue.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "ui/CommandTable.h"
#include "ui/Latin1.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QLabel>
#include <QProcess>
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

QMenu* TopMenu(CMainFrame& frame, const QString& strTitle)
{
    for (QAction* pAction : frame.menuBar()->actions())
    {
        if (pAction->text() == strTitle)
            return pAction->menu();
    }
    return nullptr;
}

std::vector<int> ToolBarIDs(CMainFrame& frame, CMainFrame::EToolBar nBar)
{
    std::vector<int> a;
    for (QAction* pAction : frame.GetToolBar(nBar)->actions())
    {
        if (pAction->isSeparator())
        {
            a.push_back(0);
            continue;
        }
        for (const auto& [nID, pCommand] : frame.GetActions())
        {
            if (pCommand == pAction)
                a.push_back(nID);
        }
    }
    return a;
}

// An entity file with a TeamFortress goal, a Quake light and a deleted-to-be
// second goal.
std::string GoalsText()
{
    return PointEntity("info_tfgoal", "flag") + PointEntity("light") + PointEntity("info_tfgoal", "second");
}
} // namespace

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
    void DisabledCommandByShortcutDoesNothing();
    void EnabledCommandRunsByShortcut();
    void KeysTypedIntoEditorsStayThere();
    void UpdateRunsBeforeMenusOpenAndAfterDocumentUpdates();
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
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QStringList aTitles;
    for (QAction* pAction : frame.menuBar()->actions())
        aTitles.append(pAction->text());
    QCOMPARE(aTitles, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));

    QCOMPARE(MenuItems(TopMenu(frame, "&File")),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "&Save\tCtrl+S", "Save &As...\tF12",
                          "&Revert\tCtrl+R", "-", "A&ppend Entities From...\tCtrl+P",
                          "Rep&lace Entities With...\tCtrl+L", "&Export Entities To...\tCtrl+E", "&Mail To...", "-",
                          ">Recent .map &Files", ">Recent .en&t Files", ">Recent .&bsp Files", "-", "E&xit\tAlt+F4"}));
    QCOMPARE(MenuItems(TopMenu(frame, "&Edit")),
             (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
                          "&New Entity\tIns", "Comment out Entity\tAlt+&/", "&Delete\tDel", "-", "Properties\t&Enter",
                          "-", "&Find Entities", "Find &Next", "Find &Previous"}));
    // Toggle Commenting reads as the tree's update step words it (no entity
    // chosen); the table holds its name.
    QCOMPARE(QString::fromLatin1(CCommandTable::Find(ID_EDIT_TOGGLE_COMMENT)->m_pszText),
             QStringLiteral("Toggle Commenting\tAlt+&/"));
    QCOMPARE(MenuItems(TopMenu(frame, "&View")),
             (QStringList{"&File Toolbar", "&Entity Toolbar", "&Options Toolbar", "&Status Bar", "-",
                          "E&xpand All\tCtrl-Num *", "Co&llapse All\tCtrl-Num /", "-", "&Problems", "&Goal Graph"}));
    QCOMPARE(MenuItems(TopMenu(frame, "&Options")),
             (QStringList{"Use &Abbreviations\tCtrl+A", "Use Co&mments\tCtrl+M", "-", "Confirm on &Revert",
                          "Confirm on &Delete", "Confirm on &Brush Delete", "-", "&Quake Map", "&TeamFortress Map",
                          "Quake &II Map", "Team&Fortress II Map", "-", "&Undo Levels..."}));
    QCOMPARE(MenuItems(TopMenu(frame, "&Help")),
             (QStringList{"&Help Topics", "-", "&Tavik Homepage", "&About Tavik..."}));
}

void TestMainFrame::CommandsHaveTheirKeys_data()
{
    QTest::addColumn<int>("nID");
    QTest::addColumn<QStringList>("aKeys");
    const struct
    {
        int m_nID;
        QStringList m_aKeys;
    } aRows[] = {
        {ID_FILE_NEW, {"Ctrl+N"}},
        {ID_FILE_OPEN, {"Ctrl+O"}},
        {ID_FILE_SAVE, {"Ctrl+S"}},
        {ID_FILE_SAVE_AS, {"F12"}},
        {ID_FILE_REVERT, {"Ctrl+R"}},
        {ID_FILE_APPEND, {"Ctrl+P"}},
        {ID_FILE_REPLACE, {"Ctrl+L"}},
        {ID_FILE_EXPORT, {"Ctrl+E"}},
        {ID_EDIT_UNDO, {"Ctrl+Z", "Alt+Backspace"}},
        {ID_EDIT_REDO, {"Ctrl+Y"}},
        {ID_EDIT_CUT, {"Ctrl+X", "Shift+Del"}},
        {ID_EDIT_COPY, {"Ctrl+C", "Ctrl+Ins"}},
        {ID_EDIT_PASTE, {"Ctrl+V", "Shift+Ins"}},
        {ID_EDIT_NEW_ENTITY, {"Ins"}},
        {ID_EDIT_TOGGLE_COMMENT, {"Alt+/"}},
        {ID_EDIT_DELETE, {"Del"}},
        {ID_EDIT_PROPERTIES, {"Return", "Num+Enter"}},
        {ID_VIEW_EXPAND_ALL, {"Ctrl+Num+*"}},
        {ID_VIEW_COLLAPSE_ALL, {"Ctrl+Num+/"}},
        {ID_OPTIONS_USE_ABBREVIATIONS, {"Ctrl+A"}},
        {ID_OPTIONS_USE_COMMENTS, {"Ctrl+M"}},
        {ID_HELP, {"F1"}},
        {ID_CONTEXT_HELP, {"Shift+F1"}},
        {ID_NEXT_PANE, {"F6"}},
        {ID_PREV_PANE, {"Shift+F6"}},
        {ID_FILE_SEND_MAIL, {}},
        {ID_OPTIONS_MAP_QUAKE, {}},
    };
    for (const auto& row : aRows)
        QTest::newRow(CCommandTable::Find(row.m_nID)->m_pszText) << row.m_nID << row.m_aKeys;
}

void TestMainFrame::CommandsHaveTheirKeys()
{
    QFETCH(int, nID);
    QFETCH(QStringList, aKeys);
    CAppFixture fixture;
    fixture.Start();
    QStringList aHave;
    for (const QKeySequence& keys : fixture.Action(nID)->shortcuts())
        aHave.append(keys.toString(QKeySequence::PortableText));
    QCOMPARE(aHave, aKeys);
}

void TestMainFrame::PromptsAndToolTips()
{
    CAppFixture fixture;
    fixture.Start();
    const struct
    {
        int m_nID;
        const char* m_pszPrompt;
        const char* m_pszTip;
    } aRows[] = {
        {ID_OPTIONS_USE_COMMENTS, "Use comments to store netnames when saving file", "Use Comments When Saving"},
        {ID_OPTIONS_CONFIRM_BRUSH_DELETE, "Check to confirm all entity with brush deletions",
         "Confirm on Brush Deletion"},
        {ID_OPTIONS_MAP_QUAKE2, "Map being edited is a Quake II Map", "Editing Quake II Map"},
        {ID_VIEW_ENTITY_TOOLBAR, "Show or hide the Entity toolbar", "Toggle Entity ToolBar"},
        {ID_HELP_HOMEPAGE, "Go to the Tavik homepage", "Web Page"},
        {ID_FILE_SEND_MAIL, "Send this file to a mail recipient", "Mail this file"},
        {ID_EDIT_PASTE, "Insert Clipboard contents", "Paste"},
        {ID_FILE_REPLACE, "Replaces entities with those from a file", "Replace Entities"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar", "Toggle StatusBar"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents", "Exit"},
    };
    for (const auto& row : aRows)
    {
        QAction* pAction = fixture.Action(row.m_nID);
        QCOMPARE(pAction->statusTip(), QString::fromLatin1(row.m_pszPrompt));
        QCOMPARE(pAction->toolTip(), QString::fromLatin1(row.m_pszTip));
    }
    QCOMPARE(fixture.Action(ID_FILE_MRU_BSP_FIRST + 9)->statusTip(), QStringLiteral("Open this document"));
    // One action per command, also for those the table lists only once.
    QCOMPARE(fixture.Frame().GetActions().size(), CCommandTable::GetAll().size());
}

void TestMainFrame::ToolBarsHoldTheirButtonsInOneRow()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QCOMPARE(
        ToolBarIDs(frame, CMainFrame::TOOLBAR_FILE),
        (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_REVERT, 0, ID_FILE_APPEND, ID_FILE_REPLACE,
                          ID_FILE_EXPORT, 0, ID_FILE_SEND_MAIL, 0, ID_APP_ABOUT, ID_CONTEXT_HELP}));
    QCOMPARE(ToolBarIDs(frame, CMainFrame::TOOLBAR_ENTITY),
             (std::vector<int>{ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                               ID_EDIT_NEW_ENTITY, 0, ID_EDIT_PROPERTIES, ID_EDIT_TOGGLE_COMMENT, ID_EDIT_DELETE}));
    QCOMPARE(ToolBarIDs(frame, CMainFrame::TOOLBAR_OPTIONS),
             (std::vector<int>{ID_OPTIONS_USE_ABBREVIATIONS, ID_OPTIONS_USE_COMMENTS, 0, ID_OPTIONS_CONFIRM_DELETE,
                               ID_OPTIONS_CONFIRM_BRUSH_DELETE, ID_OPTIONS_CONFIRM_REVERT, 0, ID_OPTIONS_MAP_QUAKE,
                               ID_OPTIONS_MAP_TEAMFORTRESS, ID_OPTIONS_MAP_QUAKE2, ID_OPTIONS_MAP_TEAMFORTRESS2}));

    int nRight = -1;
    const int nTop = frame.GetToolBar(CMainFrame::TOOLBAR_FILE)->geometry().top();
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        QToolBar* pBar = frame.GetToolBar(nBar);
        QCOMPARE(frame.toolBarArea(pBar), Qt::TopToolBarArea);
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
    QApplication::processEvents();
    const QRect rectEntity = pEntity->geometry();
    const QRect rectOptions = pOptions->geometry();

    QVERIFY(fixture.Action(ID_VIEW_ENTITY_TOOLBAR)->isChecked());
    QVERIFY(frame.ExecuteCommand(ID_VIEW_ENTITY_TOOLBAR));
    QApplication::processEvents();
    QVERIFY(pEntity->isHidden());
    QVERIFY(!fixture.Action(ID_VIEW_ENTITY_TOOLBAR)->isChecked());
    // The others move up to fill the gap...
    QVERIFY(pOptions->geometry().left() < rectOptions.left());

    QVERIFY(frame.ExecuteCommand(ID_VIEW_ENTITY_TOOLBAR));
    QApplication::processEvents();
    QVERIFY(!pEntity->isHidden());
    QVERIFY(fixture.Action(ID_VIEW_ENTITY_TOOLBAR)->isChecked());
    // ...and make room again when it comes back where it was.
    QCOMPARE(pEntity->geometry(), rectEntity);
    QCOMPARE(pOptions->geometry(), rectOptions);

    // Moved to another side, it comes back there.
    frame.addToolBar(Qt::LeftToolBarArea, pEntity);
    QApplication::processEvents();
    const QRect rectMoved = pEntity->geometry();
    QVERIFY(frame.ExecuteCommand(ID_VIEW_ENTITY_TOOLBAR));
    QVERIFY(frame.ExecuteCommand(ID_VIEW_ENTITY_TOOLBAR));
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
    QCOMPARE(frame.GetIdleLabel()->text(), QStringLiteral("For Help, press F1"));
    QVERIFY(frame.GetIdleLabel()->isVisible());
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_CAPS)->text(), QStringLiteral("CAP"));
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_NUM)->text(), QStringLiteral("NUM"));
    QCOMPARE(frame.GetIndicator(CMainFrame::INDICATOR_SCROLL)->text(), QStringLiteral("SCRL"));
    for (auto n : {CMainFrame::INDICATOR_CAPS, CMainFrame::INDICATOR_NUM, CMainFrame::INDICATOR_SCROLL})
    {
        QVERIFY(frame.GetIndicator(n)->isVisible());
        // This platform tells no lock state: present, but unlit.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QVERIFY(!frame.GetIndicator(n)->isEnabled());
    }

    // A command's prompt takes the place of the idle text while it shows.
    QStatusTipEvent tip(fixture.Action(ID_FILE_REVERT)->statusTip());
    QApplication::sendEvent(&frame, &tip);
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Revert back to last saved version"));
    QVERIFY(!frame.GetIdleLabel()->isVisible());
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&frame, &none);
    QVERIFY(frame.GetIdleLabel()->isVisible());

    QVERIFY(frame.ExecuteCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(frame.statusBar()->isHidden());
    QVERIFY(!fixture.Action(ID_VIEW_STATUS_BAR)->isChecked());
    QVERIFY(frame.ExecuteCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(!frame.statusBar()->isHidden());
    QVERIFY(fixture.Action(ID_VIEW_STATUS_BAR)->isChecked());
}

void TestMainFrame::LockIndicatorsFollowTheKeyboardOnX11()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
    {
        // Run this test again on a virtual X display, where the lock state
        // can be set and read.
        const QString strXvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (strXvfbRun.isEmpty())
            QSKIP("no X display and no xvfb-run");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(strXvfbRun, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                                   QStringLiteral("LockIndicatorsFollowTheKeyboardOnX11")});
        QVERIFY(process.waitForFinished(60000));
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestMainFrame::LockIndicatorsFollowTheKeyboardOnX11()"), output.constData());
        return;
    }
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    auto* pX11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(pX11 && pX11->display());
    void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(pLib);
    using FnLock = int (*)(Display*, unsigned int, unsigned int, unsigned int);
    using FnSync = int (*)(Display*, int);
    auto fnLock = reinterpret_cast<FnLock>(dlsym(pLib, "XkbLockModifiers"));
    auto fnSync = reinterpret_cast<FnSync>(dlsym(pLib, "XSync"));
    QVERIFY(fnLock && fnSync);
    const unsigned int nCoreKeyboard = 0x100, nLockMask = 1u << 1, nNumMask = 1u << 4;
    auto setLocks = [&](unsigned int nMask, unsigned int nValues) {
        fnLock(pX11->display(), nCoreKeyboard, nMask, nValues);
        fnSync(pX11->display(), 0);
        frame.UpdateLockIndicators();
    };
    QLabel* pCaps = frame.GetIndicator(CMainFrame::INDICATOR_CAPS);
    QLabel* pNum = frame.GetIndicator(CMainFrame::INDICATOR_NUM);
    setLocks(nLockMask | nNumMask, 0);
    QVERIFY(!pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
    setLocks(nLockMask, nLockMask);
    QVERIFY(pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
    setLocks(nNumMask, nNumMask);
    QVERIFY(pNum->isEnabled());
    setLocks(nLockMask | nNumMask, 0);
    QVERIFY(!pCaps->isEnabled());
    QVERIFY(!pNum->isEnabled());
}

void TestMainFrame::WindowTitleSizeAndSplitter()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled[*] \u2014 Tavik"));
    QCOMPARE(frame.size(), QSize(840, 428));

    QSplitter* pSplitter = frame.GetSplitter();
    QCOMPARE(pSplitter->count(), 2);
    // The tree fills the left part under the filter box.
    QVERIFY(pSplitter->widget(0)->isAncestorOf(frame.GetTreeView()));
    QVERIFY(pSplitter->widget(0)->findChild<QLineEdit*>(QStringLiteral("filterBox")));
    QCOMPARE(pSplitter->widget(1), static_cast<QWidget*>(frame.GetRightPane()));
    const QList<int> aSizes = pSplitter->sizes();
    QCOMPARE(aSizes.at(1), 600);
    QCOMPARE(aSizes.at(0), pSplitter->width() - 600 - pSplitter->handleWidth());

    const QString strMap = fixture.WriteFile(QStringLiteral("dm [*] 1.map"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QCOMPARE(frame.windowHandle()->title(), QStringLiteral("dm [*] 1.map \u2014 Tavik"));
}

void TestMainFrame::DisabledCommandByShortcutDoesNothing()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    const QString strMap = fixture.WriteFile(QStringLiteral("a.map"), PointEntity("light", "lamp"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    CMainFrame& frame = fixture.Frame();
    QWidget* pTree = frame.GetTreeView();
    pTree->setFocus();
    QApplication::processEvents();

    // Revert asks first when it runs; unmodified, it must not run.
    QVERIFY(Confirmations().m_bConfirmOnRevert);
    QAction* pRevert = fixture.Action(ID_FILE_REVERT);
    QVERIFY(!pRevert->isEnabled());
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(fixture.m_aPrompts.empty());

    // A stale enabled state does not help: the command checks again.
    pRevert->setEnabled(true);
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(fixture.m_aPrompts.empty());
    QVERIFY(!pRevert->isEnabled());

    // The same holds for a command no target handles at all.
    QAction* pAbbrev = fixture.Action(ID_OPTIONS_USE_ABBREVIATIONS);
    QVERIFY(pAbbrev->isEnabled());
    QAction* pTf2 = fixture.Action(ID_OPTIONS_MAP_TEAMFORTRESS2);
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

    fixture.Doc().SetModifiedFlag(true);
    frame.UpdateCommandUI();
    QVERIFY(fixture.Action(ID_FILE_REVERT)->isEnabled());
    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    QTest::keyClick(pTree, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(fixture.m_aPrompts.size(), std::size_t(1));
    QVERIFY(fixture.m_aPrompts[0].m_strText.startsWith(QStringLiteral("Are you sure that you want to revert")));
    QVERIFY(fixture.Doc().IsModified());

    QVERIFY(!WriterOptions().m_bUseComments);
    QTest::keyClick(pTree, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseComments);
    QVERIFY(fixture.Action(ID_OPTIONS_USE_COMMENTS)->isChecked());
    QTest::keyClick(pTree, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseAbbreviations);
    QVERIFY(fixture.Action(ID_OPTIONS_USE_ABBREVIATIONS)->isChecked());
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
    pEdit->show();
    pEdit->setFocus();
    QApplication::processEvents();
    QSignalSpy spyReturn(pEdit, &QLineEdit::returnPressed);

    // Enter goes to the edit box even while Properties looks enabled.
    fixture.Action(ID_EDIT_PROPERTIES)->setEnabled(true);
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(spyReturn.count(), 1);

    // Other shortcuts still reach their commands from there.
    QTest::keyClick(pEdit, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(WriterOptions().m_bUseComments);
    QCOMPARE(frame.GetActiveView(), static_cast<CCommandTarget*>(frame.GetRightPane()));
    delete pEdit;
}

void TestMainFrame::UpdateRunsBeforeMenusOpenAndAfterDocumentUpdates()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QAction* pSave = fixture.Action(ID_FILE_SAVE);
    QVERIFY(!pSave->isEnabled());

    fixture.Doc().SetModifiedFlag(true);
    QVERIFY(!pSave->isEnabled());
    emit TopMenu(frame, "&File")->aboutToShow();
    QVERIFY(pSave->isEnabled());

    fixture.Doc().SetModifiedFlag(false);
    fixture.Doc().AnnounceListReset();
    QVERIFY(!pSave->isEnabled());

    // And once the events in hand are done.
    fixture.Doc().SetModifiedFlag(true);
    frame.RequestIdleUpdate();
    QTRY_VERIFY(pSave->isEnabled());
}

void TestMainFrame::MapTypeSwitchReclassifiesAndMovesTheCheckMark()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strEnt = fixture.WriteFile(QStringLiteral("goals.ent"), GoalsText());
    QCOMPARE(fixture.App().OpenDocumentFile(strEnt), CTavikApp::OPEN_DONE);
    CEntityList& list = fixture.Doc().GetEntityList();
    QCOMPARE(list.GetCount(), std::size_t(3));
    list.GetAt(2).m_bDeleted = true;
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_UNKNOWN);
    QCOMPARE(list.GetAt(1).m_nGameCode, GAME_QUAKE);
    const std::size_t nUndo = fixture.Doc().GetUndoStore().GetUndoCount();

    QVERIFY(fixture.Frame().ExecuteCommand(ID_OPTIONS_MAP_TEAMFORTRESS));
    QCOMPARE(GetMapType(), MAPTYPE_TEAMFORTRESS);
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_TEAMFORTRESS);
    QCOMPARE(list.GetAt(2).m_nGameCode, GAME_TEAMFORTRESS); // deleted ones too
    QVERIFY(fixture.Action(ID_OPTIONS_MAP_TEAMFORTRESS)->isChecked());
    QVERIFY(!fixture.Action(ID_OPTIONS_MAP_QUAKE)->isChecked());
    QVERIFY(!fixture.Doc().IsModified());
    QCOMPARE(fixture.Doc().GetUndoStore().GetUndoCount(), nUndo);

    QVERIFY(fixture.Frame().ExecuteCommand(ID_OPTIONS_MAP_QUAKE2));
    QCOMPARE(list.GetAt(0).m_nGameCode, GAME_UNKNOWN);
    QVERIFY(fixture.Action(ID_OPTIONS_MAP_QUAKE2)->isChecked());
    QVERIFY(!fixture.Action(ID_OPTIONS_MAP_TEAMFORTRESS)->isChecked());

    // From the menu, as the user chooses it.
    fixture.Action(ID_OPTIONS_MAP_QUAKE)->trigger();
    QCOMPARE(GetMapType(), MAPTYPE_QUAKE);
    QVERIFY(fixture.Action(ID_OPTIONS_MAP_QUAKE)->isChecked());
    QVERIFY(!fixture.Action(ID_OPTIONS_MAP_QUAKE2)->isChecked());
    QCOMPARE(list.GetAt(1).m_nGameCode, GAME_QUAKE);

    QVERIFY(!fixture.Action(ID_OPTIONS_MAP_TEAMFORTRESS2)->isEnabled());
    QVERIFY(!fixture.Frame().ExecuteCommand(ID_OPTIONS_MAP_TEAMFORTRESS2));
}

void TestMainFrame::PaneSwitchingWithF6()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.m_bActive);
    CMainFrame& frame = fixture.Frame();
    auto* pTree = static_cast<CCommandTarget*>(frame.GetTreeView());
    auto* pPane = static_cast<CCommandTarget*>(frame.GetRightPane());
    frame.GetTreeView()->setFocus();
    QApplication::processEvents();
    QCOMPARE(frame.GetActiveView(), pTree);
    QTest::keyClick(frame.GetTreeView(), Qt::Key_F6);
    QCOMPARE(frame.GetActiveView(), pPane);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(frame.GetActiveView(), pTree);
    QVERIFY(frame.GetTreeView()->hasFocus());
}

void TestMainFrame::CommandsWithToolbarButtonsShowImages()
{
    CAppFixture fixture;
    fixture.Start();
    CMainFrame& frame = fixture.Frame();
    QVERIFY(!QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    for (auto nBar : {CMainFrame::TOOLBAR_FILE, CMainFrame::TOOLBAR_ENTITY, CMainFrame::TOOLBAR_OPTIONS})
    {
        for (QAction* pAction : frame.GetToolBar(nBar)->actions())
        {
            if (pAction->isSeparator())
                continue;
            QVERIFY2(!pAction->icon().isNull(), qPrintable(pAction->toolTip()));
            QVERIFY(!pAction->icon().pixmap(16, 16).isNull());
            QVERIFY(pAction->isIconVisibleInMenu());
        }
    }
    // The commands no desktop theme has an image for show the program's own.
    for (int nID : {ID_FILE_APPEND, ID_FILE_REPLACE, ID_FILE_EXPORT, ID_EDIT_TOGGLE_COMMENT, ID_OPTIONS_MAP_QUAKE,
                    ID_OPTIONS_MAP_TEAMFORTRESS2, ID_OPTIONS_CONFIRM_REVERT, ID_OPTIONS_USE_COMMENTS})
    {
        const CCommandInfo* pInfo = CCommandTable::Find(nID);
        QVERIFY(pInfo && pInfo->m_pszOwnIcon && !pInfo->m_pszThemeIcon);
        const QImage own(QStringLiteral(":/icons/toolbar/%1.png").arg(QLatin1String(pInfo->m_pszOwnIcon)));
        QCOMPARE(own.size(), QSize(16, 16));
        QCOMPARE(fixture.Action(nID)->icon().pixmap(16, 16).toImage().convertToFormat(own.format()), own);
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
    QVERIFY(!frame.GetHelpWindow());
    QVERIFY(frame.ExecuteCommand(ID_HELP_FINDER));
    CHelpWindow* pHelp = frame.GetHelpWindow();
    QVERIFY(pHelp);
    QVERIFY(pHelp->isVisible());
    QTextBrowser* pBrowser = pHelp->GetBrowser();
    QCOMPARE(pBrowser->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    QCOMPARE(pBrowser->documentTitle(), QStringLiteral("Tavik"));

    // Every page the contents link to is there and written out.
    const QString strContents = pBrowser->toHtml();
    for (const char* pszPage : {"files.html", "window.html", "commands.html", "check.html", "options.html"})
    {
        QVERIFY(strContents.contains(QLatin1String(pszPage)));
        pHelp->ShowPage(QLatin1String(pszPage));
        QVERIFY2(pBrowser->toPlainText().size() > 800, pszPage);
        QVERIFY(!pBrowser->documentTitle().isEmpty());
    }
    pHelp->close();

    // F1 brings it back.
    QVERIFY(fixture.m_bActive);
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(frame.GetTreeView(), Qt::Key_F1);
    QVERIFY(pHelp->isVisible());
}

void TestMainFrame::ContextHelpEntersWhatsThisMode()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QVERIFY(fixture.Frame().ExecuteCommand(ID_CONTEXT_HELP));
    QVERIFY(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    QVERIFY(!fixture.Action(ID_EDIT_DELETE)->whatsThis().isEmpty());
    QVERIFY(!fixture.Frame().GetTreeView()->whatsThis().isEmpty());
}

void TestMainFrame::HomepageOpensOrReportsFailure()
{
    CAppFixture fixture;
    fixture.Start();
    QVERIFY(fixture.Action(ID_HELP_HOMEPAGE)->isEnabled());
    QVERIFY(fixture.Frame().ExecuteCommand(ID_HELP_HOMEPAGE));
    QCOMPARE(fixture.m_aUrls, QList<QUrl>{QUrl(ToQString(kTavikHomepage))});
    QVERIFY(fixture.m_aPrompts.empty());

    fixture.m_bUrlOpens = false;
    fixture.App().SetHomepage(QStringLiteral("https://maps.example.net/tavik"));
    QVERIFY(fixture.Frame().ExecuteCommand(ID_HELP_HOMEPAGE));
    QCOMPARE(fixture.m_aUrls.last(), QUrl(QStringLiteral("https://maps.example.net/tavik")));
    QCOMPARE(fixture.m_aPrompts.size(), std::size_t(1));
    QCOMPARE(fixture.m_aPrompts[0].m_nKind, CQtDocHost::PROMPT_MESSAGE);
    QVERIFY(fixture.m_aPrompts[0].m_strText.contains(QStringLiteral("https://maps.example.net/tavik")));
}

void TestMainFrame::MailToHandsTheFileToTheMailProgram()
{
    CAppFixture fixture;
    fixture.Start();
    // Nothing saved yet: said so, nothing started.
    QVERIFY(fixture.Frame().ExecuteCommand(ID_FILE_SEND_MAIL));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE).size(), std::size_t(1));
    QVERIFY(fixture.m_aPrograms.isEmpty());

    const QString strMap = fixture.WriteFile(QStringLiteral("dm 1; \"x\".map"), PointEntity("light"));
    QCOMPARE(fixture.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QVERIFY(fixture.Frame().ExecuteCommand(ID_FILE_SEND_MAIL));
    QCOMPARE(fixture.m_aPrograms.size(), 1);
    // One argument per item, the name as it is: no shell in between.
    QCOMPARE(fixture.m_aPrograms[0],
             (QStringList{"/usr/bin/xdg-email", "--subject", "dm 1; \"x\".map", "--attach", strMap}));

    fixture.m_bHaveMail = false;
    QVERIFY(fixture.Frame().ExecuteCommand(ID_FILE_SEND_MAIL));
    QCOMPARE(fixture.m_aPrograms.size(), 1);
    const std::vector<CAppFixture::CPrompt> aMessages = fixture.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    QCOMPARE(aMessages.size(), std::size_t(2));
    QVERIFY(aMessages[1].m_strText.contains(QStringLiteral("xdg-email")));
}

void TestMainFrame::AboutBoxNamesVersionAndLink()
{
    CAboutDlg dlg(QStringLiteral("https://tavik.example.org/"));
    QString strText;
    for (QLabel* pLabel : dlg.findChildren<QLabel*>())
        strText += pLabel->text() + QLatin1Char('\n');
    QVERIFY(strText.contains(QStringLiteral("Tavik")));
    QVERIFY(strText.contains(QStringLiteral(TAVIK_VERSION)));
    QLabel* pLink = dlg.GetLinkLabel();
    QVERIFY(pLink->text().contains(QStringLiteral("href=\"https://tavik.example.org/\"")));
    QCOMPARE(pLink->toolTip(), QStringLiteral("https://tavik.example.org/"));
    QCOMPARE(pLink->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy spy(&dlg, &CAboutDlg::homepageRequested);
    emit pLink->linkActivated(QStringLiteral("https://tavik.example.org/"));
    QCOMPARE(spy.count(), 1);
}

void TestMainFrame::DroppedFileOpensAsByOpen()
{
    CAppFixture fixture;
    fixture.Start();
    const QString strEnt = fixture.WriteFile(QStringLiteral("dropped.ent"), PointEntity("light", "dropped"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(strEnt)});
    CMainFrame& frame = fixture.Frame();
    QVERIFY(frame.acceptDrops());
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    QTRY_COMPARE(FromStdPath(fixture.Doc().GetPathName()), strEnt);
    QCOMPARE(fixture.Doc().GetEntityList().GetAt(0).GetNetname(), std::string("dropped"));
    QCOMPARE(fixture.App().GetRecentFileList(KIND_ENT)->GetAt(0), strEnt);

    // Text that is not a file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("{ \"classname\" \"light\" }"));
    QDragEnterEvent enterText(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enterText.ignore();
    QApplication::sendEvent(&frame, &enterText);
    QVERIFY(!enterText.isAccepted());
}

void TestMainFrame::CommandLineFileOpensAtStart()
{
    {
        CAppFixture fixture;
        const QString strMap = fixture.WriteFile(QStringLiteral("start.map"), PointEntity("light", "first"));
        fixture.Start(strMap);
        QCOMPARE(FromStdPath(fixture.Doc().GetPathName()), strMap);
        QCOMPARE(fixture.Frame().windowTitle(), QStringLiteral("start.map[*] \u2014 Tavik"));
        QVERIFY(!fixture.Doc().CanUndo());
    }
    {
        // A file that cannot be opened is reported; the program still starts
        // with an empty document.
        CAppFixture fixture;
        fixture.Start(fixture.FilePath(QStringLiteral("missing.map")));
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
    fixture.Doc().GetEntityList().AddNew();
    fixture.Doc().SetModifiedFlag(true);

    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_CANCEL);
    QVERIFY(fixture.Frame().ExecuteCommand(ID_APP_EXIT));
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(1));
    QVERIFY(frame.isVisible());
    QCOMPARE(spyClosed.count(), 0);

    fixture.m_aButtons.push_back(CQtDocHost::BUTTON_NO);
    QVERIFY(frame.close());
    QVERIFY(!frame.isVisible());
    QCOMPARE(spyClosed.count(), 1);
    QCOMPARE(fixture.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(2));
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
