#include "platform/RegionalSettings.h"

#include <climits>
#include <clocale>
#include <locale.h>

namespace TSLY::Platform {
namespace {
std::optional<NumberSettings>& Override() {
    static std::optional<NumberSettings> settings;
    return settings;
}
} // namespace

std::optional<NumberSettings> NumberSettingsOfLocale(const std::string& name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return std::nullopt;
    locale_t previous = uselocale(loc);
    const lconv* lc = localeconv();
    NumberSettings s;
    if (lc->decimal_point && *lc->decimal_point)
        s.decimalPoint = lc->decimal_point;
    s.groupSeparator = lc->thousands_sep ? lc->thousands_sep : "";
    s.grouping.clear();
    for (const char* g = lc->grouping; g && *g && *g != CHAR_MAX; ++g)
        s.grouping.push_back(*g);
    uselocale(previous);
    freelocale(loc);
    return s;
}

NumberSettings GetNumberSettings() {
    if (Override())
        return *Override();
    // An empty name takes the user's environment (LC_ALL, LC_NUMERIC, LANG).
    return NumberSettingsOfLocale("").value_or(NumberSettings{});
}

void SetNumberSettings(std::optional<NumberSettings> settings) { Override() = std::move(settings); }

} // namespace TSLY::Platform
