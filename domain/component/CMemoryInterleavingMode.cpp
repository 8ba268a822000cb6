/*
 * Converts the memory interleaving setting between its code and its saved word, with one table
 * serving both directions. Case is ignored on reading, so "two_way_interleaving" gives 2, which is
 * written back in upper case.
 */
#include "domain/component/CMemoryInterleavingMode.h"

namespace TSLY::Domain::Component::Mode {

namespace {
// In the order the parser tries them.
constexpr auto VOCABULARY = {
    std::pair<const char*, int>{"NO_MEMORY_INTERLEAVING", 1},
    {"TWO_WAY_INTERLEAVING", 2},
    {"FOUR_WAY_INTERLEAVING", 3},
};
} // namespace

// The code is stored unchecked; one outside the table, such as 7, makes GetValueText return an
// empty string.
CMemoryInterleavingMode::CMemoryInterleavingMode(int value, const std::string& name)
    : CMode(MEMORY_INTERLEAVING_MODE, name), m_nValue(value) {}

CMemoryInterleavingMode::CMemoryInterleavingMode(const std::string& valueText, const std::string& name)
    : CMode(MEMORY_INTERLEAVING_MODE, name), m_nValue(ParseValue(valueText)) {}

std::string CMemoryInterleavingMode::GetValueText() const {
    return TextFromVocabulary(m_nValue, VOCABULARY);
}

int CMemoryInterleavingMode::ParseValue(const std::string& text) {
    return ParseFromVocabulary(text, VOCABULARY, "CMemoryInterleavingMode");
}

} // namespace TSLY::Domain::Component::Mode
