#include "platform/HeapGrowth.h"

#include <atomic>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace TSLY::Platform {

#if defined(__GLIBC__)
namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// The C library's own step (mallopt(3)).
constexpr int kUsualStep = 128 * 1024;

// A load runs on one thread; atomics keep loads on other threads (tests) from racing here.
std::atomic<int> g_scopes{0};
std::atomic<std::uintptr_t> g_advisedUpTo{0}; // the heap's end when last advised

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}
} // namespace

HeapGrowthScope::HeapGrowthScope(std::size_t step) {
    if (g_scopes++ > 0)
        return;
    // Setting the step also fixes the size from which blocks get their own mapping at its
    // current value, for the rest of the process.
    mallopt(M_TOP_PAD, static_cast<int>(step));
    g_advisedUpTo = HeapEnd();
}

HeapGrowthScope::~HeapGrowthScope() {
    if (--g_scopes > 0)
        return;
    mallopt(M_TOP_PAD, kUsualStep);
}

void HeapGrowthScope::AdviseGrowth() {
    if (g_scopes.load(std::memory_order_relaxed) == 0)
        return;
    const std::uintptr_t end = HeapEnd();
    const std::uintptr_t advised = g_advisedUpTo.exchange(end, std::memory_order_relaxed);
    if (end <= advised)
        return; // not grown, or given back: advised from here when it grows
    // Whole huge pages only: a part of one would split the heap's mapping for nothing.
    const std::uintptr_t from = (advised + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = end & ~(kHugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // advice: failure changes nothing
}
#else
HeapGrowthScope::HeapGrowthScope(std::size_t) {}
HeapGrowthScope::~HeapGrowthScope() = default;
void HeapGrowthScope::AdviseGrowth() {}
#endif

} // namespace TSLY::Platform
