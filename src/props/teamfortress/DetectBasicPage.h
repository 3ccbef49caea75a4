// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

class CMenuEdit;
class QSlider;

// "Basic" of the detection entity: the map-wide game settings, the
// commands run at map start, the map help and the team menu.
class CDetectBasicPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CDetectBasicPage(CTavikDoc& doc, QWidget* pParent = nullptr);

    void ReadEntity() override;

    // The team menu's text before any entity is loaded.
    static QString DefaultTeamMenu();

protected:
    void ApplyEnableRules() override;

private:
    QSlider* m_pDelay;
    QLabel* m_pDelayLabel;
    CMenuEdit* m_pMenu;
    std::string m_strMenu; // lines separated by CR LF
};
