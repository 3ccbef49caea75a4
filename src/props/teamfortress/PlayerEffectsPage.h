// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Player Effects" of goals, goal items and timer goals: what the players
// affected get (armour, ammunition, health, frags, power-ups) and, for goal
// items, what carrying the item does to its carrier.
class CPlayerEffectsPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CPlayerEffectsPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void AdaptToSheetKind() override;
    void ApplyEnableRules() override;

private:
    QCheckBox* m_pQuality;
    QRadioButton* m_apColour[3];
    QCheckBox* m_pSpy;
    QCheckBox* m_pHalfSpeed;
    QCheckBox* m_pGlows;
    QCheckBox* m_pSilver;
    QCheckBox* m_pGold;
    QGroupBox* m_pCarrier;
    QGroupBox* m_pIcons;
    int m_nQuality = 0;
    int m_nColour = 1; // "Yellow"
    double m_dArmorType = 0.0;
};
