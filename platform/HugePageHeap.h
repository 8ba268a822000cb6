#pragma once
// The heap on transparent huge pages. A loaded catalogue holds tens of megabytes of rows that
// the later steps of the load and every search reach all over; on 4 KiB pages most of those
// reaches miss the processor's address cache and a first load faults every page in singly.
// The C library's allocator takes that advice only from its tunables, which it reads when a
// program starts, so the program starts itself anew once with the tunable set.

namespace TSLY::Platform {

// Call first thing in main: returns at once when the tunable is set already, when
// TESSALY_PLAIN_HEAP is set (to compare, or under a tool that must see the same process), or
// when the new start fails; otherwise the process is replaced by a new start of itself with
// the same arguments.
void UseHugePageHeap(char** argv);

} // namespace TSLY::Platform
