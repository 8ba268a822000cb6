// The Database Window's description search over the synthetic catalogue, as far as the grid
// shows it: the catalogue search, the rows of every found part (part number and description,
// custom descriptions looked up) and the cells of the first screen of rows with their three
// visible prices (BM_DescriptionSearch); BM_DescriptionSearchAllPrices reads every row's prices
// too, as a scroll to the end would. The grid reads price cells only when it paints them.
//
//   bench_DatabaseSearch [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue (see bench_CatalogueLoad).
// The catalogue is loaded once per case, untimed; the search text "server" matches every server
// of it. rows counts the grid's rows after one search.
#include "presentation/DatabaseWindow.h"
#include "pricing/CSecurityCtr.h"
#include "support/BenchInstallation.h"
#include "support/LoadedCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TSLY::Presentation::CatalogDialogs::DatabaseWindow;

const TSLY::Bench::BenchInstallation* g_installation = nullptr;
constexpr std::size_t SCREEN_ROWS = 40;

void SearchAndShow(benchmark::State& state, bool everyRow) {
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    security->SetAccessLevel(2);
    security->LoadPriceColumns();
    std::size_t rows = 0;
    for (auto _ : state) {
        DatabaseWindow window;
        window.Load();
        window.Form().DescriptionClicked(true);
        window.Form().TextChanged("server");
        window.Search();
        rows = window.RowCount();
        const std::size_t shown = everyRow ? rows : std::min(rows, SCREEN_ROWS);
        for (std::size_t row = 0; row < shown; ++row)
            for (std::size_t column = 0; column < window.Columns().size(); ++column)
                benchmark::DoNotOptimize(window.Cell(row, column));
        if (!window.IsFound()) {
            state.SkipWithError("the search found nothing");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_DescriptionSearch(benchmark::State& state) {
    SearchAndShow(state, false);
}
BENCHMARK(BM_DescriptionSearch)->Unit(benchmark::kMillisecond);

void BM_DescriptionSearchAllPrices(benchmark::State& state) {
    SearchAndShow(state, true);
}
BENCHMARK(BM_DescriptionSearchAllPrices)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = &installation;
    });
}
