// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TreeItemDelegate.h"

#include "views/LabelEdit.h"

CTreeItemDelegate::CTreeItemDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}

QWidget* CTreeItemDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* pEdit = new CLabelEdit(pParent);
    pEdit->setFrame(true);
    return pEdit;
}
