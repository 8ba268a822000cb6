// Building components: every template of the synthetic catalogue made through the factory's
// main road (device and connectors, texts, prices, modes, compartments and spaces, kit members
// and associated parts), as the catalogue tree's Add makes them.
//
//   bench_ComponentFactory [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue (see bench_CatalogueLoad).
// The catalogue is loaded once, untimed. Each iteration builds every buildable template once;
// deleting what it built is not timed. per_template is the time per template built, further
// parts included; components counts the components one iteration makes.
#include "database/CDatabase.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CModeFactory.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/BenchInstallation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTRowList;
using TSLY::Services::Database::CTXmlBase;

const TSLY::Bench::BenchInstallation* g_installation = nullptr;

void BM_BuildEveryTemplate(benchmark::State& state) {
    TSLY::Platform::XercesScope parser;
    TSLY::Platform::SetAppPath(g_installation->Installation());
    CBriselLog::GetInstance()->Open(g_installation->Installation() + "Settings/Qomdl.log", false);
    CBriselLog::GetInstance()->SetLevel(2);
    TSLY::Services::INIManager::CIni::GetInstance();
    if (!CDatabase::GetInstance()->LoadDb(g_installation->Solution(), "AM", "US")) {
        state.SkipWithError("the catalogue did not load; see Settings/Qomdl.log of the kept catalogue");
        return;
    }
    CTRowList rows;
    CDatabase::GetInstance()->GetGlobalIndex()->GetAllRows(&rows);
    std::vector<CTXmlBase*> templates;
    for (CTXmlBase* row : rows)
        if (const int type = row->GetType(); (type >= 3 && type <= 6) || type == 9)
            templates.push_back(row);

    CComponentFactory* factory = CComponentFactory::GetInstance();
    std::vector<IComponent*> built;
    built.reserve(templates.size());
    std::size_t components = 0;
    for (auto _ : state) {
        for (CTXmlBase* row : templates)
            built.push_back(factory->CreateBriselObject(row, false, 1, nullptr));
        state.PauseTiming();
        ComponentList all;
        CComponentPool::GetInstance()->GetAllComponents(all);
        components = all.size();
        for (IComponent* component : built)
            delete component;
        built.clear();
        state.ResumeTiming();
    }
    state.counters["templates"] = static_cast<double>(templates.size());
    state.counters["components"] = static_cast<double>(components);
    state.counters["per_template"] =
        benchmark::Counter(static_cast<double>(templates.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    CComponentPool::DestroyInstance();
    CComponentFactory::DestroyInstance();
    TSLY::Domain::Component::CModeFactory::DestroyInstance();
    TSLY::Domain::Component::CGarbageCollector::DestroyInstance();
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
}
BENCHMARK(BM_BuildEveryTemplate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = &installation;
    });
}
