// SPDX-License-Identifier: GPL-3.0-or-later
// Fields read into a list, and whatever takes them out of it (a copy, a
// move, a swap, an edit that grows them, a snapshot restored over them):
// what left the list reads on once the list lets its entities go.

#include "CoreTestSupport.h"

#include "model/Archive.h"

using namespace tavik_test;

namespace
{
// Enough entities for more than one entity block.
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

TEST(ReadFields, EveryWayOutOfTheListOutlivesIt)
{
    const std::string strText = ManyEntities();
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    ReadText(strText, KIND_MAP, list, options, hull);
    ASSERT_EQ(list.GetCount(), static_cast<std::size_t>(kEntities));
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
    EXPECT_EQ(grown.GetFieldValue("light"), "300");

    // A snapshot restored over the list: an entity with more fields than
    // its room grows, the others are read back in place.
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
    EXPECT_EQ(KeysAndValues(listRestored.GetAt(8)), Expected(8));
    Fields aSeven = Expected(7);
    aSeven.emplace_back("speed", "100");
    aSeven.emplace_back("wait", "-1");
    EXPECT_EQ(KeysAndValues(listRestored.GetAt(7)), aSeven);

    // A list moved takes its entities with it.
    CEntityList listMoved(std::move(listRestored));
    EXPECT_EQ(listRestored.GetCount(), 0u);
    EXPECT_EQ(KeysAndValues(listMoved.GetAt(9)), Expected(9));

    // The fields read into the swapped map go with it; its own stay here.
    list.GetAt(10).GatherFieldsIn(swapped);
    EXPECT_EQ(list.GetAt(10).GetFieldValue("key"), "value");

    // The list lets its entities go; what left it reads on.
    list.SetSize(0);
    EXPECT_EQ(KeysAndValues(listCopies.GetAt(0)), Expected(1));
    EXPECT_EQ(KeysAndValues(moved), Expected(2));
    EXPECT_EQ(KeysAndValues(assigned), Expected(3));
    const auto aFour = Expected(4);
    ASSERT_EQ(mapFour.GetCount(), aFour.size());
    for (std::size_t i = 0; i < aFour.size(); ++i)
        EXPECT_EQ(mapFour.GetAt(i).first, aFour[i].first);
    EXPECT_EQ(swapped.GetCount(), 3u);
    EXPECT_EQ(swapped.Lookup("targetname")->m_strValue, "t10");

    // The list fills again from scratch.
    ReadText(strText, KIND_MAP, list, options, hull);
    EXPECT_EQ(KeysAndValues(list.GetAt(kEntities / 2)), Expected(kEntities / 2));
}

TEST(ReadFields, GrownEntitiesKeepTheirFieldOrder)
{
    // Entity 1 grows past its room and past the size at which its keys are
    // indexed; entity 2 is shrunk and renamed in its room; entity 3 must not change.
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
    EXPECT_EQ(KeysAndValues(shrunk), (Fields{{"classname", "info_null"}, {"angle", "90"}}));
    EXPECT_EQ(KeysAndValues(list.GetAt(3)), Expected(3));
}
