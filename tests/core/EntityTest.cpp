// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "model/Entity.h"
#include "model/EntityList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tavik_test;

namespace
{
using Keys = std::vector<std::string>;

// Goes through SetField, so the classname and netname caches and the game code are filled as in
// normal editing. The pairs keep their order as field order; a key given twice would leave one
// field holding the later value. Field comments start out empty.
CEntity MakeEntity(std::initializer_list<std::pair<const char*, const char*>> aFields)
{
    CEntity entity;
    for (const auto& [pszKey, pszValue] : aFields)
        entity.SetField(pszKey, pszValue, "");
    return entity;
}
} // namespace

// The cached classname of a new entity is the empty string. That differs from an entity whose
// classname was removed, which reports an error text instead (see RemoveField below).
TEST(Entity, DefaultConstructedIsEmptyAndUnknown)
{
    const CEntity entity;
    EXPECT_EQ(entity.GetFieldCount(), 0u);
    EXPECT_EQ(entity.GetClassname(), "");
    EXPECT_EQ(entity.GetNetname(), "");
    EXPECT_EQ(entity.GetComments(), "");
    EXPECT_EQ(entity.m_strBrushes, "");
    EXPECT_FALSE(entity.m_bHasBrushes);
    EXPECT_FALSE(entity.m_bDeleted);
    EXPECT_FALSE(entity.m_bCommented);
    EXPECT_EQ(entity.m_nFileKind, KIND_NONE);
    EXPECT_EQ(entity.m_nGameCode, GAME_UNKNOWN);
}

TEST(Entity, ConstructorSetsCachesFieldsAndBrushFlag)
{
    // The map type is set through a free function and not put back at the end, so it outlives the
    // test. Tests that expect a computed game code therefore set it themselves first and do not
    // lean on the order in which tests run.
    SetMapType(MAPTYPE_TEAMFORTRESS);
    const CEntity goal("info_tfgoal", "flag", "");
    EXPECT_EQ(goal.GetClassname(), "info_tfgoal");
    EXPECT_EQ(goal.GetNetname(), "flag");
    EXPECT_EQ(goal.m_nGameCode, GAME_TEAMFORTRESS);
    EXPECT_FALSE(goal.m_bHasBrushes);
    EXPECT_EQ(FieldsOf(goal), (std::vector<FieldTuple>{{"classname", "info_tfgoal", ""}, {"netname", "flag", ""}}));

    // An empty netname makes no field at all, so classname is the only key. A non-empty brush text
    // is kept verbatim and raises the brush flag; the empty one above left it down.
    const CEntity door("func_door", "", "{\n( 0 0 0 )\n}\n");
    EXPECT_TRUE(door.m_bHasBrushes);
    EXPECT_EQ(door.m_strBrushes, "{\n( 0 0 0 )\n}\n");
    EXPECT_EQ(KeysOf(door), Keys{"classname"});
    // The map type is still Team Fortress here, yet func_door gets the Quake code: the classname
    // counts as well as the map type.
    EXPECT_EQ(door.m_nGameCode, GAME_QUAKE);
}

TEST(Entity, SetFieldKeepsCachesAndGameCodeInStep)
{
    SetMapType(MAPTYPE_TEAMFORTRESS);
    CEntity entity;
    entity.SetField("classname", "info_tfgoal", "");
    EXPECT_EQ(entity.GetClassname(), "info_tfgoal");
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS);

    entity.SetField("origin", "1 2 3", "");
    // The value is itself a classname, but only the key decides whether a cache is touched.
    // Classname, game code and netname must all stay as they were.
    entity.SetField("message", "worldspawn", "");
    EXPECT_EQ(entity.GetClassname(), "info_tfgoal");
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS);
    EXPECT_EQ(entity.GetNetname(), "");

    entity.SetField("netname", "blue flag", "");
    EXPECT_EQ(entity.GetNetname(), "blue flag");

    // The game code is taken under the map type at the moment of setting.
    SetMapType(MAPTYPE_QUAKE);
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS);
    entity.SetField("classname", "light", "");
    EXPECT_EQ(entity.GetClassname(), "light");
    EXPECT_EQ(entity.m_nGameCode, GAME_QUAKE);
    // The classname differs from the one before only in its capital letter. Game code lookup is
    // case-sensitive, so a known class becomes unknown.
    entity.SetField("classname", "Light", "");
    EXPECT_EQ(entity.m_nGameCode, GAME_UNKNOWN);
}

TEST(Entity, SetFieldReplacesValueAndCommentInPlace)
{
    CEntity entity = MakeEntity({{"classname", "light"}, {"origin", "0 0 0"}, {"light", "300"}});
    entity.SetField("origin", "8 8 8", " moved");
    EXPECT_EQ(KeysOf(entity), (Keys{"classname", "origin", "light"}));
    EXPECT_EQ(entity.GetFieldValue("origin"), "8 8 8");
    EXPECT_EQ(entity.GetFieldComment("origin"), " moved");
    // A replacement with an empty comment drops the old one.
    entity.SetField("origin", "9 9 9", "");
    EXPECT_EQ(entity.GetFieldComment("origin"), "");
    EXPECT_EQ(entity.GetFieldCount(), 3u);
}

TEST(Entity, MissingKeysYieldNothing)
{
    CEntity entity = MakeEntity({{"classname", "light"}});
    EXPECT_FALSE(entity.HasField("origin"));
    // The null pointer is what tells a missing key from a field that is there with an empty value;
    // GetFieldValue and GetFieldComment return an empty string for a missing key.
    EXPECT_EQ(entity.LookupField("origin"), nullptr);
    EXPECT_EQ(entity.GetFieldValue("origin"), "");
    EXPECT_EQ(entity.GetFieldComment("origin"), "");
    // Keys are compared exactly.
    EXPECT_FALSE(entity.HasField("Classname"));
    // A trailing space makes another key: lookups do not trim.
    EXPECT_FALSE(entity.HasField("classname "));
    ASSERT_NE(entity.LookupField("classname"), nullptr);
    // The pointer leads to the stored field, not to a copy, so the next GetFieldComment sees what
    // was written through it. It is null for a missing key, hence the ASSERT before it is used.
    entity.LookupFieldToChange("classname")->m_strComment = " direct";
    EXPECT_EQ(entity.GetFieldComment("classname"), " direct");
}

TEST(Entity, RemoveField)
{
    SetMapType(MAPTYPE_TEAMFORTRESS);
    CEntity entity("info_tfgoal", "flag", "");
    entity.SetField("origin", "0 0 0", "");
    entity.SetField("goal_effects", "1", "");

    entity.RemoveField("classname");
    EXPECT_FALSE(entity.HasField("classname"));
    // Removing the classname puts this text in the cache instead of emptying it, so GetClassname
    // can return something that is in no field. Removing the netname, below, simply empties its
    // cache.
    EXPECT_EQ(entity.GetClassname(), "ERROR: do not delete the classname!");
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS); // not recomputed

    entity.RemoveField("netname");
    EXPECT_FALSE(entity.HasField("netname"));
    EXPECT_EQ(entity.GetNetname(), "");

    // Removing a key the entity lacks changes nothing and is not an error.
    entity.RemoveField("no_such_key");
    EXPECT_EQ(KeysOf(entity), (Keys{"origin", "goal_effects"}));

    // A key set again after removal goes last.
    entity.SetField("classname", "info_tfgoal", "");
    EXPECT_EQ(KeysOf(entity), (Keys{"origin", "goal_effects", "classname"}));
    EXPECT_EQ(entity.GetClassname(), "info_tfgoal");
}

TEST(Entity, RenameField)
{
    SetMapType(MAPTYPE_TEAMFORTRESS);
    CEntity entity = MakeEntity({{"classname", "info_tfgoal"}, {"team_str_home", "a"}, {"origin", "0 0 0"}});

    // An existing field changes key, value and comment and keeps its place.
    entity.RenameField("team_str_home", "non_team_str_home", "b", " c");
    EXPECT_EQ(FieldsOf(entity),
              (std::vector<FieldTuple>{
                  {"classname", "info_tfgoal", ""}, {"non_team_str_home", "b", " c"}, {"origin", "0 0 0", ""}}));
    // The same key: only value and comment change.
    entity.RenameField("origin", "origin", "1 1 1", "");
    EXPECT_EQ(KeysOf(entity), (Keys{"classname", "non_team_str_home", "origin"}));
    EXPECT_EQ(entity.GetFieldValue("origin"), "1 1 1");

    // A missing old key makes a new field, at the end.
    entity.RenameField("team_broadcast", "owners_team_broadcast", "msg", "");
    EXPECT_EQ(KeysOf(entity), (Keys{"classname", "non_team_str_home", "origin", "owners_team_broadcast"}));
    EXPECT_EQ(entity.GetFieldValue("owners_team_broadcast"), "msg");

    // Renaming onto a key that exists leaves one field under that key, in
    // the renamed field's place.
    entity.RenameField("non_team_str_home", "origin", "2 2 2", "");
    // Four fields become three. The field at index 1 takes the key origin and stays there, while
    // the old origin at index 2 goes. Without that removal two fields would share one key.
    EXPECT_EQ(KeysOf(entity), (Keys{"classname", "origin", "owners_team_broadcast"}));
    EXPECT_EQ(entity.GetFieldValue("origin"), "2 2 2");

    // The old key decides which cache is updated.
    entity.RenameField("classname", "classname", "info_tfdetect", "");
    EXPECT_EQ(entity.GetClassname(), "info_tfdetect");
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS);
    // Even when the key stays the same, renaming classname works the game code out again under the
    // current map type, so the Team Fortress code gives way to the Quake one.
    SetMapType(MAPTYPE_QUAKE);
    entity.RenameField("classname", "classname", "light", "");
    EXPECT_EQ(entity.m_nGameCode, GAME_QUAKE);
    entity.RenameField("netname", "netname", "n", "");
    EXPECT_EQ(entity.GetNetname(), "n");
    EXPECT_EQ(entity.GetFieldValue("netname"), "n");
}

TEST(Entity, AppendFieldComment)
{
    CEntity entity = MakeEntity({{"classname", "light"}, {"origin", "0 0 0"}});
    entity.AppendFieldComment("origin", "first");
    // One space is put before each appended text, the first included. That is why the second call
    // gives " first second line" with no separator passed in.
    EXPECT_EQ(entity.GetFieldComment("origin"), " first");
    entity.AppendFieldComment("origin", "second line");
    EXPECT_EQ(entity.GetFieldComment("origin"), " first second line");
    EXPECT_EQ(entity.GetComments(), "");

    // A key the entity lacks (the empty key before any field included)
    // turns the text into an entity comment line.
    entity.AppendFieldComment("", "before fields");
    entity.AppendFieldComment("angle", "x");
    EXPECT_EQ(entity.GetComments(), "//before fields\n//x\n");
    // Falling back to an entity comment must not create the field as a side effect.
    EXPECT_FALSE(entity.HasField("angle"));

    entity.AppendComment(" spaced ");
    // AppendComment puts // before the text and a newline after it, and leaves the text's own
    // spaces alone.
    EXPECT_EQ(entity.GetComments(), "//before fields\n//x\n// spaced \n");
}

// Unlike RemoveField, this resets neither cache. Afterwards a non-empty GetClassname is no proof
// that a classname field exists; HasField is what tells.
TEST(Entity, RemoveAllFieldsLeavesTheCaches)
{
    CEntity entity("light", "lamp", "");
    entity.RemoveAllFields();
    EXPECT_EQ(entity.GetFieldCount(), 0u);
    EXPECT_EQ(entity.GetClassname(), "light");
    EXPECT_EQ(entity.GetNetname(), "lamp");
}

TEST(Entity, CopyAssignmentIsDeepAndLeavesTheTargetsCommentLines)
{
    SetMapType(MAPTYPE_TEAMFORTRESS);
    CEntity source("func_door", "gate", "{\n( 1 2 3 )\n}\n");
    source.SetField("origin", "0 0 0", " here");
    source.AppendComment("entity note");
    source.m_bDeleted = true;
    source.m_bCommented = true;
    source.m_nFileKind = KIND_ENT;
    // Under this map type func_door would work out to the Quake code, as the constructor test
    // shows. A deliberately different value makes any recomputation during the copy show up as a
    // failure.
    source.m_nGameCode = static_cast<EGameCode>(3); // kept as is, not recomputed

    CEntity copy;
    // Declaring first and assigning afterwards matters: initialising copy from source in one
    // statement would call the copy constructor, not the assignment operator under test.
    copy = source;
    EXPECT_EQ(FieldsOf(copy), FieldsOf(source));
    EXPECT_EQ(copy.GetClassname(), "func_door");
    EXPECT_EQ(copy.GetNetname(), "gate");
    EXPECT_EQ(copy.m_strBrushes, source.m_strBrushes);
    EXPECT_TRUE(copy.m_bHasBrushes);
    EXPECT_TRUE(copy.m_bDeleted);
    EXPECT_TRUE(copy.m_bCommented);
    EXPECT_EQ(copy.m_nFileKind, KIND_ENT);
    EXPECT_EQ(copy.m_nGameCode, GAME_TEAMFORTRESS2);
    // Comments on single fields travel with the fields, as the FieldsOf comparison shows, but the
    // entity's own comment lines do not. The target below keeps the line it already had.
    EXPECT_EQ(copy.GetComments(), "");

    CEntity target;
    target.AppendComment("mine");
    target = source;
    EXPECT_EQ(target.GetComments(), "//mine\n");

    // Three kinds of change are made to the copy: a replaced value, a new field and a write
    // through a pointer. A copy that shared field storage with its source would let at least one
    // of them show in the source.
    copy.SetField("origin", "5 5 5", "");
    copy.SetField("speed", "100", "");
    copy.LookupFieldToChange("classname")->m_strValue = "changed";
    EXPECT_EQ(source.GetFieldValue("origin"), "0 0 0");
    EXPECT_EQ(source.GetFieldComment("origin"), " here");
    EXPECT_FALSE(source.HasField("speed"));
    EXPECT_EQ(source.GetFieldValue("classname"), "func_door");

    // An assignment that cleared its own fields before reading the other side would lose them
    // here.
    copy = copy; // self-assignment keeps everything
    EXPECT_EQ(copy.GetFieldValue("speed"), "100");
}

// Field order: a table of edit sequences and the key order they leave.
TEST(Entity, FieldsIterateInFirstSetOrder)
{
    struct CStep
    {
        char m_cOp; // s set, r rename, x remove
        const char* m_pszKey;
        // The new key of a rename. Set and remove steps ignore it and leave it empty.
        const char* m_pszKey2;
    };
    struct
    {
        const char* m_pszName;
        std::vector<CStep> m_aSteps;
        // Keys only, in order; each set and rename writes the same value "v". In the last case a,
        // b, c with c renamed to a gives b, a: the renamed field keeps its slot and the earlier a
        // disappears.
        Keys m_aExpected;
    } const aCases[] = {
        {"set order", {{'s', "z", ""}, {'s', "a", ""}, {'s', "m", ""}}, {"z", "a", "m"}},
        {"replace keeps place", {{'s', "z", ""}, {'s', "a", ""}, {'s', "z", ""}}, {"z", "a"}},
        {"new goes last", {{'s', "b", ""}, {'s', "a", ""}, {'s', "b", ""}, {'s', "c", ""}}, {"b", "a", "c"}},
        {"rename keeps place", {{'s', "a", ""}, {'s', "b", ""}, {'s', "c", ""}, {'r', "a", "d"}}, {"d", "b", "c"}},
        {"rename missing goes last", {{'s', "a", ""}, {'r', "q", "b"}}, {"a", "b"}},
        {"remove then set goes last", {{'s', "a", ""}, {'s', "b", ""}, {'x', "a", ""}, {'s', "a", ""}}, {"b", "a"}},
        {"rename onto existing", {{'s', "a", ""}, {'s', "b", ""}, {'s', "c", ""}, {'r', "c", "a"}}, {"b", "a"}},
    };
    for (const auto& c : aCases)
    {
        CEntity entity;
        for (const CStep& step : c.m_aSteps)
        {
            // Anything other than 's' or 'r' is run as a removal, so a new operation letter needs
            // its own branch here.
            if (step.m_cOp == 's')
                entity.SetField(step.m_pszKey, "v", "");
            else if (step.m_cOp == 'r')
                entity.RenameField(step.m_pszKey, step.m_pszKey2, "v", "");
            else
                entity.RemoveField(step.m_pszKey);
        }
        EXPECT_EQ(KeysOf(entity), c.m_aExpected) << c.m_pszName;
    }
}

// Entities grow past the size at which the field map starts to index its
// keys; a random sequence of edits, checked after every step against a
// plain ordered list, must give the same results at every size.
TEST(Entity, LargeEntitiesBehaveLikeSmallOnes)
{
    // The seed is fixed, and the standard defines the output of mt19937 exactly. Taking remainders
    // instead of using a library distribution, whose results vary between implementations, keeps a
    // failing round and step reproducible everywhere.
    std::mt19937 rng(20240611);
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        CEntity entity;
        // The reference: key, value and comment tuples in field order, with each key at most once.
        // Every edit below is made both here and on the entity.
        std::vector<FieldTuple> aModel;
        // Returns the end iterator when the key is absent. Adding or erasing entries can
        // invalidate the iterator, so each use below searches afresh after the model has changed.
        auto find = [&](const std::string& strKey) {
            return std::find_if(aModel.begin(), aModel.end(),
                                [&](const FieldTuple& t) { return std::get<0>(t) == strKey; });
        };
        // The four rounds draw from 20, 60, 100 and 140 keys. Small key spaces make repeated keys
        // and collisions frequent; large ones let the entity grow.
        const int nKeySpace = 20 + 40 * nRound; // up to 140 distinct keys
        for (int nStep = 0; nStep < 3000; ++nStep)
        {
            const std::string strKey = "key" + std::to_string(rng() % nKeySpace);
            const std::string strValue = "v" + std::to_string(nStep);
            // Every third step carries a comment (step 0, 3, 6), the others an empty one, so
            // replacing a field also has to drop old comments.
            const std::string strComment = nStep % 3 ? "" : " c" + std::to_string(nStep);
            // 0 to 5 sets, 6 and 7 remove, 8 and 9 rename. Sets outnumber removals three to one,
            // which lets the entity fill up.
            const auto nOp = rng() % 10;
            if (nOp < 6)
            {
                entity.SetField(strKey, strValue, strComment);
                auto it = find(strKey);
                if (it == aModel.end())
                    aModel.emplace_back(strKey, strValue, strComment);
                else
                    *it = FieldTuple(strKey, strValue, strComment);
            }
            else if (nOp < 8)
            {
                entity.RemoveField(strKey);
                auto it = find(strKey);
                if (it != aModel.end())
                    aModel.erase(it);
            }
            else
            {
                // May come out equal to strKey, or name a field that already exists; both cases
                // are wanted.
                const std::string strNew = "key" + std::to_string(rng() % nKeySpace);
                entity.RenameField(strKey, strNew, strValue, strComment);
                auto it = find(strKey);
                if (it == aModel.end())
                {
                    // Renaming a missing key acts like SetField on the new key: it is appended, or
                    // replaced in place if it is there already.
                    auto itNew = find(strNew);
                    if (itNew == aModel.end())
                        aModel.emplace_back(strNew, strValue, strComment);
                    else
                        *itNew = FieldTuple(strNew, strValue, strComment);
                }
                else
                {
                    *it = FieldTuple(strNew, strValue, strComment);
                    if (strNew != strKey)
                    {
                        // The renamed entry has its new key by now, so another entry may hold the
                        // same one. Its position is kept to spare it: with a, b, c and c renamed
                        // to a, the model reads a, b, a with nAt 2, and index 0 is erased, leaving
                        // b, a.
                        const std::ptrdiff_t nAt = it - aModel.begin();
                        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(aModel.size()); ++i)
                        {
                            if (i != nAt && std::get<0>(aModel[static_cast<std::size_t>(i)]) == strNew)
                            {
                                aModel.erase(aModel.begin() + i);
                                // Keys were unique before the rename, so there is at most one
                                // duplicate. The erase also shifts later entries, after which nAt
                                // could no longer be relied on.
                                break;
                            }
                        }
                    }
                }
            }
            // ASSERT rather than EXPECT: once the two sides differ, the steps after it would fail
            // too and bury the first mismatch.
            ASSERT_EQ(FieldsOf(entity), aModel) << "round " << nRound << " step " << nStep;
            // Comparing the field lists proves the order, but not that lookup by key finds the
            // right field. Every seventh key is probed, present or not: 0, 7 and 14 in the first
            // round, 20 keys in the last.
            for (int k = 0; k < nKeySpace; k += 7)
            {
                const std::string strProbe = "key" + std::to_string(k);
                auto it = find(strProbe);
                ASSERT_EQ(entity.HasField(strProbe), it != aModel.end()) << strProbe << " at step " << nStep;
                if (it != aModel.end())
                {
                    ASSERT_EQ(entity.GetFieldValue(strProbe), std::get<1>(*it));
                    ASSERT_EQ(entity.GetFieldComment(strProbe), std::get<2>(*it));
                }
            }
        }
    }
}

TEST(Entity, CopyOfALargeEntityKeepsOrderAndLookups)
{
    CEntity source;
    // Counting down makes first-set order differ from ascending key order, so a copy that sorted
    // its fields would be caught.
    for (int i = 99; i >= 0; --i)
        source.SetField("f" + std::to_string(i), std::to_string(i), "");
    CEntity copy;
    copy = source;
    EXPECT_EQ(FieldsOf(copy), FieldsOf(source));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(copy.GetFieldValue("f" + std::to_string(i)), std::to_string(i));
    copy.RenameField("f50", "renamed", "x", "");
    // f99 sits at index 0, so f50 is at 99 - 50 = 49, and the renamed field must still be there.
    EXPECT_EQ(KeysOf(copy)[49], "renamed");
    EXPECT_FALSE(copy.HasField("f50"));
    EXPECT_TRUE(source.HasField("f50"));
    EXPECT_FALSE(source.HasField("renamed"));
}

TEST(EntityList, AppendsCopiesAndKeepsIndices)
{
    CEntityList list;
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_TRUE(list.m_bWriteHeader);
    EXPECT_EQ(list.m_nFileKind, KIND_NONE);
    EXPECT_EQ(list.m_nReserved, 0);

    CEntity light("light", "", "");
    light.AppendComment("note");
    EXPECT_EQ(list.Add(light), 0u);
    // AddNew takes index 1, which is why the next Add returns 2. The reference is used only before
    // that Add, so the test does not depend on it staying valid while the list grows.
    CEntity& added = list.AddNew();
    added.SetField("classname", "info_null", "");
    EXPECT_EQ(list.Add(light), 2u);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(0).GetClassname(), "light");
    EXPECT_EQ(list.GetAt(0).GetComments(), ""); // added by copy assignment
    EXPECT_EQ(list.GetAt(1).GetClassname(), "info_null");

    // The same light was added twice. Changing one element must reach neither the original nor the
    // other copy.
    list.GetAt(0).SetField("origin", "1 1 1", "");
    EXPECT_FALSE(light.HasField("origin"));
    EXPECT_FALSE(list.GetAt(2).HasField("origin"));

    list.SetSize(0);
    EXPECT_EQ(list.GetCount(), 0u);
}
