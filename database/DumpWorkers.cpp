/*
 * Runs a table's dump and its export on separate threads and keeps the thread handles until they
 * are joined. Start gives each routine a CTDump of its own, which RunOwned deletes however the run
 * ends. Failures are logged and turned into a return code that Start ignores, so the log is their
 * only trace.
 */
#include "database/DumpWorkers.h"

#include "database/CTDump.h"
#include "foundation/CBriselLog.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>

namespace TSLY::Services::Database {

namespace {
// Below normal: one step nicer than the process, for this thread only.
void LowerPriority() {
    // A nice value of -1 is a legal result, so only errno, cleared first, tells it from a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), current + 1);
}

template <class Run> int RunOwned(CTDump* dump, Run run) {
    std::unique_ptr<CTDump> owned(dump);
    if (!owned)
        return 1;
    // An exception leaving a std::thread's function would terminate the process.
    try {
        return run(*owned) ? 0 : 1;
    } catch (const std::exception& e) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "DumpWorkers: a table dump failed: %s", e.what());
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "DumpWorkers: a table dump failed.");
    }
    return 1;
}
} // namespace

int DumpTable(CTDump* dump) {
    return RunOwned(dump, [](CTDump& d) { return d.Dump(); });
}

int ExportTable(CTDump* dump) {
    return RunOwned(dump, [](CTDump& d) { return d.Export(); });
}

void DumpWorkers::Start(CTXmlDb* table, const std::string& directory) {
    auto start = [this](int (*routine)(CTDump*), CTDump* dump) {
        try {
            m_threads.emplace_back([routine, dump] {
                LowerPriority();
                routine(dump);
            });
        } catch (const std::exception&) {
            // No thread to be had: do the work here rather than lose it.
            routine(dump);
        }
    };
    start(&DumpTable, new CTDump(table, directory));
    start(&ExportTable, new CTDump(table, directory));
}

void DumpWorkers::Join() {
    for (auto& thread : m_threads)
        if (thread.joinable())
            thread.join();
    // Emptying the list turns Running() false.
    m_threads.clear();
}

} // namespace TSLY::Services::Database
