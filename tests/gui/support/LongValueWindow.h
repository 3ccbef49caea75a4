// SPDX-License-Identifier: GPL-3.0-or-later
// The window a value too long for its box opens in is modal: what a test
// does in it is set up before the box opens it.
#pragma once

#include "ui/LongValueDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace tavik_test
{
// Once the window is open, fnUse works in it (and accepts or rejects it);
// bOpened says whether it opened.
inline void WhenLongValueWindowOpens(std::function<void(CLongValueDlg&)> fnUse, bool* pbOpened = nullptr)
{
    QTimer::singleShot(0, [fnUse = std::move(fnUse), pbOpened] {
        auto* pDlg = qobject_cast<CLongValueDlg*>(QApplication::activeModalWidget());
        if (pbOpened)
            *pbOpened = pDlg != nullptr;
        if (pDlg)
            fnUse(*pDlg);
    });
}

// Appends text at the end of the window's value and presses OK.
inline void AppendInLongValueWindow(const QString& strText, bool* pbOpened = nullptr)
{
    WhenLongValueWindowOpens(
        [strText](CLongValueDlg& dlg) {
            dlg.GetEditor()->moveCursor(QTextCursor::End);
            dlg.GetEditor()->insertPlainText(strText);
            dlg.accept();
        },
        pbOpened);
}
} // namespace tavik_test
