// The printed reports as display lists: the page frame's paper table, the rows' pagination, the
// report tree's ticks, and what the quote, validation and connection reports collect from a
// solution.
#include "presentation/ReportsTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "document/QuoteModel.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConnectionSegment.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

namespace {

using namespace TSLY::Test::Reports;

// Checks the table from paper size to layout adjustment. A paper the table does not know, such as
// 99, gets no adjustment and so keeps the Letter values, as does PAPER_ISO_B4, which is not
// treated like PAPER_B4.
TEST(ReportFrame, PaperTableAndLogicalPositions) {
    const struct {
        int paper;
        int right;
        // Zero or negative in every row here, while the right adjustment is zero or positive. The
        // two have opposite signs, so a new paper needs each checked separately.
        int bottom;
        // Where the content ends on the logical page once the right adjustment is taken off. An
        // adjustment of 33 moves the edge from 510 to 489, and 28 moves it to 492.
        int rightEdge;
    } cases[] = {
        {PAPER_LETTER, 0, 0, 510},
        {PAPER_A4, 33, -40, 489},
        {PAPER_LEGAL, 33, -230, 489},
        {PAPER_TABLOID, 28, -150, 492},
        {PAPER_B4, 28, -55, 492},
        {PAPER_EXECUTIVE, 33, -70, 489},
        {PAPER_FOLIO, 33, -135, 489},
        {PAPER_FANFOLD_STD_GERMAN, 33, -55, 489},
        {PAPER_FANFOLD_LGL_GERMAN, 33, -135, 489},
        {PAPER_A4SMALL, 33, -40, 489},
        {PAPER_ISO_B4, 0, 0, 510},
        {99, 0, 0, 510},
    };
    for (const auto& c : cases) {
        const PaperAdjustment adjust = AdjustmentFor(c.paper);
        EXPECT_EQ(adjust.right, c.right) << c.paper;
        EXPECT_EQ(adjust.bottom, c.bottom) << c.paper;
        EXPECT_EQ(Lg(LAYOUT_RIGHT - adjust.right), c.rightEdge) << c.paper;
    }
    // These positions do not depend on the paper. They pin the scale between layout units and the
    // logical page, so a change to either shows up here before it shifts every report.
    EXPECT_EQ(Lg(LAYOUT_FOOTER_TOP), 673);
    EXPECT_EQ(Lg(LAYOUT_BODY_TOP), 160);
    EXPECT_EQ(LOGICAL_WIDTH, 512);
    EXPECT_EQ(LOGICAL_HEIGHT, 704);
}

// Rows of varying heights on pages from the body top: a row that would cross the bottom starts
// the next page, a row taller than a page stands alone on one, lead pages start lower, and a
// heading kept with its first row moves with it.
TEST(ReportFrame, RowsArePlacedWholeOnTheirPages) {
    const struct {
        const char* what;
        std::vector<int> heights;
        std::vector<int> leadTops;
        // Indexes into heights. Two equal neighbours mean that the earlier page holds no row.
        std::vector<std::size_t> first; // each page's first row
        // One top per row, not per page, measured on whichever page the row landed.
        std::vector<int> tops;
        // May be shorter than heights or left out. Rows past its end are not kept with the next
        // one, so {false, false, true} marks only the third of five rows.
        std::vector<bool> keepWithNext = {};
    } cases[] = {
        {"no rows: one empty page", {}, {}, {}, {}},
        {"rows that fill the body exactly", {50, 50}, {}, {0}, {100, 150}},
        {"a row that would cross the bottom", {60, 50, 10}, {}, {0, 1}, {100, 100, 150}},
        {"rows of lines of several heights", {10, 30, 40, 30, 20}, {}, {0, 3}, {100, 110, 140, 100, 130}},
        {"a row taller than a page", {20, 250, 20}, {}, {0, 1, 2}, {100, 100, 100}},
        {"a first page starting under a drawing", {30, 30, 30}, {150}, {0, 1}, {150, 100, 130}},
        {"a lead page with no room for a row", {80, 10}, {190, 170}, {0, 0, 0}, {100, 180}},
        {"a heading kept with its first row",
         {40, 40, 10, 20, 10},
         {},
         {0, 2},
         {100, 140, 100, 110, 130},
         {false, false, true}},
        {"a heading with a row too tall to join it", {10, 250}, {}, {0, 1}, {100, 100}, {true}},
    };
    for (const auto& c : cases) {
        // The body runs from 100 to 200 in every case. With heights 60, 50, 10 the first row ends
        // at 160, the second would end at 210 and so opens page two at 100, and the third follows
        // it at 150. With lead tops 190 and 170 a row of 80 fits on neither lead page, so both
        // stay empty and it lands on page three at 100. The heading of 10 would fit at 180, but
        // its row of 20 would then end at 210, so both move on.
        const RowPages pages = PaginateRows(c.heights, 100, 200, c.leadTops, c.keepWithNext);
        EXPECT_EQ(pages.first, c.first) << c.what;
        EXPECT_EQ(pages.top, c.tops) << c.what;
        // With no rows there are no first entries, yet one page is still counted, so an empty
        // report prints its frame.
        EXPECT_EQ(pages.Pages(), std::max<int>(1, static_cast<int>(c.first.size()))) << c.what;
        // Every row on exactly one page, the pages' rows in order.
        std::size_t rows = 0;
        for (int page = 1; page <= pages.Pages(); ++page) {
            // End is one past a page's last row and must equal the next page's Begin. A gap would
            // lose a row and an overlap would print it twice. On an empty lead page both are the
            // same.
            EXPECT_EQ(pages.Begin(page), rows) << c.what << " page " << page;
            rows = pages.End(page);
        }
        EXPECT_EQ(rows, c.heights.size()) << c.what;
    }
    // The same rules one item at a time: Place returns the page number and writes the item's top
    // through its second argument. After 60 the next free position is 160, so 50 would reach 210
    // and goes to page two.
    FlowLayout flow(100, 200);
    int top = 0;
    EXPECT_EQ(flow.Place(60, top), 1);
    EXPECT_EQ(flow.Place(50, top), 2) << "an item that would cross the bottom starts the next page";
    EXPECT_EQ(top, 100);
    // Page two is filled to 150 by then, so the item of 200 opens a page of its own although it is
    // twice the height of the body.
    EXPECT_EQ(flow.Place(200, top), 3) << "an item taller than a page still gets one";
}

// Asking for a page beyond the count gives an empty display list, so a caller can render page one
// without checking the count first.
TEST(ReportFrame, CompositeWithoutChildrenHasNoPages) {
    mk_BriselReport run;
    run.CountPages();
    EXPECT_EQ(run.GetPageCount(), 0);
    EXPECT_TRUE(run.RenderPage(1).items.empty());
}

// Group turns the flat list of kind and text into titles, subtitles and messages. Each message
// goes to the innermost heading open at that moment: the subcategory if there is one, otherwise
// the category, otherwise a leading title made for it.
TEST(ReportValidation, MessagesBeforeSubcategoriesAndCategoriesAreKept) {
    const auto titles = mk_ReportReport::Group({{"MESSAGE", "orphan"},
                                                {"CATEGORY", "Racks"},
                                                {"WARNING", "before any subcategory"},
                                                {"SUBCATEGORY", "Rack A"},
                                                {"MESSAGE", "fine"},
                                                {"SUBCATEGORY", "Rack B"}});
    // The sizes are asserted, not just expected, because the lines after them index into the
    // vectors and would read past the end.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "");
    ASSERT_EQ(titles[0].messages.size(), 1u);
    EXPECT_EQ(titles[0].messages[0].text, "orphan");
    EXPECT_EQ(titles[1].messages.size(), 1u);
    ASSERT_EQ(titles[1].subtitles.size(), 2u);
    EXPECT_EQ(titles[1].subtitles[0].messages[0].text, "fine");
    // Rack B is followed by no message, so its subtitle receives the stock sentence and is not
    // left as a bare heading.
    EXPECT_EQ(titles[1].subtitles[1].messages[0].text, "Everything is OK or there is nothing to report");

    // A validation that reports nothing at all says so rather than printing headings alone.
    const auto none = mk_ReportReport::Group({});
    ASSERT_EQ(none.size(), 1u);
    ASSERT_EQ(none[0].messages.size(), 1u);
    EXPECT_EQ(none[0].messages[0].text, "Everything is OK or there is nothing to report");
}

// Covers which reports a configuration is offered and how a tick travels. Ticking a branch sets
// everything below it. A change to a leaf first clears all its ancestors, then ticks again each
// one whose children are now all ticked.
TEST_F(ReportsTest, TreeOffersTheReportsOfEachConfigurationAndSpreadsTicks) {
    BuildSample();
    // A floor-only configuration: no drawings and no racks.
    CConfiguration* second = document->GetConfigurationAt(1);
    IComponent* onFloor = Make("G-VX110");
    static_cast<TSLY::Domain::Component::CVisualObject*>(second->GetFloor())->AddChild(onFloor, nullptr);
    // The result of AddChild is not looked at, so this makes sure the part really landed. On an
    // empty floor the list of reports below would prove nothing.
    ASSERT_FALSE(second->GetFloor()->IsEmpty());
    CReportTree tree;
    tree.Build(document.get());
    ReportNode* floorOnly = tree.Find(REPORT_SUITE, second);
    ASSERT_NE(floorOnly, nullptr);
    std::vector<int> codes;
    for (const auto& child : floorOnly->children)
        codes.push_back(child->data.code);
    EXPECT_EQ(codes, (std::vector<int>{REPORT_VALIDATION, REPORT_ORDER, REPORT_POSITION}));

    ReportNode* suite = tree.Find(REPORT_SUITE, Configuration());
    ASSERT_NE(suite, nullptr);
    ReportNode* racks = tree.Find(REPORT_RACKS, Configuration());
    ASSERT_NE(racks, nullptr);
    ASSERT_EQ(racks->children.size(), 2u);
    // Everything ticked is the starting point. The number of selected reports taken from it is
    // what the later counts are compared with.
    tree.SetTicked(tree.Root(), true);
    for (ReportNode* node : tree.Items())
        EXPECT_TRUE(node->ticked) << node->text;
    const int all = static_cast<int>(tree.Selection().size());
    tree.SetTicked(*racks->children[0], false);
    EXPECT_FALSE(racks->ticked);
    EXPECT_FALSE(suite->ticked);
    EXPECT_FALSE(tree.Root().ticked);
    // Three branches lost their tick along with the leaf, yet the selection shrinks by one only,
    // because branches do not count as reports themselves.
    EXPECT_EQ(static_cast<int>(tree.Selection().size()), all - 1);
    // A collapsed branch still counts: the selection walks every item.
    suite->expanded = false;
    racks->expanded = false;
    tree.SetTicked(*racks->children[0], true);
    EXPECT_TRUE(racks->ticked) << "all racks ticked ticks \"Rack\"";
    // The last missing rack completes its branch, and that climbs through the suite up to the
    // root.
    EXPECT_TRUE(tree.Root().ticked);
    EXPECT_EQ(static_cast<int>(tree.Selection().size()), all);
    // Unticking a suite leaves "All Reports" ticked; ticking one of its leaves again unticks it.
    tree.SetTicked(*suite, false);
    EXPECT_TRUE(tree.Root().ticked);
    tree.SetTicked(*suite->children[0], true);
    EXPECT_FALSE(suite->ticked);
    EXPECT_FALSE(tree.Root().ticked) << "a leaf's change unticks every ancestor first";
}

// The price format is a set of bits, one for each price type. Three bits are more than one quote
// takes, so the columns are spread over two reports.
TEST_F(ReportsTest, ThreeShownPriceColumnsMakeTwoQuoteReports) {
    SetAccessLevel(2);
    const auto* rows = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceColumns();
    ASSERT_NE(rows, nullptr);
    int format = 0;
    int shown = 0;
    for (const auto* row : *rows) {
        const int type = TSLY::Services::Database::CDatabase::IdentifyPriceType(row->GetValue("type"));
        // Type zero is a column whose type was not recognised. The bit test skips a type already
        // taken, so shown counts distinct types and stays equal to the number of bits in format.
        if (type != 0 && shown < 3 && (format & type) == 0) {
            format |= type;
            ++shown;
        }
    }
    ASSERT_EQ(shown, 3) << "the demo shows three price columns at level 2";
    document->SetPriceFormat(format);
    auto composite = CreateReports({{REPORT_QUOTE, document.get()}}, document.get());
    EXPECT_EQ(composite->Children().size(), 2u);
    document->SetPriceFormat(0);
    composite = CreateReports({{REPORT_QUOTE, document.get()}}, document.get());
    EXPECT_EQ(composite->Children().size(), 1u) << "no column: one quote without prices";
}

// Nothing is put in the shopping area, so the quote has no lines. It must still come out as one
// numbered page, with the column headings but without a totals row.
TEST_F(ReportsTest, EmptyCartQuotesOnePageWithHeadingsAndNoTotals) {
    const auto pages = Run({{REPORT_QUOTE, document.get()}});
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = pages[0].Texts();
    EXPECT_EQ(Count(texts, "Qty."), 1);
    EXPECT_EQ(Count(texts, "Total: "), 0);
    EXPECT_EQ(Count(texts, "Page 1"), 1);
}

TEST_F(ReportsTest, QuoteMergesEqualComponentsAndPrintsTotals) {
    IComponent* rack = AddRack();
    auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
    std::vector<IComponent*> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(Make("G-VX110"));
        ASSERT_EQ(
            static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(servers.back(), nullptr),
            TSLY::Domain::Component::PLACE_DONE);
        // The quote lists what is in the shopping area. The rack is not added to it here, which is
        // why a single line is expected below although the servers stand in a rack.
        pool->AddToShoppingArea(servers.back());
    }
    const auto pages = Run({{REPORT_QUOTE, document.get()}});
    // The run belongs to the fixture and is replaced by the next call of Run, so pointers taken
    // from its children must not be kept across one.
    ASSERT_FALSE(run->Children().empty());
    const auto* quote = dynamic_cast<const mk_QuoteReport*>(run->Children()[0].get());
    ASSERT_NE(quote, nullptr);
    ASSERT_EQ(quote->Lines().size(), 1u);
    const QuoteLine& line = quote->Lines()[0];
    EXPECT_EQ(line.quantity, 3);
    // Without a real price the next check would also hold for zero times three.
    ASSERT_GT(line.unit[0], 0);
    EXPECT_DOUBLE_EQ(line.extended[0], 3 * line.unit[0]);
    EXPECT_EQ(quote->TotalQuantity(), 3);
    const auto texts = AllTexts(pages);
    EXPECT_EQ(Count(texts, "Total: "), 1);
    // Printed once, whole: a description longer than its column goes on over the row's lines.
    std::string joined;
    // Wrapped text arrives as several display items. Joining them with spaces restores the
    // description, so one search finds it whether or not it was broken.
    for (const std::string& text : texts)
        joined += text + " ";
    const std::size_t first = joined.find(line.description + " ");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(joined.find(line.description + " ", first + 1), std::string::npos);
}

TEST_F(ReportsTest, QuoteTotalsAddUpItsPrintedLinesWithTheExistingPartCountedInItsLine) {
    IComponent* rack = AddRack();
    auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
    // A new server priced below a cent's precision, an existing one like it, and another part.
    std::vector<IComponent*> parts{Make("G-VX110"), Make("G-VX110"), Make("G-MEM-16G")};
    for (IComponent* part : parts) {
        ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(part, nullptr),
                  TSLY::Domain::Component::PLACE_DONE);
        pool->AddToShoppingArea(part);
    }
    // Status 2 marks the second server as existing. It still shares the line of the new server and
    // is counted in its quantity.
    static_cast<TSLY::Domain::Component::CVisualObject*>(parts[1])->SetExternalStatus(2);
    // The price has to be set for the type shown in the first column, since unit[0] and
    // extended[0] are read from that column.
    const auto columns = TSLY::Document::QuoteModel::ColumnRows(document->GetPriceFormat());
    ASSERT_FALSE(columns.empty());
    const int type = TSLY::Services::Database::CDatabase::IdentifyPriceType(columns[0]->GetValue("type"));
    // An eighth is exact in binary, so this is a true half cent. It is written as 1000.13, and two
    // of them make 2000.26, whereas multiplying before rounding would give 2000.25 and disagree
    // with the printed unit price.
    parts[0]->SetPrice(type, 1000.125);
    const auto pages = Run({{REPORT_QUOTE, document.get()}});
    const auto* quote = dynamic_cast<const mk_QuoteReport*>(run->Children()[0].get());
    ASSERT_NE(quote, nullptr);
    ASSERT_EQ(quote->Lines().size(), 2u);
    const QuoteLine& servers = quote->Lines()[0];
    EXPECT_EQ(servers.quantity, 2) << "the existing server follows the new one";
    EXPECT_EQ(quote->TotalQuantity(), 3);
    EXPECT_DOUBLE_EQ(servers.unit[0], 1000.125);
    EXPECT_DOUBLE_EQ(servers.extended[0], 2 * 1000.13) << "twice the unit price as written";
    double printed = 0;
    // An extended price that is not positive adds nothing to the sum, so a line without a price
    // cannot lower it.
    for (const QuoteLine& line : quote->Lines())
        printed += line.extended[0] > 0 ? line.extended[0] : 0;
    EXPECT_DOUBLE_EQ(quote->Total(0), printed) << "the total adds up the printed lines";
    const auto texts = AllTexts(pages);
    EXPECT_EQ(Count(texts, TSLY::Document::QuoteModel::FormatPrice(type, printed)), 1);
}

TEST_F(ReportsTest, PositionListSortsByBytesSoRack10ComesBeforeRack2) {
    IComponent* racks[] = {AddRack(), AddRack()};
    // The racks are named against the expected order, so a list that merely kept the order of
    // creation would fail. The names first differ at '1' against '2', and the lower byte comes
    // first whatever number follows.
    racks[0]->SetName("Rack2");
    racks[1]->SetName("Rack10");
    for (IComponent* rack : racks) {
        IComponent* server = Make("G-VX110");
        ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(server, nullptr),
                  TSLY::Domain::Component::PLACE_DONE);
    }
    Run({{REPORT_POSITION, Configuration()}});
    const auto* report = dynamic_cast<const mk_PosReport*>(run->Children()[0].get());
    ASSERT_NE(report, nullptr);
    std::vector<std::string> positions;
    // Some lines may carry no position, and only those that do take part in the comparison of
    // order.
    for (const PositionLine& line : report->Lines())
        if (!line.position.empty())
            positions.push_back(line.position);
    ASSERT_EQ(positions.size(), 2u);
    // Searching backwards from index zero can match only at the start, so this tests for a prefix.
    EXPECT_EQ(positions[0].rfind("Rack10", 0), 0u) << positions[0];
    EXPECT_EQ(positions[1].rfind("Rack2", 0), 0u) << positions[1];
    EXPECT_EQ(report->Lines()[0].status, "New");
}

TEST(ReportConnections, YCablesLeadAndOnlyTheSecondLegOfTheSameCableIsDropped) {
    // Only the addresses of these matter: each stands for one connector or cable, and their equal
    // values play no part.
    const int a = 0, b = 0, c = 0, d = 0, cable1 = 0, cable2 = 0, cable3 = 0;
    auto facts = [](bool y, int end1, int end2, const void* c1, const void* c2,
                    std::vector<const void*> cables) {
        ConnectionFacts f;
        f.yCable = y;
        f.end[0] = end1;
        f.end[1] = end2;
        f.connector[0] = c1;
        f.connector[1] = c2;
        f.cables = std::move(cables);
        return f;
    };
    const struct {
        const char* name;
        std::vector<ConnectionFacts> connections;
        // Indexes into connections in printing order. A dropped connection is simply absent, so
        // {0} for two inputs means the second was left out.
        std::vector<std::size_t> order;
    } cases[] = {
        {"plain connections keep their order",
         {facts(false, END_OTHER, END_OTHER, &a, &b, {&cable1}),
          facts(false, END_OTHER, END_OTHER, &c, &d, {&cable2})},
         {0, 1}},
        {"the second leg of the same Y cable is listed once",
         {facts(true, END_SERVER, END_POWER_DEVICE, &a, &b, {&cable1}),
          facts(true, END_SERVER, END_POWER_DEVICE, &c, &b, {&cable1})},
         {0}},
        {"a following connection on another cable is kept",
         {facts(true, END_SERVER, END_POWER_DEVICE, &a, &b, {&cable1}),
          facts(false, END_OTHER, END_OTHER, &c, &d, {&cable2})},
         {0, 1}},
        {"a server-to-server Y cable leads, followed by its power legs",
         {facts(false, END_OTHER, END_OTHER, &c, &d, {&cable3}),
          facts(true, END_POWER_DEVICE, END_OTHER, &b, &d, {&cable2}),
          facts(true, END_SERVER, END_SERVER, &a, &b, {&cable1})},
         {2, 1, 0}},
    };
    // In the last case the input runs plain, power leg, server to server, and the result is {2, 1,
    // 0}: Y cables between servers first, then Y cables to power devices, then the rest. A
    // repeated Y cable is recognised by its cable, so a neighbour on another cable stays.
    for (const auto& test : cases)
        EXPECT_EQ(OrderConnections(test.connections), test.order) << test.name;
}

// Builds a route by hand from three cables laid end to end between a switch and a server, then
// checks that each printed line names what lies on either side of its own segment.
TEST_F(ReportsTest, ConnectionRouteOfThreeSegmentsPrintsThreeLines) {
    IComponent* rack = AddRack();
    IComponent* kvm = Make("G-VK8");
    IComponent* server = Make("G-VX220");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(kvm, nullptr),
              TSLY::Domain::Component::PLACE_DONE);
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(server, nullptr),
              TSLY::Domain::Component::PLACE_DONE);
    using namespace TSLY::Domain::Component;
    auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetTCable("G-CBL-KVM-3M");
    ASSERT_NE(row, nullptr);
    TSLY::Domain::Connection::CConnectionSnapshot snapshot;
    snapshot.SetName("CONSOLE_CONNECTION");
    snapshot.SetEndComponent(1, kvm);
    snapshot.SetEndConnector(1, kvm->FindConnector("CN-VK8-SRV1"));
    snapshot.SetEndComponent(2, server);
    snapshot.SetEndConnector(2, server->FindConnector("CN-VX220-VGA"));
    snapshot.SetCableTemplate(row);
    for (int i = 0; i < 3; ++i) {
        IComponent* cable =
            CComponentFactory::GetInstance()->CreateDependentObject(row, 1, nullptr, true, 0, nullptr);
        ASSERT_NE(cable, nullptr);
        CConnector* entry = nullptr;
        CConnector* exit = nullptr;
        for (CConnector* connector : cable->GetDevice()->GetConnectorList()) {
            // The first connector of each kind is taken. One that accepts both kinds serves as the
            // entry only, so a segment never enters and leaves by the same connector.
            if (!entry && connector->AcceptsType("CONNECTOR_FROM"))
                entry = connector;
            else if (!exit && connector->AcceptsType("CONNECTOR_TO"))
                exit = connector;
        }
        // Segments are appended starting from end 1, the switch. This order decides which line
        // names the switch and which the server.
        snapshot.AddEndPathSegment(
            1, std::make_unique<TSLY::Domain::Connection::CConnectionSegment>(cable, entry, exit));
    }
    Configuration()->AddConnection(&snapshot, false);
    ASSERT_EQ(Configuration()->GetConnectionList().size(), 1u);
    ASSERT_EQ(Configuration()->GetConnectionList()[0]->GetPath().size(), 3u);
    const auto pages = Run({{REPORT_CONNECTION, Configuration()}}, PAPER_A4);
    const auto* report = dynamic_cast<const mk_CableReport*>(run->Children()[0].get());
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->Lines().size(), 3u);
    ASSERT_EQ(pages.size(), 1u);
    // The first cell has the same text on all the route's lines, so counting it on the page counts
    // the lines.
    EXPECT_EQ(Count(pages[0].Texts(), report->Lines()[0].cells[0]), 3) << "one printed line per segment";
    EXPECT_EQ(report->Lines()[0].cells[2], kvm->GetDescription());
    EXPECT_EQ(report->Lines()[1].cells[2], report->Lines()[0].cells[1]) << "the middle names its neighbours";
    // Cell 1 names the segment itself, while cells 2 and 4 name its two neighbours. At the ends of
    // the route those neighbours are the switch and the server.
    EXPECT_EQ(report->Lines()[1].cells[4], report->Lines()[2].cells[1]);
    EXPECT_EQ(report->Lines()[2].cells[4], server->GetDescription());
}

TEST_F(ReportsTest, OrderListTakesTheCablesOfItsOwnConfiguration) {
    BuildSample(); // an ordered console cable in the first configuration
    // The fixture's AddRack works on the current configuration, so the switch has to come before
    // the rack is added, or it would go into the first one.
    document->SetConfigurationPosition(1);
    CConfiguration* second = document->GetConfiguration();
    IComponent* rack = AddRack();
    IComponent* kvm = Make("G-VK8");
    IComponent* server = Make("G-VX220");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(kvm, nullptr),
              TSLY::Domain::Component::PLACE_DONE);
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(server, nullptr),
              TSLY::Domain::Component::PLACE_DONE);
    ConnectByCable(kvm, "CN-VK8-SRV1", server, "CN-VX220-VGA", "G-CBL-KVM-3M", nullptr, "CONSOLE_CONNECTION");
    CConfiguration* first = document->GetConfigurationAt(0);
    // Both lists are laid out in the same run, so a cable leaking from one configuration into the
    // other would raise a count to two.
    Run({{REPORT_ORDER, first}, {REPORT_ORDER, second}});
    for (const auto& child : run->Children()) {
        const auto* order = dynamic_cast<const mk_OrderReport*>(child.get());
        ASSERT_NE(order, nullptr);
        int cables = 0;
        // Quantities are summed, not lines, because equal parts can share a line and a second
        // cable would otherwise go unnoticed.
        for (const PartLine& line : order->SuiteLines())
            if (line.description.find("KVM") != std::string::npos ||
                line.partNumber.find("CBL") != std::string::npos)
                cables += line.quantity;
        EXPECT_EQ(cables, 1) << "each configuration orders its own cable only";
    }
}

} // namespace
