/*
 * Reads and resets this process's memory figures through /proc.
 */
#include "support/ProcMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace TSLY::Bench {

long ProcStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the field match whole. strtol then skips the blanks and stops at the unit.
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

bool ResetPeak() {
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        if (!clear.flush())
            return false;
    }
    const long resident = ProcStatusKiB("VmRSS");
    const long peak = ProcStatusKiB("VmHWM");
    // Up to 1 MiB of growth between reset and reading is accepted; a failed read gives -1 and
    // fails.
    return resident > 0 && peak >= resident && peak - resident < 1024;
}

} // namespace TSLY::Bench
