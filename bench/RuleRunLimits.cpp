// The work the bundled rules take on the largest solutions, against the limits of one rule run:
// the validation of a suite of 10,000 components (250 racks of 30 servers and 9 PDUs, joined by
// 1.5 connections a component, as the solution file benchmark builds it), and the Add command
// of a server with no rack chosen into the same 250 racks without their PDUs, where the
// one placement run brings every rack its PDU (the most the bundled rules add in one run). The
// counters give the largest outermost run's steps, added components and restarts, and each
// limit over it; the auto-connect benchmark gives the same for an auto-connect of up to 64 racks.
//
//   bench_RuleRunLimits [benchmark options]
//
// Runs on a copy of the bundled installation.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/CValidator.h"
#include "support/DemoInstallation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Rules::CRuleRunBudget;

constexpr int SERVERS_PER_RACK = 30;
constexpr int PDUS_PER_RACK = 9;
constexpr int COMPONENTS_PER_RACK = 1 + SERVERS_PER_RACK + PDUS_PER_RACK;

// Racks of the demo catalogue, each holding servers and then PDUs, the rules not asked.
bool Build(CBriselDoc& document, int components, int pdusPerRack = PDUS_PER_RACK, bool connect = true) {
    CComponentFactory* factory = CComponentFactory::GetInstance();
    CVisualObject* suite = document.GetConfiguration()->GetSuite();
    std::vector<IComponent*> members;
    for (int r = 0; r < components / COMPONENTS_PER_RACK; ++r) {
        // The racks of a full suite, with or without their PDUs.
        IComponent* rack = factory->CreateComponentByKey("G-VR42", 1);
        if (!rack || suite->AddChild(rack, nullptr, 0, 0, 0) != 0)
            return false;
        for (int i = 0; i < SERVERS_PER_RACK + pdusPerRack; ++i) {
            IComponent* member =
                factory->CreateComponentByKey(i < SERVERS_PER_RACK ? "G-VX110" : "G-PDU-L8", 1);
            if (!member || static_cast<CVisualObject*>(rack)->AddChild(member, nullptr) != 0)
                return false;
            members.push_back(member);
        }
    }
    if (!connect)
        return true;
    std::vector<std::pair<IComponent*, CConnector*>> ends;
    for (IComponent* member : members)
        for (CConnector* connector : member->GetDevice()->GetConnectorList())
            ends.emplace_back(member, connector);
    const std::size_t connections = static_cast<std::size_t>(components) * 3 / 2;
    for (std::size_t i = 0; i < connections && 2 * i + 1 < ends.size(); ++i) {
        auto* connection = new TSLY::Domain::Connection::CConnection;
        connection->SetEnd(1, ends[2 * i].first, ends[2 * i].second);
        connection->SetEnd(2, ends[2 * i + 1].first, ends[2 * i + 1].second);
    }
    return true;
}

// The largest run's work and the margin of each limit over it.
void Report(benchmark::State& state, const CRuleRunBudget::Work& largest) {
    state.counters["run_steps"] = static_cast<double>(largest.steps);
    state.counters["run_made"] = largest.made;
    state.counters["run_restarts"] = largest.used;
    state.counters["steps_margin"] =
        static_cast<double>(CRuleRunBudget::MAX_STEPS) / static_cast<double>(std::max(largest.steps, 1LL));
    state.counters["made_margin"] =
        static_cast<double>(CRuleRunBudget::MAX_MADE) / static_cast<double>(std::max(largest.made, 1));
    state.counters["restarts_margin"] =
        static_cast<double>(CRuleRunBudget::ALLOWANCE) / static_cast<double>(std::max(largest.used, 1));
}

void BM_ValidateSuite(benchmark::State& state) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    if (!Build(document, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the suite could not be built");
        CBriselDoc::SetActiveDocument(nullptr);
        return;
    }
    CRuleRunBudget::Work largest;
    for (auto _ : state) {
        CRuleRunBudget::ResetLargest();
        benchmark::DoNotOptimize(TSLY::Domain::Configurator::CValidator::GetInstance()->ValidateConfigArea(
            document.GetConfiguration()));
        largest = CRuleRunBudget::Largest();
    }
    Report(state, largest);
    document.GetConfiguration()->Reset();
    CBriselDoc::SetActiveDocument(nullptr);
}
BENCHMARK(BM_ValidateSuite)->ArgName("components")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddServerToSuite(benchmark::State& state) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    document.SetWorkingMode(2); // as the main window starts
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    CRuleRunBudget::Work largest;
    for (auto _ : state) {
        state.PauseTiming();
        document.GetConfiguration()->Reset();
        const bool built = Build(document, static_cast<int>(state.range(0)), 0, false);
        document.GetConfiguration()->SetSelected(nullptr);
        database->SetSelectedTemplate(database->GetTemplate("G-VX110"));
        CRuleRunBudget::ResetLargest();
        state.ResumeTiming();
        if (!built || document.CreateComponent() != CBriselDoc::DONE) {
            state.SkipWithError("the server was not added");
            break;
        }
        largest = CRuleRunBudget::Largest();
    }
    Report(state, largest);
    document.GetConfiguration()->Reset();
    CBriselDoc::SetActiveDocument(nullptr);
}
BENCHMARK(BM_AddServerToSuite)
    ->ArgName("components")
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunDemoBenchmarks(argc, argv, "rule-limits");
}
