// How components leave the model: areas and owners that let go of what is deleted, ids that
// are not taken for somebody else's part, groups that take only free components, walks that end
// on associated components that point at each other, and the pool's clean-up beside live areas.
#include "FactoryTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSimpleData.h"

#include <functional>
#include <map>
#include <memory>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CSimpleData;

namespace {

// Counts are keyed by address. An address freed and reused by another counted component in the
// same run would look like a double deletion, so each test creates its counted components before
// it deletes any, or clears the map between runs; unrelated components made after a deletion are
// plain, uncounted ones.
std::map<const void*, int>& Destroyed() {
    static std::map<const void*, int> counts;
    return counts;
}

// A component that counts its destructions.
template <class Base> class Counted : public Base {
public:
    // Runs on a delete through a base pointer too, since the base destructor is virtual. The
    // address serves just as a key and is not followed later.
    ~Counted() override { ++Destroyed()[this]; }
};

class LifetimeTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        Destroyed().clear();
    }
    static CComponentPool* Pool() { return CComponentPool::GetInstance(); }
    // Every counted component was destroyed exactly once; how many there were.
    static int DestroyedOnce() {
        // A component that was never destroyed has no entry, so a leak shows as a total below the
        // expected number, not as a failure in the loop. Callers therefore have to compare the
        // result with the number they created.
        int total = 0;
        for (const auto& [object, count] : Destroyed()) {
            EXPECT_EQ(count, 1) << object;
            total += count;
        }
        return total;
    }
};

struct AreaCase {
    const char* name;
    std::function<std::unique_ptr<CConfigArea>()> make;
};

const AreaCase kAreas[] = {
    {"floor", [] { return std::make_unique<CFloor>(); }},
    {"unconfigured", [] { return std::make_unique<CUnConfigured>(nullptr); }},
    {"suite", [] { return std::make_unique<CSuite>(); }},
};

// A kit and its associated part both placed in the area.
void PlaceKitWithPart(CConfigArea& area, bool kitFirst) {
    // The part has two holders that could delete it: the kit, through its associated list, and the
    // area, in which it is placed directly. Both components carry RACK, as the same pair is also
    // placed in a suite.
    auto* kit = new Counted<CGroupComponent>;
    kit->AddKind("KIT");
    kit->AddKind("RACK");
    auto* part = new Counted<CGroupComponent>;
    part->AddKind("RACK");
    part->SetAssociated(true);
    kit->AddVirtualComponent(part);
    for (IComponent* component : kitFirst ? ComponentList{kit, part} : ComponentList{part, kit})
        ASSERT_TRUE(IsPlaced(area.AddChild(component, nullptr, 0, 0, 0)));
}

TEST_F(LifetimeTest, AnAreaDeletesAKitAndItsAssociatedPartOnceEach) {
    // Three areas, reset or destroyed, kit first or part first: twelve runs. Each expects a total
    // of 2, one for the kit and one for the part; if the area and the kit both deleted the part,
    // its count alone would be 2 and DestroyedOnce would report it.
    for (const AreaCase& area : kAreas)
        for (bool reset : {true, false})
            for (bool kitFirst : {true, false}) {
                SCOPED_TRACE(std::string(area.name) + (reset ? " reset" : " destroyed") +
                             (kitFirst ? ", kit first" : ", part first"));
                Destroyed().clear();
                std::unique_ptr<CConfigArea> holder = area.make();
                PlaceKitWithPart(*holder, kitFirst);
                if (reset) {
                    holder->Reset();
                    EXPECT_TRUE(holder->IsEmpty());
                } else {
                    holder.reset();
                }
                EXPECT_EQ(DestroyedOnce(), 2);
                EXPECT_TRUE(Pool()->IsEmpty());
            }
}

struct Leaving {
    const char* name;
    // Takes the selected server out of the model; the rack is passed for cases that remove it.
    std::function<void(IComponent* rack, IComponent* server)> leave;
};

TEST_F(LifetimeTest, AnAreaForgetsItsCurrentComponentWhenItLeavesOrDies) {
    const Leaving cases[] = {
        {"queued and deleted",
         [](IComponent*, IComponent* server) {
             CGarbageCollector::GetInstance()->Garbage(server);
             CGarbageCollector::GetInstance()->CleanUp();
         }},
        {"deleted outright", [](IComponent*, IComponent* server) { delete server; }},
        {"its rack taken out", [](IComponent* rack, IComponent*) { rack->DetachFromContainer(); }},
        {"its rack deleted", [](IComponent* rack, IComponent*) { delete rack; }},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        CSuite suite;
        auto* rack = new CGroupComponent;
        rack->AddKind("RACK");
        ASSERT_EQ(suite.AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
        auto* server = new CGroupComponent;
        ASSERT_EQ(rack->AddChild(server, nullptr), PLACE_DONE);
        // The selection travels up from the server through its rack to the suite, which records
        // both. The three ASSERTs make sure that there is something to forget before the case
        // runs.
        server->Select();
        ASSERT_EQ(suite.GetCurrentComponent(), server);
        ASSERT_EQ(suite.GetRack(), rack);
        ASSERT_TRUE(suite.IsInstalledSupported());

        c.leave(rack, server);
        EXPECT_EQ(suite.GetCurrentComponent(), nullptr);
        EXPECT_EQ(suite.GetRack(), nullptr);
        EXPECT_FALSE(suite.IsInstalledSupported());
        // Once detached, the rack belongs to the test, with the server still inside it. In the
        // other cases it is either deleted already or still in the suite, which deletes it at the
        // end of the pass.
        if (std::string(c.name) == "its rack taken out")
            delete rack;
    }

    // A component that stays where it is stays current when another one leaves.
    CUnConfigured general(nullptr);
    auto* kept = new CComponent;
    auto* other = new CComponent;
    general.AddComponent(kept);
    general.AddComponent(other);
    kept->Select();
    delete other;
    EXPECT_EQ(general.GetCurrentComponent(), kept);
}

TEST_F(LifetimeTest, AHolderLetsGoOfADiscardedAttachedComponent) {
    const std::pair<const char*, std::function<IComponent*()>> holders[] = {
        {"group", [] { return new Counted<CGroupComponent>; }},
        {"container", [] { return new Counted<CContainer>; }},
        {"leaf", [] { return new Counted<CComponent>; }},
    };
    for (const auto& [name, make] : holders) {
        SCOPED_TRACE(name);
        Destroyed().clear();
        IComponent* holder = make();
        auto* option = new Counted<CComponent>;
        auto* adopted = new Counted<CComponent>;
        holder->AttachChild(option);
        holder->AdoptComponents({adopted});
        ASSERT_EQ(holder->GetAttachedList(), (ComponentList{option, adopted}));

        CGarbageCollector::GetInstance()->Garbage(option);
        // The option stays alive until CleanUp, but it has already left its holder when Garbage
        // returns; the adopted component remains attached.
        EXPECT_EQ(option->GetContainer(), nullptr);
        EXPECT_EQ(holder->GetAttachedList(), ComponentList{adopted});
        CGarbageCollector::GetInstance()->CleanUp();
        // The total walks the attached components.
        EXPECT_EQ(holder->GetTotalPrice(1), 0.0);
        delete holder;
        // CleanUp destroyed the option, and the holder took the adopted component with it, which
        // makes three.
        EXPECT_EQ(DestroyedOnce(), 3);
    }
}

TEST_F(LifetimeTest, ADeadPartsIdIsNotTakenForItsOwnersPartAgain) {
    auto* kit = new Counted<CGroupComponent>;
    kit->AddKind("KIT");
    auto* owner = new Counted<CGroupComponent>;
    auto* member = new Counted<CComponent>;
    auto* part = new Counted<CComponent>;
    member->SetKitMember(true);
    part->SetAssociated(true);
    kit->AddVirtualComponent(member);
    owner->AddVirtualComponent(part);
    // A clone lists the same part under the same id.
    auto* clone = new Counted<CGroupComponent>;
    clone->GetVirtualList()->Assign(*owner->GetVirtualList());
    const int memberId = member->GetRunTimeID();
    const int partId = part->GetRunTimeID();

    CGarbageCollector::GetInstance()->Garbage(member);
    CGarbageCollector::GetInstance()->CleanUp();
    delete part;
    // The member went through the collector and the part by a plain delete; either way the id has
    // to leave every list it was in, including the one copied to the clone.
    EXPECT_TRUE(kit->GetVirtualList()->IsEmpty());
    EXPECT_TRUE(owner->GetVirtualList()->IsEmpty());
    EXPECT_TRUE(clone->GetVirtualList()->IsEmpty());

    // The freed ids go to new, unrelated components, which stay out of the old owners' lists.
    auto* stranger = new CComponent;
    auto* another = new CComponent;
    // The pool is expected to hand freed ids out again in the order they were freed, the member's
    // first. No other component may be created between the deletions and these two, or the ids
    // would shift; the ASSERT stops the test then, since the checks below would prove nothing.
    ASSERT_EQ(std::make_pair(stranger->GetRunTimeID(), another->GetRunTimeID()),
              std::make_pair(memberId, partId));
    // The lists resolve ids through the pool, so an id left behind would return the stranger as an
    // associated component here, and deleting the old owner could destroy it.
    EXPECT_TRUE(kit->GetAssociatedComponents(true).empty());
    EXPECT_TRUE(owner->GetAssociatedComponents(true).empty());
    EXPECT_EQ(owner->FindParentOf(another), nullptr);
    delete kit;
    delete owner;
    delete clone;
    EXPECT_EQ(Pool()->GetComponent(memberId), stranger);
    EXPECT_EQ(Pool()->GetComponent(partId), another);
    delete stranger;
    delete another;
    EXPECT_EQ(DestroyedOnce(), 5);
}

TEST_F(LifetimeTest, APartSharedWithACopyStaysListedUntilTheLastCopyGoes) {
    auto* owner = new CGroupComponent;
    auto* part = new CComponent;
    auto* copy = new CComponent;
    // The copy answers to the same id as the part. The owner's list goes by id, so after the part
    // is deleted the entry stands for the copy, and it is removed when no component with that id
    // is left.
    copy->SetRunTimeID(part->GetRunTimeID(), false);
    owner->AddVirtualComponent(part);
    delete part;
    EXPECT_EQ(owner->GetAssociatedComponents(true), ComponentList{copy});
    delete copy;
    EXPECT_TRUE(owner->GetVirtualList()->IsEmpty());
    delete owner;
}

TEST_F(LifetimeTest, ThePoolAnswersByIdAsCopiesShareMoveAndLeaveIt) {
    auto* first = new CComponent;
    auto* second = new CComponent;
    auto* third = new CComponent;
    const int id = first->GetRunTimeID();
    second->SetRunTimeID(id, false);
    third->SetRunTimeID(id, false);
    // With true, released components count as well; with false they are left out. Three share the
    // id here. After first is released, false gives 2, and once second has moved away, true still
    // gives 2, for first and third.
    EXPECT_EQ(Pool()->CountComponents(id, true), 3);
    EXPECT_EQ(Pool()->GetComponent(id), first);

    // A released copy gives way to the next one that came, though it stays the first entry.
    first->ReleaseSubtree();
    EXPECT_EQ(Pool()->GetComponent(id), second);
    EXPECT_EQ(Pool()->FindFirstComponent(id), first);
    EXPECT_EQ(Pool()->CountComponents(id, false), 2);

    const int moved = third->GetRunTimeID() + 1000;
    second->SetRunTimeID(moved, false);
    EXPECT_EQ(Pool()->GetComponent(moved), second);
    EXPECT_EQ(Pool()->CountComponents(id, true), 2);
    delete first;
    EXPECT_EQ(Pool()->GetComponent(id), third);
    ComponentList byId;
    EXPECT_EQ(Pool()->GetComponentsById(id, byId), 1);
    delete third;
    delete second;
    EXPECT_EQ(Pool()->GetComponent(id), nullptr);
    EXPECT_EQ(Pool()->GetComponent(moved), nullptr);
    EXPECT_EQ(Pool()->CountComponents(id, true), 0);
    // A removed component leaves no entry behind, so the next one that takes the id is found.
    auto* next = new CComponent;
    next->SetRunTimeID(id, false);
    EXPECT_EQ(Pool()->GetComponent(id), next);
    delete next;
}

TEST_F(LifetimeTest, AGroupTakesOnlyComponentsThatNoOtherContainerHolds) {
    auto* shelf = new Counted<CGroupComponent>;
    auto* rack = new Counted<CContainer>;
    auto* held = new Counted<CComponent>;
    auto* built = new Counted<CComponent>;
    built->SetInternalStatus(BUILT_IN);
    shelf->AddMember(held, true);
    ASSERT_EQ(held->GetContainer(), shelf);
    ASSERT_EQ(rack->AddChild(built, nullptr), PLACE_DONE);
    auto* attached = new Counted<CComponent>;
    rack->AttachChild(attached);

    auto* group = new Counted<CGroupComponent>;
    group->SetGridSize(1, 1, 1);
    // The three are held in different ways: as a group member, as a built-in child and as an
    // attached component. The group has to refuse each of them on all three roads, AddMember,
    // AddChild and PlaceChildInGrid, and leave its container as it was.
    for (IComponent* taken : {static_cast<IComponent*>(held), static_cast<IComponent*>(built),
                              static_cast<IComponent*>(attached)}) {
        const CVisualObject* before = taken->GetContainer();
        group->AddMember(taken, true);
        EXPECT_EQ(group->AddChild(taken, nullptr), PLACE_REFUSED);
        EXPECT_EQ(group->PlaceChildInGrid(taken, GridRecord{1, 1, 1, 1, 1, 1}), PLACE_REFUSED);
        EXPECT_EQ(taken->GetContainer(), before);
    }
    EXPECT_TRUE(group->GetChildList().empty());
    GridRecord cells{};
    EXPECT_EQ(group->GetChildPlacement(held, cells), 0);
    EXPECT_EQ(cells.nHeightCount + cells.nWidthCount + cells.nDepthCount, 0);
    EXPECT_EQ(shelf->GetChildList(), ComponentList{held});

    // A member already in the group is taken again without a second entry; a component does not
    // take its own container.
    auto* loose = new Counted<CComponent>;
    group->AddMember(loose, true);
    EXPECT_EQ(group->AddChild(loose, nullptr), PLACE_DONE);
    EXPECT_EQ(group->GetChildList(), ComponentList{loose});
    auto* inner = new Counted<CGroupComponent>;
    group->AddMember(inner, true);
    inner->AddMember(group, true);
    EXPECT_EQ(group->GetContainer(), nullptr);
    EXPECT_TRUE(inner->GetChildList().empty());
    EXPECT_EQ(inner->AddChild(group, nullptr), PLACE_REFUSED);
    auto* box = new Counted<CContainer>;
    box->SetInternalStatus(BUILT_IN);
    ASSERT_EQ(rack->AddChild(box, nullptr), PLACE_DONE);
    // The rack gets the status with which box was just accepted, so that its being the container
    // of box is what stands in the way.
    rack->SetInternalStatus(BUILT_IN);
    EXPECT_EQ(box->AddChild(rack, nullptr), PLACE_REFUSED);
    EXPECT_EQ(rack->GetContainer(), nullptr);

    delete shelf;
    delete rack;
    delete group;
    // First shelf and held, then rack, built, attached and box, then group, loose and inner: nine.
    // A refused component stays with its first holder and is deleted by it alone.
    EXPECT_EQ(DestroyedOnce(), 9);
}

TEST_F(LifetimeTest, AreasAndAttachmentsTakeOnlyFreeComponents) {
    auto* shelf = new Counted<CGroupComponent>;
    auto* held = new Counted<CGroupComponent>;
    // With the kind RACK set, the suite's refusals cannot be put down to a part that is no rack;
    // its place in shelf is the reason left.
    held->AddKind("RACK");
    held->AddKind("OPTIONSUITE");
    shelf->AddMember(held, true);
    ASSERT_EQ(held->GetContainer(), shelf);

    CFloor floor;
    CUnConfigured general(nullptr);
    CSuite suite;
    EXPECT_EQ(floor.AddChild(held, nullptr), PLACE_REFUSED);
    // The attach calls give no result that is checked here, so their refusal is seen in the empty
    // area and the empty attached lists below.
    floor.AttachChild(held);
    EXPECT_EQ(general.AddChild(held, nullptr), PLACE_REFUSED);
    EXPECT_EQ(general.AddComponent(held), PLACE_REFUSED);
    EXPECT_EQ(suite.AddChild(held, nullptr, 0, 0, 0), AREA_NOT_TAKEN);
    EXPECT_EQ(suite.AddChild(held, nullptr), AREA_NOT_TAKEN);
    EXPECT_EQ(suite.AddRack(held), AREA_NOT_TAKEN);
    EXPECT_EQ(suite.InsertRackFirst(held), AREA_NOT_TAKEN);
    auto* other = new Counted<CComponent>;
    other->AttachChild(held);
    other->AdoptComponents({held});
    // Nor does a component take one of its own containers.
    held->AttachChild(shelf);
    held->AdoptComponents({shelf});

    EXPECT_EQ(held->GetContainer(), shelf);
    EXPECT_EQ(shelf->GetContainer(), nullptr);
    for (const CConfigArea* area :
         {static_cast<const CConfigArea*>(&floor), static_cast<const CConfigArea*>(&general),
          static_cast<const CConfigArea*>(&suite)})
        EXPECT_TRUE(area->IsEmpty()) << area->GetName();
    EXPECT_TRUE(other->GetAttachedList().empty());
    EXPECT_TRUE(held->GetAttachedList().empty());
    delete shelf;
    delete other;
    EXPECT_EQ(DestroyedOnce(), 3);
}

TEST_F(LifetimeTest, WalksEndOnComponentsAssociatedWithEachOther) {
    const std::pair<const char*, std::function<IComponent*()>> kinds[] = {
        {"groups", [] { return new CGroupComponent; }},
        {"leaves", [] { return new CComponent; }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        CFloor floor;
        IComponent* first = make();
        IComponent* second = make();
        // The two list each other, so a walk that follows associated components without noting
        // where it has been would not end.
        first->AddVirtualComponent(second);
        second->AddVirtualComponent(first);
        // A chain that comes back to its start through a child.
        auto* holder = new CGroupComponent;
        auto* inside = new CGroupComponent;
        holder->AddMember(inside, true);
        inside->AddVirtualComponent(holder);
        // Placing first and holder is enough: second and inside are reached through them, and the
        // floor deletes all four at the end of the pass, as the empty pool after the loop shows.
        floor.AddChild(first, nullptr);
        floor.AddChild(holder, nullptr);

        CComponent stranger;
        CSimpleData record;
        // Searches for something that is not there are the hard case, since they have to go
        // through the whole ring before they can answer null.
        EXPECT_EQ(first->FindParentOf(&stranger), nullptr);
        EXPECT_EQ(first->FindParentOf(second), first);
        EXPECT_EQ(second->FindParentOf(first), second);
        EXPECT_EQ(holder->FindParentOf(&stranger), nullptr);
        EXPECT_EQ(floor.FindParentOf(&stranger), nullptr);
        EXPECT_EQ(first->FindSimpleDataOwner(&record), nullptr);
        EXPECT_EQ(floor.FindSimpleDataOwner(&record), nullptr);
        EXPECT_FALSE(first->HasConnections());
        EXPECT_FALSE(holder->HasConnections());
        second->GetSimpleDataList().push_back(&record);
        EXPECT_EQ(first->FindSimpleDataOwner(&record), second);
        EXPECT_EQ(floor.FindSimpleDataOwner(&record), second);
        // The record is a local that is destroyed before the floor, so the list must not keep its
        // address until the components are deleted.
        second->GetSimpleDataList().clear();

        ComponentList loaded;
        first->GetAllLoaded(loaded);
        EXPECT_EQ(loaded.size(), 2u);
        ComponentList descendants;
        holder->CollectDescendants(descendants, ALL_EXT, ALL_INT);
        // The child inside lists holder as associated, so the start of the walk turns up in its
        // own result, once, and the walk ends there.
        EXPECT_EQ(descendants, (ComponentList{inside, holder}));
    }
    EXPECT_TRUE(Pool()->IsEmpty());
}

TEST_F(LifetimeTest, NamesAndSelectionEndOnComponentsThatPointAtEachOther) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    TSLY::Domain::Configurator::CConfiguration* configuration = document.GetConfiguration();
    CSuite* suite = configuration->GetSuite();
    IComponent* racks[2] = {new CGroupComponent, new CGroupComponent};
    for (int i = 0; i < 2; ++i) {
        racks[i]->AddKind("RACK");
        racks[i]->SetAssociated(true);
        racks[i]->SetHidePrintLocation(2);
        racks[i]->AddVirtualComponent(racks[1 - i]);
        ASSERT_EQ(suite->AddChild(racks[i], nullptr, 0, 0, 0), PLACE_DONE);
    }
    // Each rack is the other's parent: the name is that of the last one reached.
    EXPECT_EQ(racks[0]->GetDisplayName(), "B");
    EXPECT_EQ(racks[1]->GetDisplayName(), "A");

    // Loose components linked to each other pass a selection on until it comes back.
    auto* first = new CComponent;
    auto* second = new CComponent;
    first->SetLinkedComponent(second);
    second->SetLinkedComponent(first);
    // Neither component is in an area, so the selection reaches none and the suite still has no
    // current component.
    first->Select();
    EXPECT_EQ(suite->GetCurrentComponent(), nullptr);
    // A link that leads into an area ends there.
    second->SetLinkedComponent(racks[0]);
    first->Select();
    // The suite's current component is the one that was selected, not the rack by which the
    // selection reached the suite.
    EXPECT_EQ(suite->GetCurrentComponent(), first);
    EXPECT_EQ(configuration->GetActiveArea(), suite);
    delete first;
    delete second;
    // The document is a local, so the global pointer to it must be cleared before it is destroyed
    // on return.
    CBriselDoc::SetActiveDocument(nullptr);
}

TEST_F(LifetimeTest, ThePoolTakesWhatItDeletesOutOfLiveAreas) {
    CFloor floor;
    CUnConfigured general(nullptr);
    CSuite suite;
    auto* standing = new Counted<CComponent>;
    auto* loose = new Counted<CComponent>;
    auto* waiting = new Counted<CComponent>;
    auto* rack = new Counted<CGroupComponent>;
    rack->AddKind("RACK");
    auto* server = new Counted<CComponent>;
    rack->AddMember(server, true);
    floor.AddChild(standing, nullptr);
    floor.AttachChild(loose);
    general.AddComponent(waiting);
    suite.AddChild(rack, nullptr, 0, 0, 0);
    // One selection per area, so that each has a current component to forget; the server's goes up
    // through its rack to the suite.
    standing->Select();
    waiting->Select();
    server->Select();

    // Five components, the server inside the rack included, are deleted while the areas still
    // live. The areas are destroyed after the checks, and an owned pointer left in one of them
    // would then lead to a second deletion.
    EXPECT_EQ(Pool()->CleanUp(false), 5);
    EXPECT_EQ(DestroyedOnce(), 5);
    for (const CConfigArea* area :
         {static_cast<const CConfigArea*>(&floor), static_cast<const CConfigArea*>(&general),
          static_cast<const CConfigArea*>(&suite)}) {
        EXPECT_TRUE(area->IsEmpty()) << area->GetName();
        EXPECT_EQ(area->GetCurrentComponent(), nullptr) << area->GetName();
    }
    EXPECT_TRUE(general.GetIdMap().empty());
}

} // namespace

namespace {

using CatalogueLifetime = TSLY::Test::FactoryTest;

TEST_F(CatalogueLifetime, ReloadingTheCatalogueDeletesEveryComponentFirst) {
    CBriselDoc document;
    CUnConfigured* general = document.GetUnConfigured();
    IComponent* server = Factory()->CreateBriselObject("G-VX220", 1, nullptr, false);
    ASSERT_TRUE(server);
    ASSERT_EQ(general->AddComponent(server), AREA_PLACED);
    server->Select();
    // The reload has to find components wherever they are: in an area, queued in the collector
    // and, for the kit, held by nobody. No component made before LoadDemo may be used after it, so
    // server stays a raw pointer that the test does not delete.
    CGarbageCollector::GetInstance()->Garbage(Factory()->CreateBriselObject("G-VX110", 1, nullptr, false));
    ASSERT_TRUE(Factory()->CreateBriselObject("G-KIT-R25S", 1, nullptr, false));

    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
    EXPECT_EQ(CGarbageCollector::GetInstance()->GetCount(), 0);
    EXPECT_TRUE(general->IsEmpty());
    EXPECT_TRUE(general->GetIdMap().empty());
    EXPECT_EQ(general->GetCurrentComponent(), nullptr);
    // The new catalogue builds as before.
    std::unique_ptr<IComponent> again(Make("G-VX220"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetGlobalId(), "G-VX220");
}

} // namespace

namespace {

// What kinds live components hold is known at every moment: a kind is there while one
// component holding it lives, whichever way it got the kind, and gone with the last of them.
TEST_F(CatalogueLifetime, TheKindsOfLiveComponentsAreKnown) {
    // Three roads to a kind: AddKind, AddKinds and the catalogue. The second names its kind twice;
    // if that were counted twice but given back once, the kind would outlive its last holder.
    const struct {
        const char* kind;
        std::function<IComponent*()> make;
    } rows[] = {
        {"LIFETIME_OWN",
         [] {
             auto* part = new CComponent;
             part->AddKind("LIFETIME_OWN");
             return part;
         }},
        {"LIFETIME_LISTED",
         [] {
             auto* part = new CContainer;
             part->AddKinds({"LIFETIME_LISTED", "LIFETIME_LISTED"});
             return part;
         }},
        {"GID_G-VX110", [] { return Factory()->CreateBriselObject("G-VX110", 1, nullptr, false); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_FALSE(IComponent::AnyHasKind(row.kind));
        std::unique_ptr<IComponent> first(row.make());
        // A copy of a catalogue part takes its kinds as the original did.
        std::unique_ptr<IComponent> second(first->GetTemplate() ? first->Clone(0) : row.make());
        ASSERT_TRUE(second);
        EXPECT_TRUE(IComponent::AnyHasKind(row.kind));
        // Every road that writes a kind makes the component answer to it.
        EXPECT_TRUE(first->IsKind(row.kind, false));
        EXPECT_TRUE(second->IsKind(std::string(row.kind), false));
        EXPECT_FALSE(first->IsKind("LIFETIME_NONE", false));
        first.reset();
        EXPECT_TRUE(IComponent::AnyHasKind(row.kind));
        second.reset();
        EXPECT_FALSE(IComponent::AnyHasKind(row.kind));
    }
    // The kinds of a component's class and of a kit member.
    auto group = std::make_unique<CGroupComponent>();
    group->SetKitMember(true);
    EXPECT_TRUE(IComponent::AnyHasKind("GROUP"));
    EXPECT_TRUE(IComponent::AnyHasKind("KIT_MEMBER"));
    EXPECT_TRUE(group->IsKind("GROUP", false));
    EXPECT_TRUE(group->IsKind("KIT_MEMBER", false));
    // Reloading the catalogue deletes every component, and their kinds go with them.
    IComponent* server = Factory()->CreateBriselObject("G-VX220", 1, nullptr, false);
    ASSERT_TRUE(server);
    ASSERT_TRUE(IComponent::AnyHasKind("GID_G-VX220"));
    // Given up before the reload, which would otherwise leave the unique_ptr with a deleted
    // component to delete again.
    group.release(); // the pool deletes it with the rest
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    EXPECT_FALSE(IComponent::AnyHasKind("GID_G-VX220"));
    EXPECT_FALSE(IComponent::AnyHasKind("KIT_MEMBER"));
}

} // namespace
