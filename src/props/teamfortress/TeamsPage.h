// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

#include <array>
#include <string>

// "Teams" of the detection entity: per team, the lives and player limits,
// the playerclasses it may not play, and its class menu built from the
// classes left.
class CTeamsPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CTeamsPage(CTavikDoc& doc, QWidget* pParent = nullptr);

    // Classes in the order of their check boxes, and their mask bits.
    static constexpr int kClassCount = 10;
    // The class menu of a team with this mask of illegal classes.
    static std::string BuildClassMenu(int nMask);

protected:
    void ApplyEnableRules() override;

private:
    struct CTeamSlot
    {
        int m_nCivilian = 0;
        std::array<int, kClassCount> m_anIllegal{}; // by check box
        int m_nUncovered = 0; // mask bits no check box covers
        int m_nLivesChoice = -1;
        int m_nLives = 0;
        int m_nPlayersChoice = -1;
        int m_nPlayers = 0;
        int m_nAutoBuild = 0;
    };

    void OnTeamChosen(int nTeam);
    void ShowSlot();
    void KeepSlot();
    int MaskOf(const CTeamSlot& slot) const;

    std::array<CTeamSlot, 4> m_aSlots;
    int m_nShown = 0;
    CTeamSlot m_shown; // what the controls exchange with

    QComboBox* m_pTeam;
    QRadioButton* m_pInfinite;
    CNumberEdit* m_pLives;
    QRadioButton* m_pUnlimited;
    CNumberEdit* m_pPlayers;
    std::array<QCheckBox*, kClassCount> m_apClass{};
    QCheckBox* m_pCivilian;
    QCheckBox* m_pAutoBuild;
};
