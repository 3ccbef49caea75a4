// SPDX-License-Identifier: GPL-3.0-or-later
#include "VocabularyPrint.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

// The lists written out independently of the program's tables.
const Names kQuake = {
    "air_bubbles",
    "ambient_comp_hum",
    "ambient_drip",
    "ambient_drone",
    "ambient_fluoro_buzz",
    "ambient_light_buzz",
    "ambient_suck_wind",
    "ambient_swamp1",
    "ambient_swamp2",
    "ambient_thunder",
    "event_lightning",
    "func_bossgate",
    "func_button",
    "func_dm_only",
    "func_door",
    "func_door_secret",
    "func_episodegate",
    "func_illusionary",
    "func_plat",
    "func_train",
    "func_wall",
    "info_intermission",
    "info_notnull",
    "info_null",
    "info_player_coop",
    "info_player_deathmatch",
    "info_player_start",
    "info_player_start2",
    "info_teleport_destination",
    "item_armor1",
    "item_armor2",
    "item_armorInv",
    "item_artifact_envirosuit",
    "item_artifact_invisibility",
    "item_artifact_invulnerability",
    "item_artifact_super_damage",
    "item_cells",
    "item_health",
    "item_key1",
    "item_key2",
    "item_rockets",
    "item_shells",
    "item_sigil",
    "item_spikes",
    "item_weapon",
    "light",
    "light_flame_large_yellow",
    "light_flame_small_yellow",
    "light_flame_small_white",
    "light_fluoro",
    "light_fluorospark",
    "light_globe",
    "light_torch_small_walltorch",
    "monster_army",
    "monster_boss",
    "monster_demon1",
    "monster_dog",
    "monster_enforcer",
    "monster_fish",
    "monster_hell_knight",
    "monster_knight",
    "monster_ogre",
    "monster_ogre_marksman",
    "monster_oldone",
    "monster_shalrath",
    "monster_shambler",
    "monster_tarbaby",
    "monster_wizard",
    "monster_zombie",
    "misc_explobox",
    "misc_explobox2",
    "misc_fireball",
    "misc_noisemaker",
    "misc_teleporttrain",
    "noclass",
    "path_corner",
    "trap_shooter",
    "trap_spikeshooter",
    "trigger_changelevel",
    "trigger_counter",
    "trigger_hurt",
    "trigger_monsterjump",
    "trigger_multiple",
    "trigger_once",
    "trigger_onlyregistered",
    "trigger_push",
    "trigger_relay",
    "trigger_secret",
    "trigger_setskill",
    "trigger_teleport",
    "weapon_grenadelauncher",
    "weapon_lightning",
    "weapon_nailgun",
    "weapon_rocketlauncher",
    "weapon_supernailgun",
    "weapon_supershotgun",
    "worldspawn",
};
// ExpectedGame consults this list only for map type 1, and only after kQuake has missed. The two
// lists share no name, so asking kQuake first never hides one of these five.
const Names kTeamFortress = {
    "info_tfdetect", "info_tfgoal", "item_tfgoal", "info_tfgoal_timer", "info_player_teamspawn",
};
// The sole list consulted for map type 2. It has no worldspawn, func_door or light, so those come
// out as 4 there. Some names are also in kQuake, such as item_health, which is 0 under map types 0
// and 1 but 2 under map type 2.
const Names kQuakeII = {
    "target_help",
    "target_secret",
    "target_goal",
    "target_blaster",
    "target_laser",
    "target_actor",
    "turret_driver",
    "trigger_monsterjump",
    "target_spawner",
    "target_crosslevel_trigger",
    "target_crosslevel_target",
    "key_data_cd",
    "key_power_cube",
    "key_pyramid",
    "key_data_spinner",
    "key_pass",
    "key_blue_key",
    "key_red_key",
    "key_commander_head",
    "key_airstrike_target",
    "func_killbox",
    "item_armor_body",
    "item_armor_combat",
    "item_armor_jacket",
    "item_armor_shard",
    "item_power_screen",
    "item_power_shield",
    "weapon_shotgun",
    "weapon_supershotgun",
    "weapon_machinegun",
    "weapon_chaingun",
    "weapon_grenadelauncher",
    "weapon_rocketlauncher",
    "weapon_hyperblaster",
    "vweapon_railgun",
    "weapon_bfg",
    "ammo_shells",
    "ammo_bullets",
    "ammo_cells",
    "ammo_grenades",
    "ammo_rockets",
    "ammo_slugs",
    "point_combat",
    "item_quad",
    "item_invulnerability",
    "item_breather",
    "item_enviro",
    "item_ancient_head",
    "item_adrenaline",
    "item_bandolier",
    "item_pack",
    "item_health",
    "item_health_small",
    "item_health_large",
    "item_health_mega",
    "monster_berserk",
    "monster_boss2",
    "monster_boss3_stand",
    "monster_jorg",
    "monster_makron",
    "monster_brain",
    "monster_chick",
    "monster_flipper",
    "monster_floater",
    "monster_flyer",
    "monster_gladiator",
    "monster_gunner",
    "monster_hover",
    "monster_infantry",
    "monster_medic",
    "monster_mutant",
    "monster_parasite",
    "monster_soldier_light",
    "monster_soldier",
    "monster_soldier_ss",
    "monster_supertank",
    "monster_tank",
    "monster_tank_commander",
    "monster_commander_body",
    "misc_insane",
    "misc_explobox",
    "misc_blackhole",
    "misc_eastertank",
    "misc_easterchick",
    "misc_easterchick2",
    "misc_teleporter",
    "misc_teleporter_dest",
    "misc_banner",
    "misc_deadsoldier",
    "misc_viper",
    "misc_bigviper",
    "misc_viper_bomb",
    "misc_strogg_ship",
    "misc_satellite_dish",
    "light_mine1",
    "light_mine2",
    "misc_gib_arm",
    "misc_gib_leg",
    "misc_gib_head",
    "misc_actor",
    "info_player_coop",
};
// Consulted only for map type 3, where kQuakeII plays no part. The mixed case of
// target_earthQuakeII has to stay, because names are compared exactly and a tidied spelling would
// no longer match the program's list.
const Names kQuakeIITF2 = {
    "func_areaportal",
    "func_button",
    "func_clock",
    "func_conveyor",
    "func_door",
    "func_door_rotating",
    "func_door_secret",
    "func_explosive",
    "func_group",
    "func_object",
    "func_plat",
    "func_rotating",
    "func_timer",
    "func_train",
    "func_wall",
    "func_water",
    "info_notnull",
    "info_null",
    "info_player_deathmatch",
    "info_player_intermission",
    "info_player_start",
    "light",
    "path_corner",
    "target_changelevel",
    "target_character",
    "target_earthQuakeII",
    "target_explosion",
    "target_lightramp",
    "target_speaker",
    "target_splash",
    "target_string",
    "target_temp_entity",
    "trigger_always",
    "trigger_counter",
    "trigger_elevator",
    "trigger_gravity",
    "trigger_hurt",
    "trigger_key",
    "trigger_multiple",
    "trigger_once",
    "trigger_push",
    "trigger_relay",
    "turret_base",
    "turret_breach",
    "worldspawn",
};
// Tried after kQuakeIITF2 for map type 3. The name info_tfdetect is also in kTeamFortress, so the
// map type decides its game: 1 under map type 1, 3 under map type 3, and 4 under the other two.
const Names kTeamFortressII = {
    "func_script",    "info_location",    "info_tfdetect",    "item_key",       "item_script",
    "target_shooter", "target_teamscore", "trigger_resupply", "trigger_script",
};
// The Quake names for which GetSheetKind must answer SHEET_QUAKE. Only membership is tested, so
// the order is free and differs from kQuake. A name added to kQuake must also go here or into
// kQuakeOther, and the asserted sizes must follow.
const Names kQuakeSheet = {
    "item_cells",
    "item_rockets",
    "item_spikes",
    "item_shells",
    "item_health",
    "item_artifact_envirosuit",
    "item_artifact_super_damage",
    "item_artifact_invulnerability",
    "item_artifact_invisibility",
    "item_armorInv",
    "item_armor1",
    "item_armor2",
    "item_key1",
    "item_key2",
    "item_sigil",
    "weapon_supershotgun",
    "weapon_nailgun",
    "weapon_supernailgun",
    "weapon_grenadelauncher",
    "weapon_rocketlauncher",
    "weapon_lightning",
    "monster_army",
    "monster_dog",
    "monster_ogre",
    "monster_ogre_marksman",
    "monster_knight",
    "monster_hell_knight",
    "monster_wizard",
    "monster_demon1",
    "monster_shambler",
    "monster_boss",
    "monster_enforcer",
    "monster_shalrath",
    "monster_tarbaby",
    "monster_fish",
    "monster_oldone",
    "monster_zombie",
    "light",
    "light_fluoro",
    "light_fluorospark",
    "light_globe",
    "light_flame_large_yellow",
    "light_flame_small_yellow",
    "light_flame_small_white",
    "light_torch_small_walltorch",
    "trap_spikeshooter",
    "trap_shooter",
    "func_bossgate",
    "func_button",
    "func_dm_only",
    "func_door",
    "func_door_secret",
    "func_episodegate",
    "func_plat",
    "func_train",
    "func_wall",
    "trigger_changelevel",
    "trigger_counter",
    "trigger_hurt",
    "trigger_monsterjump",
    "trigger_multiple",
    "trigger_once",
    "trigger_onlyregistered",
    "trigger_push",
    "trigger_relay",
    "trigger_secret",
    "trigger_setskill",
    "trigger_teleport",
};
// The Quake names that are known to the catalogue yet must get SHEET_OTHER. Worldspawn is in
// neither this list nor kQuakeSheet because it has a sheet kind of its own.
const Names kQuakeOther = {
    "air_bubbles",
    "ambient_comp_hum",
    "ambient_drip",
    "ambient_drone",
    "ambient_fluoro_buzz",
    "ambient_light_buzz",
    "ambient_suck_wind",
    "ambient_swamp1",
    "ambient_swamp2",
    "ambient_thunder",
    "event_lightning",
    "func_illusionary",
    "info_intermission",
    "info_notnull",
    "info_null",
    "info_player_coop",
    "info_player_deathmatch",
    "info_player_start",
    "info_player_start2",
    "info_teleport_destination",
    "item_weapon",
    "misc_explobox",
    "misc_explobox2",
    "misc_fireball",
    "misc_noisemaker",
    "misc_teleporttrain",
    "noclass",
    "path_corner",
};

// A plain scan with exact, case-sensitive comparison. It does not go through
// CClassnameList::Contains, so a wrong lookup there cannot also spoil the expected values.
bool In(const Names& a, const std::string& str)
{
    return std::find(a.begin(), a.end(), str) != a.end();
}

// Every name the tests know of, plus a few that no list holds.
Names AllNames()
{
    // Several names occur in more than one list, and the set keeps one copy of each. It also sorts
    // them, so the result has a fixed order and two calls give equal vectors.
    std::set<std::string> set;
    // kQuakeSheet and kQuakeOther are left out because they only divide up names that kQuake
    // already holds.
    for (const Names* p : {&kQuake, &kTeamFortress, &kQuakeII, &kQuakeIITF2, &kTeamFortressII})
        set.insert(p->begin(), p->end());
    // Near misses: wrong case, a trailing space, an added digit, or the usual spelling of a name
    // that the lists spell oddly. For instance weapon_railgun is absent although vweapon_railgun
    // is listed. A lookup that trimmed, folded case or matched prefixes would wrongly find some of
    // them.
    for (const char* psz : {"", "Light", "INFO_TFGOAL", "info_tfgoal ", "worldspawn2", "item_armorinv",
                            "target_earthquake", "weapon_railgun", "func_group "})
        set.insert(psz);
    return Names(set.begin(), set.end());
}

// The classification table, computed from the lists above.
int ExpectedGame(const std::string& str, int nMapType)
{
    // The results are the numeric values of EGameCode, with 4 for unknown. For func_door the four
    // map types give 0, 0, 4 and 2, and for info_tfgoal they give 4, 1, 4 and 4.
    switch (nMapType)
    {
    case 0:
        return In(kQuake, str) ? 0 : 4;
    case 1:
        // The nested choice is an order of lookup: the first list that holds the name wins, and 4
        // is left when neither does.
        return In(kQuake, str) ? 0 : In(kTeamFortress, str) ? 1 : 4;
    case 2:
        return In(kQuakeII, str) ? 2 : 4;
    case 3:
        return In(kQuakeIITF2, str) ? 2 : In(kTeamFortressII, str) ? 3 : 4;
    }
    // Reached only for a map type outside 0 to 3, which then knows no name at all.
    return 4;
}
} // namespace

TEST(Catalogue, ListsHoldTheNamesInOrder)
{
    // The list members are references, so a row compares the program's own objects and copies
    // nothing. The count is a third, separate statement of the size: a name dropped from both the
    // program's table and the list above would still be noticed.
    struct
    {
        const char* m_pszName;
        const CClassnameList& m_list;
        const Names& m_aExpected;
        std::size_t m_nCount;
    } const aCases[] = {
        {"QuakeClassnames", QuakeClassnames, kQuake, 97},
        {"QuakeClassnamesTF", QuakeClassnamesTF, kQuake, 97},
        {"TeamFortressClassnames", TeamFortressClassnames, kTeamFortress, 5},
        {"QuakeIIClassnames", QuakeIIClassnames, kQuakeII, 101},
        {"QuakeIIClassnamesTF2", QuakeIIClassnamesTF2, kQuakeIITF2, 45},
        {"TeamFortressIIClassnames", TeamFortressIIClassnames, kTeamFortressII, 9},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        // Checks the test's own list first, so a slip in the copy above is told apart from a wrong
        // list in the program.
        EXPECT_EQ(c.m_aExpected.size(), c.m_nCount);
        EXPECT_EQ(c.m_list.GetCount(), c.m_nCount);
        // Vector equality needs the same length and the same order, so a list that merely holds
        // the right names in another order fails.
        EXPECT_EQ(c.m_list.GetNames(), c.m_aExpected);
        // Lookup is tested apart from the stored names, since a correct GetNames does not prove
        // that Contains finds each of them.
        for (std::size_t i = 0; i < c.m_aExpected.size(); ++i)
            EXPECT_TRUE(c.m_list.Contains(c.m_aExpected[i])) << c.m_aExpected[i];
    }
    // The two lists have equal contents, so the rows above would pass even if both names meant one
    // object. Comparing addresses requires two separate lists.
    EXPECT_NE(&QuakeClassnames, &QuakeClassnamesTF);
}

TEST(Catalogue, OddSpellingsAreKeptAndMembershipIsExact)
{
    // Each odd spelling is paired with its regular form: the first must be found and the second
    // must not. Correcting a spelling in the tables would therefore break both halves of a pair.
    EXPECT_TRUE(QuakeClassnames.Contains("item_armorInv"));
    EXPECT_FALSE(QuakeClassnames.Contains("item_armorinv"));
    EXPECT_TRUE(QuakeIIClassnamesTF2.Contains("target_earthQuakeII"));
    EXPECT_FALSE(QuakeIIClassnamesTF2.Contains("target_earthquake"));
    EXPECT_TRUE(QuakeIIClassnames.Contains("vweapon_railgun"));
    EXPECT_FALSE(QuakeIIClassnames.Contains("weapon_railgun"));
    // One character too many and one too few around "light" rule out trimming and prefix matching.
    EXPECT_FALSE(QuakeClassnames.Contains("light "));
    EXPECT_FALSE(QuakeClassnames.Contains("ligh"));
    EXPECT_FALSE(QuakeClassnames.Contains(""));
}

TEST(Catalogue, QuakeIIListsShareNoName)
{
    // One direction is enough, because a shared name would turn up whichever list is walked. With
    // no overlap, the 45 and 101 names make 146 different ones.
    for (const std::string& str : QuakeIIClassnamesTF2.GetNames())
        EXPECT_FALSE(QuakeIIClassnames.Contains(str)) << str;
}

TEST(Catalogue, BuildingTwiceChangesNothing)
{
    const CClassnameList* apLists[] = {&QuakeClassnames,   &QuakeClassnamesTF,    &TeamFortressClassnames,
                                       &QuakeIIClassnames, &QuakeIIClassnamesTF2, &TeamFortressIIClassnames};
    // Holds copies of the names, not references into the lists, so that rebuilding cannot change
    // the values it is compared with. Entry i belongs to apLists[i].
    std::vector<Names> aBefore;
    for (const CClassnameList* p : apLists)
        aBefore.push_back(p->GetNames());
    // Building has to replace or leave the contents, not append. If each call added the names
    // again, the 97 Quake names would become 194 after the first call and 291 after the second.
    BuildClassnameLists();
    BuildClassnameLists();
    for (std::size_t i = 0; i < std::size(apLists); ++i)
        EXPECT_EQ(apLists[i]->GetNames(), aBefore[i]) << "list " << i;
}

TEST(Catalogue, ClassifyGameFollowsTheTableForEveryMapType)
{
    // Taken once before the loops, so each map type is asked about the same names, including those
    // that belong to another game.
    const Names aNames = AllNames();
    for (int nMapType = 0; nMapType <= 3; ++nMapType)
    {
        const EMapType nType = static_cast<EMapType>(nMapType);
        // The map type is stored state that outlives a test. The tests that use the one-argument
        // ClassifyGame therefore set it themselves first and rely on no order between tests.
        SetMapType(nType);
        // An assertion that stops the test, because with the wrong type stored all the comparisons
        // below would fail for a reason that has nothing to do with classification.
        ASSERT_EQ(GetMapType(), nType);
        for (const std::string& str : aNames)
        {
            // The cast relies on EGameCode numbering its games as ExpectedGame does. Renumbering
            // the enum means changing that function too.
            const auto nExpected = static_cast<EGameCode>(ExpectedGame(str, nMapType));
            // The first call uses the stored map type and the second is handed the same one, so
            // the two overloads must agree with the table and hence with each other.
            EXPECT_EQ(ClassifyGame(str), nExpected) << "'" << str << "' under map type " << nMapType;
            EXPECT_EQ(ClassifyGame(str, nType), nExpected) << "'" << str << "' under map type " << nMapType;
        }
    }
}

TEST(Catalogue, ClassifyGameConsequences)
{
    // Picks out results that are easy to get wrong, written with the enum names instead of
    // numbers. Worldspawn, for example, is unknown under MAPTYPE_QUAKE2 but a Quake II name under
    // MAPTYPE_TEAMFORTRESS2, while monster_tank is the reverse.
    struct
    {
        EMapType m_nMapType;
        const char* m_pszName;
        EGameCode m_nGame;
    } const aCases[] = {
        {MAPTYPE_QUAKE, "info_tfgoal", GAME_UNKNOWN},
        {MAPTYPE_QUAKE, "worldspawn", GAME_QUAKE},
        {MAPTYPE_TEAMFORTRESS, "worldspawn", GAME_QUAKE},
        {MAPTYPE_TEAMFORTRESS, "info_tfgoal", GAME_TEAMFORTRESS},
        {MAPTYPE_TEAMFORTRESS, "Info_tfgoal", GAME_UNKNOWN},
        {MAPTYPE_TEAMFORTRESS, "INFO_TFGOAL", GAME_UNKNOWN},
        {MAPTYPE_QUAKE2, "worldspawn", GAME_UNKNOWN},
        {MAPTYPE_QUAKE2, "func_door", GAME_UNKNOWN},
        {MAPTYPE_QUAKE2, "monster_tank", GAME_QUAKE2},
        {MAPTYPE_QUAKE2, "info_tfdetect", GAME_UNKNOWN},
        {MAPTYPE_TEAMFORTRESS2, "info_tfdetect", GAME_TEAMFORTRESS2},
        {MAPTYPE_TEAMFORTRESS2, "func_door", GAME_QUAKE2},
        {MAPTYPE_TEAMFORTRESS2, "worldspawn", GAME_QUAKE2},
        {MAPTYPE_TEAMFORTRESS2, "monster_tank", GAME_UNKNOWN},
        {MAPTYPE_TEAMFORTRESS2, "info_tfgoal", GAME_UNKNOWN},
        {MAPTYPE_QUAKE, "monster_tank", GAME_UNKNOWN},
    };
    for (const auto& c : aCases)
    {
        // Set anew for each row, since neighbouring rows often differ in map type and the previous
        // one would otherwise still apply.
        SetMapType(c.m_nMapType);
        EXPECT_EQ(ClassifyGame(c.m_pszName), c.m_nGame) << c.m_pszName << " under map type " << c.m_nMapType;
    }
}

TEST(Catalogue, StoredMapTypeOutsideTheRangeFallsBackToQuake)
{
    // The values -1 and 4 lie directly outside the range 0 to 3, so an off-by-one in either bound
    // shows up here.
    for (int n : {-1, 4, 100})
        EXPECT_EQ(MapTypeFromStored(n), MAPTYPE_QUAKE) << n;
    for (int n = 0; n <= 3; ++n)
        EXPECT_EQ(static_cast<int>(MapTypeFromStored(n)), n);
    // A number no map type has classifies nothing rather than reading past the table.
    EXPECT_EQ(ClassifyGame("info_tfgoal", static_cast<EMapType>(4)), GAME_UNKNOWN);
    // Worldspawn is a Quake name, so falling back to Quake here would give GAME_UNKNOWN's place to
    // GAME_QUAKE. Only MapTypeFromStored falls back; ClassifyGame with an explicit bad type must
    // not.
    EXPECT_EQ(ClassifyGame("worldspawn", static_cast<EMapType>(-1)), GAME_UNKNOWN);
}

TEST(Catalogue, SheetKindOfTheSpecialNames)
{
    // The first six rows each have a sheet of their own. The later ones show that matching is
    // exact and that a wrong case, a trailing space or a Quake II name ends in SHEET_OTHER and not
    // in an error.
    struct
    {
        const char* m_pszName;
        ESheetKind m_nKind;
    } const aCases[] = {
        {"info_tfgoal", SHEET_GOAL},
        {"item_tfgoal", SHEET_GOALITEM},
        {"info_tfgoal_timer", SHEET_TIMER},
        {"info_tfdetect", SHEET_DETECTION},
        {"info_player_teamspawn", SHEET_TEAMSPAWN},
        {"worldspawn", SHEET_WORLDSPAWN},
        {"light_fluoro", SHEET_QUAKE},
        {"path_corner", SHEET_OTHER},
        {"", SHEET_OTHER},
        {"Worldspawn", SHEET_OTHER},
        {"WORLDSPAWN", SHEET_OTHER},
        {"Info_tfgoal", SHEET_OTHER},
        {"Light", SHEET_OTHER},
        {"item_armorinv", SHEET_OTHER},
        {"light ", SHEET_OTHER},
        {"monster_tank", SHEET_OTHER},
        {"target_earthQuakeII", SHEET_OTHER},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(GetSheetKind(c.m_pszName), c.m_nKind) << "'" << c.m_pszName << "'";
}

TEST(Catalogue, SheetKindOfEveryQuakeName)
{
    // 68 and 28 names plus worldspawn make the 97 of kQuake. The partition check at the end relies
    // on these sizes: a stray name in either list would take the place of a Quake name, which
    // would then be found nowhere.
    ASSERT_EQ(kQuakeSheet.size(), 68u);
    ASSERT_EQ(kQuakeOther.size(), 28u);
    for (const std::string& str : kQuakeSheet)
    {
        EXPECT_TRUE(In(kQuake, str)) << str;
        EXPECT_EQ(GetSheetKind(str), SHEET_QUAKE) << str;
    }
    for (const std::string& str : kQuakeOther)
        EXPECT_EQ(GetSheetKind(str), SHEET_OTHER) << str;
    // The two lists and worldspawn make up the whole Quake list.
    for (const std::string& str : kQuake)
    {
        // Each bool counts as 0 or 1, so the sum tells in how many places the name occurs. "light"
        // gives 1 + 0 + 0 = 1; a forgotten name would give 0 and one entered in both lists 2.
        const int nWhere = In(kQuakeSheet, str) + In(kQuakeOther, str) + (str == "worldspawn");
        EXPECT_EQ(nWhere, 1) << str;
    }
}

TEST(Catalogue, SheetKindIgnoresTheMapType)
{
    const Names aNames = AllNames();
    // The kinds under Quake are the baseline, so this must be set before they are collected.
    SetMapType(MAPTYPE_QUAKE);
    // Runs parallel to aNames: aKinds[i] is the kind of aNames[i], and the loop below depends on
    // neither changing.
    std::vector<ESheetKind> aKinds;
    for (const std::string& str : aNames)
        aKinds.push_back(GetSheetKind(str));
    for (EMapType nMapType : {MAPTYPE_TEAMFORTRESS, MAPTYPE_QUAKE2, MAPTYPE_TEAMFORTRESS2})
    {
        SetMapType(nMapType);
        for (std::size_t i = 0; i < aNames.size(); ++i)
            EXPECT_EQ(GetSheetKind(aNames[i]), aKinds[i]) << aNames[i] << " under map type " << nMapType;
        // The loop only shows that the kinds stay equal to the baseline. This states the value
        // itself, for a name that ClassifyGame does not even know under MAPTYPE_QUAKE2.
        EXPECT_EQ(GetSheetKind("worldspawn"), SHEET_WORLDSPAWN);
    }
}
