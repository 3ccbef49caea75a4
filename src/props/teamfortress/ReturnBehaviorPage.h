// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Return Behavior" of goal items: when a dropped or untouched item goes
// home, what becomes of it when its carrier dies, and the messages then.
class CReturnBehaviorPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CReturnBehaviorPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void ApplyEnableRules() override;

private:
    QCheckBox* m_pUntouched;
    CNumberEdit* m_pSeconds;
    QCheckBox* m_pRemoveInstead;
    QCheckBox* m_pActivate;
    CNumberEdit* m_pActivateNo;
};
