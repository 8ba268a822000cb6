#pragma once
// Small text helpers of the catalogue: ASCII case folding and white-space trimming.
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

namespace TSLY::Services::Database {

inline char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerChar(c);
    return out;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    return true;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

inline std::string TrimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return std::string(text.substr(0, n));
}

inline std::string TrimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return std::string(text.substr(i));
}

inline std::string Trim(std::string_view text) {
    return TrimLeft(TrimRight(text));
}

// Trim without a copy: a view of the text between its blanks.
inline std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The C library's atoi/atol in the "C" locale: optional blanks and sign, then leading
// digits; 0 without digits; saturated to 32 bits, the width of the catalogue's integers.
inline long ParseLongC(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
            value = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<long>(value);
}

// The "C" locale, whatever the user's: catalogue numbers never follow regional settings.
inline locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// The C library's atof in the "C" locale: the longest leading number, 0.0 without one; a
// number too large for a double gives an infinity, as atof does.
inline double ParseDoubleC(std::string_view text) {
    const std::string terminated(text);
    return strtod_l(terminated.c_str(), nullptr, ClassicLocale());
}

// A double narrowed to float without leaving the float's range: beyond it, an infinity.
inline float NarrowToFloat(double value) {
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A double truncated to an int within the int's range; not a number gives 0.
inline int ClampToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

enum class NumberText { Number, NotANumber, OutOfRange };

// Whether a value of a field of the given type code (1 int, 2 long, 3 float, 4 double) is a
// decimal number of that type as a catalogue writes it: blanks around, an optional sign,
// digits, and for float and double a decimal point and an exponent. An empty text reads as 0
// and counts as a number; "inf", "nan", hexadecimal and regional forms do not.
inline NumberText CheckNumberText(std::string_view text, int type) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return NumberText::Number;
    std::size_t i = begin;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < end && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    const std::size_t mantissa = i;
    const std::size_t whole = digits();
    if (type == 1 || type == 2) {
        if (whole == 0 || i != end)
            return NumberText::NotANumber;
        std::int64_t value = 0;
        const char* first = text.data() + (text[begin] == '+' ? begin + 1 : begin);
        const auto result = std::from_chars(first, text.data() + end, value);
        if (result.ec != std::errc() || value > INT32_MAX || value < INT32_MIN)
            return NumberText::OutOfRange;
        return NumberText::Number;
    }
    std::size_t fraction = 0;
    if (i < end && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole + fraction == 0)
        return NumberText::NotANumber;
    const std::size_t exponent = i;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return NumberText::NotANumber;
    }
    if (i != end)
        return NumberText::NotANumber;
    // Without an exponent, fewer digits before the point than any float's limit has cannot
    // leave the range: most catalogue numbers need no conversion here.
    if (exponent == end && whole <= 38)
        return NumberText::Number;
    const double value = ParseDoubleC(text.substr(begin, end - begin));
    if (std::isinf(value) || (type == 3 && std::fabs(value) > std::numeric_limits<float>::max()))
        return NumberText::OutOfRange;
    // Too small for a double: the digits say it is not 0, the conversion gives 0.
    if (value == 0.0 &&
        text.substr(mantissa, exponent - mantissa).find_first_of("123456789") != std::string_view::npos)
        return NumberText::OutOfRange;
    return NumberText::Number;
}

// printf into a string of any length; callers pass plain values and C strings.
template <typename... Args> std::string FormatText(const char* format, Args... args) {
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n < 0)
        return format;
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace TSLY::Services::Database
