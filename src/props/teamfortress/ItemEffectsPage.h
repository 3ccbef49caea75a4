// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Effects" of goal items: what picking the item up does to goals, groups
// and spawn points, and the chained activations that wait for a group.
class CItemEffectsPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CItemEffectsPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void ApplyEnableRules() override;

private:
    struct CChain
    {
        QCheckBox* m_pCheck;
        CNumberEdit* m_pGroup;
        CNumberEdit* m_pGoal;
    };
    QCheckBox* m_pReturn;
    CNumberEdit* m_pReturnNo;
    CChain m_aChains[3];
};
