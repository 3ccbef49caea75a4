// SPDX-License-Identifier: GPL-3.0-or-later
// Several entities of one class selected in the window's tree and edited
// together in the Properties tab: a key they differ in shows "(several
// values)" and is written only when its control changes; one change is
// one undo step for all of them; keys not changed keep their bytes.

#include "AppFixture.h"

#include "app/DefinitionSettings.h"
#include "app/MainFrame.h"
#include "model/Entity.h"
#include "props/PropSheet.h"
#include "props/PropertiesPage.h"
#include "views/EntityTreeModel.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <tuple>
#include <vector>

namespace
{
// 1 to 3: lights that share some values and differ in others; 4 a monster.
constexpr const char* kMap =
    "{\n\"classname\" \"worldspawn\"\n}\n"
    "{\n\"classname\" \"light\"\n\"origin\" \"0 0 64\"\n\"light\" \"200\"\n"
    "\"spawnflags\" \"1\" // starts dark\n\"wait\" \"2\"\n}\n"
    "{\n\"classname\" \"light\"\n\"origin\" \"64 0 64\"\n\"light\" \"300\"\n\"wait\" \"2\"\n}\n"
    "{\n\"classname\" \"light\"\n\"origin\" \"128 0 64\"\n\"style\" \"10\"\n"
    "\"light\" \"200\"\n\"spawnflags\" \"1\"\n\"wait\" \"2\"\n}\n"
    "{\n\"classname\" \"monster_army\"\n\"origin\" \"0 64 24\"\n}\n";

using Fields = std::vector<std::tuple<std::string, std::string, std::string>>; // key, value, comment

Fields FieldsOf(const CEntity& entity)
{
    Fields a;
    for (const auto& [strKey, field] : entity.GetFields())
        a.emplace_back(strKey, field.m_strValue, field.m_strComment);
    return a;
}

// The fields with one key's value changed (or added at the end, or removed: no value).
Fields With(Fields a, const std::string& strKey, const char* pszValue)
{
    for (auto it = a.begin(); it != a.end(); ++it)
    {
        if (std::get<0>(*it) != strKey)
            continue;
        if (pszValue)
            *it = {strKey, pszValue, ""};
        else
            a.erase(it);
        return a;
    }
    if (pszValue)
        a.emplace_back(strKey, pszValue, "");
    return a;
}

void ClickEntity(CAppFixture& f, int nIndex, Qt::KeyboardModifiers modifiers)
{
    CTavikView* pTree = f.Frame().GetTreeView();
    CEntityTreeModel::CNode* pNode = pTree->GetModel()->FindAnyEntityItem(nIndex);
    QVERIFY(pNode);
    pTree->expand(pTree->GetModel()->IndexFromNode(pNode->m_pParent));
    pTree->scrollTo(pTree->GetModel()->IndexFromNode(pNode));
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, modifiers, pTree->GetItemRect(pNode).center());
}

class CSeveralFixture
{
public:
    CSeveralFixture()
    {
        CDefinitionSettings::SetSessionFiles({CAppFixture::Fixture(QStringLiteral("definitions/Quake.fgd"))});
        m_strPath = m_f.WriteFile(QStringLiteral("lights.map"), kMap);
        m_f.Start(m_strPath);
    }
    ~CSeveralFixture() { CDefinitionSettings::SetSessionFiles({}); }

    CAppFixture& App() { return m_f; }
    const CEntity& Entity(int n) { return m_f.Doc().GetEntityList().GetAt(static_cast<std::size_t>(n)); }
    std::size_t UndoCount() { return m_f.Doc().GetUndoStore().GetUndoCount(); }
    CPropertiesPage* Page()
    {
        CPropSheet* pSheet = m_f.Frame().GetRightPane()->GetSheet();
        return pSheet ? qobject_cast<CPropertiesPage*>(pSheet->GetActivePage()) : nullptr;
    }
    // Selects the entities by clicks, the first plainly, the others with Ctrl.
    void Select(const std::vector<int>& aIndices)
    {
        for (std::size_t i = 0; i < aIndices.size(); ++i)
            ClickEntity(m_f, aIndices[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        QApplication::processEvents();
    }
    QCheckBox* Flag(const QString& strText)
    {
        for (QCheckBox* pBox : Page()->GetControl("spawnflags")->findChildren<QCheckBox*>())
        {
            if (pBox->text() == strText)
                return pBox;
        }
        return nullptr;
    }

private:
    CAppFixture m_f;
    QString m_strPath;
};
} // namespace

class TestPropsSeveral : public QObject
{
    Q_OBJECT

private slots:
    void differingValuesShowAsSeveralAndAreNotWritten()
    {
        CSeveralFixture s;
        s.Select({1, 2, 3});
        CPropertiesPage* pPage = s.Page();
        QVERIFY(pPage);
        QCOMPARE(s.App().Frame().GetRightPane()->GetEntityIndex(), 3);
        bool bSaid = false;
        for (const QLabel* pLabel : pPage->findChildren<QLabel*>())
            bSaid = bSaid ||
                    (pLabel->isVisible() && pLabel->text() == QStringLiteral("3 selected light entities: a change here "
                                                                             "is made in all of them."));
        QVERIFY(bSaid);
        // light 200/300/200 and style absent/absent/10 differ: greyed "(several values)", no text.
        auto* pLight = qobject_cast<QLineEdit*>(pPage->GetControl("light"));
        QCOMPARE(pLight->text(), QString());
        QCOMPARE(pLight->placeholderText(), QStringLiteral("(several values)"));
        QVERIFY(pLight->toolTip().contains(QStringLiteral("different values")));
        auto* pStyle = qobject_cast<QComboBox*>(pPage->GetControl("style"));
        QCOMPARE(pStyle->currentIndex(), -1);
        QCOMPARE(pStyle->placeholderText(), QStringLiteral("(several values)"));
        // wait is 2 in all of them: shown as itself.
        QCOMPARE(qobject_cast<QLineEdit*>(pPage->GetControl("wait"))->text(), QStringLiteral("2"));
        // Start off is set in two of three: neither on nor off.
        QCOMPARE(s.Flag(QStringLiteral("Start off"))->checkState(), Qt::PartiallyChecked);

        // Looking, leaving the tab and coming back store nothing.
        const Fields aBefore[] = {FieldsOf(s.Entity(1)), FieldsOf(s.Entity(2)), FieldsOf(s.Entity(3))};
        const std::size_t nUndo = s.UndoCount();
        CPropSheet* pSheet = s.App().Frame().GetRightPane()->GetSheet();
        QVERIFY(pSheet->SetActivePage(QStringLiteral("Fields")));
        QVERIFY(pSheet->SetActivePage(QStringLiteral("Properties")));
        s.App().Frame().GetRightPane()->CommitActivePage();
        QCOMPARE(s.UndoCount(), nUndo);
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == aBefore[i]);
        QVERIFY(!s.App().Doc().IsModified());

        // Entities of different classes are each their own: no mixed values then.
        s.Select({1, 4});
        QCOMPARE(s.App().Frame().GetRightPane()->GetEntityIndex(), 4);
        QVERIFY(s.App().Frame().GetRightPane()->GetSheet()->GetCompanions().empty());
        s.Select({4, 1});
        QCOMPARE(qobject_cast<QLineEdit*>(s.Page()->GetControl("light"))->text(), QStringLiteral("200"));
    }

    void oneChangeIsOneStepForAll()
    {
        CSeveralFixture s;
        s.Select({1, 2, 3});
        const Fields aBefore[] = {FieldsOf(s.Entity(1)), FieldsOf(s.Entity(2)), FieldsOf(s.Entity(3))};
        const Fields aArmy = FieldsOf(s.Entity(4));
        const std::size_t nUndo = s.UndoCount();
        // Typed: keystroke by keystroke, one step for the three entities.
        auto* pLight = qobject_cast<QLineEdit*>(s.Page()->GetControl("light"));
        pLight->setFocus();
        QTest::keyClicks(pLight, QStringLiteral("250"));
        QCOMPARE(s.UndoCount(), nUndo + 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == With(aBefore[i], "light", "250"));
        QVERIFY(FieldsOf(s.Entity(4)) == aArmy);
        QCOMPARE(QString::fromStdString(std::string(s.App().Doc().GetUndoName())),
                 QStringLiteral("Change of light in 3 Entities"));
        // They now share the value: the box shows it as its own.
        QCOMPARE(pLight->placeholderText(), QStringLiteral("300"));
        QVERIFY(!pLight->toolTip().contains(QStringLiteral("different values")));

        // Undo takes all three back, Redo does all three again.
        QVERIFY(Trigger(s.App().Actions().m_pUndo));
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == aBefore[i]);
        QVERIFY(Trigger(s.App().Actions().m_pRedo));
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == With(aBefore[i], "light", "250"));
    }

    void aMixedFlagOrChoiceChangesOnlyWhatWasClicked()
    {
        CSeveralFixture s;
        s.Select({1, 2, 3});
        const Fields aBefore[] = {FieldsOf(s.Entity(1)), FieldsOf(s.Entity(2)), FieldsOf(s.Entity(3))};
        std::size_t nUndo = s.UndoCount();
        // Clicked out of its mixed state, the flag is set in all: the
        // entities that had it keep their field as it was, comment too.
        QCheckBox* pStartOff = s.Flag(QStringLiteral("Start off"));
        QTest::mouseClick(pStartOff, Qt::LeftButton);
        QCOMPARE(pStartOff->checkState(), Qt::Checked);
        QCOMPARE(s.UndoCount(), nUndo + 1);
        QVERIFY(FieldsOf(s.Entity(1)) == aBefore[0]);
        QVERIFY(FieldsOf(s.Entity(2)) == With(aBefore[1], "spawnflags", "1"));
        QVERIFY(FieldsOf(s.Entity(3)) == aBefore[2]);
        // Clicked again, off in all: the field goes, as a page removes a 0.
        QTest::mouseClick(pStartOff, Qt::LeftButton);
        QCOMPARE(pStartOff->checkState(), Qt::Unchecked);
        QCOMPARE(s.UndoCount(), nUndo + 2);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(!s.Entity(i).HasField("spawnflags"));
        // They now share the flag: the box is a plain one again.
        QVERIFY(!pStartOff->isTristate());
        QVERIFY(Trigger(s.App().Actions().m_pUndo));
        QVERIFY(Trigger(s.App().Actions().m_pUndo));
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == aBefore[i]);
        // Undo reloads the page: the flag is mixed again.
        QCOMPARE(s.Flag(QStringLiteral("Start off"))->checkState(), Qt::PartiallyChecked);

        // A choice picked in the mixed list goes to all; the other keys stay.
        nUndo = s.UndoCount();
        auto* pStyle = qobject_cast<QComboBox*>(s.Page()->GetControl("style"));
        const int nCandle = pStyle->findText(QStringLiteral("Candle A"));
        QVERIFY(nCandle >= 0);
        pStyle->setCurrentIndex(nCandle);
        emit pStyle->activated(nCandle);
        QCOMPARE(s.UndoCount(), nUndo + 1);
        for (int i = 1; i <= 3; ++i)
        {
            QCOMPARE(s.Entity(i).GetFieldValue("style"), std::string("3"));
            QCOMPARE(s.Entity(i).GetFieldValue("wait"), std::string("2"));
        }
        QCOMPARE(s.Entity(1).GetFieldValue("light"), std::string("200"));
        QCOMPARE(s.Entity(2).GetFieldValue("light"), std::string("300"));
        // The light values still differ and still show so.
        QCOMPARE(qobject_cast<QLineEdit*>(s.Page()->GetControl("light"))->placeholderText(),
                 QStringLiteral("(several values)"));

        // Undone, every light is as it was read.
        QVERIFY(Trigger(s.App().Actions().m_pUndo));
        for (int i = 0; i < 3; ++i)
            QVERIFY(FieldsOf(s.Entity(i + 1)) == aBefore[i]);
    }
};

QTEST_MAIN(TestPropsSeveral)
#include "tst_props_several.moc"
