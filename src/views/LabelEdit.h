// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The edit box of a tree label. While it is open, Enter, Delete, Escape
// and every key pressed with Ctrl or Shift belong to it, not to the
// window's shortcuts.
class CLabelEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CLabelEdit(QWidget* pParent = nullptr);

    static bool IsEditorKey(int nKey, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* pEvent) override;
};
