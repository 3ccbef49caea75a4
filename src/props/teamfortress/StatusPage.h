// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

// "Status" of goals, goal items, timer goals and the detection entity:
// which goal items a status query reports on, and what it says of them.
class CStatusPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CStatusPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void AdaptToSheetKind() override;
    void ApplyEnableRules() override;

private:
    QCheckBox* m_apCheck[4];
    CNumberEdit* m_apEdit[4];
};
