/*
 * Supplies the scope names, the comparison by operator code and the conversions from text to
 * number. The conversions do not throw: text that cannot be read becomes 0, so a caller cannot
 * tell it from a written zero.
 */
#pragma once
// What the interpreter's statement and reader files share: scope names and the number readers.
#include "domain/rules/RuleCodes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace TSLY::Domain::Rules::InterpreterText {

inline constexpr const char* MEMORY = "Memory";
inline constexpr const char* TOKENIZER = "Tokenizer";
inline constexpr const char* RETURN_CODE = "ReturnCode";
inline constexpr const char* CONFIGURATION = "Configuration";
inline constexpr const char* THIS_SCOPE = "THIS";

inline bool IsRelation(int code) {
    return code == OP_EQ || code == OP_NE || code == OP_LT || code == OP_LE || code == OP_GT || code == OP_GE;
}

// A code that is not a relation gives false. Reals are compared exactly, without a tolerance.
template <typename T> bool Relate(int relation, T left, T right) {
    switch (relation) {
    case OP_EQ:
        return left == right;
    case OP_NE:
        return left != right;
    case OP_LT:
        return left < right;
    case OP_LE:
        return left <= right;
    case OP_GT:
        return left > right;
    case OP_GE:
        return left >= right;
    default:
        return false;
    }
}

// Reads the leading digits and ignores the rest: "12ab" gives 12, "-5" gives -5, but "+5" and " 5"
// give 0.
inline int ParseInt(const std::string& text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error != std::errc())
        return 0;
    // 3000000000 fits the long long but not an int, so it becomes 0 instead of wrapping.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

inline double ParseReal(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

// Drops the fraction towards zero, so -2.7 gives -2.
inline long long Truncate(double value) {
    if (!std::isfinite(value))
        return 0;
    // Converting a real outside the target range is undefined, so the limit is set slightly below
    // 2^63, about 9.223e18.
    if (value >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

} // namespace TSLY::Domain::Rules::InterpreterText
