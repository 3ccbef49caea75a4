// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/FieldEditor.h"

#include "fieldgrid/FieldGrid.h"
#include "fieldgrid/FieldModel.h"
#include "ui/InputFilter.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

CFieldEditor::CFieldEditor(CFieldGrid* pGrid, const QModelIndex& index, QWidget* pParent)
    : QLineEdit(pParent), m_pGrid(pGrid), m_index(index)
{
    setObjectName(QStringLiteral("CFieldEditor"));
    setFont(pGrid->font());
    setFrame(true);
    // A line edit cuts its text at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    m_pFilter = CInputFilter::Install(this);
    m_pFilter->SetRefuseQuotes(index.column() == CFieldModel::KEY_COLUMN ||
                               index.column() == CFieldModel::VALUE_COLUMN);
    connect(m_pFilter, &CInputFilter::refused, this, &CFieldEditor::refused);
    connect(this, &QLineEdit::textChanged, this, &CFieldEditor::OnTextChanged);
}

CFieldEditor::~CFieldEditor() = default;

void CFieldEditor::End()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    CFieldGrid* pGrid = m_pGrid;
    // The grid takes the focus before it hears of the end, so that an
    // editor it opens in response keeps the focus it takes.
    if (pGrid && hasFocus())
        pGrid->setFocus(Qt::OtherFocusReason);
    if (pGrid)
        pGrid->OnEditorEnded(this);
}

void CFieldEditor::Abandon()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_pGrid && hasFocus())
        m_pGrid->setFocus(Qt::OtherFocusReason);
}

int CFieldEditor::NeededWidth() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect rectContents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int nChrome = width() - rectContents.width() + 4; // the editor keeps 2 px each side of its text
    return QFontMetrics(font()).horizontalAdvance(text()) + nChrome + 5;
}

bool CFieldEditor::event(QEvent* pEvent)
{
    // These keys belong to the editor, not to shortcuts of the window
    // around the grid.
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

void CFieldEditor::keyPressEvent(QKeyEvent* pEvent)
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
    // Keys the editor does not use (Insert, say) must not reach the grid
    // behind it.
    pEvent->accept();
}

void CFieldEditor::focusOutEvent(QFocusEvent* pEvent)
{
    QLineEdit::focusOutEvent(pEvent);
    // The editor's own context menu and the menu bar borrow the focus for
    // a moment; the edit goes on under them.
    if (pEvent->reason() == Qt::PopupFocusReason || pEvent->reason() == Qt::MenuBarFocusReason)
        return;
    m_bDeactivated = pEvent->reason() == Qt::ActiveWindowFocusReason;
    End();
}

bool CFieldEditor::focusNextPrevChild(bool bNext)
{
    if (m_pGrid && !m_bEnded)
        m_pGrid->MoveEditor(this, bNext ? 1 : -1);
    return true;
}

void CFieldEditor::OnTextChanged()
{
    if (!m_pGrid || m_bEnded)
        return;
    // Grow to show the whole text, but never past the grid's client edge.
    const int nNeeded = NeededWidth();
    if (nNeeded > width())
    {
        const int nLimit = m_pGrid->viewport()->width() - x();
        const int nWidth = qMin(nNeeded, nLimit);
        if (nWidth > width())
            resize(nWidth, height());
    }
}

void CFieldEditor::ReturnFocus()
{
    if (m_pGrid)
        m_pGrid->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus change is delivered.
    End();
}
