/*
 * Checks in which order CRegistrator lists its resources and what happens when either side goes
 * first. Each test registers small resources under a group and a kind and reads that table back.
 * Numbers are given out across the whole registrator, so registrations in one table shift the
 * order in another.
 */
#include "presentation/CRegistrator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using TSLY::Presentation::Services::Registration::CRegistrable;
using TSLY::Presentation::Services::Registration::CRegistrator;

namespace {

struct Resource {
    explicit Resource(int value) : id(value) {}
    int id;
    // Points back at its own resource, so a Resource must stay at its address; the tests that keep
    // them in vectors hold them by unique_ptr for that reason.
    CRegistrable registrable{this};
};

std::vector<int> Order(CRegistrator& registrator, int group, int kind) {
    std::vector<int> ids;
    for (Resource* resource : registrator.Resources<Resource>(group, kind))
        ids.push_back(resource->id);
    return ids;
}

TEST(Registrator, EnumeratesNumbersByBucketNewestFirstWithinABucket) {
    // A bucket takes 16 consecutive numbers. After 6 registrations elsewhere the three resources
    // get 6, 7 and 8, share the first bucket and come out reversed. After 14 they get 14 to 17, so
    // the pair 15, 14 comes before 17, 16.
    const struct {
        int before;                 // registrations elsewhere first
        std::vector<int> resources; // registered in this order
        std::vector<int> order;     // enumeration
    } cases[] = {
        {6, {521, 133, 131}, {131, 133, 521}},
        {14, {1, 2, 3, 4}, {2, 1, 4, 3}}, // numbers 14, 15 | 16, 17
        {0, {7}, {7}},
    };
    for (const auto& c : cases) {
        CRegistrator registrator;
        std::vector<std::unique_ptr<Resource>> others;
        for (int i = 0; i < c.before; ++i) {
            others.push_back(std::make_unique<Resource>(-1));
            registrator.Register(0, 2, &others.back()->registrable);
        }
        std::vector<std::unique_ptr<Resource>> resources;
        for (int id : c.resources) {
            resources.push_back(std::make_unique<Resource>(id));
            registrator.Register(2, 0, &resources.back()->registrable);
        }
        EXPECT_EQ(Order(registrator, 2, 0), c.order);
    }
}

TEST(Registrator, AfterTwoHundredSeventyTwoNumbersANewOneComesBeforeNumberZero) {
    CRegistrator registrator;
    std::vector<std::unique_ptr<Resource>> resources;
    for (int i = 0; i <= 272; ++i) {
        resources.push_back(std::make_unique<Resource>(i));
        registrator.Register(1, 1, &resources.back()->registrable);
    }
    const auto order = Order(registrator, 1, 1);
    // 17 buckets of 16 make 272 numbers, so number 272 falls into the first bucket again. It leads
    // there, followed by 15 down to 0, which puts 0 at index 16.
    ASSERT_EQ(order.size(), 273u);
    EXPECT_EQ(order[0], 272);
    EXPECT_EQ(order[16], 0);
}

TEST(Registrator, TablesAreNeverNullAndKeptOnceAsked) {
    CRegistrator registrator;
    auto* table = registrator.GetResourceType(3, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Empty());
    EXPECT_EQ(registrator.GetResourceType(3, 3), table);
}

TEST(Registrator, RegistrationIsOnceAndNullIsIgnored) {
    CRegistrator registrator;
    Resource a{1};
    registrator.Register(0, 0, &a.registrable);
    registrator.Register(1, 1, &a.registrable);
    registrator.Register(0, 0, nullptr);
    registrator.Revoke(0, 0, nullptr);
    // The first registration wins: the number stays 0 and the second table stays empty.
    EXPECT_EQ(a.registrable.GetId(), 0);
    EXPECT_EQ(Order(registrator, 0, 0), (std::vector<int>{1}));
    EXPECT_TRUE(registrator.GetResourceType(1, 1)->Empty());
}

TEST(Registrator, ADestroyedResourceLeavesItsTable) {
    CRegistrator registrator;
    Resource kept{1};
    registrator.Register(2, 1, &kept.registrable);
    {
        Resource gone{2};
        registrator.Register(2, 1, &gone.registrable);
        EXPECT_EQ(Order(registrator, 2, 1), (std::vector<int>{2, 1}));
    }
    EXPECT_EQ(Order(registrator, 2, 1), (std::vector<int>{1}));
    // Revoking clears the number and the registrator, but the group stays readable.
    registrator.Revoke(2, 1, &kept.registrable);
    EXPECT_EQ(kept.registrable.GetId(), -1);
    EXPECT_EQ(kept.registrable.GetRegistrator(), nullptr);
    EXPECT_EQ(kept.registrable.GetGroup(), 2);
}

TEST(Registrator, ARegistratorDestroyedFirstIsNotTouchedLater) {
    auto resource = std::make_unique<Resource>(1);
    {
        CRegistrator registrator;
        registrator.Register(0, 2, &resource->registrable);
    }
    // The registrator detaches what it still holds when it is destroyed.
    EXPECT_EQ(resource->registrable.GetId(), -1);
    EXPECT_EQ(resource->registrable.GetRegistrator(), nullptr);
    resource.reset(); // must not reach the destroyed registrator
}

} // namespace
