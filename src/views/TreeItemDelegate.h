// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/QuakeTextDelegate.h"

// Draws an entity row's label as the game draws it and its detail in grey
// after it, and edits the labels in a CLabelEdit.
class CTreeItemDelegate : public CQuakeTextDelegate
{
    Q_OBJECT

public:
    explicit CTreeItemDelegate(QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& index) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const override;

    // Where the detail is drawn in a row; empty without one.
    QRect DetailRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
