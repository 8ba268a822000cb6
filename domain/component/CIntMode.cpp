/*
 * Keeps an integer under a name and converts it to and from decimal text. The text constructor
 * goes through ParseValue, which accepts any input and clamps to the range of int.
 */
#include "domain/component/CIntMode.h"

#include <climits>
#include <cstdint>

namespace TSLY::Domain::Component::Mode {

CIntMode::CIntMode(int value, const std::string& name) : CMode(INT_MODE, name), m_nValue(value) {}

CIntMode::CIntMode(const std::string& valueText, const std::string& name)
    : CMode(INT_MODE, name), m_nValue(ParseValue(valueText)) {}

std::string CIntMode::GetValueText() const {
    return std::to_string(m_nValue);
}

// Parsing stops at the first character that does not fit: " -12abc" gives -12, and "+-5" gives 0
// because a second sign is no digit.
int CIntMode::ParseValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Saturates instead of overflowing on absurdly long digit runs.
    int64_t magnitude = 0;
    // Once the magnitude passes 2^32 further digits are dropped, since the result is already
    // outside int. "99999999999" stops at 9999999999 and is then clamped to INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (magnitude <= INT64_C(1) << 32)
            magnitude = magnitude * 10 + (text[i] - '0');
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace TSLY::Domain::Component::Mode
