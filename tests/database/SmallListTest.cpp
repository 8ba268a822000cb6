#include "database/SmallList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using TSLY::Services::Database::SmallList;
using List = SmallList<int, 2>;

std::vector<int> Values(const List& list) {
    return {list.begin(), list.end()};
}

// Every change keeps the order a std::vector would, in place and once the list has gone to
// the heap (two values fit in place here).
TEST(SmallList, KeepsTheOrderOfAVectorInPlaceAndOnTheHeap) {
    List list;
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        list.push_back(i);
        expected.push_back(i);
        ASSERT_EQ(Values(list), expected);
    }
    list.push_front(-1);
    expected.insert(expected.begin(), -1);
    EXPECT_EQ(Values(list), expected);
    // Values taken from the list itself, as an extension step's candidates are.
    list.insert(list.end(), list.begin(), list.begin() + 3);
    expected.insert(expected.end(), expected.begin(), expected.begin() + 3);
    EXPECT_EQ(Values(list), expected);
    list.erase(list.begin() + 1, list.begin() + 4);
    expected.erase(expected.begin() + 1, expected.begin() + 4);
    EXPECT_EQ(Values(list), expected);
    list.erase(list.begin());
    expected.erase(expected.begin());
    EXPECT_EQ(Values(list), expected);

    List small{7};
    small.push_front(6);
    small.insert(small.begin() + 1, small.back());
    EXPECT_EQ(Values(small), (std::vector<int>{6, 7, 7}));
}

// The heap block's address takes the place of the values: a list costs its room and counts.
static_assert(sizeof(SmallList<void*, 2>) == 2 * sizeof(void*) + 2 * sizeof(std::uint32_t));

TEST(SmallList, CopiesAreIndependentAndMovesLeaveTheSourceEmpty) {
    for (const std::vector<int>& values : {std::vector<int>{1}, std::vector<int>{1, 2, 3, 4}}) {
        List source(values.begin(), values.end());
        List copy(source);
        copy.front() = 9;
        EXPECT_EQ(Values(source), values);
        EXPECT_NE(copy, source);
        copy = source;
        EXPECT_EQ(copy, source);

        List moved(std::move(copy));
        EXPECT_EQ(Values(moved), values);
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from list is empty
        copy.push_back(5);
        EXPECT_EQ(Values(copy), std::vector<int>{5});
        copy.insert(copy.end(), values.begin(), values.end()); // to the heap again, when long enough
        std::vector<int> grown{5};
        grown.insert(grown.end(), values.begin(), values.end());
        EXPECT_EQ(Values(copy), grown);
        copy = copy; // NOLINT(misc-redundant-expression): a list assigned itself keeps its values
        EXPECT_EQ(Values(copy), grown);

        List assigned{8, 8, 8};
        assigned = std::move(moved);
        EXPECT_EQ(Values(assigned), values);
        assigned.clear();
        EXPECT_TRUE(assigned.empty());
        assigned.push_back(3);
        EXPECT_EQ(Values(assigned), std::vector<int>{3});
    }
}

} // namespace
