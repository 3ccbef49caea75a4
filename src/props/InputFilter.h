#pragma once

// What the user may type into a single-line box of a page or the field
// grid. Text that is set by the program is never filtered: only what is
// typed or pasted is, and only by what it adds, so a value loaded from a
// file is shown and kept whole even where typing would not produce it.
//
// A double quote is always refused: the map format cannot write one, and
// a quote inside a key or value reads back as other fields. So are line
// breaks (files are read line by line) and characters outside Latin-1
// (text is stored 8 bits a character). A refused
// quote or character is explained on the status bar (a status-tip event
// sent to the box, which reaches the main window's status bar; property
// frames pass it on to the main window).

#include <QString>
#include <QValidator>

class QLineEdit;

class CInputFilter : public QValidator
{
    Q_OBJECT

public:
    enum EChars
    {
        AnyText,    // everything but the double quote
        Digits,     // 0-9
        SignedDigits, // 0-9 and one leading minus sign
    };

    // Installs a filter on the box (replacing any validator it had) and
    // returns it; the box owns it. nMaxLength < 0: no limit.
    static CInputFilter* Install(QLineEdit* pEdit, EChars eChars = AnyText, int nMaxLength = -1);

    // The filter installed on a box, if any.
    static CInputFilter* Find(QLineEdit* pEdit);
    // Sets a box's text as the program (loading), whatever it holds; use
    // this rather than setText on a filtered box.
    static void SetText(QLineEdit* pEdit, const QString& strText);

    // A box already holding more than the limit may shrink but not grow.
    void SetMaxLength(int nMaxLength) { m_nMaxLength = nMaxLength; }
    int GetMaxLength() const { return m_nMaxLength; }
    EChars GetChars() const { return m_eChars; }

    State validate(QString& strInput, int& nPos) const override;

    static const QString& QuoteRefusedText();
    static const QString& LineBreakRefusedText();
    static const QString& UnstorableRefusedText();
    static const QString& DigitsOnlyText();
    static const QString& SignedDigitsText();

private:
    CInputFilter(QLineEdit* pEdit, EChars eChars, int nMaxLength);
    void OnRejected();
    // Characters the box cannot be given by typing.
    int CountForeign(const QString& str) const;

    enum class EReason
    {
        None,
        Quote,
        LineBreak,
        Unstorable,
        Character,
        Length,
    };

    QLineEdit* m_pEdit;
    EChars m_eChars;
    int m_nMaxLength;
    QString m_strLast; // the box's text before the change being checked
    mutable EReason m_eReason = EReason::None;
    bool m_bSetting = false;
};
