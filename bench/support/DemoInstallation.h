#pragma once
// A copy of the bundled demo installation in a temporary folder, with a private registry whose
// machine hive names it, for the benchmarks that run the demo catalogue and rules.
#include <filesystem>
#include <string>

namespace TSLY::Bench {

class DemoInstallation {
public:
    // name tells the folders of two benchmarks apart.
    explicit DemoInstallation(const std::string& name);
    ~DemoInstallation();
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;
    const std::string& Path() const { return m_path; } // ends in "/"
    const std::filesystem::path& Registry() const { return m_registry; }
    // The program starts without the Preferences dialog, which would wait for a user.
    void TurnPreferencesOff() const;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_registry;
    std::string m_path;
};

// A benchmark binary's main on the demo: loads its catalogue, messages and rules from a fresh
// DemoInstallation(name), runs the cases and frees the singletons they filled. Returns the exit code.
int RunDemoBenchmarks(int argc, char** argv, const std::string& name);

} // namespace TSLY::Bench
