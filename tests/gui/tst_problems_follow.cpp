// SPDX-License-Identifier: GPL-3.0-or-later
// The Problems dock following the document: an edit and its undo change
// the rows of the entities they concern and leave every other row as it
// was (the same row, not a new list), cross-entity findings stay right as
// a targetname comes and goes, and on a large map the window paints before
// the check is through, which then ends with what a whole check finds.

#include "AppFixture.h"
#include "DocEdits.h"

#include "analysis/MapCheck.h"
#include "app/AnalysisPanels.h"
#include "app/MainFrame.h"
#include "catalogue/MapType.h"
#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"
#include "document/TavikDoc.h"
#include "views/ProblemsDock.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <map>
#include <set>

namespace
{
// 0 worldspawn; 1 a trigger pointing at 2's name; 2 a door; 3 a goal whose
// else_goal names nothing; 4 a relay pointing at nothing.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n}\n"
                         "{\n\"classname\" \"trigger_once\"\n\"target\" \"door1\"\n}\n"
                         "{\n\"classname\" \"func_door\"\n\"targetname\" \"door1\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"5\"\n\"else_goal\" \"9\"\n}\n"
                         "{\n\"classname\" \"trigger_relay\"\n\"target\" \"nowhere\"\n}\n";

// Each row by its entity, key and text; the item behind it.
std::map<QString, QTreeWidgetItem*> Rows(const QTreeWidget& list)
{
    std::map<QString, QTreeWidgetItem*> mapRows;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* pItem = list.topLevelItem(i);
        mapRows[QStringLiteral("%1 %2: %3")
                    .arg(pItem->data(CProblemsDock::COLUMN_ENTITY, CProblemsDock::kEntityRole).toInt())
                    .arg(pItem->text(CProblemsDock::COLUMN_KEY), pItem->text(CProblemsDock::COLUMN_TEXT))] = pItem;
    }
    return mapRows;
}

std::set<QString> Keys(const std::map<QString, QTreeWidgetItem*>& mapRows)
{
    std::set<QString> set;
    for (const auto& [strRow, pItem] : mapRows)
        set.insert(strRow);
    return set;
}

// What a whole check of the document finds, as the rows name it.
std::set<QString> WholeCheck(CTavikDoc& doc)
{
    std::set<QString> set;
    for (const CFinding& f : CMapCheck::Run(doc.GetEntityList(), GetMapType(), &DefinitionsInForce()))
        set.insert(QStringLiteral("%1 %2: %3")
                       .arg(f.m_nEntity)
                       .arg(QString::fromLatin1(f.m_strKey.c_str()), QString::fromLatin1(f.m_strText.c_str())));
    return set;
}

// Opens the small map with the Problems dock shown; true once its check
// is through.
bool StartWithProblemsShown(CAppFixture& f)
{
    f.Start(f.WriteFile(QStringLiteral("small.map"), kMap));
    CAnalysisPanels& panels = *f.Frame().GetAnalysisPanels();
    panels.GetProblemsDock()->show();
    return QTest::qWaitFor([&] { return panels.IsCheckDone(); });
}

// Notes the first paint of the main window and whether the check was
// through by then.
class CFirstPaint : public QObject
{
public:
    bool m_bPainted = false;
    bool m_bCheckDoneThen = false;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && !m_bPainted)
        {
            auto* pWidget = qobject_cast<QWidget*>(pObject);
            auto* pFrame = pWidget ? qobject_cast<CMainFrame*>(pWidget->window()) : nullptr;
            if (pFrame && pFrame->GetAnalysisPanels())
            {
                m_bPainted = true;
                m_bCheckDoneThen = pFrame->GetAnalysisPanels()->IsCheckDone();
            }
        }
        return QObject::eventFilter(pObject, pEvent);
    }
};
} // namespace

class TestProblemsFollow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void AnEditAndItsUndoChangeOnlyTheRowsTheyConcern();
    void TheWindowPaintsBeforeTheCheckOfALargeMapIsThrough();
    void NewDefinitionsStartTheCheckOverBetweenEvents();
};

void TestProblemsFollow::AnEditAndItsUndoChangeOnlyTheRowsTheyConcern()
{
    CAppFixture f;
    QVERIFY(StartWithProblemsShown(f));
    CAnalysisPanels& panels = *f.Frame().GetAnalysisPanels();
    QTreeWidget& list = *panels.GetProblemsDock()->GetList();
    QCOMPARE(Keys(Rows(list)), WholeCheck(f.Doc()));
    const std::map<QString, QTreeWidgetItem*> mapBefore = Rows(list);
    const QString strRelay = QStringLiteral("4 target: no entity has the targetname \"nowhere\"");
    QVERIFY(mapBefore.contains(strRelay));
    QVERIFY(!mapBefore.contains(QStringLiteral("1 target: no entity has the targetname \"door1\"")));

    // The door's name changes: the trigger loses its target, the new name
    // is pointed at by nothing; the goal's and the relay's rows stay the same rows.
    tavik_test::SetFieldValue(f.Doc(), 2, "targetname", "door2");
    QTRY_VERIFY(Rows(list).contains(QStringLiteral("1 target: no entity has the targetname \"door1\"")));
    QTRY_VERIFY(panels.IsCheckDone());
    std::map<QString, QTreeWidgetItem*> mapAfter = Rows(list);
    QCOMPARE(Keys(mapAfter), WholeCheck(f.Doc()));
    QVERIFY(mapAfter.contains(QStringLiteral("2 targetname: nothing points at \"door2\"")));
    QCOMPARE(mapAfter.at(strRelay), mapBefore.at(strRelay));
    for (const auto& [strRow, pItem] : mapBefore)
    {
        if (strRow.startsWith(QLatin1String("3 ")))
            QCOMPARE(mapAfter.at(strRow), pItem);
    }
    QCOMPARE(panels.GetProblemCountLabel()->text(), QStringLiteral("3 errors, 2 warnings"));

    // Undo gives the whole list back: the rows are those of before, and
    // those no edit concerned are still the same rows.
    f.Doc().OnEditUndo();
    QTRY_VERIFY(!Rows(list).contains(QStringLiteral("1 target: no entity has the targetname \"door1\"")));
    QTRY_VERIFY(panels.IsCheckDone());
    mapAfter = Rows(list);
    QCOMPARE(Keys(mapAfter), Keys(mapBefore));
    QCOMPARE(mapAfter.at(strRelay), mapBefore.at(strRelay));
    QCOMPARE(panels.GetProblemCountLabel()->text(), QStringLiteral("2 errors, 2 warnings"));

    // The relay renamed: its row shows the new name in place.
    tavik_test::SetFieldValue(f.Doc(), 4, "targetname", "relay");
    QTRY_VERIFY(Rows(list).contains(QStringLiteral("4 targetname: nothing points at \"relay\"")));
    QTRY_COMPARE(Rows(list).at(strRelay)->text(CProblemsDock::COLUMN_ENTITY), QStringLiteral("trigger_relay relay"));
}

void TestProblemsFollow::TheWindowPaintsBeforeTheCheckOfALargeMapIsThrough()
{
    // A chain of relays, every tenth link broken.
    std::string strMap = "{\n\"classname\" \"worldspawn\"\n}\n";
    const int nEntities = 30000;
    for (int i = 1; i < nEntities; ++i)
    {
        strMap += "{\n\"classname\" \"trigger_relay\"\n\"targetname\" \"r" + std::to_string(i) + "\"\n\"target\" \"" +
                  (i % 10 == 0 ? "x" : "r") + std::to_string(i + 1) + "\"\n}\n";
    }
    CFirstPaint paint;
    qApp->installEventFilter(&paint);
    CAppFixture f;
    f.Start(f.WriteFile(QStringLiteral("large.map"), strMap));
    QTRY_VERIFY(paint.m_bPainted);
    qApp->removeEventFilter(&paint);
    QVERIFY(!paint.m_bCheckDoneThen);

    CAnalysisPanels& panels = *f.Frame().GetAnalysisPanels();
    QTRY_VERIFY_WITH_TIMEOUT(panels.IsCheckDone(), 60000);
    const std::vector<std::size_t> aCounts =
        CMapCheck::Count(CMapCheck::Run(f.Doc().GetEntityList(), GetMapType(), &DefinitionsInForce()));
    QCOMPARE(panels.GetProblemCountLabel()->text(),
             QStringLiteral("%1 errors, %2 warnings").arg(aCounts[SEVERITY_ERROR]).arg(aCounts[SEVERITY_WARNING]));
    QVERIFY(aCounts[SEVERITY_ERROR] >= 2999);
    // Shown afterwards, the dock holds every finding.
    panels.GetProblemsDock()->show();
    QTRY_COMPARE(Keys(Rows(*panels.GetProblemsDock()->GetList())), WholeCheck(f.Doc()));
}

void TestProblemsFollow::NewDefinitionsStartTheCheckOverBetweenEvents()
{
    CAppFixture f;
    QVERIFY(StartWithProblemsShown(f));
    CAnalysisPanels& panels = *f.Frame().GetAnalysisPanels();
    QTreeWidget& list = *panels.GetProblemsDock()->GetList();
    QVERIFY(!Rows(list).contains(QStringLiteral("1 classname: \"trigger_once\" is no class of the definitions")));
    // Definitions that know the door only: every other class is unknown to them.
    SetDefinitionsInForce(ReadDefinitionText("@SolidClass = worldspawn : \"World\" []\n"
                                             "@SolidClass = func_door : \"Door\" [ targetname(target_source) ]\n",
                                             "door.fgd"));
    panels.RecheckSoon();
    QVERIFY(!panels.IsCheckDone());
    QTRY_VERIFY(Rows(list).contains(QStringLiteral("1 classname: \"trigger_once\" is no class of the definitions")));
    QTRY_VERIFY(panels.IsCheckDone());
    QCOMPARE(Keys(Rows(list)), WholeCheck(f.Doc()));
    SetDefinitionsInForce(CEntityDefinitions());
    panels.RecheckSoon();
    QTRY_VERIFY(panels.IsCheckDone());
    QCOMPARE(Keys(Rows(list)), WholeCheck(f.Doc()));
}

QTEST_MAIN(TestProblemsFollow)
#include "tst_problems_follow.moc"
