// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldgrid/FieldDelegate.h"

#include "fieldgrid/FieldEditor.h"
#include "fieldgrid/FieldGrid.h"
#include "ui/InputFilter.h"
#include "ui/QuakeText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

// Makes, fills and places the editors of a grid's cells, and shows a tool tip where a cell's text
// is cut off. Text goes from the model's edit role through ToBox into the editor, and returns
// through FromBox to the model. Drawing and the clipping test both rely on initStyleOption, so the
// underline of the hot row is part of what is measured.
CFieldDelegate::CFieldDelegate(CFieldGrid* pGrid) : CQuakeTextDelegate(pGrid), m_pGrid(pGrid) {}

CFieldDelegate::~CFieldDelegate() = default;

QWidget* CFieldDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* pEditor = new CFieldEditor(m_pGrid, index, pParent);
    connect(pEditor, &CFieldEditor::refused, m_pGrid, &CFieldGrid::statusMessage);
    // The view has neither placed nor filled the editor yet, so the grid gets it without its text.
    m_pGrid->OnEditorCreated(pEditor);
    return pEditor;
}

void CFieldDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const
{
    auto* pEdit = qobject_cast<CFieldEditor*>(pEditor);
    if (!pEdit)
        return;
    // Loaded as the program, not typed: a value read with a quote keeps it.
    CInputFilter::SetText(pEdit, CQuakeText::ToBox(index.data(Qt::EditRole).toString()));
    // With everything selected, the first character typed replaces the old value.
    pEdit->selectAll();
}

void CFieldDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const
{
    if (auto* pEdit = qobject_cast<CFieldEditor*>(pEditor))
        pModel->setData(index, CQuakeText::FromBox(pEdit->text()));
}

void CFieldDelegate::updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    const QRect rectCell = option.rect;
    // The room from the cell's left edge to the viewport's. With a viewport 300 wide and a cell at
    // 200 that is 80 wide, the limit is 100: a text needing 150 gets 100, one needing 60 keeps the
    // cell's 80. A cell starting past the edge still gives a width of 1.
    const int nLimit = qMax(1, m_pGrid->viewport()->width() - rectCell.left());
    int nWidth = qMin(rectCell.width(), nLimit);
    if (auto* pEdit = qobject_cast<CFieldEditor*>(pEditor))
        nWidth = qMax(nWidth, qMin(pEdit->NeededWidth(), nLimit));
    pEditor->setGeometry(rectCell.left(), rectCell.top(), qMax(nWidth, 1), rectCell.height());
}

bool CFieldDelegate::IsClipped(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A copy, because initStyleOption writes into the option it is given.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QRect rectCell = option.rect;
    // What the viewport cuts off at its right edge is hidden as well.
    const int nShown = qMin(rectCell.right(), m_pGrid->viewport()->rect().right()) - rectCell.left() + 1;
    // QRect::right() is the last pixel inside, hence the 1 added above: a cell from 200 to 349 in
    // a viewport ending at 299 shows 100 pixels, and a hint of exactly 100 still fits.
    return sizeHint(opt, index).width() > nShown;
}

bool CFieldDelegate::helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (pEvent->type() != QEvent::ToolTip || !index.isValid())
        return CQuakeTextDelegate::helpEvent(pEvent, pView, option, index);
    if (!IsClipped(option, index))
    {
        // Takes down a tip that another cell may have left showing.
        QToolTip::hideText();
        pEvent->ignore();
        return true;
    }
    // The tip goes away once the mouse leaves the cell's rectangle, which is in viewport
    // coordinates.
    QToolTip::showText(pEvent->globalPos(), CQuakeText::Glyphs(index.data(Qt::DisplayRole).toString()),
                       pView->viewport(), option.rect);
    return true;
}

void CFieldDelegate::initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const
{
    CQuakeTextDelegate::initStyleOption(pOption, index);
    if (index.row() == m_pGrid->GetHotRow())
    {
        pOption->font.setUnderline(true);
        // The option keeps its metrics apart from its font, so they must be renewed after the font
        // changes.
        pOption->fontMetrics = QFontMetrics(pOption->font);
    }
}

bool CFieldDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // The editor's own handling stands; the delegate's would commit and
    // close on keys and focus changes by rules of its own.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): skipping the delegate's filter is the point
    return QObject::eventFilter(pObject, pEvent);
}
