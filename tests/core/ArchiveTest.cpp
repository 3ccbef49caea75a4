// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include "catalogue/Catalogue.h"
#include "model/Archive.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "model/Field.h"
#include "model/FieldKey.h"
#include "model/LineEnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tavik_test;
using namespace std::string_view_literals;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Pieces with zero bytes need the sv suffix, which keeps the full length of the literal. Literals
// are often split after a hex escape because the escape would otherwise swallow following letters:
// "\x02" "ab" is three bytes, while in "\x02ab" the a and b would count as hex digits.
Bytes ToBytes(std::initializer_list<std::string_view> aPieces)
{
    Bytes a;
    for (std::string_view s : aPieces)
        a.insert(a.end(), s.begin(), s.end());
    return a;
}

// An archive built on a vector stores into it. The object is taken by non-const reference because
// the same Serialize also loads.
template <typename T>
Bytes Store(T& object)
{
    Bytes a;
    CArchive ar(a);
    object.Serialize(ar);
    return a;
}

// The length is separate from the vector so that a test can offer only the front part of the
// bytes.
template <typename T>
void Load(T& object, const Bytes& a, std::size_t nLength)
{
    CArchive ar(a.data(), nLength);
    object.Serialize(ar);
}

// A key as an archive stores it: its number in this process, as a count.
std::string Id(std::string_view strKey)
{
    // The number depends on the keys met so far in this process, so expected bytes must ask for it
    // here and cannot hold a constant.
    Bytes a;
    CArchive ar(a);
    ar.WriteCount(CFieldKey(strKey).GetId());
    return std::string(a.begin(), a.end());
}

// Does the work of ToBytes for std::string pieces, so that results of Id can stand among literals.
// A zero byte has to be passed as std::string("\x00", 1), since a string made from a plain literal
// ends at its first zero.
Bytes Join(std::initializer_list<std::string> aPieces)
{
    Bytes a;
    for (const std::string& s : aPieces)
        a.insert(a.end(), s.begin(), s.end());
    return a;
}

// light with a commented origin, commented out, read from a map; the
// layout of each member written out by hand.
const Bytes kLightBytes = Join({
    "\x02", // field count
    Id("classname"),
    "\x05"
    "light",
    std::string("\x00", 1), Id("origin"),
    "\x03"
    "1 2",
    "\x02"
    " c",
    "\x19", // commented; classname and netname as the fields say; states differ
    std::string("\x00", 1), // game code 0
    "\x01", // file kind 1
    std::string("\x00", 1), // brushes
    "\x04"
    "//x\n", // entity comment lines
    "\x05"
    "// l\n", // leading lines
    std::string("\x00\x00\x03\x01", 4), // each field's line end and spelling
    "\x03\x02", // the braces' line ends
});

// Builds the entity that kLightBytes spells out, so the two must be changed together. Its parts
// show up there directly: the map kind as 1, and the appended comment "x" as the four bytes
// "//x\n".
CEntity MakeLight()
{
    CEntity entity;
    entity.SetField("classname", "light", "");
    entity.SetField("origin", "1 2", " c");
    entity.m_nFileKind = KIND_MAP;
    entity.m_bCommented = true;
    entity.AppendComment("x");
    CField* pOrigin = entity.LookupFieldToChange("origin");
    // Only this field gets a line end and spelling of its own. The fields then differ, which makes
    // the entity store a pair for each: 00 00 for classname and 03 01 for origin.
    pOrigin->m_nLineEnd = EncodeLineEnd("\r\n");
    pOrigin->m_nSpelling = SPELLING_SHORT;
    entity.m_strLeading = "// l\n";
    entity.m_nOpenLineEnd = EncodeLineEnd("\r\n");
    // The braces get different line ends, 3 and 2 in the bytes, so storing them in the wrong order
    // would be noticed.
    entity.m_nCloseLineEnd = EncodeLineEnd("\r");
    return entity;
}
} // namespace

TEST(Archive, FieldLayout)
{
    CField field("ab", "c");
    // The value comes first and then the comment, each behind a length byte. The key is not among
    // a field's own bytes; the entity writes it before the field.
    EXPECT_EQ(Store(field), ToBytes({"\x02"
                                     "ab"sv,
                                     "\x01"
                                     "c"sv}));
    CField empty;
    EXPECT_EQ(Store(empty), ToBytes({"\x00\x00"sv}));

    CField loaded("old", "old");
    const Bytes a = ToBytes({"\x03"
                             "xyz"sv,
                             "\x00"sv});
    // The field starts with other texts, which shows that loading replaces them, even with an
    // empty comment.
    Load(loaded, a, a.size());
    EXPECT_EQ(loaded.m_strValue, "xyz");
    EXPECT_EQ(loaded.m_strComment, "");
}

// Compares with bytes written by hand, because a round trip alone would still pass if storing and
// loading changed in the same way.
TEST(Archive, EntityLayout)
{
    CEntity light = MakeLight();
    EXPECT_EQ(Store(light), kLightBytes);

    // No field; the caches as the (missing) fields say, the states alike;
    // game code 4, no kind, four empty texts, the braces' line ends.
    CEntity empty;
    // The flags byte 0x38 is 0x08 and 0x10, both cached names as the fields say, plus 0x20, the
    // states alike. Neither names nor states follow, so the six zeros are the kind, the brushes,
    // the comment lines, the leading lines and the two braces.
    EXPECT_EQ(Store(empty), ToBytes({"\x00\x38\x04"sv, "\x00\x00\x00\x00\x00\x00"sv}));
}

// The flags byte 0x07 leaves 0x08, 0x10 and 0x20 clear, so both cached names and the field's state
// follow in the data. The brushes text is 14 bytes, hence the 0x0E before it, and comes ahead of
// the names.
TEST(Archive, EntityLoadTakesTheCachesAsStored)
{
    // Field says lamp, cache says light; game code 3, flags all set.
    const Bytes a = Join({
        "\x01",
        Id("classname"),
        "\x04"
        "lamp",
        std::string("\x00", 1),
        "\x07", // commented, deleted, tied to brushes
        "\x03",
        "\x02",
        "\x0E"
        "{\n( 1 )\n}\n"
        "junk",
        "\x05"
        "light",
        "\x01"
        "n",
        std::string("\x00", 1),
        "\x03"
        "// ",
        "\x05\x02",
        "\x01\x03",
    });
    CEntity entity;
    Load(entity, a, a.size());
    EXPECT_EQ(entity.m_strLeading, "// ");
    EXPECT_EQ(entity.LookupField("classname")->m_nLineEnd, EncodeLineEnd("\r\r\n"));
    EXPECT_EQ(entity.LookupField("classname")->m_nSpelling, SPELLING_LONG);
    EXPECT_EQ(LineEndText(entity.m_nOpenLineEnd, "?"), "\n");
    EXPECT_EQ(LineEndText(entity.m_nCloseLineEnd, "?"), "\r\n");
    // The field keeps "lamp" while the cached classname below is "light": loading does not bring
    // the two into line.
    EXPECT_EQ(FieldsOf(entity), (std::vector<FieldTuple>{{"classname", "lamp", ""}}));
    EXPECT_EQ(entity.GetClassname(), "light");
    EXPECT_EQ(entity.GetNetname(), "n");
    EXPECT_EQ(entity.m_nGameCode, GAME_TEAMFORTRESS2);
    EXPECT_EQ(entity.m_nFileKind, KIND_ENT);
    EXPECT_TRUE(entity.m_bCommented);
    EXPECT_TRUE(entity.m_bDeleted);
    EXPECT_TRUE(entity.m_bHasBrushes);
    EXPECT_EQ(entity.m_strBrushes, "{\n( 1 )\n}\njunk");
    EXPECT_EQ(entity.GetComments(), "");
}

TEST(Archive, EntityListLayout)
{
    CEntityList list;
    list.Add(MakeLight());
    // Add copies without entity comment lines; give the stored one its own.
    list.GetAt(0).AppendComment("x");
    list.m_nFileKind = KIND_ENT;
    list.m_strHeader = "// h\n";
    list.m_strTrailer = "// t\n";
    list.m_nLineEnd = EncodeLineEnd("\r\n");
    // The list writes its entity count as four fixed bytes, unlike the field count inside an
    // entity, which takes one byte here.
    Bytes aExpected = ToBytes({"\x01\x00\x00\x00"sv});
    aExpected.insert(aExpected.end(), kLightBytes.begin(), kLightBytes.end());
    // The entity was not read from a file: it has no text as read.
    const Bytes aTail = ToBytes({"\x00"sv, "\x00\x00\x00\x00"sv, "\x02\x00\x00\x00"sv, "\x01\x00\x00\x00"sv,
                                 "\x05"
                                 "// h\n"sv,
                                 "\x05"
                                 "// t\n"sv,
                                 "\x03\x00\x00\x00"sv});
    aExpected.insert(aExpected.end(), aTail.begin(), aTail.end());
    EXPECT_EQ(Store(list), aExpected);

    CEntityList loaded;
    Load(loaded, aExpected, aExpected.size());
    ASSERT_EQ(loaded.GetCount(), 1u);
    ExpectSameEntity(loaded.GetAt(0), list.GetAt(0), "entity 0");
    // Loading keeps the entity's comment lines, which Add would have left out.
    EXPECT_EQ(loaded.GetAt(0).GetComments(), "//x\n");
    EXPECT_EQ(loaded.m_nFileKind, KIND_ENT);
    EXPECT_TRUE(loaded.m_bWriteHeader);
    EXPECT_EQ(loaded.m_strHeader, "// h\n");
    EXPECT_EQ(loaded.m_strTrailer, "// t\n");
    EXPECT_EQ(FileLineEnd(loaded.m_nLineEnd), "\r\n");
}

// Lengths up to 254 take one byte. From 255 to 0xFFFD an FF leads two bytes, low byte first, and
// from 0xFFFE on FF FF FF leads four. So 70000, which is 0x11170, ends in 70 11 01 00. 0xFFFE
// already needs the long form because FF FE FF is the wide string marker.
TEST(Archive, StringPrefixForms)
{
    struct
    {
        std::size_t m_nLength;
        Bytes m_aPrefix;
    } const aCases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE("length " + std::to_string(c.m_nLength));
        std::string str(c.m_nLength, 'q');
        for (std::size_t i = 0; i < str.size(); i += 97)
            str[i] = static_cast<char>(i % 256); // NULs and 8-bit bytes travel too
        Bytes a;
        CArchive store(a);
        store.WriteString(str);
        ASSERT_EQ(a.size(), c.m_aPrefix.size() + str.size());
        EXPECT_EQ(Bytes(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(c.m_aPrefix.size())), c.m_aPrefix);
        EXPECT_TRUE(std::string(a.begin() + static_cast<std::ptrdiff_t>(c.m_aPrefix.size()), a.end()) == str);

        CArchive load(a.data(), a.size());
        EXPECT_EQ(load.ReadString(), str);
        // Nothing left over shows that the reader took the prefix at its exact size.
        EXPECT_EQ(load.GetRemaining(), 0u);
    }
}

// Each byte carries seven bits, lowest first, and its top bit says that another follows. 300 is 2
// * 128 + 44: 44 with the top bit set is AC, then comes 02. The cases sit on both sides of each
// growth, such as 16383 in two bytes and 16384 in three; the largest count needs five, the last
// holding just four bits.
TEST(Archive, CountsTakeSevenBitsABytePastTheFirst)
{
    const struct
    {
        std::uint32_t m_nCount;
        Bytes m_aBytes;
    } aCases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& c : aCases)
    {
        Bytes a;
        CArchive store(a);
        store.WriteCount(c.m_nCount);
        EXPECT_EQ(a, c.m_aBytes) << c.m_nCount;
        CArchive load(a.data(), a.size());
        EXPECT_EQ(load.ReadCount(), c.m_nCount);
        EXPECT_EQ(load.GetRemaining(), 0u);
    }
}

TEST(Archive, IntegersAreLittleEndian)
{
    Bytes a;
    CArchive store(a);
    store.WriteInt(-2);
    store.WriteUInt(0x01020304u);
    store.WriteBool(true);
    // The -2 is stored in two's complement, and the bool takes four bytes, as an integer does.
    EXPECT_EQ(a, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00}));
    CArchive load(a.data(), a.size());
    EXPECT_EQ(load.ReadInt(), -2);
    EXPECT_EQ(load.ReadUInt(), 0x01020304u);
    EXPECT_TRUE(load.ReadBool());
}

namespace
{
// Makes one list with the awkward cases together: a zero byte and an 8-bit byte in a value,
// deleted and commented entities, brush text, long strings and an entity with no fields. The tests
// below rely on the positions, 1 and 4 being deleted and 2 having the comment. Each reference from
// AddNew is done with before the next call, so the list is free to move its entities.
CEntityList MakeRichList()
{
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    list.m_bWriteHeader = false;
    list.m_nReserved = 5;
    list.m_strHeader = "// Game: Quake\n// entity 0\n";

    CEntity& world = list.AddNew();
    world.SetField("classname", "worldspawn", "");
    world.SetField("wad", "gfx/base.wad", " the textures");
    world.m_bHasBrushes = true;

    CEntity& door = list.AddNew();
    door.SetField("classname", "func_door", "");
    door.SetField("targetname", std::string("t\0\xE9", 3), "");
    door.m_strBrushes = "// brush 0\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n}\n";
    door.m_bHasBrushes = true;
    door.m_bDeleted = true;

    CEntity& light = list.AddNew();
    light.AppendComment(" a note");
    light.SetField("classname", "light", " lamp");
    light.SetField("netname", "n", "");
    light.m_bCommented = true;

    CEntity& big = list.AddNew();
    // Keys go in from k49 down to k0 while the values grow from 0 to 490 bytes. Up to 250 the
    // length fits one byte; from 260 on it takes the three-byte form.
    for (int i = 0; i < 50; ++i)
        big.SetField("k" + std::to_string(49 - i), std::string(static_cast<std::size_t>(i) * 10, 'v'), "");
    // The value needs the longest prefix form and its comment the middle one.
    big.SetField("message", std::string(70000, 'm'), std::string(300, 'c'));

    list.AddNew().m_bDeleted = true;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        list.GetAt(i).m_nFileKind = KIND_MAP;
    return list;
}
} // namespace

TEST(Archive, CountingGivesTheBytesAStoreWrites)
{
    // Every prefix form and every member, counted without a byte written.
    CEntityList list = MakeRichList();
    CEntity light = MakeLight();
    CField field("ab", std::string(0xFFFE, 'c'));
    const auto fnCount = [](auto& object) {
        std::size_t nSize = 0;
        // An archive built on a size only adds up what would be written. It still reports that it
        // is storing, so Serialize takes the same path as in a real store.
        CArchive ar(nSize);
        EXPECT_TRUE(ar.IsStoring());
        object.Serialize(ar);
        return nSize;
    };
    EXPECT_EQ(fnCount(list), Store(list).size());
    EXPECT_EQ(fnCount(light), kLightBytes.size());
    EXPECT_EQ(fnCount(field), Store(field).size());
    // Counting into a running total adds to it.
    std::size_t nTotal = 10;
    CArchive ar(nTotal);
    ar.WriteInt(7);
    ar.WriteString(std::string(300, 'x'));
    ar.WriteCount(300);
    ar.WriteByte(1);
    // The 10 already there, 4 for the integer, 3 for the string's prefix and 300 for its bytes, 2
    // for the count and 1 for the byte make 320.
    EXPECT_EQ(nTotal, 10u + 4u + 3u + 300u + 2u + 1u);
}

TEST(Archive, ListRoundTrip)
{
    CEntityList list = MakeRichList();
    const Bytes a = Store(list);
    CEntityList loaded;
    Load(loaded, a, a.size());
    ASSERT_EQ(loaded.GetCount(), list.GetCount());
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        ExpectSameEntity(loaded.GetAt(i), list.GetAt(i), "entity " + std::to_string(i));
    // Deleted entities are stored in their places too, so the indices after a load match those
    // before it.
    EXPECT_TRUE(loaded.GetAt(1).m_bDeleted);
    EXPECT_TRUE(loaded.GetAt(4).m_bDeleted);
    EXPECT_EQ(loaded.GetAt(2).GetComments(), "// a note\n");
    EXPECT_EQ(loaded.m_strHeader, list.m_strHeader);
    EXPECT_EQ(loaded.m_nFileKind, KIND_MAP);
    EXPECT_FALSE(loaded.m_bWriteHeader);
    EXPECT_EQ(loaded.m_nReserved, 5);
    EXPECT_TRUE(loaded.IsSameAs(list));
    // Storing again also catches a member that the comparisons above do not look at.
    EXPECT_EQ(Store(loaded), a);
}

// The entity already in the target stays at index 0 and the loaded ones follow it, so a caller
// that wants only the stored list must start with an empty one.
TEST(Archive, LoadingAppendsToTheList)
{
    CEntityList list = MakeRichList();
    const Bytes a = Store(list);
    CEntityList target;
    target.AddNew().SetField("classname", "info_null", "");
    Load(target, a, a.size());
    ASSERT_EQ(target.GetCount(), list.GetCount() + 1);
    EXPECT_EQ(target.GetAt(0).GetClassname(), "info_null");
    EXPECT_EQ(target.GetAt(1).GetClassname(), "worldspawn");
}

TEST(Archive, EveryTruncationIsReported)
{
    CEntityList list = MakeRichList();
    const Bytes a = Store(list);
    // Cut points: every byte of the small part, a spread over the long strings.
    for (std::size_t n = 0; n < a.size(); n += n < 2000 || a.size() - n < 2000 ? 1 : 997)
    {
        // A fresh list for each cut, since a load that fails may already have added entities.
        CEntityList loaded;
        EXPECT_THROW(Load(loaded, a, n), CArchiveException) << "cut at " << n << " of " << a.size();
    }
}

// Damaged counts must end in the archive's own exception, not in a huge allocation or a read past
// the data. In the third case the fifth count byte is 1F, which would make 33 bits, where 0F is
// the most that fits. In the fourth both count bytes announce another one, but the data ends.
TEST(Archive, ImpossibleCountsAndLengthsAreReported)
{
    struct
    {
        const char* m_pszName;
        Bytes m_aBytes;
    } const aCases[] = {
        {"huge entity count", ToBytes({"\xFF\xFF\xFF\xFF"sv, "\x00\x00\x00\x00"sv})},
        {"huge field count", ToBytes({"\x01\x00\x00\x00"sv, "\xFF\xFF\xFF\x7F"sv, std::string_view("\0", 1)})},
        {"count of more than 32 bits", ToBytes({"\x01\x00\x00\x00"sv, "\xFF\xFF\xFF\xFF\x1F"sv, "\x00\x00\x00\x00"sv})},
        {"count without its last byte", ToBytes({"\x01\x00\x00\x00"sv, "\x80\x80"sv})},
        {"key this program never met",
         Join({"\x01\x00\x00\x00", "\x01", "\xFE\xFF\xFF\xFF\x0F", std::string(12, '\0')})},
        {"string longer than the data",
         Join({"\x01\x00\x00\x00", "\x01", Id("classname"), "\xFF\xFF\xFF\xFF\xFF\xFF\x7F"})},
        {"wide string marker", Join({"\x01\x00\x00\x00", "\x01", Id("classname"), "\xFF\xFE\xFF\x01\x00"})},
    };
    for (const auto& c : aCases)
    {
        CEntityList loaded;
        EXPECT_THROW(Load(loaded, c.m_aBytes, c.m_aBytes.size()), CArchiveException) << c.m_pszName;
    }
}
