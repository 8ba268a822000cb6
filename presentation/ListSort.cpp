/*
 * Sorts a pair of column texts by first turning both into comparable keys: whole numbers,
 * lower-cased characters, date fields or decimals. SortParameter packs the type and direction into
 * one signed number, and CompareListTexts unpacks it, picks the key and applies the sign last, so
 * the helpers deal with ascending order alone.
 */
#include "presentation/ListSort.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <tuple>

namespace TSLY::Presentation {
namespace {

template <typename T> int ThreeWay(const T& a, const T& b) {
    return (a < b) ? -1 : ((b < a) ? 1 : 0);
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter text sorts first, so "Rack" comes before "rack
    // 2".
    return ThreeWay(a.size(), b.size());
}

using DateKey = std::tuple<int, int, int, int, int, int>;

// A date with an optional time in the user's LC_TIME short form, or as ISO text.
std::optional<DateKey> ParseDate(const std::string& text) {
    // The forms with a time come before their date-only twins, and a form counts only if nothing
    // but blanks is left after it.
    for (const char* format : {"%x %X", "%x", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d"}) {
        std::tm tm{};
        const char* end = strptime(text.c_str(), format, &tm);
        if (!end)
            continue;
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (*end != '\0')
            continue;
        // mktime rolls impossible days over, so 2023-02-30 comes back as 2 March; the changed day
        // or month rejects it. It works on a copy to keep the parsed fields as typed.
        std::tm check = tm;
        check.tm_isdst = -1;
        if (std::mktime(&check) == -1 || check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon)
            continue;
        return DateKey{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    return std::nullopt;
}

} // namespace

int SortParameter(SortType type, bool ascending) {
    const int value = static_cast<int>(type);
    return ascending ? value : -value;
}

int CompareListTexts(const std::string& first, const std::string& second, int parameter) {
    int result = 0;
    switch (static_cast<SortType>(parameter < 0 ? -parameter : parameter)) {
    case SortType::Integer:
        result = ThreeWay(std::atol(first.c_str()), std::atol(second.c_str()));
        break;
    case SortType::Text:
        result = CompareNoCase(first, second);
        break;
    case SortType::Date: {
        const auto a = ParseDate(first);
        const auto b = ParseDate(second);
        result = (a && b) ? ThreeWay(*a, *b) : 0;
        break;
    }
    case SortType::Decimal:
        result = ThreeWay(std::atof(first.c_str()), std::atof(second.c_str()));
        break;
    default:
        return 0;
    }
    return parameter < 0 ? -result : result;
}

} // namespace TSLY::Presentation
