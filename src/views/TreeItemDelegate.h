// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Edits the entity tree's labels in a CLabelEdit.
class CTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CTreeItemDelegate(QObject* pParent = nullptr);

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
