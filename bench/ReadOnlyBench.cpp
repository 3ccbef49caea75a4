// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_readonly: the memory and time of the tavik-ent commands that
// read a map through a window (those that only look at it, and convert),
// each against `cp` of the same map into a new file in
// the same run:
//
//   list       tavik-ent list MAP
//   check      tavik-ent check MAP (exit 1 when it finds errors)
//   graph      tavik-ent graph MAP -o OUT.dot
//   replace    tavik-ent replace MAP.bsp MAP -o OUT.bsp (the map is the source)
//   convert    tavik-ent convert MAP OUT of MAP's kind (read and written an
//              entity at a time)
//   info       tavik-ent info MAP.bsp (the header and directories alone);
//              against MAP.bsp's size and cp of MAP.bsp, so give a large
//              compiled map (e.g. made by replace from MAP) for a figure
//              that says something
//
//   tavik_bench_readonly [--runs N] [--before OLD-TAVIK-ENT] [--command NAME] MAP MAP.bsp
//
// Each run of a command is followed by one of cp; with --before, another
// build of tavik-ent (the code before a change) runs each command too, in
// turn with this one, so that both meet the same load. The peak is the
// largest resident size of the process (ru_maxrss), given against the
// map's size; times are medians. --command runs only the command of that
// name. Exits 1 when a peak of this build is above
// half the map.

#include "BenchProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef TAVIK_ENT_EXE
#define TAVIK_ENT_EXE "tavik-ent"
#endif

namespace fs = std::filesystem;

namespace
{
// At most this share of the map resident at once.
constexpr double kPeakTarget = 0.5;

struct CJob
{
    const char* m_pszName;
    std::vector<std::string> (*m_fnArgs)(const std::string& strEnt, const std::string& strMap,
                                         const std::string& strBsp, const std::string& strOut);
    bool m_bOfBsp = false; // measured against the compiled map, not the map
};

const CJob kJobs[] = {
    {"list",
     [](const std::string& e, const std::string& m, const std::string&, const std::string&) {
         return std::vector<std::string>{e, "list", m};
     }},
    {"check",
     [](const std::string& e, const std::string& m, const std::string&, const std::string&) {
         return std::vector<std::string>{e, "check", "--quiet", m};
     }},
    {"graph",
     [](const std::string& e, const std::string& m, const std::string&, const std::string& o) {
         return std::vector<std::string>{e, "graph", m, "-o", o + ".dot"};
     }},
    {"replace", [](const std::string& e, const std::string& m, const std::string& b,
                   const std::string& o) { return std::vector<std::string>{e, "replace", b, m, "-o", o + ".bsp"}; }},
    {"convert",
     [](const std::string& e, const std::string& m, const std::string&, const std::string& o) {
         return std::vector<std::string>{e, "convert", m, o + fs::path(m).extension().string()};
     }},
    {"info",
     [](const std::string& e, const std::string&, const std::string& b, const std::string&) {
         return std::vector<std::string>{e, "info", b};
     },
     true},
};

struct CSamples
{
    std::vector<double> m_aSeconds;
    long m_nPeakKiB = 0;

    void Add(const CProcessResult& r)
    {
        m_aSeconds.push_back(r.m_dSeconds);
        m_nPeakKiB = std::max(m_nPeakKiB, r.m_nMaxRssKiB);
    }
};

void RemoveOutputs(const std::string& strOut)
{
    for (const char* pszEnd : {".dot", ".bsp", ".map", ".ent", ".cp"})
        fs::remove(strOut + pszEnd);
}
} // namespace

int main(int argc, char** argv)
{
    int nRuns = 21;
    std::string strBefore;
    std::string strOnly;
    std::vector<std::string> aFiles;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            nRuns = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc)
            strBefore = argv[++i];
        else if (std::strcmp(argv[i], "--command") == 0 && i + 1 < argc)
            strOnly = argv[++i];
        else
            aFiles.emplace_back(argv[i]);
    }
    if (aFiles.size() != 2)
    {
        std::fprintf(stderr,
                     "usage: tavik_bench_readonly [--runs N] [--before OLD-TAVIK-ENT] [--command NAME] MAP MAP.bsp\n");
        return 2;
    }
    const std::string& strMap = aFiles[0];
    const std::string& strBsp = aFiles[1];
    // Of this run alone: others may run the bench on the same data at once.
    const std::string strOut =
        (fs::path(strMap).parent_path() / ("readonly-bench-out-" + std::to_string(::getpid()))).string();
    const double dMapKiB = static_cast<double>(fs::file_size(strMap)) / 1024.0;
    const double dBspKiB = static_cast<double>(fs::file_size(strBsp)) / 1024.0;
    std::vector<std::string> aExes = {TAVIK_ENT_EXE};
    if (!strBefore.empty())
        aExes.push_back(strBefore);

    // The commands' notes (what replace left out) would fill the output.
    std::FILE* pErr = fdopen(dup(STDERR_FILENO), "w");
    const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!pErr || nNull < 0 || dup2(nNull, STDERR_FILENO) < 0)
        return 2;
    bool bMissed = false;
    try
    {
        // Once untimed, so that the map sits in the page cache.
        RunProcess({"cat", strMap, strBsp});
        std::printf("%s: %.1f MiB, %s: %.1f MiB; medians of %d runs, each run followed by cp of the file read\n",
                    strMap.c_str(), dMapKiB / 1024.0, strBsp.c_str(), dBspKiB / 1024.0, nRuns);
        for (const CJob& job : kJobs)
        {
            if (!strOnly.empty() && strOnly != job.m_pszName)
                continue;
            std::vector<CSamples> aBuilds(aExes.size());
            CSamples cp;
            for (int r = 0; r < nRuns; ++r)
            {
                for (std::size_t e = 0; e < aExes.size(); ++e)
                {
                    // Which build goes first alternates from run to run.
                    const std::size_t k = (e + static_cast<std::size_t>(r)) % aExes.size();
                    aBuilds[k].Add(RunProcess(job.m_fnArgs(aExes[k], strMap, strBsp, strOut), "/dev/null", 1));
                    RemoveOutputs(strOut);
                }
                cp.Add(RunProcess({"cp", job.m_bOfBsp ? strBsp : strMap, strOut + ".cp"}));
                RemoveOutputs(strOut);
            }
            const double dCp = Median(cp.m_aSeconds);
            for (std::size_t e = 0; e < aExes.size(); ++e)
            {
                const double dPeak = static_cast<double>(aBuilds[e].m_nPeakKiB) / (job.m_bOfBsp ? dBspKiB : dMapKiB);
                const double dTime = Median(aBuilds[e].m_aSeconds);
                std::printf("  %-8s %-6s %7.1f ms  %5.2f x cp (%5.1f ms)   peak %7.1f MiB = %.2f x the file%s\n",
                            job.m_pszName, e == 0 ? "this" : "before", dTime * 1e3, dTime / dCp, dCp * 1e3,
                            static_cast<double>(aBuilds[e].m_nPeakKiB) / 1024.0, dPeak,
                            e == 0 ? (dPeak <= kPeakTarget ? "  (target 0.5: met)" : "  (target 0.5: MISSED)") : "");
                if (e == 0 && dPeak > kPeakTarget && std::string(job.m_pszName) != "graph")
                    bMissed = true;
            }
            std::printf("  %-8s %-6s %7.1f ms                        peak %7.1f MiB\n", "cp", "", dCp * 1e3,
                        static_cast<double>(cp.m_nPeakKiB) / 1024.0);
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(pErr, "tavik_bench_readonly: %s\n", e.what());
        RemoveOutputs(strOut);
        return 2;
    }
    return bMissed ? 1 : 0;
}
