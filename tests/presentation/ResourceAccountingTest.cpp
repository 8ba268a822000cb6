// The resources table's counting rules, as data.
#include "presentation/ResourceAccounting.h"
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/ComponentConstants.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

using namespace TSLY::Presentation;
using namespace TSLY::Domain::Component;

namespace {

// The count goes by what the outlet at the far end accepts, not by the input's own plug. A 10 A
// input on a 16 A outlet takes none, while an input of another plug on a 10 A outlet takes one.
// The mixed case adds up as 1 for plain, 1 for the two Y inputs together, 0 for on16 and 1 for
// otherPlug, which makes 3.
TEST(ResourceOutlets, TenAmpOutletsUsed) {
    PowerInput plain;
    plain.accepts10A = plain.connected = plain.farAccepts10A = true;
    PowerInput onY = plain;
    onY.yCable = true;
    PowerInput on16 = plain;
    on16.farAccepts10A = false;
    on16.farAccepts16A = true;
    PowerInput otherPlug; // a C14-only input on a 10 A outlet
    otherPlug.connected = otherPlug.farAccepts10A = true;
    const struct {
        const char* name;
        std::vector<PowerInput> inputs;
        int used;
    } cases[] = {
        {"one input", {plain}, 1},
        {"a Y cable feeding two inputs takes one outlet", {onY, onY}, 1},
        {"a 10 A input on a 16 A outlet", {on16}, 0},
        {"an input of another plug on a 10 A outlet", {otherPlug}, 1},
        {"no inputs", {}, 0},
        {"mixed", {plain, onY, onY, on16, otherPlug}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountUsed10AOutlets(c.inputs), c.used) << c.name;
}

// Unlike the 10 A count, this one includes inputs that are not connected yet, as long as they
// accept 16 A. A 10 A input counts only once it sits on a 16 A outlet, so the unconnected one in
// the last case gives 0.
TEST(ResourceOutlets, SixteenAmpOutletsUsed) {
    PowerInput unplugged;
    unplugged.accepts16A = true;
    PowerInput plugged = unplugged;
    plugged.connected = plugged.farAccepts16A = true;
    PowerInput onY = plugged;
    // Both entries of the Y cable case are copies of this input. Two inputs marked this way share
    // one outlet, so the pair must come to 1 and not 2.
    onY.yCable = true;
    PowerInput tenOn16; // a 10 A input on a 16 A outlet
    tenOn16.accepts10A = tenOn16.connected = tenOn16.farAccepts16A = true;
    const struct {
        const char* name;
        std::vector<PowerInput> inputs;
        int used;
    } cases[] = {
        {"an unconnected 16 A input will need an outlet", {unplugged}, 1},
        {"a plugged input", {plugged}, 1},
        {"two inputs on one Y cable", {onY, onY}, 1},
        {"a 10 A input on a 16 A outlet", {tenOn16}, 1},
        {"an unconnected 10 A input", {PowerInput{true, false, false, false, false, false}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountUsed16AOutlets(c.inputs), c.used) << c.name;
}

TEST(ResourceFormat, UsedOverCapacityThenSingleNumbers) {
    EXPECT_EQ(FormatResource(RowLoadKg, {80, 500}), "80 / 500");
    // The row decides between the two forms, not a capacity of zero: heat with capacity 0 prints a
    // single number, while the EIA space and bay rows further down print "0 / 0".
    EXPECT_EQ(FormatResource(RowHeat, {3410, 0}), "3410");
    EXPECT_STREQ(ResourceCaption(RowOutlets16A), "Power Outlets - 16a");
    EXPECT_STREQ(ResourceCaption(RowTotalLb), "Total Weight (lb)");
}

TEST(ResourceTableGeometry, ScreenAndPrinterPlacesFromTheFontMetrics) {
    ResourceTableMetrics m;
    m.height = 13;
    m.internalLeading = 3;
    m.externalLeading = 2;
    m.aveCharWidth = 6;
    m.maxCharWidth = 20;
    m.titleWidth = 210;
    m.titleHeight = 18;
    m.captionWidth = 150;
    m.captionWidth = 100;
    // The scroll offsets 10 and 4 are subtracted from the screen positions, so the expected left
    // is 143 and the expected top is 36. The caption column is the caption width of 100 plus 20,
    // which puts captionLeft at 23.
    const ResourceTableGeometry screen = MeasureResourceTable(m, 10, 4, false);
    EXPECT_EQ(screen.rowHeight, 20); // 19.5 + 1
    EXPECT_EQ(screen.columnWidth, 66);
    EXPECT_EQ(screen.left, 150 - 10 + 3);
    EXPECT_EQ(screen.top, 26 - 40 - 4 + 54);
    EXPECT_EQ(screen.captionLeft, screen.left - 120);
    EXPECT_EQ(screen.firstLine, screen.top + 6 + 3 - 1);
    // The column spans sixteen rows of 20. The ValueY checks below depend on the same row step, so
    // a change to the row height moves all of them together.
    EXPECT_EQ(screen.Bottom() - screen.ColumnTop(), 16 * 20);
    EXPECT_EQ(screen.ColumnLeft(2), screen.left + 132);
    EXPECT_EQ(screen.ValueY(RowEiaSpace, 3), screen.firstLine + 20 - 1) << "under the first band";
    EXPECT_EQ(screen.ValueY(RowConsoles, 3), screen.firstLine + 10 * 20 - 1) << "under the second band";
    EXPECT_EQ(screen.ValueY(RowPowerVa, 3), screen.firstLine + 8 * 20 - 1);
    // Rounding has to wait until the end. 36 - 20.5 + 5 is 20.5 and truncates to 20, whereas
    // taking the row height as the already truncated 20 would give 21.
    EXPECT_EQ(screen.rackNameY, 20) << "36 - (19.5 + 1) + 3 + 2, truncated once";

    m.captionWidth = 150;
    // On paper the columns are 99 wide instead of 66, but the row step stays 20. The captions are
    // not held at the screen margin here: left is 108, so captionLeft comes out at -46.
    const ResourceTableGeometry paper = MeasureResourceTable(m, 12, -275, true);
    EXPECT_EQ(paper.columnWidth, 99);
    EXPECT_EQ(paper.left, 150 - 12 + 3 - 33);
    EXPECT_EQ(paper.top, 26 + 152 + 54);
    EXPECT_EQ(paper.captionLeft, paper.left - 154) << "left of the page: the page fitting moves it";
    EXPECT_EQ(paper.ValueY(RowPowerVa, 3), paper.firstLine + 8 * 20 - 1 - 2) << "2 higher on paper";
}

// The table moves only when the captions would start left of the margin. A caption width of 150
// would put them at 153 - 150 - 20 = -17, so the whole table shifts right; a width of 100 puts
// them at 33 and nothing moves.
TEST(ResourceTableGeometry, CaptionsWiderThanTheTitleAllowsMoveTheTableRightOnScreen) {
    ResourceTableMetrics m;
    m.height = 13;
    m.aveCharWidth = 6;
    m.maxCharWidth = 20;
    m.titleWidth = 210; // the table's left would be 153 less the scroll
    struct Case {
        const char* name;
        int captionWidth;
        int scrollX;
        int captionContentLeft; // where the captions start in the scrolled area
    };
    const Case cases[] = {
        {"narrow captions stay where the title puts them", 100, 0, 153 - 120},
        {"wide captions start at the margin", 150, 0, ResourceTableScreenMargin},
        {"scrolled right, they still start at the margin of the scrolled area", 150, 10,
         ResourceTableScreenMargin},
        {"captions just at the margin are not moved", 153 - 20 - ResourceTableScreenMargin, 0,
         ResourceTableScreenMargin},
    };
    for (const Case& c : cases) {
        m.captionWidth = c.captionWidth;
        const ResourceTableGeometry g = MeasureResourceTable(m, c.scrollX, 0, false);
        // Adding the scroll back turns the screen position into a place in the scrolled area. This
        // lets the cases with scroll 0 and scroll 10 expect the same margin.
        EXPECT_EQ(g.captionLeft + c.scrollX, c.captionContentLeft) << c.name;
        // The shift has to move left and captionLeft by the same amount. Moving only the captions
        // would narrow their column and run them into the first rack's values.
        EXPECT_EQ(g.left - g.captionLeft, c.captionWidth + 20)
            << c.name << ": the caption column keeps its width";
    }
}

// A suite of two racks whose template weighs 120 kg and carries 500 kg, loaded with 80 and 30 kg.
class ResourceTest : public TSLY::Test::ComponentTest {
protected:
    // Rack() reads both rackRow and suite, so the template row and the suite must exist before the
    // two racks are made.
    void SetUp() override {
        ComponentTest::SetUp();
        rows.Declare("wght", "float");
        rows.Declare("wghtcap", "float");
        rackRow = rows.Make<TSLY::Services::Database::CTComponent>({{"wght", "120"}, {"wghtcap", "500"}});
        suite = new CGroupComponent;
        suite->AddKind("SUITE");
        first = Rack("first", 80);
        second = Rack("second", 30);
    }
    // The suite goes first, while the base environment is still up. The rows member lives until
    // the fixture itself is destroyed, which is after TearDown, so the template row's store
    // outlasts the racks that were given the row.
    void TearDown() override {
        delete suite;
        ComponentTest::TearDown();
    }
    // Builds a rack from the shared template and hangs it in the suite. The 120 must match the
    // template's wght value, because the load is counted as the total less the empty rack: 200 -
    // 120 gives 80 for the first one.
    CContainer* Rack(const std::string& name, float load) {
        auto* rack = new CContainer;
        rack->SetTemplate(rackRow);
        rack->SetName(name);
        rack->SetWeight(120 + load); // its total: nothing inside it is needed for the load rows
        suite->AddChild(rack, nullptr);
        return rack;
    }

    TSLY::Test::InMemoryRows rows;
    TSLY::Services::Database::CTComponent* rackRow = nullptr;
    CGroupComponent* suite = nullptr;
    CContainer* first = nullptr;
    CContainer* second = nullptr;
};

// Pounds are cut to whole numbers, not rounded: 200 kg is about 440.9 lb and shows as 440. The
// capacity of 500 kg is about 1102.3 lb and shows as 1102.
TEST_F(ResourceTest, LoadWeightInKilogramsAndPoundsFromWholeKilograms) {
    const ResourceColumn column = CountRackResources(first, {});
    EXPECT_EQ(FormatResource(RowLoadKg, column[RowLoadKg]), "80 / 500");
    EXPECT_EQ(FormatResource(RowLoadLb, column[RowLoadLb]), "176 / 1102");
    EXPECT_EQ(column[RowTotalKg].used, 200);
    EXPECT_EQ(column[RowTotalLb].used, 440);
    EXPECT_EQ(FormatResource(RowEiaSpace, column[RowEiaSpace]), "0 / 0") << "no EIA space";
}

TEST_F(ResourceTest, HeatIsThreePointFourOneBtuPerVoltAmpere) {
    EXPECT_EQ(HeatOfPower(1000), 3410);
    EXPECT_EQ(HeatOfPower(0), 0);
}

// Suite figures are sums over the racks: 80 + 30 = 110 used, and twice 500 for the capacity. The
// racks keep the order in which they were added, so index 1 is the one loaded with 30 kg.
TEST_F(ResourceTest, TableCountsTheSuiteItIsGiven) {
    ResourceTable table = CountSuiteResources(suite, {});
    ASSERT_EQ(table.racks.size(), 2U);
    EXPECT_EQ(table.racks[1][RowLoadKg].used, 30);
    EXPECT_EQ(table.suite[RowLoadKg].used, 110);
    EXPECT_EQ(table.suite[RowLoadKg].capacity, 1000);
    EXPECT_EQ(table.suite[RowLoadLb].used, 176 + 66) << "sums of the racks' integers";

    // A suite without racks gives no rack columns, yet its own column is still there and formats
    // as zeros.
    CGroupComponent other;
    table = CountSuiteResources(&other, {});
    EXPECT_TRUE(table.racks.empty());
    EXPECT_EQ(FormatResource(RowBays, table.suite[RowBays]), "0 / 0");
}

TEST_F(ResourceTest, LineCordsConsolesAndPortsByKind) {
    auto* rack = new CGroupComponent;
    suite->AddChild(rack, nullptr);
    // Each inner list holds the kinds of one member. The five power members give only four cords,
    // since the rack PDU that is also a KPR_HD_PDU adds none.
    for (const auto& kinds : std::vector<std::vector<std::string>>{{"UPS"},
                                                                   {"FE_PDU"},
                                                                   {"RACK_PDU"},
                                                                   {"RACK_PDU", "KPR_HD_PDU"},
                                                                   {"RACK_PDU", "KPR_HD_THREE_PHASE"},
                                                                   {"MONITOR"},
                                                                   {"COMPONENT", "SERVER"},
                                                                   {"COMPONENT", "SERVER"}}) {
        auto* member = new CComponent;
        for (const std::string& kind : kinds)
            member->AddKind(kind);
        // A member that was not placed would silently lower the counts below, so the test stops
        // here instead.
        ASSERT_EQ(rack->AddChild(member, nullptr), PLACE_DONE);
    }
    const ResourceColumn column = CountRackResources(rack, {});
    EXPECT_EQ(column[RowLineCords].used, 2 + 1 + 1) << "UPS, FE PDU, three-phase unit and the unfed rack PDU";
    EXPECT_EQ(column[RowConsoles].used, 1);
    // The two servers are the ports used and the single monitor supplies the one place, so use may
    // exceed capacity and is not capped.
    EXPECT_EQ(FormatResource(RowConsolePorts, column[RowConsolePorts]), "2 / 1")
        << "a monitor offers one place";
}

} // namespace
