// The printed pages on every paper as display lists: every report's frame and header inside the
// page, the columns and footer, the specification, the workspace and rack pictures beside their
// rulers, and the floor plan of a long row split as the workspace splits it.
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

// Ticks the tree's root so that the sample's reports run as one job, then repeats that job for
// each paper. A page is checked against the paper it was laid out for, not against a common size.
TEST_F(ReportsTest, EveryReportKeepsItsFrameInsideThePageOnEveryPaper) {
    // The sample has to exist before tree.Build, which takes its entries from the document.
    BuildSample();
    CReportTree tree;
    tree.Build(document.get());
    tree.SetTicked(tree.Root(), true);
    for (int paper : {PAPER_LETTER, PAPER_A4, PAPER_A4SMALL, PAPER_LEGAL, PAPER_TABLOID, PAPER_11X17,
                      PAPER_B4, PAPER_ENV_B4, PAPER_ISO_B4, PAPER_EXECUTIVE, PAPER_FOLIO, PAPER_10X14,
                      PAPER_FANFOLD_STD_GERMAN, PAPER_FANFOLD_LGL_GERMAN, PAPER_FANFOLD_US}) {
        const auto pages = Run(tree.Selection(), paper);
        // Without this check an empty job would pass, since the loop below would have nothing to
        // test.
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
    // A text's rectangle is the box it was given, which is often wider than the words. Working
    // from the measured width lets two boxes overlap as long as their glyphs do not, and shows a
    // text without an ellipsis running out of its box.
    int width = measure.TextWidth(text.font, text.text);
    if ((text.flags & EndEllipsis) != 0U)
        width = std::min(width, text.rect.Width());
    const int height = measure.LineHeight(text.font);
    // Left alignment is the case with no flag set. In a box from 100 to 300, a text 80 wide starts
    // at 100, at 220 when right-aligned and at (400 - 80) / 2 = 160 when centred.
    int left = text.rect.left;
    if ((text.flags & AlignRight) != 0U)
        left = text.rect.right - width;
    else if ((text.flags & AlignCentre) != 0U)
        left = (text.rect.left + text.rect.right - width) / 2;
    // The vertical place follows the same pattern, with the top as the default and one line height
    // in place of the width.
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
    // Fills the remaining five of the seven customer lines, numbered so that a failure message
    // shows which line collided.
    for (int i = 2; i < 7; ++i)
        job.customer[i] = "A customer line long enough to reach the labels column " + std::to_string(i);
    job.country = "United Kingdom of Great Britain and Northern Ireland";
    job.language = "English";
    for (int paper : {PAPER_LETTER, PAPER_A4, PAPER_LEGAL, PAPER_TABLOID, PAPER_B4, PAPER_EXECUTIVE,
                      PAPER_FOLIO, PAPER_FANFOLD_STD_GERMAN}) {
        const auto pages = Run({{REPORT_QUOTE, document.get()}}, paper);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<const Text*> header;
        // A text belongs to the header when its box ends at or above the top of the body. The
        // pointers refer into pages, which stays alive for the whole pass.
        for (const Item& item : pages[0].items)
            if (const auto* text = std::get_if<Text>(&item); text && text->rect.bottom <= Lg(LAYOUT_BODY_TOP))
                header.push_back(text);
        // A header that lost its texts would have no pairs to compare and would pass unnoticed.
        ASSERT_GE(header.size(), 12u) << "logo text, title, subtitle, customer, labels, values, date";
        // Starting j after i tests each pair once and never a text against itself; 12 texts make
        // 66 pairs.
        for (std::size_t i = 0; i < header.size(); ++i)
            for (std::size_t j = i + 1; j < header.size(); ++j) {
                const Rect a = InkOf(*header[i]);
                const Rect b = InkOf(*header[j]);
                // The comparisons are strict, so texts that merely touch do not meet: one ending
                // at x 100 and another starting there are fine.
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
        // The quote report takes the document and the connection report the configuration, both as
        // untyped pointers; the cast gives the two arms of the conditional a common type.
        void* context = c.code == REPORT_QUOTE ? static_cast<void*>(document.get()) : Configuration();
        const auto pages = Run({{c.code, context}}, c.paper);
        ASSERT_EQ(pages.size(), 1u);
        const Text* found = nullptr;
        // The heading must match the whole text, so a longer text that contains "To" is not taken
        // for it.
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
        // The notice is recognised by its first words: rfind with position 0 looks at the
        // beginning only. The value stays 0 when no such text is printed, which fails the
        // comparison below.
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
        // A later match replaces an earlier one, so the bar is the last box below the body's top.
        // The search therefore relies on the footer's bar coming after the table's boxes in the
        // display list.
        for (const Item& item : pages[0].items) {
            if (const auto* box = std::get_if<Box>(&item); box && box->rect.top > Lg(LAYOUT_BODY_TOP))
                bar = box;
            if (const auto* text = std::get_if<Text>(&item); text && text->text == "Page 1")
                number = text;
        }
        ASSERT_TRUE(bar && number);
        // Letter has fixed numbers, a bar 5 units high from 673 to 678. The other papers need only
        // a lower bar.
        if (paper == PAPER_LETTER) {
            EXPECT_EQ(bar->rect.top, 673);
            EXPECT_EQ(bar->rect.bottom, 678);
        } else {
            EXPECT_GT(bar->rect.top, 673) << paper;
        }
        // The page number hangs directly from the bar, so moving the bar down moves the number
        // too, and its lower edge must still fit the logical height.
        EXPECT_EQ(number->rect.top, bar->rect.bottom);
        EXPECT_LE(number->rect.bottom, LOGICAL_HEIGHT) << paper;
    }
}

// Runs two reports in one job; afterwards run->Children() holds them in the order they were
// requested, which is how the checks below reach them.
TEST_F(ReportsTest, SpecificationHasOnePageAndAnEmptyRackOneLine) {
    IComponent* rack = AddRack();
    const auto pages = Run({{REPORT_SPECIFICATIONS, Configuration()}, {REPORT_RACK, rack}});
    ASSERT_EQ(run->Children().size(), 2u);
    EXPECT_EQ(run->Children()[0]->GetPageCount(), 1);
    EXPECT_EQ(run->Children()[1]->GetPageCount(), 1);
    const auto* picture = dynamic_cast<const mk_RackReport*>(run->Children()[1].get());
    ASSERT_NE(picture, nullptr);
    // A rack with nothing in it still lists itself, so the one line carries the rack's own
    // description.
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
    // The outline checked at the end appears for a selected component, so the rack has to be
    // selected before the job runs.
    Configuration()->GetSuite()->SelectComponent(rack);
    const auto pages = Run({{REPORT_WORKSPACE, Configuration()}, {REPORT_RACK, rack}});
    ASSERT_EQ(pages.size(), 2u);
    // The modeler draws the racks at a fixed place and zoom; the rulers stand where their marks
    // meet the racks' bottoms, raised by the racks' rack-unit spaces.
    const int rackLift = RulerLift(rack);
    // The workspace shows the racks at a smaller scale, so the lift shrinks to four tenths.
    // Multiplying before the integer division matters: a lift of 7 gives 28 / 10 = 2, while 7 / 10
    // * 4 would give 0.
    const int suiteLift = 4 * RulerLift(second) / 10;
    // One entry per page, in the order of the reports: the workspace, then the rack. The lift is
    // taken from both the top and the bottom of a ruler, so it moves without changing height. The
    // picture's bottom does not move with it.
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
        // A missing image file is reported here as such, before the search for it in the display
        // list can fail for a less obvious reason.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const Picture* ruler = nullptr;
        std::vector<Rect> parts; // the modeler's pictures, the first rack first
        bool outlined = false;
        // Sorts the page's items into three kinds: the ruler by its path, the modeler's pictures
        // by lying no more than 20 units above the body's top, which leaves out those higher in
        // the header, and the selection by its red pen.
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
        // The limits keep the pictures on one side of the ruler. On the workspace page they end by
        // 464, where the ruler begins; on the rack page they start at 43 or later, beside a ruler
        // that ends at 44.
        for (const Rect& part : parts) {
            EXPECT_GE(part.left, cases[p].leftMost) << cases[p].ruler;
            EXPECT_LE(part.right, cases[p].rightMost) << cases[p].ruler;
        }
        EXPECT_TRUE(outlined) << cases[p].ruler << ": the selected rack is outlined";
    }
}

// Guards against a report that draws the current configuration instead of the one it was given.
// The two differ in their number of racks, so the rack headings reveal which suite was drawn.
TEST_F(ReportsTest, SpecificationDrawsTheSuiteItPrintsNotTheCurrentOne) {
    BuildSample();
    CConfiguration* first = document->GetConfigurationAt(0);
    ASSERT_EQ(first->GetSuite()->GetChildList().size(), 2u);
    // Makes the second configuration current, so that the racks added below go there and not into
    // the one to be printed.
    document->SetConfigurationPosition(1);
    ASSERT_NE(Configuration(), first);
    // Three racks are one more than the printed suite has, so "Rack C" can come only from the
    // wrong suite.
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
    // A title counts as a finding when it has a text or subtitles; one finding is enough and is
    // not undone by later empty titles.
    for (const ValidationTitle& title : report->Titles())
        reported = reported || !title.text.empty() || !title.subtitles.empty();
    // The default text is expected only when the rules are silent. If they report something, the
    // test is skipped and not failed, since that outcome depends on the installation's rules.
    if (reported)
        GTEST_SKIP() << "the empty configuration's rules report something";
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Count(pages[0].Texts(), "Everything is OK or there is nothing to report"), 1);
}

// The smallest floor plan, with one rack: a single page on which the letter A stands exactly once
// as a text of its own.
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
    // The loop takes the pointers by reference, so the twenty empty slots are filled in the order
    // the racks are added; the letters below depend on that order.
    std::vector<IComponent*> racks(20);
    for (IComponent*& rack : racks)
        rack = AddRack();
    auto* preferences = Configuration()->GetRackPreferencesDlg();
    ASSERT_NE(preferences, nullptr);
    // The unit is set before the distance, and reading the distance back in millimetres confirms
    // that 25 was stored unconverted.
    preferences->SetMeasureType('m');
    preferences->SetDistanceRacks(25.0f);
    ASSERT_EQ(preferences->GetDistanceRacks('m'), 25.0f);
    // The pages are searched for one clearance text that serves both ends of the row, which works
    // only when the two clearances are equal.
    ASSERT_EQ(racks.front()->GetLeftClearance(), racks.front()->GetRightClearance());
    // Twenty racks have 19 gaps, so the gaps take 25 x 19 = 475 mm. The two outer clearances are
    // added here and the rack widths in the loop below.
    double suiteMm = 25.0 * 19 + racks.front()->GetLeftClearance() + racks.front()->GetRightClearance();
    std::vector<std::string> letters;
    letters.reserve(racks.size());
    for (std::size_t i = 0; i < racks.size(); ++i) {
        suiteMm += racks[i]->GetWidth();
        letters.push_back(CSuite::GetRackLetter(static_cast<int>(i) + 1));
    }
    const std::string clearance = CSuite::FormatValue(racks.front()->GetLeftClearance(), 'm');
    // Matches a text that is a run's width and nothing else, and captures the millimetres: "
    // 600.0mm/23.6in" yields 600.0. The whole suite's width starts with words and so is not
    // counted as a run.
    const std::regex runWidth(R"re(^ *([0-9.]+)mm/[0-9.]+in$)re");
    // A long notice can be broken over several texts, with blanks lost or added at the breaks.
    // Taking the blanks out of both sides makes the comparison independent of the breaks.
    const auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    for (const int paper : {PAPER_LETTER, PAPER_A4, PAPER_EXECUTIVE}) {
        const std::string name = "paper " + std::to_string(paper);
        // Both reports run in one job on the same paper, so their pages lie in one list and have
        // to be told apart by each report's first page and page count.
        const auto pages =
            Run({{REPORT_WORKSPACE, Configuration()}, {REPORT_FLOOR_PLAN, Configuration()}}, paper);
        ASSERT_EQ(run->Children().size(), 2u);
        // The racks' bold letters each page shows, page by page.
        const auto lettersOf = [&](const mk_Report& report) {
            std::vector<std::vector<std::string>> out;
            // Page numbers start at 1 and the list at 0: a report with first page 3 and two pages
            // reads pages[2] and pages[3]. A page without letters still gets an entry, so
            // positions keep matching pages.
            for (int p = report.GetFirstPage(); p < report.GetFirstPage() + report.GetPageCount(); ++p) {
                out.emplace_back();
                // The bold weight separates the rack letters from other texts that happen to read
                // the same. They are kept in the order they were drawn, which the comparisons
                // below rely on.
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
        // The row has to be split at least once, or the checks on continued pages would never run.
        ASSERT_GE(planLetters.size(), 2u) << name;
        EXPECT_EQ(lettersOf(*run->Children()[0]), planLetters) << name << ": the same racks on each page";
        // Joining the pages again must give the full list, so a rack that is missing, printed on
        // two pages or out of order makes the comparison fail.
        std::vector<std::string> all;
        for (const auto& page : planLetters)
            all.insert(all.end(), page.begin(), page.end());
        EXPECT_EQ(all, letters) << name << ": every rack once, in order";

        double runs = 0;
        // Ends at the slash, so the inches that follow are not compared.
        const std::string whole = "Whole suite: " + TSLY::FormatFixed(suiteMm, 0, 1) + "mm/";
        for (std::size_t p = 0; p < planLetters.size(); ++p) {
            const DisplayList& page = pages[static_cast<std::size_t>(plan.GetFirstPage()) - 1 + p];
            const std::string where = name + " page " + std::to_string(p + 1);
            const auto texts = page.Texts();
            // The row begins at its right end: the first page holds that end and the last page the
            // left one. Each end shows the clearance once, so a page between two cuts shows it
            // zero times.
            const bool right = p == 0;
            const bool left = p + 1 == planLetters.size();
            EXPECT_EQ(Count(texts, clearance), (right ? 1 : 0) + (left ? 1 : 0)) << where;
            std::string joined;
            int widths = 0;
            int wholes = 0;
            // One pass collects what the checks need: the page's texts joined for the notices, the
            // number and sum of the run widths, and the number of lines giving the whole suite's
            // width.
            for (const std::string& text : texts) {
                joined += text;
                std::smatch m;
                if (std::regex_match(text, m, runWidth)) {
                    // The sum runs across the pages of one paper and starts again at 0 for the
                    // next paper.
                    runs += std::stod(m[1]);
                    ++widths;
                }
                wholes += text.rfind(whole, 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(widths, 1) << where;
            EXPECT_EQ(wholes, 1) << where << ": " << whole;
            joined = withoutBlanks(joined);
            // A page cut on the left names the rack that opens the next page, taken from the
            // letters actually found there and not from a calculated position.
            if (!left) {
                const std::string following = planLetters[p + 1].front();
                EXPECT_NE(joined.find(withoutBlanks("Continued on the next page: rack " + following)),
                          std::string::npos)
                    << where;
            }
            // In the other direction, the notice names the last rack of the page before.
            if (!right) {
                const std::string previous = planLetters[p - 1].back();
                EXPECT_NE(joined.find(withoutBlanks("Continued from the previous page: rack " + previous)),
                          std::string::npos)
                    << where;
            }
            // The word may be absent only from a page holding both ends. As the plan has at least
            // two pages here, each of them must carry it.
            EXPECT_EQ(joined.find("Continued") == std::string::npos, left && right) << where;
            ExpectInsidePage(page, where, paper);
        }
        // The widths were read back from printed, rounded texts, so their sum is compared with a
        // tolerance of 0.05 mm instead of exactly.
        EXPECT_NEAR(runs, suiteMm, 0.05) << name << ": the pages' runs add up to the suite";
    }
}

} // namespace
