// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

// The program's manual: HTML pages compiled into the program, shown in a
// window of their own beside the editor.
class CHelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CHelpWindow(QWidget* pParent = nullptr);

    // A page of the manual, by file name ("index.html", "options.html").
    void ShowPage(const QString& strPage);
    QTextBrowser* GetBrowser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};
