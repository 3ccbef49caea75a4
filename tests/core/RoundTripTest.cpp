// SPDX-License-Identifier: GPL-3.0-or-later
// Every real map and entity file among the fixtures is read, written,
// and read again: nothing may change on the way, and writing the second
// reading gives the first output byte for byte.

#include "CoreTestSupport.h"

#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Paths come back relative to TAVIK_FIXTURES with forward slashes, the form FixturePath() and the
// test names take. With the error_code overload, a folder that cannot be opened yields an empty
// list instead of an exception while the tests are being registered.
std::vector<std::string> TextFixtures()
{
    std::vector<std::string> a;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(TAVIK_FIXTURES, ec))
    {
        // The comparison is case-sensitive, so a file ending in ".MAP" is not picked up.
        const std::string strExt = entry.path().extension().string();
        if (entry.is_regular_file() && (strExt == ".map" || strExt == ".ent"))
            a.push_back(fs::relative(entry.path(), TAVIK_FIXTURES).generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the order of the generated tests
    // the same on every machine.
    std::sort(a.begin(), a.end());
    return a;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Count(std::string_view strText, std::string_view strWhat)
{
    std::size_t n = 0;
    for (std::size_t nAt = strText.find(strWhat); nAt != std::string_view::npos; nAt = strText.find(strWhat, nAt + 1))
        ++n;
    return n;
}

// Lines whose first non-blank character starts the given text.
std::size_t CountLines(std::string_view strText, std::string_view strStart)
{
    std::size_t n = 0;
    for (const std::string& strLine : SplitLines(strText))
    {
        const std::size_t nFirst = strLine.find_first_not_of(" \t");
        // The npos test has to come first: substr(npos) would throw on a blank line.
        if (nFirst != std::string::npos && std::string_view(strLine).substr(nFirst).starts_with(strStart))
            ++n;
    }
    return n;
}

// The parameter is a fixture's path relative to TAVIK_FIXTURES.
class RoundTrip : public ::testing::TestWithParam<std::string>
{
};
} // namespace

// With no fixtures the parameterized suite would have no tests and nothing would fail, so this one
// demands at least three files of each kind.
TEST(RoundTripFixtures, AreThere)
{
    const std::vector<std::string> a = TextFixtures();
    EXPECT_GE(std::count_if(a.begin(), a.end(), [](const std::string& s) { return s.ends_with(".map"); }), 3);
    EXPECT_GE(std::count_if(a.begin(), a.end(), [](const std::string& s) { return s.ends_with(".ent"); }), 3);
}

TEST_P(RoundTrip, ReadWriteReadKeepsEverything)
{
    const std::string strText = ReadFileBytes(FixturePath(GetParam()));
    ASSERT_FALSE(strText.empty());
    const EFileKind nKind = GetFileKind(GetParam());
    ASSERT_TRUE(nKind == KIND_MAP || nKind == KIND_ENT);

    CWriterOptions options1;
    CHullFile hull1;
    CEntityList list1;
    ReadText(strText, nKind, list1, options1, hull1);

    // Measured on the file itself: every classname was read, and in a map
    // every brush face line and brush numbering line landed somewhere.
    std::size_t nClassnames = 0, nLive = 0;
    // Brush text ends up either in the hull file or in an entity's m_strBrushes. Both are joined
    // here only to be counted, so their order does not matter.
    std::string strAllBrushes = hull1.ReadAll();
    for (std::size_t i = 0; i < list1.GetCount(); ++i)
    {
        // Deleted entities count here as well, because the total is compared with the whole source
        // text; nLive leaves them out, as it predicts the size of the second reading.
        nClassnames += list1.GetAt(i).HasField("classname");
        nLive += !list1.GetAt(i).m_bDeleted;
        strAllBrushes += list1.GetAt(i).m_strBrushes;
    }
    ASSERT_GT(nLive, 0u);
    EXPECT_EQ(nClassnames, Count(strText, "\"classname\""));
    if (nKind == KIND_MAP)
    {
        // Without this, two counts of zero would pass as equal.
        EXPECT_GT(CountLines(strText, "("), 0u);
        EXPECT_EQ(CountLines(strAllBrushes, "("), CountLines(strText, "("));
        EXPECT_EQ(CountLines(strAllBrushes, "// brush "), CountLines(strText, "// brush "));
    }

    const std::string strFirst = WriteText(list1, options1, hull1);

    CWriterOptions options2;
    CHullFile hull2;
    CEntityList list2;
    ReadText(strFirst, nKind, list2, options2, hull2);

    // Fatal on a mismatch, since the loop below indexes list2 by the number of live entities.
    ASSERT_EQ(list2.GetCount(), nLive);
    // i walks all of list1 while j counts only live entities. If the second of three is deleted,
    // entity i = 2 is compared with j = 1.
    for (std::size_t i = 0, j = 0; i < list1.GetCount(); ++i)
    {
        if (list1.GetAt(i).m_bDeleted)
            continue;
        ExpectSameEntity(list2.GetAt(j), list1.GetAt(i), "entity " + std::to_string(i));
        EXPECT_EQ(list2.GetAt(j).m_nFileKind, nKind);
        ++j;
    }
    if (nKind == KIND_MAP)
    {
        EXPECT_EQ(list2.m_strHeader, list1.m_strHeader);
    }
    EXPECT_EQ(hull2.ReadAll(), hull1.ReadAll());
    EXPECT_EQ(options2.m_bUseAbbreviations, options1.m_bUseAbbreviations);
    EXPECT_EQ(options2.m_bUseComments, options1.m_bUseComments);

    const std::string strSecond = WriteText(list2, options2, hull2);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
    EXPECT_TRUE(strSecond == strFirst) << "second write differs from the first";
}

namespace
{
// GoogleTest accepts only letters, digits and underscores here, so "a/b-1.map" becomes
// "a_b_1_map". Names must also be unique: fixtures differing only in punctuation would clash.
std::string TestName(const ::testing::TestParamInfo<std::string>& param)
{
    std::string str;
    for (char c : param.param)
        str += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return str;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTrip, ::testing::ValuesIn(TextFixtures()), TestName);

// Comments that would not survive saving as the plain rules store them:
// each is read, written, read and written again, and must keep its text
// and give the same file both times.
TEST(RoundTripComments, CommentsThatLookLikeMarkersOrAreEmptyStayPut)
{
    // A comment following a field belongs to that field, one before any field to the entity. An
    // empty comment leaves no text on a field but stays as "//" on the entity.
    struct
    {
        const char* pszName;
        const char* pszText;
        const char* pszComments; // entity comment lines after the first read
        const char* pszFieldComment; // comment of "origin" after the first read
    } aCases[] = {
        {"an entity comment starting TK", "{\n// TK x\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n}\n", "// TK x\n",
         ""},
        {"an entity comment starting TK comment",
         "{\n// TK comment y\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n", "// TK comment y\n", ""},
        {"an empty comment after a field", "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n//\n// note\n}\n", "",
         " note"},
        {"an empty comment on the field's line", "{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\" //\n}\n", "", ""},
        {"an empty comment before any field", "{\n//\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n", "//\n", ""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CWriterOptions options;
        CHullFile hull;
        CEntityList first;
        ReadText(c.pszText, KIND_ENT, first, options, hull);
        ASSERT_GE(first.GetCount(), 1u);
        EXPECT_EQ(first.GetAt(0).GetComments(), c.pszComments);
        EXPECT_EQ(first.GetAt(0).GetFieldComment("origin"), c.pszFieldComment);
        // A comment that merely begins like a TK marker must neither comment out the entity nor
        // switch on m_bUseComments.
        EXPECT_FALSE(first.GetAt(0).m_bCommented);
        EXPECT_FALSE(options.m_bUseComments);

        const std::string strFirst = WriteText(first, options, hull);
        CEntityList second;
        // The same options object serves both readings, so the check below also shows that the
        // written text did not turn the flag on.
        ReadText(strFirst, KIND_ENT, second, options, hull);
        ExpectSameEntity(second.GetAt(0), first.GetAt(0), "read back");
        EXPECT_FALSE(options.m_bUseComments);
        EXPECT_EQ(WriteText(second, options, hull), strFirst);
    }
}
