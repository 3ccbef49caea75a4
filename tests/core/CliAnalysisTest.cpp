// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent's list --where and --fields, check and graph, run as a program.

#include "CoreTestSupport.h"
#include "GoalChain.h"
#include "graph/GraphSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Six blocks, numbered from 0: the last is empty but still takes number 5, so an entity appended
// to this text becomes number 6. The expected output below quotes entity numbers and text
// positions, such as 17 for the first info_tfgoal's classname, so adding or removing a line here
// shifts them.
const std::string kMap = "{\n\"classname\" \"worldspawn\"\n}\n"
                         "{\n\"classname\" \"trigger_once\"\n\"target\" \"door\"\n}\n"
                         "{\n\"classname\" \"func_door\"\n\"targetname\" \"door\"\n\"speed\" \"300\"\n{\n( 1 )\n}\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n\"netname\" \"blue flag\"\n"
                         "\"activate_goal_no\" \"2\"\n}\n"
                         "{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"2\"\n\"targetname\" \"quiet\"\n}\n"
                         "{\n}\n";

// Comparing all of standard error, with its final newline, also fails on a second line such as a
// usage text. Exit code 2 marks a command that could not be carried out, unlike the 1 that check
// returns for errors found in a map.
void ExpectOneLineError(const CCliResult& result, const std::string& strExpected, const std::string& strWhere)
{
    // The expectations sit in this helper, so a failure would point here; the trace says which
    // call it came from.
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(result.m_nExit, 2);
    EXPECT_EQ(result.m_strOut, "");
    EXPECT_EQ(result.m_strErr, "tavik-ent: " + strExpected + "\n");
}
} // namespace

TEST(CliAnalysis, ListWhereAndFields)
{
    CTempDir dir;
    const std::string strPath = (dir / "small.map").string();
    WriteFileBytes(strPath, kMap);
    // Each row gives the options after the file name and the exact tab-separated lines. func_door
    // is the one entity with a brush block and shows B--. The last column follows the map type:
    // info_tfgoal reads "4 unknown" by default and "1 TeamFortress" with --map-type 1.
    struct
    {
        std::vector<std::string> m_aArgs;
        std::vector<std::string> m_aLines;
    } const aCases[] = {
        {{"--where", "tfgoal"}, {"3\tinfo_tfgoal\tblue flag\t---\t4 unknown", "4\tinfo_tfgoal\t\t---\t4 unknown"}},
        {{"--where", "targetname? | target?", "--map-type", "1"},
         {"1\ttrigger_once\t\t---\t0 Quake", "2\tfunc_door\t\tB--\t0 Quake", "4\tinfo_tfgoal\t\t---\t1 TeamFortress"}},
        {{"--where", "netname=\"blue flag\"", "--fields"},
         {"3\tinfo_tfgoal\tblue flag\t---\t4 unknown", "\tclassname\tinfo_tfgoal", "\tgoal_no\t1",
          "\tnetname\tblue flag", "\tactivate_goal_no\t2"}},
        // The deleted empty block is listed without a query, never with one.
        {{"--where", "!light"},
         {"0\tworldspawn\t\t---\t0 Quake", "1\ttrigger_once\t\t---\t0 Quake", "2\tfunc_door\t\tB--\t0 Quake",
          "3\tinfo_tfgoal\tblue flag\t---\t4 unknown", "4\tinfo_tfgoal\t\t---\t4 unknown"}},
        {{"--where", "nothing_here"}, {}},
    };
    for (const auto& c : aCases)
    {
        std::vector<std::string> aArgs = {"list", strPath};
        aArgs.insert(aArgs.end(), c.m_aArgs.begin(), c.m_aArgs.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        // Each row begins with --where, so element 1 is the query. A new row must keep that order.
        SCOPED_TRACE(c.m_aArgs[1]);
        // A query that matches nothing is no failure: the last row expects no lines and still exit
        // code 0.
        EXPECT_EQ(result.m_nExit, 0);
        EXPECT_EQ(result.m_strErr, "");
        EXPECT_EQ(SplitLines(result.m_strOut), c.m_aLines);
    }
    const CCliResult all = RunTavikEnt({"list", strPath, "--fields"}, dir);
    // Without a query the empty block gets its line too, hence six. The fields are 1 + 2 + 3 + 4 +
    // 3 = 13 over the first five entities, which makes 19 lines.
    EXPECT_EQ(std::count(all.m_strOut.begin(), all.m_strOut.end(), '\n'), 6 + 13) << "six entities, thirteen fields";

    // Columns count from 1: in "a |" the bar is the third character.
    ExpectOneLineError(RunTavikEnt({"list", strPath, "--where", "a |"}, dir),
                       "--where: column 3: '|' needs a term after it", "bad query");
    ExpectOneLineError(RunTavikEnt({"list", strPath, "--where"}, dir), "option '--where' needs a value", "no query");
    // The query is refused before the file is read.
    ExpectOneLineError(RunTavikEnt({"list", (dir / "none.map").string(), "--where", "\"x"}, dir),
                       "--where: column 1: the quote opened here is not closed", "bad query, no file");
}

TEST(CliAnalysis, CheckPrintsFindingsAndExitsOneOnAnError)
{
    CTempDir dir;
    WriteFileBytes(dir / "clean.map", kMap);
    WriteFileBytes(dir / "broken.ent", kMap + "{\n\"classname\" \"info_tfgoal\"\n\"else_goal\" \"9\"\n}\n");
    // The leading @ stands for the temporary directory, whose path is known only when the test
    // runs.
    struct
    {
        const char* m_pszFile;
        std::vector<std::string> m_aExtra;
        int m_nExit;
        std::vector<std::string> m_aLines;
    } const aCases[] = {
        {"clean.map",
         {"--map-type", "1"},
         0,
         {"@clean.map:17:1: warning: classname: the map has TeamFortress entities but no "
          "info_tfdetect to hold its map-wide settings [entity 3, info_tfgoal]",
          "@clean.map:25:1: note: targetname: nothing points at \"quiet\" [entity 4, info_tfgoal]"}},
        {"broken.ent",
         {"--map-type", "1"},
         1,
         {"@broken.ent:17:1: warning: classname: the map has TeamFortress entities but no "
          "info_tfdetect to hold its map-wide settings [entity 3, info_tfgoal]",
          "@broken.ent:25:1: note: targetname: nothing points at \"quiet\" [entity 4, info_tfgoal]",
          "@broken.ent:31:1: error: else_goal: no goal has goal_no 9 [entity 6, info_tfgoal]"}},
        // Under Quake the TeamFortress classnames are unknown.
        {"clean.map",
         {},
         0,
         {"@clean.map:17:1: warning: classname: \"info_tfgoal\" is not a known Quake classname [entity 3, info_tfgoal]",
          "@clean.map:17:1: warning: classname: the map has TeamFortress entities but no "
          "info_tfdetect to hold its map-wide settings [entity 3, info_tfgoal]",
          "@clean.map:23:1: warning: classname: \"info_tfgoal\" is not a known Quake classname [entity 4, info_tfgoal]",
          "@clean.map:25:1: note: targetname: nothing points at \"quiet\" [entity 4, info_tfgoal]"}},
    };
    for (const auto& c : aCases)
    {
        const std::string strPath = (dir / c.m_pszFile).string();
        std::vector<std::string> aArgs = {"check", strPath};
        aArgs.insert(aArgs.end(), c.m_aExtra.begin(), c.m_aExtra.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        std::vector<std::string> aExpected;
        // Drops the @ and puts the directory and a slash in its place, giving the full path that
        // was passed to the program.
        for (const std::string& str : c.m_aLines)
            aExpected.push_back(dir.Path().string() + "/" + str.substr(1));
        SCOPED_TRACE(c.m_pszFile);
        // Warnings and notes alone leave the exit code at 0, as both clean.map rows show; the
        // single error in broken.ent raises it to 1.
        EXPECT_EQ(result.m_nExit, c.m_nExit);
        EXPECT_EQ(SplitLines(result.m_strOut), aExpected);
        // The summary alone goes to standard error.
        EXPECT_EQ(SplitLines(result.m_strErr).size(), 1u) << result.m_strErr;
    }
    // A real map with its real broken links.
    const CCliResult real = RunTavikEnt({"check", FixturePath("tf/3on3fort1.ent").string(), "--map-type", "1"}, dir);
    // Exit code 1 means that at least one of the two findings is an error.
    EXPECT_EQ(real.m_nExit, 1);
    EXPECT_EQ(SplitLines(real.m_strOut).size(), 2u) << real.m_strOut;

    ExpectOneLineError(RunTavikEnt({"check"}, dir), "check needs a file", "no file");
    ExpectOneLineError(RunTavikEnt({"check", (dir / "clean.map").string(), "--map-type", "7"}, dir),
                       "--map-type takes quake, teamfortress, quake2 or teamfortress2 (or 0 to 3), not '7'",
                       "bad map type");
    const CCliResult missing = RunTavikEnt({"check", (dir / "missing.map").string()}, dir);
    // A file that cannot be read gives 2, so a script can tell it from a map that was read and has
    // errors, which gives 1.
    EXPECT_EQ(missing.m_nExit, 2);
    EXPECT_EQ(missing.m_strOut, "");
    // The file's failure, then the summary.
    EXPECT_EQ(SplitLines(missing.m_strErr).size(), 2u) << missing.m_strErr;
}

TEST(CliAnalysis, GraphWritesEachFormat)
{
    CTempDir dir;
    const std::string strIn = FixturePath("tf/1house5b.ent").string();
    // No --format is passed, so the extension of the output name alone selects the format. Only
    // the opening bytes are compared. In the PNG entry the hex escape ends before the P, which is
    // no hex digit.
    struct
    {
        const char* m_pszOut;
        std::string m_strStart;
    } const aCases[] = {
        {"g.svg", "<?xml"},
        {"g.dot", "digraph goals {"},
        {"g.png", "\x89PNG"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszOut);
        const CCliResult result = RunTavikEnt({"graph", strIn, "-o", (dir / c.m_pszOut).string()}, dir);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
        EXPECT_EQ(result.m_strOut, "");
        const std::string strOut = ReadFileBytes(dir / c.m_pszOut);
        EXPECT_TRUE(strOut.starts_with(c.m_strStart)) << strOut.substr(0, 40);
    }
    // The capture goal takes and requires items of group 30, which holds both flags.
    const std::string strDot = ReadFileBytes(dir / "g.dot");
    // The \n in these labels is a real line break inside the quoted DOT string, not a backslash
    // and an n, so the search text has to contain one as well.
    for (const char* psz :
         {"label=\"301\ncapturespot\"", "label=\"item group 30\"", "label=\" takes \"", "label=\" requires \"",
          "label=\"201\nteam2flag\"", "label=\"101\nteam1flag\"", "shape=folder", "shape=ellipse"})
        EXPECT_NE(strDot.find(psz), std::string::npos) << psz << "\n" << strDot;
    // Each directed edge is written with "->", so counting '>' counts edges. This holds only while
    // no label in this graph contains that character.
    EXPECT_EQ(std::count(strDot.begin(), strDot.end(), '>'), 4) << "four edges: two references, two members";

    // Must exist before the failing run below, which names it as output; its contents then show
    // whether that run touched it.
    WriteFileBytes(dir / "old.svg", "old");
    ExpectOneLineError(RunTavikEnt({"graph", strIn, "-o", (dir / "g.gif").string()}, dir),
                       "graph writes .svg, .dot or .png files, not " + (dir / "g.gif").string(), "gif");
    ExpectOneLineError(RunTavikEnt({"graph", strIn}, dir), "graph needs FILE -o OUT.svg|.dot|.png", "no output");
    const CCliResult missing =
        RunTavikEnt({"graph", (dir / "none.ent").string(), "-o", (dir / "old.svg").string()}, dir);
    EXPECT_EQ(missing.m_nExit, 2);
    // A missing input must not cost the user an earlier picture: the output is neither emptied nor
    // removed when the graph cannot be made.
    EXPECT_EQ(ReadFileBytes(dir / "old.svg"), "old");
    EXPECT_FALSE(fs::exists(dir / "g.gif"));
}

// 20 000 goals each activating the next: far more than a layout does in a
// second, so the part nearest a goal is drawn and standard error says so.
TEST(CliAnalysis, GraphOfALongChainIsDrawnInPartAroundAGoal)
{
    CTempDir dir;
    const std::string strIn = (dir / "chain.ent").string();
    WriteFileBytes(strIn, GoalChainText(20000));
    // The left-out node lies at the far end from the centre. The labels are searched from their
    // opening quote, so looking for goal 1 does not match goal 15001.
    struct
    {
        std::vector<std::string> m_aExtra;
        const char* m_pszCentre; // in the note
        const char* m_pszDrawn; // a node of the part
        const char* m_pszLeftOut; // a node far from it
    } const aCases[] = {
        {{}, "nearest entity 1 (goal 1, step 1).", "label=\"2\nstep 2\"", "label=\"20000\nstep 20000\""},
        {{"--around", "15000"},
         "nearest entity 15000 (goal 15000, step 15000).",
         "label=\"15001\nstep 15001\"",
         "label=\"1\nstep 1\""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszCentre);
        std::vector<std::string> aArgs = {"graph", strIn, "-o", (dir / "g.dot").string()};
        aArgs.insert(aArgs.end(), c.m_aExtra.begin(), c.m_aExtra.end());
        const CCliResult result = RunTavikEnt(aArgs, dir);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strErr;
        EXPECT_EQ(result.m_strOut, "");
        // A chain has one edge fewer than it has nodes, hence 19999. The text is compared only up
        // to the point where the size of the drawn part follows, so that size is not fixed here.
        EXPECT_TRUE(result.m_strErr.starts_with("tavik-ent: The goal graph has 20000 nodes and 19999 edges, more "
                                                "than can be laid out at once (2500): drawn are the "))
            << result.m_strErr;
        EXPECT_NE(result.m_strErr.find(c.m_pszCentre), std::string::npos) << result.m_strErr;
        const std::string strDot = ReadFileBytes(dir / "g.dot");
        EXPECT_NE(strDot.find(c.m_pszDrawn), std::string::npos);
        EXPECT_EQ(strDot.find(c.m_pszLeftOut), std::string::npos);
        // Within the limit, and the chain's ends in the part say what they leave out.
        std::size_t nEdges = 0;
        // The search goes on two characters further, past the arrow just found, so each "->" is
        // counted once.
        for (std::size_t n = strDot.find("->"); n != std::string::npos; n = strDot.find("->", n + 2))
            ++nEdges;
        // The lower bound shows that a sizeable part is drawn and not just the centre's
        // neighbours. A stretch of n nodes has n - 1 edges, so the edges are slightly under half
        // of its elements, which is why the upper bound is half of kMaxElements.
        EXPECT_GT(nEdges, 1000u);
        EXPECT_LE(nEdges, CGraphSummary::kMaxElements / 2);
        // Where the part is cut, the chain continues with one link, so the node there reports one
        // left out.
        EXPECT_NE(strDot.find("+1 not drawn"), std::string::npos);
    }
    // Standard output holds the picture only.
    const CCliResult piped = RunTavikEnt({"graph", strIn, "-o", "-", "--format", "svg"}, dir);
    EXPECT_EQ(piped.m_nExit, 0);
    EXPECT_TRUE(piped.m_strOut.starts_with("<?xml")) << piped.m_strOut.substr(0, 40);
    EXPECT_NE(piped.m_strErr.find("drawn are the "), std::string::npos);

    // Entity 0 exists in the map but is no goal, so it gets a different message from -3, which is
    // refused as not being an entity number at all.
    ExpectOneLineError(RunTavikEnt({"graph", strIn, "-o", (dir / "h.dot").string(), "--around", "0"}, dir),
                       "entity 0 is not in the goal graph", "worldspawn");
    ExpectOneLineError(RunTavikEnt({"graph", strIn, "-o", (dir / "h.dot").string(), "--around", "-3"}, dir),
                       "--around needs an entity number, not '-3'", "negative");
    // Neither refused run may leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "h.dot"));
}
