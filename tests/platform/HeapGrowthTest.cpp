#include "platform/HeapGrowth.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The VmFlags of the mappings of this process that cover [from, to).
std::vector<std::string> FlagsOfMappings(std::uintptr_t from, std::uintptr_t to) {
    std::ifstream smaps("/proc/self/smaps");
    std::vector<std::string> flags;
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start < to && end > from;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            flags.push_back(line);
    }
    return flags;
}

TEST(HeapGrowthScope, HeapGrownInsideAScopeIsAdvisedForHugePages) {
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::vector<std::unique_ptr<char[]>> blocks;
    {
        const TSLY::Platform::HeapGrowthScope scope;
        for (int i = 0; i < 4096; ++i) { // 4 MiB in blocks below the size that gets its own mapping
            blocks.push_back(std::make_unique<char[]>(1024));
            if (i % 64 == 0)
                TSLY::Platform::HeapGrowthScope::AdviseGrowth();
        }
    }
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (after < before + (std::uintptr_t{4} << 20))
        GTEST_SKIP() << "the allocator does not grow the heap by sbrk here";
    bool advised = false;
    for (const auto& flags : FlagsOfMappings(before, after))
        advised = advised || flags.find(" hg") != std::string::npos;
    EXPECT_TRUE(advised);
}

TEST(HeapGrowthScope, LeavesTheAllocatorAdaptingAfterwards) {
    // A sanitizer's allocator serves no block from the heap that sbrk grows: nothing to watch.
    void* volatile probe = std::malloc(64);
    const bool fromHeap = reinterpret_cast<std::uintptr_t>(probe) < reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(probe);
    if (!fromHeap)
        GTEST_SKIP() << "the allocator does not serve small blocks from the sbrk heap here";
    { const TSLY::Platform::HeapGrowthScope scope; }
    // A large block freed raises the size from which blocks get their own mapping, unless a
    // setting of the allocator fixed it: a smaller block then comes from the heap.
    void* volatile large = std::malloc(std::size_t{24} << 20);
    std::free(large);
    void* volatile smaller = std::malloc(std::size_t{16} << 20);
    const auto at = reinterpret_cast<std::uintptr_t>(smaller);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(smaller);
    EXPECT_LT(at, end);
}

} // namespace
