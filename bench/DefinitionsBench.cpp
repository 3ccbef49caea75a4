// SPDX-License-Identifier: GPL-3.0-or-later
// tavik_bench_definitions: what the entity definitions cost, each figure
// set against a baseline measured in the same run.
//
//   read       the largest definition file of the fixtures read as the
//              program reads it: every class and key, the bases checked
//              (a class's full key list is made when first asked for).
//   open       the largest real map of the fixtures opened as a document:
//              the baseline (target: read / open below 0.5).
//
//   properties a light's sheet built, bound and laid out with the
//              Properties tab of the Quake definitions in front.
//   fields     the same light's sheet with its Fields page alone (no
//              definitions in force): the baseline
//              (target: properties / fields at most 2).
//
// Times are medians; the contenders alternate so that a slow moment of
// the machine does not fall on one of them only. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "BenchProcess.h"
#include "BenchWidgets.h"
#include "catalogue/Catalogue.h"
#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"
#include "document/NullDocHost.h"
#include "document/TavikDoc.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"
#include "props/PropSheet.h"
#include "props/SheetTable.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class CSilentHost : public CNullDocHost
{
public:
    void ShowMessage(const std::string& strText) override { std::fprintf(stderr, "message: %s\n", strText.c_str()); }
    bool AskYesNo(const std::string&) override { return false; }
};

// The largest file with one of the endings under the folder.
fs::path Largest(const fs::path& folder, std::initializer_list<const char*> aEndings)
{
    fs::path best;
    std::uintmax_t nBest = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string strEnd = entry.path().extension().string();
        if (!entry.is_regular_file() ||
            std::none_of(aEndings.begin(), aEndings.end(), [&](const char* psz) { return strEnd == psz; }))
            continue;
        if (entry.file_size() > nBest)
        {
            nBest = entry.file_size();
            best = entry.path();
        }
    }
    return best;
}

void BenchRead(const fs::path& fixtures, int nRounds)
{
    const fs::path defs = Largest(fixtures / "definitions", {".fgd", ".def"});
    const fs::path map = Largest(fixtures, {".map"});
    std::printf("definitions %s (%ju bytes), map %s (%ju bytes)\n", defs.filename().c_str(), fs::file_size(defs),
                map.filename().c_str(), fs::file_size(map));
    CSilentHost host;
    CHullFile hull;
    CWriterOptions options;
    CTavikDoc doc(host, hull, options);
    std::size_t nClasses = 0;
    Compare(
        "read", "open", nRounds,
        [&] {
            const CEntityDefinitions read = LoadDefinitionFiles({defs.string()});
            nClasses = read.GetClasses().size();
            if (!read.GetErrors().empty())
                std::exit(1);
        },
        [&] {
            if (!doc.OnOpenDocument(map.string()))
                std::exit(1);
        },
        "target below 0.5");
    std::printf("           %zu classes read\n", nClasses);
}

void BenchSheet(const fs::path& fixtures, int nRounds)
{
    CSilentHost host;
    CHullFile hull;
    CWriterOptions options;
    CTavikDoc doc(host, hull, options);
    if (!doc.OnOpenDocument((fixtures / "light_general.map").string()))
        std::exit(1);
    const CEntityList& list = doc.GetEntityList();
    int nLight = -1;
    for (std::size_t i = 0; i < list.GetCount() && nLight < 0; ++i)
    {
        if (list.GetAt(i).GetClassname() == "light")
            nLight = static_cast<int>(i);
    }
    CEntityDefinitions quake = LoadDefinitionFiles({(fixtures / "definitions" / "Quake.fgd").string()});
    const auto Open = [&](bool bProperties) {
        std::unique_ptr<CPropSheet> pSheet(CreatePropSheet(SHEET_QUAKE, doc));
        pSheet->SetEntityList(&doc.GetEntityList());
        pSheet->SetEntityIndex(nLight);
        pSheet->resize(600, 500);
        pSheet->show();
        QApplication::sendPostedEvents();
        if ((pSheet->count() == 2) != bProperties)
            std::exit(1);
    };
    // The definitions in force decide whether the sheet gets the tab; putting them in force is not timed.
    Compare(
        "properties", "fields", nRounds, [&] { Open(true); }, [&] { Open(false); }, "target at most 2",
        [&](bool bTest) { SetDefinitionsInForce(bTest ? quake : CEntityDefinitions()); });
}
} // namespace

int main(int argc, char** argv)
{
    PrepareWidgetBench();
    QApplication app(argc, argv);
    BuildClassnameLists();
    const int nRounds = RoundsFromArguments(argc, argv);
    const fs::path fixtures = TAVIK_FIXTURES;
    std::printf("== Entity definitions (medians of %d rounds)\n", nRounds);
    BenchRead(fixtures, nRounds);
    BenchSheet(fixtures, nRounds);
    return 0;
}
