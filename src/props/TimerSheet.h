// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of timer goals (info_tfgoal_timer); its pages and title come from the sheet table.
class CTimerSheet : public CPropSheet
{
public:
    explicit CTimerSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_TIMER, pParent) {}
};
