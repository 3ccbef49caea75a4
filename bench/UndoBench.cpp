// SPDX-License-Identifier: GPL-3.0-or-later
// Undo history and compiled-map costs, each against a baseline measured in
// the same run:
//  - one checkpoint, one Undo and one Redo on a document of 20 000
//    entities carrying 50 MB of brush text, against a plain memcpy of the
//    snapshot's bytes;
//  - opening and saving the largest compiled map of the fixtures through
//    the document, against `cp` of the same file.
// Prints one line per figure; bench/run-benchmarks.sh collects them.

#include "BenchProcess.h"
#include "catalogue/Catalogue.h"
#include "document/NullDocHost.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The null host, printing what it is told: a run that shows a message
// measured a failure.
class CSilentHost : public CNullDocHost
{
public:
    void ShowMessage(const std::string& strText) override { std::fprintf(stderr, "message: %s\n", strText.c_str()); }
};

// A brush block in the text map's own form, about 2.6 KB for 8 faces x 4.
std::string MakeBrushes(int nSeed)
{
    std::string str;
    for (int nBrush = 0; nBrush < 4; ++nBrush)
    {
        str += "{\n";
        for (int nFace = 0; nFace < 6; ++nFace)
        {
            const int n = nSeed * 31 + nBrush * 7 + nFace;
            str += "( " + std::to_string(n % 4096 - 2048) + " " + std::to_string(n * 3 % 4096 - 2048) + " " +
                   std::to_string(n * 5 % 512) + " ) ( " + std::to_string(n % 4096 - 2032) + " " +
                   std::to_string(n * 3 % 4096 - 2048) + " " + std::to_string(n * 5 % 512) + " ) ( " +
                   std::to_string(n % 4096 - 2048) + " " + std::to_string(n * 3 % 4096 - 2032) + " " +
                   std::to_string(n * 5 % 512) + " ) e1u1/metal2_" + std::to_string(n % 8) +
                   " [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n";
        }
        str += "}\n";
    }
    return str;
}

void PrintRatio(const char* pszName, double dSeconds, double dBaseline, const char* pszBaseline)
{
    std::printf("%-30s %10.3f ms   %-10s %10.3f ms   ratio %.2f\n", pszName, dSeconds * 1e3, pszBaseline,
                dBaseline * 1e3, dSeconds / dBaseline);
}

void BenchUndo()
{
    CSilentHost host;
    CTavikDoc doc(host);
    doc.OnNewDocument();
    const CEntityList& list = doc.GetEntityList();
    std::string strEntities;
    std::size_t nBrushBytes = 0;
    const char* const aClassnames[] = {"func_door", "func_wall", "trigger_multiple", "func_plat", "func_button"};
    for (int i = 0; nBrushBytes < 50u * 1000 * 1000 || i < 20000; ++i)
    {
        std::string strBrushes = MakeBrushes(i);
        nBrushBytes += strBrushes.size();
        strEntities += std::string("{\n\"classname\" \"") + aClassnames[i % 5] + "\"\n\"targetname\" \"t" +
                       std::to_string(i) + "\"\n\"origin\" \"" + std::to_string(i % 1000) + " 0 64\"\n" + strBrushes +
                       "}\n";
    }
    // One paste: one checkpoint.
    doc.PasteEntities(strEntities, CEditSource{});
    const std::size_t nSnapshot = doc.GetUndoStore().GetUndoSnapshot(0).size();
    std::printf("document: %zu entities, %.1f MB of brush text, snapshot %.1f MB\n", list.GetCount(),
                static_cast<double>(nBrushBytes) / 1e6, static_cast<double>(nSnapshot) / 1e6);

    std::vector<std::uint8_t> aSource(doc.GetUndoStore().GetUndoSnapshot(0));
    std::vector<std::uint8_t> aTarget(aSource.size());
    const double dMemcpy = MedianOf(9, [&] {
        std::memcpy(aTarget.data(), aSource.data(), aSource.size());
        // Keep the copy from being optimised away.
        if (aTarget[aTarget.size() / 2] == 0xFE && aTarget[0] == 0xFE)
            std::puts("");
    });

    // The first checkpoints of a session write into fresh memory; once the
    // history is full, each one reuses the block of the snapshot it drops.
    const double dFirstCheckPoint = Seconds([&] { doc.CheckPoint(); });
    for (int i = 0; i < 5; ++i)
        doc.CheckPoint();
    const double dCheckPoint = MedianOf(9, [&] { doc.CheckPoint(); });
    std::vector<double> aUndo, aRedo;
    for (int i = 0; i < 9; ++i)
    {
        aUndo.push_back(Seconds([&] { doc.OnEditUndo(); }));
        aRedo.push_back(Seconds([&] { doc.OnEditRedo(); }));
    }
    PrintRatio("checkpoint (history full)", dCheckPoint, dMemcpy, "memcpy");
    PrintRatio("checkpoint (fresh memory)", dFirstCheckPoint, dMemcpy, "memcpy");
    PrintRatio("undo", Median(aUndo), dMemcpy, "memcpy");
    PrintRatio("redo", Median(aRedo), dMemcpy, "memcpy");
}

void BenchCompiledMap(const std::string& strFixture, const std::string& strTempDir)
{
    namespace fs = std::filesystem;
    const fs::path pathMap = fs::path(strTempDir) / "bench.bsp";
    const fs::path pathCopy = fs::path(strTempDir) / "copy.bsp";
    fs::copy_file(strFixture, pathMap, fs::copy_options::overwrite_existing);
    const std::string strCp = "cp " + pathMap.string() + " " + pathCopy.string();
    const double dCp = MedianOf(15, [&] {
        if (std::system(strCp.c_str()) != 0)
            std::fprintf(stderr, "cp failed\n");
    });
    CSilentHost host;
    CTavikDoc doc(host);
    const double dOpen = MedianOf(15, [&] { doc.OnOpenDocument(pathMap.string()); });
    const double dSave = MedianOf(15, [&] { doc.OnSaveDocument(pathCopy.string()); });
    std::printf("compiled map: %s, %.1f MB\n", fs::path(strFixture).filename().c_str(),
                static_cast<double>(fs::file_size(pathMap)) / 1e6);
    PrintRatio("open compiled map", dOpen, dCp, "cp");
    PrintRatio("save compiled map", dSave, dCp, "cp");
}
} // namespace

int main(int argc, char** argv)
{
    BuildClassnameLists();
    const std::string strTemp = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    BenchUndo();
    BenchCompiledMap(std::string(TAVIK_FIXTURES) + "/base1-test.bsp", strTemp);
    return 0;
}
