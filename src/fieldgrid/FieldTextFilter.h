#pragma once

// What typing or pasting may add to a cell of the field grid. Only what a
// change adds is judged, so a text loaded from a file keeps whatever it
// holds while the user edits around it.
//
// - A double quote is refused in keys and values: the map format has no
//   escape for it, and a quoted key or value reads back as other fields.
//   Comments follow the value after "//" up to the end of the line and
//   read back whole, so they may hold one.
// - A line break is refused everywhere: files are read line by line.
// - A character outside Latin-1 is refused everywhere: text is stored as
//   8-bit characters and could not be written.

#include <QString>
#include <QValidator>

class QLineEdit;

class CFieldTextFilter : public QValidator
{
    Q_OBJECT

public:
    // Judges changes of pEdit's text against the text it had before each
    // change; the box owns the filter.
    CFieldTextFilter(QLineEdit* pEdit, bool bRefuseQuotes);

    State validate(QString& strInput, int& nPos) const override;

    static const QString& QuoteRefusedText();
    static const QString& LineBreakRefusedText();
    static const QString& CharacterRefusedText();

signals:
    // A change was refused; the text says why.
    void refused(const QString& strText);

private:
    enum class EReason
    {
        None,
        Quote,
        LineBreak,
        Character,
    };

    void OnRejected();

    bool m_bRefuseQuotes;
    QString m_strLast; // the box's text before the change being judged
    mutable EReason m_eReason = EReason::None;
};
