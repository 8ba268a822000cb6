// The pointer set against the standard set over a long run of inserts, erases and room made
// ahead, with the clusters that open addressing builds when many pointers lie close together.
#include "foundation/PointerSet.h"
#include "foundation/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

TEST(PointerSetTest, AnswersAsTheStandardSetThroughInsertsAndErases) {
    std::vector<char> block(4096);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, block.size() - 1);
    TSLY::PointerSet set;
    std::unordered_set<const void*> expected;
    for (int step = 0; step < 60000; ++step) {
        const void* pointer = &block[pick(random)];
        if (step % 3 == 2) {
            EXPECT_EQ(set.erase(pointer), expected.erase(pointer) == 1);
        } else {
            EXPECT_EQ(set.insert(pointer), expected.insert(pointer).second);
        }
        // Room made ahead, now and then, keeps what the set holds.
        if (step % 5003 == 1)
            set.reserve(expected.size() + static_cast<std::size_t>(step) % 4096);
        if (step % 997 == 0) {
            for (const char& each : block) {
                ASSERT_EQ(set.contains(&each), expected.contains(&each)) << step;
            }
        }
    }
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(&block[0]));
}

// The map keeps each pointer's value through the growth of its table, and the null pointer is a
// key like any other.
TEST(PointerMapTest, KeepsEachPointersValueAsTheStandardMapDoes) {
    std::vector<char> block(20000);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, block.size() - 1);
    TSLY::PointerMap<int> map;
    map.reserve(100);
    std::unordered_map<const void*, int> expected;
    for (int step = 0; step < 50000; ++step) {
        const void* pointer = step % 4999 == 0 ? nullptr : &block[pick(random)];
        auto [value, added] = map.try_emplace(pointer);
        const auto [it, expectedAdded] = expected.try_emplace(pointer, 0);
        ASSERT_EQ(added, expectedAdded) << step;
        ASSERT_EQ(value, it->second) << step;
        value += step;
        it->second += step;
    }
    for (const auto& [pointer, value] : expected)
        EXPECT_EQ(map.try_emplace(pointer).first, value);
}

} // namespace
