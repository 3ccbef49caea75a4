// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws the entity tree's items with their own selected bits (several may
// be set, independent of the caret) and edits labels in a CLabelEdit.
class CTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CTreeItemDelegate(QObject* pParent = nullptr);

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const override;
};
