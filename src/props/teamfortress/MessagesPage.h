// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "props/teamfortress/TeamFortressPage.h"

#include <vector>

// "Messages" of goals, goal items and timer goals: what is printed to whom
// when the entity activates.
class CMessagesPage : public CTeamFortressPage
{
    Q_OBJECT

public:
    explicit CMessagesPage(CTavikDoc& doc, QWidget* pParent = nullptr);

protected:
    void AdaptToSheetKind() override;

private:
    std::vector<QWidget*> m_apPlayerRows; // widgets of the rows timers do not have
};
