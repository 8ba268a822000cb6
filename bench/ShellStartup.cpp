// Start-up of the program on the demo installation: from the application object's construction
// to the first shown main window (services, catalogue, rules, main frame, menus, toolbars, bars,
// the first workspace window). The shutdown after each run is not counted.
//
//   bench_ShellStartup [benchmark options]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Every run starts on the same copy of the
// bundled installation with the Preferences dialog off.
#include "platform/InstallKey.h"
#include "platform/Registry.h"
#include "platform/UserMessages.h"
#include "shell/CBriselApp.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string g_installation;

// Keeps every box off the screen: a run that shows one is reported as failed.
class CountingMessages : public TSLY::Platform::IUserMessages {
public:
    bool Show(TSLY::Platform::MessageKind, const std::string&, const std::string&) override {
        ++shown;
        return false;
    }
    int shown = 0;
};

void BM_StartupToMainWindow(benchmark::State& state) {
    CountingMessages messages;
    TSLY::Platform::SetUserMessages(&messages);
    for (auto _ : state) {
        auto app = std::make_unique<CBriselApp>();
        const bool started = app->InitInstance() && app->InitWindows({});
        QApplication::processEvents();
        state.PauseTiming();
        if (!started || messages.shown) {
            state.SkipWithError("start-up failed or showed a message");
            app->ExitInstance();
            state.ResumeTiming();
            break;
        }
        state.counters["logged_ms"] = static_cast<double>(app->GetStartupMilliseconds());
        app->ExitInstance();
        app.reset();
        state.ResumeTiming();
    }
    TSLY::Platform::SetUserMessages(nullptr);
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

bool PrepareInstallation() {
    const fs::path folder =
        fs::temp_directory_path() / ("tessaly-bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "registry");
    fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", folder / "installation",
             fs::copy_options::recursive);
    g_installation = (folder / "installation").string() + "/";
    // Preferences off: the dialog would wait for a user.
    const fs::path settings = folder / "installation" / "Settings" / "Ini" / "TSLY_ini.xml";
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream(settings) << std::regex_replace(text.str(), std::regex("SHOW_PREFERENCES V=\"[^\"]*\""),
                                                  "SHOW_PREFERENCES V=\"false\"");
    setenv("TESSALY_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    return TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                                 g_installation);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!PrepareInstallation())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(fs::path(g_installation).parent_path().parent_path());
    return 0;
}
