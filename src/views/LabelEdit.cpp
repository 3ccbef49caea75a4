#include "views/LabelEdit.h"

#include "views/QuakeTextValidator.h"

#include <QKeyEvent>

#include <limits>

CLabelEdit::CLabelEdit(QWidget* pParent) : QLineEdit(pParent)
{
    // A line edit cuts its text at 32767 characters by default, even text
    // set by the program; a netname is kept whole, whatever its length.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new CQuakeTextValidator(this, 0, false, this));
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
