#include "props/SheetTable.h"

#include "catalogue/Catalogue.h"
#include "props/DetectionSheet.h"
#include "props/FieldsPage.h"
#include "props/GoalSheet.h"
#include "props/ItemSheet.h"
#include "props/OtherSheet.h"
#include "props/TeamSpawnSheet.h"
#include "props/TimerSheet.h"
#include "props/TriggerSheet.h"
#include "props/WorldSpawnPage.h"
#include "props/WorldSpawnSheet.h"

#include <array>

namespace
{
template <class TSheet>
CPropSheet* MakeSheet(CTavikDoc& doc, QWidget* pParent)
{
    return new TSheet(doc, pParent);
}

constexpr EPage kGoalPages[] = {EPage::GoalBasic, EPage::ActivationCriteria, EPage::GoalEffects,
                                EPage::PlayersAffected, EPage::PlayerEffects, EPage::Messages,
                                EPage::Status, EPage::Fields};
constexpr EPage kItemPages[] = {EPage::GoalBasic, EPage::ActivationCriteria, EPage::ItemEffects,
                                EPage::PlayersAffected, EPage::PlayerEffects, EPage::ReturnBehavior,
                                EPage::Messages, EPage::Status, EPage::Fields};
constexpr EPage kDetectionPages[] = {EPage::DetectionBasic, EPage::DetectionTeams, EPage::Status, EPage::Fields};
constexpr EPage kTeamSpawnPages[] = {EPage::TeamSpawnBasic, EPage::ActivationCriteria, EPage::Fields};
constexpr EPage kFieldsOnly[] = {EPage::Fields};
constexpr EPage kWorldSpawnPages[] = {EPage::WorldSpawnBasic, EPage::Fields};

const std::array<CSheetDef, 8> kSheets = {{
    {SHEET_GOAL, "CGoalSheet", "Goal Properties", kGoalPages, &MakeSheet<CGoalSheet>},
    {SHEET_GOALITEM, "CItemSheet", "GoalItem Properties", kItemPages, &MakeSheet<CItemSheet>},
    {SHEET_TIMER, "CTimerSheet", "Timer Goal  Properties", kGoalPages, &MakeSheet<CTimerSheet>},
    {SHEET_DETECTION, "CDetectionSheet", "Detection Entity Properties", kDetectionPages,
     &MakeSheet<CDetectionSheet>},
    {SHEET_TEAMSPAWN, "CTeamSpawnSheet", "Spawnpoint Properties", kTeamSpawnPages, &MakeSheet<CTeamSpawnSheet>},
    {SHEET_QUAKE, "CTriggerSheet", "Quake Trigger Properties", kFieldsOnly, &MakeSheet<CTriggerSheet>},
    {SHEET_WORLDSPAWN, "CWorldSpawnSheet", "WorldSpawn Properties", kWorldSpawnPages,
     &MakeSheet<CWorldSpawnSheet>},
    {SHEET_OTHER, "COtherSheet", "Field View", kFieldsOnly, &MakeSheet<COtherSheet>},
}};
} // namespace

const CSheetDef* FindSheetDef(ESheetKind nKind)
{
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
    return QString::fromLatin1((pDef ? pDef : FindSheetDef(SHEET_OTHER))->m_pszFrameTitle);
}

CPropPage* CreatePage(EPage ePage, CTavikDoc& doc)
{
    switch (ePage)
    {
    case EPage::WorldSpawnBasic:
        return new CWorldSpawnPage(doc);
    case EPage::Fields:
        return new CFieldsPage(doc);
    // The TeamFortress pages are added by their own work; until then their
    // sheets show the pages that exist.
    case EPage::GoalBasic:
    case EPage::ActivationCriteria:
    case EPage::GoalEffects:
    case EPage::PlayersAffected:
    case EPage::PlayerEffects:
    case EPage::Messages:
    case EPage::Status:
    case EPage::ItemEffects:
    case EPage::ReturnBehavior:
    case EPage::DetectionBasic:
    case EPage::DetectionTeams:
    case EPage::TeamSpawnBasic:
        break;
    }
    return nullptr;
}

CPropSheet* CreatePropSheet(ESheetKind nKind, CTavikDoc& doc, QWidget* pParent)
{
    const CSheetDef* pDef = FindSheetDef(nKind);
    return pDef ? pDef->m_pfnCreate(doc, pParent) : nullptr;
}
