// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of the Quake classnames of their own kind; its pages and title come from the sheet table.
class CTriggerSheet : public CPropSheet
{
public:
    explicit CTriggerSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_QUAKE, pParent) {}
};
