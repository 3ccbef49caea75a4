// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

// What the user may type into a single-line box of the program: the cells
// of the field grid, the boxes of the property pages, the tree's label
// editor and the Add Entity dialog. Text that is set by the program is never
// filtered: only what is typed or pasted is, and only by what it adds, so a
// value loaded from a file is shown and kept whole even where typing would
// not produce it.
//
// A double quote is refused (except where a comment is typed): the map
// format cannot write one, and a quote inside a key or value reads back as
// other fields. So are line breaks (files are read line by line) and
// characters outside Latin-1 (text is stored 8 bits a character). A refused
// quote or character is explained on the status bar (a status-tip event
// sent to the box, which reaches the main window's status bar; property
// frames pass it on to the main window) and by the refused signal.
class CInputFilter : public QValidator
{
    Q_OBJECT

public:
    enum EChars
    {
        AnyText, // everything but the double quote
        Digits, // 0-9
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
    // A field comment may hold a double quote: it runs to the end of its
    // line after "//" and reads back whole. Keys, values and netnames not.
    void SetRefuseQuotes(bool bRefuse) { m_bRefuseQuotes = bRefuse; }
    // Typed letters become lower case (the Add Entity classname).
    void SetLowerCase(bool bLowerCase) { m_bLowerCase = bLowerCase; }
    int GetMaxLength() const { return m_nMaxLength; }
    EChars GetChars() const { return m_eChars; }

    State validate(QString& strInput, int& nPos) const override;
    // True when a text can be stored at all: no double quote, no line
    // break, nothing outside Latin-1.
    static bool IsStorable(const QString& str);

    static const QString& QuoteRefusedText();
    static const QString& LineBreakRefusedText();
    static const QString& UnstorableRefusedText();
    static const QString& DigitsOnlyText();
    static const QString& SignedDigitsText();
    // A grid key that another row already has.
    static const QString& DuplicateKeyText();
    // One of the texts above: a main window shows it for a moment only.
    static bool IsRefusalText(const QString& strText);
    // Sends a refusal to a widget as a status-tip event, which travels up
    // to the main window's status bar.
    static void SendRefusal(QWidget* pWidget, const QString& strText);

signals:
    // Typing or pasting was refused; the text says why. The same text also
    // goes to the box as a status-tip event, which reaches a main window's
    // status bar.
    void refused(const QString& strText);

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
    bool m_bRefuseQuotes = true;
    bool m_bLowerCase = false;
};
