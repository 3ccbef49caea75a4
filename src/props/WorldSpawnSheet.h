// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of worldspawn; its pages and title come from the sheet table.
class CWorldSpawnSheet : public CPropSheet
{
public:
    explicit CWorldSpawnSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_WORLDSPAWN, pParent)
    {
    }
};
