// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Basic" of team spawn points: name, numbers, team, what players who
// spawn here are given or told, skill range and initial state.
class CSpawnBasicPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CSpawnBasicPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void ApplyEnableRules() override;

private:
    QCheckBox* m_pGive;
    CNumberEdit* m_pGiveNo;
    QRadioButton* m_apGiveTo[2];
    QCheckBox* m_pDisplay;
    QLineEdit* m_pMessage;
    QRadioButton* m_apShowTo[2];
};
