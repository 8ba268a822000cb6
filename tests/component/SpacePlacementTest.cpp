// Placement of servers in the racks of the bundled catalogue: runs of units, restarts, full and
// overloaded racks, unit positions, reservations and replacement. Every refused placement must
// leave the rack and the component exactly as they were.
#include "PlacementTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CZSpace.h"

using namespace TSLY::Domain::Component;
using TSLY::Test::Dump;
using TSLY::Test::Make;
using TSLY::Test::SpacesOf;
using TSLY::Test::State;
using TSLY::Test::UnitPoint;

namespace {

class RackPlacement : public TSLY::Test::DemoPlacementTest {
protected:
    void SetUp() override {
        DemoPlacementTest::SetUp();
        rack = Make<CContainer>("G-VR42");
    }

    // A 1U server at its catalogue unit.
    CContainer* ServerAtUnit(int unit) {
        auto* server = Make<CContainer>("G-VX110");
        server->SetEiaDepthPos(unit);
        return server;
    }

    // The placement is refused with the code and changes neither the rack nor the component.
    void ExpectRefused(IComponent* holder, IComponent* component, int code, const KindList* kinds,
                       int low = 0, int high = 0, int restrict = 0) {
        const std::string before = Dump(holder) + State(component);
        EXPECT_EQ(holder->AddChild(component, kinds, low, high, restrict), code);
        EXPECT_EQ(Dump(holder) + State(component), before);
    }

    CContainer* rack = nullptr;
    const KindList rackKinds{"FF_RACK"};
    const KindList atOwnUnit{"EIA_LIMIT", "NO_SUCH_KIND"};
};

TEST_F(RackPlacement, ServersTakeRunsOfFreeUnitsAndARunRestartsPastAnOccupiedUnit) {
    ASSERT_TRUE(rack->IsKind("RACK", false) && rack->IsKind("EIASPACE", false));
    auto* first = Make<CContainer>("G-VX110");
    ASSERT_EQ(rack->AddChild(first, &rackKinds), PLACE_DONE);
    auto* blocker = ServerAtUnit(3);
    ASSERT_EQ(rack->AddChild(blocker, &atOwnUnit), PLACE_DONE);
    // The caller's kinds are left as they were.
    EXPECT_EQ(atOwnUnit.size(), 2u);

    // Unit 2 is free but unit 3 is not: the 2U server starts again at unit 4.
    auto* twoUnits = Make<CContainer>("G-VX220");
    ASSERT_EQ(rack->AddChild(twoUnits, &rackKinds), PLACE_DONE);
    EXPECT_EQ(SpacesOf(first), (std::vector<std::string>{"U_1"}));
    EXPECT_EQ(SpacesOf(blocker), (std::vector<std::string>{"U_3"}));
    EXPECT_EQ(SpacesOf(twoUnits), (std::vector<std::string>{"U_4", "U_5"}));
    EXPECT_EQ(rack->GetEmptySpace()->GetLocationText(twoUnits), "4-5");
    EXPECT_EQ(twoUnits->GetLocationName(), "U4-5");
    EXPECT_NEAR(twoUnits->GetY(), 3 * 44.45, 1e-3);
    // Centred in the 482.6 wide unit.
    EXPECT_NEAR(twoUnits->GetX(), (482.6 - 440) / 2, 1e-3);
    EXPECT_EQ(twoUnits->GetPositionZ(), 0.0);
    EXPECT_EQ(std::make_pair(twoUnits->GetSpanX(), twoUnits->GetSpanY()), std::make_pair(482, 88));
    // A rack keeps its children bottom up.
    EXPECT_EQ(rack->GetChildList(), (ComponentList{first, blocker, twoUnits}));

    // The next 1U server fills the gap at unit 2; a server that fits no kind of the rack is refused.
    auto* gap = Make<CContainer>("G-VX110");
    ASSERT_EQ(rack->AddChild(gap, &rackKinds), PLACE_DONE);
    EXPECT_EQ(SpacesOf(gap), (std::vector<std::string>{"U_2"}));
    const KindList drives{"HDD_BAY"};
    ExpectRefused(rack, Make<CContainer>("G-VX110"), PLACE_REFUSED, &drives);

    // Taking a server out frees its units for the next one.
    twoUnits->DetachFromContainer();
    EXPECT_TRUE(SpacesOf(twoUnits).empty());
    ASSERT_EQ(rack->AddChild(Make<CContainer>("G-VX440"), &rackKinds), PLACE_DONE);
    EXPECT_EQ(SpacesOf(rack->GetChildList().back()), (std::vector<std::string>{"U_4", "U_5", "U_6", "U_7"}));
}

TEST_F(RackPlacement, AFullRackAndAnOverloadedRackRefuseAndChangeNothing) {
    for (int unit = 1; unit <= 42; ++unit)
        ASSERT_EQ(rack->AddChild(Make<CContainer>("G-VX110"), &rackKinds), PLACE_DONE) << unit;
    ExpectRefused(rack, Make<CContainer>("G-VX110"), PLACE_REFUSED, &rackKinds);
    ExpectRefused(rack, ServerAtUnit(42), PLACE_REFUSED, &atOwnUnit);

    // 1000 kg capacity; the rack's own 130 kg do not count.
    auto* empty = Make<CContainer>("G-VR42");
    auto* heavy = Make<CContainer>("G-VX440");
    heavy->SetWeight(900);
    ASSERT_EQ(empty->AddChild(heavy, &rackKinds), PLACE_DONE);
    auto* tooMuch = Make<CContainer>("G-VX440");
    tooMuch->SetWeight(101);
    ExpectRefused(empty, tooMuch, PLACE_TOO_HEAVY, &rackKinds);
    tooMuch->SetWeight(100);
    EXPECT_EQ(empty->AddChild(tooMuch, &rackKinds), PLACE_DONE);
}

TEST_F(RackPlacement, ARefusedChildIsTurnedBack) {
    // A turned rack turns what it takes; a server it cannot carry keeps its own orientation.
    rack->SetOrientation(1);
    auto* server = Make<CContainer>("G-VX220");
    server->SetWeight(2000);
    ExpectRefused(rack, server, PLACE_TOO_HEAVY, &rackKinds);
    EXPECT_EQ(server->GetOrientation(), 0);
    EXPECT_EQ(server->GetHeight(), 87.0);
}

TEST_F(RackPlacement, AServerGoesToItsOwnUnitAndAHighUnitMatchesItsBoundary) {
    // Unit 40 ends at 1777.9994 when the unit lengths are summed, not at 40 x 44.45.
    auto* server = ServerAtUnit(40);
    ASSERT_EQ(rack->AddChild(server, &atOwnUnit), PLACE_DONE);
    EXPECT_NEAR(server->GetY(), 1733.55, 1e-3);
    EXPECT_EQ(SpacesOf(server), (std::vector<std::string>{"U_40"}));

    auto* twoUnits = Make<CContainer>("G-VX220");
    twoUnits->SetEiaDepthPos(41);
    ASSERT_EQ(rack->AddChild(twoUnits, &atOwnUnit), PLACE_DONE);
    EXPECT_EQ(SpacesOf(twoUnits), (std::vector<std::string>{"U_41", "U_42"}));

    // Its unit is taken, and one that is not a unit boundary at all.
    ExpectRefused(rack, ServerAtUnit(40), PLACE_REFUSED, &atOwnUnit);
    ExpectRefused(rack, ServerAtUnit(0), PLACE_REFUSED, &atOwnUnit);

    // Between units 10 and 12 the first free run is unit 10 itself.
    auto* ranged = Make<CContainer>("G-VX110");
    ASSERT_EQ(rack->AddChild(ranged, &rackKinds, 10, 12, 1), PLACE_DONE);
    EXPECT_EQ(SpacesOf(ranged), (std::vector<std::string>{"U_10"}));
    auto* next = Make<CContainer>("G-VX110");
    ASSERT_EQ(rack->AddChild(next, &rackKinds, 10, 12, 1), PLACE_DONE);
    EXPECT_EQ(SpacesOf(next), (std::vector<std::string>{"U_11"}));
    // A component that may not sit lower than unit 11 is refused from unit 10.
    auto* low = Make<CContainer>("G-VX110");
    low->SetEiaLengthPos(11);
    ExpectRefused(rack, low, PLACE_REFUSED, &rackKinds, 10, 30, 1);
}

TEST_F(RackPlacement, AUnitIsReservedAndFreedOnlyUnderThePoint) {
    CEmptySpace* spaces = rack->GetEmptySpace();
    CSpace* unit5 = spaces->FindSpaceByName("U_5");
    ASSERT_NE(unit5, nullptr);
    const ViewPoint point = UnitPoint(rack, 5);
    ASSERT_EQ(CModeler::GetInstance()->FindComponentAt(point.x, point.y, rack), unit5);

    rack->ReserveLocation(point.x, point.y);
    rack->ReserveLocation(point.x, point.y);
    EXPECT_EQ(unit5->GetDescription(), "5 - RESERVED");
    EXPECT_EQ(spaces->GetReservedSpaces(), (SpaceList{unit5}));
    SpaceList free;
    spaces->GetFreeSpacesOfKind("EIA_UNIT", free);
    EXPECT_EQ(free.size(), 41u);
    ExpectRefused(rack, ServerAtUnit(5), PLACE_REFUSED, &atOwnUnit);

    rack->FreeLocation(point.x, point.y);
    EXPECT_EQ(unit5->GetDescription(), "5");
    EXPECT_TRUE(unit5->IsFree());
    EXPECT_TRUE(spaces->GetReservedSpaces().empty());

    // A taken unit is neither reserved nor freed.
    auto* server = ServerAtUnit(5);
    ASSERT_EQ(rack->AddChild(server, &atOwnUnit), PLACE_DONE);
    const std::string placed = Dump(rack);
    rack->ReserveLocation(point.x, point.y);
    rack->FreeLocation(point.x, point.y);
    EXPECT_EQ(Dump(rack), placed);
    EXPECT_TRUE(spaces->IsSpaceOccupied("EIA_UNIT"));
    EXPECT_FALSE(spaces->IsSpaceOccupied("HDD_BAY"));

    // A reservation by name, as a saved solution restores it.
    rack->ReserveSpaceByName("U_7");
    EXPECT_FALSE(spaces->FindSpaceByName("U_7")->IsFree());
    SpaceList reserved;
    rack->GetReservedSpaces(reserved);
    EXPECT_EQ(reserved, (SpaceList{spaces->FindSpaceByName("U_7")}));
}

TEST_F(RackPlacement, AnOptionGoesThroughTheRackIntoAServersBayAndEveryHolderCarriesIt) {
    auto* server = Make<CContainer>("G-VX220");
    ASSERT_EQ(rack->AddChild(server, &rackKinds), PLACE_DONE);
    auto* bays = Make<CContainer>("G-CMP-VX220-HDD");
    bays->SetInternalStatus(BUILT_IN);
    // A built-in compartment takes no space in the server.
    ASSERT_EQ(server->AddChild(bays, nullptr), PLACE_DONE);
    EXPECT_TRUE(SpacesOf(bays).empty());

    const KindList drives{"HDD"};
    auto* drive = Make<CComponent>("G-HDD-300");
    ASSERT_EQ(rack->PlaceInChildren(drive, &drives, 0, 0, 0), PLACE_DONE);
    EXPECT_EQ(drive->GetContainer(), bays);
    EXPECT_EQ(SpacesOf(drive), (std::vector<std::string>{"HDD_BAY_1"}));

    // The bays carry 10 kg; then the rack's 1000 kg refuse a drive the bays could carry.
    auto* heavy = Make<CComponent>("G-HDD-300");
    heavy->SetWeight(9.5f);
    const std::string before = Dump(bays) + State(heavy);
    EXPECT_EQ(bays->AddChild(heavy, &drives), PLACE_TOO_HEAVY);
    EXPECT_EQ(rack->PlaceInChildren(heavy, &drives, 0, 0, 0), PLACE_REFUSED);
    EXPECT_EQ(Dump(bays) + State(heavy), before);
    auto* filler = Make<CContainer>("G-VX440");
    filler->SetWeight(970);
    ASSERT_EQ(rack->AddChild(filler, &rackKinds), PLACE_DONE);
    heavy->SetWeight(5);
    EXPECT_EQ(bays->AddChild(heavy, &drives), PLACE_TOO_HEAVY);
    heavy->SetWeight(4);
    EXPECT_EQ(rack->PlaceInChildren(heavy, &drives, 0, 0, 0), PLACE_DONE);
    EXPECT_EQ(SpacesOf(heavy), (std::vector<std::string>{"HDD_BAY_2"}));
}

TEST(SpaceReservation, ReservingASpaceTwiceMarksItTwiceAndFreeingRemovesBoth) {
    CZSpace space;
    space.SetDescription("Bay 1");
    space.Reserve();
    space.Reserve();
    EXPECT_EQ(space.GetDescription(), "Bay 1 - RESERVED - RESERVED");
    EXPECT_FALSE(space.IsFree());
    space.Unreserve();
    EXPECT_EQ(space.GetDescription(), "Bay 1");
    EXPECT_TRUE(space.IsFree());
}

TEST_F(RackPlacement, AReplacementIsCheckedBeforeTheOldChildLeaves) {
    for (int unit = 1; unit <= 42; ++unit)
        ASSERT_EQ(rack->AddChild(Make<CContainer>("G-VX110"), &rackKinds), PLACE_DONE) << unit;
    IComponent* old = rack->GetChildList()[4];
    ASSERT_EQ(SpacesOf(old), (std::vector<std::string>{"U_5"}));

    // No room for two units, then too heavy: the old server stays where it was.
    const std::string before = Dump(rack);
    auto* twoUnits = Make<CContainer>("G-VX220");
    EXPECT_EQ(rack->ReplaceChild(old, twoUnits), PLACE_REFUSED);
    auto* heavy = Make<CContainer>("G-VX110");
    heavy->SetWeight(1000);
    EXPECT_EQ(rack->ReplaceChild(old, heavy), PLACE_TOO_HEAVY);
    EXPECT_EQ(Dump(rack), before);
    EXPECT_EQ(twoUnits->GetContainer(), nullptr);
    EXPECT_EQ(heavy->GetContainer(), nullptr);

    // Its own weight no longer counts once it leaves: a replacement of the same weight fits.
    auto* same = Make<CContainer>("G-VX110");
    EXPECT_EQ(rack->ReplaceChild(old, same), PLACE_DONE);
    EXPECT_EQ(old->GetContainer(), nullptr);
    EXPECT_TRUE(SpacesOf(old).empty());
    EXPECT_EQ(SpacesOf(same), (std::vector<std::string>{"U_5"}));
    EXPECT_EQ(rack->GetChildList()[4], same);

    // Only a child of the rack is replaced, and only by a component without a container.
    EXPECT_EQ(rack->ReplaceChild(old, Make<CContainer>("G-VX110")), PLACE_REFUSED);
    EXPECT_EQ(rack->ReplaceChild(same, rack->GetChildList()[0]), PLACE_REFUSED);
    EXPECT_EQ(rack->GetChildList()[4], same);
}

} // namespace
