#pragma once
// Building a large structure in one go (a catalogue load holds tens of megabytes in small
// blocks): for as long as a HeapGrowthScope lives, the heap is grown a few megabytes ahead of
// the builder, and each step is advised to the kernel for huge pages before any of it is
// written. Fresh memory then costs one fault per 2 MiB instead of one per 4 KiB, which on a
// virtual machine is most of a first load's extra time. Memory the heap held before is left as
// it is, and no setting of the allocator changes. Without huge pages (or with an allocator that
// does not grow the heap by sbrk) nothing changes.
#include <cstddef>

namespace TSLY::Platform {

class HeapGrowthScope {
public:
    HeapGrowthScope();
    ~HeapGrowthScope(); // the heap is grown only as its blocks need again
    HeapGrowthScope(const HeapGrowthScope&) = delete;
    HeapGrowthScope& operator=(const HeapGrowthScope&) = delete;

    // Grows the heap ahead again once the builder has used up the last step; cheap, and
    // nothing while no scope lives. Called now and then by the builder.
    static void AdviseGrowth();
};

} // namespace TSLY::Platform
