// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColouredTyping.h"

#include "ui/Clipboard.h"
#include "ui/QuakeText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusTipEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>

#include <memory>

namespace
{
// Lets a line edit or a plain text edit type, show and exchange characters that have the high bit
// set. One helper object sits on each box as its child and filters its events. Text has two forms:
// the bytes as a Latin-1 string, and the box form, where marks follow the special characters. What
// enters goes through ToBox, or is marked afterwards by Normalise in a multi-line box; what leaves
// by copy, drag or primary selection goes through SelectedBytes. One of m_pEdit and m_pText is set
// and the other null, and the methods branch on that.
const char* const kName = "tavikColouredTyping";

// Compares the key with all its modifiers, so Ctrl+Shift+T does not match.
bool IsShortcut(const QKeyEvent* pEvent)
{
    return QKeySequence(pEvent->keyCombination()) == CColouredTyping::Shortcut();
}

// What a key press types, if it types characters a map can store.
QString TypedBytes(const QKeyEvent* pEvent)
{
    // Such combinations are commands, not typing; Shift is let through.
    if (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString str = pEvent->text();
    for (const QChar ch : str)
    {
        // One unfit character rejects the whole text, which is then left to the box. U+00E9
        // passes, U+20AC does not.
        if (ch.unicode() < 0x20 || ch.unicode() > 0xFF || ch.unicode() == 0x7F)
            return QString();
    }
    return str;
}

// Colours the coloured characters of a multi-line box, block by block.
class CSecondHighlighter : public QSyntaxHighlighter
{
public:
    // The document becomes the parent: it deletes the highlighter, and Recolour finds it there.
    CSecondHighlighter(QPlainTextEdit* pText) : QSyntaxHighlighter(pText->document()), m_pText(pText) {}

protected:
    void highlightBlock(const QString& strText) override
    {
        QTextCharFormat format;
        // Worked out from the box's background at each run, so a palette change needs a
        // rehighlight.
        format.setForeground(CQuakeText::SecondColour(m_pText->palette().color(QPalette::Base)));
        for (const auto& [nStart, nLength] : CQuakeText::SecondRanges(strText))
            setFormat(nStart, nLength, format);
    }

private:
    QPlainTextEdit* m_pText;
};
} // namespace

// pBox is the same widget as whichever of pEdit and pText is given. As its child, this object is
// destroyed with it.
CColouredTyping::CColouredTyping(QWidget* pBox, QLineEdit* pEdit, QPlainTextEdit* pText)
    : QObject(pBox), m_pBox(pBox), m_pEdit(pEdit), m_pText(pText)
{
    // Find looks the object up by this name.
    setObjectName(QString::fromLatin1(kName));
    pBox->installEventFilter(this);
    // After the box has put its selection there.
    connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this, &CColouredTyping::OnSelectionClipboard,
            Qt::QueuedConnection);
    if (m_pEdit)
    {
        connect(m_pEdit, &QLineEdit::textChanged, this, &CColouredTyping::Recolour);
        // Colours text that was in the box before the helper came.
        Recolour();
    }
    else
    {
        // Its context menu comes through the viewport.
        m_pText->viewport()->installEventFilter(this);
        new CSecondHighlighter(m_pText);
        // After the change, not inside it: the document is not to be edited
        // while it reports one.
        connect(m_pText->document(), &QTextDocument::contentsChanged, this, &CColouredTyping::Normalise,
                Qt::QueuedConnection);
    }
}

// Returns the helper already there, if any. A second one would add a second event filter, and each
// would act on the same keys.
CColouredTyping* CColouredTyping::Attach(QLineEdit* pEdit)
{
    if (CColouredTyping* pOld = Find(pEdit))
        return pOld;
    return new CColouredTyping(pEdit, pEdit, nullptr);
}

CColouredTyping* CColouredTyping::Attach(QPlainTextEdit* pText)
{
    if (CColouredTyping* pOld = Find(pText))
        return pOld;
    return new CColouredTyping(pText, nullptr, pText);
}

CColouredTyping* CColouredTyping::Find(const QObject* pBox)
{
    // Direct children only, so that the helper of a box nested inside this one is not taken for
    // its own.
    return pBox ? pBox->findChild<CColouredTyping*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly) : nullptr;
}

QKeySequence CColouredTyping::Shortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_T);
}

QString CColouredTyping::ToggleText()
{
    return QStringLiteral("Coloured Text");
}

bool CColouredTyping::IsReadOnly() const
{
    return m_pEdit ? m_pEdit->isReadOnly() : m_pText->isReadOnly();
}

// Flips the mode and then brings the selection to the new state, whatever mix it held. In a
// read-only box the mode still flips but the text stays.
void CColouredTyping::Toggle()
{
    m_bOn = !m_bOn;
    const auto fnRecoloured = [this](const QString& strOld) {
        // Works on the bytes: marks off, high bit set or cleared, marks on again. Turning the mode
        // on makes A (0x41) into 0xC1; turning it off reverses that.
        return CQuakeText::ToBox(CQuakeText::WithHighBit(CQuakeText::FromBox(strOld), m_bOn));
    };
    // Replacing the selection is one step of the box's undo, and the page
    // hears it as typing.
    if (IsReadOnly())
        ;
    else if (m_pEdit && m_pEdit->hasSelectedText())
    {
        const int nStart = m_pEdit->selectionStart();
        const QString strOld = m_pEdit->selectedText();
        const QString strNew = fnRecoloured(strOld);
        // An unchanged selection must not count as an edit or add an undo step.
        if (strNew != strOld)
        {
            m_pEdit->insert(strNew);
            // The box may shorten or refuse the text, for instance by its maximum length, so it is
            // selected again only if it arrived whole.
            if (m_pEdit->text().mid(nStart, strNew.size()) == strNew)
                m_pEdit->setSelection(nStart, static_cast<int>(strNew.size()));
        }
    }
    else if (m_pText && m_pText->textCursor().hasSelection())
    {
        QTextCursor cursor = m_pText->textCursor();
        const int nStart = cursor.selectionStart();
        const QString strOld = cursor.selectedText();
        const QString strNew = fnRecoloured(strOld);
        if (strNew != strOld)
        {
            cursor.insertText(strNew);
            cursor.setPosition(nStart);
            // Measured by the new text, whose length can differ from the old as marks come or go.
            cursor.setPosition(nStart + static_cast<int>(strNew.size()), QTextCursor::KeepAnchor);
            // textCursor() gave a copy; the box's own cursor moves only when it is set.
            m_pText->setTextCursor(cursor);
        }
    }
    QStatusTipEvent tip(m_bOn ? QStringLiteral("Coloured text: what you type is drawn in the game's second colour "
                                               "(Ctrl+T to stop).")
                              : QStringLiteral("Coloured text off: what you type is drawn plain."));
    // A status tip event passes up the parents, so the window around the box can show it in its
    // status bar.
    QApplication::sendEvent(m_pBox, &tip);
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
    // Keeps the menu entry from competing for the key, which the event filter handles; the
    // shortcut is there to be shown.
    pAction->setShortcutContext(Qt::WidgetShortcut);
    pAction->setStatusTip(QStringLiteral("Type the game's coloured characters (the high bit of each byte set); "
                                         "with a selection, colour it or make it plain"));
    connect(pAction, &QAction::triggered, this, &CColouredTyping::Toggle);
}

// A line edit has no highlighter. Its colours are set by an input method event that carries
// formats but no text, so neither the content nor the undo history changes.
void CColouredTyping::Recolour()
{
    if (!m_pEdit)
    {
        if (auto* pHighlighter = m_pText->document()->findChild<QSyntaxHighlighter*>())
            pHighlighter->rehighlight();
        return;
    }
    const QString strBox = m_pEdit->text();
    const QColor color = CQuakeText::SecondColour(m_pEdit->palette().color(m_pEdit->backgroundRole()));
    QTextCharFormat format;
    format.setForeground(color);
    const int nCursor = m_pEdit->cursorPosition();
    QList<QInputMethodEvent::Attribute> aAttributes;
    for (const auto& [nStart, nLength] : CQuakeText::SecondRanges(strBox))
        aAttributes.append(
            QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, nStart - nCursor, nLength, format));
    // When the last coloured character goes, m_bColoured is still set, so one event with an empty
    // list is sent to clear the old formats.
    if (aAttributes.isEmpty() && !m_bColoured)
        return;
    m_bColoured = !aAttributes.isEmpty();
    QInputMethodEvent event(QString(), aAttributes);
    QApplication::sendEvent(m_pEdit, &event);
}

// Gives the box form to special characters that came in without a mark, as through the box's own
// paste or the key passed on by OnKeyPress. Its own edits queue another run, which finds the marks
// in place and changes nothing.
void CColouredTyping::Normalise()
{
    // Each character alone, so that the caret after it stays after it.
    QTextDocument* pDoc = m_pText->document();
    for (QTextBlock block = pDoc->begin(); block.isValid(); block = block.next())
    {
        const QString strText = block.text();
        // Backwards, so that an inserted mark does not shift the positions still to be visited.
        for (qsizetype i = strText.size() - 1; i >= 0; --i)
        {
            const QChar ch = strText.at(i);
            if (CQuakeText::IsPlain(ch) || CQuakeText::IsMark(ch) ||
                (i + 1 < strText.size() && CQuakeText::IsMark(strText.at(i + 1))))
                continue;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + static_cast<int>(i));
            cursor.setPosition(block.position() + static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
            // Joins the edit that brought the character, so one undo takes back both.
            cursor.joinPreviousEditBlock();
            cursor.insertText(CQuakeText::ToBox(QString(ch)));
            cursor.endEditBlock();
        }
    }
}

// Returns true when the key is dealt with here and the box must not see it.
bool CColouredTyping::OnKeyPress(QKeyEvent* pEvent)
{
    if (IsShortcut(pEvent))
    {
        Toggle();
        return true;
    }
    // Comes before the read-only test because copying from a read-only box is allowed; Cut makes
    // that test itself.
    if (pEvent->matches(QKeySequence::Copy) || pEvent->matches(QKeySequence::Cut))
    {
        if (pEvent->matches(QKeySequence::Copy))
            Copy();
        else
            Cut();
        return true;
    }
    // While m_bPassing is set, the key is the one re-sent at the end of this method. It has to
    // reach the box, or it would be caught and sent again without end.
    if (m_bPassing || IsReadOnly())
        return false;
    // A coloured character is one for the cursor, and one for Backspace.
    if (pEvent->key() == Qt::Key_Backspace && pEvent->modifiers() == Qt::NoModifier)
    {
        if (m_pEdit && !m_pEdit->hasSelectedText())
        {
            const int nCursor = m_pEdit->cursorPosition();
            if (nCursor > 0 && CQuakeText::IsMark(m_pEdit->text().at(nCursor - 1)))
            {
                // One cursor step back takes in the character with its mark, so both go. The box's
                // own Backspace would remove the mark and leave the character.
                m_pEdit->cursorBackward(true);
                m_pEdit->del();
                return true;
            }
        }
        else if (m_pText && !m_pText->textCursor().hasSelection())
        {
            QTextCursor cursor = m_pText->textCursor();
            // No test for the start of the text is needed: characterAt gives a null character for
            // position -1.
            if (CQuakeText::IsMark(m_pText->document()->characterAt(cursor.position() - 1)))
            {
                cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                return true;
            }
        }
        return false;
    }
    // A multi-line box keeps its own paste, and Normalise adds the marks afterwards.
    if (m_pEdit && pEvent->matches(QKeySequence::Paste))
    {
        Paste();
        return true;
    }
    QString strBytes = TypedBytes(pEvent);
    if (strBytes.isEmpty())
        return false;
    if (m_bOn)
        strBytes = CQuakeText::WithHighBit(strBytes, true);
    // Ordinary characters are left to the box's normal typing.
    if (!CQuakeText::HasSpecial(strBytes))
        return false;
    if (m_pEdit)
    {
        m_pEdit->insert(CQuakeText::ToBox(strBytes));
        return true;
    }
    // The box's own rules (capitals, refusals) see the Latin-1 characters;
    // what it inserts then takes the box form.
    QKeyEvent key(QEvent::KeyPress, pEvent->key(), pEvent->modifiers(), strBytes, pEvent->isAutoRepeat());
    // sendEvent returns after the box has handled the key, so the flag covers just this one event.
    m_bPassing = true;
    QApplication::sendEvent(m_pText, &key);
    m_bPassing = false;
    return true;
}

// For line edits alone: m_pEdit is used without a test, and both callers see to that.
void CColouredTyping::Paste()
{
    // Latin-1 text from elsewhere shows its coloured characters at once.
    const std::optional<QString> strBytes = ClipboardLatin1();
    // Inserting an empty string would delete the selection, so nothing is done then.
    if (strBytes && !strBytes->isEmpty())
        m_pEdit->insert(CQuakeText::ToBox(*strBytes));
}

QString CColouredTyping::SelectedBytes() const
{
    if (m_pEdit)
        return CQuakeText::FromBox(m_pEdit->selectedText());
    // A text cursor gives line breaks as U+2029, hence the separate conversion for multi-line
    // text.
    return CQuakeText::FromLinesBox(m_pText->textCursor().selectedText());
}

void CColouredTyping::OnSelectionClipboard()
{
    // Every box hears of it: the one whose selection it is, with the marks,
    // gives the bytes instead.
    QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pData = pClipboard->mimeData(QClipboard::Selection);
    // The bytes format marks a selection already converted. It also ends the loop, since the
    // SetClipboardBytes below raises this same signal again.
    if (!pData || pData->hasFormat(ClipboardBytesType()) || !pClipboard->ownsSelection() || !CanCopy())
        return;
    // A multi-line selection is taken as plain text, with ordinary line breaks, to compare with
    // what the box put on the clipboard.
    const QString strOwn = m_pEdit ? m_pEdit->selectedText() : m_pText->textCursor().selection().toPlainText();
    if (pData->text() == strOwn)
        SetClipboardBytes(SelectedBytes(), QClipboard::Selection);
}

void CColouredTyping::OnChildAdded(QObject* pChild)
{
    // A drag of the selection is made with the box's own text, marks and
    // all, and then runs an event loop of its own: at its start it takes
    // the bytes instead, before any program asks for them.
    QTimer::singleShot(0, this, [this, pObject = QPointer<QObject>(pChild)] {
        // Waits for the timer because a child is announced from its base constructor, before it is
        // a QDrag that a cast could recognise. The guarded pointer is null if the child has gone
        // by then.
        auto* pDrag = qobject_cast<QDrag*>(pObject.data());
        if (pDrag && pDrag->mimeData() && !pDrag->mimeData()->hasFormat(ClipboardBytesType()) && CanCopy())
            SetBytesData(pDrag->mimeData(), SelectedBytes());
    });
}

// Replaces a drop on a line edit by an equal one whose text is in box form. Multi-line boxes take
// the drop themselves and Normalise marks the result.
bool CColouredTyping::OnDrop(QDropEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    if (m_bDropping || !m_pEdit || !pData || !(pData->hasFormat(ClipboardBytesType()) || pData->hasText()))
        return false;
    QMimeData boxData;
    // The bytes are preferred; plain text may carry marks, which FromBox removes before ToBox sets
    // them anew.
    boxData.setText(CQuakeText::ToBox(pData->hasFormat(ClipboardBytesType())
                                          ? QString::fromLatin1(pData->data(ClipboardBytesType()))
                                          : CQuakeText::FromBox(pData->text())));
    QDropEvent drop(pEvent->position(), pEvent->possibleActions(), &boxData, pEvent->buttons(), pEvent->modifiers());
    drop.setDropAction(pEvent->dropAction());
    // The new event passes through this filter too; the flag lets it go on to the box.
    m_bDropping = true;
    QCoreApplication::sendEvent(m_pEdit, &drop);
    m_bDropping = false;
    // The drag's source learns the outcome from the original event, such as whether a move took
    // place, so the result is copied back.
    pEvent->setDropAction(drop.dropAction());
    pEvent->setAccepted(drop.isAccepted());
    return true;
}

// Does the middle-button paste of the primary selection for a line edit. Where the platform has no
// such selection, the event is left to the box.
bool CColouredTyping::OnMiddleRelease(QMouseEvent* pEvent)
{
    if (!m_pEdit || pEvent->button() != Qt::MiddleButton || m_pEdit->isReadOnly() ||
        !QGuiApplication::clipboard()->supportsSelection())
        return false;
    const std::optional<QString> strBytes = ClipboardLatin1(QClipboard::Selection);
    // Otherwise insert would replace the selected text. The clipboard is read before this, while
    // the selection still stands.
    m_pEdit->deselect();
    if (strBytes)
        m_pEdit->insert(CQuakeText::ToBox(*strBytes));
    pEvent->accept();
    return true;
}

bool CColouredTyping::CanCopy() const
{
    // A line edit that hides its text, as for passwords, must not give it away.
    if (m_pEdit)
        return m_pEdit->hasSelectedText() && m_pEdit->echoMode() == QLineEdit::Normal;
    return m_pText->textCursor().hasSelection();
}

// With nothing to copy, the clipboard keeps what it holds.
void CColouredTyping::Copy()
{
    if (CanCopy())
        SetClipboardBytes(SelectedBytes());
}

void CColouredTyping::Cut()
{
    if (!CanCopy() || IsReadOnly())
        return;
    Copy();
    if (m_pEdit)
        m_pEdit->del();
    else
    {
        QTextCursor cursor = m_pText->textCursor();
        cursor.removeSelectedText();
        m_pText->setTextCursor(cursor);
    }
}

void CColouredTyping::OnContextMenu(QContextMenuEvent* pEvent)
{
    // The caller owns the standard menu. exec() below blocks until it closes, so it lives long
    // enough.
    const std::unique_ptr<QMenu> pMenu(m_pEdit ? m_pEdit->createStandardContextMenu()
                                               : m_pText->createStandardContextMenu(pEvent->pos()));
    // The box's own Copy and Cut would hand other programs the marks, and
    // a line edit's own Paste would show Latin-1 until the box is loaded
    // again. The standard actions have no names: they are known by their words.
    struct SOwn
    {
        const char* m_szWords;
        void (CColouredTyping::*m_pfn)();
        bool m_bLineEditOnly;
    };
    // The contexts under which Qt translates these words, so the match also holds in a translated
    // interface.
    const char* const szContext = m_pEdit ? "QLineEdit" : "QWidgetTextControl";
    for (const SOwn& own : {SOwn{"&Copy", &CColouredTyping::Copy, false}, SOwn{"Cu&t", &CColouredTyping::Cut, false},
                            SOwn{"&Paste", &CColouredTyping::Paste, true}})
    {
        if (own.m_bLineEditOnly && !m_pEdit)
            continue;
        const QString strWords = QCoreApplication::translate(szContext, own.m_szWords);
        for (QAction* pAction : pMenu->actions())
        {
            // The key may follow the words after a tab, so only the part before it is compared. An
            // action that does not match keeps its own handler.
            if (pAction->text().section(QLatin1Char('\t'), 0, 0) != strWords)
                continue;
            // Without this the box's own handler would run as well as the one connected next.
            disconnect(pAction, &QAction::triggered, nullptr, nullptr);
            connect(pAction, &QAction::triggered, this, own.m_pfn);
        }
    }
    AddToMenu(pMenu.get());
    pMenu->exec(pEvent->globalPos());
}

// Returning true keeps the event from the box. For a multi-line box events arrive from both the
// box and its viewport, so the cases that act on the box's own events test pObject.
bool CColouredTyping::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject != m_pBox && !(m_pText && pObject == m_pText->viewport()))
        return false;
    switch (pEvent->type())
    {
    case QEvent::ShortcutOverride:
        if (IsShortcut(static_cast<QKeyEvent*>(pEvent)))
        {
            // Accepting the override makes Qt deliver the key to the box as a key press instead of
            // triggering a window shortcut on the same keys.
            pEvent->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return pObject == m_pBox && OnKeyPress(static_cast<QKeyEvent*>(pEvent));
    case QEvent::ContextMenu:
        OnContextMenu(static_cast<QContextMenuEvent*>(pEvent));
        return true;
    case QEvent::ChildAdded:
        OnChildAdded(static_cast<QChildEvent*>(pEvent)->child());
        return false;
    case QEvent::Drop:
        return pObject == m_pBox && OnDrop(static_cast<QDropEvent*>(pEvent));
    case QEvent::MouseButtonRelease:
        return pObject == m_pBox && OnMiddleRelease(static_cast<QMouseEvent*>(pEvent));
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // The second colour is derived from the background, so it has to be worked out again.
        if (pObject == m_pBox)
            Recolour();
        return false;
    default:
        return false;
    }
}
