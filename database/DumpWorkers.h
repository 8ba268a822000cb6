#pragma once
// The worker threads that dump and export the catalogue's tables. The threads read the
// tables without locks, so their owner joins them before any table changes or goes.
#include <string>
#include <thread>
#include <vector>

namespace TSLY::Services::Database {

class CTDump;
class CTXmlDb;

// Thread routines: run the dump object's dump or export and delete it; 0 when that
// succeeded, 1 when it failed or there was no object.
int DumpTable(CTDump* dump);
int ExportTable(CTDump* dump);

class DumpWorkers {
public:
    DumpWorkers() = default;
    ~DumpWorkers() { Join(); }
    DumpWorkers(const DumpWorkers&) = delete;
    DumpWorkers& operator=(const DumpWorkers&) = delete;

    // Starts the dump and the export of a table into the directory, each on its own
    // thread at below-normal priority.
    void Start(CTXmlDb* table, const std::string& directory);
    // Waits for every thread started so far.
    void Join();
    bool Running() const { return !m_threads.empty(); }

private:
    std::vector<std::thread> m_threads;
};

} // namespace TSLY::Services::Database
