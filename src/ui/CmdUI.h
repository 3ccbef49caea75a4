// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What a command's update step decides: enabled, checked and, for some
// commands, the menu text. A command no target updates stays disabled.
class CCmdUI
{
public:
    explicit CCmdUI(int nID) : m_nID(nID) {}

    int GetID() const { return m_nID; }

    void Enable(bool bEnable = true)
    {
        m_bEnabled = bEnable;
        m_bHandled = true;
    }
    void SetCheck(bool bCheck = true)
    {
        m_bChecked = bCheck;
        m_bHandled = true;
    }
    void SetText(const QString& strText)
    {
        m_strText = strText;
        m_bHandled = true;
    }

    bool IsHandled() const { return m_bHandled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsChecked() const { return m_bChecked; }
    const std::optional<QString>& GetText() const { return m_strText; }

private:
    int m_nID;
    bool m_bHandled = false;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    std::optional<QString> m_strText;
};
