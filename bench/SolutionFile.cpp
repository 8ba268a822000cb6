// Saving and loading a large solution file: racks of the demo catalogue holding 39 servers and
// PDUs each, 40 components a rack, joined by 1.5 connections a component, with every component
// in the cart. The argument is the number of components: 1,000 (25 racks) and 10,000 (250
// racks); time and memory should grow linearly with it.
//
//   bench_SolutionFile [benchmark options]
//
// The bundled installation is copied to a temporary folder. BM_SaveSolution writes the whole
// file once per iteration, each from a heap trimmed first (the peak counters as for the load);
// BM_LoadSolution reads it into a fresh document once per iteration
// (making and deleting the document is not timed), saving it first when no case did. Counters:
// the file's bytes, and for the load its peak resident memory over the file's size
// (peak_per_file_byte: the highest resident size during the load less the size before it; the
// kernel's high-water mark is reset before each load, and a case that cannot reset it fails).
// BM_LoadHostile loads files of the bundled sample grown by one kind of hostile content (see
// HostileFileOf) and tells whether each loaded, and its peak by the same count. BM_LoadFlood
// reads the documents of many small pieces of tests/data/solutions/make-floods.py (FloodOf), each
// through its road (a solution through the load, a copy payload through Paste), beside the
// 10,000-component load so that a regression shows as a ratio: whether it was refused, its peak
// per file byte and what it added to the log.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CFileFactory.h"
#include "document/CFileManager.h"
#include "document/CTp3.h"
#include "document/IDocumentObserver.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/InstallKey.h"
#include "platform/Registry.h"
#include "platform/UserMessages.h"
#include "platform/XercesScope.h"
#include "support/ProcMemory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Persistent::CTp3;

constexpr int SERVERS_PER_RACK = 30;
constexpr int PDUS_PER_RACK = 9;
constexpr int COMPONENTS_PER_RACK = 1 + SERVERS_PER_RACK + PDUS_PER_RACK;

using TSLY::Bench::ProcStatusKiB;
using TSLY::Bench::ResetPeak;

class Installation {
public:
    Installation() {
        m_folder = fs::temp_directory_path() / ("tessaly-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
                 fs::copy_options::recursive);
        // The settings store finds its installation as the program does, through the registry.
        fs::create_directories(m_folder / "registry");
        setenv("TESSALY_REGISTRY_DIR", (m_folder / "registry").c_str(), 1);
        TSLY::Platform::SetAppPath((m_folder / "installation").string() + "/");
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              TSLY::Platform::GetAppPath());
        CBriselLog::GetInstance()->Open((m_folder / "bench.log").string(), false);
        CMessageList::GetInstance()->LoadMessages("English");
        m_loaded = TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
            TSLY::Platform::GetAppPath() + "Solutions/GeneralPurpose/", "AM", "US");
    }
    ~Installation() {
        TSLY::Services::Database::CDatabase::Destroy();
        TSLY::Services::INIManager::CIni::Destroy();
        CMessageList::Destroy();
        CBriselLog::Destroy();
        std::error_code error;
        if (!getenv("TESSALY_BENCH_KEEP"))
            fs::remove_all(m_folder, error);
    }
    bool Loaded() const { return m_loaded; }
    std::string File(const std::string& name) const { return (m_folder / name).string(); }

private:
    TSLY::Platform::XercesScope m_xerces;
    fs::path m_folder;
    bool m_loaded = false;
};

Installation* g_installation = nullptr;

// The large solution in the document: racks, servers, PDUs, connections and the cart.
bool Build(CBriselDoc& document, int components) {
    const int racks = components / COMPONENTS_PER_RACK;
    const int connections = components * 3 / 2;
    CComponentFactory* factory = CComponentFactory::GetInstance();
    CVisualObject* suite = document.GetConfiguration()->GetSuite();
    std::vector<IComponent*> members;
    for (int r = 0; r < racks; ++r) {
        IComponent* rack = factory->CreateComponentByKey("G-VR42", 1);
        if (!rack || suite->AddChild(rack, nullptr, 0, 0, 0) != 0)
            return false;
        CComponentPool::GetInstance()->AddToShoppingArea(rack);
        for (int i = 0; i < SERVERS_PER_RACK + PDUS_PER_RACK; ++i) {
            IComponent* member =
                factory->CreateComponentByKey(i < SERVERS_PER_RACK ? "G-VX110" : "G-PDU-L8", 1);
            if (!member || static_cast<CVisualObject*>(rack)->AddChild(member, nullptr) != 0)
                return false;
            CComponentPool::GetInstance()->AddToShoppingArea(member);
            members.push_back(member);
        }
    }
    std::vector<std::pair<IComponent*, CConnector*>> ends;
    for (IComponent* member : members)
        for (CConnector* connector : member->GetDevice()->GetConnectorList())
            ends.emplace_back(member, connector);
    if (ends.size() < 2 * static_cast<std::size_t>(connections))
        return false;
    for (int i = 0; i < connections; ++i) {
        auto* connection = new TSLY::Domain::Connection::CConnection;
        connection->SetEnd(1, ends[2 * i].first, ends[2 * i].second);
        connection->SetEnd(2, ends[2 * i + 1].first, ends[2 * i + 1].second);
    }
    return true;
}

std::unique_ptr<CBriselDoc> NewDocument() {
    auto document = std::make_unique<CBriselDoc>();
    CBriselDoc::SetActiveDocument(document.get());
    return document;
}

std::string FileOf(int components) {
    return g_installation->File("large-" + std::to_string(components) + ".tp3");
}

// Saves the solution of the size once, when no case did yet; an error text when that failed.
std::string EnsureSaved(int components) {
    if (fs::exists(FileOf(components)))
        return {};
    if (!g_installation->Loaded())
        return "the demo catalogue did not load";
    auto document = NewDocument();
    if (!Build(*document, components))
        return "the solution could not be built";
    CTp3 storage(document.get());
    if (storage.SaveFile(FileOf(components)) != TSLY::Document::STORAGE_DONE)
        return "the solution was not saved";
    return {};
}

void BM_SaveSolution(benchmark::State& state) {
    if (!g_installation->Loaded()) {
        state.SkipWithError("the demo catalogue did not load");
        return;
    }
    auto document = NewDocument();
    if (!Build(*document, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the solution could not be built");
        return;
    }
    const std::string path = FileOf(static_cast<int>(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every save starts from a heap that gave its free memory back, as a save after editing
        // meets it: what the save needs is faulted in within the timing.
        malloc_trim(0);
        const long before = ProcStatusKiB("VmRSS");
        const bool reset = ResetPeak();
        state.ResumeTiming();
        if (!reset) {
            state.SkipWithError("the peak of resident memory could not be reset");
            break;
        }
        CTp3 storage(document.get());
        if (storage.SaveFile(path) != TSLY::Document::STORAGE_DONE) {
            state.SkipWithError("the solution was not saved");
            break;
        }
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(ProcStatusKiB("VmHWM") - before) * 1024.0);
        state.ResumeTiming();
    }
    const auto bytes = static_cast<double>(fs::file_size(path));
    state.counters["bytes"] = bytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_file_byte"] = peak / bytes;
    document.reset();
}

void BM_LoadSolution(benchmark::State& state) {
    const std::string path = FileOf(static_cast<int>(state.range(0)));
    if (const std::string error = EnsureSaved(static_cast<int>(state.range(0))); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int components = 0;
    double peak = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = NewDocument();
        TSLY::Services::Persistent::CFileManager::DestroyInstance();
        // Memory freed before comes back from the system, so that the peak is the load's own.
        malloc_trim(0);
        const long before = ProcStatusKiB("VmRSS");
        const bool reset = ResetPeak();
        state.ResumeTiming();
        if (!reset) {
            state.SkipWithError("the peak of resident memory could not be reset");
            break;
        }
        CTp3 storage(document.get());
        const std::uint32_t result = storage.LoadFile(path);
        if (result != CTp3::LOAD_DONE) {
            state.SkipWithError(("the solution did not load whole: " + std::to_string(result)).c_str());
            break;
        }
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(ProcStatusKiB("VmHWM") - before) * 1024.0);
        // What the load freed goes back first, so that only what the solution keeps is counted.
        malloc_trim(0);
        held = static_cast<double>(ProcStatusKiB("VmRSS") - before) * 1024.0;
        TSLY::Domain::Component::ComponentList all;
        CComponentPool::GetInstance()->GetAllComponents(all);
        components = static_cast<int>(all.size());
        document.reset();
        state.ResumeTiming();
    }
    const auto bytes = static_cast<double>(fs::file_size(path));
    state.counters["components"] = components;
    state.counters["bytes"] = bytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_file_byte"] = peak / bytes;
    // What the loaded solution itself holds, by the same count.
    state.counters["held_per_file_byte"] = held / bytes;
}

// A file of many suites, each an empty configuration as a new workspace saves it.
std::string SuitesFileOf(int suites) {
    return g_installation->File("suites-" + std::to_string(suites) + ".tp3");
}

std::string EnsureSavedSuites(int suites) {
    if (fs::exists(SuitesFileOf(suites)))
        return {};
    auto document = NewDocument();
    for (int i = 1; i < suites; ++i)
        document->CreateConfiguration();
    CTp3 storage(document.get());
    if (storage.SaveFile(SuitesFileOf(suites)) != TSLY::Document::STORAGE_DONE)
        return "the suites were not saved";
    return {};
}

// Counts the boxes a load shows: the suites past the window's limit are told once.
class CountedMessages : public TSLY::Platform::IUserMessages {
public:
    bool Show(TSLY::Platform::MessageKind, const std::string&, const std::string&) override {
        ++shown;
        return false;
    }
    int shown = 0;
};

// The main window as the loader meets it: a workspace for each suite while it has room.
class WindowLimit : public TSLY::Document::IDocumentFrame {
public:
    WindowLimit(CBriselDoc& document, int room) : m_document(document), m_room(room) {}
    int GetMode() const override { return m_mode; }
    void ChangeAppMode(int mode) override { m_mode = mode; }
    void DeleteWorkspaces() override {}
    int CreateNewWorkspace() override { return m_room-- > 1 ? m_document.CreateConfiguration() : -1; }

private:
    CBriselDoc& m_document;
    int m_room;
    int m_mode = 2;
};

// Loading a file of many suites: with the window's limit of 25 workspaces (windows:25: the
// suites past it are counted, not opened) and without one (windows:0: every suite becomes a
// configuration, as a load without the main window does). Each suite must cost the same.
void BM_LoadSuites(benchmark::State& state) {
    const int suites = static_cast<int>(state.range(0));
    const int windows = static_cast<int>(state.range(1));
    if (const std::string error = EnsureSavedSuites(suites); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int opened = 0;
    CountedMessages boxes;
    TSLY::Platform::SetUserMessages(&boxes);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = NewDocument();
        TSLY::Services::Persistent::CFileManager::DestroyInstance();
        WindowLimit frame(*document, windows);
        if (windows > 0)
            document->SetFrame(&frame);
        state.ResumeTiming();
        CTp3 storage(document.get());
        const std::uint32_t loaded = storage.LoadFile(SuitesFileOf(suites));
        if (loaded != CTp3::LOAD_DONE && loaded != CTp3::LOAD_SUITES_LEFT_OUT) {
            state.SkipWithError("the suites did not load");
            break;
        }
        state.PauseTiming();
        opened = document->ConfigurationsCounter();
        document->SetFrame(nullptr);
        document.reset();
        state.ResumeTiming();
    }
    TSLY::Platform::SetUserMessages(nullptr);
    state.counters["opened"] = opened;
    state.counters["boxes_per_load"] = benchmark::Counter(boxes.shown, benchmark::Counter::kAvgIterations);
}

// Hostile files made of the bundled sample: kind 0 gives its COMMENTS element empty attributes
// a0="" a1="" ... up to the size (as make-many-attributes.py does; the reader refuses it);
// kind 1 puts empty elements <a/> up to the size into SOLUTION_INFO, a small section;
// kind 2 puts them into a COMPONENT_DATA of the shopping list, a section of many parts;
// kind 3 puts them into a CONNECTION of a configuration;
// kind 4 is the sample in UTF-16 whose COMMENTS value is a CJK character whose low byte is "<",
// up to the size (tests/data/solutions/make-utf16-big-value.py; the reader refuses it).
std::string HostileFileOf(int kind, int mebibytes) {
    return g_installation->File("hostile-" + std::to_string(kind) + "-" + std::to_string(mebibytes) + ".tp3");
}

std::string EnsureHostile(int kind, int mebibytes) {
    const std::string path = HostileFileOf(kind, mebibytes);
    if (fs::exists(path))
        return {};
    const fs::path source = fs::path(TESSALY_SOURCE_DIR) / "installation/Samples/TwoRacks.tp3";
    if (kind == 4) {
        const std::string command = "python3 " + std::string(TESSALY_SOURCE_DIR) +
                                    "/tests/data/solutions/make-utf16-big-value.py " + source.string() + " " +
                                    path + " " + std::to_string(mebibytes);
        return std::system(command.c_str()) == 0 && fs::exists(path) ? std::string()
                                                                     : "the file was not written";
    }
    std::ifstream in(source, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t limit = (static_cast<std::size_t>(mebibytes) << 20) - 100;
    static const char* const AT[] = {"<COMMENTS V=\"", "<SOLUTION_INFO NAME=\"Harbour Data Hall\">",
                                     "<COMPONENT_DATA GID=\"G-CBL-KVM-3M\" RID=\"7\">",
                                     "<CONNECTION TYPE=\"NETWORK_CONNECTION\">"};
    const std::size_t at = sample.find(AT[kind]);
    if (at == std::string::npos)
        return "the sample has no " + std::string(AT[kind]);
    std::string middle;
    middle.reserve(limit + 16);
    if (kind == 0) {
        middle = "<COMMENTS V=\"x\"";
        for (std::size_t k = 0; middle.size() < limit; ++k)
            middle += " a" + std::to_string(k) + "=\"\"";
        middle += "/>";
        const std::size_t end = sample.find("/>", at) + 2;
        std::ofstream(path, std::ios::binary) << sample.substr(0, at) << middle << sample.substr(end);
    } else {
        const std::size_t after = at + std::string(AT[kind]).size();
        while (middle.size() < limit)
            middle += "<a/>";
        std::ofstream(path, std::ios::binary) << sample.substr(0, after) << middle << sample.substr(after);
    }
    return fs::file_size(path) > limit ? std::string() : "the file was not written";
}

// One read of a hostile document per iteration, into a fresh document, each from a trimmed heap
// with the kernel's high-water mark reset: the highest resident memory a read added, and the most
// one read added to the log. Boxes are counted, never shown.
struct Measured {
    double peak = 0;
    double logged = 0;
};
template <typename Read> Measured MeasureReads(benchmark::State& state, Read read) {
    const std::string log = g_installation->File("bench.log");
    CountedMessages boxes;
    TSLY::Platform::SetUserMessages(&boxes);
    Measured measured;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = NewDocument();
        TSLY::Services::Persistent::CFileManager::DestroyInstance();
        malloc_trim(0);
        const auto logBefore = fs::exists(log) ? static_cast<double>(fs::file_size(log)) : 0.0;
        const long before = ProcStatusKiB("VmRSS");
        const bool reset = ResetPeak();
        state.ResumeTiming();
        if (!reset) {
            state.SkipWithError("the peak of resident memory could not be reset");
            break;
        }
        read(*document);
        state.PauseTiming();
        measured.peak =
            std::max(measured.peak, static_cast<double>(ProcStatusKiB("VmHWM") - before) * 1024.0);
        if (fs::exists(log))
            measured.logged = std::max(measured.logged, static_cast<double>(fs::file_size(log)) - logBefore);
        document.reset();
        state.ResumeTiming();
    }
    TSLY::Platform::SetUserMessages(nullptr);
    return measured;
}

// Loading a hostile file: whether it loaded (1) or was refused (0), and the peak it took.
void BM_LoadHostile(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int mebibytes = static_cast<int>(state.range(1));
    if (const std::string error = EnsureHostile(kind, mebibytes); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string path = HostileFileOf(kind, mebibytes);
    bool loaded = false;
    const Measured measured = MeasureReads(state, [&](CBriselDoc& document) {
        CTp3 storage(&document);
        loaded = storage.LoadFile(path) == CTp3::LOAD_DONE;
    });
    const double peak = measured.peak;
    const auto bytes = static_cast<double>(fs::file_size(path));
    state.counters["loaded"] = loaded ? 1 : 0;
    state.counters["bytes"] = bytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_file_byte"] = peak / bytes;
}

// The flood inputs: 0 tiny-elements.tp3, 1 distinct-attribute-names.tp3, 2 distinct-element-names.tp3
// (through the load), 3 paste-tiny-elements.xml and 4 paste-distinct-attribute-names.xml (through
// Paste), each of the size in MiB.
const char* const FLOODS[] = {"tiny-elements.tp3", "distinct-attribute-names.tp3",
                              "distinct-element-names.tp3", "paste-tiny-elements.xml",
                              "paste-distinct-attribute-names.xml"};

std::string FloodOf(int kind, int mebibytes) {
    return g_installation->File("floods-" + std::to_string(mebibytes) + "/" + FLOODS[kind]);
}

std::string EnsureFlood(int kind, int mebibytes) {
    if (fs::exists(FloodOf(kind, mebibytes)))
        return {};
    const std::string source(TESSALY_SOURCE_DIR);
    const std::string command =
        "python3 " + source + "/tests/data/solutions/make-floods.py " + source +
        "/installation/Samples/TwoRacks.tp3 " + source + "/tests/data/clipboard/payload-one-rack.xml " +
        g_installation->File("floods-" + std::to_string(mebibytes)) + " " + std::to_string(mebibytes);
    return std::system(command.c_str()) == 0 && fs::exists(FloodOf(kind, mebibytes))
               ? std::string()
               : "the floods were not written";
}

void BM_LoadFlood(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int mebibytes = static_cast<int>(state.range(1));
    if (const std::string error = EnsureFlood(kind, mebibytes); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string path = FloodOf(kind, mebibytes);
    std::ifstream in(path, std::ios::binary);
    const std::string payload =
        kind >= 3 ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())
                  : std::string();
    bool refused = false;
    const Measured measured = MeasureReads(state, [&](CBriselDoc& document) {
        if (kind < 3) {
            CTp3 storage(&document);
            refused = storage.LoadFile(path) != CTp3::LOAD_DONE;
        } else {
            refused = TSLY::Services::Persistent::CFileManager::GetInstance()
                          ->ReadClipboard(payload, TSLY::Services::Persistent::CFileFactory::COPY_CLIPBOARD,
                                          false, *document.GetConfiguration())
                          .empty();
        }
    });
    const double peak = measured.peak;
    const double logged = measured.logged;
    const auto bytes = static_cast<double>(fs::file_size(path));
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["bytes"] = bytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_file_byte"] = peak / bytes;
    state.counters["log_bytes"] = logged;
}

BENCHMARK(BM_SaveSolution)->ArgName("components")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSolution)->ArgName("components")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFlood)
    ->ArgNames({"flood", "MiB"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 10}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSuites)
    ->ArgNames({"suites", "windows"})
    ->ArgsProduct({{2000, 20000}, {0, 25}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostile)
    ->ArgNames({"kind", "MiB"})
    ->Args({0, 16})
    ->Args({1, 16})
    ->Args({2, 16})
    ->Args({1, 64})
    ->Args({2, 64})
    ->Args({3, 16})
    ->Args({4, 64})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Installation installation;
    g_installation = &installation;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TSLY::Services::Persistent::CFileManager::DestroyInstance();
    g_installation = nullptr;
    return 0;
}
