/*
 * Holds a component's flag as a number and converts it to and from the words TRUE and FALSE.
 */
#include "domain/component/CBoolMode.h"

namespace TSLY::Domain::Component::Mode {

namespace {
// In the order the parser tries them.
constexpr auto VOCABULARY = {
    std::pair<const char*, int>{"FALSE", 0},
    {"TRUE", 1},
};
} // namespace

CBoolMode::CBoolMode(int value, const std::string& name) : CMode(BOOL_MODE, name), m_nValue(value) {}

CBoolMode::CBoolMode(const std::string& valueText, const std::string& name)
    : CMode(BOOL_MODE, name), m_nValue(ParseValue(valueText)) {}

std::string CBoolMode::GetValueText() const {
    // A value such as 2 gives FALSE, so writing it as text and parsing it again does not bring
    // back the 2.
    return m_nValue == 1 ? "TRUE" : "FALSE";
}

int CBoolMode::ParseValue(const std::string& text) {
    return ParseFromVocabulary(text, VOCABULARY, "CBoolMode");
}

} // namespace TSLY::Domain::Component::Mode
