#include "views/QuakeTextValidator.h"

#include <QLineEdit>

CQuakeTextValidator::CQuakeTextValidator(QLineEdit* pEdit, int nMaxLength, bool bLowerCase, QObject* pParent)
    : QValidator(pParent), m_pEdit(pEdit), m_nMaxLength(nMaxLength), m_bLowerCase(bLowerCase)
{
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
        const qsizetype nOld = m_pEdit ? m_pEdit->text().size() : 0;
        if (strInput.size() > nOld)
            return Invalid;
    }
    if (m_bLowerCase)
        strInput = strInput.toLower();
    return Acceptable;
}
