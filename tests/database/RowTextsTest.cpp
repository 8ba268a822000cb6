// The plain texts a row holds: replaced by shorter and longer texts, cleared, inherited, and
// copied from another row, each read back whole whatever the order they came in.
#include "database/RowTexts.h"
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace TSLY::Services::Database;

TEST(RowTexts, ReplacedClearedAndInheritedTextsReadBackWhole) {
    CTDdl ddl;
    CTXmlBase parent;
    parent.SetDdl(&ddl);
    CTXmlBase row;
    row.SetDdl(&ddl);
    row.SetParent(&parent);

    // Positions are handed out in this order; the row stores them out of it.
    ASSERT_TRUE(row.SetValue("c", "third"));
    ASSERT_TRUE(row.SetValue("a", "first"));
    ASSERT_TRUE(parent.SetValue("b", "from the parent"));
    ASSERT_TRUE(row.SetValue("d", ""));
    EXPECT_EQ(row.GetValue("a"), "first");
    EXPECT_EQ(row.GetValue("b"), "from the parent");
    EXPECT_EQ(row.GetValue("c"), "third");
    EXPECT_TRUE(row.HasField("d"));
    EXPECT_EQ(row.GetValue("d"), "");

    row.SetValue("a", "1st");
    row.SetValue("c", "a text longer than any before it, past the short-string size");
    row.SetValue("d", "x");
    EXPECT_EQ(row.GetValue("a"), "1st");
    EXPECT_EQ(row.GetValue("c"), "a text longer than any before it, past the short-string size");
    EXPECT_EQ(row.GetValue("d"), "x");
    // A row's own text given back to it.
    row.SetValue("a", row.GetValue("c"));
    EXPECT_EQ(row.GetValue("a"), row.GetValue("c"));

    row.ClearValue("a");
    EXPECT_FALSE(row.StoresText("a"));
    EXPECT_EQ(row.GetValue("c"), "a text longer than any before it, past the short-string size");
    row.SetValue("b", "own");
    EXPECT_EQ(row.GetValue("b"), "own");
    row.ClearValue("b");
    EXPECT_EQ(row.GetValue("b"), "from the parent");

    CTXmlBase copy;
    copy.SetDdl(&ddl);
    copy.SetValue("e", "before");
    copy.SetValue("c", std::string(*row.OwnText("c")));
    EXPECT_EQ(copy.GetValue("c"), row.GetValue("c"));
    EXPECT_EQ(copy.GetValue("e"), "before");
    EXPECT_FALSE(copy.OwnText("a").has_value());
}

// Compacting gives back the room of replaced and cleared texts; the texts read back the same
// and the row takes new and longer texts afterwards.
TEST(RowTexts, CompactedTextsReadBackAndGrowAgain) {
    CTDdl ddl;
    CTXmlBase row;
    row.SetDdl(&ddl);
    row.ReserveValues(8, 200);
    row.SetValue("a", "a first text that will be replaced");
    row.SetValue("b", "kept");
    row.SetValue("c", "cleared");
    row.SetValue("a", "short");
    row.ClearValue("c");
    const std::size_t before = row.GetValueBytes();
    row.CompactValues();
    EXPECT_EQ(row.GetValueCount(), 2u);
    EXPECT_LT(row.GetValueBytes(), before);
    EXPECT_EQ(row.GetValueBytes(), std::string("short").size() + std::string("kept").size());
    EXPECT_EQ(row.GetValue("a"), "short");
    EXPECT_EQ(row.GetValue("b"), "kept");
    EXPECT_FALSE(row.StoresText("c"));

    // Past the exact room: the row grows, also from a view of its own text.
    row.SetValue("c", "back again, longer than the room left");
    row.SetValue("d", row.GetValue("c"));
    row.SetValue("b", std::string(*row.OwnText("d")));
    EXPECT_EQ(row.GetValue("a"), "short");
    EXPECT_EQ(row.GetValue("b"), "back again, longer than the room left");
    EXPECT_EQ(row.GetValue("d"), "back again, longer than the room left");

    CTXmlBase empty;
    empty.SetDdl(&ddl);
    empty.CompactValues();
    EXPECT_EQ(empty.GetValueCount(), 0u);
    EXPECT_FALSE(empty.StoresText("a"));
}

// Rows read one after another pass the same room on: each keeps an exact copy of its own
// texts, and a row that needs more room than the spare has takes new room instead.
TEST(RowTexts, RoomPassedFromRowToRowLeavesEachRowItsOwnTexts) {
    CTDdl ddl;
    RowTexts spare;
    CTXmlBase first, second, third;
    for (CTXmlBase* row : {&first, &second, &third})
        row->SetDdl(&ddl);

    first.ReserveValues(4, 64, spare);
    first.SetValue("a", "first a");
    first.SetValue("b", "first b");
    first.SetValue("a", "first a, replaced by a longer text");
    first.CompactValues(spare);

    second.ReserveValues(4, 64, spare);
    second.SetValue("b", "second b");
    second.SetValue("a", "second a");
    second.CompactValues(spare);

    third.ReserveValues(16, 4096, spare);
    third.SetValue("c", std::string(300, 'c'));
    third.CompactValues(spare);

    EXPECT_EQ(first.GetValue("a"), "first a, replaced by a longer text");
    EXPECT_EQ(first.GetValue("b"), "first b");
    EXPECT_EQ(first.GetValueCount(), 2u);
    EXPECT_EQ(first.GetValueBytes(), std::string("first a, replaced by a longer text").size() + 7);
    EXPECT_EQ(second.GetValue("a"), "second a");
    EXPECT_EQ(second.GetValue("b"), "second b");
    EXPECT_FALSE(second.StoresText("c"));
    EXPECT_EQ(third.GetValue("c"), std::string(300, 'c'));
    EXPECT_EQ(spare.Count(), 0u);

    // A compacted row still grows as any row does.
    second.SetValue("c", "later");
    EXPECT_EQ(second.GetValue("c"), "later");
    EXPECT_EQ(second.GetValue("a"), "second a");
}

// Texts, positions and rooms past sixteen bits: the row's texts move to wide numbers and read
// back the same, before and after compacting, and a long text replaced by a short one compacts
// back to the narrow numbers.
TEST(RowTexts, TextsAndPositionsPastSixteenBitsReadBackWhole) {
    const std::string big(70000, 'b');
    const std::string mid(40000, 'm');
    RowTexts texts;
    texts.Store(3, "three");
    texts.Store(1, "one");
    texts.Store(2, mid);
    texts.Store(4, mid); // the room passes 65,535 bytes
    texts.Store(70000, "far");
    texts.Store(5, big);
    auto check = [&] {
        EXPECT_EQ(texts.Find(1).value_or("none"), "one");
        EXPECT_EQ(texts.Find(2).value_or("none"), mid);
        EXPECT_EQ(texts.Find(3).value_or("none"), "three");
        EXPECT_EQ(texts.Find(4).value_or("none"), mid);
        EXPECT_EQ(texts.Find(5).value_or("none"), big);
        EXPECT_EQ(texts.Find(70000).value_or("none"), "far");
        EXPECT_FALSE(texts.Find(70000 - 65536).has_value()); // no wrap-around of the position
        EXPECT_FALSE(texts.Find(0).has_value());
    };
    check();
    texts.Compact();
    check();
    EXPECT_EQ(texts.Count(), 6u);
    EXPECT_EQ(texts.Bytes(), 3 + 5 + 3 + 2 * mid.size() + big.size());

    // Short again: the same texts in a narrow block, read back alike.
    texts.Erase(70000);
    texts.Store(5, "five");
    texts.Store(2, "two");
    texts.Store(4, "four");
    RowTexts spare;
    texts.Compact(spare);
    EXPECT_EQ(texts.Bytes(), std::string("onetwothreefourfive").size());
    EXPECT_EQ(texts.Find(2).value_or("none"), "two");
    EXPECT_EQ(texts.Find(5).value_or("none"), "five");
    EXPECT_FALSE(texts.Find(70000).has_value());
    EXPECT_EQ(spare.Count(), 0u);

    // A view of its own text stored again under a far position.
    texts.Store(65536, *texts.Find(3));
    EXPECT_EQ(texts.Find(65536).value_or("none"), "three");
    EXPECT_EQ(texts.Find(3).value_or("none"), "three");
    EXPECT_EQ(texts.Find(0).value_or("none"), "none");
}

// Texts stored in the order of their positions into room made beforehand, as a row is read:
// each lands after the others, a view of an earlier one included, until the room or the
// narrow numbers run out and the texts move on.
TEST(RowTexts, TextsAppendedInOrderIntoReservedRoomReadBackWhole) {
    RowTexts texts;
    texts.Reserve(4, 32);
    texts.Store(1, "one");
    texts.Store(2, "two");
    texts.Store(3, *texts.Find(1));
    texts.Store(70000, "far");                // past sixteen bits, with room left: wide numbers now
    texts.Store(70001, std::string(40, 'x')); // past the room
    EXPECT_EQ(texts.Find(1).value_or("none"), "one");
    EXPECT_EQ(texts.Find(2).value_or("none"), "two");
    EXPECT_EQ(texts.Find(3).value_or("none"), "one");
    EXPECT_EQ(texts.Find(70000).value_or("none"), "far");
    EXPECT_EQ(texts.Find(70001).value_or("none"), std::string(40, 'x'));
    EXPECT_FALSE(texts.Find(70000 - 65536).has_value());
    EXPECT_EQ(texts.Count(), 5u);
    // A position before the last one goes to its place among the others.
    texts.Store(0, "zero");
    texts.Store(2, "2");
    EXPECT_EQ(texts.Find(0).value_or("none"), "zero");
    EXPECT_EQ(texts.Find(2).value_or("none"), "2");
    EXPECT_EQ(texts.Find(3).value_or("none"), "one");
    EXPECT_EQ(texts.Count(), 6u);
}

// Rows compacted into an arena keep their texts there, side by side, and a row that changes
// afterwards takes room of its own without disturbing the others; the arena's pieces stay
// close to what the rows use.
TEST(RowTexts, RowsCompactedIntoAnArenaReadBackAndChangeAlone) {
    RowTextArena arena;
    RowTexts spare;
    std::vector<RowTexts> rows(500);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Reserve(4, 64, spare);
        rows[i].Store(1, "row " + std::to_string(i));
        rows[i].Store(2, i % 7 == 0 ? std::string(3000, 'x') : std::string("short"));
        rows[i].Compact(spare, arena);
    }
    std::size_t used = 0;
    for (const RowTexts& row : rows)
        used += row.Bytes();
    EXPECT_LT(arena.Reserved(), 2 * used + 1024);

    rows[3].Store(2, "a longer text than the row's exact room"); // moves out of the arena
    rows[4].Store(1, "r4");                                      // shorter: stays in place
    rows[5].Erase(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string first = i == 4 ? "r4" : "row " + std::to_string(i);
        const std::string second = i == 3       ? "a longer text than the row's exact room"
                                   : i % 7 == 0 ? std::string(3000, 'x')
                                                : std::string("short");
        EXPECT_EQ(rows[i].Find(1).value_or("none"), i == 5 ? "none" : first) << i;
        EXPECT_EQ(rows[i].Find(2).value_or("none"), second) << i;
    }
    rows[6].Compact();
    EXPECT_EQ(rows[6].Find(1).value_or("none"), "row 6");
}

// Rows compacted into an arena at the edges of what a byte holds (a position, a text length,
// the number of texts) read back the same as rows past them, empty texts and gaps included;
// each then changes in all ways, its own texts given back to it, without touching the others.
TEST(RowTexts, ArenaRowsAtTheEdgesOfAByteReadBackAndChangeAlone) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::string>> texts;
    };
    std::vector<std::pair<std::uint32_t, std::string>> many;
    for (std::uint32_t p = 0; p < 256; ++p)
        many.emplace_back(p, std::to_string(p));
    std::vector<std::pair<std::uint32_t, std::string>> most(many.begin(), many.end() - 1);
    const std::vector<Case> cases = {
        {"gaps and an empty text", {{2, "two"}, {0, ""}, {7, "seven"}, {40, "forty"}}},
        {"last position a byte holds", {{1, "one"}, {255, "far"}}},
        {"a position past a byte", {{1, "one"}, {256, "farther"}}},
        {"longest text a byte counts", {{3, std::string(255, 'l')}, {4, "four"}}},
        {"a text past a byte", {{3, std::string(256, 'L')}, {4, "four"}}},
        {"most texts a byte counts", most},
        {"more texts than a byte counts", many},
    };
    RowTextArena arena;
    RowTexts spare;
    std::vector<RowTexts> rows(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rows[i].Reserve(8, 64, spare);
        for (const auto& [position, text] : cases[i].texts)
            rows[i].Store(position, text);
        rows[i].Compact(spare, arena);
    }
    auto check = [&](std::size_t i, const std::map<std::uint32_t, std::string>& expected) {
        std::size_t bytes = 0;
        for (std::uint32_t p = 0; p < 1300; ++p) {
            const auto found = rows[i].Find(p);
            const auto it = expected.find(p);
            ASSERT_EQ(found.has_value(), it != expected.end()) << cases[i].what << " at " << p;
            if (found) {
                EXPECT_EQ(*found, it->second) << cases[i].what << " at " << p;
                bytes += found->size();
            }
        }
        EXPECT_EQ(rows[i].Count(), expected.size()) << cases[i].what;
        EXPECT_EQ(rows[i].Bytes(), bytes) << cases[i].what;
    };
    std::vector<std::map<std::uint32_t, std::string>> expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        expected.emplace_back(cases[i].texts.begin(), cases[i].texts.end());
        check(i, expected[i]);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::uint32_t first = expected[i].begin()->first;
        const std::uint32_t last = expected[i].rbegin()->first;
        rows[i].Store(first + 1000, *rows[i].Find(last)); // a view of its own text, far away
        expected[i][first + 1000] = expected[i][last];
        rows[i].Store(last, "x"); // shorter, or as long
        expected[i][last] = "x";
        rows[i].Erase(first);
        expected[i].erase(first);
        rows[i].Reserve(64, 4096);
        for (std::size_t k = 0; k < cases.size(); ++k)
            check(k, expected[k]);
    }
}
