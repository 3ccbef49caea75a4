// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets build a page when its tab is first shown (or someone asks for
// it), and the entity pane keeps one sheet per sheet kind for every
// selection of that kind; the rules of the pages hold across both:
// looking stores nothing, a value a control cannot show is kept until that
// control changes, and the text typed last is stored when the selection
// moves.

#include "PropsTestSupport.h"

#include "catalogue/Catalogue.h"
#include "model/Entity.h"
#include "props/PageScript.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"
#include "ui/Latin1.h"
#include "views/RightPane.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// 0 worldspawn; 1 and 2 goals, 1 with values no control of its Basic page
// can show; 3 a light.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"first\"\n\"owned_by\" \"abc\"\n"
                         "\"goal_no\" \"x1\"\n\"goal_state\" \"none\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"second\"\n\"goal_no\" \"7\"\n"
                         "\"goal_state\" \"1\"\n}\n"
                         "{\n\"classname\" \"light\"\n\"light\" \"200\"\n}\n";

std::vector<std::pair<std::string, std::string>> Fields(const CEntity& entity)
{
    std::vector<std::pair<std::string, std::string>> a;
    for (const auto& [strKey, field] : entity.GetFields())
        a.emplace_back(std::string(strKey), field.m_strValue);
    return a;
}

void Select(CRightPane& pane, int nIndex)
{
    pane.ShowEntity(nIndex);
}

bool Set(CPropSheet& sheet, const QString& strLabel, const QString& strValue)
{
    QString strWhy;
    const bool bSet = CPageScript::Set(*sheet.GetActivePage(), strLabel, strValue, strWhy);
    if (!bSet)
        qWarning("%s", qPrintable(strWhy));
    return bSet;
}

QString Shown(CPropSheet& sheet, const QString& strLabel)
{
    QString strWhy;
    const QWidget* pControl = CPageScript::Find(*sheet.GetActivePage(), strLabel, strWhy);
    for (const CPageScript::CControl& control : CPageScript::Describe(*sheet.GetActivePage()))
    {
        if (pControl && control.m_pControl == pControl)
            return control.m_strValue;
    }
    return QStringLiteral("(no such control)");
}
} // namespace

class TestPropsOnDemand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }
    void PagesAreBuiltWhenTheirTabIsFirstShown();
    void OneSheetServesEverySelectionOfItsKind();
};

void TestPropsOnDemand::PagesAreBuiltWhenTheirTabIsFirstShown()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    std::unique_ptr<CPropSheet> pSheet(CreatePropSheet(SHEET_GOAL, d.Doc()));
    pSheet->SetEntityIndex(1);
    pSheet->SetEntityList(&d.List());
    pSheet->Refresh();
    pSheet->show();
    // Every tab is there; only the first page is built.
    const CSheetDef* pDef = FindSheetDef(SHEET_GOAL);
    QCOMPARE(pSheet->count(), static_cast<int>(pDef->m_aPages.size()));
    QCOMPARE(pSheet->GetPageTitle(5), QStringLiteral("Messages"));
    QCOMPARE(pSheet->tabText(5), QStringLiteral("Messages"));
    for (int i = 0; i < pSheet->GetPageCount(); ++i)
        QCOMPARE(pSheet->IsPageBuilt(i), i == 0);
    // A tab chosen builds its page, which loads the entity.
    QVERIFY(pSheet->SetActivePage(QStringLiteral("Messages")));
    QVERIFY(pSheet->IsPageBuilt(5));
    QVERIFY(!pSheet->IsPageBuilt(4));
    QCOMPARE(pSheet->GetActivePage()->GetTitle(), QStringLiteral("Messages"));
    QCOMPARE(pSheet->GetActivePage()->GetEntityIndex(), 1);
    // Asking for the tab that edits a key builds the pages it looks through.
    QCOMPARE(pSheet->FindPageForKey("owned_by"), 0);
    QCOMPARE(pSheet->FindPageForKey("no_such_key"), pSheet->GetPageCount() - 1);
    QVERIFY(pSheet->IsPageBuilt(pSheet->GetPageCount() - 1));

    // The titles known before building are those the pages give themselves,
    // on every sheet kind.
    for (ESheetKind nKind : {SHEET_GOAL, SHEET_GOALITEM, SHEET_TIMER, SHEET_DETECTION, SHEET_TEAMSPAWN, SHEET_QUAKE,
                             SHEET_WORLDSPAWN, SHEET_OTHER})
    {
        std::unique_ptr<CPropSheet> pKind(CreatePropSheet(nKind, d.Doc()));
        for (int i = 0; i < pKind->GetPageCount(); ++i)
        {
            const QString strTitle = pKind->GetPageTitle(i);
            QCOMPARE(pKind->GetPage(i)->GetTitle(), strTitle);
            QCOMPARE(pKind->GetPage(i)->GetSheetKind(), nKind);
        }
    }
    // Nothing was stored by looking.
    QVERIFY(!d.Doc().IsModified());
}

void TestPropsOnDemand::OneSheetServesEverySelectionOfItsKind()
{
    CPropsDocument d;
    QVERIFY(d.Open(kMap));
    const auto aFirst = Fields(d.Entity(1));
    const auto aSecond = Fields(d.Entity(2));
    const std::size_t nUndo = d.UndoCount();
    CRightPane pane(d.Doc());
    pane.resize(700, 600);
    pane.show();

    // Looking through every tab of both goals, in turn, stores nothing.
    Select(pane, 1);
    CPropSheet* pSheet = pane.GetSheet();
    QVERIFY(pSheet);
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        for (int nGoal : {1, 2})
        {
            Select(pane, nGoal);
            QCOMPARE(pane.GetSheet(), pSheet);
            QCOMPARE(pSheet->GetActiveIndex(), 0);
            for (int i = 1; i < pSheet->GetPageCount(); ++i)
                QVERIFY(pSheet->SetActivePage(i));
        }
    }
    QCOMPARE(Fields(d.Entity(1)), aFirst);
    QCOMPARE(Fields(d.Entity(2)), aSecond);
    QCOMPARE(d.UndoCount(), nUndo);
    QVERIFY(!d.Doc().IsModified());

    // The second goal in the sheet the first had: its own values, and a
    // change stores its own values only.
    Select(pane, 2);
    QCOMPARE(Shown(*pSheet, QStringLiteral("Goal name")), QStringLiteral("second"));
    QCOMPARE(Shown(*pSheet, QStringLiteral("Goal Number")), QStringLiteral("7"));
    QVERIFY(Set(*pSheet, QStringLiteral("Team 2"), QStringLiteral("4")));
    QCOMPARE(d.Entity(2).GetFieldValue("increase_team2"), std::string("4"));
    QCOMPARE(d.Entity(2).GetFieldValue("goal_no"), std::string("7"));
    QVERIFY(!d.Entity(2).HasField("owned_by"));
    QCOMPARE(Fields(d.Entity(1)), aFirst);

    // Another kind between, then the first goal again, in the same sheet:
    // the values its controls cannot show are kept through a change of another.
    Select(pane, 3);
    QVERIFY(pane.GetSheet() != pSheet);
    QCOMPARE(pane.GetSheetKind(), GetSheetKind("light"));
    Select(pane, 1);
    QCOMPARE(pane.GetSheet(), pSheet);
    QCOMPARE(Shown(*pSheet, QStringLiteral("Goal name")), QStringLiteral("first"));
    QVERIFY(Set(*pSheet, QStringLiteral("Team 2"), QStringLiteral("5")));
    QCOMPARE(d.Entity(1).GetFieldValue("owned_by"), std::string("abc"));
    QCOMPARE(d.Entity(1).GetFieldValue("goal_no"), std::string("x1"));
    QCOMPARE(d.Entity(1).GetFieldValue("goal_state"), std::string("none"));
    QCOMPARE(d.Entity(1).GetFieldValue("increase_team2"), std::string("5"));
    QCOMPARE(d.Entity(1).GetFieldValue("netname"), std::string("first"));

    // The control changed at last: then it stores what it shows.
    QVERIFY(Set(*pSheet, QStringLiteral("Goal Number"), QStringLiteral("12")));
    QCOMPARE(d.Entity(1).GetFieldValue("goal_no"), std::string("12"));

    // Text typed into a box and not finished is the entity's once another
    // goal is chosen; the box then shows that goal's own.
    QString strWhy;
    auto* pName =
        qobject_cast<QLineEdit*>(CPageScript::Find(*pSheet->GetActivePage(), QStringLiteral("Goal name"), strWhy));
    QVERIFY(pName);
    pName->setFocus();
    pName->selectAll();
    QTest::keyClicks(pName, QStringLiteral("renamed"));
    Select(pane, 2);
    QCOMPARE(d.Entity(1).GetFieldValue("netname"), std::string("renamed"));
    QCOMPARE(pane.GetSheet(), pSheet);
    QCOMPARE(pName->text(), QStringLiteral("second"));
    QCOMPARE(d.Entity(2).GetFieldValue("netname"), std::string("second"));
}

QTEST_MAIN(TestPropsOnDemand)
#include "tst_props_ondemand.moc"
