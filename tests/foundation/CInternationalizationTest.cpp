/*
 * Checks that doubles are written as text with two decimals and read back again, under separators
 * that each test installs itself. Regional puts the settings in place for a block and clears them
 * at its end, and Format goes through the shared converter, so a Regional has to be alive for the
 * expected separators to hold. Tables of cases cover writing and reading text with currency names,
 * signs and odd separators, and a round trip joins the two directions.
 */
#include "foundation/CInternationalization.h"
#include "platform/RegionalSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using TSLY::Platform::NumberSettings;
using TSLY::Services::Internationalization::CInternationalization;

namespace {

// Installs explicit regional settings, as the machine may not have the locales.
class Regional {
public:
    explicit Regional(NumberSettings s) { TSLY::Platform::SetNumberSettings(std::move(s)); }
    // Clears the settings instead of putting earlier ones back, so an outer Regional has no effect
    // once an inner one has ended.
    ~Regional() { TSLY::Platform::SetNumberSettings(std::nullopt); }
};

NumberSettings UnitedStates() {
    return NumberSettings{".", ",", {3}, "-"};
}
NumberSettings Germany() {
    return NumberSettings{",", ".", {3}, "-"};
}

std::string Format(double value) {
    std::string text;
    CInternationalization::GetInstance()->FormatNumber(value, text);
    return text;
}

struct FormatCase {
    double value;
    std::string us;
    std::string de;
};

TEST(NumberFormat, FormatsUnderTwoRegionalSettings) {
    const std::vector<FormatCase> cases = {
        {1000000.891, "1,000,000.89", "1.000.000,89"},
        {0, "0.00", "0,00"},
        {0.5, "0.50", "0,50"},
        {-1234.5, "-1,234.50", "-1.234,50"},
        {999.995, "1,000.00", "1.000,00"},
        {2.675, "2.68", "2,68"}, // half away from zero on the decimal digits
        {-0.001, "0.00", "0,00"},
        {123456789012.34, "123,456,789,012.34", "123.456.789.012,34"},
    };
    for (const auto& c : cases) {
        {
            Regional r(UnitedStates());
            EXPECT_EQ(Format(c.value), c.us) << c.value;
        }
        {
            Regional r(Germany());
            EXPECT_EQ(Format(c.value), c.de) << c.value;
        }
    }
    // The last group size repeats: with {3, 2} the digits 123456789 split from the right into 789,
    // 56, 34 and 12. The plain settings further down replace these while both objects are alive.
    Regional india(NumberSettings{".", ",", {3, 2}, "-"});
    EXPECT_EQ(Format(123456789.5), "12,34,56,789.50");
    Regional plain(NumberSettings{".", "", {}, "-"});
    EXPECT_EQ(Format(1234567), "1234567.00");
}

TEST(NumberFormat, ParsesBackWhatItFormats) {
    for (const auto& settings : {UnitedStates(), Germany()}) {
        Regional r(settings);
        for (double v : {1000000.891, 0.0, 0.5, -1234.567, 42.0, 987654321.125}) {
            double back = -1;
            ASSERT_TRUE(CInternationalization::GetInstance()->ParseNumber(Format(v), back, "", ""))
                << Format(v);
            // Formatting keeps two decimals, so the number read back is the rounded one: -1234.567
            // returns as -1234.57 and 987654321.125 as 987654321.13.
            EXPECT_DOUBLE_EQ(back, std::round(v * 100) / 100) << Format(v);
        }
    }
}

struct ParseCase {
    std::string text;
    std::string prefix;
    std::string suffix;
    bool ok;
    double value;
};

TEST(NumberFormat, ParsesWithCurrencyTextSignsAndSeparators) {
    Regional r(Germany());
    const std::vector<ParseCase> cases = {
        {"EUR 1.234,50 netto", "EUR", "netto", true, 1234.5},
        {"  1.234,50  ", "$", "USD", true, 1234.5}, // texts that do not occur are ignored
        {"1.2.3.4,5", "", "", true, 1234.5},        // group separators anywhere in the integer
        {"1234,5-", "", "", true, -1234.5},
        {"-1234", "", "", true, -1234},
        {"+7", "", "", true, 7},
        {",5", "", "", true, 0.5},
        {"", "", "", false, 0},
        {"abc", "", "", false, 0},
        {"1,2,3", "", "", false, 0}, // a second decimal separator
        {"1.234,5.0", "", "", false, 0},
        {"1e5", "", "", false, 0},
        {"--1", "", "", false, 0},
        {"1" + std::string(400, '0'), "", "", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so the refused texts prove that a failed parse
        // writes 0.
        double value = 99;
        EXPECT_EQ(CInternationalization::GetInstance()->ParseNumber(c.text, value, c.prefix, c.suffix), c.ok)
            << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

} // namespace
