// A hit test per mouse move over a suite of ten 42U racks, each filled with 42 1U servers and a
// side PDU: the layout is built once (as for a paint) and the mouse sweeps the racks. Also the
// building of that layout, which a paint does.
//
//   bench_WorkspaceHitTest [benchmark options]
//
// allocs_per_hit counts the heap allocations of one hit test (none expected).
#include "domain/component/CComponent.h"
#include "domain/component/ComponentConstants.h"
#include "presentation/WorkspaceLayout.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::IComponent;

constexpr int RACKS = 10;
constexpr int UNITS = 42;
constexpr double RACK_UNIT = 44.45;

// Holds children where they say they are: the suite's racks and their contents, without the
// space rules of real containers (the placement is not what is measured).
class Box : public CComponent {
public:
    using CComponent::AddChild;
    int AddChild(IComponent* child, const TSLY::Domain::Component::KindList*, int, int, int) override {
        m_children.push_back(child);
        child->SetContainer(this);
        return TSLY::Domain::Component::PLACE_DONE;
    }
};

IComponent* Make(IComponent* container, double x, double y, double width, double height) {
    auto* component = new Box;
    component->SetX(x);
    component->SetY(y);
    component->SetWidth(width);
    component->SetHeight(height);
    if (container)
        container->AddChild(component, nullptr);
    return component;
}

IComponent* FilledSuite() {
    IComponent* suite = Make(nullptr, 0, 0, 0, 0);
    suite->AddKind("SUITE");
    for (int r = 0; r < RACKS; ++r) {
        IComponent* rack = Make(suite, -600.0 * (r + 1), 0, 600, 2000);
        Make(rack, 560, 100, 40, 1800)->AddKind("RACK_PDU");
        for (int u = 0; u < UNITS; ++u)
            Make(rack, 40, 50 + u * RACK_UNIT, 480, RACK_UNIT);
    }
    return suite;
}

void BM_HitTestPerMouseMove(benchmark::State& state) {
    IComponent* suite = FilledSuite();
    const auto layout = TSLY::Presentation::BuildWorkspaceLayout(suite, nullptr);
    const PixelRect first = layout.racks.back().rect;
    const PixelRect last = layout.racks.front().rect;
    int px = first.left;
    int py = first.top;
    long hits = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        // The mouse sweeps the whole suite, row by row.
        px += 7;
        if (px >= last.right) {
            px = first.left;
            py = py + 5 >= first.bottom ? first.top : py + 5;
        }
        auto* found = TSLY::Presentation::HitTest(layout, px, py);
        benchmark::DoNotOptimize(found);
        hits += found != suite ? 1 : 0;
    }
    state.counters["allocs_per_hit"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["hit_entries"] = static_cast<double>(layout.hits.size());
    benchmark::DoNotOptimize(hits);
    delete suite;
}
BENCHMARK(BM_HitTestPerMouseMove)->Unit(benchmark::kMicrosecond);

void BM_BuildLayout(benchmark::State& state) {
    IComponent* suite = FilledSuite();
    for (auto _ : state) {
        auto layout = TSLY::Presentation::BuildWorkspaceLayout(suite, nullptr);
        benchmark::DoNotOptimize(layout.items.data());
    }
    delete suite;
}
BENCHMARK(BM_BuildLayout)->Unit(benchmark::kMicrosecond);

} // namespace

// Every allocation of the binary is counted; the replaced operator new takes its memory from
// malloc, so freeing it with free matches (the compiler cannot see the pair).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
