/*
 * Copies the demo installation to a temporary folder, registers the copy and runs benchmarks on
 * it. RunDemoBenchmarks loads messages, catalogue and rules in turn, gives up with 1 when one of
 * the last two fails, and destroys the singletons after the cases.
 */
#include "support/DemoInstallation.h"

#include "database/CDatabase.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CCabler.h"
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
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace TSLY::Bench {

namespace fs = std::filesystem;

DemoInstallation::DemoInstallation(const std::string& name) {
    // The process id keeps two runs of one benchmark apart; what an earlier process with the same
    // id left behind is removed first.
    m_folder = fs::temp_directory_path() / ("tessaly-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(m_folder);
    m_registry = m_folder / "registry";
    fs::create_directories(m_registry);
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
             fs::copy_options::recursive);
    setenv("TESSALY_REGISTRY_DIR", m_registry.c_str(), 1);
    m_path = (m_folder / "installation").string() + "/";
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE, m_path);
    TSLY::Platform::SetAppPath(m_path);
}

void DemoInstallation::TurnPreferencesOff() const {
    const fs::path settings = fs::path(m_path) / "Settings" / "Ini" / "TSLY_ini.xml";
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the same file is opened for writing, which truncates it; the whole text is in
    // memory by then.
    in.close();
    // The pattern takes any value up to the closing quote, so V="true" becomes V="false". Without
    // a match the text goes back unchanged.
    std::ofstream(settings) << std::regex_replace(text.str(), std::regex("SHOW_PREFERENCES V=\"[^\"]*\""),
                                                  "SHOW_PREFERENCES V=\"false\"");
}

DemoInstallation::~DemoInstallation() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

int RunDemoBenchmarks(int argc, char** argv, const std::string& name) {
    TSLY::Platform::XercesScope xerces;
    DemoInstallation installation(name);
    CMessageList::GetInstance()->LoadMessages("English");
    if (!TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
            installation.Path() + "Solutions/GeneralPurpose/", "AM", "US"))
        return 1;
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(installation.Path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The singletons go while the XML parser is still up and the folder still exists: both belong
    // to locals, which end only at the return.
    TSLY::Domain::Component::CComponentPool::DestroyInstance();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Domain::Rules::CRuleManager::Destroy();
    TSLY::Services::Database::CDatabase::Destroy();
    CMessageList::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
    return 0;
}

} // namespace TSLY::Bench
