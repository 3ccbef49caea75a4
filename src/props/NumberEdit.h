// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>

// A page's number box: a single-line box for a decimal integer. Typing is
// limited to digits (and a leading minus sign in a signed box); loading
// may show any integer. A box that holds no integer, or one outside its
// range, is marked in place while the user types; the message that names
// the problem is shown only when the user tries to leave the page.
class CNumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* pParent = nullptr, bool bSigned = false);

    bool IsSigned() const { return m_bSigned; }
    void SetRange(int nMin, int nMax);
    void ClearRange();
    bool HasRange() const { return m_bRange; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }

    // Shows the value as "%d" would write it.
    void SetValue(int nValue);
    // Reads the box: false, with the validation message, when the text is
    // no integer or lies outside the range.
    bool GetValue(int& nValue, QString* pMessage = nullptr) const;
    bool IsValid() const;

    static const QString& NotIntegerText();
    static QString RangeText(int nMin, int nMax);

private:
    void UpdateMark();

    bool m_bSigned;
    bool m_bRange = false;
    int m_nMin = 0;
    int m_nMax = 0;
    bool m_bMarked = false;
};
