#pragma once
// A synthetic catalogue for the load benchmarks: a copy of the bundled installation whose
// General Purpose catalogue is grown to a given number of parts by copying its part rows
// under new ids and part numbers, together with their national and sub-part rows, prices,
// compatibility rows and catalogue-menu entries, so that it loads like the bundled one.
// Cables are copied like every part; adapters are not (see the generator).
#include <string>
#include <vector>

namespace TSLY::Bench {

struct SyntheticCatalogue {
    std::string installation; // the copied installation, ending in "/"
    std::string solution;     // its General Purpose solution folder, ending in "/"
    int parts = 0;            // part rows in the part tables afterwards
    int rows = 0;             // rows added in all files
};

// Copies the installation at source into target (which must not exist yet) and grows the
// catalogue to at least `parts` parts. Throws std::runtime_error on failure.
SyntheticCatalogue GenerateSyntheticCatalogue(const std::string& source, const std::string& target,
                                              int parts);

// The files a load of the solution for a country reads, in load order: the table index,
// every table file with its national and sub parts, and the country's menu.
std::vector<std::string> CatalogueFiles(const std::string& solution, const std::string& country);

} // namespace TSLY::Bench
