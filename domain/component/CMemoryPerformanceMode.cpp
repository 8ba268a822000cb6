/*
 * Converts the memory performance setting between its code and its saved word by looking both up
 * in one table.
 */
#include "domain/component/CMemoryPerformanceMode.h"

namespace TSLY::Domain::Component::Mode {

namespace {
// In the order the parser tries them.
constexpr auto VOCABULARY = {
    std::pair<const char*, int>{"MEMORY_COST", 2},
    {"MEMORY_MIRRORING", 1},
    {"MEMORY_PERFORMANCE", 3},
};
} // namespace

CMemoryPerformanceMode::CMemoryPerformanceMode(int value, const std::string& name)
    : CMode(MEMORY_PERFORMANCE_MODE, name), m_nValue(value) {}

CMemoryPerformanceMode::CMemoryPerformanceMode(const std::string& valueText, const std::string& name)
    : CMode(MEMORY_PERFORMANCE_MODE, name), m_nValue(ParseValue(valueText)) {}

std::string CMemoryPerformanceMode::GetValueText() const {
    return TextFromVocabulary(m_nValue, VOCABULARY);
}

// The code comes from the entry and not from its position: "MEMORY_COST" stands first but gives 2,
// so reordering the table leaves saved values intact.
int CMemoryPerformanceMode::ParseValue(const std::string& text) {
    return ParseFromVocabulary(text, VOCABULARY, "CMemoryPerformanceMode");
}

} // namespace TSLY::Domain::Component::Mode
