// SPDX-License-Identifier: GPL-3.0-or-later
// Mappers' sessions with the property sheets on the whole program: real
// maps opened, entities picked in the tree with the mouse, every control of
// the worldspawn page typed into or chosen, the Fields grid edited by
// clicks and keys, property frames opened the three ways, frame and pane
// following each other, undo from each host, deletion, switching entities
// while a cell is being typed into, and closing. The saved files are
// compared byte for byte with what the program writes for the unedited map.

#include "AppFixture.h"

#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "LongValueWindow.h"
#include "LongestText.h"
#include "ui/QuakeText.h"
#include "document/TavikDoc.h"
#include "FieldGridDrag.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "model/EntityList.h"
#include "props/FieldsPage.h"
#include "ui/InputFilter.h"
#include "props/NumberEdit.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "app/AnalysisPanels.h"
#include "views/EntityTreeModel.h"
#include "views/ProblemsDock.h"
#include "views/RightPane.h"
#include "views/PropFrames.h"
#include "views/TavikView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace
{
using CNode = CTavikView::CNode;

std::string ReadAll(const QString& strPath)
{
    return CAppFixture::ReadFileBytes(strPath);
}

// A fixture map copied into the test's directory, so that saving is safe.
QString CopyFixture(CAppFixture& f, const QString& strName)
{
    return f.WriteFile(QFileInfo(strName).fileName(), ReadAll(CAppFixture::Fixture(strName)));
}

// What the program writes for the map as it was opened.
std::string Baseline(CAppFixture& f, const QString& strName)
{
    const QString strPath = f.FilePath(QStringLiteral("baseline-") + strName);
    if (!f.Doc().OnSaveDocument(ToStdPath(strPath)))
        return std::string();
    return ReadAll(strPath);
}

// str with its only occurrence of strOld replaced; empty when strOld does
// not occur exactly once.
std::string ReplacedOnce(std::string str, const std::string& strOld, const std::string& strNew)
{
    const std::size_t n = str.find(strOld);
    if (n == std::string::npos || str.find(strOld, n + 1) != std::string::npos)
        return std::string();
    return str.replace(n, strOld.size(), strNew);
}

std::size_t UndoCount(CAppFixture& f)
{
    return f.Doc().GetUndoStore().GetUndoCount();
}

const CEntity& Entity(CAppFixture& f, int nIndex)
{
    return f.Doc().GetEntityList().GetAt(static_cast<std::size_t>(nIndex));
}

std::string Value(CAppFixture& f, int nIndex, const char* pszKey)
{
    return Entity(f, nIndex).GetFieldValue(pszKey);
}

QStringList Keys(const CEntity& entity)
{
    QStringList a;
    for (const auto& [strKey, field] : entity.GetFields())
        a << ToQString(strKey);
    return a;
}

QString StatusText(CAppFixture& f)
{
    return f.Frame().statusBar()->currentMessage();
}

std::vector<QString> Messages(const CAppFixture& f)
{
    std::vector<QString> a;
    for (const CAppFixture::CPrompt& prompt : f.PromptsOf(CQtDocHost::PROMPT_MESSAGE))
        a.push_back(prompt.m_strText);
    return a;
}

// --- The tree, used with the mouse and keys ---------------------------------

QPoint ItemCenter(CAppFixture& f, const CNode* pNode)
{
    CTavikView* pTree = f.Frame().GetTreeView();
    pTree->scrollTo(pTree->GetModel()->IndexFromNode(pNode));
    return pTree->GetItemRect(pNode).center();
}

void ClickNode(CAppFixture& f, const CNode* pNode, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
{
    CTavikView* pTree = f.Frame().GetTreeView();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, eModifiers, ItemCenter(f, pNode));
}

CNode* EntityItem(CAppFixture& f, int nIndex)
{
    CTavikView* pTree = f.Frame().GetTreeView();
    pTree->expandAll();
    return pTree->GetModel()->FindAnyEntityItem(nIndex);
}

void ClickEntity(CAppFixture& f, int nIndex, Qt::KeyboardModifiers eModifiers = Qt::NoModifier)
{
    ClickNode(f, EntityItem(f, nIndex), eModifiers);
}

// --- The pane and its sheet ----------------------------------------------------

CPropSheet* PaneSheet(CAppFixture& f)
{
    return f.Frame().GetRightPane()->GetSheet();
}

template <class TPage>
TPage* ActivePage(CPropSheet* pSheet)
{
    return pSheet ? qobject_cast<TPage*>(pSheet->GetActivePage()) : nullptr;
}

QStringList TabTitles(const CPropSheet* pSheet)
{
    QStringList a;
    for (int i = 0; pSheet && i < pSheet->count(); ++i)
        a << pSheet->tabText(i);
    return a;
}

void ClickTab(CPropSheet* pSheet, const QString& strTitle)
{
    QTabBar* pBar = pSheet->tabBar();
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->tabRect(pSheet->FindPage(strTitle)).center());
}

// Click into a box, select its text and type over it.
void TypeOver(QLineEdit* pEdit, const QString& strText)
{
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pEdit, strText);
}

// --- The Fields grid -------------------------------------------------------------

int RowOf(const CFieldGrid* pList, const QString& strKey)
{
    for (int r = 0; r < pList->GetItemCount(); ++r)
    {
        if (pList->GetItemText(r, 0) == strKey)
            return r;
    }
    return -1;
}

QStringList GridKeys(const CFieldGrid* pList)
{
    QStringList a;
    for (int r = 0; r < pList->GetItemCount(); ++r)
        a << pList->GetItemText(r, 0);
    return a;
}

QPoint CellCenter(CFieldGrid* pList, int nRow, int nColumn)
{
    return pList->visualRect(pList->model()->index(nRow, nColumn)).center();
}

// The first click focuses the row, the second (on the focused row) opens
// the cell's editor.
CFieldEditor* EditByClicks(CFieldGrid* pList, int nRow, int nColumn)
{
    QWidget* pPort = pList->viewport();
    if (pList->GetFocusedRow() != nRow)
        QTest::mouseClick(pPort, Qt::LeftButton, Qt::NoModifier, CellCenter(pList, nRow, nColumn));
    QTest::mouseClick(pPort, Qt::LeftButton, Qt::NoModifier, CellCenter(pList, nRow, nColumn));
    return pList->GetCellEdit();
}

void DragRow(CFieldGrid* pList, int nFrom, int nTo)
{
    const QRect rectTo = pList->visualRect(pList->model()->index(nTo, 0));
    QVERIFY(tavik_test::DragRow(pList, nFrom, QPoint(20, rectTo.top() + 1)));
}

// Opens the grid's context menu over a row, as a right click does, and
// picks an item. (The offscreen platform makes a popup the active window
// and leaves no window active when it closes, where a desktop keeps the
// main window active; a cell editor opened from the menu would end at
// once. So the menu is closed, the main window made active again, and the
// item then triggered.)
void ContextMenuPick(CFieldGrid* pList, int nRow, const QString& strItem)
{
    QPointer<QAction> pPicked;
    QTimer::singleShot(0, pList, [&pPicked, strItem] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        QAction* pPick = nullptr;
        QStringList aItems;
        for (QAction* pAction : pMenu->actions())
        {
            aItems << pAction->text();
            if (pAction->text() == strItem && pAction->isEnabled())
                pPick = pAction;
        }
        if (aItems != QStringList({"&Insert", "&Delete"}) || !pPick)
            return;
        pPicked = pPick;
        pMenu->close();
    });
    const QPoint pt = CellCenter(pList, nRow, 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, pList->viewport()->mapToGlobal(pt));
    QApplication::sendEvent(pList->viewport(), &event);
    QVERIFY(pPicked);
    pList->window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), pList->window());
    pPicked->trigger();
}
} // namespace

// Makes a window the active one and waits until it is. (A frame counts as
// "active" for QWindow while only its main window is, so the application's
// active window is what is waited for.)
#define ACTIVATE_WINDOW(pWindow)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        (pWindow)->activateWindow();                                                                                   \
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(pWindow));                                    \
    } while (false)
#define ACTIVATE_MAIN(f) ACTIVATE_WINDOW(&(f).Frame())
#define ACTIVATE_FRAME(pFrame) ACTIVATE_WINDOW(pFrame)

class TestSessionProps : public QObject
{
    Q_OBJECT

private slots:
    void ValuesOfTensOfMegabytesAreShownInPartAndSavedUnchanged();
    void worldspawnControlsTypedAndChosenThenSaved();
    void fieldsGridByClicksAndKeysThenSaved();
    void framesOpenedByEnterDoubleClickAndProperties();
    void frameAndPaneReloadEachOtherAndUndoFromEveryHost();
    void deletingTheEntityClosesItsFrameAndEmptiesThePane();
    void switchingEntitiesWhileACellIsTypedInto();
    void closingTheWindowStoresWhatIsBeingEdited();
};

void TestSessionProps::worldspawnControlsTypedAndChosenThenSaved()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("base1-test.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    const std::string strBaseline = Baseline(f, QStringLiteral("base1.map"));
    QVERIFY(!strBaseline.empty());

    ClickEntity(f, 0);
    CPropSheet* pSheet = PaneSheet(f);
    QCOMPARE(TabTitles(pSheet), QStringList({"Basic", "Fields"}));
    auto* pPage = ActivePage<CWorldSpawnPage>(pSheet);
    QVERIFY(pPage);
    QCOMPARE(pPage->GetMessageEdit()->text(), QStringLiteral("Outer Base"));
    QCOMPARE(pPage->GetSoundsEdit()->text(), QStringLiteral("9"));
    QCOMPARE(pPage->GetWorldTypeCombo()->currentIndex(), 0); // no worldtype: "Medieval"
    QCOMPARE(UndoCount(f), std::size_t(1));

    // Each keystroke stores at once; the keystrokes in one box make one
    // undo step. The first store also gives the level its type.
    QTest::mouseClick(pPage->GetWadEdit(), Qt::LeftButton);
    QTest::keyClicks(pPage->GetWadEdit(), QStringLiteral("gf"));
    QCOMPARE(Value(f, 0, "wad"), std::string("gf"));
    QCOMPARE(Value(f, 0, "worldtype"), std::string("0"));
    QCOMPARE(UndoCount(f), std::size_t(2));
    QVERIFY(f.Doc().IsModified());
    QTest::keyClicks(pPage->GetWadEdit(), QStringLiteral("x/base.wad"));
    QCOMPARE(Value(f, 0, "wad"), std::string("gfx/base.wad"));

    // A quote cannot be typed; the status bar says why and nothing changes.
    const std::size_t nSteps = UndoCount(f);
    QTest::keyClick(pPage->GetWadEdit(), Qt::Key_QuoteDbl);
    QCOMPARE(pPage->GetWadEdit()->text(), QStringLiteral("gfx/base.wad"));
    QCOMPARE(StatusText(f), CInputFilter::QuoteRefusedText());
    QCOMPARE(UndoCount(f), nSteps);

    TypeOver(pPage->GetMessageEdit(), QStringLiteral("Outer Base Remix"));
    QCOMPARE(Value(f, 0, "message"), std::string("Outer Base Remix"));

    // The level type chosen with the keyboard, entry by entry.
    QComboBox* pType = pPage->GetWorldTypeCombo();
    pType->setFocus();
    QTest::keyClick(pType, Qt::Key_Down);
    QCOMPARE(pType->currentText(), QStringLiteral("Runic"));
    QCOMPARE(Value(f, 0, "worldtype"), std::string("1"));
    // And from its list.
    pType->showPopup();
    QTest::keyClick(pType->view(), Qt::Key_Down);
    QTest::keyClick(pType->view(), Qt::Key_Return);
    QCOMPARE(pType->currentText(), QStringLiteral("Present"));
    QCOMPARE(Value(f, 0, "worldtype"), std::string("2"));

    // CD Track 0 removes sounds, 3 writes it again (now at the end).
    TypeOver(pPage->GetSoundsEdit(), QStringLiteral("0"));
    QVERIFY(!Entity(f, 0).HasField("sounds"));
    TypeOver(pPage->GetSoundsEdit(), QStringLiteral("3"));
    QCOMPARE(Value(f, 0, "sounds"), std::string("3"));
    // Only digits go into a number box.
    QTest::keyClick(pPage->GetSoundsEdit(), Qt::Key_Minus);
    QCOMPARE(pPage->GetSoundsEdit()->text(), QStringLiteral("3"));
    QCOMPARE(StatusText(f), CInputFilter::DigitsOnlyText());

    TypeOver(pPage->GetLightEdit(), QStringLiteral("200"));
    QCOMPARE(Value(f, 0, "light"), std::string("200"));
    // Return ends the edit: 200 is what the box falls back on.
    QTest::keyClick(pPage->GetLightEdit(), Qt::Key_Return);

    // An emptied light box is marked, keeps the field, and holds back the
    // boxes pulled after it; what is typed there waits in its box.
    CNumberEdit* pLight = pPage->GetLightEdit();
    QTest::keyClick(pLight, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pLight, Qt::Key_Backspace);
    QVERIFY(pLight->text().isEmpty());
    QVERIFY(pLight->property("invalid").toBool());
    QCOMPARE(Value(f, 0, "light"), std::string("200"));
    QLineEdit* pMessage = pPage->GetMessageEdit();
    QTest::mouseClick(pMessage, Qt::LeftButton);
    pMessage->end(false);
    QTest::keyClicks(pMessage, QStringLiteral(" 2"));
    QCOMPARE(Value(f, 0, "message"), std::string("Outer Base Remix"));
    QVERIFY(Messages(f).empty());

    // The Fields tab cannot be reached: the message comes through the host,
    // the light box gets the focus, nothing typed is lost.
    ClickTab(pSheet, QStringLiteral("Fields"));
    QCOMPARE(Messages(f), std::vector<QString>{QStringLiteral("On the Basic page, \"Default Light Level\" is empty. "
                                                              "Please enter an integer.")});
    QCOMPARE(pSheet->currentIndex(), 0);
    QCOMPARE(pSheet->GetActivePage(), static_cast<CPropPage*>(pPage));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pLight));
    QCOMPARE(pMessage->text(), QStringLiteral("Outer Base Remix 2"));
    QCOMPARE(Value(f, 0, "light"), std::string("200"));

    // Fixed, everything that waited is stored, and the tab can be left.
    QTest::keyClicks(pLight, QStringLiteral("150"));
    QCOMPARE(Value(f, 0, "light"), std::string("150"));
    QCOMPARE(Value(f, 0, "message"), std::string("Outer Base Remix 2"));
    ClickTab(pSheet, QStringLiteral("Fields"));
    QCOMPARE(pSheet->currentIndex(), 1);
    QCOMPARE(Messages(f).size(), std::size_t(1));
    auto* pFields = ActivePage<CFieldsPage>(pSheet);
    QVERIFY(pFields);
    QCOMPARE(GridKeys(pFields->GetGrid()),
             QStringList({"classname", "message", "sky", "nextmap", "wad", "worldtype", "sounds", "light"}));

    // Saved from the keyboard: only the worldspawn's fields differ from
    // what the program writes for the map unedited.
    QTest::mouseClick(pFields->GetGrid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      CellCenter(pFields->GetGrid(), 0, 0));
    QTest::keyClick(pFields->GetGrid(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.Doc().IsModified());
    const std::string strExpected = ReplacedOnce(
        strBaseline,
        "{\n\"sounds\" \"9\"\n\"classname\" \"worldspawn\"\n\"message\" \"Outer Base\"\n\"sky\" \"unit1_\"\n"
        "\"nextmap\" \"base2\"\n",
        "{\n\"classname\" \"worldspawn\"\n\"message\" \"Outer Base Remix 2\"\n\"sky\" \"unit1_\"\n"
        "\"nextmap\" \"base2\"\n\"wad\" \"gfx/base.wad\"\n\"worldtype\" \"2\"\n\"sounds\" \"3\"\n\"light\" \"150\"\n");
    QVERIFY(!strExpected.empty());
    QVERIFY(ReadAll(strMap) == strExpected);
}

void TestSessionProps::fieldsGridByClicksAndKeysThenSaved()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    const std::string strBaseline = Baseline(f, QStringLiteral("1popahs1xs.map"));
    QVERIFY(!strBaseline.empty());
    const int nLight = 6;
    QCOMPARE(Entity(f, nLight).GetClassname(), std::string("light"));

    ClickEntity(f, nLight);
    CPropSheet* pSheet = PaneSheet(f);
    QCOMPARE(TabTitles(pSheet), QStringList({"Fields"}));
    auto* pPage = ActivePage<CFieldsPage>(pSheet);
    QVERIFY(pPage);
    CFieldGrid* pList = pPage->GetGrid();
    QCOMPARE(GridKeys(pList), QStringList({"classname", "origin", "light", "wait"}));

    // A value edited by two clicks and Return.
    CFieldEditor* pEdit = EditByClicks(pList, RowOf(pList, "light"), 1);
    QVERIFY(pEdit);
    QCOMPARE(pEdit->text(), QStringLiteral("300"));
    QTest::keyClicks(pEdit, QStringLiteral("350"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(Value(f, nLight, "light"), std::string("350"));
    QCOMPARE(UndoCount(f), std::size_t(2));

    // Escape keeps the old value; the unchanged store adds no step.
    pEdit = EditByClicks(pList, RowOf(pList, "wait"), 1);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("9"));
    QTest::keyClick(pEdit, Qt::Key_Escape);
    QCOMPARE(Value(f, nLight, "wait"), std::string("1"));
    QCOMPARE(pList->GetItemText(RowOf(pList, "wait"), 1), QStringLiteral("1"));
    QCOMPARE(UndoCount(f), std::size_t(2));

    // A key renamed to another row's key: the editor comes back with the
    // old key; Escape then keeps it.
    const int nWait = RowOf(pList, "wait");
    pEdit = EditByClicks(pList, nWait, 0);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("light"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QCOMPARE(pEdit->GetRow(), nWait);
    QCOMPARE(pEdit->GetColumn(), 0);
    QCOMPARE(pEdit->text(), QStringLiteral("wait"));
    // No quote in a key; the status bar says why.
    QTest::keyClick(pEdit, Qt::Key_QuoteDbl);
    QCOMPARE(pEdit->text(), QStringLiteral("wait"));
    QCOMPARE(StatusText(f), CInputFilter::QuoteRefusedText());
    QTest::keyClick(pEdit, Qt::Key_Escape);
    QVERIFY(!pList->GetCellEdit());
    QCOMPARE(Keys(Entity(f, nLight)), QStringList({"classname", "origin", "light", "wait"}));
    QCOMPARE(UndoCount(f), std::size_t(2));

    // Insert, a key, Return, a value, Return: one new field. After the key
    // alone the entity has none.
    QTest::keyClick(pList, Qt::Key_Insert);
    QCOMPARE(f.Doc().GetEntityList().GetCount(), std::size_t(33)); // no entity was added
    pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QCOMPARE(pEdit->text(), QStringLiteral("New Field"));
    QTest::keyClicks(pEdit, QStringLiteral("style"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(Keys(Entity(f, nLight)), QStringList({"classname", "origin", "light", "wait"}));
    pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QCOMPARE(pEdit->GetColumn(), 1);
    QTest::keyClicks(pEdit, QStringLiteral("5"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(Value(f, nLight, "style"), std::string("5"));

    // A comment may hold a quote: it reads back whole after "//".
    pEdit = EditByClicks(pList, RowOf(pList, "origin"), 2);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("keep \"this\""));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(Entity(f, nLight).GetFieldComment("origin"), std::string("keep \"this\""));

    // Delete removes the focused row's field; never the classname.
    pList->setFocus();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(pList, RowOf(pList, "wait"), 1));
    QTest::keyClick(pList, Qt::Key_Delete);
    QVERIFY(!Entity(f, nLight).HasField("wait"));
    QVERIFY(!Entity(f, nLight).m_bDeleted);
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(pList, 0, 1));
    QTest::keyClick(pList, Qt::Key_Delete);
    QCOMPARE(Value(f, nLight, "classname"), std::string("light"));
    QVERIFY(f.PromptsOf(CQtDocHost::PROMPT_YESNO).empty());

    // The context menu inserts a field and deletes the row under it.
    ContextMenuPick(pList, 0, QStringLiteral("&Insert"));
    pEdit = pList->GetCellEdit();
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("target"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QVERIFY(pList->GetCellEdit());
    QTest::keyClicks(pList->GetCellEdit(), QStringLiteral("t1"));
    QTest::keyClick(pList->GetCellEdit(), Qt::Key_Return);
    QCOMPARE(Value(f, nLight, "target"), std::string("t1"));
    ContextMenuPick(pList, RowOf(pList, "target"), QStringLiteral("&Delete"));
    QVERIFY(!Entity(f, nLight).HasField("target"));
    QCOMPARE(GridKeys(pList), QStringList({"classname", "origin", "light", "style"}));

    // A row dragged to the top moves its field there at once.
    DragRow(pList, RowOf(pList, "style"), 0);
    QCOMPARE(GridKeys(pList), QStringList({"style", "classname", "origin", "light"}));
    QCOMPARE(Keys(Entity(f, nLight)), QStringList({"style", "classname", "origin", "light"}));
    // One undo step: undone, the grid and the entity are as before the drag.
    const std::string strStep(f.Doc().GetUndoName());
    QVERIFY(Trigger(f.Actions().m_pUndo));
    QCOMPARE(GridKeys(pList), QStringList({"classname", "origin", "light", "style"}));
    QCOMPARE(Keys(Entity(f, nLight)), QStringList({"classname", "origin", "light", "style"}));
    QCOMPARE(std::string(f.Doc().GetRedoName()), strStep);
    QVERIFY(Trigger(f.Actions().m_pRedo));
    QCOMPARE(GridKeys(pList), QStringList({"style", "classname", "origin", "light"}));
    QCOMPARE(Keys(Entity(f, nLight)), QStringList({"style", "classname", "origin", "light"}));

    // Saved by the toolbar's and menu's command; only this entity differs.
    QVERIFY(f.Actions().m_pSave->isEnabled());
    f.Actions().m_pSave->trigger();
    QVERIFY(!f.Doc().IsModified());
    const std::string strExpected = ReplacedOnce(
        strBaseline, "{\n\"classname\" \"light\"\n\"origin\" \"-0 -1056 288\"\n\"light\" \"300\"\n\"wait\" \"1\"\n}\n",
        "{\n\"style\" \"5\"\n\"classname\" \"light\"\n\"origin\" \"-0 -1056 288\"  // keep \"this\"\n"
        "\"light\" \"350\"\n}\n");
    QVERIFY(!strExpected.empty());
    QVERIFY(ReadAll(strMap) == strExpected);
}

void TestSessionProps::framesOpenedByEnterDoubleClickAndProperties()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    CTavikView* pTree = f.Frame().GetTreeView();

    // Enter on the selected entity opens its frame: title and tabs of its
    // kind and its entity's name, the sheet filling it, over the main window.
    ClickEntity(f, 6);
    QTest::keyClick(pTree, Qt::Key_Return);
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 1);
    QPointer<CPropFrame> pLight = pTree->GetFrames().GetOpenFrame(6);
    QVERIFY(pLight);
    ACTIVATE_FRAME(pLight);
    QCOMPARE(pLight->windowTitle(), QStringLiteral("Quake Trigger Properties \u2014 light"));
    QCOMPARE(TabTitles(pLight->GetSheet()), QStringList({"Fields"}));
    QCOMPARE(pLight->size(), pLight->GetSheet()->size());
    QVERIFY(pLight->maximumSize().width() > pLight->minimumSize().width());
    QVERIFY((pLight->frameGeometry().center() - f.Frame().frameGeometry().center()).manhattanLength() <= 4);

    // Enter again brings the same frame forward.
    ACTIVATE_MAIN(f);
    pTree->setFocus();
    QTest::keyClick(pTree, Qt::Key_Return);
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 1);
    QCOMPARE(pTree->GetFrames().GetOpenFrame(6), pLight.data());

    // A double click on an entity opens its frame.
    ACTIVATE_MAIN(f);
    QTest::mouseDClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(f, EntityItem(f, 0)));
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 2);
    CPropFrame* pWorld = pTree->GetFrames().GetOpenFrame(0);
    QVERIFY(pWorld);
    QCOMPARE(pWorld->windowTitle(), QStringLiteral("WorldSpawn Properties \u2014 worldspawn"));
    QCOMPARE(TabTitles(pWorld->GetSheet()), QStringList({"Basic", "Fields"}));

    // Properties on two entities picked with Ctrl: a frame for each.
    ACTIVATE_MAIN(f);
    ClickEntity(f, 4);
    ClickEntity(f, 5, Qt::ControlModifier);
    QVERIFY(f.Actions().m_pProperties->isEnabled());
    f.Actions().m_pProperties->trigger();
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 4);
    QVERIFY(pTree->GetFrames().GetOpenFrame(4) && pTree->GetFrames().GetOpenFrame(5));
    QCOMPARE(pTree->GetFrames().GetOpenFrame(4)->windowTitle(),
             QStringLiteral("Goal Properties \u2014 re-supply_pack"));
    QCOMPARE(pTree->GetFrames().GetOpenFrame(5)->windowTitle(),
             QStringLiteral("Spawnpoint Properties \u2014 info_player_teamspawn"));

    // Properties on a group: one frame for each of its entities, the open
    // one reused.
    ACTIVATE_MAIN(f);
    ClickNode(f, pTree->GetModel()->FindGroup("light"));
    f.Actions().m_pProperties->trigger();
    int nLights = 0;
    for (std::size_t i = 0; i < f.Doc().GetEntityList().GetCount(); ++i)
    {
        if (f.Doc().GetEntityList().GetAt(i).GetClassname() == "light")
        {
            ++nLights;
            QVERIFY(pTree->GetFrames().GetOpenFrame(static_cast<int>(i)));
        }
    }
    QVERIFY(nLights > 2);
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 3 + nLights);
    QCOMPARE(pTree->GetFrames().GetOpenFrame(6), pLight.data());

    // Closed by its close box and opened again: a new frame on the first tab.
    pWorld->GetSheet()->SetActivePage(1);
    QVERIFY(pWorld->close());
    QCOMPARE(pTree->GetFrames().GetOpenFrame(0), static_cast<CPropFrame*>(nullptr));
    QTest::mouseDClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(f, EntityItem(f, 0)));
    QVERIFY(pTree->GetFrames().GetOpenFrame(0));
    QCOMPARE(pTree->GetFrames().GetOpenFrame(0)->GetSheet()->GetActiveIndex(), 0);
    // Leaving the "Basic" tab after only looking at it stored nothing.
    QVERIFY(!Entity(f, 0).HasField("worldtype"));
}

void TestSessionProps::frameAndPaneReloadEachOtherAndUndoFromEveryHost()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    CTavikView* pTree = f.Frame().GetTreeView();

    // The worldspawn in the pane and in a frame at once.
    ClickEntity(f, 0);
    auto* pPane = ActivePage<CWorldSpawnPage>(PaneSheet(f));
    QVERIFY(pPane);
    QTest::keyClick(pTree, Qt::Key_Return);
    CPropFrame* pFrame = pTree->GetFrames().GetOpenFrame(0);
    QVERIFY(pFrame);
    ACTIVATE_FRAME(pFrame);
    auto* pInFrame = ActivePage<CWorldSpawnPage>(pFrame->GetSheet());
    QVERIFY(pInFrame);
    QCOMPARE(pInFrame->GetLightEdit()->text(), QStringLiteral("30"));

    // Typed in the frame: the pane loads the entity again, the frame does
    // not (its box keeps the leading zeros).
    TypeOver(pInFrame->GetSoundsEdit(), QStringLiteral("007"));
    QCOMPARE(Value(f, 0, "sounds"), std::string("7"));
    QCOMPARE(pInFrame->GetSoundsEdit()->text(), QStringLiteral("007"));
    QCOMPARE(pPane->GetSoundsEdit()->text(), QStringLiteral("7"));
    const std::size_t nSteps = UndoCount(f);
    // A quote typed in the frame is explained on the main window's status bar.
    QTest::keyClick(pInFrame->GetMessageEdit(), Qt::Key_QuoteDbl);
    QCOMPARE(StatusText(f), CInputFilter::QuoteRefusedText());

    // Typed in the pane: the other way round. A change that leaves the
    // field as it was adds no undo step but still reaches the frame.
    ACTIVATE_MAIN(f);
    CNumberEdit* pLight = pPane->GetLightEdit();
    QTest::mouseClick(pLight, Qt::LeftButton);
    pLight->home(false);
    QTest::keyClick(pLight, Qt::Key_0);
    QCOMPARE(pLight->text(), QStringLiteral("030"));
    QCOMPARE(Value(f, 0, "light"), std::string("30"));
    QCOMPARE(UndoCount(f), nSteps);
    pLight->end(false);
    QTest::keyClick(pLight, Qt::Key_5);
    QCOMPARE(Value(f, 0, "light"), std::string("305"));
    QCOMPARE(pLight->text(), QStringLiteral("0305"));
    QCOMPARE(pInFrame->GetLightEdit()->text(), QStringLiteral("305"));

    // Undo from the pane (its combo has the focus): both hosts reload.
    pPane->GetWorldTypeCombo()->setFocus();
    QTest::keyClick(pPane->GetWorldTypeCombo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Value(f, 0, "light"), std::string("30"));
    QCOMPARE(pLight->text(), QStringLiteral("30"));
    QCOMPARE(pInFrame->GetLightEdit()->text(), QStringLiteral("30"));

    // Undo from the frame (the keys of the main window reach it).
    ACTIVATE_FRAME(pFrame);
    pInFrame->GetWorldTypeCombo()->setFocus();
    QTest::keyClick(pInFrame->GetWorldTypeCombo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Value(f, 0, "sounds"), std::string());
    QVERIFY(!Entity(f, 0).HasField("sounds"));
    QCOMPARE(pInFrame->GetSoundsEdit()->text(), QStringLiteral("0"));
    QCOMPARE(pPane->GetSoundsEdit()->text(), QStringLiteral("0"));

    // Redo from the frame, undo and redo from the tree.
    QTest::keyClick(pInFrame->GetWorldTypeCombo(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Value(f, 0, "sounds"), std::string("7"));
    ACTIVATE_MAIN(f);
    pTree->setFocus();
    QTest::keyClick(pTree, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!Entity(f, 0).HasField("sounds"));
    QTest::keyClick(pTree, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Value(f, 0, "sounds"), std::string("7"));
    QCOMPARE(pInFrame->GetSoundsEdit()->text(), QStringLiteral("7"));

    // An emptied box in the frame keeps the frame on its page, with the
    // message through the host.
    ACTIVATE_FRAME(pFrame);
    TypeOver(pInFrame->GetLightEdit(), QString());
    QTest::keyClick(pInFrame->GetLightEdit(), Qt::Key_Backspace);
    QVERIFY(pInFrame->GetLightEdit()->text().isEmpty());
    ClickTab(pFrame->GetSheet(), QStringLiteral("Fields"));
    QCOMPARE(pFrame->GetSheet()->GetActiveIndex(), 0);
    QCOMPARE(Messages(f), std::vector<QString>{QStringLiteral("On the Basic page, \"Default Light Level\" is empty. "
                                                              "Please enter an integer.")});
    QCOMPARE(Value(f, 0, "light"), std::string("30"));
}

void TestSessionProps::deletingTheEntityClosesItsFrameAndEmptiesThePane()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);
    CTavikView* pTree = f.Frame().GetTreeView();
    CRightPane* pPane = f.Frame().GetRightPane();

    ClickEntity(f, 7);
    QTest::keyClick(pTree, Qt::Key_Return);
    QPointer<CPropFrame> pFrame = pTree->GetFrames().GetOpenFrame(7);
    QVERIFY(pFrame);
    QCOMPARE(pPane->GetEntityIndex(), 7);

    ACTIVATE_MAIN(f);
    pTree->setFocus();
    QTest::keyClick(pTree, Qt::Key_Delete);
    QVERIFY(Entity(f, 7).m_bDeleted);
    QTRY_VERIFY(!pFrame);
    QCOMPARE(pTree->GetFrames().GetOpenFrameCount(), 0);
    QVERIFY(pPane->GetEntityIndex() != 7);

    // Undone from the pane: the entity is back in the tree, and the pane
    // shows it again when it is picked.
    const auto fnPaneKey = [&] {
        return PaneSheet(f) ? static_cast<QWidget*>(PaneSheet(f)->tabBar()) : static_cast<QWidget*>(pPane);
    };
    fnPaneKey()->setFocus();
    QTest::keyClick(fnPaneKey(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!Entity(f, 7).m_bDeleted);
    QVERIFY(EntityItem(f, 7));
    ClickEntity(f, 7);
    QCOMPARE(pPane->GetEntityIndex(), 7);

    // An entity pasted, shown in the pane and a frame, then undone from the
    // pane: neither shows it any more.
    QApplication::clipboard()->setText(QString::fromLatin1(PointEntity("info_notnull")));
    pTree->setFocus();
    QTRY_VERIFY(f.Actions().m_pPaste->isEnabled()); // once the clipboard tells of its text
    QTest::keyClick(pTree, Qt::Key_V, Qt::ControlModifier);
    const int nNew = static_cast<int>(f.Doc().GetEntityList().GetCount()) - 1;
    ClickEntity(f, nNew);
    QCOMPARE(pPane->GetEntityIndex(), nNew);
    QTest::keyClick(pTree, Qt::Key_Return);
    QPointer<CPropFrame> pNewFrame = pTree->GetFrames().GetOpenFrame(nNew);
    QVERIFY(pNewFrame);
    ACTIVATE_MAIN(f);
    fnPaneKey()->setFocus();
    QTest::keyClick(fnPaneKey(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(static_cast<int>(f.Doc().GetEntityList().GetCount()), nNew);
    QVERIFY(!pPane->GetSheet() || pPane->GetEntityIndex() != nNew);
    QTRY_VERIFY(!pNewFrame);
}

void TestSessionProps::switchingEntitiesWhileACellIsTypedInto()
{
    CAppFixture f;
    const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
    f.Start(strMap);
    QVERIFY(f.m_bActive);

    // A value being typed lands in the entity it was typed for.
    ClickEntity(f, 6);
    CFieldGrid* pList = ActivePage<CFieldsPage>(PaneSheet(f))->GetGrid();
    CFieldEditor* pEdit = EditByClicks(pList, RowOf(pList, "light"), 1);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("123"));
    ClickEntity(f, 7);
    QCOMPARE(Value(f, 6, "light"), std::string("123"));
    QCOMPARE(Value(f, 7, "light"), std::string("400"));
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 7);

    // So does a key: renamed in place, its value kept.
    pList = ActivePage<CFieldsPage>(PaneSheet(f))->GetGrid();
    QCOMPARE(pList->GetItemText(RowOf(pList, "light"), 1), QStringLiteral("400"));
    pEdit = EditByClicks(pList, RowOf(pList, "wait"), 0);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("delay"));
    ClickEntity(f, 8);
    QCOMPARE(Keys(Entity(f, 7)), QStringList({"classname", "origin", "light", "delay"}));
    QCOMPARE(Value(f, 7, "delay"), std::string("1"));
    QCOMPARE(Keys(Entity(f, 8)), QStringList({"classname", "origin", "light", "wait"}));
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 8);

    // A key that duplicates another one is not taken anywhere.
    const QStringList aKeys9 = Keys(Entity(f, 9));
    pList = ActivePage<CFieldsPage>(PaneSheet(f))->GetGrid();
    pEdit = EditByClicks(pList, RowOf(pList, "wait"), 0);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("origin"));
    ClickEntity(f, 9);
    QCOMPARE(Keys(Entity(f, 8)), QStringList({"classname", "origin", "light", "wait"}));
    QCOMPARE(Value(f, 8, "origin"), std::string("-0 -256 160"));
    QCOMPARE(Keys(Entity(f, 9)), aKeys9);
    QCOMPARE(f.Frame().GetRightPane()->GetEntityIndex(), 9);

    // And the same in a frame: clicking into the main window stores what
    // the frame's cell held.
    CTavikView* pTree = f.Frame().GetTreeView();
    QTest::keyClick(pTree, Qt::Key_Return);
    CPropFrame* pFrame = pTree->GetFrames().GetOpenFrame(9);
    QVERIFY(pFrame);
    ACTIVATE_FRAME(pFrame);
    pList = ActivePage<CFieldsPage>(pFrame->GetSheet())->GetGrid();
    pEdit = EditByClicks(pList, RowOf(pList, "light"), 1);
    QVERIFY(pEdit);
    QTest::keyClicks(pEdit, QStringLiteral("777"));
    ACTIVATE_MAIN(f);
    QCOMPARE(Value(f, 9, "light"), std::string("777"));
    ClickEntity(f, 6);
    QCOMPARE(Value(f, 9, "light"), std::string("777"));
    QCOMPARE(Value(f, 6, "light"), std::string("123"));
}

void TestSessionProps::closingTheWindowStoresWhatIsBeingEdited()
{
    // A cell of the pane still being typed into when the window closes: the
    // text is stored, so the program asks about saving it.
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
        f.Start(strMap);
        QVERIFY(f.m_bActive);
        const std::string strBaseline = Baseline(f, QStringLiteral("1popahs1xs.map"));
        ClickEntity(f, 6);
        CFieldGrid* pList = ActivePage<CFieldsPage>(PaneSheet(f))->GetGrid();
        CFieldEditor* pEdit = EditByClicks(pList, RowOf(pList, "light"), 1);
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("250"));
        QVERIFY(!f.Doc().IsModified());
        f.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
        QVERIFY(f.Frame().close());
        const std::vector<CAppFixture::CPrompt> aQuestions = f.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL);
        QCOMPARE(aQuestions.size(), std::size_t(1));
        QCOMPARE(aQuestions[0].m_strText, QStringLiteral("Save changes to 1popahs1xs.map?"));
        const std::string strExpected = ReplacedOnce(strBaseline, "\"origin\" \"-0 -1056 288\"\n\"light\" \"300\"\n",
                                                     "\"origin\" \"-0 -1056 288\"\n\"light\" \"250\"\n");
        QVERIFY(!strExpected.empty());
        QVERIFY(ReadAll(strMap) == strExpected);
    }

    // Frames open when the window closes: what was typed in them is in the
    // document (stored per keystroke, and when the frame lost activation).
    {
        CAppFixture f;
        const QString strMap = CopyFixture(f, QStringLiteral("tf/1popahs1xs.map"));
        f.Start(strMap);
        QVERIFY(f.m_bActive);
        CTavikView* pTree = f.Frame().GetTreeView();
        ClickEntity(f, 0);
        QTest::keyClick(pTree, Qt::Key_Return);
        CPropFrame* pWorld = pTree->GetFrames().GetOpenFrame(0);
        QVERIFY(pWorld);
        ACTIVATE_FRAME(pWorld);
        auto* pPage = ActivePage<CWorldSpawnPage>(pWorld->GetSheet());
        TypeOver(pPage->GetMessageEdit(), QStringLiteral("Soup"));

        ACTIVATE_MAIN(f);
        ClickEntity(f, 7);
        QTest::keyClick(pTree, Qt::Key_Return);
        CPropFrame* pLight = pTree->GetFrames().GetOpenFrame(7);
        QVERIFY(pLight);
        ACTIVATE_FRAME(pLight);
        CFieldGrid* pList = ActivePage<CFieldsPage>(pLight->GetSheet())->GetGrid();
        CFieldEditor* pEdit = EditByClicks(pList, RowOf(pList, "light"), 1);
        QVERIFY(pEdit);
        QTest::keyClicks(pEdit, QStringLiteral("444"));

        // Going to the main window to close it.
        ACTIVATE_MAIN(f);
        f.m_aButtons.push_back(CQtDocHost::BUTTON_YES);
        QVERIFY(f.Frame().close());
        QCOMPARE(f.PromptsOf(CQtDocHost::PROMPT_YESNOCANCEL).size(), std::size_t(1));
        const std::string strSaved = ReadAll(strMap);
        QVERIFY(strSaved.find("\"message\" \"Soup\"\n") != std::string::npos);
        QVERIFY(strSaved.find("\"origin\" \"-0 -768 160\"\n\"light\" \"444\"\n") != std::string::npos);
    }
}

// Two values of 16 MB: the tree's label, the world page's box and the
// grid's cells lay out a few thousand characters of them, every page keeps
// them whole, and a save writes the file as it was read.
void TestSessionProps::ValuesOfTensOfMegabytesAreShownInPartAndSavedUnchanged()
{
    std::string strWad, strName;
    for (std::size_t i = 0; strWad.size() < (16u << 20); ++i)
    {
        const char c = static_cast<char>(32 + i % 224);
        if (c != '"')
            strWad += c;
    }
    strName.assign(16u << 20, 'n');
    strName.replace(0, 5, "flag ");
    const std::string strMap = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + strWad +
                               "\"\n\"message\" \"Big\"\n}\n{\n\"classname\" \"light\"\n\"netname\" \"" + strName +
                               "\"\n\"origin\" \"0 0 0\"\n\"target\" \"" + strName + "\"\n}\n";
    CAppFixture f;
    const QString strPath = f.WriteFile(QStringLiteral("big.map"), strMap);
    f.Start(strPath);
    const auto Bounded = [](const QString& str) { return str.size() <= CLongValue::kMaxShown + 40; };

    // The tree: the light's label is the netname's beginning and its length.
    const QString strLabel = f.Frame()
                                 .GetTreeView()
                                 ->GetModel()
                                 ->data(f.Frame().GetTreeView()->GetModel()->IndexFromNode(EntityItem(f, 1)))
                                 .toString();
    QVERIFY(Bounded(strLabel));
    QVERIFY(strLabel.startsWith(QStringLiteral("flag nnn")));
    QVERIFY(strLabel.endsWith(QStringLiteral("(%1 characters)").arg(strName.size())));

    // The Problems dock: the finding that quotes the target names its beginning.
    f.Frame().GetAnalysisPanels()->RefreshNow();
    const QTreeWidget* pProblems = f.Frame().GetAnalysisPanels()->GetProblemsDock()->GetList();
    QCOMPARE(pProblems->topLevelItemCount(), 1);
    QVERIFY(pProblems->topLevelItem(0)
                ->text(CProblemsDock::COLUMN_TEXT)
                .startsWith(QStringLiteral("no entity has the targetname \"flag n")));
    QVERIFY(Bounded(pProblems->topLevelItem(0)->text(CProblemsDock::COLUMN_TEXT)));

    // No widget of the window holds more than a box shows of a value (a
    // tool tip that quotes one says a little more around it).
    const qsizetype nBound = CLongValue::kMaxShown + 200;
    QVERIFY(tavik_test::LongestText(&f.Frame()) <= nBound);

    // The world page: the wad box shows its beginning and keeps the value,
    // which it holds no copy of; its window only shows it.
    ClickEntity(f, 0);
    auto* pWorld = ActivePage<CWorldSpawnPage>(PaneSheet(f));
    QVERIFY(pWorld);
    QVERIFY(Bounded(CQuakeText::FromBox(pWorld->GetWadEdit()->text())));
    QVERIFY(pWorld->GetWadEdit()->isReadOnly());
    QVERIFY(CLongValue::Keeps(pWorld->GetWadEdit()));
    QVERIFY(Bounded(CLongValue::Text(pWorld->GetWadEdit())));
    QCOMPARE(pWorld->GetMessageEdit()->text(), QStringLiteral("Big"));
    QVERIFY(tavik_test::LongestText(&f.Frame()) <= nBound);
    bool bSeen = false;
    tavik_test::WhenLongValueWindowOpens([&bSeen](CLongValueDlg& dlg) {
        bSeen = dlg.GetEditor()->isReadOnly() && !dlg.IsEditable() &&
                CQuakeText::FromBox(dlg.GetEditor()->toPlainText()).size() <= CLongValue::kMaxShown + 40;
        dlg.accept();
        dlg.reject();
    });
    QVERIFY(!CLongValue::EditInWindow(pWorld->GetWadEdit()));
    QVERIFY(bSeen);

    // The grid: each cell shows a beginning, and its row keeps the value.
    ClickTab(PaneSheet(f), QStringLiteral("Fields"));
    auto* pFields = ActivePage<CFieldsPage>(PaneSheet(f));
    QVERIFY(pFields);
    CFieldGrid* pList = pFields->GetGrid();
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("wad"));
    QVERIFY(Bounded(pList->model()->index(1, 1).data().toString()));
    QCOMPARE(pList->GetModel()->KeptLength(1), qsizetype(strWad.size()));
    QVERIFY(tavik_test::LongestText(&f.Frame()) <= nBound);
    ClickEntity(f, 1);
    pFields = ActivePage<CFieldsPage>(PaneSheet(f));
    QVERIFY(pFields);
    pList = pFields->GetGrid();
    QCOMPARE(pList->GetItemText(1, 0), QStringLiteral("netname"));
    QVERIFY(Bounded(pList->model()->index(1, 1).data().toString()));
    QCOMPARE(pList->GetModel()->KeptLength(1), qsizetype(strName.size()));
    QVERIFY(tavik_test::LongestText(&f.Frame()) <= nBound);
    // A change in another cell stores the kept values as they were.
    QVERIFY(pList->SetItemText(2, 1, QStringLiteral("8 8 8")));
    emit pList->fieldChanged();
    QCOMPARE(Value(f, 1, "origin"), std::string("8 8 8"));
    QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetNetname(), strName);
    QCOMPARE(Value(f, 1, "target"), strName);
    f.Doc().OnEditUndo();
    ClickEntity(f, 0);

    // Looking stored nothing: the entities are as read, and so are both saves.
    QVERIFY(!f.Doc().IsModified());
    QCOMPARE(Value(f, 0, "wad"), strWad);
    QCOMPARE(f.Doc().GetEntityList().GetAt(1).GetNetname(), strName);
    const QString strCopy = f.FilePath(QStringLiteral("copy.map"));
    QVERIFY(!f.Doc().Save(ToStdString(strCopy)));
    // The program's own heading comment lines, then the map as it was read.
    const std::string strSaved = CAppFixture::ReadFileBytes(strCopy);
    QVERIFY(strSaved.starts_with("// Edited by Tavik"));
    QVERIFY(strSaved.ends_with(strMap));
    const std::string strHeading = strSaved.substr(0, strSaved.size() - strMap.size());
    QVERIFY(strHeading.size() < 200 && strHeading.ends_with("//\n"));
    QVERIFY(!f.Doc().Save(ToStdString(strPath)));
    QVERIFY(CAppFixture::ReadFileBytes(strPath) == strSaved);
}

QTEST_MAIN(TestSessionProps)
#include "tst_session_props.moc"
