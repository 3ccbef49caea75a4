// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of goal items (item_tfgoal); its pages and title come from the sheet table.
class CItemSheet : public CPropSheet
{
public:
    explicit CItemSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_GOALITEM, pParent) {}
};
