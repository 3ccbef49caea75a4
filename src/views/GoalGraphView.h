// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/GoalGraph.h"

#include <QGraphicsView>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QGraphicsItem;
class QGraphicsPathItem;

// The goal graph drawn from its Graphviz layout: wheel zooms around the
// mouse, dragging pans, Fit shows the whole graph. Clicking a node asks for
// its entity; the selected entity's node is highlighted. Layouts run on a
// thread of their own: the picture drawn stays until the next one is ready.
class CGoalGraphView : public QGraphicsView
{
    Q_OBJECT

public:
    // Item data key holding a node's entity index.
    static constexpr int kEntityKey = 0;

    explicit CGoalGraphView(QWidget* pParent = nullptr);

    // Starts laying the graph out and draws it once laid out, with strNote
    // (what is left out, if anything) sent by drawn(); a layout failure
    // shows its reason. A graph asked for during a layout is laid out
    // after it, only the latest one asked for.
    void SetGraph(CGoalGraph graph, const QString& strNote = QString());
    // Whether a layout runs on the layout thread now.
    bool IsLayingOut() const { return m_bLayingOut.load(); }
    // Whether a graph asked for is not drawn yet.
    bool IsPending() const { return m_bStarted || m_pNext; }
    // Waits for every graph asked for to be laid out, and draws the last.
    void WaitForLayout();
    void Highlight(std::optional<std::size_t> nEntity);
    std::optional<std::size_t> GetHighlighted() const { return m_nHighlighted; }
    void Fit();
    // The first picture of a graph asked for from now on is shown whole,
    // no larger than its own size (a new document's).
    void FitNextPicture() { m_nFitFrom = m_nAsked + 1; }

    // The drawn shape of an entity's node, for tests and highlighting.
    QGraphicsPathItem* NodeItem(std::size_t nEntity) const;
    double GetZoom() const { return transform().m11(); }

signals:
    void entityClicked(int nEntity);
    // A new picture is drawn, with the note it was asked for with.
    void drawn(const QString& strNote);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

public:
    ~CGoalGraphView() override;

private:
    struct CJob;
    void Start(std::shared_ptr<CJob> pJob);
    void OnLaidOut(const std::shared_ptr<CJob>& pJob);
    void Draw(const CJob& job);
    void DrawScene(const CJob& job);
    void StyleNode(QGraphicsPathItem* pItem, bool bHighlighted) const;

    std::map<std::size_t, QGraphicsPathItem*> m_mapNodes; // by entity index
    std::map<QGraphicsPathItem*, bool> m_mapMissing;
    std::optional<std::size_t> m_nHighlighted;
    QPoint m_ptPress;
    // One layout at a time (Graphviz runs one graph at a time anyway).
    QThreadPool m_pool;
    std::atomic<bool> m_bLayingOut = false;
    bool m_bStarted = false; // a job is with the layout thread
    std::shared_ptr<CJob> m_pNext; // asked for during it
    std::uint64_t m_nAsked = 0; // jobs numbered as asked for
    std::uint64_t m_nDrawn = 0; // the job whose picture is shown
    std::uint64_t m_nFitFrom = 0; // the first job to fit, 0 for none
};
