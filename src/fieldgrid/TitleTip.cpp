// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/TitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace
{
// Puts a clipped cell's full text in a small window laid over the cell. Show measures the text in
// the parent's font, returns false when it fits, and otherwise stores the text and the cell's
// rectangle before showing the window, because painting and mouse handling read them. Mouse events
// that reach the tip go through PassOn, which hides it and sends a copy to the widget below; moves
// still over the cell are swallowed.
constexpr int kBorder = 1;
}

CTitleTip::CTitleTip(QWidget* pParent)
    : QWidget(pParent,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      m_pParent(pParent)
{
    setObjectName(QStringLiteral("CTitleTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is held, and leaving the cell would
    // go unnoticed.
    setMouseTracking(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    // A tip left standing after the program loses the focus would float
    // over other programs' windows.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* pWindow) {
        if (!pWindow)
            Hide();
    });
}

CTitleTip::~CTitleTip() = default;

bool CTitleTip::Show(const QRect& rectCell, const QString& strText, int nXOffset)
{
    // A visible tip is never moved to another cell: the caller has to Hide it first. The parent
    // pointer turns null once the parent is destroyed.
    if (isVisible() || !m_pParent || !QGuiApplication::focusWindow())
        return false;

    const QFont font = m_pParent->font();
    const int nTextWidth = QFontMetrics(font).horizontalAdvance(strText);
    // The text would run from the cell's left + offset over text width + 3;
    // it fits when that stays left of the cell's right - offset.
    if (nXOffset + nTextWidth + 3 <= rectCell.width() - nXOffset)
        return false;

    const QPoint ptCell = m_pParent->mapToGlobal(rectCell.topLeft());
    // The tip's text lies exactly over the cell's text.
    const QPoint ptTip(ptCell.x() + nXOffset - kBorder, ptCell.y());
    // With offset 4 and text 50 wide, a cell of 61 fits (57 <= 57) but one of 60 does not; the tip
    // is then 55 wide and starts 3 pixels into the cell.
    int nWidth = nTextWidth + 3 + 2 * kBorder;
    if (const QScreen* pScreen = m_pParent->screen())
    {
        const QRect rectScreen = pScreen->availableGeometry();
        const int nRoom = rectScreen.x() + rectScreen.width() - ptTip.x();
        // Near the screen's right edge the tip is cut to the room left, but not below the cell's
        // width less the offset, even if it then runs off the screen.
        if (nWidth > nRoom)
            nWidth = qMax(nRoom, rectCell.width() - nXOffset);
    }

    m_strText = strText;
    m_nTextLeft = kBorder;
    // For offset 4 and a 60 by 20 cell this gives left -4, top -1, width 61, height 22: the cell
    // with a pixel of slack on the left, top and bottom.
    m_rectTitle = QRect(ptCell - ptTip, rectCell.size()).adjusted(-1, -1, 0, 1);
    setFont(font);
    setGeometry(ptTip.x(), ptTip.y(), nWidth, rectCell.height());
    show();
    raise();
    update();
    return true;
}

void CTitleTip::Hide()
{
    if (isVisible())
        hide();
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // A one-pixel pen draws the right and bottom lines just outside the given size, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    const QRect rectText = rect().adjusted(m_nTextLeft, 0, 0, 0);
    painter.drawText(rectText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_strText);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_rectTitle.contains(pEvent->position().toPoint()))
        PassOn(pEvent);
}

void CTitleTip::mousePressEvent(QMouseEvent* pEvent)
{
    PassOn(pEvent);
}

void CTitleTip::mouseReleaseEvent(QMouseEvent* pEvent)
{
    PassOn(pEvent);
}

void CTitleTip::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    PassOn(pEvent);
}

void CTitleTip::leaveEvent(QEvent*)
{
    Hide();
}

void CTitleTip::PassOn(QMouseEvent* pEvent)
{
    const QPointF ptGlobal = pEvent->globalPosition();
    // Hidden before the lookup, or widgetAt could find the tip itself.
    Hide();
    QWidget* pTarget = nullptr;
    if (m_pParent && m_pParent->rect().contains(m_pParent->mapFromGlobal(ptGlobal.toPoint())))
        pTarget = m_pParent;
    else
        pTarget = QApplication::widgetAt(ptGlobal.toPoint());
    // widgetAt gives null where no widget of this program lies under the cursor; the event is then
    // dropped.
    if (!pTarget || pTarget == this)
        return;
    // The position is mapped anew, since the original event's is relative to the tip.
    QMouseEvent event(pEvent->type(), pTarget->mapFromGlobal(ptGlobal), ptGlobal, pEvent->button(), pEvent->buttons(),
                      pEvent->modifiers(), pEvent->pointingDevice());
    QApplication::sendEvent(pTarget, &event);
}
