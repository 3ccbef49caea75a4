// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// A value too long for its box or cell, edited in a window of its own:
// the whole text, wrapped, with its length. A value of one line refuses
// line breaks, and no value takes a double quote (map files cannot store
// one). A value too long even for this window is shown in part and kept.
class CLongValueDlg : public QDialog
{
    Q_OBJECT

public:
    // nWholeLength: strValue is the beginning of a value that long, which
    // is only seen here.
    CLongValueDlg(const QString& strTitle, const QString& strValue, bool bMultiLine, QWidget* pParent = nullptr,
                  qsizetype nWholeLength = -1);

    // Whether the value can be changed here (it is not too long for it).
    bool IsEditable() const { return m_bEditable; }
    QString GetValue() const;
    QPlainTextEdit* GetEditor() const { return m_pEdit; }
    QLabel* GetMessage() const { return m_pMessage; }

    void accept() override;

private:
    void ShowLength();

    QPlainTextEdit* m_pEdit;
    QLabel* m_pLength;
    QLabel* m_pMessage;
    bool m_bMultiLine;
    bool m_bEditable;
};
