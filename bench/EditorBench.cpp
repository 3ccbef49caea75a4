// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_editor: the editor showing a large map, as a whole process
// (`tavik --screenshot OUT.png MAP`: start, open, the window drawn with its
// tree, sheet, status bar and problem count, the picture written, exit),
// against `cp` of the same file into a new file in the same run.
//
//   tavik_bench_editor [--runs N] [--tavik PATH]... MAP...
//
// Each --tavik adds a program to time (the one built beside this by
// default), so that an older build can be measured in the same run. Every
// run times cp and each program in turn; the figures are medians, the peak
// memory that of the median run's program against the file's size.

#include "BenchProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef TAVIK_EXE
#define TAVIK_EXE "tavik"
#endif

namespace fs = std::filesystem;

namespace
{
constexpr double kTarget = 3.0; // x cp

struct CContender
{
    std::string m_strProgram;
    std::vector<double> m_aSeconds;
    std::vector<long> m_aPeakKiB;
};
} // namespace

int main(int argc, char** argv)
{
    int nRuns = 21;
    std::vector<std::string> aMaps;
    std::vector<CContender> aContenders;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        if (strArg == "--runs" && i + 1 < argc)
            nRuns = std::max(1, std::atoi(argv[++i]));
        else if (strArg == "--tavik" && i + 1 < argc)
            aContenders.push_back(CContender{fs::absolute(argv[++i]).string(), {}, {}});
        else
            aMaps.push_back(strArg);
    }
    if (aMaps.empty())
    {
        std::fprintf(stderr, "usage: tavik_bench_editor [--runs N] [--tavik PATH]... MAP...\n");
        return 2;
    }
    if (aContenders.empty())
        aContenders.push_back(CContender{TAVIK_EXE, {}, {}});
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bool bAllMet = true;
    try
    {
        for (const std::string& strMap : aMaps)
        {
            const fs::path pathMap = fs::absolute(strMap);
            const fs::path pathDir = pathMap.parent_path() / ("tavik-bench-editor-" + std::to_string(getpid()));
            fs::create_directories(pathDir);
            // Settings of its own: no saved layout or recent file of the user's.
            setenv("XDG_CONFIG_HOME", pathDir.c_str(), 1);
            const std::string strPng = (pathDir / "shot.png").string();
            const std::string strCopy = (pathDir / "copy").string();
            RunProcess({"cat", pathMap.string()});
            std::vector<double> aCp;
            for (CContender& contender : aContenders)
                contender.m_aSeconds.clear(), contender.m_aPeakKiB.clear();
            for (int nRun = 0; nRun < nRuns; ++nRun)
            {
                aCp.push_back(RunProcess({"cp", pathMap.string(), strCopy}).m_dSeconds);
                fs::remove(strCopy);
                for (CContender& contender : aContenders)
                {
                    const CProcessResult result =
                        RunProcess({contender.m_strProgram, "--screenshot", strPng, pathMap.string()});
                    if (!fs::exists(strPng))
                        throw std::runtime_error(contender.m_strProgram + " wrote no picture");
                    fs::remove(strPng);
                    contender.m_aSeconds.push_back(result.m_dSeconds);
                    contender.m_aPeakKiB.push_back(result.m_nMaxRssKiB);
                }
            }
            fs::remove_all(pathDir);
            const double dCp = Median(aCp);
            const double dSize = static_cast<double>(fs::file_size(pathMap));
            std::printf("%s (%.0f bytes), medians of %d runs: cp %.1f ms\n", pathMap.filename().c_str(), dSize, nRuns,
                        dCp * 1e3);
            for (const CContender& contender : aContenders)
            {
                const double dTime = Median(contender.m_aSeconds);
                std::vector<double> aPeak(contender.m_aPeakKiB.begin(), contender.m_aPeakKiB.end());
                const double dPeak = Median(aPeak) * 1024.0;
                const bool bMet = dTime / dCp <= kTarget;
                bAllMet = bAllMet && bMet;
                std::printf("  %-60s %8.1f ms  %5.2f x cp (target <= %.1f x): %s;  peak %.1f MiB = %.2f x the file\n",
                            contender.m_strProgram.c_str(), dTime * 1e3, dTime / dCp, kTarget, bMet ? "met" : "MISSED",
                            dPeak / (1 << 20), dPeak / dSize);
            }
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "tavik_bench_editor: %s\n", e.what());
        return 2;
    }
    return bAllMet ? 0 : 1;
}
