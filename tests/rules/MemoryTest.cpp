// The working memory's lists and their ordering rules.
#include "RulesTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/rules/CRuleInterpreter.h"
#include "foundation/CMessages.h"

using namespace TSLY::Domain::Rules;
using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CGroupComponent;
using TSLY::Domain::Connection::CConnectionSnapshot;

namespace {

class MemoryTest : public TSLY::Test::ComponentTest {
protected:
    CComponent* Make(const std::string& kind, int external = 1, int internal = 1) {
        owned.push_back(std::make_unique<CComponent>());
        owned.back()->AddKind(kind);
        owned.back()->SetExternalStatus(external);
        owned.back()->SetInternalStatus(internal);
        return owned.back().get();
    }
    void TearDown() override {
        owned.clear();
        ComponentTest::TearDown();
    }
    std::vector<std::unique_ptr<CComponent>> owned;
};

TEST_F(MemoryTest, ListsKeepTheirOrderingRules) {
    CRuleMemory memory;
    memory.AddArgument("A");
    memory.AddArguments({"B", "A", "C"});
    EXPECT_EQ(memory.GetStrings(), (StringList{"A", "B", "C"}));

    CMessages message("MESSAGE", "text");
    memory.AddMessage(&message);
    memory.AddMessage(&message);
    EXPECT_EQ(memory.GetMessages().size(), 2u);

    auto* m1 = reinterpret_cast<CConnectionSnapshot*>(0x10);
    auto* m2 = reinterpret_cast<CConnectionSnapshot*>(0x20);
    auto* m3 = reinterpret_cast<CConnectionSnapshot*>(0x30);
    memory.AddMatches({m1, m2, m3});
    EXPECT_EQ(memory.GetMatches(), (MatchList{m3, m2, m1}));

    CComponent* a = Make("RACK");
    CComponent* b = Make("SERVER");
    CComponent* c = Make("DISK");
    memory.AddComponent(b);
    memory.AddComponent(c);
    EXPECT_EQ(memory.GetLastAdded(), c);
    memory.AddComponents({a, b});
    EXPECT_EQ(memory.GetObjects(), (VisualObjectList{b, c, a}));
    EXPECT_EQ(memory.GetLastAdded(), b); // the list's last element, though it was there already
    memory.AddComponent(nullptr);
    memory.AddComponents({});
    EXPECT_EQ(memory.GetObjects().size(), 3u);
    EXPECT_EQ(memory.GetLastAdded(), b);

    memory.AddComponentAdded(a);
    memory.AddComponentAdded(a);
    memory.AddComponentToDelete(c);
    memory.AddComponentToDelete(c);
    memory.AddAutoAddedShell(b);
    memory.AddAutoAdded(a);
    memory.AddSorted(a);
    memory.DisableRule("3");
    memory.DisableRule("3");
    memory.SetResult(a);
    memory.SetTargetContainer(a);
    memory.SetConnectionEnd(1, a);
    memory.SetConnectionEnd(3, b);
    EXPECT_EQ(memory.GetComponentsAdded(), ComponentList{a});
    EXPECT_EQ(memory.GetComponentsToDelete(), ComponentList{c});
    EXPECT_EQ(memory.GetDisabledRules(), StringList{"3"});
    EXPECT_EQ(memory.GetConnectionEnd(1), a);
    EXPECT_EQ(memory.GetConnectionEnd(3), nullptr);

    memory.Clear();
    EXPECT_TRUE(memory.GetStrings().empty());
    EXPECT_TRUE(memory.GetObjects().empty());
    EXPECT_TRUE(memory.GetMessages().empty());
    EXPECT_TRUE(memory.GetMatches().empty());
    EXPECT_TRUE(memory.GetComponentsAdded().empty());
    EXPECT_TRUE(memory.GetAutoAdded().empty());
    EXPECT_TRUE(memory.GetSorted().empty());
    EXPECT_TRUE(memory.GetDisabledRules().empty());
    EXPECT_EQ(memory.GetTargetContainer(), nullptr);
    EXPECT_EQ(memory.GetConnectionEnd(1), nullptr);
    // What callers read after clearing survives.
    EXPECT_EQ(memory.GetAutoAddedShell(), ComponentList{b});
    EXPECT_EQ(memory.GetResult(), a);
    EXPECT_EQ(memory.GetLastAdded(), b);
}

TEST_F(MemoryTest, CollectObjectsTestsKindAndBothStatuses) {
    CRuleMemory memory;
    CComponent* newRack = Make("RACK", 1, 1);
    CComponent* existingRack = Make("RACK", 2, 1);
    CComponent* installedRack = Make("RACK", 4, 1);
    CComponent* builtInRack = Make("RACK", 1, 2);
    CComponent* server = Make("SERVER", 1, 1);
    memory.AddComponents({newRack, existingRack, installedRack, builtInRack, server});
    ComponentList out;
    memory.CollectObjects("RACK", out, 3, 1);
    EXPECT_EQ(out, (ComponentList{newRack, existingRack}));
    out.clear();
    memory.CollectObjects("RACK", out, CRuleInterpreter::RelationMask(0x40000074),
                          CRuleInterpreter::RelationMask(0x40000079));
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(memory.FindObject("SERVER"), server);
    EXPECT_EQ(memory.GetObjectByName("RACK"), newRack);
    VisualObjectList all;
    memory.CollectObjectsOfKind("RACK", all);
    EXPECT_EQ(all.size(), 4u);
}

TEST_F(MemoryTest, TransferMovesListsAndCopiesReferences) {
    CRuleMemory from, to;
    CComponent* a = Make("RACK");
    CComponent* b = Make("SERVER");
    auto* m1 = reinterpret_cast<CConnectionSnapshot*>(0x10);
    auto* m2 = reinterpret_cast<CConnectionSnapshot*>(0x20);
    from.AddComponents({a, b});
    from.AddArguments({"X", "Y"});
    from.AddMatches({m1, m2}); // m2, m1
    from.AddComponentAdded(a);
    from.SetTargetContainer(b);
    from.SetResult(a);
    to.AddArgument("Y");
    CRuleInterpreter::TransferAll(&from, &to);
    EXPECT_EQ(to.GetObjects(), (VisualObjectList{a, b}));
    EXPECT_EQ(to.GetLastAdded(), b);
    EXPECT_EQ(to.GetStrings(), (StringList{"Y", "X"}));
    EXPECT_EQ(to.GetMatches(), (MatchList{m1, m2})); // reversed once more
    EXPECT_EQ(to.GetComponentsAdded(), ComponentList{a});
    EXPECT_EQ(to.GetTargetContainer(), b);
    EXPECT_EQ(to.GetResult(), nullptr); // RESULT is not moved
    EXPECT_TRUE(from.GetObjects().empty());
    EXPECT_TRUE(from.GetStrings().empty());
    EXPECT_TRUE(from.GetMatches().empty());
    EXPECT_EQ(from.GetTargetContainer(), b); // copied, not moved
}

// Long lists of objects stay free of repeats through every road that changes them, also when a
// caller changes the list itself.
TEST_F(MemoryTest, ManyObjectsStayUniqueThroughEveryChange) {
    std::vector<CComponent*> parts;
    for (int i = 0; i < 100; ++i)
        parts.push_back(Make("PART"));
    CRuleMemory memory;
    for (int round = 0; round < 2; ++round)
        for (CComponent* part : parts)
            memory.AddComponent(part);
    ASSERT_EQ(memory.GetObjects().size(), 100u);
    EXPECT_EQ(memory.GetObjects().front(), parts.front());
    EXPECT_EQ(memory.GetObjects().back(), parts.back());

    memory.RemoveObject(parts[10]);
    memory.Forget(parts[20]);
    EXPECT_EQ(memory.GetObjects().size(), 98u);
    memory.AddComponent(parts[10]);
    memory.AddComponent(parts[20]);
    memory.AddComponent(parts[30]);
    EXPECT_EQ(memory.GetObjects().size(), 100u);
    EXPECT_EQ(memory.GetObjects()[98], parts[10]);
    EXPECT_EQ(memory.GetObjects()[99], parts[20]);

    // The caller empties the list and fills it again: what it no longer holds is taken again,
    // whatever length the list had before.
    for (std::size_t keep : {0u, 40u, 32u, 31u}) {
        memory.GetObjects().clear();
        for (std::size_t i = 0; i < keep; ++i)
            memory.AddComponent(parts[i]);
        memory.GetObjects().erase(memory.GetObjects().begin(),
                                  memory.GetObjects().begin() + static_cast<long>(keep / 2));
        for (CComponent* part : parts)
            memory.AddComponent(part);
        EXPECT_EQ(memory.GetObjects().size(), 100u) << keep;
    }

    memory.Clear();
    for (CComponent* part : parts)
        memory.AddComponent(part);
    EXPECT_EQ(memory.GetObjects().size(), 100u);
}

// A long list moves between memories whole, also back again, and each memory then refuses
// repeats and takes new objects as if its objects had been added one by one; a list a caller
// changed itself moves object by object.
TEST_F(MemoryTest, ALongListMovedWholeStillRefusesRepeats) {
    std::vector<CComponent*> parts;
    for (int i = 0; i < 40; ++i)
        parts.push_back(Make("PART"));
    CRuleMemory from, to;
    for (CComponent* part : parts)
        from.AddComponent(part);
    from.AddComponent(parts[3]); // last added, though already held
    CRuleInterpreter::TransferAll(&from, &to);
    ASSERT_EQ(to.GetObjects().size(), 40u);
    EXPECT_EQ(to.GetObjects().front(), parts.front());
    EXPECT_EQ(to.GetLastAdded(), parts.back());
    EXPECT_TRUE(from.GetObjects().empty());
    to.AddComponent(parts[7]);
    to.RemoveObject(parts[8]);
    to.AddComponent(parts[8]);
    EXPECT_EQ(to.GetObjects().size(), 40u);
    EXPECT_EQ(to.GetObjects().back(), parts[8]);
    from.AddComponent(parts[5]);
    from.AddComponent(parts[5]);
    EXPECT_EQ(from.GetObjects(), (VisualObjectList{parts[5]}));

    // Back into a memory that holds one of them already: that one is not repeated.
    CRuleInterpreter::TransferAll(&to, &from);
    EXPECT_EQ(from.GetObjects().size(), 40u);
    EXPECT_EQ(from.GetObjects().front(), parts[5]);

    // Repeats a caller put in the list itself are dropped on the way.
    from.GetObjects().push_back(parts[0]);
    from.GetObjects().push_back(parts[1]);
    CRuleInterpreter::TransferAll(&from, &to);
    EXPECT_EQ(to.GetObjects().size(), 40u);
    EXPECT_EQ(to.GetLastAdded(), parts[1]);
    for (CComponent* part : parts)
        to.AddComponent(part);
    EXPECT_EQ(to.GetObjects().size(), 40u);
}

// A subtree handed over whole is walked only when the objects are first looked at; what the
// memory then holds is what the walk made at once would have left, repeats and last object
// included, and the walk is made before the model may change.
TEST_F(MemoryTest, AWaitingSubtreeHoldsWhatTheWalkMadeAtOnceWouldHold) {
    auto suite = std::make_unique<CGroupComponent>();
    suite->AddKind("SUITE");
    auto* rackA = new CGroupComponent;
    auto* rackB = new CGroupComponent;
    auto* server = new CComponent;
    auto* disk = new CComponent;
    auto* other = new CComponent;
    rackA->AddChild(server, nullptr);
    rackA->AddChild(disk, nullptr);
    rackB->AddChild(other, nullptr);
    suite->AddChild(rackA, nullptr);
    suite->AddChild(rackB, nullptr);
    auto* cable = new CComponent; // associated, in no container: its holder deletes it
    server->AddVirtualComponent(cable);
    rackA->AddVirtualComponent(other); // met before its own rack lists it
    CComponent* loose = Make("PART");

    const auto atOnce = [&](CRuleMemory& memory, TSLY::Domain::Component::CVisualObject* container) {
        ComponentList descendants;
        container->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
        for (IComponent* descendant : descendants)
            memory.AddComponent(descendant);
        memory.AddComponent(container);
    };
    for (const bool looseFirst : {false, true}) {
        SCOPED_TRACE(looseFirst);
        CRuleMemory expected;
        CRuleMemory waiting;
        for (CRuleMemory* memory : {&expected, &waiting})
            if (looseFirst) {
                memory->AddComponent(loose);
                memory->AddComponent(disk); // held before the walk meets it
            }
        atOnce(expected, suite.get());
        waiting.AddSubtree(suite.get());
        EXPECT_TRUE(waiting.HasWaitingSubtree());
        EXPECT_EQ(waiting.GetObjectsSoFar().size(), looseFirst ? 2u : 0u);
        EXPECT_EQ(waiting.GetObjects(), expected.GetObjects());
        EXPECT_EQ(waiting.GetLastAdded(), expected.GetLastAdded());
        EXPECT_FALSE(waiting.HasWaitingSubtree());
    }
    // A container already held: the last object added is the walk's, not the container.
    {
        CRuleMemory expected;
        CRuleMemory waiting;
        expected.AddComponent(rackA);
        waiting.AddComponent(rackA);
        atOnce(expected, rackA);
        waiting.AddSubtree(rackA);
        EXPECT_EQ(waiting.GetLastAdded(), expected.GetLastAdded());
        EXPECT_EQ(waiting.GetObjects(), expected.GetObjects());
    }

    // Walked before the model changes, the memory keeps the model it was given.
    CRuleMemory before;
    atOnce(before, suite.get());
    CRuleMemory waiting;
    waiting.AddSubtree(suite.get());
    waiting.AddComponentAdded(loose); // no look at the objects
    EXPECT_TRUE(waiting.HasWaitingSubtree());
    CRuleMemory::FillWaiting();
    EXPECT_FALSE(waiting.HasWaitingSubtree());
    auto* added = new CComponent;
    rackB->AddChild(added, nullptr);
    EXPECT_EQ(waiting.GetObjects(), before.GetObjects());

    // A memory cleared or gone is no longer walked.
    {
        CRuleMemory gone;
        gone.AddSubtree(suite.get());
    }
    CRuleMemory cleared;
    cleared.AddSubtree(suite.get());
    cleared.Clear();
    CRuleMemory::FillWaiting();
    EXPECT_TRUE(cleared.GetObjects().empty());
}

// Objects taken out while the subtree waits stay out of the walk made later, which then holds
// what the walk made at once followed by the same removals would hold, last object included;
// so does a walk made after a part entered the subtree and left the memory with its tree.
TEST_F(MemoryTest, ObjectsTakenOutWhileTheSubtreeWaitsStayOut) {
    auto suite = std::make_unique<CGroupComponent>();
    auto* rackA = new CGroupComponent;
    auto* rackB = new CGroupComponent;
    auto* server = new CComponent;
    auto* disk = new CComponent;
    rackA->AddChild(server, nullptr);
    rackA->AddChild(disk, nullptr);
    suite->AddChild(rackA, nullptr);
    suite->AddChild(rackB, nullptr);
    auto* cable = new CComponent; // associated, in no container
    server->AddVirtualComponent(cable);
    CComponent* loose = Make("PART");
    CComponent* stranger = Make("PART"); // in neither the objects nor the subtree
    using Object = TSLY::Domain::Component::CVisualObject*;
    const auto atOnce = [&](CRuleMemory& memory) {
        ComponentList descendants;
        suite->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
        for (IComponent* descendant : descendants)
            memory.AddComponent(descendant);
        memory.AddComponent(suite.get());
    };
    const struct {
        const char* name;
        std::vector<Object> removed;
    } rows[] = {
        {"nothing", {}},
        {"one held before", {loose}},
        {"one the walk meets, held before too", {disk}},
        {"one only the walk meets", {server, cable}},
        {"twice, and one never held", {server, server, stranger}},
        {"the container itself", {suite.get()}},
        {"everything", {loose, disk, rackA, server, cable, rackB, suite.get()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CRuleMemory expected;
        CRuleMemory waiting;
        for (CRuleMemory* memory : {&expected, &waiting}) {
            memory->AddComponent(loose);
            memory->AddComponent(disk);
        }
        atOnce(expected);
        waiting.AddSubtree(suite.get());
        for (Object object : row.removed) {
            expected.RemoveObject(object);
            waiting.RemoveObject(object);
        }
        EXPECT_TRUE(waiting.HasWaitingSubtree());
        EXPECT_EQ(waiting.GetObjects(), expected.GetObjects());
        EXPECT_EQ(waiting.GetLastAdded(), expected.GetLastAdded());
    }

    // A rack with a server enters the suite after the hand-over and leaves the memory with its
    // tree, as a placement does.
    auto* rackC = new CGroupComponent;
    auto* inC = new CComponent;
    rackC->AddChild(inC, nullptr);
    CRuleMemory expected;
    CRuleMemory waiting;
    for (CRuleMemory* memory : {&expected, &waiting})
        memory->AddComponent(rackC);
    atOnce(expected);
    waiting.AddSubtree(suite.get());
    suite->AddChild(rackC, nullptr);
    for (CRuleMemory* memory : {&expected, &waiting})
        memory->RemoveObjectTree(rackC);
    EXPECT_EQ(waiting.GetObjects(), expected.GetObjects());
    EXPECT_EQ(waiting.GetLastAdded(), suite.get());
    EXPECT_EQ(expected.GetLastAdded(), suite.get());
}

// Racks that leave the waiting suite, kept first, are walked where they stood: the walk made
// later holds what the walk made before they left would hold, associated parts met once.
TEST_F(MemoryTest, RacksLeavingTheWaitingSuiteAreWalkedWhereTheyStood) {
    const auto atOnce = [](CRuleMemory& memory, TSLY::Domain::Component::CVisualObject* container) {
        ComponentList descendants;
        container->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
        for (IComponent* descendant : descendants)
            memory.AddComponent(descendant);
        memory.AddComponent(container);
    };
    const struct {
        const char* name;
        std::vector<int> leaving;
    } rows[] = {{"the first", {0}}, {"the middle one", {1}}, {"the last", {2}}, {"two, last first", {2, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSLY::Domain::Component::CSuite suite;
        std::vector<CGroupComponent*> racks;
        for (int r = 0; r < 3; ++r) {
            racks.push_back(new CGroupComponent);
            racks.back()->AddKind("RACK");
            racks.back()->SetExternalStatus(1);
            racks.back()->SetInternalStatus(1);
            auto* server = new CComponent;
            server->SetExternalStatus(r == 1 ? 0 : 1); // one the walk passes over
            server->SetInternalStatus(1);
            racks.back()->AddChild(server, nullptr);
            ASSERT_EQ(suite.AddChild(racks.back(), nullptr, 0, 0, 0), 0);
        }
        // Listed by the first rack, then met again through the last.
        racks[2]->AddVirtualComponent(racks[0]->GetChildList().front());
        CComponent* loose = Make("PART");
        CRuleMemory expected;
        CRuleMemory waiting;
        for (CRuleMemory* memory : {&expected, &waiting})
            memory->AddComponent(loose);
        atOnce(expected, &suite);
        waiting.AddSubtree(&suite);
        EXPECT_FALSE(
            waiting.KeepChildWhileWaiting(racks[0]->GetChildList().front())); // no child of the suite
        std::vector<std::unique_ptr<IComponent>> gone;
        for (const int r : row.leaving) {
            ASSERT_TRUE(waiting.KeepChildWhileWaiting(racks[static_cast<size_t>(r)]));
            EXPECT_FALSE(waiting.KeepChildWhileWaiting(racks[static_cast<size_t>(r)])); // kept once
            racks[static_cast<size_t>(r)]->DetachFromContainer();
            gone.emplace_back(racks[static_cast<size_t>(r)]);
        }
        EXPECT_TRUE(waiting.HasChildLeftWhileWaiting());
        EXPECT_EQ(waiting.GetObjects(), expected.GetObjects());
        EXPECT_EQ(waiting.GetLastAdded(), expected.GetLastAdded());
        EXPECT_FALSE(waiting.HasChildLeftWhileWaiting());
    }
}

// The lists of a long memory outlive it for the next one, which must start from nothing.
TEST_F(MemoryTest, ALongMemoryGoneLeavesNothingHeldToTheNext) {
    auto group = std::make_unique<CGroupComponent>();
    for (int i = 0; i < 100; ++i)
        group->AddChild(new CComponent, nullptr);
    for (int round = 0; round < 3; ++round) {
        CRuleMemory memory;
        memory.AddSubtree(group.get());
        EXPECT_EQ(memory.GetObjects().size(), 101u) << round;
        EXPECT_EQ(memory.GetObjects().back(), group.get());
    }
}

} // namespace
