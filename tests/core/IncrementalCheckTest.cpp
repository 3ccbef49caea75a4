// SPDX-License-Identifier: GPL-3.0-or-later
// The map check kept up to date: after every edit of a series (names,
// links, TeamFortress numbers, classnames, deletions, entities added) its
// findings are those of a check of the whole map, and an edit costs work
// for the entities it touches, not for the map.

#include "MapCheckTestSupport.h"

#include "analysis/IncrementalCheck.h"
#include "analysis/MapCheck.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
void Set(CEntityList& list, std::size_t nIndex, const char* pszKey, const char* pszValue)
{
    list.GetAt(nIndex).SetField(pszKey, pszValue, "");
}

struct CEdit
{
    const char* m_pszWhat;
    std::function<void(CEntityList&)> m_fnApply;
    std::vector<std::size_t> m_aChanged;
};

// Applies the edits in turn, checking after each that the kept check says
// what a check of the whole map says.
void Follow(CEntityList& list, const std::vector<CEdit>& aEdits, EMapType nMapType,
            const CEntityDefinitions* pDefinitions = nullptr)
{
    CIncrementalCheck check;
    check.Reset(list.GetCount(), nMapType, pDefinitions);
    check.Finish(list);
    ASSERT_EQ(Describe(check.GetAllFindings()), Describe(CMapCheck::Run(list, nMapType, pDefinitions)));
    for (const CEdit& edit : aEdits)
    {
        edit.m_fnApply(list);
        check.MarkChanged(edit.m_aChanged);
        check.Finish(list);
        const std::vector<CFinding> aWhole = CMapCheck::Run(list, nMapType, pDefinitions);
        EXPECT_EQ(Describe(check.GetAllFindings()), Describe(aWhole)) << edit.m_pszWhat;
        EXPECT_EQ(check.GetCounts(), CMapCheck::Count(aWhole)) << edit.m_pszWhat;
    }
}
} // namespace

TEST(IncrementalCheck, FollowsEditsOfNamesLinksNumbersAndClasses)
{
    CEntityList list =
        ReadMap(Block({{"classname", "worldspawn"}}) + Block({{"classname", "trigger_once"}, {"target", "door1"}}) +
                Block({{"classname", "func_door"}, {"targetname", "door1"}}) +
                Block({{"classname", "func_door"}, {"targetname", "door2"}}) +
                Block({{"classname", "info_tfgoal"}, {"goal_no", "1"}, {"activate_goal_no", "2"}}) +
                Block({{"classname", "info_tfgoal"}, {"goal_no", "2"}}) +
                Block({{"classname", "info_tfgoal"}, {"goal_no", "3"}, {"else_goal", "1"}}));
    const std::vector<CEdit> aEdits = {
        {"a targetname renamed: its pointer loses it, the new name is pointed at by nothing",
         [](CEntityList& l) { Set(l, 2, "targetname", "door9"); },
         {2}},
        {"the name given back", [](CEntityList& l) { Set(l, 2, "targetname", "door1"); }, {2}},
        {"a pointer moved to another name", [](CEntityList& l) { Set(l, 1, "target", "door2"); }, {1}},
        {"the pointer's name removed", [](CEntityList& l) { l.GetAt(3).RemoveField("targetname"); }, {3}},
        {"a goal number that others refer to changed", [](CEntityList& l) { Set(l, 5, "goal_no", "7"); }, {5}},
        {"a second owner of a number", [](CEntityList& l) { Set(l, 6, "goal_no", "1"); }, {6}},
        {"the first owner leaves its number", [](CEntityList& l) { Set(l, 4, "goal_no", "8"); }, {4}},
        {"the detection entity comes as a class changed",
         [](CEntityList& l) { Set(l, 3, "classname", "info_tfdetect"); },
         {3}},
        {"a second detection entity", [](CEntityList& l) { Set(l, 1, "classname", "info_tfdetect"); }, {1}},
        {"the first detection entity deleted", [](CEntityList& l) { l.GetAt(3).m_bDeleted = true; }, {3}},
        {"the deletion undone", [](CEntityList& l) { l.GetAt(3).m_bDeleted = false; }, {3}},
        {"a third detection entity", [](CEntityList& l) { Set(l, 6, "classname", "info_tfdetect"); }, {6}},
        {"the first of them deleted: the others name another",
         [](CEntityList& l) { l.GetAt(1).m_bDeleted = true; },
         {1}},
        {"an entity added at the end that takes a pointed-at name",
         [](CEntityList& l) {
             CEntity& entity = l.AddNew();
             entity.SetField("classname", "func_door", "");
             entity.SetField("targetname", "door2", "");
         },
         {7}},
        {"two entities changed in one edit",
         [](CEntityList& l) {
             Set(l, 2, "targetname", "gone");
             Set(l, 5, "goal_no", "2");
         },
         {2, 5}},
        {"the classname removed", [](CEntityList& l) { l.GetAt(6).RemoveField("classname"); }, {6}},
    };
    Follow(list, aEdits, MAPTYPE_TEAMFORTRESS);
}

// The real maps of the fixtures, each of their first entities losing its
// links and numbers in turn: every step agrees with the whole check.
TEST(IncrementalCheck, AgreesWithTheWholeCheckOnRealMapsAsTheirEntitiesChange)
{
    for (const char* pszMap : {"tf/2v2.ent", "tf/3on3fort1.ent", "tf/arena.ent"})
    {
        CEntityList list = ReadMap(ReadFileBytes(FixturePath(pszMap)));
        ASSERT_GT(list.GetCount(), 10u) << pszMap;
        std::vector<CEdit> aEdits;
        for (std::size_t i = 1; i < 10; ++i)
        {
            aEdits.push_back({pszMap,
                              [i](CEntityList& l) {
                                  for (const char* pszKey : {"targetname", "target", "goal_no", "group_no"})
                                      l.GetAt(i).RemoveField(pszKey);
                              },
                              {i}});
        }
        Follow(list, aEdits, MAPTYPE_TEAMFORTRESS);
    }
}

TEST(IncrementalCheck, KeysTheDefinitionsCallTargetsJoinTheLinks)
{
    const CEntityDefinitions defs =
        ReadDefinitionText("@PointClass = light : \"Light\" [ aim(target_destination) : \"Aim at\" ]\n"
                           "@PointClass = info_null : \"Null\" [ targetname(target_source) : \"Name\" ]\n",
                           "test.fgd");
    CEntityList list = ReadMap(Block({{"classname", "light"}, {"aim", "spot"}}) +
                               Block({{"classname", "info_null"}, {"targetname", "spot"}}));
    Follow(list,
           {{"the aimed-at name renamed", [](CEntityList& l) { Set(l, 1, "targetname", "elsewhere"); }, {1}},
            {"the aim follows", [](CEntityList& l) { Set(l, 0, "aim", "elsewhere"); }, {0}}},
           MAPTYPE_QUAKE, &defs);
}

// On a map of thousands of linked entities one edit is a few entities' work.
TEST(IncrementalCheck, AnEditCostsWorkForTheEntitiesItTouches)
{
    std::string strMap = Block({{"classname", "worldspawn"}});
    const int nEntities = 4000;
    for (int i = 1; i < nEntities; ++i)
    {
        const std::string strName = "t" + std::to_string(i), strNext = "t" + std::to_string(i + 1);
        strMap += Block({{"classname", "trigger_relay"}, {"targetname", strName.c_str()}, {"target", strNext.c_str()}});
    }
    CEntityList list = ReadMap(strMap);
    CIncrementalCheck check;
    check.Reset(list.GetCount(), MAPTYPE_QUAKE, nullptr);
    // The first check reads every entity, then works out every entity's findings.
    check.Step(list, 100);
    EXPECT_FALSE(check.IsDone());
    EXPECT_TRUE(check.GetAllFindings().empty()) << "no finding before every entity is read";
    check.Finish(list);
    // The last one points at nothing, the first is pointed at by nothing.
    ASSERT_EQ(check.GetAllFindings().size(), 2u);

    // A message changes no answer: only its entity is read and rechecked.
    Set(list, 2000, "message", "hello");
    check.MarkChanged({2000});
    EXPECT_TRUE(check.Step(list, 2).empty());
    EXPECT_TRUE(check.IsDone());

    // A renamed targetname: its entity and the one pointing at it.
    Set(list, 2000, "targetname", "renamed");
    check.MarkChanged({2000});
    EXPECT_EQ(check.Step(list, 3), (std::vector<std::size_t>{1999, 2000}));
    EXPECT_TRUE(check.IsDone());
    EXPECT_EQ(check.GetFindings(1999).size(), 1u);
    EXPECT_EQ(check.GetFindings(1999)[0].m_strText, "no entity has the targetname \"t2000\"");
    EXPECT_EQ(check.GetFindings(2000)[0].m_strText, "nothing points at \"renamed\"");

    // Put back, both are clean again.
    Set(list, 2000, "targetname", "t2000");
    check.MarkChanged({2000});
    EXPECT_EQ(check.Step(list, 3), (std::vector<std::size_t>{1999, 2000}));
    EXPECT_TRUE(check.IsDone());
    EXPECT_EQ(Describe(check.GetAllFindings()), Describe(CMapCheck::Run(list, MAPTYPE_QUAKE)));

    // Any entity may have changed (an undo): all are read again, and only
    // those whose findings differ are reported.
    Set(list, 3000, "target", "nowhere");
    list.SetSize(3500);
    check.MarkAll(list.GetCount());
    const std::vector<std::size_t> aChanged = check.Step(list, static_cast<std::size_t>(-1));
    EXPECT_EQ(aChanged, (std::vector<std::size_t>{3000, 3001, 3499, 3999}));
    EXPECT_TRUE(check.IsDone());
    EXPECT_EQ(Describe(check.GetAllFindings()), Describe(CMapCheck::Run(list, MAPTYPE_QUAKE)));
}
