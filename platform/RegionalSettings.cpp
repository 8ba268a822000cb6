/*
 * Takes number separators and group sizes from the C library's locale data and writes short dates
 * with strftime. GetNumberSettings answers from the override when one is set, otherwise from a
 * cache that is refilled when the environment variables change. FormatShortDate checks the
 * calendar itself and does not look at the override.
 */
#include "platform/RegionalSettings.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <mutex>

namespace TSLY::Platform {
namespace {
std::optional<NumberSettings>& Override() {
    static std::optional<NumberSettings> settings;
    return settings;
}
} // namespace

std::optional<NumberSettings> NumberSettingsOfLocale(const std::string& name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), nullptr);
    if (loc == nullptr)
        return std::nullopt;
    // localeconv describes the current locale, so loc is made current for this thread. Its strings
    // are copied before loc is freed.
    locale_t previous = uselocale(loc);
    const lconv* lc = localeconv();
    NumberSettings s;
    if (lc->decimal_point && *lc->decimal_point)
        s.decimalPoint = lc->decimal_point;
    s.groupSeparator = lc->thousands_sep ? lc->thousands_sep : "";
    s.grouping.clear();
    // The bytes are sizes, not digits: "\3\3" gives {3, 3}, and an empty string leaves no groups.
    for (const char* g = lc->grouping; g && *g && *g != CHAR_MAX; ++g)
        s.grouping.push_back(*g);
    uselocale(previous);
    freelocale(loc);
    return s;
}

NumberSettings GetNumberSettings() {
    if (Override())
        return *Override();
    // An empty name takes the user's environment (LC_ALL, LC_NUMERIC, LANG). Opening a locale
    // costs far more than formatting a price, so the answer is kept while those stay the same.
    std::string environment;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        environment += value ? value : "";
        // The line end keeps the three values apart, so "a" followed by nothing differs from
        // nothing followed by "a".
        environment += '\n';
    }
    static std::mutex guard;
    static std::string cachedEnvironment;
    static std::optional<NumberSettings> cached;
    const std::lock_guard lock(guard);
    if (!cached || environment != cachedEnvironment) {
        cached = NumberSettingsOfLocale("").value_or(NumberSettings{});
        cachedEnvironment = std::move(environment);
    }
    return *cached;
}

void SetNumberSettings(std::optional<NumberSettings> settings) {
    Override() = std::move(settings);
}

std::string FormatShortDate(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return {};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February 29 passes for 2024 and 2000 but not for 1900, which divides by 100 and not by 400.
    if (day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        return {};
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // The weekday, for locales whose short date names it.
    std::tm probe = tm;
    // Noon, with daylight saving left to mktime, keeps a clock change from moving the probe to a
    // neighbouring day.
    probe.tm_hour = 12;
    probe.tm_isdst = -1;
    if (std::mktime(&probe) != static_cast<std::time_t>(-1))
        tm.tm_wday = probe.tm_wday;
    // An empty name takes the user's environment (LC_ALL, LC_TIME, LANG).
    locale_t loc = newlocale(LC_TIME_MASK, "", nullptr);
    if (loc == nullptr)
        loc = newlocale(LC_TIME_MASK, "C", nullptr);
    char text[128] = {};
    const size_t n = loc != nullptr ? strftime_l(text, sizeof text, "%x", &tm, loc)
                                    : std::strftime(text, sizeof text, "%x", &tm);
    if (loc != nullptr)
        freelocale(loc);
    return std::string(text, n);
}

} // namespace TSLY::Platform
