/*
 * Converts the memory option between its code and its saved word through a single table, so a new
 * option needs just one new entry there to be both read and written.
 */
#include "domain/component/CMemoryOptionMode.h"

namespace TSLY::Domain::Component::Mode {

namespace {
// In the order the parser tries them.
constexpr auto VOCABULARY = {
    std::pair<const char*, int>{"NO_MEMORY_OPTION", 1},
    {"MEMORY_OPTION_MIRRORING", 2},
    {"MEMORY_OPTION_HOT_SPARE", 3},
    {"MEMORY_OPTION_TALVERIN", 4},
};
} // namespace

CMemoryOptionMode::CMemoryOptionMode(int value, const std::string& name)
    : CMode(MEMORY_OPTION_MODE, name), m_nValue(value) {}

CMemoryOptionMode::CMemoryOptionMode(const std::string& valueText, const std::string& name)
    : CMode(MEMORY_OPTION_MODE, name), m_nValue(ParseValue(valueText)) {}

std::string CMemoryOptionMode::GetValueText() const {
    return TextFromVocabulary(m_nValue, VOCABULARY);
}

// An unknown word is logged and gives 0, which no entry uses, so GetValueText then returns an
// empty string.
int CMemoryOptionMode::ParseValue(const std::string& text) {
    return ParseFromVocabulary(text, VOCABULARY, "CMemoryOptionMode");
}

} // namespace TSLY::Domain::Component::Mode
