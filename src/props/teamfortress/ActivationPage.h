// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

#include <vector>

// "Activation Criteria" of goals, goal items, timer goals and team spawn
// points: what sets the entity off, and what the player who does (the AP)
// must be, carry or belong to.
class CActivationPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CActivationPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void AdaptToSheetKind() override;
    void ApplyEnableRules() override;

private:
    struct CGuard
    {
        QCheckBox* m_pCheck;
        CNumberEdit* m_pEdit;
    };

    QCheckBox* m_pTouched;
    QCheckBox* m_pDetpack;
    QLabel* m_pTargetNameLabel;
    QLineEdit* m_pTargetName;
    QLabel* m_pTimerLabel;
    CNumberEdit* m_pTimer;
    QGroupBox* m_pConditions;
    QGroupBox* m_pFails;
    CGuard m_else;
    std::vector<CGuard> m_aConditionGuards; // "Additional Conditions" and "Goal Item Checking"
    QCheckBox* m_pMustAlso;
    QRadioButton* m_pApIs;
    QRadioButton* m_pApIsNot;
    QComboBox* m_pClass;
    QLabel* m_pOn;
    QComboBox* m_pTeam;
    CGuard m_carrying;
    CGuard m_fromGroup;
    CFieldBinding* m_pApRadios = nullptr;
};
