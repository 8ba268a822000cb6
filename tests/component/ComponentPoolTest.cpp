/*
 * Checks the life of components from creation to deletion, as seen by the pool, the garbage
 * collector, the virtual list and the shopping cart. A new component enters the pool by itself
 * under a run-time id, and several components may share one id, so look-ups choose among them by
 * their released state. Garbage only detaches and releases a component; the deletion waits for the
 * collector's CleanUp. Counting subclasses record each destructor call in a shared map, which lets
 * the tests prove that the pool, the queue and an owning container never delete the same object
 * twice.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CVirtualComponentList.h"
#include "foundation/CBriselLog.h"
#include "support/TestEnv.h"

#include <map>
#include <stdexcept>

using namespace TSLY::Domain::Component;
using TSLY::Test::RecordingCart;

namespace {

// Counts how often each object is destroyed.
std::map<const void*, int>& Destroyed() {
    // The addresses serve as keys only and are never followed, so an entry may outlive its object.
    static std::map<const void*, int> counts;
    return counts;
}

// Deleting one through a CComponent pointer is counted too, because the base destructor is
// virtual. That matters here, as the pool and the collector do the deleting.
class CountedPart : public CComponent {
public:
    ~CountedPart() override { ++Destroyed()[this]; }
};

class CountedGroup : public CGroupComponent {
public:
    ~CountedGroup() override { ++Destroyed()[this]; }
};

class PoolTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // The map is static and outlives each test. Without clearing, a later object at a reused
        // address would look as if it had been destroyed twice.
        Destroyed().clear();
    }
    // The instance is fetched anew on each call, so the helper does not hold a stale pointer after
    // a test has destroyed the pool.
    CComponentPool* pool() { return CComponentPool::GetInstance(); }
    static int DestroyedTotal() {
        int total = 0;
        for (const auto& [object, count] : Destroyed()) {
            // A total alone could hide one object deleted twice and another not at all, so each
            // count is checked by itself.
            EXPECT_EQ(count, 1) << object;
            total += count;
        }
        return total;
    }
};

TEST_F(PoolTest, IdLookupsPreferUnreleasedComponents) {
    auto* first = new CComponent;
    auto* second = new CComponent;
    auto* third = new CComponent;
    // Two components now share the first one's id, and the second one's former id is free.
    second->SetRunTimeID(first->GetRunTimeID(), false);
    const int id = first->GetRunTimeID();

    EXPECT_EQ(pool()->GetComponent(id), first);
    first->ReleaseSubtree();
    EXPECT_EQ(pool()->GetComponent(id), second);
    // FindFirstComponent takes the first entry under the id whether released or not, unlike
    // GetComponent, which has just moved on to the second.
    EXPECT_EQ(pool()->FindFirstComponent(id), first);
    EXPECT_EQ(pool()->CountComponents(id, false), 1);
    EXPECT_EQ(pool()->CountComponents(id, true), 2);
    second->ReleaseSubtree();
    // With every entry released, GetComponent falls back to the first one instead of answering
    // null.
    EXPECT_EQ(pool()->GetComponent(id), first);
    EXPECT_EQ(pool()->CountComponents(id, false), 0);

    ComponentList all;
    EXPECT_TRUE(pool()->GetAllComponents(all));
    // The list holds one component for each id: the second shares an id with the first and is left
    // out.
    EXPECT_EQ(all, (ComponentList{first, third}));
    EXPECT_EQ(pool()->GetComponent(99), nullptr);
}

// An id goes from one component to several and back, and may lie anywhere: every look-up
// answers as the entries under the id say.
TEST_F(PoolTest, IdLookupsFollowTheEntriesAsTheyComeAndGo) {
    auto* first = new CComponent;
    auto* second = new CComponent;
    const int id = first->GetRunTimeID();
    const int secondId = second->GetRunTimeID();
    EXPECT_EQ(pool()->GetComponent(id), first);
    EXPECT_EQ(pool()->CountComponents(id, false), 1);

    second->SetRunTimeID(id, false);
    EXPECT_EQ(pool()->GetComponent(secondId), nullptr);
    EXPECT_EQ(pool()->CountComponents(id, true), 2);
    first->ReleaseSubtree();
    EXPECT_EQ(pool()->GetComponent(id), second);
    delete second;
    EXPECT_EQ(pool()->GetComponent(id), first); // released, but the only one left
    EXPECT_EQ(pool()->CountComponents(id, false), 0);
    EXPECT_EQ(pool()->CountComponents(id, true), 1);

    // The ids lie far above those handed out so far and include 1048576 and the number just below
    // it. Each round moves the component there and back, and the id it left must answer null.
    for (const int far : {5'000'000, 1 << 20, (1 << 20) - 1}) {
        first->SetRunTimeID(far, true);
        EXPECT_EQ(pool()->GetComponent(far), first) << far;
        EXPECT_EQ(pool()->GetComponent(id), nullptr) << far;
        EXPECT_EQ(pool()->CountComponents(far, true), 1) << far;
        first->SetRunTimeID(id, true);
        EXPECT_EQ(pool()->GetComponent(far), nullptr) << far;
        EXPECT_EQ(pool()->GetComponent(id), first) << far;
    }
    // A negative id is a valid question with the answer null.
    EXPECT_EQ(pool()->GetComponent(-1), nullptr);
    delete first;
    EXPECT_EQ(pool()->GetComponent(id), nullptr);
    EXPECT_EQ(pool()->CountComponents(id, true), 0);
}

TEST_F(PoolTest, KindLookupTakesTheFirstMatchOfEachId) {
    auto* part = new CComponent;
    auto* container = new CContainer;
    auto* copy = new CContainer;
    copy->SetRunTimeID(part->GetRunTimeID(), false);
    ComponentList containers;
    EXPECT_TRUE(pool()->GetComponentsOfKind(containers, "CONTAINER"));
    // Under the shared id 0 the plain part does not match, so the search goes on to the copy
    // behind it. The copy comes before the container because the result follows the ids, 0 before
    // 1, not the order of creation.
    EXPECT_EQ(containers, (ComponentList{copy, container}));
}

TEST_F(PoolTest, TheCartHearsOfComponentsOnlyWhileNoOtherCopyCarriesTheId) {
    RecordingCart cart;
    auto* source = new CComponent;
    auto* copy = new CComponent;
    auto* associated = new CComponent;
    associated->SetAssociated(true);
    pool()->AddToShoppingArea(source);
    // An associated component is not reported to the cart, so only the id of the source appears.
    pool()->AddToShoppingArea(associated);
    copy->SetRunTimeID(source->GetRunTimeID(), false);
    // Two unreleased components carry the id now: the cart is not told again.
    pool()->AddToShoppingArea(copy);
    EXPECT_EQ(cart.GetComponentIds(), (std::vector<int>{0}));

    cart.events.clear();
    delete source;
    // The copy still carries id 0, so the cart hears nothing until the last component with that id
    // is gone.
    EXPECT_EQ(cart.events, std::vector<std::string>{});
    EXPECT_EQ(cart.GetComponentIds(), (std::vector<int>{0}));
    delete copy;
    EXPECT_EQ(cart.events, (std::vector<std::string>{"remove 0"}));
    EXPECT_TRUE(cart.GetComponentIds().empty());
}

TEST_F(PoolTest, CleanUpDeletesEachComponentOnceWhateverTheIdOrder) {
    // Children made before their containers have the lower ids.
    auto* option = new CountedPart;
    option->SetInternalStatus(BUILT_IN);
    auto* kitMember = new CountedPart;
    auto* server = new CountedGroup;
    auto* rack = new CountedGroup;
    auto* queued = new CountedPart;
    auto* loose = new CountedPart;
    ASSERT_EQ(option->GetRunTimeID(), 0);
    ASSERT_EQ(rack->GetRunTimeID(), 3);
    ASSERT_EQ(server->AddChild(option, nullptr), 0);
    // Attached directly instead of through AddChild; clean-up has to reach both sorts of child.
    server->AttachChild(kitMember);
    ASSERT_EQ(rack->AddChild(server, nullptr), 0);
    auto* queuedChild = new CountedPart;
    ASSERT_EQ(rack->AddChild(queued, nullptr), 0);
    queued->AttachChild(queuedChild);
    // Queuing takes the part out of the rack at once. From here on it is known to both the pool
    // and the queue, and its child hangs below it.
    CGarbageCollector::GetInstance()->Garbage(queued);
    ASSERT_EQ(rack->GetChildList(), ComponentList{server});
    (void)loose;

    // The ids run from 0 for the option to 6 for the queued child. In that order the option comes
    // before the server that would also delete it, so the pool must not delete on both ways. All
    // seven count, and the queue is emptied along with the pool.
    EXPECT_EQ(pool()->CleanUp(false), 7);
    EXPECT_TRUE(pool()->IsEmpty());
    EXPECT_FALSE(pool()->IsCleaning());
    EXPECT_EQ(CGarbageCollector::GetInstance()->GetCount(), 0);
    EXPECT_EQ(DestroyedTotal(), 7);

    // Nothing is left for the queue to delete again.
    CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(DestroyedTotal(), 7);
}

TEST_F(PoolTest, CleanUpCanForgetWithoutDeleting) {
    auto* part = new CountedPart;
    auto* other = new CountedPart;
    // With true the pool drops its entries and returns how many there were, but the objects live
    // on and the caller has to delete them.
    EXPECT_EQ(pool()->CleanUp(true), 2);
    EXPECT_TRUE(pool()->IsEmpty());
    EXPECT_EQ(DestroyedTotal(), 0);
    delete part;
    delete other;
    EXPECT_EQ(DestroyedTotal(), 2);
}

TEST_F(PoolTest, DestroyingThePoolDeletesWhatIsLeft) {
    auto* rack = new CountedGroup;
    rack->AddChild(new CountedPart, nullptr);
    // No pointer is kept: the pool knows the part from its construction and is the only one left
    // to delete it.
    new CountedPart;
    CComponentPool::DestroyInstance();
    EXPECT_EQ(DestroyedTotal(), 3);
    // Asking again after the destruction creates a new, empty pool.
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
}

TEST_F(PoolTest, AVirtualListResolvesIdsOnEveryAccess) {
    auto* kept = new CComponent;
    auto* dropped = new CComponent;
    auto* placed = new CComponent;
    auto* holder = new CGroupComponent;
    holder->AddChild(placed, nullptr);

    CVirtualComponentList list;
    list.AddComponents({kept, dropped, placed, nullptr});
    list.AddId(42);
    // The null pointer is skipped, which leaves three components and the bare id 42.
    EXPECT_EQ(list.GetSize(), 4);
    // The id of a component that is gone leaves the list; one that never had a component stays.
    delete dropped;
    EXPECT_EQ(list.GetSize(), 3);

    ComponentList components;
    // The result gives two for a size of three, since 42 resolves to nothing. With false,
    // components that stand in a container are left out as well, so the placed one goes. Each call
    // replaces the former contents of the list.
    EXPECT_EQ(list.GetComponents(components, true), 2);
    EXPECT_EQ(components, (ComponentList{kept, placed}));
    EXPECT_EQ(list.GetComponents(components, false), 1);
    EXPECT_EQ(components, ComponentList{kept});

    auto position = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(position), kept);
    EXPECT_EQ(list.GetNext(position), placed);
    // A null here does not mark the end: it is the entry 42, which has no component. Loops over
    // the list have to compare the position with End().
    EXPECT_EQ(list.GetNext(position), nullptr);
    EXPECT_EQ(position, list.End());

    // The id 42 is still in the list, yet FindId does not find it because no component answers to
    // it.
    EXPECT_EQ(list.FindId(42), list.End());
    EXPECT_NE(list.FindId(kept->GetRunTimeID()), list.End());
    EXPECT_TRUE(list.RemoveComponent(placed));
    EXPECT_FALSE(list.RemoveComponent(placed));
    EXPECT_EQ(list.RemoveHead(), kept);
    // This call removes the entry 42, the next one finds the list empty; the null result is the
    // same for both.
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(PoolTest, GarbageLeavesTheModelAtOnceAndIsDeletedOnce) {
    RecordingCart cart;
    auto* rack = new CGroupComponent;
    auto* server = new CountedGroup;
    auto* option = new CountedPart;
    server->AddChild(option, nullptr);
    rack->AddChild(server, nullptr);
    pool()->AddToShoppingArea(server);

    CGarbageCollector* collector = CGarbageCollector::GetInstance();
    collector->Garbage(server);
    collector->Garbage(server);
    collector->Garbage(nullptr);
    // Queuing the server again or passing null adds nothing.
    EXPECT_EQ(collector->GetCount(), 1);
    EXPECT_EQ(server->GetContainer(), nullptr);
    EXPECT_TRUE(rack->GetChildList().empty());
    EXPECT_TRUE(server->IsReleased());
    // The release reaches the whole subtree, although only the server itself is in the queue.
    EXPECT_TRUE(option->IsReleased());
    EXPECT_TRUE(cart.GetComponentIds().empty());
    EXPECT_EQ(DestroyedTotal(), 0);

    collector->CleanUp();
    EXPECT_EQ(collector->GetCount(), 0);
    // Deleting the one queued server deletes its option too, which makes two.
    EXPECT_EQ(DestroyedTotal(), 2);
    delete rack;
}

TEST_F(PoolTest, AQueuedComponentDeletedElsewhereLeavesTheQueue) {
    auto* server = new CGroupComponent;
    auto* cable = new CountedPart;
    server->AddVirtualComponent(cable);
    CGarbageCollector::GetInstance()->Garbage(cable);
    // The server deletes its associated cable with itself.
    delete server;
    EXPECT_EQ(CGarbageCollector::GetInstance()->GetCount(), 0);
    // Destroying the collector must not touch the cable again, so the total stays at one.
    CGarbageCollector::DestroyInstance();
    EXPECT_EQ(DestroyedTotal(), 1);
}

// A destructor does not let exceptions out unless it is declared noexcept(false); otherwise the
// throw would end the program. The CComponent part is still destroyed when this body throws, which
// is how the component can leave the pool all the same.
class FailingPart : public CComponent {
public:
    ~FailingPart() noexcept(false) override { throw std::runtime_error("cannot let go"); }
};

TEST_F(PoolTest, AFailedDeletionIsLoggedAndTheQueueGoesOn) {
    TSLY::Test::TempDir dir;
    CBriselLog::GetInstance()->Open((dir / "test.log").string(), false);
    CGarbageCollector* collector = CGarbageCollector::GetInstance();
    collector->Garbage(new FailingPart);
    // Queued behind the failing part, this one shows that the loop carries on after the exception.
    collector->Garbage(new CountedPart);
    collector->CleanUp();
    EXPECT_EQ(collector->GetCount(), 0);
    EXPECT_EQ(DestroyedTotal(), 1);
    EXPECT_TRUE(pool()->IsEmpty());
    // The log is destroyed before its file is read and before the temporary directory goes out of
    // scope.
    CBriselLog::Destroy();
    const std::string log = TSLY::Test::ReadFile(dir / "test.log");
    EXPECT_NE(log.find("Error: Error deleting component on CGarbageCollector::CleanUp(void)"),
              std::string::npos)
        << log;
}

} // namespace
