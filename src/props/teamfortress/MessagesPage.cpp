// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/MessagesPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
// Builds the page of messages printed when an entity activates. The first table drives the layout,
// one grid row per audience, and kStoreOrder drives the bindings, because the fields are stored in
// another order than they are shown. The constructor lays out the rows while collecting pairs of
// key and box, then looks up each stored key among those pairs. Widgets of rows that need an
// activating player are also gathered in m_apPlayerRows, which AdaptToSheetKind shows or hides.
struct CMessageRow
{
    const char* m_pszLabel;
    const char* m_pszPlain; // field of the plain text, or null
    const char* m_pszNamed; // field of the text after the player's name, or null
    const char* m_pszWho; // who reads it
    bool m_bPlayerRow; // not on timer goals
};

// A null key means that the row gets no box of that sort. Each key used here must also be in
// kStoreOrder, or its box is shown but never bound to a field.
const CMessageRow kRows[] = {
    {"Broadcast", "broadcast", "netname_broadcast", "every player", false},
    {"AP", "message", nullptr, "the player who activated it", true},
    {"AP's Team", "team_broadcast", "netname_team_broadcast", "the team of the player who activated it", true},
    {"Owner", "owners_team_broadcast", "netname_owners_team_broadcast", "the team that owns it", false},
    {"Everyone else", "non_team_broadcast", "netname_non_team_broadcast",
     "everyone not on the activating player's team", false},
    {"Kill", nullptr, "deathtype", "everyone, when it kills a player", false},
};

// Store order.
const char* const kStoreOrder[] = {"message",
                                   "team_broadcast",
                                   "netname_team_broadcast",
                                   "broadcast",
                                   "netname_broadcast",
                                   "deathtype",
                                   "non_team_broadcast",
                                   "netname_non_team_broadcast",
                                   "owners_team_broadcast",
                                   "netname_owners_team_broadcast"};
} // namespace

CMessagesPage::CMessagesPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Messages"), pParent)
{
    QGroupBox* pGroup = Group(QStringLiteral("Messages"));
    QGridLayout* pGrid = Grid(pGroup);
    std::vector<std::pair<const char*, QLineEdit*>> aBoxes;
    int nRow = 0;
    for (const CMessageRow& row : kRows)
    {
        const QString strLabel = QLatin1String(row.m_pszLabel);
        const QString strWho = QLatin1String(row.m_pszWho);
        // The label starts without a buddy because a row may have no plain box. "Kill" has none,
        // so its label stays that way.
        QLabel* pLabel = Label(strLabel, nullptr);
        pGrid->addWidget(pLabel, nRow, 0);
        if (row.m_bPlayerRow)
            m_apPlayerRows.push_back(pLabel);
        if (row.m_pszPlain)
        {
            QLineEdit* pEdit = TextBox(QStringLiteral("Printed in the middle of the screen of %1. A line "
                                                      "break is written \\n; one is added at the end.")
                                           .arg(strWho));
            pLabel->setBuddy(pEdit);
            pLabel->setWhatsThis(pEdit->whatsThis());
            pGrid->addWidget(pEdit, nRow, 1);
            aBoxes.emplace_back(row.m_pszPlain, pEdit);
            if (row.m_bPlayerRow)
                m_apPlayerRows.push_back(pEdit);
        }
        if (row.m_pszNamed)
        {
            QLineEdit* pEdit = TextBox(QStringLiteral("Printed to %1 after the name of the player who activated "
                                                      "it (\"Bob\" + \" took the flag\").")
                                           .arg(strWho));
            QLabel* pName = Label(QStringLiteral("[Player's Name]"), pEdit);
            // The label beside the box reads the same in every row, so the accessible name adds
            // the audience, as in "Broadcast [Player's Name]".
            pEdit->setAccessibleName(strLabel + QStringLiteral(" [Player's Name]"));
            pGrid->addWidget(pName, nRow, 2);
            pGrid->addWidget(pEdit, nRow, 3);
            aBoxes.emplace_back(row.m_pszNamed, pEdit);
            // Of the two player rows only "AP's Team" gets here, since "AP" has no named text. The
            // list ends up with six widgets: two from "AP" and four from "AP's Team".
            if (row.m_bPlayerRow)
                m_apPlayerRows.insert(m_apPlayerRows.end(), {pName, pEdit});
        }
        ++nRow;
    }
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(3, 1);
    auto* pPage = Grid(this);
    pPage->addWidget(pGroup, 0, 0);
    pPage->setRowStretch(1, 1);

    // The table, in store order; every message ends with a line break.
    for (const char* pszKey : kStoreOrder)
    {
        for (const auto& [pszBoxKey, pEdit] : aBoxes)
        {
            // Comparing through string_view compares the characters. Two plain pointers would
            // compare addresses, and equal literals in the two tables need not share one.
            if (std::string_view(pszBoxKey) == pszKey)
                Text(pEdit, pszKey, 256).Terminated();
        }
    }
}

// Works in both directions, so the rows come back if the page is adapted to another kind after a
// timer.
void CMessagesPage::AdaptToSheetKind()
{
    for (QWidget* p : m_apPlayerRows)
        p->setVisible(!IsTimer());
}
