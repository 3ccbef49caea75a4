// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent definitions and check --definitions, run as a program.

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Runs tavik-ent with game definition files and checks what definitions prints and how check
// --definitions judges a map by them. Small definition texts are written to a temporary folder for
// the exact cases, while real files from the fixtures are checked by line count and a few known
// lines. Standard output is split into lines before most comparisons; a closing line feed adds no
// empty line, so the counts are counts of printed lines. Exit statuses separate faults found in a
// definition file, 1, from trouble such as an unreadable file or a wrong command line, 2.
std::vector<std::string> SplitLines(const std::string& str)
{
    std::vector<std::string> a;
    std::istringstream in(str);
    for (std::string line; std::getline(in, line);)
        a.push_back(line);
    return a;
}

// Named is a base class: it must not be listed itself, but its targetname has to appear among the
// keys of light. The line feed inside the description of func_door is real, and spawnflags has no
// description, which gives the empty columns expected below.
const char* const kDefinitions = "@BaseClass = Named [ targetname(target_source) : \"Name\" ]\n"
                                 "@PointClass base(Named) = light : \"Light\"\n"
                                 "[\n"
                                 "  light(integer) : \"Brightness\" : 300\n"
                                 "  style(choices) : \"Style\" : 0 = [ 0 : \"Normal\" 10 : \"Fluorescent\" ]\n"
                                 "  spawnflags(flags) = [ 1 : \"Start off\" : 0 ]\n"
                                 "]\n"
                                 "@SolidClass = func_door : \"A door\n  that opens\" [ speed(integer) : \"Speed\" ]\n";
} // namespace

TEST(CliDefinitions, ListsClassesAndTheKeysOfOne)
{
    CTempDir dir;
    const std::string strDefs = (dir / "game.fgd").string();
    WriteFileBytes(strDefs, kDefinitions);
    const CCliResult classes = RunTavikEnt({"definitions", strDefs}, dir);
    EXPECT_EQ(classes.m_nExit, 0);
    EXPECT_EQ(classes.m_strErr, "");
    // A description over two lines is printed on one.
    EXPECT_EQ(SplitLines(classes.m_strOut),
              (std::vector<std::string>{"point\tlight\tLight", "solid\tfunc_door\tA door that opens"}));

    const CCliResult keys = RunTavikEnt({"definitions", strDefs, "--class", "light"}, dir);
    EXPECT_EQ(keys.m_nExit, 0);
    EXPECT_EQ(keys.m_strErr, "");
    // The columns are key, type, default and description, and an empty one keeps its tab.
    // Inherited keys come first. Choices and flags follow their key on lines that begin with a
    // tab, so they cannot be taken for keys; a flag's own default, the 0 behind "Start off", is
    // not printed.
    EXPECT_EQ(SplitLines(keys.m_strOut),
              (std::vector<std::string>{"targetname\ttarget_source\t\tName", "light\tinteger\t300\tBrightness",
                                        "style\tchoices\t0\tStyle", "\t0\tNormal", "\t10\tFluorescent",
                                        "spawnflags\tflags\t\t", "\t1\tStart off"}));

    const CCliResult missing = RunTavikEnt({"definitions", strDefs, "--class", "monster_ogre"}, dir);
    EXPECT_EQ(missing.m_nExit, 2);
    EXPECT_EQ(missing.m_strOut, "");
    EXPECT_EQ(missing.m_strErr, "tavik-ent: no class monster_ogre in the definitions\n");
}

TEST(CliDefinitions, RealFilesListEveryClass)
{
    CTempDir dir;
    struct
    {
        const char* m_pszFile;
        std::size_t m_nLines; // point and solid classes, counted with grep
    } const aCases[] = {{"Quake.fgd", 100}, {"Rubicon2.def", 123}, {"HalfLife.fgd", 193}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszFile);
        const CCliResult result =
            RunTavikEnt({"definitions", FixturePath(std::string("definitions/") + c.m_pszFile).string()}, dir);
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, "");
        EXPECT_EQ(SplitLines(result.m_strOut).size(), c.m_nLines);
    }
    const CCliResult door =
        RunTavikEnt({"definitions", FixturePath("definitions/Quake.fgd").string(), "--class", "func_door"}, dir);
    const std::vector<std::string> aLines = SplitLines(door.m_strOut);
    // Searched as whole lines, tabs included, so a match also fixes the columns. The three stand
    // for a key, one of its choices and a spawn flag.
    EXPECT_NE(std::find(aLines.begin(), aLines.end(), "sounds\tchoices\t0\tSound"), aLines.end());
    EXPECT_NE(std::find(aLines.begin(), aLines.end(), "\t4\tScreechy Metal"), aLines.end());
    EXPECT_NE(std::find(aLines.begin(), aLines.end(), "\t2048\tNot in Deathmatch"), aLines.end());
}

TEST(CliDefinitions, FaultsAreLocatedAndFail)
{
    CTempDir dir;
    const std::string strDefs = (dir / "broken.fgd").string();
    WriteFileBytes(strDefs, "@PointClass = a : \"A\" [ k(string) : \"K\"\n@PointClass = b : \"B\" []\n");
    const CCliResult result = RunTavikEnt({"definitions", strDefs}, dir);
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_EQ(result.m_strErr, strDefs + ":1:23: error: '[' of a is not closed before '@PointClass'\n");
    EXPECT_EQ(result.m_strOut, "point\tb\tB\n") << "the class after the damaged one is kept";

    const CCliResult unreadable = RunTavikEnt({"definitions", (dir / "none.fgd").string()}, dir);
    EXPECT_EQ(unreadable.m_nExit, 2) << "a file that cannot be read is trouble, not a finding";
    EXPECT_EQ(unreadable.m_strErr,
              (dir / "none.fgd").string() + ":1:1: error: cannot read the file: No such file or directory\n");

    const CCliResult usage = RunTavikEnt({"definitions"}, dir);
    EXPECT_EQ(usage.m_nExit, 2);
    EXPECT_EQ(usage.m_strErr, "tavik-ent: definitions needs at least one definition file\n");
}

TEST(CliDefinitions, CheckUsesTheDefinitions)
{
    CTempDir dir;
    const std::string strDefs = (dir / "game.fgd").string();
    WriteFileBytes(strDefs, kDefinitions);
    const std::string strMap = (dir / "small.ent").string();
    WriteFileBytes(strMap, "{\n\"classname\" \"light\"\n\"lightt\" \"200\"\n\"style\" \"3\"\n}\n"
                           "{\n\"classname\" \"func_detail\"\n}\n");
    const CCliResult result = RunTavikEnt({"check", strMap, "--definitions", strDefs}, dir);
    // A warning and a note leave the status at 0. The list is compared whole, so the func_detail
    // that these definitions do not know must not add a finding.
    EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
    EXPECT_EQ(
        SplitLines(result.m_strOut),
        (std::vector<std::string>{
            strMap +
                ":3:1: warning: lightt: \"lightt\" is not a key of light; did you mean \"light\"? [entity 0, light]",
            strMap + ":4:1: note: style: \"3\" is none of the choices of style (0, 10) [entity 0, light]"}));

    // Without definitions the map type's lists decide, and func_detail is not a Quake name.
    const CCliResult plain = RunTavikEnt({"check", strMap}, dir);
    // The misspelt key is only known as such through the definitions, so its name must not turn up
    // in this output.
    EXPECT_EQ(plain.m_strOut.find("lightt"), std::string::npos);

    // Repeated: the second file adds to the first; a damaged one is told and makes the run one with trouble.
    const std::string strMod = (dir / "mod.def").string();
    WriteFileBytes(strMod, "/*QUAKED func_detail (0 0 0) ?\n*/\n/*QUAKED broken\n");
    const CCliResult twice = RunTavikEnt({"check", strMap, "--definitions", strDefs, "--definitions", strMod}, dir);
    EXPECT_EQ(twice.m_nExit, 2);
    // The fault in the definition file is told ahead of the summary but not counted in it: the
    // summary covers the map alone, with 0 errors. Status 2 comes from the damaged file, while the
    // findings on the map are still printed, as the line count below shows.
    EXPECT_EQ(twice.m_strErr, strMod +
                                  ":3:1: error: the QUAKED block is not closed with */ before the end of the file\n"
                                  "0 errors, 1 warning, 1 note in 1 file\n");
    EXPECT_EQ(SplitLines(twice.m_strOut).size(), 2u);

    const CCliResult missing = RunTavikEnt({"check", strMap, "--definitions"}, dir);
    EXPECT_EQ(missing.m_nExit, 2);
    EXPECT_EQ(missing.m_strErr, "tavik-ent: option '--definitions' needs a value\n");
}
