// Importing a large custom prices file (".tpri") into the demo catalogue: the levels and keys of
// tests/data/presentation/prices-inf-nan.tpri, then valid rows of one part with three prices up
// to the size. The argument is the file's size in MiB (10 and 100): time should grow linearly
// with it, and the import's peak stay within 3 times the file.
//
//   bench_PriceImport [benchmark options]
//
// Each import starts from a heap trimmed first, with the kernel's high-water mark reset (a case
// that cannot reset it fails). Counters: the file's bytes and rows; peak_MiB, the highest
// resident size during the import less the size before it, and peak_per_file_byte, that over
// the file's size.
#include "pricing/CPricing.h"
#include "pricing/CSecurityCtr.h"
#include "support/DemoInstallation.h"
#include "support/ProcMemory.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TSLY::Bench::ProcStatusKiB;
using TSLY::Bench::ResetPeak;

const std::string ROW =
    "    <ROW><cgid V=\"VX110-A1\"/><pa V=\"12.50\"/><pb V=\"13.50\"/><pc V=\"14.50\"/></ROW>\n";

fs::path FileOf(std::int64_t mebibytes) {
    return fs::temp_directory_path() /
           ("tessaly-bench-prices-" + std::to_string(::getpid()) + "-" + std::to_string(mebibytes) + ".tpri");
}

// Writes the file once; its number of rows, 0 when it could not be written.
std::int64_t EnsureWritten(const fs::path& file, std::int64_t mebibytes) {
    const std::int64_t rows = (mebibytes << 20) / static_cast<std::int64_t>(ROW.size());
    if (fs::exists(file))
        return rows;
    std::ifstream in(fs::path(TESSALY_SOURCE_DIR) / "tests/data/presentation/prices-inf-nan.tpri");
    std::stringstream sample;
    sample << in.rdbuf();
    const std::string head = sample.str().substr(0, sample.str().find("<DATA"));
    if (head.empty())
        return 0;
    std::ofstream out(file, std::ios::binary);
    out << head << "<DATA records=\"" << rows << "\">\n";
    std::string block;
    for (int i = 0; i < 1000; ++i)
        block += ROW;
    for (std::int64_t i = 0; i < rows / 1000; ++i)
        out << block;
    for (std::int64_t i = 0; i < rows % 1000; ++i)
        out << ROW;
    out << "  </DATA>\n</CUSTOM_PRICES>\n";
    return out.flush() ? rows : 0;
}

// Imports the file once an iteration, each import from a heap that gave its free memory back;
// imported(result, count, error) says whether to go on. Returns the largest rise of resident memory
// over one import, in bytes.
template <typename Imported>
double ImportEachIteration(benchmark::State& state, const fs::path& file, Imported imported) {
    // The installation's keys, which the file's stand in for while it is read.
    TSLY::Services::Security::CSecurityCtr::GetInstance()->InitializeSecurity();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const long before = ProcStatusKiB("VmRSS");
        const bool reset = ResetPeak();
        state.ResumeTiming();
        if (!reset) {
            state.SkipWithError("the peak of resident memory could not be reset");
            break;
        }
        TSLY::Services::Persistent::CPricing pricing;
        int count = 0;
        std::string error;
        const int result = pricing.Import(file.string(), nullptr, count, error, false);
        if (!imported(result, count, error))
            break;
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(ProcStatusKiB("VmHWM") - before) * 1024.0);
        state.ResumeTiming();
    }
    return peak;
}

// The file's size and the peak against it; the file goes.
void ReportPeak(benchmark::State& state, const fs::path& file, double peak) {
    const auto bytes = static_cast<double>(fs::file_size(file));
    state.counters["bytes"] = bytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_file_byte"] = peak / bytes;
    std::error_code ignored;
    fs::remove(file, ignored);
}

void BM_ImportPrices(benchmark::State& state) {
    const fs::path file = FileOf(state.range(0));
    const std::int64_t rows = EnsureWritten(file, state.range(0));
    if (rows == 0) {
        state.SkipWithError("the prices file could not be written");
        return;
    }
    const double peak =
        ImportEachIteration(state, file, [&](int result, int count, const std::string& error) {
            if (result == 0 && count == rows)
                return true;
            state.SkipWithError(("the import failed: " + error).c_str());
            return false;
        });
    state.counters["rows"] = static_cast<double>(rows);
    ReportPeak(state, file, peak);
}

// A hostile file: one element of the rows carries empty attributes a0="" a1="" ... up to the size,
// in UTF-8 (encoding 0) or declared and written as EBCDIC (IBM037, encoding 1). Counters: whether
// the import was refused (1) or imported (0), and its peak as above.
fs::path HostileOf(std::int64_t mebibytes, std::int64_t encoding) {
    return fs::temp_directory_path() / ("tessaly-bench-hostile-prices-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(mebibytes) + "-" + std::to_string(encoding) + ".tpri");
}

bool WriteHostile(const fs::path& file, std::int64_t mebibytes, std::int64_t encoding) {
    std::ifstream in(fs::path(TESSALY_SOURCE_DIR) / "tests/data/presentation/prices-inf-nan.tpri");
    std::stringstream sample;
    sample << in.rdbuf();
    std::string text = sample.str().substr(0, sample.str().find("<DATA"));
    if (text.empty())
        return false;
    const char* const name = encoding == 1 ? "IBM037" : "UTF-8";
    const std::size_t declared = text.find("?>");
    text = "<?xml version=\"1.0\" encoding=\"" + std::string(name) + "\"?>" + text.substr(declared + 2);
    text += "<DATA records=\"1\">\n    <ROW><cgid V=\"VX110-A1\"";
    const std::size_t size = static_cast<std::size_t>(mebibytes) << 20;
    for (std::size_t k = 0; text.size() < size; ++k)
        text += " a" + std::to_string(k) + "=\"\"";
    text += "/><pa V=\"12.50\"/></ROW>\n  </DATA>\n</CUSTOM_PRICES>\n";
    if (encoding == 1) {
        iconv_t convert = iconv_open("IBM037", "UTF-8");
        if (convert == reinterpret_cast<iconv_t>(-1))
            return false;
        std::string out(text.size(), '\0');
        char* from = text.data();
        std::size_t fromLeft = text.size();
        char* to = out.data();
        std::size_t toLeft = out.size();
        const std::size_t done = iconv(convert, &from, &fromLeft, &to, &toLeft);
        iconv_close(convert);
        if (done == static_cast<std::size_t>(-1))
            return false;
        text = std::move(out);
    }
    std::ofstream(file, std::ios::binary) << text;
    return fs::file_size(file) == text.size();
}

void BM_ImportHostile(benchmark::State& state) {
    const fs::path file = HostileOf(state.range(0), state.range(1));
    if (!WriteHostile(file, state.range(0), state.range(1))) {
        state.SkipWithError("the prices file could not be written");
        return;
    }
    bool refused = false;
    const double peak = ImportEachIteration(state, file, [&](int result, int, const std::string&) {
        refused = result != 0;
        return true;
    });
    state.counters["refused"] = refused ? 1 : 0;
    ReportPeak(state, file, peak);
}

BENCHMARK(BM_ImportPrices)->ArgName("MiB")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHostile)
    ->ArgNames({"MiB", "encoding"})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunDemoBenchmarks(argc, argv, "price-import");
}
