// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/ItemEffectsPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

// Builds the page for what picking up a goal item does, and binds its widgets to the entity's
// fields. The widgets are created first because both the bindings and the grids need them; the
// bindings then follow the store order, while the grids follow the order on screen. The three
// chained activations share one table of texts and keys, walked by index in step with m_aChains.
// ApplyEnableRules makes the number boxes follow their check boxes.
CItemEffectsPage::CItemEffectsPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Effects"), pParent)
{
    m_pReturn = Check(QStringLiteral("Return Item if it isn't being carried"),
                      QStringLiteral("Picking this item up sends the goal item of this number back to its place, "
                                     "unless someone carries it."));
    m_pReturnNo = NumberBox(m_pReturn->whatsThis());
    QCheckBox* pApplyToAp = Check(QStringLiteral("Activated Goals apply their effects to AP"),
                                  QStringLiteral("The goals this item activates give their effects to the player "
                                                 "who picked it up."));
    struct CChainText
    {
        const char* m_pszCheck;
        const char* m_pszThen;
        const char* m_pszGroupKey;
        const char* m_pszGoalKey;
        const char* m_pszHelp;
    };
    // Row i describes m_aChains[i], so the rows, the array and the loop bounds must all stay at
    // three. The keys do not hint at their use here: the third row keeps its group in "speed" and
    // its goal in "attack_finished".
    static const CChainText kChains[] = {
        {"If all the Goals in Group", "are active, then activate Goal", "all_active", "last_impulse",
         "Once every goal of the group is active, the goal on the right is activated."},
        {"If all the Items in Group", "are being carried, then activate Goal", "distance", "pain_finished",
         "Once every goal item of the group is carried by someone, the goal on the right is activated."},
        {"If one player has all the Items in Group", "then activate Goal", "speed", "attack_finished",
         "Once a single player carries every goal item of the group, the goal on the right is activated: "
         "collect all the keys."},
    };
    for (int i = 0; i < 3; ++i)
    {
        const QString strHelp = QLatin1String(kChains[i].m_pszHelp) +
                                QStringLiteral(" Both numbers are needed; without one, neither is kept.");
        // Braces evaluate left to right, so the check box, group box and goal box are made in the
        // order of the struct's members.
        m_aChains[i] = {Check(QLatin1String(kChains[i].m_pszCheck), strHelp), NumberBox(strHelp), NumberBox(strHelp)};
    }

    auto* pPage = Grid(this);
    QGroupBox* pItem = Group(QStringLiteral("Goal Item Behaviour"));
    QGridLayout* pItemGrid = Grid(pItem);
    pItemGrid->addWidget(m_pReturn, 0, 0);
    pItemGrid->addWidget(m_pReturnNo, 0, 1);
    pItemGrid->setColumnStretch(2, 1);
    pPage->addWidget(pItem, 0, 0);

    // The table, in store order.
    CFieldBinding& result = Flags("goal_result");
    // The Player Effects page binds another bit of goal_result, so this page has to keep to its
    // own.
    Bit(pApplyToAp, result, 1);
    pPage->addWidget(TargetTable(), 1, 0);
    Guarded(m_pReturn, m_pReturnNo, "return_item_no", 0, 32000);
    for (int i = 0; i < 3; ++i)
    {
        Pair(m_aChains[i].m_pCheck, m_aChains[i].m_pGroup, m_aChains[i].m_pGoal, kChains[i].m_pszGroupKey,
             kChains[i].m_pszGoalKey, 0, 32000);
    }
    // The flags were declared before the other bindings but take their place in the store order
    // here, after the three pairs.
    StoreHere(result);

    QGroupBox* pBehaviours = Group(QStringLiteral("Goal Behaviours"));
    QGridLayout* pBehGrid = Grid(pBehaviours);
    pBehGrid->addWidget(pApplyToAp, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i)
    {
        // Each chain takes two grid rows below the AP box in row 0. For i = 2 the check box and
        // group are in row 5, the second label and the goal in row 6.
        pBehGrid->addWidget(m_aChains[i].m_pCheck, 1 + i * 2, 0);
        pBehGrid->addWidget(m_aChains[i].m_pGroup, 1 + i * 2, 1);
        pBehGrid->addWidget(Label(QLatin1String(kChains[i].m_pszThen), m_aChains[i].m_pGoal), 2 + i * 2, 0,
                            Qt::AlignRight);
        pBehGrid->addWidget(m_aChains[i].m_pGoal, 2 + i * 2, 1);
    }
    pPage->addWidget(pBehaviours, 2, 0);
    pPage->setRowStretch(3, 1);
}

void CItemEffectsPage::ApplyEnableRules()
{
    m_pReturnNo->setEnabled(m_pReturn->isChecked());
    for (const CChain& chain : m_aChains)
        Enable({chain.m_pGroup, chain.m_pGoal}, chain.m_pCheck->isChecked());
}
