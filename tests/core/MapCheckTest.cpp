// SPDX-License-Identifier: GPL-3.0-or-later
// The map check: each rule on a small map made to break it, a clean map
// that breaks none, and the real TeamFortress maps of the fixtures; with
// definitions, each rule on a small map and the real maps of the fixtures
// under the definitions of their games.

#include "MapCheckTestSupport.h"

#include "analysis/MapCheck.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Findings name an entity by its place in the map, counted from 0. With the world first, the block
// after it is entity 1, and the expected numbers in the tables below count from there.
const std::string kWorld = Block({{"classname", "worldspawn"}});
// Placed right after kWorld, this becomes entity 1. Maps with goals, goal items or team spawns
// need an info_tfdetect, or they gain a warning about its absence that has nothing to do with the
// rule under test.
const std::string kDetect = Block({{"classname", "info_tfdetect"}});

// Turns findings into one line apiece, such as "1 note style: ..." for entity, severity, key and
// text. The order of the findings is kept, so a comparison of two such lists also compares their
// order.
std::vector<std::string> DescribeLines(const std::vector<CFinding>& aFindings)
{
    std::vector<std::string> a;
    for (const CFinding& f : aFindings)
        a.push_back(std::to_string(f.m_nEntity) + " " + std::string(SeverityName(f.m_nSeverity)) + " " + f.m_strKey +
                    ": " + f.m_strText);
    return a;
}

// A small definition set with one trap per rule. The key aim counts as a link only because its
// type here is target_destination; style allows just 0 and 1; info_null does not inherit
// Targetname, yet the test gives one a targetname; and speed belongs to info_null but not to
// light.
const char* const kDefinitions = "@BaseClass = Targetname [ targetname(target_source) : \"Name\" ]\n"
                                 "@SolidClass = worldspawn : \"World\" [ message(string) : \"Message\" ]\n"
                                 "@PointClass base(Targetname) = light : \"Light\"\n"
                                 "[\n"
                                 "  light(integer) : \"Brightness\" : 300\n"
                                 "  style(choices) : \"Style\" : 0 = [ 0 : \"Normal\" 1 : \"Flicker\" ]\n"
                                 "  target(target_destination) : \"Target\"\n"
                                 "  aim(target_destination) : \"Aim at\"\n"
                                 "  wait(integer) : \"Wait\"\n"
                                 "]\n"
                                 "@PointClass base(Targetname) = info_player_teamspawn : \"Spawn\"\n"
                                 "[ items(integer) : \"Items\" armortype(integer) : \"Armour\" ]\n"
                                 "@PointClass = info_null : \"Null\" [ speed(integer) : \"Speed\" ]\n";
} // namespace

// Runs a table of small maps through the check and compares the full set of findings, so a case
// fails on an extra finding as well as on a missing one. A new rule that fires on one of these
// maps therefore needs its finding added to that case.
TEST(MapCheck, EachRuleOnAMapMadeToBreakIt)
{
    // The same key can be a reference on one class and plain data on another. On an info_tfgoal,
    // items 7 asks for goal item 7; on an item_tfgoal, items 131072 gives no finding. Likewise
    // speed 10 on a goal item is looked up as an item group, while speed 300 on a func_door is
    // left alone. Goals and timers share one set of numbers, so if_goal_is_active 2 is met by the
    // timer with goal_no 2.
    struct
    {
        // Printed when the comparison fails, as the only mark of which row it was.
        const char* m_pszWhat;
        // The text is parsed like a real map, so broken input can be tried too. In the row with
        // commented-out entities the "//TK comment" lines must yield no entity: the hidden door
        // cannot satisfy the trigger's target, and its own target "nowhere" is not reported
        // either.
        std::string m_strMap;
        // An empty list means that the map must give no finding at all. For the class masks, 1023
        // fills the ten low bits and passes, as does -1; 1024 is the first bit beyond them. From
        // -2 only the bits above the low ten are reported, which is -1024. In the row on whole
        // numbers, "abc" is read as 0 and brings no missing-goal error, while " 1" is read as 1
        // and is then looked up and not found.
        std::vector<CFinding> m_aExpected;
    } const aCases[] = {
        {"Quake links",
         kWorld + Block({{"classname", "trigger_once"}, {"target", "door1"}, {"killtarget", "gone"}}) +
             Block({{"classname", "func_door"}, {"targetname", "door1"}}) +
             Block({{"classname", "func_train"}, {"pathtarget", "p1"}, {"combattarget", "c1"}, {"deathtarget", "d1"}}) +
             Block({{"classname", "path_corner"}, {"targetname", "lonely"}}),
         {{SEVERITY_ERROR, 1, "killtarget", "no entity has the targetname \"gone\""},
          {SEVERITY_ERROR, 3, "pathtarget", "no entity has the targetname \"p1\""},
          {SEVERITY_ERROR, 3, "combattarget", "no entity has the targetname \"c1\""},
          {SEVERITY_ERROR, 3, "deathtarget", "no entity has the targetname \"d1\""},
          {SEVERITY_NOTE, 4, "targetname", "nothing points at \"lonely\""}}},
        {"a name killtarget points at is pointed at",
         kWorld + Block({{"classname", "trigger_once"}, {"killtarget", "x"}}) +
             Block({{"classname", "light"}, {"targetname", "x"}}),
         {}},
        {"goal references of every target kind",
         kWorld + kDetect +
             Block({{"classname", "info_tfgoal"},
                    {"goal_no", "1"},
                    {"group_no", "5"},
                    {"activate_goal_no", "1"},
                    {"inactivate_goal_no", "2"},
                    {"remove_group_no", "5"},
                    {"restore_group_no", "6"},
                    {"items", "7"},
                    {"axhitme", "8"},
                    {"remove_item_group", "9"},
                    {"remove_spawnpoint", "3"},
                    {"restore_spawngroup", "4"},
                    {"else_goal", "20"}}) +
             Block({{"classname", "item_tfgoal"},
                    {"goal_no", "7"},
                    {"group_no", "9"},
                    {"items", "131072"},
                    {"impulse", "21"},
                    {"distance", "9"},
                    {"pain_finished", "1"},
                    {"speed", "10"}}) +
             Block({{"classname", "info_player_teamspawn"}, {"goal_no", "3"}, {"group_no", "4"}}),
         {{SEVERITY_ERROR, 2, "inactivate_goal_no", "no goal has goal_no 2"},
          {SEVERITY_ERROR, 2, "restore_group_no", "no goal group has group_no 6"},
          {SEVERITY_ERROR, 2, "axhitme", "no goal item has goal_no 8"},
          {SEVERITY_ERROR, 2, "else_goal", "no goal has goal_no 20"},
          {SEVERITY_ERROR, 3, "speed", "no item group has group_no 10"},
          {SEVERITY_ERROR, 3, "impulse", "no goal has goal_no 21"}}},
        {"timers share the goals' numbers; criteria and status queries",
         kWorld +
             Block({{"classname", "info_tfdetect"}, {"display_item_status1", "4"}, {"display_item_status2", "5"}}) +
             Block({{"classname", "info_tfgoal_timer"}, {"goal_no", "2"}, {"group_no", "8"}}) +
             Block({{"classname", "info_player_teamspawn"},
                    {"if_goal_is_active", "2"},
                    {"if_group_is_removed", "8"},
                    {"if_item_has_moved", "4"},
                    {"has_item_from_group", "3"},
                    {"items", "6"}}) +
             Block({{"classname", "item_tfgoal"}, {"goal_no", "4"}, {"all_active", "8"}, {"last_impulse", "9"}}),
         {{SEVERITY_ERROR, 1, "display_item_status2", "no goal item has goal_no 5"},
          {SEVERITY_ERROR, 3, "items", "no goal item has goal_no 6"},
          {SEVERITY_ERROR, 3, "has_item_from_group", "no item group has group_no 3"},
          {SEVERITY_ERROR, 4, "last_impulse", "no goal has goal_no 9"}}},
        {"keys that are references only on some sheets",
         kWorld + kDetect + Block({{"classname", "func_door"}, {"speed", "300"}, {"impulse", "4"}}) +
             Block({{"classname", "info_tfdetect"}, {"impulse", "64"}}),
         {{SEVERITY_WARNING, 3, "classname", "entity 1 is already the map's info_tfdetect; a map needs exactly one"}}},
        {"numbers that are no whole numbers",
         kWorld + kDetect + Block({{"classname", "info_tfgoal"}, {"activate_goal_no", "abc"}, {"else_goal", " 1"}}),
         {{SEVERITY_WARNING, 2, "activate_goal_no", "\"abc\" is not a whole number; it is read as 0"},
          {SEVERITY_WARNING, 2, "else_goal", "\" 1\" is not a whole number; it is read as 1"},
          {SEVERITY_ERROR, 2, "else_goal", "no goal has goal_no 1"}}},
        {"duplicate numbers within one kind, not across kinds or within groups",
         kWorld + kDetect + Block({{"classname", "info_tfgoal"}, {"goal_no", "1"}, {"group_no", "2"}}) +
             Block({{"classname", "info_tfgoal_timer"}, {"goal_no", "1"}, {"group_no", "2"}}) +
             Block({{"classname", "item_tfgoal"}, {"goal_no", "1"}}) +
             Block({{"classname", "info_player_teamspawn"}, {"goal_no", "1"}}) +
             Block({{"classname", "item_tfgoal"}, {"goal_no", "1"}}),
         {{SEVERITY_ERROR, 3, "goal_no", "entity 2 is already goal 1; a reference finds only one of them"},
          {SEVERITY_ERROR, 6, "goal_no", "entity 4 is already goal item 1; a reference finds only one of them"}}},
        {"no detection entity",
         kWorld + Block({{"classname", "light"}}) + Block({{"classname", "info_player_teamspawn"}}),
         {{SEVERITY_WARNING, 2, "classname",
           "the map has TeamFortress entities but no info_tfdetect to hold its map-wide settings"}}},
        {"goal_state",
         kWorld + kDetect + Block({{"classname", "info_tfgoal"}, {"goal_state", "0"}}) +
             Block({{"classname", "info_tfgoal"}, {"goal_state", "4"}}) +
             Block({{"classname", "item_tfgoal"}, {"goal_state", "5"}}) +
             Block({{"classname", "info_tfgoal"}, {"goal_state", "1"}}) +
             Block({{"classname", "func_door"}, {"goal_state", "9"}}),
         {{SEVERITY_ERROR, 2, "goal_state", "\"0\" is none of the states 1 to 4"},
          {SEVERITY_ERROR, 4, "goal_state", "\"5\" is none of the states 1 to 4"}}},
        {"class masks",
         kWorld +
             Block({{"classname", "info_tfdetect"},
                    {"maxammo_shells", "-1"},
                    {"maxammo_nails", "1023"},
                    {"maxammo_rockets", "1024"},
                    {"maxammo_cells", "-2"}}) +
             Block({{"classname", "info_tfgoal"}, {"maxammo_shells", "4096"}}),
         {{SEVERITY_WARNING, 1, "maxammo_rockets", "the class mask 1024 has bits no class has (1024)"},
          {SEVERITY_WARNING, 1, "maxammo_cells", "the class mask -2 has bits no class has (-1024)"}}},
        {"classnames",
         kWorld + Block({{"targetname", "nameless"}, {"target", "nameless"}}) + Block({{"classname", "ligth"}}),
         {{SEVERITY_ERROR, 1, "classname", "the entity has no classname; the game drops it"},
          {SEVERITY_WARNING, 2, "classname", "\"ligth\" is not a known TeamFortress classname"}}},
        {"commented-out entities are not in the game",
         kWorld + Block({{"classname", "trigger_once"}, {"target", "hidden"}}) +
             "//TK comment {\n//TK comment \"classname\" \"func_door\"\n//TK comment \"targetname\" \"hidden\"\n"
             "//TK comment \"target\" \"nowhere\"\n//TK comment }\n",
         {{SEVERITY_ERROR, 1, "target", "no entity has the targetname \"hidden\""}}},
    };
    for (const auto& c : aCases)
    {
        const CEntityList list = ReadMap(c.m_strMap);
        // Under TeamFortress every classname of these maps is known but "ligth".
        const std::vector<CFinding> aFindings = CMapCheck::Run(list, MAPTYPE_TEAMFORTRESS);
        // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
        EXPECT_EQ(Describe(aFindings), Describe(c.m_aExpected)) << c.m_pszWhat;
    }
}

// Gives one map to four map types and compares which entities are called unknown. Only the set of
// known classnames should change the answer, as the map itself stays the same.
TEST(MapCheck, UnknownClassnamesFollowTheMapType)
{
    // Entity 0 is the world, 1 info_tfdetect, 2 weapon_bfg and 3 item_script; the table below
    // lists these numbers.
    const CEntityList list =
        ReadMap(kWorld + kDetect + Block({{"classname", "weapon_bfg"}}) + Block({{"classname", "item_script"}}));
    struct
    {
        EMapType m_nMapType;
        // Under Quake all but the world are unknown, under TeamFortress info_tfdetect drops out of
        // the list, and under Quake II weapon_bfg does. The empty row for MAPTYPE_TEAMFORTRESS2
        // does not mean that the rule is off there: the next test expects an unknown classname
        // under that type too.
        std::vector<std::size_t> m_aUnknown;
    } const aCases[] = {
        {MAPTYPE_QUAKE, {1, 2, 3}},
        {MAPTYPE_TEAMFORTRESS, {2, 3}},
        // worldspawn is in the list both Quake II games share, weapon_bfg in Quake II's own.
        {MAPTYPE_QUAKE2, {1, 3}},
        {MAPTYPE_TEAMFORTRESS2, {}},
    };
    for (const auto& c : aCases)
    {
        std::vector<std::size_t> aUnknown;
        for (const CFinding& f : CMapCheck::Run(list, c.m_nMapType))
        {
            // Other rules also report under the key "classname", such as the one for a second
            // info_tfdetect, so the text has to be matched as well. A change to the wording of the
            // message must be made here too, or the lists stay empty.
            if (f.m_strKey == "classname" && f.m_strText.find("is not a known") != std::string::npos)
                aUnknown.push_back(f.m_nEntity);
        }
        EXPECT_EQ(aUnknown, c.m_aUnknown) << "map type " << c.m_nMapType;
    }
}

// The classnames a compiler merges into the world are in every game's maps
// before they are compiled; one spelt like them is not.
TEST(MapCheck, TheCompilersOwnClassnamesAreKnownUnderEveryMapType)
{
    // func_details is the counter-example, at entity 6. It begins with func_detail, so a check
    // that accepted the bare prefix would wrongly let it through.
    const CEntityList list =
        ReadMap(kWorld + Block({{"classname", "func_group"}}) + Block({{"classname", "func_detail"}}) +
                Block({{"classname", "func_detail_wall"}}) + Block({{"classname", "func_detail_illusionary"}}) +
                Block({{"classname", "func_detail_fence"}}) + Block({{"classname", "func_details"}}));
    for (EMapType nMapType : {MAPTYPE_QUAKE, MAPTYPE_TEAMFORTRESS, MAPTYPE_QUAKE2, MAPTYPE_TEAMFORTRESS2})
    {
        std::vector<std::size_t> aUnknown;
        for (const CFinding& f : CMapCheck::Run(list, nMapType))
        {
            // The key alone is enough here, since the map has no TeamFortress entities that could
            // bring other classname findings.
            if (f.m_strKey == "classname")
                aUnknown.push_back(f.m_nEntity);
        }
        EXPECT_EQ(aUnknown, std::vector<std::size_t>{6}) << "map type " << nMapType;
    }

    // Maps saved by a level editor, full of them: no classname finding names one.
    for (const char* pszMap : {"qbspfeatures.map", "light_general.map"})
    {
        // ReadText needs somewhere to put the writer options and the hull data; this test looks
        // only at the entities.
        CWriterOptions options;
        CHullFile hull;
        CEntityList map;
        ReadText(ReadFileBytes(FixturePath(pszMap)), KIND_MAP, map, options, hull);
        // The comparison adds 1 for a matching entity and 0 otherwise.
        std::size_t nCompilerOwn = 0;
        for (std::size_t i = 0; i < map.GetCount(); ++i)
            nCompilerOwn +=
                map.GetAt(i).GetClassname().starts_with("func_detail") || map.GetAt(i).GetClassname() == "func_group";
        // Without this count the loop below would prove nothing on a map that holds no such
        // entity.
        EXPECT_GT(nCompilerOwn, 0u) << pszMap;
        for (const CFinding& f : CMapCheck::Run(map, MAPTYPE_QUAKE))
        {
            if (f.m_strKey != "classname")
                continue;
            // The entity number of a finding is an index into the list that was checked, so the
            // classname can be fetched from there instead of being cut out of the message.
            const std::string& strClassname = map.GetAt(f.m_nEntity).GetClassname();
            EXPECT_FALSE(strClassname.starts_with("func_detail") || strClassname == "func_group")
                << pszMap << ": " << f.m_strText;
        }
    }
}

TEST(MapCheck, CountsBySeverity)
{
    // One error, no warning and two notes, out of order on purpose of the count: the totals must
    // not depend on the findings being sorted.
    const std::vector<CFinding> a = {
        {SEVERITY_NOTE, 0, "", ""}, {SEVERITY_ERROR, 1, "", ""}, {SEVERITY_NOTE, 2, "", ""}};
    // Count gives one total per severity, with errors first, then warnings, then notes. A severity
    // without findings keeps its place with 0, so the positions stay fixed.
    EXPECT_EQ(CMapCheck::Count(a), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(SeverityName(SEVERITY_WARNING), "warning");
}

// Every error the check reports on the real maps, and why it is a real one:
// 2v2 and 3on3fort1 capture goals fire target "cap1"/"cap2", a name no entity
// of those files holds.
TEST(MapCheck, RealTeamFortressMapsHaveOnlyTheirRealErrors)
{
    struct
    {
        const char* m_pszFile;
        // Holds errors only. Warnings and notes on these maps are allowed and appear just in the
        // failure message.
        std::vector<std::string> m_aErrors;
    } const aCases[] = {
        {"tf/07.ent", {}},
        {"tf/16cubes.ent", {}},
        {"tf/1house5b.ent", {}},
        {"tf/1popahs1xs.ent", {}},
        {"tf/1popahs1xs.map", {}},
        {"tf/2v2.ent",
         {"154 target: no entity has the targetname \"cap2\"", "294 target: no entity has the targetname \"cap1\""}},
        {"tf/3on3fort1.ent",
         {"44 target: no entity has the targetname \"cap1\"", "45 target: no entity has the targetname \"cap2\""}},
        {"tf/arena.ent", {}},
    };
    for (const auto& c : aCases)
    {
        const std::string strText = ReadFileBytes(FixturePath(c.m_pszFile));
        // An empty text has no entities and so no errors, which would let the rows with an empty
        // list pass without testing anything. ASSERT ends the whole test here, so the later rows
        // are not run.
        ASSERT_FALSE(strText.empty()) << c.m_pszFile;
        CWriterOptions options;
        CHullFile hull;
        CEntityList list;
        // The kind follows from the file's ending; 1popahs1xs is in the table in both forms, and
        // neither may give an error.
        ReadText(strText, std::string(c.m_pszFile).ends_with(".map") ? KIND_MAP : KIND_ENT, list, options, hull);
        std::vector<std::string> aErrors;
        const std::vector<CFinding> aFindings = CMapCheck::Run(list, MAPTYPE_TEAMFORTRESS);
        for (const CFinding& f : aFindings)
        {
            if (f.m_nSeverity == SEVERITY_ERROR)
                aErrors.push_back(std::to_string(f.m_nEntity) + " " + f.m_strKey + ": " + f.m_strText);
        }
        // The complete findings go into the message, so a failure shows the warnings and notes
        // around the unexpected error as well.
        EXPECT_EQ(aErrors, c.m_aErrors) << c.m_pszFile << "\n" << Describe(aFindings);
    }
}

// With definitions the check also judges keys, choices and link types. The map type passed is
// Quake although the map has an info_player_teamspawn: that class is in the definitions, so it is
// not reported as unknown.
TEST(DefinitionCheck, EachRuleOnASmallMap)
{
    BuildClassnameLists();
    const CEntityDefinitions defs = ReadDefinitionText(kDefinitions, "small.fgd");
    // A parse error could leave classes or keys out, and the findings below would then differ for
    // a reason unrelated to the check.
    ASSERT_TRUE(defs.GetErrors().empty());
    const std::string strMap =
        Block({{"classname", "worldspawn"}, {"message", "hi"}}) +
        // A misspelt key, a choice outside its list, a target key of the definitions naming nothing.
        Block({{"classname", "light"},
               {"origin", "0 0 0"},
               {"lightt", "200"},
               {"style", "7"},
               {"aim", "nowhere"},
               {"wiat", "1"}}) +
        // Near misses that are real keys: numbered variants, keys of other classes, keys every entity has.
        Block({{"classname", "light"}, {"target2", "x"}, {"speed", "3"}, {"style", "1"}, {"aim", "spot"}}) +
        Block({{"classname", "info_player_teamspawn"}, {"item", "1"}, {"armorclass", "2"}}) +
        Block({{"classname", "info_null"}, {"targetname", "spot"}}) +
        // Compiler classnames are known whatever the definitions say; a made-up one is not.
        Block({{"classname", "func_group"}}) + Block({{"classname", "func_detail_fence"}}) +
        Block({{"classname", "monster_ogre"}, {"lightt", "1"}});
    // Entities count from 0, so the first light is 1 and monster_ogre is 7. The second light gives
    // nothing: target2 is a numbered variant of target, speed is a key of info_null, style 1 is a
    // listed choice, and aim finds the info_null named "spot". On the team spawn, item is one
    // letter short of items and is reported, while armorclass is not. The unknown monster_ogre
    // gets only its classname warning; its lightt is not judged, as there is no class to compare
    // it with.
    const std::vector<std::string> aExpected = {
        "1 warning lightt: \"lightt\" is not a key of light; did you mean \"light\"?",
        "1 note style: \"7\" is none of the choices of style (0, 1)",
        "1 warning wiat: \"wiat\" is not a key of light; did you mean \"wait\"?",
        "1 error aim: no entity has the targetname \"nowhere\"",
        "3 warning item: \"item\" is not a key of info_player_teamspawn; did you mean \"items\"?",
        "3 warning classname: the map has TeamFortress entities but no info_tfdetect to hold its map-wide settings",
        "7 warning classname: \"monster_ogre\" is no class of the definitions",
    };
    EXPECT_EQ(DescribeLines(CMapCheck::Run(ReadMap(strMap), MAPTYPE_QUAKE, &defs)), aExpected);

    // Built-in definitions (no file read) leave the check as it was without any.
    const CEntityList list = ReadMap(strMap);
    // Passing an empty definition object must equal passing none. If it were treated as a real set
    // with no classes, the classnames in the map would be reported as missing from it.
    const CEntityDefinitions none;
    EXPECT_EQ(DescribeLines(CMapCheck::Run(list, MAPTYPE_QUAKE, &none)),
              DescribeLines(CMapCheck::Run(list, MAPTYPE_QUAKE)));
}

// Checks real maps in two steps: first that just the expected classes are unknown to the
// definitions, then that a misspelt key written into the same map is found and the right key
// suggested.
TEST(DefinitionCheck, RealMapsUnderTheirDefinitions)
{
    BuildClassnameLists();
    struct
    {
        const char* m_pszMap;
        const char* m_pszDefinitions;
        EMapType m_nMapType;
        // The classes the map uses that its definitions truly do not have.
        std::vector<std::string> m_aUnknown;
        bool m_bCompilerClasses; // the map uses func_group or func_detail
    } const aCases[] = {
        {"qbspfeatures.map", "Quake.fgd", MAPTYPE_QUAKE, {"rotate_object", "func_rotate_entity"}, true},
        {"light_general.map", "Quake.fgd", MAPTYPE_QUAKE, {}, true},
        {"base1-test.map", "Quake2.fgd", MAPTYPE_QUAKE2, {}, true},
        {"formats/q2_light_group.map", "Quake2.fgd", MAPTYPE_QUAKE2, {}, true},
        {"formats/hl_liquids_bmodels.map", "HalfLife.fgd", MAPTYPE_QUAKE, {}, false},
        {"tf/1popahs1xs.map", "Teamfortress.fgd", MAPTYPE_TEAMFORTRESS, {}, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszMap);
        const CEntityDefinitions defs =
            LoadDefinitionFiles({FixturePath("definitions/" + std::string(c.m_pszDefinitions)).string()});
        ASSERT_TRUE(defs.GetErrors().empty());
        // Not const, because the second half of the loop inserts a line into this text. It is read
        // anew for each row, so a planted key does not reach the next one.
        std::string strMap = ReadFileBytes(FixturePath(c.m_pszMap));
        const CEntityList list = ReadMap(strMap, KIND_MAP);
        std::vector<std::string> aUnknown;
        bool bCompilerClassesUsed = false;
        // Gathered from the entities themselves and not from the findings, as compiler classes
        // should give no finding to look for.
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            bCompilerClassesUsed = bCompilerClassesUsed || IsFoldedIntoWorld(list.GetAt(i).GetClassname());
        for (const CFinding& finding : CMapCheck::Run(list, c.m_nMapType, &defs))
        {
            // The ending sets this finding apart from others under "classname". Names are
            // collected in the order of the findings, which is the order the table must use.
            if (finding.m_strKey == "classname" && finding.m_strText.ends_with("is no class of the definitions"))
                aUnknown.push_back(list.GetAt(finding.m_nEntity).GetClassname());
        }
        EXPECT_EQ(aUnknown, c.m_aUnknown);
        // Confirms that the rows marked true really contain such classes, so that their absence
        // from the unknown list means something.
        EXPECT_EQ(bCompilerClassesUsed, c.m_bCompilerClasses);

        // A misspelt key planted in the first entity whose class has keys is named: its first key with the
        // last letter doubled.
        std::size_t nEntity = 0;
        // Entities whose class has no keys in the definitions are passed over, since there would
        // be no key to misspell.
        while (nEntity < list.GetCount() && defs.GetKeys(list.GetAt(nEntity).GetClassname()).empty())
            ++nEntity;
        // If no class had keys, nEntity would equal the count, and the GetAt below would be out of
        // range.
        ASSERT_LT(nEntity, list.GetCount());
        const std::string strKey = defs.GetKeys(list.GetAt(nEntity).GetClassname()).front().m_strName;
        // A first key "message", for example, becomes "messagee": one letter away from the real
        // key, and so close enough for a suggestion.
        const std::string strPlanted = strKey + strKey.back();
        std::size_t nBlock = 0;
        // Finds the quoted word "classname" once for each entity up to nEntity, starting one
        // character past the last hit so the same one is not found again. With nEntity 2 the third
        // hit is used. This relies on each entity up to that one containing the word exactly once;
        // otherwise the hit and the entity number would no longer belong together.
        for (std::size_t i = 0; i <= nEntity; ++i)
            nBlock = strMap.find("\"classname\"", i == 0 ? 0 : nBlock + 1);
        ASSERT_NE(nBlock, std::string::npos);
        const std::size_t nLineEnd = strMap.find('\n', nBlock);
        // The new line goes in directly after the classname line, hence inside the same entity. No
        // entity is added, so nEntity still names the same one in the new list.
        const CEntityList listPlanted =
            ReadMap(strMap.insert(nLineEnd + 1, "\"" + strPlanted + "\" \"1\"\n"), KIND_MAP);
        bool bNamed = false;
        for (const CFinding& finding : CMapCheck::Run(listPlanted, c.m_nMapType, &defs))
        {
            // Entity, key, severity and suggestion must all match in a single finding. The map may
            // have other misspelt keys of its own, and those must not count as the planted one.
            bNamed = bNamed || (finding.m_nEntity == nEntity && finding.m_strKey == strPlanted &&
                                finding.m_nSeverity == SEVERITY_WARNING &&
                                finding.m_strText.ends_with("did you mean \"" + strKey + "\"?"));
        }
        // The message gives the class and the planted key, which are worked out at run time and
        // appear nowhere in the table.
        EXPECT_TRUE(bNamed) << listPlanted.GetAt(nEntity).GetClassname() << " " << strPlanted;
    }
}
