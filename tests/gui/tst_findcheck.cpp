// SPDX-License-Identifier: GPL-3.0-or-later
// The filter box over the tree, the Problems dock and the Goal Graph dock,
// on the whole program with real widgets.

#include "AppFixture.h"
#include "DocEdits.h"
#include "GoalChain.h"

#include "analysis/EntityQuery.h"
#include "analysis/MapCheck.h"
#include "app/AnalysisPanels.h"
#include "app/Screenshot.h"
#include "graph/GraphSummary.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"
#include "props/SheetTable.h"
#include "props/PropSheet.h"
#include "views/AddEntityDlg.h"
#include "views/EntityTreeModel.h"
#include "views/FilterBox.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "views/RightPane.h"
#include "views/TavikView.h"
#include "views/TreeFilter.h"

#include <QDockWidget>
#include <QGraphicsPathItem>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <memory>

using CNode = CEntityTreeModel::CNode;

namespace
{
// 0 worldspawn, 1 and 2 lights, 3 a light with a targetname, 4 a trigger
// pointing at it, 5 a goal with an else_goal naming nothing.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n}\n" + PointEntity("light", "lamp a") +
                         PointEntity("light", "lamp b") +
                         "{\n\"classname\" \"light\"\n\"netname\" \"lamp c\"\n\"targetname\" \"t1\"\n}\n"
                         "{\n\"classname\" \"trigger_once\"\n\"target\" \"t1\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"5\"\n\"else_goal\" \"9\"\n}\n";

struct CWindow
{
    CMainFrame& m_frame;
    CAnalysisPanels& m_panels;
    CFilterBox& m_box;
    CTavikView& m_tree;
    CEntityTreeModel& m_model;

    // The filter box has no getter here and is found by its object name. The results are
    // dereferenced at once, so the frame must already have its panels, its tree and a child box
    // named "filterBox".
    explicit CWindow(CMainFrame& frame)
        : m_frame(frame), m_panels(*frame.GetAnalysisPanels()),
          m_box(*frame.findChild<CFilterBox*>(QStringLiteral("filterBox"))), m_tree(*frame.GetTreeView()),
          m_model(*frame.GetTreeView()->GetModel())
    {
    }

    CNode* Group(const char* pszClassname) const { return m_model.FindGroup(pszClassname); }
    bool GroupShown(const char* pszClassname) const
    {
        const CNode* pGroup = Group(pszClassname);
        return pGroup && !m_tree.isRowHidden(m_model.IndexFromNode(pGroup).row(), QModelIndex());
    }
    QString GroupText(const char* pszClassname) const
    {
        return m_model.data(m_model.IndexFromNode(Group(pszClassname))).toString();
    }
    bool EntityShown(int nIndex) const
    {
        const CNode* pNode = m_model.FindAnyEntityItem(nIndex);
        return pNode &&
               !m_tree.isRowHidden(m_model.IndexFromNode(pNode).row(), m_model.IndexFromNode(pNode->m_pParent));
    }
    int Caret() const
    {
        const CNode* pCaret = m_tree.GetCaretItem();
        return pCaret && !pCaret->IsGroup() ? pCaret->GetEntityIndex() : -1;
    }
    QString FilterCount() const
    {
        return m_panels.GetFilterCountLabel()->isVisible() ? m_panels.GetFilterCountLabel()->text() : QString();
    }
};

QAction* MenuAction(CMainFrame& frame, const QString& strMenu, const QString& strText)
{
    for (QAction* pTop : frame.menuBar()->actions())
    {
        if (pTop->text() != strMenu)
            continue;
        for (QAction* pAction : pTop->menu()->actions())
        {
            if (pAction->text() == strText)
                return pAction;
        }
    }
    return nullptr;
}

// The real map 1house5b opened, and the Goal Graph dock shown and drawn.
CWindow OpenWithTheGraph(CAppFixture& f)
{
    f.Start(f.WriteFile(QStringLiteral("1house5b.ent"),
                        CAppFixture::ReadFileBytes(CAppFixture::Fixture(QStringLiteral("tf/1house5b.ent")))));
    CWindow w(f.Frame());
    MenuAction(f.Frame(), QStringLiteral("&View"), QStringLiteral("&Goal Graph"))->trigger();
    w.m_panels.GetGraphView()->WaitForLayout();
    return w;
}
} // namespace

class TestFindCheck : public QObject
{
    Q_OBJECT

private slots:
    void FilterBoxKeepsMatchesCountsThemAndSteps();
    void MalformedQueryShowsNothingAndSaysWhere_data();
    void MalformedQueryShowsNothingAndSaysWhere();
    void FilterFollowsEditsAndUndoAndEndsWithNewAndOpen();
    void TheSelectedEntityStaysShownUntilTheSelectionMoves();
    void ABareWordFindsNamesAndShortNamesFindLongOnes();
    void AFilteredGroupActsOnItsShownEntitiesOnly();
    void ANewEntityIsShownUnderAFilter();
    void AFilterFollowsNamesAsTheyAreEditedAndUndone();
    void ProblemsDockListsSortsAndOpensTheTabOfTheKey();
    void ProblemsDockIsRememberedHiddenByDefault();
    void TabsForKeysFollowThePages();
    void GoalGraphClickSelectsAndSelectionHighlights();
    void ALongChainIsDrawnInPartAroundTheSelectedGoal();
    void KeysAreHandledWhileALayoutRuns();
    void ScreenshotWithTheFilterAndTheDocks();
};

void TestFindCheck::FilterBoxKeepsMatchesCountsThemAndSteps()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    QVERIFY(w.GroupShown("light") && w.GroupShown("trigger_once"));
    QCOMPARE(w.GroupText("light"), QStringLiteral("light"));

    QTest::keyClick(&f.Frame(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_box));
    // Terms separated by a space must all hold. The first one takes the three lamps 1, 2 and 3,
    // and the second drops 3 for its targetname, which leaves 2 of the 6 entities; worldspawn is
    // counted in the 6.
    QTest::keyClicks(&w.m_box, QStringLiteral("netname~lamp !targetname?"));
    QVERIFY(w.GroupShown("light"));
    QVERIFY(!w.GroupShown("trigger_once") && !w.GroupShown("worldspawn") && !w.GroupShown("info_tfgoal"));
    QCOMPARE(w.GroupText("light"), QStringLiteral("light (2)"));
    QCOMPARE(w.FilterCount(), QStringLiteral("2 of 6 entities"));

    // Enter steps to the first match, shows its sheet, and the box keeps the focus.
    QTest::keyClick(&w.m_box, Qt::Key_Return);
    QCOMPARE(w.Caret(), 1);
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 1);
    // Stepping has to open the group, or the caret would be on a row nobody can see.
    QVERIFY(w.m_tree.isExpanded(w.m_model.IndexFromNode(w.Group("light"))));
    QVERIFY(w.EntityShown(1) && w.EntityShown(2) && !w.EntityShown(3));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_box));
    // The matches are 1 and 2. F3 goes from 1 to 2 and then round to 1; with Shift it goes
    // backwards, so from 1 it comes round to 2.
    QTest::keyClick(&w.m_box, Qt::Key_F3);
    QCOMPARE(w.Caret(), 2);
    QTest::keyClick(&w.m_box, Qt::Key_F3);
    QCOMPARE(w.Caret(), 1); // wraps around
    QTest::keyClick(&w.m_box, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w.Caret(), 2);
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 2);
    // F3 works with the focus in the tree as well.
    w.m_tree.setFocus();
    QTest::keyClick(&w.m_tree, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w.Caret(), 1);

    // Esc clears the box and the filter; a second Esc goes back to the tree.
    w.m_box.setFocus();
    // The same key does two things depending on the text: with text in the box it clears it and
    // the focus stays, with an empty box it moves the focus to the tree. The order of the two
    // presses therefore matters.
    QTest::keyClick(&w.m_box, Qt::Key_Escape);
    QCOMPARE(w.m_box.text(), QString());
    QVERIFY(w.GroupShown("trigger_once") && w.EntityShown(3));
    QCOMPARE(w.GroupText("light"), QStringLiteral("light"));
    QCOMPARE(w.FilterCount(), QString());
    QTest::keyClick(&w.m_box, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.m_tree));
}

void TestFindCheck::MalformedQueryShowsNothingAndSaysWhere_data()
{
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<QString>("strError");
    QTest::addColumn<bool>("bAtStart"); // the mending keys go before the text
    QTest::addColumn<QString>("strMend");
    QTest::addColumn<QString>("strCount");
    QTest::newRow("bar without a term") << "light |"
                                        << "column 7: '|' needs a term after it" << false << " trigger"
                                        << "4 of 6 entities"; // (light or trigger)
    QTest::newRow("open quote") << "netname~\"lamp"
                                << "column 9: the quote opened here is not closed" << false << "\""
                                << "3 of 6 entities";
    QTest::newRow("lone not") << "light !"
                              << "column 7: '!' needs a term after it" << false << "targetname?"
                              << "2 of 6 entities";
    QTest::newRow("no key") << "=light"
                            << "column 1: '=' needs a key before it" << true << "classname"
                            << "3 of 6 entities";
}

void TestFindCheck::MalformedQueryShowsNothingAndSaysWhere()
{
    QFETCH(QString, strTyped);
    QFETCH(QString, strError);
    QFETCH(bool, bAtStart);
    QFETCH(QString, strMend);
    QFETCH(QString, strCount);
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    QStatusBar& status = *f.Frame().statusBar();
    QCOMPARE(w.m_panels.GetFilterCountLabel()->parentWidget(), static_cast<QWidget*>(&status));
    w.m_box.setFocus();
    QTest::keyClicks(&w.m_box, strTyped);
    QVERIFY(w.m_box.HasError());
    QCOMPARE(w.m_box.toolTip(), strError);
    // The status bar says what is wrong and where, not a count of nothing.
    QCOMPARE(w.FilterCount(), QStringLiteral("Filter: ") + strError);
    QVERIFY(!w.GroupShown("light") && !w.GroupShown("trigger_once") && !w.GroupShown("worldspawn"));
    // An edit under the malformed query keeps the message.
    tavik_test::SetFieldValue(f.Doc(), 1, "wait", "1");
    QCOMPARE(w.FilterCount(), QStringLiteral("Filter: ") + strError);

    if (bAtStart)
        QTest::keyClick(&w.m_box, Qt::Key_Home);
    QTest::keyClicks(&w.m_box, strMend);
    QVERIFY(!w.m_box.HasError());
    QCOMPARE(w.FilterCount(), strCount);
    QVERIFY(w.GroupShown("light"));

    // Esc on a malformed query leaves the status bar without a filter message.
    QTest::keyClick(&w.m_box, Qt::Key_End);
    QTest::keyClicks(&w.m_box, QStringLiteral(" |"));
    QVERIFY(w.FilterCount().startsWith(QStringLiteral("Filter: column ")));
    QTest::keyClick(&w.m_box, Qt::Key_Escape);
    QCOMPARE(w.m_box.text(), QString());
    QCOMPARE(w.FilterCount(), QString());
    QVERIFY(w.GroupShown("light") && w.GroupShown("trigger_once"));
}

void TestFindCheck::FilterFollowsEditsAndUndoAndEndsWithNewAndOpen()
{
    CAppFixture f;
    const QString strMap = f.WriteFile(QStringLiteral("small.map"), kMap);
    f.Start(strMap);
    CWindow w(f.Frame());
    w.m_box.setText(QStringLiteral("targetname?|target?"));
    QCOMPARE(w.FilterCount(), QStringLiteral("2 of 6 entities"));

    // An edit that ends the match takes the entity out at the update.
    tavik_test::RemoveField(f.Doc(), 3, "targetname");
    QCOMPARE(w.FilterCount(), QStringLiteral("1 of 6 entities"));
    QVERIFY(!w.GroupShown("light"));
    // Undo brings the field back; the filter stays and shows it again.
    f.Doc().OnEditUndo();
    QCOMPARE(w.m_box.text(), QStringLiteral("targetname?|target?"));
    QCOMPARE(w.FilterCount(), QStringLiteral("2 of 6 entities"));
    QVERIFY(w.GroupShown("light"));
    QCOMPARE(w.GroupText("light"), QStringLiteral("light (1)"));
    w.m_tree.expand(w.m_model.IndexFromNode(w.Group("light")));
    QVERIFY(w.EntityShown(3) && !w.EntityShown(1));

    f.Actions().m_pNew->trigger();
    QCOMPARE(w.m_box.text(), QString());
    QCOMPARE(w.FilterCount(), QString());
    w.m_box.setText(QStringLiteral("light"));
    QCOMPARE(f.App().OpenDocumentFile(strMap), CTavikApp::OPEN_DONE);
    QCOMPARE(w.m_box.text(), QString());
    QVERIFY(w.GroupShown("trigger_once"));
}

void TestFindCheck::TheSelectedEntityStaysShownUntilTheSelectionMoves()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    w.m_box.setText(QStringLiteral("targetname?|target?"));
    w.m_tree.expand(w.m_model.IndexFromNode(w.Group("light")));
    w.m_tree.setFocus();
    w.m_tree.SetCaretItem(w.m_model.FindAnyEntityItem(3));
    QCOMPARE(w.Caret(), 3);
    const QModelIndex item = w.m_model.IndexFromNode(w.m_model.FindAnyEntityItem(3));
    QVERIFY(!w.m_model.data(item, Qt::FontRole).value<QFont>().italic());

    // The edit ends the match, but the entity being edited stays in sight,
    // selected and marked, and the commands on it stay available.
    tavik_test::RemoveField(f.Doc(), 3, "targetname");
    QCoreApplication::processEvents();
    QCOMPARE(w.FilterCount(), QStringLiteral("1 of 6 entities"));
    QVERIFY(w.GroupShown("light"));
    QVERIFY(w.EntityShown(3));
    QCOMPARE(w.Caret(), 3);
    QVERIFY(w.m_model.IsSelected(w.m_model.FindAnyEntityItem(3)));
    QVERIFY(w.m_model.data(item, Qt::FontRole).value<QFont>().italic());
    QVERIFY(f.Actions().m_pCopy->isEnabled());
    QVERIFY(f.Actions().m_pCut->isEnabled());
    // Stepping through the matches passes it by.
    QVERIFY(w.m_panels.GetFilter()->Step(false));
    QCOMPARE(w.Caret(), 4);

    // Once the selection has left it, it goes like any other non-match.
    QCoreApplication::processEvents();
    QVERIFY(!w.EntityShown(3));
    QVERIFY(!w.GroupShown("light"));
    QCOMPARE(w.FilterCount(), QStringLiteral("1 of 6 entities"));

    // A new query hides a selected entity it does not match at once.
    w.m_box.setText(QStringLiteral("light"));
    w.m_tree.expand(w.m_model.IndexFromNode(w.Group("light")));
    w.m_tree.SetCaretItem(w.m_model.FindAnyEntityItem(1));
    w.m_box.setText(QStringLiteral("trigger"));
    QVERIFY(!w.GroupShown("light"));
}

void TestFindCheck::ABareWordFindsNamesAndShortNamesFindLongOnes()
{
    CAppFixture f;
    // 2v2 is read with both short and long TeamFortress names.
    f.Start(f.WriteFile(QStringLiteral("2v2.ent"),
                        CAppFixture::ReadFileBytes(CAppFixture::Fixture(QStringLiteral("tf/2v2.ent")))));
    CWindow w(f.Frame());
    const CEntityList& list = f.Doc().GetEntityList();
    const auto Count = [&](const char* pszQuery) {
        const CEntityQuery query(pszQuery);
        int n = 0;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            n += query.Matches(list.GetAt(i)) ? 1 : 0;
        return n;
    };
    const auto Shown = [&]() { return w.m_panels.GetFilter()->GetShownCount(); };

    w.m_box.setText(QStringLiteral("goal_activation?"));
    const int nLong = Shown();
    QVERIFY(nLong > 0);
    w.m_box.setText(QStringLiteral("g_a?"));
    QCOMPARE(Shown(), nLong);
    QCOMPARE(Shown(), Count("goal_activation?"));

    // Some goal of the map is named after what it does; a bare word finds it
    // by its netname although no classname holds the word.
    std::string strWord;
    for (std::size_t i = 0; i < list.GetCount() && strWord.empty(); ++i)
    {
        const std::string strName(list.GetAt(i).GetNetname());
        if (strName.size() >= 4 &&
            std::string(list.GetAt(i).GetClassname()).find(strName.substr(0, 4)) == std::string::npos)
            strWord = strName.substr(0, 4);
    }
    QVERIFY(!strWord.empty());
    w.m_box.setText(QString::fromLatin1(strWord.c_str()));
    QVERIFY(Shown() > 0);
    QCOMPARE(Shown(), Count(strWord.c_str()));
}

void TestFindCheck::AFilteredGroupActsOnItsShownEntitiesOnly()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    // Deletion must not ask first, as nobody would answer the question during the test.
    Confirmations().m_bConfirmOnDeletion = false;
    CWindow w(f.Frame());
    // The quotes keep each value together, since a space outside them would begin a new term.
    // Entities 1 and 3 match, and entity 2 is in the same group but hidden.
    w.m_box.setText(QStringLiteral("netname=\"lamp a\"|netname=\"lamp c\""));
    // Select the light group as a whole and delete it.
    w.m_tree.setFocus();
    // Putting the caret on the group node selects the group as a whole, so the Delete key is meant
    // for its entities and not for a single one.
    w.m_tree.SetCaretItem(w.Group("light"));
    QCOMPARE(w.m_tree.GetFirstSelectedItem(), w.Group("light"));
    QTest::keyClick(&w.m_tree, Qt::Key_Delete);
    const CEntityList& list = f.Doc().GetEntityList();
    // A deleted entity stays in the list with its flag set, so the indices 1, 2 and 3 still name
    // the same entities after the deletion.
    QVERIFY(list.GetAt(1).m_bDeleted);
    QVERIFY(!list.GetAt(2).m_bDeleted); // hidden by the filter: kept
    QVERIFY(list.GetAt(3).m_bDeleted);
    w.m_box.clear();
    // Entity 2 survived, so its group must still be in the tree once the filter is gone.
    QVERIFY(w.Group("light") && w.m_model.FindAnyEntityItem(2));

    // A Shift range over hidden entities leaves them out.
    w.m_box.setText(QStringLiteral("!classname=light"));
    w.m_tree.SetCaretItem(w.Group("info_tfgoal"));
    // Of the lights only entity 2 is left, and the filter hides it. The range may take in what
    // lies between its two ends, but no item marked as hidden.
    w.m_tree.SelectRange(w.Group("info_tfgoal"), w.m_model.FindAnyEntityItem(0));
    for (CNode* p = w.m_tree.GetFirstSelectedItem(); p; p = w.m_tree.GetNextSelectedItem(p))
        QVERIFY2(!p->m_bHidden, "a hidden item was selected");
}

void TestFindCheck::AFilterFollowsNamesAsTheyAreEditedAndUndone()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    const auto Shown = [&]() { return w.m_panels.GetFilter()->GetShownCount(); };
    // A word no classname holds: only names find it.
    w.m_box.setText(QStringLiteral("t1"));
    QCOMPARE(Shown(), 1); // the light named t1
    const auto ShownWhileTyping = [&](const char* pszText) {
        w.m_box.setText(QString::fromLatin1(pszText));
        return Shown();
    };
    // Each edit of a name counts at the next keystroke and at once.
    tavik_test::SetFieldValue(f.Doc(), 4, "targetname", "T1");
    QCOMPARE(Shown(), 2);
    QCOMPARE(ShownWhileTyping("t"), ShownWhileTyping("t"));
    QCOMPARE(ShownWhileTyping("t1"), 2);
    tavik_test::SetFieldValue(f.Doc(), 3, "targetname", "t2");
    QCOMPARE(ShownWhileTyping("t1"), 1);
    tavik_test::SetFieldValue(f.Doc(), 1, "netname", "lamp t1");
    QCOMPARE(ShownWhileTyping("t1"), 2);
    // Undo brings the old names back, and the filter with them.
    f.Doc().OnEditUndo();
    QCOMPARE(ShownWhileTyping("t"), ShownWhileTyping("t"));
    QCOMPARE(ShownWhileTyping("t1"), 1);
    f.Doc().OnEditUndo();
    QCOMPARE(ShownWhileTyping("t1"), 2);
    f.Doc().OnEditRedo();
    f.Doc().OnEditRedo();
    QCOMPARE(ShownWhileTyping("t1"), 2);
    QVERIFY(w.m_model.FindAnyEntityItem(1) && !w.m_model.FindAnyEntityItem(1)->m_bHidden);
    QVERIFY(w.m_model.FindAnyEntityItem(3)->m_bHidden);
}

void TestFindCheck::ANewEntityIsShownUnderAFilter()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    w.m_tree.SetDialogRunner([](CAddEntityDlg& dlg) {
        dlg.m_strClassname = "info_null";
        return int(QDialog::Accepted);
    });
    w.m_box.setText(QStringLiteral("trigger"));
    QCOMPARE(w.FilterCount(), QStringLiteral("1 of 6 entities"));
    w.m_tree.setFocus();
    QTest::keyClick(&w.m_tree, Qt::Key_Insert);
    // It does not match, but it was just made: it stays in sight until the next update.
    QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(7));
    QVERIFY(w.GroupShown("info_null"));
    QVERIFY(w.EntityShown(6));
    QCOMPARE(w.GroupText("info_null"), QStringLiteral("info_null (1)"));
    QCOMPARE(w.Caret(), 6);
    QCOMPARE(w.FilterCount(), QStringLiteral("2 of 7 entities"));
    f.Doc().AnnounceListReset();
    QVERIFY(!w.GroupShown("info_null"));
    QCOMPARE(w.FilterCount(), QStringLiteral("1 of 7 entities"));
}

void TestFindCheck::ProblemsDockListsSortsAndOpensTheTabOfTheKey()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CWindow w(f.Frame());
    CProblemsDock& dock = *w.m_panels.GetProblemsDock();
    QVERIFY(dock.isHidden());
    QAction* pToggle = MenuAction(f.Frame(), QStringLiteral("&View"), QStringLiteral("&Problems"));
    QVERIFY(pToggle);
    pToggle->trigger();
    QVERIFY(dock.isVisible());

    // Under Quake the goal's classname is unknown, the map lacks a detection
    // entity, and else_goal names no goal.
    QTreeWidget& table = *dock.GetList();
    QTRY_COMPARE(table.topLevelItemCount(), 3);
    QCOMPARE(w.m_panels.GetProblemCountLabel()->text(), QStringLiteral("1 error, 2 warnings"));
    QCOMPARE(table.topLevelItem(0)->text(CProblemsDock::COLUMN_SEVERITY), QStringLiteral("error"));
    QCOMPARE(table.topLevelItem(0)->text(CProblemsDock::COLUMN_KEY), QStringLiteral("else_goal"));
    // Sorting by a header click; the entity column sorts by number.
    table.header()->setSortIndicatorShown(true);
    table.sortByColumn(CProblemsDock::COLUMN_KEY, Qt::AscendingOrder);
    QCOMPARE(table.topLevelItem(0)->text(CProblemsDock::COLUMN_KEY), QStringLiteral("classname"));
    QCOMPARE(table.topLevelItem(2)->text(CProblemsDock::COLUMN_KEY), QStringLiteral("else_goal"));

    // A change is checked again once the document rests.
    tavik_test::SetFieldValue(f.Doc(), 5, "else_goal", "5");
    QTRY_COMPARE(table.topLevelItemCount(), 2);
    QCOMPARE(w.m_panels.GetProblemCountLabel()->text(), QStringLiteral("0 errors, 2 warnings"));
    tavik_test::SetFieldValue(f.Doc(), 4, "target", "nowhere");
    QTRY_COMPARE(table.topLevelItemCount(), 4); // the broken target and t1's lost pointer

    // Double click: the entity is selected and its sheet opens on the tab of the key.
    table.sortByColumn(CProblemsDock::COLUMN_ENTITY, Qt::AscendingOrder);
    QTreeWidgetItem* pTarget = nullptr;
    for (int i = 0; i < table.topLevelItemCount(); ++i)
    {
        if (table.topLevelItem(i)->text(CProblemsDock::COLUMN_KEY) == QStringLiteral("target"))
            pTarget = table.topLevelItem(i);
    }
    QVERIFY(pTarget);
    // Named as the tree names it, the command line's number in the tool tip.
    QCOMPARE(pTarget->text(CProblemsDock::COLUMN_ENTITY), QStringLiteral("trigger_once"));
    QCOMPARE(pTarget->toolTip(CProblemsDock::COLUMN_ENTITY), QStringLiteral("Entity 4"));
    QCOMPARE(pTarget->data(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole).toInt(), 4);
    table.scrollToItem(pTarget);
    const QRect rc = table.visualItemRect(pTarget);
    QSignalSpy spy(&dock, &CProblemsDock::findingActivated);
    // A click, then the second press the platform reports as a double click.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(rc.center()),
                       table.viewport()->mapToGlobal(QPointF(rc.center())), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &dclick);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w.Caret(), 4);
    CPropSheet* pSheet = f.Frame().GetRightPane()->GetSheet();
    QVERIFY(pSheet);
    QCOMPARE(pSheet->tabText(pSheet->currentIndex()), QStringLiteral("Fields"));
    // Enter on a finding does the same.
    table.setFocus();
    table.setCurrentItem(table.topLevelItem(0));
    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(w.Caret(), table.topLevelItem(0)->data(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole).toInt());

    // A finding on an entity the filter hides drops the filter to show it.
    w.m_box.setText(QStringLiteral("light"));
    w.m_panels.ShowEntity(5, QStringLiteral("goal_no"));
    QCOMPARE(w.m_box.text(), QString());
    QCOMPARE(w.Caret(), 5);
    pSheet = f.Frame().GetRightPane()->GetSheet();
    QCOMPARE(pSheet->tabText(pSheet->currentIndex()), QStringLiteral("Basic"));
    // The goal's else_goal is edited under "If Activation fails".
    w.m_panels.ShowEntity(5, QStringLiteral("else_goal"));
    pSheet = f.Frame().GetRightPane()->GetSheet();
    QCOMPARE(pSheet->tabText(pSheet->currentIndex()), QStringLiteral("Activation Criteria"));
}

void TestFindCheck::ProblemsDockIsRememberedHiddenByDefault()
{
    CAppFixture f;
    f.Start();
    CWindow w(f.Frame());
    QVERIFY(w.m_panels.GetProblemsDock()->isHidden());
    QVERIFY(w.m_panels.GetGraphDock()->isHidden());
    w.m_panels.GetProblemsDock()->show();
    // The second Start on the same fixture must find what the first run remembered. From here on w
    // refers to a frame that is gone, so w2 is used. The graph dock was left alone and shows that
    // the docks are remembered separately.
    f.Stop();
    f.Start();
    CWindow w2(f.Frame());
    QVERIFY(w2.m_panels.GetProblemsDock()->isVisible());
    QVERIFY(w2.m_panels.GetGraphDock()->isHidden());
}

void TestFindCheck::TabsForKeysFollowThePages()
{
    struct
    {
        ESheetKind m_nKind;
        const char* m_pszKey;
        // Candidate titles in order of preference. "Fields" comes last in every row, as the tab to
        // fall back on for a key without a page of its own.
        QStringList m_aTabs;
    } const aCases[] = {
        {SHEET_GOAL, "else_goal", {"Activation Criteria", "Fields"}},
        {SHEET_GOAL, "goal_no", {"Basic", "Fields"}},
        {SHEET_GOAL, "items", {"Effects", "Player Effects", "Fields"}},
        {SHEET_GOALITEM, "impulse", {"Return Behavior", "Fields"}},
        {SHEET_GOALITEM, "speed", {"Effects", "Fields"}},
        {SHEET_DETECTION, "maxammo_shells", {"Teams", "Fields"}},
        {SHEET_DETECTION, "display_item_status1", {"Status", "flaginfo", "Fields"}},
        {SHEET_TEAMSPAWN, "team_no", {"Basic", "Activation Criteria", "Fields"}},
        {SHEET_QUAKE, "target", {"Fields"}},
        {SHEET_GOAL, "classname", {"Fields"}},
    };
    // The tab chosen is the first of the listed titles the sheet has (a page
    // may be titled otherwise on some sheets).
    CAppFixture f;
    f.Start();
    for (const auto& c : aCases)
    {
        // The sheet works on the fixture's document and is released at the end of each round,
        // while that document still exists.
        std::unique_ptr<CPropSheet> pSheet(CreatePropSheet(c.m_nKind, f.Doc()));
        QVERIFY(pSheet);
        QString strExpected;
        for (const QString& strTab : c.m_aTabs)
        {
            // FindPage gives a negative number for a title the sheet lacks, so the search moves on
            // to the next title and stops at the first one present.
            if (pSheet->FindPage(strTab) >= 0)
            {
                strExpected = strTab;
                break;
            }
        }
        QVERIFY2(!strExpected.isEmpty(), c.m_pszKey);
        // Page numbers are compared, not titles. For "items", for example, the page must be
        // "Effects" if the sheet has it, and only otherwise "Player Effects".
        QCOMPARE(pSheet->FindPage(strExpected), pSheet->FindPageForKey(c.m_pszKey));
    }
}

void TestFindCheck::GoalGraphClickSelectsAndSelectionHighlights()
{
    CAppFixture f;
    CWindow w = OpenWithTheGraph(f);
    CGoalGraphView& graph = *w.m_panels.GetGraphView();
    QVERIFY(graph.NodeItem(15) != nullptr);
    // The capture goal (15) and both flags (7, 14) are drawn; spawn points without numbers are not.
    QVERIFY(graph.NodeItem(7) && graph.NodeItem(14));
    QVERIFY(!graph.NodeItem(1));

    graph.Fit();
    QGraphicsPathItem* pGoal = graph.NodeItem(15);
    const QPoint pt = graph.mapFromScene(pGoal->sceneBoundingRect().center());
    QTest::mouseClick(graph.viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    QCOMPARE(w.Caret(), 15);
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 15);
    QCOMPARE(graph.GetHighlighted(), std::optional<std::size_t>(15));
    QCOMPARE(pGoal->pen().widthF(), 3.0);

    // Selecting in the tree moves the highlight.
    w.m_tree.SetCaretItem(w.m_model.FindAnyEntityItem(7));
    QCOMPARE(graph.GetHighlighted(), std::optional<std::size_t>(7));
    QCOMPARE(pGoal->pen().widthF(), 1.0);
    QCOMPARE(graph.NodeItem(7)->pen().widthF(), 3.0);

    // Fit shows the whole graph.
    QVERIFY(graph.mapToScene(graph.viewport()->rect())
                .boundingRect()
                .adjusted(-1, -1, 1, 1)
                .contains(graph.scene()->sceneRect()));
    // The wheel zooms in and out.
    const double dZoom = graph.GetZoom();
    for (int nDelta : {120, 120, 120})
    {
        QWheelEvent wheel(QPointF(pt), graph.viewport()->mapToGlobal(QPointF(pt)), QPoint(), QPoint(0, nDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph.viewport(), &wheel);
    }
    QVERIFY(graph.GetZoom() > dZoom * 1.5);
    QWheelEvent wheelOut(QPointF(pt), graph.viewport()->mapToGlobal(QPointF(pt)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const double dZoomed = graph.GetZoom();
    QApplication::sendEvent(graph.viewport(), &wheelOut);
    QVERIFY(graph.GetZoom() < dZoomed);
    // Dragging pans, and a drag is no click: the selection stays.
    const QPointF ptCentre = graph.mapToScene(graph.viewport()->rect().center());
    const QPoint ptFrom = graph.viewport()->rect().center();
    const QPoint ptTo = ptFrom + QPoint(40, 30);
    QTest::mousePress(graph.viewport(), Qt::LeftButton, Qt::NoModifier, ptFrom);
    QMouseEvent move(QEvent::MouseMove, QPointF(ptTo), graph.viewport()->mapToGlobal(QPointF(ptTo)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph.viewport(), &move);
    QTest::mouseRelease(graph.viewport(), Qt::LeftButton, Qt::NoModifier, ptTo);
    QVERIFY(graph.mapToScene(graph.viewport()->rect().center()) != ptCentre);
    QCOMPARE(w.Caret(), 7);

    // A change is drawn again: a new reference makes a new edge to a missing goal.
    tavik_test::SetFieldValue(f.Doc(), 15, "activate_goal_no", "999");
    QTRY_VERIFY(graph.scene()->items().size() > 0 && [&graph] {
        for (QGraphicsItem* pItem : graph.scene()->items())
        {
            auto* pText = dynamic_cast<QGraphicsSimpleTextItem*>(pItem);
            if (pText && pText->text().contains(QStringLiteral("missing goal")))
                return true;
        }
        return false;
    }());

    // A map without goals reads its note at the font's size, not at the zoom
    // the last graph was left at, and sees all of it.
    graph.scale(4, 4);
    graph.SetGraph(CGoalGraph(), QString());
    QCOMPARE(graph.GetZoom(), 1.0);
    QCOMPARE(graph.scene()->items().size(), 1);
    QVERIFY(graph.scene()->sceneRect().width() < graph.viewport()->width());
}

void TestFindCheck::ALongChainIsDrawnInPartAroundTheSelectedGoal()
{
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("chain.ent"), tavik_test::GoalChainText(20000)));
    CWindow w(f.Frame());
    MenuAction(f.Frame(), QStringLiteral("&View"), QStringLiteral("&Goal Graph"))->trigger();
    CGoalGraphView& graph = *w.m_panels.GetGraphView();
    // Laid out away from the window: the dock is shown before the picture is.
    QVERIFY(graph.IsPending());
    QTRY_VERIFY_WITH_TIMEOUT(!graph.IsPending(), 60000);
    QLabel& note = *w.m_panels.GetGraphNoteLabel();
    QVERIFY(note.isVisible());
    QVERIFY2(note.text().startsWith(QStringLiteral("The goal graph has 20000 nodes and 19999 edges")),
             qPrintable(note.text()));
    QVERIFY(note.text().endsWith(QStringLiteral("Select a goal to draw the part around it.")));
    // Nothing selected: the part from the first goal on.
    QVERIFY(graph.NodeItem(1) && graph.NodeItem(1000));
    QVERIFY(!graph.NodeItem(20000));
    const qsizetype nItems = graph.scene()->items().size();
    QVERIFY(nItems > 1000 && nItems < 4 * static_cast<qsizetype>(CGraphSummary::kMaxElements));

    // A goal outside the part is drawn with the part around it, highlighted.
    w.m_tree.SetCaretItem(w.m_model.FindAnyEntityItem(15000));
    QTRY_VERIFY_WITH_TIMEOUT(graph.NodeItem(15000) != nullptr, 60000);
    QVERIFY(!graph.NodeItem(1));
    QVERIFY(graph.NodeItem(14500) && graph.NodeItem(15500));
    QCOMPARE(graph.GetHighlighted(), std::optional<std::size_t>(15000));
    QCOMPARE(graph.NodeItem(15000)->pen().widthF(), 3.0);
    QVERIFY(note.text().contains(QStringLiteral("nearest entity 15000 (goal 15000, step 15000).")));
    // One inside it only moves the highlight.
    QTRY_VERIFY_WITH_TIMEOUT(!graph.IsPending(), 60000);
    w.m_tree.SetCaretItem(w.m_model.FindAnyEntityItem(15010));
    QVERIFY(!graph.IsPending());
    QCOMPARE(graph.NodeItem(15010)->pen().widthF(), 3.0);

    // An edit is drawn by the next layout.
    tavik_test::SetFieldValue(f.Doc(), 15010, "netname", "edited");
    QTRY_VERIFY_WITH_TIMEOUT(
        [&graph] {
            for (QGraphicsItem* pItem : graph.scene()->items())
            {
                auto* pText = dynamic_cast<QGraphicsSimpleTextItem*>(pItem);
                if (pText && pText->text() == QStringLiteral("15010\nedited"))
                    return true;
            }
            return false;
        }(),
        60000);
}

void TestFindCheck::KeysAreHandledWhileALayoutRuns()
{
    CAppFixture f;
    CWindow w = OpenWithTheGraph(f);
    CGoalGraphView& graph = *w.m_panels.GetGraphView();
    QVERIFY(graph.NodeItem(15) != nullptr);

    // A chain laid out whole, above the dock's limit, so that its layout
    // takes seconds while the window goes on.
    CWriterOptions options;
    CHullFile hull;
    CEntityList chain;
    chain.m_nFileKind = KIND_ENT;
    CEntityReader(tavik_test::GoalChainText(5000), options, hull).ParseEntityList(chain);
    graph.SetGraph(CGoalGraph::Build(chain));
    QTRY_VERIFY(graph.IsLayingOut());
    QVERIFY(w.GroupShown("info_player_teamspawn"));
    QTest::keyClicks(&w.m_box, QStringLiteral("goal_no?"));
    // Typed and filtered while the layout still runs, and the old picture stays until it is done.
    QCOMPARE(w.m_box.text(), QStringLiteral("goal_no?"));
    QVERIFY(!w.GroupShown("info_player_teamspawn"));
    QVERIFY(w.GroupShown("info_tfgoal"));
    QVERIFY(graph.IsLayingOut());
    QVERIFY(graph.NodeItem(15) && !graph.NodeItem(5000));

    graph.WaitForLayout();
    QVERIFY(!graph.IsPending());
    QVERIFY(graph.NodeItem(5000) != nullptr);
}

void TestFindCheck::ScreenshotWithTheFilterAndTheDocks()
{
    CAppFixture f;
    f.Start();
    CScreenshotRequest request;
    request.m_strPng = f.FilePath(QStringLiteral("docks.png"));
    request.m_strMap = CAppFixture::Fixture(QStringLiteral("tf/2v2.ent"));
    request.m_size = QSize(1280, 800);
    request.m_strFilter = QStringLiteral("tfgoal");
    request.m_bDocks = true;
    request.m_nSelect = 154;
    QString strError;
    QVERIFY2(CScreenshot::Take(f.App(), request, strError), qPrintable(strError));
    CWindow w(f.Frame());
    QCOMPARE(w.m_box.text(), QStringLiteral("tfgoal"));
    QCOMPARE(w.FilterCount(), QStringLiteral("6 of 295 entities"));
    // Both open, tabbed together under the tree and pane.
    QDockWidget* pProblems = w.m_panels.GetProblemsDock();
    QDockWidget* pGraph = w.m_panels.GetGraphDock();
    QVERIFY(!pProblems->isHidden() && !pGraph->isHidden());
    QCOMPARE(f.Frame().dockWidgetArea(pProblems), Qt::BottomDockWidgetArea);
    QCOMPARE(f.Frame().dockWidgetArea(pGraph), Qt::BottomDockWidgetArea);
    QVERIFY(f.Frame().tabifiedDockWidgets(pProblems).contains(pGraph));
    // Docks shown for the first time get room, not their bare minimum.
    QDockWidget* pShown = pProblems->isVisible() ? pProblems : pGraph;
    // (Their share holds the tab bar under them.)
    QVERIFY(pShown->height() >= f.Frame().height() / CAnalysisPanels::kDockShare * 3 / 4);
    // Every tab of the goal's sheet stays in sight, Fields the last.
    CPropSheet* pSheet = f.Frame().GetRightPane()->GetSheet();
    QVERIFY(pSheet && pSheet->isVisible());
    QTabBar* pBar = pSheet->tabBar();
    QCOMPARE(pBar->tabText(pBar->count() - 1), QStringLiteral("Fields"));
    for (int nTab = 0; nTab < pBar->count(); ++nTab)
        QVERIFY2(pBar->rect().contains(pBar->tabRect(nTab)), qPrintable(pBar->tabText(nTab)));
    // Under Quake: the three findings of the map and its 18 TeamFortress entities unknown.
    QCOMPARE(w.m_panels.GetProblemsDock()->GetList()->topLevelItemCount(), 3 + 18);
    QVERIFY(w.m_panels.GetGraphView()->NodeItem(154));
    const QImage image(request.m_strPng);
    QCOMPARE(image.size(), QSize(1280, 800));
}

// Makes the application object and runs the tests. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFindCheck)
#include "tst_findcheck.moc"
