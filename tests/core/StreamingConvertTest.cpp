// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent convert between text files, read and written an entity at a
// time, against the document reading the whole file and saving it.

#include "DocTestSupport.h"

#include "document/StreamingConvert.h"
#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
using CSwitches = CConvertSwitches;

// Every combination of the two switches, each unset, on or off.
std::vector<CSwitches> AllSwitches()
{
    // Unset is a case apart from off: nothing is passed on the command line, and the document
    // keeps what opening the file gave it. Three values for each switch make nine combinations.
    const std::optional<bool> aValues[] = {std::nullopt, true, false};
    std::vector<CSwitches> a;
    for (const std::optional<bool>& bAbbreviations : aValues)
    {
        for (const std::optional<bool>& bComments : aValues)
            a.push_back({bAbbreviations, bComments});
    }
    return a;
}

// Turns the switches into arguments of tavik-ent. The conditions ask whether a switch is set, not
// whether it is on, so off still gives its two words: abbreviations unset and comments off become
// "--comments off".
std::vector<std::string> SwitchArgs(const CSwitches& switches)
{
    std::vector<std::string> a;
    if (switches.m_bAbbreviations)
        a.insert(a.end(), {"--abbreviations", *switches.m_bAbbreviations ? "on" : "off"});
    if (switches.m_bComments)
        a.insert(a.end(), {"--comments", *switches.m_bComments ? "on" : "off"});
    return a;
}

// Each word gets a blank before it, so the result can follow other text in a trace; with both
// switches unset it is empty.
std::string Describe(const CSwitches& switches)
{
    std::string str;
    for (const std::string& strArg : SwitchArgs(switches))
        str += " " + strArg;
    return str;
}

// What the document writes: IN opened whole, the switches applied as the
// editor's menu applies them, then saved as OUT; or why it cannot open IN.
struct CDocumentResult
{
    std::string m_strText;
    // Set when the document could not open IN; m_strText is then empty and means nothing, so look
    // here first.
    std::optional<std::string> m_strRefusal;
};

CDocumentResult DocumentConversion(const fs::path& pathIn, const fs::path& pathOut, const CSwitches& switches)
{
    CDocFixture fixture;
    CTavikDoc& doc = fixture.doc;
    // A result that tests true is a failure, here and from Save below, so this one carries the
    // refusal and nothing is saved.
    if (const CDocResult result = doc.Open(pathIn.string()))
        return {{}, result->m_strMessage};
    // Applied after Open so that a set switch overrides what the option was once the file had been
    // read; an unset one leaves that alone.
    if (switches.m_bAbbreviations)
        doc.SetUseAbbreviations(*switches.m_bAbbreviations);
    if (switches.m_bComments)
        doc.GetWriterOptions().m_bUseComments = *switches.m_bComments;
    EXPECT_FALSE(doc.Save(pathOut.string(), CSaveQuestions())) << pathOut;
    return {ReadFileBytes(pathOut), std::nullopt};
}

// Converts IN to each text kind with every combination of switches, by
// tavik-ent and by the document, and compares the bytes, or the message
// and exit status of a refusal (which writes nothing).
void ExpectSameConversions(const fs::path& pathIn, const CTempDir& dir)
{
    for (const char* pszKind : {"map", "ent"})
    {
        // The command line names no output kind besides the file name, so both outputs carry the
        // extension of the kind asked for.
        const fs::path pathExpected = dir / (std::string("expected.") + pszKind);
        const fs::path pathOut = dir / (std::string("out.") + pszKind);
        for (const CSwitches& switches : AllSwitches())
        {
            SCOPED_TRACE(pathIn.string() + " to " + pszKind + Describe(switches));
            // This one reference serves both the run of the tool and the direct call with the
            // small window further down.
            const CDocumentResult expected = DocumentConversion(pathIn, pathExpected, switches);
            std::vector<std::string> aArgs = {"convert", pathIn.string(), pathOut.string()};
            const std::vector<std::string> aSwitches = SwitchArgs(switches);
            aArgs.insert(aArgs.end(), aSwitches.begin(), aSwitches.end());
            const CCliResult result = RunTavikEnt(aArgs, dir);
            if (expected.m_strRefusal)
            {
                EXPECT_EQ(result.m_nExit, 2);
                EXPECT_EQ(result.m_strErr, "tavik-ent: " + *expected.m_strRefusal + "\n");
                // Holds only because passes that write pathOut also remove it: callers use one
                // folder for many inputs, and a file left by an earlier one would look like output
                // of this refusal.
                EXPECT_FALSE(fs::exists(pathOut));
                continue;
            }
            EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
            EXPECT_EQ(result.m_strErr, "");
            EXPECT_EQ(ReadFileBytes(pathOut), expected.m_strText);
            // Without this, a second conversion that wrote nothing could pass the comparison on
            // the first one's bytes.
            fs::remove(pathOut);
            // A window so small that entities of every shape lie across the
            // places where it is filled again, or do not fit it at all.
            EXPECT_TRUE(ConvertTextStreaming(pathIn.string(), pathOut.string(), switches, 256));
            EXPECT_EQ(ReadFileBytes(pathOut), expected.m_strText);
            fs::remove(pathOut);
        }
    }
}

TEST(StreamingConvert, EveryTextFixtureConvertsAsTheDocumentSavesIt)
{
    const CTempDir dir;
    std::size_t nFiles = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TAVIK_FIXTURES))
    {
        const EFileKind nKind = GetFileKind(entry.path().string());
        if (!entry.is_regular_file() || (nKind != KIND_MAP && nKind != KIND_ENT))
            continue;
        ExpectSameConversions(entry.path(), dir);
        ++nFiles;
    }
    // Keeps the test from passing when the fixture folder is empty or the filter above lets too
    // little through.
    EXPECT_GE(nFiles, 10u);
}

// Texts whose bytes around, between and after entities depend on what
// comes later in the file.
TEST(StreamingConvert, TextsThatDependOnWhatFollows)
{
    struct CCase
    {
        const char* pszName;
        std::string strText;
    };
    const std::string strWorld =
        "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n}\n}\n";
    // Several cases put the telling detail behind an entity that could already have been written.
    // In "short names late" one entity spells out goal_no, and i_t_g and g_a turn up only in the
    // entity after it; in the case with one late line end, two entities pass before the first CR
    // LF. Output written an entity at a time must still match that of a document that read the
    // whole text first.
    const CCase aCases[] = {
        {"a hidden netname after one in the open",
         strWorld + "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"open\"\n}\n"
                    "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"hidden\"\n}\n"},
        {"a hidden netname first", "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"hidden\"\n}\n"
                                   "{\n\"classname\" \"item_tfgoal\"\n\"netname\" \"flag\"\n}\n"},
        {"short names late", strWorld + "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n}\n"
                                        "{\n\"classname\" \"i_t_g\"\n\"g_a\" \"1\"\n}\n"},
        {"no line end until the end", "{ \"classname\" \"worldspawn\" } { \"classname\" \"light\" }"},
        {"no line end at all but one late",
         "{ \"classname\" \"worldspawn\" } { \"classname\" \"light\" } {\r\n\"classname\" \"info_null\"\r\n}"},
        {"carriage returns",
         "// Game: Quake\r\n// mine\r\n{\r\n\"classname\" \"worldspawn\"\r\n}\r\n{\r\n\"classname\" "
         "\"light\"\r\n}\r\n"},
        {"the last brace ends the file", strWorld + "{\n\"classname\" \"light\"\n}"},
        {"text after the last entity", strWorld + "{\n\"classname\" \"light\"\n}\n// the end\nstray words"},
        {"an entity without fields last", strWorld + "{\n\"classname\" \"light\"\n}\n// before\n{\n}\n"},
        {"an entity without fields first", "// top\n{\n}\n// between\n" + strWorld},
        {"two worlds", strWorld + "{\n\"classname\" \"light\"\n}\n" + strWorld},
        {"brushes before the world's classname",
         "{\n{\n( 1 1 1 ) ( 2 2 2 ) ( 3 3 3 ) a 0 0 0 1 1\n}\n\"classname\" \"worldspawn\"\n}\n"},
        {"commented-out entities", strWorld + "//TK {\n//TK \"classname\" \"light\"\n//TK }\n"},
        {"the program's own header", "// Edited by Tavik 0.1\n// entities written by Tavik\n//\n" + strWorld},
        {"only a header, which is no map", "// Game: Quake\n// Format: Standard\n"},
        {"no map after entities", strWorld + std::string(3 << 20, 'x')},
        {"words before the first brace", "just words\n" + strWorld},
        {"field lines with blanks, braces in values, short and empty names",
         strWorld + "{\n\t\"classname\"  \"light\" \t\n\"message\" \"{ no brace }\"\n\"g_a\" \"1\"\n\"\" \"\"\n}\r\n"
                    "  {  \r\n \"classname\" \"i_t_g\"\r\n  }\r\n{\n\"classname\" \"worldspawn\"\n}\n"},
        {"blank", " \n\n"},
        {"empty", ""},
    };
    const CTempDir dir;
    for (const CCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // The same bytes are tried under both names. With two output kinds and nine combinations
        // of switches, a text is converted by the document 36 times.
        for (const char* pszName : {"in.map", "in.ent"})
        {
            const fs::path pathIn = dir / pszName;
            WriteFileBytes(pathIn, c.strText);
            ExpectSameConversions(pathIn, dir);
        }
    }
}

// Texts longer than the reading window of tavik-ent, with an entity that
// does not fit it at all.
TEST(StreamingConvert, TextsLongerThanTheReadingWindow)
{
    // Mixes LF with CR LF, a comment between entities, one after a field, and a brush entity, so
    // that different constructs can fall where the window ends.
    const std::string strEntities =
        "{\n\"classname\" \"light\"\n\"origin\" \"0 0 8\"\n}\n"
        "{\r\n\"classname\" \"light\"\r\n}\r\n"
        "// between\n{\n\"classname\" \"info_null\" // why\n}\n"
        "{\n\"classname\" \"func_door\"\n{\n( 1 1 1 ) ( 2 2 2 ) ( 3 3 3 ) a 0 0 0 1 1\n}\n}\n";
    std::string strText = "{\n\"classname\" \"worldspawn\"\n}\n";
    // 5 << 18 is 1310720 bytes; the loop stops at the first whole repeat that reaches it, so no
    // entity is cut.
    while (strText.size() < (5 << 18))
        strText += strEntities;
    // The message alone has 9 << 18, or 2359296, characters. Ordinary entities follow it, so the
    // conversion must also carry on correctly after the oversized one.
    strText += "{\n\"classname\" \"info_null\"\n\"message\" \"" + std::string(9 << 18, 'm') + "\"\n}\n" + strEntities;
    const CTempDir dir;
    for (const char* pszName : {"in.map", "in.ent"})
    {
        const fs::path pathIn = dir / pszName;
        WriteFileBytes(pathIn, strText);
        ExpectSameConversions(pathIn, dir);
    }
}

TEST(StreamingConvert, AFileConvertedOntoItselfIsReplacedWhole)
{
    const CTempDir dir;
    const fs::path pathExpected = dir / "expected.map";
    for (const CSwitches& switches : AllSwitches())
    {
        SCOPED_TRACE(Describe(switches));
        const fs::path pathIn = dir / "in.map";
        // The pass before left its converted text in in.map; without a new copy the switches would
        // act on one another's output.
        fs::copy_file(FixturePath("light_general.map"), pathIn, fs::copy_options::overwrite_existing);
        // Must come before the run: input and output are one path, and the original text is gone
        // once the tool has replaced it.
        const std::string strExpected = DocumentConversion(pathIn, pathExpected, switches).m_strText;
        std::vector<std::string> aArgs = {"convert", pathIn.string(), pathIn.string()};
        const std::vector<std::string> aSwitches = SwitchArgs(switches);
        aArgs.insert(aArgs.end(), aSwitches.begin(), aSwitches.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
        EXPECT_EQ(ReadFileBytes(pathIn), strExpected);
    }
}

// A file that is no entity text is told only once it was read; the old
// output stays, and nothing else is left in its folder.
TEST(StreamingConvert, TextThatIsNoMapLeavesTheOldOutput)
{
    const CTempDir dir;
    const fs::path pathIn = dir / "in.map";
    const fs::path pathOut = dir / "out.ent";
    // Neither the line of 5000 characters nor the 3145728 after it hold a brace, so no entity ever
    // starts.
    WriteFileBytes(pathIn, std::string(5000, 'x') + "\n" + std::string(3 << 20, 'y'));
    WriteFileBytes(pathOut, "old");
    const CCliResult result = RunTavikEnt({"convert", pathIn.string(), pathOut.string()}, dir);
    EXPECT_EQ(result.m_nExit, 2);
    EXPECT_EQ(result.m_strErr,
              "tavik-ent: Unable to open " + pathIn.string() + ": it does not look like a map or entity file\n");
    EXPECT_EQ(ReadFileBytes(pathOut), "old");
    // Counts what lies in the folder apart from names starting with ".cli-". The two expected are
    // in.map and out.ent; a half-written output left behind would make three.
    std::size_t nFiles = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        nFiles += entry.path().filename().string().starts_with(".cli-") ? 0 : 1;
    EXPECT_EQ(nFiles, 2u);
}
} // namespace
