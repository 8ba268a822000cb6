// Walks along a daisy chain of N components joined by power connections, as the power budget
// and the level test of the cabling rules walk them: the number of levels from one end, and the
// chain collected breadth first. Building the chain is not timed.
//
//   bench_FinderChains [benchmark options]
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using TSLY::Domain::Component::CBasicDevice;
using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Connection::CConnection;

// Each part's output feeds the next part's input; the connectors own the connections.
std::vector<std::unique_ptr<CComponent>> MakeChain(int count) {
    std::vector<std::unique_ptr<CComponent>> chain;
    for (int i = 0; i < count; ++i) {
        auto part = std::make_unique<CComponent>();
        part->AddKind("SERVER");
        part->SetDevice(CBasicDevice::CreateObject());
        chain.push_back(std::move(part));
    }
    for (int i = 0; i + 1 < count; ++i) {
        auto ownedOut = std::make_unique<CConnector>();
        CConnector* out = ownedOut.get();
        out->AddAcceptedType("POWER_OUT");
        chain[i]->GetDevice()->AddConnector(std::move(ownedOut));
        auto ownedIn = std::make_unique<CConnector>();
        CConnector* in = ownedIn.get();
        in->AddAcceptedType("POWER_OUT");
        chain[i + 1]->GetDevice()->AddConnector(std::move(ownedIn));
        auto* connection = new CConnection;
        connection->SetEnd(CConnection::FROM, chain[i].get(), out);
        connection->SetEnd(CConnection::TO, chain[i + 1].get(), in);
    }
    return chain;
}

void BM_ChainLevels(benchmark::State& state) {
    auto chain = MakeChain(static_cast<int>(state.range(0)));
    CFinder* finder = CFinder::GetInstance();
    for (auto _ : state) {
        CFinder::ComponentList visited;
        benchmark::DoNotOptimize(
            finder->CountChainLevels(1, chain.front().get(), "POWER_OUT", "SERVER", visited));
    }
    state.SetComplexityN(state.range(0));
    chain.clear();
    TSLY::Domain::Component::CComponentPool::DestroyInstance();
}

void BM_CollectChain(benchmark::State& state) {
    auto chain = MakeChain(static_cast<int>(state.range(0)));
    CFinder* finder = CFinder::GetInstance();
    for (auto _ : state) {
        CFinder::ComponentList out;
        finder->CollectChain(chain.front().get(), "POWER_OUT", "SERVER", "", out, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(state.range(0));
    chain.clear();
    TSLY::Domain::Component::CComponentPool::DestroyInstance();
}

BENCHMARK(BM_ChainLevels)->RangeMultiplier(4)->Range(64, 4096)->Complexity();
BENCHMARK(BM_CollectChain)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

} // namespace

BENCHMARK_MAIN();
