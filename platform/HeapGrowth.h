#pragma once
// Building a large structure in one go (a catalogue load holds tens of megabytes in small
// blocks): the heap grows in large steps for as long as a HeapGrowthScope lives, and the
// builder has each new step advised to the kernel for huge pages while most of it is still
// unwritten. Fresh memory then costs one fault per 2 MiB instead of one per 4 KiB, which on
// a virtual machine is most of a first load's extra time. Memory the heap held before is left
// as it is. Without huge pages (or with an allocator that does not grow the heap by sbrk)
// nothing changes but the step.
#include <cstddef>

namespace TSLY::Platform {

class HeapGrowthScope {
public:
    explicit HeapGrowthScope(std::size_t step);
    ~HeapGrowthScope(); // the heap grows in its usual steps again
    HeapGrowthScope(const HeapGrowthScope&) = delete;
    HeapGrowthScope& operator=(const HeapGrowthScope&) = delete;

    // Advises what the heap grew by since the last call; cheap, and nothing while no scope
    // lives. Called now and then by the builder, before the new memory is much used.
    static void AdviseGrowth();
};

} // namespace TSLY::Platform
