// SPDX-License-Identifier: GPL-3.0-or-later
// Every compiled-map format: told from its header, listed by its own lump
// names, written back in its own layout, and refused when damaged.

#include "CoreTestSupport.h"

#include "bsp/BspError.h"
#include "bsp/BspFile.h"
#include "bsp/BspLumps.h"

#include <functional>
#include <map>
#include <optional>

using namespace tavik_test;

namespace
{
const std::vector<std::string> kQuakeLumps = {"entities", "planes",       "textures", "vertexes",  "visibility",
                                              "nodes",    "texinfo",      "faces",    "lighting",  "clipnodes",
                                              "leafs",    "marksurfaces", "edges",    "surfedges", "models"};
const std::vector<std::string> kQuakeIILumps = {"entities",    "planes", "vertexes",  "visibility", "nodes",
                                                "texinfo",     "faces",  "lighting",  "leafs",      "leaffaces",
                                                "leafbrushes", "edges",  "surfedges", "models",     "brushes",
                                                "brushsides",  "pop",    "areas",     "areaportals"};

// What the tests know of each format, decoded here on their own so that a
// fault shared by loader and writer cannot hide itself.
struct SFormat
{
    const char* m_pszFile;
    const char* m_pszName;
    std::string m_strIdent; // empty: the file starts with its version
    std::int32_t m_nVersion; // 0: none
    const std::vector<std::string>* m_pLumps;
    std::size_t m_nModelsLump;
    std::size_t m_nModelRecord;

    std::size_t DirectoryAt() const { return m_strIdent.size() + (m_nVersion ? 4 : 0); }
    std::size_t HeaderSize() const { return DirectoryAt() + m_pLumps->size() * 8; }
};

const SFormat kFormats[] = {
    {"q1_detail_fence2.bsp", "BSP29", "", 29, &kQuakeLumps, 14, 64},
    {"formats/qbspfeatures_hexen2.bsp", "Hexen II BSP29", "", 29, &kQuakeLumps, 14, 80},
    {"formats/qbspfeatures_bsp2.bsp", "BSP2", "BSP2", 0, &kQuakeLumps, 14, 64},
    {"formats/qbspfeatures_2psb.bsp", "2PSB", "2PSB", 0, &kQuakeLumps, 14, 64},
    {"formats/hl_liquids_bmodels.bsp", "HL BSP30", "", 30, &kQuakeLumps, 14, 64},
    {"formats/q2_light_group.bsp", "Quake II IBSP38", "IBSP", 38, &kQuakeIILumps, 13, 48},
};

const std::string kSupported = "the formats supported are BSP29, Hexen II BSP29, BSP2, 2PSB, HL BSP30, Quake II IBSP38";

std::int32_t Le32(const std::string& s, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(s.at(nAt + i))) << (8 * i);
    return static_cast<std::int32_t>(n);
}

void PutLe32(std::string& s, std::size_t nAt, std::int32_t nValue)
{
    for (std::size_t i = 0; i < 4; ++i)
        s.at(nAt + i) = static_cast<char>((static_cast<std::uint32_t>(nValue) >> (8 * i)) & 0xFF);
}

struct SLump
{
    std::size_t m_nOffset;
    std::size_t m_nLength;
};

std::vector<SLump> Directory(const SFormat& format, const std::string& s)
{
    std::vector<SLump> a;
    for (std::size_t i = 0; i < format.m_pLumps->size(); ++i)
    {
        const std::size_t nEntry = format.DirectoryAt() + i * 8;
        a.push_back({static_cast<std::size_t>(Le32(s, nEntry)), static_cast<std::size_t>(Le32(s, nEntry + 4))});
    }
    return a;
}

std::string Bytes(const std::string& s, const SLump& lump)
{
    return s.substr(lump.m_nOffset, lump.m_nLength);
}

void SetLump(const SFormat& format, std::string& s, std::size_t nLump, std::int32_t nOffset, std::int32_t nLength)
{
    PutLe32(s, format.DirectoryAt() + nLump * 8, nOffset);
    PutLe32(s, format.DirectoryAt() + nLump * 8 + 4, nLength);
}

std::size_t CountOf(std::string_view strText, std::string_view strWhat)
{
    std::size_t nCount = 0;
    for (std::size_t nAt = strText.find(strWhat); nAt != std::string_view::npos; nAt = strText.find(strWhat, nAt + 1))
        ++nCount;
    return nCount;
}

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

// A written image against the file it came from: the same header start,
// every lump but the entities the same bytes, each on a 4-byte boundary,
// and the entity lump the given text with one terminating zero.
void ExpectSameGeometry(const SFormat& format, const std::string& strOld, const std::string& strNew,
                        const std::optional<std::string>& strText)
{
    EXPECT_EQ(strNew.substr(0, format.DirectoryAt()), strOld.substr(0, format.DirectoryAt()));
    const std::vector<SLump> aOld = Directory(format, strOld);
    const std::vector<SLump> aNew = Directory(format, strNew);
    for (std::size_t i = 1; i < aOld.size(); ++i)
    {
        EXPECT_TRUE(Bytes(strOld, aOld[i]) == Bytes(strNew, aNew[i])) << (*format.m_pLumps)[i] << " differs";
        if (aNew[i].m_nLength > 0)
        {
            EXPECT_EQ(aNew[i].m_nOffset % 4, 0u) << (*format.m_pLumps)[i];
        }
    }
    if (strText)
    {
        EXPECT_EQ(Bytes(strNew, aNew[0]), *strText + '\0');
    }
}
} // namespace

TEST(BspFormat, EachFormatIsToldFromItsHeaderAndListsItsOwnLumps)
{
    for (const SFormat& format : kFormats)
    {
        SCOPED_TRACE(format.m_pszFile);
        const std::string strFile = ReadFileBytes(FixturePath(format.m_pszFile));
        CBspFile bsp;
        ASSERT_NO_THROW(bsp.Load(FixturePath(format.m_pszFile)));
        EXPECT_EQ(bsp.GetFormat().m_strName, format.m_pszName);
        EXPECT_EQ(bsp.GetVersion(), format.m_nVersion);

        const std::vector<CBspLumpInfo> aInfo = bsp.GetLumps();
        const std::vector<SLump> aLumps = Directory(format, strFile);
        ASSERT_EQ(aInfo.size(), format.m_pLumps->size());
        for (std::size_t i = 0; i < aInfo.size(); ++i)
        {
            EXPECT_EQ(aInfo[i].m_strName, (*format.m_pLumps)[i]);
            EXPECT_EQ(static_cast<std::size_t>(aInfo[i].m_nOffset), aLumps[i].m_nOffset) << aInfo[i].m_strName;
            EXPECT_EQ(static_cast<std::size_t>(aInfo[i].m_nLength), aLumps[i].m_nLength) << aInfo[i].m_strName;
            EXPECT_FALSE(aInfo[i].m_bExtension);
            EXPECT_EQ(bsp.GetLumpData(i), Bytes(strFile, aLumps[i]));
        }

        // The engines' count of models: the world and one per "*N" of the
        // compiler's entity text.
        const SLump& models = aLumps[format.m_nModelsLump];
        ASSERT_EQ(models.m_nLength % format.m_nModelRecord, 0u);
        EXPECT_EQ(bsp.GetModelCount(), models.m_nLength / format.m_nModelRecord);
        EXPECT_EQ(bsp.GetModelCount(), 1 + CountOf(bsp.GetEntityText(), "\"model\" \"*"));
    }
}

TEST(BspFormat, EachFormatIsWrittenBackInItsOwnLayout)
{
    for (const SFormat& format : kFormats)
    {
        SCOPED_TRACE(format.m_pszFile);
        const std::string strFile = ReadFileBytes(FixturePath(format.m_pszFile));
        CBspFile bsp;
        bsp.Load(FixturePath(format.m_pszFile));
        // Untouched, the compiler's own file comes back byte for byte.
        EXPECT_TRUE(bsp.WriteToMemory() == strFile);

        std::string strText = bsp.GetEntityText();
        strText.pop_back();
        // New texts of every length modulo four, shorter and longer.
        for (const std::string& strNew :
             {strText + "{\n\"classname\" \"info_null\"\n}\n", strText + "{\n\"classname\" \"info_null\"\n}\n\n",
              strText.substr(0, strText.rfind('{')) + "{\n}\n", strText + std::string(70001, ' ') + "\n"})
        {
            SCOPED_TRACE(strNew.size());
            bsp.SetEntityText(strNew);
            const std::string strImage = bsp.WriteToMemory();
            ExpectSameGeometry(format, strFile, strImage, strNew);

            CBspFile again;
            ASSERT_NO_THROW(again.LoadFromMemory(strImage, "again.bsp"));
            EXPECT_EQ(again.GetFormat().m_strName, format.m_pszName);
            EXPECT_EQ(again.GetEntityText(), strNew + '\0');
            EXPECT_EQ(again.GetModelCount(), bsp.GetModelCount());
            EXPECT_TRUE(again.WriteToMemory() == strImage) << "a second save differs from the first";
        }
    }
}

TEST(BspFormat, DamagedFilesOfEachFormatAreRefusedAndKeepThePreviousMap)
{
    CBspFile bsp;
    bsp.Load(FixturePath("q1_cube.bsp"));
    const std::string strBefore = bsp.WriteToMemory();
    for (const SFormat& format : kFormats)
    {
        SCOPED_TRACE(format.m_pszFile);
        const std::string strFile = ReadFileBytes(FixturePath(format.m_pszFile));
        const std::vector<SLump> aLumps = Directory(format, strFile);
        const std::string strSize = std::to_string(strFile.size());

        std::string strPastEnd = strFile;
        SetLump(format, strPastEnd, 1, static_cast<std::int32_t>(aLumps[1].m_nOffset),
                static_cast<std::int32_t>(strFile.size()));
        std::string strOddModels = strFile;
        const SLump& models = aLumps[format.m_nModelsLump];
        SetLump(format, strOddModels, format.m_nModelsLump, static_cast<std::int32_t>(models.m_nOffset),
                static_cast<std::int32_t>(models.m_nLength - 4));

        const std::pair<std::string, std::string> aCases[] = {
            {strFile.substr(0, format.HeaderSize() - 1),
             "d.bsp is too short to be a compiled map: " + std::to_string(format.HeaderSize() - 1) +
                 " bytes do not hold its header"},
            {strPastEnd, "d.bsp: the planes lump (offset " + std::to_string(aLumps[1].m_nOffset) + ", length " +
                             strSize + ") lies outside the file of " + strSize + " bytes"},
            {strOddModels, "LoadBSPFile: odd lump size"},
        };
        for (const auto& [strBytes, strMessage] : aCases)
        {
            EXPECT_EQ(Message([&] { bsp.LoadFromMemory(strBytes, "d.bsp"); }), strMessage);
            EXPECT_TRUE(bsp.WriteToMemory() == strBefore);
        }
    }
}

TEST(BspFormat, OtherFormatsAreRefusedNamingWhatTheyAre)
{
    const std::string strRest(200, '\0');
    const std::pair<std::string, std::string> aCases[] = {
        {"IBSP" + std::string("\x2e\0\0\0", 4) + strRest, "x.bsp is Quake III IBSP 46; " + kSupported},
        {"IBSP" + std::string("\x27\0\0\0", 4) + strRest, "x.bsp is IBSP version 39; " + kSupported},
        {"VBSP" + std::string("\x14\0\0\0", 4) + strRest, "x.bsp is Source VBSP 20; " + kSupported},
        {std::string("\x1f\0\0\0", 4) + strRest, "x.bsp is version 31; " + kSupported},
        {std::string("BSP2", 4), "x.bsp is too short to be a compiled map: 4 bytes do not hold its header"},
        // A Quake II file cut inside its version number.
        {std::string("IBSP\x26\0", 6), "x.bsp is too short to be a compiled map: 6 bytes do not hold its header"},
        {std::string("IBSP", 4), "x.bsp is too short to be a compiled map: 4 bytes do not hold its header"},
    };
    for (const auto& [strBytes, strMessage] : aCases)
    {
        CBspFile bsp;
        EXPECT_EQ(Message([&] { bsp.LoadFromMemory(strBytes, "x.bsp"); }), strMessage);
    }
}

// A version 29 header is Quake's or Hexen II's: the model record size
// decides, and where both divide the lump, the reading whose records point
// inside the nodes and faces lumps.
TEST(BspFormat, HexenIIIsToldFromQuakeByItsModelRecords)
{
    const auto Image = [](const std::string& strModels) {
        // Two nodes (24 bytes each), three faces (20 each), then the models.
        std::string s(124, '\0');
        PutLe32(s, 0, 29);
        const std::pair<std::size_t, std::string> aLumps[] = {
            {5, std::string(48, '\0')}, {7, std::string(60, '\0')}, {14, strModels}, {0, std::string("{\n}\n", 5)}};
        for (const auto& [nLump, strData] : aLumps)
        {
            PutLe32(s, 4 + nLump * 8, static_cast<std::int32_t>(s.size()));
            PutLe32(s, 8 + nLump * 8, static_cast<std::int32_t>(strData.size()));
            s += strData;
        }
        return s;
    };
    // Records of nSize bytes, all 0xff but a head node of 0 at 36 and the
    // first face (0) and face count (1) at nFirstFace.
    const auto Models = [](std::size_t nRecords, std::size_t nSize, std::size_t nFirstFace) {
        std::string s(nRecords * nSize, '\xff');
        for (std::size_t nAt = 0; nAt < s.size(); nAt += nSize)
        {
            PutLe32(s, nAt + 36, 0);
            PutLe32(s, nAt + nFirstFace, 0);
            PutLe32(s, nAt + nFirstFace + 4, 1);
        }
        return s;
    };
    struct SCase
    {
        const char* m_pszWhat;
        std::string m_strModels;
        std::string m_strFormat;
        std::size_t m_nModels;
    };
    const SCase aCases[] = {
        {"64-byte records", Models(3, 64, 56), "BSP29", 3},
        {"80-byte records", Models(3, 80, 72), "Hexen II BSP29", 3},
        {"320 bytes read right as Quake's", Models(5, 64, 56), "BSP29", 5},
        {"320 bytes read right as Hexen II's", Models(4, 80, 72), "Hexen II BSP29", 4},
        {"320 bytes read right both ways", std::string(320, '\0'), "BSP29", 5},
        {"320 bytes read right neither way", std::string(320, '\xff'), "BSP29", 5},
        {"no models", "", "BSP29", 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        CBspFile bsp;
        ASSERT_NO_THROW(bsp.LoadFromMemory(Image(c.m_strModels), "m.bsp"));
        EXPECT_EQ(bsp.GetFormat().m_strName, c.m_strFormat);
        EXPECT_EQ(bsp.GetModelCount(), c.m_nModels);
    }
    CBspFile bsp;
    EXPECT_EQ(Message([&] { bsp.LoadFromMemory(Image(std::string(72, '\0')), "m.bsp"); }),
              "LoadBSPFile: odd lump size");
}

// Puts bytes into a compiled map at nAt, moving every lump and BSPX lump
// from there on, as a tool that leaves room would have made it.
void Insert(const SFormat& format, std::string& s, std::size_t nAt, const std::string& strBytes)
{
    const std::vector<SLump> aLumps = Directory(format, s);
    std::size_t nEnd = 0;
    for (const SLump& lump : aLumps)
        nEnd = std::max(nEnd, lump.m_nOffset + lump.m_nLength);
    const std::size_t nBspx = (nEnd + 3) / 4 * 4;
    if (s.size() >= nBspx + 8 && s.compare(nBspx, 4, "BSPX") == 0)
    {
        for (std::int32_t k = 0; k < Le32(s, nBspx + 4); ++k)
        {
            const std::size_t nEntry = nBspx + 8 + static_cast<std::size_t>(k) * 32 + 24;
            if (static_cast<std::size_t>(Le32(s, nEntry)) >= nAt)
                PutLe32(s, nEntry, Le32(s, nEntry) + static_cast<std::int32_t>(strBytes.size()));
        }
    }
    for (std::size_t i = 0; i < aLumps.size(); ++i)
    {
        if (aLumps[i].m_nOffset >= nAt && (aLumps[i].m_nOffset | aLumps[i].m_nLength) != 0)
            SetLump(format, s, i, static_cast<std::int32_t>(aLumps[i].m_nOffset + strBytes.size()),
                    static_cast<std::int32_t>(aLumps[i].m_nLength));
    }
    s.insert(nAt, strBytes);
}

// Bytes no lump claims stay right after the header or lump they followed,
// whatever the entity text does to the lumps before them.
TEST(BspFormat, UnclaimedBytesStayWithWhatTheyFollowed)
{
    const SFormat kCube = {"q1_cube.bsp", "BSP29", "", 29, &kQuakeLumps, 14, 64};
    std::vector<const SFormat*> aFormats = {&kCube};
    for (const SFormat& format : kFormats)
        aFormats.push_back(&format);
    for (const SFormat* pFormat : aFormats)
    {
        const SFormat& format = *pFormat;
        SCOPED_TRACE(format.m_pszFile);
        std::string s = ReadFileBytes(FixturePath(format.m_pszFile));
        const std::size_t nModels = format.m_nModelsLump;
        // Where each piece goes: after the header (npos), after a lump, and
        // at the very end (the file's size, after a BSPX lump where there is one).
        const std::size_t nHeader = std::string::npos;
        const std::size_t nEnd = std::string::npos - 1;
        const std::vector<std::pair<std::size_t, std::string>> aPieces = {
            {nHeader, "before.."},
            {1, "gap!"},
            {nModels, std::string("between lumps\0\0\0", 16)},
            {0, "after the text.."},
            {nEnd, std::string("the end\0", 8)}};
        for (const auto& [nAfter, strPiece] : aPieces)
        {
            const std::vector<SLump> a = Directory(format, s);
            const std::size_t nAt = nAfter == nHeader ? format.HeaderSize()
                                    : nAfter == nEnd  ? s.size()
                                                      : a[nAfter].m_nOffset + a[nAfter].m_nLength;
            Insert(format, s, nAt, strPiece);
        }

        CBspFile bsp;
        ASSERT_NO_THROW(bsp.LoadFromMemory(s, "u.bsp"));
        ASSERT_EQ(bsp.GetFormat().m_strName, format.m_pszName);
        EXPECT_TRUE(bsp.WriteToMemory() == s) << "an untouched file changed";

        const std::string strText = "{\n\"classname\" \"worldspawn\"\n\"message\" \"longer than before\"\n}\n";
        bsp.SetEntityText(strText);
        const std::string strNew = bsp.WriteToMemory();
        ExpectSameGeometry(format, s, strNew, strText);
        const std::vector<SLump> aNew = Directory(format, strNew);
        for (const auto& [nAfter, strPiece] : aPieces)
        {
            if (nAfter == nHeader)
                EXPECT_EQ(strNew.substr(format.HeaderSize(), strPiece.size()), strPiece);
            else if (nAfter == nEnd)
            {
                // Last in the file, then at most the padding to a 4-byte boundary.
                const std::size_t nFound = strNew.rfind(strPiece);
                ASSERT_NE(nFound, std::string::npos);
                EXPECT_LT(strNew.size() - nFound - strPiece.size(), 4u);
                EXPECT_EQ(strNew.find_first_not_of('\0', nFound + strPiece.size()), std::string::npos);
            }
            else
                EXPECT_EQ(strNew.substr(aNew[nAfter].m_nOffset + aNew[nAfter].m_nLength, strPiece.size()), strPiece)
                    << (*format.m_pLumps)[nAfter];
        }
        CBspFile again;
        ASSERT_NO_THROW(again.LoadFromMemory(strNew, "again.bsp"));
        EXPECT_EQ(again.HasBspx(), bsp.HasBspx());
        EXPECT_TRUE(again.WriteToMemory() == strNew);
    }
}

TEST(BspFormat, TavikEntNamesEachFormatAndWritesItBackAsRead)
{
    CTempDir dir;
    const std::string strEntities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n";
    WriteFileBytes(dir / "points.ent", strEntities);
    for (const SFormat& format : kFormats)
    {
        SCOPED_TRACE(format.m_pszFile);
        const std::string strIn = FixturePath(format.m_pszFile).string();
        const std::string strFile = ReadFileBytes(strIn);

        const CCliResult info = RunTavikEnt({"info", strIn}, dir);
        EXPECT_EQ(info.m_nExit, 0);
        std::vector<std::string> aExpected = {std::string("format\t") + format.m_pszName};
        const std::vector<SLump> aLumps = Directory(format, strFile);
        for (std::size_t i = 0; i < aLumps.size(); ++i)
            aExpected.push_back("lump\t" + (*format.m_pLumps)[i] + "\t" + std::to_string(aLumps[i].m_nOffset) + "\t" +
                                std::to_string(aLumps[i].m_nLength));
        EXPECT_EQ(SplitLines(info.m_strOut), aExpected);

        // Through a .bsp, an entity file and back into the geometry.
        const std::string strBsp = (dir / "out.bsp").string();
        const std::string strEnt = (dir / "out.ent").string();
        const std::string strReplaced = (dir / "replaced.bsp").string();
        EXPECT_EQ(RunTavikEnt({"convert", strIn, strBsp}, dir).m_nExit, 0);
        ExpectSameGeometry(format, strFile, ReadFileBytes(strBsp), std::nullopt);
        EXPECT_EQ(RunTavikEnt({"convert", strIn, strEnt}, dir).m_nExit, 0);
        EXPECT_EQ(RunTavikEnt({"replace", strIn, strEnt, "-o", strReplaced}, dir).m_nExit, 0);
        ExpectSameGeometry(format, strFile, ReadFileBytes(strReplaced), std::nullopt);
        EXPECT_EQ(CountOf(ReadFileBytes(strReplaced), "\"model\" \"*"), CountOf(strFile, "\"model\" \"*"));

        // Entities without brush models fit any map.
        EXPECT_EQ(RunTavikEnt({"replace", strIn, (dir / "points.ent").string(), "-o", strReplaced}, dir).m_nExit, 0);
        const std::string strPoints = ReadFileBytes(strReplaced);
        ExpectSameGeometry(format, strFile, strPoints, std::nullopt);
        EXPECT_EQ(Bytes(strPoints, Directory(format, strPoints)[0]), strEntities + '\0');
    }
}

// Bytes after the last lump that would begin where readers look for a BSPX
// directory once the entity text changed length are not taken for one.
TEST(BspFormat, UnclaimedBytesNeverPassForABspxDirectory)
{
    const SFormat& format = kFormats[5]; // entities last in the file
    std::string s = ReadFileBytes(FixturePath(format.m_pszFile));
    ASSERT_EQ(Directory(format, s)[0].m_nOffset + Directory(format, s)[0].m_nLength, s.size());
    const std::string strTail = std::string("xyz") + "BSPX" + std::string("\1\0\0\0", 4) + std::string(40, 'q');
    s += strTail;
    CBspFile bsp;
    ASSERT_NO_THROW(bsp.LoadFromMemory(s, "t.bsp"));
    ASSERT_FALSE(bsp.HasBspx());
    EXPECT_TRUE(bsp.WriteToMemory() == s);
    std::string strText = bsp.GetEntityText();
    strText.pop_back();
    for (std::size_t nMore = 0; nMore < 4; ++nMore)
    {
        SCOPED_TRACE(nMore);
        const std::string strNew = strText + std::string(nMore + 1, '\n');
        bsp.SetEntityText(strNew);
        const std::string strImage = bsp.WriteToMemory();
        CBspFile again;
        ASSERT_NO_THROW(again.LoadFromMemory(strImage, "again.bsp"));
        EXPECT_FALSE(again.HasBspx());
        EXPECT_NE(strImage.find(strTail, Directory(format, strImage)[0].m_nLength), std::string::npos);
        ExpectSameGeometry(format, s, strImage, strNew);
        EXPECT_TRUE(again.WriteToMemory() == strImage);
    }
}

// Where a BSPX directory follows, bytes that followed the lump written last
// cannot stay after it (readers expect the directory there): they go after
// the last extension lump's data, and stay there on the next save.
TEST(BspFormat, BytesAfterTheLastLumpMoveBehindTheBspxLumps)
{
    const SFormat& format = kFormats[0];
    std::string s(format.HeaderSize(), '\0');
    PutLe32(s, 0, 29);
    // In index order, so that the textures, written last, are not last here.
    const std::pair<std::size_t, std::string> aLumps[] = {
        {0, std::string("{\n}\n", 5)}, {1, std::string(20, 'p')}, {2, "texdata!"}, {14, std::string(64, 'm')}};
    for (const auto& [nLump, strData] : aLumps)
    {
        SetLump(format, s, nLump, static_cast<std::int32_t>(s.size()), static_cast<std::int32_t>(strData.size()));
        s += strData;
        s.append((4 - s.size() % 4) % 4, '\0');
        if (nLump == 2)
            s += "moved!!!";
    }
    const std::size_t nDir = s.size();
    s += "BSPX" + std::string("\2\0\0\0", 4) + std::string(64, '\0');
    s.replace(nDir + 8, 5, "FIRST");
    s.replace(nDir + 40, 5, "EMPTY");
    PutLe32(s, nDir + 8 + 24, static_cast<std::int32_t>(s.size()));
    PutLe32(s, nDir + 8 + 28, 4);
    PutLe32(s, nDir + 40 + 24, static_cast<std::int32_t>(s.size() + 4));
    s += "abcd";

    CBspFile bsp;
    ASSERT_NO_THROW(bsp.LoadFromMemory(s, "x.bsp"));
    ASSERT_TRUE(bsp.HasBspx());
    const std::string strNew = bsp.WriteToMemory();
    ExpectSameGeometry(format, s, strNew, std::string("{\n}\n"));
    CBspFile again;
    ASSERT_NO_THROW(again.LoadFromMemory(strNew, "again.bsp"));
    ASSERT_TRUE(again.HasBspx());
    const std::vector<CBspLumpInfo> aInfo = again.GetLumps();
    ASSERT_EQ(aInfo.size(), 17u);
    EXPECT_EQ(again.GetLumpData(15), "abcd");
    EXPECT_EQ(strNew.substr(static_cast<std::size_t>(aInfo[15].m_nOffset + 4), 8), "moved!!!");
    EXPECT_TRUE(again.WriteToMemory() == strNew);
}

// Each format's records swap field by field as its own layout says, as a
// big-endian host needs them; the expected images are written by hand.
TEST(BspFormat, RecordsOfEachFormatSwapFieldByField)
{
    const auto Seq = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(i + 1));
        return s;
    };
    // Words of 4 bytes reversed, for n bytes from nFrom.
    const auto Words = [](std::string s, std::size_t nFrom, std::size_t n) {
        for (std::size_t i = nFrom; i < nFrom + n; i += 4)
            std::reverse(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(i + 4));
        return s;
    };
    const auto Halves = [](std::string s, std::size_t nFrom, std::size_t n) {
        for (std::size_t i = nFrom; i < nFrom + n; i += 2)
            std::swap(s[i], s[i + 1]);
        return s;
    };
    struct SCase
    {
        EBspFormat m_eFormat;
        std::size_t m_nLump;
        std::string m_strHost;
        std::string m_strForeign;
    };
    const SCase aCases[] = {
        // BSP2 nodes: plane, 2 children, 6 float bounds, first face, count: all words.
        {EBspFormat::Bsp2, 5, Seq(44), Words(Seq(44), 0, 44)},
        // 2PSB nodes: 3 words, 6 shorts, 2 words.
        {EBspFormat::Bsp2Rmq, 5, Seq(32), Words(Words(Halves(Seq(32), 12, 12), 0, 12), 24, 8)},
        // BSP2 faces: 5 words, 4 style bytes, light offset.
        {EBspFormat::Bsp2, 7, Seq(28), Words(Words(Seq(28), 0, 20), 24, 4)},
        // Hexen II models: 20 words.
        {EBspFormat::HexenII, 14, Seq(80), Words(Seq(80), 0, 80)},
        // Quake II texinfo: 10 words, the 32-byte texture name as it is, next texinfo.
        {EBspFormat::QuakeII, 5, Seq(76), Words(Words(Seq(76), 0, 40), 72, 4)},
        // Quake II leafs: contents, cluster and area, 6 bounds, 4 leaf face and brush shorts.
        {EBspFormat::QuakeII, 8, Seq(28), Halves(Words(Seq(28), 0, 4), 4, 24)},
        // Quake II visibility: 2 clusters, each with two offsets, then raw bits.
        {EBspFormat::QuakeII, 3, std::string("\2\0\0\0", 4) + Seq(16) + "bits",
         std::string("\0\0\0\2", 4) + Words(Seq(16), 0, 16) + "bits"},
        {EBspFormat::QuakeII, 16, Seq(9), Seq(9)}, // pop: raw
    };
    for (const SCase& c : aCases)
    {
        const CBspFormat& format = GetBspFormat(c.m_eFormat);
        const CBspLumpLayout& layout = format.m_aLumps[c.m_nLump];
        SCOPED_TRACE(std::string(format.m_strName) + " " + std::string(layout.m_strName));
        std::string s = c.m_strHost;
        SwapLumpBytes(layout, s, EByteOrderStep::ToForeign);
        EXPECT_EQ(s, c.m_strForeign);
        SwapLumpBytes(layout, s, EByteOrderStep::FromForeign);
        EXPECT_EQ(s, c.m_strHost);
    }

    // The fixtures' own lumps come back from a round trip through the other order.
    for (const SFormat& fixture : kFormats)
    {
        CBspFile bsp;
        bsp.Load(FixturePath(fixture.m_pszFile));
        for (std::size_t i = 0; i < bsp.GetFormat().GetLumpCount(); ++i)
        {
            std::string s(bsp.GetLumpData(i));
            SwapLumpBytes(bsp.GetFormat().m_aLumps[i], s, EByteOrderStep::ToForeign);
            SwapLumpBytes(bsp.GetFormat().m_aLumps[i], s, EByteOrderStep::FromForeign);
            EXPECT_TRUE(s == bsp.GetLumpData(i)) << fixture.m_pszFile << " " << (*fixture.m_pLumps)[i];
        }
    }
}
