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
    // adds, replaced values, removed keys and growth past its first few entries.
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i)
        many.push_back("field" + std::to_string(i * 7));
    const std::vector<std::vector<std::string>> sequences = {
        {"a", "gid", "h", "famlst", "desc", "st", "\xff"},
        {"k1", "k2", "k3", "k1", "zz", "k18", "k35", "k2"},
        {"same"},
        {},
        many,
    };
    for (const auto& keys : sequences) {
        CClassicMap<std::string> map(17);
        TSLY::CClassicSmallMap<std::string> small;
        int n = 0;
        for (const auto& key : keys) {
            // Values too long to lie inside a string, so that a lost move shows.
            const std::string value = "a value long enough to leave the string " + std::to_string(n++);
            map.SetAt(key, value);
            small.SetAt(key, value);
        }
        EXPECT_EQ(small.Keys(), map.Keys());
        EXPECT_EQ(small.size(), map.size());
        if (keys.size() > 2) {
            for (std::size_t i = 1; i < keys.size(); i += 3) {
                map.RemoveKey(keys[i]);
                small.RemoveKey(keys[i]);
            }
            EXPECT_FALSE(small.RemoveKey(keys[1]));
            small.ShrinkToFit();
            small.SetAt(keys[1], "back");
            map.SetAt(keys[1], "back");
            EXPECT_EQ(small.Keys(), map.Keys());
        }
        std::vector<std::string> walked, expected;
        small.ForEach([&](const std::string&, const std::string& v) { walked.push_back(v); });
        map.ForEach([&](const std::string&, const std::string& v) { expected.push_back(v); });
        EXPECT_EQ(walked, expected);
        TSLY::CClassicSmallMap<std::string> moved(std::move(small));
        EXPECT_EQ(moved.Keys(), map.Keys());
        EXPECT_TRUE(small.empty());
    }
    TSLY::CClassicSmallMap<int> small;
    small.SetAt("a", 1);
    small.SetAt("a", 2);
    ASSERT_NE(small.Lookup("a"), nullptr);
    EXPECT_EQ(*small.Lookup("a"), 2);
    EXPECT_EQ(small.Lookup("b"), nullptr);
    EXPECT_EQ(small.size(), 1u);
    small.RemoveAll();
    EXPECT_TRUE(small.empty());
}
