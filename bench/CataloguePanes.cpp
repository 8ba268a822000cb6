// What the two docking bars compute for the synthetic catalogue: the catalogue tree of the whole
// menu (BM_BuildCatalogTree/depth:-1, every folder and part; depth:1, the root and its folders, as
// the bar builds it first and fills a folder when it is opened) and the information pane's lines
// for one selected server (BM_RefreshInformationPane: its technical lines and picture).
//
//   bench_CataloguePanes [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue (see bench_CatalogueLoad).
// The catalogue is loaded once per case, untimed. nodes counts the tree's nodes one build makes,
// lines the pane's lines; every case reports both, so that every output format takes them.
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "presentation/CatalogTree.h"
#include "presentation/ComponentInformation.h"
#include "pricing/CSecurityCtr.h"
#include "support/BenchInstallation.h"
#include "support/LoadedCatalogue.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TSLY::Services::Database::CDatabase;

const TSLY::Bench::BenchInstallation* g_installation = nullptr;

std::size_t CountNodes(const TSLY::Presentation::Catalogue::CatalogNode& node) {
    std::size_t count = 1;
    for (const auto& child : node.children)
        count += CountNodes(child);
    return count;
}

void BM_BuildCatalogTree(benchmark::State& state) {
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    const auto* root = CDatabase::GetInstance()->GetFirst();
    const int depth = static_cast<int>(state.range(0));
    std::size_t nodes = 0;
    for (auto _ : state) {
        auto tree = TSLY::Presentation::Catalogue::BuildCatalogTree(root, depth);
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        nodes = CountNodes(tree);
        { auto gone = std::move(tree); }
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["lines"] = 0;
}
BENCHMARK(BM_BuildCatalogTree)->ArgName("depth")->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RefreshInformationPane(benchmark::State& state) {
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    auto* row = CDatabase::GetInstance()->GetTemplate("G-VX220");
    if (!row) {
        state.SkipWithError("no server G-VX220 in the catalogue");
        return;
    }
    CDatabase::GetInstance()->SetSelectedTemplate(row);
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto information = TSLY::Presentation::Information::CatalogSelectionInformation();
        lines = information.lines.size();
        benchmark::DoNotOptimize(information);
    }
    state.counters["nodes"] = 0;
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RefreshInformationPane)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = &installation;
    });
}
