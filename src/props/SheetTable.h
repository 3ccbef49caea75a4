// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which sheet serves which sheet kind: its class, its frame title and its
// pages in tab order. Sheets read this table when they are built; nothing
// else decides what a sheet holds.

#include "catalogue/Catalogue.h"

#include <QString>

#include <span>

class CPropPage;
class CPropSheet;
class CTavikDoc;
class QWidget;

// Every page a sheet can hold.
enum class EPage
{
    GoalBasic,
    ActivationCriteria,
    GoalEffects,
    PlayersAffected,
    PlayerEffects,
    Messages,
    Status,
    ItemEffects,
    ReturnBehavior,
    DetectionBasic,
    DetectionTeams,
    TeamSpawnBasic,
    WorldSpawnBasic,
    Properties,
    Fields,
};

struct CSheetDef
{
    ESheetKind m_nKind;
    const char* m_pszClassName;
    const char* m_pszFrameTitle;
    std::span<const EPage> m_aPages; // tab order
    CPropSheet* (*m_pfnCreate)(CTavikDoc& doc, QWidget* pParent);
};

// The row of a sheet kind; null for none and numbers without a row.
const CSheetDef* FindSheetDef(ESheetKind nKind);
// The frame title of a kind; that of SHEET_OTHER for a kind without a row.
QString GetFrameTitle(ESheetKind nKind);
// The tab title of a page, known before the page is built.
QString GetPageTitle(EPage ePage);
// A new page of the given kind, or null while that page is not part of
// the program (a sheet then goes without the tab).
CPropPage* CreatePage(EPage ePage, CTavikDoc& doc);
// A new sheet of the kind's class, or null for a kind without a row.
CPropSheet* CreatePropSheet(ESheetKind nKind, CTavikDoc& doc, QWidget* pParent = nullptr);
