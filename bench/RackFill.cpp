// Forty 1U servers added one by one into a 42U rack through the document, as the Add command
// does (the catalogue's selection, CBriselDoc::CreateComponent), with the bundled solution's own
// placement rules ("Place" with its power distribution). Each add builds the server from the
// catalogue, runs the compatibility, filter, target and placement rules and lands the server in
// the lowest free unit; the first one also brings the PDU into a side bay.
//
//   bench_RackFill [benchmark options]
//
// Runs on a copy of the bundled installation; per_add is the time of one add. Functions the
// installation does not define yet are stood in for by rules that accept everything.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CSuite.h"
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

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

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
