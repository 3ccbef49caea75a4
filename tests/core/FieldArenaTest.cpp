// SPDX-License-Identifier: GPL-3.0-or-later
// A read settles its entities' field arrays in room the entity list owns
// and gives back all at once. Whatever takes fields out of the list (a
// copy, a move, a swap, an edit that grows them, a snapshot restored over
// them) must leave nothing pointing into that room once the list lets it
// go: the room is unmapped then, so a stale array would fault.

#include "CoreTestSupport.h"

#include "model/Archive.h"

#include <cstdint>

using namespace tavik_test;

namespace
{
// Enough entities for more than one entity block and more than one chunk
// of field room.
constexpr int kEntities = 40000;

std::string ManyEntities()
{
    std::string strText = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"q.wad\"\n}\n";
    for (int i = 1; i < kEntities; ++i)
        strText += "{\n\"classname\" \"info_null\"\n\"targetname\" \"t" + std::to_string(i) + "\"\n\"origin\" \"" +
                   std::to_string(i) + " 2 3\"\n}\n";
    return strText;
}

std::vector<std::pair<std::string, std::string>> KeysAndValues(const CEntity& entity)
{
    std::vector<std::pair<std::string, std::string>> aFields;
    for (const auto& [strKey, field] : entity.GetFields())
        aFields.emplace_back(strKey.str(), field.m_strValue.str());
    return aFields;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields Expected(int i)
{
    return {
        {"classname", "info_null"}, {"targetname", "t" + std::to_string(i)}, {"origin", std::to_string(i) + " 2 3"}};
}
} // namespace

TEST(FieldArena, ReadFieldsLieInTheListsRoomAndEveryWayOutTakesThemToTheHeap)
{
    const std::string strText = ManyEntities();
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(strText, KIND_MAP, list, options, hull);
    ASSERT_EQ(list.GetCount(), static_cast<std::size_t>(kEntities));
    const CFieldMap::CArena* pArena = list.FindFieldArena();
    ASSERT_NE(pArena, nullptr);
    EXPECT_GE(pArena->GetChunkCount(), 2u);
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CFieldMap& fields = list.GetAt(i).GetFields();
        ASSERT_TRUE(fields.IsInArena()) << i;
        ASSERT_TRUE(pArena->Holds(&fields.GetAt(0))) << i;
    }
    EXPECT_EQ(KeysAndValues(list.GetAt(kEntities - 1)), Expected(kEntities - 1));

    // Every way out of the list.
    CEntityList listCopies;
    listCopies.Add(list.GetAt(1));
    CEntity moved(std::move(list.GetAt(2)));
    CEntity assigned;
    assigned = std::move(list.GetAt(3));
    CFieldMap swapped;
    swapped.SetAt(std::string_view("key"), CField("value", ""));
    CFieldMap mapFour = list.GetAt(4).GetFields();
    CEntity& grown = list.GetAt(5);
    grown.SetField("light", "300", "");
    const std::initializer_list<const CFieldMap*> aOut = {&listCopies.GetAt(0).GetFields(), &moved.GetFields(),
                                                          &assigned.GetFields(), &mapFour, &grown.GetFields()};
    for (const CFieldMap* pMap : aOut)
    {
        EXPECT_FALSE(pMap->IsInArena());
        EXPECT_FALSE(pArena->Holds(&pMap->GetAt(0)));
    }

    // A snapshot restored over the list: an entity with more fields than
    // its room leaves it, the others are read back in place.
    std::vector<std::uint8_t> aSnapshot;
    {
        CEntityList listBig;
        ReadText(strText, KIND_MAP, listBig, options, hull);
        listBig.GetAt(7).SetField("speed", "100", "");
        listBig.GetAt(7).SetField("wait", "-1", "");
        CArchive ar(aSnapshot);
        listBig.Serialize(ar);
    }
    CEntityList listRestored;
    ReadText(strText, KIND_MAP, listRestored, options, hull);
    {
        CArchive ar(aSnapshot.data(), aSnapshot.size());
        listRestored.LoadReplacing(ar);
    }
    EXPECT_FALSE(listRestored.GetAt(7).GetFields().IsInArena());
    EXPECT_TRUE(listRestored.GetAt(8).GetFields().IsInArena());
    Fields aSeven = Expected(7);
    aSeven.emplace_back("speed", "100");
    aSeven.emplace_back("wait", "-1");
    EXPECT_EQ(KeysAndValues(listRestored.GetAt(7)), aSeven);

    // A list moved keeps its room and its entities' arrays with it.
    CEntityList listMoved(std::move(listRestored));
    EXPECT_EQ(listRestored.FindFieldArena(), nullptr);
    EXPECT_NE(listMoved.FindFieldArena(), nullptr);
    EXPECT_EQ(KeysAndValues(listMoved.GetAt(9)), Expected(9));
    listMoved.SetSize(0);
    EXPECT_EQ(listMoved.FindFieldArena(), nullptr);

    // The fields read into the swapped map go with it; its own stay here.
    list.GetAt(10).GatherFieldsIn(swapped);
    EXPECT_FALSE(swapped.IsInArena());
    EXPECT_FALSE(list.GetAt(10).GetFields().IsInArena());

    // The list lets its room go; what left it reads on.
    list.SetSize(0);
    EXPECT_EQ(list.FindFieldArena(), nullptr);
    EXPECT_EQ(KeysAndValues(listCopies.GetAt(0)), Expected(1));
    EXPECT_EQ(KeysAndValues(moved), Expected(2));
    EXPECT_EQ(KeysAndValues(assigned), Expected(3));
    const auto aFour = Expected(4);
    ASSERT_EQ(mapFour.GetCount(), aFour.size());
    for (std::size_t i = 0; i < aFour.size(); ++i)
        EXPECT_EQ(mapFour.GetAt(i).first, aFour[i].first);
    EXPECT_EQ(swapped.GetCount(), 3u);
    EXPECT_EQ(swapped.Lookup("targetname")->m_strValue, "t10");

    // The list fills again from scratch, in new room.
    ReadText(strText, KIND_MAP, list, options, hull);
    EXPECT_EQ(KeysAndValues(list.GetAt(kEntities / 2)), Expected(kEntities / 2));
}

TEST(FieldArena, GrownEntitiesKeepTheirFieldOrder)
{
    // Entity 1 grows past its room and past the size at which its keys are
    // indexed; entity 2, shrunk and renamed in its room, must not change.
    const std::string strText = ManyEntities();
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(strText, KIND_MAP, list, options, hull);
    CEntity& grown = list.GetAt(1);
    Fields aGrown = Expected(1);
    for (int i = 0; i < 40; ++i)
    {
        grown.SetField("k" + std::to_string(i), std::to_string(i), "");
        aGrown.emplace_back("k" + std::to_string(i), std::to_string(i));
    }
    grown.SetField("targetname", "again", "");
    aGrown[1].second = "again";
    EXPECT_EQ(KeysAndValues(grown), aGrown);
    EXPECT_EQ(grown.GetFieldValue("k39"), "39");

    CEntity& shrunk = list.GetAt(2);
    shrunk.RemoveField("targetname");
    shrunk.RenameField("origin", "angle", "90", "");
    EXPECT_TRUE(shrunk.GetFields().IsInArena());
    EXPECT_EQ(KeysAndValues(shrunk), (Fields{{"classname", "info_null"}, {"angle", "90"}}));
    EXPECT_EQ(KeysAndValues(list.GetAt(3)), Expected(3));
}

TEST(FieldArena, RoomIsTakenInSeparatePiecesOfAnySize)
{
    CFieldMap::CArena arena;
    std::vector<std::pair<char*, std::size_t>> aTaken;
    // Small pieces, one larger than a whole chunk, and small ones after it.
    for (std::size_t nBytes : {std::size_t(48), std::size_t(1), std::size_t(96), CFieldMap::CArena::kChunk * 3 + 5,
                               std::size_t(144), std::size_t(0), std::size_t(4096)})
    {
        char* p = static_cast<char*>(arena.Take(nBytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(arena.Holds(p));
        if (nBytes > 0)
        {
            EXPECT_TRUE(arena.Holds(p + nBytes - 1));
            std::fill(p, p + nBytes, static_cast<char>(aTaken.size() + 1));
        }
        aTaken.emplace_back(p, nBytes);
    }
    for (std::size_t i = 0; i < aTaken.size(); ++i)
    {
        const auto [p, nBytes] = aTaken[i];
        EXPECT_EQ(std::count(p, p + nBytes, static_cast<char>(i + 1)), static_cast<std::ptrdiff_t>(nBytes)) << i;
    }
    EXPECT_GE(arena.GetChunkCount(), 2u);
    int nLocal = 0;
    EXPECT_FALSE(arena.Holds(&nLocal));
}
