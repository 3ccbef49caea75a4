// SPDX-License-Identifier: GPL-3.0-or-later
// An entity nobody changed is saved as its bytes were read: spacing,
// comments and all; only the entities edited are written anew.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"
#include "document/EntityEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace tavik_test;

namespace
{
// Already in the layout the writer uses: one field a line, one space between key and value. A
// rewrite after an edit therefore changes only the value, 200 to 300, and setting 200 again gives
// these very bytes. It ends its lines in LF in every layout case, even the one whose other text
// uses CR LF.
constexpr std::string_view kLight = "{\n\"classname\" \"light\"\n\"light\" \"200\"\n}\n";
constexpr std::string_view kLightEdited = "{\n\"classname\" \"light\"\n\"light\" \"300\"\n}\n";

// Returns a position in the whole list, which still holds entities marked deleted; these are
// skipped but counted. With no light left the failure is recorded without ending the test, and the
// caller goes on with entity 0.
std::size_t FindLight(const CTavikDoc& doc)
{
    const CEntityList& list = doc.GetEntityList();
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        if (!list.GetAt(i).m_bDeleted && list.GetAt(i).GetClassname() == "light")
            return i;
    }
    ADD_FAILURE() << "no light";
    return 0;
}

// A failed ASSERT in a helper leaves only the helper, so the calling test runs on and fails again
// at its byte comparison.
void EditLight(CTavikDoc& doc, std::string_view strValue)
{
    const std::size_t nLight = FindLight(doc);
    // The result must name exactly the one entity asked for, so an edit that touched nothing or
    // more than the light shows up here. The "light" in the braces is the field's key, not the
    // classname.
    ASSERT_EQ(doc.EditEntities({CEntityEdit{nLight, {{"light", std::string(strValue)}}}}, CEditSource{}),
              (std::vector<std::size_t>{nLight}));
}

// Works on its own copy and replaces the first match only, so strOld has to be long enough to hit
// the right place. A missing strOld is recorded as a failure and the text comes back unchanged.
std::string Replaced(std::string str, std::string_view strOld, std::string_view strNew)
{
    const std::size_t nAt = str.find(strOld);
    EXPECT_NE(nAt, std::string::npos) << strOld;
    if (nAt != std::string::npos)
        str.replace(nAt, strOld.size(), strNew);
    return str;
}

// The light goes between the two texts, so an edit of it must leave both sides as they were, byte
// for byte.
struct CLayoutCase
{
    const char* m_pszName;
    std::string m_strBefore; // the text before the light
    std::string m_strAfter; // and after it
    // A byte offset into the joined text, and it has to fall within m_strBefore. The default 0
    // puts the header ahead of everything, another program's header included.
    std::size_t m_nHeaderAt = 0; // where the program's header goes
};

// Every case pairs the light with text whose spacing, comments, blank lines or line ends could get
// lost if the neighbours were written anew. Cases that leave out the last member get offset 0.
std::vector<CLayoutCase> LayoutCases()
{
    // The UTF-8 mark counts only as the very first bytes of a file, so the header goes in behind
    // it, at offset 3.
    const std::string kBom = "\xEF\xBB\xBF";
    // These two lines stay first and the header follows them: 15 bytes and 20 bytes make offset
    // 35.
    const std::string kPeerLines = "// Game: Quake\n// Format: Standard\n";
    return {
        {"spacing between key and value", "{\n\"classname\" \"worldspawn\"\n\"style\"   \"00\"\n}\n", ""},
        {"a comment after a field", "{\n\"classname\" \"worldspawn\" // c\n\"wad\"\t\"a.wad\"  //  two  spaces\n}\n",
         ""},
        {"a comment line after a field", "{\n\"classname\" \"worldspawn\"\n// about the world\n\"wad\" \"a.wad\"\n}\n",
         ""},
        {"a byte-order mark", kBom + "{\n\"classname\" \"worldspawn\"\n\"style\"  \"0\"\n}\n", "", 3},
        {"blank lines before the first entity", "\n\n{\n\"classname\" \"worldspawn\"\n}\n", ""},
        {"another program's header", "// written by a tool\n// version 3\n\n{\n\"classname\" \"worldspawn\"\n}\n", ""},
        {"a level editor's first lines", kPeerLines + "{\n\"classname\"  \"worldspawn\"\n}\n", "", kPeerLines.size()},
        {"blanks before the first brace", "  \t{\n\"classname\" \"worldspawn\"\n}\n", ""},
        {"lines ending in CR LF", "{\r\n\"classname\"\t\"worldspawn\"\r\n\"wad\"  \"a.wad\" // w\r\n}\r\n", ""},
        {"a commented-out entity",
         "{\n\"classname\" \"worldspawn\"\n}\n//TK comment {\n//TK comment \"classname\"  \"info_null\"\n"
         "//TK comment }\n",
         ""},
        {"brushes of the world and of an entity",
         "{\n\"classname\" \"worldspawn\"\n\"wad\"  \"a.wad\"\n// brush 0\n{\n( 0 0 0 )  ( 1 0 0 ) x\n}\n}\n"
         "{\n\"classname\" \"func_wall\"\n  // brush 0\n{\n( 1 1 1 )   y\n}\n}\n",
         ""},
        {"text after the closing brace", "{\n\"classname\" \"worldspawn\"\n}  // end of the world\n", ""},
        {"a last entity without a line end", "{\n\"classname\" \"worldspawn\"\n}\n",
         "{\n\"classname\"  \"info_null\"\n}"},
        {"comments between entities", "// the world\n{\n\"classname\" \"worldspawn\"\n}\n\n// the light\n",
         "// more\n{\n\"classname\" \"info_null\"  // x\n}\n\n// that was all\n"},
    };
}

// The file of a case as read, and as the edit of the light saves it.
std::string CaseText(const CLayoutCase& c, std::string_view strLight)
{
    return c.m_strBefore + std::string(strLight) + c.m_strAfter;
}

// Since the offset lies before the light, it holds for the edited and the unedited text alike. The
// header's line ends are taken from m_strBefore, as the light has LF in any case: the CR LF case
// expects a CR LF header and an LF light in one file.
std::string Saved(const CLayoutCase& c, std::string_view strLight)
{
    std::string str = CaseText(c, strLight);
    return str.insert(c.m_nHeaderAt, ProgramHeader(c.m_strBefore.find("\r\n") != std::string::npos ? "\r\n" : "\n"));
}
} // namespace

// Each case runs through one file and one document, saving over the same path, so every step
// starts from the state the step before left behind.
TEST(UnchangedEntity, EachLayoutSurvivesAnEditOfAnotherEntityAndItsUndo)
{
    for (const CLayoutCase& c : LayoutCases())
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        const std::string strPath = f.Put("layout.map", CaseText(c, kLight));
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLight)) << "saved without an edit";

        EditLight(f.doc, "300");
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLightEdited));
        // The second save is the first, and so is a save of the file read again.
        f.doc.SetModifiedFlag();
        // Nothing was edited since the last save, so the modified flag is set by hand first.
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLightEdited)) << "second save";

        // Undone, the edit leaves the others as they were read.
        f.doc.OnEditUndo();
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        // The light's own bytes can't tell whether it was kept or rewritten, as both give the same
        // text; what this checks is the value and the neighbours.
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLight)) << "after undo";
        f.doc.OnEditRedo();
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLightEdited)) << "after redo";

        // The file now holds the program's header already. The next save is expected to have it
        // once, at the same offset, so reading must not take it for text to keep beside a new one.
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        EditLight(f.doc, "200");
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), Saved(c, kLight)) << "after reading it again";
    }
}

// The edited entity takes the writer's spacing in all its fields, not just the changed one, while
// the world before it keeps its odd spacing.
TEST(UnchangedEntity, AnEditedEntityIsWrittenAnew)
{
    struct
    {
        const char* m_pszName;
        std::function<void(CTavikDoc&)> m_fnEdit;
        const char* m_pszWritten; // the entity as the writer puts it
    } const aCases[] = {
        // The value edited goes without its comment.
        {"a value changed", [](CTavikDoc& doc) { EditLight(doc, "300"); },
         "{\n\"classname\" \"light\"\n\"light\" \"300\"\n\"style\" \"0\"\n}\n"},
        {"a field added",
         [](CTavikDoc& doc) {
             // The new field is expected last, after "style". The returned list isn't looked at,
             // as the saved bytes show whether the edit took place.
             doc.EditEntities({CEntityEdit{FindLight(doc), {{"wait", "1"}}}}, CEditSource{});
         },
         "{\n\"classname\" \"light\"\n\"light\" \"200\"  //  bright\n\"style\" \"0\"\n\"wait\" \"1\"\n}\n"},
        {"a field removed",
         [](CTavikDoc& doc) {
             // A nullopt in place of a value removes the field; a string would set it.
             doc.EditEntities({CEntityEdit{FindLight(doc), {{"style", std::nullopt}}}}, CEditSource{});
         },
         "{\n\"classname\" \"light\"\n\"light\" \"200\"  //  bright\n}\n"},
        {"commented out",
         [](CTavikDoc& doc) { EXPECT_EQ(doc.ToggleCommenting({FindLight(doc)}, CEditSource{}), std::nullopt); },
         "//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment \"light\" \"200\"  //  bright\n"
         "//TK comment \"style\" \"0\"\n//TK comment }\n"},
    };
    // The two spaces are the telltale: a world written anew would have one.
    const std::string kWorld = "{\n\"classname\"  \"worldspawn\"\n}\n";
    // Each field has a gap the writer changes: three spaces and a tab become one space, and "   //
    // bright" becomes "  //  bright". A value kept from the reading would stand out in any of
    // them.
    const std::string kRead = "{\n\"classname\"   \"light\"\n\"light\" \"200\"   // bright\n\"style\"\t\"0\"\n}\n";
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        const std::string strPath = f.Put("edited.map", kWorld + kRead);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        c.m_fnEdit(f.doc);
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\n") + kWorld + c.m_pszWritten);
    }
}

// No entity is edited here. The document is opened, one setting or the target's kind is changed,
// and the save shows whether the text read may still be used.
TEST(UnchangedEntity, OptionsOrAKindThatChangeTheTextRewriteEveryEntity)
{
    // Carries one sign for each thing to watch: a double space in the world, a brush, a comment
    // with three spaces before it, and a netname behind the marker.
    const std::string kText = "{\n\"classname\"  \"worldspawn\"\n{\n( 0 0 0 )  x\n}\n}\n"
                              "{\n\"classname\" \"info_tfgoal\"   // a goal\n//TK \"netname\" \"blue flag\"\n}\n";
    // The common base, with neither brush nor marker; no case expects it as it stands, and the
    // texts below put back what their cases keep.
    const std::string kRewritten = "{\n\"classname\" \"worldspawn\"\n}\n"
                                   "{\n\"classname\" \"info_tfgoal\"  //  a goal\n\"netname\" \"blue flag\"\n}\n";
    // The brush line keeps its two spaces before the x even though the entity's fields are written
    // anew.
    const std::string kWithBrush = Replaced(kRewritten, "worldspawn\"\n", "worldspawn\"\n{\n( 0 0 0 )  x\n}\n");
    const std::string kHidden = Replaced(kRewritten, "\"netname\"", "//TK \"netname\"");
    struct
    {
        const char* m_pszName;
        const char* m_pszOut;
        // Takes the whole fixture, since one case changes the options and another the document.
        std::function<void(CDocFixture&)> m_fnChange;
        std::string m_strSaved;
    } const aCases[] = {
        {"saved in its own kind, as read", "goal.map", [](CDocFixture&) {}, kText},
        {"netnames no longer hidden", "goal.map", [](CDocFixture& f) { f.options.m_bUseComments = false; }, kWithBrush},
        {"an entity file from a map, without brushes", "goal.ent", [](CDocFixture&) {}, kHidden},
        {"abbreviations asked for", "goal.map", [](CDocFixture& f) { f.doc.SetUseAbbreviations(true); },
         Replaced(Replaced(kWithBrush, "\"netname\"", "//TK \"netname\""), "info_tfgoal", "i_t_g")},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        ASSERT_TRUE(f.doc.OnOpenDocument(f.Put("goal.map", kText)));
        // Without this the case that turns the option off would change nothing and prove nothing.
        ASSERT_TRUE(f.options.m_bUseComments);
        c.m_fnChange(f);
        // The extension alone makes the difference in the "goal.ent" case: same document, same
        // options, but the brush is left out.
        const std::string strOut = (f.dir / c.m_pszOut).string();
        ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
        EXPECT_EQ(ReadFileBytes(strOut), ProgramHeader("\n") + c.m_strSaved);
    }
}

// The same rule through the convert command: both files are of one kind, so the first run keeps
// the bytes and only the option in the second run brings a rewrite.
TEST(UnchangedEntity, TheCommandLineConvertsWithOptionsThatChangeTheText)
{
    CTempDir dir;
    const std::string kText = "{\n\"classname\"  \"worldspawn\"\n}\n{\n\"classname\" \"info_tfgoal\"\n"
                              "//TK \"netname\" \"blue flag\"\n}\n";
    WriteFileBytes(dir / "in.ent", kText);
    ASSERT_EQ(RunTavikEnt({"convert", (dir / "in.ent").string(), (dir / "same.ent").string()}, dir).m_nExit, 0);
    EXPECT_EQ(ReadFileBytes(dir / "same.ent"), ProgramHeader("\n") + kText);
    ASSERT_EQ(
        RunTavikEnt({"convert", (dir / "in.ent").string(), (dir / "shown.ent").string(), "--comments", "off"}, dir)
            .m_nExit,
        0);
    // The world has no marker to drop, yet it loses its double space too: the option rewrites
    // every entity, not just those it affects.
    EXPECT_EQ(ReadFileBytes(dir / "shown.ent"),
              ProgramHeader("\n") + "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"info_tfgoal\"\n"
                                    "\"netname\" \"blue flag\"\n}\n");
}

// Inside a compiled map the entity text is expected without the program's header. The third
// entity, with its origin before its classname and a double space, shows that order and spacing
// last.
TEST(UnchangedEntity, ACompiledMapKeepsTheTextOfTheEntitiesNobodyChanged)
{
    const std::string kLump = "{\n\"classname\"  \"worldspawn\"\n\"wad\" \"a.wad\"\n}\n"
                              "{\n\"classname\" \"light\"\n\"light\" \"200\"\n}\n"
                              "{\n\"origin\"  \"1 2 3\"\n\"classname\" \"info_null\"\n}\n";
    CDocFixture f;
    const std::string strPath = f.PutCompiledMap("lump.bsp", kLump);
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    EditLight(f.doc, "300");
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    CBspFile bsp;
    bsp.Load(strPath);
    std::string strSaved(bsp.GetEntityText());
    // Zero bytes may follow the text in the lump, so they are taken off before comparing with text
    // that has none.
    while (!strSaved.empty() && strSaved.back() == '\0')
        strSaved.pop_back();
    EXPECT_EQ(strSaved, Replaced(kLump, "\"200\"", "\"300\""));
    // Saved once more, the lump stays.
    f.doc.SetModifiedFlag();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    CBspFile again;
    again.Load(strPath);
    // The first object was loaded before the second save, so this sets one save against the other,
    // trailing zero bytes included.
    EXPECT_EQ(again.GetEntityText(), bsp.GetEntityText());
}

// Here the text read can't be kept even though nothing was edited. The double space after each
// "classname" shrinks to one, which shows that the whole entity was rewritten and not just the
// offending line.
TEST(UnchangedEntity, TextTheWriterWouldChangeForTheGameIsWrittenAnew)
{
    struct
    {
        const char* m_pszName;
        const char* m_pszFile;
        const char* m_pszRead;
        const char* m_pszWritten;
    } const aCases[] = {
        {"a goal item shows its netname", "goal.map",
         "{\n\"classname\"  \"item_tfgoal\"\n//TK \"netname\" \"flag\"\n}\n",
         "{\n\"classname\" \"item_tfgoal\"\n\"netname\" \"flag\"\n}\n"},
        {"a marker before another field", "marked.map", "{\n\"classname\"  \"info_null\"\n//TK \"message\" \"m\"\n}\n",
         "{\n\"classname\" \"info_null\"\n\"message\" \"m\"\n}\n"},
        {"an entity commented out on some lines only", "half.map",
         "//TK comment {\n\"classname\"  \"light\"\n//TK comment }\n",
         "//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment }\n"},
        {"brushes in an entity file", "brushes.ent", "{\n\"classname\"  \"func_wall\"\n{\n( 1 )\n}\n}\n",
         "{\n\"classname\" \"func_wall\"\n}\n"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        CDocFixture f;
        const std::string strPath = f.Put(c.m_pszFile, c.m_pszRead);
        ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
        ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
        EXPECT_EQ(ReadFileBytes(strPath), ProgramHeader("\n") + c.m_pszWritten);
    }

    // A compiled map shows every netname to the game.
    CDocFixture f;
    // The same info_tfgoal marker stays when a .map is saved as read; in a compiled map it has to
    // go.
    const std::string strPath =
        f.PutCompiledMap("hidden.bsp", "{\n\"classname\" \"worldspawn\"\n}\n"
                                       "{\n\"classname\"  \"info_tfgoal\"\n//TK \"netname\" \"flag\"\n}\n");
    ASSERT_TRUE(f.doc.OnOpenDocument(strPath));
    f.doc.SetModifiedFlag();
    ASSERT_TRUE(f.doc.OnSaveDocument(strPath));
    CBspFile bsp;
    bsp.Load(strPath);
    // Cuts the text at the first zero byte; if there is none, find gives npos and substr takes it
    // all.
    EXPECT_EQ(std::string(bsp.GetEntityText()).substr(0, bsp.GetEntityText().find('\0')),
              "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"flag\"\n}\n");
}
