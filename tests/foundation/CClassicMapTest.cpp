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
