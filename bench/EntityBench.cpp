// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench: speed and memory of the entity reader and writer on large
// maps, each figure set against `cp` of the same file in the same run.
//
//   cp            `cp MAP OUT`, the whole process: the baseline
//   read          file -> CEntityList in this process, as the document
//                 reads it: the file kept (mapped), CEntityReader over it
//                 (keys, values, brushes and the world are slices of it);
//                 freeing the list is not timed
//   read-process  the same in a fresh process, which has no freed memory
//                 of an earlier run to reuse
//   write         CEntityList -> file: FormatEntityList into a file stream
//   convert       `tavik-ent convert MAP OUT.map`, the whole process
//
// Times are medians over the repetitions; the order of the repetitions is
// shuffled so that a slow moment of the machine does not fall on one
// contender only. Peak memory is the maximum resident size of a process
// that only reads the map (and, for comparison, of `tavik-ent list`, which
// opens it as a document, and of `tavik-ent convert`).

#include "BenchProcess.h"
#include "catalogue/Catalogue.h"
#include "model/EntityList.h"
#include "model/EntityReader.h"
#include "model/EntityWriter.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/TextBuffer.h"
#include "model/WriterOptions.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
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
constexpr double kRoundTripTarget = 2.5; // x cp
constexpr double kMemoryTarget = 1.1; // x file size, peak of the round trip
constexpr int kMemoryRuns = 3;


std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return ReadWholeStream(in);
}

struct CMapCase
{
    fs::path m_pathMap;
    std::string m_strName;
    std::uintmax_t m_nBytes = 0;
    std::uintmax_t m_nWrittenBytes = 0;
    std::size_t m_nEntities = 0;
    long m_nReadRssKiB = 0;
    long m_nListRssKiB = 0;
    long m_nConvertRssKiB = 0;
    fs::path m_pathOut; // every contender writes here, removed before each run
};

fs::path g_pathEntExe = TAVIK_ENT_EXE;
fs::path g_pathSelf;
fs::path g_pathWork;

void ReadMap(const fs::path& path, CEntityList& list, CWriterOptions& options, CHullFile& hull)
{
    list.m_nFileKind = KIND_MAP;
    std::string strReason;
    std::shared_ptr<const CTextBuffer> pText = CTextBuffer::Load(path, strReason);
    if (!pText)
        throw std::runtime_error("cannot open " + path.string() + ": " + strReason);
    // As the document reads a file: the list keeps its bytes.
    CEntityReader(std::move(pText), options, hull).ParseEntityList(list);
}

// A child's peak resident size as the kernel reports it also counts the
// memory of the program it was started from, up to the moment it starts
// its own: so memory is measured first, while this program is still small.
void MeasureMemory(CMapCase& c)
{
    for (int i = 0; i < kMemoryRuns; ++i)
    {
        const CProcessResult rRead = RunProcess({g_pathSelf.string(), "--read-only", c.m_pathMap.string()});
        c.m_nReadRssKiB = std::max(c.m_nReadRssKiB, rRead.m_nMaxRssKiB);
        const CProcessResult rList = RunProcess({g_pathEntExe.string(), "list", c.m_pathMap.string()});
        c.m_nListRssKiB = std::max(c.m_nListRssKiB, rList.m_nMaxRssKiB);
        fs::remove(c.m_pathOut);
        const CProcessResult rConvert =
            RunProcess({g_pathEntExe.string(), "convert", c.m_pathMap.string(), c.m_pathOut.string()});
        c.m_nConvertRssKiB = std::max(c.m_nConvertRssKiB, rConvert.m_nMaxRssKiB);
    }
    fs::remove(c.m_pathOut);
}

// Once, before anything is timed: the round trip is checked to keep every
// entity and every brush, so that what is timed is known to do the whole
// job, and the file is left in the page cache.
void Prepare(CMapCase& c)
{
    fs::remove(c.m_pathOut);
    RunProcess({g_pathEntExe.string(), "convert", c.m_pathMap.string(), c.m_pathOut.string()});
    CEntityList listIn, listOut;
    CWriterOptions optionsIn, optionsOut;
    CHullFile hullIn, hullOut;
    ReadMap(c.m_pathMap, listIn, optionsIn, hullIn);
    ReadMap(c.m_pathOut, listOut, optionsOut, hullOut);
    if (!listIn.IsSameAs(listOut) || hullIn.ReadAll() != hullOut.ReadAll())
        throw std::runtime_error("the round trip of " + c.m_strName + " does not read back the same entities");
    c.m_nEntities = listIn.GetCount();
    fs::remove(c.m_pathOut);
    volatile std::size_t nSink = ReadFile(c.m_pathMap).size();
    (void)nSink;
}

void BenchCp(benchmark::State& state, CMapCase* pCase)
{
    for (auto _ : state)
    {
        fs::remove(pCase->m_pathOut);
        const CProcessResult r = RunProcess({"cp", pCase->m_pathMap.string(), pCase->m_pathOut.string()});
        state.SetIterationTime(r.m_dSeconds);
    }
    fs::remove(pCase->m_pathOut);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pCase->m_nBytes));
}

void BenchRead(benchmark::State& state, CMapCase* pCase)
{
    CWriterOptions options;
    CHullFile hull;
    for (auto _ : state)
    {
        auto pList = std::make_unique<CEntityList>();
        hull.Truncate();
        options.Reset();
        const CClock::time_point tStart = CClock::now();
        ReadMap(pCase->m_pathMap, *pList, options, hull);
        const CClock::time_point tEnd = CClock::now();
        state.SetIterationTime(std::chrono::duration<double>(tEnd - tStart).count());
        if (pList->GetCount() != pCase->m_nEntities)
            state.SkipWithError("read a different number of entities");
        pList.reset(); // freeing is not reading
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pCase->m_nBytes));
}

// Reading as a program that has just started does it: no memory left over
// from an earlier run to reuse.
void BenchReadProcess(benchmark::State& state, CMapCase* pCase)
{
    for (auto _ : state)
    {
        const CProcessResult r = RunProcess({g_pathSelf.string(), "--read-only", pCase->m_pathMap.string()});
        state.SetIterationTime(r.m_dSeconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pCase->m_nBytes));
}

void BenchWrite(benchmark::State& state, CMapCase* pCase)
{
    CEntityList list;
    CWriterOptions options;
    CHullFile hull;
    ReadMap(pCase->m_pathMap, list, options, hull);
    for (auto _ : state)
    {
        fs::remove(pCase->m_pathOut);
        const CClock::time_point tStart = CClock::now();
        std::ofstream out(pCase->m_pathOut, std::ios::binary | std::ios::trunc);
        FormatEntityList(out, list, options, hull);
        out.close();
        const CClock::time_point tEnd = CClock::now();
        state.SetIterationTime(std::chrono::duration<double>(tEnd - tStart).count());
        if (!out)
            state.SkipWithError("writing failed");
    }
    pCase->m_nWrittenBytes = fs::file_size(pCase->m_pathOut);
    fs::remove(pCase->m_pathOut);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pCase->m_nWrittenBytes));
}

void BenchConvert(benchmark::State& state, CMapCase* pCase)
{
    for (auto _ : state)
    {
        fs::remove(pCase->m_pathOut);
        const CProcessResult r =
            RunProcess({g_pathEntExe.string(), "convert", pCase->m_pathMap.string(), pCase->m_pathOut.string()});
        state.SetIterationTime(r.m_dSeconds);
    }
    fs::remove(pCase->m_pathOut);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pCase->m_nBytes));
}

// The console report as usual, then the figures set against cp.
class CSummaryReporter : public benchmark::ConsoleReporter
{
public:
    explicit CSummaryReporter(std::vector<std::unique_ptr<CMapCase>>& aCases) : m_aCases(aCases) {}

    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
        {
            if (run.error_occurred)
                continue;
            const double dSeconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string strName = run.run_name.function_name;
            // The median when there were repetitions, else the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_mapMedian[strName] = dSeconds;
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                m_mapMedian[strName] = dSeconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        char sz[256];
        bool bAllMet = true;
        for (const auto& pCase : m_aCases)
        {
            const CMapCase& c = *pCase;
            std::snprintf(sz, sizeof sz, "\n%s: %ju bytes (%.1f MiB), %zu entities\n", c.m_strName.c_str(), c.m_nBytes,
                          static_cast<double>(c.m_nBytes) / (1 << 20), c.m_nEntities);
            out << sz;
            const auto itCp = m_mapMedian.find("cp/" + c.m_strName);
            if (itCp == m_mapMedian.end())
            {
                out << "  (cp was not measured: no ratios)\n";
                continue;
            }
            const double dCp = itCp->second;
            out << "  what            median      MB/s   x cp\n";
            for (const char* pszWhat : {"cp", "read", "read-process", "write", "convert"})
            {
                const auto it = m_mapMedian.find(std::string(pszWhat) + "/" + c.m_strName);
                if (it == m_mapMedian.end())
                    continue;
                const std::string strWhat = pszWhat;
                const double dBytes = static_cast<double>(strWhat == "write" ? c.m_nWrittenBytes : c.m_nBytes);
                std::snprintf(sz, sizeof sz, "  %-12s %9.1f ms %9.1f %6.2f\n", pszWhat, it->second * 1e3,
                              dBytes / it->second / 1e6, it->second / dCp);
                out << sz;
            }
            if (const auto it = m_mapMedian.find("convert/" + c.m_strName); it != m_mapMedian.end())
            {
                const double dRatio = it->second / dCp;
                const bool bMet = dRatio <= kRoundTripTarget;
                bAllMet = bAllMet && bMet;
                std::snprintf(sz, sizeof sz, "  round trip: %.2f x cp (target <= %.1f x): %s\n", dRatio,
                              kRoundTripTarget, bMet ? "met" : "MISSED");
                out << sz;
            }
            auto putMemory = [&](const char* pszWhat, long nKiB, bool bTarget) {
                const double dBytes = static_cast<double>(nKiB) * 1024;
                const double dRatio = dBytes / static_cast<double>(c.m_nBytes);
                if (bTarget)
                {
                    const bool bMet = dRatio <= kMemoryTarget;
                    bAllMet = bAllMet && bMet;
                    std::snprintf(sz, sizeof sz, "  peak RSS, %-34s %7.1f MiB = %.2f x file (target <= %.1f x): %s\n",
                                  pszWhat, dBytes / (1 << 20), dRatio, kMemoryTarget, bMet ? "met" : "MISSED");
                }
                else
                    std::snprintf(sz, sizeof sz, "  peak RSS, %-34s %7.1f MiB = %.2f x file\n", pszWhat,
                                  dBytes / (1 << 20), dRatio);
                out << sz;
            };
            putMemory("reading only (file -> CEntityList):", c.m_nReadRssKiB, false);
            putMemory("tavik-ent list (opens a document):", c.m_nListRssKiB, false);
            putMemory("tavik-ent convert:", c.m_nConvertRssKiB, true);
        }
        out << (bAllMet ? "\nAll targets met.\n" : "\nSome targets MISSED.\n");
        m_bAllMet = bAllMet;
    }

    bool AllMet() const { return m_bAllMet; }

private:
    std::vector<std::unique_ptr<CMapCase>>& m_aCases;
    std::map<std::string, double> m_mapMedian;
    bool m_bAllMet = false;
};

int Usage()
{
    std::cerr << "Usage: tavik_bench [benchmark flags] [--tavik-ent PATH] [--work-dir DIR] MAP...\n"
                 "Outputs go to DIR (default: the folder of the first MAP), so that every\n"
                 "contender writes to the same file system as cp.\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // The process whose peak memory is that of reading a map and nothing else.
    if (argc == 3 && std::string_view(argv[1]) == "--read-only")
    {
        BuildClassnameLists();
        CEntityList list;
        CWriterOptions options;
        CHullFile hull;
        ReadMap(argv[2], list, options, hull);
        return list.GetCount() > 0 ? 0 : 1;
    }

    // Defaults that a flag given on the command line overrides.
    std::vector<char*> aArgs = {argv[0]};
    std::string strReps = "--benchmark_repetitions=7";
    std::string strShuffle = "--benchmark_enable_random_interleaving=true";
    aArgs.push_back(strReps.data());
    aArgs.push_back(strShuffle.data());
    for (int i = 1; i < argc; ++i)
        aArgs.push_back(argv[i]);
    int nArgs = static_cast<int>(aArgs.size());
    aArgs.push_back(nullptr);
    benchmark::Initialize(&nArgs, aArgs.data());

    std::vector<fs::path> aMaps;
    for (int i = 1; i < nArgs; ++i)
    {
        const std::string strArg = aArgs[static_cast<std::size_t>(i)];
        if ((strArg == "--tavik-ent" || strArg == "--work-dir") && i + 1 < nArgs)
            (strArg == "--tavik-ent" ? g_pathEntExe : g_pathWork) = aArgs[static_cast<std::size_t>(++i)];
        else if (strArg.starts_with("--"))
            return Usage();
        else
            aMaps.emplace_back(strArg);
    }
    if (aMaps.empty())
        return Usage();
    if (g_pathWork.empty())
        g_pathWork = fs::absolute(aMaps.front()).parent_path();
    g_pathSelf = fs::read_symlink("/proc/self/exe");

    BuildClassnameLists();
    std::vector<std::unique_ptr<CMapCase>> aCases;
    try
    {
        const fs::path pathDir = g_pathWork / ("tavik-bench-" + std::to_string(getpid()));
        fs::create_directories(pathDir);
        for (const fs::path& path : aMaps)
        {
            auto pCase = std::make_unique<CMapCase>();
            pCase->m_pathMap = path;
            pCase->m_strName = path.filename().string();
            pCase->m_nBytes = fs::file_size(path);
            pCase->m_pathOut = pathDir / ("out-" + pCase->m_strName);
            aCases.push_back(std::move(pCase));
        }
        // Warms the file and the program, then measures memory.
        for (const auto& pCase : aCases)
        {
            std::cerr << "Measuring the peak memory of tavik-ent list and convert on " << pCase->m_strName << "...\n";
            RunProcess({"cat", pCase->m_pathMap.string()});
            MeasureMemory(*pCase);
        }
        for (const auto& pCase : aCases)
        {
            std::cerr << "Checking the round trip of " << pCase->m_strName << "...\n";
            Prepare(*pCase);
        }
        for (const auto& pCase : aCases)
        {
            using Fn = void (*)(benchmark::State&, CMapCase*);
            for (const auto& [pszWhat, fn] : {std::pair<const char*, Fn>{"cp", BenchCp},
                                              {"read", BenchRead},
                                              {"read-process", BenchReadProcess},
                                              {"write", BenchWrite},
                                              {"convert", BenchConvert}})
            {
                benchmark::RegisterBenchmark((std::string(pszWhat) + "/" + pCase->m_strName).c_str(), fn, pCase.get())
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
        CSummaryReporter reporter(aCases);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        fs::remove_all(pathDir);
        return reporter.AllMet() ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "tavik_bench: " << e.what() << '\n';
        return 1;
    }
}
