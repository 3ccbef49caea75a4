// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent run as a program: its listing, its conversions and how it
// fails.

#include "CoreTestSupport.h"

#include "model/FileKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Six entities whose order the tests rely on: 0 a world with a brush, 1 a light commented out as a
// whole, 2 a goal with only its netname commented out, 3 a detect entity, 4 a door with a brush
// and 5 an empty block. The texture "base" occurs in the world's brush alone, so its text tells
// whether that brush survived.
const std::string kSmallMap = "// Game: Quake\n"
                              "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) base 0 0 0 1 1\n}\n}\n"
                              "//TK comment {\n//TK comment \"classname\" \"light\"\n//TK comment }\n"
                              "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"blue flag\"\n}\n"
                              "{\n\"classname\" \"info_tfdetect\"\n}\n"
                              "{\n\"classname\" \"func_door\"\n{\n( 1 )\n}\n}\n"
                              "{\n}\n";

// Exit 1 with exactly one line on standard error and nothing on standard output.
void ExpectOneLineError(const CCliResult& result, const std::string& strWhere)
{
    // A refused run ends with status 2. One line feed in all, standing last, means exactly one
    // complete line. The emptiness check is an assertion because back() on an empty string is
    // undefined; it leaves this helper only, and the calling test goes on.
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(result.m_nExit, 2);
    EXPECT_EQ(result.m_strOut, "");
    ASSERT_FALSE(result.m_strErr.empty());
    EXPECT_EQ(std::count(result.m_strErr.begin(), result.m_strErr.end(), '\n'), 1) << result.m_strErr;
    EXPECT_EQ(result.m_strErr.back(), '\n');
}

// What the program should write: IN read as its kind, the options as
// reading left them unless a switch sets them, OUT's kind.
std::string ExpectedConversion(const std::string& strIn, EFileKind nInKind, EFileKind nOutKind, int nAbbreviations = -1,
                               int nComments = -1)
{
    // The expected text is made in this process with the same reader and writer the program is
    // built on, so the tests compare the program's handling of arguments and files. For both
    // switches -1 means not given, 0 off and 1 on.
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    // Reading sets the options from what the text uses, so the switches must be applied after it
    // or they would be overwritten. The same hull object has to reach the writer, as it can hold
    // brush text that the list does not.
    ReadText(strIn, nInKind, list, options, hull);
    // Asking for a spelling asks it of every name.
    if (nAbbreviations >= 0)
    {
        // Names remember how they were spelled in the input. Unless that is forgotten, the option
        // would not reach names that were read with a spelling of their own.
        options.m_bUseAbbreviations = nAbbreviations == 1;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            list.GetAt(i).ForgetSpellings();
    }
    if (nComments >= 0)
        options.m_bUseComments = nComments == 1;
    // The kind is changed only after reading: the text is parsed by the rules of its input kind
    // and written by those of the output kind.
    list.m_nFileKind = nOutKind;
    return WriteText(list, options, hull);
}

std::vector<std::string> DirNames(const CTempDir& dir)
{
    std::vector<std::string> a;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
    {
        const std::string str = entry.path().filename().string();
        // Names starting with ".cli-" are left out, so they do not count as something a conversion
        // left behind.
        if (!str.starts_with(".cli-"))
            a.push_back(str);
    }
    // The order of a directory iterator is unspecified, and the lists are compared element by
    // element.
    std::sort(a.begin(), a.end());
    return a;
}
} // namespace

TEST(Cli, ListPrintsOneLinePerEntity)
{
    CTempDir dir;
    const fs::path path = dir / "small.map";
    WriteFileBytes(path, kSmallMap);
    // The map type is not simply stamped on each row; every classname is looked up under it. With
    // type 1 the world stays "0 Quake" while the goal turns from unknown into "1 TeamFortress".
    // With type 3 the world is "2 Quake II", the detect entity "3 TeamFortress II" and the goal
    // unknown. The flags are B for brushes, C for commented out and D on the empty block; they do
    // not depend on the type.
    struct
    {
        std::vector<std::string> m_aExtra;
        std::vector<std::string> m_aLines;
    } const aCases[] = {
        {{},
         {"0\tworldspawn\t\tB--\t0 Quake", "1\tlight\t\t-C-\t0 Quake", "2\tinfo_tfgoal\tblue flag\t---\t4 unknown",
          "3\tinfo_tfdetect\t\t---\t4 unknown", "4\tfunc_door\t\tB--\t0 Quake", "5\t\t\t--D\t4 unknown"}},
        {{"--map-type", "1"},
         {"0\tworldspawn\t\tB--\t0 Quake", "1\tlight\t\t-C-\t0 Quake", "2\tinfo_tfgoal\tblue flag\t---\t1 TeamFortress",
          "3\tinfo_tfdetect\t\t---\t1 TeamFortress", "4\tfunc_door\t\tB--\t0 Quake", "5\t\t\t--D\t4 unknown"}},
        {{"--map-type", "2"},
         {"0\tworldspawn\t\tB--\t4 unknown", "1\tlight\t\t-C-\t4 unknown", "2\tinfo_tfgoal\tblue flag\t---\t4 unknown",
          "3\tinfo_tfdetect\t\t---\t4 unknown", "4\tfunc_door\t\tB--\t4 unknown", "5\t\t\t--D\t4 unknown"}},
        {{"--map-type", "3"},
         {"0\tworldspawn\t\tB--\t2 Quake II", "1\tlight\t\t-C-\t2 Quake II",
          "2\tinfo_tfgoal\tblue flag\t---\t4 unknown", "3\tinfo_tfdetect\t\t---\t3 TeamFortress II",
          "4\tfunc_door\t\tB--\t2 Quake II", "5\t\t\t--D\t4 unknown"}},
    };
    for (const auto& c : aCases)
    {
        std::vector<std::string> aArgs = {"list", path.string()};
        aArgs.insert(aArgs.end(), c.m_aExtra.begin(), c.m_aExtra.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        // A row's extra arguments are either none or the option followed by its value, so index 1
        // is the type under test.
        SCOPED_TRACE(c.m_aExtra.empty() ? "no map type" : c.m_aExtra[1]);
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, "");
        EXPECT_EQ(SplitLines(result.m_strOut), c.m_aLines);
    }
    // The option may come first.
    const CCliResult first = RunTavikEnt({"list", "--map-type", "3", path.string()}, dir);
    EXPECT_EQ(first.m_nExit, 0);
    // at() throws when there are too few lines, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(SplitLines(first.m_strOut).at(3), "3\tinfo_tfdetect\t\t---\t3 TeamFortress II");
}

TEST(Cli, ListOfAnEntityFile)
{
    CTempDir dir;
    const fs::path path = dir / "small.ent";
    WriteFileBytes(path, kSmallMap);
    const CCliResult result = RunTavikEnt({"list", path.string()}, dir);
    EXPECT_EQ(result.m_nExit, 0);
    // Worldspawn blocks are dropped from an entity file but still mark it.
    EXPECT_EQ(SplitLines(result.m_strOut).at(0), "0\tworldspawn\t\tB--\t0 Quake");
    // The count is the same as for the map: dropping the world's blocks removes the brush text and
    // not the entity, so the later indexes do not move.
    EXPECT_EQ(SplitLines(result.m_strOut).size(), 6u);
}

TEST(Cli, ListErrors)
{
    CTempDir dir;
    const fs::path path = dir / "small.map";
    WriteFileBytes(path, kSmallMap);
    WriteFileBytes(dir / "small.txt", kSmallMap);
    // The cases cover input that cannot be used (a missing file, an unknown extension, a folder),
    // bad values for --map-type, a missing value, no file at all, an unknown option and a value
    // given to a switch that takes none. The listing prints 4 for unknown, yet 4 is not accepted
    // as a type to ask for.
    const std::vector<std::vector<std::string>> aCases = {
        {"list", (dir / "missing.map").string()},    {"list", (dir / "small.txt").string()},
        {"list", dir.Path().string() + "/"},         {"list", path.string(), "--map-type", "4"},
        {"list", path.string(), "--map-type", "-1"}, {"list", path.string(), "--map-type", "x"},
        {"list", path.string(), "--map-type"},       {"list"},
        {"list", path.string(), "--feilds"},         {"list", path.string(), "--fields=yes"},
    };
    for (const auto& aArgs : aCases)
    {
        std::string strWhere;
        for (const std::string& str : aArgs)
            strWhere += str + " ";
        ExpectOneLineError(RunTavikEnt(aArgs, dir), strWhere);
    }
}

TEST(Cli, ConvertBetweenKinds)
{
    CTempDir dir;
    WriteFileBytes(dir / "small.map", kSmallMap);
    WriteFileBytes(dir / "small.ent", kSmallMap);
    // Both inputs hold the same bytes, so only the extension decides how they are read. Each row
    // writes to a name of its own and cannot pass on the result of an earlier row.
    struct
    {
        const char* m_pszIn;
        const char* m_pszOut;
        EFileKind m_nInKind;
        EFileKind m_nOutKind;
    } const aCases[] = {
        {"small.map", "out.ent", KIND_MAP, KIND_ENT},
        {"small.ent", "out.map", KIND_ENT, KIND_MAP},
        {"small.map", "out2.map", KIND_MAP, KIND_MAP},
        {"small.ent", "out2.ent", KIND_ENT, KIND_ENT},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pszIn) + " -> " + c.m_pszOut);
        const CCliResult result =
            RunTavikEnt({"convert", (dir / c.m_pszIn).string(), (dir / c.m_pszOut).string()}, dir);
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strOut, "");
        EXPECT_EQ(result.m_strErr, "");
        const std::string strWritten = ReadFileBytes(dir / c.m_pszOut);
        EXPECT_EQ(strWritten, ExpectedConversion(kSmallMap, c.m_nInKind, c.m_nOutKind));
        // The stored header's game line stays first, in either kind; the
        // program's header follows it. A map keeps its world brushes and an
        // entity file carries none.
        EXPECT_TRUE(strWritten.starts_with("// Game: Quake\n// Edited by Tavik "));
        // Both sides have to be maps for the world's brush to survive: it is lost when the text is
        // read as an entity file and also when it is written as one. Three of the four rows
        // therefore expect it to be gone.
        EXPECT_EQ(strWritten.find("base 0 0 0 1 1") != std::string::npos,
                  c.m_nInKind == KIND_MAP && c.m_nOutKind == KIND_MAP);
        // An entity commented out as a whole has to stay so in every direction, with its marker on
        // each line.
        EXPECT_NE(strWritten.find("//TK comment \"classname\" \"light\""), std::string::npos);
    }
}

TEST(Cli, ConvertRealFiles)
{
    CTempDir dir;
    for (const char* pszName : {"tf/1popahs1xs.map", "tf/2v2.ent", "qbspfeatures.map"})
    {
        SCOPED_TRACE(pszName);
        const std::string strIn = ReadFileBytes(FixturePath(pszName));
        const EFileKind nKind = GetFileKind(pszName);
        // The output keeps the input's kind, so what is tested is a plain rewrite of a real file.
        const fs::path pathOut = dir / (nKind == KIND_MAP ? "out.map" : "out.ent");
        const CCliResult result = RunTavikEnt({"convert", FixturePath(pszName).string(), pathOut.string()}, dir);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
        // The texts are compared inside EXPECT_TRUE so that a failure does not print two whole
        // maps.
        EXPECT_TRUE(ReadFileBytes(pathOut) == ExpectedConversion(strIn, nKind, nKind)) << "output differs";
    }
}

TEST(Cli, ConvertSwitchesOverrideWhatReadingLeft)
{
    CTempDir dir;
    // The two texts describe the same entity. The short one uses "i_t_g" and "g_a" and has its
    // netname commented out; the long one spells the names in full and has no comment marker.
    // "netname" reads the same in both.
    const std::string strShort = "{\n\"classname\" \"i_t_g\"\n//TK \"netname\" \"flag\"\n\"g_a\" \"1\"\n}\n";
    const std::string strLong =
        "{\n\"classname\" \"info_tfgoal\"\n\"netname\" \"flag\"\n\"goal_activation\" \"1\"\n}\n";
    WriteFileBytes(dir / "short.ent", strShort);
    WriteFileBytes(dir / "long.ent", strLong);
    // The two numbers repeat the row's switches in the form ExpectedConversion takes and must be
    // kept in step with them. A switch that is not given leaves its side as the input had it: with
    // only --abbreviations off, the netname stays commented out.
    struct
    {
        const char* m_pszIn;
        std::vector<std::string> m_aSwitches;
        int m_nAbbreviations;
        int m_nComments;
        std::string m_strBody;
    } const aCases[] = {
        {"short.ent", {}, -1, -1, strShort},
        {"short.ent",
         {"--abbreviations", "off"},
         0,
         -1,
         "{\n\"classname\" \"info_tfgoal\"\n//TK \"netname\" \"flag\"\n\"goal_activation\" \"1\"\n}\n"},
        {"short.ent",
         {"--comments", "off"},
         -1,
         0,
         "{\n\"classname\" \"i_t_g\"\n\"netname\" \"flag\"\n\"g_a\" \"1\"\n}\n"},
        {"short.ent", {"--abbreviations", "off", "--comments", "off"}, 0, 0, strLong},
        {"long.ent", {}, -1, -1, strLong},
        {"long.ent",
         {"--abbreviations", "on"},
         1,
         -1,
         "{\n\"classname\" \"i_t_g\"\n\"netname\" \"flag\"\n\"g_a\" \"1\"\n}\n"},
        {"long.ent", {"--comments", "on", "--abbreviations", "on"}, 1, 1, strShort},
    };
    for (const auto& c : aCases)
    {
        std::string strWhere = c.m_pszIn;
        for (const std::string& str : c.m_aSwitches)
            strWhere += " " + str;
        SCOPED_TRACE(strWhere);
        const fs::path pathOut = dir / "out.ent";
        std::vector<std::string> aArgs = {"convert", (dir / c.m_pszIn).string(), pathOut.string()};
        aArgs.insert(aArgs.end(), c.m_aSwitches.begin(), c.m_aSwitches.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
        const std::string strWritten = ReadFileBytes(pathOut);
        // The body starts at the first opening brace that ends a line; what stands before it is
        // the header. The body is compared with text written by hand, which does not depend on the
        // library.
        const std::size_t nBody = strWritten.find("{\n");
        ASSERT_NE(nBody, std::string::npos);
        EXPECT_EQ(strWritten.substr(nBody), c.m_strBody);
        // The second comparison takes in the header as well, which the check of the body leaves
        // out.
        EXPECT_EQ(strWritten, ExpectedConversion(ReadFileBytes(dir / c.m_pszIn), KIND_ENT, KIND_ENT, c.m_nAbbreviations,
                                                 c.m_nComments));
    }
}

TEST(Cli, ConvertErrorsLeaveTheOutputAlone)
{
    CTempDir dir;
    WriteFileBytes(dir / "in.map", kSmallMap);
    WriteFileBytes(dir / "in.txt", kSmallMap);
    WriteFileBytes(dir / "keep.ent", "old content\n");
    // A folder with an entity file's extension passes the check of the output's kind, so the run
    // has to fail on the folder itself.
    fs::create_directory(dir / "folder.ent");
    // A folder in the output's path that is a file.
    const std::string strLong = std::string(240, 'n') + ".ent";
    // The name is 244 characters long, 240 plus ".ent", which is within the 255 bytes common file
    // systems allow, so the file can be created. A case below then uses it as if it were a folder.
    WriteFileBytes(dir / strLong, "old content\n");
    const std::string strIn = (dir / "in.map").string();
    const std::string strKeep = (dir / "keep.ent").string();

    // The refusals come at different stages: unreadable input, an output kind that a map cannot
    // become, a place that cannot be written, bad option values and a wrong number of names. All
    // but a few aim at an existing file or folder, where damage would show.
    const std::vector<std::vector<std::string>> aCases = {
        {"convert", (dir / "missing.map").string(), strKeep},
        {"convert", (dir / "in.txt").string(), strKeep},
        {"convert", strIn, (dir / "keep.bsp").string()},
        {"convert", strIn, (dir / "keep.txt").string()},
        {"convert", strIn, (dir / "no-such-folder" / "out.ent").string()},
        {"convert", strIn, (dir / "folder.ent").string()},
        {"convert", strIn, (dir / strLong / "out.ent").string()},
        {"convert", strIn, strKeep, "--abbreviations", "maybe"},
        {"convert", strIn, strKeep, "--comments"},
        {"convert", strIn},
        {"convert", strIn, strKeep, strKeep},
    };
    // The snapshot must come after everything the test creates. Any name that turns up later was
    // left by a run.
    const std::vector<std::string> aBefore = DirNames(dir);
    for (const auto& aArgs : aCases)
    {
        std::string strWhere;
        for (const std::string& str : aArgs)
            strWhere += str + " ";
        ExpectOneLineError(RunTavikEnt(aArgs, dir), strWhere);
        EXPECT_EQ(ReadFileBytes(dir / "keep.ent"), "old content\n") << strWhere;
        EXPECT_EQ(ReadFileBytes(dir / strLong), "old content\n") << strWhere;
        EXPECT_TRUE(fs::is_directory(dir / "folder.ent")) << strWhere;
        EXPECT_EQ(DirNames(dir), aBefore) << strWhere; // nothing left behind
    }
    // A successful conversion does replace it.
    const CCliResult result = RunTavikEnt({"convert", strIn, strKeep}, dir);
    EXPECT_EQ(result.m_nExit, 0);
    EXPECT_EQ(ReadFileBytes(dir / "keep.ent"), ExpectedConversion(kSmallMap, KIND_MAP, KIND_ENT));
    // keep.ent is replaced under its own name, so even a successful run leaves the list of names
    // unchanged.
    EXPECT_EQ(DirNames(dir), aBefore);
}

TEST(Cli, HelpOnEveryCommand)
{
    CTempDir dir;
    const CCliResult usage = RunTavikEnt({"--help"}, dir);
    EXPECT_EQ(usage.m_nExit, 0);
    EXPECT_EQ(usage.m_strErr, "");
    // Every command the usage names, the two this program must have among them.
    std::vector<std::string> aCommands;
    for (const std::string& strLine : SplitLines(usage.m_strOut))
    {
        const std::string strLead = "  tavik-ent ";
        // The command is the word after the lead. In "  tavik-ent list FILE" the lead is 12
        // characters and the next space is at 16, so 4 characters are taken: "list". If no space
        // follows, the length becomes very large and substr stops at the end of the line.
        if (strLine.starts_with(strLead))
            aCommands.push_back(strLine.substr(strLead.size(), strLine.find(' ', strLead.size()) - strLead.size()));
    }
    // These two checks also guard the search itself: if the usage text changed its layout, the
    // list would be empty and the loop over it would test nothing.
    EXPECT_NE(std::find(aCommands.begin(), aCommands.end(), "list"), aCommands.end());
    EXPECT_NE(std::find(aCommands.begin(), aCommands.end(), "convert"), aCommands.end());

    // In the last two cases --help follows file names that this test does not create. Help has to
    // win before any file is opened.
    std::vector<std::vector<std::string>> aCases = {
        {"-h"}, {"help"}, {"list", "x.map", "--help"}, {"convert", "a.map", "b.ent", "-h"}};
    for (const std::string& str : aCommands)
        aCases.push_back({str, "--help"});
    for (const auto& aArgs : aCases)
    {
        const CCliResult result = RunTavikEnt(aArgs, dir);
        SCOPED_TRACE(aArgs.front() + (aArgs.size() > 1 ? " " + aArgs[1] : std::string()));
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, "");
        EXPECT_NE(result.m_strOut.find("Usage"), std::string::npos);
    }
    EXPECT_NE(RunTavikEnt({"list", "--help"}, dir).m_strOut.find("--map-type"), std::string::npos);
    EXPECT_NE(RunTavikEnt({"convert", "--help"}, dir).m_strOut.find("--abbreviations"), std::string::npos);

    // Running without arguments is an error and not a request for help, so a script with an empty
    // variable notices it.
    EXPECT_EQ(RunTavikEnt({}, dir).m_nExit, 2);
    EXPECT_EQ(RunTavikEnt({"frobnicate"}, dir).m_nExit, 2);
}

namespace
{
// The help's words with every run of white space made one space, so a
// phrase may be found across the help's line breaks.
std::string HelpWords(const std::string& strCommand, const CTempDir& dir)
{
    std::string strWords;
    // The loop runs over a member of a temporary result. Binding to the member directly keeps the
    // whole temporary alive until the loop ends.
    for (char c : RunTavikEnt({strCommand, "--help"}, dir).m_strOut)
    {
        // The first character of a run of white space adds one space and the rest add none: "0
        // OUT\n     was" becomes "0 OUT was". Leading white space is dropped, while a run at the
        // end leaves one space.
        const bool bSpace = c == ' ' || c == '\n' || c == '\t';
        if (!bSpace)
            strWords += c;
        else if (!strWords.empty() && strWords.back() != ' ')
            strWords += ' ';
    }
    return strWords;
}
} // namespace

TEST(Cli, HelpTellsWhatEachExitStatusMeans)
{
    CTempDir dir;
    // Every command's help ends in the meaning of 0, of 1 where the command
    // has findings, and of 2.
    for (const std::string& strLine : SplitLines(RunTavikEnt({"--help"}, dir).m_strOut))
    {
        const std::string strLead = "  tavik-ent ";
        // Commands, not the program's own options.
        if (!strLine.starts_with(strLead) || strLine.starts_with(strLead + "-"))
            continue;
        const std::string strCommand =
            strLine.substr(strLead.size(), strLine.find(' ', strLead.size()) - strLead.size());
        const std::string strHelp = RunTavikEnt({strCommand, "--help"}, dir).m_strOut;
        SCOPED_TRACE(strCommand);
        // The position found here is the start of the later searches, so a numbered line earlier
        // in the help cannot stand in for an exit status.
        const std::size_t nAt = strHelp.find("\nExit status:\n  0  ");
        ASSERT_NE(nAt, std::string::npos);
        EXPECT_NE(strHelp.find("\n  2  ", nAt), std::string::npos);
        const bool bFindings = strCommand == "check" || strCommand == "replace" || strCommand == "definitions";
        // The comparison works both ways: the three commands with findings must explain status 1,
        // and the others must not mention it. A new command that can end in 1 has to be added to
        // the list above.
        EXPECT_EQ(strHelp.find("\n  1  ", nAt) != std::string::npos, bFindings);
    }

    // Each run below ends as its command's help says, in the words the help uses.
    WriteFileBytes(dir / "clean.map", "{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strClean = (dir / "clean.map").string();
    // One brush entity more than the cube's compiled map has models.
    WriteFileBytes(dir / "door.map",
                   "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_door\"\n{\n( 1 )\n}\n}\n");
    const std::string strDoor = (dir / "door.map").string();
    const std::string strBroken = FixturePath("tf/3on3fort1.ent").string();
    const std::string strBsp = FixturePath("q1_cube.bsp").string();
    const std::string strOut = (dir / "out").string();
    // A run is tied to the phrase that explains its status. The phrase is searched in the text
    // HelpWords returns, so it is written with single spaces and without the help's line breaks.
    struct CCase
    {
        std::vector<std::string> m_aArgs;
        int m_nExit;
        const char* m_pszHelp;
    };
    // Several rows test two sides of one rule, such as an output ending in .txt against .dot, or
    // the matching map against the door under --strict. Status 2 covers a malformed query, a wrong
    // option and a bad file alike, so there the phrase tells which cause is meant.
    const CCase aCases[] = {
        {{"list", strClean, "--where", "nothing_is_called_this"},
         0,
         "0 the entities were listed (also when none matches)"},
        {{"list", strClean, "--where", "light |"}, 2, "the query is malformed"},
        {{"list", strClean, "--map-type", "7"}, 2, "or an option is wrong"},
        {{"list", (dir / "missing.map").string()}, 2, "2 FILE cannot be read"},
        {{"check", strClean}, 0, "0 no finding is an error"},
        {{"check", strBroken, "--map-type", "1"}, 1, "1 at least one finding is an error"},
        {{"check", strClean, (dir / "missing.map").string()}, 2, "2 a FILE cannot be read"},
        {{"graph", strBroken, "-o", strOut + ".txt"}, 2, "OUT does not end in .svg, .dot or .png"},
        {{"graph", strBroken, "-o", strOut + ".dot"}, 0, "0 OUT was written"},
        {{"convert", strClean, strOut + ".bsp"}, 2, "OUT's kind cannot be made from IN"},
        {{"convert", strClean, strOut + ".ent"}, 0, "0 OUT was written"},
        {{"replace", (dir / "missing.bsp").string(), strClean, "-o", strOut + ".bsp"}, 2, "2 MAP.bsp cannot be loaded"},
        {{"replace", strBsp, strClean, "-o", strOut + ".bsp"}, 0, "0 OUT.bsp was written"},
        {{"replace", strBsp, strDoor, "-o", strOut + "2.bsp", "--strict"},
         1,
         "1 with --strict: the brush entities do not match the models; nothing written"},
        {{"info", strClean}, 2, "2 MAP.bsp is not a compiled map"},
        {{"info", strBsp}, 0, "0 the lumps were listed"},
    };
    for (const CCase& c : aCases)
    {
        // The first two arguments are read without a check, so every row needs at least two. The
        // last one is added only when it is a further argument.
        SCOPED_TRACE(c.m_aArgs[0] + " " + c.m_aArgs[1] + " " + (c.m_aArgs.size() > 2 ? c.m_aArgs.back() : ""));
        EXPECT_EQ(RunTavikEnt(c.m_aArgs, dir).m_nExit, c.m_nExit);
        const std::string strHelp = HelpWords(c.m_aArgs[0], dir);
        // The line break after the heading has become one space. Searching from here on keeps a
        // like phrase in the description above from counting.
        const std::size_t nStatus = strHelp.find("Exit status: ");
        ASSERT_NE(nStatus, std::string::npos);
        EXPECT_NE(strHelp.find(c.m_pszHelp, nStatus), std::string::npos) << strHelp.substr(nStatus);
    }
}

TEST(Cli, EveryRunLeavesTheTemporaryFolderAsItFoundIt)
{
    CTempDir dir;
    const fs::path pathTmp = dir / "tmp";
    fs::create_directory(pathTmp);
    // A commented-out world is copied without its markers, too much of it
    // to stay in memory: it goes through the hull file.
    std::string strMap = "//TK comment {\n//TK comment \"classname\" \"worldspawn\"\n";
    // The loop adds brushes until the text reaches 8 << 20 = 8388608 bytes. The running number
    // makes each brush different, so one that was lost, doubled or moved shows in the final
    // comparison.
    for (int i = 0; strMap.size() < (8u << 20); ++i)
        strMap += "//TK comment {\n//TK comment ( " + std::to_string(i) +
                  " 0 0 ) ( 1 0 0 ) ( 0 1 0 ) rock 0 0 0 1 1\n"
                  "//TK comment }\n";
    // The first marker closes the world; the light after it is an ordinary entity and shows that
    // reading goes on behind the large block.
    strMap += "//TK comment }\n{\n\"classname\" \"light\"\n}\n";
    WriteFileBytes(dir / "big.map", strMap);
    WriteFileBytes(dir / "small.map", kSmallMap);
    fs::copy_file(FixturePath("q1_cube.bsp"), dir / "cube.bsp");
    const std::string strOut = (dir / "out.map").string();
    // The missing file comes last and aims at the same output as the first run. The large result
    // must therefore survive a failed conversion, as it is read only at the end. The replace run
    // has a door without a model, which is no error without --strict.
    const std::vector<std::vector<std::string>> aRuns = {
        {"convert", (dir / "big.map").string(), strOut},
        {"convert", (dir / "small.map").string(), (dir / "out.ent").string()},
        {"list", (dir / "big.map").string()},
        {"replace", (dir / "cube.bsp").string(), (dir / "small.map").string(), "-o", (dir / "out.bsp").string()},
        {"convert", (dir / "missing.map").string(), strOut},
    };
    ::setenv("TMPDIR", pathTmp.c_str(), 1);
    // The programs inherit TMPDIR from this process. The results are collected first and checked
    // after the variable is removed, so the setting covers these runs and nothing else.
    std::vector<CCliResult> aResults;
    for (const auto& aArgs : aRuns)
        aResults.push_back(RunTavikEnt(aArgs, dir));
    ::unsetenv("TMPDIR");
    for (std::size_t i = 0; i < aRuns.size(); ++i)
    {
        SCOPED_TRACE(aRuns[i][0] + " " + aRuns[i][1]);
        // With five runs, indexes 0 to 3 must end in 0 and index 4, the missing file, in 2.
        EXPECT_EQ(aResults[i].m_nExit, i + 1 < aRuns.size() ? 0 : 2) << aResults[i].m_strErr;
    }
    // This is checked after all the runs, so a file left by any one of them shows, the failed one
    // included.
    EXPECT_TRUE(fs::is_empty(pathTmp));
    // The world came back whole from the file, after the program's header.
    const std::string strWritten = ReadFileBytes(strOut);
    // The written text must end in the input byte for byte and be longer than it, since the header
    // stands in front. A single truth value is tested so that a failure does not print megabytes.
    EXPECT_TRUE(strWritten.size() > strMap.size() && strWritten.ends_with(strMap));
}
