// Start-up as a user meets it: a new process from its start to its shown main window, the
// program beside the bare Qt Widgets window of bench/bare (the yardstick) and beside the same
// window linked with every library the program loads ("bare-linked": what is left above it is the
// program's own work). Each iteration starts
// the process with TESSALY_QUIT_WHEN_SHOWN set; the time runs from the start until the process
// prints "shown cpu_us=N" (the processor time of all its threads so far, kept as cpu_ms). Its
// shutdown is not counted.
//
//   bench_StartupProcess [--program=LABEL:PATH ...] [--bare=PATH] [--bare-linked=PATH] [benchmark options]
//
// Without --program the program of this build runs as "tessaly"; several programs
// (a build of another revision, say) run side by side under their labels, each on its own copy
// of the bundled installation with the Preferences dialog off. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise. bench/startup_ratio.py prints the ratios with their spread.
#include "support/DemoInstallation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> environment; // the whole environment of its processes
    std::unique_ptr<TSLY::Bench::DemoInstallation> installation;
};

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuMs = 0;
};

std::vector<std::string> Environment(const std::string& registry) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TESSALY_REGISTRY_DIR=", 21) != 0)
            result.emplace_back(*entry);
    result.push_back("TESSALY_REGISTRY_DIR=" + registry);
    result.emplace_back("TESSALY_QUIT_WHEN_SHOWN=1");
    if (!std::getenv("QT_QPA_PLATFORM"))
        result.emplace_back("QT_QPA_PLATFORM=offscreen");
    return result;
}

// Starts the process, waits for its report, then for its end (not timed).
Run Start(const Program& program) {
    Run run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's warnings stay off the report.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, null, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, null, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.path.c_str()), nullptr};
    std::vector<char*> envp;
    for (const auto& entry : program.environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(null);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
        const auto report = text.find("shown cpu_us=");
        if (report != std::string::npos && text.find('\n', report) != std::string::npos)
            break;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Drained so that a chatty shutdown never blocks on a full pipe.
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto at = text.find("shown cpu_us=");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.cpuMs = std::strtod(text.c_str() + at + 13, nullptr) / 1000.0;
    run.ok = true;
    return run;
}

void BM_Start(benchmark::State& state, const Program* program) {
    double cpu = 0;
    for (auto _ : state) {
        const Run run = Start(*program);
        if (!run.ok) {
            state.SkipWithError(("\"" + program->path + "\" did not report its shown main window").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        cpu += run.cpuMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs;
    std::string bare = TESSALY_BARE_WINDOW;
    std::string bareLinked = TESSALY_BARE_LINKED_WINDOW;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--program=", 0) == 0) {
            const std::string value = argument.substr(10);
            const auto colon = value.find(':');
            if (colon == std::string::npos) {
                std::fprintf(stderr, "--program wants LABEL:PATH, not \"%s\"\n", value.c_str());
                return 1;
            }
            programs.push_back({value.substr(0, colon), value.substr(colon + 1), {}, nullptr});
        } else if (argument.rfind("--bare=", 0) == 0) {
            bare = argument.substr(7);
        } else if (argument.rfind("--bare-linked=", 0) == 0) {
            bareLinked = argument.substr(14);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (programs.empty())
        programs.push_back({"tessaly", TESSALY_PROGRAM, {}, nullptr});
    programs.insert(programs.begin(), Program{"bare-linked", bareLinked, {}, nullptr});
    programs.insert(programs.begin(), Program{"bare", bare, {}, nullptr});

    for (auto& program : programs) {
        if (!fs::exists(program.path)) {
            std::fprintf(stderr, "No program at \"%s\"\n", program.path.c_str());
            return 1;
        }
        // The bare windows read no installation; they are given one all the same, so that every
        // process starts with the same environment.
        program.installation =
            std::make_unique<TSLY::Bench::DemoInstallation>("startup-process-" + program.label);
        program.installation->TurnPreferencesOff();
        program.environment = Environment(program.installation->Registry().string());
        // The first start of an installation writes its user settings; the page cache is warmed too.
        if (!Start(program).ok) {
            std::fprintf(stderr, "\"%s\" did not report its shown main window\n", program.path.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("BM_Start/" + program.label).c_str(), BM_Start, &program)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
