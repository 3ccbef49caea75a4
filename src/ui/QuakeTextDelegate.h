// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws the items of a view with their text as the game draws it (see
// CQuakeText): for the lists that show names and values.
class CQuakeTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CQuakeTextDelegate(QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
