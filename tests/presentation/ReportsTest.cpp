// The printed reports as display lists: the page frame on every paper, the rows' pagination, the
// report tree's ticks, and what each report collects and prints from a solution.
#include "presentation/reports/Reports.h"
#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "document/QuoteModel.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConnectionSegment.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/NumberText.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

namespace {

using namespace TSLY::Presentation::Views::Print;
using namespace TSLY::Presentation::Drawing;
using TSLY::Domain::Component::IComponent;

// Every glyph half as wide as the font is high; a line two units taller than the font.
class FixedMeasure : public ITextMeasure {
public:
    int LineHeight(const Font& font) const override { return font.height + 2; }
    int TextWidth(const Font& font, std::string_view text) const override {
        return static_cast<int>(text.size()) * font.height / 2;
    }
};

const FixedMeasure measure;

// Every text and box of a page lies on the logical page, left of the paper's right edge of content
// (the header's and footer's bars reach one unit past it).
void ExpectInsidePage(const DisplayList& page, const std::string& what, int paper = PAPER_LETTER) {
    const Rect sheet{0, 0, Lg(LAYOUT_RIGHT + 1 - AdjustmentFor(paper).right), LOGICAL_HEIGHT};
    for (const Item& item : page.items) {
        if (const auto* text = std::get_if<Text>(&item)) {
            EXPECT_TRUE(sheet.Contains(text->rect)) << what << ": " << text->text << " at " << text->rect.top;
        } else if (const auto* box = std::get_if<Box>(&item)) {
            EXPECT_TRUE(sheet.Contains(box->rect)) << what << ": box at " << box->rect.top;
        }
    }
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

TEST(ReportFrame, PaperTableAndLogicalPositions) {
    const struct {
        int paper;
        int right;
        int bottom;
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
        std::vector<std::size_t> first; // each page's first row
        std::vector<int> tops;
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
        const RowPages pages = PaginateRows(c.heights, 100, 200, c.leadTops, c.keepWithNext);
        EXPECT_EQ(pages.first, c.first) << c.what;
        EXPECT_EQ(pages.top, c.tops) << c.what;
        EXPECT_EQ(pages.Pages(), std::max<int>(1, static_cast<int>(c.first.size()))) << c.what;
        // Every row on exactly one page, the pages' rows in order.
        std::size_t rows = 0;
        for (int page = 1; page <= pages.Pages(); ++page) {
            EXPECT_EQ(pages.Begin(page), rows) << c.what << " page " << page;
            rows = pages.End(page);
        }
        EXPECT_EQ(rows, c.heights.size()) << c.what;
    }
    FlowLayout flow(100, 200);
    int top = 0;
    EXPECT_EQ(flow.Place(60, top), 1);
    EXPECT_EQ(flow.Place(50, top), 2) << "an item that would cross the bottom starts the next page";
    EXPECT_EQ(top, 100);
    EXPECT_EQ(flow.Place(200, top), 3) << "an item taller than a page still gets one";
}

TEST(ReportFrame, CompositeWithoutChildrenHasNoPages) {
    mk_BriselReport run;
    run.CountPages();
    EXPECT_EQ(run.GetPageCount(), 0);
    EXPECT_TRUE(run.RenderPage(1).items.empty());
}

TEST(ReportValidation, MessagesBeforeSubcategoriesAndCategoriesAreKept) {
    const auto titles = mk_ReportReport::Group({{"MESSAGE", "orphan"},
                                                {"CATEGORY", "Racks"},
                                                {"WARNING", "before any subcategory"},
                                                {"SUBCATEGORY", "Rack A"},
                                                {"MESSAGE", "fine"},
                                                {"SUBCATEGORY", "Rack B"}});
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "");
    ASSERT_EQ(titles[0].messages.size(), 1u);
    EXPECT_EQ(titles[0].messages[0].text, "orphan");
    EXPECT_EQ(titles[1].messages.size(), 1u);
    ASSERT_EQ(titles[1].subtitles.size(), 2u);
    EXPECT_EQ(titles[1].subtitles[0].messages[0].text, "fine");
    EXPECT_EQ(titles[1].subtitles[1].messages[0].text, "Everything is OK or there is nothing to report");

    // A validation that reports nothing at all says so rather than printing headings alone.
    const auto none = mk_ReportReport::Group({});
    ASSERT_EQ(none.size(), 1u);
    ASSERT_EQ(none[0].messages.size(), 1u);
    EXPECT_EQ(none[0].messages[0].text, "Everything is OK or there is nothing to report");
}

class ReportsTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        job = MakePrintJob(document.get());
        job.measure = &measure;
    }
    // Every page of the selection laid out on the paper, the sheet as tall as the logical page is
    // in fixed measures, so widths measure the same across and down.
    std::vector<DisplayList> Run(const std::vector<CNodeData>& selection, int paper = PAPER_LETTER) {
        laid = LayOutSelection(selection, document.get(), measure, {paper, 8.0, 11.0}, &job);
        run = laid.run.get();
        return laid.pages;
    }
    static std::vector<std::string> AllTexts(const std::vector<DisplayList>& pages) {
        std::vector<std::string> out;
        for (const DisplayList& page : pages)
            for (const std::string& text : page.Texts())
                out.push_back(text);
        return out;
    }
    CConfiguration* Configuration() { return document->GetConfiguration(); }
    IComponent* AddRack() {
        IComponent* rack = Make("G-VR42");
        EXPECT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(Configuration()->GetSuite())
                      ->AddChild(rack, nullptr, 0, 0, 0),
                  TSLY::Domain::Component::PLACE_DONE);
        return rack;
    }

    PrintJob job;
    LaidOutReports laid;
    mk_BriselReport* run = nullptr;
};

TEST_F(ReportsTest, TreeOffersTheReportsOfEachConfigurationAndSpreadsTicks) {
    BuildSample();
    // A floor-only configuration: no drawings and no racks.
    CConfiguration* second = document->GetConfigurationAt(1);
    IComponent* onFloor = Make("G-VX110");
    static_cast<TSLY::Domain::Component::CVisualObject*>(second->GetFloor())->AddChild(onFloor, nullptr);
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
    tree.SetTicked(tree.Root(), true);
    for (ReportNode* node : tree.Items())
        EXPECT_TRUE(node->ticked) << node->text;
    const int all = static_cast<int>(tree.Selection().size());
    tree.SetTicked(*racks->children[0], false);
    EXPECT_FALSE(racks->ticked);
    EXPECT_FALSE(suite->ticked);
    EXPECT_FALSE(tree.Root().ticked);
    EXPECT_EQ(static_cast<int>(tree.Selection().size()), all - 1);
    // A collapsed branch still counts: the selection walks every item.
    suite->expanded = false;
    racks->expanded = false;
    tree.SetTicked(*racks->children[0], true);
    EXPECT_TRUE(racks->ticked) << "all racks ticked ticks \"Rack\"";
    EXPECT_TRUE(tree.Root().ticked);
    EXPECT_EQ(static_cast<int>(tree.Selection().size()), all);
    // Unticking a suite leaves "All Reports" ticked; ticking one of its leaves again unticks it.
    tree.SetTicked(*suite, false);
    EXPECT_TRUE(tree.Root().ticked);
    tree.SetTicked(*suite->children[0], true);
    EXPECT_FALSE(suite->ticked);
    EXPECT_FALSE(tree.Root().ticked) << "a leaf's change unticks every ancestor first";
}

TEST_F(ReportsTest, ThreeShownPriceColumnsMakeTwoQuoteReports) {
    SetAccessLevel(2);
    const auto* rows = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceColumns();
    ASSERT_NE(rows, nullptr);
    int format = 0;
    int shown = 0;
    for (const auto* row : *rows) {
        const int type = TSLY::Services::Database::CDatabase::IdentifyPriceType(row->GetValue("type"));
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
        pool->AddToShoppingArea(servers.back());
    }
    const auto pages = Run({{REPORT_QUOTE, document.get()}});
    ASSERT_FALSE(run->Children().empty());
    const auto* quote = dynamic_cast<const mk_QuoteReport*>(run->Children()[0].get());
    ASSERT_NE(quote, nullptr);
    ASSERT_EQ(quote->Lines().size(), 1u);
    const QuoteLine& line = quote->Lines()[0];
    EXPECT_EQ(line.quantity, 3);
    ASSERT_GT(line.unit[0], 0);
    EXPECT_DOUBLE_EQ(line.extended[0], 3 * line.unit[0]);
    EXPECT_EQ(quote->TotalQuantity(), 3);
    const auto texts = AllTexts(pages);
    EXPECT_EQ(Count(texts, "Total: "), 1);
    // Printed once, whole: a description longer than its column goes on over the row's lines.
    std::string joined;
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
    static_cast<TSLY::Domain::Component::CVisualObject*>(parts[1])->SetExternalStatus(2);
    const auto columns = TSLY::Document::QuoteModel::ColumnRows(document->GetPriceFormat());
    ASSERT_FALSE(columns.empty());
    const int type = TSLY::Services::Database::CDatabase::IdentifyPriceType(columns[0]->GetValue("type"));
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
    for (const QuoteLine& line : quote->Lines())
        printed += line.extended[0] > 0 ? line.extended[0] : 0;
    EXPECT_DOUBLE_EQ(quote->Total(0), printed) << "the total adds up the printed lines";
    const auto texts = AllTexts(pages);
    EXPECT_EQ(Count(texts, TSLY::Document::QuoteModel::FormatPrice(type, printed)), 1);
}

TEST_F(ReportsTest, PositionListSortsByBytesSoRack10ComesBeforeRack2) {
    IComponent* racks[] = {AddRack(), AddRack()};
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
    for (const PositionLine& line : report->Lines())
        if (!line.position.empty())
            positions.push_back(line.position);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].rfind("Rack10", 0), 0u) << positions[0];
    EXPECT_EQ(positions[1].rfind("Rack2", 0), 0u) << positions[1];
    EXPECT_EQ(report->Lines()[0].status, "New");
}

TEST(ReportConnections, YCablesLeadAndOnlyTheSecondLegOfTheSameCableIsDropped) {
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
    for (const auto& test : cases)
        EXPECT_EQ(OrderConnections(test.connections), test.order) << test.name;
}

TEST_F(ReportsTest, EveryReportKeepsItsFrameInsideThePageOnEveryPaper) {
    BuildSample();
    CReportTree tree;
    tree.Build(document.get());
    tree.SetTicked(tree.Root(), true);
    for (int paper : {PAPER_LETTER, PAPER_A4, PAPER_A4SMALL, PAPER_LEGAL, PAPER_TABLOID, PAPER_11X17,
                      PAPER_B4, PAPER_ENV_B4, PAPER_ISO_B4, PAPER_EXECUTIVE, PAPER_FOLIO, PAPER_10X14,
                      PAPER_FANFOLD_STD_GERMAN, PAPER_FANFOLD_LGL_GERMAN, PAPER_FANFOLD_US}) {
        const auto pages = Run(tree.Selection(), paper);
        ASSERT_FALSE(pages.empty());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            ExpectInsidePage(pages[i], "paper " + std::to_string(paper) + " page " + std::to_string(i + 1),
                             paper);
            EXPECT_EQ(Count(pages[i].Texts(), "Page " + std::to_string(i + 1)), 1)
                << "page numbers run across the job";
        }
    }
}

// Where a text's glyphs lie: its measured width placed by its alignment, cut at its box when
// it ends in an ellipsis, one line high.
Rect InkOf(const Text& text) {
    int width = measure.TextWidth(text.font, text.text);
    if ((text.flags & EndEllipsis) != 0U)
        width = std::min(width, text.rect.Width());
    const int height = measure.LineHeight(text.font);
    int left = text.rect.left;
    if ((text.flags & AlignRight) != 0U)
        left = text.rect.right - width;
    else if ((text.flags & AlignCentre) != 0U)
        left = (text.rect.left + text.rect.right - width) / 2;
    int top = text.rect.top;
    if ((text.flags & AlignBottom) != 0U)
        top = text.rect.bottom - height;
    else if ((text.flags & AlignVCentre) != 0U)
        top = (text.rect.top + text.rect.bottom - height) / 2;
    return {left, top, left + width, top + height};
}

TEST_F(ReportsTest, HeaderTextsNeverMeetOnAnyPaper) {
    // The longest date and customer texts that fill every row of the header.
    job.date = "September 30, 2026";
    job.customer[0] = "Harbour Data Hall North Wing Second Floor";
    job.customer[1] = "Refresh of the storage and compute racks 2026";
    for (int i = 2; i < 7; ++i)
        job.customer[i] = "A customer line long enough to reach the labels column " + std::to_string(i);
    job.country = "United Kingdom of Great Britain and Northern Ireland";
    job.language = "English";
    for (int paper : {PAPER_LETTER, PAPER_A4, PAPER_LEGAL, PAPER_TABLOID, PAPER_B4, PAPER_EXECUTIVE,
                      PAPER_FOLIO, PAPER_FANFOLD_STD_GERMAN}) {
        const auto pages = Run({{REPORT_QUOTE, document.get()}}, paper);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<const Text*> header;
        for (const Item& item : pages[0].items)
            if (const auto* text = std::get_if<Text>(&item); text && text->rect.bottom <= Lg(LAYOUT_BODY_TOP))
                header.push_back(text);
        ASSERT_GE(header.size(), 12u) << "logo text, title, subtitle, customer, labels, values, date";
        for (std::size_t i = 0; i < header.size(); ++i)
            for (std::size_t j = i + 1; j < header.size(); ++j) {
                const Rect a = InkOf(*header[i]);
                const Rect b = InkOf(*header[j]);
                const bool meet =
                    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(meet) << "paper " << paper << ": \"" << header[i]->text << "\" meets \""
                                   << header[j]->text << "\"";
            }
    }
}

TEST_F(ReportsTest, ColumnsAndFooterOnLetterAndA4) {
    // Where a heading starts: the quote's columns, shifted right by the bottom adjustment, would
    // pass A4's right edge (489), so the table stands where letter has it and ends at the edge; the
    // connection report's shift by the right adjustment, its first column never left of 0.
    const struct {
        int paper;
        int code;
        const char* heading;
        int left;
    } cases[] = {
        {PAPER_LETTER, REPORT_QUOTE, "BOX", Lg(24)},
        {PAPER_A4, REPORT_QUOTE, "BOX", Lg(24)},
        {PAPER_LETTER, REPORT_CONNECTION, "Product Number", Lg(24) + 1},
        {PAPER_A4, REPORT_CONNECTION, "Product Number", 0 + 1},
        {PAPER_LETTER, REPORT_CONNECTION, "Cable", Lg(132) + 1},
        {PAPER_A4, REPORT_CONNECTION, "Cable", Lg(132 - 25) + 1},
        {PAPER_A4, REPORT_CONNECTION, "To", Lg(506 - 10) + 1},
    };
    for (const auto& c : cases) {
        void* context = c.code == REPORT_QUOTE ? static_cast<void*>(document.get()) : Configuration();
        const auto pages = Run({{c.code, context}}, c.paper);
        ASSERT_EQ(pages.size(), 1u);
        const Text* found = nullptr;
        for (const Item& item : pages[0].items)
            if (const auto* text = std::get_if<Text>(&item); text && text->text == c.heading)
                found = text;
        ASSERT_NE(found, nullptr) << c.heading;
        EXPECT_EQ(found->rect.left, c.left) << c.heading << " on paper " << c.paper;
    }
    // The quote's notice is as wide as its table.
    for (const auto& [paper, right] : {std::pair{PAPER_LETTER, Lg(792)}, std::pair{PAPER_A4, 489}}) {
        int widest = 0;
        const auto pages = Run({{REPORT_QUOTE, document.get()}}, paper);
        for (const Item& item : pages[0].items)
            if (const auto* text = std::get_if<Text>(&item); text && text->text.rfind("Your final", 0) == 0)
                widest = text->rect.right;
        EXPECT_EQ(widest, right) << "paper " << paper;
    }
    // The footer's bar: at 673 on letter; lower on A4, its page number still on the page.
    for (int paper : {PAPER_LETTER, PAPER_A4, PAPER_LEGAL}) {
        const auto pages = Run({{REPORT_QUOTE, document.get()}}, paper);
        const Box* bar = nullptr;
        const Text* number = nullptr;
        for (const Item& item : pages[0].items) {
            if (const auto* box = std::get_if<Box>(&item); box && box->rect.top > Lg(LAYOUT_BODY_TOP))
                bar = box;
            if (const auto* text = std::get_if<Text>(&item); text && text->text == "Page 1")
                number = text;
        }
        ASSERT_TRUE(bar && number);
        if (paper == PAPER_LETTER) {
            EXPECT_EQ(bar->rect.top, 673);
            EXPECT_EQ(bar->rect.bottom, 678);
        } else {
            EXPECT_GT(bar->rect.top, 673) << paper;
        }
        EXPECT_EQ(number->rect.top, bar->rect.bottom);
        EXPECT_LE(number->rect.bottom, LOGICAL_HEIGHT) << paper;
    }
}

TEST_F(ReportsTest, SpecificationHasOnePageAndAnEmptyRackOneLine) {
    IComponent* rack = AddRack();
    const auto pages = Run({{REPORT_SPECIFICATIONS, Configuration()}, {REPORT_RACK, rack}});
    ASSERT_EQ(run->Children().size(), 2u);
    EXPECT_EQ(run->Children()[0]->GetPageCount(), 1);
    EXPECT_EQ(run->Children()[1]->GetPageCount(), 1);
    const auto* picture = dynamic_cast<const mk_RackReport*>(run->Children()[1].get());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Lines().size(), 1u);
    EXPECT_EQ(picture->Lines()[0].description, rack->GetDescription());
    EXPECT_EQ(pages.size(), 2u);
    // The planning page carries the suite's resource table, inside the page.
    EXPECT_GE(Count(pages[0].Texts(), "Used/Capacity"), 1);
    ExpectInsidePage(pages[0], "specification");
}

TEST_F(ReportsTest, WorkspaceAndRackPicturesStandBesideTheirRulers) {
    IComponent* rack = AddRack();
    IComponent* second = AddRack();
    Configuration()->SetActiveArea(Configuration()->GetSuite());
    Configuration()->GetSuite()->SelectComponent(rack);
    const auto pages = Run({{REPORT_WORKSPACE, Configuration()}, {REPORT_RACK, rack}});
    ASSERT_EQ(pages.size(), 2u);
    // The modeler draws the racks at a fixed place and zoom; the rulers stand where their marks
    // meet the racks' bottoms, raised by the racks' rack-unit spaces.
    const int rackLift = RulerLift(rack);
    const int suiteLift = 4 * RulerLift(second) / 10;
    const struct {
        const char* ruler;
        Rect rulerRect;
        int bottom;   // of the first rack's picture
        int leftMost; // no picture left of it
        int rightMost;
    } cases[] = {{"Bitmaps/mkrruler.bmp", {464, 256 - suiteLift, 494, 416 - suiteLift}, 416, 0, 464},
                 {"Bitmaps/mklruler.bmp", {0, 212 - rackLift, 44, 637 - rackLift}, 640, 43, Lg(300)}};
    for (std::size_t p = 0; p < 2; ++p) {
        const std::string path = job.installation + cases[p].ruler;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const Picture* ruler = nullptr;
        std::vector<Rect> parts; // the modeler's pictures, the first rack first
        bool outlined = false;
        for (const Item& item : pages[p].items) {
            if (const auto* picture = std::get_if<Picture>(&item)) {
                if (picture->path == path)
                    ruler = picture;
                else if (picture->rect.top >= Lg(LAYOUT_BODY_TOP) - 20)
                    parts.push_back(picture->rect);
            } else if (const auto* box = std::get_if<Box>(&item); box && box->pen == Colour{255, 0, 0}) {
                outlined = true;
                EXPECT_FALSE(box->fill) << "the selection is outlined, never filled";
            }
        }
        ASSERT_NE(ruler, nullptr) << cases[p].ruler;
        EXPECT_EQ(ruler->rect, cases[p].rulerRect) << cases[p].ruler;
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts[0].bottom, cases[p].bottom) << cases[p].ruler;
        for (const Rect& part : parts) {
            EXPECT_GE(part.left, cases[p].leftMost) << cases[p].ruler;
            EXPECT_LE(part.right, cases[p].rightMost) << cases[p].ruler;
        }
        EXPECT_TRUE(outlined) << cases[p].ruler << ": the selected rack is outlined";
    }
}

TEST_F(ReportsTest, SpecificationDrawsTheSuiteItPrintsNotTheCurrentOne) {
    BuildSample();
    CConfiguration* first = document->GetConfigurationAt(0);
    ASSERT_EQ(first->GetSuite()->GetChildList().size(), 2u);
    document->SetConfigurationPosition(1);
    ASSERT_NE(Configuration(), first);
    for (int i = 0; i < 3; ++i)
        AddRack();
    const auto pages = Run({{REPORT_SPECIFICATIONS, first}});
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = pages[0].Texts();
    EXPECT_EQ(Count(texts, "SUITE"), 1);
    EXPECT_EQ(Count(texts, "Rack B"), 1) << "the printed suite's two racks have their columns";
    EXPECT_EQ(Count(texts, "Rack C"), 0) << "the current configuration's third rack is not drawn";
}

TEST_F(ReportsTest, ValidationThatFindsNothingPrintsTheDefaultText) {
    const auto pages = Run({{REPORT_VALIDATION, Configuration()}});
    const auto* report = dynamic_cast<const mk_ReportReport*>(run->Children()[0].get());
    ASSERT_NE(report, nullptr);
    bool reported = false;
    for (const ValidationTitle& title : report->Titles())
        reported = reported || !title.text.empty() || !title.subtitles.empty();
    if (reported)
        GTEST_SKIP() << "the empty configuration's rules report something";
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Count(pages[0].Texts(), "Everything is OK or there is nothing to report"), 1);
}

TEST_F(ReportsTest, FloorPlanPagePrintsTheSuitesRacksInsideThePage) {
    AddRack();
    const auto pages = Run({{REPORT_FLOOR_PLAN, Configuration()}});
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = pages[0].Texts();
    EXPECT_EQ(Count(texts, "A"), 1) << "the rack's letter";
    ExpectInsidePage(pages[0], "floor plan");
}

// A row of racks longer than a page: the floor plan and the workspace split it at the same racks on
// every paper; the side clearances stand at the row's two ends only, each cut names the rack the
// row goes on with, and the runs' widths add up to the suite's whole width, which every page prints.
TEST_F(ReportsTest, FloorPlanOfALongRowAddsUpAndSplitsAsTheWorkspaceDoes) {
    using TSLY::Domain::Component::CSuite;
    std::vector<IComponent*> racks(20);
    for (IComponent*& rack : racks)
        rack = AddRack();
    auto* preferences = Configuration()->GetRackPreferencesDlg();
    ASSERT_NE(preferences, nullptr);
    preferences->SetMeasureType('m');
    preferences->SetDistanceRacks(25.0f);
    ASSERT_EQ(preferences->GetDistanceRacks('m'), 25.0f);
    ASSERT_EQ(racks.front()->GetLeftClearance(), racks.front()->GetRightClearance());
    double suiteMm = 25.0 * 19 + racks.front()->GetLeftClearance() + racks.front()->GetRightClearance();
    std::vector<std::string> letters;
    letters.reserve(racks.size());
    for (std::size_t i = 0; i < racks.size(); ++i) {
        suiteMm += racks[i]->GetWidth();
        letters.push_back(CSuite::GetRackLetter(static_cast<int>(i) + 1));
    }
    const std::string clearance = CSuite::FormatValue(racks.front()->GetLeftClearance(), 'm');
    const std::regex runWidth(R"re(^ *([0-9.]+)mm/[0-9.]+in$)re");
    const auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    for (const int paper : {PAPER_LETTER, PAPER_A4, PAPER_EXECUTIVE}) {
        const std::string name = "paper " + std::to_string(paper);
        const auto pages =
            Run({{REPORT_WORKSPACE, Configuration()}, {REPORT_FLOOR_PLAN, Configuration()}}, paper);
        ASSERT_EQ(run->Children().size(), 2u);
        // The racks' bold letters each page shows, page by page.
        const auto lettersOf = [&](const mk_Report& report) {
            std::vector<std::vector<std::string>> out;
            for (int p = report.GetFirstPage(); p < report.GetFirstPage() + report.GetPageCount(); ++p) {
                out.emplace_back();
                for (const Item& item : pages[static_cast<std::size_t>(p - 1)].items)
                    if (const auto* text = std::get_if<Text>(&item);
                        text && text->font.weight == 700 &&
                        std::find(letters.begin(), letters.end(), text->text) != letters.end())
                        out.back().push_back(text->text);
            }
            return out;
        };
        const mk_Report& plan = *run->Children()[1];
        const auto planLetters = lettersOf(plan);
        ASSERT_GE(planLetters.size(), 2u) << name;
        EXPECT_EQ(lettersOf(*run->Children()[0]), planLetters) << name << ": the same racks on each page";
        std::vector<std::string> all;
        for (const auto& page : planLetters)
            all.insert(all.end(), page.begin(), page.end());
        EXPECT_EQ(all, letters) << name << ": every rack once, in order";

        double runs = 0;
        const std::string whole = "Whole suite: " + TSLY::FormatFixed(suiteMm, 0, 1) + "mm/";
        for (std::size_t p = 0; p < planLetters.size(); ++p) {
            const DisplayList& page = pages[static_cast<std::size_t>(plan.GetFirstPage()) - 1 + p];
            const std::string where = name + " page " + std::to_string(p + 1);
            const auto texts = page.Texts();
            const bool right = p == 0;
            const bool left = p + 1 == planLetters.size();
            EXPECT_EQ(Count(texts, clearance), (right ? 1 : 0) + (left ? 1 : 0)) << where;
            std::string joined;
            int widths = 0;
            int wholes = 0;
            for (const std::string& text : texts) {
                joined += text;
                std::smatch m;
                if (std::regex_match(text, m, runWidth)) {
                    runs += std::stod(m[1]);
                    ++widths;
                }
                wholes += text.rfind(whole, 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(widths, 1) << where;
            EXPECT_EQ(wholes, 1) << where << ": " << whole;
            joined = withoutBlanks(joined);
            if (!left) {
                const std::string following = planLetters[p + 1].front();
                EXPECT_NE(joined.find(withoutBlanks("Continued on the next page: rack " + following)),
                          std::string::npos)
                    << where;
            }
            if (!right) {
                const std::string previous = planLetters[p - 1].back();
                EXPECT_NE(joined.find(withoutBlanks("Continued from the previous page: rack " + previous)),
                          std::string::npos)
                    << where;
            }
            EXPECT_EQ(joined.find("Continued") == std::string::npos, left && right) << where;
            ExpectInsidePage(page, where, paper);
        }
        EXPECT_NEAR(runs, suiteMm, 0.05) << name << ": the pages' runs add up to the suite";
    }
}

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
            if (!entry && connector->AcceptsType("CONNECTOR_FROM"))
                entry = connector;
            else if (!exit && connector->AcceptsType("CONNECTOR_TO"))
                exit = connector;
        }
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
    EXPECT_EQ(Count(pages[0].Texts(), report->Lines()[0].cells[0]), 3) << "one printed line per segment";
    EXPECT_EQ(report->Lines()[0].cells[2], kvm->GetDescription());
    EXPECT_EQ(report->Lines()[1].cells[2], report->Lines()[0].cells[1]) << "the middle names its neighbours";
    EXPECT_EQ(report->Lines()[1].cells[4], report->Lines()[2].cells[1]);
    EXPECT_EQ(report->Lines()[2].cells[4], server->GetDescription());
}

TEST_F(ReportsTest, OrderListTakesTheCablesOfItsOwnConfiguration) {
    BuildSample(); // an ordered console cable in the first configuration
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
    Run({{REPORT_ORDER, first}, {REPORT_ORDER, second}});
    for (const auto& child : run->Children()) {
        const auto* order = dynamic_cast<const mk_OrderReport*>(child.get());
        ASSERT_NE(order, nullptr);
        int cables = 0;
        for (const PartLine& line : order->SuiteLines())
            if (line.description.find("KVM") != std::string::npos ||
                line.partNumber.find("CBL") != std::string::npos)
                cables += line.quantity;
        EXPECT_EQ(cables, 1) << "each configuration orders its own cable only";
    }
}

} // namespace
