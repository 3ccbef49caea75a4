// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColouredTyping.h"

#include "ui/QuakeText.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTextCharFormat>

#include <memory>

namespace
{
const char* const kName = "tavikColouredTyping";

bool IsShortcut(const QKeyEvent* pEvent)
{
    return QKeySequence(pEvent->keyCombination()) == CColouredTyping::Shortcut();
}

// What a key press types, if it types characters a map can store.
QString TypedBytes(const QKeyEvent* pEvent)
{
    if (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString str = pEvent->text();
    for (const QChar ch : str)
    {
        if (ch.unicode() < 0x20 || ch.unicode() > 0xFF || ch.unicode() == 0x7F)
            return QString();
    }
    return str;
}
} // namespace

CColouredTyping::CColouredTyping(QLineEdit* pEdit) : QObject(pEdit), m_pEdit(pEdit)
{
    setObjectName(QString::fromLatin1(kName));
    pEdit->installEventFilter(this);
    connect(pEdit, &QLineEdit::textChanged, this, &CColouredTyping::Recolour);
    Recolour();
}

CColouredTyping* CColouredTyping::Attach(QLineEdit* pEdit)
{
    if (CColouredTyping* pOld = Find(pEdit))
        return pOld;
    return new CColouredTyping(pEdit);
}

CColouredTyping* CColouredTyping::Find(const QLineEdit* pEdit)
{
    return pEdit ? pEdit->findChild<CColouredTyping*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly) : nullptr;
}

QKeySequence CColouredTyping::Shortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_T);
}

QString CColouredTyping::ToggleText()
{
    return QStringLiteral("Coloured Text");
}

void CColouredTyping::Toggle()
{
    m_bOn = !m_bOn;
    if (m_pEdit->hasSelectedText() && !m_pEdit->isReadOnly())
    {
        const int nStart = m_pEdit->selectionStart();
        const QString strOld = m_pEdit->selectedText();
        const QString strNew = CQuakeText::ToBox(CQuakeText::WithHighBit(CQuakeText::FromBox(strOld), m_bOn));
        if (strNew != strOld)
        {
            // Replacing the selection is one step of the box's undo, and
            // the page hears it as typing.
            m_pEdit->insert(strNew);
            if (m_pEdit->text().mid(nStart, strNew.size()) == strNew)
                m_pEdit->setSelection(nStart, static_cast<int>(strNew.size()));
        }
    }
    QStatusTipEvent tip(m_bOn ? QStringLiteral("Coloured text: what you type is drawn in the game's second colour "
                                               "(Ctrl+T to stop).")
                              : QStringLiteral("Coloured text off: what you type is drawn plain."));
    QApplication::sendEvent(m_pEdit, &tip);
    emit toggled(m_bOn);
}

void CColouredTyping::AddToMenu(QMenu* pMenu)
{
    pMenu->addSeparator();
    QAction* pAction = pMenu->addAction(ToggleText());
    pAction->setObjectName(QStringLiteral("tavikColouredTextAction"));
    pAction->setCheckable(true);
    pAction->setChecked(m_bOn);
    pAction->setShortcut(Shortcut());
    pAction->setShortcutContext(Qt::WidgetShortcut);
    pAction->setStatusTip(QStringLiteral("Type the game's coloured characters (the high bit of each byte set); "
                                         "with a selection, colour it or make it plain"));
    connect(pAction, &QAction::triggered, this, &CColouredTyping::Toggle);
}

void CColouredTyping::Recolour()
{
    const QString strBox = m_pEdit->text();
    const QColor color = CQuakeText::SecondColour(m_pEdit->palette().color(m_pEdit->backgroundRole()));
    QTextCharFormat format;
    format.setForeground(color);
    const int nCursor = m_pEdit->cursorPosition();
    QList<QInputMethodEvent::Attribute> aAttributes;
    for (const auto& [nStart, nLength] : CQuakeText::SecondRanges(strBox))
        aAttributes.append(
            QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, nStart - nCursor, nLength, format));
    if (aAttributes.isEmpty() && !m_bColoured)
        return;
    m_bColoured = !aAttributes.isEmpty();
    QInputMethodEvent event(QString(), aAttributes);
    QApplication::sendEvent(m_pEdit, &event);
}

bool CColouredTyping::OnKeyPress(QKeyEvent* pEvent)
{
    if (IsShortcut(pEvent))
    {
        Toggle();
        return true;
    }
    if (m_pEdit->isReadOnly())
        return false;
    // A coloured character is one for the cursor, and one for Backspace.
    if (pEvent->key() == Qt::Key_Backspace && pEvent->modifiers() == Qt::NoModifier && !m_pEdit->hasSelectedText())
    {
        const int nCursor = m_pEdit->cursorPosition();
        if (nCursor > 0 && CQuakeText::IsMark(m_pEdit->text().at(nCursor - 1)))
        {
            m_pEdit->cursorBackward(true);
            m_pEdit->del();
            return true;
        }
        return false;
    }
    QString strBytes = TypedBytes(pEvent);
    if (strBytes.isEmpty())
        return false;
    if (m_bOn)
        strBytes = CQuakeText::WithHighBit(strBytes, true);
    if (!CQuakeText::HasSpecial(strBytes))
        return false;
    m_pEdit->insert(CQuakeText::ToBox(strBytes));
    return true;
}

void CColouredTyping::OnContextMenu(QContextMenuEvent* pEvent)
{
    const std::unique_ptr<QMenu> pMenu(m_pEdit->createStandardContextMenu());
    AddToMenu(pMenu.get());
    pMenu->exec(pEvent->globalPos());
}

bool CColouredTyping::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject != m_pEdit)
        return false;
    switch (pEvent->type())
    {
    case QEvent::ShortcutOverride:
        if (IsShortcut(static_cast<QKeyEvent*>(pEvent)))
        {
            pEvent->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return OnKeyPress(static_cast<QKeyEvent*>(pEvent));
    case QEvent::ContextMenu:
        OnContextMenu(static_cast<QContextMenuEvent*>(pEvent));
        return true;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        Recolour();
        return false;
    default:
        return false;
    }
}
