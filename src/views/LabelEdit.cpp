// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/LabelEdit.h"

#include "ui/InputFilter.h"

#include <QKeyEvent>

CLabelEdit::CLabelEdit(QWidget* pParent) : QLineEdit(pParent)
{
    // The filter also lifts the line edit's own 32767-character cut, so a
    // netname of any length is edited whole.
    CInputFilter::Install(this);
}

bool CLabelEdit::IsEditorKey(int nKey, Qt::KeyboardModifiers modifiers)
{
    switch (nKey)
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        return true;
    default:
        return (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    }
}

bool CLabelEdit::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride)
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (IsEditorKey(pKey->key(), pKey->modifiers()))
        {
            pEvent->accept();
            return true;
        }
    }
    return QLineEdit::event(pEvent);
}
