// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include "catalogue/MapType.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

// Holds the classname tables and answers three questions about a name: its game code, its property
// sheet, and whether it is merged into the world. BuildClassnameLists copies the tables into the
// six global lists, and ClassifyGame searches those lists in the order kGameRules sets for the map
// type, so it finds nothing until they are filled. GetSheetKind and IsFoldedIntoWorld read
// constant arrays instead and need neither the lists nor a map type. Matching is exact and
// case-sensitive throughout.
CClassnameList QuakeClassnames;
CClassnameList QuakeClassnamesTF;
CClassnameList TeamFortressClassnames;
CClassnameList QuakeIIClassnames;
CClassnameList QuakeIIClassnamesTF2;
CClassnameList TeamFortressIIClassnames;

namespace
{
// clang-format off
constexpr const char* kQuake[] = {
        "air_bubbles", "ambient_comp_hum", "ambient_drip", "ambient_drone", "ambient_fluoro_buzz",
        "ambient_light_buzz", "ambient_suck_wind", "ambient_swamp1", "ambient_swamp2",
        "ambient_thunder", "event_lightning", "func_bossgate", "func_button", "func_dm_only",
        "func_door", "func_door_secret", "func_episodegate", "func_illusionary", "func_plat",
        "func_train", "func_wall", "info_intermission", "info_notnull", "info_null",
        "info_player_coop", "info_player_deathmatch", "info_player_start", "info_player_start2",
        "info_teleport_destination", "item_armor1", "item_armor2", "item_armorInv",
        "item_artifact_envirosuit", "item_artifact_invisibility", "item_artifact_invulnerability",
        "item_artifact_super_damage", "item_cells", "item_health", "item_key1", "item_key2",
        "item_rockets", "item_shells", "item_sigil", "item_spikes", "item_weapon", "light",
        "light_flame_large_yellow", "light_flame_small_yellow", "light_flame_small_white",
        "light_fluoro", "light_fluorospark", "light_globe", "light_torch_small_walltorch",
        "monster_army", "monster_boss", "monster_demon1", "monster_dog", "monster_enforcer",
        "monster_fish", "monster_hell_knight", "monster_knight", "monster_ogre",
        "monster_ogre_marksman", "monster_oldone", "monster_shalrath", "monster_shambler",
        "monster_tarbaby", "monster_wizard", "monster_zombie", "misc_explobox", "misc_explobox2",
        "misc_fireball", "misc_noisemaker", "misc_teleporttrain", "noclass", "path_corner",
        "trap_shooter", "trap_spikeshooter", "trigger_changelevel", "trigger_counter",
        "trigger_hurt", "trigger_monsterjump", "trigger_multiple", "trigger_once",
        "trigger_onlyregistered", "trigger_push", "trigger_relay", "trigger_secret",
        "trigger_setskill", "trigger_teleport", "weapon_grenadelauncher", "weapon_lightning",
        "weapon_nailgun", "weapon_rocketlauncher", "weapon_supernailgun", "weapon_supershotgun",
        "worldspawn",
};
// None of these names is in kQuake, so the two lists searched for a Team Fortress map do not
// compete for a name.
constexpr const char* kTeamFortress[] = {
        "info_tfdetect", "info_tfgoal", "item_tfgoal", "info_tfgoal_timer", "info_player_teamspawn",
};
// Some of these names are in kQuake too, such as item_health and weapon_rocketlauncher, so a name
// alone does not settle the game; ClassifyGame needs the map type as well.
constexpr const char* kQuakeII[] = {
        "target_help", "target_secret", "target_goal", "target_blaster", "target_laser",
        "target_actor", "turret_driver", "trigger_monsterjump", "target_spawner",
        "target_crosslevel_trigger", "target_crosslevel_target", "key_data_cd", "key_power_cube",
        "key_pyramid", "key_data_spinner", "key_pass", "key_blue_key", "key_red_key",
        "key_commander_head", "key_airstrike_target", "func_killbox", "item_armor_body",
        "item_armor_combat", "item_armor_jacket", "item_armor_shard", "item_power_screen",
        "item_power_shield", "weapon_shotgun", "weapon_supershotgun", "weapon_machinegun",
        "weapon_chaingun", "weapon_grenadelauncher", "weapon_rocketlauncher", "weapon_hyperblaster",
        "vweapon_railgun", "weapon_bfg", "ammo_shells", "ammo_bullets", "ammo_cells",
        "ammo_grenades", "ammo_rockets", "ammo_slugs", "point_combat", "item_quad",
        "item_invulnerability", "item_breather", "item_enviro", "item_ancient_head",
        "item_adrenaline", "item_bandolier", "item_pack", "item_health", "item_health_small",
        "item_health_large", "item_health_mega", "monster_berserk", "monster_boss2",
        "monster_boss3_stand", "monster_jorg", "monster_makron", "monster_brain", "monster_chick",
        "monster_flipper", "monster_floater", "monster_flyer", "monster_gladiator",
        "monster_gunner", "monster_hover", "monster_infantry", "monster_medic", "monster_mutant",
        "monster_parasite", "monster_soldier_light", "monster_soldier", "monster_soldier_ss",
        "monster_supertank", "monster_tank", "monster_tank_commander", "monster_commander_body",
        "misc_insane", "misc_explobox", "misc_blackhole", "misc_eastertank", "misc_easterchick",
        "misc_easterchick2", "misc_teleporter", "misc_teleporter_dest", "misc_banner",
        "misc_deadsoldier", "misc_viper", "misc_bigviper", "misc_viper_bomb", "misc_strogg_ship",
        "misc_satellite_dish", "light_mine1", "light_mine2", "misc_gib_arm", "misc_gib_leg",
        "misc_gib_head", "misc_actor", "info_player_coop",
};
// Shares no name with kQuakeII. BuiltinDefinitions reads both lists for either Quake II map type,
// so a name put in both tables would be passed to AddClass twice.
constexpr const char* kQuakeIITF2[] = {
        "func_areaportal", "func_button", "func_clock", "func_conveyor", "func_door",
        "func_door_rotating", "func_door_secret", "func_explosive", "func_group", "func_object",
        "func_plat", "func_rotating", "func_timer", "func_train", "func_wall", "func_water",
        "info_notnull", "info_null", "info_player_deathmatch", "info_player_intermission",
        "info_player_start", "light", "path_corner", "target_changelevel", "target_character",
        "target_earthQuakeII", "target_explosion", "target_lightramp", "target_speaker",
        "target_splash", "target_string", "target_temp_entity", "trigger_always", "trigger_counter",
        "trigger_elevator", "trigger_gravity", "trigger_hurt", "trigger_key", "trigger_multiple",
        "trigger_once", "trigger_push", "trigger_relay", "turret_base", "turret_breach",
        "worldspawn",
};
// info_tfdetect is in kTeamFortress as well: its game code follows the map type, while its sheet
// kind is SHEET_DETECTION in both games.
constexpr const char* kTeamFortressII[] = {
        "func_script", "info_location", "info_tfdetect", "item_key", "item_script",
        "target_shooter", "target_teamscore", "trigger_resupply", "trigger_script",
};
// A subset of kQuake: names left out, such as func_illusionary and path_corner, get SHEET_OTHER
// although they are Quake classnames. A new Quake name must be added here as well if it is to get
// SHEET_QUAKE.
constexpr const char* kQuakeSheet[] = {
        "item_cells", "item_rockets", "item_spikes", "item_shells", "item_health",
        "item_artifact_envirosuit", "item_artifact_super_damage", "item_artifact_invulnerability",
        "item_artifact_invisibility", "item_armorInv", "item_armor1", "item_armor2", "item_key1",
        "item_key2", "item_sigil", "weapon_supershotgun", "weapon_nailgun", "weapon_supernailgun",
        "weapon_grenadelauncher", "weapon_rocketlauncher", "weapon_lightning", "monster_army",
        "monster_dog", "monster_ogre", "monster_ogre_marksman", "monster_knight",
        "monster_hell_knight", "monster_wizard", "monster_demon1", "monster_shambler",
        "monster_boss", "monster_enforcer", "monster_shalrath", "monster_tarbaby", "monster_fish",
        "monster_oldone", "monster_zombie", "light", "light_fluoro", "light_fluorospark",
        "light_globe", "light_flame_large_yellow", "light_flame_small_yellow",
        "light_flame_small_white", "light_torch_small_walltorch", "trap_spikeshooter",
        "trap_shooter", "func_bossgate", "func_button", "func_dm_only", "func_door",
        "func_door_secret", "func_episodegate", "func_plat", "func_train", "func_wall",
        "trigger_changelevel", "trigger_counter", "trigger_hurt", "trigger_monsterjump",
        "trigger_multiple", "trigger_once", "trigger_onlyregistered", "trigger_push",
        "trigger_relay", "trigger_secret", "trigger_setskill", "trigger_teleport",
};
// clang-format on

template <std::size_t N>
void FillOnce(CClassnameList& list, const char* const (&aNames)[N])
{
    // The test is made per list and looks only for emptiness, so a list that already holds even
    // one name is not topped up from its table.
    if (!list.IsEmpty())
        return;
    // Names are added in table order, which becomes the order of GetNames, so rearranging a table
    // rearranges the list.
    for (const char* pszName : aNames)
        list.Add(pszName);
}

struct CSheetRule
{
    std::string_view m_strClassname;
    ESheetKind m_nKind;
};

// Compared in this order before the Quake list.
constexpr CSheetRule kSheetRules[] = {
    {"info_tfgoal", SHEET_GOAL},        {"item_tfgoal", SHEET_GOALITEM},
    {"info_tfdetect", SHEET_DETECTION}, {"info_player_teamspawn", SHEET_TEAMSPAWN},
    {"info_tfgoal_timer", SHEET_TIMER}, {"worldspawn", SHEET_WORLDSPAWN},
};

// One step of a map type's search. A null list marks an unused slot, since each row has two
// whether it needs them or not.
struct CGameRule
{
    const CClassnameList* m_pList;
    EGameCode m_nGameCode;
};

// Per map type, the lists consulted in order and the code each yields.
const std::array<std::array<CGameRule, 2>, 4> kGameRules = {{
    {{{&QuakeClassnames, GAME_QUAKE}, {nullptr, GAME_UNKNOWN}}},
    {{{&QuakeClassnamesTF, GAME_QUAKE}, {&TeamFortressClassnames, GAME_TEAMFORTRESS}}},
    {{{&QuakeIIClassnames, GAME_QUAKE2}, {nullptr, GAME_UNKNOWN}}},
    {{{&QuakeIIClassnamesTF2, GAME_QUAKE2}, {&TeamFortressIIClassnames, GAME_TEAMFORTRESS2}}},
}};
} // namespace

void BuildClassnameLists()
{
    FillOnce(QuakeClassnames, kQuake);
    // Holds the same names as QuakeClassnames; only the Team Fortress row of kGameRules refers to
    // this copy.
    FillOnce(QuakeClassnamesTF, kQuake);
    FillOnce(TeamFortressClassnames, kTeamFortress);
    FillOnce(QuakeIIClassnames, kQuakeII);
    FillOnce(QuakeIIClassnamesTF2, kQuakeIITF2);
    FillOnce(TeamFortressIIClassnames, kTeamFortressII);
}

EGameCode ClassifyGame(std::string_view strClassname)
{
    // The map type is fetched on each call, so no result carries over from an earlier setting.
    return ClassifyGame(strClassname, GetMapType());
}

EGameCode ClassifyGame(std::string_view strClassname, EMapType nMapType)
{
    // The map type's numeric value is the row index, so the rows of kGameRules must stay in step
    // with EMapType. A negative value would turn into a huge unsigned one, which lets the single
    // comparison below cover both ends.
    const auto nRow = static_cast<std::size_t>(nMapType);
    if (nRow >= kGameRules.size())
        return GAME_UNKNOWN;
    // The first list holding the name decides. In the last row func_door yields GAME_QUAKE2 and
    // func_script GAME_TEAMFORTRESS2. The QuakeIIClassnames row searches that list alone, so
    // func_door yields GAME_UNKNOWN there, although MapTypeClassnameLists offers it.
    for (const CGameRule& rule : kGameRules[nRow])
    {
        if (rule.m_pList && rule.m_pList->Contains(strClassname))
            return rule.m_nGameCode;
    }
    return GAME_UNKNOWN;
}

ESheetKind GetSheetKind(std::string_view strClassname)
{
    // No name in kSheetRules is also in kQuakeSheet. One added to both would take the kind given
    // by its rule, because this loop returns first.
    for (const CSheetRule& rule : kSheetRules)
    {
        if (strClassname == rule.m_strClassname)
            return rule.m_nKind;
    }
    const auto* pEnd = std::end(kQuakeSheet);
    // The sought value is a string_view, so each table entry is compared by its text and not by
    // its pointer.
    if (std::find(std::begin(kQuakeSheet), pEnd, strClassname) != pEnd)
        return SHEET_QUAKE;
    return SHEET_OTHER;
}

namespace
{
// Of these names only func_group is also in a classname list, the one filled from kQuakeIITF2;
// ClassifyGame returns GAME_UNKNOWN for the func_detail names under every map type.
constexpr std::string_view kFoldedIntoWorld[] = {
    "func_group", "func_detail", "func_detail_illusionary", "func_detail_wall", "func_detail_fence",
};
} // namespace

bool IsFoldedIntoWorld(std::string_view strClassname)
{
    // Whole names are compared, not prefixes, so a further func_detail variant counts as folded
    // only once it is listed above.
    return std::find(std::begin(kFoldedIntoWorld), std::end(kFoldedIntoWorld), strClassname) !=
           std::end(kFoldedIntoWorld);
}
