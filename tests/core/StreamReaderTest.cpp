// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a stream through a small window that is filled again and again
// must give exactly what reading the whole text at once gives, wherever
// the window's edges fall: inside markers, keys, brush blocks, CR LF.

#include "CoreTestSupport.h"

#include "model/FileKind.h"
#include "model/LineEnd.h"

#include <sstream>

using namespace tavik_test;

namespace
{
// Parses the same text from memory and from a stream read through a window of a given size, and
// compares the outcomes. ReadWhole gives the reference and ReadStream the result under test; each
// fills a CReadResult with the entity list, the hull text and the two options as they stand after
// the parse. Both use options and a hull file of their own, so neither read sees what the other
// left. The later tests look closer at line ends, positions and many entities on one line.
struct CReadResult
{
    CEntityList list;
    std::string strHull;
    bool bAbbreviations = false;
    bool bComments = false;
};

void ReadWhole(std::string_view strText, EFileKind nKind, CReadResult& result)
{
    CWriterOptions options;
    CHullFile hull;
    // The reader is not handed the kind when it is made, so the list has to carry it before the
    // parse starts.
    result.list.m_nFileKind = nKind;
    CEntityReader(strText, options, hull).ParseEntityList(result.list);
    result.strHull = hull.ReadAll();
    result.bAbbreviations = options.m_bUseAbbreviations;
    result.bComments = options.m_bUseComments;
}

void ReadStream(const std::string& strText, EFileKind nKind, std::size_t nWindow, CReadResult& result)
{
    CWriterOptions options;
    CHullFile hull;
    std::istringstream in(strText);
    result.list.m_nFileKind = nKind;
    CEntityReader(in, options, hull, nWindow).ParseEntityList(result.list);
    result.strHull = hull.ReadAll();
    result.bAbbreviations = options.m_bUseAbbreviations;
    result.bComments = options.m_bUseComments;
}

// Some of these stop in the middle of a brush or of a quoted key, others put two closing braces or
// a comment on the line of a brace: both ways of reading must agree on malformed text too.
const char* const kSnippets[] = {
    "// header line\r\n{\r\n\"classname\" \"worldspawn\"\r\n// brush 0\r\n{\r\n( 1 2 3 ) a\r\n}\r\n}\r\n",
    "//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment // brush 0\n//TK comment {\n"
    "//TK comment ( 1 )\n//TK comment }\n//TK comment }\n",
    "{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n//TK \"netname\" \"flag\"\n}\n{\n\"classname\" \"func_door\"\n"
    "{\n( 1 ) x\n} // after\n{ ignored\n( 2 ) y\n}}\n",
    "// Edited by Tavik v2.0 RC0.2\n// x\n//\n//TK groupname \"a\" \"b\"\n{\n\"k\" \"v\"  // c\n}\n\n",
    "{\n\"classname\" \"worldspawn\"\n{\n( 1 )\n( 2 )",
    "{\n\"unterminated",
    "{\n\"classname\" \"func_wall\"\n{\n( 1 ) SKY1\n}//TK comment \"k\" \"v\"\n}\n//TK comment {\n"
    "//TK comment \"classname\" \"func_door\"\n//TK comment {\n//TK comment ( 2 ) KK\n//TK comment }\n//TK comment }\n",
    "// before\n{\r\n// nothing yet\r\n}\r\n{\n\"classname\" \"light\"\n}\n{\n  // at the end\n}",
};
} // namespace

TEST(StreamReader, EveryWindowSizeReadsWhatTheWholeTextReads)
{
    std::vector<std::pair<std::string, std::string>> aInputs;
    for (const char* psz : {"qbspfeatures.map", "light_general.map", "tf/1popahs1xs.map", "tf/2v2.ent", "tf/07.ent"})
        aInputs.emplace_back(psz, ReadFileBytes(FixturePath(psz)));
    for (std::size_t i = 0; i < std::size(kSnippets); ++i)
        aInputs.emplace_back("snippet " + std::to_string(i), kSnippets[i]);
    // The length is given because a constructor from the plain literal would stop at the NUL: 24
    // characters up to the last LF and the NUL make 25.
    aInputs.emplace_back("ends with NUL", std::string("{\n\"classname\" \"light\"\n}\n\0", 25));
    aInputs.emplace_back("long line", "{\n\"message\" \"" + std::string(300000, 'x') + "\"\n}\n");

    for (const auto& [strName, strText] : aInputs)
    {
        for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
        {
            CReadResult whole;
            ReadWhole(strText, nKind, whole);
            // A window of 1 puts an edge between any two characters; 1u << 20 is 1048576 and takes
            // the 300000-character message in one piece, which 4096 cannot.
            for (std::size_t nWindow : {1u, 2u, 3u, 5u, 13u, 64u, 4096u, 1u << 20})
            {
                SCOPED_TRACE(strName + " kind " + std::to_string(static_cast<int>(nKind)) + " window " +
                             std::to_string(nWindow));
                CReadResult streamed;
                ReadStream(strText, nKind, nWindow, streamed);
                ASSERT_TRUE(streamed.list.IsSameAs(whole.list));
                EXPECT_EQ(streamed.strHull, whole.strHull);
                EXPECT_EQ(streamed.bAbbreviations, whole.bAbbreviations);
                EXPECT_EQ(streamed.bComments, whole.bComments);
            }
        }
    }
}

TEST(StreamReader, EachLineOfALongRunEndsWhereItsOwnLineEndIs)
{
    // Lines longer than the pieces line ends are looked for in, ended by
    // CR alone, CR LF and LF, and a CR run whose LF comes much later.
    const std::string strA(300, 'a'), strB(600, 'b'), strC(255, 'c');
    const std::string strText = "{\r\"a\" \"" + strA + "\"\r\"b\" \"" + strB + "\"\r\n\"c\" \"" + strC +
                                "\"\n\"d\" \"" + std::string(256, 'd') + "\"\r\r" + std::string(700, ' ') + "\n}\r";
    // 0 is no window size here: it picks the read of the whole text, so the reference is held to
    // the same line ends as the streamed reads.
    for (std::size_t nWindow : {0u, 7u, 256u, 1u << 20})
    {
        SCOPED_TRACE(nWindow);
        CReadResult result;
        if (nWindow == 0)
            ReadWhole(strText, KIND_MAP, result);
        else
            ReadStream(strText, KIND_MAP, nWindow, result);
        ASSERT_EQ(result.list.GetCount(), 1u);
        const CEntity& entity = result.list.GetAt(0);
        // The value of d is followed by CR CR, 700 blanks and LF. Its line ends at the first CR
        // alone, and the far LF must not turn that into CR LF.
        const std::pair<const char*, std::string_view> aEnds[] = {{"a", "\r"}, {"b", "\r\n"}, {"c", "\n"}, {"d", "\r"}};
        for (const auto& [pszKey, strEnd] : aEnds)
        {
            const CField* pField = entity.LookupField(pszKey);
            ASSERT_NE(pField, nullptr) << pszKey;
            EXPECT_EQ(pField->m_nLineEnd, EncodeLineEnd(strEnd)) << pszKey;
        }
        EXPECT_EQ(std::string_view(entity.LookupField("a")->m_strValue), strA);
        EXPECT_EQ(std::string_view(entity.LookupField("b")->m_strValue), strB);
        EXPECT_EQ(std::string_view(entity.LookupField("c")->m_strValue), strC);
    }
}

TEST(StreamReader, ReadingOneEntityAtATimeCountsPositionsInTheWholeInput)
{
    const std::string strText = "junk {\n\"classname\" \"a\"\n}\n  {\n\"classname\" \"b\"\n}\n";
    std::istringstream in(strText);
    CWriterOptions options;
    CHullFile hull;
    CEntityReader reader(in, options, hull, 4);
    CEntity first, second, third;
    reader.ParseEntity(first);
    EXPECT_EQ(first.GetClassname(), "a");
    // The first entity ends at offset 25: 7 characters up to the first LF, 16 of the field line, 2
    // of the closing brace and its LF. The window holds 4, so this cannot be a place inside the
    // window.
    EXPECT_EQ(reader.GetPosition(), strText.find("  {"));
    reader.ParseEntity(second);
    EXPECT_EQ(second.GetClassname(), "b");
    EXPECT_EQ(reader.GetPosition(), strText.size());
    EXPECT_TRUE(reader.AtEnd());
    // A further call at the end of the input is allowed and leaves the entity without fields.
    reader.ParseEntity(third);
    EXPECT_EQ(third.GetFieldCount(), 0u);
}

TEST(StreamReader, EveryEntityOfALineOfManyIsRead)
{
    std::string strLine;
    // An entity takes 33 characters for i = 0 and 36 from i = 1000 on, so a window of 64 never
    // holds two whole ones.
    for (int i = 0; i < 5000; ++i)
        strLine += "{\"classname\" \"info_null\" \"n\" \"" + std::to_string(i) + "\"}";
    const std::string strText = strLine + "\r\n{\n\"classname\" \"light\"\n}\n";
    for (std::size_t nWindow : {std::size_t(0), std::size_t(64), CEntityReader::kDefaultWindow})
    {
        SCOPED_TRACE(nWindow);
        CWriterOptions options;
        CHullFile hull;
        CEntityList list;
        std::istringstream in(strText);
        if (nWindow == 0)
            CEntityReader(std::string_view(strText), options, hull).ParseEntityList(list);
        else
            CEntityReader(in, options, hull, nWindow).ParseEntityList(list);
        ASSERT_EQ(list.GetCount(), 5001u);
        for (std::size_t i = 0; i < 5000; ++i)
        {
            const CField* pField = list.GetAt(i).LookupField("n");
            ASSERT_NE(pField, nullptr) << i;
            // The number in n is the entity's place in the line, so one skipped or read twice
            // shows at the first index that is off.
            ASSERT_EQ(pField->m_strValue, std::to_string(i));
        }
        EXPECT_EQ(list.GetAt(5000).GetClassname(), "light");
    }
}
