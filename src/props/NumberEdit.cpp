// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/NumberEdit.h"

#include "ui/InputFilter.h"

#include <QPalette>

// The filter limits only what is typed, so a loaded text can still be no valid number; for that
// reason the mark is renewed on every textChanged. The call at the end is needed because a new box
// is empty without any signal having been sent, and an empty box counts as invalid and starts out
// marked.
CNumberEdit::CNumberEdit(QWidget* pParent, bool bSigned) : QLineEdit(pParent), m_bSigned(bSigned)
{
    CInputFilter::Install(this, bSigned ? CInputFilter::SignedDigits : CInputFilter::Digits);
    connect(this, &QLineEdit::textChanged, this, &CNumberEdit::UpdateMark);
    UpdateMark();
}

const QString& CNumberEdit::NotIntegerText()
{
    static const QString str = QStringLiteral("Please enter an integer.");
    return str;
}

QString CNumberEdit::RangeText(int nMin, int nMax)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(nMin).arg(nMax);
}

void CNumberEdit::SetRange(int nMin, int nMax)
{
    m_bRange = true;
    m_nMin = nMin;
    m_nMax = nMax;
    UpdateMark();
}

void CNumberEdit::ClearRange()
{
    m_bRange = false;
    UpdateMark();
}

void CNumberEdit::SetValue(int nValue)
{
    CInputFilter::SetText(this, QString::number(nValue));
}

// nValue is written only on success, so a caller's variable keeps its old value after a failure. A
// number too large for an int fails in toInt and gets the "not an integer" message, even when a
// range is set.
bool CNumberEdit::GetValue(int& nValue, QString* pMessage) const
{
    bool bOk = false;
    const int n = text().trimmed().toInt(&bOk, 10);
    if (!bOk)
    {
        if (pMessage)
            *pMessage = NotIntegerText();
        return false;
    }
    if (m_bRange && (n < m_nMin || n > m_nMax))
    {
        if (pMessage)
            *pMessage = RangeText(m_nMin, m_nMax);
        return false;
    }
    nValue = n;
    return true;
}

bool CNumberEdit::IsValid() const
{
    int n = 0;
    return GetValue(n);
}

void CNumberEdit::UpdateMark()
{
    QString strMessage;
    int n = 0;
    const bool bValid = GetValue(n, &strMessage);
    // A tinted box and a tool tip instead of a message at every keystroke.
    setToolTip(bValid ? QString() : strMessage);
    // The tool tip is set before this return because the message can change, from no integer to
    // out of range, while the box stays marked. The palette is touched only when validity flips.
    if (bValid == !m_bMarked)
        return;
    m_bMarked = !bValid;
    setProperty("invalid", m_bMarked);
    if (m_bMarked)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, QColor(255, 214, 214));
        setPalette(pal);
    }
    else
    {
        // A default palette sets no colours of its own, so the box goes back to the inherited
        // ones.
        setPalette(QPalette());
    }
}
