/*
 * Answers which tabs of a property sheet let the user edit a given field. A static table pairs
 * each page with its tab titles and field keys, and TabsForKey walks the pages of the sheet's
 * definition, collecting the titles of those whose key list holds the field. The table is separate
 * from the pages' own controls, so a control added to or removed from a page needs the same change
 * here, or the answer goes stale.
 */
#include "props/PageKeys.h"

#include "props/SheetTable.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// Must stay an aggregate: brace initialization then keeps the arrays behind both lists alive as
// long as the table. With a constructor taking the lists, they would be left pointing at expired
// arrays.
struct CPageKeys
{
    // Identifies the entry, since titles repeat: four pages are called "Basic" and two "Effects",
    // each with different keys.
    EPage m_ePage;
    // One page can stand behind several tabs; Status yields both "Status" and "flaginfo".
    std::initializer_list<const char*> m_aTitles;
    std::initializer_list<std::string_view> m_aKeys;
};

// The keys each page's controls edit, hidden flag fields included.
const CPageKeys kPageKeys[] = {
    {EPage::GoalBasic,
     {"Basic"},
     {"netname", "goal_no", "group_no", "owned_by", "ex_skill_min", "ex_skill_max", "increase_team1", "increase_team2",
      "increase_team3", "increase_team4", "goal_state", "mdl", "skin", "noise"}},
    {EPage::ActivationCriteria,
     {"Activation Criteria"},
     {"goal_activation", "targetname", "search_time", "if_goal_is_active", "if_goal_is_inactive", "if_goal_is_removed",
      "if_group_is_active", "if_group_is_inactive", "if_group_is_removed", "else_goal", "target", "killtarget",
      "if_item_has_moved", "if_item_hasnt_moved", "playerclass", "team_no", "items_allowed", "has_item_from_group"}},
    {EPage::GoalEffects,
     {"Effects"},
     {"wait", "goal_result", "all_active", "last_impulse", "delay_time", "remove_goal_no", "remove_group_no",
      "remove_spawnpoint", "remove_spawngroup", "restore_goal_no", "restore_group_no", "restore_spawnpoint",
      "restore_spawngroup", "activate_goal_no", "activate_group_no", "inactivate_goal_no", "inactivate_group_no",
      "items", "axhitme", "remove_item_group", "return_item_no"}},
    {EPage::ItemEffects,
     {"Effects"},
     {"return_item_no", "remove_goal_no", "remove_group_no", "remove_spawnpoint", "remove_spawngroup", "restore_goal_no",
      "restore_group_no", "restore_spawnpoint", "restore_spawngroup", "activate_goal_no", "activate_group_no",
      "inactivate_goal_no", "inactivate_group_no", "goal_result", "all_active", "last_impulse", "distance",
      "pain_finished", "speed", "attack_finished"}},
    {EPage::PlayersAffected, {"Players Affected"}, {"goal_effects", "maxammo_shells", "maxammo_nails", "t_length"}},
    {EPage::PlayerEffects,
     {"Player Effects"},
     {"armorvalue", "armortype", "armorclass", "ammo_shells", "ammo_nails", "ammo_rockets", "ammo_cells",
      "ammo_medikit", "ammo_detpack", "no_grenades_1", "no_grenades_2", "health", "frags", "lives", "count",
      "invisible_finished", "invincible_finished", "super_damage_finished", "radsuit_finished", "items"}},
    {EPage::Messages,
     {"Messages"},
     {"broadcast", "netname_broadcast", "message", "team_broadcast", "netname_team_broadcast",
      "owners_team_broadcast", "netname_owners_team_broadcast", "non_team_broadcast", "netname_non_team_broadcast",
      "deathtype"}},
    {EPage::ReturnBehavior,
     {"Return Behavior"},
     {"goal_activation", "pausetime", "impulse", "noise3", "noise4", "team_drop", "netname_team_drop", "non_team_drop",
      "netname_non_team_drop"}},
    {EPage::Status,
     {"Status", "flaginfo"},
     {"display_item_status1", "display_item_status2", "display_item_status3", "display_item_status4",
      "team_str_moved", "team_str_home", "team_str_carried", "non_team_str_moved", "non_team_str_home",
      "non_team_str_carried"}},
    {EPage::DetectionBasic, {"Basic"}, {"impulse", "hook_out", "message", "non_team_broadcast", "team_broadcast"}},
    {EPage::DetectionTeams,
     {"Teams"},
     {"maxammo_shells", "maxammo_nails", "maxammo_rockets", "maxammo_cells", "ammo_shells", "ammo_nails",
      "ammo_rockets", "ammo_cells", "ammo_medikit", "ammo_detpack", "maxammo_medikit", "maxammo_detpack", "noise1",
      "noise2", "noise3", "noise4"}},
    {EPage::TeamSpawnBasic,
     {"Basic"},
     {"netname", "goal_no", "group_no", "team_no", "activate_goal_no", "goal_effects", "ex_skill_min", "ex_skill_max",
      "items", "goal_activation", "message", "goal_state"}},
    {EPage::WorldSpawnBasic, {"Basic"}, {"message", "wad", "worldtype", "sounds", "light"}},
};
} // namespace

// Titles come in the sheet's page order, without removing duplicates. For "items" on a sheet
// listing GoalEffects and then PlayerEffects, the result is "Effects", "Player Effects", "Fields".
QStringList TabsForKey(ESheetKind nSheetKind, std::string_view strKey)
{
    QStringList aTitles;
    // A sheet kind without a definition is no error; the answer is then just "Fields".
    if (const CSheetDef* pDef = FindSheetDef(nSheetKind))
    {
        for (EPage ePage : pDef->m_aPages)
        {
            for (const CPageKeys& page : kPageKeys)
            {
                // Keys must match exactly, including case. A page with no entry in the table adds
                // nothing.
                if (page.m_ePage != ePage ||
                    std::find(page.m_aKeys.begin(), page.m_aKeys.end(), strKey) == page.m_aKeys.end())
                    continue;
                for (const char* pszTitle : page.m_aTitles)
                    aTitles << QString::fromLatin1(pszTitle);
            }
        }
    }
    // Added even for keys no page knows, so the list is never empty and a lone "Fields" means that
    // no page in the table claims the key.
    aTitles << QStringLiteral("Fields");
    return aTitles;
}
