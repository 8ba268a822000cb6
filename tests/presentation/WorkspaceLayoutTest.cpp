// The workspace layout of a suite, as data: racks right to left, labels, slots and the hit list.
#include "presentation/WorkspaceLayout.h"
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "domain/component/CComponent.h"
#include "presentation/DrawingTestTree.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

#include <map>

using namespace TSLY::Domain::Component;
using namespace TSLY::Presentation;

namespace {

// The cut starts at nine characters: the first five stay and "..." follows, so the result is eight
// characters, the same length as the longest name left whole.
TEST(WorkspaceNames, LongCustomNamesAreCut) {
    EXPECT_EQ(ShortRackName("ABCDEFGHI"), "ABCDE...");
    EXPECT_EQ(ShortRackName("ABCDEFGH"), "ABCDEFGH");
    EXPECT_EQ(ShortRackName(""), "");
}

// End points divide the side into n + 1 equal parts. The rectangle is 100 wide, so two points
// stand at 100 + 100/3 = 133 and 100 + 200/3 = 166, with fractions dropped. Turned, the points
// spread over the height of 20 instead, 20/4 = 5 apart for three, while x stays in the middle.
TEST(WorkspaceLinks, EndPointsOnAFarComponent) {
    const PixelRect pdu{100, 40, 200, 60};
    const struct {
        int n;
        bool turned;
        std::vector<PixelPoint> points;
    } cases[] = {
        {1, false, {{150, 50}}},
        {3, false, {{125, 50}, {150, 50}, {175, 50}}}, // a quarter of the width apart
        {2, false, {{133, 50}, {166, 50}}},
        {3, true, {{150, 45}, {150, 50}, {150, 55}}},
    };
    for (const auto& c : cases) {
        std::vector<PixelPoint> points;
        SpreadEndPoints(pdu, c.n, c.turned, points);
        EXPECT_EQ(points, c.points) << c.n << (c.turned ? " turned" : "");
    }
}

TEST(WorkspaceKeys, PagingStepsRoundTheListPastSkippedParts) {
    // Five parts, the one at 3 skipped.
    const auto skipped = [](std::size_t k) { return k == 3; };
    struct Case {
        // The anchor may lie outside the list. With -1 a forward step starts at the first part and
        // a backward step at the last; 9, past the end of five parts, steps back to 4.
        std::ptrdiff_t anchor;
        bool forward;
        std::ptrdiff_t expected;
    };
    // From 2 forward and from 4 backward the skipped 3 is jumped over, giving 4 and 2. From 4
    // forward and from 0 backward the step wraps round the ends.
    for (const Case& c : {Case{0, true, 1}, Case{2, true, 4}, Case{4, true, 0}, Case{4, false, 2},
                          Case{0, false, 4}, Case{-1, true, 0}, Case{-1, false, 4}, Case{9, false, 4}}) {
        SCOPED_TRACE(testing::Message() << c.anchor << (c.forward ? " forward" : " backward"));
        EXPECT_EQ(StepThroughList(5, c.anchor, c.forward, skipped), c.expected);
    }
    // A lone listed part steps onto itself; nothing listed, nothing found.
    EXPECT_EQ(StepThroughList(4, 3, true, [](std::size_t k) { return k != 3; }), 3);
    EXPECT_EQ(StepThroughList(3, 1, false, [](std::size_t) { return true; }), -1);
    // An empty list gives the same -1 as a list with every part skipped, so the result has to be
    // checked before it is used as an index.
    EXPECT_EQ(StepThroughList(0, -1, true, skipped), -1);
}

// The function returns an index into WorkspaceLinkKinds, so tabs and table may be ordered
// differently as long as each tab reaches its own kind.
TEST(WorkspaceLinks, ConnectionTabsChooseTheirKind) {
    const char* expected[] = {"POWER_CONNECTION",   "FC_CONNECTION",   "CONSOLE_CONNECTION",
                              "NETWORK_CONNECTION", "SCSI_CONNECTION", "RIO_CONNECTION"};
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_STREQ(WorkspaceLinkKinds[LinkKindOfConnectionTab(tab)].connectionKind, expected[tab]);
    // A tab past the sixth has no kind. The -1 must be caught before the table is indexed with it.
    EXPECT_EQ(LinkKindOfConnectionTab(6), -1);
    // Yellow as 0xFFFF00 means red is the highest byte and blue the lowest, the reverse of a
    // Windows COLORREF, where this value would be cyan.
    EXPECT_EQ(WorkspaceLinkKinds[LinkKindOfConnectionTab(2)].rgb, 0xFFFF00U) << "console links are yellow";
}

// A suite at (1000, 500) mm with racks of 600, 600 and 800 mm laid out as the suite arranges
// them; rack A holds two overlapping drawable servers, rack B a board item on a server.
class WorkspaceLayoutTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        rows.Declare("isdrwbl", "varchar");
        rows.Declare("cstmName", "varchar");
        // The shared template has to exist before the first Make call, which hands it to the
        // component it builds.
        drawable =
            rows.Make<TSLY::Services::Database::CTComponent>({{"isdrwbl", "true"}, {"cstmName", "true"}});
        suite = new TSLY::Test::DrawingBox;
        suite->AddKind("SUITE");
        suite->SetX(1000);
        suite->SetY(500);
        // The sum includes the rack's own width before it is negated, so x is the rack's left edge
        // measured from the suite: -600, -1200 and -2000. Each rack ends where the one before it
        // begins.
        int sum = 0;
        for (const double width : {600.0, 600.0, 800.0}) {
            auto* rack = Make<TSLY::Test::DrawingBox>(0, 0, width, 2000);
            sum += static_cast<int>(width);
            rack->SetX(-sum);
            suite->AddChild(rack, nullptr);
            racks.push_back(rack);
        }
        // One name over the limit, one exactly at it, and none for the third rack, which covers
        // cut, whole and empty names in the layout.
        racks[0]->SetCustomName("ABCDEFGHI");
        racks[1]->SetCustomName("ABCDEFGH");
        // Seen from the rack, the first server covers x 50 to 450 and y 300 to 388.9, the second x
        // 150 to 550 and y 320 to 408.9. They share x 150 to 450 and y 320 to 388.9, which the hit
        // tests rely on.
        first = Make<CComponent>(50, 300, 400, 88.9);
        second = Make<CComponent>(150, 320, 400, 88.9);
        racks[0]->AddChild(first, nullptr);
        racks[0]->AddChild(second, nullptr);
        server = Make<TSLY::Test::DrawingBox>(50, 300, 500, 88.9);
        board = Make<CComponent>(10, 10, 100, 40);
        board->AddKind("BOARD_ITEM");
        server->AddChild(board, nullptr);
        racks[1]->AddChild(server, nullptr);
    }
    void TearDown() override {
        // The suite goes before the base class tears down, the reverse of the order in SetUp.
        delete suite;
        ComponentTest::TearDown();
    }
    // Gives the new component the drawable template, a position relative to its future parent and
    // a size, all in millimetres. The caller still has to add it to a parent.
    template <class T> T* Make(double x, double y, double w, double h) {
        auto* component = new T;
        component->SetTemplate(drawable);
        component->SetX(x);
        component->SetY(y);
        component->SetWidth(w);
        component->SetHeight(h);
        return component;
    }

    TSLY::Test::InMemoryRows rows;
    TSLY::Services::Database::CTComponent* drawable = nullptr;
    TSLY::Test::DrawingBox* suite = nullptr;
    // Index 0 is rack A, the rightmost; the index grows to the left.
    std::vector<TSLY::Test::DrawingBox*> racks;
    CComponent* first = nullptr;
    CComponent* second = nullptr;
    TSLY::Test::DrawingBox* server = nullptr;
    CComponent* board = nullptr;
};

TEST_F(WorkspaceLayoutTest, RacksStandRightToLeftWithLettersAndNames) {
    const WorkspaceLayout layout = BuildWorkspaceLayout(suite, nullptr);
    ASSERT_EQ(layout.racks.size(), 3U);
    // Each value is the rack's x less 285 mm: -600 gives -885, -1200 gives -1485 and -2000 gives
    // -2285. The suite's own x of 1000 is taken off in the comparison.
    const int lefts[] = {-885, -1485, -2285};
    const char* letters[] = {"A", "B", "C"};
    const char* names[] = {"ABCDE...", "ABCDEFGH", ""};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.racks[i].leftMm - 1000, lefts[i]) << i;
        EXPECT_EQ(layout.racks[i].rect.left, CModeler::ToPixels(1000 + lefts[i])) << i;
        EXPECT_EQ(layout.racks[i].letter, letters[i]);
        EXPECT_EQ(layout.racks[i].name, names[i]);
        // Pixel y grows downward, so the letter box lies below the rack, from 5 to 20 pixels under
        // its bottom edge; the name box ends another 15 pixels down.
        EXPECT_EQ(layout.racks[i].letterBox.top, layout.racks[i].rect.bottom + 5);
        EXPECT_EQ(layout.racks[i].letterBox.bottom, layout.racks[i].rect.bottom + 20);
    }
    EXPECT_EQ(layout.racks[0].nameBox.bottom, layout.racks[0].rect.bottom + 35);
    // Rack A is drawn, then its second server, then its first on top.
    ASSERT_GE(layout.items.size(), 3U);
    // The items are in painting order, where a later one covers an earlier one. The server added
    // first therefore comes after its sibling, which keeps the picture in step with the hit test.
    EXPECT_EQ(layout.items[0].component, racks[0]);
    EXPECT_EQ(layout.items[1].component, second);
    EXPECT_EQ(layout.items[2].component, first);
}

TEST_F(WorkspaceLayoutTest, HitListAnswersAsTheModelerAndSelectsTheBoardItemsHost) {
    const WorkspaceLayout layout = BuildWorkspaceLayout(suite, nullptr);
    const CModeler* modeler = CModeler::GetInstance();
    int hitsOnFirst = 0;
    int hitsOnBoard = 0;
    for (int py = -260; py < 40; py += 2)
        for (int px = -320; px < 120; px += 2) {
            // The modeler's own walk of the component tree is the reference. The layout must give
            // the same answer at every sampled point, and the first difference ends the test.
            auto* deepest = modeler->FindChildAt(suite, layout.originX, layout.originY, px, py);
            // The one agreed difference: a click on the board item selects the server that holds
            // it.
            CVisualObject* expected = deepest == board ? server : deepest;
            PixelRect rect;
            ASSERT_EQ(HitTest(layout, px, py, &rect), expected) << px << "," << py;
            hitsOnFirst += expected == first ? 1 : 0;
            hitsOnBoard += deepest == board ? 1 : 0;
        }
    // Without these counts the loop could pass on a grid that never touched the overlapping server
    // or the board.
    EXPECT_GT(hitsOnFirst, 0);
    EXPECT_GT(hitsOnBoard, 0);

    // Where the two servers overlap, the first is hit (and painted on top).
    const int px = CModeler::ToPixels(layout.racks[0].leftMm + 200);
    // Heights in the model grow upward and pixels downward, hence the subtraction. The point, 200
    // mm across and 350 mm up in rack A, lies inside both servers.
    const int py = CModeler::ToPixels(layout.originY - 350);
    EXPECT_EQ(modeler->FindChildAt(racks[0], layout.racks[0].leftMm, layout.originY, px, py), first);
    EXPECT_EQ(HitTest(layout, px, py), first);
    // A miss answers with the suite itself, not null; null is left for a layout without a suite.
    EXPECT_EQ(HitTest(layout, -100000, 0), suite) << "outside every rack";
}

TEST_F(WorkspaceLayoutTest, LinkRectangleRoundsEachLevelOnItsOwn) {
    const WorkspaceLayout layout = BuildWorkspaceLayout(suite, board);
    const PixelRect rect = LinkRect(board, layout.originX, layout.originY);
    // Suite origin, rack B, server and board are each turned into pixels and then added. Rounding
    // the sum in millimetres once could land on a different pixel, so the two ways must not be
    // swapped.
    EXPECT_EQ(rect.left, CModeler::ToPixels(layout.originX) + CModeler::ToPixels(-1200) +
                             CModeler::ToPixels(50) + CModeler::ToPixels(10));
    EXPECT_EQ(rect.bottom,
              CModeler::ToPixels(layout.originY) - CModeler::ToPixels(300) - CModeler::ToPixels(10));
    EXPECT_EQ(rect.right - rect.left, CModeler::ToPixels(100));

    WorkspaceLayout linked = layout;
    // Links are added to the layout passed in, so the test works on a copy of the constant one.
    AddWorkspaceLinks(linked, board, 0x3F);
    EXPECT_TRUE(linked.links.empty()) << "nothing connected";
}

TEST_F(WorkspaceLayoutTest, HoverDragAndDropFindWhatAClickFinds) {
    // Rack C holds a side compartment with a part and a compartment of its own.
    auto* side = Make<TSLY::Test::DrawingBox>(0, 0, 100, 1000);
    side->AddKind("SIDE_COMP");
    // The part fills heights 100 to 300 of the side compartment and the inner compartment 500 to
    // 700, so the two never compete for a point.
    auto* part = Make<CComponent>(0, 100, 100, 200);
    auto* compartment = Make<CComponent>(0, 500, 100, 200);
    compartment->AddKind("COMPARTMENT");
    side->AddChild(part, nullptr);
    side->AddChild(compartment, nullptr);
    racks[2]->AddChild(side, nullptr);
    // Built only now, so that the side compartment and its contents are in it.
    const WorkspaceLayout layout = BuildWorkspaceLayout(suite, nullptr);
    for (int py = -260; py < 40; py += 3)
        for (int px = -420; px < 120; px += 3) {
            PixelRect clicked;
            CVisualObject* selected = HitTest(layout, px, py, &clicked);
            // With the last argument true the target is chosen as a click chooses it, so a board
            // item yields its server. Left out, as in the next call, the holder is the deepest
            // component, the board item itself.
            const WorkspaceTarget asClicked = TargetAt(layout, px, py, true);
            const WorkspaceTarget dragged = TargetAt(layout, px, py);
            ASSERT_EQ(asClicked.holder, selected) << px << "," << py;
            ASSERT_EQ(dragged.holder,
                      CModeler::GetInstance()->FindChildAt(suite, layout.originX, layout.originY, px, py))
                << px << "," << py;
            // Points that hit only the suite are left out of this check. On the board, HitTest
            // names the server, yet its rectangle must still share its top with that of the drag,
            // whose holder is the board.
            if (selected != suite) {
                ASSERT_EQ(dragged.rect.top, clicked.top) << "no spaces here: the deepest part's rectangle";
            }
            // Only the plain part passes a drop on to its parent. The inner compartment, like the
            // servers and racks, takes the drop itself.
            CVisualObject* into = dragged.holder == part ? side : dragged.holder;
            ASSERT_EQ(dragged.dropHolder, into) << "a side compartment's part drops on the compartment";
        }
    // Where a test landed, inside the first server of rack A: from where that server is drawn.
    const PixelRect landing = LandingRect(layout, first, 10, 20, 100, 44.45);
    // Rack A's left edge is at 1000 - 885 = 115 mm, so the landing starts at 115 + 50 + 10 = 175
    // mm. Unlike LinkRect, the millimetres are summed first and rounded once.
    const int left = layout.racks[0].leftMm + 50 + 10;
    const int bottom = layout.originY - 300 - 20;
    EXPECT_EQ(landing.left, CModeler::ToPixels(left));
    EXPECT_EQ(landing.bottom, CModeler::ToPixels(bottom));
    EXPECT_EQ(landing.bottom - landing.top, 6);
    EXPECT_EQ(landing.right - landing.left, CModeler::ToPixels(100));
    const PixelRect none = LandingRect(layout, nullptr, 0, 0, 100, 100);
    EXPECT_EQ(none.bottom - none.top, 0) << "no container, no landing";
}

// The floor view finds drop targets in the layout of what it draws (each component at its own
// position from the floor's corner), where the modeler's walk of the model finds them too.
TEST_F(WorkspaceLayoutTest, TheFloorFindsDropTargetsWhereItDrawsItsComponents) {
    TSLY::Test::DrawingBox floor;
    floor.AddKind("FLOOR");
    // Floor positions have negative y, which puts the components below the corner in pixels. This
    // one spans x 100 to 700 and the other 900 to 1200, leaving a gap where only the floor can be
    // hit.
    auto* standing = Make<TSLY::Test::DrawingBox>(100, -400, 600, 300);
    auto* inside = Make<CComponent>(50, 50, 200, 100);
    standing->AddChild(inside, nullptr);
    auto* beside = Make<CComponent>(900, -400, 300, 300);
    floor.AddChild(standing, nullptr);
    floor.AddChild(beside, nullptr);
    const WorkspaceLayout layout = BuildFloorLayout(&floor);
    std::map<const CVisualObject*, int> found;
    for (int py = -20; py < 120; py += 2)
        for (int px = -20; px < 250; px += 2) {
            const WorkspaceTarget target = TargetAt(layout, px, py);
            // The modeler starts from 0, 0 because the floor layout is measured from the floor's
            // own corner.
            ASSERT_EQ(target.holder, CModeler::GetInstance()->FindChildAt(&floor, 0, 0, px, py))
                << px << "," << py;
            ++found[target.holder];
        }
    // Each of the four possible holders must turn up at least once, or the agreement above would
    // prove little.
    EXPECT_GT(found[standing], 0);
    EXPECT_GT(found[inside], 0);
    EXPECT_GT(found[beside], 0);
    EXPECT_GT(found[&floor], 0) << "between the components the floor itself";
    EXPECT_EQ(TargetAt(BuildFloorLayout(nullptr), 0, 0).holder, nullptr);
}

// A null suite is valid input: the layout has no racks, and a hit test on it gives null.
TEST_F(WorkspaceLayoutTest, NoSuiteGivesAnEmptyLayout) {
    const WorkspaceLayout layout = BuildWorkspaceLayout(nullptr, nullptr);
    EXPECT_TRUE(layout.racks.empty());
    EXPECT_EQ(HitTest(layout, 0, 0), nullptr);
}

} // namespace
