// SPDX-License-Identifier: GPL-3.0-or-later
// Files as real tools and hand edits make them, each opened, saved twice
// and compared: every entity survives, the second save is the first one
// byte for byte, and model numbers are what the compiled map gave.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"
#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Writes n over four existing bytes, lowest byte first, whatever the byte order of the machine.
// For example 300, which is 0x12C, becomes 2C 01 00 00. The string must already reach to nAt + 4,
// because nothing is appended.
void PutLe32(std::string& str, std::size_t nAt, std::uint32_t n)
{
    for (std::size_t i = 0; i < 4; ++i)
        str[nAt + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

// A compiled map of nothing but its entity text and nModels empty models.
std::string MakeCompiledMap(const std::string& strEntities, std::size_t nModels)
{
    // The header takes 124 bytes: a four-byte number and then 15 directory entries of 8 bytes
    // each, 4 + 15 * 8. An entry is an offset followed by a length.
    std::string str(124, '\0');
    PutLe32(str, 0, 29);
    const std::size_t nEntities = str.size();
    str += strEntities;
    // Pads to a multiple of four. A size of 174 leaves 2 over and gets 2 zero bytes; a size of 176
    // gets none, thanks to the outer remainder, which turns 4 into 0.
    str.append((4 - str.size() % 4) % 4, '\0');
    // Read after the padding, so that the models start on a four-byte boundary.
    const std::size_t nModelsAt = str.size();
    str.append(nModels * 64, '\0');
    // First points every entry at the end of the file. Their lengths are still zero from the first
    // line, so the parts a test does not fill are empty yet lie within the file. This must come
    // before the real entries are written, or it would overwrite their offsets.
    for (std::size_t i = 0; i < 15; ++i)
        PutLe32(str, 4 + i * 8, static_cast<std::uint32_t>(str.size()));
    PutLe32(str, 4, static_cast<std::uint32_t>(nEntities));
    // The length leaves out the padding, so the entity text ends exactly where the case says,
    // closing zero included.
    PutLe32(str, 8, static_cast<std::uint32_t>(strEntities.size()));
    // Entry 14 has its offset at 4 + 112 = 116 and its length at 120, the last four bytes of the
    // header.
    PutLe32(str, 4 + 14 * 8, static_cast<std::uint32_t>(nModelsAt));
    PutLe32(str, 8 + 14 * 8, static_cast<std::uint32_t>(nModels * 64));
    return str;
}

// One row of the table. The rows name the fields they set, which must follow the order of
// declaration; a field left out keeps its default, and an empty list of texts simply checks
// nothing.
struct CFileCase
{
    const char* m_pszName = "";
    // The stem must be a single letter, because the test cuts off one character to get the
    // extension.
    const char* m_pszFile = ""; // its extension gives the kind
    std::string m_strText{}; // the entity text of a compiled map
    // Counts the world's model too, so a text that refers to "*1" needs 2 here and one that refers
    // to "*2" needs 3.
    std::size_t m_nModels = 0; // compiled maps only
    // Written as EntitiesOf prints them: the classname, a blank, then B, C and D or a dash for
    // each. "func_wall BC-" is a commented-out entity with brushes.
    std::vector<std::string> m_aEntities{}; // classname and flags of every entity read, deleted ones too
    std::vector<std::string> m_aKept{}; // texts the saved file holds
    // For texts that a save could write twice as well as lose, such as brushes or a model number.
    std::vector<std::string> m_aOnce{}; // texts it holds exactly once
};

// The table is built on the first call and kept. Texts for compiled maps get their closing zero
// added as a separate character, since a zero inside the literal would end the string there. In a
// compiled map a "*1" model alone gives an entity the B flag, and an entity without a classname is
// listed as " B--", with nothing before the blank.
const std::vector<CFileCase>& FileCases()
{
    static const std::vector<CFileCase> s_aCases = {
        {.m_pszName = "several entities on one line",
         .m_pszFile = "a.ent",
         .m_strText = "{ \"classname\" \"light\" \"origin\" \"0 0 0\" } { \"classname\" \"info_player_start\" }\n",
         .m_aEntities = {"light ---", "info_player_start ---"},
         .m_aKept = {"\"origin\" \"0 0 0\"", "\"classname\" \"info_player_start\""}},
        {.m_pszName = "several entities on one line of a compiled map",
         .m_pszFile = "a.bsp",
         .m_strText =
             std::string("{ \"classname\" \"worldspawn\" } { \"classname\" \"func_door\" \"model\" \"*1\" }\n") + '\0',
         .m_nModels = 2,
         .m_aEntities = {"worldspawn ---", "func_door B--"},
         .m_aKept = {"\"classname\" \"func_door\"\n\"model\" \"*1\"\n"}},
        {.m_pszName = "old Mac line ends",
         .m_pszFile = "a.map",
         .m_strText =
             "{\r\"classname\" \"worldspawn\"\r{\r( 1 )\r}\r}\r{\r\"classname\" \"func_wall\"\r{\r( 2 )\r}\r}\r"
             "{\r\"classname\" \"light\"\r}\r",
         .m_aEntities = {"worldspawn B--", "func_wall B--", "light ---"},
         .m_aKept = {"{\r( 1 )\r}\r", "{\r( 2 )\r}\r", "\"classname\" \"light\""}},
        {.m_pszName = "a commented-out entity with old Mac line ends keeps the marker on every line",
         .m_pszFile = "a.map",
         .m_strText = "//TK comment {\r//TK comment \"classname\" \"func_wall\"\r//TK comment {\r//TK comment ( 1 )\r"
                      "//TK comment }\r//TK comment }\r",
         .m_aEntities = {"func_wall BC-"},
         .m_aKept = {"//TK comment {\r//TK comment ( 1 )\r//TK comment }\r"}},
        {.m_pszName = "a blank before the world of a compiled map",
         .m_pszFile = "a.bsp",
         .m_strText = std::string(" {\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n") + '\0',
         .m_nModels = 1,
         .m_aEntities = {"worldspawn ---", "light ---"},
         .m_aKept = {"\"classname\" \"worldspawn\""}},
        {.m_pszName = "a byte-order mark and a tab before the first brace",
         .m_pszFile = "a.ent",
         .m_strText = "\xEF\xBB\xBF\t{\n\"classname\" \"worldspawn\"\n}\n",
         .m_aEntities = {"worldspawn ---"},
         .m_aKept = {"\"classname\" \"worldspawn\""}},
        {.m_pszName = "a quoted value over two lines",
         .m_pszFile = "a.ent",
         .m_strText = "{\n\"classname\" \"trigger_once\"\n\"message\" \"line one\nline two\"\n}\n",
         .m_aEntities = {"trigger_once ---"},
         .m_aKept = {"\"message\" \"line one\nline two\"\n"}},
        {.m_pszName = "lines ending in several carriage returns",
         .m_pszFile = "a.map",
         .m_strText = "// note\r\r\n{\r\r\n\"classname\" \"func_wall\"\r\r\n{\r\r\n( 1 )\r\r\n}\r\r\n}\r\r\n",
         .m_aEntities = {"func_wall B--"},
         .m_aKept = {"// note\r\r\n", "{\r\r\n( 1 )\r\r\n}\r\r\n"}},
        {.m_pszName = "a second worldspawn keeps its own brushes",
         .m_pszFile = "a.map",
         .m_strText = "{\n\"classname\" \"worldspawn\"\n{\n( first )\n}\n}\n"
                      "{\n\"classname\" \"worldspawn\"\n{\n( second )\n}\n}\n",
         .m_aEntities = {"worldspawn B--", "worldspawn B--"},
         .m_aOnce = {"( first )", "( second )"}},
        {.m_pszName = "a compiled map's closing zero is no entity",
         .m_pszFile = "a.bsp",
         .m_strText = std::string("{\n\"classname\" \"worldspawn\"\n}\n") + '\0',
         .m_nModels = 1,
         .m_aEntities = {"worldspawn ---"}},
        {.m_pszName = "a lump ending in an open brush block",
         .m_pszFile = "a.bsp",
         .m_strText =
             std::string("{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n{\n") +
             '\0',
         .m_nModels = 2,
         .m_aEntities = {"worldspawn ---", "func_door B--"},
         .m_aOnce = {"\"model\" \"*1\""}},
        {.m_pszName = "a point entity's model and numbers out of order",
         .m_pszFile = "a.bsp",
         .m_strText = std::string("{\n\"classname\" \"worldspawn\"\n}\n"
                                  "{\n\"classname\" \"misc_model\"\n\"model\" \"progs/tree.mdl\"\n}\n"
                                  "{\n\"classname\" \"func_wall\"\n\"model\" \"*2\"\n\"speed\" \"5\"\n}\n"
                                  "{\n\"model\" \"*1\"\n}\n") +
                      '\0',
         .m_nModels = 3,
         .m_aEntities = {"worldspawn ---", "misc_model ---", "func_wall B--", " B--"},
         .m_aKept = {"\"model\" \"progs/tree.mdl\"", "\"classname\" \"func_wall\"\n\"model\" \"*2\"\n\"speed\" \"5\"\n",
                     "{\n\"model\" \"*1\"\n}\n"}},
    };
    return s_aCases;
}

// Goes through the list in file order and leaves nothing out, so a lost, added or reordered entity
// shows up as a difference between the lists.
std::vector<std::string> EntitiesOf(const CEntityList& list)
{
    std::vector<std::string> a;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& e = list.GetAt(i);
        a.push_back(e.GetClassname() + " " + (e.m_bHasBrushes ? "B" : "-") + (e.m_bCommented ? "C" : "-") +
                    (e.m_bDeleted ? "D" : "-"));
    }
    return a;
}

std::size_t CountOf(const std::string& strIn, const std::string& strWhat)
{
    std::size_t n = 0;
    // Moves on by one character after each match, so overlapping matches count as well: "aa" is
    // found twice in "aaa".
    for (std::size_t nAt = strIn.find(strWhat); nAt != std::string::npos; nAt = strIn.find(strWhat, nAt + 1))
        ++n;
    return n;
}

// What a saved file holds as entity text.
std::string EntityTextOf(const std::string& strPath)
{
    // Text files are returned whole, with their header lines. For a compiled map only the entity
    // text is taken out, so that the same searches work on both.
    if (GetFileKind(strPath) != KIND_BSP)
        return ReadFileBytes(strPath);
    CBspFile bsp;
    bsp.Load(strPath);
    return bsp.GetEntityText();
}
} // namespace

TEST(DocumentRoundTrip, EveryEntityOfARealFileSurvivesTwoSaves)
{
    for (const CFileCase& c : FileCases())
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        // The kind is read from the bare name before any file exists.
        const bool bCompiled = GetFileKind(c.m_pszFile) == KIND_BSP;
        const std::string strPath =
            f.Put(c.m_pszFile, bCompiled ? MakeCompiledMap(c.m_strText, c.m_nModels) : c.m_strText);
        // Opening must succeed before the entities are compared, and ASSERT leaves the whole test
        // if it does not. The trace above then names the case.
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        EXPECT_EQ(EntitiesOf(f.doc.GetEntityList()), c.m_aEntities);
        // The zero that closes a compiled map's entity text must not slip into the brushes. The
        // case whose last brush block is never closed is the one most exposed to this.
        for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
            EXPECT_EQ(f.doc.GetEntityList().GetAt(i).m_strBrushes.find('\0'), std::string::npos);

        // Drops the one-letter stem: "a.ent" gives ".ent", and the saved files become "first.ent"
        // and "second.ent", of the same kind as the input.
        const std::string strExt = std::string(c.m_pszFile).substr(1);
        const std::string strFirst = (f.dir / ("first" + strExt)).string();
        const std::string strSecond = (f.dir / ("second" + strExt)).string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strFirst));
        // Reads the first save back into the same document, so the second save is made from what
        // was written, not from what was read originally.
        ASSERT_TRUE(f.doc.OnOpenDocument(strFirst));
        EXPECT_EQ(EntitiesOf(f.doc.GetEntityList()), c.m_aEntities);
        ASSERT_TRUE(f.doc.OnSaveDocument(strSecond));
        EXPECT_TRUE(f.host.m_aMessages.empty());
        // Neither save may ask the user anything, as both names are new.
        EXPECT_TRUE(f.host.m_aQuestions.empty());

        // The saves are compared with each other and not with the input, because the first save
        // may tidy the text. From then on nothing may change.
        EXPECT_EQ(ReadFileBytes(strSecond), ReadFileBytes(strFirst));
        const std::string strSaved = EntityTextOf(strFirst);
        for (const std::string& strKept : c.m_aKept)
            EXPECT_NE(strSaved.find(strKept), std::string::npos) << strKept << " in\n" << strSaved;
        // One match exactly: none would mean that the text was lost, two that it was written for
        // two entities or in two places.
        for (const std::string& strOnce : c.m_aOnce)
            EXPECT_EQ(CountOf(strSaved, strOnce), 1u) << strOnce << " in\n" << strSaved;
    }
}
