// What the workspace, floor plan and resources tabs paint, read as data: the resources table of
// the suite it is given, the floor plan's scale, rack order and texts, the workspace's labels,
// links, ruler and empty text, and the floor's layout for a window width.
#include "presentation/WorkspaceDrawing.h"
#include "component/ComponentTestEnv.h"
#include "database/CTComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGroupComponent.h"
#include "presentation/FixedMeasure.h"
#include "presentation/FloorPlanDrawing.h"
#include "presentation/ResourceTableDrawing.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TSLY::Presentation;
using namespace TSLY::Presentation::Drawing;
using namespace TSLY::Domain::Component;

namespace {

using TSLY::Test::Reports::FixedMeasure;

// Draws suites of racks into display lists and checks the texts, lines, boxes and pictures in them
// as plain values, without a window. The fixture builds two suites from one rack template, and
// most tests pass one of them with a fixed text measure and a target to a drawing function, then
// search the list it filled. The geometry tests call the layout functions directly and work with
// numbers alone. FindText matches a whole text and returns the first hit or null; its pointer
// leads into the list, so the list must outlive it and stay unchanged meanwhile.
const Text* FindText(const DisplayList& list, const std::string& text) {
    for (const Item& item : list.items)
        if (const auto* t = std::get_if<Text>(&item); t && t->text == text)
            return t;
    return nullptr;
}

// Searching backwards from position 0 can match only at the very beginning, so a text that merely
// contains the words further on does not count.
bool HasTextStartingWith(const DisplayList& list, const std::string& start) {
    const auto texts = list.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&start](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// Suites of racks 600 mm wide and 1000 deep, with clearances of 300 at the sides, 800 at the rear
// and 1000 at the front; a rack weighs its template's 120 kg plus its load.
class DrawingTest : public TSLY::Test::ComponentTest {
protected:
    // The base is set up first and torn down last, so the suites exist only while its environment
    // does. The six columns are declared as floats before the row that fills them from strings.
    void SetUp() override {
        ComponentTest::SetUp();
        for (const char* field : {"wght", "wghtcap", "lftclr", "rghtclr", "rearclr", "frntclr"})
            rows.Declare(field, "float");
        rackRow = rows.Make<TSLY::Services::Database::CTComponent>({{"wght", "120"},
                                                                    {"wghtcap", "500"},
                                                                    {"lftclr", "300"},
                                                                    {"rghtclr", "300"},
                                                                    {"rearclr", "800"},
                                                                    {"frntclr", "1000"}});
        // Total weights come to 200 and 150 kg here and 320 kg in the other suite, so a figure
        // found in a table tells which suite it came from.
        first = Suite({{"north", 80}, {"south", 30}});
        second = Suite({{"harbour", 200}});
    }
    void TearDown() override {
        delete first;
        delete second;
        ComponentTest::TearDown();
    }
    // The caller owns the returned suite and must delete it: TearDown does so for the two members,
    // and a test that builds its own has to do it itself. The order of the list is the order of
    // the racks, and so of their letters.
    CGroupComponent* Suite(const std::vector<std::pair<std::string, float>>& racks) {
        auto* suite = new CGroupComponent;
        suite->AddKind("SUITE");
        for (const auto& [name, load] : racks) {
            auto* rack = new CContainer;
            rack->SetTemplate(rackRow);
            rack->SetName(name);
            rack->SetWidth(600);
            rack->SetDepth(1000);
            // The weight set is the total, template included. A table that shows the load has to
            // take the 120 off again: harbour is set to 320 and must read 200.
            rack->SetWeight(120 + load);
            suite->AddChild(rack, nullptr);
        }
        return suite;
    }

    TSLY::Test::InMemoryRows rows;
    TSLY::Services::Database::CTComponent* rackRow = nullptr;
    CGroupComponent* first = nullptr;
    CGroupComponent* second = nullptr;
    FixedMeasure measure;
};

TEST_F(DrawingTest, ResourceTableDrawsTheSuiteItIsGiven) {
    DisplayList list;
    DrawResourceTable(list, second, {}, measure, {});
    const auto texts = list.Texts();
    // Racks are named by their place in the suite, so the only rack of the second suite is A
    // again. The loads, 200 here and 80 in the first suite, are what tell the two apart.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Rack A"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Rack B"), texts.end())
        << "one rack: nothing of another suite";
    EXPECT_NE(FindText(list, "200 / 500"), nullptr) << "its load";
    EXPECT_EQ(FindText(list, "80 / 500"), nullptr);
    // With a single rack its column and the suite's sum column show the same total, 120 + 200,
    // hence two hits.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "320"), 2) << "total kg of the rack and of the suite";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Used/Capacity"), 2) << "one band per column";
}

TEST_F(DrawingTest, ResourceTablePlacesValuesInTheirColumnsAndCaptionsLeftOfThem) {
    DisplayList list;
    const ResourceTableTarget target;
    DrawResourceTable(list, first, {}, measure, target);
    // The geometry is computed again from the same measure and target as the drawing, so the
    // expectations follow the layout and hold no pixel numbers of their own.
    const ResourceTableGeometry g =
        MeasureResourceTable(MeasureResourceFonts(measure, target), target.offsetX, target.offsetY, false);
    const Text* suite = FindText(list, "SUITE");
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->rect.left, g.ColumnLeft(2)) << "after the two racks";
    EXPECT_EQ(suite->rect.top, g.rackNameY);
    // 80 + 30 of load against 500 + 500 of capacity; the template's own weight is in neither sum.
    const Text* load = FindText(list, "110 / 1000");
    ASSERT_NE(load, nullptr) << "the suite's load sums its racks";
    EXPECT_EQ(load->rect.left, g.ColumnLeft(2));
    EXPECT_EQ(load->rect.top, g.ValueY(RowLoadKg, MeasureResourceFonts(measure, target).internalLeading));
    EXPECT_TRUE((load->flags & AlignCentre) != 0);
    const Text* caption = FindText(list, "Load Weight (kg)");
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(caption->rect.left, g.captionLeft);
    EXPECT_LE(caption->rect.right, g.left);

    DisplayList empty;
    // This group is never given the SUITE kind, so the heading found below does not depend on it.
    CGroupComponent none;
    DrawResourceTable(empty, &none, {}, measure, target);
    EXPECT_NE(FindText(empty, "SUITE"), nullptr) << "an empty suite shows the captions and zeros";
    EXPECT_NE(FindText(empty, "0 / 0"), nullptr);
}

TEST(FloorPlanScale, DivisorAndTrimmedNumbers) {
    // 5400 / 512 is 10.5; less 3 it is cut to 7, and with 4 more on paper 14.5 is cut to 14. The
    // 4800 cannot be a constant, as 4800 / 512 - 3 would give 6 in the third line, where the
    // result is held at 1.
    EXPECT_EQ(FloorPlanDivisor(600, 300, 300, 512, false), 7) << "(4800 + 600) / 512 - 3";
    EXPECT_EQ(FloorPlanDivisor(600, 300, 300, 512, true), 14) << "+ 4 on paper";
    EXPECT_EQ(FloorPlanDivisor(100, 0, 0, 512, false), 1) << "never without a scale";
    // The second argument acts as a least width, counted with one decimal: 762.0 fills five places
    // and then loses its .0, while 12.5 has four characters and so gets one blank at width 5 and
    // none at width 4.
    EXPECT_EQ(TrimmedNumber(762.0, 5), "762");
    EXPECT_EQ(TrimmedNumber(12.5, 5), " 12.5") << "millimetres keep their leading blank";
    EXPECT_EQ(TrimmedNumber(12.5, 4), "12.5");
    EXPECT_EQ(TrimmedNumber(0.5, 3), "0.5");
}

// A suite split into runs of racks, one run a page: the runs' widths add up to the suite's, every
// rack stands once at the plan's one scale, the racks of a page in order without overlapping, and
// a cut's zig-zag stays in the room beside the racks drawn, touching racks and racks wider than
// the last one included.
TEST(FloorPlanGeometry, RunsOfASuiteAddUpAndCutsMissTheRacks) {
    // Each case needs at least one rack and no empty run, because the checks use front(), back()
    // and size() - 1; its runs must add up to its racks.
    const FixedMeasure fixed;
    const struct {
        const char* what;
        std::vector<double> widths;
        float distance;
        std::vector<int> runs; // racks per page
    } cases[] = {
        {"one rack", {600}, 0.0f, {1}},
        {"racks apart", std::vector<double>(12, 600), 25.0f, {5, 4, 3}},
        {"touching racks", std::vector<double>(9, 600), 0.0f, {3, 3, 3}},
        {"wide racks before a narrow last one", {800, 800, 800, 800, 600}, 0.0f, {2, 2, 1}},
        {"a page a rack", {600, 750, 600}, 12.5f, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The row describes the whole suite and stays the same for all its pages. Its width is the
        // sum of the racks alone; the distances and the 300 at each end are added only in the
        // expected totals.
        FloorPlanRow row;
        row.racks = static_cast<int>(c.widths.size());
        for (const double width : c.widths)
            row.width += width;
        row.depth = 1000;
        row.left = row.right = 300;
        row.rear = 800;
        row.front = 1000;
        // The last rack stands at the far left. In the fourth case it is 600 wide while the racks
        // beside the cuts are 800, so room reckoned from this width alone would let a cut run into
        // them.
        row.lastWidth = c.widths.back();
        FloorPlanTarget target;
        target.printing = true;
        target.originX = -5;
        target.originY = 192;
        target.scale = 10;
        // The target holds a pointer to this row, so the row has to live as long as the pages of
        // the case are laid out.
        target.row = &row;
        double widthMm = 0;
        int placed = 0;
        // Zero means that no page has been laid out yet; from then on each page is compared with
        // the one before.
        int divisor = 0;
        for (std::size_t page = 0; page < c.runs.size(); ++page) {
            const std::string where = std::string(c.what) + " page " + std::to_string(page + 1);
            target.firstRack = placed;
            target.rackCount = c.runs[page];
            const FloorPlanGeometry plan = LayOutFloorPlan(c.widths, row, {c.distance}, fixed, target);
            EXPECT_EQ(plan.first, placed) << where;
            EXPECT_EQ(plan.last, placed + c.runs[page]) << where;
            // Pages run from right to left: the first has the suite's right end, the last its left
            // end, and a page between them is cut on both sides. A single page has both ends and
            // no cut.
            EXPECT_EQ(plan.rightEnd, page == 0) << where;
            EXPECT_EQ(plan.leftEnd, page + 1 == c.runs.size()) << where;
            EXPECT_TRUE(divisor == 0 || plan.divisor == divisor) << where << ": one scale";
            divisor = plan.divisor;
            ASSERT_EQ(plan.rackRights.size(), static_cast<std::size_t>(c.runs[page])) << where;
            // Right edge less width is a rack's left edge, and the next rack must end there or
            // further left. The one pixel allowed covers rounding to whole pixels, which matters
            // when racks touch.
            for (std::size_t i = 0; i + 1 < plan.rackRights.size(); ++i)
                EXPECT_LE(plan.rackRights[i + 1], plan.rackRights[i] - plan.rackWidths[i] + 1)
                    << where << ": rack " << i + 1 << " overlaps the one at its right";
            const int firstRight = plan.rackRights.front();
            const int lastLeft = plan.rackRights.back() - plan.rackWidths.back();
            EXPECT_LE(firstRight, plan.right) << where;
            EXPECT_GE(lastLeft, plan.left) << where;
            if (!plan.rightEnd) {
                // The zig-zag swings inwards from the edge by CutReach, and the strict comparison
                // keeps a gap between its furthest point and the rack.
                EXPECT_LT(firstRight, plan.right - plan.CutReach())
                    << where << ": the right cut meets a rack";
            }
            if (!plan.leftEnd) {
                EXPECT_GT(lastLeft, plan.left + plan.CutReach()) << where << ": the left cut meets a rack";
            }
            widthMm += plan.widthMm;
            placed += c.runs[page];
            // Every page reports the width of the whole suite, not of its run. For twelve racks 25
            // apart that is 25 x 11 + 600 + 7200 = 8075 mm.
            EXPECT_DOUBLE_EQ(plan.suiteWidthMm, c.distance * (c.widths.size() - 1) + 600 + row.width)
                << where;
        }
        EXPECT_EQ(placed, static_cast<int>(c.widths.size())) << c.what;
        // The tolerance takes up rounding from adding the pages. A distance lost or counted twice
        // at a cut would miss by 12.5 or 25 mm in the cases with gaps.
        EXPECT_NEAR(widthMm, c.distance * (c.widths.size() - 1) + 600 + row.width, 1e-6)
            << c.what << ": the pages add up to the suite";
    }
}

TEST_F(DrawingTest, FloorPlanStandsTheFirstRackAtTheRightAndNamesTheDistances) {
    DisplayList list;
    FloorPlanTarget target;
    target.originX = 450;
    target.originY = 120;
    DrawFloorPlan(list, first, {12.5f}, measure, target);
    const Text* a = FindText(list, "A");
    const Text* b = FindText(list, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->rect.left, b->rect.right) << "the first rack at the right";
    EXPECT_EQ(a->font.weight, 700);
    EXPECT_NE(FindText(list, "200Kg"), nullptr) << "rack A's total weight";
    // 200 x 2.2046 is 440.92, so the pounds are cut off and not rounded to 441.
    EXPECT_NE(FindText(list, "440lb"), nullptr) << "the resources table's whole pounds: 200 kg x 2.2046";
    EXPECT_NE(FindText(list, "300mm"), nullptr);
    EXPECT_NE(FindText(list, "11.8in"), nullptr);
    // 1812.5 / 25.4 is 71.36, shown with one decimal. The distance counts once, as two racks have
    // one gap.
    EXPECT_TRUE(HasTextStartingWith(list, "1812.5mm/71.4in")) << "12.5 + 300 + 300 + 2 x 600";
    EXPECT_NE(FindText(list, "FRONT"), nullptr);
    for (const Item& item : list.items) {
        if (const auto* line = std::get_if<Line>(&item)) {
            EXPECT_TRUE(line->colour.b == 255 || line->colour == target.text) << "blue lines on screen";
        }
    }

    // One rack: no distance between racks.
    DisplayList single;
    DrawFloorPlan(single, second, {12.5f}, measure, target);
    // 300 + 600 + 300; with one rack the 12.5 is multiplied by no gaps.
    EXPECT_TRUE(HasTextStartingWith(single, "1200mm/")) << "the whole width ignores the distance";

    // No racks: nothing.
    DisplayList none;
    CGroupComponent empty;
    DrawFloorPlan(none, &empty, {}, measure, target);
    EXPECT_TRUE(none.items.empty());
}

// A run of a long suite's racks: those racks only, lettered as the suite letters them (past Z
// as AA, AB, ...), at the plan's scale whatever the run; the table's run keeps the captions.
TEST_F(DrawingTest, RunsOfALongSuiteKeepTheSuitesLettersAndScale) {
    // The names are empty, so the letters can come only from a rack's place. Places 0 to 25 are A
    // to Z, 26 to 51 AA to AZ, and 52 and 53 BA and BB. A count of -1 takes every rack from the
    // first one on.
    std::vector<std::pair<std::string, float>> names(54, {"", 10});
    CGroupComponent* longSuite = Suite(names);
    FloorPlanTarget target;
    target.originX = 450;
    target.originY = 120;
    const struct {
        int first;
        int count;
        std::vector<std::string> letters;
    } runs[] = {{0, 2, {"A", "B"}}, {24, 4, {"Y", "Z", "AA", "AB"}}, {50, -1, {"AY", "AZ", "BA", "BB"}}};
    // Negative until the first rack box is seen. All racks are 600 mm wide, so one pixel width
    // must serve for every run.
    int rackBox = -1;
    for (const auto& run : runs) {
        target.firstRack = run.first;
        target.rackCount = run.count;
        DisplayList list;
        DrawFloorPlan(list, longSuite, {0.0f}, measure, target);
        std::vector<std::string> bold;
        for (const Item& item : list.items) {
            // Weight 700 picks out the rack letters and a pen width of 2 the rack boxes; other
            // bold texts or boxes of that width in the plan would upset both checks.
            if (const auto* text = std::get_if<Text>(&item); text && text->font.weight == 700)
                bold.push_back(text->text);
            if (const auto* box = std::get_if<Box>(&item); box && box->width == 2) {
                EXPECT_TRUE(rackBox < 0 || box->rect.Width() == rackBox) << "one scale for every run";
                rackBox = box->rect.Width();
            }
        }
        EXPECT_EQ(bold, run.letters);
        // The character after Z is [, which is what counting on from A without a second letter
        // would give for rack 26.
        EXPECT_EQ(FindText(list, "["), nullptr);
    }

    ResourceTableTarget table;
    table.firstColumn = 26;
    table.columnCount = 2;
    DisplayList list;
    DrawResourceTable(list, longSuite, {}, measure, table);
    EXPECT_NE(FindText(list, "Rack AA"), nullptr);
    EXPECT_NE(FindText(list, "Rack AB"), nullptr);
    EXPECT_EQ(FindText(list, "Rack Z"), nullptr);
    EXPECT_EQ(FindText(list, "SUITE"), nullptr) << "the sums close the last run";
    EXPECT_NE(FindText(list, "Load Weight (kg)"), nullptr) << "every run beside the captions";
    const Text* aa = FindText(list, "Rack AA");
    const ResourceTableGeometry g =
        MeasureResourceTable(MeasureResourceFonts(measure, table), table.offsetX, table.offsetY, false);
    EXPECT_EQ(aa->rect.left, g.ColumnLeft(0)) << "a run starts beside the captions";
    // The racks take columns 0 to 53, so 54 is the column of sums, drawn here without any rack.
    table.firstColumn = 54;
    DisplayList last;
    DrawResourceTable(last, longSuite, {}, measure, table);
    EXPECT_NE(FindText(last, "SUITE"), nullptr);
    delete longSuite;
}

TEST_F(DrawingTest, PrintedFloorPlanIsBlackAtTheOrigin) {
    DisplayList list;
    FloorPlanTarget paper;
    paper.printing = true;
    paper.originX = -5;
    paper.originY = 192;
    paper.scale = 10;
    paper.unitsPerPoint = 0.9;
    // A colour that is neither black nor the default shows which parts follow the window text
    // colour: some lines may, but no text.
    paper.text = Colour{10, 20, 30};
    DrawFloorPlan(list, first, {0.0f}, measure, paper);
    // Starts above any coordinate of the plan, so it stays at this value and fails the check below
    // if no dashed line is drawn. Both ends of a line count, whichever way it was drawn.
    int top = 1 << 20;
    for (const Item& item : list.items) {
        if (const auto* line = std::get_if<Line>(&item)) {
            // The hatching keeps the window text colour, also on paper.
            EXPECT_TRUE(line->colour == Black || line->colour == paper.text);
            if (line->style == PenStyle::Dash)
                top = std::min({top, line->from.y, line->to.y});
        }
        if (const auto* text = std::get_if<Text>(&item)) {
            EXPECT_EQ(text->colour, Black) << text->text;
        }
    }
    EXPECT_EQ(top, 192) << "the outline's top is the origin on paper";
}

TEST_F(DrawingTest, WorkspaceLabelsLinksRulerAndMark) {
    second->SetX(1000);
    second->SetY(700);
    WorkspaceLayout layout = BuildWorkspaceLayout(second, nullptr);
    // Kind 0 is the power link. Scrolling by 7 and 5 moves its ends from 10,20 and 30,40 to 3,15
    // and 23,35, as looked for below.
    layout.links.push_back({0, {10, 20}, {30, 40}});
    WorkspaceViewState view;
    view.clientWidth = 500;
    view.clientHeight = 300;
    view.scrollX = 7;
    view.scrollY = 5;
    view.rulerPath = "/ruler.bmp";
    view.hover = {0, 50, 10, 80};
    const DisplayList list = DrawWorkspace(layout, view);
    const Text* letter = FindText(list, "A");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->rect.top, layout.racks[0].letterBox.top - 5) << "scrolled";
    EXPECT_EQ(letter->rect.left, layout.racks[0].letterBox.left - 7);
    bool red = false;
    bool ruler = false;
    bool mark = false;
    for (const Item& item : list.items) {
        if (const auto* line = std::get_if<Line>(&item))
            red = red || (line->colour == Colour{255, 0, 0} && line->from == Point{3, 15} &&
                          line->to == Point{23, 35});
        // The ruler keeps to the window's right edge at 500 whatever the sideways scroll, but
        // moves up with the vertical one.
        if (const auto* picture = std::get_if<Picture>(&item))
            ruler = ruler || (picture->path == "/ruler.bmp" && picture->rect.right == 500 &&
                              picture->rect.bottom == WorkspaceScrollHeight - 5 - 38);
        // Only the top and bottom of the hovered rectangle count, 50 and 80 less 3; the sides come
        // from the window width. The scroll is not taken off again, or the top would be 42.
        if (const auto* box = std::get_if<Box>(&item))
            mark = mark ||
                   (box->rect == Rect{500 - 36, 47, 500 - 24, 77} && box->invert && !box->pen && !box->fill);
    }
    EXPECT_TRUE(red) << "a power link in red, scrolled";
    EXPECT_TRUE(ruler);
    EXPECT_TRUE(mark) << "the mark beside the ruler, 3 pixels up, inverted";

    // The layout still holds its rack, so the flag alone must hide it. The text stays at 10,10
    // although the view is scrolled.
    view.empty = true;
    view.emptyText = "Nothing here yet.";
    const DisplayList empty = DrawWorkspace(layout, view);
    const Text* text = FindText(empty, "Nothing here yet.");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect.left, 10);
    EXPECT_EQ(text->rect.top, 10);
    EXPECT_EQ(text->rect.right, 450) << "wrapped at 440 pixels";
    EXPECT_TRUE((text->flags & WordBreak) != 0);
    EXPECT_EQ(FindText(empty, "A"), nullptr) << "no rack drawn";
}

TEST_F(DrawingTest, FloorFollowsTheWindowWidth) {
    CFloor floor;
    ArrangeFloor(floor, 600);
    EXPECT_DOUBLE_EQ(floor.GetWidth(), 0.0) << "the floor's own width is what its components need";
    // 600 x 44.45 less 0.5 is 26669.5; a sixth of it is cut to 4444, leaving 4222. Without the
    // half it would be 4445.
    EXPECT_EQ(floor.GetExtentX(), static_cast<int>((600 * 44.45 - 0.5) / 6) - 222);
    // The same floor is arranged again, so the second width must replace the first and not add to
    // it: 6667 - 222 = 6445.
    ArrangeFloor(floor, 900);
    EXPECT_EQ(floor.GetExtentX(), static_cast<int>((900 * 44.45 - 0.5) / 6) - 222);
}

} // namespace
