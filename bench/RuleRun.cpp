// One run of a small rule function through the callers' road: interpreter and memory created,
// the memory filled with an argument word and three components, the function resolved for the
// current solution and run, the interpreter deleted with its memory. Auto-connect runs one
// interpreter per candidate, so this is the cost each of those pays.
//
//   bench_RuleRun [benchmark options]
//
// BM_RuleMemoryFill fills the memory as the locator does before a placement run, with a whole
// suite's tree (the descendant walk, then every component added once), and runs the rule over
// it; the suite holds `components` components (racks of servers with options, a cable
// associated with each server). The fill should grow linearly with them.
//
//   bench_RuleRun --benchmark_filter=BM_RuleMemoryFill
//
// Runs on a copy of the bundled installation with one extra rule file; per_run is the time of
// one whole call.
#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleManager;

const char* const BENCH_RULE = "// Marks the call when it validates a suite that holds racks.\n"
                               "if ( Mode ( VALIDATE_SUITE ) && ! Mode ( IGNORE_MESSAGE ) ) {\n"
                               "    ForEach ( RACK ) {\n"
                               "        AddMode ( THIS , RACK_SEEN ) ;\n"
                               "    }\n"
                               "}\n"
                               "if ( Mode ( RACK_SEEN ) ) {\n"
                               "    return EXIT;\n"
                               "}\n"
                               "return HALT;\n";

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class RuleInstallation {
public:
    RuleInstallation() {
        m_folder = fs::temp_directory_path() / ("tessaly-bench-rules-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "registry");
        fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
                 fs::copy_options::recursive);
        const fs::path rules = m_folder / "installation/Solutions/GeneralPurpose/Rules";
        WriteText(rules / "Bench.rul", BENCH_RULE);
        WriteText(m_folder / "installation/Settings/Ini/rules_ini.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RULES_INI>\n"
                  "  <INI_INFO FILE_NAME=\"rules_ini\" RO=\"false\"/>\n"
                  "  <SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Bench.rul\" PATH=\"Rules\\\"/>"
                  "<FUNCTION V=\"Bench\" MASTER_FILE=\"Bench.rul\"/></SOLUTION>\n</RULES_INI>\n");
        setenv("TESSALY_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
        m_path = (m_folder / "installation").string() + "/";
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              m_path);
        TSLY::Platform::SetAppPath(m_path);
    }
    ~RuleInstallation() { fs::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_folder;
    std::string m_path;
};

void BM_RuleRun(benchmark::State& state) {
    TSLY::Domain::Component::CGroupComponent rackA, rackB;
    TSLY::Domain::Component::CComponent server;
    rackA.AddKind("RACK");
    rackB.AddKind("RACK");
    server.AddKind("SERVER");
    int done = 0;
    for (auto _ : state) {
        CRuleFunctionCall call;
        call.Memory().AddArgument("VALIDATE_SUITE");
        call.Memory().AddComponents({&rackA, &server, &rackB});
        done += call.RunFunction("Bench") == 7;
    }
    if (done != static_cast<int>(state.iterations()))
        state.SkipWithError("the rule did not end done");
    state.counters["per_run"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RuleRun)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// A suite of racks, each with ten servers of eight options and an associated cable: 100
// components a rack.
std::unique_ptr<TSLY::Domain::Component::CGroupComponent> BuildSuite(int components) {
    using TSLY::Domain::Component::CComponent;
    using TSLY::Domain::Component::CGroupComponent;
    auto suite = std::make_unique<CGroupComponent>();
    for (int r = 0; r < components / 100; ++r) {
        auto* rack = new CGroupComponent;
        rack->AddKind("RACK");
        for (int s = 0; s < 10; ++s) {
            auto* server = new CGroupComponent;
            server->AddKind("SERVER");
            for (int o = 0; o < 8; ++o)
                server->AddChild(new CComponent, nullptr);
            auto* cable = new CComponent;
            cable->SetAssociated(true);
            server->AddVirtualComponent(cable);
            rack->AddChild(server, nullptr);
        }
        suite->AddChild(rack, nullptr);
    }
    return suite;
}

void BM_RuleMemoryFill(benchmark::State& state) {
    const auto suite = BuildSuite(static_cast<int>(state.range(0)));
    std::size_t held = 0;
    int done = 0;
    for (auto _ : state) {
        CRuleFunctionCall call;
        call.Memory().AddArgument("VALIDATE_SUITE");
        call.Memory().AddSubtree(suite.get());
        held = call.Memory().GetObjects().size();
        done += call.RunFunction("Bench") == 7;
    }
    if (done != static_cast<int>(state.iterations()))
        state.SkipWithError("the rule did not end done");
    state.counters["components"] = static_cast<double>(held);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * held),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RuleMemoryFill)->ArgName("components")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    TSLY::Platform::XercesScope xerces;
    RuleInstallation installation;
    CMessageList::GetInstance()->LoadMessages("English");
    if (!CRuleManager::GetInstance()->LoadRuleFiles(installation.Path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CRuleManager::Destroy();
    CMessageList::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
    return 0;
}
