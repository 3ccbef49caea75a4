// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TreeItemDelegate.h"

#include "views/EntityTreeModel.h"
#include "views/LabelEdit.h"

CTreeItemDelegate::CTreeItemDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}

QWidget* CTreeItemDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* pEdit = new CLabelEdit(pParent);
    pEdit->setFrame(true);
    return pEdit;
}

void CTreeItemDelegate::initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(pOption, index);
    const auto* pModel = qobject_cast<const CEntityTreeModel*>(index.model());
    if (!pModel)
        return;
    const CEntityTreeModel::CNode* pNode = pModel->NodeFromIndex(index);
    if (pNode && pNode->m_bSelected)
        pOption->state |= QStyle::State_Selected;
    else
        pOption->state &= ~QStyle::State_Selected;
}
