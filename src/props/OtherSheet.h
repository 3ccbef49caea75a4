// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of every other classname; its pages and title come from the sheet table.
class COtherSheet : public CPropSheet
{
public:
    explicit COtherSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_OTHER, pParent) {}
};
