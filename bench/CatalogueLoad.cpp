// Loading a large catalogue: the whole load (CDatabase::LoadDb) against a bare SAX2 scan of
// the files it reads (the parser's own cost with the same settings and grammars, no handler
// work). Their ratio is the load's overhead over parsing.
//
//   bench_CatalogueLoad [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue, which is generated
// into a temporary folder by a child process, so that its memory does not count here.
// Every case reports the same counters, as tabular output (--benchmark_format=csv) requires:
// its peak resident memory over its own run (peak_MiB), what it still holds afterwards
// (held_MiB), the heap bytes one loaded catalogue holds per row (held_B_row: the allocator's
// own count of bytes in use, without the process's baseline; 0 for the scan), the number of
// catalogue files (files) and their bytes per second; the load also names the rows it loaded
// in its label.
//
// BM_LoadDb/first:0, the reload, loads into a heap a previous load has freed. BM_LoadDb/first:1
// hands the freed heap back to the system before each load, so that every load faults in
// fresh memory. Only a process's first load meets memory it never had, as the first load of a
// session does (the kernel keeps the page tables of memory handed back): run the scan and one
// first load in a new process for that, as bench/catalogue_load_ratios.py does for its ratios.
#include "database/CDatabase.h"
#include "database/CTXmlDb.h"
#include "database/TableGrammarResolver.h"
#include "domain/configurator/CCabler.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/BenchInstallation.h"
#include "support/ProcMemory.h"
#include "support/SyntheticCatalogue.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string g_installation; // ends in "/"
std::string g_solution;     // ends in "/"
const char* const kCountry = "US";

using TSLY::Bench::ProcStatusKiB;
using TSLY::Bench::ResetPeak;

// The counters of every case; a case with a counter of its own would break the CSV output.
void ReportCase(benchmark::State& state, long rssBefore, const std::vector<std::string>& files,
                double heldPerRow) {
    std::uintmax_t bytes = 0;
    for (const auto& f : files)
        bytes += fs::file_size(f);
    state.counters["peak_MiB"] = static_cast<double>(ProcStatusKiB("VmHWM")) / 1024.0;
    state.counters["held_MiB"] = static_cast<double>(ProcStatusKiB("VmRSS") - rssBefore) / 1024.0;
    state.counters["held_B_row"] = heldPerRow;
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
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
    ReportCase(state, rssBefore, files, 0.0);
}
BENCHMARK(BM_BareSaxScan)->Unit(benchmark::kMillisecond);

// The whole load as a new document runs it: index, tables with their national and sub
// parts, foreign keys, connector matches, devices and menu, with the log at its usual
// level. Each load starts from an empty catalogue; emptying the previous one is not timed.
// The argument is 1 for a first load (see the top of the file).
void BM_LoadDb(benchmark::State& state) {
    const bool first = state.range(0) != 0;
    using TSLY::Services::Database::CDatabase;
    const std::vector<std::string> files = TSLY::Bench::CatalogueFiles(g_solution, kCountry);
    TSLY::Platform::XercesScope parser;
    TSLY::Platform::SetAppPath(g_installation);
    CBriselLog::GetInstance()->Open(g_installation + "Settings/Qomdl.log", false);
    CBriselLog::GetInstance()->SetLevel(2);
    TSLY::Services::INIManager::CIni::GetInstance();
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    malloc_trim(0);
    const long rssBefore = ProcStatusKiB("VmRSS");
    const std::size_t heapBefore = mallinfo2().uordblks;
    std::size_t heapHeld = 0;
    bool loaded = true;
    if (!first) {
        // A reload finds the heap as a previous load left it when it was emptied, also in the
        // first repetition and when another case ran just before.
        loaded = CDatabase::GetInstance()->LoadDb(g_solution, "AM", kCountry);
        CDatabase::Destroy();
        TSLY::Domain::Configurator::CCabler::Destroy();
    }
    ResetPeak();
    for (auto _ : state) {
        if (loaded) { // the warm-up of a reload may have failed already
            state.PauseTiming();
            CDatabase::Destroy();
            TSLY::Domain::Configurator::CCabler::Destroy();
            if (first)
                malloc_trim(0);
            state.ResumeTiming();
            loaded = CDatabase::GetInstance()->LoadDb(g_solution, "AM", kCountry);
        }
        if (!loaded) {
            state.SkipWithError("the catalogue did not load; see Settings/Qomdl.log of the kept catalogue");
            break;
        }
        state.PauseTiming();
        heapHeld = mallinfo2().uordblks - heapBefore;
        state.ResumeTiming();
    }
    if (loaded) {
        std::size_t rows = 0;
        for (const auto& table : CDatabase::GetInstance()->GetTableList())
            rows += static_cast<std::size_t>(table->GetRowCount());
        ReportCase(state, rssBefore, files,
                   rows ? static_cast<double>(heapHeld) / static_cast<double>(rows) : 0.0);
        state.SetLabel(std::to_string(rows) + " rows");
    }
    CDatabase::Destroy();
    TSLY::Domain::Configurator::CCabler::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
}
BENCHMARK(BM_LoadDb)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = installation.Installation();
        g_solution = installation.Solution();
    });
}
