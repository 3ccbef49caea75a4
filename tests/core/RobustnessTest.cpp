// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile input: the reader must neither crash nor report
// anything; it keeps what it could read. tavik-ent lists such files and
// exits 0, but for bytes that are no text and hold no entity.

#include "CoreTestSupport.h"

#include "catalogue/Catalogue.h"
#include "document/TextCheck.h"
#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace tavik_test;
using namespace std::string_literals;

namespace
{
// Drives ReadText with broken and random entity text and checks the result from three sides.
// HostileInputs builds a list of named cases that ends in generated noise; the first test reads
// each case as three file kinds, checks that the entities agree with themselves, then writes and
// reads them once more. The second test has a table of its own with the exact fields, brushes and
// hull text expected. The last one saves part of the list as files and compares what the command
// line tool prints with Listing, built from the same text read in-process. ReadSilently turns
// output or an exception during a read into a test failure.
struct CInput
{
    std::string m_strName;
    // Held as std::string because the text may contain NUL bytes, which a C string would cut
    // short.
    std::string m_strText;
};

// Noise over an alphabet of the grammar's own pieces, so that the reader
// is driven through all its states, or plain random bytes.
std::string Noise(std::mt19937& rng, std::size_t nLength, bool bTokens)
{
    // The NUL piece needs its s suffix: as a plain literal it would convert to an empty string and
    // add nothing.
    static const std::vector<std::string> aTokens = {"{",
                                                     "}",
                                                     "\"",
                                                     "/",
                                                     "//",
                                                     "\n",
                                                     "\r\n",
                                                     "\0"s,
                                                     " ",
                                                     "\t",
                                                     "classname",
                                                     "worldspawn",
                                                     "\"classname\" ",
                                                     "\"worldspawn\"",
                                                     "\"func_door\"",
                                                     "\"netname\"",
                                                     "i_t_g",
                                                     "g_a",
                                                     "//TK comment ",
                                                     "//TK ",
                                                     "//TK groupname ",
                                                     "//TK spawngroupname ",
                                                     "// Edited by Tavik",
                                                     "// brush 0",
                                                     "( 0 0 0 )",
                                                     "\xFF",
                                                     "x"};
    std::string str;
    // Whole pieces are appended, so token noise can overshoot nLength, by at most 19 bytes with
    // the longest piece of 20. Byte noise ends at nLength exactly.
    while (str.size() < nLength)
    {
        if (bTokens)
            str += aTokens[rng() % aTokens.size()];
        else
            str += static_cast<char>(rng() & 0xFF);
    }
    return str;
}

// Fixed cases come first and 150 noise cases after them. TavikEntListsDamagedFiles relies on that
// order and on there being 24 fixed ones, so adding or removing a case here means changing its
// loop too.
std::vector<CInput> HostileInputs()
{
    // Literals with embedded NULs carry the s suffix, else the string would stop at the first NUL
    // and the case would lose its point.
    std::vector<CInput> a = {
        {"empty", ""},
        {"NUL bytes only", std::string(1000, '\0')},
        {"NUL bytes inside fields", "{\n\"class\0name\" \"li\0ght\"\0\n\0\0\"origin\" \"0 0 0\"\n\0}\n\0"s},
        {"unterminated quote", "{\n\"classname\" \"light\n}\n{\n\"classname\" \"info_null\"\n}\n"},
        {"unterminated key", "{\n\"classname\n}\n"},
        {"quote at the very end", "{\n\""},
        {"brace that never closes", "{\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n"},
        {"end inside a world brush block",
         "{\n\"classname\" \"worldspawn\"\n{\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) a 0 0 0 1 1\n"},
        {"end inside a brush block", "{\n\"classname\" \"func_door\"\n// brush 0\n{\n( 1 2 3 )"},
        {"end after held comment lines", "{\n\"classname\" \"func_door\"\n// brush 0\n// brush 1"},
        {"lone closing braces", "}\n}\n}}}\n"},
        {"only opening braces", std::string(5000, '{')},
        {"open braces on lines",
         [] {
             std::string s;
             for (int i = 0; i < 2000; ++i)
                 s += "{\n";
             return s;
         }()},
        {"header cut short", "// Edited by Tavik v2.0"},
        {"marker at the end", "//TK comment "},
        {"group marker at the end", "//TK groupname "},
        {"netname marker at the end", "{\n//TK "},
        {"1 MB value", "{\n\"classname\" \"light\"\n\"message\" \"" + std::string(1 << 20, 'm') + "\"\n}\n"},
        {"1 MB line without a line end", "{\n\"classname\" \"light\"\n" + std::string(1 << 20, 'z')},
        {"1 MB of quotes", "{\n" + std::string(1 << 20, '"') + "\n}\n"},
        {"1 MB of slashes and blanks",
         [] {
             std::string s = "{\n\"classname\" \"light\"\n";
             // Two bytes a turn, so 2^19 turns make the 1 MB named in the title.
             for (int i = 0; i < (1 << 19); ++i)
                 s += "/ ";
             return s + "\n}\n";
         }()},
        {"1 MB comment line", "{\n\"classname\" \"light\"\n//" + std::string(1 << 20, 'c') + "\n}\n"},
        {"1 MB brush line", "{\n\"classname\" \"worldspawn\"\n{\n" + std::string(1 << 20, '(') + "\n}\n}\n"},
        {"many held comment lines",
         [] {
             std::string s = "{\n\"classname\" \"func_door\"\n";
             for (int i = 0; i < 50000; ++i)
                 s += "// brush " + std::to_string(i) + "\n";
             return s + "{\n( 1 )\n}\n}\n";
         }()},
    };
    // The seed is fixed and std::mt19937 gives the same numbers on every platform, so a failing
    // "token noise 7" can be reproduced by name. One generator serves all the cases: an extra draw
    // anywhere changes every later one.
    std::mt19937 rng(12345);
    for (int i = 0; i < 150; ++i)
    {
        // Two cases in three are token noise and every third is raw bytes: 0, 3, 6 and so on.
        const bool bTokens = i % 3 != 0;
        // Every tenth case may grow to 65536 bytes, the others to 2048. The 1 + keeps the length
        // above zero; empty input has its own fixed case.
        const std::size_t nLength = 1 + rng() % (i % 10 == 0 ? 65536 : 2048);
        a.push_back({(bTokens ? "token noise " : "byte noise ") + std::to_string(i), Noise(rng, nLength, bTokens)});
    }
    return a;
}

// A value's tabs, line ends and backslashes as the listing escapes them.
std::string Escaped(const std::string& str)
{
    std::string strOut;
    for (char c : str)
    {
        const char* const pszEscape = c == '\t'   ? "\\t"
                                      : c == '\n' ? "\\n"
                                      : c == '\r' ? "\\r"
                                      : c == '\\' ? "\\\\"
                                                  : nullptr;
        strOut += pszEscape ? std::string(pszEscape) : std::string(1, c);
    }
    return strOut;
}

// Rebuilds the expected output of "tavik-ent list", one line per entity with tabs between index,
// classname, netname, flags and game. A first entity "light" with no netname, no flags set and
// game code 0 gives "0", "light", an empty column, "---" and "0 Quake". The comparison is exact,
// so a change to the tool's format must be made here too.
std::string Listing(const CEntityList& list)
{
    // Indexed directly by the game code, so the names must stay in the order of the enum values;
    // the five entries cover codes 0 to 4.
    static const char* const apszGames[] = {"Quake", "TeamFortress", "Quake II", "TeamFortress II", "unknown"};
    std::string str;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        str += std::to_string(i) + "\t" + Escaped(entity.GetClassname()) + "\t" + Escaped(entity.GetNetname()) + "\t";
        str += entity.m_bHasBrushes ? 'B' : '-';
        str += entity.m_bCommented ? 'C' : '-';
        str += entity.m_bDeleted ? 'D' : '-';
        const int nGame = static_cast<int>(entity.m_nGameCode);
        str += "\t" + std::to_string(nGame) + " " + apszGames[nGame] + "\n";
    }
    return str;
}

void ReadSilently(const std::string& strText, EFileKind nKind, CEntityList& list, CWriterOptions& options,
                  CHullFile& hull)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Catching the exception here also matters for the captures: both are still open, and
    // googletest allows only one capture per stream at a time, so each must be fetched before the
    // next call starts another.
    EXPECT_NO_THROW(ReadText(strText, nKind, list, options, hull));
    const std::string strOut = ::testing::internal::GetCapturedStdout();
    const std::string strErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(strOut, "");
    EXPECT_EQ(strErr, "");
}
} // namespace

TEST(Robustness, HostileInputIsReadQuietly)
{
    for (const CInput& input : HostileInputs())
    {
        for (EFileKind nKind : {KIND_MAP, KIND_ENT, KIND_BSP})
        {
            SCOPED_TRACE(input.m_strName + ", kind " + std::to_string(static_cast<int>(nKind)));
            // Fresh objects for each kind, so nothing read from one input can carry over into the
            // next.
            CWriterOptions options;
            CHullFile hull;
            CEntityList list;
            ReadSilently(input.m_strText, nKind, list, options, hull);
            for (std::size_t i = 0; i < list.GetCount(); ++i)
            {
                const CEntity& entity = list.GetAt(i);
                // Holds in both directions: an entity without fields must be marked deleted, and
                // one with fields must not be.
                ASSERT_EQ(entity.m_bDeleted, entity.GetFieldCount() == 0) << "entity " << i;
                // GetClassname must agree with the field list even when the key or value was
                // damaged.
                ASSERT_EQ(entity.GetClassname(), entity.GetFieldValue("classname")) << "entity " << i;
                ASSERT_LE(entity.m_nGameCode, GAME_UNKNOWN);
            }
            // What was read can be written and read again.
            std::string strWritten;
            // This round only asks for a write without exceptions and a quiet second read; whether
            // the content survives is checked in DamagedInputKeepsWhatWasRead.
            EXPECT_NO_THROW(strWritten = WriteText(list, options, hull));
            CWriterOptions options2;
            CHullFile hull2;
            CEntityList again;
            ReadSilently(strWritten, nKind, again, options2, hull2);
        }
    }
}

TEST(Robustness, DamagedInputKeepsWhatWasRead)
{
    struct
    {
        const char* m_pszName;
        EFileKind m_nKind;
        std::string m_strText;
        // Key, value and comment. The last case shows the third part: the held lines "// a" and
        // "// b" at the end of input land as " a b" on the field before them.
        std::vector<FieldTuple> m_aFields;
        // Brush text kept on the entity itself. A block cut off after "( 2 )" is expected with the
        // line end and closing brace added.
        std::string m_strBrushes;
        // Brushes of worldspawn go to the hull file instead, together with their "// brush 0"
        // line, so that case expects m_strBrushes to be empty.
        std::string m_strHull;
    } const aCases[] = {
        {"NUL bytes are kept",
         KIND_ENT,
         "{\n\"classname\" \"li\0ght\"\n\"\0\" \"\0\0\"\n}\n"s,
         {{"classname", "li\0ght"s, ""}, {"\0"s, "\0\0"s, ""}},
         "",
         ""},
        {"brace that never closes",
         KIND_ENT,
         "{\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"",
         {{"classname", "light", ""}, {"origin", "1 2 3", ""}},
         "",
         ""},
        {"end inside a brush block",
         KIND_MAP,
         "{\n\"classname\" \"func_door\"\n{\n( 1 )\n( 2 )",
         {{"classname", "func_door", ""}},
         "{\n( 1 )\n( 2 )\n}\n",
         ""},
        {"end inside a world brush block",
         KIND_MAP,
         "{\n\"classname\" \"worldspawn\"\n// brush 0\n{\n( 1 )\n",
         {{"classname", "worldspawn", ""}},
         "",
         "// brush 0\n{\n( 1 )\n}\n"},
        {"end inside a commented-out brush block",
         KIND_MAP,
         "//TK comment {\n//TK comment \"classname\" \"func_wall\"\n//TK comment {\n//TK comment ( 1 )",
         {{"classname", "func_wall", ""}},
         "{\n( 1 )\n}\n",
         ""},
        {"held comment lines at the end",
         KIND_MAP,
         "{\n\"classname\" \"func_door\"\n// a\n// b",
         {{"classname", "func_door", " a b"}},
         "",
         ""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CWriterOptions options;
        CHullFile hull;
        CEntityList list;
        ReadSilently(c.m_strText, c.m_nKind, list, options, hull);
        // Every case holds exactly one entity; the assertion also guards the GetAt(0) calls below.
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(FieldsOf(list.GetAt(0)), c.m_aFields);
        EXPECT_FALSE(list.GetAt(0).m_bDeleted);
        EXPECT_EQ(list.GetAt(0).m_strBrushes, c.m_strBrushes);
        EXPECT_EQ(hull.ReadAll(), c.m_strHull);

        // A block cut short is closed, so the written file reads back the
        // same and saving it again changes nothing.
        const std::string strFirst = WriteText(list, options, hull);
        CWriterOptions options2;
        CHullFile hull2;
        CEntityList again;
        ReadText(strFirst, c.m_nKind, again, options2, hull2);
        ASSERT_EQ(again.GetCount(), 1u);
        ExpectSameEntity(again.GetAt(0), list.GetAt(0), "read again");
        EXPECT_EQ(hull2.ReadAll(), c.m_strHull);
        EXPECT_EQ(WriteText(again, options2, hull2), strFirst);
    }
}

TEST(Robustness, TavikEntListsDamagedFiles)
{
    CTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::vector<CInput> aInputs = HostileInputs();
    // Indices 0 to 23 are the fixed cases and all of them run; from 24 on only every ninth is
    // taken, that is 24, 33, 42 and so on.
    for (std::size_t i = 0; i < aInputs.size(); i += (i < 24 ? 1 : 9))
    {
        const CInput& input = aInputs[i];
        for (const char* pszExt : {".map", ".ent"})
        {
            SCOPED_TRACE(input.m_strName + pszExt);
            const fs::path path = dir / ("input" + std::to_string(i) + pszExt);
            WriteFileBytes(path, input.m_strText);
            CWriterOptions options;
            CHullFile hull;
            CEntityList list;
            // The expected listing comes from the same bytes that were written to the file, with
            // the kind taken from the same extension.
            ReadText(input.m_strText, GetFileKind(pszExt), list, options, hull);

            const CCliResult result = RunTavikEnt({"list", path.string()}, dir);
            // Bytes that are no text and hold no entity are no map at all.
            std::string strReason;
            // The same check decides which outcome to expect: exit code 2 with the kNotText
            // message, or exit code 0 with a full listing. A refused file has no listing to
            // compare, hence the continue.
            if (!CTextCheck::LooksLikeEntityText(input.m_strText, strReason))
            {
                EXPECT_EQ(result.m_nExit, 2);
                EXPECT_NE(result.m_strErr.find(CTextCheck::kNotText), std::string::npos) << result.m_strErr;
                continue;
            }
            EXPECT_EQ(result.m_nExit, 0);
            EXPECT_EQ(result.m_strErr, "");
            // Compared inside EXPECT_TRUE to keep a failure short; EXPECT_EQ would print both
            // listings.
            EXPECT_TRUE(result.m_strOut == Listing(list)) << "listing differs from what was read";
        }
    }
}
