#include "views/QuakeTextValidator.h"

#include <QLineEdit>

CQuakeTextValidator::CQuakeTextValidator(QLineEdit* pEdit, int nMaxLength, bool bLowerCase, QObject* pParent)
    : QValidator(pParent), m_nMaxLength(nMaxLength), m_bLowerCase(bLowerCase)
{
    // The edit already holds the candidate text while it is validated, so
    // the length before the change is followed here.
    if (pEdit)
    {
        m_nLength = pEdit->text().size();
        connect(pEdit, &QLineEdit::textChanged, this, [this](const QString& str) { m_nLength = str.size(); });
    }
}

bool CQuakeTextValidator::IsStorable(const QString& str)
{
    for (const QChar c : str)
    {
        if (c == QLatin1Char('"') || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QValidator::State CQuakeTextValidator::validate(QString& strInput, int&) const
{
    if (!IsStorable(strInput))
        return Invalid;
    if (m_nMaxLength > 0 && strInput.size() > m_nMaxLength)
    {
        if (strInput.size() > m_nLength)
            return Invalid;
    }
    if (m_bLowerCase)
        strInput = strInput.toLower();
    return Acceptable;
}
