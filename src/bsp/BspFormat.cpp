// SPDX-License-Identifier: GPL-3.0-or-later
#include "bsp/BspFormat.h"

#include "bsp/BspError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace
{
// Each character of a field string is the width in bytes of one field, so the digits' sum is the
// size of a record: "422" gives 4 + 2 + 2 = 8. Being constexpr, it lets the tables below be
// checked while compiling.
constexpr std::size_t FieldsSize(std::string_view strFields)
{
    std::size_t nSize = 0;
    for (char c : strFields)
        nSize += static_cast<std::size_t>(c - '0');
    return nSize;
}

// Quake's own numbering; Hexen II, Half-Life, BSP2 and 2PSB keep it.
enum : int
{
    // The values are positions in the header's directory, which Extent turns into byte offsets by
    // multiplying by 8, and also row numbers in the layout tables. Moving an enumerator without
    // its table row would pair lumps with the wrong records.
    Q_ENTITIES,
    Q_PLANES,
    Q_TEXTURES,
    Q_VERTEXES,
    Q_VISIBILITY,
    Q_NODES,
    Q_TEXINFO,
    Q_FACES,
    Q_LIGHTING,
    Q_CLIPNODES,
    Q_LEAFS,
    Q_MARKSURFACES,
    Q_EDGES,
    Q_SURFEDGES,
    Q_MODELS,
    Q_COUNT
};

// Quake II has its own numbering, so the same lump sits at another index here: models are 13
// rather than 14. An index from one enum must not be used with a format built on the other.
enum : int
{
    Q2_ENTITIES,
    Q2_PLANES,
    Q2_VERTEXES,
    Q2_VISIBILITY,
    Q2_NODES,
    Q2_TEXINFO,
    Q2_FACES,
    Q2_LIGHTING,
    Q2_LEAFS,
    Q2_LEAFFACES,
    Q2_LEAFBRUSHES,
    Q2_EDGES,
    Q2_SURFEDGES,
    Q2_MODELS,
    Q2_BRUSHES,
    Q2_BRUSHSIDES,
    Q2_POP,
    Q2_AREAS,
    Q2_AREAPORTALS,
    Q2_COUNT
};

// A record of one byte divides every length, so a lump with this layout can't fail a check for
// whole records.
constexpr std::string_view kRaw = "1";
// Nine 4-byte fields come before the head nodes, which puts the first of them at 36; four head
// nodes and the vis leafs then put the first face at 56. kFormats repeats both offsets and has to
// follow a change made here.
constexpr std::string_view kModel64 = "444444444"
                                      "4444"
                                      "444"; // mins, maxs, origin; 4 head nodes; vis leafs, first face, face count
// The four extra head nodes move the first face from 56 to 72 and lengthen the record from 64 to
// 80 bytes.
constexpr std::string_view kModel80 = "444444444"
                                      "44444444"
                                      "444"; // 8 head nodes

// Rows stand in the order of the Q_ enumerators, because the tables derived from this one replace
// rows by those indexes.
constexpr std::array<CBspLumpLayout, Q_COUNT> kQuake = {{
    {"entities", kRaw},
    {"planes", "44444"}, // normal x, y, z, distance, type
    {"textures", kRaw, 1},
    {"vertexes", "444"},
    {"visibility", kRaw},
    {"nodes", "42222222222"}, // plane, 2 children, 3 mins, 3 maxs, first face, face count
    {"texinfo", "4444444444"}, // two 4-vectors, texture, flags
    {"faces", "224221111"
              "4"}, // plane, side, first edge, edge count, texinfo, 4 styles, light offset
    {"lighting", kRaw},
    {"clipnodes", "422"},
    {"leafs", "4422222222"
              "1111"}, // contents, vis offset, 3 mins, 3 maxs, first/count mark surface, 4 ambients
    {"marksurfaces", "2"},
    {"edges", "22"},
    {"surfedges", "4"},
    {"models", kModel64},
}};

// The array is taken by value, so the caller's table stays as it was and only the copy gets the
// other model record.
constexpr std::array<CBspLumpLayout, Q_COUNT> WithModels(std::array<CBspLumpLayout, Q_COUNT> a,
                                                         std::string_view strModel)
{
    a[Q_MODELS].m_strFields = strModel;
    return a;
}

// Only the model record differs from Quake's. With the same version number and directory size as
// well, the header can't tell the two apart, which is why DetectBspFormat has to look at the
// models lump.
constexpr std::array<CBspLumpLayout, Q_COUNT> kHexenII = WithModels(kQuake, kModel80);

// The BSP2 family widens every index to 32 bits; 2PSB keeps 16-bit bounds.
constexpr std::array<CBspLumpLayout, Q_COUNT> Bsp2Lumps(std::string_view strNode, std::string_view strLeaf)
{
    std::array<CBspLumpLayout, Q_COUNT> a = kQuake;
    a[Q_NODES].m_strFields = strNode;
    a[Q_FACES].m_strFields = "44444"
                             "1111"
                             "4";
    a[Q_CLIPNODES].m_strFields = "444";
    a[Q_LEAFS].m_strFields = strLeaf;
    a[Q_MARKSURFACES].m_strFields = "4";
    a[Q_EDGES].m_strFields = "44";
    return a;
}

// Six 4-byte bounds make a node 12 + 24 + 8 = 44 bytes. The 2PSB table below has 2-byte bounds, 12
// bytes less, and so comes to 32.
constexpr auto kBsp2 = Bsp2Lumps("444"
                                 "444444"
                                 "44",
                                 "44"
                                 "444444"
                                 "44"
                                 "1111");
constexpr auto kBsp2Rmq = Bsp2Lumps("444"
                                    "222222"
                                    "44",
                                    "44"
                                    "222222"
                                    "44"
                                    "1111");

constexpr std::array<CBspLumpLayout, Q2_COUNT> kQuakeII = {{
    {"entities", kRaw},
    {"planes", "44444"},
    {"vertexes", "444"},
    {"visibility", kRaw, 2}, // cluster count, then a visible and an audible offset each
    {"nodes", "444"
              "222222"
              "22"}, // plane, 2 children, 3 mins, 3 maxs, first face, face count
    {"texinfo", "44444444"
                "44"
                "11111111111111111111111111111111"
                "4"}, // vectors, flags, value, name, next
    {"faces", "224"
              "22"
              "1111"
              "4"},
    {"lighting", kRaw},
    {"leafs", "422"
              "222222"
              "2222"}, // contents, cluster, area, bounds, leaf faces, leaf brushes
    {"leaffaces", "2"},
    {"leafbrushes", "2"},
    {"edges", "22"},
    {"surfedges", "4"},
    {"models", "444444444"
               "444"}, // mins, maxs, origin; head node, first face, face count
    {"brushes", "444"},
    {"brushsides", "22"},
    {"pop", kRaw},
    {"areas", "44"},
    {"areaportals", "44"},
}};

// A digit too many or too few in a field string would shift every record after the first, so the
// sums are checked at compile time. Quake II's texinfo, for instance, must come to 32 + 8 + 32 + 4
// = 76.
static_assert(FieldsSize(kQuake[Q_MODELS].m_strFields) == 64);
static_assert(FieldsSize(kHexenII[Q_MODELS].m_strFields) == 80);
static_assert(FieldsSize(kBsp2[Q_NODES].m_strFields) == 44 && FieldsSize(kBsp2[Q_LEAFS].m_strFields) == 44);
static_assert(FieldsSize(kBsp2Rmq[Q_NODES].m_strFields) == 32 && FieldsSize(kBsp2Rmq[Q_LEAFS].m_strFields) == 32);
static_assert(FieldsSize(kBsp2[Q_FACES].m_strFields) == 28);
static_assert(FieldsSize(kQuakeII[Q2_TEXINFO].m_strFields) == 76);
static_assert(FieldsSize(kQuakeII[Q2_MODELS].m_strFields) == 48);
static_assert(FieldsSize(kQuakeII[Q2_NODES].m_strFields) == 28 && FieldsSize(kQuakeII[Q2_LEAFS].m_strFields) == 28);

// The order of the original compiler's loader: on a file with several
// faults, the same fault is named.
constexpr std::array<int, Q_COUNT> kQuakeLoadOrder = {
    Q_MODELS,       Q_VERTEXES,  Q_PLANES, Q_LEAFS,    Q_NODES,      Q_TEXINFO,  Q_CLIPNODES, Q_FACES,
    Q_MARKSURFACES, Q_SURFEDGES, Q_EDGES,  Q_TEXTURES, Q_VISIBILITY, Q_LIGHTING, Q_ENTITIES,
};
// Every lump index has to appear exactly once. The array's size doesn't ensure that: an entry left
// out at the end would become 0, which is Q_ENTITIES, and the build would still pass.
constexpr std::array<int, Q_COUNT> kQuakeWriteOrder = {
    Q_PLANES,    Q_LEAFS, Q_VERTEXES, Q_NODES,    Q_TEXINFO,    Q_FACES,    Q_CLIPNODES, Q_MARKSURFACES,
    Q_SURFEDGES, Q_EDGES, Q_MODELS,   Q_LIGHTING, Q_VISIBILITY, Q_ENTITIES, Q_TEXTURES,
};
constexpr std::array<int, Q2_COUNT> kQuakeIILoadOrder = {
    Q2_MODELS,      Q2_VERTEXES,    Q2_PLANES,     Q2_LEAFS,    Q2_NODES,    Q2_TEXINFO,    Q2_FACES,
    Q2_LEAFFACES,   Q2_LEAFBRUSHES, Q2_SURFEDGES,  Q2_EDGES,    Q2_BRUSHES,  Q2_BRUSHSIDES, Q2_AREAS,
    Q2_AREAPORTALS, Q2_POP,         Q2_VISIBILITY, Q2_LIGHTING, Q2_ENTITIES,
};
constexpr std::array<int, Q2_COUNT> kQuakeIIWriteOrder = {
    Q2_PLANES,    Q2_LEAFS,       Q2_VERTEXES, Q2_NODES,       Q2_TEXINFO,  Q2_FACES,      Q2_LEAFFACES,
    Q2_SURFEDGES, Q2_EDGES,       Q2_MODELS,   Q2_LEAFBRUSHES, Q2_BRUSHES,  Q2_BRUSHSIDES, Q2_POP,
    Q2_AREAS,     Q2_AREAPORTALS, Q2_LIGHTING, Q2_VISIBILITY,  Q2_ENTITIES,
};

// Quake's model record: head node at 36, first face at 56; Hexen II's has
// four more head nodes before its first face.
const std::array<CBspFormat, 6> kFormats = {{
    {EBspFormat::Quake, "BSP29", "", 29, kQuake, kQuakeLoadOrder, kQuakeWriteOrder, Q_MODELS, Q_NODES, Q_FACES, 36, 56,
     true},
    {EBspFormat::HexenII, "Hexen II BSP29", "", 29, kHexenII, kQuakeLoadOrder, kQuakeWriteOrder, Q_MODELS, Q_NODES,
     Q_FACES, 36, 72, true},
    {EBspFormat::Bsp2, "BSP2", "BSP2", 0, kBsp2, kQuakeLoadOrder, kQuakeWriteOrder, Q_MODELS, Q_NODES, Q_FACES, 36, 56,
     true},
    {EBspFormat::Bsp2Rmq, "2PSB", "2PSB", 0, kBsp2Rmq, kQuakeLoadOrder, kQuakeWriteOrder, Q_MODELS, Q_NODES, Q_FACES,
     36, 56, true},
    {EBspFormat::HalfLife, "HL BSP30", "", 30, kQuake, kQuakeLoadOrder, kQuakeWriteOrder, Q_MODELS, Q_NODES, Q_FACES,
     36, 56, true},
    {EBspFormat::QuakeII, "Quake II IBSP38", "IBSP", 38, kQuakeII, kQuakeIILoadOrder, kQuakeIIWriteOrder, Q2_MODELS,
     Q2_NODES, Q2_FACES, 36, 40, true},
}};

// Formats met in the wild that this program does not edit, by ident and version.
struct CForeignFormat
{
    // A version of 0 matches any version of that ident, and DescribeForeign then adds the number
    // found in the file to the name.
    std::string_view m_strIdent;
    std::int32_t m_nVersion;
    std::string_view m_strName;
};
// These are only consulted once no supported format has matched, so IBSP can be listed here for
// versions 46 and 47 although version 38 is Quake II's.
constexpr std::array<CForeignFormat, 4> kForeign = {{
    {"IBSP", 46, "Quake III IBSP 46"},
    {"IBSP", 47, "Wolfenstein IBSP 47"},
    {"RBSP", 1, "Raven RBSP 1"},
    {"VBSP", 0, "Source VBSP"},
}};

// Assembling the value by shifts gives the same result on any host byte order. The step through
// unsigned char matters where char is signed: a byte of 0xFF would otherwise widen to 0xFFFFFFFF
// and overwrite the higher bytes. Nothing is checked here, so the caller must make sure that nAt +
// 4 bytes exist.
std::int32_t ReadLE32(std::string_view bytes, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[nAt + i])) << (8 * i);
    return static_cast<std::int32_t>(n);
}

bool IsIdent(std::string_view str)
{
    for (char c : str)
    {
        // The cast is required because isalnum is undefined for negative values other than EOF,
        // which bytes above 127 would be where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Needs at least four bytes, which DetectBspFormat has checked. If those aren't all letters or
// digits they are taken as a version number, so 1C 00 00 00 reads as "version 28". An ident that
// kForeign doesn't list is given as it stands, with its version when eight bytes are there.
std::string DescribeForeign(std::string_view bytes)
{
    const std::string_view strIdent = bytes.substr(0, 4);
    if (!IsIdent(strIdent))
        return "version " + std::to_string(ReadLE32(bytes, 0));
    const bool bVersion = bytes.size() >= 8;
    const std::int32_t nVersion = bVersion ? ReadLE32(bytes, 4) : 0;
    for (const CForeignFormat& foreign : kForeign)
    {
        if (foreign.m_strIdent == strIdent && (foreign.m_nVersion == 0 || foreign.m_nVersion == nVersion))
            return std::string(foreign.m_strName) +
                   (foreign.m_nVersion == 0 && bVersion ? " " + std::to_string(nVersion) : "");
    }
    return std::string(strIdent) + (bVersion ? " version " + std::to_string(nVersion) : "");
}

// The version follows the ident when there is one and otherwise starts the file. A format with
// version 0 is settled by its ident alone, so four bytes are enough for BSP2, while Quake II needs
// eight.
bool HeaderMatches(const CBspFormat& format, std::string_view bytes)
{
    std::size_t nAt = 0;
    if (!format.m_strIdent.empty())
    {
        if (bytes.substr(0, 4) != format.m_strIdent)
            return false;
        nAt = 4;
    }
    if (format.m_nVersion == 0)
        return true;
    return bytes.size() >= nAt + 4 && ReadLE32(bytes, nAt) == format.m_nVersion;
}

struct CLumpExtent
{
    std::size_t m_nOffset = 0;
    std::size_t m_nLength = 0;
    bool m_bInside = false;
};

// The lump as the header gives it, against a file of nSize bytes.
CLumpExtent Extent(const CBspFormat& format, std::string_view header, std::size_t nSize, int nLump)
{
    const std::size_t nEntry = format.GetDirectoryOffset() + static_cast<std::size_t>(nLump) * 8;
    const std::int32_t nOffset = ReadLE32(header, nEntry);
    const std::int32_t nLength = ReadLE32(header, nEntry + 4);
    CLumpExtent extent;
    // Negative values are refused before the casts, which would turn them into huge sizes. The
    // length is compared with what remains after the offset, so no sum can overflow: in a file of
    // 1000 bytes, offset 900 with length 200 fails as 200 > 100. An empty lump at the very end
    // still counts as inside.
    if (nOffset < 0 || nLength < 0 || static_cast<std::size_t>(nOffset) > nSize ||
        static_cast<std::size_t>(nLength) > nSize - static_cast<std::size_t>(nOffset))
        return extent;
    extent = {static_cast<std::size_t>(nOffset), static_cast<std::size_t>(nLength), true};
    return extent;
}

// Whether every record of the models lump, read in this format, points at
// nodes and faces the file has.
bool ModelsFit(const CBspFormat& format, std::string_view header, CBspSource& source)
{
    const std::size_t nSize = source.GetSize();
    const CLumpExtent models = Extent(format, header, nSize, format.m_nModelsLump);
    const CLumpExtent nodes = Extent(format, header, nSize, format.m_nNodesLump);
    const CLumpExtent faces = Extent(format, header, nSize, format.m_nFacesLump);
    const std::size_t nRecord = format.GetModelRecordSize();
    // Without all three lumps inside the file the counts below would mean nothing, so the reading
    // is rejected before any record is fetched.
    if (!models.m_bInside || !nodes.m_bInside || !faces.m_bInside || models.m_nLength % nRecord != 0)
        return false;
    const auto nNodes = static_cast<std::int64_t>(nodes.m_nLength /
                                                  format.GetRecordSize(static_cast<std::size_t>(format.m_nNodesLump)));
    const auto nFaces = static_cast<std::int64_t>(faces.m_nLength /
                                                  format.GetRecordSize(static_cast<std::size_t>(format.m_nFacesLump)));
    const std::string_view records = source.Read(models.m_nOffset, models.m_nLength);
    for (std::size_t nAt = 0; nAt < records.size(); nAt += nRecord)
    {
        // The values are widened to 64 bits so that nFirst + nCount can't overflow, even with two
        // of the largest 32-bit numbers. Of the head nodes only the first is tested. A lump
        // without records passes, since the loop never runs.
        const std::int64_t nHead = ReadLE32(records, nAt + format.m_nModelHeadNodeAt);
        const std::int64_t nFirst = ReadLE32(records, nAt + format.m_nModelFirstFaceAt);
        const std::int64_t nCount = ReadLE32(records, nAt + format.m_nModelFirstFaceAt + 4);
        if (nHead < 0 || nHead >= nNodes || nFirst < 0 || nCount < 0 || nFirst + nCount > nFaces)
            return false;
    }
    return true;
}
} // namespace

std::size_t CBspFormat::GetRecordSize(std::size_t nLump) const
{
    // An index past the table gives 1 rather than 0, so the result can still serve as a divisor.
    return nLump < m_aLumps.size() ? FieldsSize(m_aLumps[nLump].m_strFields) : 1;
}

std::span<const CBspFormat> GetBspFormats()
{
    return kFormats;
}

const CBspFormat& GetBspFormat(EBspFormat eFormat)
{
    for (const CBspFormat& format : kFormats)
    {
        if (format.m_eFormat == eFormat)
            return format;
    }
    // An enum value without a row falls back to Quake's version 29, the first row of the table.
    return kFormats[0];
}

std::string GetSupportedBspFormatNames()
{
    std::string str;
    for (const CBspFormat& format : kFormats)
        str += (str.empty() ? "" : ", ") + std::string(format.m_strName);
    return str;
}

std::string TooShortMessage(const std::string& strName, std::size_t nSize)
{
    return strName + " is too short to be a compiled map: " + std::to_string(nSize) + " bytes do not hold its header";
}

// Taken over the whole table because the header is read before its format is known; one read of
// this size then holds the directory of whichever format matches.
std::size_t GetLongestBspHeader()
{
    std::size_t nLongest = 0;
    for (const CBspFormat& format : kFormats)
        nLongest = std::max(nLongest, format.GetHeaderSize());
    return nLongest;
}

// Candidates are gathered in the order of kFormats, and each undecided case below takes the first
// of them. Quake therefore wins over Hexen II on a tie, and swapping those rows would change how
// ambiguous files are read.
const CBspFormat& DetectBspFormat(CBspSource& source, const std::string& strName)
{
    const std::size_t nSize = source.GetSize();
    if (nSize < 4)
        throw CBspError(TooShortMessage(strName, nSize));
    // Kept: the models lump is read later through the same source.
    const std::string strHeader(source.Read(0, std::min(nSize, GetLongestBspHeader())));
    const std::string_view bytes = strHeader;
    std::vector<const CBspFormat*> aCandidates;
    for (const CBspFormat& format : kFormats)
    {
        if (HeaderMatches(format, bytes))
            aCandidates.push_back(&format);
    }
    // An ident whose version number was cut off is a file cut short.
    const bool bCut = std::any_of(std::begin(kFormats), std::end(kFormats), [&](const CBspFormat& format) {
        // This only counts when nothing matched, so it concerns an ident that also needs a
        // version: "IBSP" followed by two bytes is reported as too short, not as a foreign format.
        return !format.m_strIdent.empty() && bytes.starts_with(format.m_strIdent) && bytes.size() < 8;
    });
    if (aCandidates.empty() && bCut)
        throw CBspError(TooShortMessage(strName, nSize));
    if (aCandidates.empty())
        throw CBspError(strName + " is " + DescribeForeign(bytes) + "; the formats supported are " +
                        GetSupportedBspFormatNames());
    // A file shorter than its header still gets a format here instead of an error, so the caller
    // has to check the length. Returning now also keeps Extent from reading directory entries
    // beyond the bytes held.
    if (nSize < aCandidates.front()->GetHeaderSize() || aCandidates.size() == 1)
        return *aCandidates.front();

    // Formats sharing a header differ in their model records: a length
    // that only one record size divides decides; a length both divide goes
    // to the reading whose records point inside the file's lumps.
    std::vector<const CBspFormat*> aDividing;
    for (const CBspFormat* pFormat : aCandidates)
    {
        const CLumpExtent models = Extent(*pFormat, bytes, nSize, pFormat->m_nModelsLump);
        // A length of 128 is two records of 64 but not a whole number of 80, which leaves Quake
        // alone; 320 is five of one or four of the other and goes on to ModelsFit. A length of 0
        // suits both as well.
        if (models.m_bInside && models.m_nLength % pFormat->GetModelRecordSize() == 0)
            aDividing.push_back(pFormat);
    }
    // When no record size divides the length, or the lump lies outside the file, the first
    // candidate is returned and the damage is not reported here.
    if (aDividing.size() <= 1)
        return aDividing.empty() ? *aCandidates.front() : *aDividing.front();
    for (const CBspFormat* pFormat : aDividing)
    {
        if (ModelsFit(*pFormat, bytes, source))
            return *pFormat;
    }
    // Neither reading fits the file's nodes and faces, so the table's order decides.
    return *aDividing.front();
}
