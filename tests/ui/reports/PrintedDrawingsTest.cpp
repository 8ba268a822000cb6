// The drawn pages (Specifications, workspace, floor plan) of a small solution and of a large one
// (61 racks) printed on every paper the print dialog offers: no text below 7 points, nothing
// outside the printable area, no text on another, every rack's column and letter printed once
// with the same letters on every drawing, the workspace's ruler at the racks' scale; the large
// suite goes on over further pages instead of shrinking.
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "presentation/CModeler.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/Reports.h"
#include "reports/ReportPrinting.h"
#include "solutions/RackedSolution.h"
#include "support/TestEnv.h"
#include "ui/reports/ReportTestSupport.h"
#include "views/CDisplayListPainter.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace TSLY::Test::PrintedDrawings {
namespace {

using namespace TSLY::Presentation::Views::Print;
using namespace TSLY::Presentation::Drawing;
using TSLY::Domain::Component::CSuite;
using TSLY::Domain::Component::IComponent;
namespace Reports = TSLY::Presentation::Reports;
using TSLY::Test::Reports::Paper;
using TSLY::Test::Reports::PAPERS;

// The pages of the drawing reports of a run, by report.
struct DrawnPages {
    // The pointers lead into the pages of the layout given to PagesOf, so that layout must outlive
    // this struct.
    std::vector<const DisplayList*> specifications;
    std::vector<const DisplayList*> workspace;
    std::vector<const DisplayList*> floor;
};

DrawnPages PagesOf(const LaidOutReports& laid) {
    DrawnPages drawn;
    for (const auto& child : laid.run->Children()) {
        // Stays null for a report that isn't one of the three drawings, and its pages are then
        // left out.
        std::vector<const DisplayList*>* pages = nullptr;
        if (dynamic_cast<const mk_SpecReport*>(child.get()))
            pages = &drawn.specifications;
        else if (dynamic_cast<const mk_WrkReport*>(child.get()))
            pages = &drawn.workspace;
        else if (dynamic_cast<const mk_FloorReport*>(child.get()))
            pages = &drawn.floor;
        if (!pages)
            continue;
        // The reports number their pages from one and the vector starts at zero.
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p)
            pages->push_back(&laid.pages[static_cast<std::size_t>(p - 1)]);
    }
    return drawn;
}

// How many times each text is printed over the pages, in the font weight given (0: any).
std::map<std::string, int> TextCounts(const std::vector<const DisplayList*>& pages, int weight = 0) {
    std::map<std::string, int> counts;
    for (const DisplayList* page : pages)
        for (const Item& item : page->items)
            if (const auto* text = std::get_if<Text>(&item);
                text && (weight == 0 || text->font.weight == weight))
                ++counts[text->text];
    return counts;
}

class PrintedDrawingsTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        TSLY::Test::Reports::App();
        PresentationTest::SetUp();
    }

    // The floor plan comes last in the selection, and the locale test relies on that when it takes
    // back().
    std::vector<CNodeData> DrawingSelection() {
        CReportTree tree;
        tree.Build(document.get());
        std::vector<CNodeData> selection;
        for (const int code : {REPORT_SPECIFICATIONS, REPORT_WORKSPACE, REPORT_FLOOR_PLAN}) {
            const ReportNode* node = tree.Find(code);
            // An EXPECT, since a fatal ASSERT can't be used in a function that returns a value; a
            // missing report is noted and left out.
            EXPECT_NE(node, nullptr) << code;
            if (node)
                selection.push_back(node->data);
        }
        return selection;
    }

    // Prints the drawings on every paper into build/tessaly-printed-<stem>-<paper>.pdf and checks
    // every page's display list; answers the page counts of the reports on each paper.
    std::map<std::string, std::array<int, 3>> PrintAndCheck(const std::string& stem) {
        // The customer texts are set before anything is laid out, so every page has to cope with
        // them.
        TSLY::Test::Reports::SetLongCustomerTexts(document->GetCustomer());
        const std::vector<CNodeData> selection = DrawingSelection();
        const auto& racks = document->GetConfiguration()->GetSuite()->GetChildList();
        const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;
        std::map<std::string, std::array<int, 3>> counts;
        std::map<std::string, std::size_t> index; // a rack's letter, its place in the suite
        // Letters are numbered from one and the child list from zero, so the first rack has the
        // letter of number 1.
        for (std::size_t i = 0; i < racks.size(); ++i)
            index[CSuite::GetRackLetter(static_cast<int>(i) + 1)] = i;
        for (const Paper& paper : PAPERS) {
            const std::string name = paper.name;
            const std::string path =
                std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-" + stem + "-" + name + ".pdf";
            // A file from an earlier run must not stand in for one that wasn't written now.
            std::filesystem::remove(path);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            printer.setPageSize(QPageSize(paper.size));
            const int printed = Reports::PrintSelection(selection, document.get(), printer);
            // The layout that is checked uses the sheet of the printer that has just printed, so
            // its display lists describe the pages in the file. The page count below confirms it.
            const PrintSheet sheet = Reports::SheetOf(printer);
            const LaidOutReports laid = LayOutSelection(selection, document.get(), qtMeasure, sheet);
            EXPECT_EQ(printed, static_cast<int>(laid.pages.size())) << name;
            const DrawnPages drawn = PagesOf(laid);
            // The order is specifications, floor plan, workspace, which differs from the order of
            // the selection. The tests read the counts by these indexes.
            counts[name] = {static_cast<int>(drawn.specifications.size()),
                            static_cast<int>(drawn.floor.size()), static_cast<int>(drawn.workspace.size())};

            const Rect area{0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
            for (std::size_t p = 0; p < laid.pages.size(); ++p) {
                const std::string where = name + " page " + std::to_string(p + 1);
                std::vector<std::pair<const Text*, Rect>> texts;
                for (const Item& item : laid.pages[p].items) {
                    if (const auto* text = std::get_if<Text>(&item)) {
                        // The box of the printed glyphs and not the rectangle reserved for the
                        // text, so free space around a text counts neither as leaving the page nor
                        // as touching another.
                        const Rect ink = TSLY::Test::Reports::InkOfText(*laid.measure, *text);
                        texts.emplace_back(text, ink);
                        // The share of the logical height that the font takes, times the printable
                        // height in inches, times 72 points. A font of one hundredth of the height
                        // on a sheet with 10 printable inches prints at 7.2 points.
                        const double points =
                            text->font.Height() * sheet.printableHeight / LOGICAL_HEIGHT * 72.0;
                        // The tiny addend lets a font of exactly 7 points pass in spite of
                        // rounding in the division.
                        EXPECT_GE(points + 1e-9, 7.0)
                            << where << ": \"" << text->text << "\" prints at " << points;
                        EXPECT_TRUE(area.Contains(ink))
                            << where << ": \"" << text->text << "\" leaves the page";
                        EXPECT_EQ(text->text.find("\xE2\x80\xA6"), std::string::npos)
                            << where << ": " << text->text;
                    } else if (const auto* line = std::get_if<Line>(&item)) {
                        // A line may run in either direction, so its ends are sorted into left,
                        // top, right and bottom first.
                        EXPECT_TRUE(area.Contains(
                            {std::min(line->from.x, line->to.x), std::min(line->from.y, line->to.y),
                             std::max(line->from.x, line->to.x), std::max(line->from.y, line->to.y)}))
                            << where << ": a line leaves the page";
                    } else if (const auto* polygon = std::get_if<Polygon>(&item)) {
                        for (const Point& point : polygon->points)
                            EXPECT_TRUE(area.Contains({point.x, point.y, point.x, point.y}))
                                << where << ": a polygon leaves the page";
                    } else {
                        // Text, lines and polygons are dealt with above. The remaining shapes are
                        // checked by their rect member, and a shape without one answers a default
                        // Rect so that the visitor compiles for every alternative.
                        const Rect rect = std::visit(
                            [](const auto& shape) {
                                if constexpr (requires { shape.rect; })
                                    return shape.rect;
                                else
                                    return Rect{};
                            },
                            item);
                        EXPECT_TRUE(area.Contains(rect)) << where << ": a box or a picture leaves the page";
                    }
                }
                // Starting the inner loop at i + 1 compares each pair once and no text with
                // itself.
                for (std::size_t i = 0; i < texts.size(); ++i)
                    for (std::size_t j = i + 1; j < texts.size(); ++j)
                        EXPECT_FALSE(TSLY::Test::Reports::RectsMeet(texts[i].second, texts[j].second))
                            << where << ": \"" << texts[i].first->text << "\" meets \""
                            << texts[j].first->text << "\"";
            }

            // Every rack's column once in the table, with the suite's sums; its letter once on the
            // floor plan and once under the workspace's racks.
            const std::map<std::string, int> columns = TextCounts(drawn.specifications);
            // Only bold text is counted here and on the workspace, so an equal text in a normal
            // weight isn't taken for a rack's letter.
            const std::map<std::string, int> planned = TextCounts(drawn.floor, 700);
            const std::map<std::string, int> lettered = TextCounts(drawn.workspace, 700);
            for (std::size_t i = 0; i < racks.size(); ++i) {
                const std::string letter = CSuite::GetRackLetter(static_cast<int>(i) + 1);
                // A rack without a name of its own is headed by its letter, for example "Rack A".
                const std::string title =
                    racks[i]->GetDisplayName().empty() ? "Rack " + letter : racks[i]->GetDisplayName();
                // The maps are const, so a missing key can't be read with [] and is counted as 0
                // by hand.
                EXPECT_EQ(columns.count(title) ? columns.at(title) : 0, 1) << name << ": column " << title;
                EXPECT_EQ(planned.count(letter) ? planned.at(letter) : 0, 1)
                    << name << ": floor plan " << letter;
                EXPECT_EQ(lettered.count(letter) ? lettered.at(letter) : 0, 1)
                    << name << ": workspace " << letter;
            }
            EXPECT_EQ(columns.count("SUITE") ? columns.at("SUITE") : 0, 1) << name;

            // The ruler measures the racks beside it: they stand at the zoom it is drawn for, its
            // foot level with theirs.
            for (const DisplayList* page : drawn.workspace) {
                // Looked for in a pass of its own, because the ruler may come after the racks in
                // the page's items.
                const Picture* ruler = nullptr;
                for (const Item& item : page->items)
                    if (const auto* picture = std::get_if<Picture>(&item);
                        picture && picture->path.ends_with("mkrruler.bmp"))
                        ruler = picture;
                int letters = 0;
                for (const Item& item : page->items) {
                    const auto* text = std::get_if<Text>(&item);
                    // A text belongs to a rack only if it is bold and its whole string is one of
                    // the letters; everything else ends up at end() and is skipped.
                    const auto rack = text && text->font.weight == 700 ? index.find(text->text) : index.end();
                    if (rack == index.end())
                        continue;
                    // A letter is centred under its rack's foot, as wide as the rack.
                    ++letters;
                    // The workspace is drawn at 6/10. The multiplication comes first and the
                    // division cuts off: 101 pixels become 606 / 10 = 60.
                    const int width = CModeler::ToPixels(racks[rack->second]->GetWidth()) * 6 / 10;
                    // One pixel of tolerance for the rounding of the rectangle's edges.
                    EXPECT_NEAR(text->rect.Width(), width, 1)
                        << name << ": rack " << text->text << " is drawn at another scale than the ruler";
                }
                if (letters == 0)
                    continue; // a page of the floor list alone
                // A page with racks must have the ruler. The test goes on after a failure, so the
                // null pointer is caught by hand before it is used.
                EXPECT_NE(ruler, nullptr) << name;
                if (!ruler)
                    continue;
                EXPECT_EQ(ruler->rect.Height(), 160) << name;
                // The same 6/10 as for the racks' widths, so a change of the zoom on one side
                // alone shows up here.
                EXPECT_EQ(CModeler::ToPixels(5140) * 6 / 10, ruler->rect.bottom) << name;
            }
        }
        return counts;
    }
};

TEST_F(PrintedDrawingsTest, SmallSuiteOnOnePageEach) {
    BuildSample();
    // One page for each drawing on every paper; PrintAndCheck has then already looked at the
    // contents.
    const auto counts = PrintAndCheck("drawings");
    for (const auto& [paper, pages] : counts) {
        EXPECT_EQ(pages[0], 1) << paper << " specifications";
        EXPECT_EQ(pages[1], 1) << paper << " floor plan";
        EXPECT_EQ(pages[2], 1) << paper << " workspace";
    }
}

TEST_F(PrintedDrawingsTest, LargeSuiteGoesOnOverPagesAtReadableSizes) {
    ASSERT_TRUE(TSLY::Bench::BuildRackedSolution(*document, {2000, true}));
    const auto& racks = document->GetConfiguration()->GetSuite()->GetChildList();
    // 26 racks take A to Z and the next 26 take AA to AZ, so the 53rd is the first with BA.
    ASSERT_GE(racks.size(), 53u) << "letters past Z, AZ and BA are printed";
    // Parts on the floor enough to list under the racks of several pages.
    std::vector<std::string> onFloor;
    for (int i = 0; i < 90; ++i) {
        IComponent* part = Make("G-VX110");
        // Counting from 100 gives every part a number of three digits and a text of its own, in
        // the order in which they are placed.
        onFloor.push_back("Spare server " + std::to_string(100 + i));
        part->SetDescription(onFloor.back());
        static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetFloor())
            ->AddChild(part, nullptr);
    }
    const auto counts = PrintAndCheck("large-drawings");
    // Each part on the floor listed once over the workspace's pages, in order.
    const TSLY::Presentation::Views::CQtTextMeasure measure;
    // Only the order of the floor list matters here, so a default sheet will do and nothing is
    // printed.
    const LaidOutReports laid = LayOutSelection(DrawingSelection(), document.get(), measure, PrintSheet{});
    std::vector<std::string> listed;
    // The range is a member of the returned temporary, and the loop's reference to it keeps the
    // whole temporary alive until the loop ends.
    for (const DisplayList* page : PagesOf(laid).workspace)
        for (const Item& item : page->items)
            if (const auto* text = std::get_if<Text>(&item); text && text->text.starts_with("Spare server "))
                listed.push_back(text->text);
    // Comparing whole vectors finds a part that is missing, listed twice or out of order.
    EXPECT_EQ(listed, onFloor);
    for (const auto& [paper, pages] : counts) {
        EXPECT_GT(pages[0], 1) << paper << " specifications";
        EXPECT_GT(pages[1], 1) << paper << " floor plan";
        EXPECT_GT(pages[2], 1) << paper << " workspace";
        // Writes the page counts into the test's output for reading; nothing depends on them.
        std::printf("%s: specifications %d, floor plan %d, workspace %d pages\n", paper.c_str(), pages[0],
                    pages[1], pages[2]);
    }
}

// The floor plan's notes give the distances with a decimal point whatever the locale.
TEST_F(PrintedDrawingsTest, FloorNotesWriteDistancesWithAPointInEveryLocale) {
    BuildSample();
    auto* preferences = document->GetConfiguration()->GetRackPreferencesDlg();
    ASSERT_NE(preferences, nullptr);
    // A distance with a fraction, so that a decimal separator has to be written at all.
    preferences->SetDistanceRacks(12.5f);
    // The locale is changed before the layout is made, because the notes' numbers become text
    // during the layout.
    TSLY::Test::DecimalCommaLocale comma;
    // Without such a locale on the machine the test would prove nothing, so it is skipped and
    // doesn't pass.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    const TSLY::Presentation::Views::CQtTextMeasure measure;
    // The last entry of the drawing selection is the floor plan.
    const std::vector<CNodeData> selection = {DrawingSelection().back()};
    const LaidOutReports laid = LayOutSelection(selection, document.get(), measure, PrintSheet{});
    ASSERT_EQ(laid.pages.size(), 1u);
    int notes = 0;
    // The notes are known by the words between their two units, and no comma may stand anywhere in
    // them.
    for (const Item& item : laid.pages.front().items)
        if (const auto* text = std::get_if<Text>(&item);
            text && text->text.find(" mm or ") != std::string::npos) {
            ++notes;
            EXPECT_EQ(text->text.find(','), std::string::npos) << text->text;
        }
    // Without a minimum the test would also pass if no note were found.
    EXPECT_GE(notes, 2);
}

} // namespace
} // namespace TSLY::Test::PrintedDrawings
