#pragma once
// This process's memory as the kernel counts it in /proc, for the cases that report what a load
// holds and what it needed at its peak.
namespace TSLY::Bench {

// Resident memory of this process in KiB, from /proc: the current value ("VmRSS") or the peak
// ("VmHWM"); -1 when the field cannot be read.
long ProcStatusKiB(const char* field);

// Starts a new peak: the kernel's high-water mark falls back to the current size. False when it
// did not, and the mark would still hold an earlier peak.
bool ResetPeak();

} // namespace TSLY::Bench
