// SPDX-License-Identifier: GPL-3.0-or-later
// The entity tree on real documents: groups and items, the whole-list
// rebuild, Undo and Redo, deleting with its questions and refusals,
// commenting out, label editing, New Entity, context menus, tool tips,
// property frames and the entity pane.

#include "TreeFixture.h"

#include "model/FileKind.h"
#include "props/PropFrame.h"
#include "ui/Actions.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/Resources.h"
#include "views/AddEntityDlg.h"
#include "views/LabelEdit.h"
#include "views/PropFrames.h"
#include "views/TreeIcons.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <tuple>

namespace
{
// Tests name entities by their place in this text, counted from 0: 0 worldspawn, 1 "lamp", 2
// "Light", 3 "flag", 4 an unnamed light, 5 "door1", 6 an unnamed func_door, 7 "amber". In the tree
// the group "light" therefore holds 7, 1, 4 in that order. Inserting or moving an entity here
// shifts the numbers used throughout the tests; adding at the end keeps them, but still changes
// group contents.
std::string SampleMap()
{
    return EntityText("worldspawn") + EntityText("light", "lamp") + EntityText("Light") +
           EntityText("info_tfgoal", "flag") + EntityText("light") + BrushEntityText("func_door", "door1") +
           BrushEntityText("func_door") + EntityText("light", "amber");
}

// Goes through the model's data() with the default display role, so a test sees the text the view
// would paint and not the text stored in the node. The node must be in the model.
QString Label(CTreeFixture& t, const CEntityTreeModel::CNode* p)
{
    return t.Model().data(t.Model().IndexFromNode(p)).toString();
}

// Gives labels in the stored child order, which is the order on screen. The group is dereferenced
// without a check, so callers pass a group that exists.
QStringList Children(CTreeFixture& t, const CEntityTreeModel::CNode* pGroup)
{
    QStringList a;
    for (const CEntityTreeModel::CNode* p : pGroup->m_aChildren)
        a.append(Label(t, p));
    return a;
}

QStringList GroupNames(CTreeFixture& t)
{
    QStringList a;
    for (int i = 0; i < t.Model().GetGroupCount(); ++i)
        a.append(Label(t, t.Model().GetGroup(i)));
    return a;
}

// What Toggle Commenting shows for the caret.
struct CToggleState
{
    bool m_bEnabled;
    bool m_bChecked;
    QString m_strText;
};

CToggleState ToggleState(const CTavikView& view)
{
    return {view.CanToggleCommenting(), view.IsCaretCommented(), view.GetToggleCommentText()};
}

// Right-clicks at a point and reads the context menu that opens there.
QStringList ContextMenuAt(CTreeFixture& t, const QPoint& pt)
{
    QStringList aTexts;
    // The reader is queued before the menu opens, because the texts must be collected while the
    // event sent below is still being handled: the menu's own event loop runs this callback.
    // Closing the menu then lets that event return. With no popup open the list stays empty.
    QTimer::singleShot(0, [&aTexts] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        for (QAction* pAction : pMenu->actions())
            aTexts.append(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        pMenu->close();
    });
    QWidget* pViewport = t.View().viewport();
    // QTest's click sends only press and release, from which the view can move its caret. The
    // context menu request is a separate event that the platform would normally add, so it is
    // built and sent by hand with both the local and the global position.
    QTest::mouseClick(pViewport, Qt::RightButton, Qt::NoModifier, pt);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, pViewport->mapToGlobal(pt));
    QCoreApplication::sendEvent(pViewport, &event);
    return aTexts;
}

// Opens the label editor of the caret with F2.
CLabelEdit* StartEditing(CTreeFixture& t)
{
    // Returns null when the widget with the focus is not a label editor, which is how tests see
    // that editing was refused. A returned pointer is good only while that editing lasts, so tests
    // fetch a new one for each round.
    t.Key(Qt::Key_F2);
    return qobject_cast<CLabelEdit*>(QApplication::focusWidget());
}
} // namespace

class TestTree : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. Test mode sends QStandardPaths to separate locations, so
    // settings written during the tests do not touch the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void groupsAndItems()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        // Letter case makes two groups; groups sort ignoring case.
        QCOMPARE(GroupNames(t), QStringList({"func_door", "info_tfgoal", "light", "Light", "worldspawn"}));
        // Items sort by label; a label is the netname, or the classname without one.
        QCOMPARE(Children(t, t.Group("light")), QStringList({"amber", "lamp", "light"}));
        QCOMPARE(Children(t, t.Group("func_door")), QStringList({"door1", "func_door"}));

        const QModelIndex group = t.Model().IndexFromNode(t.Group("light"));
        QVERIFY(t.Model().data(group, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!t.Model().data(t.Model().IndexFromNode(t.Item(1)), Qt::FontRole).isValid());
        QCOMPARE(t.Group("light")->m_nData, 0);
        QCOMPARE(t.Item(4)->m_nData, 5);
        // Group images by game code, entity images by kind.
        QCOMPARE(t.Group("light")->m_nImage, int(CTreeIcons::IMAGE_QUAKE));
        QCOMPARE(t.Group("Light")->m_nImage, int(CTreeIcons::IMAGE_UNKNOWN));
        QCOMPARE(t.Group("info_tfgoal")->m_nImage, int(CTreeIcons::IMAGE_UNKNOWN));
        QCOMPARE(t.Item(1)->m_nImage, int(CTreeIcons::IMAGE_POINT));
        QCOMPARE(t.Item(5)->m_nImage, int(CTreeIcons::IMAGE_BRUSH));
        // Labels are produced from the entity when asked.
        tavik_test::SetFieldValue(t.m_doc, 1, "netname", "zebra");
        QCOMPARE(Label(t, t.Item(1)), QStringLiteral("zebra"));
    }

    void iconsAndToolTips()
    {
        // The texts stand in the order of the image numbers, and the loop below runs to
        // IMAGE_COUNT. A new image therefore needs its text here at the same position.
        static const char* const aTexts[] = {"Quake Entity Type",
                                             "TeamFortress Entity Type",
                                             "Point Entity",
                                             "Entity tied to Brushes",
                                             "Hexen II Entity Type",
                                             "Unknown Entity Type",
                                             "Quake II Entity Type",
                                             "TeamFortress II Entity Type",
                                             "Commented Out Point Entity",
                                             "Commented Out Entity tied to Brushes"};
        for (int i = 0; i < CTreeIcons::IMAGE_COUNT; ++i)
        {
            QCOMPARE(CTreeIcons::GetToolTipText(i), QString::fromLatin1(aTexts[i]));
            QCOMPARE(CTreeIcons::GetPixmap(i).size(), QSize(16, 16));
            // The program's own images from its resources.
            const QImage image(TreeIconPath(i));
            QVERIFY(!image.isNull());
            // A pixmap may hold its pixels in a format of the platform's choice, and images of
            // different formats do not compare as equal. Converting both sides to ARGB32 leaves
            // only the pixels to compare.
            QCOMPARE(CTreeIcons::GetPixmap(i).toImage().convertToFormat(QImage::Format_ARGB32),
                     image.convertToFormat(QImage::Format_ARGB32));
        }
        // Each pair is a game code and the image its group gets. The two numberings part after 1:
        // code 2 gives image 6, "Quake II Entity Type", and code 4 gives image 5, the unknown one.
        // No code leads to image 4.
        const int aGroup[][2] = {{0, 0}, {1, 1}, {2, 6}, {3, 7}, {4, 5}};
        for (const auto& pair : aGroup)
            QCOMPARE(CTreeIcons::GetGroupImage(static_cast<EGameCode>(pair[0])), pair[1]);

        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        // Items inside collapsed groups have no place on screen, so the groups are opened before
        // any rectangle is asked for.
        t.View().expandAll();
        const CEntityTreeModel::CNode* pDoor = t.Item(5);
        const QRect rc = t.View().GetItemRect(pDoor);
        QRect rcIcon;
        QPoint ptIcon;
        // Walks along the middle of the row one pixel at a time until GetToolTipAt reports a tip
        // and fills in the icon's rectangle. This finds the icon without the test knowing the
        // indentation; if none is found, rcIcon stays empty and the size check below fails.
        for (int x = rc.left(); x < rc.right() && rcIcon.isEmpty(); ++x)
        {
            if (!t.View().GetToolTipAt(QPoint(x, rc.center().y()), &rcIcon).isEmpty())
                ptIcon = QPoint(x, rc.center().y());
        }
        QCOMPARE(rcIcon.size(), QSize(16, 16));
        QCOMPARE(t.View().GetToolTipAt(rcIcon.center()), QStringLiteral("Entity tied to Brushes"));
        // Over the label text and over empty space there is no tip.
        QCOMPARE(t.View().GetToolTipAt(QPoint(rcIcon.right() + 20, rc.center().y())), QString());
        QCOMPARE(t.View().GetToolTipAt(QPoint(10, t.View().viewport()->height() - 3)), QString());
        // Reuses the distance between the left edge of the door's rectangle and its icon for the
        // group's row, and goes 8 pixels down, half of the icon's height of 16.
        const QPoint ptGroup = t.View().GetItemRect(t.Group("light")).topLeft() + QPoint(rcIcon.left() - rc.left(), 8);
        QCOMPARE(t.View().GetToolTipAt(ptGroup), QStringLiteral("Quake Entity Type"));

        // The real tool-tip event shows the text.
        QHelpEvent help(QEvent::ToolTip, rcIcon.center(), t.View().viewport()->mapToGlobal(rcIcon.center()));
        QCoreApplication::sendEvent(t.View().viewport(), &help);
        // QTRY_COMPARE keeps the event loop running and asks again until its time limit, so the
        // tip need not be up the moment sendEvent returns.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Entity tied to Brushes"));
    }

    void rebuildKeepsItemsAndAddsMissingOnes()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        // Renaming does not move an item; a whole-list update leaves it in place.
        tavik_test::SetFieldValue(t.m_doc, 1, "netname", "zzz");
        t.m_doc.AnnounceListReset();
        QCOMPARE(Children(t, t.Group("light")), QStringList({"amber", "zzz", "light"}));
        // A pasted entity joins its group in sorted position.
        t.m_doc.PasteEntities(EntityText("light", "beacon"));
        QCOMPARE(Children(t, t.Group("light")), QStringList({"amber", "beacon", "zzz", "light"}));
        // A classname changed, then a whole-list update: the entity moves to
        // its new group and is shown once.
        tavik_test::SetFieldValue(t.m_doc, 4, "classname", "info_null");
        t.m_doc.AnnounceListReset();
        QCOMPARE(Children(t, t.Group("info_null")), QStringList({"info_null"}));
        QCOMPARE(Children(t, t.Group("light")).size(), 3);
    }

    void mapTypeChangeRefreshesIconsAndUndoKeepsFileOrder()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        QCOMPARE(t.List().GetAt(3).m_nGameCode, GAME_UNKNOWN);
        SetMapType(MAPTYPE_TEAMFORTRESS);
        t.m_doc.ReclassifyEntities();
        QCOMPARE(t.List().GetAt(3).m_nGameCode, GAME_TEAMFORTRESS);
        // The existing group shows the new game's icon at once, as does a
        // group made afterwards.
        QCOMPARE(t.Group("info_tfgoal")->m_nImage, int(CTreeIcons::IMAGE_TEAMFORTRESS));
        t.m_doc.PasteEntities(EntityText("item_tfgoal", "key"));
        QCOMPARE(t.Group("item_tfgoal")->m_nImage, int(CTreeIcons::IMAGE_TEAMFORTRESS));
        SetMapType(MAPTYPE_QUAKE);
        t.m_doc.ReclassifyEntities();
        QCOMPARE(t.Group("info_tfgoal")->m_nImage, int(CTreeIcons::IMAGE_UNKNOWN));

        // Entities of one label stand in file order; one deleted and brought
        // back returns to its place, not to the end of its group.
        CTreeFixture same;
        QVERIFY(same.Open(EntityText("worldspawn") + EntityText("light") + EntityText("light") + EntityText("light"),
                          QStringLiteral("same.map")));
        const auto fnOrder = [&] {
            std::vector<int> a;
            for (const CEntityTreeModel::CNode* pChild : same.Group("light")->m_aChildren)
                a.push_back(pChild->GetEntityIndex());
            return a;
        };
        QCOMPARE(fnOrder(), (std::vector<int>{1, 2, 3}));
        tavik_test::DeleteEntities(same.m_doc, {1});
        QCOMPARE(fnOrder(), (std::vector<int>{2, 3}));
        same.m_doc.OnEditUndo(); // back from the deletion
        QCOMPARE(fnOrder(), (std::vector<int>{1, 2, 3}));
    }

    // Labels sort ignoring case; equal ones, whatever their case, keep the
    // file order, on opening as after an item comes back.
    void itemsSortByLabelWithTiesInFileOrder()
    {
        CTreeFixture t;
        QVERIFY(t.Open(EntityText("worldspawn") + EntityText("light", "b") + EntityText("light", "A") +
                           EntityText("light", "a") + EntityText("light", "B") + EntityText("light", "a") +
                           EntityText("light") + EntityText("light", "Amber"),
                       QStringLiteral("labels.map")));
        const auto fnOrder = [&] {
            std::vector<int> a;
            for (const CEntityTreeModel::CNode* pChild : t.Group("light")->m_aChildren)
                a.push_back(pChild->GetEntityIndex());
            return a;
        };
        QCOMPARE(fnOrder(), (std::vector<int>{2, 3, 5, 7, 1, 4, 6}));
        QCOMPARE(Children(t, t.Group("light")), QStringList({"A", "a", "a", "Amber", "b", "B", "light"}));
        tavik_test::DeleteEntities(t.m_doc, {3});
        QCOMPARE(fnOrder(), (std::vector<int>{2, 5, 7, 1, 4, 6}));
        t.m_doc.OnEditUndo(); // back from the deletion
        QCOMPARE(fnOrder(), (std::vector<int>{2, 3, 5, 7, 1, 4, 6}));
    }

    // Real maps: every live entity once, under its classname's group, the
    // groups and items in the order worked out here, after opening, after
    // entities go and after they come back.
    void realMapsShowEveryEntityOnceInOrder()
    {
        for (const char* pszFixture : {"base1-test.map", "tf/1popahs1xs.map", "tf/2v2.ent"})
        {
            QFile file(QStringLiteral(TAVIK_FIXTURES "/") + QString::fromLatin1(pszFixture));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray aBytes = file.readAll();
            CTreeFixture t;
            QVERIFY(t.Open(std::string(aBytes.constData(), static_cast<std::size_t>(aBytes.size())),
                           QFileInfo(file).fileName()));
            QVERIFY(t.List().GetCount() > 20);
            const auto fnFold = [](std::string_view str) {
                std::string strFolded(str);
                for (char& c : strFolded)
                    c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
                return strFolded;
            };
            // Group, then label, ignoring case; file order breaks ties.
            using CKey = std::tuple<std::string, std::size_t, std::string, std::size_t>;
            const auto fnExpected = [&] {
                std::map<std::string, std::size_t> mapFirst;
                std::vector<CKey> a;
                for (std::size_t i = 0; i < t.List().GetCount(); ++i)
                {
                    const CEntity& entity = t.List().GetAt(i);
                    if (entity.m_bDeleted)
                        continue;
                    mapFirst.emplace(entity.GetClassname(), i);
                }
                for (std::size_t i = 0; i < t.List().GetCount(); ++i)
                {
                    const CEntity& entity = t.List().GetAt(i);
                    if (entity.m_bDeleted)
                        continue;
                    const std::string strLabel = entity.GetNetname().empty() ? std::string(entity.GetClassname())
                                                                             : std::string(entity.GetNetname());
                    a.emplace_back(fnFold(entity.GetClassname()), mapFirst[entity.GetClassname()], fnFold(strLabel), i);
                }
                std::sort(a.begin(), a.end());
                std::vector<std::pair<std::string, std::size_t>> aShown;
                for (const CKey& key : a)
                    aShown.emplace_back(t.List().GetAt(std::get<3>(key)).GetClassname(), std::get<3>(key));
                return aShown;
            };
            const auto fnShown = [&] {
                std::vector<std::pair<std::string, std::size_t>> aShown;
                for (int nGroup = 0; nGroup < t.Model().GetGroupCount(); ++nGroup)
                {
                    const CEntityTreeModel::CNode* pGroup = t.Model().GetGroup(nGroup);
                    for (const CEntityTreeModel::CNode* pChild : pGroup->m_aChildren)
                        aShown.emplace_back(pGroup->m_strText, static_cast<std::size_t>(pChild->GetEntityIndex()));
                }
                return aShown;
            };
            QVERIFY(fnShown() == fnExpected());
            std::vector<std::size_t> aGone;
            for (std::size_t i = 1; i < t.List().GetCount(); i += 3)
                aGone.push_back(i);
            tavik_test::DeleteEntities(t.m_doc, aGone);
            QVERIFY(fnShown() == fnExpected());
            t.m_doc.OnEditUndo(); // back from the deletion
            QVERIFY(fnShown() == fnExpected());
            QCOMPARE(fnShown().size(), t.List().GetCount());
        }
    }

    // The tree names the entity whose item became the caret, and -1 for a
    // group; it knows no pane.
    void caretNamesTheEntityToShow()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        // The spy is attached after opening and expanding, so it counts only what the clicks
        // cause. takeFirst also empties it, which is why the size is 1 again after the second
        // click.
        QSignalSpy spy(&t.View(), &CTavikView::entityActivated);
        t.Click(t.Item(7));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().at(0).toInt(), 7);
        t.Click(t.Item(7)->m_pParent);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().at(0).toInt(), -1);
    }

    void undoAndRedoRebuildTheTree()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        CRightPane& pane = t.AddPane();
        t.View().expandAll();
        t.Click(t.Item(7)); // "amber"
        QCOMPARE(pane.GetSheetKind(), SHEET_QUAKE);

        QVERIFY(t.View().DeleteSelection());
        QVERIFY(!t.Item(7));
        QVERIFY(t.List().GetAt(7).m_bDeleted);
        // The caret moved on to the next item, which is selected.
        QCOMPARE(t.View().GetCaretItem(), t.Item(1));
        QCOMPARE(t.Selected(), std::vector<CEntityTreeModel::CNode*>({t.Item(1)}));

        t.m_doc.OnEditUndo();
        QVERIFY(t.Item(7));
        QCOMPARE(Children(t, t.Group("light")), QStringList({"amber", "lamp", "light"}));
        // The tree kept its expanded groups and its caret.
        QVERIFY(t.View().isExpanded(t.Model().IndexFromNode(t.Group("light"))));
        QCOMPARE(t.View().GetCaretItem(), t.Item(1));
        QVERIFY(!t.m_doc.CanUndo());
        t.m_doc.OnEditRedo();
        QVERIFY(!t.Item(7));

        // Undo of a new entity removes its item: its index is past the end.
        t.View().SetDialogRunner([](CAddEntityDlg& dlg) {
            dlg.SetClassname("info_null");
            dlg.m_strNetname = "spot";
            return int(QDialog::Accepted);
        });
        QVERIFY(t.View().AddEntity());
        const int nNew = static_cast<int>(t.List().GetCount()) - 1;
        QVERIFY(t.Item(nNew));
        QCOMPARE(t.View().GetCaretItem(), t.Item(nNew));
        QCOMPARE(pane.GetEntityIndex(), nNew);
        t.m_doc.OnEditUndo();
        QVERIFY(!t.Item(nNew));
        QVERIFY(!t.Group("info_null"));
        // The caret's item went: the pane follows the caret's new place.
        QVERIFY(t.View().GetCaretItem());
        QVERIFY(pane.GetEntityIndex() != nNew);
    }

    void deleteAsksAndRefuses()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        Confirmations().m_bConfirmOnDeletion = true;
        t.Click(t.Item(1));
        t.m_host.m_aYesNo = {false};
        QVERIFY(t.View().DeleteSelection());
        QCOMPARE(t.m_host.m_aQuestions,
                 std::vector<std::string>({"Are you sure that you want to delete this Entity?"}));
        QVERIFY(!t.List().GetAt(1).m_bDeleted);
        QVERIFY(!t.m_doc.CanUndo());

        // Brush entities ask again, per entity; No stops the whole command,
        // and what was deleted before it stays deleted.
        Confirmations().m_bConfirmOnDeletion = false;
        t.m_host.m_aQuestions.clear();
        t.Click(t.Item(1));
        t.Click(t.Group("func_door"), Qt::ControlModifier);
        t.m_host.m_aYesNo = {true, false};
        QVERIFY(t.View().DeleteSelection());
        const std::string strBrush =
            "This Entity is tied to one or more brushes.\nAre you sure that you want to delete this Entity?";
        QCOMPARE(t.m_host.m_aQuestions, std::vector<std::string>({strBrush, strBrush}));
        QVERIFY(t.List().GetAt(5).m_bDeleted); // door1, first child
        QVERIFY(!t.List().GetAt(6).m_bDeleted); // refused
        QVERIFY(!t.List().GetAt(1).m_bDeleted); // after the refusal
        QVERIFY(t.Item(6) && t.Group("func_door"));
        QVERIFY(t.m_doc.IsModified());
        QVERIFY(t.m_doc.CanUndo());

        // Without the brush question the rest of the group goes, and the empty group with it.
        Confirmations().m_bConfirmOnBrushDeletion = false;
        t.Click(t.Group("func_door"));
        QVERIFY(t.View().DeleteSelection());
        QVERIFY(t.List().GetAt(6).m_bDeleted);
        QVERIFY(!t.Group("func_door"));
        // Deleting the last entity of a group removes the group.
        t.Click(t.Item(3));
        QVERIFY(t.View().DeleteSelection());
        QVERIFY(!t.Group("info_tfgoal"));
        // One Delete of many entities is one undo step.
        t.m_doc.OnEditUndo();
        QVERIFY(t.Group("info_tfgoal"));
        QVERIFY(!t.Group("func_door"));
    }

    void deleteInCompiledMapRefusesBrushEntities()
    {
        CTreeFixture t;
        QVERIFY(t.m_doc.OnOpenDocument(TAVIK_FIXTURES "/base1-test.bsp"));
        QCOMPARE(t.List().m_nFileKind, KIND_BSP);
        CEntityTreeModel::CNode* pGroup = t.Group("trigger_once");
        QVERIFY(pGroup);
        t.View().expand(t.Model().IndexFromNode(pGroup));
        CEntityTreeModel::CNode* pTrigger = pGroup->m_aChildren.front();
        const int nIndex = pTrigger->GetEntityIndex();
        t.Click(pTrigger);
        QVERIFY(t.View().DeleteSelection());
        QCOMPARE(t.m_host.m_aMessages,
                 std::vector<std::string>({"You cannot delete Entities that are\ntied to brushes from a BSP file!"}));
        QVERIFY(!t.List().GetAt(static_cast<std::size_t>(nIndex)).m_bDeleted);
        QCOMPARE(t.Item(nIndex), pTrigger);
        // Commenting out is not offered in a compiled map.
        const CToggleState state = ToggleState(t.View());
        QVERIFY(!state.m_bEnabled);
        QCOMPARE(state.m_strText, QStringLiteral("Comment out Entity\tAlt+&/"));
        t.View().ToggleCommenting();
        QCOMPARE(t.m_host.m_aMessages.size(), std::size_t(1));
        QVERIFY(!t.List().GetAt(static_cast<std::size_t>(nIndex)).m_bCommented);
    }

    void commentToggleFollowsTheCaret()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        struct CCase
        {
            CEntityTreeModel::CNode* pCaret;
            bool bEnabled;
            bool bChecked;
            const char* pszText;
        };
        CToggleState state = ToggleState(t.View());
        QVERIFY(!state.m_bEnabled && !state.m_bChecked);
        QCOMPARE(state.m_strText, QStringLiteral("Comment out Entity\tAlt+&/"));

        t.Click(t.Item(5));
        QVERIFY(t.View().ToggleCommenting());
        QVERIFY(t.List().GetAt(5).m_bCommented);
        QCOMPARE(t.Item(5)->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_BRUSH));
        QVERIFY(t.m_doc.IsModified() && t.m_doc.CanUndo());
        t.Click(t.Item(1));
        QVERIFY(t.View().ToggleCommenting());
        QCOMPARE(t.Item(1)->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_POINT));

        const CCase aCases[] = {
            {t.Group("light"), true, false, "Toggle Comment State\tAlt+&/"},
            {t.Item(1), true, true, "Uncomment Entity\tAlt+&/"},
            {t.Item(7), true, false, "Comment out Entity\tAlt+&/"},
        };
        for (const CCase& c : aCases)
        {
            t.Click(c.pCaret);
            state = ToggleState(t.View());
            QCOMPARE(state.m_bEnabled, c.bEnabled);
            QCOMPARE(state.m_bChecked, c.bChecked);
            QCOMPARE(state.m_strText, QString::fromLatin1(c.pszText));
        }

        // A group inverts every child: the commented one comes back, the others go.
        t.Click(t.Group("light"));
        QVERIFY(t.View().ToggleCommenting());
        QVERIFY(!t.List().GetAt(1).m_bCommented);
        QVERIFY(t.List().GetAt(4).m_bCommented && t.List().GetAt(7).m_bCommented);
        QCOMPARE(t.Item(1)->m_nImage, int(CTreeIcons::IMAGE_POINT));
        QCOMPARE(t.Item(4)->m_nImage, int(CTreeIcons::IMAGE_COMMENTED_POINT));
        // Image 4 is never given.
        for (CEntityTreeModel::CNode* p = t.Model().First(); p; p = t.Model().Next(p))
            QVERIFY(p->m_nImage != CTreeIcons::IMAGE_HEXEN2);
    }

    void labelEditingSetsTheNetname()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        // A Delete shortcut in the window, as the frame has, wired to the view.
        QAction deleteAction(QStringLiteral("Delete"), &t.View());
        deleteAction.setShortcut(QKeySequence(Qt::Key_Delete));
        deleteAction.setShortcutContext(Qt::WindowShortcut);
        t.View().addAction(&deleteAction);
        int nDeleteShortcuts = 0;
        connect(&deleteAction, &QAction::triggered, &t.View(), [&] {
            ++nDeleteShortcuts;
            t.View().DeleteSelection();
        });

        // Groups cannot be renamed.
        t.Click(t.Group("light"));
        QVERIFY(!StartEditing(t));
        QVERIFY(!t.View().IsEditingLabel());

        t.Click(t.Item(1));
        CLabelEdit* pEdit = StartEditing(t);
        QVERIFY(pEdit);
        QVERIFY(t.View().IsEditingLabel());
        QCOMPARE(pEdit->text(), QStringLiteral("lamp"));
        QVERIFY(!t.View().CanAddEntity());
        QVERIFY(!t.View().CanActOnSelection());
        // Delete edits the text, it deletes no entity.
        pEdit->setCursorPosition(0);
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QCOMPARE(pEdit->text(), QStringLiteral("amp"));
        QCOMPARE(nDeleteShortcuts, 0);
        QVERIFY(!t.List().GetAt(1).m_bDeleted);
        // A double quote cannot be typed; Shift+End selects in the box.
        QTest::keyClicks(pEdit, QStringLiteral("\"x"));
        QCOMPARE(pEdit->text(), QStringLiteral("xamp"));
        QTest::keyClick(pEdit, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(pEdit->selectedText(), QStringLiteral("amp"));
        QTest::keyClicks(pEdit, QStringLiteral("ight"));
        // Bytes of the upper half are typed and kept as they are.
        QKeyEvent eacute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
        QCoreApplication::sendEvent(pEdit, &eacute);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        QCOMPARE(t.List().GetAt(1).GetNetname(), std::string("xight\xE9"));
        QCOMPARE(t.List().GetAt(1).GetFieldValue("netname"), std::string("xight\xE9"));
        QCOMPARE(Label(t, t.Item(1)), QString::fromLatin1("xight\xE9"));
        QVERIFY(t.m_doc.IsModified() && t.m_doc.CanUndo());

        // Escape cancels.
        pEdit = StartEditing(t);
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("other"));
        QTest::keyClick(pEdit, Qt::Key_Escape);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        QCOMPARE(t.List().GetAt(1).GetNetname(), std::string("xight\xE9"));

        // An empty text shows the classname again and leaves an empty netname field.
        pEdit = StartEditing(t);
        QVERIFY(pEdit);
        pEdit->clear();
        QTest::keyClick(pEdit, Qt::Key_Enter);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        QCOMPARE(Label(t, t.Item(1)), QStringLiteral("light"));
        QVERIFY(t.List().GetAt(1).HasField("netname"));
        QCOMPARE(t.List().GetAt(1).GetFieldValue("netname"), std::string());

        // A netname field's comment survives the rename.
        tavik_test::SetFieldWithComment(t.m_doc, 3, "netname", "flag", "kept");
        t.Click(t.Item(3));
        pEdit = StartEditing(t);
        QVERIFY(pEdit);
        pEdit->setText(QStringLiteral("banner"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        QCOMPARE(t.List().GetAt(3).GetFieldComment("netname"), std::string("kept"));

        // A netname as long as a label shows is edited whole; a longer one
        // is drawn in part and edited on the sheet, never from its beginning.
        const std::string strLong(CLongValue::kMaxShown, 'n');
        tavik_test::SetFieldValue(t.m_doc, 3, "netname", strLong);
        pEdit = StartEditing(t);
        QVERIFY(pEdit);
        QCOMPARE(pEdit->text().size(), qsizetype(strLong.size()));
        pEdit->end(false);
        QTest::keyClicks(pEdit, QStringLiteral("!"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        QCOMPARE(t.List().GetAt(3).GetNetname(), strLong + "!");
        QCOMPARE(Label(t, t.Item(3)), CLongValue::Shown(strLong + "!"));
        QVERIFY(Label(t, t.Item(3)).endsWith(QStringLiteral("(%1 characters)").arg(strLong.size() + 1)));
        QVERIFY(!StartEditing(t));
        QCOMPARE(t.List().GetAt(3).GetNetname(), strLong + "!");

        // A second, slow click on the caret starts editing too; a double click does not.
        t.Click(t.Item(7));
        t.Click(t.Item(7));
        QTRY_VERIFY(t.View().IsEditingLabel());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!t.View().IsEditingLabel());
        t.Click(t.Item(3));

        // Outside editing the shortcut deletes.
        QTest::keyClick(&t.View(), Qt::Key_Delete);
        QCOMPARE(nDeleteShortcuts, 1);
        QVERIFY(t.List().GetAt(3).m_bDeleted);
    }

    void newEntityFromTheDialog()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        std::string strPreset;
        int nRuns = 0;
        t.View().SetDialogRunner([&](CAddEntityDlg& dlg) {
            ++nRuns;
            strPreset = dlg.GetClassname();
            dlg.show();
            QComboBox* pBox = dlg.GetClassnameBox();
            pBox->lineEdit()->selectAll();
            QTest::keyClicks(pBox->lineEdit(), QStringLiteral("Item_ArmorInv"));
            QTest::keyClicks(dlg.GetNetnameEdit(), QStringLiteral("shiny"));
            QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
            return dlg.result();
        });
        // The caret presets the classname: a group's text, an entity's classname.
        t.Click(t.Group("Light"));
        QVERIFY(t.View().AddEntity());
        QCOMPARE(strPreset, std::string("Light"));
        const std::size_t nNew = t.List().GetCount() - 1;
        const CEntity& entity = t.List().GetAt(nNew);
        QCOMPARE(entity.GetClassname(), std::string("item_armorinv"));
        QCOMPARE(entity.GetNetname(), std::string("shiny"));
        QCOMPARE(entity.GetFieldValue("netname"), std::string("shiny"));
        QVERIFY(!entity.m_bHasBrushes);
        // Lower case is not the Quake classname: unknown in a Quake map.
        QCOMPARE(entity.m_nGameCode, GAME_UNKNOWN);
        CEntityTreeModel::CNode* pGroup = t.Group("item_armorinv");
        QVERIFY(pGroup);
        QCOMPARE(pGroup->m_nImage, int(CTreeIcons::IMAGE_UNKNOWN));
        CEntityTreeModel::CNode* pItem = t.Item(static_cast<int>(nNew));
        QCOMPARE(pItem->m_pParent, pGroup);
        QCOMPARE(pItem->m_nImage, int(CTreeIcons::IMAGE_POINT));
        QCOMPARE(t.View().GetCaretItem(), pItem);
        QVERIFY(t.m_doc.IsModified() && t.m_doc.CanUndo());

        t.Click(t.Item(5));
        QVERIFY(t.View().AddEntity());
        QCOMPARE(strPreset, std::string("func_door"));
        // An existing group takes the new entity.
        QCOMPARE(pGroup->m_aChildren.size(), std::size_t(2));

        // Cancel adds nothing.
        t.View().SetDialogRunner([](CAddEntityDlg&) { return int(QDialog::Rejected); });
        const std::size_t nCount = t.List().GetCount();
        QVERIFY(t.View().AddEntity());
        QCOMPARE(t.List().GetCount(), nCount);
        QCOMPARE(nRuns, 2);
    }

    void contextMenus()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        const QStringList aEmpty = ContextMenuAt(t, QPoint(20, t.View().viewport()->height() - 4));
        QCOMPARE(aEmpty, QStringList({"&New Entity\tIns", "&Paste\tCtrl+V"}));

        const QStringList aCommon = {"&New Entity\tIns", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                     "&Paste\tCtrl+V",   "&Delete\tDel", "-"};
        QStringList aGroup = aCommon;
        aGroup << "Toggle Entities' Commenting\tAlt+/"
               << "-"
               << "&Properties...\tEnter";
        QCOMPARE(ContextMenuAt(t, t.Centre(t.Group("light"))), aGroup);
        // The right click made the group the caret.
        QCOMPARE(t.View().GetCaretItem(), t.Group("light"));

        QStringList aEntity = aCommon;
        aEntity << "Toggle Entity's Commenting\tAlt+/"
                << "-"
                << "&Go to Target"
                << "Show Entities &Targeting This"
                << "-"
                << "&Properties...\tEnter";
        QCOMPARE(ContextMenuAt(t, t.Centre(t.Item(4))), aEntity);
        QCOMPARE(t.View().GetCaretItem(), t.Item(4));

        // The menu's items run the view's commands.
        std::unique_ptr<QMenu> pMenu(t.View().CreateContextMenu(t.Item(4)));
        QAction* pToggle = pMenu->actions().at(6);
        QVERIFY(pToggle->isEnabled());
        pToggle->trigger();
        QVERIFY(t.List().GetAt(4).m_bCommented);
        // The frame's actions lend their icons.
        QAction shared(QStringLiteral("shared"));
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        shared.setIcon(QIcon(pixmap));
        CActions actions;
        actions.m_pCopy = &shared;
        t.View().SetSharedActions(&actions);
        pMenu.reset(t.View().CreateContextMenu(nullptr));
        QVERIFY(pMenu->actions().at(0)->icon().isNull());
        pMenu.reset(t.View().CreateContextMenu(t.Item(4)));
        QVERIFY(!pMenu->actions().at(2)->icon().isNull());
    }

    void disabledCommandsDoNothing()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        Confirmations().m_bConfirmOnDeletion = true;
        // No caret: Delete, Copy, Properties, Toggle are disabled and do nothing when delivered.
        QVERIFY(!t.View().CanActOnSelection());
        QVERIFY(!t.View().CanToggleCommenting());
        for (bool (CTavikView::*pfnCommand)() :
             {&CTavikView::DeleteSelection, &CTavikView::CutSelection, &CTavikView::CopySelection,
              &CTavikView::OpenProperties, &CTavikView::ToggleCommenting})
            QVERIFY(!(t.View().*pfnCommand)());
        QVERIFY(t.m_host.m_aQuestions.empty());
        QVERIFY(!t.m_doc.IsModified());
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 0);
        QCOMPARE(t.m_host.m_nWaitCount, 0);

        // While a label is edited New Entity is disabled.
        t.View().expandAll();
        t.Click(t.Item(1));
        int nRuns = 0;
        t.View().SetDialogRunner([&nRuns](CAddEntityDlg&) {
            ++nRuns;
            return int(QDialog::Rejected);
        });
        QVERIFY(StartEditing(t));
        QVERIFY(!t.View().CanAddEntity());
        QVERIFY(!t.View().AddEntity());
        QVERIFY(!t.View().DeleteSelection());
        QCOMPARE(nRuns, 0);
        QVERIFY(t.m_host.m_aQuestions.empty());
    }

    void expandAndCollapseAll()
    {
        CTreeFixture t;
        QVERIFY(!t.View().CanExpandOrCollapse());
        QVERIFY(!t.View().ExpandAllGroups());
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        QVERIFY(t.View().ExpandAllGroups());
        for (int i = 0; i < t.Model().GetGroupCount(); ++i)
            QVERIFY(t.View().isExpanded(t.Model().IndexFromNode(t.Model().GetGroup(i))));
        QVERIFY(t.View().CollapseAllGroups());
        for (int i = 0; i < t.Model().GetGroupCount(); ++i)
            QVERIFY(!t.View().isExpanded(t.Model().IndexFromNode(t.Model().GetGroup(i))));
    }

    void propertyFrames()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        t.View().expandAll();
        // Double click on an entity opens its one frame; twice still one.
        QTest::mouseDClick(t.View().viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(t.Item(0)));
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 1);
        CPropFrame* pFrame = t.View().GetFrames().GetOpenFrame(0);
        QVERIFY(pFrame);
        QCOMPARE(pFrame->GetSheetKind(), SHEET_WORLDSPAWN);
        QCOMPARE(pFrame->GetEntityIndex(), 0);
        QCOMPARE(pFrame->windowTitle(), QStringLiteral("WorldSpawn Properties \u2014 worldspawn"));
        QTest::mouseDClick(t.View().viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(t.Item(0)));
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 1);
        QCOMPARE(t.View().GetFrames().GetOpenFrame(0), pFrame);
        // Double click on a group opens nothing.
        QTest::mouseDClick(t.View().viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(t.Group("func_door")));
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 1);

        // Properties on a group opens each child's frame.
        t.View().expandAll();
        t.Click(t.Group("light"));
        QVERIFY(t.View().OpenProperties());
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 4);
        QVERIFY(t.View().GetFrames().GetOpenFrame(1) && t.View().GetFrames().GetOpenFrame(4) &&
                t.View().GetFrames().GetOpenFrame(7));

        // Deleting an entity closes its frame.
        QPointer<CPropFrame> pLamp = t.View().GetFrames().GetOpenFrame(1);
        t.Click(t.Item(1));
        QVERIFY(t.View().DeleteSelection());
        QVERIFY(!t.View().GetFrames().GetOpenFrame(1));
        QTRY_VERIFY(!pLamp);
        // A frame whose entity an Undo removes goes with the rebuild.
        t.m_doc.PasteEntities(EntityText("info_null", "spot"));
        const int nSpot = static_cast<int>(t.List().GetCount()) - 1;
        t.View().GetFrames().OpenPropertyFrame(&t.List(), nSpot, GetSheetKind("info_null"));
        QPointer<CPropFrame> pSpot = t.View().GetFrames().GetOpenFrame(nSpot);
        QVERIFY(pSpot);
        t.m_doc.OnEditUndo();
        QVERIFY(!t.View().GetFrames().GetOpenFrame(nSpot));
        QTRY_VERIFY(!pSpot);
        // A frame that closes takes itself out of the table.
        t.View().GetFrames().GetOpenFrame(4)->close();
        QVERIFY(!t.View().GetFrames().GetOpenFrame(4));
        // Clearing the tree closes them all.
        QPointer<CPropFrame> pWorld = t.View().GetFrames().GetOpenFrame(0);
        t.View().ClearTree();
        QCOMPARE(t.View().GetFrames().GetOpenFrameCount(), 0);
        QTRY_VERIFY(!pWorld);
        QCOMPARE(t.Model().GetGroupCount(), 0);
    }

    void selectionTellsTheEntityPane()
    {
        CTreeFixture t;
        QVERIFY(t.Open(SampleMap(), QStringLiteral("sample.map")));
        CRightPane& pane = t.AddPane();
        t.View().expandAll();
        t.Click(t.Item(0));
        QCOMPARE(pane.GetSheetKind(), SHEET_WORLDSPAWN);
        QCOMPARE(pane.GetEntityIndex(), 0);
        // Showing a sheet in the pane must not take the keyboard from the tree, or arrow keys and
        // shortcuts would stop working after a click.
        QVERIFY(t.View().hasFocus());
        t.Click(t.Item(3));
        QCOMPARE(pane.GetSheetKind(), SHEET_GOAL);
        QCOMPARE(pane.GetEntityIndex(), 3);
        t.Click(t.Group("light"));
        QCOMPARE(pane.GetSheetKind(), SHEET_NONE);
        QCOMPARE(pane.GetEntityIndex(), -1);
    }

    void redrawLockNests()
    {
        CTreeFixture t;
        CTavikView& v = t.View();
        QCOMPARE(v.GetRedrawLockCount(), 0);
        // Two suspensions need two resumptions. After the first ResumeRedraw the count is 1 and
        // updates stay off; only at 0 are they switched on again.
        v.SuspendRedraw();
        v.SuspendRedraw();
        QVERIFY(!v.viewport()->updatesEnabled());
        v.ResumeRedraw();
        QVERIFY(!v.viewport()->updatesEnabled());
        v.ResumeRedraw();
        QVERIFY(v.viewport()->updatesEnabled());
        // Resuming too often leaves the count at 0.
        v.ResumeRedraw();
        // If the surplus call had taken the count to -1, the next SuspendRedraw would only bring
        // it back to 0. The suspend and resume pair below checks that one suspension still blocks
        // updates.
        QCOMPARE(v.GetRedrawLockCount(), 0);
        v.SuspendRedraw();
        QVERIFY(!v.viewport()->updatesEnabled());
        v.ResumeRedraw();
        QVERIFY(v.viewport()->updatesEnabled());
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The class with
// Q_OBJECT is defined in a .cpp file, so its generated moc code is included right after.
QTEST_MAIN(TestTree)
#include "tst_tree.moc"
