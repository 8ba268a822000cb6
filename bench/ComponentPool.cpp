// Deleting what the component pool still holds (CComponentPool::CleanUp, as the document's
// teardown and the catalogue's reload run it): N loose components, and N components standing
// in racks of 40. Making the components is not timed.
//
//   bench_ComponentPool [benchmark options]
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGroupComponent.h"

#include <benchmark/benchmark.h>

namespace {

using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::CGroupComponent;

void MakeLoose(int count) {
    for (int i = 0; i < count; ++i)
        new CComponent;
}

void MakeRacks(int count) {
    CGroupComponent* rack = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 40 == 0) {
            rack = new CGroupComponent;
            rack->AddKind("RACK");
        }
        rack->AddMember(new CComponent, true);
    }
}

template <void (*Make)(int)> void BM_CleanUp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Make(count);
        state.ResumeTiming();
        deleted = CComponentPool::GetInstance()->CleanUp(false);
    }
    state.counters["deleted"] = deleted;
    CComponentPool::DestroyInstance();
}

BENCHMARK_TEMPLATE(BM_CleanUp, MakeLoose)
    ->Name("BM_CleanUpLoose")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CleanUp, MakeRacks)
    ->Name("BM_CleanUpRacks")
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
