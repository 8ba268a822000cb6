/*
 * Checks how components report where they stand: route points, container paths, labels, bay
 * numbers and the effect of a turn. The tests share a fixture with one rack holding one server,
 * and positions inside the rack add up with the rack's own. Names, kinds, hide flags and sizes are
 * altered to see how the resulting texts or coordinates change. Ownership runs from the top down:
 * deleting the rack deletes what it holds, and a destroyed document takes the rack too, so tests
 * that use a document clear the pointer before the fixture tears down.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/CZSpace.h"
#include "domain/component/RoutePoint.h"
#include "domain/component/RouteRecord.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"

#include <memory>

using namespace TSLY::Domain::Component;

namespace TSLY::Domain::Component {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of RoutePoint to be used when a point list differs.
void PrintTo(const RoutePoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
} // namespace TSLY::Domain::Component

namespace {

class PlaceTextTest : public TSLY::Test::ComponentTest {
protected:
    // A rack at (1000, 0, 500) holding a server at (10, 100, 20) of 400 x 88 x 700.
    void SetUp() override {
        ComponentTest::SetUp();
        rack = new CGroupComponent;
        rack->AddKind("RACK");
        rack->SetName("Rack A");
        rack->SetX(1000);
        rack->SetZ(500);
        server = new CComponent;
        server->SetName("Server");
        rack->AddChild(server, nullptr);
        // The offsets are set after AddChild, so they hold whatever placement the adding did.
        server->SetX(10);
        server->SetY(100);
        server->SetZ(20);
        server->SetWidth(400);
        server->SetHeight(88);
        server->SetDepth(700);
    }
    void TearDown() override {
        // The rack goes first and takes the server with it, while the base fixture still stands.
        // Where a document has already destroyed the rack, the pointer is null and this delete
        // does nothing.
        delete rack;
        ComponentTest::TearDown();
    }
    CGroupComponent* rack = nullptr;
    CComponent* server = nullptr;
};

TEST_F(PlaceTextTest, ARouteClimbsFromTheStartThroughItsContainers) {
    RoutePointList points;
    RouteRecord route;
    server->AddRoutePoint(points, server, route);
    // A route starting at the server itself leaves from its far edges at half height: x is 1000 +
    // 10 + 400 = 1410, y is 100 + 88 / 2 = 144 and z is 500 + 20 + 700 = 1220. With a default
    // record the same point is added twice.
    EXPECT_EQ(points, (RoutePointList{{1410, 144, 1220}, {1410, 144, 1220}}));

    points.clear();
    route = RouteRecord{1, 0, 1};
    server->AddRoutePoint(points, rack, route);
    // With the rack as start and this record, the server's size no longer counts: the first point
    // is its plain position, 1000 + 10, 0 + 100, 500 + 20. The second keeps x and z but drops to y
    // 0, the height at which the rack stands.
    EXPECT_EQ(points, (RoutePointList{{1010, 100, 520}, {1010, 0, 520}}));
    EXPECT_EQ(route.nArmType, 1);
}

TEST_F(PlaceTextTest, ARouteThatStartsAtARackStartsFromTheRacksOwnPosition) {
    rack->SetY(30);
    RoutePointList points;
    RouteRecord route;
    rack->AddRoutePoint(points, rack, route);
    // The group's height is its grid's, 0 while it has none.
    EXPECT_EQ(points, (RoutePointList{{1000, 30, 500}}));
}

TEST_F(PlaceTextTest, PathsNameTheContainersAndNeverStartOrEndWithABackslash) {
    auto* option = new CComponent;
    option->SetName("Option");
    option->SetInternalStatus(BUILT_IN);
    auto* holder = new CContainer;
    holder->SetName("Server");
    rack->AddChild(holder, nullptr);
    holder->AddChild(option, nullptr);

    EXPECT_EQ(rack->BuildPath(), "");
    EXPECT_EQ(rack->GetDisplayName(), "");
    // The path lists containers from the outermost inwards and leaves out the component itself,
    // which is why the rack, having no container, gets an empty one.
    EXPECT_EQ(option->BuildPath(), "Rack A\\Server");
    EXPECT_EQ(option->GetDisplayName(), "Rack A\\Server");
    holder->SetHidePrintLocation(1);
    // A container with the hide flag at 1 drops out of the path together with its separator.
    EXPECT_EQ(option->BuildPath(), "Rack A");
    rack->SetName("");
    // The holder is still hidden here, so clearing the rack's name leaves nothing to show. Once
    // the holder is shown again, its name stands alone, without a backslash for the nameless rack.
    EXPECT_EQ(option->BuildPath(), "");
    holder->SetHidePrintLocation(0);
    EXPECT_EQ(option->BuildPath(), "Server");

    option->SetHidePrintLocation(2);
    // With the flag at 2 the option shows its own name in place of its path. The rack with the
    // same flag still shows nothing, though its name is empty by now.
    EXPECT_EQ(option->GetDisplayName(), "Option");
    rack->SetHidePrintLocation(2);
    EXPECT_EQ(rack->GetDisplayName(), "");
    // The search for a kind begins at the container, not at the component asked, so a rack does
    // not find itself.
    EXPECT_EQ(rack->GetContainer("RACK"), nullptr);
    EXPECT_EQ(option->GetContainer("RACK"), rack);
    VisualObjectList path;
    option->GetContainerPath(path);
    // The container path runs from the nearest container outwards, the reverse of the order in the
    // text.
    EXPECT_EQ(path, (VisualObjectList{holder, rack}));
}

TEST_F(PlaceTextTest, AnOptionSuiteIsShownByItsSuitesLabel) {
    auto* suite = new CGroupComponent;
    suite->AddKind("SUITE");
    suite->SetPartNumber("ST-1");
    suite->SetDescription("Suite");
    auto* options = new CComponent;
    options->AddKind("OPTIONSUITE");
    suite->AddChild(options, nullptr);
    EXPECT_EQ(options->GetDisplayName(), "[ST-1] Suite");
    // This suite was never put into the fixture's rack, so the test has to delete it; the options
    // go with it.
    delete suite;
}

TEST_F(PlaceTextTest, LabelsShowPartNumberAndDescription) {
    server->SetPartNumber("SV-100");
    server->SetDescription("Tower server");
    server->SetCustomName("Mail");
    // The custom name is set but takes no part in the label.
    EXPECT_EQ(server->GetLabel(nullptr), "[SV-100] Tower server");
    server->SetInternalStatus(BUILT_IN);
    // The part number in brackets is left out for a built-in part, and below also for a simple one
    // of kind CABLE.
    EXPECT_EQ(server->GetLabel(nullptr), "Tower server");
    server->SetInternalStatus(SIMPLE);
    server->AddKind("CABLE");
    EXPECT_EQ(server->GetLabel(nullptr), "Tower server");

    // Over a point, a part that hides its location names its container's.
    rack->SetPartNumber("RK-42");
    rack->SetDescription("Rack");
    server->SetHideGuiLocation(1);
    EXPECT_EQ(server->GetLocationAt(ViewPoint{5, 5}), "[RK-42] Rack");
    rack->SetHideGuiLocation(1);
    // The rack hides its location as well but has no container to name instead, so the text stays
    // the rack's own label.
    EXPECT_EQ(server->GetLocationAt(ViewPoint{5, 5}), "[RK-42] Rack");
}

TEST_F(PlaceTextTest, BayTextsFollowTheBayCount) {
    {
        CBriselDoc document;
        CBriselDoc::SetActiveDocument(&document);
        // Declared after the document, so the enclosure is destroyed first, while the document it
        // reads preferences from still exists.
        CContainer enclosure;
        const struct {
            int bays;
            const char* space;
            const char* text;
        } cases[] = {
            {3, "1", "1"},  {3, "16", "1"}, {3, "17", "3"},    {3, "48", "3"}, {3, "49", "2"}, {3, "x", "2"},
            {4, "1", "3"},  {4, "32", "3"}, {4, "33", "4"},    {4, "0", "4"},  {2, "32", "1"}, {2, "33", "2"},
            {-1, "5", "3"}, {-2, "5", "1"}, {-2, "12 A", "1"}, {-2, "", "2"},
        };
        auto* child = new CComponent;
        child->SetInternalStatus(BUILT_IN);
        for (const auto& c : cases) {
            CZSpace space;
            space.SetDescription(c.space);
            if (c.bays > 0) {
                if (enclosure.GetChildList().empty()) {
                    ASSERT_EQ(enclosure.AddChild(child, nullptr), 0);
                }
                // A bay count set on the enclosure counts while it has a child, which is why the
                // one child is added before the first positive case and detached before the first
                // negative one.
                enclosure.SetBayCount(c.bays);
            } else {
                // Without children the document's rack preferences decide: -1 four bays, -2 two.
                if (!enclosure.GetChildList().empty())
                    child->DetachFromContainer();
                document.GetRackPreferencesDlg()->SetBayQty(c.bays == -1 ? 4 : 2);
            }
            EXPECT_EQ(enclosure.GetBayText(&space), c.text) << c.bays << " " << c.space;
        }
        // The table ends with negative cases, so the child is detached by now and belongs to
        // nobody but this test.
        delete child;
    }
    // The document took the rack and the server with it.
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
    EXPECT_EQ(CBriselDoc::GetActiveDocument(), nullptr);
    rack = nullptr;
}

// Without children the bay count is that of the workspace the enclosure stands in, not of the
// workspace that happens to be current.
TEST_F(PlaceTextTest, BayTextsFollowTheEnclosuresOwnWorkspace) {
    {
        CBriselDoc document;
        CBriselDoc::SetActiveDocument(&document);
        auto* first = document.GetConfiguration();
        ASSERT_NE(first, nullptr);
        document.GetRackPreferencesDlg(first)->SetBayQty(4);
        auto* enclosure = new CContainer;
        first->GetSuite()->AttachChild(enclosure);
        document.CreateConfiguration();
        // The new configuration has become the current one, so the call without an argument below
        // sets two bays there and leaves the first workspace at four.
        ASSERT_NE(document.GetConfiguration(), first);
        document.GetRackPreferencesDlg()->SetBayQty(2);
        CZSpace space;
        space.SetDescription("5");
        // Four bays: space 5 is in bay "3"; two would give "1".
        EXPECT_EQ(enclosure->GetBayText(&space), "3");
        // One placed nowhere follows the current workspace.
        CContainer loose;
        EXPECT_EQ(loose.GetBayText(&space), "1");
    }
    // The document took the rack and the server with it.
    EXPECT_EQ(CBriselDoc::GetActiveDocument(), nullptr);
    rack = nullptr;
}

TEST_F(PlaceTextTest, OnlyATurnFromOrToTheNormalOrientationChangesAnything) {
    auto device = std::make_unique<CBasicDevice>();
    auto* port = new CConnector;
    port->SetOffsetX(10);
    port->SetOffsetY(20);
    port->SetPlacement(3, 2, 1);
    // The device owns the connector from here on and the server owns the device; the raw pointer
    // stays valid for as long as the server keeps that device.
    device->AddConnector(std::unique_ptr<CConnector>(port));
    server->SetDevice(std::move(device));
    server->SetWidth(50);
    server->SetHeight(100);

    server->SetOrientation(1);
    EXPECT_EQ(server->GetOrientation(), 1);
    // A turn from 0 to 1 swaps x with y and width with height. The connector moves along: its new
    // x is the old height less its old y, 100 - 20 = 80, and its new y is its old x, 10. Of the
    // placement only the middle number changes, from 2 to 4.
    EXPECT_EQ(std::make_pair(server->GetX(), server->GetY()), std::make_pair(100.0, 10.0));
    EXPECT_EQ(std::make_pair(server->GetWidth(), server->GetHeight()), std::make_pair(100.0, 50.0));
    EXPECT_EQ(std::make_pair(port->GetOffsetX(), port->GetOffsetY()), std::make_pair(80.0, 10.0));
    int h = 0, w = 0, d = 0;
    port->GetPlacement(h, w, d);
    EXPECT_EQ(std::make_tuple(h, w, d), std::make_tuple(3, 4, 1));

    server->SetOrientation(1);
    server->SetOrientation(2);
    // Neither repeating 1 nor going from 1 to 2 involves orientation 0, so both calls are ignored
    // and even the stored orientation stays 1. A second swap here would bring the width back to
    // 50.
    EXPECT_EQ(server->GetOrientation(), 1);
    EXPECT_EQ(server->GetWidth(), 100.0);

    server->SetOrientation(0);
    EXPECT_EQ(server->GetOrientation(), 0);
    EXPECT_EQ(std::make_pair(server->GetX(), server->GetY()), std::make_pair(10.0, 100.0));
    EXPECT_EQ(std::make_pair(server->GetWidth(), server->GetHeight()), std::make_pair(50.0, 100.0));

    // Children turn with their holder.
    auto* board = new CComponent;
    board->SetWidth(1);
    board->SetHeight(2);
    rack->AddChild(board, nullptr);
    rack->SetOrientation(1);
    EXPECT_EQ(board->GetOrientation(), 1);
    EXPECT_EQ(board->GetWidth(), 2.0);
    // Leaving the turned rack turns the board back, so its size is again 1 by 2. The rack no
    // longer owns it, hence the delete below.
    board->DetachFromContainer();
    EXPECT_EQ(board->GetOrientation(), 0);
    EXPECT_EQ(board->GetWidth(), 1.0);
    delete board;
}

} // namespace
