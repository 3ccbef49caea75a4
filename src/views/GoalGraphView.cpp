// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/GoalGraphView.h"

#include "graph/GraphLayout.h"
#include "ui/Latin1.h"
#include "ui/QuakeTextItem.h"

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace
{
// Lays a goal graph out on a pool thread and draws the result as scene items on the view's own
// thread. SetGraph numbers each job and either starts it or parks it in m_pNext; Start runs the
// layout and queues OnLaidOut back to the view, which draws the job and starts the parked one. The
// pool thread touches only the job and m_bLayingOut; the rest belongs to the view's thread.
// DrawScene rebuilds the items together with the maps that Highlight and StyleNode look them up
// in.
QPointF ToPoint(const CLayoutPoint& pt)
{
    return QPointF(pt.m_x, pt.m_y);
}

// The outline Graphviz gave the node kind, within the node's box.
QPainterPath NodeShape(int nKind, const QRectF& rc)
{
    QPainterPath path;
    const std::string_view strShape = CGraphLayout::ShapeOf(nKind);
    const double w = rc.width(), h = rc.height(), x = rc.left(), y = rc.top();
    if (strShape == "ellipse")
        path.addEllipse(rc);
    else if (strShape == "octagon")
    {
        const double dx = w * 0.2, dy = h * 0.3;
        // The first corner is repeated at the end, here and in the shapes below, because
        // addPolygon does not close the outline. A box of 100 by 50 gives dx 20 and dy 15.
        path.addPolygon(QPolygonF({QPointF(x + dx, y), QPointF(x + w - dx, y), QPointF(x + w, y + dy),
                                   QPointF(x + w, y + h - dy), QPointF(x + w - dx, y + h), QPointF(x + dx, y + h),
                                   QPointF(x, y + h - dy), QPointF(x, y + dy), QPointF(x + dx, y)}));
    }
    else if (strShape == "house")
    {
        const double dy = h * 0.35;
        path.addPolygon(QPolygonF({QPointF(x + w / 2, y), QPointF(x + w, y + dy), QPointF(x + w, y + h),
                                   QPointF(x, y + h), QPointF(x, y + dy), QPointF(x + w / 2, y)}));
    }
    else if (strShape == "diamond")
    {
        path.addPolygon(QPolygonF({QPointF(x + w / 2, y), QPointF(x + w, y + h / 2), QPointF(x + w / 2, y + h),
                                   QPointF(x, y + h / 2), QPointF(x + w / 2, y)}));
    }
    else if (strShape == "folder")
    {
        // The tab is a fifth of the height but at most 6: a height of 20 gives 4, a height of 50
        // gives 6.
        const double t = std::min(6.0, h * 0.2);
        path.addPolygon(QPolygonF({QPointF(x, y + t), QPointF(x + w * 0.35, y + t), QPointF(x + w * 0.42, y),
                                   QPointF(x + w * 0.62, y), QPointF(x + w * 0.69, y + t), QPointF(x + w, y + t),
                                   QPointF(x + w, y + h), QPointF(x, y + h), QPointF(x, y + t)}));
    }
    else
        path.addRect(rc);
    return path;
}
} // namespace

// Held by shared pointer in the pool's lambda and in the call queued after it, so it lives until
// the last of them is done. The view reads the results only in that queued call, after the layout
// thread has written them.
struct CGoalGraphView::CJob
{
    std::uint64_t m_nNumber = 0;
    CGoalGraph m_graph;
    QString m_strNote;
    // Set by the layout thread; read once it is done.
    CGraphLayout m_layout;
    QString m_strError;
};

CGoalGraphView::CGoalGraphView(QWidget* pParent) : QGraphicsView(pParent)
{
    setObjectName(QStringLiteral("goalGraphView"));
    // setScene does not take ownership; the parent does.
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_pool.setMaxThreadCount(1);
    // Graphviz recurses along the ranks of a long chain.
    m_pool.setStackSize(64u << 20);
}

CGoalGraphView::~CGoalGraphView()
{
    // The layout thread posts to this view when it is done.
    m_pool.waitForDone();
}

void CGoalGraphView::SetGraph(CGoalGraph graph, const QString& strNote)
{
    auto pJob = std::make_shared<CJob>();
    // The first job is number 1, which leaves 0 free to mean nothing drawn in m_nDrawn and nothing
    // to fit in m_nFitFrom.
    pJob->m_nNumber = ++m_nAsked;
    pJob->m_graph = std::move(graph);
    pJob->m_strNote = strNote;
    if (pJob->m_graph.GetNodes().empty())
    {
        // Nothing to lay out: drawn at once, and no older layout is drawn after it.
        m_pNext.reset();
        // Draw raises m_nDrawn to this number, so when a layout still running comes back,
        // OnLaidOut finds its number lower and skips it.
        Draw(*pJob);
        return;
    }
    // With job 1 on the thread, asking for 2 and then 3 leaves 3 in m_pNext; 2 is dropped without
    // a layout.
    if (m_bStarted)
        m_pNext = std::move(pJob);
    else
        Start(std::move(pJob));
}

void CGoalGraphView::Start(std::shared_ptr<CJob> pJob)
{
    // Cleared by OnLaidOut and not by the thread, so IsPending stays true between the end of the
    // layout and its drawing.
    m_bStarted = true;
    m_pool.start([this, pJob] {
        m_bLayingOut = true;
        // An exception must not leave the pool thread, as that would end the program. Its text
        // travels in the job, and DrawScene shows it in place of the graph.
        try
        {
            pJob->m_layout = CGraphLayout::Compute(pJob->m_graph);
        }
        catch (const std::exception& e)
        {
            pJob->m_strError = ToQString(e.what());
        }
        m_bLayingOut = false;
        // Scene items may only be touched on the view's thread, so the result is handed over
        // through its event queue.
        QMetaObject::invokeMethod(
            this, [this, pJob] { OnLaidOut(pJob); }, Qt::QueuedConnection);
    });
}

void CGoalGraphView::OnLaidOut(const std::shared_ptr<CJob>& pJob)
{
    m_bStarted = false;
    // Newer than the picture shown, so drawn even when a newer one waits:
    // edits coming faster than layouts still move the picture on.
    if (pJob->m_nNumber > m_nDrawn)
        Draw(*pJob);
    // m_pNext is emptied as its job is handed over, so the job is not started a second time when
    // this one comes back.
    if (m_pNext)
        Start(std::exchange(m_pNext, nullptr));
}

// Blocks the view's thread until nothing is pending. The finished layout waits as a queued call
// that the event loop cannot deliver meanwhile, so it is delivered here, for this view alone. That
// call may start the parked job, hence the loop: one job running and one parked take two rounds.
void CGoalGraphView::WaitForLayout()
{
    while (IsPending())
    {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void CGoalGraphView::Draw(const CJob& job)
{
    m_nDrawn = job.m_nNumber;
    DrawScene(job);
    // FitNextPicture after 4 jobs sets m_nFitFrom to 5: a late picture of job 4 leaves the view as
    // it is, and the first drawn from 5 on is fitted. Later pictures keep the user's zoom.
    if (m_nFitFrom != 0 && job.m_nNumber >= m_nFitFrom)
    {
        m_nFitFrom = 0;
        // At a zoom of 1 scene units equal viewport pixels, so the sizes can be compared. A
        // smaller scene is only centred, since Fit would enlarge it.
        resetTransform();
        const QRectF rcScene = sceneRect();
        if (rcScene.width() > viewport()->width() || rcScene.height() > viewport()->height())
            Fit();
        else
            centerOn(rcScene.center());
    }
    emit drawn(job.m_strNote);
}

void CGoalGraphView::DrawScene(const CJob& job)
{
    QGraphicsScene& scene = *this->scene();
    // This deletes the items both maps point to, so the maps are emptied along with it; NodeItem
    // would otherwise return dangling pointers.
    scene.clear();
    m_mapNodes.clear();
    m_mapMissing.clear();
    const CGoalGraph& graph = job.m_graph;
    // A note is read at the font's own size, whatever zoom the last graph had.
    const auto ShowNote = [this, &scene](const QString& strNote) {
        scene.addSimpleText(strNote);
        scene.setSceneRect(scene.itemsBoundingRect());
        resetTransform();
    };
    if (graph.GetNodes().empty())
    {
        ShowNote(QStringLiteral("No TeamFortress goals, items or spawn points with numbers or references."));
        return;
    }
    // After a failure the layout was never filled, so the loops below must not index it.
    if (!job.m_strError.isEmpty())
    {
        ShowNote(job.m_strError);
        return;
    }
    const CGraphLayout& layout = job.m_layout;
    // Edges go in before nodes so that the nodes are painted over them. The layout's edges and
    // nodes are matched to the graph's by index.
    for (std::size_t i = 0; i < graph.GetEdges().size(); ++i)
    {
        const CGraphEdge& edge = graph.GetEdges()[i];
        const CLayoutEdge& drawn = layout.GetEdges()[i];
        if (drawn.m_aPoints.empty())
            continue;
        QPainterPath path(ToPoint(drawn.m_aPoints[0]));
        // The first point is the start, and each three after it make one cubic curve: 7 points
        // give curves at k = 1 and k = 4. An incomplete last group is left out.
        for (std::size_t k = 1; k + 2 < drawn.m_aPoints.size(); k += 3)
            path.cubicTo(ToPoint(drawn.m_aPoints[k]), ToPoint(drawn.m_aPoints[k + 1]), ToPoint(drawn.m_aPoints[k + 2]));
        QPen pen(Qt::black, 1.0, edge.m_strLabel.empty() ? Qt::DashLine : Qt::SolidLine);
        if (graph.GetNodes()[edge.m_nTo].m_bMissing)
            pen.setColor(Qt::red);
        scene.addPath(path, pen);
        if (drawn.m_bArrow)
        {
            // An arrow head from the spline's end to the point Graphviz gave.
            const QPointF ptTip = ToPoint(drawn.m_ptArrow);
            const QPointF ptBase = ToPoint(drawn.m_aPoints.back());
            const QPointF d = ptTip - ptBase;
            const double len = std::hypot(d.x(), d.y());
            if (len > 0)
            {
                // Half the base of the head, at right angles to its direction: for d = (0, 10) it
                // is (-3.5, 0), a base 7 wide. The test on len keeps this from dividing by zero.
                const QPointF n(-d.y() / len * 3.5, d.x() / len * 3.5);
                scene.addPolygon(QPolygonF({ptTip, ptBase + n, ptBase - n}), pen, QBrush(pen.color()));
            }
        }
        if (drawn.m_bLabel)
        {
            auto* pText = new CQuakeTextItem(ToQString(edge.m_strLabel));
            scene.addItem(pText);
            QFont font = pText->font();
            font.setPointSizeF(7.5);
            pText->setFont(font);
            // Placed by its centre, which depends on the font, so the font has to be set first.
            pText->setPos(ToPoint(drawn.m_ptLabel) - pText->boundingRect().center());
        }
    }
    for (std::size_t i = 0; i < graph.GetNodes().size(); ++i)
    {
        const CGraphNode& node = graph.GetNodes()[i];
        const CLayoutNode& drawn = layout.GetNodes()[i];
        // The layout gives centres: a node at (50, 30), 40 wide and 20 high, starts at (30, 20).
        const QRectF rc(drawn.m_ptCentre.m_x - drawn.m_dWidth / 2, drawn.m_ptCentre.m_y - drawn.m_dHeight / 2,
                        drawn.m_dWidth, drawn.m_dHeight);
        auto* pShape = scene.addPath(NodeShape(node.m_nKind, rc));
        m_mapMissing[pShape] = node.m_bMissing;
        // As a child the text is deleted with its shape, and a click on it finds the shape through
        // parentItem. The shape itself stays at the origin, so the child's position is in scene
        // coordinates too.
        auto* pText = new CQuakeTextItem(ToQString(node.m_strLabel), pShape);
        QFont font = pText->font();
        font.setPointSizeF(8);
        pText->setFont(font);
        pText->setPos(rc.center() - pText->boundingRect().center());
        if (node.m_nEntity)
        {
            pShape->setData(kEntityKey, static_cast<qulonglong>(*node.m_nEntity));
            pShape->setToolTip(QStringLiteral("Entity %1").arg(*node.m_nEntity));
            pShape->setCursor(Qt::PointingHandCursor);
            m_mapNodes[*node.m_nEntity] = pShape;
        }
        // Keeps the highlight across redraws. The first test matters: two empty optionals compare
        // equal, so without it nodes with no entity would light up whenever nothing is
        // highlighted.
        StyleNode(pShape, node.m_nEntity && node.m_nEntity == m_nHighlighted);
    }
    scene.setSceneRect(scene.itemsBoundingRect().adjusted(-10, -10, 10, 10));
}

// A highlight overrides the colour and width of the pen but not its dashes, so a missing node can
// still be told apart while highlighted.
void CGoalGraphView::StyleNode(QGraphicsPathItem* pItem, bool bHighlighted) const
{
    const bool bMissing = m_mapMissing.count(pItem) && m_mapMissing.at(pItem);
    QPen pen(bMissing ? Qt::red : Qt::black, bHighlighted ? 3.0 : 1.0, bMissing ? Qt::DashLine : Qt::SolidLine);
    if (bHighlighted)
        pen.setColor(QColor(0x1f, 0x5f, 0xd0));
    pItem->setPen(pen);
    pItem->setBrush(bHighlighted ? QColor(0xff, 0xf3, 0xb0) : QColor(Qt::white));
}

void CGoalGraphView::Highlight(std::optional<std::size_t> nEntity)
{
    if (nEntity == m_nHighlighted)
        return;
    if (m_nHighlighted)
    {
        if (QGraphicsPathItem* pOld = NodeItem(*m_nHighlighted))
            StyleNode(pOld, false);
    }
    // Stored even when the entity has no node in this picture; DrawScene applies it once a later
    // graph has one.
    m_nHighlighted = nEntity;
    if (m_nHighlighted)
    {
        if (QGraphicsPathItem* pNew = NodeItem(*m_nHighlighted))
        {
            StyleNode(pNew, true);
            ensureVisible(pNew);
        }
    }
}

// Null when the entity has no node. The pointer holds only until the next DrawScene.
QGraphicsPathItem* CGoalGraphView::NodeItem(std::size_t nEntity) const
{
    const auto it = m_mapNodes.find(nEntity);
    return it == m_mapNodes.end() ? nullptr : it->second;
}

void CGoalGraphView::Fit()
{
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
}

void CGoalGraphView::wheelEvent(QWheelEvent* pEvent)
{
    // A usual wheel notch is 120: two notches give 2 steps and a factor of 1.44, and finer wheels
    // give fractions of a step.
    const double dSteps = pEvent->angleDelta().y() / 120.0;
    if (dSteps == 0)
        return;
    const double dFactor = std::pow(1.2, dSteps);
    const double dZoom = GetZoom() * dFactor;
    // A step that would pass a limit is refused whole, not cut short: at a zoom of 18, one notch
    // in would make 21.6, so the zoom stays at 18.
    if (dZoom < 0.05 || dZoom > 20)
        return;
    scale(dFactor, dFactor);
    pEvent->accept();
}

void CGoalGraphView::mousePressEvent(QMouseEvent* pEvent)
{
    m_ptPress = pEvent->position().toPoint();
    QGraphicsView::mousePressEvent(pEvent);
}

void CGoalGraphView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QGraphicsView::mouseReleaseEvent(pEvent);
    // Measured in viewport pixels from the press: a move of (2, 2) sums to 4 and still counts as a
    // click, (3, 2) does not.
    const QPoint pt = pEvent->position().toPoint();
    // A drag pans; only a click in place picks a node.
    if (pEvent->button() != Qt::LeftButton || (pt - m_ptPress).manhattanLength() > 4)
        return;
    // The topmost item is often a node's text, which carries no entity, so the search climbs to
    // the shape. Edges and nodes without an entity end the loop with no signal.
    for (QGraphicsItem* pItem = itemAt(pt); pItem; pItem = pItem->parentItem())
    {
        const QVariant entity = pItem->data(kEntityKey);
        if (entity.isValid())
        {
            emit entityClicked(static_cast<int>(entity.toULongLong()));
            return;
        }
    }
}
