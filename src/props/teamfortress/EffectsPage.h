// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Effects" of goals and timer goals: how long the goal stays active, what
// it does to other goals, spawn points and goal items, and whether it ends
// the level.
class CEffectsPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CEffectsPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void ApplyEnableRules() override;

private:
    QRadioButton* m_pFor;
    QRadioButton* m_pForever;
    CNumberEdit* m_pWait;
    QCheckBox* m_pRemoveAfter;
    QCheckBox* m_pApplyToAp;
    QCheckBox* m_pAllActive;
    CNumberEdit* m_pAllGroup;
    CNumberEdit* m_pThenGoal;
    QCheckBox* m_pGive;
    CNumberEdit* m_pGiveNo;
    QCheckBox* m_pItemApplies;
    QCheckBox* m_apItemChecks[3];
    CNumberEdit* m_apItemEdits[3];
    CFieldBinding* m_pWaitRow = nullptr;
    int m_nStay = 0; // radio index: 0 "For", 1 "Forever"
    int m_nWait = 0;
};
