// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InputFilter.h"

#include "ui/ColouredTyping.h"
#include "ui/QuakeText.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusTipEvent>

#include <limits>

// Limits what can be typed into a line edit by comparing each proposed text with the last one the
// box accepted. A change is refused only if it adds to what is not allowed, so text that already
// breaks a rule can still be edited. Install ties a filter to the box; validate then notes why it
// refuses a change, and the box's inputRejected signal leads to OnRejected, which turns that
// reason into a message or a beep. SetText lifts the checks while the program itself sets the
// text.
CInputFilter::CInputFilter(QLineEdit* pEdit, EChars eChars, int nMaxLength)
    : QValidator(pEdit), m_pEdit(pEdit), m_eChars(eChars), m_nMaxLength(nMaxLength), m_strLast(pEdit->text())
{
    setObjectName(QStringLiteral("CInputFilter"));
    // The validator sees the text after the change; what it is compared
    // with is the last text the box accepted.
    connect(pEdit, &QLineEdit::textChanged, this, [this](const QString& str) { m_strLast = str; });
    connect(pEdit, &QLineEdit::inputRejected, this, &CInputFilter::OnRejected);
}

// A second call for the same box replaces the filter: pointers to the old one become invalid, and
// options set on it are not carried over. The box is the new filter's parent and deletes it.
CInputFilter* CInputFilter::Install(QLineEdit* pEdit, EChars eChars, int nMaxLength)
{
    if (CInputFilter* pOld = Find(pEdit))
    {
        // Detached first, so that the box is not left using a validator that is being destroyed.
        pEdit->setValidator(nullptr);
        delete pOld;
    }
    // A line edit cuts even the text the program sets at 32767 characters;
    // the filter alone limits what is typed.
    pEdit->setMaxLength(std::numeric_limits<int>::max());
    auto* pFilter = new CInputFilter(pEdit, eChars, nMaxLength);
    pEdit->setValidator(pFilter);
    if (eChars == AnyText)
        CColouredTyping::Attach(pEdit);
    return pFilter;
}

// Null when the box has no validator or one of another class. The const_cast is needed because
// QLineEdit hands its validator out as const.
CInputFilter* CInputFilter::Find(QLineEdit* pEdit)
{
    return qobject_cast<CInputFilter*>(const_cast<QValidator*>(pEdit->validator()));
}

// While the flag is set, validate accepts the text as it stands, without even lowering its case.
// The textChanged signal still stores it as the text that later typing is compared with.
void CInputFilter::SetText(QLineEdit* pEdit, const QString& strText)
{
    CInputFilter* pFilter = Find(pEdit);
    if (pFilter)
        pFilter->m_bSetting = true;
    pEdit->setText(strText);
    if (pFilter)
        pFilter->m_bSetting = false;
}

const QString& CInputFilter::QuoteRefusedText()
{
    static const QString str =
        QStringLiteral("A double quote (\") cannot be used here: map files have no way to store one.");
    return str;
}

const QString& CInputFilter::LineBreakRefusedText()
{
    static const QString str =
        QStringLiteral("A line break cannot be used here: map files keep each field on one line.");
    return str;
}

const QString& CInputFilter::UnstorableRefusedText()
{
    static const QString str = QStringLiteral("Only characters of the Latin-1 set can be stored in a map file.");
    return str;
}

const QString& CInputFilter::DigitsOnlyText()
{
    static const QString str = QStringLiteral("Only digits can be typed here.");
    return str;
}

const QString& CInputFilter::SignedDigitsText()
{
    static const QString str = QStringLiteral("Only digits and a leading minus sign can be typed here.");
    return str;
}

const QString& CInputFilter::DuplicateKeyText()
{
    static const QString str = QStringLiteral("Another field already has this name: give the field a name of its own.");
    return str;
}

// Matches whole texts exactly. A new refusal message must be added to this list to be recognised.
bool CInputFilter::IsRefusalText(const QString& strText)
{
    for (const QString* pText : {&QuoteRefusedText(), &LineBreakRefusedText(), &UnstorableRefusedText(),
                                 &DigitsOnlyText(), &SignedDigitsText(), &DuplicateKeyText()})
    {
        if (*pText == strText)
            return true;
    }
    return false;
}

void CInputFilter::SendRefusal(QWidget* pWidget, const QString& strText)
{
    // sendEvent returns only after delivery, so the event can live on the stack. Qt passes a
    // status tip up through the parent widgets until one accepts it.
    QStatusTipEvent event(strText);
    QApplication::sendEvent(pWidget, &event);
}

// Counts the characters the box's kind does not allow. With SignedDigits, "-5-" gives 1, as a
// minus counts as foreign anywhere but at the start; with Digits it gives 2.
int CInputFilter::CountForeign(const QString& str) const
{
    int nForeign = 0;
    for (qsizetype i = 0; i < str.size(); ++i)
    {
        const QChar ch = str.at(i);
        switch (m_eChars)
        {
        case AnyText:
            break;
        case Digits:
            if (!(ch >= u'0' && ch <= u'9'))
                ++nForeign;
            break;
        case SignedDigits:
            if (!(ch >= u'0' && ch <= u'9') && !(i == 0 && ch == u'-'))
                ++nForeign;
            break;
        }
    }
    return nForeign;
}

// The first rule broken sets the reason, so a paste that adds both a quote and a line break is
// reported as a quote.
QValidator::State CInputFilter::validate(QString& strInput, int&) const
{
    m_eReason = EReason::None;
    if (m_bSetting)
        return Acceptable;
    // What counts is the bytes: a coloured character is one, whatever the
    // box holds to draw it.
    const QString strNew = CQuakeText::FromBox(strInput);
    const QString strLast = CQuakeText::FromBox(m_strLast);
    // Going from one quote to two is refused, while typing a letter beside an existing quote
    // leaves the count at one and passes.
    if (m_bRefuseQuotes && strNew.count(u'"') > strLast.count(u'"'))
    {
        m_eReason = EReason::Quote;
        return Invalid;
    }
    const auto fnCount = [](const QString& str, auto fnTest) {
        qsizetype n = 0;
        for (const QChar ch : str)
            n += fnTest(ch) ? 1 : 0;
        return n;
    };
    const auto fnBreak = [](QChar ch) { return ch == u'\n' || ch == u'\r'; };
    if (fnCount(strNew, fnBreak) > fnCount(strLast, fnBreak))
    {
        m_eReason = EReason::LineBreak;
        return Invalid;
    }
    const auto fnWide = [](QChar ch) { return ch.unicode() > 0xff; };
    if (fnCount(strNew, fnWide) > fnCount(strLast, fnWide))
    {
        m_eReason = EReason::Unstorable;
        return Invalid;
    }
    // Text the program set may hold anything; typing may only add what
    // the box allows.
    if (m_eChars != AnyText && CountForeign(strNew) > CountForeign(strLast))
    {
        m_eReason = EReason::Character;
        return Invalid;
    }
    // A negative maximum means no limit. With a maximum of 5 and 8 characters already there,
    // cutting to 7 is accepted and growing to 9 is refused.
    if (m_nMaxLength >= 0 && strNew.size() > m_nMaxLength && strNew.size() > strLast.size())
    {
        m_eReason = EReason::Length;
        return Invalid;
    }
    // Changes the caller's string in place, which is how the box comes to show the lowered text.
    if (m_bLowerCase)
        strInput = strInput.toLower();
    return Acceptable;
}

void CInputFilter::OnRejected()
{
    QString strText;
    switch (m_eReason)
    {
    case EReason::Quote:
        strText = QuoteRefusedText();
        break;
    case EReason::LineBreak:
        strText = LineBreakRefusedText();
        break;
    case EReason::Unstorable:
        strText = UnstorableRefusedText();
        break;
    case EReason::Character:
        strText = m_eChars == SignedDigits ? SignedDigitsText() : DigitsOnlyText();
        break;
    // These cases only beep: no message is sent and refused is not emitted.
    case EReason::None:
    case EReason::Length:
        QApplication::beep();
        return;
    }
    SendRefusal(m_pEdit, strText);
    emit refused(strText);
}

// Judges the text by itself, not against an earlier one as validate does. U+00FF passes, U+0100
// does not, and an empty string is storable.
bool CInputFilter::IsStorable(const QString& str)
{
    for (const QChar ch : str)
    {
        if (ch == u'"' || ch == u'\n' || ch == u'\r' || ch.unicode() > 0xFF)
            return false;
    }
    return true;
}
