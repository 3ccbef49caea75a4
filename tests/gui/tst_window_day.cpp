// SPDX-License-Identifier: GPL-3.0-or-later
// The window over a day's work on a real TeamFortress map: questions that
// guard the disk, files that are no maps, and icons that follow the map type.
#include "AppFixture.h"

#include "app/AnalysisPanels.h"
#include "app/DiskWatch.h"
#include "catalogue/Catalogue.h"
#include "fieldgrid/FieldGrid.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/PropSheet.h"
#include "views/FilterBox.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "views/ReloadBar.h"
#include "views/RightPane.h"
#include "views/TavikView.h"
#include "views/TreeItemDelegate.h"
#include "views/TreeIcons.h"

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cstdio>
#include <QTest>

namespace
{
using CNode = CEntityTreeModel::CNode;
// 0 worldspawn, 4 an info_tfgoal, 6 a light.
constexpr const char* kMap = "tf/1popahs1xs.map";

// Puts a copy of the fixture map where WriteFile keeps the test's files, so a test can save,
// overwrite or rename it without touching the shared original. The name is fixed: a later
// WriteFile of "map.map" in the same test replaces this very file, which is how the tests play
// another program's write.
QString CopyMap(CAppFixture& f)
{
    return f.WriteFile(QStringLiteral("map.map"),
                       CAppFixture::ReadFileBytes(CAppFixture::Fixture(QLatin1String(kMap))));
}

CTavikView* Tree(CAppFixture& f)
{
    return f.Frame().GetTreeView();
}

// The focus is on the widget or inside it.
bool FocusIn(const QWidget* pPlace)
{
    // No widget has the focus when the application is not active, and that counts as "not inside".
    // The equality test is needed because isAncestorOf is false for a widget and itself.
    const QWidget* pFocus = QApplication::focusWidget();
    return pFocus && (pFocus == pPlace || pPlace->isAncestorOf(pFocus));
}

// Looks the group up anew at each call, so no node pointer is held across an edit, an undo or a
// change of map type. A missing group gives -1 instead of a null dereference.
int GroupImage(CAppFixture& f, const char* pszClassname)
{
    const CNode* pGroup = Tree(f)->GetModel()->FindGroup(pszClassname);
    return pGroup ? pGroup->m_nImage : -1;
}
} // namespace

// Each slot builds its own CAppFixture, so no document, window or list of prompts passes from one
// test to the next. Entity numbers in the tests are positions in the map text, with worldspawn as
// 0. As the class with Q_OBJECT stands in a .cpp file, the .moc file has to be included at the
// end.
class TestWindowDay : public QObject
{
    Q_OBJECT

private slots:
    void overwritingAFileChangedOnDiskDefaultsToNo();
    void textFileWithoutEntitiesIsRefused();
    void undoAfterAMapTypeChangeShowsTheCurrentTypesIcons();
    void rowsWithoutANetnameShowTheirDetailInGrey();
    void openStartsInTheOpenFilesFolder();
    void f6MovesAroundTreeFilterPaneAndOpenDocks();
    void shiftTabLeavesTheSheetForTheTree();
    void problemsDoubleClickPutsTheFocusInTheFieldsControl();
    void anotherProgramsWriteOffersReloadOrKeepMine();
    void theGoalGraphShowsEachNewDocumentWhole();
};

// The order matters: the document must be modified before the file is replaced, so that Save has
// something of its own to write over the other program's text. The question is then checked for
// its wording, its default button and what a No leaves behind.
void TestWindowDay::overwritingAFileChangedOnDiskDefaultsToNo()
{
    CAppFixture f;
    const QString strMap = CopyMap(f);
    f.Start(strMap);
    ClickTreeEntity(f, 6);
    QVERIFY(Trigger(f.Frame().GetActions().m_pDelete));
    QVERIFY(f.Doc().IsModified());
    // Another program writes the file, one second later than it was read.
    const std::string strTheirs = "{\n\"classname\" \"worldspawn\"\n}\n";
    f.WriteFile(QStringLiteral("map.map"), strTheirs);
    {
        // The write above may fall so close to the first one that both carry the same time stamp,
        // so the time is pushed five seconds ahead by hand. The inner block closes the file before
        // Save looks at it.
        QFile file(strMap);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QFileInfo(strMap).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    }
    QVERIFY(Trigger(f.Frame().GetActions().m_pSave));
    const std::vector<CAppFixture::CPrompt> aQuestions = f.PromptsOf(CQtDocHost::PROMPT_YESNO);
    QCOMPARE(aQuestions.size(), std::size_t(1));
    QVERIFY(aQuestions[0].m_strText.contains(QStringLiteral("was changed on disk")));
    QVERIFY(aQuestions[0].m_bDefaultNo);
    // The fixture answered No: their file stands, this document is still unsaved.
    QCOMPARE(CAppFixture::ReadFileBytes(strMap), strTheirs);
    QVERIFY(f.Doc().IsModified());
}

// A refusal must leave the open document alone, so path and entity count are compared with those
// from before each attempt. Both refused files hold text but no entity; the blank one at the end
// holds no text at all.
void TestWindowDay::textFileWithoutEntitiesIsRefused()
{
    CAppFixture f;
    const QString strMap = CopyMap(f);
    f.Start(strMap);
    const std::size_t nCount = f.Doc().GetEntityList().GetCount();
    struct CCase
    {
        const char* m_pszName;
        std::string m_strText;
    } const aCases[] = {
        {"notes.map", "Things to do on this map:\n\t- more ammo in the base\r\n"},
        {"comments.ent", "// only a comment\n"},
    };
    for (const CCase& c : aCases)
    {
        // Prompts pile up in the fixture. Without this the second case would find two messages and
        // the count of one would fail.
        f.m_aPrompts.clear();
        const QString strPath = f.WriteFile(QLatin1String(c.m_pszName), c.m_strText);
        QCOMPARE(f.App().OpenDocumentFile(strPath), CTavikApp::OPEN_FAILED);
        const std::vector<CAppFixture::CPrompt> aMessages = f.PromptsOf(CQtDocHost::PROMPT_MESSAGE);
        QCOMPARE(aMessages.size(), std::size_t(1));
        QCOMPARE(aMessages[0].m_strText,
                 QStringLiteral("Unable to open %1: it does not look like a map or entity file").arg(strPath));
        QCOMPARE(QString::fromStdString(f.Doc().GetPathName()), strMap);
        QCOMPARE(f.Doc().GetEntityList().GetCount(), nCount);
    }
    // A blank file is a map still to be written, and opens.
    const QString strBlank = f.WriteFile(QStringLiteral("blank.map"), "\n\n");
    QCOMPARE(f.App().OpenDocumentFile(strBlank), CTavikApp::OPEN_DONE);
}

// Undo brings back a state that was kept while another map type was chosen. The icons must follow
// the type chosen now and not the one in force when the state was kept, so the test changes the
// type between each Delete and its Undo, once in each direction.
void TestWindowDay::undoAfterAMapTypeChangeShowsTheCurrentTypesIcons()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    // Under Quake the goals are unknown; an edit keeps that state.
    QCOMPARE(GroupImage(f, "info_tfgoal"), static_cast<int>(CTreeIcons::IMAGE_UNKNOWN));
    ClickTreeEntity(f, 6);
    QVERIFY(Trigger(f.Frame().GetActions().m_pDelete));
    QVERIFY(Trigger(f.Frame().GetActions().m_pMapTeamFortress));
    QCOMPARE(GroupImage(f, "info_tfgoal"), static_cast<int>(CTreeIcons::IMAGE_TEAMFORTRESS));

    QVERIFY(Trigger(f.Frame().GetActions().m_pUndo));
    // The deleted light is back, so the undo really restored the older state and the icon check
    // below is not passing on an unchanged tree.
    QVERIFY(Tree(f)->GetModel()->FindAnyEntityItem(6));
    QCOMPARE(GroupImage(f, "info_tfgoal"), static_cast<int>(CTreeIcons::IMAGE_TEAMFORTRESS));
    // The class code stored in the entity has to be renewed too, not only the picture in the tree.
    QCOMPARE(f.Doc().GetEntityList().GetAt(4).m_nGameCode, ClassifyGame("info_tfgoal"));
    QVERIFY(Trigger(f.Frame().GetActions().m_pRedo));
    QCOMPARE(GroupImage(f, "info_tfgoal"), static_cast<int>(CTreeIcons::IMAGE_TEAMFORTRESS));

    // A state kept under TeamFortress, undone under Quake, is Quake's.
    ClickTreeEntity(f, 4);
    // This time the goal itself is deleted, so the entity that comes back is the one whose icon is
    // checked.
    QVERIFY(Trigger(f.Frame().GetActions().m_pDelete));
    QVERIFY(Trigger(f.Frame().GetActions().m_pMapQuake));
    QVERIFY(Trigger(f.Frame().GetActions().m_pUndo));
    QCOMPARE(GroupImage(f, "info_tfgoal"), static_cast<int>(CTreeIcons::IMAGE_UNKNOWN));
}

void TestWindowDay::rowsWithoutANetnameShowTheirDetailInGrey()
{
    CAppFixture f;
    const std::string strLong(300, 'x');
    f.Start(f.WriteFile(QStringLiteral("lights.map"),
                        "{\n\"classname\" \"worldspawn\"\n}\n"
                        "{\n\"classname\" \"light\"\n\"netname\" \"lamp\"\n\"targetname\" \"t1\"\n}\n"
                        "{\n\"classname\" \"light\"\n\"targetname\" \"t2\"\n\"origin\" \"0 0 8\"\n}\n"
                        "{\n\"classname\" \"light\"\n\"origin\" \"-64 128 24\"\n}\n"
                        "{\n\"classname\" \"light\"\n}\n"
                        "{\n\"classname\" \"light\"\n\"targetname\" \"" +
                            strLong + "\"\n}\n"));
    CTavikView* pTree = Tree(f);
    CEntityTreeModel* pModel = pTree->GetModel();
    // What the cases pin down: a netname is the label and leaves no detail, even with a targetname
    // present (1). Without one the label is the classname, and the targetname goes before the
    // origin (2), which is shown in brackets when it stands alone (3). With neither, the detail is
    // empty (4). A targetname of 300 letters is cut to 80 and gets three dots, 83 characters in
    // all (5).
    struct CCase
    {
        int m_nEntity;
        const char* m_pszLabel;
        QString m_strDetail;
    } const aCases[] = {
        {1, "lamp", QString()},
        {2, "light", QStringLiteral("t2")},
        {3, "light", QStringLiteral("(-64 128 24)")},
        {4, "light", QString()},
        {5, "light", QString::fromStdString(strLong.substr(0, 80) + "...")},
    };
    pTree->expandAll();
    for (const CCase& c : aCases)
    {
        const QModelIndex index = pModel->IndexFromNode(pModel->FindAnyEntityItem(c.m_nEntity));
        QVERIFY(index.isValid());
        QCOMPARE(index.data(Qt::DisplayRole).toString(), QLatin1String(c.m_pszLabel));
        QCOMPARE(index.data(CEntityTreeModel::kDetailRole).toString(), c.m_strDetail);
        // The number the command line lists and selects by.
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), QStringLiteral("Entity %1").arg(c.m_nEntity));
    }

    // The detail is drawn after the label, in the palette's grey.
    auto* pDelegate = qobject_cast<CTreeItemDelegate*>(pTree->itemDelegate());
    QVERIFY(pDelegate);
    pTree->resize(600, 400);
    const QModelIndex index = pModel->IndexFromNode(pModel->FindAnyEntityItem(3));
    pTree->scrollTo(index);
    // Lets the resize and the scrolling take effect before the row's rectangle is read and the
    // viewport is grabbed.
    QCoreApplication::processEvents();
    // DetailRect works from a style option, and the view's own way to fill one is not open to
    // callers. It is built by hand here and has to match what the view uses when it paints, or the
    // rectangle could lie beside the drawn text and the pixels counted below would be the wrong
    // ones.
    QStyleOptionViewItem option;
    option.initFrom(pTree->viewport());
    option.rect = pTree->visualRect(index);
    option.font = pTree->font();
    option.fontMetrics = QFontMetrics(pTree->font());
    // As the view lays its rows out.
    const int nIcon = pTree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, pTree);
    // An invalid icon size is the view's way to say "the style's small icon size", so it has to be
    // resolved here. With a metric of 16 the result is 16 by 16.
    option.decorationSize = pTree->iconSize().isValid() ? pTree->iconSize() : QSize(nIcon, nIcon);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.widget = pTree;
    const QRect rcDetail = pDelegate->DetailRect(option, index);
    QVERIFY(!rcDetail.isEmpty());
    // A lower bound only: the icon and the margins push the detail further to the right than the
    // width of the label alone.
    QVERIFY(rcDetail.left() > option.rect.left() + QFontMetrics(pTree->font()).horizontalAdvance("light"));
    QVERIFY(pDelegate->DetailRect(option, pModel->IndexFromNode(pModel->FindAnyEntityItem(1))).isEmpty());
    const QImage image = pTree->viewport()->grab().toImage();
    // The last pixel column, at half the row's height, serves as the background colour. This
    // relies on the short detail of entity 3 ending well before the right edge.
    const QColor base = image.pixelColor(image.width() - 1, option.rect.center().y());
    // The darkest pixel of a part of the row, and how many are not background.
    const auto fnInk = [&](const QRect& rc, int& nInk) {
        int nDarkest = 255;
        nInk = 0;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
        {
            for (int x = std::max(rc.left(), 0); x <= rc.right() && x < image.width(); ++x)
            {
                const QColor px = image.pixelColor(x, y);
                nInk += px != base ? 1 : 0;
                nDarkest = std::min(nDarkest, px.lightness());
            }
        }
        return nDarkest;
    };
    // Finds the label by going back from the detail: a gap of 6 pixels, then the width of "light".
    // With the detail at x = 100 and a label 30 wide, the rectangle covers 64 to 93 and the gap 94
    // to 99. A change of the gap in the delegate has to be followed here.
    const QRect rcLabel(rcDetail.left() - 6 - QFontMetrics(pTree->font()).horizontalAdvance("light"), rcDetail.top(),
                        QFontMetrics(pTree->font()).horizontalAdvance("light"), rcDetail.height());
    int nDetailInk = 0;
    int nLabelInk = 0;
    const int nDetailDarkest = fnInk(rcDetail, nDetailInk);
    const int nLabelDarkest = fnInk(rcLabel, nLabelInk);
    QVERIFY2(nDetailInk > 20, "nothing drawn after the label");
    QVERIFY(nLabelInk > 20);
    // Lighter than the label's black: the grey of placeholder text.
    QVERIFY2(nDetailDarkest > nLabelDarkest + 40,
             qPrintable(QStringLiteral("%1 %2").arg(nDetailDarkest).arg(nLabelDarkest)));
    // Soft edges mix the text colour with the lighter background, so text in the placeholder
    // colour should not come out darker than that colour. Ten steps are allowed for rounding: a
    // lightness of 128 accepts 118 and up.
    QVERIFY(nDetailDarkest >= pTree->palette().color(QPalette::PlaceholderText).lightness() - 10);
}

void TestWindowDay::openStartsInTheOpenFilesFolder()
{
    CAppFixture f;
    f.Start();
    // A new document has no folder: the dialog chooses.
    QVERIFY(Trigger(f.Frame().GetActions().m_pOpen));
    QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_OPEN).size(), std::size_t(1));
    QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_OPEN)[0].m_request.m_strInitialDir.empty());
    // The file goes two folders down, so the expected folder cannot be confused with the one
    // WriteFile uses for plain names.
    const QString strMap = f.WriteFile(QStringLiteral("maps/tf/map.map"),
                                       CAppFixture::ReadFileBytes(CAppFixture::Fixture(QLatin1String(kMap))));
    QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QVERIFY(Trigger(f.Frame().GetActions().m_pOpen));
    const std::vector<CAppFixture::CPrompt> aOpen = f.PromptsOf(CQtDocHost::PROMPT_OPEN);
    // The list was not cleared, so it holds both requests and the new one is at index 1.
    QCOMPARE(aOpen.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(aOpen[1].m_request.m_strInitialDir), QFileInfo(strMap).absolutePath());
}

void TestWindowDay::f6MovesAroundTreeFilterPaneAndOpenDocks()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    ClickTreeEntity(f, 6);
    CMainFrame& frame = f.Frame();
    QWidget* pFilter = &frame.GetAnalysisPanels()->GetFilterBox();
    QWidget* pPane = frame.GetRightPane();
    QWidget* pTree = Tree(f);
    QDockWidget* pProblems = frame.GetAnalysisPanels()->GetProblemsDock();
    QDockWidget* pGraph = frame.GetAnalysisPanels()->GetGraphDock();
    pTree->setFocus();
    QTRY_VERIFY(FocusIn(pTree));
    struct CStep
    {
        Qt::KeyboardModifiers m_modifiers;
        QWidget* m_pPlace;
        QWidget* m_pActive; // the view the Edit commands then act in
    };
    // Gives the first wrong step as text, or an empty string when all went well. The QTest macros
    // leave the function with a bare return, which a lambda that returns a QString cannot contain,
    // so the callers do the checking. Each key goes to whatever holds the focus at that moment, so
    // a walk starts where the last one ended.
    const auto fnWalk = [&](const std::vector<CStep>& aSteps) {
        for (const CStep& step : aSteps)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, step.m_modifiers);
            if (!FocusIn(step.m_pPlace))
                return QStringLiteral("not in %1").arg(step.m_pPlace->objectName());
            if (frame.GetActiveView() != step.m_pActive)
                return QStringLiteral("%1 is not the active view").arg(step.m_pActive->objectName());
        }
        return QString();
    };
    // The docks start closed: pane, filter, tree and round, in reading order.
    QString strWrong = fnWalk({{Qt::NoModifier, pPane, pPane},
                               {Qt::NoModifier, pFilter, pPane},
                               {Qt::NoModifier, pTree, pTree},
                               {Qt::ShiftModifier, pFilter, pTree},
                               {Qt::ShiftModifier, pPane, pPane},
                               {Qt::ShiftModifier, pTree, pTree}});
    QVERIFY2(strWrong.isEmpty(), qPrintable(strWrong));
    // An open dock joins the ring after the pane; of two docks tabbed
    // together, the one in front.
    pProblems->show();
    QTRY_VERIFY(pProblems->widget()->isVisible());
    // The walk starts in the tree and ends in the filter box. Neither the filter box nor a dock
    // becomes the active view: the expected view is the one last active, the tree on the way in
    // and the pane after the pane was visited.
    strWrong = fnWalk({{Qt::ShiftModifier, pFilter, pTree},
                       {Qt::ShiftModifier, pProblems->widget(), pTree},
                       {Qt::ShiftModifier, pPane, pPane},
                       {Qt::NoModifier, pProblems->widget(), pPane},
                       {Qt::NoModifier, pFilter, pPane}});
    QVERIFY2(strWrong.isEmpty(), qPrintable(strWrong));
    pGraph->show();
    QTRY_VERIFY(frame.tabifiedDockWidgets(pProblems).contains(pGraph));
    pGraph->raise();
    QTRY_VERIFY(pGraph->widget()->isVisible());
    // A dock behind another in a tab group is not closed, only covered. Its empty visible region
    // shows that the graph is now in front, so the ring must pass over this dock.
    QTRY_VERIFY(pProblems->visibleRegion().isEmpty());
    strWrong = fnWalk({{Qt::ShiftModifier, pGraph->widget(), pPane}, {Qt::NoModifier, pFilter, pPane}});
    QVERIFY2(strWrong.isEmpty(), qPrintable(strWrong));
    // The graph itself has the focus, not its Fit button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    // FocusIn accepts any child of the dock, so the exact widget is compared once here.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frame.GetAnalysisPanels()->GetGraphView()));
}

void TestWindowDay::shiftTabLeavesTheSheetForTheTree()
{
    CAppFixture f;
    f.Start(CopyMap(f));
    QVERIFY(f.m_bActive);
    CMainFrame& frame = f.Frame();
    QWidget* pTree = Tree(f);
    // Both docks open: the window's own chain would reach them first.
    frame.GetAnalysisPanels()->GetProblemsDock()->show();
    frame.GetAnalysisPanels()->GetGraphDock()->show();
    // From the tab bar of the light's sheet (its grid leaves by itself) and
    // of the goal's, and from a box on the goal's first page.
    const std::pair<int, bool> aStarts[] = {{6, false}, {4, false}, {4, true}};
    for (const auto& [nEntity, bFromBox] : aStarts)
    {
        {
            // The click brings up the sheet of this round's entity. The sheet is therefore fetched
            // after the click and never carried over from the round before.
            ClickTreeEntity(f, nEntity);
            CPropSheet* pSheet = frame.GetRightPane()->GetSheet();
            QVERIFY(pSheet);
            QWidget* pStart = pSheet->tabBar();
            if (bFromBox)
            {
                // The list can also hold boxes that are hidden or disabled and cannot take the
                // focus, so the first usable one is picked.
                const QList<QLineEdit*> aBoxes = pSheet->currentWidget()->findChildren<QLineEdit*>();
                const auto it = std::find_if(aBoxes.begin(), aBoxes.end(),
                                             [](QLineEdit* p) { return p->isVisible() && p->isEnabled(); });
                QVERIFY(it != aBoxes.end());
                pStart = *it;
            }
            pStart->setFocus(Qt::MouseFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), pStart);
            QCOMPARE(frame.GetActiveView(), static_cast<QWidget*>(frame.GetRightPane()));
            // Back through the sheet's own controls, never out of it but to the tree.
            for (int i = 0; i < 40 && QApplication::focusWidget() != pTree; ++i)
            {
                QVERIFY2(FocusIn(frame.GetRightPane()),
                         qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                : QStringLiteral("nothing")));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            QCOMPARE(QApplication::focusWidget(), pTree);
            QCOMPARE(frame.GetActiveView(), pTree);
        }
    }
}

void TestWindowDay::problemsDoubleClickPutsTheFocusInTheFieldsControl()
{
    CAppFixture f;
    // A goal whose else_goal names no goal, a trigger whose target names nothing.
    f.Start(f.WriteFile(QStringLiteral("small.map"), "{\n\"classname\" \"worldspawn\"\n}\n"
                                                     "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"5\"\n"
                                                     "\"else_goal\" \"9\"\n}\n"
                                                     "{\n\"classname\" \"trigger_once\"\n\"target\" \"nowhere\"\n}\n"));
    QVERIFY(f.m_bActive);
    // Under Quake an info_tfgoal is an unknown class, so the type is set before the goal's
    // problems and pages are looked at.
    QVERIFY(Trigger(f.Actions().m_pMapTeamFortress));
    CProblemsDock* pDock = f.Frame().GetAnalysisPanels()->GetProblemsDock();
    pDock->show();
    QTreeWidget& table = *pDock->GetList();
    // Refreshes the panels at once instead of waiting for them, then acts on the first row with
    // this key; false means there is no such row. A real double click arrives after a first press
    // and release, so a plain click goes before the event made by hand. sendEvent returns when the
    // event has been handled, and the callers read the focus right away.
    const auto fnDoubleClick = [&](const QString& strKey) {
        f.Frame().GetAnalysisPanels()->RefreshNow();
        for (int i = 0; i < table.topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* pItem = table.topLevelItem(i);
            if (pItem->text(CProblemsDock::COLUMN_KEY) != strKey)
                continue;
            table.scrollToItem(pItem);
            const QPoint pt = table.visualItemRect(pItem).center();
            QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, pt);
            QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(pt), table.viewport()->mapToGlobal(QPointF(pt)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(table.viewport(), &dclick);
            return true;
        }
        return false;
    };
    // Asks for the sheet each time, because a double click may bring up another entity's. With no
    // sheet the name is empty and matches no tab.
    const auto fnTab = [&] {
        const CPropSheet* pSheet = f.Frame().GetRightPane()->GetSheet();
        return pSheet ? pSheet->tabText(pSheet->currentIndex()) : QString();
    };

    // A field a page edits: that page, its box, ready to type into.
    table.setFocus();
    QVERIFY(fnDoubleClick(QStringLiteral("else_goal")));
    QCOMPARE(fnTab(), QStringLiteral("Activation Criteria"));
    auto* pBox = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(pBox && f.Frame().GetRightPane()->isAncestorOf(pBox));
    // The page may have several boxes; the value 9 shows that this is the one for else_goal.
    QCOMPARE(pBox->text(), QStringLiteral("9"));
    QCOMPARE(f.Frame().GetActiveView(), static_cast<QWidget*>(f.Frame().GetRightPane()));
    // With all text selected the typed 5 replaces the 9 instead of joining it. CommitEdits then
    // hands the box's text to the document while the focus is still in the box.
    pBox->selectAll();
    QTest::keyClicks(pBox, QStringLiteral("5"));
    f.Frame().CommitEdits();
    QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetFieldValue("else_goal"), std::string("5"));

    // A field no page edits: the Fields grid on its row.
    table.setFocus();
    QVERIFY(fnDoubleClick(QStringLiteral("target")));
    QCOMPARE(fnTab(), QStringLiteral("Fields"));
    auto* pGrid = qobject_cast<CFieldGrid*>(QApplication::focusWidget());
    QVERIFY(pGrid && f.Frame().GetRightPane()->isAncestorOf(pGrid));
    QVERIFY(pGrid->GetFocusedRow() >= 0);
    QCOMPARE(pGrid->GetItemText(pGrid->GetFocusedRow(), 0), QStringLiteral("target"));
}

// One bar is taken through a whole sequence: keep, reload, own save, then reload with unsaved
// changes. Each step relies on the state the last one left, so the steps cannot be reordered
// freely.
void TestWindowDay::anotherProgramsWriteOffersReloadOrKeepMine()
{
    CAppFixture f;
    const QString strMap = CopyMap(f);
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    CReloadBar* pBar = f.Frame().GetReloadBar();
    QVERIFY(pBar && pBar->isHidden());
    const std::size_t nOurs = f.Doc().GetEntityList().GetCount();
    // Their versions, each of another length.
    const auto fnTheirs = [](int nLights) {
        std::string strText = "{\n\"classname\" \"worldspawn\"\n}\n";
        for (int i = 0; i < nLights; ++i)
            strText += "{\n\"classname\" \"light\"\n\"origin\" \"0 0 " + std::to_string(i) + "\"\n}\n";
        return strText;
    };
    // Written where it lies, as a text editor does.
    f.WriteFile(QStringLiteral("map.map"), fnTheirs(1));
    // The news of the write arrives through the event loop after some delay, so the test polls for
    // the bar instead of checking once.
    QTRY_VERIFY(pBar->isVisible());
    QVERIFY2(pBar->GetLabel()->text().contains(QStringLiteral("map.map")), qPrintable(pBar->GetLabel()->text()));
    QVERIFY(f.m_aPrompts.empty());
    // It takes no focus by itself, but F6 reaches it, before the filter box.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tree(f)));
    QTest::keyClick(Tree(f), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&f.Frame().GetAnalysisPanels()->GetFilterBox()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pBar->GetReloadButton()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&f.Frame().GetAnalysisPanels()->GetFilterBox()));
    Tree(f)->setFocus();

    // Keep mine: the window's version stays, and so does the bar down...
    QTest::mouseClick(pBar->GetKeepButton(), Qt::LeftButton);
    QVERIFY(pBar->isHidden());
    QCOMPARE(f.Doc().GetEntityList().GetCount(), nOurs);
    // ...until the next change: a new file renamed over the old one, as
    // compilers and many editors write.
    const QString strNew = f.WriteFile(QStringLiteral("map.map.new"), fnTheirs(2));
    // On POSIX systems std::rename replaces an existing target in one step, while QFile::rename
    // refuses to. The path then names a different file, so a watch tied only to the old file would
    // miss the change.
    QCOMPARE(std::rename(QFile::encodeName(strNew).constData(), QFile::encodeName(strMap).constData()), 0);
    QTRY_VERIFY(pBar->isVisible());

    // Reload reads their version; with nothing unsaved it asks nothing.
    QTest::mouseClick(pBar->GetReloadButton(), Qt::LeftButton);
    QVERIFY(pBar->isHidden());
    QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(3));
    QVERIFY(!f.Doc().IsModified());
    QVERIFY(f.m_aPrompts.empty());

    // The window's own save is no other program's change.
    tavik_test::SetFieldValue(f.Doc(), 1, "light", "300");
    QVERIFY(Trigger(f.Actions().m_pSave));
    QVERIFY(!f.Doc().IsModified());
    // That something does not happen cannot be polled for. The test waits three settle delays,
    // past the time at which a notice of the save would have brought up the bar.
    QTest::qWait(CDiskWatch::kSettleDelay * 3);
    QVERIFY(pBar->isHidden());
    QVERIFY(f.m_aPrompts.empty());

    // Unsaved changes go only after a question whose default is No; No
    // keeps them and the bar.
    tavik_test::SetFieldValue(f.Doc(), 1, "light", "200");
    f.WriteFile(QStringLiteral("map.map"), fnTheirs(3));
    QTRY_VERIFY(pBar->isVisible());
    // No answer is queued, so the fixture says No.
    QTest::mouseClick(pBar->GetReloadButton(), Qt::LeftButton);
    std::vector<CAppFixture::CPrompt> aQuestions = f.PromptsOf(CQtDocHost::PROMPT_YESNO);
    QCOMPARE(aQuestions.size(), std::size_t(1));
    QVERIFY(aQuestions[0].m_bDefaultNo);
    QVERIFY2(aQuestions[0].m_strText.contains(QStringLiteral("not saved")), qPrintable(aQuestions[0].m_strText));
    QVERIFY(f.Doc().IsModified());
    QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetFieldValue("light"), std::string("200"));
    QVERIFY(pBar->isVisible());
    // Queues the answer to the next question. The prompts are not cleared, so the count goes from
    // one to two.
    f.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
    QTest::mouseClick(pBar->GetReloadButton(), Qt::LeftButton);
    QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNO).size(), std::size_t(2));
    QVERIFY(pBar->isHidden());
    QVERIFY(!f.Doc().IsModified());
    QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(4));
}

void TestWindowDay::theGoalGraphShowsEachNewDocumentWhole()
{
    CAppFixture f;
    f.Start(CAppFixture::Fixture(QStringLiteral("tf/2v2.ent")));
    QVERIFY(f.m_bActive);
    CAnalysisPanels& panels = *f.Frame().GetAnalysisPanels();
    // Opens the dock through its menu action, as a user would.
    panels.GetGraphDock()->toggleViewAction()->trigger();
    CGoalGraphView& graph = *panels.GetGraphView();
    // To be called after each change and before the scene is looked at. The panels take in the
    // document first, then the layout is waited for, and last the pending events are handled;
    // skipping a step could leave the old drawing under test.
    const auto fnDrawn = [&] {
        panels.RefreshNow();
        graph.WaitForLayout();
        QApplication::processEvents();
    };
    // An angle of 120 is one notch of a common mouse wheel, and a positive value turns it away
    // from the user. The pointer stands in the middle of the viewport.
    const auto fnZoomIn = [&graph](int nSteps) {
        const QPointF pt = graph.viewport()->rect().center();
        for (int i = 0; i < nSteps; ++i)
        {
            QWheelEvent wheel(pt, graph.viewport()->mapToGlobal(pt), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(graph.viewport(), &wheel);
        }
    };
    // All of the scene in the view, at no more than its own size.
    const auto fnWhole = [&graph] {
        // The visible part, in scene units, is widened by one unit on each side to forgive
        // rounding: a scene from 0 to 500 still passes when 0.5 to 499.5 is seen. The limit on the
        // zoom keeps a small graph from being blown up to fill the view.
        const QRectF rcSeen = graph.mapToScene(graph.viewport()->rect()).boundingRect().adjusted(-1, -1, 1, 1);
        return rcSeen.contains(graph.scene()->sceneRect()) && graph.GetZoom() <= 1.0;
    };
    fnDrawn();
    QVERIFY(!graph.scene()->items().isEmpty());
    QVERIFY2(fnWhole(), qPrintable(QString::number(graph.GetZoom())));
    fnZoomIn(6);
    // Makes sure that the zoom really cut something off, or the checks that follow would prove
    // nothing.
    QVERIFY(!fnWhole());
    // An edit keeps the zoom the user chose...
    const double dZoomed = graph.GetZoom();
    // Besides redrawing the graph, this edit leaves the document unsaved, so the next open asks a
    // question first.
    tavik_test::SetFieldValue(f.Doc(), 154, "activate_goal_no", "999");
    fnDrawn();
    QCOMPARE(graph.GetZoom(), dZoomed);
    // One answer is enough for both maps: nothing is edited after the first has opened, so the
    // second has no changes to ask about.
    f.m_aButtons.push_back(CQtDocHost::BUTTON_NO); // the edit is not saved
    // ...a new document is shown whole, opened or dropped in place of the old.
    for (const char* pszMap : {"tf/1house5b.ent", "tf/3on3fort1.ent"})
    {
        // Zooms in before each open, so a whole graph afterwards must come from the new document
        // and not from the view as it was left.
        fnZoomIn(4);
        QVERIFY(!fnWhole());
        QCOMPARE(f.App().OpenDocumentFile(CAppFixture::Fixture(QLatin1String(pszMap))), CTavikApp::OPEN_DONE);
        fnDrawn();
        QVERIFY(!graph.scene()->items().isEmpty());
        QVERIFY2(fnWhole(), pszMap);
    }
}

QTEST_MAIN(TestWindowDay)
#include "tst_window_day.moc"
