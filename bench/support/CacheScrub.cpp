#include "support/CacheScrub.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace TSLY::Bench {

void ScrubCaches() {
    // Larger than any last-level cache the benches meet; one write per line evicts it whole.
    static std::vector<unsigned char> scrub(std::size_t{64} << 20);
    static unsigned char round = 0;
    ++round;
    for (std::size_t i = 0; i < scrub.size(); i += 64)
        scrub[i] = round;
    benchmark::DoNotOptimize(scrub.data());
}

} // namespace TSLY::Bench
