// SPDX-License-Identifier: GPL-3.0-or-later
// Model numbers of brush entities: kept when a compiled map holds them,
// given in compiler order to entities from text maps, and checked against
// the models the compiled map holds.

#include "DocTestSupport.h"

#include "bsp/BspFile.h"
#include "document/ModelNumbering.h"
#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// One input text and the kind it is read as. The kind matters to the result: numbers in KIND_BSP
// and KIND_ENT text are kept, while KIND_MAP text has its numbers given afresh, so the same block
// can be expected to come out differently under another kind.
struct CPart
{
    EFileKind m_nKind = KIND_NONE;
    std::string m_strText{};
};

// A row of the numbering table. The parts are read in order into a single list, so the expected
// models run on across them: a compiled part with one entity followed by a text part with two
// needs three entries in m_aModels. Fields a row leaves out keep their defaults, and an empty
// default switches the matching expectation to "no warning" or "not compared".
struct CNumberCase
{
    const char* m_pszName = "";
    std::vector<CPart> m_aParts{}; // read one after the other into one list
    // Counts the world's own model as well, so a map with a count of 3 holds two brush models, *1
    // and *2. The warnings give the number without the world.
    std::size_t m_nModelCount = 0;
    std::vector<std::string> m_aModels{}; // "model" of each entity in order; "-" none
    // Empty means the numbers must match: the test derives the expected m_bMismatch from this text
    // as well as comparing the words.
    std::string m_strWarning{};
    // Compared with the keys of entity 0, so a row that sets this must put the brush entity first.
    // Left empty, no comparison is made.
    std::vector<std::string> m_aFirstKeys{}; // keys of the first brush entity, when they matter
};

// A block with a single plane line, enough for an entity to count as a brush entity here. It ends
// in a newline so that the closing brace of the entity can follow it directly.
const std::string kBrush = "{\n( 0 0 0 )\n}\n";

// Wraps the fields and one brush in an entity block. strFields must consist of whole lines with
// their newlines, since the brush is appended straight after it. The result ends in "}\n", which
// ReplaceCases relies on when it cuts off the last character to get a file without a final
// newline.
std::string Brushy(const std::string& strFields)
{
    return "{\n" + strFields + kBrush + "}\n";
}

// The table of numbering cases. In the text map row with eight entities, the world, the group, the
// commented-out wall, the two detail entities and the light get nothing and use up no number, so
// the door takes *1 and the plat, five places later, takes *2. With a model count of 3 that is a
// match, and no warning is expected.
const std::vector<CNumberCase>& NumberCases()
{
    // Built on the first call, which comes from a running test, so kBrush is already constructed
    // when the rows use it.
    static const std::vector<CNumberCase> s_aCases = {
        {.m_pszName = "numbers of a compiled map are kept, out of order too",
         .m_aParts = {{KIND_BSP,
                       "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_door\"\n\"model\" \"*2\"\n}\n"
                       "{\n\"classname\" \"func_wall\"\n\"model\" \"*1\"\n}\n"}},
         .m_nModelCount = 3,
         .m_aModels = {"-", "*2", "*1"}},
        {.m_pszName = "a point entity's model neither changes nor shifts the numbers after it",
         .m_aParts = {{KIND_BSP, "{\n\"classname\" \"misc_model\"\n\"model\" \"progs/tree.mdl\"\n}\n"
                                 "{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n}\n"}},
         .m_nModelCount = 2,
         .m_aModels = {"progs/tree.mdl", "*1"}},
        {.m_pszName = "an entity with a model and no classname keeps its number",
         .m_aParts = {{KIND_BSP, "{\n\"model\" \"*1\"\n}\n{\n\"classname\" \"func_door\"\n\"model\" \"*2\"\n}\n"}},
         .m_nModelCount = 3,
         .m_aModels = {"*1", "*2"}},
        {.m_pszName = "a text map numbers only what a compiler makes a model of",
         .m_aParts = {{KIND_MAP, Brushy("\"classname\" \"worldspawn\"\n") + Brushy("\"classname\" \"func_group\"\n") +
                                     Brushy("\"classname\" \"func_door\"\n") +
                                     "//TK comment {\n//TK comment \"classname\" "
                                     "\"func_wall\"\n//TK comment {\n//TK comment }\n//TK comment }\n" +
                                     Brushy("\"classname\" \"func_detail_wall\"\n") +
                                     Brushy("\"classname\" \"func_detail\"\n") + "{\n\"classname\" \"light\"\n}\n" +
                                     Brushy("\"classname\" \"func_plat\"\n")}},
         .m_nModelCount = 3,
         .m_aModels = {"-", "-", "*1", "-", "-", "-", "-", "*2"}},
        {.m_pszName = "a stale number in a text map is given afresh in its place",
         .m_aParts = {{KIND_MAP, Brushy("\"classname\" \"func_door\"\n\"model\" \"*7\"\n\"speed\" \"5\"\n")}},
         .m_nModelCount = 2,
         .m_aModels = {"*1"},
         .m_aFirstKeys = {"classname", "model", "speed"}},
        {.m_pszName = "an entity file made from a compiled map keeps its numbers",
         .m_aParts = {{KIND_ENT, "{\n\"classname\" \"func_wall\"\n\"model\" \"*2\"\n}\n"
                                 "{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n}\n"}},
         .m_nModelCount = 3,
         .m_aModels = {"*2", "*1"}},
        {.m_pszName = "text brush entities appended to a compiled map take numbers no entity holds",
         .m_aParts = {{KIND_BSP, "{\n\"classname\" \"func_door\"\n\"model\" \"*2\"\n}\n"},
                      {KIND_MAP, Brushy("\"classname\" \"func_wall\"\n") + Brushy("\"classname\" \"func_plat\"\n")}},
         .m_nModelCount = 3,
         .m_aModels = {"*2", "*1", "*3"},
         .m_strWarning = "The model numbers do not match the compiled map: 3 brush entities are numbered, the map "
                         "holds 2 brush models."},
        {.m_pszName = "more brush entities than models",
         .m_aParts = {{KIND_MAP, Brushy("\"classname\" \"func_door\"\n") + Brushy("\"classname\" \"func_wall\"\n")}},
         .m_nModelCount = 2,
         .m_aModels = {"*1", "*2"},
         .m_strWarning = "The model numbers do not match the compiled map: 2 brush entities are numbered, the map "
                         "holds 1 brush models."},
        {.m_pszName = "fewer brush entities than models",
         .m_aParts = {{KIND_MAP, Brushy("\"classname\" \"func_door\"\n")}},
         .m_nModelCount = 4,
         .m_aModels = {"*1"},
         .m_strWarning = "The model numbers do not match the compiled map: 1 brush entities are numbered, the map "
                         "holds 3 brush models."},
        {.m_pszName = "a number held twice",
         .m_aParts = {{KIND_BSP, "{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n}\n"
                                 "{\n\"classname\" \"func_wall\"\n\"model\" \"*1\"\n}\n"}},
         .m_nModelCount = 3,
         .m_aModels = {"*1", "*1"},
         .m_strWarning = "The model numbers do not match the compiled map: 2 brush entities are numbered, the map "
                         "holds 2 brush models. Some numbers are repeated or out of range."},
    };
    return s_aCases;
}
} // namespace

namespace
{
// Joins the fields in the order they are iterated, for example "classname=func_door;model=*1;".
// Comparing two such strings catches a changed value, an added or lost key and a changed order at
// once.
std::string KeysAndValues(const CEntity& entity)
{
    std::string str;
    for (const auto& [strKey, field] : entity.GetFields())
        str += std::string(strKey) + '=' + std::string(field.m_strValue) + ';';
    return str;
}
} // namespace

// Runs the table through both CheckModelNumbers and NumberModels. The first must predict what the
// second does, and a second run over the numbered list must give the same models, the same report
// and the same warning as the first.
TEST(ModelNumbering, Cases)
{
    for (const CNumberCase& c : NumberCases())
    {
        SCOPED_TRACE(c.m_pszName);
        CEntityList list;
        CWriterOptions options;
        CHullFile hull;
        // Reading appends to the list, so entities from a compiled map and from a text map stand
        // side by side in it, each treated by the kind it was read as.
        for (const CPart& part : c.m_aParts)
            ReadText(part.m_strText, part.m_nKind, list, options, hull);
        std::vector<std::string> aBefore;
        for (int nRun = 0; nRun < 2; ++nRun) // numbering twice changes nothing more
        {
            // The check foretells the numbering and leaves the list alone.
            std::vector<std::string> aUnchecked;
            // Taken anew in both runs, because the list legitimately changes between them when
            // NumberModels gives numbers.
            for (std::size_t i = 0; i < list.GetCount(); ++i)
                aUnchecked.push_back(KeysAndValues(list.GetAt(i)));
            // Has to come before NumberModels: run afterwards, it would look at a list that
            // already has its numbers and would no longer show that it can predict them.
            const CModelNumbering check = CheckModelNumbers(list, c.m_nModelCount);
            for (std::size_t i = 0; i < list.GetCount(); ++i)
                EXPECT_EQ(KeysAndValues(list.GetAt(i)), aUnchecked[i]);
            const CModelNumbering numbering = NumberModels(list, c.m_nModelCount);
            EXPECT_EQ(check.m_aAssigned, numbering.m_aAssigned);
            EXPECT_EQ(check.m_nNumbered, numbering.m_nNumbered);
            EXPECT_EQ(check.Describe(), numbering.Describe());
            std::vector<std::string> aModels;
            for (std::size_t i = 0; i < list.GetCount(); ++i)
            {
                const CEntity& entity = list.GetAt(i);
                // "-" stands for a missing field, which keeps an entity without a "model" apart
                // from one whose "model" is empty.
                aModels.push_back(entity.HasField("model") ? entity.GetFieldValue("model") : "-");
            }
            EXPECT_EQ(aModels, c.m_aModels);
            EXPECT_EQ(numbering.m_bMismatch, !c.m_strWarning.empty());
            EXPECT_EQ(numbering.Describe(), c.m_strWarning);
        }
        // Checked after both runs. For the stale "*7" the key has to stay between "classname" and
        // "speed", so replacing the value must not remove the key and add it again at the end.
        if (!c.m_aFirstKeys.empty())
        {
            EXPECT_EQ(KeysOf(list.GetAt(0)), c.m_aFirstKeys);
        }
    }
}

// Deleted entities matter in two ways. The door read from the compiled map still holds *1, so the
// plat may not have it; the deleted wall never had a number and does not use one up, so the plat
// gets *2 and not *3.
TEST(ModelNumbering, DeletedEntitiesKeepTheirNumbersAndTakeNone)
{
    CEntityList list;
    CWriterOptions options;
    CHullFile hull;
    ReadText("{\n\"classname\" \"func_door\"\n\"model\" \"*1\"\n}\n", KIND_BSP, list, options, hull);
    ReadText(Brushy("\"classname\" \"func_wall\"\n") + Brushy("\"classname\" \"func_plat\"\n"), KIND_MAP, list, options,
             hull);
    list.GetAt(0).m_bDeleted = true; // its geometry is not handed to another entity
    list.GetAt(1).m_bDeleted = true;
    // A count of 3 means two brush models, but only the plat is counted as numbered, since the
    // deleted door is not. One against two is why a mismatch is expected below.
    const CModelNumbering numbering = NumberModels(list, 3);
    EXPECT_EQ(list.GetAt(0).GetFieldValue("model"), "*1");
    EXPECT_FALSE(list.GetAt(1).HasField("model"));
    EXPECT_EQ(list.GetAt(2).GetFieldValue("model"), "*2");
    EXPECT_EQ(numbering.m_nNumbered, 1u);
    EXPECT_TRUE(numbering.m_bMismatch);
}

namespace
{
// A compiled map and the text map it was compiled from.
struct CCompiledPair
{
    const char* m_pszBsp;
    const char* m_pszMap;
};
// Paths of fixtures, given to CDocFixture::Copy. Several compiled maps share one source, which
// tests the same entities in different map formats. A pair needs a source with at least as many
// entities as the compiled map, because the test subtracts the two counts as unsigned numbers.
constexpr CCompiledPair kCompiledPairs[] = {
    {"base1-test.bsp", "base1-test.map"},
    {"formats/qbspfeatures_hexen2.bsp", "qbspfeatures.map"},
    {"formats/qbspfeatures_bsp2.bsp", "qbspfeatures.map"},
    {"formats/qbspfeatures_2psb.bsp", "qbspfeatures.map"},
    {"formats/q2_light_group.bsp", "formats/q2_light_group.map"},
    {"formats/hl_liquids_bmodels.bsp", "formats/hl_liquids_bmodels.map"},
};

// Lists the brush entities as "classname=*n" in list order, so a comparison fails when a number
// moves to another entity as well as when one is missing. The leading "*" tells a brush model from
// a model file such as "progs/tree.mdl". Deleted entities are passed over.
std::vector<std::string> BrushModelsOf(const CEntityList& list)
{
    std::vector<std::string> a;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
    {
        const CEntity& entity = list.GetAt(i);
        if (!entity.m_bDeleted && entity.GetFieldValue("model").starts_with("*"))
            a.push_back(entity.GetClassname() + "=" + entity.GetFieldValue("model"));
    }
    return a;
}
} // namespace

// Classname counts of the entities a compiled map holds.
std::map<std::string, std::size_t> ClassnamesIn(const std::string& strBsp)
{
    // Uses a fixture of its own, so the caller's document is left as it is and the file is read
    // back from disk. A failed open is reported with EXPECT_TRUE because the ASSERT macros can't
    // be used in a function that returns a value.
    CDocFixture f;
    EXPECT_TRUE(f.doc.OnOpenDocument(strBsp));
    std::map<std::string, std::size_t> map;
    for (std::size_t i = 0; i < f.doc.GetEntityList().GetCount(); ++i)
        ++map[f.doc.GetEntityList().GetAt(i).GetClassname()];
    return map;
}

// The entities come out as the compiler wrote them: those it merges into
// the world are left out (and that is said), every other has its number.
TEST(ModelNumbering, ReplacingFromTheSourceMapGivesTheCompiledNumbers)
{
    for (const CCompiledPair& pair : kCompiledPairs)
    {
        SCOPED_TRACE(pair.m_pszBsp);
        CDocFixture f;
        const std::string strBsp = f.Copy(pair.m_pszBsp, "level.bsp");
        const std::string strMap = f.Copy(pair.m_pszMap, "level.map");
        ASSERT_TRUE(f.doc.OnOpenDocument(strBsp));
        // Taken before Replace, as the entities that the compiler numbered are the expected
        // result. The two assertions below keep the comparison from passing on an empty list and
        // require one brush entity for each model besides the world's.
        const std::vector<std::string> aCompiled = BrushModelsOf(f.doc.GetEntityList());
        ASSERT_FALSE(aCompiled.empty());
        ASSERT_EQ(aCompiled.size() + 1, f.doc.GetBspFile()->GetModelCount());

        const std::map<std::string, std::size_t> mapCompiled = ClassnamesIn(strBsp);
        std::size_t nCompiled = 0;
        for (const auto& [strClassname, nCount] : mapCompiled)
            nCompiled += nCount;
        // Opened only to count the entities of the source. With 10 in the source and 8 in the
        // compiled map, the note must begin with "Left out 2 entit", a prefix that fits both the
        // singular and the plural.
        CDocFixture source;
        ASSERT_TRUE(source.doc.OnOpenDocument(strMap));
        const std::size_t nLeftOut = source.doc.GetEntityList().GetCount() - nCompiled;

        ASSERT_FALSE(f.doc.Replace(strMap));
        const std::string strOut = (f.dir / "out.bsp").string();
        // With no question to put to the user, OnSaveDocument can be called directly; with one
        // open it would decline, as the test of a save that does not match shows.
        EXPECT_TRUE(f.doc.GetSaveQuestions(strOut).IsEmpty());
        ASSERT_TRUE(f.doc.OnSaveDocument(strOut));
        EXPECT_TRUE(f.host.m_aMessages.empty());
        EXPECT_EQ(BrushModelsOf(f.doc.GetEntityList()), aCompiled);
        EXPECT_EQ(ClassnamesIn(strOut), mapCompiled);
        std::string strNote;
        if (nLeftOut > 0)
        {
            ASSERT_EQ(f.host.m_aNotes.size(), 1u);
            strNote = f.host.m_aNotes[0];
            EXPECT_TRUE(strNote.starts_with("Left out " + std::to_string(nLeftOut) + " entit")) << strNote;
        }
        else
            EXPECT_TRUE(f.host.m_aNotes.empty());

        // The command line does the same, says the same and warns of nothing.
        const std::string strCli = (f.dir / "cli.bsp").string();
        // strBsp is still the compiled map as copied, because the document was saved under another
        // name. Both ways therefore start from the same input.
        const CCliResult result = RunTavikEnt({"replace", strBsp, strMap, "-o", strCli}, f.dir);
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, strNote.empty() ? std::string() : "tavik-ent: " + strNote + "\n");
        EXPECT_EQ(ClassnamesIn(strCli), mapCompiled);
    }
}

// The cube map holds no brush models, so one appended door is enough for a mismatch of 1 against
// 0. The test then goes through declining without an answer, answering no and answering yes,
// comparing the bytes of the file after each.
TEST(ModelNumbering, ASaveThatDoesNotMatchAsksFirst)
{
    CDocFixture f;
    const std::string strBsp = f.Copy("q1_cube.bsp", "cube.bsp");
    ASSERT_TRUE(f.doc.OnOpenDocument(strBsp));
    AppendEntities(f.doc, "{\n\"classname\" \"func_door\"\n" + kBrush + "}\n");
    const std::string strBefore = ReadFileBytes(strBsp);

    // The document itself asks nothing: without the answer it declines,
    // and the door gets no number.
    EXPECT_FALSE(f.doc.OnSaveDocument(strBsp));
    EXPECT_TRUE(f.host.m_aQuestions.empty());
    EXPECT_FALSE(f.doc.GetEntityList().GetAt(f.doc.GetEntityList().GetCount() - 1).HasField("model"));
    EXPECT_EQ(ReadFileBytes(strBsp), strBefore);

    // Answers are queued on the host before the call that asks. A no must leave both the file and
    // its bytes as they were.
    f.host.m_aYesNo.push_back(false);
    EXPECT_FALSE(SaveAsking(f.doc, f.host, strBsp));
    ASSERT_EQ(f.host.m_aQuestions.size(), 1u);
    EXPECT_EQ(f.host.m_aQuestions[0], "The model numbers do not match the compiled map: 1 brush entities are "
                                      "numbered, the map holds 0 brush models.\n\nSave the compiled map anyway?");
    EXPECT_EQ(ReadFileBytes(strBsp), strBefore);

    f.host.m_aYesNo.push_back(true);
    EXPECT_TRUE(SaveAsking(f.doc, f.host, strBsp));
    EXPECT_NE(ReadFileBytes(strBsp), strBefore);
}

namespace
{
// The text files replace takes, and the compiled map they go into.
struct CReplaceCase
{
    const char* m_pszName;
    const char* m_pszBsp;
    std::string m_strFile; // a fixture, or the text of "in.map" when it starts with "{"
    // The name inline text is stored under; fixtures are copied to a name chosen by their ending
    // instead. A case that relies on held numbers being kept uses "in.ent", since a text map would
    // have them given afresh.
    const char* m_pszName2 = "in.map";
};

// The compiled pairs come first, then short texts aimed at reading an entity at a time: files that
// end without a newline or inside a block, several entities on a line, CR LF line ends, and
// entities that are left out at the very end.
std::vector<CReplaceCase> ReplaceCases()
{
    std::vector<CReplaceCase> aCases;
    for (const CCompiledPair& pair : kCompiledPairs)
        aCases.push_back({pair.m_pszMap, pair.m_pszBsp, pair.m_pszMap});
    const std::string strWorld = "{\n\"classname\" \"worldspawn\"\n" + kBrush + "}\n";
    const std::string strDoor = Brushy("\"classname\" \"func_door\"\n");
    // In the case of held numbers, the first door comes before the wall that holds *1. Its number
    // can't be settled from the text read so far, so this case fails if numbers are given in a
    // single pass without looking ahead.
    aCases.insert(
        aCases.end(),
        {
            {"the last \"}\" ends the file", "q1_cube.bsp", strWorld + "{\n\"classname\" \"light\"\n}"},
            {"a brush entity to number ends the file", "q1_cube.bsp", strWorld + strDoor.substr(0, strDoor.size() - 1)},
            {"two entities on the last line", "q1_cube.bsp", strWorld + "{\n\"classname\" \"light\"\n}{ \"a\" \"b\" }"},
            {"what ends the file is left out", "base1-test.bsp",
             strWorld + "{\n\"classname\" \"light\"\n}\n{\n\"classname\" \"func_group\"\n" + kBrush + "}"},
            {"an empty entity last", "q1_cube.bsp", strWorld + "{\n\"classname\" \"light\"\n}\n{\n}"},
            {"lines that end in CR LF", "base1-test.bsp",
             "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n( 0 0 0 )\r\n}\r\n}\r\n{\r\n\"classname\" "
             "\"func_wall\"\r\n{\r\n( 1 1 1 ) //TK comment x\r\n} //TK comment \"y\" \"z\"\r\n}\r\n"},
            {"held numbers after ones to give", "base1-test.bsp",
             strWorld + strDoor + "{\n\"classname\" \"func_wall\"\n\"model\" \"*1\"\n}\n" + strDoor +
                 "//TK comment {\n//TK comment \"classname\" \"func_door\"\n//TK comment \"model\" \"*3\"\n"
                 "//TK comment }\n",
             "in.ent"},
            {"a short name late in the file", "q1_cube.bsp",
             strWorld + "{\n\"classname\" \"info_tfgoal\"\n\"goal_effects\" \"1\"\n}\n{\n\"classname\" \"i_t_g\"\n}\n"},
            {"a block the file ends in", "q1_cube.bsp", strWorld + "{\n\"classname\" \"func_wall\"\n{\n( 0 0 0 )\n"},
            {"a block closed on a line with more", "q1_cube.bsp",
             strWorld + "{\n\"classname\" \"func_wall\"\n{\n( 0 0 0 ) } \"speed\" \"5\"\n}\n"},
        });
    return aCases;
}
} // namespace

// The command line reads the file an entity at a time and never holds its
// brushes; what it writes and says is what the document writes and says
// from the whole file.
TEST(ModelNumbering, ReplaceOnTheCommandLineWritesWhatTheDocumentWrites)
{
    for (const CReplaceCase& replace : ReplaceCases())
    {
        SCOPED_TRACE(replace.m_pszName);
        CDocFixture f;
        const std::string strBsp = f.Copy(replace.m_pszBsp, "level.bsp");
        // A leading "{" marks the string as the text itself, otherwise it is the path of a
        // fixture.
        const std::string strFile =
            replace.m_strFile.starts_with("{")
                ? f.Put(replace.m_pszName2, replace.m_strFile)
                : f.Copy(replace.m_strFile, replace.m_strFile.ends_with(".ent") ? "in.ent" : "in.map");
        ASSERT_TRUE(f.doc.OnOpenDocument(strBsp));
        ASSERT_FALSE(f.doc.Replace(strFile));
        const std::string strWhole = (f.dir / "whole.bsp").string();
        // Yes is queued in advance so that a case with a mismatch is still saved, which gives a
        // file to compare with the one from the command line.
        f.host.m_aYesNo.assign(4, true);
        ASSERT_TRUE(SaveAsking(f.doc, f.host, strWhole));
        std::string strSaid;
        for (const std::string& strNote : f.host.m_aNotes)
            strSaid += "tavik-ent: " + strNote + "\n";
        // The command line warns where the document asks. Only the part before the blank line is
        // shared: "…holds 0 brush models." is kept and "Save the compiled map anyway?" is cut off.
        // The notes come before the warnings in the expected output.
        for (const std::string& strQuestion : f.host.m_aQuestions)
            strSaid += "tavik-ent: warning: " + strQuestion.substr(0, strQuestion.find("\n\n")) + "\n";

        const std::string strCli = (f.dir / "cli.bsp").string();
        const CCliResult result = RunTavikEnt({"replace", strBsp, strFile, "-o", strCli}, f.dir);
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, strSaid);
        EXPECT_EQ(ReadFileBytes(strCli), ReadFileBytes(strWhole));

        // --strict refuses exactly when the document's numbers do not match.
        const std::string strStrict = (f.dir / "strict.bsp").string();
        // The list has been numbered by the save by now. The check still gives the right answer,
        // because checking a numbered list reports the same as checking it before, which the table
        // test establishes.
        const bool bMismatch =
            CheckModelNumbers(f.doc.GetEntityList(), f.doc.GetBspFile()->GetModelCount()).m_bMismatch;
        const CCliResult strict = RunTavikEnt({"replace", strBsp, strFile, "-o", strStrict, "--strict"}, f.dir);
        // A refusal shows in two ways, exit code 1 and no output file; a match must give 0 and
        // leave the file in place.
        EXPECT_EQ(strict.m_nExit, bMismatch ? 1 : 0) << strict.m_strErr;
        EXPECT_EQ(fs::exists(strStrict), !bMismatch);
    }
}
