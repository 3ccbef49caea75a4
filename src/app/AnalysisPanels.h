// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/IncrementalCheck.h"
#include "catalogue/MapType.h"
#include "document/DocView.h"
#include "graph/GraphSummary.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <set>

class CFilterBox;
class CGoalGraphView;
class CMainFrame;
class CProblemsDock;
class CRightPane;
class CTavikDoc;
class CTavikView;
class CTreeFilter;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;

// What the main window shows about the map beyond the tree and the sheet:
// the filter box's commands and counts, the "Problems" dock fed by the map
// check, and the "Goal Graph" dock. Both docks start hidden; the window's
// saved layout remembers them. The check follows the document in slices of
// a few milliseconds between events, starting once the window is up: after
// an edit, once the document has been still for a moment (never inside a
// keystroke), only the entities the edit concerns are checked again, and
// the dock's rows of those entities change while it is shown.
class CAnalysisPanels : public QObject, public CDocView
{
    Q_OBJECT

public:
    // How long the document must stay unchanged before the check runs.
    static constexpr int kIdleDelay = 250;
    // The docks shown first take a quarter of the window's height.
    static constexpr int kDockShare = 4;

    CAnalysisPanels(CMainFrame& frame, CTavikDoc& doc, CTavikView& tree, CRightPane& pane, CFilterBox& box);
    ~CAnalysisPanels() override;

    // Adds the find commands to the Edit menu and the dock toggles to View.
    void AddToMenus(QMenu& editMenu, QMenu& viewMenu);

    CTreeFilter* GetFilter() const { return m_pFilter; }
    CFilterBox& GetFilterBox() const { return m_box; }
    CProblemsDock* GetProblemsDock() const { return m_pProblems; }
    QDockWidget* GetGraphDock() const { return m_pGraphDock; }
    CGoalGraphView* GetGraphView() const { return m_pGraph; }
    QLabel* GetFilterCountLabel() const { return m_pFilterCount; }
    QLabel* GetProblemCountLabel() const { return m_pProblemCount; }
    // What the Goal Graph dock says it leaves out; hidden when nothing.
    QLabel* GetGraphNoteLabel() const { return m_pGraphNote; }
    QAction* GetFindAction() const { return m_pFind; }
    QAction* GetFindNextAction() const { return m_pFindNext; }
    QAction* GetFindPreviousAction() const { return m_pFindPrevious; }

    // The window's stored layout was applied: docks it shows are placed.
    void NoteLayoutRestored();
    // Runs what the idle timer would run, now, to its end; the dock's rows
    // are filled even while it is hidden.
    void RefreshNow();
    // Starts the check over under the rules now in force (map type,
    // definitions), in slices; the graph follows.
    void RecheckSoon();
    // Brings the check and the status bar's count up to date now; the
    // dock's rows too when it is shown.
    void FinishCheck();
    bool IsCheckDone() const { return m_check.IsDone() && !m_timerWork.isActive(); }
    // Selects the entity in the tree (showing it if the filter hides it)
    // and brings up the tab of its sheet that edits the key.
    void ShowEntity(int nEntity, const QString& strKey);

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin*) override;
    void OnListReset() override;
    void OnDocumentClosing() override;

private:
    // The panels follow the document once it has been idle for a moment.
    void MarkStale();
    // Starts the check over, under the map type and definitions in force.
    void StartCheck();
    // One slice of the check's work, the dock following.
    void CheckSlice();
    bool RulesChanged() const;
    void ShowChanges(const std::vector<std::size_t>& aChanged);
    void FillDock();
    void ShowCount();
    // Gives the bottom docks their first height, once.
    void PlaceDocks(QDockWidget* pShown);
    void RebuildGraph();
    // Draws the graph built last, or the part around the selected entity
    // when it is too large.
    void DrawGraph();
    std::optional<std::size_t> CaretEntity() const;
    void Step(bool bBackward);

    CMainFrame& m_frame;
    CTavikDoc& m_doc;
    CTavikView& m_tree;
    CRightPane& m_pane;
    CFilterBox& m_box;
    CTreeFilter* m_pFilter;
    CProblemsDock* m_pProblems;
    QDockWidget* m_pGraphDock;
    CGoalGraphView* m_pGraph;
    QLabel* m_pGraphNote;
    CGoalGraph m_graph; // the whole graph of the document
    CGraphSummary m_drawn; // what of it was asked to be drawn
    bool m_bGraphAsked = false;
    QLabel* m_pFilterCount;
    QLabel* m_pProblemCount;
    QAction* m_pFind;
    QAction* m_pFindNext;
    QAction* m_pFindPrevious;
    // What is wrong with the filter's query; empty when it parses.
    QString m_strQueryError;
    QTimer m_timerIdle;
    bool m_bGraphStale = true;
    CIncrementalCheck m_check;
    QTimer m_timerWork; // runs the slices while there is work
    EMapType m_nRulesType = MAPTYPE_QUAKE;
    unsigned m_nRulesGeneration = 0;
    // Entities changed whose rows show their names, to be shown again.
    std::set<std::size_t> m_setRenamed;
    // The dock, hidden, has not followed the check.
    bool m_bDockStale = false;
    bool m_bDocksPlaced = false;
};
