#include "platform/HeapGrowth.h"

#include <atomic>
#include <cstdint>

#if defined(__GLIBC__)
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace TSLY::Platform {

#if defined(__GLIBC__)
namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Four huge pages: what the heap is grown by ahead of the builder each time.
constexpr std::size_t kReserve = std::size_t{8} << 20;

// A load runs on one thread; atomics keep loads on other threads (tests) from racing here.
std::atomic<int> g_scopes{0};
std::atomic<std::uintptr_t> g_reservedUpTo{0}; // the heap's end after the last reservation
// Keeps the compiler from dropping a block that is only made and freed.
void* volatile g_block = nullptr;

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Grows the heap's top by a block that is freed at once: the allocator writes only its header,
// so the rest is address space that the builder's blocks fill next, advised before any of it is
// written. The block comes from the heap only while it is below the size from which blocks get
// their own mapping, a size the allocator raises on its own when a larger mapped block is freed.
void Reserve() {
    g_block = std::malloc(kReserve);
    const auto start = reinterpret_cast<std::uintptr_t>(g_block);
    const std::uintptr_t end = HeapEnd();
    if (g_block && start < end && end - start <= 2 * kReserve) {
        const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t to = end & ~(kHugePage - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from,
                    MADV_HUGEPAGE); // advice: failure changes nothing
    }
    std::free(g_block);
    g_block = nullptr;
    g_reservedUpTo = end;
}
} // namespace

HeapGrowthScope::HeapGrowthScope() {
    if (g_scopes++ > 0)
        return;
    // A freed mapped block just above the reserve lets the reserve come from the heap, the way
    // any large block freed by the program does; no setting of the allocator is changed.
    g_block = std::malloc(kReserve + kHugePage);
    std::free(g_block);
    g_block = nullptr;
    Reserve();
}

HeapGrowthScope::~HeapGrowthScope() {
    --g_scopes;
}

void HeapGrowthScope::AdviseGrowth() {
    if (g_scopes.load(std::memory_order_relaxed) == 0)
        return;
    // The heap grew past the reserve: the builder is using it up.
    if (HeapEnd() > g_reservedUpTo.load(std::memory_order_relaxed))
        Reserve();
}
#else
HeapGrowthScope::HeapGrowthScope() = default;
HeapGrowthScope::~HeapGrowthScope() = default;
void HeapGrowthScope::AdviseGrowth() {}
#endif

} // namespace TSLY::Platform
