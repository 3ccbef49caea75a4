// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that end in line ends of every kind, alone or after entities and
// comments: the first save is the text with the program's header put in,
// and a save of that save is the first byte for byte, however the reading
// meets the line ends (a kept file, or a stream through a small window).
// A text of comments alone is no map to open, but its save is read too.

#include "DocTestSupport.h"

#include "document/TextCheck.h"
#include "model/FileKind.h"
#include "model/TextBuffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>

using namespace tavik_test;

namespace
{
struct CTrailCase
{
    const char* m_pszName;
    std::string m_strText;
    // The first save is the text with the program's header, in strEnd's
    // line ends, put in after its first nAbove characters...
    std::size_t m_nAbove;
    const char* m_pszEnd;
    // ...or, when given, the program's header between these two.
    std::optional<std::pair<std::string, std::string>> m_aroundHeader = std::nullopt;
};

const std::vector<CTrailCase>& TrailCases()
{
    static const std::vector<CTrailCase> s_aCases = {
        {"a CR alone", "\r", 0, "\r"},
        {"CRs alone", "\r\r\r", 0, "\r"},
        {"a line feed alone", "\n", 0, "\n"},
        {"line feeds alone", "\n\n", 0, "\n"},
        {"a CR LF alone", "\r\n", 0, "\r\n"},
        {"CR LFs alone", "\r\n\r\n", 0, "\r\n"},
        {"CRs before a line feed", "\r\r\n", 0, "\r\r\n"},
        {"a CR after a line feed", "\n\r", 0, "\n"},
        {"a CR after a CR LF", "\r\n\r", 0, "\r\n"},
        {"a CR after CRs and a line feed", "\r\r\n\r", 0, "\r\r\n"},
        {"mixed", "\n\r\r\n\r\n\r\r", 0, "\n"},
        {"a CR after an entity on one line", "{\"classname\" \"worldspawn\"}\r", 0, "\r"},
        {"CRs after an entity", "{\r\"classname\" \"worldspawn\"\r}\r\r\r", 0, "\r"},
        {"a CR after an entity of line feeds", "{\n\"classname\" \"worldspawn\"\n}\n\r", 0, "\n"},
        {"mixed after an entity of CR LFs", "{\r\n\"classname\" \"worldspawn\"\r\n}\r\n\n\r\r\n\r", 0, "\r\n"},
        {"CRs after an entity without a line end", "{\r\"classname\" \"worldspawn\"\r}", 0, "\r"},
        {"a comment and CRs before an entity", "// c\r\r{\r\"classname\" \"light\"\r}\r", 0, "\r"},
        {"a CR, then a comment", "\r// c\r{\"classname\" \"light\"}\r", 0, "\r"},
        {"a comment, a CR LF and a CR", "{\r\n\"classname\" \"light\"\r\n}\r\n// c\r\n\r", 0, "\r\n"},
        {"a comment after an entity, and CRs", "{\r\"classname\" \"worldspawn\"\r}\r// after\r\r", 0, "\r"},
        {"a CR before an entity", "\r{\r\"classname\" \"light\"\r}\r\r", 0, "\r"},
        // Never written, it leaves its comment and the CR after its line.
        {"an entity without fields before a CR", "{\r\"classname\" \"light\"\r}\r// c\r{\r}\r\r", 0, "\r",
         std::pair{"", "{\r\"classname\" \"light\"\r}\r// c\r\r"}},
        // With no entity written what followed the last is read back as
        // the header, where a level editor's line goes first.
        {"a level editor's line after an entity without fields", "{\r}\r// Game: Quake\r\r// c\r", 0, "\r",
         std::pair{"// Game: Quake\r", "\r// c\r"}},
        {"a commented-out entity and CRs", "//TK comment {\r//TK comment \"classname\" \"light\"\r//TK comment }\r\r",
         0, "\r"},
        {"a level editor's line and CRs", "// Game: Quake\r\r", 15, "\r"},
        {"a level editor's line and a CR", "// Game: Quake\n\r", 15, "\n"},
        {"a level editor's lines and CR LFs", "// Game: Quake\r// Format: Standard\r\n\r\n", 36, "\r"},
        {"a level editor's lines and a line feed",
         "// Game: Quake\r// Format: Standard\r\n\n{\r\"classname\" \"light\"\r}\r", 36, "\r"},
    };
    return s_aCases;
}

std::string Expected(const CTrailCase& c)
{
    if (c.m_aroundHeader)
        return c.m_aroundHeader->first + ProgramHeader(c.m_pszEnd) + c.m_aroundHeader->second;
    return c.m_strText.substr(0, c.m_nAbove) + ProgramHeader(c.m_pszEnd) + c.m_strText.substr(c.m_nAbove);
}

// Read as the document reads a file (a kept buffer, whose entities are
// written as read), as a text in memory (nWindow 0) or as a stream through
// a window of nWindow characters (both write every entity anew), then
// written with the options the reading found.
constexpr std::size_t kKept = std::string::npos;
std::string SaveOf(const std::string& strText, std::size_t nWindow)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    std::istringstream in(strText);
    if (nWindow == kKept)
        CEntityReader(CTextBuffer::FromString(std::string(strText)), options, hull).ParseEntityList(list);
    else if (nWindow == 0)
        CEntityReader(strText, options, hull).ParseEntityList(list);
    else
        CEntityReader(in, options, hull, nWindow).ParseEntityList(list);
    std::string strOut;
    FormatEntityList(strOut, list, options, hull);
    return strOut;
}
} // namespace

TEST(TrailingLineEnds, EachSavesAsReadAndASaveOfTheSaveIsTheSave)
{
    for (const CTrailCase& c : TrailCases())
    {
        SCOPED_TRACE(c.m_pszName);
        const std::string strFirst = SaveOf(c.m_strText, kKept);
        EXPECT_EQ(strFirst, Expected(c));
        EXPECT_EQ(SaveOf(strFirst, kKept), strFirst);
    }
}

TEST(TrailingLineEnds, AMapOpenedAndSavedTwiceIsSavedTheSame)
{
    std::size_t nOpened = 0;
    for (const CTrailCase& c : TrailCases())
    {
        // A text of comments alone is no map to open.
        std::string strReason;
        if (!CTextCheck::LooksLikeEntityText(c.m_strText, strReason) || c.m_strText.find('{') == std::string::npos)
            continue;
        ++nOpened;
        for (const char* pszFile : {"a.map", "a.ent"})
        {
            SCOPED_TRACE(std::string(c.m_pszName) + " in " + pszFile);
            CDocFixture f;
            const std::string strFirst = (f.dir / (std::string("first-") + pszFile)).string();
            const std::string strSecond = (f.dir / (std::string("second-") + pszFile)).string();
            ASSERT_TRUE(f.doc.OnOpenDocument(f.Put(pszFile, c.m_strText)));
            ASSERT_TRUE(f.doc.OnSaveDocument(strFirst));
            EXPECT_EQ(ReadFileBytes(strFirst), Expected(c));
            ASSERT_TRUE(f.doc.OnOpenDocument(strFirst));
            ASSERT_TRUE(f.doc.OnSaveDocument(strSecond));
            EXPECT_EQ(ReadFileBytes(strSecond), ReadFileBytes(strFirst));
            EXPECT_TRUE(f.host.m_aMessages.empty());
        }
    }
    EXPECT_GT(nOpened, 10U);
}

TEST(TrailingLineEnds, WrittenAnewThroughAnyWindowASaveOfTheSaveIsTheSave)
{
    for (const CTrailCase& c : TrailCases())
    {
        const std::string strWhole = SaveOf(c.m_strText, 0);
        EXPECT_EQ(SaveOf(strWhole, 0), strWhole) << c.m_pszName;
        for (std::size_t nWindow : {1, 2, 3, 5, 64})
        {
            SCOPED_TRACE(std::string(c.m_pszName) + ", window " + std::to_string(nWindow));
            const std::string strFirst = SaveOf(c.m_strText, nWindow);
            EXPECT_EQ(strFirst, strWhole);
            EXPECT_EQ(SaveOf(strFirst, nWindow), strFirst);
        }
    }
}

TEST(TrailingLineEnds, AnEntityAddedAfterALastLineWithoutALineEndStartsALine)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    list.m_nFileKind = KIND_MAP;
    CEntityReader("// notes\r\n// no line end", options, hull).ParseEntityList(list);
    list.AddNew().SetField("classname", "light", "");
    std::string strFirst;
    FormatEntityList(strFirst, list, options, hull);
    EXPECT_EQ(strFirst, ProgramHeader("\r\n") + "// notes\r\n// no line end\r\n{\r\n\"classname\" \"light\"\r\n}\r\n");
    EXPECT_EQ(SaveOf(strFirst, kKept), strFirst);
}
