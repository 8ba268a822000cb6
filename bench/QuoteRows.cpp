// Rebuilding the quote tab's rows (BM_BuildQuote) and the cart list's rows (BM_BuildCart) for a cart of N
// components spread over 20 groups, as every price or cart hint does: each group's components are matched
// with the rows of equal components (a quarter of the components in a group are distinct), the price cells
// are formatted for the list and the adjusted price, and the totals are added up; the cart list makes a row
// per component. BM_BuildCartTree builds the cart tab's tree of a document whose unconfigured area holds
// N parts.
//
//   bench_QuoteRows [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue, which gives the price
// columns and their formats. rows counts the rows one build makes.
#include "presentation/QuoteRows.h"
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CUnConfigured.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "presentation/CartRows.h"
#include "presentation/CartTree.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/BenchInstallation.h"
#include "support/LoadedCatalogue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TSLY::Services::Database::CDatabase;

const TSLY::Bench::BenchInstallation* g_installation = nullptr;
constexpr int GROUPS = 20;
constexpr int EQUAL_COMPONENTS = 4;

// A cart of components filed group by group; its parts go before the pool does.
class FilledCart {
public:
    explicit FilledCart(int components) {
        using TSLY::Domain::Shopping::PA;
        using TSLY::Domain::Shopping::PADJ;
        m_cart = std::make_unique<TSLY::Domain::Shopping::CShoppingArea>();
        const int perGroup = components / GROUPS;
        for (int g = 0; g < GROUPS; ++g) {
            if (g > 0)
                m_cart->CreateGroup();
            for (int i = 0; i < perGroup; ++i) {
                auto part = std::make_unique<TSLY::Domain::Component::CComponent>();
                const int kind = i / EQUAL_COMPONENTS;
                part->SetDescription("Part " + std::to_string(kind));
                part->SetPartNumber("PN-" + std::to_string(kind));
                part->SetPrice(PA, 100.0 + kind);
                part->SetPrice(PADJ, 90.0 + kind);
                m_parts.push_back(std::move(part));
                TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(
                    m_parts.back().get());
            }
        }
    }
    ~FilledCart() {
        m_parts.clear();
        m_cart.reset();
        TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
        TSLY::Domain::Component::CComponentPool::DestroyInstance();
    }
    FilledCart(const FilledCart&) = delete;
    FilledCart& operator=(const FilledCart&) = delete;
    const TSLY::Domain::Shopping::CShoppingArea* Cart() const { return m_cart.get(); }

private:
    std::unique_ptr<TSLY::Domain::Shopping::CShoppingArea> m_cart;
    std::vector<std::unique_ptr<TSLY::Domain::Component::CComponent>> m_parts;
};

// Times one builder of rows over a filled cart of state.range(0) components; rows counts the rows
// and their direct children one build makes.
template <typename Build> void TimeRows(benchmark::State& state, Build build) {
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    const FilledCart cart(static_cast<int>(state.range(0)));
    const int format = TSLY::Domain::Shopping::PA | TSLY::Domain::Shopping::PADJ;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto table = build(format, cart.Cart());
        rows = table.rows.size();
        for (const auto& row : table.rows)
            rows += row.children.size();
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(state.range(0));
}

void BM_BuildQuote(benchmark::State& state) {
    TimeRows(state, [](int format, const auto& cart) {
        return TSLY::Presentation::Quote::BuildQuote(format, cart);
    });
}
// The cart list of the same cart: a row per component with its status, position and prices.
void BM_BuildCart(benchmark::State& state) {
    TimeRows(state,
             [](int format, const auto& cart) { return TSLY::Presentation::Cart::BuildCart(format, cart); });
}
// The cart tab's tree over a document whose unconfigured area holds the parts, newest first.
void BM_BuildCartTree(benchmark::State& state) {
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    std::size_t nodes = 0;
    {
        CBriselDoc document;
        CBriselDoc::SetActiveDocument(&document);
        for (int i = 0; i < state.range(0); ++i) {
            auto* part = new TSLY::Domain::Component::CComponent(); // the area deletes it
            part->SetDescription("Part " + std::to_string(i / EQUAL_COMPONENTS));
            document.GetUnConfigured()->AddChild(part, nullptr);
        }
        for (auto _ : state) {
            const auto root = TSLY::Presentation::Cart::BuildCartTree(document);
            nodes = root.children.back().children.size();
            benchmark::DoNotOptimize(root);
        }
        CBriselDoc::SetActiveDocument(nullptr);
    }
    TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
    TSLY::Domain::Component::CComponentPool::DestroyInstance();
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_BuildCartTree)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK(BM_BuildCart)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK(BM_BuildQuote)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = &installation;
    });
}
