// SPDX-License-Identifier: GPL-3.0-or-later
// tavik-ent on compiled maps: info, convert from and to .bsp, replace, and
// the error lines of a compiled map that cannot be loaded.

#include "CoreTestSupport.h"

#include "bsp/BspFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace tavik_test;

namespace
{
// Runs the tavik-ent program on compiled maps and judges it by exit status, standard output,
// standard error and the bytes it writes. Expected values are mostly decoded from the raw file by
// the small helpers here rather than through the program's own reader, so a mistake shared by
// reader and writer still shows. Tests work in a temporary folder of their own, and fixtures are
// copied or written elsewhere, not changed in place. The last two tests cover how a map is read:
// how often it is opened, and whether reading part of it gives what reading all of it gives. The
// names below stand in directory order, so an index is also the lump's number.
const char* const kLumpNames[] = {"entities", "planes",       "textures", "vertexes",  "visibility",
                                  "nodes",    "texinfo",      "faces",    "lighting",  "clipnodes",
                                  "leafs",    "marksurfaces", "edges",    "surfedges", "models"};

// Builds the number from four bytes, lowest first, so the result does not depend on the byte order
// of the machine. The step through unsigned char matters: a plain char of 0x80 or more may be
// negative, and its sign bits would fill the upper bytes. A read past the end throws from at()
// instead of giving a wrong number.
std::int32_t Le32(const std::string& s, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(s.at(nAt + i))) << (8 * i);
    return static_cast<std::int32_t>(n);
}

// The bytes of standard lump i, decoded here from the file's own directory.
std::string LumpBytes(const std::string& s, std::size_t i)
{
    // The directory follows the four version bytes with eight bytes a lump, offset then length:
    // lump 2 has its offset at byte 20 and its length at byte 24. An offset past the end of the
    // file throws from substr, while a length that runs past it is cut short without notice.
    return s.substr(static_cast<std::size_t>(Le32(s, 4 + i * 8)), static_cast<std::size_t>(Le32(s, 8 + i * 8)));
}

// Every BSPX lump as name and bytes.
std::vector<std::pair<std::string, std::string>> ExtensionLumps(const fs::path& path)
{
    CBspFile bsp;
    bsp.Load(path);
    std::vector<std::pair<std::string, std::string>> a;
    const std::vector<CBspLumpInfo> aLumps = bsp.GetLumps();
    for (std::size_t i = 0; i < aLumps.size(); ++i)
    {
        // The index counts over all lumps, standard ones included, since GetLumpData takes the
        // position in the list of GetLumps. The bytes go into strings of their own because bsp
        // ends with this function.
        if (aLumps[i].m_bExtension)
            a.emplace_back(aLumps[i].m_strName, std::string(bsp.GetLumpData(i)));
    }
    return a;
}

// Compares two BSP29 files lump by lump, leaving out lump 0, the entity text, which the commands
// are meant to rewrite. Offsets may differ between the files, as a new entity text of another
// length moves what follows; only their alignment to four bytes is asked for. A failed ASSERT
// leaves this helper alone, and the calling test goes on.
void ExpectSameGeometry(const fs::path& pathOut, const fs::path& pathIn)
{
    const std::string strOut = ReadFileBytes(pathOut);
    const std::string strIn = ReadFileBytes(pathIn);
    // The version and 15 directory entries take 4 + 15 * 8 = 124 bytes, so from here on the
    // directory can be read without at() throwing.
    ASSERT_GE(strOut.size(), 124u);
    EXPECT_EQ(Le32(strOut, 0), 29);
    for (std::size_t i = 1; i < 15; ++i)
    {
        // Compared inside EXPECT_TRUE so that a failure prints the lump's name and not its binary
        // contents.
        EXPECT_TRUE(LumpBytes(strOut, i) == LumpBytes(strIn, i)) << kLumpNames[i];
        EXPECT_EQ(Le32(strOut, 4 + i * 8) % 4, 0) << kLumpNames[i];
    }
    EXPECT_EQ(ExtensionLumps(pathOut), ExtensionLumps(pathIn));
}

// Holds the form shared by command errors: exit status 2, nothing on standard output, and a single
// line feed on standard error. The wording is left open, so a test that cares about it has to
// compare the text itself.
void ExpectOneLineError(const CCliResult& result, const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(result.m_nExit, 2);
    EXPECT_EQ(result.m_strOut, "");
    EXPECT_EQ(std::count(result.m_strErr.begin(), result.m_strErr.end(), '\n'), 1) << result.m_strErr;
}

// The brace blocks inside the entities stand for brushes. Besides the world two entities have one,
// func_door and func_wall, with a light between them, so numbering in entity order has to give *1
// and *2 and pass over the light. The world has a brush too but takes no number.
const std::string kEntities = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"q.wad\"\n{\n( 9 9 9 )\n}\n}\n"
                              "{\n\"classname\" \"func_door\"\n\"speed\" \"50\"\n{\n( 1 )\n}\n}\n"
                              "{\n\"classname\" \"light\"\n}\n"
                              "{\n\"classname\" \"func_wall\"\n{\n( 2 )\n}\n}\n";
// Fits any compiled map: no brush entity asks for a model.
const std::string kPointEntities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n";
} // namespace

TEST(CliCompiledMap, InfoPrintsTheVersionAndEveryLumpAsTheFileHasIt)
{
    CTempDir dir;
    const fs::path path = FixturePath("q1_cube.bsp");
    const std::string strFile = ReadFileBytes(path);
    const CCliResult result = RunTavikEnt({"info", path.string()}, dir);
    EXPECT_EQ(result.m_nExit, 0);
    EXPECT_EQ(result.m_strErr, "");
    std::vector<std::string> aExpected = {"format\tBSP29"};
    // The expected lines repeat offset and length as stored in the directory, so info must print
    // the file's own values and order, not sorted or recomputed ones.
    for (std::size_t i = 0; i < 15; ++i)
        aExpected.push_back(std::string("lump\t") + kLumpNames[i] + "\t" + std::to_string(Le32(strFile, 4 + i * 8)) +
                            "\t" + std::to_string(Le32(strFile, 8 + i * 8)));
    // The cube carries one BSPX lump; its directory entry is read here by hand.
    const std::size_t nTag = strFile.find("BSPX");
    ASSERT_NE(nTag, std::string::npos);
    ASSERT_EQ(Le32(strFile, nTag + 4), 1);
    // A BSPX directory is the tag, a count at +4, then entries from +8: a name field of 24 bytes,
    // the offset at +32 and the length at +36. Going through c_str() ends the name at its first
    // zero, which drops the padding that would otherwise make the comparison fail.
    const std::string strName = strFile.substr(nTag + 8, 24).c_str();
    aExpected.push_back("bspx\t" + strName + "\t" + std::to_string(Le32(strFile, nTag + 32)) + "\t" +
                        std::to_string(Le32(strFile, nTag + 36)));
    EXPECT_EQ(SplitLines(result.m_strOut), aExpected);
}

TEST(CliCompiledMap, ConvertKeepsTheGeometryAndNumbersModels)
{
    CTempDir dir;
    for (const char* pszName : {"q1_cube.bsp", "q1_detail_fence2.bsp"})
    {
        SCOPED_TRACE(pszName);
        const fs::path pathIn = FixturePath(pszName);
        // Both passes write the same name, so the second also shows that convert replaces an
        // output that is already there.
        const fs::path pathOut = dir / "out.bsp";
        const CCliResult result = RunTavikEnt({"convert", pathIn.string(), pathOut.string()}, dir);
        ASSERT_EQ(result.m_nExit, 0) << result.m_strErr;
        EXPECT_EQ(result.m_strOut + result.m_strErr, "");
        ExpectSameGeometry(pathOut, pathIn);
        const std::string strEntities = LumpBytes(ReadFileBytes(pathOut), 0);
        ASSERT_FALSE(strEntities.empty());
        // The last byte is zero and it is the only one, so the text is terminated once: neither
        // left open nor given a second zero on top of the one it was read with.
        EXPECT_EQ(strEntities.back(), '\0');
        EXPECT_EQ(std::count(strEntities.begin(), strEntities.end(), '\0'), 1);
    }

    // An entity file made from a compiled map names each brush model.
    const fs::path pathEnt = dir / "base1.ent";
    ASSERT_EQ(RunTavikEnt({"convert", FixturePath("base1-test.bsp").string(), pathEnt.string()}, dir).m_nExit, 0);
    const std::string strEnt = ReadFileBytes(pathEnt);
    EXPECT_TRUE(strEnt.starts_with("// Edited by Tavik"));
    EXPECT_NE(strEnt.find("\"model\" \"*1\"\n"), std::string::npos);
    EXPECT_NE(strEnt.find("\"model\" \"*2\"\n"), std::string::npos);

    // A compiled map is written only from a compiled map.
    WriteFileBytes(dir / "in.map", kEntities);
    // The target exists beforehand with known contents. Finding "old" in it afterwards shows that
    // the refusal comes before the output is opened for writing, which would have emptied it.
    WriteFileBytes(dir / "keep.bsp", "old");
    ExpectOneLineError(RunTavikEnt({"convert", (dir / "in.map").string(), (dir / "keep.bsp").string()}, dir),
                       "map to bsp");
    EXPECT_EQ(ReadFileBytes(dir / "keep.bsp"), "old");
}

TEST(CliCompiledMap, ReplacePutsTheEntitiesOfATextFileIntoTheGeometry)
{
    CTempDir dir;
    const fs::path pathMap = FixturePath("q1_cube.bsp");
    // The same text goes in under both endings, and the result must be identical: the brush blocks
    // are dropped from an .ent as well as from a .map.
    for (const char* pszEntities : {"new.ent", "new.map"})
    {
        SCOPED_TRACE(pszEntities);
        WriteFileBytes(dir / pszEntities, kEntities);
        const fs::path pathOut = dir / "out.bsp";
        const CCliResult result =
            RunTavikEnt({"replace", pathMap.string(), (dir / pszEntities).string(), "-o", pathOut.string()}, dir);
        ASSERT_EQ(result.m_nExit, 0) << result.m_strErr;
        // The cube holds the world's model alone: the two numbered doors are
        // written, and the mismatch is told.
        EXPECT_EQ(result.m_strOut, "");
        // The mismatch is a warning only: the exit status stays 0 and the output is written. The
        // counts leave out the world, so a map with just the world's model holds 0 brush models.
        EXPECT_EQ(result.m_strErr, "tavik-ent: warning: The model numbers do not match the compiled map: 2 brush "
                                   "entities are numbered, the map holds 0 brush models.\n");
        ExpectSameGeometry(pathOut, pathMap);
        // No header, no brushes, models numbered in entity order, one zero at the end.
        EXPECT_EQ(LumpBytes(ReadFileBytes(pathOut), 0),
                  std::string("{\n\"classname\" \"worldspawn\"\n\"wad\" \"q.wad\"\n}\n"
                              "{\n\"classname\" \"func_door\"\n\"speed\" \"50\"\n\"model\" \"*1\"\n}\n"
                              "{\n\"classname\" \"light\"\n}\n"
                              "{\n\"classname\" \"func_wall\"\n\"model\" \"*2\"\n}\n") +
                      '\0');
    }
}

// The words on what replace left out, and a lump without any of it.
TEST(CliCompiledMap, ReplaceTellsWhatItLeftOut)
{
    CTempDir dir;
    const fs::path pathOut = dir / "out.bsp";
    const CCliResult result = RunTavikEnt({"replace", FixturePath("formats/qbspfeatures_bsp2.bsp").string(),
                                           FixturePath("qbspfeatures.map").string(), "-o", pathOut.string()},
                                          dir);
    ASSERT_EQ(result.m_nExit, 0) << result.m_strErr;
    // The whole of standard error is compared, so no mismatch warning may come with it. The total
    // is the sum of the classes, 12 + 2 + 3 + 3 = 20, and the classes are told in alphabetical
    // order.
    EXPECT_EQ(
        result.m_strErr,
        "tavik-ent: Left out 20 entities a compiler merges into the world: 12 func_detail, 2 func_detail_fence, 3 "
        "func_detail_illusionary, 3 func_detail_wall.\n");
    // One search covers all four classes, as their names begin with func_detail.
    EXPECT_EQ(LumpBytes(ReadFileBytes(pathOut), 0).find("func_detail"), std::string::npos);
}

TEST(CliCompiledMap, ReplaceErrorsAreOneLineAndWriteNothing)
{
    CTempDir dir;
    // The text has no brush entity, so the warning on model numbers cannot add a line and blur the
    // count of one.
    WriteFileBytes(dir / "new.ent", kPointEntities);
    const std::string strMap = FixturePath("q1_cube.bsp").string();
    const std::string strEnt = (dir / "new.ent").string();
    const std::string strOut = (dir / "out.bsp").string();
    // In order: an entity file that is not there, a compiled map given as the text, a text given
    // as the map, an output with the wrong ending, no output at all, -o without its value, and an
    // output in a folder that does not exist.
    const std::vector<std::vector<std::string>> aCases = {
        {"replace", strMap, (dir / "missing.ent").string(), "-o", strOut},
        {"replace", strMap, strMap, "-o", strOut},
        {"replace", strEnt, strEnt, "-o", strOut},
        {"replace", strMap, strEnt, "-o", (dir / "out.map").string()},
        {"replace", strMap, strEnt},
        {"replace", strMap, strEnt, "-o"},
        {"replace", strMap, strEnt, "-o", (dir / "no-such-folder" / "out.bsp").string()},
    };
    for (const auto& aArgs : aCases)
    {
        std::string strWhere;
        for (const std::string& str : aArgs)
            strWhere += str + " ";
        ExpectOneLineError(RunTavikEnt(aArgs, dir), strWhere);
        // Holds for the whole list, since out.bsp is not made by any earlier case: one that wrote
        // it would make the later ones fail too.
        EXPECT_FALSE(fs::exists(strOut)) << strWhere;
    }
}

TEST(CliCompiledMap, AMapThatCannotBeLoadedIsToldOnStandardErrorOnly)
{
    CTempDir dir;
    std::string strOdd = ReadFileBytes(FixturePath("q1_cube.bsp"));
    // The models lump one byte short of its 64-byte record.
    const std::size_t nModelsLength = 8 + 14 * 8;
    const std::int32_t nLength = Le32(strOdd, nModelsLength) - 1;
    // Writes the number back lowest byte first, the reverse of Le32. The shift is done on the
    // unsigned value so that no sign bit is drawn in.
    for (std::size_t i = 0; i < 4; ++i)
        strOdd[nModelsLength + i] = static_cast<char>((static_cast<std::uint32_t>(nLength) >> (8 * i)) & 0xFF);
    WriteFileBytes(dir / "odd.bsp", strOdd);
    // The length of 8 is passed because the literal holds zeros, at the first of which the string
    // would otherwise end. The version byte 0x2e is 46, the number the message below names. The
    // zeros after it bring the file to 208 bytes, so it is more than a bare tag and version.
    WriteFileBytes(dir / "q3.bsp", std::string("IBSP\x2e\0\0\0", 8) + std::string(200, '\0'));
    WriteFileBytes(dir / "new.ent", kEntities);
    const std::string strOddPath = (dir / "odd.bsp").string();
    const std::string strQ3Path = (dir / "q3.bsp").string();
    const std::string strMissing = (dir / "missing.bsp").string();
    const std::string strVersion =
        strQ3Path + " is Quake III IBSP 46"
                    "; the formats supported are BSP29, Hexen II BSP29, BSP2, 2PSB, HL BSP30, Quake II IBSP38";
    const std::string strOdd2 = "LoadBSPFile: odd lump size";
    const std::string strNoFile = "Error opening " + strMissing + ": No such file or directory";
    const std::string strOut = (dir / "out.bsp").string();
    const std::string strEnt = (dir / "new.ent").string();

    // Pairs a command line with its exact message. The same file must give the same words
    // whichever command opens it, so a message that one command puts differently fails here.
    const std::vector<std::pair<std::vector<std::string>, std::string>> aCases = {
        {{"info", strOddPath}, strOdd2},
        {{"list", strOddPath}, strOdd2},
        {{"info", strQ3Path}, strVersion},
        {{"list", strQ3Path}, strVersion},
        {{"convert", strQ3Path, (dir / "out.ent").string()}, strVersion},
        {{"convert", strOddPath, strOut}, strOdd2},
        {{"replace", strQ3Path, strEnt, "-o", strOut}, strVersion},
        {{"info", strMissing}, strNoFile},
        {{"list", strMissing}, strNoFile},
    };
    for (const auto& [aArgs, strMessage] : aCases)
    {
        SCOPED_TRACE(aArgs[0] + " " + aArgs[1]);
        const CCliResult result = RunTavikEnt(aArgs, dir);
        EXPECT_EQ(result.m_nExit, 2);
        EXPECT_EQ(result.m_strOut, "");
        EXPECT_EQ(result.m_strErr, "tavik-ent: " + strMessage + "\n");
        // Checked after each case: a map that failed to load must not leave an output behind, not
        // even an empty one.
        EXPECT_FALSE(fs::exists(strOut));
        EXPECT_FALSE(fs::exists(dir / "out.ent"));
    }
}

// Each compiled map a command names is opened for reading once: the
// document's own open tells a compiled map that cannot be loaded from any
// other failure. Counted with strace where the system has it.
TEST(CliCompiledMap, EachCompiledMapIsReadOnce)
{
    // A missing strace skips the test rather than failing it, as the count cannot be taken in
    // another way here.
    if (std::system("command -v strace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    CTempDir dir;
    const std::string strIn = (dir / "in.bsp").string();
    fs::copy_file(FixturePath("base1-test.bsp"), strIn);
    WriteFileBytes(dir / "e.ent", "{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strLog = (dir / "trace.log").string();
    const std::vector<std::vector<std::string>> aCommands = {
        {"list", strIn},
        {"info", strIn},
        {"convert", strIn, (dir / "out.ent").string()},
        {"replace", strIn, (dir / "e.ent").string(), "-o", (dir / "out.bsp").string()},
    };
    for (const std::vector<std::string>& aArgs : aCommands)
    {
        SCOPED_TRACE(aArgs[0]);
        // The leak checker of an address-sanitizer build refuses to run under a tracer.
        std::string strCommand = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat -o " +
                                 ShellQuote(strLog) + " " + ShellQuote(TAVIK_ENT_EXE);
        for (const std::string& str : aArgs)
            strCommand += " " + ShellQuote(str);
        strCommand += " >/dev/null 2>&1 </dev/null";
        // strace ends with the status of the program it traces, so 0 says that the command itself
        // worked. Without this a command that gave up early could pass with a single open.
        ASSERT_EQ(std::system(strCommand.c_str()), 0);
        const std::string strTrace = ReadFileBytes(strLog);
        std::size_t nOpens = 0;
        // The path is searched with its quotes, as strace prints it, so a longer name that merely
        // starts the same way is not counted. Failed opens would count too.
        for (std::size_t n = strTrace.find("\"" + strIn + "\""); n != std::string::npos;
             n = strTrace.find("\"" + strIn + "\"", n + 1))
            ++nOpens;
        EXPECT_EQ(nOpens, 1u) << strTrace;
    }
}

// list, check and graph read a compiled map's directories and entity text
// alone; standard input still opens it whole, as a document. Both give the
// same output, messages and exit status for every compiled map of the
// fixtures (six formats), whole, cut and damaged, the name aside.
TEST(CliCompiledMap, ReadingTheEntityTextAloneGivesWhatTheWholeMapGives)
{
    CTempDir dir;
    // The order matters: damaged variants run only the first two entries, which must stay list and
    // check. Each entry begins with the command's name, as the file argument is inserted right
    // after it.
    const std::vector<std::vector<std::string>> aCommands = {
        {"list", "--fields", "--json"},
        {"check"},
        {"check", "--json", "--map-type", "teamfortress"},
        {"graph", "-o", "-", "--format", "dot"},
    };
    // Puts the file's path where the standard input run says <stdin>, which is 7 characters long,
    // so that the two outputs can be compared as they are. The search goes on behind the inserted
    // path, so a path that itself held <stdin> could not keep the loop running.
    const auto NamedAs = [](std::string str, const std::string& strPath) {
        for (std::size_t n = str.find("<stdin>"); n != std::string::npos; n = str.find("<stdin>", n + strPath.size()))
            str.replace(n, 7, strPath);
        return str;
    };
    std::vector<fs::path> aMaps;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TAVIK_FIXTURES))
    {
        if (entry.path().extension() == ".bsp")
            aMaps.push_back(entry.path());
    }
    // And one whose entity text is read through several windows of the reader.
    std::string strMany;
    // Grows the text to at least 5 * 2^19 = 2621440 bytes. Entity n targets t(n / 2), so 6 and 7
    // both point at t3: each target names an entity that exists, and the links reach far back
    // through the text.
    for (std::size_t n = 0; strMany.size() < 5 * (std::size_t(1) << 19); ++n)
        strMany += "{\n\"classname\" \"info_notnull\"\n\"targetname\" \"t" + std::to_string(n) + "\"\n\"target\" \"t" +
                   std::to_string(n / 2) + "\"\n}\n";
    WriteFileBytes(dir / "many.ent", "{\n\"classname\" \"worldspawn\"\n}\n" + strMany);
    const fs::path pathMany = dir / "many" / "many.bsp";
    fs::create_directory(dir / "many");
    ASSERT_EQ(
        RunTavikEnt(
            {"replace", FixturePath("q1_cube.bsp").string(), (dir / "many.ent").string(), "-o", pathMany.string()}, dir)
            .m_nExit,
        0);
    aMaps.push_back(pathMany);
    std::size_t nFiles = 0, nRead = 0, nRefused = 0;
    for (const fs::path& pathMap : aMaps)
    {
        ++nFiles;
        const std::string strWhole = ReadFileBytes(pathMap);
        // Offset and length are taken from the file's layout because the maps differ in format, so
        // fixed positions in the header would not do for all of them.
        const CBspLumpInfo entities = CBspFile::ReadLayout(pathMap).m_aLumps.at(0);
        const std::size_t nText = static_cast<std::size_t>(entities.m_nOffset) + entities.m_nLength / 2;
        // Gives a copy with one byte changed and leaves strWhole as it is for the next variant. A
        // position past the end falls on the last byte.
        const auto Changed = [&](std::size_t nAt, char cTo) {
            std::string str = strWhole;
            str[std::min(nAt, str.size() - 1)] = cTo;
            return str;
        };
        // First those read whole, which go through every command: a byte of
        // the entity text changed, and a value left open to the lump's end.
        const std::size_t nEnd = static_cast<std::size_t>(entities.m_nOffset + entities.m_nLength);
        // Flipping the bit 0x40 changes the byte whatever it was: 'a', 0x61, becomes '!', 0x21.
        // The quote goes on the last byte but one of the lump, so that a string opens there with
        // nothing behind it to close it.
        std::vector<std::string> aVariants = {strWhole, Changed(nText, static_cast<char>(strWhole[nText] ^ 0x40)),
                                              Changed(nEnd - 2, '"')};
        const std::size_t nReadWhole = aVariants.size();
        // Then the cut and damaged ones, most of them refused, which list and
        // check tell each in their own way.
        for (std::size_t nCut : {std::size_t(7), std::size_t(150), strWhole.size() / 2, strWhole.size() - 1})
            aVariants.push_back(strWhole.substr(0, std::min(nCut, strWhole.size())));
        // In a BSP29 header byte 9 is the second byte of the entity lump's length and byte 117 the
        // second byte of the last lump's offset, so flipping 0x40 there moves either value by
        // 16384. The third position lies near the end of the file.
        for (std::size_t nAt : {std::size_t(9), std::size_t(117), strWhole.size() - 30})
            aVariants.push_back(Changed(nAt, static_cast<char>(strWhole[std::min(nAt, strWhole.size() - 1)] ^ 0x40)));
        // The large one stands for the windows alone.
        const std::size_t nVariants = pathMap == pathMany ? 1 : aVariants.size();
        for (std::size_t k = 0; k < nVariants; ++k)
        {
            const fs::path path = dir / ("variant" + std::to_string(k) + ".bsp");
            WriteFileBytes(path, aVariants[k]);
            // Variants below nReadWhole run all four commands, the others the first two. A fixture
            // thus makes 3 * 4 + 7 * 2 = 26 pairs of runs, the large map 4.
            for (std::size_t c = 0; c < (k < nReadWhole ? aCommands.size() : 2); ++c)
            {
                const std::vector<std::string>& aCommand = aCommands[c];
                std::vector<std::string> aFile = aCommand, aStdin = aCommand;
                aFile.insert(aFile.begin() + 1, path.string());
                aStdin.insert(aStdin.begin() + 1, "-");
                // A dash has no .bsp ending to go by, so the kind is given as an option. The same
                // bytes are then passed as standard input.
                aStdin.insert(aStdin.end(), {"--kind", "bsp"});
                const std::string strWhere = pathMap.filename().string() + " variant " + std::to_string(k) + ": " +
                                             aCommand[0] + " " + aCommand.back();
                const CCliResult read = RunTavikEnt(aFile, dir);
                const CCliResult whole = RunTavikEnt(aStdin, dir, aVariants[k]);
                EXPECT_EQ(read.m_nExit, whole.m_nExit) << strWhere;
                EXPECT_EQ(read.m_strOut, NamedAs(whole.m_strOut, path.string())) << strWhere;
                EXPECT_EQ(read.m_strErr, NamedAs(whole.m_strErr, path.string())) << strWhere;
                // Status 2 counts as refused; any other counts as read, also one by which check
                // reports findings. Only the file run is counted, as the two statuses were
                // compared above.
                ++(read.m_nExit == 2 ? nRefused : nRead);
            }
        }
    }
    // Each format among them, and both outcomes met often.
    EXPECT_GE(nFiles, 9u);
    EXPECT_GE(nRead, 80u);
    EXPECT_GE(nRefused, 30u);
}
