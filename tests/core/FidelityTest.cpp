// SPDX-License-Identifier: GPL-3.0-or-later
// Only what the user changed is written: real files opened, edited as a
// page edits them and saved, then compared line by line with what was read.

#include "DocTestSupport.h"

#include "document/FieldStore.h"
#include "model/LineEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace tavik_test;

namespace
{
// The lines of a text, each with its own line end (LF, CR LF or CR).
std::vector<std::string> Lines(std::string_view str)
{
    std::vector<std::string> a;
    std::size_t nFrom = 0;
    while (nFrom < str.size())
    {
        std::size_t nEnd = str.find_first_of("\r\n", nFrom);
        if (nEnd == std::string_view::npos)
            nEnd = str.size();
        else if (str[nEnd] == '\r' && nEnd + 1 < str.size() && str[nEnd + 1] == '\n')
            nEnd += 2;
        else
            ++nEnd;
        a.emplace_back(str.substr(nFrom, nEnd - nFrom));
        nFrom = nEnd;
    }
    return a;
}

// The saved text without the program's header where the writer put it:
// after the lines a level editor reads first.
std::string WithoutProgramHeader(const std::string& strSaved, std::string_view strEnd)
{
    const std::string strHeader = ProgramHeader(strEnd);
    const std::size_t nAt = strSaved.find(strHeader);
    EXPECT_NE(nAt, std::string::npos) << "no program header";
    if (nAt == std::string::npos)
        return strSaved;
    return strSaved.substr(0, nAt) + strSaved.substr(nAt + strHeader.size());
}

// Indices of the lines that differ; both texts must have as many lines.
std::vector<std::size_t> ChangedLines(const std::string& strBefore, const std::string& strAfter)
{
    const std::vector<std::string> aBefore = Lines(strBefore), aAfter = Lines(strAfter);
    EXPECT_EQ(aBefore.size(), aAfter.size());
    std::vector<std::size_t> a;
    for (std::size_t i = 0; i < aBefore.size() && i < aAfter.size(); ++i)
    {
        if (aBefore[i] != aAfter[i])
            a.push_back(i);
    }
    return a;
}

std::size_t FindEntity(const CTavikDoc& doc, std::string_view strKey, std::string_view strValue)
{
    const CEntityList& list = doc.GetEntityList();
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (list.GetAt(i).GetFieldValue(strKey) == strValue)
            return i;
    }
    ADD_FAILURE() << "no entity with " << strKey << " " << strValue;
    return 0;
}

// The store a page makes when the user changes one control.
void SetAsAPageDoes(CTavikDoc& doc, std::size_t nIndex, std::string_view strKey, std::string_view strValue)
{
    CFieldStore store = doc.BeginStore(nIndex);
    store.SetValue(strKey, strValue);
    doc.EndStore(store, CEditSource{});
}

// Saves again under the same name: the same bytes, and a fresh read of
// them saved gives them once more.
void ExpectStableSaves(CDocFixture& f, const std::string& strPath)
{
    const std::string strFirst = ReadFileBytes(strPath);
    f.doc.SetModifiedFlag();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_TRUE(ReadFileBytes(strPath) == strFirst) << "second save differs";
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    f.doc.SetModifiedFlag();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_TRUE(ReadFileBytes(strPath) == strFirst) << "save after reopening differs";
}
} // namespace

TEST(Fidelity, OneEditOnAMixedSpellingFileChangesOnlyItsLine)
{
    // 2v2.ent: goals abbreviated by one tool, others added by hand in full.
    CDocFixture f;
    const std::string strPath = f.Copy("tf/2v2.ent", "2v2.ent");
    const std::string strOriginal = ReadFileBytes(strPath);
    ASSERT_NE(strOriginal.find("\"g_a\""), std::string::npos);
    ASSERT_NE(strOriginal.find("\"goal_activation\""), std::string::npos);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EXPECT_TRUE(f.options.m_bUseAbbreviations); // it met short names

    const std::size_t nGoal = FindEntity(f.doc, "message", "You captured their flag.\\n");
    SetAsAPageDoes(f.doc, nGoal, "message", "Flag captured!");
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    const std::string strSaved = ReadFileBytes(strPath);

    // The program's header first, then the file as it was but for the edit.
    EXPECT_EQ(strSaved.rfind(ProgramHeader("\n"), 0), 0u);
    const std::string strBody = WithoutProgramHeader(strSaved, "\n");
    const std::vector<std::size_t> aChanged = ChangedLines(strOriginal, strBody);
    ASSERT_EQ(aChanged.size(), 1u);
    EXPECT_EQ(Lines(strOriginal)[aChanged[0]], "\"message\" \"You captured their flag.\\n\"\n");
    EXPECT_EQ(Lines(strBody)[aChanged[0]], "\"message\" \"Flag captured!\"\n");
    ExpectStableSaves(f, strPath);
}

TEST(Fidelity, ANewFieldIsSpeltAsTheOptionSaysAndTheOthersAsRead)
{
    CDocFixture f;
    const std::string strPath = f.Put("mixed.ent", "{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n}\n"
                                                   "{\n\"classname\" \"info_tfgoal\"\n\"goal_effects\" \"2\"\n}\n");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    ASSERT_TRUE(f.options.m_bUseAbbreviations);
    // Added to the long-spelt goal, renamed on the short one.
    SetAsAPageDoes(f.doc, 1, "team_drop", "x");
    CFieldStore store = f.doc.BeginStore(0);
    store.ReplaceAll({{"classname", CField("info_tfgoal", "")}, {"goal_effects", CField("1", "")}});
    f.doc.EndStore(store, CEditSource{});
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(WithoutProgramHeader(ReadFileBytes(strPath), "\n"),
              "{\n\"classname\" \"i_t_g\"\n\"g_e\" \"1\"\n}\n"
              "{\n\"classname\" \"info_tfgoal\"\n\"goal_effects\" \"2\"\n\"d_t\" \"x\"\n}\n");
}

TEST(Fidelity, TogglingAbbreviationsIsAChangeThatRewritesEveryNameAndCanBeUndone)
{
    CDocFixture f;
    const std::string strPath = f.Copy("tf/2v2.ent", "2v2.ent");
    const std::string strOriginal = ReadFileBytes(strPath);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    ASSERT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetSaveNote(), "");
    const std::size_t nStepsBefore = f.doc.GetUndoStore().GetUndoCount();

    f.doc.SetUseAbbreviations(false);
    EXPECT_FALSE(f.options.m_bUseAbbreviations);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetUndoStore().GetUndoCount(), nStepsBefore + 1);
    EXPECT_EQ(f.doc.GetSaveNote(), "Save writes all names in full");
    // Undone: the option, the names and the state as they were.
    f.doc.OnEditUndo();
    EXPECT_TRUE(f.options.m_bUseAbbreviations);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetSaveNote(), "");
    f.doc.SetModifiedFlag();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(WithoutProgramHeader(ReadFileBytes(strPath), "\n"), strOriginal);

    // Redone and saved: no short name is left, and the note goes.
    f.doc.OnEditRedo();
    EXPECT_EQ(f.doc.GetSaveNote(), "Save writes all names in full");
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(f.doc.GetSaveNote(), "");
    std::string strSaved = ReadFileBytes(strPath);
    for (const char* pszShort : {"\"g_a\"", "\"g_e\"", "\"i_t_g\"", "\"i_p_t\""})
        EXPECT_EQ(strSaved.find(pszShort), std::string::npos) << pszShort;
    EXPECT_EQ(Lines(strSaved).size(), Lines(strOriginal).size() + 3);

    // And on again: every name that has a short form is short.
    f.doc.SetUseAbbreviations(true);
    EXPECT_EQ(f.doc.GetSaveNote(), "Save abbreviates all names");
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    strSaved = ReadFileBytes(strPath);
    for (const char* pszLong : {"\"goal_activation\"", "\"goal_effects\"", "\"info_tfgoal\"", "\"broadcast\""})
        EXPECT_EQ(strSaved.find(pszLong), std::string::npos) << pszLong;
    ExpectStableSaves(f, strPath);
}

TEST(Fidelity, LinesEndAsTheFileHasThem)
{
    struct
    {
        const char* m_pszFixture;
        const char* m_pszName;
        const char* m_pszEnd;
    } const aCases[] = {
        {"tf/2v2.ent", "crlf.ent", "\r\n"},           {"tf/2v2.ent", "cr.ent", "\r"},
        {"qbspfeatures.map", "crlf.map", "\r\n"},     {"qbspfeatures.map", "cr.map", "\r"},
        {"tf/1popahs1xs.map", "tf-crlf.map", "\r\n"}, {"light_general.map", "lights-cr.map", "\r"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pszName));
        CDocFixture f;
        // A real file as an editor on another system saves it.
        const std::string strOriginal = WithLineEnds(ReadFileBytes(FixturePath(c.m_pszFixture)), c.m_pszEnd);
        const std::string strPath = f.Put(c.m_pszName, strOriginal);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(WithoutProgramHeader(ReadFileBytes(strPath), c.m_pszEnd), strOriginal);

        // An edit and a new entity: their lines end as the file's do.
        const std::size_t nWorld = FindEntity(f.doc, "classname", "worldspawn");
        SetAsAPageDoes(f.doc, nWorld, "message", "edited");
        f.doc.AddEntity("light", "lamp", "1 2 3", CEditSource{});
        // Pasted and appended entities, their comments and brushes too.
        ASSERT_EQ(f.doc.PasteEntities("// pasted\n{\n\"classname\" \"func_wall\"\n{\n( 1 ) x\n}\n}\n"), 1u);
        ASSERT_FALSE(f.doc.Append(f.Put("more.map", "// from elsewhere\r{\n\"classname\" \"func_door\"\r\n"
                                                    "// brush 0\r\n{\r\n( 2 ) y\r\n}\n}\n")));
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        const std::string strSaved = ReadFileBytes(strPath);
        EXPECT_NE(strSaved.find(WithLineEnds("\"message\" \"edited\"\n", c.m_pszEnd)), std::string::npos);
        EXPECT_NE(strSaved.find(WithLineEnds(
                      "{\n\"classname\" \"light\"\n\"netname\" \"lamp\"\n\"origin\" \"1 2 3\"\n}\n", c.m_pszEnd)),
                  std::string::npos);
        for (const std::string& strLine : Lines(strSaved))
            ASSERT_TRUE(strLine.ends_with(c.m_pszEnd)) << "line " << strLine;
        if (std::string_view(c.m_pszEnd) == "\r")
        {
            EXPECT_EQ(strSaved.find('\n'), std::string::npos);
        }
        ExpectStableSaves(f, strPath);
    }
}

TEST(Fidelity, EachLineOfAFileOfMixedLineEndsKeepsItsOwn)
{
    const std::string strText = "{\r\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\r\n{\n( 1 )\r\n}\n}\r\n"
                                "// note\r\n\r{\n\"classname\" \"light\"\r\r\n}\n";
    CDocFixture f;
    const std::string strPath = f.Put("mixed.map", strText);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    // The first line end read heads the file in the program's header.
    EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\r\n") + strText);

    // A changed value keeps its line's end; a new field takes the first one.
    SetAsAPageDoes(f.doc, 1, "classname", "light_flame");
    SetAsAPageDoes(f.doc, 1, "target", "t1");
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_NE(ReadFileBytes(strPath).find("{\n\"classname\" \"light_flame\"\r\r\n\"target\" \"t1\"\r\n}\n"),
              std::string::npos);

    // Undo and Redo keep every line's end.
    f.doc.OnEditUndo();
    f.doc.OnEditUndo();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\r\n") + strText);
    f.doc.OnEditRedo();
    f.doc.OnEditRedo();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_NE(ReadFileBytes(strPath).find("{\n\"classname\" \"light_flame\"\r\r\n\"target\" \"t1\"\r\n}\n"),
              std::string::npos);
}

TEST(Fidelity, AFileThatEndsWithoutALineEndStillDoes)
{
    CDocFixture f;
    const std::string strText = "{\r\n\"classname\" \"worldspawn\"\r\n}\r\n{\r\n\"classname\" \"light\"\r\n}";
    const std::string strPath = f.Put("open.ent", strText);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\r\n") + strText);
    ExpectStableSaves(f, strPath);
    // An entity after it puts the "}" on a line of its own.
    f.doc.AddEntity("info_null", "", "", CEditSource{});
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(ReadFileBytes(strPath),
              ProgramHeader("\r\n") + strText + "\r\n{\r\n\"classname\" \"info_null\"\r\n}\r\n");
}

TEST(Fidelity, NoCommentIsLost)
{
    const std::string strText =
        "// made by hand\n// for a test\n{\n// about the world\n\"classname\" \"worldspawn\"\n}\n"
        "// entity 1: the lamp\n\n{\n\"classname\" \"light\"\n}\n"
        "// entity 2\n{\n\"classname\" \"info_null\"\n}\n"
        "\n// that was all\n";
    CDocFixture f;
    const std::string strPath = f.Put("notes.ent", strText);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EXPECT_EQ(f.Classnames(), (std::vector<std::string>{"worldspawn", "light", "info_null"}));
    EXPECT_EQ(f.doc.GetEntityList().GetCount(), 3u); // what follows the last entity is none
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\n") + strText);

    // A comment before an entity goes where the entity goes: copied with
    // it, pasted with it, deleted with it. The end stays at the end.
    const std::string strCopied = f.doc.CopyEntities({1});
    EXPECT_EQ(strCopied, "// entity 1: the lamp\n\n{\n\"classname\" \"light\"\n}\n");
    ASSERT_EQ(f.doc.PasteEntities(strCopied), 1u);
    DeleteEntities(f.doc, {2});
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\n") + "// made by hand\n// for a test\n{\n// about the world\n"
                                                            "\"classname\" \"worldspawn\"\n}\n"
                                                            "// entity 1: the lamp\n\n{\n\"classname\" \"light\"\n}\n"
                                                            "// entity 1: the lamp\n\n{\n\"classname\" \"light\"\n}\n"
                                                            "\n// that was all\n");
    ExpectStableSaves(f, strPath);
}

TEST(Fidelity, ALevelEditorsFirstLinesStayFirst)
{
    for (const char* pszFixture : {"qbspfeatures.map", "tf/1popahs1xs.map"})
    {
        SCOPED_TRACE(pszFixture);
        CDocFixture f;
        const std::string strPath = f.Copy(pszFixture, "peer.map");
        const std::string strOriginal = ReadFileBytes(strPath);
        const std::vector<std::string> aOriginal = Lines(strOriginal);
        ASSERT_TRUE(aOriginal[0].starts_with("// Game: "));
        ASSERT_TRUE(aOriginal[1].starts_with("// Format: "));
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        SetAsAPageDoes(f.doc, 0, "message", "edited");
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        const std::vector<std::string> aSaved = Lines(ReadFileBytes(strPath));
        ASSERT_GT(aSaved.size(), 5u);
        EXPECT_EQ(aSaved[0], aOriginal[0]);
        EXPECT_EQ(aSaved[1], aOriginal[1]);
        EXPECT_TRUE(aSaved[2].starts_with("// Edited by Tavik ")) << aSaved[2];
        // The numbering line of the first entity follows the header, as
        // every later one stays before its entity.
        EXPECT_EQ(aSaved[5], aOriginal[2]);
        ExpectStableSaves(f, strPath);
    }
}
