// SPDX-License-Identifier: GPL-3.0-or-later
// Multiple selection in the entity tree, by real clicks and keys on the
// viewport: ranges from the anchor, Ctrl toggling, Shift+arrows, and the
// keys that keep or drop the selection.

#include "TreeFixture.h"

#include "ui/Latin1.h"

#include <QMimeData>
#include <QClipboard>
#include <QTest>

namespace
{
// Groups sort as info_null, light, worldspawn; entities by netname.
std::string SampleMap()
{
    return EntityText("worldspawn") + EntityText("info_null", "n3") + EntityText("info_null", "n1") +
           EntityText("light", "l1") + EntityText("info_null", "n4") + EntityText("info_null", "n2") +
           EntityText("light", "l2") + EntityText("light", "l3");
}
} // namespace

class TestTreeSelection : public QObject
{
    Q_OBJECT

private:
    struct CSample : CTreeFixture
    {
        CSample()
        {
            QVERIFY(m_bShown);
            QVERIFY(Open(SampleMap()));
            View().expandAll();
        }
        // The entity item labelled strNetname.
        CNode* N(const char* pszNetname)
        {
            for (std::size_t i = 0; i < List().GetCount(); ++i)
            {
                if (List().GetAt(i).GetNetname() == pszNetname)
                    return Item(static_cast<int>(i));
            }
            return nullptr;
        }
        QStringList SelectedTexts() { return Texts(Selected()); }
    };

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void traversalOrderIsGroupThenEntities()
    {
        CSample t;
        QStringList a;
        for (CEntityTreeModel::CNode* p = t.Model().First(); p; p = t.Model().Next(p))
            a.append(t.Model().data(t.Model().IndexFromNode(p)).toString());
        QCOMPARE(a, QStringList(
                        {"info_null", "n1", "n2", "n3", "n4", "light", "l1", "l2", "l3", "worldspawn", "worldspawn"}));
    }

    void shiftClickSelectsRangeAndKeepsCaret()
    {
        CSample t;
        t.Click(t.N("n1"));
        QCOMPARE(t.View().GetCaretItem(), t.N("n1"));
        t.Click(t.N("n3"), Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "n3"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n1"));
        QCOMPARE(t.View().GetAnchorItem(), t.N("n1"));

        // The anchor stays for the next Shift+click: the range is redrawn from it.
        t.Click(t.N("n2"), Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2"}));
        // Upwards from the anchor as well.
        t.Click(t.N("n4"));
        t.Click(t.N("n2"), Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n2", "n3", "n4"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n4"));
    }

    void shiftClickOnEmptySpaceSelectsToTheEnd()
    {
        CSample t;
        t.View().collapse(t.Model().IndexFromNode(t.Group("light")));
        t.Click(t.N("n3"));
        const QPoint ptEmpty(40, t.View().viewport()->height() - 4);
        QVERIFY(!t.View().GetItemAt(ptEmpty));
        QTest::mouseClick(t.View().viewport(), Qt::LeftButton, Qt::ShiftModifier, ptEmpty);
        // Children of the collapsed group are included.
        QCOMPARE(t.SelectedTexts(), QStringList({"n3", "n4", "light", "l1", "l2", "l3", "worldspawn", "worldspawn"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n3"));
    }

    void ctrlClickTogglesOneItem()
    {
        CSample t;
        t.Click(t.N("n1"));
        // An unselected item joins and becomes the caret; the former caret stays selected.
        t.Click(t.N("n3"), Qt::ControlModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n3"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n3"));
        QVERIFY(!t.View().GetAnchorItem());
        // Ctrl+click on the caret unselects it; it stays the caret.
        t.Click(t.N("n3"), Qt::ControlModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n3"));
        // Ctrl+click on a selected item that is not the caret unselects it and moves the caret.
        t.Click(t.N("n1"), Qt::ControlModifier);
        QVERIFY(t.Selected().empty());
        QCOMPARE(t.View().GetCaretItem(), t.N("n1"));
        // Ctrl+click on empty space is the control's own click: nothing changes.
        t.Click(t.N("n2"), Qt::ControlModifier);
        QTest::mouseClick(t.View().viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(40, t.View().viewport()->height() - 4));
        QCOMPARE(t.SelectedTexts(), QStringList({"n2"}));
    }

    void ctrlShiftClickAddsARangeWithoutClearing()
    {
        CSample t;
        t.Click(t.N("l1"));
        t.Click(t.N("n1"), Qt::ControlModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "l1"}));
        // Anchor n1 (the caret); the range n1..n3 is inverted except the anchor.
        t.Click(t.N("n3"), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "n3", "l1"}));
        // Inverting again over a selected stretch unselects it.
        t.Click(t.N("n2"), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n3", "l1"}));
    }

    void shiftArrowsGrowAndShrink()
    {
        CSample t;
        t.Click(t.N("n1"));
        for (int i = 0; i < 3; ++i)
            t.Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "n3", "n4"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n4"));
        t.Key(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "n3"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n3"));
        // Past the anchor the other way.
        t.Key(Qt::Key_Up, Qt::ShiftModifier);
        t.Key(Qt::Key_Up, Qt::ShiftModifier);
        t.Key(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(t.View().GetCaretItem(), t.Group("info_null"));
        QCOMPARE(t.SelectedTexts(), QStringList({"info_null", "n1"}));
        // At the top there is nothing above: nothing changes.
        t.Key(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"info_null", "n1"}));
    }

    void shiftArrowsSkipCollapsedChildren()
    {
        CSample t;
        t.View().collapse(t.Model().IndexFromNode(t.Group("light")));
        t.Click(t.N("n4"));
        t.Key(Qt::Key_Down, Qt::ShiftModifier);
        t.Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n4", "light", "worldspawn"}));
    }

    void plainKeysAndClicksDropTheSelection()
    {
        CSample t;
        t.View().collapse(t.Model().IndexFromNode(t.Group("light")));
        t.Click(t.N("n1"));
        t.Click(t.N("n2"), Qt::ControlModifier);
        t.Click(t.Group("light"), Qt::ControlModifier);
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "light"}));
        // Left and Right are handed on unchanged: the control expands, the selection stays.
        t.Key(Qt::Key_Left);
        t.Key(Qt::Key_Right);
        QVERIFY(t.View().isExpanded(t.Model().IndexFromNode(t.Group("light"))));
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2", "light"}));
        // Down: the selection shrinks to the caret, which then moves on.
        t.Key(Qt::Key_Down);
        QCOMPARE(t.SelectedTexts(), QStringList({"l1"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("l1"));

        // A lone Shift press keeps the anchor; a plain click drops it.
        t.Click(t.N("l3"), Qt::ShiftModifier);
        QCOMPARE(t.View().GetAnchorItem(), t.N("l1"));
        t.Key(Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(t.View().GetAnchorItem(), t.N("l1"));
        QCOMPARE(t.SelectedTexts(), QStringList({"l1", "l2", "l3"}));
        t.Click(t.N("n4"));
        QCOMPARE(t.SelectedTexts(), QStringList({"n4"}));
        QVERIFY(!t.View().GetAnchorItem());
        // Any other key drops the anchor too.
        t.Click(t.N("n2"), Qt::ShiftModifier);
        QCOMPARE(t.View().GetAnchorItem(), t.N("n4"));
        t.Key(Qt::Key_Home);
        QVERIFY(!t.View().GetAnchorItem());
        QCOMPARE(t.SelectedTexts(), QStringList({"info_null"}));
    }

    void clickOnExpandButtonKeepsTheSelection()
    {
        CSample t;
        t.View().collapse(t.Model().IndexFromNode(t.Group("light")));
        t.Click(t.N("n1"));
        t.Click(t.N("n2"), Qt::ShiftModifier);
        const QRect rc = t.View().GetItemRect(t.Group("light"));
        const QPoint ptButton(rc.left() - t.View().indentation() / 2, rc.center().y());
        QTest::mouseClick(t.View().viewport(), Qt::LeftButton, Qt::NoModifier, ptButton);
        QVERIFY(t.View().isExpanded(t.Model().IndexFromNode(t.Group("light"))));
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "n2"}));
        QCOMPARE(t.View().GetCaretItem(), t.N("n1"));
    }

    void shiftClickWithoutCaretIsAPlainClick()
    {
        CSample t;
        QVERIFY(!t.View().GetCaretItem());
        t.Click(t.N("n2"), Qt::ShiftModifier);
        QCOMPARE(t.View().GetCaretItem(), t.N("n2"));
        QCOMPARE(t.SelectedTexts(), QStringList({"n2"}));
    }

    void queriesOverTheSelection()
    {
        CSample t;
        t.Click(t.Group("info_null"));
        t.Click(t.N("n3"), Qt::ControlModifier);
        t.Click(t.N("l2"), Qt::ControlModifier);
        CTavikView& v = t.View();
        QCOMPARE(v.GetFirstSelectedItem(), t.Group("info_null"));
        QCOMPARE(v.GetNextSelectedItem(t.Group("info_null")), t.N("n3"));
        QCOMPARE(v.GetLastSelectedItem(), t.N("l2"));
        // A group with a selected child is not processed; a group alone is.
        QVERIFY(!v.IsItemToProcess(t.Group("info_null")));
        QVERIFY(v.IsItemToProcess(t.N("n3")));
        t.Click(t.Group("light"), Qt::ControlModifier);
        QVERIFY(!v.IsItemToProcess(t.Group("light")));
        t.Click(t.N("l2"), Qt::ControlModifier);
        QVERIFY(v.IsItemToProcess(t.Group("light")));

        v.ClearSelectionExcept(t.N("n3"));
        QCOMPARE(t.SelectedTexts(), QStringList({"n3"}));
        v.ClearSelectionExcept(nullptr);
        QVERIFY(t.Selected().empty());
        // A range needs its anchor in the tree.
        QVERIFY(v.SelectRange(t.N("n2"), t.N("n4")));
        QCOMPARE(t.SelectedTexts(), QStringList({"n3", "n4"}));
    }

    void commandsActOnItemsToProcessOnly()
    {
        CSample t;
        t.Click(t.Group("info_null"));
        t.Click(t.N("n2"), Qt::ControlModifier);
        QVERIFY(t.View().CopySelection());
        const std::string strClip = ToStdString(QGuiApplication::clipboard()->mimeData()->text());
        QCOMPARE(QString::fromStdString(strClip).count(QStringLiteral("\"netname\" \"n2\"")), 1);
        QVERIFY(strClip.find("n1") == std::string::npos && strClip.find("n3") == std::string::npos);

        // Delete takes n2 only, not the group's other entities.
        QVERIFY(t.View().DeleteSelection());
        QVERIFY(!t.N("n2"));
        QVERIFY(t.N("n1") && t.N("n3") && t.N("n4"));
        QVERIFY(t.Group("info_null"));
    }

    void theSelectionIsTheViewsSelectionModelAndOutlivesARebuild()
    {
        CSample t;
        t.Click(t.N("n1"));
        t.Click(t.N("l2"), Qt::ControlModifier);
        t.Click(t.Group("worldspawn"), Qt::ControlModifier);
        // What the view's selection model holds is the selection, nothing else.
        QStringList aHeld;
        for (const QModelIndex& index : t.View().selectionModel()->selectedIndexes())
            aHeld.append(index.data().toString());
        aHeld.sort();
        QCOMPARE(aHeld, QStringList({"l2", "n1", "worldspawn"}));
        QCOMPARE(t.Model().GetSelectedCount(), 3);
        // A rebuild resets the model; the items still there stay selected,
        // one whose entity went is dropped.
        const int nGone = t.N("l2")->GetEntityIndex();
        tavik_test::DeleteEntities(t.m_doc, {static_cast<std::size_t>(nGone)});
        t.View().OnListReset();
        QCOMPARE(t.SelectedTexts(), QStringList({"n1", "worldspawn"}));
        QCOMPARE(t.View().selectionModel()->selectedIndexes().size(), 2);
    }
};

QTEST_MAIN(TestTreeSelection)
#include "tst_treeselection.moc"
