// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// A borderless tip that shows the whole text of a clipped cell right over
// the cell, in the list's font, while the mouse rests on that cell.
//
// The window does not take input where the platform allows it, so the
// list under it keeps receiving the mouse and hides the tip when the
// mouse leaves the cell. Where it does receive the mouse it hides itself
// when the mouse leaves the cell and passes moves and clicks on to the
// window under the cursor.
class CTitleTip : public QWidget
{
    Q_OBJECT

public:
    // pParent is the widget whose coordinates cells are given in (the
    // list's viewport); it owns the tip and lends it its font.
    explicit CTitleTip(QWidget* pParent);
    ~CTitleTip() override;

    // Shows strText just over rectCell (in the parent's coordinates), the
    // text starting nXOffset pixels into the cell, but only when the text
    // does not fit the cell. Does nothing while the tip is already shown
    // or while no window of the program is active. True when shown.
    bool Show(const QRect& rectCell, const QString& strText, int nXOffset);
    void Hide();

    const QString& GetText() const { return m_strText; }
    // The cell, in the tip's own coordinates: leaving it hides the tip.
    const QRect& GetTitleRect() const { return m_rectTitle; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    // Hides the tip and hands the mouse event to the window under it.
    void PassOn(QMouseEvent* pEvent);

    QPointer<QWidget> m_pParent;
    QRect m_rectTitle;
    QString m_strText;
    int m_nTextLeft = 0;
};
