// Building what the explorer's windows show for a large solution, as each hint that concerns them
// does: the explorer tree (BM_ExplorerTree), the rows of the six connection lists of a selected
// server (BM_ConnectionLists; with the configurator's search for candidates,
// BM_ConnectionListsWithSearch) and the connection overview (BM_ConnectionOverview). The suite
// holds N components (racks of 1U servers) and 1.5 N connections between the servers' network
// ports, half of them through a cable.
//
//   bench_ExplorerRows [benchmark options]
//
// Runs on a copy of the bundled installation. Counters: components and connections of the suite,
// nodes or rows one build makes. The ...FromColdCaches cases time the same builds each from
// caches scrubbed as a user's step finds them (support/CacheScrub.h): between two builds of the
// plain cases a suite of 200 components stays whole in the caches, one of 2,000 does not.
#include "database/CDatabase.h"
#include "database/CTPlugElement.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnectionSegment.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/XercesScope.h"
#include "presentation/ConnectionLists.h"
#include "presentation/ConnectionOverview.h"
#include "presentation/ExplorerTree.h"
#include "support/CacheScrub.h"
#include "support/DemoInstallation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CConfiguration;
namespace Connections = TSLY::Presentation::Connections;

constexpr int SERVERS_PER_RACK = 35;

IComponent* Create(const char* gid) {
    return CComponentFactory::GetInstance()->CreateBriselObject(gid, 0, nullptr, false);
}

int CountNodes(const TSLY::Presentation::Explorer::ExplorerNode& node) {
    int count = 1;
    for (const auto& child : node.children)
        count += CountNodes(child);
    return count;
}

// A suite of about `components` racks and servers, with 1.5 links per component between the
// servers' network ports; every other link runs through a cable component.
class LargeSuite {
public:
    explicit LargeSuite(int components) {
        CBriselDoc::SetActiveDocument(&m_document);
        CConfiguration* configuration = m_document.GetConfiguration();
        int made = 0;
        while (made < components) {
            IComponent* rack = Create("G-VR42");
            configuration->GetSuite()->AddChild(rack, nullptr, 0, 0, 0);
            ++made;
            for (int s = 0; s < SERVERS_PER_RACK && made < components; ++s) {
                IComponent* server = Create("G-VX110");
                if (rack->AddChild(server, nullptr, 0, 0, 0) != TSLY::Domain::Component::PLACE_DONE) {
                    delete server;
                    break;
                }
                m_servers.push_back(server);
                ++made;
            }
        }
        m_nComponents = made;
        const auto count = static_cast<int>(m_servers.size());
        const int links = components * 3 / 2;
        for (int i = 0; i < links && count > 1; ++i) {
            IComponent* from = m_servers[static_cast<std::size_t>(i % count)];
            IComponent* to = m_servers[static_cast<std::size_t>((i + 1 + i / count * 7) % count)];
            Link(from, to, i % 2 == 0);
        }
    }
    ~LargeSuite() {
        m_document.GetConfiguration()->Reset();
        CBriselDoc::SetActiveDocument(nullptr);
    }
    LargeSuite(const LargeSuite&) = delete;
    LargeSuite& operator=(const LargeSuite&) = delete;

    CBriselDoc& Document() { return m_document; }
    IComponent* Server() const { return m_servers.empty() ? nullptr : m_servers[m_servers.size() / 2]; }
    int Components() const { return m_nComponents; }

private:
    void Link(IComponent* from, IComponent* to, bool cabled) {
        TSLY::Domain::Component::ConnectorList a;
        TSLY::Domain::Component::ConnectorList b;
        from->GetConnectors("NETWORK", a);
        to->GetConnectors("NETWORK", b);
        if (a.empty() || b.empty())
            return;
        TSLY::Domain::Connection::CConnectionSnapshot snapshot;
        snapshot.SetName("NETWORK_CONNECTION");
        snapshot.SetEndComponent(1, from);
        snapshot.SetEndConnector(1, a.front());
        snapshot.SetEndComponent(2, to);
        snapshot.SetEndConnector(2, b.back());
        if (cabled)
            if (IComponent* cable = Cable()) {
                snapshot.SetCableTemplate(cable->GetTemplate());
                snapshot.AddEndPathSegment(1, std::make_unique<TSLY::Domain::Connection::CConnectionSegment>(
                                                  cable, nullptr, nullptr));
            }
        // The connection owns its cable from here on.
        m_document.GetConfiguration()->AddConnection(&snapshot, false);
    }

    static IComponent* Cable() {
        auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetTCable("G-CBL-CAT6-3M");
        return row ? CComponentFactory::GetInstance()->CreateDependentObject(row, 1, nullptr, true, 0,
                                                                             nullptr)
                   : nullptr;
    }

    CBriselDoc m_document;
    std::vector<IComponent*> m_servers;
    int m_nComponents = 0;
};

void Report(benchmark::State& state, LargeSuite& suite, double made) {
    state.counters["components"] = suite.Components();
    state.counters["connections"] =
        static_cast<double>(suite.Document().GetConfiguration()->GetConnectionList().size());
    state.counters["made"] = made;
}

// Scrubs the caches outside the timed region when asked to.
void ScrubIf(benchmark::State& state, bool scrub) {
    if (!scrub)
        return;
    state.PauseTiming();
    TSLY::Bench::ScrubCaches();
    state.ResumeTiming();
}

// A scrub takes far longer than a build: a fixed count of builds keeps the cold cases short.
constexpr int COLD_ITERATIONS = 60;

void ExplorerTree(benchmark::State& state, bool scrub) {
    LargeSuite suite(static_cast<int>(state.range(0)));
    int nodes = 0;
    for (auto _ : state) {
        ScrubIf(state, scrub);
        const auto tree = TSLY::Presentation::Explorer::BuildExplorerTree(suite.Document());
        nodes = CountNodes(tree);
        benchmark::DoNotOptimize(tree);
    }
    Report(state, suite, nodes);
}
void BM_ExplorerTree(benchmark::State& state) {
    ExplorerTree(state, false);
}
void BM_ExplorerTreeFromColdCaches(benchmark::State& state) {
    ExplorerTree(state, true);
}
BENCHMARK(BM_ExplorerTree)->ArgName("components")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerTreeFromColdCaches)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(COLD_ITERATIONS)
    ->Unit(benchmark::kMillisecond);

// The rows of the six lists of one server from the candidates the configurator found for it: the
// lists' own work on every hint that concerns them.
void BM_ConnectionLists(benchmark::State& state) {
    LargeSuite suite(static_cast<int>(state.range(0)));
    IComponent* server = suite.Server();
    if (!server) {
        state.SkipWithError("no server was placed");
        return;
    }
    CConfiguration& configuration = *suite.Document().GetConfiguration();
    std::vector<Connections::ConnectionListData> lists;
    for (int kind = 0; kind < Connections::CONNECTION_KINDS; ++kind)
        lists.push_back(Connections::BuildConnectionList(static_cast<Connections::ConnectionKind>(kind),
                                                         configuration, server));
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (auto& list : lists) {
            Connections::FillConnectionRows(list, configuration);
            rows += list.rows.size();
            benchmark::DoNotOptimize(list.rows);
        }
    }
    Report(state, suite, static_cast<double>(rows));
}
BENCHMARK(BM_ConnectionLists)->ArgName("components")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same lists with the configurator's search for candidates, which runs the "Connect" rule for
// every component that offers a match.
void BM_ConnectionListsWithSearch(benchmark::State& state) {
    LargeSuite suite(static_cast<int>(state.range(0)));
    IComponent* server = suite.Server();
    if (!server) {
        state.SkipWithError("no server was placed");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int kind = 0; kind < Connections::CONNECTION_KINDS; ++kind) {
            const auto list = Connections::BuildConnectionList(static_cast<Connections::ConnectionKind>(kind),
                                                               *suite.Document().GetConfiguration(), server);
            rows += list.rows.size();
            benchmark::DoNotOptimize(list);
        }
    }
    Report(state, suite, static_cast<double>(rows));
}
BENCHMARK(BM_ConnectionListsWithSearch)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void ConnectionOverview(benchmark::State& state, bool scrub) {
    LargeSuite suite(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        ScrubIf(state, scrub);
        const auto list = TSLY::Presentation::Overview::RefillOverview(*suite.Document().GetConfiguration());
        rows = list.rows.size();
        benchmark::DoNotOptimize(list);
    }
    Report(state, suite, static_cast<double>(rows));
}
void BM_ConnectionOverview(benchmark::State& state) {
    ConnectionOverview(state, false);
}
void BM_ConnectionOverviewFromColdCaches(benchmark::State& state) {
    ConnectionOverview(state, true);
}
BENCHMARK(BM_ConnectionOverview)->ArgName("components")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionOverviewFromColdCaches)
    ->ArgName("components")
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(COLD_ITERATIONS)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunDemoBenchmarks(argc, argv, "explorer");
}
