/*
 * Checks how components form a tree: how walks collect and filter them, who deletes whom, and in
 * what order containers and groups keep their children. Most tests use one small rack built by the
 * fixture and compare whole lists, so the order of a walk is checked along with its content. A
 * component can hang below another as a child, as an attached part or as an associated one, and
 * the walks and deletions treat these links differently. The rack deletes what hangs below it, so
 * a test that takes a part out must put it back or delete it itself.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/configurator/CSimpleData.h"

#include <memory>
#include <tuple>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CSimpleData;

namespace {

// Only the rack is deleted at the end. The other pointers look into its tree and dangle once a
// test deletes their component, so such a test must not use them again.
class TreeTest : public TSLY::Test::ComponentTest {
protected:
    // A rack holding a new server that carries an existing option and an installed, built-in
    // board; the server has an associated cable and the rack a loose associated manual.
    void SetUp() override {
        // The base resets the pool and the factory, so it must run before the first component is
        // made.
        ComponentTest::SetUp();
        rack = new CGroupComponent;
        server = new CGroupComponent;
        option = new CComponent;
        board = new CComponent;
        cable = new CComponent;
        manual = new CComponent;
        option->SetExternalStatus(EXISTING);
        board->SetExternalStatus(INSTALLED);
        board->SetInternalStatus(BUILT_IN);
        cable->SetAssociated(true);
        manual->SetAssociated(true);
        manual->SetExternalStatus(EXISTING);
        server->AddChild(option, nullptr);
        server->AddChild(board, nullptr);
        rack->AddChild(server, nullptr);
        server->AddVirtualComponent(cable);
        rack->AddVirtualComponent(manual);
    }
    void TearDown() override {
        // The tree goes while the pool and the other services still stand; the base tears those
        // down afterwards.
        delete rack;
        ComponentTest::TearDown();
    }
    CGroupComponent* rack = nullptr;
    CGroupComponent* server = nullptr;
    CComponent* option = nullptr;
    CComponent* board = nullptr;
    CComponent* cable = nullptr;
    CComponent* manual = nullptr;
};

TEST_F(TreeTest, CollectChildrenWalksBelowComponentsThatDoNotPass) {
    // A component is listed only if it passes both masks, and mask bits can be combined. Failing
    // does not end the walk: for EXISTING the new server is left out, but the option inside it is
    // found. The rack where the walk starts is not listed.
    const struct {
        int external;
        int internal;
        ComponentList expected;
    } cases[] = {
        {ALL_EXT, ALL_INT, {server, option, board}},
        {NEW, ALL_INT, {server}},
        {EXISTING, ALL_INT, {option}},
        {EXISTING | INSTALLED, ALL_INT, {option, board}},
        {ALL_EXT, BUILT_IN, {board}},
        {ALL_EXT, SIMPLE, {server, option}},
        {NONE_EXT, ALL_INT, {}},
        {ALL_EXT, NONE_INT, {}},
    };
    for (const auto& c : cases) {
        ComponentList list;
        rack->CollectChildren(list, c.external, c.internal);
        EXPECT_EQ(list, c.expected) << c.external << " " << c.internal;
    }
}

TEST_F(TreeTest, CollectDescendantsAddsAssociatedComponentsThatPass) {
    ComponentList all;
    rack->Collect(all, ALL_EXT, ALL_INT);
    // The children come first, from the top down, then the associated components from the inside
    // out: the server's cable before the rack's manual.
    EXPECT_EQ(all, (ComponentList{server, option, board, cable, manual}));

    ComponentList existing;
    rack->CollectDescendants(existing, EXISTING, ALL_INT);
    // The masks apply to associated components too: the existing manual passes, the cable does
    // not.
    EXPECT_EQ(existing, (ComponentList{option, manual}));

    // A leaf hands over its associated components whatever the masks.
    auto* leaf = new CComponent;
    option->AddVirtualComponent(leaf);
    ComponentList fromLeaf;
    option->CollectDescendants(fromLeaf, NONE_EXT, NONE_INT);
    EXPECT_EQ(fromLeaf, ComponentList{leaf});
    ComponentList none;
    option->CollectChildren(none, ALL_EXT, ALL_INT);
    EXPECT_TRUE(none.empty());
}

// A long list is searched through a set: what the caller listed already, long before the walk,
// is still not listed twice.
TEST_F(TreeTest, CollectDescendantsIntoALongListSkipsWhatItHolds) {
    // The copies the caller put in stay as they are; only what the walk would add is checked
    // against the list. The manual hangs on the rack itself and the cable one level deeper, so
    // both depths are tried.
    ComponentList withManual(40, manual);
    rack->CollectDescendants(withManual, ALL_EXT, ALL_INT);
    ComponentList expected(40, manual);
    expected.insert(expected.end(), {server, option, board, cable});
    EXPECT_EQ(withManual, expected);

    ComponentList withCable(40, cable);
    rack->CollectDescendants(withCable, ALL_EXT, ALL_INT);
    expected.assign(40, cable);
    expected.insert(expected.end(), {server, option, board, manual});
    EXPECT_EQ(withCable, expected);
}

// Long walks one after the other: a walk takes up the set an earlier one grew, and must not
// believe its list holds what only the earlier list held.
TEST_F(TreeTest, LongWalksOneAfterTheOtherSkipOnlyWhatTheirOwnListHolds) {
    // The fillers belong to no tree, so this vector has to keep them alive while the lists point
    // to them.
    std::vector<std::unique_ptr<CComponent>> fillers;
    ComponentList head;
    for (int i = 0; i < 1500; ++i) {
        fillers.push_back(std::make_unique<CComponent>());
        head.push_back(fillers.back().get());
    }
    // The second round starts with a set that both walks of the first round have used.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ComponentList withManual = head;
        withManual.push_back(manual);
        rack->CollectDescendants(withManual, ALL_EXT, ALL_INT);
        ComponentList expected = head;
        expected.insert(expected.end(), {manual, server, option, board, cable});
        EXPECT_EQ(withManual, expected);

        // The manual was in the previous list but is not in this one, so it has to be added again,
        // at the end.
        ComponentList without = head;
        rack->CollectDescendants(without, ALL_EXT, ALL_INT);
        expected = head;
        expected.insert(expected.end(), {server, option, board, cable, manual});
        EXPECT_EQ(without, expected);
    }
}

TEST_F(TreeTest, KindTestsAreExactAndReachDescendantsWhenDeep) {
    // The board sits two levels below the rack, so only a deep test made on the rack can find this
    // kind.
    board->AddKind("RACK_RAIL");
    EXPECT_TRUE(rack->IsKind("GROUP", false));
    EXPECT_FALSE(rack->IsKind("RACK_RAIL", false));
    EXPECT_TRUE(rack->IsKind("RACK_RAIL", true));
    EXPECT_FALSE(rack->IsKind("rack_rail", true));
    // The component kind has a bit of its own, which answers alone: for that name only.
    EXPECT_TRUE(board->IsKind("COMPONENT", false));
    EXPECT_TRUE(rack->IsKind(std::string("COMPONENT"), false));
    EXPECT_FALSE(rack->IsKind("COMPONENTS", true));
    EXPECT_FALSE(rack->IsKind("COMPONEN", true));
    EXPECT_EQ(rack->HasKind("RACK_RAIL", true), 1);
    // An empty list of kinds matches nothing.
    EXPECT_FALSE(rack->IsAnyKind({}));
    EXPECT_TRUE(board->IsAnyKind({"X", "RACK_RAIL"}));
    EXPECT_EQ(rack->GetKinds(), (KindList{"COMPONENT", "GROUP"}));
    EXPECT_EQ(CContainer().GetKinds(), (KindList{"COMPONENT", "CONTAINER"}));

    // The flag and the kind are separate: setting the flag also adds the kind, but clearing the
    // flag leaves the kind in place.
    option->SetKitMember(true);
    option->SetKitMember(false);
    EXPECT_TRUE(option->IsKind("KIT_MEMBER", false));
    EXPECT_FALSE(option->IsKitMember());
}

TEST_F(TreeTest, AssociatedComponentsAreResolvedAndFilteredByContainer) {
    auto* placedPart = new CComponent;
    // An associated component can be named by run-time id alone; it is looked up when the list is
    // read.
    server->AddVirtualComponentId(placedPart->GetRunTimeID());
    rack->AddChild(placedPart, nullptr);
    // With true the list includes components that sit in a container, such as the part placed in
    // the rack; with false only the loose cable is left.
    EXPECT_EQ(server->GetAssociatedComponents(true), (ComponentList{cable, placedPart}));
    EXPECT_EQ(server->GetAssociatedComponents(false), ComponentList{cable});

    // A deleted component drops out of the list by itself, with no call on the server.
    delete cable;
    cable = nullptr;
    EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{placedPart});

    // The part is in the caller's list already and is not added a second time.
    ComponentList ofKind{placedPart};
    server->GetAssociatedType("COMPONENT", ofKind);
    EXPECT_EQ(ofKind, ComponentList{placedPart});
}

TEST_F(TreeTest, FindParentOfLooksThroughAssociatedAndChildren) {
    EXPECT_EQ(rack->FindParentOf(cable), server);
    EXPECT_EQ(rack->FindParentOf(manual), rack);
    EXPECT_EQ(rack->FindParentOf(board), server);
    auto loose = std::make_unique<CComponent>();
    EXPECT_EQ(rack->FindParentOf(loose.get()), nullptr);

    CSimpleData own;
    // The data sought lies two levels below the entry in the board's list, so the search has to go
    // down through the nested data.
    CSimpleData* nested =
        own.AddChild(std::make_unique<CSimpleData>())->AddChild(std::make_unique<CSimpleData>());
    board->GetSimpleDataList().push_back(&own);
    EXPECT_EQ(rack->FindSimpleDataOwner(nested), board);
    EXPECT_EQ(rack->FindSimpleDataOwner(&own), board);
    CSimpleData stranger;
    EXPECT_EQ(rack->FindSimpleDataOwner(&stranger), nullptr);
    // The list holds a pointer to a local object. The board lives on until the teardown, so the
    // entry has to go before that object does.
    board->GetSimpleDataList().clear();
}

TEST_F(TreeTest, GetAllLoadedVisitsEachComponentOnce) {
    auto* attached = new CComponent;
    server->AttachChild(attached);
    // The cable is associated with two components.
    option->AddVirtualComponent(cable);
    ComponentList loaded;
    rack->GetAllLoaded(loaded);
    // At each component the associated ones come first, then the attached, then the children. The
    // cable is met at the server and is not listed again at the option.
    EXPECT_EQ(loaded, (ComponentList{manual, server, cable, attached, option, board}));
}

TEST_F(TreeTest, ReleaseSubtreeReachesChildrenButNotAttachedKitMembers) {
    auto* member = new CComponent;
    member->SetKitMember(true);
    server->AttachChild(member);
    auto* placedMember = new CComponent;
    placedMember->SetKitMember(true);
    server->AddChild(placedMember, nullptr);
    // Released are the rack and the children below it. Kit members are passed over whether
    // attached or placed, and so is the associated cable.
    rack->PrepareForDeletion();
    for (IComponent* component : {static_cast<IComponent*>(rack), static_cast<IComponent*>(server),
                                  static_cast<IComponent*>(option), static_cast<IComponent*>(board)})
        EXPECT_TRUE(component->IsReleased());
    EXPECT_FALSE(member->IsReleased());
    EXPECT_FALSE(placedMember->IsReleased());
    EXPECT_FALSE(cable->IsReleased());
}

TEST_F(TreeTest, DetachingTakesTheComponentOutAndResetsItsPlace) {
    server->SetX(5);
    server->SetY(6);
    server->SetZ(7);
    EXPECT_EQ(server->GetFloorX(), 5.0);
    server->DetachFromContainer();
    // Detaching clears both directions, the pointer to the container and the entry in its child
    // list, and sets the position back to 0.
    EXPECT_EQ(server->GetContainer(), nullptr);
    EXPECT_TRUE(rack->GetChildList().empty());
    EXPECT_EQ(server->GetX(), 0.0);
    EXPECT_EQ(server->GetPositionZ(), 0.0);
    EXPECT_EQ(server->GetFloorX(), 0.0);
    EXPECT_EQ(server->GetFloorZ(), 0.0);

    // Without a container nothing moves.
    server->SetX(3);
    server->DetachFromContainer();
    EXPECT_EQ(server->GetX(), 3.0);
    // Back into the rack, so that the teardown deletes the server with it.
    rack->AddChild(server, nullptr);
}

TEST_F(TreeTest, DeletingAComponentTakesItsSubtreeAndLeavesItsContainer) {
    auto* member = new CComponent;
    member->SetKitMember(true);
    server->AddChild(member, nullptr);
    auto* attached = new CComponent;
    server->AttachChild(attached);
    // The ids are read before the deletion, because afterwards only the pool can be asked whether
    // a component still lives.
    const int cableId = cable->GetRunTimeID();
    const int optionId = option->GetRunTimeID();
    const int attachedId = attached->GetRunTimeID();
    CComponentPool* pool = CComponentPool::GetInstance();

    delete server;
    EXPECT_TRUE(rack->GetChildList().empty());
    for (int id : {cableId, optionId, attachedId})
        EXPECT_EQ(pool->GetComponent(id), nullptr) << id;
    // A kit member is only let go; its kit deletes it.
    EXPECT_EQ(pool->GetComponent(member->GetRunTimeID()), member);
    EXPECT_EQ(member->GetContainer(), nullptr);
    // No kit holds this member here, so the test has to delete it.
    delete member;
}

TEST_F(TreeTest, AKitDeletesItsMembersWhereverTheyArePlaced) {
    auto* kit = new CComponent;
    kit->AddKind("KIT");
    auto* member = new CComponent;
    member->SetKitMember(true);
    // The kit holds its member as an associated component, while the place of the member is in the
    // server.
    kit->AddVirtualComponent(member);
    server->AddChild(member, nullptr);
    const int memberId = member->GetRunTimeID();
    delete kit;
    EXPECT_EQ(CComponentPool::GetInstance()->GetComponent(memberId), nullptr);
    // The member has also left the server's child list, so the teardown does not meet a deleted
    // component there.
    EXPECT_EQ(server->GetChildList(), (ComponentList{option, board}));
}

TEST_F(TreeTest, AContainerKeepsItsChildrenInPositionOrder) {
    // Places built-in children, which need no spaces, at the given positions and returns them in
    // the order they were added, so the expected lists can refer to them by index.
    auto place = [](CContainer& container, std::vector<std::tuple<double, double, double>> positions) {
        ComponentList added;
        for (auto [x, y, z] : positions) {
            auto* child = new CComponent;
            child->SetInternalStatus(BUILT_IN);
            child->SetX(x);
            child->SetY(y);
            child->SetZ(z);
            EXPECT_EQ(container.AddChild(child, nullptr), 0);
            added.push_back(child);
        }
        return added;
    };
    CContainer plain;
    ComponentList normal = place(plain, {{0, 10, 0}, {0, 20, 0}, {0, 5, 1}});
    // The smaller z comes first and, for the same z, the higher y: 20, then 10, then the child at
    // z 1.
    EXPECT_EQ(plain.GetChildList(), (ComponentList{normal[1], normal[0], normal[2]}));

    CContainer eia;
    // This kind turns the order round: the lower y comes first. Among the children at y 1, z 5
    // goes before z 0, and x 0 before x 1.
    eia.AddKind("EIASPACE");
    ComponentList stacked = place(eia, {{0, 2, 0}, {0, 1, 0}, {0, 3, 0}, {1, 1, 0}, {0, 1, 5}});
    EXPECT_EQ(eia.GetChildList(),
              (ComponentList{stacked[4], stacked[1], stacked[3], stacked[0], stacked[2]}));

    // A part that takes space is refused without spaces; a placed one cannot be added twice.
    auto* simple = new CComponent;
    EXPECT_EQ(plain.AddChild(simple, nullptr), PLACE_REFUSED);
    EXPECT_EQ(plain.AddChild(normal[0], nullptr), PLACE_REFUSED);
    EXPECT_EQ(eia.AddChild(normal[0], nullptr), PLACE_REFUSED);
    EXPECT_EQ(plain.AddChild(&plain, nullptr), PLACE_REFUSED);
    delete simple;

    // The bay count lasts only as long as there are children: when the last one goes, it falls
    // from 3 to 1.
    plain.SetBayCount(3);
    for (IComponent* child : normal)
        delete child;
    EXPECT_TRUE(plain.GetChildList().empty());
    EXPECT_EQ(plain.GetBayCount(), 1);
}

TEST_F(TreeTest, ALeafRefusesChildren) {
    CComponent leaf;
    CComponent other;
    GridRecord cells;
    // Both components live on the stack, so a refusal must also mean that the leaf takes no
    // ownership.
    EXPECT_EQ(leaf.AddChild(&other, nullptr), PLACE_REFUSED);
    EXPECT_EQ(leaf.PlaceChildInGrid(&other, cells), PLACE_REFUSED);
    EXPECT_EQ(leaf.PlaceInChildren(&other, nullptr, 0, 0, 0), PLACE_REFUSED);
    EXPECT_EQ(leaf.ReplaceChild(&other, &other), PLACE_REFUSED);
    // Questions about a placement answer "not supported" rather than "refused".
    EXPECT_EQ(leaf.GetChildPlacement(&other, cells), PLACE_NOT_SUPPORTED);
    EXPECT_EQ(other.GetPlacementInContainer(cells), PLACE_NOT_SUPPORTED);
}

TEST_F(TreeTest, AGroupStacksItsMembers) {
    CGroupComponent group;
    auto* low = new CComponent;
    auto* high = new CComponent;
    low->SetHeight(2);
    high->SetHeight(3);
    low->SetWeight(4);
    high->SetWeight(5);
    EXPECT_EQ(group.AddChild(low, nullptr), 0);
    // Unlike a container, a group accepts a member it already holds, reports success and does not
    // list it twice.
    EXPECT_EQ(group.AddChild(low, nullptr), 0);
    group.AddMember(high, true);
    EXPECT_EQ(group.GetChildList(), (ComponentList{low, high}));
    // Moving the group stacks the members anew: the low one starts at 10 and the high one on top
    // of it at 10 + 2 = 12. The x is the same for all.
    group.SetY(10);
    group.SetX(7);
    EXPECT_EQ(low->GetY(), 10.0);
    EXPECT_EQ(high->GetY(), 12.0);
    EXPECT_EQ(high->GetX(), 7.0);
    EXPECT_EQ(group.GetTotalWeight(), 9.0f);

    group.SetGridSize(2, 3, 1);
    int x = 0, y = 0, z = 0;
    // The setter takes the y size first, so 2, 3, 1 reads back as x 3, y 2, z 1.
    EXPECT_EQ(group.GetGridSize(x, y, z), 0);
    EXPECT_EQ(std::tie(x, y, z), std::make_tuple(3, 2, 1));
    auto* builtIn = new CComponent;
    builtIn->SetInternalStatus(BUILT_IN);
    EXPECT_EQ(group.PlaceChildInGrid(builtIn, GridRecord{1, 1, 1, 1, 1, 1}), PLACE_REFUSED);
    // The part was refused, so it still belongs to the test.
    delete builtIn;
}

} // namespace
