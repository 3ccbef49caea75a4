// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/SheetTable.h"

#include "catalogue/Catalogue.h"
#include "props/DetectionSheet.h"
#include "props/FieldsPage.h"
#include "props/GoalSheet.h"
#include "props/ItemSheet.h"
#include "props/OtherSheet.h"
#include "props/PropertiesPage.h"
#include "props/TeamSpawnSheet.h"
#include "props/TimerSheet.h"
#include "props/TriggerSheet.h"
#include "props/WorldSpawnPage.h"
#include "props/WorldSpawnSheet.h"
#include "props/teamfortress/ActivationPage.h"
#include "props/teamfortress/DetectBasicPage.h"
#include "props/teamfortress/EffectsPage.h"
#include "props/teamfortress/GoalBasicPage.h"
#include "props/teamfortress/ItemEffectsPage.h"
#include "props/teamfortress/MessagesPage.h"
#include "props/teamfortress/PlayerEffectsPage.h"
#include "props/teamfortress/PlayersAffectedPage.h"
#include "props/teamfortress/ReturnBehaviorPage.h"
#include "props/teamfortress/SpawnBasicPage.h"
#include "props/teamfortress/StatusPage.h"
#include "props/teamfortress/TeamsPage.h"

#include <array>

namespace
{
// Ties each sheet kind to its frame title, its tab order and a function that builds its sheet, and
// turns page identifiers into tab titles and page widgets. FindSheetDef is the one lookup into
// kSheets; GetFrameTitle and CreatePropSheet go through it but treat a kind without a row
// differently. Titles and pages come from two separate switches over EPage, so a new page needs a
// case in both and a place in a page list. MakeSheet gives the sheet constructors one common
// signature, which lets the table hold them as plain function pointers.
template <class TSheet>
CPropSheet* MakeSheet(CTavikDoc& doc, QWidget* pParent)
{
    return new TSheet(doc, pParent);
}

// The rows of kSheets hold spans that only point at these lists, so the lists need static storage
// and must outlive every use of a row. Goals and timers share this one, so a change here alters
// both sheets.
constexpr EPage kGoalPages[] = {
    EPage::GoalBasic,     EPage::ActivationCriteria, EPage::GoalEffects, EPage::PlayersAffected,
    EPage::PlayerEffects, EPage::Messages,           EPage::Status,      EPage::Fields};
// Differs from the goal list in two places: ItemEffects stands where GoalEffects does, and
// ReturnBehavior comes in before Messages.
constexpr EPage kItemPages[] = {
    EPage::GoalBasic,      EPage::ActivationCriteria, EPage::ItemEffects, EPage::PlayersAffected, EPage::PlayerEffects,
    EPage::ReturnBehavior, EPage::Messages,           EPage::Status,      EPage::Fields};
constexpr EPage kDetectionPages[] = {EPage::DetectionBasic, EPage::DetectionTeams, EPage::Status, EPage::Fields};
constexpr EPage kTeamSpawnPages[] = {EPage::TeamSpawnBasic, EPage::ActivationCriteria, EPage::Fields};
constexpr EPage kFieldsOnly[] = {EPage::Fields};
constexpr EPage kWorldSpawnPages[] = {EPage::WorldSpawnBasic, EPage::Fields};

// The size is written out: a ninth row does not compile until it is raised, while a row removed
// without lowering it leaves an empty entry with null title and create pointers.
const std::array<CSheetDef, 8> kSheets = {{
    {SHEET_GOAL, "CGoalSheet", "Goal Properties", kGoalPages, &MakeSheet<CGoalSheet>},
    {SHEET_GOALITEM, "CItemSheet", "GoalItem Properties", kItemPages, &MakeSheet<CItemSheet>},
    {SHEET_TIMER, "CTimerSheet", "Timer Goal  Properties", kGoalPages, &MakeSheet<CTimerSheet>},
    {SHEET_DETECTION, "CDetectionSheet", "Detection Entity Properties", kDetectionPages, &MakeSheet<CDetectionSheet>},
    {SHEET_TEAMSPAWN, "CTeamSpawnSheet", "Spawnpoint Properties", kTeamSpawnPages, &MakeSheet<CTeamSpawnSheet>},
    {SHEET_QUAKE, "CTriggerSheet", "Quake Trigger Properties", kFieldsOnly, &MakeSheet<CTriggerSheet>},
    {SHEET_WORLDSPAWN, "CWorldSpawnSheet", "WorldSpawn Properties", kWorldSpawnPages, &MakeSheet<CWorldSpawnSheet>},
    {SHEET_OTHER, "COtherSheet", "Field View", kFieldsOnly, &MakeSheet<COtherSheet>},
}};
} // namespace

const CSheetDef* FindSheetDef(ESheetKind nKind)
{
    // The search goes by m_nKind, not by position, so rows may be reordered freely; of two rows
    // with the same kind the first would win.
    for (const CSheetDef& def : kSheets)
    {
        if (def.m_nKind == nKind)
            return &def;
    }
    return nullptr;
}

QString GetFrameTitle(ESheetKind nKind)
{
    const CSheetDef* pDef = FindSheetDef(nKind);
    // The fallback is dereferenced without a check, so the SHEET_OTHER row must stay in the table.
    // A kind without a row gets "Field View".
    return QString::fromLatin1((pDef ? pDef : FindSheetDef(SHEET_OTHER))->m_pszFrameTitle);
}

QString GetPageTitle(EPage ePage)
{
    switch (ePage)
    {
    // Four different pages share the title "Basic", so a tab title does not identify a page; use
    // the EPage value for that.
    case EPage::GoalBasic:
    case EPage::DetectionBasic:
    case EPage::TeamSpawnBasic:
    case EPage::WorldSpawnBasic:
        return QStringLiteral("Basic");
    case EPage::ActivationCriteria:
        return QStringLiteral("Activation Criteria");
    case EPage::GoalEffects:
    case EPage::ItemEffects:
        return QStringLiteral("Effects");
    case EPage::PlayersAffected:
        return QStringLiteral("Players Affected");
    case EPage::PlayerEffects:
        return QStringLiteral("Player Effects");
    case EPage::Messages:
        return QStringLiteral("Messages");
    case EPage::Status:
        return QStringLiteral("Status");
    case EPage::ReturnBehavior:
        return QStringLiteral("Return Behavior");
    case EPage::DetectionTeams:
        return QStringLiteral("Teams");
    case EPage::Properties:
        return QStringLiteral("Properties");
    case EPage::Fields:
        return QStringLiteral("Fields");
    }
    // Reached only by a value outside the cases above; the result is then a null QString.
    return {};
}

CPropPage* CreatePage(EPage ePage, CTavikDoc& doc)
{
    switch (ePage)
    {
    // No list in kSheets names this page; CPropertiesPage::ServesClass tells whether a class has
    // keys to show on it.
    case EPage::Properties:
        return new CPropertiesPage(doc);
    case EPage::WorldSpawnBasic:
        return new CWorldSpawnPage(doc);
    case EPage::Fields:
        return new CFieldsPage(doc);
    case EPage::GoalBasic:
        return new CGoalBasicPage(doc);
    case EPage::ActivationCriteria:
        return new CActivationPage(doc);
    case EPage::GoalEffects:
        return new CEffectsPage(doc);
    case EPage::PlayersAffected:
        return new CPlayersAffectedPage(doc);
    case EPage::PlayerEffects:
        return new CPlayerEffectsPage(doc);
    case EPage::Messages:
        return new CMessagesPage(doc);
    case EPage::Status:
        return new CStatusPage(doc);
    case EPage::ItemEffects:
        return new CItemEffectsPage(doc);
    case EPage::ReturnBehavior:
        return new CReturnBehaviorPage(doc);
    case EPage::DetectionBasic:
        return new CDetectBasicPage(doc);
    case EPage::DetectionTeams:
        return new CTeamsPage(doc);
    case EPage::TeamSpawnBasic:
        return new CSpawnBasicPage(doc);
    }
    // Callers must check for null before adding a tab. The pages above are made without passing a
    // parent, so the caller has to give them one or delete them.
    return nullptr;
}

CPropSheet* CreatePropSheet(ESheetKind nKind, CTavikDoc& doc, QWidget* pParent)
{
    const CSheetDef* pDef = FindSheetDef(nKind);
    // Unlike GetFrameTitle there is no fallback to SHEET_OTHER: a kind without a row gives a title
    // but no sheet.
    return pDef ? pDef->m_pfnCreate(doc, pParent) : nullptr;
}
