/*
 * Makes an enlarged catalogue in a temporary folder, points the registry at it and runs the
 * benchmarks on it. The constructor takes its own options out of the arguments, Prepare does the
 * generating, and the destructor removes the folder unless it is to be kept. RunBenchmarks holds
 * the object until the cases have run, so their files exist throughout.
 */
#include "support/BenchInstallation.h"

#include "foundation/Globals.h"
#include "platform/Registry.h"
#include "support/SyntheticCatalogue.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace TSLY::Bench {

namespace {

// Generates in a child process, so the parser and the memory this takes end with the child and do
// not count in the process that is measured.
bool Generate(const std::string& source, const std::string& target, int parts) {
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::cout.flush();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            const auto made = GenerateSyntheticCatalogue(source, target, parts);
            std::printf("Synthetic catalogue: %d parts, %d rows added, in %s\n", made.parts, made.rows,
                        made.installation.c_str());
            std::fflush(stdout);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // does not flush stdio, hence the flush before it.
            _exit(0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Cannot make the synthetic catalogue: %s\n", e.what());
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

BenchInstallation::BenchInstallation(std::vector<char*>& arguments) {
    std::vector<char*> rest;
    for (char* argument : arguments) {
        // The prefix is 8 characters long, so "--parts=5000" leaves "5000" for atoi; text that is
        // no number gives 0.
        if (std::strncmp(argument, "--parts=", 8) == 0)
            m_nParts = std::atoi(argument + 8);
        else if (std::strcmp(argument, "--keep-catalogue") == 0)
            m_bKeep = true;
        else
            rest.push_back(argument);
    }
    arguments = rest;
}

BenchInstallation::~BenchInstallation() {
    if (m_strFolder.empty())
        return;
    if (m_bKeep)
        std::cout << "Catalogue kept in " << m_strFolder << "/installation\n";
    else
        fs::remove_all(m_strFolder);
}

bool BenchInstallation::Prepare() {
    std::string folder = (fs::temp_directory_path() / "tessaly-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return false;
    }
    // Set before the generation, so the destructor also clears up after a catalogue that failed
    // halfway. mkdtemp has by now replaced the X's in place.
    m_strFolder = folder;
    const std::string target = folder + "/installation";
    if (!Generate(std::string(TESSALY_SOURCE_DIR) + "/installation", target, m_nParts))
        return false;
    m_strInstallation = target + "/";
    m_strSolution = m_strInstallation + "Solutions/GeneralPurpose/";
    const std::string registry = folder + "/registry";
    fs::create_directories(registry);
    setenv("TESSALY_REGISTRY_DIR", registry.c_str(), 1);
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                          m_strInstallation);
    return true;
}

int RunBenchmarks(int argc, char** argv, const std::function<void(const BenchInstallation&)>& onReady) {
    std::vector<char*> arguments(argv, argv + argc);
    BenchInstallation installation(arguments);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    // Checked before Prepare, so a mistyped option ends the run before a catalogue is made.
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    if (!installation.Prepare())
        return 1;
    onReady(installation);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace TSLY::Bench
