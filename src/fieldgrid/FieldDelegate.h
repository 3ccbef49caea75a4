// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/QuakeTextDelegate.h"

class CFieldGrid;

// How the Fields grid draws and edits a cell. Every editor of the grid is
// made here (a CFieldEditor with the input filter: no line break, nothing
// outside Latin-1, and no double quote in a key or a value); the text a
// cell shows comes from the model's display role, drawn as the game draws it.
//
// The editor handles its own keys and focus (Return, Escape, Tab, leaving
// the cell); the delegate does not filter them, and the grid, not the
// delegate, decides what an ended edit stores.
class CFieldDelegate : public CQuakeTextDelegate
{
    Q_OBJECT

public:
    explicit CFieldDelegate(CFieldGrid* pGrid);
    ~CFieldDelegate() override;

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& index) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const override;
    // Over the cell, widened for its text up to the grid's right edge.
    void updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // A cell whose text does not fit shows it whole as a tool tip.
    bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether the cell shows only part of its text.
    bool IsClipped(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    // The row under the mouse is underlined.
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    CFieldGrid* m_pGrid;
};
