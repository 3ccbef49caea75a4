// SPDX-License-Identifier: GPL-3.0-or-later
#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "bsp/BspLumps.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The tests read the files they check with their own decoding, so that a
// fault shared by loader and writer cannot hide itself.
struct SLump
{
    // For a BSPX entry this is the name cut at its first zero byte, so bytes behind the terminator
    // have to be compared on the image itself.
    std::string m_strName;
    // Counted from the start of the image and kept signed as stored, so a damaged directory can
    // show up as a negative number.
    std::int32_t m_nOffset = 0;
    std::int32_t m_nLength = 0;
};

// Builds the value byte by byte, so the result does not depend on the byte order of the host. The
// cast to unsigned char comes first because a plain char of 0xFF may widen to 0xFFFFFFFF and flood
// the higher bytes. The bytes FC FF FF FF give -4. An image too short for four bytes at nAt makes
// at() throw std::out_of_range.
std::int32_t Le32(const std::string& s, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(s.at(nAt + i))) << (8 * i);
    return static_cast<std::int32_t>(n);
}

// Overwrites four bytes that must already be there; the string does not grow, and at() throws if
// it is too short. The shifts run on the unsigned copy, so negative offsets and lengths are stored
// bit for bit and Le32 gets them back.
void PutLe32(std::string& s, std::size_t nAt, std::int32_t nValue)
{
    const auto n = static_cast<std::uint32_t>(nValue);
    for (std::size_t i = 0; i < 4; ++i)
        s.at(nAt + i) = static_cast<char>((n >> (8 * i)) & 0xFF);
}

// For splicing a number into an image under construction: 38 becomes the bytes 26 00 00 00.
std::string Le32Bytes(std::int32_t nValue)
{
    std::string s(4, '\0');
    PutLe32(s, 0, nValue);
    return s;
}

// Needs a whole header, or Le32 throws. Entry i is an offset at 4 + i * 8 and a length four bytes
// later, so lump 0 is read from bytes 4 and 8, and lump 14 from bytes 116 and 120.
std::vector<SLump> StandardLumps(const std::string& s)
{
    std::vector<SLump> a;
    for (std::size_t i = 0; i < BSP_LUMP_COUNT; ++i)
        a.push_back({std::string(GetLumpName(static_cast<int>(i))), Le32(s, 4 + i * 8), Le32(s, 8 + i * 8)});
    return a;
}

// Integer division drops the remainder after 3 has been added: 5 gives 8, while 0 and 8 stay as
// they are.
std::size_t Align4(std::size_t n)
{
    return (n + 3) / 4 * 4;
}

// Takes the greatest end over the whole directory, because the lump with the highest index need
// not be the one that lies last in the file. The offset and length are added as 32-bit signed
// numbers, so call this on images whose directory is in range.
std::size_t StandardEnd(const std::vector<SLump>& a)
{
    std::size_t nEnd = 0;
    for (const SLump& lump : a)
        nEnd = std::max(nEnd, static_cast<std::size_t>(lump.m_nOffset + lump.m_nLength));
    return nEnd;
}

// Offset of the BSPX tag, or npos.
std::size_t BspxAt(const std::string& s)
{
    // BSPX has no entry in the header; it is found by looking at the first 4-byte boundary after
    // the standard lumps.
    const std::size_t nAt = Align4(StandardEnd(StandardLumps(s)));
    // The size test has to come first. An image whose last lump ends at 129 puts nAt at 132, past
    // its end, and compare() would throw there. Eight bytes are asked for because the tag is
    // followed by the lump count.
    return s.size() >= nAt + 8 && s.compare(nAt, 4, "BSPX") == 0 ? nAt : std::string::npos;
}

// Returns an empty list both when there is no BSPX block and when the block has a count of 0;
// callers that must tell these apart ask BspxAt.
std::vector<SLump> BspxLumps(const std::string& s)
{
    std::vector<SLump> a;
    const std::size_t nAt = BspxAt(s);
    if (nAt == std::string::npos)
        return a;
    const std::int32_t nCount = Le32(s, nAt + 4);
    for (std::int32_t k = 0; k < nCount; ++k)
    {
        // Eight bytes of tag and count come first, then entries of 32 bytes: a 24-byte name, the
        // offset, the length. Entry 1 therefore starts at nAt + 40.
        const std::size_t nEntry = nAt + 8 + static_cast<std::size_t>(k) * 32;
        std::string strName = s.substr(nEntry, 24);
        // A name that fills all 24 bytes has no terminator and is taken whole.
        strName.resize(strName.find('\0') == std::string::npos ? 24 : strName.find('\0'));
        a.push_back({strName, Le32(s, nEntry + 24), Le32(s, nEntry + 28)});
    }
    return a;
}

// An offset past the end throws, but a length that runs over the end is quietly cut short by
// substr, so lengths have to be compared separately where they matter.
std::string Bytes(const std::string& s, const SLump& lump)
{
    return s.substr(static_cast<std::size_t>(lump.m_nOffset), static_cast<std::size_t>(lump.m_nLength));
}

// A file that cannot be opened yields an empty string, not an error, so a missing file shows up in
// the comparison that follows.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is flushed and closed when it goes out of scope, so the file is complete before the
// caller loads it.
void WriteFile(const fs::path& path, const std::string& s)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// The version 29 fixtures; the other formats have their own tests.
std::vector<fs::path> FixtureBsps()
{
    // The walk stays in the top folder and does not enter subfolders, where the recursive iterator
    // of the layout test does look.
    std::vector<fs::path> a;
    for (const auto& entry : fs::directory_iterator(TAVIK_FIXTURES))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".bsp")
            a.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes failures appear in the same order on each run.
    std::sort(a.begin(), a.end());
    return a;
}

// A version 29 image with the given lump bytes laid out in index order
// right after the header.
std::string MakeBsp(const std::map<int, std::string>& mapLumps)
{
    // Starts from a zeroed header, so the directory can be filled in while the lump data grows
    // behind it.
    std::string s(kBspHeaderSize, '\0');
    PutLe32(s, 0, kBspVersion);
    for (int i = 0; i < BSP_LUMP_COUNT; ++i)
    {
        const auto it = mapLumps.find(i);
        // A lump that is not in the map gets length 0 and the current end of the image as its
        // offset, which is still inside the file.
        const std::string strData = it == mapLumps.end() ? std::string() : it->second;
        // The outer % 4 turns a pad of 4 into 0 when the image is already aligned: size 129 gets 3
        // bytes, size 132 gets none. The offset below must be taken after this padding and before
        // the data is appended.
        s.append((4 - s.size() % 4) % 4, '\0');
        PutLe32(s, 4 + static_cast<std::size_t>(i) * 8, static_cast<std::int32_t>(s.size()));
        PutLe32(s, 8 + static_cast<std::size_t>(i) * 8, static_cast<std::int32_t>(strData.size()));
        s += strData;
    }
    return s;
}

// Changes the directory entry alone and checks nothing, so a test can point a lump at places where
// its data is not.
void SetDirectory(std::string& s, int nLump, std::int32_t nOffset, std::int32_t nLength)
{
    PutLe32(s, 4 + static_cast<std::size_t>(nLump) * 8, nOffset);
    PutLe32(s, 8 + static_cast<std::size_t>(nLump) * 8, nLength);
}

// Appends a BSPX block (directory, then data) at the next 4-byte boundary.
void AppendBspx(std::string& s, const std::vector<std::pair<std::string, std::string>>& aLumps)
{
    // BspxAt looks for the tag at this aligned position, so the two must use the same rule.
    s.append((4 - s.size() % 4) % 4, '\0');
    const std::size_t nDir = s.size();
    s += "BSPX" + Le32Bytes(static_cast<std::int32_t>(aLumps.size()));
    // The whole directory is reserved before any data goes in. From here on s.size() is the final
    // offset of the next lump's data, and filling in an entry does not move it.
    s.append(aLumps.size() * 32, '\0');
    for (std::size_t k = 0; k < aLumps.size(); ++k)
    {
        const std::size_t nEntry = nDir + 8 + k * 32;
        // Replaces as many bytes as the name has, so the image keeps its size and the rest of the
        // field stays zero. A name over 24 bytes would run into the offset field.
        s.replace(nEntry, aLumps[k].first.size(), aLumps[k].first);
        PutLe32(s, nEntry + 24, static_cast<std::int32_t>(s.size()));
        PutLe32(s, nEntry + 28, static_cast<std::int32_t>(aLumps[k].second.size()));
        // No padding goes between the data of two lumps. After a 3-byte lump the next one starts
        // off a 4-byte boundary, which gives the writer something to realign.
        s += aLumps[k].second;
    }
}

// One worldspawn and nCount lights, whose origins differ in the first number so that no two lights
// have the same text.
std::string SampleEntities(std::size_t nCount)
{
    std::string s = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"gfx/base.wad\"\n}\n";
    for (std::size_t i = 0; i < nCount; ++i)
        s += "{\n\"classname\" \"light\"\n\"origin\" \"" + std::to_string(i) + " 16 32\"\n\"light\" \"300\"\n}\n";
    return s;
}

// Runs the text through the program's own entity reader instead of searching for the classname, so
// text that came back damaged and no longer parses is noticed as well.
std::size_t CountEntities(const std::string& strText, const std::string& strClassname)
{
    CWriterOptions options;
    CHullFile hull;
    CEntityList list;
    list.m_nFileKind = KIND_BSP;
    CEntityReader reader(strText, options, hull);
    reader.ParseEntityList(list);
    std::size_t nCount = 0;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        nCount += list.GetAt(i).GetClassname() == strClassname;
    return nCount;
}

// Turns the outcome of a call into text, so that two calls can be compared with one EXPECT_EQ and
// two successes compare equal. Exceptions other than CBspError pass through and fail the test.
std::string Message(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const CBspError& e)
    {
        return e.what();
    }
    return "(no error)";
}

// Gives each test a folder of its own to write in and removes it afterwards.
class BspFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests apart that run at the same time in several
        // processes.
        m_pathDir = fs::temp_directory_path() / ("tavik-bsp-" + std::to_string(::getpid()) + "-" + pInfo->name());
        // Process ids are reused, so a folder of the same name may be left from an earlier run
        // that was cut off.
        fs::remove_all(m_pathDir);
        fs::create_directories(m_pathDir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Owner rights come back before the removal, since entries cannot be deleted from a folder
        // without them. The error_code overloads report a failed cleanup in ec instead of throwing
        // out of TearDown.
        fs::permissions(m_pathDir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_pathDir, ec);
    }
    fs::path m_pathDir;
};

// Checks a written image against the file it came from: every lump but the
// entities, and every BSPX lump, the same bytes; lumps in write order,
// each on a 4-byte boundary right after the one before.
void ExpectSameLumps(const std::string& strOld, const std::string& strNew, const std::string& strWhat)
{
    // Puts strWhat into each failure message below, since several tests share this function.
    SCOPED_TRACE(strWhat);
    const std::vector<SLump> aOld = StandardLumps(strOld);
    const std::vector<SLump> aNew = StandardLumps(strNew);
    EXPECT_EQ(Le32(strNew, 0), 29);
    // Starts at 1 because the entities are lump 0 and may differ on purpose; their ending is
    // checked at the bottom.
    for (int i = 1; i < BSP_LUMP_COUNT; ++i)
    {
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(aOld[n].m_nLength, aNew[n].m_nLength) << aOld[n].m_strName;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole lumps of binary
        // data.
        EXPECT_TRUE(Bytes(strOld, aOld[n]) == Bytes(strNew, aNew[n])) << aOld[n].m_strName << " differs";
    }

    // The order of the data in the file, which is not the order of the directory. The loop below
    // chains each lump to the one before, so a lump left out here or put in the wrong place fails
    // the offset check of its neighbour.
    const int aWriteOrder[] = {LUMP_PLANES, LUMP_LEAFS,     LUMP_VERTEXES,     LUMP_NODES,     LUMP_TEXINFO,
                               LUMP_FACES,  LUMP_CLIPNODES, LUMP_MARKSURFACES, LUMP_SURFEDGES, LUMP_EDGES,
                               LUMP_MODELS, LUMP_LIGHTING,  LUMP_VISIBILITY,   LUMP_ENTITIES,  LUMP_TEXTURES};
    // Carries the place where the next piece must begin through the lumps, the BSPX directory and
    // the BSPX data. With 40 bytes of planes at 124, the leafs must start at 164.
    std::size_t nExpected = kBspHeaderSize;
    for (int nLump : aWriteOrder)
    {
        const SLump& lump = aNew[static_cast<std::size_t>(nLump)];
        EXPECT_EQ(static_cast<std::size_t>(lump.m_nOffset), nExpected) << lump.m_strName;
        EXPECT_EQ(lump.m_nOffset % 4, 0) << lump.m_strName;
        // Rounded up after the last lump too, as the BSPX tag or the end of the file must lie on
        // the boundary.
        nExpected = Align4(static_cast<std::size_t>(lump.m_nOffset + lump.m_nLength));
    }

    const std::vector<SLump> aOldX = BspxLumps(strOld);
    const std::vector<SLump> aNewX = BspxLumps(strNew);
    // Compares presence first: a block with a count of 0 and no block at all both give empty lists
    // and would pass the size check.
    EXPECT_EQ(BspxAt(strOld) == std::string::npos, BspxAt(strNew) == std::string::npos);
    // An assertion that returns from this function, because the loop below indexes both lists with
    // the same k.
    ASSERT_EQ(aOldX.size(), aNewX.size());
    if (BspxAt(strNew) != std::string::npos)
    {
        EXPECT_EQ(BspxAt(strNew), nExpected);
        // Steps over the tag, the count and the directory, which is 104 bytes for three lumps.
        nExpected += 8 + 32 * aNewX.size();
    }
    for (std::size_t k = 0; k < aNewX.size(); ++k)
    {
        EXPECT_EQ(aOldX[k].m_strName, aNewX[k].m_strName);
        EXPECT_EQ(Bytes(strOld, aOldX[k]), Bytes(strNew, aNewX[k])) << aOldX[k].m_strName;
        EXPECT_EQ(static_cast<std::size_t>(aNewX[k].m_nOffset), nExpected) << aNewX[k].m_strName;
        nExpected = Align4(static_cast<std::size_t>(aNewX[k].m_nOffset + aNewX[k].m_nLength));
    }
    // The image ends at the padded end of its last piece, so stray bytes behind it are caught as
    // well.
    EXPECT_EQ(strNew.size(), nExpected);
    // The entity lump ends with one zero byte, never two.
    const std::string strNewEntity = Bytes(strNew, aNew[LUMP_ENTITIES]);
    // Must stop here on an empty lump, since back() on an empty string is undefined.
    ASSERT_FALSE(strNewEntity.empty());
    EXPECT_EQ(strNewEntity.back(), '\0');
    // An empty entity text is written as a lone zero byte, which has no byte before it to look at.
    if (strNewEntity.size() > 1)
    {
        EXPECT_NE(strNewEntity[strNewEntity.size() - 2], '\0');
    }
}
} // namespace

// Loads a map, compares what the class reports with the raw file, writes it unchanged to disk and
// to memory, then writes it again with longer entity text.
TEST_F(BspFileTest, EveryFixtureWritesBackItsLumpsUnchanged)
{
    const std::vector<fs::path> aFiles = FixtureBsps();
    // Keeps the test from passing on an empty or misplaced fixture folder, where the loop would
    // check nothing.
    ASSERT_GE(aFiles.size(), 3u);
    bool bSawBspx = false;
    for (const fs::path& path : aFiles)
    {
        const std::string strOld = ReadFile(path);
        CBspFile bsp;
        ASSERT_NO_THROW(bsp.Load(path)) << path;
        EXPECT_EQ(bsp.GetVersion(), 29);
        const std::vector<SLump> aOld = StandardLumps(strOld);
        // The expected value is the entire lump, so the text handed out still has the zero byte
        // that ends it.
        EXPECT_EQ(bsp.GetEntityText(), Bytes(strOld, aOld[LUMP_ENTITIES]));

        // The listing shows the directory as it was in the file.
        const std::vector<CBspLumpInfo> aInfo = bsp.GetLumps();
        const std::vector<SLump> aOldX = BspxLumps(strOld);
        // The listing holds the standard lumps first and the BSPX lumps after them; the loop
        // relies on that total when it indexes.
        ASSERT_EQ(aInfo.size(), BSP_LUMP_COUNT + aOldX.size());
        for (std::size_t i = 0; i < aInfo.size(); ++i)
        {
            // The first BSPX lump is listed directly behind the last standard one, so the standard
            // count is taken off for the second list.
            const SLump& lump = i < BSP_LUMP_COUNT ? aOld[i] : aOldX[i - BSP_LUMP_COUNT];
            EXPECT_EQ(aInfo[i].m_strName, lump.m_strName);
            EXPECT_EQ(aInfo[i].m_nOffset, lump.m_nOffset);
            EXPECT_EQ(aInfo[i].m_nLength, lump.m_nLength);
            EXPECT_EQ(aInfo[i].m_bExtension, i >= BSP_LUMP_COUNT);
            EXPECT_EQ(bsp.GetLumpData(i), Bytes(strOld, lump));
        }
        // Collected over all the files, as a single map with BSPX lumps is enough.
        bSawBspx |= !aOldX.empty();

        const fs::path pathOut = m_pathDir / path.filename();
        ASSERT_NO_THROW(bsp.Write(pathOut));
        const std::string strNew = ReadFile(pathOut);
        ExpectSameLumps(strOld, strNew, path.filename().string() + " unchanged");
        // Compilers end the text with one zero byte; the lump comes back as it was.
        EXPECT_EQ(Bytes(strNew, StandardLumps(strNew)[LUMP_ENTITIES]), bsp.GetEntityText());
        EXPECT_EQ(bsp.WriteToMemory(), strNew);

        // Entity text of a length that moves every later lump off its old place.
        bsp.SetEntityText(bsp.GetEntityText() + "{\n\"classname\" \"info_null\"\n}\n");
        // In write order the textures and the BSPX block are what follows the entities, so these
        // are the offsets that have to change. The old text brought its ending zero byte along,
        // which now lies inside the text.
        const std::string strGrown = bsp.WriteToMemory();
        ExpectSameLumps(strOld, strGrown, path.filename().string() + " with new entity text");
    }
    EXPECT_TRUE(bSawBspx) << "no fixture carries a BSPX lump, so their round trip went untested";
}

// Checks that ReadLayout, which returns a layout without a loaded map, gives the same entries as
// Load, or the same error message, on sound and damaged files alike.
TEST_F(BspFileTest, TheLayoutReadFromTheDirectoriesIsTheLoadedOne)
{
    // Every compiled map of the fixtures, in each of the six formats, whole
    // and cut or damaged where the directories lie.
    std::size_t nFiles = 0;
    std::vector<std::string> aFormats;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TAVIK_FIXTURES))
    {
        if (entry.path().extension() != ".bsp")
            continue;
        // Serves the message of the last check, where it tells too few files from too few formats.
        ++nFiles;
        const std::string strWhole = ReadFile(entry.path());
        std::vector<std::string> aVariants = {strWhole};
        // In a version 29 file, 7 bytes break off inside the first directory entry, 120 inside the
        // last one, and 150 leaves the header whole but not the lumps. On a file under 40 bytes
        // the subtraction wraps to a huge number, which std::min turns back into the whole file.
        for (std::size_t nCut : {std::size_t(7), std::size_t(120), std::size_t(150), strWhole.size() / 2,
                                 strWhole.size() - 1, strWhole.size() - 40})
            aVariants.push_back(strWhole.substr(0, std::min(nCut, strWhole.size())));
        for (std::size_t nAt : {std::size_t(9), std::size_t(40), std::size_t(117), strWhole.size() - 30})
        {
            std::string strDamaged = strWhole;
            // Flipping one bit is certain to change the byte. In a version 29 directory, byte 9
            // shifts the length of lump 0 by 16384, byte 40 the length of lump 4 by 64, and byte
            // 117 the offset of lump 14 by 16384.
            strDamaged[std::min(nAt, strDamaged.size() - 1)] ^= 0x40;
            aVariants.push_back(strDamaged);
        }
        for (std::size_t k = 0; k < aVariants.size(); ++k)
        {
            const std::string strWhere = entry.path().filename().string() + " variant " + std::to_string(k);
            const fs::path path = m_pathDir / ("variant" + std::to_string(k) + ".bsp");
            WriteFile(path, aVariants[k]);
            // A fresh object per variant, so a map loaded before cannot stand in for one that
            // failed.
            CBspFile bsp;
            const std::string strLoadFault = Message([&] { bsp.Load(path); });
            CBspLayout layout;
            // Compares the messages even when both are the no-error marker, so a fault found by
            // one of the two calls and missed by the other fails here.
            EXPECT_EQ(Message([&] { layout = CBspFile::ReadLayout(path); }), strLoadFault) << strWhere;
            // A refused variant has no lumps to compare. Damage that goes unnoticed by both calls
            // is fine and goes on to the entry checks.
            if (strLoadFault != "(no error)" || !layout.m_pFormat)
                continue;
            // Compares addresses: both calls must point at the same format object, not at two that
            // look alike.
            EXPECT_EQ(layout.m_pFormat, &bsp.GetFormat()) << strWhere;
            const std::vector<CBspLumpInfo> aLoaded = bsp.GetLumps();
            ASSERT_EQ(layout.m_aLumps.size(), aLoaded.size()) << strWhere;
            for (std::size_t i = 0; i < aLoaded.size(); ++i)
            {
                EXPECT_EQ(layout.m_aLumps[i].m_strName, aLoaded[i].m_strName) << strWhere;
                EXPECT_EQ(layout.m_aLumps[i].m_nOffset, aLoaded[i].m_nOffset) << strWhere;
                EXPECT_EQ(layout.m_aLumps[i].m_nLength, aLoaded[i].m_nLength) << strWhere;
                EXPECT_EQ(layout.m_aLumps[i].m_bExtension, aLoaded[i].m_bExtension) << strWhere;
            }
            // Variant 0 is the undamaged file; the others must not count towards the formats
            // covered.
            if (k == 0)
                aFormats.emplace_back(bsp.GetFormat().m_strName);
        }
    }
    std::sort(aFormats.begin(), aFormats.end());
    // std::unique drops equal neighbours only, so the list has to be sorted first.
    aFormats.erase(std::unique(aFormats.begin(), aFormats.end()), aFormats.end());
    EXPECT_EQ(aFormats.size(), 6u) << nFiles << " files";
}

// Pins one known map to fixed numbers instead of values decoded by the helpers. They belong to
// this fixture file and may have to change if it is compiled anew.
TEST_F(BspFileTest, CubeKeepsItsBrushListExtension)
{
    CBspFile bsp;
    bsp.Load(fs::path(TAVIK_FIXTURES) / "q1_cube.bsp");
    ASSERT_TRUE(bsp.HasBspx());
    const std::vector<CBspLumpInfo> aInfo = bsp.GetLumps();
    // One lump beyond the standard ones, which makes back() the BSPX lump in the checks below.
    ASSERT_EQ(aInfo.size(), BSP_LUMP_COUNT + 1u);
    EXPECT_EQ(aInfo.back().m_strName, "BRUSHLIST");
    EXPECT_EQ(aInfo.back().m_nOffset, 12504);
    EXPECT_EQ(aInfo.back().m_nLength, 44);
    EXPECT_TRUE(aInfo.back().m_bExtension);
}

// Follows a long text through writing, reopening and parsing.
TEST_F(BspFileTest, LongEntityTextIsWrittenWholeAndReopens)
{
    CBspFile bsp;
    bsp.Load(fs::path(TAVIK_FIXTURES) / "q1_cube.bsp");
    const std::string strText = SampleEntities(1500);
    // Makes sure the sample is longer than a 16-bit length could express. With 1500 lights the
    // text has 88940 bytes.
    ASSERT_GT(strText.size(), 65536u);
    bsp.SetEntityText(strText);
    const fs::path pathOut = m_pathDir / "long.bsp";
    bsp.Write(pathOut);

    CBspFile reopened;
    reopened.Load(pathOut);
    EXPECT_EQ(reopened.GetEntityText(), strText + '\0');
    // The length in the directory counts the added zero byte: 88941 for this text.
    EXPECT_EQ(reopened.GetLumps()[LUMP_ENTITIES].m_nLength, static_cast<std::int32_t>(strText.size() + 1));
    EXPECT_EQ(CountEntities(reopened.GetEntityText(), "light"), 1500u);
    EXPECT_EQ(CountEntities(reopened.GetEntityText(), "worldspawn"), 1u);
    ExpectSameLumps(ReadFile(fs::path(TAVIK_FIXTURES) / "q1_cube.bsp"), ReadFile(pathOut), "long text");
}

// Covers text with no zero byte at the end, with one, with several, and with nothing in it. Seven
// bytes ending in three zeros come out as five.
TEST_F(BspFileTest, EntityLumpEndsWithExactlyOneZeroByte)
{
    struct SCase
    {
        std::string m_strText;
        std::string m_strLump;
    };
    // The strings with zero bytes are built with an explicit length, since a bare literal would
    // end at its first zero.
    const SCase aCases[] = {
        {"{\n}\n", std::string("{\n}\n\0", 5)},
        {std::string("{\n}\n\0", 5), std::string("{\n}\n\0", 5)},
        {std::string("{\n}\n\0\0\0", 7), std::string("{\n}\n\0", 5)},
        {"", std::string("\0", 1)},
        {std::string("a\0b", 3), std::string("a\0b\0", 4)}, // inner zero bytes are text
    };
    for (const SCase& c : aCases)
    {
        // No map is loaded: a new object can be written too and gives a full image with the entity
        // text set here.
        CBspFile bsp;
        bsp.SetEntityText(c.m_strText);
        const std::string strImage = bsp.WriteToMemory();
        EXPECT_EQ(Bytes(strImage, StandardLumps(strImage)[LUMP_ENTITIES]), c.m_strLump)
            << "text of " << c.m_strText.size() << " bytes";
    }
}

TEST_F(BspFileTest, EmptyLumpIsWrittenAtItsPlaceWithLengthZero)
{
    // Everything empty but the planes: each empty lump sits where the next
    // lump would begin, with length 0.
    CBspFile bsp;
    // 40 bytes are two planes and 64 bytes one model, so both lumps pass the record size check.
    bsp.LoadFromMemory(MakeBsp({{LUMP_PLANES, std::string(40, 'p')}, {LUMP_MODELS, std::string(64, 'm')}}), "m.bsp");
    const std::string strImage = bsp.WriteToMemory();
    const std::vector<SLump> a = StandardLumps(strImage);
    // The planes follow the 124-byte header and end at 164. The empty lumps up to the models all
    // share 164, and the models end at 228.
    EXPECT_EQ(a[LUMP_PLANES].m_nOffset, 124);
    EXPECT_EQ(a[LUMP_LEAFS].m_nOffset, 164);
    EXPECT_EQ(a[LUMP_LEAFS].m_nLength, 0);
    EXPECT_EQ(a[LUMP_EDGES].m_nOffset, 164);
    EXPECT_EQ(a[LUMP_MODELS].m_nOffset, 164);
    EXPECT_EQ(a[LUMP_LIGHTING].m_nOffset, 228);
    EXPECT_EQ(a[LUMP_LIGHTING].m_nLength, 0);
    EXPECT_EQ(a[LUMP_VISIBILITY].m_nOffset, 228);
    EXPECT_EQ(a[LUMP_VISIBILITY].m_nLength, 0);
    EXPECT_EQ(a[LUMP_TEXTURES].m_nOffset, 232); // after the entity lump's lone zero byte, aligned
    EXPECT_EQ(a[LUMP_TEXTURES].m_nLength, 0);
    // The three padding bytes after the entities are written although no data follows, so the file
    // ends on the boundary.
    EXPECT_EQ(strImage.size(), 232u);
    ExpectSameLumps(MakeBsp({{LUMP_PLANES, std::string(40, 'p')},
                             {LUMP_MODELS, std::string(64, 'm')},
                             {LUMP_ENTITIES, std::string(1, '\0')}}),
                    strImage, "empty lumps");
}

TEST_F(BspFileTest, PaddingIsZeroAndHandMadeBspxMoves)
{
    // Lumps of lengths that are no multiple of four, and two BSPX lumps,
    // one of them empty.
    std::string strOld = MakeBsp({{LUMP_ENTITIES, std::string("{\n}\n\0", 5)},
                                  {LUMP_MARKSURFACES, std::string("\1\2\3\4\5\6", 6)},
                                  {LUMP_LIGHTING, "abcde"}});
    // AppendBspx sets the data back to back, so the second and third lump start off the boundary
    // and must be moved when written. The 0xFF bytes stand out against padding that has to be
    // zero.
    AppendBspx(strOld, {{"LMSHIFT", "xyz"}, {"EMPTY", ""}, {"DECOUPLED_LM", std::string(7, '\xff')}});
    CBspFile bsp;
    bsp.LoadFromMemory(strOld, "hand.bsp");
    ASSERT_EQ(bsp.GetLumps().size(), BSP_LUMP_COUNT + 3u);
    // Grows the entity lump from 5 bytes to 30, which takes two bytes of padding and shifts the
    // textures and the BSPX block.
    bsp.SetEntityText("{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strNew = bsp.WriteToMemory();
    ExpectSameLumps(strOld, strNew, "hand-made");

    // Every byte outside the lumps and directories is zero.
    std::string strMask(strNew.size(), '\0');
    // Swaps nLength bytes for as many ones, so the mask keeps the size of the image. A length of 0
    // marks nothing, which suits the empty lumps.
    auto Mark = [&](std::size_t nAt, std::size_t nLength) { strMask.replace(nAt, nLength, nLength, '\1'); };
    Mark(0, kBspHeaderSize);
    for (const SLump& lump : StandardLumps(strNew))
        Mark(static_cast<std::size_t>(lump.m_nOffset), static_cast<std::size_t>(lump.m_nLength));
    // The directory is marked apart from the data: 8 bytes of tag and count and three entries of
    // 32.
    Mark(BspxAt(strNew), 8 + 32 * 3);
    for (const SLump& lump : BspxLumps(strNew))
        Mark(static_cast<std::size_t>(lump.m_nOffset), static_cast<std::size_t>(lump.m_nLength));
    for (std::size_t i = 0; i < strNew.size(); ++i)
    {
        if (!strMask[i])
        {
            EXPECT_EQ(strNew[i], '\0') << "padding byte at " << i;
        }
    }

    // The whole 24-byte name field travels, not just the name.
    const std::size_t nOldDir = BspxAt(strOld);
    // The two directories start at different places because the entity text grew, so the fields
    // are compared relative to each start.
    const std::size_t nNewDir = BspxAt(strNew);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(strOld.substr(nOldDir + 8 + k * 32, 24), strNew.substr(nNewDir + 8 + k * 32, 24));

    CBspFile reopened;
    reopened.LoadFromMemory(strNew, "again.bsp");
    // Loading the result and writing it again must change nothing, so padding cannot pile up from
    // one save to the next.
    EXPECT_EQ(reopened.WriteToMemory(), strNew);
}

// One object goes through all the bad files in turn. After each failed load it must still write
// the bytes of the map it had before.
TEST_F(BspFileTest, LoadFailuresAreReportedAndKeepThePreviousMap)
{
    // 124 bytes of header, 4 of entities and 64 of models make 192 bytes, already on a 4-byte
    // boundary.
    const std::string strGood = MakeBsp({{LUMP_MODELS, std::string(64, 'm')}, {LUMP_ENTITIES, "{\n}\n"}});
    auto WithLump = [&](int nLump, std::int32_t nOffset, std::int32_t nLength) {
        std::string s = strGood;
        SetDirectory(s, nLump, nOffset, nLength);
        return s;
    };
    // Overwrites the start and keeps the rest, so the size stays 192 and the file is refused for
    // its version, not for being short.
    auto Version = [&](std::string strStart) { return strStart + strGood.substr(strStart.size()); };
    std::string strBadBspxCount = strGood;
    AppendBspx(strBadBspxCount, {{"LMSHIFT", "abcd"}});
    // Claims two entries where one was written. Tag, count and two entries would reach 192 + 8 +
    // 64 = 264, and the image has 236 bytes.
    PutLe32(strBadBspxCount, BspxAt(strBadBspxCount) + 4, 2);
    std::string strBadBspxLump = strGood;
    AppendBspx(strBadBspxLump, {{"LMSHIFT", "abcd"}});
    // Entry 0 starts 8 bytes behind the tag and has its length at 28. The four data bytes start at
    // 232, so a length of 5 ends one byte past the image.
    PutLe32(strBadBspxLump, BspxAt(strBadBspxLump) + 8 + 28, 5);

    std::string strBadBspxName = strGood;
    AppendBspx(strBadBspxName, {{std::string("LM\nA\\\xff", 6), "abcd"}});
    // The same fault once more, now with a name that holds a line break, a backslash and a 0xFF
    // byte. The message must show these as \x0A, \x5C and \xFF; the backslash is escaped too, so
    // that an escape cannot be mistaken for plain text.
    PutLe32(strBadBspxName, BspxAt(strBadBspxName) + 8 + 28, 5);

    const std::string strSize = std::to_string(strGood.size());
    const std::string kSupported =
        "; the formats supported are BSP29, Hexen II BSP29, BSP2, 2PSB, HL BSP30, Quake II IBSP38";
    struct SCase
    {
        const char* m_pszName;
        std::string m_strBytes;
        std::string m_strMessage; // "%s" stands for the path
    };
    // The models and leafs entries with a bad range keep lengths of whole records (64 and -28), so
    // the range is what gets reported and not an odd lump size. In the overflow case, 0x7ffffff0
    // added twice wraps to -32 in 32 bits and would look as if it lay inside the file; the sum has
    // to be checked in a wider type or without adding.
    const SCase aCases[] = {
        {"empty file", "", "%s is too short to be a compiled map: 0 bytes do not hold its header"},
        {"short header", strGood.substr(0, 60),
         "%s is too short to be a compiled map: 60 bytes do not hold its header"},
        {"version 38 without its ident", Version(Le32Bytes(38)), "%s is version 38" + kSupported},
        {"Quake III", Version("IBSP" + Le32Bytes(46)), "%s is Quake III IBSP 46" + kSupported},
        {"ident of another engine", Version("ABSP" + Le32Bytes(3)), "%s is ABSP version 3" + kSupported},
        {"three bytes with Quake II magic", "IBS",
         "%s is too short to be a compiled map: 3 bytes do not hold its header"},
        {"models lump of 72 bytes", MakeBsp({{LUMP_MODELS, std::string(72, 'm')}}), "LoadBSPFile: odd lump size"},
        {"planes lump of 30 bytes", MakeBsp({{LUMP_PLANES, std::string(30, 'p')}}), "LoadBSPFile: odd lump size"},
        {"negative offset", WithLump(LUMP_MODELS, -4, 64),
         "%s: the models lump (offset -4, length 64) lies outside the file of " + strSize + " bytes"},
        {"negative length", WithLump(LUMP_LEAFS, 124, -28),
         "%s: the leafs lump (offset 124, length -28) lies outside the file of " + strSize + " bytes"},
        {"lump past the end", WithLump(LUMP_TEXTURES, 124, static_cast<std::int32_t>(strGood.size())),
         "%s: the textures lump (offset 124, length " + strSize + ") lies outside the file of " + strSize + " bytes"},
        {"offset past the end", WithLump(LUMP_LIGHTING, static_cast<std::int32_t>(strGood.size()) + 1, 0),
         "%s: the lighting lump (offset " + std::to_string(strGood.size() + 1) +
             ", length 0) lies outside the file of " + strSize + " bytes"},
        {"offset and length overflowing together", WithLump(LUMP_VISIBILITY, 0x7ffffff0, 0x7ffffff0),
         "%s: the visibility lump (offset 2147483632, length 2147483632) lies outside the file of " + strSize +
             " bytes"},
        {"BSPX directory past the end", strBadBspxCount,
         "%s: the BSPX directory of 2 lumps reaches outside the file of " + std::to_string(strBadBspxCount.size()) +
             " bytes"},
        {"BSPX lump past the end", strBadBspxLump,
         "%s: the BSPX lump LMSHIFT (offset " + std::to_string(strBadBspxLump.size() - 4) +
             ", length 5) lies outside the file of " + std::to_string(strBadBspxLump.size()) + " bytes"},
        {"damaged BSPX lump name", strBadBspxName,
         "%s: the BSPX lump LM\\x0AA\\x5C\\xFF (offset " + std::to_string(strBadBspxName.size() - 4) +
             ", length 5) lies outside the file of " + std::to_string(strBadBspxName.size()) + " bytes"},
    };

    const fs::path pathCube = fs::path(TAVIK_FIXTURES) / "q1_cube.bsp";
    CBspFile bsp;
    bsp.Load(pathCube);
    // The whole written image serves as the record of the earlier state, entity text and BSPX
    // lumps included.
    const std::string strBefore = bsp.WriteToMemory();
    const std::size_t nLumpsBefore = bsp.GetLumps().size();
    int nCase = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        const fs::path path = m_pathDir / ("case" + std::to_string(++nCase) + ".bsp");
        WriteFile(path, c.m_strBytes);
        std::string strExpected = c.m_strMessage;
        // The odd lump size messages name no file, so they have no %s and stay as they are.
        if (const std::size_t nAt = strExpected.find("%s"); nAt != std::string::npos)
            strExpected.replace(nAt, 2, path.string());
        EXPECT_EQ(Message([&] { bsp.Load(path); }), strExpected);
        EXPECT_EQ(bsp.WriteToMemory(), strBefore);
        EXPECT_EQ(bsp.GetLumps().size(), nLumpsBefore);
        // Reading the directories alone finds the same fault.
        EXPECT_EQ(Message([&] { CBspFile::ReadLayout(path); }), strExpected);

        // The name given to a load from memory stands for the path.
        std::string strFromMemory = c.m_strMessage;
        if (const std::size_t nAt = strFromMemory.find("%s"); nAt != std::string::npos)
            strFromMemory.replace(nAt, 2, "memory image");
        EXPECT_EQ(Message([&] { bsp.LoadFromMemory(c.m_strBytes, "memory image"); }), strFromMemory);
        EXPECT_EQ(bsp.WriteToMemory(), strBefore);
    }
    // The good base image itself loads, so every case above failed for its own fault.
    EXPECT_NO_THROW(bsp.LoadFromMemory(strGood, "good"));
    // Eight extra bytes are enough for a tag and a count, but they do not start with BSPX, so they
    // are ignored and the map still loads.
    EXPECT_NO_THROW(bsp.LoadFromMemory(strGood + "trailing", "good"));
}

TEST_F(BspFileTest, EveryRecordLumpRejectsAPartialRecord)
{
    // A record and a half is refused; two whole records are taken.
    struct SCase
    {
        int m_nLump;
        // Size in bytes of one record in a version 29 file.
        std::size_t m_nRecord;
    };
    const SCase aCases[] = {
        {LUMP_PLANES, 20}, {LUMP_VERTEXES, 12}, {LUMP_NODES, 24},  {LUMP_TEXINFO, 40},
        {LUMP_FACES, 20},  {LUMP_CLIPNODES, 8}, {LUMP_LEAFS, 28},  {LUMP_MARKSURFACES, 2},
        {LUMP_EDGES, 4},   {LUMP_SURFEDGES, 4}, {LUMP_MODELS, 64},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(GetLumpName(c.m_nLump)));
        CBspFile bsp;
        // Half a record too much, such as 30 bytes of planes or 3 bytes of marksurfaces.
        EXPECT_EQ(Message([&] {
                      bsp.LoadFromMemory(MakeBsp({{c.m_nLump, std::string(c.m_nRecord * 3 / 2, 'x')}}), "x");
                  }),
                  "LoadBSPFile: odd lump size");
        // Uses the object whose load has just failed, which must be ready for another try.
        EXPECT_NO_THROW(bsp.LoadFromMemory(MakeBsp({{c.m_nLump, std::string(c.m_nRecord * 2, 'x')}}), "x"));
        EXPECT_EQ(bsp.GetLumpData(static_cast<std::size_t>(c.m_nLump)).size(), c.m_nRecord * 2);
    }
    // Byte lumps take any length.
    for (int nLump : {LUMP_ENTITIES, LUMP_TEXTURES, LUMP_VISIBILITY, LUMP_LIGHTING})
    {
        CBspFile bsp;
        EXPECT_NO_THROW(bsp.LoadFromMemory(MakeBsp({{nLump, std::string(7, 'x')}}), "x")) << GetLumpName(nLump);
    }
}

// The system's reason belongs to the message, and ReadLayout must word a missing file and a folder
// just as Load does.
TEST_F(BspFileTest, UnopenablePathsAreReported)
{
    const fs::path pathMissing = m_pathDir / "missing.bsp";
    CBspFile bsp;
    EXPECT_EQ(Message([&] { bsp.Load(pathMissing); }),
              "Error opening " + pathMissing.string() + ": No such file or directory");
    EXPECT_EQ(Message([&] { bsp.Load(m_pathDir); }), "Error opening " + m_pathDir.string() + ": Is a directory");
    EXPECT_EQ(Message([&] { CBspFile::ReadLayout(pathMissing); }), Message([&] { bsp.Load(pathMissing); }));
    EXPECT_EQ(Message([&] { CBspFile::ReadLayout(m_pathDir); }), Message([&] { bsp.Load(m_pathDir); }));
    // Root may read a file whatever its permission bits say, so the error would not occur.
    if (::geteuid() != 0)
    {
        const fs::path pathLocked = m_pathDir / "locked.bsp";
        WriteFile(pathLocked, MakeBsp({}));
        // Set after writing, as the file could not be filled without the rights. It can still be
        // deleted later, because that takes rights on the folder.
        fs::permissions(pathLocked, fs::perms::none);
        EXPECT_EQ(Message([&] { bsp.Load(pathLocked); }),
                  "Error opening " + pathLocked.string() + ": Permission denied");
    }
}

// Tries targets that cannot be written and checks the message, the old file where there is one,
// and that no temporary file stays behind.
TEST_F(BspFileTest, FailedWriteLeavesTheOldFileIntact)
{
    CBspFile bsp;
    bsp.Load(fs::path(TAVIK_FIXTURES) / "q1_cube.bsp");
    bsp.SetEntityText("{\n\"classname\" \"worldspawn\"\n}\n");
    const std::string strOld = "the old file's bytes";

    struct SCase
    {
        const char* m_pszName;
        fs::path m_path;
        bool m_bOldFile; // a file is there before the write
        std::string m_strReason;
        bool m_bNeedsNonRoot;
    };
    const fs::path pathLocked = m_pathDir / "locked";
    fs::create_directories(pathLocked);
    const SCase aCases[] = {
        {"nonexistent directory", m_pathDir / "no" / "such" / "dir.bsp", false, "No such file or directory", false},
        {"target is a folder", pathLocked, false, "it is a folder", false},
        {"non-writable directory", pathLocked / "map.bsp", true, "Permission denied", true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        if (c.m_bNeedsNonRoot && ::geteuid() == 0)
            continue; // permissions do not hold root back
        // Has to happen while the folder is still writable; the rights are taken away next.
        if (c.m_bOldFile)
            WriteFile(c.m_path, strOld);
        // Read and execute without write: the old file can be found, but nothing can be created or
        // replaced beside it.
        if (c.m_path.parent_path() == pathLocked)
            fs::permissions(pathLocked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(Message([&] { bsp.Write(c.m_path); }), "Error opening " + c.m_path.string() + ": " + c.m_strReason);
        // Restored before the checks, so that the next case and the cleanup find a writable folder
        // again.
        fs::permissions(pathLocked, fs::perms::owner_all);
        if (c.m_bOldFile)
        {
            EXPECT_EQ(ReadFile(c.m_path), strOld);
        }
        else
        {
            // True for a path that does not exist and also for the folder, which is still a
            // folder.
            EXPECT_FALSE(fs::is_regular_file(c.m_path));
        }
    }
    // Nothing was left behind beside the targets.
    for (const auto& entry : fs::recursive_directory_iterator(m_pathDir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

    // A good write replaces a file that is there.
    const fs::path pathGood = m_pathDir / "good.bsp";
    WriteFile(pathGood, strOld);
    bsp.Write(pathGood);
    // The target held shorter, unrelated bytes; the file must now be the new image and nothing
    // else.
    EXPECT_EQ(ReadFile(pathGood), bsp.WriteToMemory());
}

// Two maps are open at once. The second is loaded and edited after the first was recorded, so
// lumps shared between objects would change what the first one writes.
TEST_F(BspFileTest, DocumentsKeepTheirOwnLumps)
{
    CBspFile cube;
    CBspFile fence;
    cube.Load(fs::path(TAVIK_FIXTURES) / "q1_cube.bsp");
    const std::string strCube = cube.WriteToMemory();
    fence.Load(fs::path(TAVIK_FIXTURES) / "q1_detail_fence2.bsp");
    fence.SetEntityText("{\n}\n");
    EXPECT_EQ(cube.WriteToMemory(), strCube);
    EXPECT_NE(fence.WriteToMemory(), strCube);
    EXPECT_FALSE(fence.HasBspx());
    EXPECT_TRUE(cube.HasBspx());
}

TEST(BspByteOrderTest, SwapsEachFieldAsItsRecordLayoutSays)
{
    // Gives the bytes 1 to n, all different, so the result shows where each byte went.
    auto Seq = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(i + 1));
        return s;
    };
    // Expected images written out by hand from the record layouts.
    struct SCase
    {
        int m_nLump;
        std::string m_strHost;
        std::string m_strForeign;
    };
    // The escapes are octal: \10 is 8 and \34 is 28. Reversed runs of four are 32-bit fields and
    // reversed pairs are 16-bit ones.
    const SCase aCases[] = {
        {LUMP_PLANES, Seq(20), "\4\3\2\1\10\7\6\5\14\13\12\11\20\17\16\15\24\23\22\21"},
        {LUMP_NODES, Seq(24), "\4\3\2\1\6\5\10\7\12\11\14\13\16\15\20\17\22\21\24\23\26\25\30\27"},
        // Light styles are bytes and stay put.
        {LUMP_FACES, Seq(20), "\2\1\4\3\10\7\6\5\12\11\14\13\15\16\17\20\24\23\22\21"},
        {LUMP_CLIPNODES, Seq(8), "\4\3\2\1\6\5\10\7"},
        // Ambient levels are bytes and stay put.
        {LUMP_LEAFS, Seq(28), "\4\3\2\1\10\7\6\5\12\11\14\13\16\15\20\17\22\21\24\23\26\25\30\27\31\32\33\34"},
        {LUMP_MARKSURFACES, Seq(4), "\2\1\4\3"},
        {LUMP_EDGES, Seq(4), "\2\1\4\3"},
        // A trailing part record is left alone.
        {LUMP_SURFEDGES, Seq(6), "\4\3\2\1\5\6"},
        {LUMP_ENTITIES, Seq(9), Seq(9)},
        {LUMP_LIGHTING, Seq(9), Seq(9)},
        {LUMP_VISIBILITY, Seq(9), Seq(9)},
        // Count 2, two offsets, then texture data that is not touched.
        {LUMP_TEXTURES, std::string("\2\0\0\0\14\0\0\0\20\0\0\0abcdefgh", 20),
         std::string("\0\0\0\2\0\0\0\14\0\0\0\20abcdefgh", 20)},
        // A count larger than the lump converts only the offsets present.
        {LUMP_TEXTURES, std::string("\7\0\0\0\14\0\0\0\20\0\0", 11), std::string("\0\0\0\7\0\0\0\14\20\0\0", 11)},
        {LUMP_TEXTURES, std::string("\377\377\377\377\14\0\0\0", 8), std::string("\377\377\377\377\14\0\0\0", 8)},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(GetLumpName(c.m_nLump)) + " of " + std::to_string(c.m_strHost.size()));
        std::string s = c.m_strHost;
        // The direction matters for textures, where the count says how many offsets follow. A
        // count of 2 reads as 33554432 in the swapped order, so the step tells on which side of
        // the swap the count can be read.
        SwapLumpBytes(c.m_nLump, s, EByteOrderStep::ToForeign);
        EXPECT_EQ(s, c.m_strForeign);
        // The way back must restore the host bytes, also for the part records and the odd counts.
        SwapLumpBytes(c.m_nLump, s, EByteOrderStep::FromForeign);
        EXPECT_EQ(s, c.m_strHost);
    }

    // Models: 16 words; every one reversed.
    std::string strModel = Seq(64);
    SwapLumpBytes(LUMP_MODELS, strModel, EByteOrderStep::ToForeign);
    // The byte at i holds the value of its mirror place within the same word: 4 at i = 0, 1 at i =
    // 3, 8 at i = 4.
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(strModel[i], static_cast<char>(i / 4 * 4 + 4 - i % 4)) << i;
    // Two vertex records of 12 bytes, so a swap that stops after the first record is noticed.
    std::string strVertex = Seq(24);
    SwapLumpBytes(LUMP_VERTEXES, strVertex, EByteOrderStep::ToForeign);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(strVertex[i], static_cast<char>(i / 4 * 4 + 4 - i % 4)) << i;
    // Two texinfo records of 40 bytes, all in 32-bit words.
    std::string strTexinfo = Seq(80);
    SwapLumpBytes(LUMP_TEXINFO, strTexinfo, EByteOrderStep::ToForeign);
    for (std::size_t i = 0; i < 80; ++i)
        EXPECT_EQ(strTexinfo[i], static_cast<char>(i / 4 * 4 + 4 - i % 4)) << i;
}

// Repeats the round trip with the contents of a compiled map instead of counted bytes.
TEST(BspByteOrderTest, RealLumpsSurviveAForeignRoundTrip)
{
    CBspFile bsp;
    bsp.Load(fs::path(TAVIK_FIXTURES) / "base1-test.bsp");
    for (int nLump = 0; nLump < BSP_LUMP_COUNT; ++nLump)
    {
        const std::string strHost(bsp.GetLumpData(static_cast<std::size_t>(nLump)));
        std::string s = strHost;
        SwapLumpBytes(nLump, s, EByteOrderStep::ToForeign);
        // Lumps without fields to swap. Textures are not among them, because their count and
        // offsets do get converted.
        const bool bRaw = nLump == LUMP_ENTITIES || nLump == LUMP_VISIBILITY || nLump == LUMP_LIGHTING;
        // An empty lump equals its swapped copy whatever its kind, so it cannot show whether a
        // swap took place.
        if (!strHost.empty())
        {
            EXPECT_EQ(s == strHost, bRaw) << GetLumpName(nLump);
        }
        SwapLumpBytes(nLump, s, EByteOrderStep::FromForeign);
        EXPECT_TRUE(s == strHost) << GetLumpName(nLump);
    }
    // This host keeps file order, so the stores hold the file's bytes.
    std::string s(bsp.GetLumpData(LUMP_PLANES));
    LumpFileToHost(LUMP_PLANES, s);
    // On a big-endian host the conversion changes the bytes, so the comparison holds for
    // little-endian hosts and is compiled in for them alone.
    if constexpr (std::endian::native == std::endian::little)
    {
        EXPECT_TRUE(s == bsp.GetLumpData(LUMP_PLANES));
    }
}
