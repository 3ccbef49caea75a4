// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent as scripts and CI use it: exit statuses, option forms,
// standard input and output, JSON, escaped columns and diagnostics that
// point at the field's line and column.

#include "CoreTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// A value holding a tab, a line feed, a carriage return and a backslash;
// the fields are indented so that columns are not all 1.
const std::string kOddMap = "{\n"
                            "\"classname\" \"worldspawn\"\n"
                            "}\n"
                            "{\n"
                            "  \"classname\" \"trigger_once\"\n"
                            "  \"message\" \"one\ttwo\nthree\r\\four\"\n"
                            "    \"target\" \"nowhere\"\n"
                            "}\n";

// The JSON's strings are the file's bytes taken as Latin-1.
std::string Latin1(const std::string& strUtf8)
{
    // A byte below 0x80 stands for itself. Any other is taken as the lead of a two-byte UTF-8
    // pair, whose low two bits and the six low bits of the next byte make one byte: C3 A9 gives (3
    // << 6) | 0x29 = 0xE9. The input must hold no code point above U+00FF, since longer sequences
    // are not handled.
    std::string str;
    for (std::size_t i = 0; i < strUtf8.size(); ++i)
    {
        // The cast to unsigned keeps bytes from 0x80 up out of the negative range where char is
        // signed; otherwise they would pass the test below as ASCII.
        const auto n = static_cast<unsigned char>(strUtf8[i]);
        if (n < 0x80)
            str += static_cast<char>(n);
        else
            str += static_cast<char>(((n & 0x03) << 6) | (static_cast<unsigned char>(strUtf8[++i]) & 0x3F));
    }
    return str;
}
} // namespace

// The same odd.map ends "check" with 1 and "list" with 0: a finding is a result of checking, while
// a listing passes no judgement. Status 2 covers wrong options and files that cannot be read.
TEST(CliScripting, EachExitStatus)
{
    CTempDir dir;
    WriteFileBytes(dir / "odd.map", kOddMap);
    WriteFileBytes(dir / "clean.map", "{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strOdd = (dir / "odd.map").string();
    const std::string strClean = (dir / "clean.map").string();
    // Each row pairs the arguments after the program's name with the status they must end in. A
    // row needs at least one argument, because the trace text reads the first and the last.
    struct
    {
        std::vector<std::string> m_aArgs;
        int m_nExit;
    } const aCases[] = {
        {{"check", strClean}, 0},
        {{"check", strOdd}, 1}, // the target names nothing
        {{"check", strOdd, "--feilds"}, 2},
        {{"check", (dir / "none.map").string()}, 2},
        {{"list", strOdd}, 0},
        {{"list", strOdd, "--map-type", "doom"}, 2},
        {{"--version"}, 0},
        {{"--help"}, 0},
        {{"--frobnicate"}, 2},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_aArgs[0] + " " + c.m_aArgs.back());
        const CCliResult result = RunTavikEnt(c.m_aArgs, dir);
        EXPECT_EQ(result.m_nExit, c.m_nExit) << result.m_strErr;
        // Trouble is told on standard error only.
        if (c.m_nExit == 2)
        {
            // Status 2 must leave standard output empty, so that a script reading a pipe never
            // takes part of a message for data. Status 1 is not held to this, as its findings are
            // the output.
            EXPECT_EQ(result.m_strOut, "");
            EXPECT_TRUE(result.m_strErr.starts_with("tavik-ent: ")) << result.m_strErr;
        }
    }
}

// Messages are compared whole, so a change of wording in the option parser has to be made here as
// well.
TEST(CliScripting, OptionForms)
{
    CTempDir dir;
    WriteFileBytes(dir / "odd.map", kOddMap);
    const std::string strOdd = (dir / "odd.map").string();
    const CCliResult unknown = RunTavikEnt({"list", strOdd, "--feilds"}, dir);
    EXPECT_EQ(unknown.m_strErr, "tavik-ent: unknown option '--feilds'\n");
    // The value after '=' is judged like one given as the next argument: "x" names no map type, so
    // the run is refused.
    EXPECT_EQ(RunTavikEnt({"list", strOdd, "--map-type=x"}, dir).m_nExit, 2);
    EXPECT_EQ(RunTavikEnt({"list", strOdd, "--fields=1"}, dir).m_strErr,
              "tavik-ent: option '--fields' takes no value\n");

    // "--map-type=NAME", "--map-type NAME" and the number all mean the same.
    const std::string strByNumber = RunTavikEnt({"list", strOdd, "--map-type", "2"}, dir).m_strOut;
    EXPECT_NE(strByNumber.find("4 unknown"), std::string::npos) << "Quake names are unknown under Quake II";
    EXPECT_EQ(RunTavikEnt({"list", strOdd, "--map-type=quake2"}, dir).m_strOut, strByNumber);
    EXPECT_EQ(RunTavikEnt({"list", "--map-type", "quake2", strOdd}, dir).m_strOut, strByNumber);
    // Only acceptance is tested for the four names; what a map type does to the listing is
    // compared for type 2 alone.
    for (const char* pszName : {"quake", "teamfortress", "quake2", "teamfortress2"})
        EXPECT_EQ(RunTavikEnt({"list", strOdd, "--map-type", pszName}, dir).m_nExit, 0) << pszName;

    // After "--" a name that starts with '-' is a file.
    WriteFileBytes(dir / "-odd.map", kOddMap);
    // The listing by full path is the reference for the run after "--". Both files hold the same
    // bytes, and with a single file its name is not printed, so the outputs must be equal.
    const CCliResult plain = RunTavikEnt({"list", strOdd}, dir);
    // Only a bare name can start with '-', as a full path starts with the root. The process
    // therefore moves into the folder for two runs. The working directory belongs to the whole
    // process, so it is put back before anything is checked and before the temporary folder goes
    // away.
    const fs::path pathWas = fs::current_path();
    fs::current_path(dir.Path());
    const CCliResult here = RunTavikEnt({"list", "--", "-odd.map"}, dir);
    // The same name without "--" is read as an option, although a file of that name exists in the
    // working directory.
    const CCliResult refused = RunTavikEnt({"list", "-odd.map"}, dir);
    fs::current_path(pathWas);
    EXPECT_EQ(here.m_nExit, 0) << here.m_strErr;
    EXPECT_EQ(here.m_strOut, plain.m_strOut);
    EXPECT_EQ(refused.m_strErr, "tavik-ent: unknown option '-odd.map'\n");
}

TEST(CliScripting, StandardInputAndOutput)
{
    CTempDir dir;
    const std::string strFile = (dir / "odd.map").string();
    WriteFileBytes(strFile, kOddMap);
    // An entity file unless told.
    const CCliResult fromFile = RunTavikEnt({"list", (dir / "odd.map").string(), "--fields"}, dir);
    // The same bytes under the other extension give the reference for a listing from "-", where
    // there is no file name to tell the kind.
    WriteFileBytes(dir / "odd.ent", kOddMap);
    const CCliResult asEnt = RunTavikEnt({"list", (dir / "odd.ent").string(), "--fields"}, dir);
    EXPECT_EQ(RunTavikEnt({"list", "-", "--fields"}, dir, kOddMap).m_strOut, asEnt.m_strOut);
    EXPECT_EQ(RunTavikEnt({"list", "-", "--fields", "--kind", "map"}, dir, kOddMap).m_strOut, fromFile.m_strOut);
    EXPECT_EQ(RunTavikEnt({"list", "-", "--kind", "txt"}, dir, kOddMap).m_nExit, 2);

    // A compiled map on standard input.
    const std::string strBsp = ReadFileBytes(FixturePath("q1_cube.bsp"));
    EXPECT_EQ(RunTavikEnt({"list", "-", "--kind=bsp"}, dir, strBsp).m_strOut,
              RunTavikEnt({"list", FixturePath("q1_cube.bsp").string()}, dir).m_strOut);

    // convert - - writes what convert to a file writes.
    const std::string strOut = (dir / "out.ent").string();
    // These runs are asserted rather than expected because the files they write are read back
    // below as references.
    ASSERT_EQ(RunTavikEnt({"convert", strFile, strOut}, dir).m_nExit, 0);
    // With --kind map the piped result is held to the .map file. The later run that names its
    // input and gives no --kind is held to the .ent file, so "-" as output means an entity file
    // unless told otherwise.
    const CCliResult piped = RunTavikEnt({"convert", "-", "-", "--kind", "map"}, dir, kOddMap);
    const CCliResult mapToMap = RunTavikEnt({"convert", strFile, (dir / "out.map").string()}, dir);
    ASSERT_EQ(piped.m_nExit, 0) << piped.m_strErr;
    ASSERT_EQ(mapToMap.m_nExit, 0);
    EXPECT_EQ(piped.m_strOut, ReadFileBytes(dir / "out.map"));
    EXPECT_EQ(RunTavikEnt({"convert", strFile, "-"}, dir).m_strOut, ReadFileBytes(strOut));

    // The graph to standard output.
    const CCliResult graph =
        RunTavikEnt({"graph", FixturePath("tf/1house5b.ent").string(), "-o", "-", "--format", "dot"}, dir);
    // The output "-" has no extension to choose a format by, which is why the run names it with
    // --format. On failure only the first 40 characters are shown, since a graph can be long.
    EXPECT_EQ(graph.m_nExit, 0) << graph.m_strErr;
    EXPECT_TRUE(graph.m_strOut.starts_with("digraph goals {")) << graph.m_strOut.substr(0, 40);
}

// Rows and columns are split at line feeds and tabs, so a value may hold neither as it stands. The
// backslash is doubled too: otherwise a value with a real tab and one with a backslash followed by
// "t" would print alike.
TEST(CliScripting, TsvEscapesWhatWouldMakeFalseRowsOrColumns)
{
    CTempDir dir;
    WriteFileBytes(dir / "odd.map", kOddMap);
    const CCliResult result = RunTavikEnt({"list", (dir / "odd.map").string(), "--fields"}, dir);
    EXPECT_EQ(result.m_nExit, 0);
    // An entity's row has five columns: index, classname, netname, flags and game. A field's row
    // starts with an empty column, so a reader can tell the two apart by the first character.
    EXPECT_EQ(SplitLines(result.m_strOut),
              (std::vector<std::string>{"0\tworldspawn\t\t---\t0 Quake", "\tclassname\tworldspawn",
                                        "1\ttrigger_once\t\t---\t0 Quake", "\tclassname\ttrigger_once",
                                        "\tmessage\tone\\ttwo\\nthree\\r\\\\four", "\ttarget\tnowhere"}));
    // Several files: each line starts with its file's name.
    WriteFileBytes(dir / "b.map", "{\n\"classname\" \"light\"\n}\n");
    // The name column appears only when more than one file is given; the single-file listing above
    // has none. The index starts again at 0 for each file.
    const CCliResult both = RunTavikEnt({"list", (dir / "odd.map").string(), (dir / "b.map").string()}, dir);
    EXPECT_EQ(SplitLines(both.m_strOut),
              (std::vector<std::string>{(dir / "odd.map").string() + "\t0\tworldspawn\t\t---\t0 Quake",
                                        (dir / "odd.map").string() + "\t1\ttrigger_once\t\t---\t0 Quake",
                                        (dir / "b.map").string() + "\t0\tlight\t\t---\t0 Quake"}));
    // A file refused ends the run: the files listed before it stay listed, nothing of its own is.
    WriteFileBytes(dir / "notes.map", "{}\n{ }\nnotes, no map\n");
    for (const char* pszRefused : {"missing.map", "notes.map"})
    {
        // The refused file stands between two good ones. The row of b.map must be there and no row
        // of odd.map, which shows that the run stops at the refusal instead of skipping the file.
        const CCliResult refused = RunTavikEnt(
            {"list", (dir / "b.map").string(), (dir / pszRefused).string(), (dir / "odd.map").string()}, dir);
        EXPECT_EQ(refused.m_nExit, 2) << pszRefused;
        EXPECT_EQ(SplitLines(refused.m_strOut),
                  (std::vector<std::string>{(dir / "b.map").string() + "\t0\tlight\t\t---\t0 Quake"}))
            << pszRefused;
        EXPECT_NE(refused.m_strErr.find(pszRefused), std::string::npos) << refused.m_strErr;
    }
}

// Two properties are held for every row, refused runs included: the output parses as one document,
// and dumping that document gives the same bytes again.
TEST(CliScripting, JsonWrittenAsItIsMadeIsLaidOutAsTheWholeDocument)
{
    // Listings and reports are written a part at a time: each must read
    // back as one document, laid out byte for byte as that document dumps.
    CTempDir dir;
    WriteFileBytes(dir / "odd.map", kOddMap);
    WriteFileBytes(dir / "empty.ent", "");
    WriteFileBytes(dir / "notes.map", "{}\n{ }\nnotes, no map\n");
    const std::string strOdd = (dir / "odd.map").string();
    const std::string strEmpty = (dir / "empty.ent").string();
    const std::string strNotes = (dir / "notes.map").string();
    const std::string strReal = FixturePath("tf/3on3fort1.ent").string();
    const std::string strMissing = (dir / "missing.map").string();
    // The two commands treat a bad file differently. "list" stops at it, so odd.map, notes.map and
    // a real file leave one entry. "check" goes on: a missing file followed by odd.map still gives
    // one entry, and a missing file alone gives a document with none. Status 2 outranks the
    // findings' status 1. A query that matches nothing still leaves an entry for each file.
    const struct
    {
        std::vector<std::string> m_aArgs;
        std::size_t m_nFiles; // in the document
        int m_nExit;
    } aCases[] = {
        {{"list", "--json", strOdd}, 1, 0},
        {{"list", "--json", "--fields", strOdd, strReal}, 2, 0},
        {{"list", "--json", strEmpty}, 1, 0},
        {{"list", "--json", "--where", "nothing=here", strOdd, strReal}, 2, 0},
        // A file refused ends the document after the files before it.
        {{"list", "--json", strOdd, strNotes, strReal}, 1, 2},
        {{"list", "--json", strReal, strMissing}, 1, 2},
        {{"check", "--json", strOdd}, 1, 1},
        {{"check", "--json", "--map-type", "1", strReal, strEmpty, strOdd}, 3, 1},
        {{"check", "--json", strMissing, strOdd}, 1, 2},
        {{"check", "--json", strMissing}, 0, 2},
    };
    for (const auto& c : aCases)
    {
        std::string strWhere;
        for (const std::string& str : c.m_aArgs)
            strWhere += str + " ";
        const CCliResult result = RunTavikEnt(c.m_aArgs, dir);
        EXPECT_EQ(result.m_nExit, c.m_nExit) << strWhere;
        // The ordered type keeps keys as they were written; the plain one sorts them, and the dump
        // could then differ from the output. The last argument turns parse exceptions off, so bad
        // text comes back as a discarded value that the assertion can report with its arguments.
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(result.m_strOut, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << strWhere << result.m_strOut;
        // dump(2) indents by two spaces and ends without a line feed, so one is added to match
        // what the program prints.
        EXPECT_EQ(json.dump(2) + "\n", result.m_strOut) << strWhere;
        EXPECT_EQ(json["files"].size(), c.m_nFiles) << strWhere;
    }
    // A first file refused leaves no document at all, as before any was begun.
    EXPECT_EQ(RunTavikEnt({"list", "--json", strNotes, strOdd}, dir).m_strOut, "");
}

TEST(CliScripting, JsonOfEveryCommandThatLists)
{
    CTempDir dir;
    WriteFileBytes(dir / "odd.map", kOddMap);
    const std::string strReal = FixturePath("tf/3on3fort1.ent").string();

    const nlohmann::json list =
        nlohmann::json::parse(RunTavikEnt({"list", (dir / "odd.map").string(), "--fields", "--json"}, dir).m_strOut);
    // The sizes are asserted before indexing, because reading past the end of a const array is
    // undefined in this JSON library.
    ASSERT_EQ(list["files"].size(), 1u);
    const nlohmann::json& entity = list["files"][0]["entities"][1];
    EXPECT_EQ(entity["index"], 1);
    EXPECT_EQ(entity["classname"], "trigger_once");
    EXPECT_EQ(entity["brushes"], false);
    EXPECT_EQ(entity["game_name"], "Quake");
    ASSERT_EQ(entity["fields"].size(), 3u);
    // Fields keep the file's order: classname is 0, message 1 and target 2. The parser has undone
    // JSON's own escapes, so the value compares equal to the raw characters and not to the escaped
    // form of the tab-separated listing.
    EXPECT_EQ(entity["fields"][1]["key"], "message");
    EXPECT_EQ(entity["fields"][1]["value"], "one\ttwo\nthree\r\\four");
    // Without --fields no fields.
    const nlohmann::json bare = nlohmann::json::parse(RunTavikEnt({"list", strReal, "--json"}, dir).m_strOut);
    EXPECT_FALSE(bare["files"][0]["entities"][0].contains("fields"));

    // The real file's 8-bit netnames come back byte for byte.
    const nlohmann::json real =
        nlohmann::json::parse(RunTavikEnt({"list", strReal, "--fields", "--json"}, dir).m_strOut);
    const std::string strBytes = ReadFileBytes(strReal);
    std::size_t nHigh = 0;
    for (const nlohmann::json& one : real["files"][0]["entities"])
    {
        for (const nlohmann::json& field : one["fields"])
        {
            // The parsed value is UTF-8. Turned back into single bytes and put between quotes, it
            // must be found in the file's raw bytes; a byte decoded wrongly would not be.
            const std::string strValue = Latin1(field["value"].get<std::string>());
            if (std::any_of(strValue.begin(), strValue.end(), [](char c) { return c & 0x80; }))
            {
                ++nHigh;
                EXPECT_NE(strBytes.find("\"" + strValue + "\""), std::string::npos) << strValue;
            }
        }
    }
    // Without this the loop would prove nothing if no value held a byte from 0x80 up.
    EXPECT_GT(nHigh, 0u);

    const CCliResult checked = RunTavikEnt({"check", strReal, "--map-type", "teamfortress", "--json"}, dir);
    EXPECT_EQ(checked.m_nExit, 1);
    // With --json the totals are part of the document, as "errors" is here, and no summary line
    // goes to standard error. The text form does write one there.
    EXPECT_EQ(checked.m_strErr, "");
    const nlohmann::json check = nlohmann::json::parse(checked.m_strOut);
    EXPECT_EQ(check["errors"], 2);
    ASSERT_EQ(check["files"][0]["findings"].size(), 2u);
    const nlohmann::json& finding = check["files"][0]["findings"][0];
    EXPECT_EQ(finding["severity"], "error");
    EXPECT_EQ(finding["entity"], 44);
    EXPECT_EQ(finding["key"], "target");
    EXPECT_EQ(finding["line"], 300);
    EXPECT_EQ(finding["column"], 1);

    // The definitions of a real file: every class, the keys of one with
    // their choices, and a damaged copy's fault with its place.
    const std::string strFgd = FixturePath("definitions/Quake.fgd").string();
    // The JSON and the plain listing must name the same classes in the same order. The counts are
    // asserted first, so that index i is valid in both; each plain row then has to start with the
    // kind, a tab, the name and a tab.
    const nlohmann::json classes = nlohmann::json::parse(RunTavikEnt({"definitions", strFgd, "--json"}, dir).m_strOut);
    const std::vector<std::string> aListed = SplitLines(RunTavikEnt({"definitions", strFgd}, dir).m_strOut);
    ASSERT_EQ(classes["classes"].size(), aListed.size());
    EXPECT_TRUE(classes["faults"].empty());
    for (std::size_t i = 0; i < aListed.size(); ++i)
        EXPECT_TRUE(aListed[i].starts_with(classes["classes"][i]["kind"].get<std::string>() + "\t" +
                                           classes["classes"][i]["name"].get<std::string>() + "\t"))
            << aListed[i];
    const nlohmann::json light =
        nlohmann::json::parse(RunTavikEnt({"definitions", strFgd, "--class", "light", "--json"}, dir).m_strOut);
    EXPECT_EQ(light["class"], "light");
    ASSERT_FALSE(light["keys"].empty());
    EXPECT_EQ(light["keys"][0]["key"], "light");
    EXPECT_EQ(light["keys"][0]["default"], "300");
    // A class with an unclosed string is added after the real definitions. The line feed in front
    // makes it start on a line of its own, whether or not the file ends with one.
    WriteFileBytes(dir / "broken.fgd", ReadFileBytes(strFgd) + "\n@PointClass = broken : \"unfinished\n");
    const CCliResult broken = RunTavikEnt({"definitions", (dir / "broken.fgd").string(), "--json"}, dir);
    EXPECT_EQ(broken.m_nExit, 1);
    const nlohmann::json faults = nlohmann::json::parse(broken.m_strOut);
    ASSERT_EQ(faults["faults"].size(), 1u) << broken.m_strOut;
    EXPECT_EQ(faults["faults"][0]["file"], (dir / "broken.fgd").string());
    // The damage is at the end of the file, so a line number of 1 would mean that the place was
    // not tracked.
    EXPECT_GT(faults["faults"][0]["line"].get<int>(), 1);
    // Not compared for equality: the unfinished class itself may be listed or not. The loop then
    // requires the undamaged classes to come first, in unchanged order.
    ASSERT_GE(faults["classes"].size(), classes["classes"].size());
    for (std::size_t i = 0; i < classes["classes"].size(); ++i)
        EXPECT_EQ(faults["classes"][i]["name"], classes["classes"][i]["name"])
            << "the classes before the fault are kept";

    const nlohmann::json info =
        nlohmann::json::parse(RunTavikEnt({"info", FixturePath("q1_cube.bsp").string(), "--json"}, dir).m_strOut);
    EXPECT_EQ(info["format"], "BSP29");
    ASSERT_FALSE(info["lumps"].empty());
    EXPECT_EQ(info["lumps"][0]["name"], "entities");
    // The fixture carries BSPX lumps as well, and they are listed after the ordinary ones, so the
    // last entry has the flag set.
    EXPECT_EQ(info["lumps"].back()["bspx"], true);
}

TEST(CliScripting, DiagnosticsPointAtTheFieldsLineAndColumn)
{
    CTempDir dir;
    // The real file's two capture goals name targets that do not exist:
    // the "target" fields are on lines 300 and 317.
    const std::string strReal = FixturePath("tf/3on3fort1.ent").string();
    const CCliResult real = RunTavikEnt({"check", strReal, "--map-type", "teamfortress"}, dir);
    EXPECT_EQ(real.m_nExit, 1);
    // A diagnostic has the form path:line:column: severity: key: text, followed by the entity's
    // index and classname in brackets. Lines and columns count from 1, so an unindented field is
    // at column 1.
    EXPECT_EQ(SplitLines(real.m_strOut),
              (std::vector<std::string>{
                  strReal + ":300:1: error: target: no entity has the targetname \"cap1\" [entity 44, info_tfgoal]",
                  strReal + ":317:1: error: target: no entity has the targetname \"cap2\" [entity 45, info_tfgoal]"}));
    EXPECT_EQ(real.m_strErr, "2 errors, 0 warnings, 0 notes in 1 file\n");

    // Indented fields after a value that spans lines (a line feed, then a
    // lone carriage return, which ends a line as well), with LF and with
    // CR LF line ends.
    std::string strCrLf;
    // The line feed inside the message value is widened too, and the lone carriage return stays as
    // it is. CR LF counts as one line end, so both files must report the same place.
    for (char c : kOddMap)
        strCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFileBytes(dir / "odd.map", kOddMap);
    WriteFileBytes(dir / "crlf.map", strCrLf);
    for (const char* pszName : {"odd.map", "crlf.map"})
    {
        const std::string strPath = (dir / pszName).string();
        const CCliResult result = RunTavikEnt({"check", strPath}, dir);
        EXPECT_EQ(SplitLines(result.m_strOut),
                  (std::vector<std::string>{strPath + ":9:5: error: target: no entity has the targetname \"nowhere\" "
                                                      "[entity 1, trigger_once]"}))
            << pszName;
    }

    // A target holding a line end stays one diagnostic line.
    WriteFileBytes(dir / "split.map", "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"trigger_once\"\n"
                                      "\"target\" \"two\nlines\"\n}\n");
    const std::string strSplit = (dir / "split.map").string();
    EXPECT_EQ(SplitLines(RunTavikEnt({"check", strSplit}, dir).m_strOut),
              (std::vector<std::string>{strSplit + ":6:1: error: target: no entity has the targetname \"two\\nlines\" "
                                                   "[entity 1, trigger_once]"}));

    // Several files, one summary; --quiet keeps the errors only (under
    // Quake the TeamFortress classnames are warned about).
    const std::string strClean = FixturePath("tf/1house5b.ent").string();
    // The total of 3 is made of the two capture goals and the one target in odd.map, so the file
    // in the middle must add no error. The number of warnings is left open.
    const CCliResult several = RunTavikEnt({"check", strReal, strClean, (dir / "odd.map").string()}, dir);
    EXPECT_EQ(several.m_nExit, 1);
    const std::vector<std::string> aSummary = SplitLines(several.m_strErr);
    ASSERT_EQ(aSummary.size(), 1u) << several.m_strErr;
    EXPECT_TRUE(aSummary[0].starts_with("3 errors, ")) << aSummary[0];
    EXPECT_TRUE(aSummary[0].ends_with(" in 3 files")) << aSummary[0];
    // --quiet drops the summary as well as the warnings, but the exit status still tells of the
    // errors.
    const CCliResult quiet = RunTavikEnt({"check", strReal, strClean, (dir / "odd.map").string(), "--quiet"}, dir);
    EXPECT_EQ(quiet.m_nExit, 1);
    EXPECT_EQ(quiet.m_strErr, "");
    EXPECT_EQ(SplitLines(quiet.m_strOut).size(), 3u) << quiet.m_strOut;
    for (const std::string& strLine : SplitLines(quiet.m_strOut))
        EXPECT_NE(strLine.find(": error: "), std::string::npos) << strLine;
    // This shows that the run without --quiet had warnings to leave out; otherwise the check for
    // errors only would be empty.
    EXPECT_LT(SplitLines(quiet.m_strOut).size(), SplitLines(several.m_strOut).size());
}

// Both runs use the same input and the same output path. The strict one must come first, because
// the file's absence is what proves that nothing was written.
TEST(CliScripting, StrictReplaceWritesNothingOnAMismatch)
{
    CTempDir dir;
    // The cube's compiled map has no brush model beside the world.
    WriteFileBytes(dir / "door.map",
                   "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_door\"\n{\n( 1 )\n}\n}\n");
    const std::string strBsp = FixturePath("q1_cube.bsp").string();
    const std::string strOut = (dir / "out.bsp").string();
    const CCliResult strict =
        RunTavikEnt({"replace", strBsp, (dir / "door.map").string(), "-o", strOut, "--strict"}, dir);
    EXPECT_EQ(strict.m_nExit, 1);
    EXPECT_FALSE(fs::exists(strOut));
    EXPECT_NE(strict.m_strErr.find("Nothing was written"), std::string::npos) << strict.m_strErr;
    // Without --strict the mismatch is a warning and the map is written.
    const CCliResult loose = RunTavikEnt({"replace", strBsp, (dir / "door.map").string(), "-o", strOut}, dir);
    EXPECT_EQ(loose.m_nExit, 0) << loose.m_strErr;
    EXPECT_TRUE(fs::exists(strOut));
}

#ifdef TAVIK_EXE
namespace
{
// The editor run with no display to be had, as a build machine runs it.
CCliResult RunTavikWithoutDisplay(const std::vector<std::string>& aArgs, const CTempDir& dir)
{
    // The variables are removed for the child alone. QT_QPA_PLATFORM goes too, so a platform set
    // for the tests cannot hide a need for a display. The program's path becomes part of a command
    // line and is therefore quoted.
    return RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ShellQuote(TAVIK_EXE), aArgs, dir);
}
} // namespace

TEST(CliScripting, TheEditorsOwnOptionsNeedNoDisplay)
{
    CTempDir dir;
    const CCliResult help = RunTavikWithoutDisplay({"--help"}, dir);
    EXPECT_EQ(help.m_nExit, 0) << help.m_strErr;
    EXPECT_TRUE(help.m_strOut.starts_with("Usage: tavik [options] [file]\n")) << help.m_strOut;
    // The exit statuses are searched with the line feed before them, so a digit in the middle of a
    // sentence cannot match.
    for (const char* psz : {"--dump", "--screenshot", "--select", "\nExit status:\n  0  ", "\n  1  ", "\n  2  "})
        EXPECT_NE(help.m_strOut.find(psz), std::string::npos) << psz;

    const CCliResult version = RunTavikWithoutDisplay({"--version"}, dir);
    EXPECT_EQ(version.m_nExit, 0);
    EXPECT_EQ(version.m_strOut, std::string("tavik ") + TAVIK_PROJECT_VERSION + "\n");

    const CCliResult unknown = RunTavikWithoutDisplay({"--feilds"}, dir);
    EXPECT_EQ(unknown.m_nExit, 2);
    EXPECT_EQ(unknown.m_strOut, "");
    EXPECT_EQ(unknown.m_strErr, "tavik: unknown option '--feilds'\n");

    // A dump draws on the offscreen platform by itself; --opt=value works.
    const std::string strMap = FixturePath("tf/2v2.ent").string();
    // The value is attached with '=', and the run has to succeed although no display variable is
    // set. Only the start of the header row is compared.
    const CCliResult dump = RunTavikWithoutDisplay({"--dump", "--select=153", strMap}, dir);
    EXPECT_EQ(dump.m_nExit, 0) << dump.m_strErr;
    EXPECT_TRUE(dump.m_strOut.starts_with("text\tID/Goal name\t")) << dump.m_strOut;
    const CCliResult missing = RunTavikWithoutDisplay({"--dump", (dir / "none.ent").string()}, dir);
    // A file that cannot be opened must not leave a header row behind, so the output has to be
    // empty and not merely short.
    EXPECT_EQ(missing.m_nExit, 2);
    EXPECT_EQ(missing.m_strOut, "");
}
#endif
