// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnalysisPanels.h"

#include "definitions/DefinitionsInForce.h"

#include "analysis/GoalGraph.h"
#include "analysis/MapCheck.h"
#include "app/MainFrame.h"
#include "catalogue/MapType.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "ui/Latin1.h"
#include "views/FilterBox.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "views/RightPane.h"
#include "views/TavikView.h"
#include "views/TreeFilter.h"

#include <QAction>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Ties the filter box, the entity tree, the Problems dock and the goal graph to one document and
// runs the map check in the background. An edit marks its entities and restarts the idle timer;
// when that runs out, the work timer calls CheckSlice until the check is done, and the graph is
// rebuilt unless its dock is hidden. Results for a hidden dock only set a stale flag, and showing
// the dock brings it up to date. A new map type or new definitions make StartCheck begin again
// from nothing, while RefreshNow does the waiting work at once.
CAnalysisPanels::CAnalysisPanels(CMainFrame& frame, CTavikDoc& doc, CTavikView& tree, CRightPane& pane, CFilterBox& box)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_tree(tree), m_pane(pane), m_box(box)
{
    m_pFilter = new CTreeFilter(doc, tree, this);
    connect(&box, &QLineEdit::textChanged, m_pFilter, &CTreeFilter::SetQueryText);
    connect(m_pFilter, &CTreeFilter::queryError, &box, &CFilterBox::ShowError);
    connect(m_pFilter, &CTreeFilter::queryCleared, &box, &QLineEdit::clear);
    connect(&box, &CFilterBox::stepRequested, this, [this](bool bBackward) {
        Step(bBackward);
        // The box gets the focus back in case the step moved it, so that the user can step again
        // or go on typing.
        m_box.setFocus();
    });
    connect(&box, &CFilterBox::leaveRequested, &tree, [&tree] { tree.setFocus(); });

    m_pFind = new QAction(QStringLiteral("&Find Entities"), &frame);
    m_pFind->setShortcut(QKeySequence::Find);
    m_pFind->setStatusTip(QStringLiteral("Filter the entity tree with a query"));
    connect(m_pFind, &QAction::triggered, this, [this] {
        m_box.setFocus(Qt::ShortcutFocusReason);
        m_box.selectAll();
    });
    m_pFindNext = new QAction(QStringLiteral("Find &Next"), &frame);
    m_pFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    m_pFindNext->setStatusTip(QStringLiteral("Select the next entity the filter shows"));
    connect(m_pFindNext, &QAction::triggered, this, [this] { Step(false); });
    m_pFindPrevious = new QAction(QStringLiteral("Find &Previous"), &frame);
    m_pFindPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    m_pFindPrevious->setStatusTip(QStringLiteral("Select the previous entity the filter shows"));
    connect(m_pFindPrevious, &QAction::triggered, this, [this] { Step(true); });
    // The frame owns the shortcuts through this call, so they work there whether or not AddToMenus
    // has put the actions into a menu.
    frame.addActions({m_pFind, m_pFindNext, m_pFindPrevious});

    m_pFilterCount = new QLabel(frame.statusBar());
    m_pFilterCount->setObjectName(QStringLiteral("filterCount"));
    m_pFilterCount->hide();
    m_pProblemCount = new QLabel(frame.statusBar());
    m_pProblemCount->setObjectName(QStringLiteral("problemCount"));
    frame.statusBar()->addPermanentWidget(m_pFilterCount);
    frame.statusBar()->addPermanentWidget(m_pProblemCount);
    // An empty message means that the query parses. It clears the stored error, which lets the
    // countsChanged handler below write to the label again.
    connect(m_pFilter, &CTreeFilter::queryError, this, [this](const QString& strMessage) {
        m_strQueryError = strMessage;
        // The counts of a query that parses follow at once.
        m_pFilterCount->setText(QStringLiteral("Filter: ") + strMessage);
        m_pFilterCount->setVisible(!strMessage.isEmpty());
    });
    connect(m_pFilter, &CTreeFilter::countsChanged, this, [this](int nShown, int nTotal, bool bActive) {
        // "0 of M" would hide why nothing is shown.
        if (!m_strQueryError.isEmpty())
            return;
        m_pFilterCount->setText(QStringLiteral("%1 of %2 entities").arg(nShown).arg(nTotal));
        m_pFilterCount->setVisible(bActive);
    });

    m_pProblems = new CProblemsDock(&frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, m_pProblems);
    m_pProblems->hide();
    // The pane is touched only if it shows the entity after ShowEntity, so an entity that could
    // not be shown leaves the focus where it was. The pane as a whole takes the focus when the
    // finding has no key or FocusKey returns false.
    connect(m_pProblems, &CProblemsDock::findingActivated, this, [this](int nEntity, const QString& strKey) {
        ShowEntity(nEntity, strKey);
        // Straight to the control, ready to put the finding right.
        if (m_pane.GetEntityIndex() == nEntity && (strKey.isEmpty() || !m_pane.FocusKey(ToStdString(strKey))))
            m_pane.setFocus(Qt::OtherFocusReason);
    });

    m_pGraphDock = new QDockWidget(QStringLiteral("Goal Graph"), &frame);
    m_pGraphDock->setObjectName(QStringLiteral("goalGraphDock"));
    auto* pGraphHost = new QWidget(m_pGraphDock);
    auto* pLayout = new QVBoxLayout(pGraphHost);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pFit = new QToolButton(pGraphHost);
    pFit->setObjectName(QStringLiteral("fitButton"));
    pFit->setText(QStringLiteral("Fit"));
    pFit->setToolTip(QStringLiteral("Show the whole graph (wheel zooms, dragging pans)"));
    m_pGraph = new CGoalGraphView(pGraphHost);
    m_pGraphNote = new QLabel(pGraphHost);
    m_pGraphNote->setObjectName(QStringLiteral("graphNote"));
    m_pGraphNote->setWordWrap(true);
    m_pGraphNote->hide();
    pLayout->addWidget(pFit, 0, Qt::AlignLeft);
    pLayout->addWidget(m_pGraphNote);
    pLayout->addWidget(m_pGraph, 1);
    // F6 lands on the graph, not on its Fit button.
    pGraphHost->setFocusProxy(m_pGraph);
    m_pGraphDock->setWidget(pGraphHost);
    // Tabbed with Problems under the tree and pane: a dock beside the pane
    // would take the width its sheet's tabs need.
    frame.addDockWidget(Qt::BottomDockWidgetArea, m_pGraphDock);
    frame.tabifyDockWidget(m_pProblems, m_pGraphDock);
    m_pGraphDock->hide();
    connect(pFit, &QToolButton::clicked, m_pGraph, &CGoalGraphView::Fit);
    connect(m_pGraph, &CGoalGraphView::entityClicked, this, [this](int nEntity) { ShowEntity(nEntity, QString()); });
    connect(m_pGraph, &CGoalGraphView::drawn, this, [this](const QString& strNote) {
        m_pGraphNote->setText(strNote);
        m_pGraphNote->setVisible(!strNote.isEmpty());
    });
    // Qt also sends this signal when the dock's tab is selected or left, so the stale flag is what
    // keeps a mere change of tab from building the graph again.
    connect(m_pGraphDock, &QDockWidget::visibilityChanged, this, [this](bool bVisible) {
        if (bVisible)
            PlaceDocks(m_pGraphDock);
        if (bVisible && m_bGraphStale)
            RebuildGraph();
    });
    connect(m_pProblems, &QDockWidget::visibilityChanged, this, [this](bool bVisible) {
        if (bVisible)
            PlaceDocks(m_pProblems);
        if (bVisible && m_bDockStale)
            FillDock();
    });
    // No redraw is made from a stale graph, as its entity numbers may be those from before an
    // edit; RebuildGraph reads the caret itself when it draws.
    connect(&tree, &CTavikView::commandStatesChanged, this, [this] {
        const std::optional<std::size_t> nCaret = CaretEntity();
        m_pGraph->Highlight(nCaret);
        // Part of a large graph is drawn: a goal outside it is drawn with the part around it.
        if (m_drawn.IsPartial() && nCaret && !m_bGraphStale && !m_drawn.GetGraph().FindEntityNode(*nCaret) &&
            m_graph.FindEntityNode(*nCaret))
            DrawGraph();
    });

    // Starting a running timer restarts it, so a burst of edits leads to one run, counted from the
    // last of them.
    m_timerIdle.setSingleShot(true);
    m_timerIdle.setInterval(kIdleDelay);
    connect(&m_timerIdle, &QTimer::timeout, this, [this] {
        m_timerWork.start();
        if (!m_pGraphDock->isHidden())
            RebuildGraph();
    });
    // Zero: a slice whenever no event waits.
    m_timerWork.setInterval(0);
    connect(&m_timerWork, &QTimer::timeout, this, &CAnalysisPanels::CheckSlice);
    // These two come last: the document may report changes from here on, and StartCheck uses the
    // dock, the label and the work timer made above.
    m_doc.AddView(this);
    StartCheck();
}

CAnalysisPanels::~CAnalysisPanels()
{
    // Otherwise the document would go on notifying an object that is gone; it must therefore still
    // exist at this point.
    m_doc.RemoveView(this);
}

void CAnalysisPanels::AddToMenus(QMenu& editMenu, QMenu& viewMenu)
{
    editMenu.addSeparator();
    editMenu.addActions({m_pFind, m_pFindNext, m_pFindPrevious});
    viewMenu.addSeparator();
    // This is the dock's own action: Qt keeps its check mark in step with the dock, so only the
    // text is set here.
    QAction* pProblems = m_pProblems->toggleViewAction();
    pProblems->setText(QStringLiteral("&Problems"));
    QAction* pGraph = m_pGraphDock->toggleViewAction();
    pGraph->setText(QStringLiteral("&Goal Graph"));
    viewMenu.addActions({pProblems, pGraph});
}

// Call it after the saved layout is applied. An open dock uses up the one sizing PlaceDocks would
// do; with both hidden, that sizing still waits for the first dock shown.
void CAnalysisPanels::NoteLayoutRestored()
{
    // Docks the user left open keep the room they were given.
    if (!m_pProblems->isHidden() || !m_pGraphDock->isHidden())
        m_bDocksPlaced = true;
}

void CAnalysisPanels::PlaceDocks(QDockWidget* pShown)
{
    // A floating dock has no share of the window to set, so it returns before the flag and leaves
    // the one sizing to a dock shown in place.
    if (m_bDocksPlaced || pShown->isFloating())
        return;
    m_bDocksPlaced = true;
    // A share of the window, whatever its size and scale; the sheet's own
    // minimum takes back what it needs of it.
    const int nHeight = std::max(m_frame.height() / kDockShare, pShown->minimumSizeHint().height());
    m_frame.resizeDocks({pShown}, {nHeight}, Qt::Vertical);
}

// Both the check and the graph wait for the idle timer, but a check already running in slices is
// not stopped and takes in new marks as it goes.
void CAnalysisPanels::MarkStale()
{
    m_bGraphStale = true;
    m_timerIdle.start();
}

// The indices go two ways: to the check, which looks at the entities again, and to m_setRenamed,
// which has their rows shown again even if their findings stay the same.
void CAnalysisPanels::OnEntitiesChanged(const std::vector<std::size_t>& aIndices, const CEditOrigin*)
{
    m_check.MarkChanged(aIndices);
    m_setRenamed.insert(aIndices.begin(), aIndices.end());
    MarkStale();
}

// Under unchanged rules the rows stay on show and are corrected as the check gets to them, so the
// list does not blink empty. StartCheck clears the rows itself and leaves none to rename.
void CAnalysisPanels::OnListReset()
{
    if (RulesChanged())
        StartCheck();
    else
    {
        m_check.MarkAll(m_doc.GetEntityList().GetCount());
        // Any entity may have a new name: every row shows it again.
        const std::vector<std::size_t> aShown = m_pProblems->GetEntities();
        m_setRenamed.insert(aShown.begin(), aShown.end());
    }
    MarkStale();
}

void CAnalysisPanels::OnDocumentClosing()
{
    // A count of 0 empties the check: its findings speak of entities by index, and those indices
    // mean nothing once the document closes.
    m_check.Reset(0, m_nRulesType, &DefinitionsInForce());
    m_setRenamed.clear();
    m_pProblems->Clear();
    m_bDockStale = false;
    // The next document's graph is shown whole, whatever the last zoom.
    m_pGraph->FitNextPicture();
}

// Compares with what StartCheck noted. It is asked again at every slice, since the map type or the
// definitions can change between two of them.
bool CAnalysisPanels::RulesChanged() const
{
    return GetMapType() != m_nRulesType || DefinitionsGeneration() != m_nRulesGeneration;
}

// Drops all findings and checks every entity anew under the rules now in force. The type is noted
// first because Reset is given it. An emptied dock agrees with an emptied check, so it is not
// stale until ShowChanges finds it hidden with something to show.
void CAnalysisPanels::StartCheck()
{
    m_nRulesType = GetMapType();
    m_nRulesGeneration = DefinitionsGeneration();
    m_check.Reset(m_doc.GetEntityList().GetCount(), m_nRulesType, &DefinitionsInForce());
    m_setRenamed.clear();
    m_pProblems->Clear();
    m_bDockStale = false;
    m_pProblemCount->setText(QStringLiteral("Checking the map\u2026"));
    m_timerWork.start();
}

void CAnalysisPanels::CheckSlice()
{
    // Long enough to get on, short enough that input and painting never wait.
    constexpr qint64 kSliceMilliseconds = 8;
    constexpr std::size_t kEntitiesAtOnce = 256;
    if (RulesChanged())
        StartCheck();
    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<std::size_t> aChanged;
    // The clock is read only between steps, so a slice can run over by the time one step of up to
    // 256 entities takes.
    while (!m_check.IsDone() && elapsed.elapsed() < kSliceMilliseconds)
    {
        const std::vector<std::size_t> aStep = m_check.Step(m_doc.GetEntityList(), kEntitiesAtOnce);
        aChanged.insert(aChanged.end(), aStep.begin(), aStep.end());
    }
    // Shown after each slice, so problems appear while the check still runs; the count waits for
    // the end, as a partial one would look final.
    ShowChanges(aChanged);
    if (m_check.IsDone())
    {
        m_timerWork.stop();
        ShowCount();
    }
}

// Does the rest of the check in one go, so the caller waits for it and finds the findings and
// counts complete on return.
void CAnalysisPanels::FinishCheck()
{
    m_timerWork.stop();
    if (RulesChanged())
        StartCheck();
    // StartCheck has set the timer going again if the rules changed, and no slice is needed after
    // the loop below.
    m_timerWork.stop();
    std::vector<std::size_t> aChanged;
    while (!m_check.IsDone())
    {
        // Minus one as a size is the largest there is, so the step is not limited to a number of
        // entities.
        const std::vector<std::size_t> aStep = m_check.Step(m_doc.GetEntityList(), static_cast<std::size_t>(-1));
        aChanged.insert(aChanged.end(), aStep.begin(), aStep.end());
    }
    ShowChanges(aChanged);
    ShowCount();
}

// With unchanged rules this marks no entity: it only has the graph rebuilt and the check resumed
// after the idle delay.
void CAnalysisPanels::RecheckSoon()
{
    if (RulesChanged())
        StartCheck();
    MarkStale();
}

// The idle timer is stopped first, or it would set off the same work again later. FinishCheck
// precedes the dock because it may itself mark the dock stale. A dock that is stale is filled even
// while hidden, but a hidden graph keeps its flag and waits to be shown.
void CAnalysisPanels::RefreshNow()
{
    m_timerIdle.stop();
    FinishCheck();
    if (m_bDockStale)
        FillDock();
    if (!m_pGraphDock->isHidden())
        RebuildGraph();
}

void CAnalysisPanels::ShowChanges(const std::vector<std::size_t>& aChanged)
{
    if (aChanged.empty() && m_setRenamed.empty())
        return;
    // Hidden, the dock is filled when it is shown.
    if (m_pProblems->isHidden())
    {
        m_bDockStale = true;
        // The names can be forgotten, because FillDock makes every row from the list as it then
        // is.
        m_setRenamed.clear();
        return;
    }
    // Joins both sources so that each entity is updated once, in order: renamed 2 and 5 with
    // changed 5 and 3 give 2, 3, 5.
    std::vector<std::size_t> aEntities(m_setRenamed.begin(), m_setRenamed.end());
    m_setRenamed.clear();
    aEntities.insert(aEntities.end(), aChanged.begin(), aChanged.end());
    std::sort(aEntities.begin(), aEntities.end());
    aEntities.erase(std::unique(aEntities.begin(), aEntities.end()), aEntities.end());
    m_pProblems->UpdateEntities(
        aEntities, [this](std::size_t nEntity) -> const std::vector<CFinding>& { return m_check.GetFindings(nEntity); },
        m_doc.GetEntityList());
}

void CAnalysisPanels::FillDock()
{
    m_bDockStale = false;
    m_setRenamed.clear();
    m_pProblems->SetFindings(m_check.GetAllFindings(), m_doc.GetEntityList());
}

// Notes are left out of the line: counts of 1, 3 and 7 read "1 error, 3 warnings".
void CAnalysisPanels::ShowCount()
{
    const std::vector<std::size_t>& aCounts = m_check.GetCounts();
    const auto Plural = [](std::size_t n, const char* pszWord) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(pszWord)).arg(n == 1 ? "" : "s");
    };
    m_pProblemCount->setText(Plural(aCounts[SEVERITY_ERROR], "error") + QStringLiteral(", ") +
                             Plural(aCounts[SEVERITY_WARNING], "warning"));
}

// The whole graph is kept in m_graph beside the part drawn, so a move of the caret can draw
// another part without building it again.
void CAnalysisPanels::RebuildGraph()
{
    m_bGraphStale = false;
    m_graph = CGoalGraph::Build(m_doc.GetEntityList());
    DrawGraph();
}

void CAnalysisPanels::DrawGraph()
{
    const std::optional<std::size_t> nCaret = CaretEntity();
    CGraphSummary summary = CGraphSummary::Of(m_graph, nCaret);
    // Most edits change nothing the graph shows: no new layout for them.
    const bool bSame =
        m_bGraphAsked && summary.GetGraph() == m_drawn.GetGraph() && summary.GetNote() == m_drawn.GetNote();
    // Moved only after the comparison above, which needs the old picture. m_bGraphAsked is part of
    // it so that the first call draws even when the summary equals the empty one m_drawn began
    // with.
    m_drawn = std::move(summary);
    // Done before the early return, as the caret may have moved although the picture is the same.
    m_pGraph->Highlight(nCaret);
    if (bSame)
        return;
    m_bGraphAsked = true;
    QString strNote = ToQString(m_drawn.GetNote());
    if (m_drawn.IsPartial())
        strNote += QStringLiteral(" Select a goal to draw the part around it.");
    m_pGraph->SetGraph(m_drawn.GetGraph(), strNote);
}

// Empty when the tree has no caret or it stands on a group row, which belongs to no single entity.
std::optional<std::size_t> CAnalysisPanels::CaretEntity() const
{
    const CTavikView::CNode* pCaret = m_tree.GetCaretItem();
    if (!pCaret || pCaret->IsGroup())
        return std::nullopt;
    return static_cast<std::size_t>(pCaret->GetEntityIndex());
}

void CAnalysisPanels::Step(bool bBackward)
{
    m_pFilter->Step(bBackward);
}

void CAnalysisPanels::ShowEntity(int nEntity, const QString& strKey)
{
    const CEntityList& list = m_doc.GetEntityList();
    // The number comes from a row or graph node that may be older than the last edit, so one
    // outside the list is ignored.
    if (nEntity < 0 || static_cast<std::size_t>(nEntity) >= list.GetCount())
        return;
    // Comes before the tab is chosen, so that the pane can already be on this entity when it looks
    // for the key.
    m_pFilter->Reveal(nEntity);
    if (strKey.isEmpty())
        return;
    m_pane.SetActiveTabForKey(ToStdString(strKey));
}
