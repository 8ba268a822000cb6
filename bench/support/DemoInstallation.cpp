#include "support/DemoInstallation.h"

#include "platform/AppInfo.h"
#include "platform/InstallKey.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <unistd.h>

namespace TSLY::Bench {

namespace fs = std::filesystem;

DemoInstallation::DemoInstallation(const std::string& name) {
    m_folder = fs::temp_directory_path() / ("tessaly-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "registry");
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
             fs::copy_options::recursive);
    setenv("TESSALY_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
    m_path = (m_folder / "installation").string() + "/";
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE, m_path);
    TSLY::Platform::SetAppPath(m_path);
}

DemoInstallation::~DemoInstallation() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

} // namespace TSLY::Bench
