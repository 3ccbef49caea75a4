// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/CellEdit.h"

#include "ui/InputFilter.h"
#include "fieldgrid/TavikListCtrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

CCellEdit::CCellEdit(CTavikListCtrl* pList, int nRow, int nColumn, const QString& strInitial)
    : QLineEdit(pList->viewport()), m_pList(pList), m_nRow(nRow), m_nColumn(nColumn), m_strInitial(strInitial)
{
    setObjectName(QStringLiteral("CCellEdit"));
    setFont(pList->font());
    setFrame(true);
    // A line edit cuts its text at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setText(strInitial);
    m_pFilter = CInputFilter::Install(this);
    m_pFilter->SetRefuseQuotes(nColumn == CTavikListCtrl::KEY_COLUMN || nColumn == CTavikListCtrl::VALUE_COLUMN);
    connect(m_pFilter, &CInputFilter::refused, this, &CCellEdit::refused);
    connect(this, &QLineEdit::textChanged, this, &CCellEdit::OnTextChanged);
}

CCellEdit::~CCellEdit() = default;

void CCellEdit::End()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    CTavikListCtrl* pList = m_pList;
    // The list takes the focus before it hears of the end, so that an
    // editor it opens in response keeps the focus it takes.
    if (pList && hasFocus())
        pList->setFocus(Qt::OtherFocusReason);
    hide();
    // The list deletes the editor once it has used its text.
    if (pList)
        pList->OnEndCellEdit(this);
    else
        deleteLater();
}

void CCellEdit::Abandon()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_pList && hasFocus())
        m_pList->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}

void CCellEdit::Detach()
{
    m_bEnded = true;
    m_pList = nullptr;
}

bool CCellEdit::event(QEvent* pEvent)
{
    // These keys belong to the editor, not to shortcuts of the window
    // around the list.
    if (pEvent->type() == QEvent::ShortcutOverride)
    {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        switch (pKey->key())
        {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            pEvent->accept();
            return true;
        default:
            if (pKey->modifiers() & Qt::ControlModifier)
            {
                pEvent->accept();
                return true;
            }
            break;
        }
    }
    return QLineEdit::event(pEvent);
}

void CCellEdit::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Escape:
        m_bCancelled = true;
        ReturnFocus();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnFocus();
        break;
    default:
        QLineEdit::keyPressEvent(pEvent);
        break;
    }
    // Keys the editor does not use (Insert, say) must not reach the list
    // behind it.
    pEvent->accept();
}

void CCellEdit::focusOutEvent(QFocusEvent* pEvent)
{
    QLineEdit::focusOutEvent(pEvent);
    // The editor's own context menu and the menu bar borrow the focus for
    // a moment; the edit goes on under them.
    if (pEvent->reason() == Qt::PopupFocusReason || pEvent->reason() == Qt::MenuBarFocusReason)
        return;
    m_bDeactivated = pEvent->reason() == Qt::ActiveWindowFocusReason;
    End();
}

bool CCellEdit::focusNextPrevChild(bool bNext)
{
    if (m_pList && !m_bEnded)
        m_pList->MoveCellEdit(this, bNext ? 1 : -1);
    return true;
}

void CCellEdit::OnTextChanged(const QString& strText)
{
    if (!m_pList || m_bEnded)
        return;
    // Grow to show the whole text, but never past the list's client edge.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect rectContents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int nChrome = width() - rectContents.width() + 4; // the editor keeps 2 px each side of its text
    const int nNeeded = QFontMetrics(font()).horizontalAdvance(strText) + nChrome + 5;
    if (nNeeded > width())
    {
        const int nLimit = m_pList->viewport()->width() - x();
        const int nWidth = qMin(nNeeded, nLimit);
        if (nWidth > width())
            resize(nWidth, height());
    }
}

void CCellEdit::ReturnFocus()
{
    if (m_pList)
        m_pList->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus change is delivered.
    End();
}
