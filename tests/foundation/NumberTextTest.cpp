// Numbers that files, settings and rules carry keep a point under any user locale.
#include "foundation/NumberText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(NumberText, FixedNumbersAsPrintfInTheCLocale) {
    const struct {
        double value;
        int decimals, width;
        const char* text;
    } cases[] = {{600.0, 1, 5, "600.0"},      {7.0, 1, 4, " 7.0"},     {0.0, 1, 5, "  0.0"},
                 {1234.5, 4, 0, "1234.5000"}, {-3.0, 4, 0, "-3.0000"}, {12.25, 1, 0, "12.2"},
                 {1e6, 2, 4, "1000000.00"},   {0.5, 0, 0, "0"},        {43.0, 4, 4, "43.0000"},
                 {-0.04, 1, 5, " -0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TSLY::FormatFixed(c.value, c.decimals, c.width), c.text) << c.value;
}

TEST(NumberText, PricesRoundToTheCentHalfAwayFromZeroOnTheirDecimalDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3650.25 * 0.9, "3285.23"}, {2.675, "2.68"},     {0.005, "0.01"},        {0.004, "0.00"},
                 {999.995, "1000.00"},       {0, "0.00"},         {-0.5, "-0.50"},        {-2.675, "-2.68"},
                 {12345.67, "12345.67"},     {1234.5, "1234.50"}, {2500000, "2500000.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TSLY::FormatPriceAmount(c.value), c.text) << c.value;
        EXPECT_EQ(TSLY::FormatFixed(TSLY::RoundPrice(c.value), 2), c.text) << c.value;
    }
}

TEST(NumberText, DecimalCommaOfTheUserLocaleIsNotUsed) {
    TSLY::Test::DecimalCommaLocale comma;
    SKIP_WITHOUT_DECIMAL_COMMA(comma);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 600.0);
    ASSERT_STREQ(printed, "600,0") << comma.Name(); // printf follows the locale, so the check means something
    EXPECT_EQ(TSLY::FormatFixed(600.0, 1, 5), "600.0");
    EXPECT_EQ(TSLY::FormatFixed(1234.5, 4), "1234.5000");
}

} // namespace
