/*
 * Turns doubles into decimal text and back with to_chars and from_chars, which ignore the locale.
 * PriceCentDigits rounds a price on its decimal digits, FormatPriceAmount adds sign and point, and
 * RoundPrice reads that text back, so text and number agree. In the other direction
 * ReadDecimalText checks the form of a text and ReadPriceText also its range.
 */
#include "foundation/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace TSLY {

std::string FormatFixed(double value, int decimals, int width) {
    char buffer[512]; // the largest double in fixed notation with a few decimals
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : decimals);
    // A number that does not fit the buffer gives an empty text, which is still padded to width.
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string PriceCentDigits(double value) {
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    // One digit and 14 decimals make fifteen significant digits: 3285.225 gives
    // "3.28522500000000e+03".
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string s(buffer, r.ptr);
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    // The digits before the point plus two for cents: exponent 3 keeps 6, so "328522" is cut off
    // and the next digit, 5, raises it to "328523".
    const int keep = exponent + 1 + 2;
    // 0.005 has keep 0 and a leading 5, so it becomes one cent; 0.004 and anything smaller become
    // none.
    if (keep <= 0)
        return keep == 0 && digits[0] >= '5' ? "1" : "0";
    if (keep >= static_cast<int>(digits.size()))
        return digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    std::string cents = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
        int i = static_cast<int>(cents.size()) - 1;
        for (; i >= 0 && cents[static_cast<size_t>(i)] == '9'; --i)
            cents[static_cast<size_t>(i)] = '0';
        // The carry ran through every digit: 9.999 keeps "999", which turns to "000" and then
        // "1000", or 10.00.
        if (i < 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[static_cast<size_t>(i)];
    }
    return cents;
}

std::string FormatPriceAmount(double value) {
    std::string cents = PriceCentDigits(value);
    // One digit must stay before the point: "5" becomes "005" and then "0.05".
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    // An amount that rounds to zero gets no sign: -0.001 gives "0.00".
    const bool negative = value < 0 && cents.find_first_not_of('0') != std::string::npos;
    return (negative ? "-" : "") + cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

double RoundPrice(double value) {
    // Returned as it is, because FormatPriceAmount would turn it into "0.00".
    if (!std::isfinite(value))
        return value;
    const std::string text = FormatPriceAmount(value);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

bool IsPriceValue(double value) {
    return (std::isfinite(value) && value >= 0 && value <= MAX_PRICE) || value == -1 || value == -2 ||
           value == -3;
}

bool IsStoredPriceValue(double value) {
    return IsPriceValue(value) || value == -4 || value == -5;
}

std::optional<double> ReadDecimalText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    // from_chars takes no plus sign, so the sign is removed here; a second one fails in the loop
    // below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool digits = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!digits)
        return std::nullopt;
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> ReadPriceText(std::string_view text) {
    const std::optional<double> value = ReadDecimalText(text);
    if (!value || !IsPriceValue(*value))
        return std::nullopt;
    return value;
}

} // namespace TSLY
