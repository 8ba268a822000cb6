#include "foundation/CClassicMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TSLY::CClassicMap;

TEST(CClassicMap, HashAddsSignedBytes) {
    EXPECT_EQ(CClassicMap<int>::Hash(""), 0u);
    EXPECT_EQ(CClassicMap<int>::Hash("gid"), 115732u);
    // Bytes above 0x7f count as negative: "\xff" is -1, "é" (UTF-8 C3 A9) then "t".
    EXPECT_EQ(CClassicMap<int>::Hash("\xff"), 4294967295u);
    EXPECT_EQ(CClassicMap<int>::Hash("\xc3\xa9t"), 4294898112u);
}

TEST(CClassicMap, WalksBucketsInOrderNewestFirst) {
    // Buckets of 17: "st" 1, "desc" 2, "h" 2, "a" 12, "famlst" 12, "gid" 13, "\xff" 0.
    CClassicMap<int> map(17);
    int n = 0;
    for (const char* key : {"a", "gid", "h", "famlst", "desc", "st", "\xff"})
        map.SetAt(key, n++);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"\xff", "st", "desc", "h", "famlst", "a", "gid"}));

    // Replacing keeps the place; removing takes the key out of its bucket only.
    map.SetAt("a", 42);
    ASSERT_NE(map.Lookup("a"), nullptr);
    EXPECT_EQ(*map.Lookup("a"), 42);
    EXPECT_TRUE(map.RemoveKey("famlst"));
    EXPECT_FALSE(map.RemoveKey("famlst"));
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"\xff", "st", "desc", "h", "a", "gid"}));
    EXPECT_EQ(map.size(), 6u);
}

TEST(CClassicMap, TableSizeDecidesTheOrder) {
    // With 101 buckets: "h" 3, "u" 16, "pn" 69, "gid" 87.
    CClassicMap<int> map(101);
    for (const char* key : {"gid", "pn", "u", "h"})
        map.SetAt(key, 0);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"h", "u", "pn", "gid"}));
}

TEST(CClassicMap, SmallMapWalksAsTheMapOfSeventeen) {
    // The small map of the rows must keep the order the map of 17 buckets gives, through
    // adds, replaced values and removed keys.
    const std::vector<std::vector<std::string>> sequences = {
        {"a", "gid", "h", "famlst", "desc", "st", "\xff"},
        {"k1", "k2", "k3", "k1", "zz", "k18", "k35", "k2"},
        {"same"},
        {},
    };
    for (const auto& keys : sequences) {
        CClassicMap<int> map(17);
        TSLY::CClassicSmallMap<int> small;
        int n = 0;
        for (const auto& key : keys) {
            map.SetAt(key, n);
            small.SetAt(key, n++);
        }
        EXPECT_EQ(small.Keys(), map.Keys());
        EXPECT_EQ(small.size(), map.size());
        if (keys.size() > 2) {
            EXPECT_TRUE(small.RemoveKey(keys[1]));
            map.RemoveKey(keys[1]);
            EXPECT_FALSE(small.RemoveKey(keys[1]));
            small.SetAt(keys[1], 7);
            map.SetAt(keys[1], 7);
            EXPECT_EQ(small.Keys(), map.Keys());
        }
        std::vector<int> walked, expected;
        small.ForEach([&](const std::string&, int v) { walked.push_back(v); });
        map.ForEach([&](const std::string&, int v) { expected.push_back(v); });
        EXPECT_EQ(walked, expected);
    }
    TSLY::CClassicSmallMap<int> small;
    small.SetAt("a", 1);
    small.SetAt("a", 2);
    ASSERT_NE(small.Lookup("a"), nullptr);
    EXPECT_EQ(*small.Lookup("a"), 2);
    EXPECT_EQ(small.Lookup("b"), nullptr);
    EXPECT_EQ(small.size(), 1u);
}
