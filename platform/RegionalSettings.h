#pragma once
// The user's regional number settings (decimal separator, group separator and sizes) and
// short date.
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Platform {

struct NumberSettings {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
    std::vector<int> grouping{3}; // sizes from the decimal point outward; the last repeats
    std::string negativeSign = "-";
};

// The settings of the user's LC_NUMERIC, unless a test or the program set others.
NumberSettings GetNumberSettings();
void SetNumberSettings(std::optional<NumberSettings> settings);

// The settings of a named locale ("de_DE.UTF-8"), or none when it is not installed.
std::optional<NumberSettings> NumberSettingsOfLocale(const std::string& name);

// The day written as the user's LC_TIME writes a short date ("%x"); empty for a day that
// does not exist (month 1 to 12, day within the month, year 1 or later).
std::string FormatShortDate(int year, int month, int day);

} // namespace TSLY::Platform
