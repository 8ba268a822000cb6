// Numbers that files, settings and rules carry keep a point under any user locale.
#include "foundation/NumberText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

TEST(NumberText, FixedNumbersAsPrintfInTheCLocale) {
    // The width is a minimum that pads on the left: 7.0 at width 4 gains one space, while
    // 1000000.00 overruns its 4 uncut. Exact binary ties go to the even digit, so 12.25 gives 12.2
    // and 0.5 gives 0. A negative value rounded to zero keeps its sign.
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

// The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67;
// working on the decimal digits gives 2.68. Negative amounts mirror this, -2.675 becoming -2.68.
TEST(NumberText, PricesRoundToTheCentHalfAwayFromZeroOnTheirDecimalDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3650.25 * 0.9, "3285.23"}, {2.675, "2.68"},     {0.005, "0.01"},        {0.004, "0.00"},
                 {999.995, "1000.00"},       {0, "0.00"},         {-0.5, "-0.50"},        {-2.675, "-2.68"},
                 {12345.67, "12345.67"},     {1234.5, "1234.50"}, {2500000, "2500000.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TSLY::FormatPriceAmount(c.value), c.text) << c.value;
        // Rounding first and then printing two decimals must agree with the direct formatting, so
        // a stored price and its text do not differ by a cent.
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

// One rule for a price text wherever it enters: a finite decimal amount the price columns can show,
// or one of the catalogue's marks.
TEST(NumberText, APriceTextIsADecimalAmountUpToTheBoundOrAMark) {
    // Surrounding spaces are dropped, and the whole numbers -1, -2 and -3 are the negative marks
    // taken here.
    const struct {
        const char* text;
        double value;
    } taken[] = {
        {"12.500000", 12.5}, {"  12  ", 12}, {"0", 0},          {"-0", 0},  {"+7", 7},
        {".5", 0.5},         {"-1", -1},     {"-2.000000", -2}, {"-3", -3}, {"999999999.99", 999999999.99}};
    for (const auto& c : taken) {
        const auto value = TSLY::ReadPriceText(c.text);
        // Stops the test on a refusal, since the next line reads the optional.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    // Plain digits without an exponent can also exceed the range of a double, which ends near
    // 1.8e308.
    const std::string nines309(309, '9'), nines400(400, '9');
    // Form counts as well as size: 1e3 would be a fitting 1000 but is refused for its exponent.
    // 999999999.995 is refused too, not rounded to fit.
    for (const std::string& refused :
         {std::string("1e309"), std::string("inf"), std::string("-inf"), std::string("NaN"),
          std::string("-1.5"), std::string("-4"), std::string("abc"), std::string("0x1p3"),
          std::string("1e3"), std::string("12abc"), std::string("1,000"), std::string(""), std::string("."),
          std::string("1.2.3"), std::string("- 1"), std::string("1000000000"), std::string("999999999.995"),
          nines309, nines400})
        EXPECT_FALSE(TSLY::ReadPriceText(refused).has_value()) << refused;
    // The bound itself is included.
    EXPECT_TRUE(TSLY::IsPriceValue(TSLY::MAX_PRICE));
    // NaN compares false with everything, so a check that only looks for values outside the range
    // would let it through.
    for (double value : {-0.5, -4.0, 1e308, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(TSLY::IsPriceValue(value)) << value;
}

} // namespace
