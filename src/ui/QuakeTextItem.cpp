// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QuakeTextItem.h"

#include "ui/QuakeText.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

CQuakeTextItem::CQuakeTextItem(const QString& strBytes, QGraphicsItem* pParent)
    : QGraphicsSimpleTextItem(CQuakeText::Glyphs(strBytes), pParent), m_strBytes(strBytes)
{
}

void CQuakeTextItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    if (!CQuakeText::HasSpecial(m_strBytes))
    {
        QGraphicsSimpleTextItem::paint(pPainter, pOption, pWidget);
        return;
    }
    pPainter->save();
    pPainter->setFont(font());
    const QFontMetrics fm = pPainter->fontMetrics();
    // A pixel to spare, so that rounding never cuts a line with an ellipsis.
    const int nWidth = static_cast<int>(std::ceil(boundingRect().width())) + 1;
    const QColor colorText = brush().color();
    // Scenes are drawn on light backgrounds, like the nodes that hold the labels.
    const QColor colorSecond = CQuakeText::SecondColour(Qt::white);
    int nY = 0;
    for (const QString& strLine : m_strBytes.split(QLatin1Char('\n')))
    {
        CQuakeText::Draw(pPainter, QRect(0, nY, nWidth, fm.height()), strLine, colorText, colorSecond);
        nY += fm.height();
    }
    pPainter->restore();
}
