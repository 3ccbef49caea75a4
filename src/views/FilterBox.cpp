// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FilterBox.h"

#include <QKeyEvent>

// Keeps the box's look and its special keys. ShowError paints an error, and an empty message takes
// the paint and tool tip back; keyPressEvent turns Enter and Esc into signals and leaves other
// keys to QLineEdit.
CFilterBox::CFilterBox(QWidget* pParent) : QLineEdit(pParent)
{
    setObjectName(QStringLiteral("filterBox"));
    setPlaceholderText(QStringLiteral("Filter (Ctrl+F): light, key=value, key~text, key?, !term, a|b"));
    setClearButtonEnabled(true);
    setToolTip(placeholderText());
}

void CFilterBox::ShowError(const QString& strMessage)
{
    m_bError = !strMessage.isEmpty();
    setToolTip(m_bError ? strMessage : placeholderText());
    setStyleSheet(m_bError ? QStringLiteral("QLineEdit { background: #ffd8d8; }") : QString());
}

void CFilterBox::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit stepRequested((pEvent->modifiers() & Qt::ShiftModifier) != 0);
        pEvent->accept();
        return;
    case Qt::Key_Escape:
        // With text in the box it takes two presses to leave: the first clears, the second asks.
        if (text().isEmpty())
            emit leaveRequested();
        else
            clear();
        pEvent->accept();
        return;
    default:
        QLineEdit::keyPressEvent(pEvent);
    }
}
