// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Players Affected" of goals, goal items and timer goals: whom the
// effects reach.
class CPlayersAffectedPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CPlayersAffectedPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void ApplyEnableRules() override;

private:
    QCheckBox* m_apWho[4];
    QCheckBox* m_pOn;
    QComboBox* m_pOnTeam;
    QCheckBox* m_pNotOn;
    QComboBox* m_pNotOnTeam;
    QCheckBox* m_pRadius;
    CNumberEdit* m_pRadiusEdit;
};
