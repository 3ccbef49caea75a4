// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TreeItemDelegate.h"

#include "views/EntityTreeModel.h"
#include "views/LabelEdit.h"
#include "ui/InputFilter.h"
#include "ui/QuakeText.h"

#include <QApplication>
#include <QPainter>

namespace
{
// Room between the label and its detail.
constexpr int kGap = 6;

// A model without this role returns an invalid variant, which becomes an empty string; the callers
// take that as a row with no detail.
QString DetailOf(const QModelIndex& index)
{
    return index.data(CEntityTreeModel::kDetailRole).toString();
}
} // namespace

CTreeItemDelegate::CTreeItemDelegate(QObject* pParent) : CQuakeTextDelegate(pParent) {}

// Places the detail right after the label as drawn. With the text area at x 20 and a label 50
// wide, it starts at 76; a detail 30 wide gets a width of 36. The result is not clipped to the
// row.
QRect CTreeItemDelegate::DetailRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString strDetail = DetailOf(index);
    if (strDetail.isEmpty())
        return QRect();
    QStyleOptionViewItem opt = option;
    // The option handed in does not yet hold the row's text and icon, which both the style's text
    // area and the label width depend on.
    initStyleOption(&opt, index);
    const QStyle* pStyle = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect rcText = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int nLabel = CQuakeText::Width(opt.fontMetrics, opt.text);
    const int nLeft = rcText.left() + nLabel + kGap;
    return QRect(nLeft, rcText.top(), opt.fontMetrics.horizontalAdvance(strDetail) + kGap, rcText.height());
}

void CTreeItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base paints the row first, background included, so the detail has to follow it.
    CQuakeTextDelegate::paint(pPainter, option, index);
    const QRect rcDetail = DetailRect(option, index);
    if (rcDetail.isEmpty())
        return;
    // The view uses one painter for many rows, so the pen and font are put back afterwards.
    pPainter->save();
    const bool bSelected = option.state & QStyle::State_Selected;
    QColor color = option.palette.color(bSelected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    if (bSelected)
        color.setAlphaF(0.7f);
    pPainter->setPen(color);
    pPainter->setFont(option.font);
    pPainter->drawText(rcDetail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, DetailOf(index));
    pPainter->restore();
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CQuakeTextDelegate::sizeHint(option, index);
    const QString strLabel = index.data(Qt::DisplayRole).toString();
    // Corrects the width for labels whose drawn form differs in width from the plain text: 46
    // drawn against 40 plain adds 6.
    if (CQuakeText::HasSpecial(strLabel))
        size.rwidth() +=
            CQuakeText::Width(option.fontMetrics, strLabel) - option.fontMetrics.horizontalAdvance(strLabel);
    const QString strDetail = DetailOf(index);
    if (!strDetail.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(strDetail) + 2 * kGap;
    return size;
}

QWidget* CTreeItemDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // setEditorData and setModelData cast the editor to CLabelEdit unchecked, so this type must
    // change together with them.
    auto* pEdit = new CLabelEdit(pParent);
    pEdit->setFrame(true);
    return pEdit;
}

void CTreeItemDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const
{
    // The editor holds the label's bytes as the game draws them.
    CInputFilter::SetText(static_cast<CLabelEdit*>(pEditor), CQuakeText::ToBox(index.data(Qt::EditRole).toString()));
}

void CTreeItemDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const
{
    // FromBox undoes the ToBox of setEditorData, so the model gets the label's own bytes and not
    // their form in the box.
    pModel->setData(index, CQuakeText::FromBox(static_cast<CLabelEdit*>(pEditor)->text()), Qt::EditRole);
}
