// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/GoalGraph.h"

#include <QGraphicsView>

#include <map>
#include <optional>

class QGraphicsItem;
class QGraphicsPathItem;

// The goal graph drawn from its Graphviz layout: wheel zooms around the
// mouse, dragging pans, Fit shows the whole graph. Clicking a node asks for
// its entity; the selected entity's node is highlighted.
class CGoalGraphView : public QGraphicsView
{
    Q_OBJECT

public:
    // Item data key holding a node's entity index.
    static constexpr int kEntityKey = 0;

    explicit CGoalGraphView(QWidget* pParent = nullptr);

    // Lays the graph out and draws it; a layout failure shows its reason.
    void SetGraph(const CGoalGraph& graph);
    void Highlight(std::optional<std::size_t> nEntity);
    std::optional<std::size_t> GetHighlighted() const { return m_nHighlighted; }
    void Fit();

    // The drawn shape of an entity's node, for tests and highlighting.
    QGraphicsPathItem* NodeItem(std::size_t nEntity) const;
    double GetZoom() const { return transform().m11(); }

signals:
    void entityClicked(int nEntity);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void StyleNode(QGraphicsPathItem* pItem, bool bHighlighted) const;

    std::map<std::size_t, QGraphicsPathItem*> m_mapNodes; // by entity index
    std::map<QGraphicsPathItem*, bool> m_mapMissing;
    std::optional<std::size_t> m_nHighlighted;
    QPoint m_ptPress;
};
