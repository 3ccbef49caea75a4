// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

// One command as the user sees it and what it does, in one place.
struct CCommand
{
    CCommand(const char* pszText, std::vector<QKeySequence> aKeys, const char* pszPrompt, const char* pszThemeIcon,
             const char* pszOwnIcon, std::function<void()> fnExecute, std::function<bool()> fnEnabled = {},
             std::function<bool()> fnChecked = {}, std::function<QString()> fnText = {},
             std::function<QString()> fnToolTip = {})
        : m_pszText(pszText), m_aKeys(std::move(aKeys)), m_pszPrompt(pszPrompt), m_pszThemeIcon(pszThemeIcon),
          m_pszOwnIcon(pszOwnIcon), m_fnExecute(std::move(fnExecute)), m_fnEnabled(std::move(fnEnabled)),
          m_fnChecked(std::move(fnChecked)), m_fnText(std::move(fnText)), m_fnToolTip(std::move(fnToolTip))
    {
    }

    // The menu text, with its mnemonic and, after a tab, the keys as the
    // menu shows them.
    const char* m_pszText = "";
    // The keys that deliver it (a menu text may name a key the window
    // system delivers instead, as Alt+F4).
    std::vector<QKeySequence> m_aKeys;
    // "prompt\ntool tip"; a command without a tool tip has no "\n".
    const char* m_pszPrompt = "";
    // freedesktop icon name tried first, and the program's own image
    // (resources/icons/toolbar/<name>.png); either may be null.
    const char* m_pszThemeIcon = nullptr;
    const char* m_pszOwnIcon = nullptr;
    std::function<void()> m_fnExecute;
    // None: always enabled.
    std::function<bool()> m_fnEnabled;
    // Given: the command is checkable and shows this check mark.
    std::function<bool()> m_fnChecked;
    // Given: the menu text follows the state.
    std::function<QString()> m_fnText;
    // Given: so does the tool tip.
    std::function<QString()> m_fnToolTip;
};

// The actions of a window, made from their commands. Each runs only while
// its command is enabled, whatever delivers it (menu, toolbar, key or a
// trigger() of its own); Refresh applies every command's state to its
// action and is called by whoever sees a state change.
class CActionTable : public QObject
{
    Q_OBJECT

public:
    explicit CActionTable(QWidget& window);
    ~CActionTable() override;

    // The action of the command, owned by the window and reached by its
    // keys wherever the focus is in it.
    QAction* Add(CCommand command);
    const std::vector<QAction*>& GetAll() const { return m_apActions; }

    void Refresh();

signals:
    // A command ran: states may have changed with it.
    void commandRan();

private:
    struct CEntry
    {
        QAction* m_pAction;
        CCommand m_command;
    };
    void Apply(const CEntry& entry);
    void Run(std::size_t nEntry);

    QWidget& m_window;
    std::vector<CEntry> m_aEntries;
    std::vector<QAction*> m_apActions;
};
