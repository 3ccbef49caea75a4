// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of goals (info_tfgoal); its pages and title come from the sheet table.
class CGoalSheet : public CPropSheet
{
public:
    explicit CGoalSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_GOAL, pParent) {}
};
