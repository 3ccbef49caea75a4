// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocView.h"
#include "graph/GraphSummary.h"

#include <QObject>
#include <QString>
#include <QTimer>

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
// saved layout remembers them. The check and the graph are redone once the
// document has been still for a moment, never inside a keystroke.
class CAnalysisPanels : public QObject, public CDocView
{
    Q_OBJECT

public:
    // How long the document must stay unchanged before the check runs.
    static constexpr int kIdleDelay = 250;
    // The room a dock shown for the first time takes.
    static constexpr int kProblemsHeight = 160;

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

    // Runs what the idle timer would run, now.
    void RefreshNow();
    // Selects the entity in the tree (showing it if the filter hides it)
    // and brings up the tab of its sheet that edits the key.
    void ShowEntity(int nEntity, const QString& strKey);

    // CDocView
    void OnEntitiesChanged(const std::vector<std::size_t>&, const CEditOrigin*) override { MarkStale(); }
    void OnListReset() override { MarkStale(); }
    void OnDocumentClosing() override {}

private:
    // The panels follow the document once it has been idle for a moment.
    void MarkStale();
    void RunCheck();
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
};
