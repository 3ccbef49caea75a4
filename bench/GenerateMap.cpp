// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_genmap: builds one large text map out of real maps by
// repeating them, for the reader/writer benchmarks.
//
// It has its own small line-based parser on purpose: the input of a
// benchmark must not be shaped by the code being measured.
//
// Every repetition of a source map is an "instance"; instance 0 is the
// first map of the first copy and stays unchanged. Names that entities use
// to refer to one another get the suffix "_<instance>", editor group ids
// are moved by a multiple of 100000, so no copy triggers or groups with
// another. Classnames and geometry stay as they are (the editor never
// looks at geometry). The header lines of the first map open the output;
// those of the other maps are dropped.
//
// World brushes: a map has one worldspawn. With "--world merge" (the
// default) the brushes of every other worldspawn are appended to the
// first one, as when levels are merged into one; their worldspawn fields
// are dropped. With "--world group" every other worldspawn becomes a
// func_group holding its brushes, at its own place in the file.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef TAVIK_FIXTURES
#define TAVIK_FIXTURES "tests/fixtures"
#endif

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kDefaultSources[] = {"base1-test.map", "qbspfeatures.map", "light_general.map",
                                                "tf/1popahs1xs.map"};

// Keys whose value names another entity or a group of entities.
constexpr std::string_view kNameKeys[] = {"targetname",  "target", "killtarget", "pathtarget",         "combattarget",
                                          "deathtarget", "team",   "netname",    "_tb_linked_group_id"};
// Keys whose value is a numeric editor group or layer id.
constexpr std::string_view kIdKeys[] = {"_tb_id", "_tb_group", "_tb_layer"};
constexpr long long kIdStride = 100000;

struct CLine
{
    std::string m_str;
    bool m_bBrush = false; // inside a brush block, its braces included
};

struct CSourceEntity
{
    bool m_bNumbered = false; // a "// entity N" line stood before it
    bool m_bWorld = false;
    std::vector<CLine> m_aLines; // between the entity's own braces
};

struct CSourceMap
{
    std::string m_strName;
    std::vector<std::string> m_aHeader;
    std::vector<CSourceEntity> m_aEntities;
    std::size_t m_nBytes = 0;
};

std::string_view TrimLeft(std::string_view str)
{
    while (!str.empty() && (str.front() == ' ' || str.front() == '\t'))
        str.remove_prefix(1);
    return str;
}

bool StartsWithNumber(std::string_view strLine, std::string_view strPrefix)
{
    strLine = TrimLeft(strLine);
    if (!strLine.starts_with(strPrefix))
        return false;
    strLine.remove_prefix(strPrefix.size());
    return !strLine.empty() && std::all_of(strLine.begin(), strLine.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsEntityNumber(std::string_view strLine)
{
    return StartsWithNumber(strLine, "// entity ");
}
bool IsBrushNumber(std::string_view strLine)
{
    return StartsWithNumber(strLine, "// brush ");
}

// The four quotes of a field line: key is (q0, q1), value is (q2, q3).
bool SplitField(std::string_view strLine, std::size_t aQuote[4])
{
    std::size_t nFrom = 0;
    for (int i = 0; i < 4; ++i)
    {
        aQuote[i] = strLine.find('"', nFrom);
        if (aQuote[i] == std::string_view::npos)
            return false;
        nFrom = aQuote[i] + 1;
    }
    return TrimLeft(strLine).starts_with('"');
}

CSourceMap ReadSource(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string strText = ss.str();

    CSourceMap map;
    map.m_strName = path.filename().string();
    map.m_nBytes = strText.size();
    int nDepth = 0;
    bool bNumbered = false;
    std::size_t nPos = 0;
    while (nPos < strText.size())
    {
        std::size_t nEnd = strText.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string_view strLine(strText.data() + nPos, nEnd - nPos);
        nPos = nEnd + 1;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.remove_suffix(1);
        const std::string_view strTrim = TrimLeft(strLine);

        if (nDepth == 0)
        {
            if (strLine.starts_with('{'))
            {
                CSourceEntity& entity = map.m_aEntities.emplace_back();
                entity.m_bNumbered = bNumbered;
                bNumbered = false;
                nDepth = 1;
            }
            else if (IsEntityNumber(strLine))
                bNumbered = true;
            else if (map.m_aEntities.empty() && !strTrim.empty())
                map.m_aHeader.emplace_back(strLine);
            continue;
        }
        CSourceEntity& entity = map.m_aEntities.back();
        if (nDepth == 1)
        {
            if (strTrim.starts_with('}'))
            {
                nDepth = 0;
                continue;
            }
            if (strTrim.starts_with('{'))
            {
                nDepth = 2;
                entity.m_aLines.push_back({std::string(strLine), true});
                continue;
            }
            std::size_t aQuote[4];
            if (SplitField(strLine, aQuote) &&
                strLine.substr(aQuote[0] + 1, aQuote[1] - aQuote[0] - 1) == "classname" &&
                strLine.substr(aQuote[2] + 1, aQuote[3] - aQuote[2] - 1) == "worldspawn")
                entity.m_bWorld = true;
            entity.m_aLines.push_back({std::string(strLine), false});
            continue;
        }
        entity.m_aLines.push_back({std::string(strLine), true});
        if (strLine.find('}') != std::string_view::npos)
            nDepth = 1;
    }
    return map;
}

template <std::size_t N>
bool IsOneOf(std::string_view str, const std::string_view (&aSet)[N])
{
    return std::find(std::begin(aSet), std::end(aSet), str) != std::end(aSet);
}

// A field line with its references made unique to the instance.
void PutField(std::string& strOut, std::string_view strLine, long long nInstance)
{
    std::size_t q[4];
    if (nInstance == 0 || !SplitField(strLine, q))
    {
        strOut.append(strLine);
        strOut += '\n';
        return;
    }
    const std::string_view strKey = strLine.substr(q[0] + 1, q[1] - q[0] - 1);
    const std::string_view strValue = strLine.substr(q[2] + 1, q[3] - q[2] - 1);
    std::string strNew;
    if (!strValue.empty() && IsOneOf(strKey, kNameKeys))
        strNew = std::string(strValue) + "_" + std::to_string(nInstance);
    else if (IsOneOf(strKey, kIdKeys))
    {
        long long n = 0;
        const auto [p, ec] = std::from_chars(strValue.data(), strValue.data() + strValue.size(), n);
        if (ec == std::errc() && p == strValue.data() + strValue.size())
            strNew = std::to_string(n + nInstance * kIdStride);
    }
    if (strNew.empty())
    {
        strOut.append(strLine);
        strOut += '\n';
        return;
    }
    strOut.append(strLine.substr(0, q[2] + 1));
    strOut.append(strNew);
    strOut.append(strLine.substr(q[3]));
    strOut += '\n';
}

enum class EPart
{
    All,
    Fields, // what comes before the first brush block
    Brushes, // the brush blocks and the comments among them
};

// Writes the lines of an entity that belong to the part; a "// brush N"
// line is renumbered to the block's place in the output entity, which
// counts its blocks in nBrush.
void PutLines(std::string& strOut, const CSourceEntity& entity, EPart part, long long nInstance, std::size_t& nBrush)
{
    bool bInBlock = false;
    bool bBrushes = false; // the first block, or its numbering line, was met
    for (const CLine& line : entity.m_aLines)
    {
        const bool bNumber = !line.m_bBrush && IsBrushNumber(line.m_str);
        bBrushes = bBrushes || line.m_bBrush || bNumber;
        if ((part == EPart::Fields && bBrushes) || (part == EPart::Brushes && !bBrushes))
            continue;
        if (line.m_bBrush)
        {
            if (!bInBlock)
                ++nBrush;
            (strOut += line.m_str) += '\n';
            bInBlock = line.m_str.find('}') == std::string::npos;
        }
        else if (bNumber)
        {
            const std::size_t nAt = line.m_str.find("brush ") + 6;
            (strOut += line.m_str.substr(0, nAt)) += std::to_string(nBrush) + '\n';
        }
        else if (TrimLeft(line.m_str).starts_with('"'))
        {
            if (part != EPart::Brushes)
                PutField(strOut, line.m_str, nInstance);
        }
        else
            (strOut += line.m_str) += '\n';
    }
}

struct COptions
{
    fs::path m_pathOut;
    std::size_t m_nMinBytes = std::size_t(100) << 20;
    bool m_bGroup = false;
    std::vector<fs::path> m_aSources;
    fs::path m_pathCompiled; // --entities-of: an entity file from this compiled map's entities instead
};

int Usage(std::ostream& out, int nStatus)
{
    out << "Usage: tavik_bench_genmap OUT.map [--min-mib N] [--world merge|group] [SOURCE.map...]\n"
           "       tavik_bench_genmap OUT.ent [--min-mib N] --entities-of MAP.bsp\n"
           "Repeats the source maps (default: the test fixtures under " TAVIK_FIXTURES
           ")\nuntil OUT.map holds at least N MiB (default 100); or the entities of a\n"
           "version 29 compiled map, its worldspawn once, into an entity file.\n";
    return nStatus;
}

class CGenerator
{
public:
    explicit CGenerator(const COptions& options) : m_options(options)
    {
        for (const fs::path& path : options.m_aSources)
            m_aMaps.push_back(ReadSource(path));
    }

    void Run()
    {
        const CSourceMap& first = m_aMaps.front();
        for (const std::string& str : first.m_aHeader)
            (m_strHead += str) += '\n';
        long long nInstance = 0;
        std::size_t nCopies = 0;
        while (Size() < m_options.m_nMinBytes)
        {
            for (const CSourceMap& map : m_aMaps)
                PutInstance(map, nInstance++);
            ++nCopies;
        }
        if (!m_options.m_bGroup)
            m_strWorld += "}\n"; // the merged worldspawn closes before the other entities
        m_nCopies = nCopies;
    }

    void Write() const
    {
        fs::path pathTemp = m_options.m_pathOut;
        pathTemp += ".part";
        {
            std::ofstream out(pathTemp, std::ios::binary | std::ios::trunc);
            out.write(m_strHead.data(), static_cast<std::streamsize>(m_strHead.size()));
            out.write(m_strWorld.data(), static_cast<std::streamsize>(m_strWorld.size()));
            out.write(m_strBody.data(), static_cast<std::streamsize>(m_strBody.size()));
            out.close();
            if (!out)
                throw std::runtime_error("cannot write " + pathTemp.string());
        }
        fs::rename(pathTemp, m_options.m_pathOut);
    }

    void PrintSummary(std::ostream& out) const
    {
        out << m_options.m_pathOut.string() << ": " << Size() << " bytes, " << m_nCopies << " copies of";
        for (const CSourceMap& map : m_aMaps)
            out << ' ' << map.m_strName;
        out << ", " << m_nEntities << " entities, " << m_nWorldBrushes << " world brushes in "
            << (m_options.m_bGroup ? "worldspawn and func_group entities" : "one worldspawn") << '\n';
    }

private:
    std::size_t Size() const { return m_strHead.size() + m_strWorld.size() + m_strBody.size(); }

    void OpenEntity(std::string& strOut, const CSourceEntity& source)
    {
        if (source.m_bNumbered)
            (strOut += "// entity ") += std::to_string(m_nEntities) + '\n';
        strOut += "{\n";
        ++m_nEntities;
    }

    void PutInstance(const CSourceMap& map, long long nInstance)
    {
        for (const CSourceEntity& entity : map.m_aEntities)
        {
            std::size_t nBrush = 0;
            if (entity.m_bWorld && !m_bHaveWorld)
            {
                // The one worldspawn, with the fields of the first map.
                m_bHaveWorld = true;
                if (m_options.m_bGroup)
                {
                    OpenEntity(m_strBody, entity);
                    PutLines(m_strBody, entity, EPart::All, nInstance, m_nWorldBrushes);
                    m_strBody += "}\n";
                }
                else
                {
                    OpenEntity(m_strHead, entity);
                    PutLines(m_strHead, entity, EPart::Fields, nInstance, nBrush);
                    PutLines(m_strWorld, entity, EPart::Brushes, nInstance, m_nWorldBrushes);
                }
            }
            else if (entity.m_bWorld && !m_options.m_bGroup)
                PutLines(m_strWorld, entity, EPart::Brushes, nInstance, m_nWorldBrushes);
            else if (entity.m_bWorld)
            {
                OpenEntity(m_strBody, entity);
                m_strBody += "\"classname\" \"func_group\"\n";
                PutLines(m_strBody, entity, EPart::Brushes, nInstance, nBrush);
                m_strBody += "}\n";
                m_nWorldBrushes += nBrush;
            }
            else
            {
                OpenEntity(m_strBody, entity);
                PutLines(m_strBody, entity, EPart::All, nInstance, nBrush);
                m_strBody += "}\n";
            }
        }
    }

    const COptions& m_options;
    std::vector<CSourceMap> m_aMaps;
    std::string m_strHead; // header lines and the worldspawn's fields
    std::string m_strWorld; // merged world brushes
    std::string m_strBody; // every other entity
    bool m_bHaveWorld = false;
    std::size_t m_nEntities = 0;
    std::size_t m_nWorldBrushes = 0;
    std::size_t m_nCopies = 0;
};
// An entity file of many small entities and no brushes, as every entity
// file and every compiled map's entity lump is: the compiled map's entity
// lump once, then again without its worldspawn (its first entity) until
// the file is large enough.
void WriteEntityDense(const COptions& options)
{
    std::ifstream in(options.m_pathCompiled, std::ios::binary);
    const std::string strBsp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto Int = [&](std::size_t nAt) {
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < 4; ++i)
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(strBsp.at(nAt + i))) << (8 * i);
        return n;
    };
    if (strBsp.size() < 12 || Int(0) != 29)
        throw std::runtime_error(options.m_pathCompiled.string() + " is no version 29 compiled map");
    std::string strLump = strBsp.substr(Int(4), Int(8));
    strLump.erase(std::find(strLump.begin(), strLump.end(), '\0'), strLump.end());
    const std::size_t nWorldEnd = strLump.find("}\n");
    if (nWorldEnd == std::string::npos)
        throw std::runtime_error("the entity lump has no entity");
    const std::string_view strOthers = std::string_view(strLump).substr(nWorldEnd + 2);
    std::string strOut = strLump;
    std::size_t nCopies = 1;
    while (strOut.size() < options.m_nMinBytes)
    {
        strOut += strOthers;
        ++nCopies;
    }
    std::ofstream out(options.m_pathOut, std::ios::binary);
    out << strOut;
    if (!out.flush())
        throw std::runtime_error("cannot write " + options.m_pathOut.string());
    std::size_t nEntities = 0, nFields = 0;
    for (std::size_t i = 0; i < strOut.size(); i = strOut.find('\n', i) + 1)
    {
        nEntities += strOut[i] == '{' ? 1 : 0;
        nFields += strOut[i] == '"' ? 1 : 0;
        if (strOut.find('\n', i) == std::string::npos)
            break;
    }
    std::cout << options.m_pathOut.string() << ": " << strOut.size() << " bytes, " << nCopies << " copies of the "
              << "entities of " << options.m_pathCompiled.filename().string() << ", " << nEntities << " entities, "
              << nFields << " fields\n";
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view strArg = argv[i];
        if (strArg == "--help" || strArg == "-h")
            return Usage(std::cout, 0);
        if (strArg == "--min-mib" && i + 1 < argc)
        {
            const std::string_view strN = argv[++i];
            std::size_t n = 0;
            const auto [p, ec] = std::from_chars(strN.data(), strN.data() + strN.size(), n);
            if (ec != std::errc() || p != strN.data() + strN.size() || n == 0)
                return Usage(std::cerr, 2);
            options.m_nMinBytes = n << 20;
        }
        else if (strArg == "--world" && i + 1 < argc)
        {
            const std::string_view strMode = argv[++i];
            if (strMode != "merge" && strMode != "group")
                return Usage(std::cerr, 2);
            options.m_bGroup = strMode == "group";
        }
        else if (strArg == "--entities-of" && i + 1 < argc)
            options.m_pathCompiled = argv[++i];
        else if (strArg.starts_with("--"))
            return Usage(std::cerr, 2);
        else if (options.m_pathOut.empty())
            options.m_pathOut = strArg;
        else
            options.m_aSources.emplace_back(strArg);
    }
    if (options.m_pathOut.empty())
        return Usage(std::cerr, 2);
    if (options.m_aSources.empty())
    {
        for (std::string_view str : kDefaultSources)
            options.m_aSources.push_back(fs::path(TAVIK_FIXTURES) / str);
    }
    try
    {
        if (!options.m_pathCompiled.empty())
        {
            WriteEntityDense(options);
            return 0;
        }
        CGenerator generator(options);
        generator.Run();
        generator.Write();
        generator.PrintSummary(std::cout);
    }
    catch (const std::exception& e)
    {
        std::cerr << "tavik_bench_genmap: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
