#pragma once
// A large solution for the benchmarks and the tests that print one: racks filled with servers
// until the document holds the count of components, each server linked to the next one of its
// rack by Ethernet, all in the cart. Built from the demo catalogue's parts.
class CBriselDoc;

namespace TSLY::Bench {

struct RackedSolutionOptions {
    int components = 2000;
    // Each part named apart ("... #0042"), so that a printed page shows which one it lists.
    bool distinctDescriptions = false;
};

// False when a part could not be made or placed.
bool BuildRackedSolution(CBriselDoc& document, const RackedSolutionOptions& options);

} // namespace TSLY::Bench
