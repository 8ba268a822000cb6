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
