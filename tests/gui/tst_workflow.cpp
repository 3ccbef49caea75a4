// SPDX-License-Identifier: GPL-3.0-or-later
// A mapper's session on the whole program: open a map, select entities in
// the tree, edit in the entity pane with the keyboard, undo, save. Keys go
// through the main window's shortcuts exactly as they do for a user.

#include "AppFixture.h"

#include "catalogue/Catalogue.h"
#include "document/TavikDoc.h"
#include "props/FieldsPage.h"
#include "props/NumberEdit.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "views/EntityTreeModel.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace
{
const std::string kMap =
    "{\n\"classname\" \"worldspawn\"\n\"message\" \"Start\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n}\n}\n" +
    PointEntity("light", "lamp") + PointEntity("info_player_start");

std::string ReadAll(const QString& strPath)
{
    return CAppFixture::ReadFileBytes(strPath);
}

// The grid row of a key, or -1.
int RowOf(CFieldGrid* pList, const QString& strKey)
{
    for (int i = 0; i < pList->GetItemCount(); ++i)
    {
        if (pList->GetItemText(i, 0) == strKey)
            return i;
    }
    return -1;
}
} // namespace

class CWorkflowTest : public QObject
{
    Q_OBJECT

private:
    // Selects entity nIndex in the tree as a click would, and answers the
    // pane's active page.
    static CPropPage* Select(CAppFixture& f, int nIndex, const QString& strTab = QString())
    {
        CTavikView* pTree = f.Frame().GetTreeView();
        pTree->SetCaretItem(pTree->GetModel()->FindAnyEntityItem(nIndex));
        CRightPane* pPane = f.Frame().GetRightPane();
        if (!strTab.isEmpty())
            pPane->SetActiveTab(strTab);
        return pPane->GetSheet() ? pPane->GetSheet()->GetActivePage() : nullptr;
    }

private slots:
    void insertAndDeleteInTheFieldsGridActOnFieldsNotEntities()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("session.map", kMap);
        f.Start(strMap);
        auto* pPage = qobject_cast<CFieldsPage*>(Select(f, 1, QStringLiteral("Fields")));
        QVERIFY(pPage);
        CFieldGrid* pList = pPage->GetGrid();
        pList->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&f.Frame()));
        const int nRows = pList->GetItemCount();

        QTest::keyClick(pList, Qt::Key_Insert);
        QCOMPARE(pList->GetItemCount(), nRows + 1);
        QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_MESSAGE).empty());
        QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(3)); // no entity was added
        // The new key's editor is open: name it and give it a value.
        CFieldEditor* pEdit = pList->GetCellEdit();
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("_color"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        pEdit = pList->GetCellEdit();
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("1 0.5 0"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetFieldValue("_color"), std::string("1 0.5 0"));

        // Delete on the focused "origin" row removes the field, and the entity stays.
        const int nOrigin = RowOf(pList, QStringLiteral("origin"));
        QVERIFY(nOrigin >= 0);
        pList->SetFocusedRow(nOrigin);
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Delete);
        QVERIFY(!f.Doc().GetEntityList().GetAt(1).HasField("origin"));
        QVERIFY(!f.Doc().GetEntityList().GetAt(1).m_bDeleted);
        QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_YESNO).empty());
    }

    void typingInTheWorldspawnPageThenUndoAndSaveByShortcut()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("world.map", kMap);
        f.Start(strMap);
        auto* pPage = qobject_cast<CWorldSpawnPage*>(Select(f, 0));
        QVERIFY(pPage);
        QLineEdit* pMessage = pPage->GetMessageEdit();
        QCOMPARE(pMessage->text(), QStringLiteral("Start"));
        pMessage->setFocus();
        pMessage->end(false);
        QTest::keyClicks(pMessage, QStringLiteral(" here"));
        QCOMPARE(f.Doc().GetEntityList().GetAt(0).GetFieldValue("message"), std::string("Start here"));
        QVERIFY(f.Doc().IsModified());

        // Edit > Undo while the pane is active takes back what was typed in
        // the box, all the keystrokes in one step, and the page shows it.
        // (Ctrl+Z inside a text box is the box's own text undo, as in every
        // text box; what it gives is stored too.)
        QVERIFY(f.Actions().m_pUndo->isEnabled());
        f.Actions().m_pUndo->trigger();
        QCOMPARE(f.Doc().GetEntityList().GetAt(0).GetFieldValue("message"), std::string("Start"));
        QCOMPARE(pPage->GetMessageEdit()->text(), QStringLiteral("Start"));
        QVERIFY(!f.Doc().CanUndo());
        pMessage->setFocus();
        pMessage->end(false);
        QTest::keyClicks(pMessage, QStringLiteral(" her"));

        // Ctrl+S writes the file, world brushes included, and clears the modified flag.
        QTest::keyClick(pMessage, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.Doc().IsModified());
        // The page's first store also gave the worldspawn its level type.
        const std::string strSaved = ReadAll(strMap);
        QVERIFY(strSaved.find(
                    "\"message\" \"Start her\"\n\"worldtype\" \"0\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 "
                    "1\n}\n}\n") != std::string::npos);
    }

    void deleteInTheTreeAsksWhenConfirmingAndEmptiesThePane()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("delete.map", kMap);
        f.Start(strMap);
        Confirmations().m_bConfirmOnDeletion = true;
        Select(f, 2);
        QVERIFY(f.Frame().GetRightPane()->GetSheet());
        CTavikView* pTree = f.Frame().GetTreeView();
        pTree->setFocus();
        f.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
        QTest::keyClick(pTree, Qt::Key_Delete);
        const std::vector<CAppFixture::CPrompt> aQuestions = f.PromptsOf(CQtDocHost::PROMPT_YESNO);
        QCOMPARE(aQuestions.size(), std::size_t(1));
        QVERIFY(f.Doc().GetEntityList().GetAt(2).m_bDeleted);
        // The caret moved on; the pane follows whatever the tree now selects,
        // never the deleted entity.
        QVERIFY(f.Frame().GetRightPane()->GetEntityIndex() != 2);
        QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f.Doc().GetEntityList().GetAt(2).m_bDeleted);
    }

    void keysTypedInAPropertyFrameNeverActOnTheTreesSelection()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("frame.map", kMap);
        f.Start(strMap);
        CTavikView* pTree = f.Frame().GetTreeView();
        // A frame for the worldspawn, while the tree's caret is on the light.
        pTree->GetFrames().OpenPropertyFrame(&f.Doc().GetEntityList(), 0, SHEET_WORLDSPAWN);
        Select(f, 1);
        CPropFrame* pFrame = pTree->findChild<CPropFrame*>();
        QVERIFY(pFrame);
        auto* pPage = qobject_cast<CWorldSpawnPage*>(pFrame->GetSheet()->GetActivePage());
        QVERIFY(pPage);
        pFrame->activateWindow();
        QLineEdit* pMessage = pPage->GetMessageEdit();
        pMessage->setFocus();
        pMessage->setCursorPosition(0);

        QTest::keyClick(pMessage, Qt::Key_Delete);
        QCOMPARE(pMessage->text(), QStringLiteral("tart"));
        QCOMPARE(f.Doc().GetEntityList().GetAt(0).GetFieldValue("message"), std::string("tart"));
        QComboBox* pCombo = pPage->GetWorldTypeCombo();
        pCombo->setFocus();
        QTest::keyClick(pCombo, Qt::Key_Delete);
        QTest::keyClick(pCombo, Qt::Key_Insert);
        QTest::keyClick(pCombo, Qt::Key_Slash, Qt::AltModifier);
        for (std::size_t i = 0; i < f.Doc().GetEntityList().GetCount(); ++i)
        {
            QVERIFY(!f.Doc().GetEntityList().GetAt(i).m_bDeleted);
            QVERIFY(!f.Doc().GetEntityList().GetAt(i).m_bCommented);
        }
        QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(3));
        QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_YESNO).empty());

        // The document's own commands still work from the frame.
        QTest::keyClick(pCombo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Doc().GetEntityList().GetAt(0).GetFieldValue("message"), std::string("Start"));
    }

    void anEntityWhoseClassnameChangesMovesToItsNewGroupOnce()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("rename.map", kMap);
        f.Start(strMap);
        auto* pPage = qobject_cast<CFieldsPage*>(Select(f, 1, QStringLiteral("Fields")));
        QVERIFY(pPage);
        CFieldGrid* pList = pPage->GetGrid();
        const int nRow = RowOf(pList, QStringLiteral("classname"));
        QVERIFY(nRow >= 0);
        // Edit the classname's value in the grid, as a mapper does.
        pList->EditCell(nRow, 1);
        CFieldEditor* pEdit = pList->GetCellEdit();
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("light_fluoro"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetClassname(), std::string("light_fluoro"));

        CEntityTreeModel* pModel = f.Frame().GetTreeView()->GetModel();
        const CEntityTreeModel::CNode* pItem = pModel->FindAnyEntityItem(1);
        QVERIFY(pItem);
        QCOMPARE(pItem->m_pParent->m_strText, std::string("light_fluoro"));
        QVERIFY(!pItem->m_pNextSameIndex);
        QVERIFY(!pModel->FindGroup("light")); // its only entity left it
        // A whole-list update keeps it there, once.
        f.Doc().AnnounceListReset();
        pItem = pModel->FindAnyEntityItem(1);
        QVERIFY(pItem && !pItem->m_pNextSameIndex);
        QCOMPARE(pItem->m_pParent->m_strText, std::string("light_fluoro"));
    }

    void savingWhileACellIsBeingTypedIntoSavesWhatWasTyped()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("typing.map", kMap);
        f.Start(strMap);
        auto* pPage = qobject_cast<CFieldsPage*>(Select(f, 2, QStringLiteral("Fields")));
        QVERIFY(pPage);
        CFieldGrid* pList = pPage->GetGrid();
        const int nRow = RowOf(pList, QStringLiteral("origin"));
        QVERIFY(nRow >= 0);
        pList->EditCell(nRow, 1);
        CFieldEditor* pEdit = pList->GetCellEdit();
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("64 32 16"));
        QVERIFY(!f.Doc().IsModified()); // still in the editor
        // Save is offered for what is being typed, and saves it: a click on
        // the toolbar's Save leaves the editor open until the command runs.
        QVERIFY(f.Actions().m_pSave->isEnabled());
        f.Actions().m_pSave->trigger();
        QVERIFY(!f.Doc().IsModified());
        QVERIFY(ReadAll(strMap).find("\"origin\" \"64 32 16\"") != std::string::npos);
    }

    void leavingAnEntityWithAnEmptyNumberBoxKeepsWhatElseWasTyped()
    {
        CAppFixture f;
        const QString strMap = f.WriteFile("light.map", "{\n\"classname\" \"worldspawn\"\n\"light\" \"200\"\n}\n" +
                                                            PointEntity("light", "lamp"));
        f.Start(strMap);
        auto* pPage = qobject_cast<CWorldSpawnPage*>(Select(f, 0));
        QVERIFY(pPage);
        // The light box is emptied (the first one pulled), then a WAD path typed.
        CNumberEdit* pLight = pPage->GetLightEdit();
        pLight->setFocus();
        pLight->selectAll();
        QTest::keyClick(pLight, Qt::Key_Backspace);
        QLineEdit* pWad = pPage->GetWadEdit();
        pWad->setFocus();
        QTest::keyClicks(pWad, QStringLiteral("gfx/base.wad"));
        // Choosing another entity cannot be refused: the WAD path is kept,
        // the emptied box leaves its field as it was.
        Select(f, 1);
        const CEntity& world = f.Doc().GetEntityList().GetAt(0);
        QCOMPARE(world.GetFieldValue("wad"), std::string("gfx/base.wad"));
        QCOMPARE(world.GetFieldValue("light"), std::string("200"));
    }
};

QTEST_MAIN(CWorkflowTest)
#include "tst_workflow.moc"
