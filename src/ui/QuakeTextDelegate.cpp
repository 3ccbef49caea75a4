// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QuakeTextDelegate.h"

#include "ui/QuakeText.h"

// Gives each item to CQuakeText first, with a copy of the option filled from the index, and paints
// it Qt's usual way when PaintItem returns false.
CQuakeTextDelegate::CQuakeTextDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}

void CQuakeTextDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!CQuakeText::PaintItem(pPainter, opt))
        QStyledItemDelegate::paint(pPainter, option, index);
}
