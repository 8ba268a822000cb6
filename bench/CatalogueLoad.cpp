// Loading a large catalogue: the whole load (CDatabase::LoadDb) against a bare SAX2 scan of
// the files it reads (the parser's own cost with the same settings and grammars, no handler
// work). Their ratio is the load's overhead over parsing.
//
//   bench_CatalogueLoad [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue, which is generated
// into a temporary folder by a child process, so that its memory does not count here.
// Each case reports its peak resident memory over its own run (peak_MiB).
#include "database/CDatabase.h"
#include "database/CTXmlDb.h"
#include "database/TableGrammarResolver.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"
#include "support/SyntheticCatalogue.h"

#include <benchmark/benchmark.h>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
int g_parts = 20000;
std::string g_installation; // ends in "/"
std::string g_solution;     // ends in "/"
const char* const kCountry = "US";

// Resident memory of this process in KiB, from /proc: the current value or the peak.
long ProcStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Starts a new peak: the kernel's high-water mark falls back to the current size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void ReportMemory(benchmark::State& state, long rssBefore) {
    state.counters["peak_MiB"] = static_cast<double>(ProcStatusKiB("VmHWM")) / 1024.0;
    state.counters["held_MiB"] = static_cast<double>(ProcStatusKiB("VmRSS") - rssBefore) / 1024.0;
}

// Parses one file as the table loader does: namespaces, schema validation with the
// installation's grammars, progressive parse; the handler does nothing.
bool Scan(const std::string& path) {
    xercesc::DefaultHandler handler;
    xercesc::SAX2XMLReaderImpl reader;
    reader.setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(xercesc::XMLUni::fgXercesSchema, true);
    reader.setFeature(xercesc::XMLUni::fgXercesSchemaFullChecking, false);
    reader.setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader.setFeature(xercesc::XMLUni::fgSAX2CoreValidation, true);
    reader.setFeature(xercesc::XMLUni::fgXercesDynamic, false);
    reader.setFeature(xercesc::XMLUni::fgXercesValidationErrorAsFatal, true);
    reader.setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    TSLY::Services::Database::TableGrammarResolver resolver(TSLY::Platform::GetAppPath());
    reader.setXMLEntityResolver(&resolver);
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    xercesc::XMLPScanToken token;
    xercesc::LocalFileInputSource source(TSLY::Platform::XStr(path).get());
    if (!reader.parseFirst(source, token))
        return false;
    while (reader.getErrorCount() == 0 && reader.parseNext(token)) {
    }
    return reader.getErrorCount() == 0;
}

void BM_BareSaxScan(benchmark::State& state) {
    TSLY::Platform::XercesScope parser;
    TSLY::Platform::SetAppPath(g_installation);
    const std::vector<std::string> files = TSLY::Bench::CatalogueFiles(g_solution, kCountry);
    std::uintmax_t bytes = 0;
    for (const auto& f : files)
        bytes += fs::file_size(f);
    const long rssBefore = ProcStatusKiB("VmRSS");
    ResetPeak();
    for (auto _ : state) {
        for (const auto& f : files) {
            if (!Scan(f)) {
                state.SkipWithError(("scan failed: " + f).c_str());
                return;
            }
        }
    }
    ReportMemory(state, rssBefore);
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_BareSaxScan)->Unit(benchmark::kMillisecond);

// The whole load as a new document runs it: index, tables with their national and sub
// parts, foreign keys, connector matches, devices and menu, with the log at its usual
// level. Each load starts from an empty catalogue; emptying the previous one is not timed.
void BM_LoadDb(benchmark::State& state) {
    using TSLY::Services::Database::CDatabase;
    TSLY::Platform::XercesScope parser;
    TSLY::Platform::SetAppPath(g_installation);
    CBriselLog::GetInstance()->Open(g_installation + "Settings/Qomdl.log", false);
    CBriselLog::GetInstance()->SetLevel(2);
    TSLY::Services::INIManager::CIni::GetInstance();
    const long rssBefore = ProcStatusKiB("VmRSS");
    ResetPeak();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDatabase::Destroy();
        TSLY::Domain::Configurator::CCabler::Destroy();
        state.ResumeTiming();
        if (!CDatabase::GetInstance()->LoadDb(g_solution, "AM", kCountry)) {
            state.SkipWithError("the catalogue did not load; see Settings/Qomdl.log of the kept catalogue");
            break;
        }
    }
    ReportMemory(state, rssBefore);
    for (const auto& table : CDatabase::GetInstance()->GetTableList())
        rows += static_cast<std::size_t>(table->GetRowCount());
    state.counters["rows"] = static_cast<double>(rows);
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
}
BENCHMARK(BM_LoadDb)->Unit(benchmark::kMillisecond);

bool Generate(const std::string& source, const std::string& target) {
    std::cout.flush();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            const auto made = TSLY::Bench::GenerateSyntheticCatalogue(source, target, g_parts);
            std::printf("Synthetic catalogue: %d parts, %d rows added, in %s\n", made.parts, made.rows,
                        made.installation.c_str());
            std::fflush(stdout);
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

int main(int argc, char** argv) {
    bool keep = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--parts=", 8) == 0)
            g_parts = std::atoi(argv[i] + 8);
        else if (std::strcmp(argv[i], "--keep-catalogue") == 0)
            keep = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;

    std::string folder = (fs::temp_directory_path() / "tessaly-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string target = folder + "/installation";
    if (!Generate(std::string(TESSALY_SOURCE_DIR) + "/installation", target))
        return 1;
    g_installation = target + "/";
    g_solution = g_installation + "Solutions/GeneralPurpose/";
    // The settings are found through the machine hive, as the program finds them.
    const std::string registry = folder + "/registry";
    fs::create_directories(registry);
    setenv("TESSALY_REGISTRY_DIR", registry.c_str(), 1);
    TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                          g_installation);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keep)
        std::cout << "Catalogue kept in " << target << "\n";
    else
        fs::remove_all(folder);
    return 0;
}
