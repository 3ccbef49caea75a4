// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/MenuEdit.h"

#include "ui/ColouredTyping.h"
#include "ui/InputFilter.h"
#include "ui/QuakeText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QTextOption>

// A centred, unwrapped text box that filters what is typed or pasted into it. The key handler and
// the paste handler both ask Accept before inserting, and a refusal leaves the text as it was.
// Only typed text is turned into capitals; pasted text keeps its case.
CMenuEdit::CMenuEdit(QWidget* pParent) : QPlainTextEdit(pParent)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    CColouredTyping::Attach(this);
}

bool CMenuEdit::Accept(const QString& strBox)
{
    // Coloured characters count as the bytes they stand for.
    const QString strText = CQuakeText::FromBox(strBox);
    QString strWhy;
    if (strText.contains(QLatin1Char('"')))
        strWhy = CInputFilter::QuoteRefusedText();
    else
    {
        // One character above 0xFF refuses the whole text; nothing is dropped or replaced.
        for (QChar ch : strText)
        {
            if (ch.unicode() > 0xFF)
                strWhy = CInputFilter::UnstorableRefusedText();
        }
    }
    if (strWhy.isEmpty())
        return true;
    QStatusTipEvent event(strWhy);
    QApplication::sendEvent(this, &event);
    return false;
}

void CMenuEdit::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strText = pEvent->text();
    // Arrow keys carry no text, and Return and Backspace carry a control character, so they pass
    // by the filter to the base class.
    if (!strText.isEmpty() && strText.at(0).isPrint())
    {
        if (!Accept(strText))
            return;
        if (strText != strText.toUpper())
        {
            insertPlainText(strText.toUpper());
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(pEvent);
}

void CMenuEdit::insertFromMimeData(const QMimeData* pSource)
{
    if (pSource->hasText() && Accept(pSource->text()))
        insertPlainText(pSource->text());
}
