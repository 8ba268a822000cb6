// The small dialogs' limits and the country dialog's choice, as data.
#include "presentation/SmallDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::Dialogs;

TEST(SmallDialogs, QuantityTakesTwoDigitsFromZeroTo99) {
    const struct {
        const char* text;
        std::optional<int> quantity;
    } cases[] = {{"", std::nullopt},
                 {"0", 0},
                 {"7", 7},
                 {"99", 99},
                 {"100", std::nullopt},
                 {"-1", std::nullopt},
                 {"1a", std::nullopt},
                 {" 5", std::nullopt},
                 {"05", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseQuantity(c.text), c.quantity) << '"' << c.text << '"';
}

TEST(SmallDialogs, NamesAndCustomerFieldsStopAtTheirLimits) {
    EXPECT_EQ(Limit(std::string(101, 'g'), GROUP_NAME_LENGTH).size(), 100u);
    EXPECT_EQ(Limit(std::string(5000, 'w'), WORKSPACE_NAME_LENGTH).size(), 100u);
    EXPECT_EQ(Limit("abcdefghijklmnopqrstuvwxyz", CUSTOM_NAME_LENGTH), "abcdefghijklmnopqrst");
    // Characters, not bytes: an accented letter is never cut in half.
    EXPECT_EQ(Limit("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    const struct { int field, length; } customer[] = {{0, 34}, {1, 27}, {2, 35}, {6, 35}};
    for (const auto& c : customer)
        EXPECT_EQ(Limit(std::string(60, 'x'), CUSTOMER_FIELD_LENGTHS[c.field]).size(),
                  static_cast<std::size_t>(c.length))
            << c.field;
    EXPECT_EQ(Limit("line\nbreaks\nkept", CUSTOMER_FIELD_LENGTHS[7]), "line\nbreaks\nkept");
}

// What a dialog keeps is what the solution file will carry: control characters dropped, a word
// processor's line or page break a line break, and on one line in a one-line field.
TEST(SmallDialogs, TypedTextsAreKeptAsTheFileCarriesThem) {
    const std::string esc = "\x1b";
    const struct {
        std::string typed, line, text;
    } cases[] = {
        {"Harbour" + esc + " Hall", "Harbour Hall", "Harbour Hall"},
        {std::string("a\x01") + "b\vc\fd", "ab c d", "ab\nc\nd"},
        {"one\r\ntwo\rthree\nfour", "one two three four", "one\r\ntwo\rthree\nfour"},
        {"tab\tkept", "tab\tkept", "tab\tkept"},
        {std::string("nul\0cut", 7), "nulcut", "nulcut"},
        {"Zo\xC3\xAB \xE2\x82\xAC", "Zo\xC3\xAB \xE2\x82\xAC", "Zo\xC3\xAB \xE2\x82\xAC"},
        {"bad \xFF byte", "bad  byte", "bad  byte"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypedLine(c.typed, 0), c.line) << testing::PrintToString(c.typed);
        EXPECT_EQ(TypedText(c.typed, 0), c.text) << testing::PrintToString(c.typed);
    }
    // The limit counts what is kept: dropped characters take no room.
    EXPECT_EQ(TypedLine(esc + esc + "abcdef", 4), "abcd");
    EXPECT_EQ(TypedLine(std::string(5000, 'w'), WORKSPACE_NAME_LENGTH).size(), 100u);
}

TEST(SmallDialogs, CountryByCodeOrNameAndOkOnlyWithASelection) {
    const std::vector<CountryRecord> countries{{"United States", "US"}, {"Canada", "CA"}};
    EXPECT_EQ(CountryRow(countries, "CA"), 1);
    EXPECT_EQ(CountryRow(countries, "Canada"), 1);
    EXPECT_EQ(CountryRow(countries, "MX"), -1);
    EXPECT_EQ(ChosenCountry(countries, 1), "CA");
    EXPECT_EQ(ChosenCountry(countries, -1), std::nullopt);
    EXPECT_EQ(ChosenCountry({}, 0), std::nullopt);
}

TEST(SmallDialogs, TheCurrentGeographyIsFoundWithoutRegardToCase) {
    const std::vector<std::string> geographies{"EMEA", "AM", "am", "AP"};
    const struct {
        const char* current;
        int row;
    } cases[] = {{"AM", 1}, {"am", 1}, {"Emea", 0}, {"ap", 3}, {"LA", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(RowIgnoringCase(geographies, c.current), c.row) << c.current;
}

} // namespace
