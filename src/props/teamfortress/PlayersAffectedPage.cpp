// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/PlayersAffectedPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

// Builds the page that chooses which players get the effects: by their relation to the activating
// player, by team, or by distance from the goal. The yes-or-no choices are bits of the one field
// goal_effects, while the teams and the radius have a field each, guarded by a check box. Bindings
// are made in store order and the layout follows separately. ApplyEnableRules then disables what
// does not apply to a timer or whose check box is off.
CPlayersAffectedPage::CPlayersAffectedPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Players Affected"), pParent)
{
    static const char* const kWho[][2] = {
        {"The AP", "The player who activated it gets the effects."},
        {"Everyone but the AP", "Every player except the one who activated it gets the effects."},
        {"Everyone on the AP's team", "Every player on the activating player's team gets the effects."},
        {"Everyone NOT on the AP's team", "Every player not on the activating player's team gets the effects."},
    };
    for (int i = 0; i < 4; ++i)
        m_apWho[i] = Check(QLatin1String(kWho[i][0]), QLatin1String(kWho[i][1]));
    m_pOn = Check(QStringLiteral("Everyone on"), QStringLiteral("Every player of the team chosen gets the effects, "
                                                                "whoever activated it."));
    m_pOnTeam = ListBox(TeamList(), m_pOn->whatsThis());
    m_pNotOn = Check(QStringLiteral("Everyone NOT on"),
                     QStringLiteral("Every player not on the team chosen gets the effects."));
    m_pNotOnTeam = ListBox(TeamList(), m_pNotOn->whatsThis());
    m_pRadius = Check(QStringLiteral("Players within radius:"),
                      QStringLiteral("Only players within this distance of the goal (in map units) get the "
                                     "effects; 0 with the box checked reaches nobody beyond the goal itself."));
    m_pRadiusEdit = NumberBox(m_pRadius->whatsThis());
    QCheckBox* pWalls = Check(QStringLiteral("Affected through walls"),
                              QStringLiteral("Players within the radius get the effects even behind walls. "
                                             "Unchecked, only those the goal can see do."));
    QCheckBox* pEnvironment = Check(QStringLiteral("Same environment as Goal"),
                                    QStringLiteral("Only players in the same medium as the goal (both in water, "
                                                   "or both in air) get the effects."));

    // The table, in store order.
    CFieldBinding& effects = Flags("goal_effects");
    // The rows on screen and the bits are in different orders. Row 1, "Everyone but the AP", is
    // bit 3; row 2, the AP's team, is bit 1; row 3, those not on it, is bit 2. Changing the order
    // of kWho means changing this mapping too.
    for (int i : {0, 3, 1, 2})
        Bit(m_apWho[i], effects, i == 0 ? 0 : i == 1 ? 3 : i == 2 ? 1 : 2);
    // The stored bit has the opposite sense of the label: it is set while the box is unchecked,
    // when only players the goal can see are reached.
    Bit(pWalls, effects, 4).Inverted();
    Bit(pEnvironment, effects, 5);
    // The two team choices live in fields whose names speak of ammunition, so the keys must not be
    // "corrected" to match the labels.
    GuardedList(m_pOn, m_pOnTeam, "maxammo_shells", 1, 1);
    GuardedList(m_pNotOn, m_pNotOnTeam, "maxammo_nails", 1, 1);
    // A radius of 0 with the box checked is a real setting, distinct from no radius at all, so
    // zero has to be accepted here.
    Guarded(m_pRadius, m_pRadiusEdit, "t_length").ZeroAllowed();
    StoreHere(effects);

    auto* pPage = Grid(this);
    QGroupBox* pFirst = Group(QString());
    QGridLayout* pFirstGrid = Grid(pFirst);
    for (int i = 0; i < 4; ++i)
        pFirstGrid->addWidget(m_apWho[i], i, 0);
    // Spans two rows, so that the team frame and the radius frame can stand one above the other
    // beside it.
    pPage->addWidget(pFirst, 0, 0, 2, 1);
    QGroupBox* pSecond = Group(QString());
    QGridLayout* pSecondGrid = Grid(pSecond);
    pSecondGrid->addWidget(m_pOn, 0, 0);
    pSecondGrid->addWidget(m_pOnTeam, 0, 1);
    pSecondGrid->addWidget(m_pNotOn, 1, 0);
    pSecondGrid->addWidget(m_pNotOnTeam, 1, 1);
    pPage->addWidget(pSecond, 0, 1);
    QGroupBox* pThird = Group(QString());
    QGridLayout* pThirdGrid = Grid(pThird);
    pThirdGrid->addWidget(m_pRadius, 0, 0);
    pThirdGrid->addWidget(m_pRadiusEdit, 0, 1);
    pPage->addWidget(pThird, 1, 1);
    QGroupBox* pFlags = Group(QStringLiteral("Effects Flags:"));
    QGridLayout* pFlagGrid = Grid(pFlags);
    pFlagGrid->addWidget(pWalls, 0, 0);
    pFlagGrid->addWidget(pEnvironment, 0, 1);
    pPage->addWidget(pFlags, 2, 0, 1, 2);
    pPage->setRowStretch(3, 1);
}

void CPlayersAffectedPage::ApplyEnableRules()
{
    // A timer goal has no activating player.
    for (QCheckBox* p : m_apWho)
        p->setEnabled(!IsTimer());
    // Teams and radius do not depend on an activating player, so these follow their own check
    // boxes for timers as well.
    m_pOnTeam->setEnabled(m_pOn->isChecked());
    m_pNotOnTeam->setEnabled(m_pNotOn->isChecked());
    m_pRadiusEdit->setEnabled(m_pRadius->isChecked());
}
