// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving a compiled map of each format through the document,
// against the same for a version 29 map of the same size and entity text,
// each against `cp` of its own file, in the same run.
//
// The version 29 twin is made here from the other file's bytes: the same
// entity lump, as many 64-byte model records as the other has models, and
// one raw lump that brings it to the same size. Only the header, the
// lump table and the models count differ between the two, which is what a
// format costs.
//
// Prints one line per format: each file's open and save against its own
// cp, and the format's time over its twin's; exits with status 1 when a
// format costs more than its twin beyond the spread of the machine.

#include "BenchProcess.h"
#include "catalogue/Catalogue.h"
#include "document/NullDocHost.h"
#include "document/TavikDoc.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Within this factor counts as "no more": repeated runs here spread by
// about 15 %.
constexpr double kTarget = 1.20;
constexpr int kRuns = 101;

// The null host, printing what it is told: a run that shows a message
// measured a failure.
class CSilentHost : public CNullDocHost
{
public:
    void ShowMessage(const std::string& strText) override { std::fprintf(stderr, "message: %s\n", strText.c_str()); }
};

struct CFormatFile
{
    const char* m_pszFile;
    const char* m_pszName;
    std::size_t m_nDirectoryAt; // where the lump table starts
    std::size_t m_nModelsLump;
    std::size_t m_nModelRecord;
};

const CFormatFile kFiles[] = {
    {"formats/qbspfeatures_hexen2.bsp", "Hexen II BSP29", 4, 14, 80},
    {"formats/qbspfeatures_bsp2.bsp", "BSP2", 4, 14, 64},
    {"formats/qbspfeatures_2psb.bsp", "2PSB", 4, 14, 64},
    {"formats/hl_liquids_bmodels.bsp", "HL BSP30", 4, 14, 64},
    {"formats/q2_light_group.bsp", "Quake II IBSP38", 8, 13, 48},
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& s)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(s.data(), static_cast<std::streamsize>(s.size()));
}

std::uint32_t Le32(const std::string& s, std::size_t nAt)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[nAt + i])) << (8 * i);
    return n;
}

void PutLe32(std::string& s, std::size_t nAt, std::uint32_t n)
{
    for (std::size_t i = 0; i < 4; ++i)
        s[nAt + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

std::string VersionTwentyNineTwin(const CFormatFile& format, const std::string& strFile)
{
    const std::string strEntities =
        strFile.substr(Le32(strFile, format.m_nDirectoryAt), Le32(strFile, format.m_nDirectoryAt + 4));
    const std::size_t nModels =
        Le32(strFile, format.m_nDirectoryAt + format.m_nModelsLump * 8 + 4) / format.m_nModelRecord;
    std::string s(124, '\0');
    PutLe32(s, 0, 29);
    const auto Append = [&](std::size_t nLump, const std::string& strData) {
        s.append((4 - s.size() % 4) % 4, '\0');
        PutLe32(s, 4 + nLump * 8, static_cast<std::uint32_t>(s.size()));
        PutLe32(s, 8 + nLump * 8, static_cast<std::uint32_t>(strData.size()));
        s += strData;
    };
    Append(14, strFile.substr(200, nModels * 64));
    const std::size_t nUsed = 124 + nModels * 64 + (strEntities.size() + 3) / 4 * 4;
    Append(4, strFile.substr(0, strFile.size() > nUsed ? strFile.size() - nUsed : 0)); // visibility: raw
    Append(0, strEntities);
    return s;
}

// Median of the ratios run by run: drift of the machine cancels out.
double PairedMedian(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> aRatios;
    for (std::size_t i = 0; i < a.size(); ++i)
        aRatios.push_back(a[i] / b[i]);
    return Median(aRatios);
}

struct CCosts
{
    std::vector<double> m_aCp, m_aOpen, m_aSave;
};

// One repetition: cp, open, save under another name (which reopens).
void Measure(CTavikDoc& doc, const fs::path& path, const fs::path& pathOut, CCosts& costs)
{
    const std::string strCp = "cp " + path.string() + " " + pathOut.string();
    costs.m_aCp.push_back(Seconds([&] {
        if (std::system(strCp.c_str()) != 0)
            std::fprintf(stderr, "cp failed\n");
    }));
    costs.m_aOpen.push_back(Seconds([&] { doc.OnOpenDocument(path.string()); }));
    costs.m_aSave.push_back(Seconds([&] { doc.OnSaveDocument(pathOut.string()); }));
}
} // namespace

int main(int argc, char** argv)
{
    BuildClassnameLists();
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    int nStatus = 0;
    std::printf("%-16s %8s | %10s %10s %10s | %10s %10s %10s | %6s %6s\n", "format", "KB", "open/cp", "save/cp",
                "cp ms", "29 open/cp", "29 save/cp", "29 cp ms", "open", "save");
    for (const CFormatFile& format : kFiles)
    {
        const std::string strFile = ReadAll(fs::path(TAVIK_FIXTURES) / format.m_pszFile);
        const fs::path pathFormat = dir / "bench-format.bsp";
        const fs::path pathTwin = dir / "bench-twin.bsp";
        const fs::path pathOut = dir / "bench-out.bsp";
        WriteAll(pathFormat, strFile);
        WriteAll(pathTwin, VersionTwentyNineTwin(format, strFile));

        CSilentHost host;
        CTavikDoc doc(host);
        CCosts costFormat, costTwin;
        // Interleaved, so that both see the same machine.
        for (int i = 0; i < kRuns; ++i)
        {
            Measure(doc, pathFormat, pathOut, costFormat);
            Measure(doc, pathTwin, pathOut, costTwin);
        }
        const double dCp = Median(costFormat.m_aCp), dTwinCp = Median(costTwin.m_aCp);
        const double dOpen = Median(costFormat.m_aOpen) / dCp, dSave = Median(costFormat.m_aSave) / dCp;
        const double dTwinOpen = Median(costTwin.m_aOpen) / dTwinCp, dTwinSave = Median(costTwin.m_aSave) / dTwinCp;
        const double dOpenRatio = PairedMedian(costFormat.m_aOpen, costTwin.m_aOpen);
        const double dSaveRatio = PairedMedian(costFormat.m_aSave, costTwin.m_aSave);
        std::printf("%-16s %8.1f | %10.3f %10.3f %10.3f | %10.3f %10.3f %10.3f | %6.2f %6.2f%s\n", format.m_pszName,
                    static_cast<double>(strFile.size()) / 1024.0, dOpen, dSave, dCp * 1e3, dTwinOpen, dTwinSave,
                    dTwinCp * 1e3, dOpenRatio, dSaveRatio,
                    dOpenRatio > kTarget || dSaveRatio > kTarget ? "   target missed" : "");
        if (dOpenRatio > kTarget || dSaveRatio > kTarget)
            nStatus = 1;
        fs::remove(pathFormat);
        fs::remove(pathTwin);
        fs::remove(pathOut);
    }
    std::printf("open, save: the format's time over its version 29 twin's, median of the runs' ratios; target "
                "within %.2f\n",
                kTarget);
    return nStatus;
}
