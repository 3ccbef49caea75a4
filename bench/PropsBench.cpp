// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_props: the cost of the property pages, each figure set
// against a baseline measured in the same run on the same data.
//
//   keystroke  one character typed into the worldspawn "Basic" page of the
//              entity pane, on a map of 20 000 entities with the tree and
//              three property frames open: the pull, the store, the undo
//              checkpoint and the update of the tree, the pane and the
//              frames.
//   checkpoint one bare CheckPoint of the same document: the baseline.
//              (target: keystroke / checkpoint below 1.5)
//
//   tf-key     one character typed into the "AP" message box of a goal's
//              "Messages" page in the entity pane, same map and frames.
//   checkpoint as above: the baseline (target: tf-key / checkpoint below 1.5)
//
//   goal-select  the entity pane showing the goal, another entity shown
//              before: the sheet the pane keeps for goals loads it (its
//              eight tabs, the first page built).
//   other-select  the pane showing an entity of a Fields-only sheet, the
//              goal shown before: the other baseline of goal-select.
//   goal-first a goal's sheet built and bound for the first time: only
//              its first page is built.
//   goal-tabs  a goal's sheet built, bound and every one of its tabs
//              visited (each page built as its tab is first shown).
//   fields     a sheet of the "Fields" page alone built and bound to the
//              same goal: the baseline of all three (targets: goal-select
//              / fields at most 2, goal-tabs / fields below 3)
//
//   load       the "Fields" page loading an entity of 2 000 fields (rows
//              built from the fields, the grid filled, columns sized).
//   fill       the same rows put into a bare grid with SetAllItems and
//              AutoSizeColumns: the baseline.
//
// Times are medians; contenders alternate so that a slow moment of the
// machine does not fall on one of them only. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "BenchProcess.h"
#include "BenchWidgets.h"
#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "document/NullDocHost.h"
#include "document/TavikDoc.h"
#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"
#include "props/FieldsPage.h"
#include "props/GoalSheet.h"
#include "props/PageScript.h"
#include "props/OtherSheet.h"
#include "props/PropFrame.h"
#include "props/PropSheet.h"
#include "props/WorldSpawnPage.h"
#include "views/PropFrames.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// The null host, printing what it is told: a run that shows a message
// measured a failure.
class CSilentHost : public CNullDocHost
{
public:
    void ShowMessage(const std::string& strText) override { std::fprintf(stderr, "message: %s\n", strText.c_str()); }
    bool AskYesNo(const std::string&) override { return false; }
};

// A map of nEntities entities in the proportions of a real level: a few
// brush entities with their brush text, most point entities with a
// handful of fields.
std::string MakeMap(int nEntities)
{
    std::string str = "{\n\"classname\" \"worldspawn\"\n\"message\" \"Benchmark\"\n\"wad\" \"gfx/base.wad\"\n"
                      "\"worldtype\" \"0\"\n}\n";
    const char* aClasses[] = {"light", "info_player_deathmatch", "item_health", "monster_army", "func_door"};
    // A capture goal as real TeamFortress maps have them.
    str += "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"red_cap\"\n\"origin\" \"0 0 24\"\n"
           "\"goal_no\" \"2\"\n\"goal_state\" \"2\"\n\"goal_activation\" \"1\"\n\"goal_effects\" \"3\"\n"
           "\"items_allowed\" \"1\"\n\"team_no\" \"2\"\n\"axhitme\" \"1\"\n\"frags\" \"10\"\n"
           "\"count\" \"10\"\n\"message\" \"You captured the flag!\\n\"\n\"noise\" \"items/cap2.wav\"\n}\n";
    for (int i = 2; i < nEntities; ++i)
    {
        const char* pszClass = aClasses[i % 5];
        str += "{\n\"classname\" \"";
        str += pszClass;
        str += "\"\n\"origin\" \"" + std::to_string(i % 4096) + " " + std::to_string(i / 4096 * 64) + " 24\"\n";
        str += "\"targetname\" \"t" + std::to_string(i) + "\"\n\"angle\" \"90\"\n\"spawnflags\" \"1\"\n";
        if (i % 5 == 4)
        {
            str += "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) base_wall 0 0 0 1 1\n"
                   "( 0 0 64 ) ( 64 0 64 ) ( 0 64 64 ) base_wall 0 0 0 1 1\n"
                   "( 0 0 0 ) ( 64 0 0 ) ( 0 0 64 ) base_wall 0 0 0 1 1\n"
                   "( 0 64 0 ) ( 0 64 64 ) ( 64 64 0 ) base_wall 0 0 0 1 1\n"
                   "( 0 0 0 ) ( 0 0 64 ) ( 0 64 0 ) base_wall 0 0 0 1 1\n"
                   "( 64 0 0 ) ( 64 64 0 ) ( 64 0 64 ) base_wall 0 0 0 1 1\n}\n";
        }
        str += "}\n";
    }
    return str;
}


void TypeKey(QWidget* pWidget, Qt::Key eKey, const QString& strText)
{
    QKeyEvent press(QEvent::KeyPress, eKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, eKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &release);
}

// A generated map opened in a document with the tree, the pane and three
// property frames around it, as a mapper works on it.
struct CBenchEditor
{
    CSilentHost m_host;
    CHullFile m_hull;
    CWriterOptions m_options;
    CTavikDoc m_doc{m_host, m_hull, m_options};
    QWidget m_window;
    CTavikView* m_pTree = nullptr;
    CRightPane* m_pPane = nullptr;

    CBenchEditor(const std::string& strPath, int nEntities, int nCaret, std::initializer_list<int> aFrames)
    {
        {
            std::ofstream out(strPath, std::ios::binary);
            out << MakeMap(nEntities);
        }
        if (!m_doc.OnOpenDocument(strPath) || m_doc.GetEntityList().GetCount() != static_cast<std::size_t>(nEntities))
        {
            std::fprintf(stderr, "could not open the generated map\n");
            std::exit(1);
        }
        m_window.resize(1000, 700);
        m_pTree = new CTavikView(m_doc, &m_window);
        m_pPane = new CRightPane(m_doc, &m_window);
        QObject::connect(m_pTree, &CTavikView::entityActivated, m_pPane, &CRightPane::ShowEntity);
        m_pTree->setGeometry(0, 0, 300, 700);
        m_pPane->setGeometry(300, 0, 700, 700);
        m_window.show();
        m_pTree->SetCaretItem(m_pTree->GetModel()->FindAnyEntityItem(nCaret));
        for (int nIndex : aFrames)
            m_pTree->GetFrames().OpenPropertyFrame(
                &m_doc.GetEntityList(), nIndex,
                GetSheetKind(m_doc.GetEntityList().GetAt(static_cast<std::size_t>(nIndex)).GetClassname()));
    }
};

// Typing and erasing in turn keeps the document the same size.
std::function<void()> TypeAndErase(QWidget* pEdit)
{
    return [pEdit, bType = true]() mutable {
        if (bType)
            TypeKey(pEdit, Qt::Key_A, QStringLiteral("a"));
        else
            TypeKey(pEdit, Qt::Key_Backspace, QString());
        bType = !bType;
    };
}

void BenchKeystroke(const QTemporaryDir& dir, int nEntities, int nRounds)
{
    CBenchEditor editor(dir.filePath(QStringLiteral("big.map")).toStdString(), nEntities, 0, {0, 1, nEntities / 2});
    CTavikDoc& doc = editor.m_doc;
    CRightPane* pPane = editor.m_pPane;
    auto* pPage = qobject_cast<CWorldSpawnPage*>(pPane->GetSheet() ? pPane->GetSheet()->GetPage(0) : nullptr);
    if (!pPage || editor.m_pTree->GetFrames().GetOpenFrameCount() != 3)
    {
        std::fprintf(stderr, "the editor did not come up as expected\n");
        std::exit(1);
    }
    QLineEdit* pEdit = pPage->GetMessageEdit();
    pEdit->setFocus();
    pEdit->end(false);
    QCoreApplication::processEvents();

    const std::size_t nUndoBefore = doc.GetUndoStore().GetUndoCount();
    Compare(
        "keystroke", "checkpoint", nRounds, TypeAndErase(pEdit), [&] { doc.CheckPoint(); }, "target below 1.5");
    const std::string strMessage = doc.GetEntityList().GetAt(0).GetFieldValue("message");
    if (strMessage.rfind("Benchmark", 0) != 0 || doc.GetUndoStore().GetUndoCount() < nUndoBefore)
    {
        std::fprintf(stderr, "the keystrokes did not reach the entity\n");
        std::exit(1);
    }
    std::printf("           (%d entities, document snapshot %zu bytes)\n", nEntities,
                doc.GetUndoStore().GetUndoSnapshot(0).size());
}

// The same kind of document and hosts for the TeamFortress figures.
void BenchTeamFortress(const QTemporaryDir& dir, int nEntities, int nRounds)
{
    CBenchEditor editor(dir.filePath(QStringLiteral("tf.map")).toStdString(), nEntities, 1, {0, 2, nEntities / 2});
    CTavikDoc& doc = editor.m_doc;
    CRightPane* pPane = editor.m_pPane;
    if (doc.GetEntityList().GetAt(1).GetClassname() != "info_tfgoal")
    {
        std::fprintf(stderr, "the generated map has no goal at index 1\n");
        std::exit(1);
    }
    QString strError;
    QWidget* pEdit = nullptr;
    if (pPane->GetSheet() && pPane->SetActiveTab(QStringLiteral("Messages")))
        pEdit = CPageScript::Find(*pPane->GetSheet()->GetActivePage(), QStringLiteral("AP"), strError);
    if (!pEdit || editor.m_pTree->GetFrames().GetOpenFrameCount() != 3)
    {
        std::fprintf(stderr, "the goal's sheet did not come up as expected\n");
        std::exit(1);
    }
    pEdit->setFocus();
    static_cast<QLineEdit*>(pEdit)->end(false);
    QCoreApplication::processEvents();
    Compare(
        "tf-key", "checkpoint", nRounds, TypeAndErase(pEdit), [&] { doc.CheckPoint(); }, "target below 1.5");
    if (doc.GetEntityList().GetAt(1).GetFieldValue("message").rfind("You captured the flag!", 0) != 0)
    {
        std::fprintf(stderr, "the keystrokes did not reach the goal\n");
        std::exit(1);
    }

    // The baseline of the goal's figures.
    const auto FieldsOnly = [&] {
        COtherSheet sheet(doc);
        sheet.SetEntityIndex(1);
        sheet.SetEntityList(&doc.GetEntityList());
        sheet.Refresh();
    };
    // A click in the tree on the goal, another entity shown before (not
    // timed): the pane loads the goal into the sheet it keeps for goals.
    Compare(
        "goal-select", "fields", nRounds, [&] { pPane->ShowEntity(1); }, FieldsOnly, "target at most 2",
        [&](bool bTest) {
            if (bTest)
                pPane->ShowEntity(2);
        });
    QString strWhy;
    auto* pName = pPane->GetSheet() ? qobject_cast<QLineEdit*>(CPageScript::Find(*pPane->GetSheet()->GetActivePage(),
                                                                                 QStringLiteral("Goal name"), strWhy))
                                    : nullptr;
    if (pPane->GetSheetKind() != SHEET_GOAL || pPane->GetEntityIndex() != 1 || pPane->GetSheet()->GetPageCount() != 8 ||
        !pName || pName->text() != QStringLiteral("red_cap"))
    {
        std::fprintf(stderr, "the pane does not show the goal's sheet\n");
        std::exit(1);
    }
    // The same against the pane showing an entity of a Fields-only sheet
    // (the goal shown before, not timed): both load into a kept sheet.
    Compare(
        "goal-select", "other-select", nRounds, [&] { pPane->ShowEntity(1); }, [&] { pPane->ShowEntity(2); },
        "target at most 2", [&](bool bTest) { pPane->ShowEntity(bTest ? 2 : 1); });
    // A goal's sheet made for the first time, as the first goal selected
    // or a property frame opened: its first page only is built.
    Compare(
        "goal-first", "fields", nRounds,
        [&] {
            CGoalSheet sheet(doc);
            sheet.SetEntityIndex(1);
            sheet.SetEntityList(&doc.GetEntityList());
            sheet.Refresh();
        },
        FieldsOnly, "no target");

    int nVisited = 0;
    Compare(
        "goal-tabs", "fields", nRounds,
        [&] {
            CGoalSheet sheet(doc);
            sheet.SetEntityIndex(1);
            sheet.SetEntityList(&doc.GetEntityList());
            sheet.Refresh();
            for (int i = 1; i < sheet.GetPageCount(); ++i)
                nVisited += sheet.SetActivePage(i) ? 1 : 0;
        },
        FieldsOnly, "target below 3");
    if (nVisited != 7 * nRounds)
    {
        std::fprintf(stderr, "the goal's tabs were not all visited\n");
        std::exit(1);
    }
    std::printf("           (%d entities; the goal's sheet has 8 tabs)\n", nEntities);
}

void BenchFieldsLoad(const QTemporaryDir& dir, int nFields, int nRounds)
{
    const std::string strPath = dir.filePath(QStringLiteral("fields.ent")).toStdString();
    {
        std::ofstream out(strPath, std::ios::binary);
        out << "{\n\"classname\" \"info_notnull\"\n";
        for (int i = 1; i < nFields; ++i)
            out << "\"key" << i << "\" \"value number " << i << " of the entity\"  // comment " << i << "\n";
        out << "}\n";
    }
    CSilentHost host;
    CHullFile hull;
    CWriterOptions options;
    CTavikDoc doc(host, hull, options);
    if (!doc.OnOpenDocument(strPath) ||
        doc.GetEntityList().GetAt(0).GetFieldCount() != static_cast<std::size_t>(nFields))
    {
        std::fprintf(stderr, "could not open the generated entity\n");
        std::exit(1);
    }

    COtherSheet sheet(doc);
    sheet.SetEntityList(&doc.GetEntityList());
    sheet.SetEntityIndex(0);
    sheet.show();
    auto* pPage = static_cast<CFieldsPage*>(sheet.GetPage(0));

    CFieldGrid bare;
    bare.resize(pPage->GetGrid()->size());
    bare.show();
    QList<QStringList> aRows;
    for (const auto& [strKey, field] : doc.GetEntityList().GetAt(0).GetFields())
        aRows.push_back({ToQString(strKey), ToQString(field.m_strValue), ToQString(field.m_strComment)});
    QCoreApplication::processEvents();

    Compare(
        "load", "fill", nRounds, [&] { pPage->ReadEntity(); },
        [&] {
            bare.SetAllItems(aRows);
            bare.AutoSizeColumns();
        },
        "the page's own share");
    if (pPage->GetGrid()->GetItemCount() != nFields || bare.GetItemCount() != nFields)
    {
        std::fprintf(stderr, "the grids do not hold the fields\n");
        std::exit(1);
    }
    std::printf("           (%d fields)\n", nFields);
}
} // namespace

int main(int argc, char** argv)
{
    PrepareWidgetBench();
    QApplication app(argc, argv);
    BuildClassnameLists();
    QTemporaryDir dir;
    const int nRounds = RoundsFromArguments(argc, argv);
    std::printf("== Property pages (medians of %d rounds)\n", nRounds);
    BenchKeystroke(dir, 20000, nRounds);
    BenchTeamFortress(dir, 20000, nRounds);
    BenchFieldsLoad(dir, 2000, nRounds);
    return 0;
}
