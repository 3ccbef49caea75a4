// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A row of a field grid dragged with the mouse. The press and the moves
// start the view's own drag; the offscreen platform ends every drag at
// once, so the events a desktop delivers to the grid under the cursor
// follow here, carrying the data the grid put into its drag.

#include "fieldgrid/FieldGrid.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QTest>

namespace tavik_test
{
// The drop's outcome: whether a drag began and the grid took the drop.
inline bool DragRow(CFieldGrid* pGrid, int nRow, const QPoint& ptTo, QWidget* pTarget = nullptr)
{
    QWidget* pPort = pGrid->viewport();
    const QPoint ptFrom(10, pGrid->visualRect(pGrid->model()->index(nRow, 0)).center().y());
    const qsizetype nDrags = pGrid->findChildren<QDrag*>().size();
    QTest::mousePress(pPort, Qt::LeftButton, Qt::NoModifier, ptFrom);
    QTest::mouseMove(pPort, ptFrom + QPoint(0, 3));
    QTest::mouseMove(pPort, ptFrom + QPoint(0, 12));
    const QList<QDrag*> aDrags = pGrid->findChildren<QDrag*>();
    bool bTaken = false;
    if (aDrags.size() > nDrags)
    {
        QWidget* pOver = pTarget ? pTarget : pPort;
        const QPoint ptOver = pOver->mapFromGlobal(pPort->mapToGlobal(ptTo));
        const QMimeData* pData = aDrags.last()->mimeData();
        QDragEnterEvent enter(ptOver, Qt::MoveAction, pData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pOver, &enter);
        QDragMoveEvent move(ptOver, Qt::MoveAction, pData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pOver, &move);
        QDropEvent drop(QPointF(ptOver), Qt::MoveAction, pData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pOver, &drop);
        bTaken = enter.isAccepted() && move.isAccepted() && drop.isAccepted();
    }
    QTest::mouseRelease(pPort, Qt::LeftButton, Qt::NoModifier, ptTo);
    return bTaken;
}
} // namespace tavik_test
