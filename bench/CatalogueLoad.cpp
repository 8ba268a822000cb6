// Loading a large catalogue: a bare SAX2 scan of the files a load reads (the parser's own
// cost with the same settings and grammars, no handler work) against the whole load.
//
//   bench_CatalogueLoad [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue, which is generated
// into a temporary folder by a child process, so that its memory does not count here.
// Each case reports its peak resident memory over its own run (peak_MiB).
#include "database/TableGrammarResolver.h"
#include "platform/AppInfo.h"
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

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keep)
        std::cout << "Catalogue kept in " << target << "\n";
    else
        fs::remove_all(folder);
    return 0;
}
