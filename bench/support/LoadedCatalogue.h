#pragma once
// Loads the bench installation's catalogue (with its messages, notes and price columns) for one
// case and ends those services afterwards; a catalogue that does not load skips the case.
#include "platform/XercesScope.h"
#include "support/BenchInstallation.h"

#include <benchmark/benchmark.h>

namespace TSLY::Bench {

class LoadedCatalogue {
public:
    LoadedCatalogue(const BenchInstallation& installation, benchmark::State& state);
    ~LoadedCatalogue();
    LoadedCatalogue(const LoadedCatalogue&) = delete;
    LoadedCatalogue& operator=(const LoadedCatalogue&) = delete;
    bool Loaded() const { return m_bLoaded; }

private:
    TSLY::Platform::XercesScope m_parser;
    bool m_bLoaded = false;
};

} // namespace TSLY::Bench
