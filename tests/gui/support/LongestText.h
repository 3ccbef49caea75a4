// SPDX-License-Identifier: GPL-3.0-or-later
// What a window's widgets hold of a value, to show that none holds more of
// a long one than a box shows.
#pragma once

#include "ui/LongValue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace tavik_test
{
// The longest text any widget of the window shows or holds: boxes (the
// values they hold too), labels, buttons, tool tips, list entries and the
// cells of every view.
inline qsizetype LongestText(const QWidget* pWindow)
{
    qsizetype nLongest = 0;
    const auto See = [&nLongest](const QString& str) { nLongest = std::max(nLongest, str.size()); };
    const std::function<void(const QAbstractItemModel*, const QModelIndex&)> fnRows =
        [&](const QAbstractItemModel* pModel, const QModelIndex& parent) {
            for (int r = 0; r < pModel->rowCount(parent); ++r)
            {
                for (int c = 0; c < pModel->columnCount(parent); ++c)
                {
                    const QModelIndex index = pModel->index(r, c, parent);
                    for (const int nRole : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
                        See(pModel->data(index, nRole).toString());
                }
                fnRows(pModel, pModel->index(r, 0, parent));
            }
        };
    QList<QWidget*> aWidgets = pWindow->findChildren<QWidget*>();
    aWidgets.push_back(const_cast<QWidget*>(pWindow));
    for (const QWidget* p : aWidgets)
    {
        See(p->toolTip());
        See(p->whatsThis());
        if (const auto* pEdit = qobject_cast<const QLineEdit*>(p))
            See(CLongValue::Text(pEdit));
        if (const auto* pEdit = qobject_cast<const QPlainTextEdit*>(p))
            See(CLongValue::Text(pEdit));
        if (const auto* pLabel = qobject_cast<const QLabel*>(p))
            See(pLabel->text());
        if (const auto* pButton = qobject_cast<const QAbstractButton*>(p))
            See(pButton->text());
        if (const auto* pCombo = qobject_cast<const QComboBox*>(p))
        {
            for (int i = 0; i < pCombo->count(); ++i)
            {
                See(pCombo->itemText(i));
                See(pCombo->itemData(i).toString());
            }
        }
        if (const auto* pView = qobject_cast<const QAbstractItemView*>(p); pView && pView->model())
            fnRows(pView->model(), QModelIndex());
    }
    return nLongest;
}

} // namespace tavik_test
