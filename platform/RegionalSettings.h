#pragma once
// The user's regional number settings (decimal separator, group separator and sizes).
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

} // namespace TSLY::Platform
