// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a mapper uses it, on the whole program with a real map:
// layouts that grow, a window that remembers, titles, icons from the
// desktop's theme, the keyboard, and the small things.

#include "AppFixture.h"

#include "app/AnalysisPanels.h"
#include "app/HelpWindow.h"
#include "catalogue/Catalogue.h"
#include "document/Confirmations.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/WriterOptions.h"
#include "props/FieldsPage.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "ui/InputFilter.h"
#include "ui/Latin1.h"
#include "views/AddEntityDlg.h"
#include "views/RightPane.h"
#include "views/ProblemsDock.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

namespace
{
using CNode = CEntityTreeModel::CNode;

// The TeamFortress sample: 0 worldspawn, 4 a goal "re-supply_pack",
// 6 a light at "-0 -1056 288".
constexpr const char* kMap = "tf/1popahs1xs.map";

// The map is copied under a name of its own, so a test may edit and save it without touching the
// sample. The result is the path that Start and OpenDocumentFile take. A test that needs two files
// in one fixture passes a second name, as with "again.map" or "other.map".
QString CopyMap(CAppFixture& f, const QString& strAs = QStringLiteral("map.map"))
{
    return f.WriteFile(strAs, CAppFixture::ReadFileBytes(CAppFixture::Fixture(QLatin1String(kMap))));
}

CTavikView* Tree(CAppFixture& f)
{
    return f.Frame().GetTreeView();
}

// Looks the entity up in the document as it is now, so a check made after an edit sees the stored
// state and not what a widget shows. The cast would turn a negative index into a huge one, so
// callers pass only real positions in the list.
const CEntity& Entity(CAppFixture& f, int nIndex)
{
    return f.Doc().GetEntityList().GetAt(static_cast<std::size_t>(nIndex));
}

// This also switches the pane to its Fields tab, so calling it changes what is shown. An entity
// must be selected first: with no sheet in the pane, no such tab, or an active page of another
// type, the result is null.
CFieldsPage* PaneFields(CAppFixture& f)
{
    CRightPane* pPane = f.Frame().GetRightPane();
    if (!pPane->GetSheet() || !pPane->SetActiveTab(QStringLiteral("Fields")))
        return nullptr;
    return qobject_cast<CFieldsPage*>(pPane->GetSheet()->GetActivePage());
}

// Compares the whole key text of column 0, case included, and returns the first row that matches.
// A key that is not there gives -1, which callers check before they use the row.
int FindRow(CFieldGrid* pList, const QString& strKey)
{
    for (int r = 0; r < pList->GetItemCount(); ++r)
    {
        if (pList->GetItemText(r, 0) == strKey)
            return r;
    }
    return -1;
}

// Every label and check box shows its whole text.
void VerifyTextsWhole(QWidget* pWindow)
{
    // findChildren goes through nested widgets too, so labels inside group boxes are measured as
    // well. QVERIFY2 returns only from this helper on a failure: the test is marked as failed, but
    // its caller runs on.
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>())
        QVERIFY2(pLabel->width() >= pLabel->sizeHint().width(), qPrintable(pLabel->text()));
    for (QCheckBox* pBox : pWindow->findChildren<QCheckBox*>())
        QVERIFY2(pBox->width() >= pBox->sizeHint().width(), qPrintable(pBox->text()));
}

// A macro, so that a failed wait returns from the test itself and not from a helper. Activation is
// only a request to the window system, hence the retry. The cast gives both sides of the
// comparison the same type, and the do-while makes it one statement that takes a semicolon.
#define ACTIVATE(pWindow)                                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        (pWindow)->activateWindow();                                                                                   \
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(pWindow));                                    \
    } while (false)
} // namespace

// QTest runs each private slot as a test of its own. A slot ending in _data is no test: it is
// called first and supplies the rows for the slot of the same name. Every test builds its own
// CAppFixture, and those that rely on first-run settings clear the stored ones before they start
// the program.
class TestWindowHabits : public QObject
{
    Q_OBJECT

private slots:
    void paneSheetAndGridFillTheirSpace();
    void addEntityDialogFollowsTheFont();
    void windowLayoutIsRestoredAtStart();
    void framesCascadeAndRememberTheirSize();
    void titlesNameTheFileAndTheEntity();
    void iconsComeFromTheThemeFirst();
    void treeHasTheFocusAfterOpen();
    void everyTopMenuHasItsMnemonic();
    void typingOnAGridRowEditsItsValue();
    void tabMovesAlongTheRowBeingEdited();
    void shiftTabFromTheGridGoesBackToTheTree();
    void escapeClosesAFrameAndTheHelp();
    void duplicateKeyRefusalIsShownAndClears();
    void newEntityStandsAtTheSelectedOrigin();
    void fileThatIsNoMapIsRefusedAndTheDocumentKept();
    void labelEditWithoutAChangeChangesNothing();
    void refusedDeleteAsksNothingAndChangesNothing();
    void pasteAndAppendKeepTheMapsOptions();
    void keystrokesInOneBoxMakeOneUndoStep();
    void undoLevelsAreAnOption();
    void undoAndRedoNameTheirStep();
    void saveAsOffersTheDocumentsKind_data();
    void saveAsOffersTheDocumentsKind();
    void lookingAtTheWorldspawnChangesNothing_data();
    void lookingAtTheWorldspawnChangesNothing();
    void movingTheCaretByKeyKeepsItInView_data();
    void movingTheCaretByKeyKeepsItInView();
};

// Takes the window through a medium, a large and a small size and checks the same relations at
// each one. The checks are relations between widths, not fixed pixel counts, so they hold for any
// font or style.
void TestWindowHabits::paneSheetAndGridFillTheirSpace()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    f.Frame().resize(1200, 700);
    ClickTreeEntity(f, 4);
    CRightPane* pPane = f.Frame().GetRightPane();
    CFieldsPage* pFields = PaneFields(f);
    QVERIFY(pFields);
    CFieldGrid* pList = pFields->GetGrid();
    for (const QSize size : {QSize(1200, 700), QSize(1600, 1000), QSize(900, 600)})
    {
        // A resize only schedules part of the layout work, so the events must be processed before
        // any width is read.
        f.Frame().resize(size);
        QApplication::processEvents();
        // The sheet takes the pane whole, whatever its size, scrolling only
        // where the pane is smaller than its pages can be...
        QCOMPARE(pPane->GetSheet()->size(), pPane->viewport()->size().expandedTo(pPane->GetSheet()->minimumSizeHint()));
        // ...and the grid's columns share its width: key and comment as
        // wide as they need (within a third each), the value the rest, so
        // the comment column is in sight.
        const int nWidth = pList->viewport()->width();
        // The sum must be exact: one pixel less leaves a gap at the right, one more brings up a
        // horizontal scroll bar.
        QCOMPARE(pList->GetColumnWidth(0) + pList->GetColumnWidth(1) + pList->GetColumnWidth(2), nWidth);
        QVERIFY(pList->GetColumnWidth(0) >= pList->GetContentWidth(0));
        // The key column may take a third of the grid, but the minimum width wins in a narrow one.
        // With a viewport of 600 the limit is 200, unless MIN_COLUMN_WIDTH is larger than that.
        QVERIFY(pList->GetColumnWidth(0) <= qMax(CFieldGrid::MIN_COLUMN_WIDTH, nWidth / 3));
        QVERIFY(pList->GetColumnWidth(1) > pList->GetColumnWidth(2));
        // The section position is counted from the left edge of the viewport, scrolling included,
        // so this proves that the right edge of the comment column can be seen without scrolling.
        QVERIFY(pList->horizontalHeader()->sectionViewportPosition(2) + pList->GetColumnWidth(2) <= nWidth);
    }
    // A pane narrower than the sheet can be scrolls instead of cutting it.
    f.Frame().GetSplitter()->setSizes({f.Frame().width() - 120, 120});
    QApplication::processEvents();
    // The pane was given only 120 pixels. The sheet must keep its minimum width there and not be
    // squeezed to fit.
    QVERIFY(pPane->GetSheet()->width() >= pPane->GetSheet()->minimumSizeHint().width());
}

// Builds a fresh dialog for a small and a large font and compares real widths with size hints. The
// font is set before the dialog is shown, so its first layout already has to deal with it.
void TestWindowHabits::addEntityDialogFollowsTheFont()
{
    CAppFixture f;
    f.Start();
    for (const int nPoint : {9, 16})
    {
        CAddEntityDlg dlg(&f.Frame());
        QFont font = dlg.font();
        font.setPointSize(nPoint);
        dlg.setFont(font);
        dlg.show();
        QApplication::processEvents();
        VerifyTextsWhole(&dlg);
        QVERIFY(dlg.GetOkButton()->width() >= dlg.GetOkButton()->sizeHint().width());
        // It may be made wider, and the name boxes widen with it.
        const int nBox = dlg.GetNetnameEdit()->width();
        // Of the 200 added pixels the name box must take at least 150, which leaves some room for
        // margins and for other columns to grow. A dialog of fixed width would fail here.
        dlg.resize(dlg.width() + 200, dlg.height());
        QApplication::processEvents();
        QVERIFY(dlg.GetNetnameEdit()->width() >= nBox + 150);
        QCOMPARE(dlg.GetClassnameBox()->width(), dlg.GetNetnameEdit()->width());
        VerifyTextsWhole(&dlg);
    }
}

// Runs the program three times on the same settings: the first run arranges the window, the second
// must find that arrangement again, and the third meets two damaged entries. Each Stop comes
// before the next Start, so the layout has to pass through the stored settings.
void TestWindowHabits::windowLayoutIsRestoredAtStart()
{
    CAppFixture f;
    // Cleared before the first start, so that a layout left by an earlier test cannot decide how
    // the window begins.
    CAppFixture::ClearSettings();
    f.Start();
    CMainFrame& frame = f.Frame();
    frame.resize(1010, 690);
    QApplication::processEvents();
    // The second part gets what is left after 333 and the handle, so the sizes add up and the
    // splitter has no reason to scale them. In a splitter 1000 wide with a handle of 5, that is
    // 662.
    frame.GetSplitter()->setSizes({333, frame.GetSplitter()->width() - 333 - frame.GetSplitter()->handleWidth()});
    frame.GetToolBar(CMainFrame::TOOLBAR_OPTIONS)->hide();
    frame.GetAnalysisPanels()->GetProblemsDock()->show();
    // Read back from the splitter and not taken from the numbers above, because minimum sizes may
    // have made it adjust them.
    const QList<int> aSizes = frame.GetSplitter()->sizes();
    f.Stop();

    f.Start();
    QApplication::processEvents();
    CMainFrame& again = f.Frame();
    QCOMPARE(again.size(), QSize(1010, 690));
    QCOMPARE(again.GetSplitter()->sizes(), aSizes);
    QVERIFY(again.GetToolBar(CMainFrame::TOOLBAR_OPTIONS)->isHidden());
    // The file toolbar and the graph dock were left alone in the first run. Checking them too
    // shows that each part's own state came back, not one state for all.
    QVERIFY(!again.GetToolBar(CMainFrame::TOOLBAR_FILE)->isHidden());
    QVERIFY(!again.GetAnalysisPanels()->GetProblemsDock()->isHidden());
    QVERIFY(again.GetAnalysisPanels()->GetGraphDock()->isHidden());

    // Stored data that does not read back leaves that part's first-run
    // layout: a size from another scale or screen keeps the docks and toolbars.
    f.Stop();
    {
        // The same organisation and application names as the program's, so this opens the store it
        // reads. The inner block destroys the settings object, which writes the values out before
        // the next start. Doing it between Stop and Start keeps a running program from overwriting
        // them.
        QSettings settings(QLatin1String(CTavikApp::kOrganisation), QLatin1String(CTavikApp::kApplication));
        settings.setValue(QStringLiteral("Window/Geometry"), QByteArray("garbage"));
        settings.setValue(QStringLiteral("Window/Splitter"), QByteArray("garbage"));
    }
    f.Start();
    QApplication::processEvents();
    // With unreadable geometry the size must be the one a first run computes from the free area of
    // the screen, so the expected value is computed from the same screen.
    QCOMPARE(f.Frame().size(), CMainFrame::FirstGeometry(f.Frame().screen()->availableGeometry()).size());
    // Entry 1 is the right part of the splitter, which is 600 wide in the first-run layout and not
    // the width stored earlier.
    QCOMPARE(f.Frame().GetSplitter()->sizes().at(1), 600);
    // Toolbars and docks are not covered by the two damaged entries, so the arrangement made in
    // the first run must still be there.
    QVERIFY(f.Frame().GetToolBar(CMainFrame::TOOLBAR_OPTIONS)->isHidden());
    QVERIFY(!f.Frame().GetAnalysisPanels()->GetProblemsDock()->isHidden());
    QVERIFY(f.Frame().GetAnalysisPanels()->GetGraphDock()->isHidden());
}

// Opens frames for entities directly through the tree's frame list, compares their positions, then
// follows one changed size through a reopened frame and through a restart.
void TestWindowHabits::framesCascadeAndRememberTheirSize()
{
    CAppFixture f;
    CAppFixture::ClearSettings();
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    CTavikView* pTree = Tree(f);
    const CEntityList* pList = &f.Doc().GetEntityList();
    pTree->GetFrames().OpenPropertyFrame(pList, 6, GetSheetKind("light"));
    pTree->GetFrames().OpenPropertyFrame(pList, 7, GetSheetKind("light"));
    pTree->GetFrames().OpenPropertyFrame(pList, 1, GetSheetKind("info_player_start"));
    // These are QPointers because a closed frame is deleted: the pointer turns null by itself, and
    // the wait further down relies on that.
    QPointer<CPropFrame> apFrames[] = {pTree->GetFrames().GetOpenFrame(6), pTree->GetFrames().GetOpenFrame(7),
                                       pTree->GetFrames().GetOpenFrame(1)};
    for (CPropFrame* pFrame : apFrames)
        QVERIFY(pFrame && pFrame->isVisible());
    // Each one a step below and right of the one before, none on another.
    const QPoint ptStep = apFrames[1]->pos() - apFrames[0]->pos();
    // The step must go right and down by the same amount. The next line then asks for the very
    // same step from the second frame to the third, though the third holds another kind of sheet.
    QVERIFY(ptStep.x() > 0 && ptStep.x() == ptStep.y());
    QCOMPARE(apFrames[2]->pos() - apFrames[1]->pos(), ptStep);

    // A frame made larger opens at that size next time, this run and the next.
    const QSize size = apFrames[1]->size() + QSize(180, 90);
    apFrames[1]->resize(size);
    QApplication::processEvents();
    // The sheet fills the frame without a margin, so both have the same size after the resize.
    QCOMPARE(apFrames[1]->GetSheet()->size(), size);
    apFrames[1]->close();
    // Closing does not delete the frame at once but in a later turn of the event loop, so the test
    // waits for the pointer to become null.
    QTRY_VERIFY(!apFrames[1]);
    // Entity 8 has not been opened before. Getting the enlarged size shows that it is remembered
    // for the kind of sheet and not for the entity.
    pTree->GetFrames().OpenPropertyFrame(pList, 8, GetSheetKind("light"));
    QCOMPARE(pTree->GetFrames().GetOpenFrame(8)->size(), size);
    // Another kind of sheet keeps its own size.
    pTree->GetFrames().OpenPropertyFrame(pList, 0, GetSheetKind("worldspawn"));
    QVERIFY(pTree->GetFrames().GetOpenFrame(0)->size() != size);
    f.Stop();

    // The second run opens a file of another name and does not clear the settings, so the size can
    // only come from the stored settings and not from anything tied to the first map.
    f.Start(CopyMap(f, QStringLiteral("again.map")));
    Tree(f)->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 6, GetSheetKind("light"));
    QCOMPARE(Tree(f)->GetFrames().GetOpenFrame(6)->size(), size);
}

void TestWindowHabits::titlesNameTheFileAndTheEntity()
{
    CAppFixture f;
    // In a Qt window title "[*]" is the placeholder for the modified marker, and a literal one has
    // to be escaped. A file name that contains it shows whether that was done: unescaped, the
    // three characters would vanish from the title or turn into a star.
    const QString strMap = CopyMap(f, QStringLiteral("base [*] one.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    CMainFrame& frame = f.Frame();
    // Read from the window handle because that is the text after Qt has dealt with the
    // placeholder. The widget's own windowTitle() would still hold the raw form.
    QCOMPARE(frame.windowHandle()->title(), QStringLiteral("base [*] one.map \u2014 Tavik"));
    QVERIFY(!frame.isWindowModified());

    // A change shows the modified marker at once; undoing it takes it away.
    ClickTreeEntity(f, 0);
    auto* pWorld = qobject_cast<CWorldSpawnPage*>(frame.GetRightPane()->GetSheet()->GetActivePage());
    QVERIFY(pWorld);
    pWorld->GetMessageEdit()->setFocus();
    // A single keystroke is enough, since the box stores each change in the document as it is
    // typed.
    QTest::keyClick(pWorld->GetMessageEdit(), Qt::Key_X);
    QVERIFY(frame.isWindowModified());
    QCOMPARE(frame.windowHandle()->title(), QStringLiteral("base [*] one.map* \u2014 Tavik"));
    QVERIFY(Trigger(frame.GetActions().m_pUndo));
    QApplication::processEvents();
    QVERIFY(!frame.isWindowModified());

    // A frame is titled with its kind and its entity, and follows a rename.
    Tree(f)->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 4, GetSheetKind("info_tfgoal"));
    CPropFrame* pGoal = Tree(f)->GetFrames().GetOpenFrame(4);
    QCOMPARE(pGoal->windowTitle(), QStringLiteral("Goal Properties \u2014 re-supply_pack"));
    Tree(f)->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 6, GetSheetKind("light"));
    // Entity 6 has no netname, so the title falls back to its classname.
    QCOMPARE(Tree(f)->GetFrames().GetOpenFrame(6)->windowTitle(),
             QStringLiteral("Quake Trigger Properties \u2014 light"));
    // The field is changed in the document and not through the frame, so the open frame must hear
    // of the change by itself.
    tavik_test::SetFieldValue(f.Doc(), 4, "netname", "capture point");
    QCOMPARE(pGoal->windowTitle(), QStringLiteral("Goal Properties \u2014 capture point"));
}

// Writes a small icon theme to a temporary directory and makes it the current one. Names found in
// it must win, and names it lacks must fall back to the built-in image. Each probe icon is one
// flat colour, so a single pixel tells which image was used.
void TestWindowHabits::iconsComeFromTheThemeFirst()
{
    // A theme of two icons: a standard name and one of the program's own.
    QTemporaryDir dirTheme;
    const QString strTheme = dirTheme.filePath(QStringLiteral("probe"));
    // The path has to match the Directories entry in index.theme below, because Qt looks for icons
    // only in the directories which that file lists.
    QDir().mkpath(strTheme + QStringLiteral("/16x16/actions"));
    QFile index(strTheme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=probe\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    // A failed save leaves only the lambda, not the test, but it still marks the test as failed.
    const auto fnWrite = [&](const char* pszName, QColor colour) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(image.save(strTheme + QStringLiteral("/16x16/actions/%1.png").arg(QLatin1String(pszName))));
    };
    fnWrite("document-open", Qt::red);
    fnWrite("tavik-append", Qt::green);
    // Theme name and search paths are global to the process. They are kept here and put back at
    // the end, so that later tests do not run with the probe theme.
    const QStringList aOldPaths = QIcon::themeSearchPaths();
    const QString strOldTheme = QIcon::themeName();
    // Set before the fixture starts the program, so that the probe theme is already the current
    // one when the window comes up.
    QIcon::setThemeSearchPaths({dirTheme.path()});
    QIcon::setThemeName(QStringLiteral("probe"));

    CAppFixture f;
    f.Start();
    const auto fnColour = [](QAction* pAction) { return pAction->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
    QCOMPARE(fnColour(f.Actions().m_pOpen), QColor(Qt::red));
    QCOMPARE(fnColour(f.Actions().m_pAppend), QColor(Qt::green));
    // What the theme lacks is the program's own image.
    const QImage own(QStringLiteral(":/icons/toolbar/replace.png"));
    // Images of different formats do not compare as equal even when they look the same, so the
    // rendered icon is first brought to the format of the resource image.
    QCOMPARE(f.Actions().m_pReplace->icon().pixmap(16, 16).toImage().convertToFormat(own.format()), own);

    QIcon::setThemeName(strOldTheme);
    QIcon::setThemeSearchPaths(aOldPaths);
}

// Checks the focus at start and again after a document is opened while a box of the pane has the
// keyboard. That second case matters because opening replaces the sheet the box belongs to.
void TestWindowHabits::treeHasTheFocusAfterOpen()
{
    CAppFixture f;
    f.Start();
    QVERIFY(f.m_bActive);
    // The focus arrives with the activation of the window, which may take a moment after the
    // start, so this check retries.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tree(f)));
    // From a box of the pane, Open brings the keyboard back to the top of
    // the new tree.
    const QString strMap = CopyMap(f);
    QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    ClickTreeEntity(f, 0);
    auto* pWorld = qobject_cast<CWorldSpawnPage*>(f.Frame().GetRightPane()->GetSheet()->GetActivePage());
    pWorld->GetWadEdit()->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pWorld->GetWadEdit()));
    QCOMPARE(f.App().OpenDocumentFile(CopyMap(f, QStringLiteral("other.map"))), CTavikApp::OPEN_DONE);
    // No retry here: the tree must already have the focus when OpenDocumentFile returns, or the
    // user's next key would go astray.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tree(f)));
    CNode* pCaret = Tree(f)->GetCaretItem();
    QVERIFY(pCaret);
    QCOMPARE(pCaret, Tree(f)->GetModel()->First());
    // The keys go on from there: Down moves to the next item.
    QTest::keyClick(Tree(f), Qt::Key_Down);
    QVERIFY(Tree(f)->GetCaretItem() != pCaret);
}

void TestWindowHabits::everyTopMenuHasItsMnemonic()
{
    CAppFixture f;
    f.Start();
    QVERIFY(f.m_bActive);
    // Holds the letters in lower case, since Alt with a letter ignores case. Two menus with the
    // same letter would make the shortcut ambiguous, so a repeated one fails the test and names
    // the menu.
    QSet<QChar> aKeys;
    for (QAction* pAction : f.Frame().menuBar()->actions())
    {
        const QString strText = pAction->text();
        const qsizetype nAmp = strText.indexOf(QLatin1Char('&'));
        // The ampersand must be there and have a character after it. In "&Options" it stands at 0,
        // so the letter is the "O" at 1, which is kept as "o".
        QVERIFY2(nAmp >= 0 && nAmp + 1 < strText.size(), qPrintable(strText));
        const QChar ch = strText.at(nAmp + 1).toLower();
        QVERIFY2(!aKeys.contains(ch), qPrintable(strText));
        aKeys.insert(ch);
    }
    // Alt+O opens Options.
    QMenu* pOptions = nullptr;
    for (QAction* pAction : f.Frame().menuBar()->actions())
    {
        // The action's text keeps its ampersand, so the comparison has to include it.
        if (pAction->text() == QStringLiteral("&Options"))
            pOptions = pAction->menu();
    }
    QVERIFY(pOptions);
    // The key is sent to the window and not to the menu bar, as when the focus is elsewhere in the
    // window.
    QTest::keyClick(&f.Frame(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(pOptions->isVisible());
    // An open popup menu holds on to mouse and keyboard, so it is closed before the test ends.
    pOptions->close();
}

void TestWindowHabits::typingOnAGridRowEditsItsValue()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 6);
    CFieldsPage* pFields = PaneFields(f);
    QVERIFY(pFields);
    CFieldGrid* pList = pFields->GetGrid();
    const int nRow = FindRow(pList, QStringLiteral("light"));
    QVERIFY(nRow >= 0);
    // Typing acts on the focused row, so the row is set before the grid receives any key.
    pList->SetFocusedRow(nRow);
    pList->setFocus();

    // A printable character opens the value with that character...
    QTest::keyClick(pList, Qt::Key_4, Qt::NoModifier);
    CFieldEditor* pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QCOMPARE(pEdit->GetColumn(), int(CFieldGrid::VALUE_COLUMN));
    // Exactly "4" means that the first character replaced the old value and was not added to it.
    // The "50" typed next then makes "450".
    QCOMPARE(pEdit->text(), QStringLiteral("4"));
    QTest::keyClicks(pEdit, QStringLiteral("50"));
    // ...and Enter ends it, storing the value and opening no frame.
    QTest::keyClick(pEdit, Qt::Key_Return);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(Entity(f, 6).GetFieldValue("light"), std::string("450"));
    QCOMPARE(Tree(f)->GetFrames().GetOpenFrameCount(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pList));

    // A quote typed that way is refused like any other typed quote.
    QTest::keyClick(pList, Qt::Key_QuoteDbl, Qt::ShiftModifier);
    // Both outcomes are accepted: no editor opens, or one opens without the quote. A quote must
    // never get into a value, because quotes mark the ends of keys and values in the map text.
    if (CFieldEditor* pQuote = pList->GetCellEdit())
    {
        QVERIFY(!pQuote->text().contains(QLatin1Char('"')));
        QTest::keyClick(pQuote, Qt::Key_Escape);
    }
    QCOMPARE(Entity(f, 6).GetFieldValue("light"), std::string("450"));

    // F2 still edits the key; keys with Ctrl stay the window's.
    QTest::keyClick(pList, Qt::Key_F2);
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), int(CFieldGrid::KEY_COLUMN));
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);
    // The value 450 stored above had modified the document. That it is unmodified two lines
    // further on shows that Ctrl+S reached the window's Save and was not taken by the grid as
    // typing.
    QTest::keyClick(pList, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!pList->GetCellEdit());
    QVERIFY(!f.Doc().IsModified());
}

// Walks one row from the key through value and comment, back to the value, and forward again until
// the edit ends: columns 0, 1, 2, 1, 2, then none.
void TestWindowHabits::tabMovesAlongTheRowBeingEdited()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 6);
    CFieldGrid* pList = PaneFields(f)->GetGrid();
    const int nRow = FindRow(pList, QStringLiteral("wait"));
    QVERIFY(nRow >= 0);
    QVERIFY(pList->EditCell(nRow, CFieldGrid::KEY_COLUMN));

    // Gives the column being edited, or -1 when no editor is open. The editor is asked for afresh
    // at every step, because moving to another cell may replace it and leave an old pointer
    // dangling.
    const auto fnColumn = [&] { return pList->GetCellEdit() ? pList->GetCellEdit()->GetColumn() : -1; };
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
    QCOMPARE(fnColumn(), 1);
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("7"));
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
    QCOMPARE(fnColumn(), 2);
    QCOMPARE(pList->GetCellEdit()->GetRow(), nRow);
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("seconds"));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still set, so both are
    // sent.
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(fnColumn(), 1);
    QCOMPARE(pList->GetCellEdit()->GetRow(), nRow);
    // Every cell left on the way was stored; the row is still the same one.
    const CField* pWait = Entity(f, 6).LookupField("wait");
    QVERIFY(pWait);
    QCOMPARE(pWait->m_strValue, std::string("7"));
    QCOMPARE(pWait->m_strComment, std::string("seconds"));
    // Tab past the last cell ends the edit, keeping the focus in the grid.
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
    QCOMPARE(fnColumn(), 2);
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Tab);
    QCOMPARE(fnColumn(), -1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pList));
}

void TestWindowHabits::shiftTabFromTheGridGoesBackToTheTree()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 6);
    CFieldGrid* pGrid = PaneFields(f)->GetGrid();
    // The focus is given with the reason a mouse click has, because widgets may treat a focus that
    // came by Tab differently.
    pGrid->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pGrid));
    pGrid->SetFocusedRow(1);
    // Tab is no step from cell to cell: the grid is left at once, its row kept.
    QTest::keyClick(pGrid, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != pGrid);
    QCOMPARE(pGrid->GetFocusedRow(), 1);
    // On through the sheet, never out of the pane but to the tree.
    CRightPane* pPane = f.Frame().GetRightPane();
    QWidget* pTree = Tree(f);
    // The loop ends at the tree or after ten steps, so a focus chain that circles inside the pane
    // fails the test and does not hang it. Each widget passed on the way must lie in the pane, and
    // having no focus at all fails too.
    for (int i = 0; i < 10 && QApplication::focusWidget() != pTree; ++i)
    {
        QVERIFY(QApplication::focusWidget() && pPane->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::focusWidget(), pTree);
    // The frame's own idea of the active view has to follow the keyboard.
    QCOMPARE(f.Frame().GetActiveView(), pTree);
    QVERIFY(!f.Doc().IsModified());
}

// Covers three cases of Escape: in a plain box of a frame it closes the frame, in a cell editor it
// ends only the edit so that a second press is needed for the frame, and in the help window it
// hides the window.
void TestWindowHabits::escapeClosesAFrameAndTheHelp()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    Tree(f)->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 0, GetSheetKind("worldspawn"));
    QPointer<CPropFrame> pFrame = Tree(f)->GetFrames().GetOpenFrame(0);
    QVERIFY(pFrame);
    ACTIVATE(pFrame.data());
    auto* pWorld = qobject_cast<CWorldSpawnPage*>(pFrame->GetSheet()->GetActivePage());
    QVERIFY(pWorld);
    pWorld->GetWadEdit()->setFocus();
    // Puts the cursor at the end without selecting, so the "2" is added to the old text. After
    // Escape the stored value ends in "b.wad2": closing the frame keeps what was typed.
    pWorld->GetWadEdit()->end(false);
    QTest::keyClicks(pWorld->GetWadEdit(), QStringLiteral("2"));
    QTest::keyClick(pWorld->GetWadEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!pFrame);
    QCOMPARE(Tree(f)->GetFrames().GetOpenFrameCount(), 0);
    QCOMPARE(Entity(f, 0).GetFieldValue("wad"), std::string("/home/me/games/qoole/wads/b.wad2"));

    // Escape in a cell editor of a frame only ends the edit.
    Tree(f)->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 6, GetSheetKind("light"));
    pFrame = Tree(f)->GetFrames().GetOpenFrame(6);
    ACTIVATE(pFrame.data());
    auto* pFields = qobject_cast<CFieldsPage*>(pFrame->GetSheet()->GetActivePage());
    QVERIFY(pFields && pFields->GetGrid()->EditCell(0, 1));
    QTest::keyClick(pFields->GetGrid()->GetCellEdit(), Qt::Key_Escape);
    QVERIFY(pFrame);
    QVERIFY(!pFields->GetGrid()->GetCellEdit());
    // Sent to the grid now that its editor is gone, so this press is the one that closes the
    // frame.
    QTest::keyClick(pFields->GetGrid(), Qt::Key_Escape);
    QTRY_VERIFY(!pFrame);

    QVERIFY(Trigger(f.Frame().GetActions().m_pHelpTopics));
    CHelpWindow* pHelp = f.Frame().GetHelpWindow();
    QVERIFY(pHelp && pHelp->isVisible());
    ACTIVATE(pHelp);
    QTest::keyClick(pHelp->GetBrowser(), Qt::Key_Escape);
    // The help window is only hidden and not deleted, as the plain pointer is still read here
    // after the close.
    QTRY_VERIFY(!pHelp->isVisible());
}

void TestWindowHabits::duplicateKeyRefusalIsShownAndClears()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 6);
    CFieldGrid* pList = PaneFields(f)->GetGrid();
    const int nRow = FindRow(pList, QStringLiteral("wait"));
    QVERIFY(pList->EditCell(nRow, CFieldGrid::KEY_COLUMN));
    // Entity 6 already has a field "light", so renaming "wait" to it would give the entity the
    // same key twice.
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("light"));
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Return);
    // Refused, said why, and the key editor open again on the same row.
    QCOMPARE(f.Frame().statusBar()->currentMessage(), CInputFilter::DuplicateKeyText());
    QVERIFY(pList->GetCellEdit());
    QCOMPARE(pList->GetCellEdit()->GetColumn(), int(CFieldGrid::KEY_COLUMN));
    // Escape drops the refused text, and the row must show its old key again.
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Escape);
    QCOMPARE(pList->GetItemText(nRow, 0), QStringLiteral("wait"));
    // The refusal is news for a moment only; a command's prompt is not.
    QTRY_COMPARE_WITH_TIMEOUT(f.Frame().statusBar()->currentMessage(), QString(), CMainFrame::kRefusalTimeout + 3000);
    // A command's prompt is put into the status bar the way a menu does it, by a status tip event.
    // The wait is longer than the refusal's time-out, so a timer that cleared any message whatever
    // would be caught.
    QStatusTipEvent tip(f.Actions().m_pSave->statusTip());
    QApplication::sendEvent(&f.Frame(), &tip);
    QTest::qWait(CMainFrame::kRefusalTimeout + 300);
    QCOMPARE(f.Frame().statusBar()->currentMessage(), f.Actions().m_pSave->statusTip());
}

void TestWindowHabits::newEntityStandsAtTheSelectedOrigin()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    // Takes the place of running the dialog: it fills in the classname and accepts at once, so no
    // modal window stops the test.
    Tree(f)->SetDialogRunner([](CAddEntityDlg& dlg) {
        dlg.m_strClassname = "info_null";
        return int(QDialog::Accepted);
    });
    // Selects an entity, presses Insert in the tree and returns the last entity of the list, which
    // is where a new one is added. The return type is spelled out because the lambda would
    // otherwise return a copy.
    const auto fnNew = [&](int nSelected) -> const CEntity& {
        ClickTreeEntity(f, nSelected);
        Tree(f)->setFocus();
        QTest::keyClick(Tree(f), Qt::Key_Insert);
        return Entity(f, static_cast<int>(f.Doc().GetEntityList().GetCount()) - 1);
    };
    const CEntity& atLight = fnNew(6);
    QCOMPARE(atLight.GetClassname(), std::string("info_null"));
    QCOMPARE(atLight.GetFieldValue("origin"), Entity(f, 6).GetFieldValue("origin"));
    // The "-0" must survive, so the origin is carried over as text. Reading it as numbers and
    // writing it again could lose the sign.
    QCOMPARE(atLight.GetFieldValue("origin"), std::string("-0 -1056 288"));
    // The worldspawn has no origin: the new entity gets none either.
    const CEntity& atWorld = fnNew(0);
    QVERIFY(!atWorld.HasField("origin"));
}

void TestWindowHabits::fileThatIsNoMapIsRefusedAndTheDocumentKept()
{
    CAppFixture f;
    const QString strMap = CopyMap(f);
    f.Start(strMap);
    ClickTreeEntity(f, 6);
    const std::size_t nCount = f.Doc().GetEntityList().GetCount();
    // The name ends in .map, so only the content can give the file away.
    const QString strJunk = f.WriteFile(QStringLiteral("picture.map"),
                                        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR") + std::string(400, '\0'));
    QCOMPARE(f.App().OpenDocumentFile(strJunk), CTavikApp::OPEN_FAILED);
    const std::vector<CAppFixture::CPrompt> aMessages = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    // The count is checked first, because the next check reads element 0.
    QCOMPARE(aMessages.size(), std::size_t(1));
    QCOMPARE(aMessages[0].m_strText,
             QStringLiteral("Unable to open %1: it does not look like a map or entity file").arg(strJunk));
    // Nothing of the open document was let go: file, entities, pane, recent list.
    QCOMPARE(FromStdPath(f.Doc().GetPathName()), strMap);
    QCOMPARE(f.Doc().GetEntityList().GetCount(), nCount);
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 6);
    QCOMPARE(f.App().GetRecentFileList(KIND_MAP)->GetAt(0), strMap);
    QCOMPARE(f.Frame().windowHandle()->title(), QStringLiteral("map.map \u2014 Tavik"));
}

void TestWindowHabits::labelEditWithoutAChangeChangesNothing()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    const std::size_t nSteps = f.Doc().GetUndoStore().GetUndoCount();
    // Renames through the tree as a user does: F2, perhaps some text, then Enter. An empty
    // strTyped leaves the label as it stands and only confirms it. The label editor is found as
    // the widget that has the focus.
    const auto fnEdit = [&](int nIndex, const QString& strTyped) {
        ClickTreeEntity(f, nIndex);
        Tree(f)->setFocus();
        QTest::keyClick(Tree(f), Qt::Key_F2);
        QTRY_VERIFY(Tree(f)->IsEditingLabel());
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        if (!strTyped.isEmpty())
        {
            pEdit->selectAll();
            QTest::keyClicks(pEdit, strTyped);
        }
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!Tree(f)->IsEditingLabel());
    };
    // F2 and Enter on a light without a netname, and on a named goal.
    fnEdit(6, QString());
    // A light without a netname still shows some label in the tree. Confirming that label must not
    // store it as a name.
    QVERIFY(!Entity(f, 6).HasField("netname"));
    fnEdit(4, QString());
    QCOMPARE(Entity(f, 4).GetFieldValue("netname"), std::string("re-supply_pack"));
    QVERIFY(!f.Doc().IsModified());
    // The step count is compared as well as the flag, since an edit that stored the same value
    // again could still leave a useless undo step.
    QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nSteps);
    // A real rename still is one.
    fnEdit(6, QStringLiteral("lamp"));
    QCOMPARE(Entity(f, 6).GetFieldValue("netname"), std::string("lamp"));
    QVERIFY(f.Doc().IsModified());
    QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nSteps + 1);
}

// Works on a compiled map, where an entity with brushes cannot be deleted. Counting the prompts by
// type shows that the refusal comes before the question.
void TestWindowHabits::refusedDeleteAsksNothingAndChangesNothing()
{
    CAppFixture f;
    const QString strBsp =
        f.WriteFile(QStringLiteral("base1.bsp"), CAppFixture::ReadFileBytes(CAppFixture::Fixture("base1-test.bsp")));
    f.Start(strBsp);
    QVERIFY(f.m_bActive);
    // Switched on so that the question would appear if the command got that far. With it off, the
    // count of zero below would prove nothing.
    Confirmations().m_bConfirmOnDeletion = true;
    const std::size_t nSteps = f.Doc().GetUndoStore().GetUndoCount();
    // Makes sure that the chosen entity really has brushes, on which the refusal depends.
    QVERIFY(Entity(f, 30).m_bHasBrushes);
    ClickTreeEntity(f, 30);
    Tree(f)->setFocus();
    QTest::keyClick(Tree(f), Qt::Key_Delete);
    // The refusal is told at once; whether to delete is never asked.
    QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(0));
    const std::vector<CAppFixture::CPrompt> aMessages = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
    QCOMPARE(aMessages.size(), std::size_t(1));
    QVERIFY(aMessages[0].m_strText.startsWith(QStringLiteral("You cannot delete Entities")));
    QVERIFY(!Entity(f, 30).m_bDeleted);
    QVERIFY(!f.Doc().IsModified());
    QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nSteps);
    QVERIFY(!f.Frame().isWindowModified());
}

void TestWindowHabits::pasteAndAppendKeepTheMapsOptions()
{
    CAppFixture f;
    const QString strMap =
        f.WriteFile(QStringLiteral("plain.map"), CAppFixture::ReadFileBytes(CAppFixture::Fixture("light_general.map")));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    // The map must begin with long names in use, or the later checks for an unchanged option would
    // say nothing.
    QVERIFY(!WriterOptions().m_bUseAbbreviations);
    const std::size_t nCount = f.Doc().GetEntityList().GetCount();

    // Short names pasted are read as the long ones, and the map stays
    // written in long names.
    QGuiApplication::clipboard()->setText(QStringLiteral("{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n}\n"));
    Tree(f)->setFocus();
    // The Paste action follows the clipboard through events, so its state may lag a little behind
    // the line above.
    QTRY_VERIFY(f.Actions().m_pPaste->isEnabled());
    QTest::keyClick(Tree(f), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Doc().GetEntityList().GetCount(), nCount + 1);
    QCOMPARE(Entity(f, static_cast<int>(nCount)).GetClassname(), std::string("info_tfgoal"));
    QCOMPARE(Entity(f, static_cast<int>(nCount)).GetFieldValue("goal_activation"), std::string("1"));
    QVERIFY(!WriterOptions().m_bUseAbbreviations);
    QVERIFY(!f.Actions().m_pUseAbbreviations->isChecked());

    // So do the entities of a file that uses them, appended.
    f.AnswerDialog(CAppFixture::Fixture(QStringLiteral("tf/2v2.ent")));
    QVERIFY(Trigger(f.Frame().GetActions().m_pAppend));
    QVERIFY(f.Doc().GetEntityList().GetCount() > nCount + 1);
    QVERIFY(!WriterOptions().m_bUseAbbreviations);
    QVERIFY(Trigger(f.Frame().GetActions().m_pSave));
    // Read from the disk after the save, so this checks what the writer put out and not only the
    // option.
    const std::string strSaved = CAppFixture::ReadFileBytes(strMap);
    QVERIFY(strSaved.find("\"goal_activation\" \"1\"") != std::string::npos);
    QVERIFY(strSaved.find("\"g_a\"") == std::string::npos);

    // Opening that file sets them, as it always did.
    QCOMPARE(f.App().OpenDocumentFile(CAppFixture::Fixture(QStringLiteral("tf/2v2.ent"))), CTavikApp::OPEN_DONE);
    // The same file that left the option alone when appended switches it on when opened, because
    // now it is the document itself.
    QVERIFY(WriterOptions().m_bUseAbbreviations);
}

void TestWindowHabits::keystrokesInOneBoxMakeOneUndoStep()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 0);
    auto* pWorld = qobject_cast<CWorldSpawnPage*>(f.Frame().GetRightPane()->GetSheet()->GetActivePage());
    QVERIFY(pWorld);
    const auto fnSteps = [&] { return f.Doc().GetUndoStore().GetUndoCount(); };
    const std::size_t nStart = fnSteps();
    // Kept as copies before the first edit, to compare with once everything is undone.
    const std::string strWad = Entity(f, 0).GetFieldValue("wad");
    const std::string strMessage = Entity(f, 0).GetFieldValue("message");

    // "150" typed into one box: every keystroke stored, one step.
    QLineEdit* pMessage = pWorld->GetMessageEdit();
    pMessage->setFocus();
    // Everything is selected so that "150" replaces the old message and is not added to it.
    pMessage->selectAll();
    QTest::keyClicks(pMessage, QStringLiteral("150"));
    QCOMPARE(Entity(f, 0).GetFieldValue("message"), std::string("150"));
    QCOMPARE(fnSteps(), nStart + 1);
    // Another box is another step, and so is coming back to the first.
    pWorld->GetWadEdit()->setFocus();
    pWorld->GetWadEdit()->end(false);
    QTest::keyClicks(pWorld->GetWadEdit(), QStringLiteral("xy"));
    QCOMPARE(fnSteps(), nStart + 2);
    pMessage->setFocus();
    pMessage->end(false);
    // The box now holds "1500". The steps so far are the message, the wad and the message again,
    // which is why the count stands at three.
    QTest::keyClicks(pMessage, QStringLiteral("0"));
    QCOMPARE(fnSteps(), nStart + 3);

    // Undo takes back a box's keystrokes at once.
    QVERIFY(Trigger(f.Frame().GetActions().m_pUndo));
    QCOMPARE(Entity(f, 0).GetFieldValue("message"), std::string("150"));
    QVERIFY(Trigger(f.Frame().GetActions().m_pUndo));
    QCOMPARE(Entity(f, 0).GetFieldValue("wad"), strWad);
    QVERIFY(Trigger(f.Frame().GetActions().m_pUndo));
    QCOMPARE(Entity(f, 0).GetFieldValue("message"), strMessage);
    // With all three steps undone the document is back at its opened state, and the modified flag
    // must say so.
    QVERIFY(!f.Doc().IsModified());
}

void TestWindowHabits::undoAndRedoNameTheirStep()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QAction* pUndo = f.Frame().GetActions().m_pUndo;
    QAction* pRedo = f.Frame().GetActions().m_pRedo;
    // The part after the tab is what a menu shows in its shortcut column. With nothing to undo,
    // the text names no step.
    QCOMPARE(pUndo->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QVERIFY(!pUndo->isEnabled());
    f.Doc().Rename(6, "lamp", {});
    // Rename is called on the document itself, so the action must take its new text from the
    // document's change and not from a menu being opened.
    QCOMPARE(pUndo->text(), QStringLiteral("&Undo Rename\tCtrl+Z"));
    // The tool tip has neither the ampersand nor the shortcut, both of which only make sense in a
    // menu.
    QCOMPARE(pUndo->toolTip(), QStringLiteral("Undo Rename"));
    QVERIFY(pUndo->isEnabled());
    // Through the menu as the user does it: the step moves to Redo.
    QVERIFY(Trigger(pUndo));
    QCOMPARE(pRedo->text(), QStringLiteral("&Redo Rename\tCtrl+Y"));
    QCOMPARE(pRedo->toolTip(), QStringLiteral("Redo Rename"));
    QCOMPARE(pUndo->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QVERIFY(Trigger(pRedo));
    QCOMPARE(pUndo->text(), QStringLiteral("&Undo Rename\tCtrl+Z"));
    QCOMPARE(pRedo->text(), QStringLiteral("&Redo\tCtrl+Y"));
}

void TestWindowHabits::undoLevelsAreAnOption()
{
    CAppFixture f;
    // Without stored settings the limit is the built-in 100, which the check below expects.
    CAppFixture::ClearSettings();
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    QCOMPARE(f.Doc().GetUndoLevels(), 100);
    // Options > Undo Levels asks for the number.
    QTimer::singleShot(0, [] {
        // The dialog is modal, so Trigger does not return until it closes. This timer is set
        // beforehand and fires inside the dialog's own event loop, where it enters the number and
        // accepts.
        QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
        auto* pDialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        pDialog->setIntValue(12);
        pDialog->accept();
    });
    QVERIFY(Trigger(f.Frame().GetActions().m_pUndoLevels));
    QCOMPARE(f.Doc().GetUndoLevels(), 12);
    // Twelve changes can now be undone, one by one.
    for (int i = 0; i < 14; ++i)
        f.Doc().Rename(6, "lamp" + std::to_string(i), {});
    int nUndone = 0;
    // Fourteen renames, lamp0 to lamp13, with a limit of 12 drop the two oldest steps. Twelve
    // undos then lead from lamp13 back to lamp1, the state before the oldest step that was kept.
    while (f.Doc().CanUndo())
    {
        f.Doc().OnEditUndo();
        ++nUndone;
    }
    QCOMPARE(nUndone, 12);
    QCOMPARE(Entity(f, 6).GetFieldValue("netname"), std::string("lamp1"));
    // The number holds at the next start.
    f.Doc().SetModifiedFlag(false);
    f.Stop();
    f.Start();
    // The second run opens no map, so the number comes from the program's settings and not from
    // the document.
    QCOMPARE(f.Doc().GetUndoLevels(), 12);
}

void TestWindowHabits::saveAsOffersTheDocumentsKind_data()
{
    QTest::addColumn<QString>("strFixture");
    QTest::addColumn<int>("nFilter");
    QTest::addColumn<QString>("strSaved");
    // Each row gives the source file, the filter the dialog should open with, and the name the
    // saved file should get. Filter 2 stands for .bsp in one row and .ent in the next, so its
    // meaning depends on the kind of document.
    QTest::newRow("compiled map") << "q1_cube.bsp" << 2 << "copy.bsp";
    QTest::newRow("entity file") << "tf/arena.ent" << 2 << "copy.ent";
    QTest::newRow("text map") << "light_general.map" << 1 << "copy.map";
}

void TestWindowHabits::saveAsOffersTheDocumentsKind()
{
    QFETCH(QString, strFixture);
    QFETCH(int, nFilter);
    QFETCH(QString, strSaved);
    CAppFixture f;
    // Only the last part of the fixture's name is used for the copy: "tf/arena.ent" becomes
    // "arena.ent".
    const QString strSource =
        f.WriteFile(QFileInfo(strFixture).fileName(), CAppFixture::ReadFileBytes(CAppFixture::Fixture(strFixture)));
    f.Start(strSource);
    // The user takes what is offered: a name without extension and the
    // filter the dialog opened with.
    f.AnswerDialog(f.FilePath(QStringLiteral("copy")), nFilter);
    QVERIFY(Trigger(f.Frame().GetActions().m_pSaveAs));
    const std::vector<CAppFixture::CPrompt> aSave = f.PromptsOf(CQtDocHost::PROMPT_SAVE);
    QCOMPARE(aSave.size(), std::size_t(1));
    // This is the filter in the program's own request to the dialog, not the one given in the
    // answer above.
    QCOMPARE(aSave[0].m_request.m_nFilter, nFilter);
    // The answer was "copy" without an extension, so the program has to add the one that belongs
    // to the chosen filter.
    QCOMPARE(FromStdPath(f.Doc().GetPathName()), f.FilePath(strSaved));
    QVERIFY(QFileInfo::exists(f.FilePath(strSaved)));
}

void TestWindowHabits::lookingAtTheWorldspawnChangesNothing_data()
{
    // The number picks the case of the switch in the test, and the row's name says what the user
    // does there.
    QTest::addColumn<int>("nWay");
    QTest::newRow("its Fields tab") << 0;
    QTest::newRow("F12, then Esc in Save As") << 1;
    QTest::newRow("Enter, then Esc in its frame") << 2;
    QTest::newRow("No to Delete") << 3;
}

// Saves the map, looks at the worldspawn in one of four ways, saves again and compares both files
// byte for byte. In between, it also checks the flag, the title, the undo and redo counts and the
// worldspawn's fields, so a silent change shows up close to its cause.
void TestWindowHabits::lookingAtTheWorldspawnChangesNothing()
{
    QFETCH(int, nWay);
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    CMainFrame& frame = f.Frame();
    // What a save writes before the worldspawn was looked at.
    f.AnswerDialog(f.FilePath(QStringLiteral("before.map")), 1);
    QVERIFY(Trigger(frame.GetActions().m_pSaveAs));
    const std::string strBytes = CAppFixture::ReadFileBytes(f.FilePath(QStringLiteral("before.map")));
    QVERIFY(!strBytes.empty());
    // Taken after the first Save As, so it already names before.map, which is now the document's
    // file.
    const QString strTitle = frame.windowHandle()->title();
    QVERIFY(!Entity(f, 0).HasField("worldtype"));
    const std::size_t nFields = Entity(f, 0).GetFieldCount();

    // An undone rename leaves a step to redo, which looking must keep.
    ClickTreeEntity(f, 6);
    Tree(f)->setFocus();
    QTest::keyClick(Tree(f), Qt::Key_F2);
    QTRY_VERIFY(Tree(f)->IsEditingLabel());
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(pEdit);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, QStringLiteral("lamp"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTRY_VERIFY(!Tree(f)->IsEditingLabel());
    // Renaming and undoing leaves the document unmodified with one step to redo. Any new edit
    // would discard that step, so the redo count also betrays a change that was later taken back.
    QVERIFY(Trigger(frame.GetActions().m_pUndo));
    QApplication::processEvents();
    QVERIFY(!f.Doc().IsModified());
    const std::size_t nUndo = f.Doc().GetUndoStore().GetUndoCount();
    const std::size_t nRedo = f.Doc().GetUndoStore().GetRedoCount();
    QCOMPARE(nRedo, std::size_t(1));

    ClickTreeEntity(f, 0);
    Tree(f)->setFocus();
    switch (nWay)
    {
    case 0:
    {
        CPropSheet* pSheet = frame.GetRightPane()->GetSheet();
        QVERIFY(pSheet);
        int nTab = -1;
        for (int i = 0; i < pSheet->count(); ++i)
        {
            if (pSheet->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Fields"))
                nTab = i;
        }
        // The tab must exist and must not be the first one. If it were already in front, the click
        // below would show nothing.
        QVERIFY(nTab > 0);
        // A real click on the middle of the tab, so the tab bar's own handling runs as it does for
        // a user.
        QTest::mouseClick(pSheet->tabBar(), Qt::LeftButton, Qt::NoModifier, pSheet->tabBar()->tabRect(nTab).center());
        QCOMPARE(pSheet->currentIndex(), nTab);
        QVERIFY(qobject_cast<CFieldsPage*>(pSheet->GetActivePage()));
        break;
    }
    case 1:
        // The dialog answered with no name is the dialog closed by Esc.
        QTest::keyClick(Tree(f), Qt::Key_F12);
        // Two prompts in all: the first came from saving before.map above, the second from F12.
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_SAVE).size(), std::size_t(2));
        break;
    case 2:
    {
        QTest::keyClick(Tree(f), Qt::Key_Return);
        QPointer<CPropFrame> pFrame = Tree(f)->GetFrames().GetOpenFrame(0);
        QVERIFY(pFrame);
        ACTIVATE(pFrame.data());
        // Sent to whichever widget of the frame has the focus, so Escape must work from where the
        // user lands and not just from one chosen box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!pFrame);
        break;
    }
    case 3:
        // The question has to be switched on, or Delete would go ahead without a chance to say no.
        Confirmations().m_bConfirmOnDeletion = true;
        QTest::keyClick(Tree(f), Qt::Key_Delete);
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(1));
        QVERIFY(!Entity(f, 0).m_bDeleted);
        break;
    }
    // The pane lets go of the worldspawn, as it does when the user moves on.
    ClickTreeEntity(f, 6);
    QApplication::processEvents();

    QVERIFY(!f.Doc().IsModified());
    QVERIFY(!frame.isWindowModified());
    QCOMPARE(frame.windowHandle()->title(), strTitle);
    QCOMPARE(f.Doc().GetUndoStore().GetUndoCount(), nUndo);
    QCOMPARE(f.Doc().GetUndoStore().GetRedoCount(), nRedo);
    QVERIFY(!Entity(f, 0).HasField("worldtype"));
    QCOMPARE(Entity(f, 0).GetFieldCount(), nFields);
    f.AnswerDialog(f.FilePath(QStringLiteral("after.map")), 1);
    QVERIFY(Trigger(frame.GetActions().m_pSaveAs));
    QVERIFY(CAppFixture::ReadFileBytes(f.FilePath(QStringLiteral("after.map"))) == strBytes);
}

void TestWindowHabits::movingTheCaretByKeyKeepsItInView_data()
{
    QTest::addColumn<int>("nKey");
    QTest::addColumn<int>("nPresses");
    // The number of presses is chosen so that each key leads past the first screen: sixty single
    // rows, four pages, or one jump to the end.
    QTest::newRow("Down") << int(Qt::Key_Down) << 60;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 4;
    QTest::newRow("End") << int(Qt::Key_End) << 1;
}

// Builds a map far longer than the window and checks after every press that the row with the caret
// can be seen. Checking only at the end would miss a view that lags behind and catches up later.
void TestWindowHabits::movingTheCaretByKeyKeepsItInView()
{
    QFETCH(int, nKey);
    QFETCH(int, nPresses);
    CAppFixture f;
    std::string strMap = "{\n\"classname\" \"worldspawn\"\n}\n";
    // Each light gets a name of its own, "lamp 0" to "lamp 299", so with the worldspawn there are
    // 301 entities.
    for (int i = 0; i < 300; ++i)
        strMap += PointEntity("light", "lamp " + std::to_string(i));
    f.Start(f.WriteFile(QStringLiteral("long.map"), strMap));
    QVERIFY(f.m_bActive);
    // A low window of known height, so that the list cannot fit and has to scroll.
    f.Frame().resize(900, 500);
    // Down moves through the rows that are shown, so the branches are opened first to give it rows
    // to move through.
    QVERIFY(Trigger(f.Frame().GetActions().m_pExpandAll));
    QApplication::processEvents();
    CTavikView* pTree = Tree(f);
    pTree->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));
    // The presses are counted from the top of the tree, so the caret has to begin there.
    QCOMPARE(pTree->GetCaretItem(), pTree->GetModel()->First());
    for (int i = 0; i < nPresses; ++i)
    {
        QTest::keyClick(pTree, Qt::Key(nKey));
        QApplication::processEvents();
        const QRect rect = pTree->GetItemRect(pTree->GetCaretItem());
        // A row that is partly visible is enough, since intersects asks only for an overlap. The
        // message gives the number of the press that failed, counted from 1.
        QVERIFY2(rect.intersects(pTree->viewport()->rect()), qPrintable(QStringLiteral("press %1").arg(i + 1)));
    }
    // The caret went past the first screen, so the tree had to scroll.
    QVERIFY(pTree->verticalScrollBar()->value() > 0);
}

QTEST_MAIN(TestWindowHabits)
#include "tst_window_habits.moc"
