/*
 * Checks how list texts are compared, how network connections are named and how the overview's
 * rows are sorted. The comparison cases run one table in both argument orders and both sort
 * directions, so a wrong sign cannot hide. The sort tests store a row's original number in column
 * 0 and its location in column 1; reading column 0 after SortOverview then shows the new order and
 * whether equal locations kept their places. A small list has its answer written out, and a large
 * generated one is held against std::stable_sort.
 */
#include "presentation/ListSort.h"
#include "presentation/ConnectionOverview.h"
#include "presentation/ConnectionTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace TSLY::Presentation {
namespace {

struct CompareCase {
    SortType type;
    const char* first;
    const char* second;
    int expected; // sign of the ascending answer
};

// Reduces an answer to -1, 0 or 1, because the tests rely on the sign and not on the size: for -7
// it is 0 - 1 = -1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Equal values answer 0 both ways: a comparator that says "greater" both ways breaks sorting.
TEST(ListSortTest, ThreeWayCompareInBothDirections) {
    // Date texts depend on the process-wide locale; the C locale reads them as month/day/two-digit
    // year.
    std::setlocale(LC_TIME, "C");
    // Several pairs would come out differently as plain text: "3" stands after "12", "2.50"
    // differs from "2.5", and "01/02/27" stands before "12/31/26".
    const CompareCase cases[] = {
        {SortType::Text, "rack", "RACK", 0},
        {SortType::Text, "alpha", "Beta", -1},
        {SortType::Text, "Server 10", "server 1", 1},
        {SortType::Integer, "12", "12", 0},
        {SortType::Integer, "3", "12", -1},
        {SortType::Integer, "-4", "-5", 1},
        {SortType::Decimal, "2.50", "2.5", 0},
        {SortType::Decimal, "0.75", "1.5", -1},
        {SortType::Decimal, "10", "9.99", 1},
        {SortType::Date, "03/05/26", "03/05/26", 0},
        {SortType::Date, "03/05/26 10:00:00", "03/05/26 10:00:00", 0},
        {SortType::Date, "03/04/26", "03/05/26", -1},
        {SortType::Date, "2026-03-05 10:00:01", "2026-03-05 10:00:00", 1},
        {SortType::Date, "01/02/27", "12/31/26", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(Sign(CompareListTexts(c.first, c.second, SortParameter(c.type, true))), c.expected);
        EXPECT_EQ(Sign(CompareListTexts(c.second, c.first, SortParameter(c.type, true))), -c.expected);
        EXPECT_EQ(Sign(CompareListTexts(c.first, c.second, SortParameter(c.type, false))), -c.expected);
    }
}

// 02/30/26 has the right shape but names no real day, so it must fail like plain words. The third
// argument is the raw sort parameter, where 3 compares dates and 7 and 0 select no comparison.
TEST(ListSortTest, UnparsableDateOrUnknownTypeLeavesThePairUnordered) {
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(CompareListTexts("not a date", "03/05/26", 3), 0);
    EXPECT_EQ(CompareListTexts("02/30/26", "03/05/26", 3), 0);
    EXPECT_EQ(CompareListTexts("a", "b", 7), 0);
    EXPECT_EQ(CompareListTexts("a", "b", 0), 0);
}

TEST(ConnectionTextsTest, NetworkTypeNamesOneTable) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"NET_SERIAL_DB9"}, "Serial"},
        {{"NET_10_100_1G_RJ45"}, "Ethernet - 10/100/1000"}, // also holds "_1G"
        {{"NET_10__100_RJ45"}, "Ethernet - 10/100"},
        {{"NET_1G_SX"}, "Ethernet - 1G"},
        {{"NET_MYRINET"}, "Myrinet - 2G"},
        {{"NET_10G_SR"}, "Ethernet - 10G"},
        {{"NET_INFINIBAND_4X"}, "InfiniBand - 10G"},
        {{"NET_STACKWISE"}, "StackWise"},
        {{"NETWORK", "NET_10G_LR"}, "Ethernet - 10G"}, // the first text that names a type wins
        {{"NET_1G", "NET_SERIAL"}, "Ethernet - 1G"},
        {{"NETWORK"}, "Network"},
        {{}, "Network"},
    };
    for (const auto& [texts, expected] : cases)
        EXPECT_EQ(NetworkConnectionType(texts), expected) << (texts.empty() ? "" : texts.front());
    // The single-text lookup answers an empty text when nothing matches; the fallback "Network"
    // comes from NetworkConnectionType.
    EXPECT_EQ(NetworkTypeName("NETWORK"), "");
}

} // namespace
// The overview orders a column case-blind, as the lists compare texts, and keeps rows with
// equal texts in the order they came, both ways; every row keeps its own texts.
TEST(OverviewSort, OrdersAColumnCaseBlindAndStablyBothWays) {
    const char* const locations[] = {"rack 2", "Rack 10", "RACK 2", "bay", "Rack 1", "rack 2", "", "Zed"};
    Overview::OverviewRows rows;
    for (const char* location : locations) {
        Overview::OverviewRow row;
        row.texts[1] = rows.Add(location);
        // The size is taken before the row is pushed, so it equals the row's index in locations.
        row.texts[0] = rows.Add(std::to_string(rows.rows.size()));
        rows.rows.push_back(row);
    }
    // Also checks that a row's two texts stayed together. Eight rows give one-digit numbers, so
    // the joined string reads unambiguously.
    const auto order = [&](const Overview::OverviewRows& sorted) {
        std::string out;
        for (const auto& row : sorted.rows) {
            EXPECT_EQ(sorted.Text(row, 1), locations[std::stoul(sorted.Text(row, 0))]);
            out += sorted.Text(row, 0);
        }
        return out;
    };
    auto up = rows;
    Overview::SortOverview(up, 1, true);
    EXPECT_EQ(order(up), "63410257");
    auto down = rows;
    Overview::SortOverview(down, 1, false);
    EXPECT_EQ(order(down), "70251436");
    auto untouched = rows;
    Overview::SortOverview(untouched, Overview::OVERVIEW_COLUMNS, true);
    EXPECT_EQ(order(untouched), "01234567");
}

// Many places of a few racks: long shared beginnings, texts that begin other texts, case
// variants, empty texts and bytes above 127. Both ways, the order is a stable case-blind sort's.
TEST(OverviewSort, LargeListsOrderAsAStableCaseBlindSort) {
    // A fixed seed gives the same 3000 rows on each run, so a failing row number can be
    // reproduced.
    std::mt19937 random(7);
    const std::vector<std::string> parts{"Suite 1\\Rack ", "suite 1\\rack ", "Suite 10\\Rack ", "",
                                         "\xC9tage 2 "};
    Overview::OverviewRows rows;
    for (int i = 0; i < 3000; ++i) {
        std::string location = parts[random() % parts.size()];
        if (random() % 7 != 0)
            location += std::to_string(random() % 40) + "\\U" + std::to_string(random() % 42);
        if (random() % 5 == 0)
            location += "\\Side L";
        Overview::OverviewRow row;
        row.texts[1] = rows.Add(location);
        row.texts[0] = rows.Add(std::to_string(i));
        rows.rows.push_back(row);
    }
    const auto folded = [&](const Overview::OverviewRow& row) {
        std::string text = rows.Text(row, 1);
        // tolower needs a value in the unsigned char range; a byte such as 0xC9 is negative where
        // char is signed.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const bool ascending : {true, false}) {
        auto expected = rows.rows;
        // Descending swaps the operands instead of reversing the ascending result, which would
        // also reverse rows with equal texts.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return ascending ? folded(a) < folded(b) : folded(b) < folded(a);
        });
        auto sorted = rows;
        Overview::SortOverview(sorted, 1, ascending);
        ASSERT_EQ(sorted.rows.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(sorted.rows[i].texts, expected[i].texts)
                << "row " << i << (ascending ? " up" : " down");
    }
}

} // namespace TSLY::Presentation
