/*
 * Checks how components receive run-time ids, share them and give them back, and how the pool
 * finds components by id. A new component takes the smallest id that nobody holds, so the expected
 * numbers depend on a pool that starts empty and on the exact order in which components are made
 * and destroyed.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"

#include <memory>

using namespace TSLY::Domain::Component;
using TSLY::Test::RecordingCart;

namespace {

class RunTimeIdTest : public TSLY::Test::ComponentTest {
protected:
    CComponentPool* pool() { return CComponentPool::GetInstance(); }
};

TEST_F(RunTimeIdTest, EachNewComponentTakesTheSmallestFreeId) {
    auto first = std::make_unique<CComponent>();
    EXPECT_EQ(first->GetRunTimeID(), 0);
    auto second = std::make_unique<CGroupComponent>();
    auto third = std::make_unique<CComponent>();
    auto fourth = std::make_unique<CComponent>();
    EXPECT_EQ(second->GetRunTimeID(), 1);
    EXPECT_EQ(fourth->GetRunTimeID(), 3);

    third.reset();
    EXPECT_EQ(pool()->GetComponent(2), nullptr);
    // Id 2 is a gap below the held 3, so it is filled first; with 0 to 3 held again, the next
    // component gets 4.
    auto refill = std::make_unique<CComponent>();
    EXPECT_EQ(refill->GetRunTimeID(), 2);
    EXPECT_EQ(pool()->GetComponent(2), refill.get());
    auto next = std::make_unique<CComponent>();
    EXPECT_EQ(next->GetRunTimeID(), 4);
}

TEST_F(RunTimeIdTest, ACopySharesTheIdAndTheLastOneToGoReleasesIt) {
    auto* source = new CComponent;
    auto* copy = new CComponent;
    ASSERT_EQ(source->GetRunTimeID(), 0);
    ASSERT_EQ(copy->GetRunTimeID(), 1);

    copy->SetRunTimeID(0, false);
    EXPECT_EQ(copy->GetRunTimeID(), 0);
    ComponentList sharing;
    // Returns the number found and also fills the list, here in order of creation.
    EXPECT_EQ(pool()->GetComponentsById(0, sharing), 2);
    EXPECT_EQ(sharing, (ComponentList{source, copy}));
    EXPECT_EQ(pool()->CountComponents(1, true), 0);

    // Id 1 went free with the move; 0 stays taken while either carries it.
    auto other = std::make_unique<CComponent>();
    EXPECT_EQ(other->GetRunTimeID(), 1);
    delete source;
    auto another = std::make_unique<CComponent>();
    // The source is gone, but the copy still carries 0 and other holds 1, so 2 is the smallest
    // free id.
    EXPECT_EQ(another->GetRunTimeID(), 2);
    EXPECT_EQ(pool()->GetComponent(0), copy);

    delete copy;
    EXPECT_EQ(pool()->GetComponent(0), nullptr);
    auto reuse = std::make_unique<CComponent>();
    EXPECT_EQ(reuse->GetRunTimeID(), 0);
}

TEST_F(RunTimeIdTest, AReassignedIdMovesThePoolEntryAndTellsTheCart) {
    RecordingCart cart;
    auto component = std::make_unique<CComponent>();
    ASSERT_EQ(component->GetRunTimeID(), 0);
    // Its own id counts as held, so the next free one is taken.
    EXPECT_TRUE(IComponent::AssignRunTimeID(component.get()));
    EXPECT_EQ(component->GetRunTimeID(), 1);
    EXPECT_EQ(pool()->FindFirstComponent(1), component.get());
    EXPECT_EQ(pool()->FindFirstComponent(0), nullptr);
    // The cart is told once, with the old id first and the new one second.
    EXPECT_EQ(cart.events, (std::vector<std::string>{"replace 0 1"}));

    auto next = std::make_unique<CComponent>();
    EXPECT_EQ(next->GetRunTimeID(), 0);
}

TEST_F(RunTimeIdTest, ARegisteredIdTakesTheTableEntryOver) {
    auto holder = std::make_unique<CComponent>();
    auto loaded = std::make_unique<CComponent>();
    loaded->SetRunTimeID(7, true);
    EXPECT_EQ(pool()->GetComponent(7), loaded.get());
    // 0 and 7 are held; 1 went free when the loaded component left it.
    auto next = std::make_unique<CComponent>();
    EXPECT_EQ(next->GetRunTimeID(), 1);
    loaded.reset();
    auto after = std::make_unique<CComponent>();
    // Id 7 is free again, but 2 is smaller, with 0 and 1 still held.
    EXPECT_EQ(after->GetRunTimeID(), 2);
    EXPECT_EQ(pool()->GetComponent(7), nullptr);
}

} // namespace
