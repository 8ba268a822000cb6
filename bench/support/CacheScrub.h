#pragma once
// Leaves the caches as a user's step finds them, after the window painted and the untimed setup
// before it ran: the same for every size of suite, so what is timed is the step's own work.
namespace TSLY::Bench {

void ScrubCaches();

} // namespace TSLY::Bench
