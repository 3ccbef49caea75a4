// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_copy: the whole-process jobs a user waits for, each against
// `cp` of the same file into a new file, timed in the same run:
//
//   open to tree   the editor opening a map (its undo snapshot included) to
//                  a filled, painted entity tree; in a fresh child process,
//                  timed inside it from before the open to the painted tree
//   replace        `tavik-ent replace MAP.bsp MAP.ent -o OUT.bsp`, the
//                  compiled map given its own entities back
//   bsp to ent     `tavik-ent convert MAP.bsp OUT.ent`
//
//   tavik_bench_copy [--runs N] MAP.map MAP.bsp
//
// Contenders alternate with cp, run after run; the figures are medians.
// Outputs go beside the input and are removed between runs, outside the
// timing.

#include "BenchProcess.h"
#include "BenchWidgets.h"
#include "ScriptedDocHost.h"

#include "catalogue/Catalogue.h"
#include "document/TavikDoc.h"
#include "views/TavikView.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef TAVIK_ENT_EXE
#define TAVIK_ENT_EXE "tavik-ent"
#endif


namespace fs = std::filesystem;
using CClock = std::chrono::steady_clock;

namespace
{
struct CTarget
{
    const char* m_pszWhat;
    double m_dAtMost; // x cp
};
constexpr CTarget kOpenTarget{"open to tree", 4.0};
constexpr CTarget kReplaceTarget{"replace", 2.0};
constexpr CTarget kBspToEntTarget{"bsp to ent", 2.0};


// The child: opens the map as the editor does, with a tree on screen, and
// prints the seconds from before the open to the painted tree.
int OpenToTree(int argc, char** argv, const char* pszMap)
{
    PrepareWidgetBench();
    QApplication app(argc, argv);
    BuildClassnameLists();
    CScriptedDocHost host;
    CTavikDoc doc(host);
    CTavikView view(doc);
    view.resize(320, 800);
    view.show();
    QCoreApplication::processEvents();
    const CClock::time_point tStart = CClock::now();
    if (!doc.OnOpenDocument(pszMap))
        return 1;
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    const double dSeconds = std::chrono::duration<double>(CClock::now() - tStart).count();
    if (view.GetModel()->GetGroupCount() == 0)
        return 1;
    std::printf("%.9f\n", dSeconds);
    return 0;
}

double ReadSeconds(const fs::path& path)
{
    std::ifstream in(path);
    double d = 0;
    if (!(in >> d))
        throw std::runtime_error("no time from the child");
    return d;
}

struct CRow
{
    CTarget m_target;
    std::vector<double> m_aTimes;
    std::vector<double> m_aCp;
};

void Report(const CRow& row, bool& bAllMet)
{
    const double dTime = Median(row.m_aTimes);
    const double dCp = Median(row.m_aCp);
    const double dRatio = dTime / dCp;
    const bool bMet = dRatio <= row.m_target.m_dAtMost;
    bAllMet = bAllMet && bMet;
    std::printf("  %-13s %8.1f ms   cp %7.1f ms   %5.2f x cp (target <= %.1f x): %s\n", row.m_target.m_pszWhat,
                dTime * 1e3, dCp * 1e3, dRatio, row.m_target.m_dAtMost, bMet ? "met" : "MISSED");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--open-to-tree")
        return OpenToTree(argc, argv, argv[2]);

    int nRuns = 7;
    std::vector<std::string> aFiles;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            nRuns = std::max(1, std::atoi(argv[++i]));
        else
            aFiles.emplace_back(argv[i]);
    }
    if (aFiles.size() != 2)
    {
        std::fprintf(stderr, "usage: tavik_bench_copy [--runs N] MAP.map MAP.bsp\n");
        return 2;
    }
    try
    {
        const fs::path pathMap = fs::absolute(aFiles[0]);
        const fs::path pathBsp = fs::absolute(aFiles[1]);
        const fs::path pathDir = pathMap.parent_path() / ("tavik-bench-copy-" + std::to_string(getpid()));
        fs::create_directories(pathDir);
        const std::string strSelf = fs::read_symlink("/proc/self/exe").string();
        const std::string strEnt = TAVIK_ENT_EXE;
        const fs::path pathOut = pathDir / "out";
        const fs::path pathEnt = pathDir / "own.ent";
        const fs::path pathTime = pathDir / "time";
        // The compiled map's own entities, and warm caches.
        RunProcess({strEnt, "convert", pathBsp.string(), pathEnt.string()});
        RunProcess({"cat", pathMap.string(), pathBsp.string()});

        CRow rowOpen{kOpenTarget, {}, {}}, rowReplace{kReplaceTarget, {}, {}}, rowToEnt{kBspToEntTarget, {}, {}};
        const auto Cp = [&](const fs::path& path) {
            const double d = RunProcess({"cp", path.string(), (pathOut.string() + ".cp")}).m_dSeconds;
            fs::remove(pathOut.string() + ".cp");
            return d;
        };
        for (int nRun = 0; nRun < nRuns; ++nRun)
        {
            rowOpen.m_aCp.push_back(Cp(pathMap));
            RunProcess({strSelf, "--open-to-tree", pathMap.string()}, pathTime);
            rowOpen.m_aTimes.push_back(ReadSeconds(pathTime));

            rowReplace.m_aCp.push_back(Cp(pathBsp));
            rowReplace.m_aTimes.push_back(
                RunProcess({strEnt, "replace", pathBsp.string(), pathEnt.string(), "-o", pathOut.string() + ".bsp"})
                    .m_dSeconds);
            fs::remove(pathOut.string() + ".bsp");

            rowToEnt.m_aCp.push_back(Cp(pathBsp));
            rowToEnt.m_aTimes.push_back(
                RunProcess({strEnt, "convert", pathBsp.string(), pathOut.string() + ".ent"}).m_dSeconds);
            fs::remove(pathOut.string() + ".ent");
        }
        fs::remove_all(pathDir);

        std::printf("medians of %d runs, each against cp of the same file in the same run\n", nRuns);
        std::printf("open to tree: %s (%ju bytes); replace and bsp to ent: %s (%ju bytes)\n",
                    pathMap.filename().c_str(), static_cast<std::uintmax_t>(fs::file_size(pathMap)),
                    pathBsp.filename().c_str(), static_cast<std::uintmax_t>(fs::file_size(pathBsp)));
        bool bAllMet = true;
        Report(rowOpen, bAllMet);
        Report(rowReplace, bAllMet);
        Report(rowToEnt, bAllMet);
        std::printf(bAllMet ? "All targets met.\n" : "Some targets MISSED.\n");
        return bAllMet ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "tavik_bench_copy: %s\n", e.what());
        return 2;
    }
}
