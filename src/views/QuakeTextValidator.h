#pragma once

// Guards text the user types into names: a double quote would end the
// value in the file, and only characters that fit in one byte can be
// stored. Optionally folds letters to lower case and refuses to let the
// text grow past a length limit (a longer text already there can still be
// shortened).

#include <QValidator>

class QLineEdit;

class CQuakeTextValidator : public QValidator
{
    Q_OBJECT

public:
    // nMaxLength 0: no limit.
    CQuakeTextValidator(QLineEdit* pEdit, int nMaxLength, bool bLowerCase, QObject* pParent = nullptr);

    State validate(QString& strInput, int& nPos) const override;

    static bool IsStorable(const QString& str);

private:
    qsizetype m_nLength = 0;
    int m_nMaxLength;
    bool m_bLowerCase;
};
