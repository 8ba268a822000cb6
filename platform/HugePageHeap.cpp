/*
 * Restarts the program through exec with an allocator tunable added to its environment; finding
 * that tunable already there keeps the new start from restarting again.
 */
#include "platform/HugePageHeap.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace TSLY::Platform {

void UseHugePageHeap(char** argv) {
    static const char* const kTunable = "glibc.malloc.hugetlb";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if ((tunables && std::strstr(tunables, kTunable)) || std::getenv("TESSALY_PLAIN_HEAP") || !argv)
        return;
    std::string value = std::string(kTunable) + "=1";
    // Tunables the user has set stay in front, so "a=1" becomes "a=1:glibc.malloc.hugetlb=1".
    if (tunables && *tunables)
        value = std::string(tunables) + ":" + value;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started anew: the ordinary heap serves as well, only slower.
}

} // namespace TSLY::Platform
