// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LongValueDlg.h"

#include "ui/ColouredTyping.h"
#include "ui/InputFilter.h"
#include "ui/LongValue.h"
#include "ui/QuakeText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

// Shows one value in a wrapped editor and, unless it is too long, lets it be changed. The
// constructor settles once whether editing is possible, and the buttons, the message and accept()
// follow from that. Text enters the editor through CQuakeText::ToBox and leaves through
// GetValue(), so checks and callers work on bytes, not on pictures and marks. Each edit refreshes
// the length. OK ends in accept(), which closes the window only when the value can be stored; the
// caller then reads GetValue().
CLongValueDlg::CLongValueDlg(const QString& strTitle, const QString& strValue, bool bMultiLine, QWidget* pParent,
                             qsizetype nWholeLength)
    : QDialog(pParent), m_bMultiLine(bMultiLine),
      m_bEditable(nWholeLength < 0 && strValue.size() <= CLongValue::kMaxEditable)
{
    setObjectName(QStringLiteral("longValueDlg"));
    setWindowTitle(strTitle);
    auto* pLayout = new QVBoxLayout(this);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("longValueEdit"));
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    // Shown and typed as the value's boxes do: coloured characters as the game draws them.
    CColouredTyping::Attach(m_pEdit);
    m_pLength = new QLabel(this);
    m_pLength->setObjectName(QStringLiteral("longValueLength"));
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("longValueMessage"));
    m_pMessage->setWordWrap(true);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(m_pEdit, 1);
    pLayout->addWidget(m_pLength);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (m_bEditable)
    {
        m_pEdit->setPlainText(CQuakeText::ToBox(strValue));
        // Connected after the first fill, so the length has to be shown once by hand.
        connect(m_pEdit, &QPlainTextEdit::textChanged, this, &CLongValueDlg::ShowLength);
        ShowLength();
    }
    else
    {
        // Laying out the whole of it would take more memory than the map.
        m_pEdit->setPlainText(CQuakeText::ToBox(nWholeLength < 0 ? CLongValue::Shown(strValue) : strValue));
        m_pEdit->setReadOnly(true);
        m_pLength->setText(QStringLiteral("%1 characters").arg(nWholeLength < 0 ? strValue.size() : nWholeLength));
        m_pMessage->setText(QStringLiteral("This value is too long to edit here; it is kept as it is."));
        pButtons->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
    resize(640, 400);
}

// In a read-only window this is the shown beginning with its length note, not the value, so check
// IsEditable() before using it.
QString CLongValueDlg::GetValue() const
{
    // The plain text would turn no-break spaces (byte 0xA0) into spaces.
    return CQuakeText::FromLinesBox(m_pEdit->document()->toRawText());
}

void CLongValueDlg::ShowLength()
{
    // A coloured character is one, whatever marks spell it.
    const QString strBox = m_pEdit->document()->toRawText();
    const auto nMarks = std::count_if(strBox.begin(), strBox.end(), [](QChar c) { return CQuakeText::IsMark(c); });
    // The document counts a closing paragraph separator, hence the 1. A lone byte 0xC1 is a
    // picture and three marks: 5 - 1 - 3 gives 1.
    m_pLength->setText(QStringLiteral("%1 characters").arg(m_pEdit->document()->characterCount() - 1 - nMarks));
}

void CLongValueDlg::accept()
{
    // The OK button is disabled in this case, but accept() is public and can be called without it.
    if (!m_bEditable)
        return;
    const QString strValue = GetValue();
    QString strRefusal;
    // Marks are already turned back into bytes here, so coloured characters pass the Latin-1 test
    // below, while a picture pasted without its marks, such as a bullet, is refused.
    if (strValue.contains(QLatin1Char('"')))
        strRefusal = CInputFilter::QuoteRefusedText();
    else if (!m_bMultiLine && (strValue.contains(QLatin1Char('\n')) || strValue.contains(QLatin1Char('\r'))))
        strRefusal = CInputFilter::LineBreakRefusedText();
    else if (std::any_of(strValue.begin(), strValue.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        strRefusal = CInputFilter::UnstorableRefusedText();
    if (!strRefusal.isEmpty())
    {
        // Returning without QDialog::accept() keeps the window open with the text as typed, so it
        // can be corrected.
        m_pMessage->setText(strRefusal);
        return;
    }
    QDialog::accept();
}
