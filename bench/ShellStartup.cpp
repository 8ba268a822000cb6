// Start-up of the program on the demo installation: from the application object's construction
// to the first shown main window (services, catalogue, rules, main frame, menus, toolbars, bars,
// the first workspace window). The shutdown after each run is not counted.
//
//   bench_ShellStartup [benchmark options]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Every run starts on the same copy of the
// bundled installation with the Preferences dialog off.
#include "platform/UserMessages.h"
#include "shell/CBriselApp.h"
#include "support/DemoInstallation.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const TSLY::Bench::DemoInstallation installation("startup");
    installation.TurnPreferencesOff();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
