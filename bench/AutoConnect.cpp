// Auto-connect of a whole suite through the demo rules: 1 to 64 racks, each asked for forty 1U
// servers beside the PDUs and console switches that serve them (a rack takes 34; the 32 with an
// outlet and a port get power and console). The suite is built before each run and emptied after
// it, outside the timing, and the caches are scrubbed before each run, so every size starts cold.
//
//   bench_AutoConnect [benchmark options]
//
// The argument is the number of racks; the time should grow no faster than racks x log(racks).
//
// Runs on a copy of the bundled installation. Counters: servers placed, connections made, and
// per connection the time and the rule runs (the "AutoConnect" run, one "Connect" run for every
// pair the rule tries, and the two "Validation" runs that follow a finished auto-connect).
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CRuleRunBudget.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/XercesScope.h"
#include "support/CacheScrub.h"
#include "support/DemoInstallation.h"

#include <benchmark/benchmark.h>

namespace {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Rules::CRuleFunctionCall;

// Forty 1U servers are asked for per rack; a 42U rack holds 32 of them beside the PDUs and
// console switches they need, so every rack is full and every server can be served.
constexpr int SERVERS_PER_RACK = 40;
// Per block: the 8 servers that one PDU of 8 outlets and one switch of 8 ports serve.
constexpr int BLOCKS_PER_RACK = 4;
constexpr int SERVERS_PER_BLOCK = 8;

IComponent* Create(const char* gid) {
    return CComponentFactory::GetInstance()->CreateBriselObject(gid, 0, nullptr, false);
}

// Fills the suite; the number of servers placed.
int BuildSuite(CConfiguration* configuration, int racks) {
    using TSLY::Domain::Component::PLACE_DONE;
    int servers = 0;
    for (int r = 0; r < racks; ++r) {
        IComponent* rack = Create("G-VR42");
        configuration->GetSuite()->AddChild(rack, nullptr, 0, 0, 0);
        int asked = 0;
        const auto addServers = [&](int count) {
            for (int s = 0; s < count && asked < SERVERS_PER_RACK; ++s, ++asked) {
                IComponent* server = Create("G-VX110");
                if (rack->AddChild(server, nullptr, 0, 0, 0) == PLACE_DONE)
                    ++servers;
                else
                    delete server;
            }
        };
        const auto addDevice = [&](const char* gid) {
            IComponent* device = Create(gid);
            if (rack->AddChild(device, nullptr, 0, 0, 0) != PLACE_DONE)
                delete device;
        };
        for (int b = 0; b < BLOCKS_PER_RACK; ++b) {
            // The PDU amid its servers, so that the nearest PDU of each is its own; the switch
            // closes the block.
            addServers(SERVERS_PER_BLOCK / 2);
            addDevice("G-PDU-L8");
            addServers(SERVERS_PER_BLOCK - SERVERS_PER_BLOCK / 2);
            addDevice("G-VK8");
        }
        // The rest of the forty: whatever the rack still takes (no outlet is left for them).
        addServers(SERVERS_PER_RACK - asked);
    }
    return servers;
}

void BM_AutoConnectSuite(benchmark::State& state) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    CConfiguration* configuration = document.GetConfiguration();
    CAutoConnectPreferencesDlg::SetRunner(
        [](CAutoConnectPreferencesDlg&) { return CAutoConnectPreferencesDlg::IDOK; });
    double connections = 0;
    double runs = 0;
    int servers = 0;
    TSLY::Domain::Rules::CRuleRunBudget::Work largest;
    for (auto _ : state) {
        state.PauseTiming();
        configuration->Reset();
        // A reset takes the catalogue's distances back: the cables must cross real ones.
        document.GetRackPreferencesDlg()->SetMeasureType('m');
        document.GetRackPreferencesDlg()->SetDistanceRacks(600.0f);
        document.GetRackPreferencesDlg()->SetDistanceFloor(300.0f);
        servers = BuildSuite(configuration, static_cast<int>(state.range(0)));
        const long before = CRuleFunctionCall::GetRunCount();
        TSLY::Domain::Rules::CRuleRunBudget::ResetLargest();
        // A small suite would otherwise start in the caches its building just filled.
        TSLY::Bench::ScrubCaches();
        state.ResumeTiming();
        if (configuration->DoAutoConnect() != 7)
            state.SkipWithError("the auto-connect rule did not end done");
        state.PauseTiming();
        connections += static_cast<double>(configuration->GetConnectionList().size());
        runs += static_cast<double>(CRuleFunctionCall::GetRunCount() - before);
        largest = TSLY::Domain::Rules::CRuleRunBudget::Largest();
        state.ResumeTiming();
    }
    configuration->Reset();
    CAutoConnectPreferencesDlg::SetRunner(nullptr);
    CBriselDoc::SetActiveDocument(nullptr);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["servers"] = servers;
    state.counters["connections"] = connections / iterations;
    state.counters["runs_per_connection"] = connections > 0 ? runs / connections : 0.0;
    // The largest rule run's work (the auto-connect run with every run it starts), against the
    // limits of one run.
    state.counters["run_steps"] = static_cast<double>(largest.steps);
    state.counters["run_made"] = largest.made;
    state.counters["run_restarts"] = largest.used;
    state.counters["per_connection"] =
        benchmark::Counter(connections, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AutoConnectSuite)
    ->ArgName("racks")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunDemoBenchmarks(argc, argv, "cabling");
}
