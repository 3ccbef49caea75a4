// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ActionTable.h"

#include "ui/Resources.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

CActionTable::CActionTable(QWidget& window) : QObject(&window), m_window(window) {}

CActionTable::~CActionTable() = default;

QAction* CActionTable::Add(CCommand command)
{
    auto* pAction = new QAction(&m_window);
    pAction->setText(QString::fromLatin1(command.m_pszText));
    if (!command.m_aKeys.empty())
        pAction->setShortcuts(QList<QKeySequence>(command.m_aKeys.begin(), command.m_aKeys.end()));
    pAction->setShortcutContext(Qt::WindowShortcut);
    const QString strPrompt = QString::fromLatin1(command.m_pszPrompt);
    const QString strStatusTip = strPrompt.section(QLatin1Char('\n'), 0, 0);
    pAction->setStatusTip(strStatusTip);
    pAction->setWhatsThis(strStatusTip);
    const qsizetype nBreak = strPrompt.indexOf(QLatin1Char('\n'));
    if (nBreak >= 0)
    {
        pAction->setToolTip(strPrompt.mid(nBreak + 1));
        pAction->setIconText(strPrompt.mid(nBreak + 1));
    }
    pAction->setIcon(CommandIcon(command.m_pszThemeIcon, command.m_pszOwnIcon));
    // Menus show the toolbar images beside the commands, whatever the
    // desktop's habit.
    if (!pAction->icon().isNull())
        pAction->setIconVisibleInMenu(true);
    pAction->setCheckable(static_cast<bool>(command.m_fnChecked));
    const std::size_t nEntry = m_aEntries.size();
    connect(pAction, &QAction::triggered, this, [this, nEntry] { Run(nEntry); });
    // Keys reach every command, also those on no menu or a hidden toolbar.
    m_window.addAction(pAction);
    m_aEntries.push_back({pAction, std::move(command)});
    m_apActions.push_back(pAction);
    // Disabled until the window's first Refresh, once all it asks exists.
    pAction->setEnabled(false);
    return pAction;
}

void CActionTable::Apply(const CEntry& entry)
{
    const CCommand& command = entry.m_command;
    QAction* pAction = entry.m_pAction;
    pAction->setEnabled(!command.m_fnEnabled || command.m_fnEnabled());
    if (command.m_fnChecked)
        pAction->setChecked(command.m_fnChecked());
    if (command.m_fnText)
    {
        const QString strText = command.m_fnText();
        if (pAction->text() != strText)
            pAction->setText(strText);
    }
    if (command.m_fnToolTip)
    {
        const QString strTip = command.m_fnToolTip();
        if (pAction->toolTip() != strTip)
            pAction->setToolTip(strTip);
    }
}

void CActionTable::Refresh()
{
    for (const CEntry& entry : m_aEntries)
        Apply(entry);
}

void CActionTable::Run(std::size_t nEntry)
{
    // A toggled action flips its own check mark first; the command's state
    // decides it.
    const CCommand& command = m_aEntries[nEntry].m_command;
    const QPointer<CActionTable> pSelf(this);
    if (!command.m_fnEnabled || command.m_fnEnabled())
        command.m_fnExecute();
    // Exit may have taken the window with it.
    if (!pSelf)
        return;
    Refresh();
    emit commandRan();
}
