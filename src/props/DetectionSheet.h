// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/Catalogue.h"
#include "props/PropSheet.h"

// The sheet of the detection entity (info_tfdetect); its pages and title come from the sheet table.
class CDetectionSheet : public CPropSheet
{
public:
    explicit CDetectionSheet(CTavikDoc& doc, QWidget* pParent = nullptr) : CPropSheet(doc, SHEET_DETECTION, pParent) {}
};
