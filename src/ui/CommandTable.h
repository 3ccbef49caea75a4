// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>

#include <vector>

// What the program shows for one command: the menu text (with its
// mnemonic and, after a tab, the keys as the menu shows them), the keys
// that deliver it, the status-bar prompt and tool tip, and its image.
struct CCommandInfo
{
    int m_nID = 0;
    const char* m_pszText = "";
    std::vector<QKeySequence> m_aKeys;
    // "prompt\ntool tip"; a command without a tool tip has no "\n".
    const char* m_pszPrompt = "";
    // freedesktop icon name tried first, and the program's own image
    // (resources/icons/toolbar/<name>.png); either may be null.
    const char* m_pszThemeIcon = nullptr;
    const char* m_pszOwnIcon = nullptr;
    bool m_bCheckable = false;

    QString GetStatusTip() const;
    QString GetToolTip() const;
};

// The one table the main frame builds its actions from.
class CCommandTable
{
public:
    static const std::vector<CCommandInfo>& GetAll();
    // Null for an identifier the table does not hold.
    static const CCommandInfo* Find(int nID);
};
