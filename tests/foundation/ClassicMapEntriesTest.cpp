// What a fixed-order map hands out stays valid while other entries come and go, and the
// walk order stays bucket by bucket, newest first within a bucket.
#include "foundation/CClassicMap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

TEST(ClassicMapEntries, ValuesStayInPlaceAndTheWalkKeepsItsOrder) {
    TSLY::CClassicMap<std::string> map(3);
    std::string* first = &map.SetAt("a", "1");
    std::vector<std::string*> held;
    for (int i = 0; i < 50; ++i)
        held.push_back(&map.SetAt("k" + std::to_string(i), std::to_string(i)));
    EXPECT_EQ(*first, "1");
    EXPECT_EQ(map.Lookup("a"), first);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(*held[static_cast<std::size_t>(i)], std::to_string(i));
    ASSERT_TRUE(map.RemoveKey("k7"));
    EXPECT_EQ(*first, "1");
    EXPECT_EQ(map.size(), 50u);

    std::vector<std::size_t> buckets;
    map.ForEach([&](const std::string& key, const std::string&) {
        buckets.push_back(TSLY::CClassicMap<std::string>::Hash(key) % 3);
    });
    EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
    // Newest first within a bucket.
    TSLY::CClassicMap<int> one(1);
    one.SetAt("x", 1);
    one.SetAt("y", 2);
    one.SetAt("x", 3); // a replaced value keeps its place
    EXPECT_EQ(one.Keys(), (std::vector<std::string>{"y", "x"}));
}
