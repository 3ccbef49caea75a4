/*
 * Vets edits of a line edit by counting quotes, line breaks and characters above 0xFF in the
 * proposed text and in the last text the box reported. A rise in a refused count makes validate
 * return Invalid and record the reason; Qt then emits inputRejected, and OnRejected turns that
 * reason into a message.
 */
#include "fieldgrid/FieldTextFilter.h"

#include <QLineEdit>

namespace
{
struct SCounts
{
    qsizetype nQuotes = 0;
    qsizetype nBreaks = 0;
    qsizetype nForeign = 0;
};

SCounts Count(const QString& str)
{
    SCounts counts;
    for (const QChar ch : str)
    {
        const char16_t c = ch.unicode();
        if (c == u'"')
            ++counts.nQuotes;
        else if (c == u'\n' || c == u'\r')
            ++counts.nBreaks;
        else if (c > 0xFF)
            ++counts.nForeign;
    }
    return counts;
}
} // namespace

CFieldTextFilter::CFieldTextFilter(QLineEdit* pEdit, bool bRefuseQuotes)
    : QValidator(pEdit), m_bRefuseQuotes(bRefuseQuotes), m_strLast(pEdit->text())
{
    // Qt validates an edit before it emits textChanged, so during validate m_strLast still holds
    // the old text.
    connect(pEdit, &QLineEdit::textChanged, this, [this](const QString& str) { m_strLast = str; });
    connect(pEdit, &QLineEdit::inputRejected, this, &CFieldTextFilter::OnRejected);
}

QValidator::State CFieldTextFilter::validate(QString& strInput, int&) const
{
    const SCounts now = Count(strInput);
    const SCounts before = Count(m_strLast);
    // Totals are compared, not positions: with quotes refused, turning a"b into "ab passes at 1
    // against 1, while a"b" fails at 2 against 1. Only the first matching reason is kept.
    if (m_bRefuseQuotes && now.nQuotes > before.nQuotes)
        m_eReason = EReason::Quote;
    else if (now.nBreaks > before.nBreaks)
        m_eReason = EReason::LineBreak;
    else if (now.nForeign > before.nForeign)
        m_eReason = EReason::Character;
    else
    {
        m_eReason = EReason::None;
        return Acceptable;
    }
    return Invalid;
}

const QString& CFieldTextFilter::QuoteRefusedText()
{
    static const QString str =
        QStringLiteral("A double quote (\") cannot be used here: map files have no way to store one.");
    return str;
}

const QString& CFieldTextFilter::LineBreakRefusedText()
{
    static const QString str = QStringLiteral("A field cannot hold a line break.");
    return str;
}

const QString& CFieldTextFilter::CharacterRefusedText()
{
    static const QString str = QStringLiteral("Only Latin-1 characters can be stored in a map file.");
    return str;
}

void CFieldTextFilter::OnRejected()
{
    switch (m_eReason)
    {
    case EReason::Quote:
        emit refused(QuoteRefusedText());
        break;
    case EReason::LineBreak:
        emit refused(LineBreakRefusedText());
        break;
    case EReason::Character:
        emit refused(CharacterRefusedText());
        break;
    // Qt also emits inputRejected without the validator's refusal, for instance at the maximum
    // length.
    case EReason::None:
        break;
    }
}
