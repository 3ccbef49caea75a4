// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Basic" of goals, goal items and timer goals: name, numbers, owner,
// skill range, team scores, initial state, model and sound.
class CGoalBasicPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CGoalBasicPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void AdaptToSheetKind() override;

private:
    QCheckBox* m_pGlowing;
    QGroupBox* m_pGlowFrame;
};
