// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of team spawn points (info_player_teamspawn); its pages and title come from the sheet table.
class CTeamSpawnSheet : public CPropSheet
{
public:
    explicit CTeamSpawnSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_TEAMSPAWN, pParent) {}
};
