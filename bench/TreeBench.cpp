// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_tree: opening a map of 20 000 entities to a filled entity
// tree, and Undo on it, against the bare read of the same file, all in
// one run (Google Benchmark, offscreen platform).
//
// The map is made from the real test maps and entity files: their entity
// blocks (brushes included) are repeated in turn until the count is
// reached; only the first worldspawn is kept.

#include "BenchWidgets.h"
#include "ScriptedDocHost.h"

#include "catalogue/Catalogue.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "views/TavikView.h"
#include "views/TreeFilter.h"
#include "analysis/MapCheck.h"
#include "catalogue/MapType.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef TAVIK_FIXTURES
// This fallback is a relative path, so without a definition from the build the benchmark finds its
// maps only when started from the directory that holds tests.
#define TAVIK_FIXTURES "tests/fixtures"
#endif

namespace fs = std::filesystem;

namespace
{
// The count includes the worldspawn, so the entities that BenchUndo may delete have the indexes 1
// to 19999.
constexpr std::size_t kEntityCount = 20000;

// The baseline of the first ratio column: the string gets its full size from file_size and is
// filled by one read, with no parsing. file_size throws when the path does not exist.
std::string ReadFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string str(static_cast<std::size_t>(fs::file_size(path)), '\0');
    in.read(str.data(), static_cast<std::streamsize>(str.size()));
    return str;
}

// The top-level entity blocks of a file, each with its brush blocks, by
// counting braces at the start of lines (quoted values are skipped).
std::vector<std::string> SplitEntities(const std::string& strText)
{
    std::vector<std::string> aBlocks;
    std::istringstream in(strText);
    std::string strLine;
    std::string strBlock;
    int nDepth = 0;
    while (std::getline(in, strLine))
    {
        // The carriage return counts as white space, so an empty line of a CRLF file gives no
        // character at all instead of a stray one.
        std::size_t n = strLine.find_first_not_of(" \t\r");
        const char c = n == std::string::npos ? '\0' : strLine[n];
        // Text between entities, such as header lines and numbering comments, is dropped here. A
        // stray closing brace is dropped too, so the depth cannot fall below zero.
        if (nDepth == 0 && c != '{')
            continue;
        strBlock += strLine;
        strBlock += '\n';
        // Only the first character of a line counts. An entity with one brush goes 1, 2, 1, 0, and
        // the block is complete at the 0; a brace inside a quoted value stands behind a quote and
        // changes nothing.
        if (c == '{')
            ++nDepth;
        else if (c == '}' && --nDepth == 0)
        {
            aBlocks.push_back(std::move(strBlock));
            // A moved-from string has no specified content, so it is emptied before the next block
            // is collected.
            strBlock.clear();
        }
    }
    return aBlocks;
}

// Writes the map all benchmarks share and returns its path. The blocks keep the order of the
// sources, so the same fixtures give the same file on every run.
fs::path MakeMap()
{
    const fs::path dir = fs::path(TAVIK_FIXTURES);
    std::vector<fs::path> aSources = {dir / "base1-test.map", dir / "qbspfeatures.map", dir / "light_general.map"};
    for (const auto& entry : fs::directory_iterator(dir / "tf"))
        aSources.push_back(entry.path());
    // A directory is listed in no fixed order, so the entries from tf are sorted. The three named
    // maps stay in front, which gives them the first chance to supply the worldspawn.
    std::sort(aSources.begin() + 3, aSources.end());

    std::vector<std::string> aBlocks;
    std::string strWorld;
    for (const fs::path& path : aSources)
    {
        for (std::string& strBlock : SplitEntities(ReadFileBytes(path)))
        {
            if (strBlock.find("\"worldspawn\"") != std::string::npos)
            {
                if (strWorld.empty())
                    strWorld = strBlock;
                // Later worldspawns are dropped together with their brushes, so the map does not
                // end up with several worlds.
                continue;
            }
            aBlocks.push_back(std::move(strBlock));
        }
    }
    std::string strOut = strWorld;
    // The count starts at 1 for the worldspawn, so the loop appends 19999 blocks. The index wraps
    // around: with 500 blocks, step 500 takes block 0 again.
    std::size_t nCount = 1;
    for (std::size_t i = 0; nCount < kEntityCount; ++i, ++nCount)
        strOut += aBlocks[i % aBlocks.size()];
    const fs::path path = fs::temp_directory_path() / "tavik-tree-bench.map";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before anyone opens it.
    std::ofstream(path, std::ios::binary) << strOut;
    return path;
}

// Set once in main before the benchmarks run; they only read the file, and main removes it at the
// end.
fs::path g_pathMap;

// The view on screen, laid out and painted.
void Settle(CTavikView& view)
{
    // Pending events are handled first so that the layout is up to date; repaint then paints at
    // once instead of queueing, which puts the painting inside the measured time.
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

void BenchReadBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string str = ReadFileBytes(g_pathMap);
        // Keeps the compiler from discarding a read whose result nobody uses.
        benchmark::DoNotOptimize(str.data());
    }
}

void BenchOpenDocument(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Host and document are made anew for each iteration, so building and destroying them is
        // part of the figure.
        CScriptedDocHost host;
        CTavikDoc doc(host);
        doc.OnOpenDocument(g_pathMap.string());
        benchmark::DoNotOptimize(doc.GetEntityList().GetCount());
    }
}

void BenchOpenToTree(benchmark::State& state)
{
    const bool bExpand = state.range(0) != 0;
    for (auto _ : state)
    {
        CScriptedDocHost host;
        CTavikDoc doc(host);
        // Declared after the document it refers to, so it is destroyed first. It is also shown
        // before the file is opened, so the opening meets a live view.
        CTavikView view(doc);
        view.resize(320, 800);
        view.show();
        doc.OnOpenDocument(g_pathMap.string());
        if (bExpand)
            view.expandAll();
        Settle(view);
        benchmark::DoNotOptimize(view.GetModel()->GetGroupCount());
        // Hiding the window is left out of the time. The timer has to run again before the
        // iteration ends, so the destruction of view and document is counted.
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
}

// The tree built from nothing over a loaded document, and rebuilt when
// nothing changed: what a whole-list update costs by itself.
void BenchBuildTree(benchmark::State& state)
{
    const bool bRebuild = state.range(0) != 0;
    CScriptedDocHost host;
    CTavikDoc doc(host);
    doc.OnOpenDocument(g_pathMap.string());
    CTavikView view(doc);
    view.resize(320, 800);
    view.show();
    Settle(view);
    for (auto _ : state)
    {
        if (!bRebuild)
        {
            state.PauseTiming();
            view.ClearTree();
            Settle(view);
            state.ResumeTiming();
        }
        doc.AnnounceListReset();
        Settle(view);
    }
}

// One change (a deleted entity), then Undo brings its item back: the
// rebuild looks at every entity and every item.
void BenchUndo(benchmark::State& state)
{
    const bool bView = state.range(0) != 0;
    const bool bExpand = state.range(1) != 0;
    CScriptedDocHost host;
    CTavikDoc doc(host);
    std::unique_ptr<CTavikView> pView;
    if (bView)
    {
        pView = std::make_unique<CTavikView>(doc);
        pView->resize(320, 800);
        pView->show();
    }
    doc.OnOpenDocument(g_pathMap.string());
    if (pView && bExpand)
        pView->expandAll();
    if (pView)
        Settle(*pView);
    std::size_t nVictim = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Brush entities too, answered Yes.
        doc.DeleteEntities({nVictim}, std::vector<bool>(doc.DeleteQuestions({nVictim}).size(), true), CEditSource{});
        if (pView)
            Settle(*pView);
        nVictim = nVictim % (kEntityCount - 1) + 1;
        state.ResumeTiming();

        doc.OnEditUndo();
        if (pView)
            Settle(*pView);
    }
}

// One keystroke in the filter box: the texts typed and erased again in
// turn, each applied to the whole tree and painted.
void BenchFilterKeystroke(benchmark::State& state)
{
    const bool bExpand = state.range(0) != 0;
    static const char* const s_apszTyped[] = {
        "l",        "li",      "lig",    "ligh",  "light", "light ", "light t", "light ta", "light targetname?",
        "light ta", "light t", "light ", "light", "ligh",  "lig",    "li",      "l",        "",
    };
    CScriptedDocHost host;
    CTavikDoc doc(host);
    CTavikView view(doc);
    CTreeFilter filter(doc, view);
    view.resize(320, 800);
    view.show();
    doc.OnOpenDocument(g_pathMap.string());
    if (bExpand)
        view.expandAll();
    Settle(view);
    std::size_t nNext = 0;
    for (auto _ : state)
    {
        filter.SetQueryText(QString::fromLatin1(s_apszTyped[nNext]));
        Settle(view);
        nNext = (nNext + 1) % std::size(s_apszTyped);
    }
}

// The whole map check over the loaded document.
void BenchCheck(benchmark::State& state)
{
    CScriptedDocHost host;
    CTavikDoc doc(host);
    doc.OnOpenDocument(g_pathMap.string());
    // The document is opened before the loop, so only the check itself is timed.
    for (auto _ : state)
    {
        const std::vector<CFinding> aFindings = CMapCheck::Run(doc.GetEntityList(), MAPTYPE_TEAMFORTRESS);
        benchmark::DoNotOptimize(aFindings.size());
    }
}

// Keeps each benchmark's mean real time for the ratios printed at the end.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        // The base class still prints the usual table; the code below only collects figures.
        ConsoleReporter::ReportRuns(aRuns);
        // The median when repetitions were asked for, else the one run.
        for (const Run& run : aRuns)
        {
            // With five repetitions the five single runs overwrite one another in m_mapTimes,
            // while the median goes to its own map, where Get looks first. The key is the run name
            // without the aggregate's suffix, so both maps use the same names.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_mapMedians[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_mapTimes[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    // Returns 0 for a benchmark that did not run, for instance because a filter left it out; main
    // tests its divisors for this before dividing.
    double Get(const std::string& strName) const
    {
        const auto itMedian = m_mapMedians.find(strName);
        if (itMedian != m_mapMedians.end())
            return itMedian->second;
        const auto it = m_mapTimes.find(strName);
        return it == m_mapTimes.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_mapTimes;
    std::map<std::string, double> m_mapMedians;
};
} // namespace

int main(int argc, char** argv)
{
    PrepareWidgetBench();
    QApplication app(argc, argv);
    BuildClassnameLists();
    g_pathMap = MakeMap();
    {
        CScriptedDocHost host;
        CTavikDoc doc(host);
        doc.OnOpenDocument(g_pathMap.string());
        CTavikView view(doc);
        std::printf("map: %s, %zu bytes, %zu entities, %d groups\n", g_pathMap.string().c_str(),
                    static_cast<std::size_t>(fs::file_size(g_pathMap)), doc.GetEntityList().GetCount(),
                    view.GetModel()->GetGroupCount());
    }

    benchmark::RegisterBenchmark("read bytes", BenchReadBytes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open, no view", BenchOpenDocument)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open to tree", BenchOpenToTree)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open to tree, expanded", BenchOpenToTree)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("build tree", BenchBuildTree)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rebuild tree, unchanged", BenchBuildTree)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("undo, no view", BenchUndo)->Args({0, 0})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("undo with tree", BenchUndo)->Args({1, 0})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("undo with tree, expanded", BenchUndo)->Args({1, 1})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("filter keystroke", BenchFilterKeystroke)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("filter keystroke, expanded", BenchFilterKeystroke)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("map check", BenchCheck)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double fRead = reporter.Get("read bytes");
    const double fOpen = reporter.Get("open, no view");
    if (fRead > 0 && fOpen > 0)
    {
        const auto ratio = [&](const char* pszName) {
            const double f = reporter.Get(pszName);
            std::printf("%-28s %8.1f x read bytes %6.2f x open without view\n", pszName, f / fRead, f / fOpen);
        };
        std::printf("\nratios (real time; medians over repetitions when asked for):\n");
        ratio("open, no view");
        ratio("open to tree/0");
        ratio("open to tree, expanded/1");
        ratio("build tree/0");
        ratio("rebuild tree, unchanged/1");
        ratio("undo, no view/0/0");
        ratio("undo with tree/1/0");
        ratio("undo with tree, expanded/1/1");
    }
    const double fBuild = reporter.Get("build tree/0");
    if (fBuild > 0)
        std::printf("undo with tree minus undo without view: %.2f x building the tree once\n",
                    (reporter.Get("undo with tree/1/0") - reporter.Get("undo, no view/0/0")) / fBuild);
    // Targets: a keystroke in the filter box at most 0.3 x building the tree
    // once; the whole map check at most 0.5 x opening the map.
    bool bMissed = false;
    if (fBuild > 0 && fOpen > 0)
    {
        const double fFilter = reporter.Get("filter keystroke/0") / fBuild;
        const double fFilterExpanded = reporter.Get("filter keystroke, expanded/1") / fBuild;
        const double fCheck = reporter.Get("map check") / fOpen;
        std::printf("filter keystroke: %.3f x building the tree once (target 0.3); every group expanded: %.3f\n",
                    fFilter, fFilterExpanded);
        std::printf("map check: %.3f x open without view (target 0.5)\n", fCheck);
        bMissed = fFilter > 0.3 || fCheck > 0.5;
    }
    std::error_code ec;
    fs::remove(g_pathMap, ec);
    return bMissed ? 1 : 0;
}
