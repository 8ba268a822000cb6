// Forty 1U servers added one by one into a 42U rack through the document, as the Add command
// does (the catalogue's selection, CBriselDoc::CreateComponent), with the bundled solution's own
// placement rules ("Place" with its power distribution). Each add builds the server from the
// catalogue, runs the compatibility, filter, target and placement rules and lands the server in
// the lowest free unit; the first one also brings the PDU into a side bay.
//
//   bench_RackFill [benchmark options]
//
// BM_AddRack and BM_AddServer add one rack into the suite, or one server into an empty rack,
// through the same road in a suite that holds `racks` full racks (40 servers asked for, with
// the PDUs and console switches that serve them, all in the cart); the add is undone after each
// iteration, outside the timing. The time of an add should not depend on the suite around it
// (racks 0, 3 and 30): the rack's placement rule is handed the whole suite, but takes its one
// unplaced rack from what the memory held before the suite and the suite as the only container
// of its kind, so the suite is never walked. The undo is followed by a scrub of the caches, so
// that every size starts its add from the same cold caches.
//
// BM_DeleteRack deletes a rack just added (outside the timing) from the same suites, as the
// Delete command does, after the same scrub. Its time should not depend on the suite either: the
// deletion rule is handed the whole suite, but the rack leaves it before anything looks at what
// the suite holds, and the rack selected after it is the suite's first.
//
//   bench_RackFill --benchmark_filter='BM_(Add|Delete)(Rack|Server)'
//
// Runs on a copy of the bundled installation; per_add is the time of one add, per_delete of one
// delete. Functions the
// installation does not define yet are stood in for by rules that accept everything.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/InstallKey.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"
#include "support/CacheScrub.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Rules::CRuleManager;

constexpr int SERVERS = 40;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class DemoInstallation {
public:
    DemoInstallation() {
        m_folder = fs::temp_directory_path() / ("tessaly-bench-rackfill-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "registry");
        fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
                 fs::copy_options::recursive);
        m_path = (m_folder / "installation").string() + "/";
        StandIn();
        setenv("TESSALY_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              m_path);
        TSLY::Platform::SetAppPath(m_path);
    }
    ~DemoInstallation() { fs::remove_all(m_folder); }
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;
    const std::string& Path() const { return m_path; }

private:
    void StandIn() {
        const fs::path ini = fs::path(m_path) / "Settings/Ini/rules_ini.xml";
        std::string text = ReadText(ini);
        std::string entries;
        for (const char* function : {"Compatible", "Filter", "ValidTargetContainer", "Naming"}) {
            if (text.find(std::string("FUNCTION V=\"") + function + "\"") != std::string::npos)
                continue;
            const std::string file = std::string("StandIn") + function + ".rul";
            WriteText(fs::path(m_path) / "Solutions/GeneralPurpose/Rules" / file, "return EXIT;\n");
            entries += "<RULE_FILE NAME=\"" + file + "\" PATH=\"Rules\\\"/><FUNCTION V=\"" + function +
                       "\" MASTER_FILE=\"" + file + "\"/>";
        }
        text.replace(text.find("</SOLUTION>"), 0, entries);
        WriteText(ini, text);
    }

    fs::path m_folder;
    std::string m_path;
};

void BM_RackFill(benchmark::State& state) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    document.SetWorkingMode(2);
    CConfiguration* configuration = document.GetConfiguration();
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    auto* rackTemplate = database->GetTemplate("G-VR42");
    auto* serverTemplate = database->GetTemplate("G-VX110");
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        configuration->Reset();
        configuration->SetActiveArea(configuration->GetSuite());
        database->SetSelectedTemplate(rackTemplate);
        IComponent* rack =
            document.CreateComponent() == CBriselDoc::DONE ? document.GetSelectedComponent() : nullptr;
        if (!rack) {
            state.SkipWithError("the rack was not placed");
            break;
        }
        configuration->SetSelected(rack);
        database->SetSelectedTemplate(serverTemplate);
        state.ResumeTiming();
        for (int i = 0; i < SERVERS; ++i) {
            // The Add command leaves the new server selected; the user picks the rack again.
            configuration->SetSelected(rack);
            if (document.CreateComponent() == CBriselDoc::DONE)
                ++placed;
        }
    }
    database->SetSelectedTemplate(nullptr);
    configuration->Reset();
    CBriselDoc::SetActiveDocument(nullptr);
    if (placed != SERVERS * static_cast<int>(state.iterations()))
        state.SkipWithError("a server was not placed");
    state.counters["per_add"] = benchmark::Counter(static_cast<double>(state.iterations()) * SERVERS,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RackFill)->Unit(benchmark::kMillisecond);

IComponent* CreatePart(const char* gid) {
    return CComponentFactory::GetInstance()->CreateBriselObject(gid, 0, nullptr, true);
}

// A rack asked for forty 1U servers amid the PDUs and console switches that serve them, placed
// directly (the rules are not what is measured here); what the rack refuses is deleted.
void AddFullRack(CConfiguration* configuration) {
    using TSLY::Domain::Component::PLACE_DONE;
    IComponent* rack = CreatePart("G-VR42");
    configuration->GetSuite()->AddChild(rack, nullptr, 0, 0, 0);
    const auto place = [rack](const char* gid) {
        IComponent* part = CreatePart(gid);
        if (rack->AddChild(part, nullptr, 0, 0, 0) != PLACE_DONE)
            CBriselDoc::GetActiveDocument()->DeleteComponent(part);
    };
    for (int block = 0; block < 4; ++block) {
        for (int s = 0; s < 4; ++s)
            place("G-VX110");
        place("G-PDU-L8");
        for (int s = 0; s < 4; ++s)
            place("G-VX110");
        place("G-VK8");
    }
    for (int s = 32; s < SERVERS; ++s)
        place("G-VX110");
}

using TSLY::Bench::ScrubCaches;

enum class Step { AddRack, AddServer, DeleteRack };

// One step through the document in a suite of state.range(0) full racks: a rack added into the
// suite, a server added into an empty rack of its own, or a rack just added deleted again. What
// the step leaves is undone outside the timing.
void StepInSuite(benchmark::State& state, Step step) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    document.SetWorkingMode(2);
    CConfiguration* configuration = document.GetConfiguration();
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    configuration->Reset();
    for (int r = 0; r < state.range(0); ++r)
        AddFullRack(configuration);
    TSLY::Domain::Component::ComponentList all;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
    const auto components = static_cast<double>(all.size());
    IComponent* rack = nullptr;
    const bool server = step == Step::AddServer;
    if (server) {
        rack = CreatePart("G-VR42");
        configuration->GetSuite()->AddChild(rack, nullptr, 0, 0, 0);
    }
    database->SetSelectedTemplate(database->GetTemplate(server ? "G-VX110" : "G-VR42"));
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        configuration->SetActiveArea(configuration->GetSuite());
        configuration->SetSelected(rack);
        if (step == Step::DeleteRack) {
            IComponent* added =
                document.CreateComponent() == CBriselDoc::DONE ? document.GetSelectedComponent() : nullptr;
            ScrubCaches();
            state.ResumeTiming();
            if (added && document.DeleteComponent(added) == CBriselDoc::DONE)
                ++done;
            state.PauseTiming();
        } else {
            state.ResumeTiming();
            const bool added = document.CreateComponent() == CBriselDoc::DONE;
            state.PauseTiming();
            if (added) {
                ++done;
                document.DeleteComponent(document.GetSelectedComponent());
            }
        }
        ScrubCaches();
        state.ResumeTiming();
    }
    database->SetSelectedTemplate(nullptr);
    configuration->Reset();
    CBriselDoc::SetActiveDocument(nullptr);
    if (done != static_cast<int>(state.iterations()))
        state.SkipWithError(step == Step::DeleteRack ? "a delete was refused" : "an add was refused");
    state.counters["components"] = components;
    state.counters[step == Step::DeleteRack ? "per_delete" : "per_add"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddRack(benchmark::State& state) {
    StepInSuite(state, Step::AddRack);
}
void BM_AddServer(benchmark::State& state) {
    StepInSuite(state, Step::AddServer);
}
void BM_DeleteRack(benchmark::State& state) {
    StepInSuite(state, Step::DeleteRack);
}
// A fixed number of steps: each one is followed by a cache scrub far longer than the step, which
// the time-based count of steps would repeat thousands of times.
constexpr benchmark::IterationCount STEPS = 30;
BENCHMARK(BM_AddRack)
    ->ArgName("racks")
    ->Arg(0)
    ->Arg(3)
    ->Arg(30)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddServer)->ArgName("racks")->Arg(0)->Arg(30)->Iterations(STEPS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRack)
    ->ArgName("racks")
    ->Arg(0)
    ->Arg(3)
    ->Arg(30)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TSLY::Platform::XercesScope xerces;
    DemoInstallation installation;
    CMessageList::GetInstance()->LoadMessages("English");
    if (!TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
            installation.Path() + "Solutions/GeneralPurpose/", "AM", "US"))
        return 1;
    if (!CRuleManager::GetInstance()->LoadRuleFiles(installation.Path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TSLY::Domain::Configurator::CLocator::Destroy();
    CRuleManager::Destroy();
    CComponentFactory::DestroyInstance();
    TSLY::Services::Database::CDatabase::Destroy();
    CMessageList::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
    return 0;
}
