// Every report of a solution with two racks, cables, a part on the floor and a quote over several
// pages, and of a solution of 2,000 components in 61 racks, printed to PDF on every paper of the
// paper table: the pages' display lists keep every text inside the printable area, apart from every
// other and at 7 points or more, draw every picture uncovered, print the quote's figures whole in
// one size and its headings in one size, the lists in one font per column, keep the floor plan's
// extension lines off its texts, print every part number, description and position of the lists
// whole (a wrapped cell's words in order), and the PDF reads back every quote line once.
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/Reports.h"
#include "reports/ReportPrinting.h"
#include "solutions/RackedSolution.h"
#include "ui/reports/PrintedPdf.h"
#include "ui/reports/ReportTestSupport.h"
#include "views/CDisplayListPainter.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

using namespace TSLY::Presentation::Views::Print;
using namespace TSLY::Presentation::Drawing;
using TSLY::Domain::Component::IComponent;
namespace Reports = TSLY::Presentation::Reports;

using TSLY::Test::Reports::App;
using TSLY::Test::Reports::CheckMargins;
using TSLY::Test::Reports::CheckNothingCut;
using TSLY::Test::Reports::CheckReading;
using TSLY::Test::Reports::CheckRowSplit;
using TSLY::Test::Reports::Faults;
using TSLY::Test::Reports::Paper;
using TSLY::Test::Reports::PAPERS;
using TSLY::Test::Reports::PrintTo;
using TSLY::Test::Reports::RunCommand;
using TSLY::Test::Reports::SavePictures;
using TSLY::Test::Reports::WithoutBlanks;

class PrintedPagesTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        App();
        PresentationTest::SetUp();
    }
    // The built solution with a part on the floor and a quote over several pages: each ordered
    // part its own line, some with long names and high prices, so that the figures and the names
    // compete for the row. Answers the quoted descriptions.
    std::vector<std::string> BuildQuoted() {
        BuildSample();
        IComponent* onFloor = Make("G-VX110");
        static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetFloor())
            ->AddChild(onFloor, nullptr);
        // A part number wider than the lists' columns are on letter paper.
        static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetFloor())
            ->AddChild(Make("G-CPU-16C26"), nullptr);
        std::vector<std::string> quoted;
        auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
        for (int i = 0; i < 120; ++i) {
            IComponent* part = Make(i % 2 ? "G-VX110" : "G-MEM-16G");
            char description[80];
            std::snprintf(description, sizeof description,
                          i % 7 == 3 ? "Option %03d with a description longer than its column holds"
                                     : "Option %03d",
                          i);
            part->SetDescription(description);
            pool->AddToShoppingArea(part);
            quoted.push_back(description);
        }
        TSLY::Test::Reports::SetLongCustomerTexts(document->GetCustomer());
        document->GetShoppingArea()->GetGroupList().front()->SetName(
            "Harbour Hall servers and their options");
        return quoted;
    }
};

// The papers whose pages are kept as pictures to be looked at.
bool Pictured(const std::string& paper) {
    return paper == "letter" || paper == "a4" || paper == "legal";
}

// A price or a quantity of the quote's table: digits, perhaps behind a currency.
bool IsFigure(const std::string& text) {
    static const std::regex figure(R"re(^[A-Z]{0,3} ?-?[0-9][0-9.,]* ?$)re");
    return std::regex_match(text, figure);
}

// Points of a font on the paper: the logical page is stretched over the printable height.
double PointsOf(const Font& font, const PrintSheet& sheet) {
    return font.Height() * sheet.printableHeight / LOGICAL_HEIGHT * 72.0;
}

// The body rows of a page: texts below the body top and above the footer's bar.
bool InBody(const mk_Report& report, const Text& text) {
    return text.rect.top >= report.GetBodyTop() - 1 && text.rect.bottom <= report.GetBodyBottom() + 1;
}

// Reports whose pages are drawings (racks, plans, the planning table) rather than lists.
bool IsDrawing(const mk_Report& report) {
    return dynamic_cast<const mk_SpecReport*>(&report) || dynamic_cast<const mk_WrkReport*>(&report) ||
           dynamic_cast<const mk_FloorReport*>(&report) || dynamic_cast<const mk_RackReport*>(&report);
}

enum class Kinds { All, Lists, Drawings };

bool Covers(Kinds kinds, const mk_Report& report) {
    return kinds == Kinds::All || (kinds == Kinds::Drawings) == IsDrawing(report);
}

// Every page of the covered reports: each text inside the printable area, apart from every other
// and at 7 points or more; bars and rules, and the floor plan's extension lines, off the texts;
// pictures found and uncovered. Answers the pictures drawn.
int CheckPages(const LaidOutReports& laid, const PrintSheet& sheet, const std::string& name, Kinds kinds) {
    Faults faults(name);
    const Rect page{0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
    int pictures = 0;
    for (const auto& child : laid.run->Children()) {
        if (!Covers(kinds, *child))
            continue;
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p) {
            const std::string where = "page " + std::to_string(p) + ": ";
            const auto& items = laid.pages[static_cast<std::size_t>(p - 1)].items;
            std::vector<std::pair<const Text*, Rect>> texts;
            for (const Item& item : items)
                if (const auto* text = std::get_if<Text>(&item))
                    texts.emplace_back(text, TSLY::Test::Reports::InkOfText(*laid.measure, *text));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::string quoted = "\"" + texts[i].first->text + "\"";
                if (!page.Contains(texts[i].second))
                    faults.Add(where + quoted + " leaves the printable area");
                if (const double points = PointsOf(texts[i].first->font, sheet); points < 7.0 - 1e-6)
                    faults.Add(where + quoted + " is smaller than 7 points: " + std::to_string(points));
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    if (TSLY::Test::Reports::RectsMeet(texts[i].second, texts[j].second))
                        faults.Add(where + quoted + " meets \"" + texts[j].first->text + "\"");
            }
            for (const Item& item : items) {
                // Bars and rules (filled boxes) stay clear of the texts they underline or frame.
                const auto* bar = std::get_if<Box>(&item);
                if (bar && bar->fill && !bar->pen)
                    for (const auto& [text, ink] : texts)
                        if (TSLY::Test::Reports::RectsMeet(bar->rect, ink))
                            faults.Add(where + "a bar crosses \"" + text->text + "\"");
                // The floor plan's extension lines stay clear of its texts.
                const auto* line = std::get_if<Line>(&item);
                if (!line || line->style != PenStyle::DashDot)
                    continue;
                const Rect stroke{std::min(line->from.x, line->to.x), std::min(line->from.y, line->to.y),
                                  std::max(line->from.x, line->to.x) + 1,
                                  std::max(line->from.y, line->to.y) + 1};
                for (const auto& [text, ink] : texts)
                    if (TSLY::Test::Reports::RectsMeet(stroke, ink))
                        faults.Add(where + "an extension line crosses \"" + text->text + "\"");
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto* picture = std::get_if<Picture>(&items[i]);
                if (!picture)
                    continue;
                ++pictures;
                if (!std::filesystem::is_regular_file(picture->path))
                    faults.Add(where + picture->path + " is missing");
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    const auto* box = std::get_if<Box>(&items[j]);
                    if (box && box->fill && box->rect.Contains(picture->rect))
                        faults.Add(where + picture->path + " is covered");
                }
            }
        }
    }
    return pictures;
}

// What a text shows: a text that ends with an ellipsis where it is wider than its box shows the
// characters before it that fit with the ellipsis.
std::string Shown(const ITextMeasure& measure, const Text& text) {
    if ((text.flags & EndEllipsis) == 0U || measure.TextWidth(text.font, text.text) <= text.rect.Width())
        return text.text;
    const std::string ellipsis = "\u2026";
    std::string shown = text.text;
    while (!shown.empty() && measure.TextWidth(text.font, shown + ellipsis) > text.rect.Width())
        shown.pop_back();
    return shown + ellipsis;
}

// The units of a cell that print whole on one line when they fit their column: in a port label
// its place and its port name (the pieces ending with a backslash), and the words of each piece.
std::vector<std::string> UnitsOf(const std::string& text) {
    std::vector<std::string> units;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\\', start), text.size() - 1) + 1;
        const std::string piece = text.substr(start, end - start);
        start = end;
        std::istringstream words(piece);
        for (std::string word; words >> word;)
            units.push_back(word);
        const std::size_t first = piece.find_first_not_of(' ');
        if (text.find('\\') != std::string::npos && first != std::string::npos)
            units.push_back(piece.substr(first, piece.find_last_not_of(' ') + 1 - first));
    }
    return units;
}

// Every cell of every list the reports name is printed whole, and nothing wider: the body texts
// of each column, read page by page and top down with the blanks left out, hold the cells of the
// column line after line. A part number prints on one line; a word, a port label's place or its
// port name that fits its column is never broken, and every word fits its column.
void CheckCellsWhole(const LaidOutReports& laid, const std::string& name) {
    for (const auto& child : laid.run->Children()) {
        for (const PrintedTable& table : child->Tables()) {
            if (table.lines.empty())
                continue;
            Faults faults(name + " " + typeid(*child).name());
            const std::size_t count = table.columns.size();
            std::vector<std::string> columns(count);
            std::vector<std::string> lines(count); // the printed lines, each ending in a line break
            std::vector<const Text*> sample(count, nullptr);
            for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p)
                for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items) {
                    const auto* text = std::get_if<Text>(&item);
                    if (!text || !InBody(*child, *text))
                        continue;
                    for (std::size_t c = 0; c < count; ++c)
                        if (text->rect.left >= table.columns[c].left &&
                            text->rect.left < table.columns[c].right) {
                            columns[c] += WithoutBlanks(Shown(*laid.measure, *text));
                            lines[c] += text->text + "\n";
                            if (!sample[c])
                                sample[c] = text;
                        }
                }
            std::vector<std::size_t> cursor(count, 0);
            std::vector<std::size_t> lineCursor(count, 0);
            for (const auto& cells : table.lines) {
                for (const auto& [column, text] : cells) {
                    const std::string whole = WithoutBlanks(text);
                    if (whole.empty())
                        continue;
                    const auto c = static_cast<std::size_t>(column);
                    const std::size_t at = columns[c].find(whole, cursor[c]);
                    if (at == std::string::npos) {
                        faults.Add("\"" + text + "\" is not printed whole in column " +
                                   std::to_string(column));
                        continue;
                    }
                    cursor[c] = at + whole.size();
                    const bool unbroken = std::find(table.unbroken.begin(), table.unbroken.end(), column) !=
                                          table.unbroken.end();
                    std::vector<std::string> units =
                        unbroken ? std::vector<std::string>{text} : UnitsOf(text);
                    std::size_t first = std::string::npos;
                    for (const std::string& unit : units) {
                        const bool fits = sample[c] && laid.measure->TextWidth(sample[c]->font, unit) <=
                                                           sample[c]->rect.Width();
                        // A column is as wide as its longest word; a port label's word may break
                        // after its backslash.
                        if (!fits && unit.find('\\') == std::string::npos)
                            faults.Add("\"" + unit + "\" of \"" + text + "\" is wider than column " +
                                       std::to_string(column));
                        if (!unbroken && !fits)
                            continue;
                        const std::size_t found = lines[c].find(unit, lineCursor[c]);
                        if (found == std::string::npos)
                            faults.Add("\"" + unit + "\" of \"" + text + "\" is broken in column " +
                                       std::to_string(column));
                        else
                            first = std::min(first, found);
                    }
                    if (first != std::string::npos)
                        lineCursor[c] = lines[c].rfind('\n', first) == std::string::npos
                                            ? 0
                                            : lines[c].rfind('\n', first) + 1;
                }
            }
        }
    }
}

// The size of a list's body: the quote and the connections at 8 points, the parts lists at 10.
double BodyPoints(const mk_Report& report) {
    return dynamic_cast<const mk_PartListReport*>(&report) || dynamic_cast<const mk_PosReport*>(&report)
               ? 10.0
               : 8.0;
}

// The tables of the lists and the quote: the quote's figures whole in one size, its headings in one
// size, one font per column of a list, no heading cut.
void CheckTables(const LaidOutReports& laid, const PrintSheet& sheet, const std::string& name) {
    for (const auto& child : laid.run->Children()) {
        const bool quote = dynamic_cast<const mk_QuoteReport*>(child.get()) != nullptr;
        const bool list = dynamic_cast<const mk_PosReport*>(child.get()) ||
                          dynamic_cast<const mk_CableReport*>(child.get()) ||
                          dynamic_cast<const mk_PartListReport*>(child.get());
        if (!quote && !list)
            continue;
        // Per column (the left of its cells): the heights of its body texts.
        std::map<int, std::set<double>> columns;
        std::set<double> figures;
        std::set<double> sizes; // of the body's texts not at the body's size (points)
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p) {
            const std::string where = name + " page " + std::to_string(p);
            for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items) {
                const auto* text = std::get_if<Text>(&item);
                if (!text || !InBody(*child, *text))
                    continue;
                if (quote && IsFigure(text->text) && (text->flags & AlignRight) != 0U) {
                    // A figure is printed whole in its cell, at 7 points or more.
                    figures.insert(text->font.Height());
                    EXPECT_LE(laid.measure->TextWidth(text->font, text->text), text->rect.Width())
                        << where << ": \"" << text->text << "\" is cut";
                    EXPECT_GE(PointsOf(text->font, sheet), 7.0 - 1e-6)
                        << where << ": \"" << text->text << "\" is smaller than 7 points";
                }
                if (list && (text->flags & AlignRight) == 0U)
                    columns[text->rect.left].insert(text->font.Height());
                // The body's texts at their size on every paper, the quote's figures too.
                if (text->text != "====================" &&
                    std::abs(PointsOf(text->font, sheet) - BodyPoints(*child)) > 0.05)
                    sizes.insert(PointsOf(text->font, sheet));
            }
        }
        if (quote) {
            EXPECT_EQ(figures.size(), 1u) << name << ": one size for the quote's figures";
        }
        EXPECT_TRUE(sizes.empty()) << name << ": the body of the " << typeid(*child).name() << " prints at "
                                   << *sizes.begin() << " points";
        for (const auto& [left, heights] : columns)
            EXPECT_EQ(heights.size(), 1u)
                << name << ": one font in the column at " << left << " of the " << typeid(*child).name();
    }
    // No heading of a list or the planning table is cut: each fits its cell.
    for (const auto& child : laid.run->Children()) {
        const bool headed = dynamic_cast<const mk_PosReport*>(child.get()) ||
                            dynamic_cast<const mk_CableReport*>(child.get()) ||
                            dynamic_cast<const mk_PartListReport*>(child.get()) ||
                            dynamic_cast<const mk_QuoteReport*>(child.get());
        if (!headed)
            continue;
        for (const Item& item : laid.pages[static_cast<std::size_t>(child->GetFirstPage() - 1)].items) {
            const auto* text = std::get_if<Text>(&item);
            const bool heading =
                text && text->rect.top > Lg(LAYOUT_BODY_TOP) && text->rect.top < child->GetBodyTop();
            if (heading && (text->flags & (AlignCentre | AlignRight)) == 0U) {
                EXPECT_LE(laid.measure->TextWidth(text->font, text->text), text->rect.Width())
                    << name << ": the heading \"" << text->text << "\" is cut in " << typeid(*child).name();
            }
            if (heading) {
                EXPECT_GE(PointsOf(text->font, sheet), BodyPoints(*child) - 0.05)
                    << name << ": the heading \"" << text->text << "\" is smaller than the body of the "
                    << typeid(*child).name();
            }
        }
    }
    // The quote's headings in one size: the bold texts between the notice (as wide as the table)
    // and the body; none breaks before a dash.
    for (const auto& child : laid.run->Children()) {
        if (!dynamic_cast<const mk_QuoteReport*>(child.get()))
            continue;
        std::set<double> sizes;
        for (const Item& item : laid.pages[static_cast<std::size_t>(child->GetFirstPage() - 1)].items)
            if (const auto* text = std::get_if<Text>(&item);
                text && text->font.weight == 700 && text->rect.top > Lg(LAYOUT_BODY_TOP) &&
                text->rect.top < child->GetBodyTop() && text->rect.Width() < LOGICAL_WIDTH / 2) {
                sizes.insert(text->font.Height());
                EXPECT_NE(text->text.rfind("- ", 0), 0u) << name << ": a heading line starts with a dash";
            }
        EXPECT_EQ(sizes.size(), 1u) << name << ": the quote's headings in one size";
    }
}

std::vector<CNodeData> EveryReport(CBriselDoc* document) {
    CReportTree tree;
    tree.Build(document);
    tree.SetTicked(tree.Root(), true);
    return tree.Selection();
}

TEST_F(PrintedPagesTest, EveryPageReadsWellOnEveryPaperOfTheTable) {
    const std::vector<std::string> quoted = BuildQuoted();
    const std::vector<CNodeData> selection = EveryReport(document.get());
    const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;

    for (const Paper& paper : PAPERS) {
        const std::string name = paper.name;
        const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-pages-" + name + ".pdf";
        PrintSheet sheet;
        const LaidOutReports laid = PrintTo(selection, document.get(), paper, path, qtMeasure, sheet);
        CheckPages(laid, sheet, name, Kinds::Lists);
        CheckTables(laid, sheet, name);
        CheckCellsWhole(laid, name);

        // Read back: every quoted line once in each quote (one per pair of price columns), the
        // document's title and creator, nothing in the margin.
        int quotes = 0;
        for (const auto& child : laid.run->Children()) {
            if (!dynamic_cast<const mk_QuoteReport*>(child.get()))
                continue;
            ++quotes;
            if (name == "letter" || name == "a4") {
                EXPECT_GE(child->GetPageCount(), 2) << name << ": the quote runs over pages";
            }
            const std::string text = RunCommand(
                "pdftotext -raw -f " + std::to_string(child->GetFirstPage()) + " -l " +
                std::to_string(child->GetFirstPage() + child->GetPageCount() - 1) + " '" + path + "' -");
            for (const std::string& description : quoted) {
                const std::string start = description.substr(0, 10);
                std::size_t found = 0;
                for (std::size_t at = text.find(start); at != std::string::npos;
                     at = text.find(start, at + 1))
                    ++found;
                EXPECT_EQ(found, 1u) << name << " " << description;
            }
        }
        EXPECT_GE(quotes, 1);
        const std::string info = RunCommand("pdfinfo '" + path + "'");
        EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+\\S"))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Creator:\\s+Tessaly"))) << info;
        CheckMargins(path, name);
        CheckNothingCut(path, name);
        CheckReading(laid, path, sheet, name, *document);
        if (Pictured(name))
            SavePictures(laid, path, std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-" + name + "-");
    }
}

// Lays the selection out on every paper and checks the pages of the reports of the kinds.
void CheckEveryPaper(const std::vector<CNodeData>& selection, CBriselDoc* document, const std::string& prefix,
                     Kinds kinds, int leastPictures) {
    const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;
    for (const Paper& paper : PAPERS) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(paper.size));
        // The sheet the PDF file is printed on.
        Reports::KeepPrinterMargins(printer);
        const PrintSheet sheet = Reports::SheetOf(printer);
        const LaidOutReports laid = LayOutSelection(selection, document, qtMeasure, sheet);
        EXPECT_GE(CheckPages(laid, sheet, prefix + paper.name, kinds), leastPictures)
            << paper.name << ": rulers, racks and their parts";
    }
}

// The drawings (the planning table, the floor plan, the workspace and the racks) of the built
// solution: every text inside the page, apart from the others and at 7 points or more.
TEST_F(PrintedPagesTest, DrawingsReadWellOnEveryPaper) {
    BuildQuoted();
    CheckEveryPaper(EveryReport(document.get()), document.get(), "", Kinds::Drawings, 8);
}

// A solution of 2,000 components in 61 racks, each with a description of its own.
class LargeSolutionTest : public PrintedPagesTest {
protected:
    void SetUp() override {
        PrintedPagesTest::SetUp();
        ASSERT_TRUE(TSLY::Bench::BuildRackedSolution(*document, {2000, true}));
        TSLY::Test::Reports::SetLongCustomerTexts(document->GetCustomer());
        ASSERT_EQ(document->GetConfiguration()->GetSuite()->GetChildList().size(), 61u);
        ASSERT_GT(document->GetConfiguration()->GetConnectionList().size(), 1800u);
    }
};

// The lists and the quote of the large solution: every page reads well and every cell is printed
// whole, paper by paper (a case each, so that the papers print side by side).
class LargeSolutionOnPaper : public LargeSolutionTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(LargeSolutionOnPaper, ListsPrintEveryCellWhole) {
    const Paper& paper = GetParam();
    const std::vector<CNodeData> selection = EveryReport(document.get());
    const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;
    const std::string name = std::string("large ") + paper.name;
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-large-" + paper.name + ".pdf";
    PrintSheet sheet;
    const LaidOutReports laid = PrintTo(selection, document.get(), paper, path, qtMeasure, sheet);
    CheckPages(laid, sheet, name, Kinds::Lists);
    CheckTables(laid, sheet, name);
    CheckCellsWhole(laid, name);
    CheckMargins(path, name);
    CheckRowSplit(laid, path, name, document->GetConfiguration());
    CheckNothingCut(path, name);
    CheckReading(laid, path, sheet, name, *document);
    // The quote reads in few pages, its descriptions taking the room its figures leave: 18 lines
    // a page on letter paper where 13 were printed (110 pages where 154 were), as many more on
    // the others.
    const std::map<std::string, int> formerPages{{"letter", 154}, {"a4", 200}, {"executive", 334}};
    if (const auto former = formerPages.find(paper.name); former != formerPages.end())
        for (const auto& child : laid.run->Children())
            if (const auto* quote = dynamic_cast<const mk_QuoteReport*>(child.get())) {
                EXPECT_EQ(quote->Lines().size(), 2000u);
                EXPECT_LE(quote->GetPageCount(), (former->second * 110 + 153) / 154) << name;
            }
    if (Pictured(paper.name))
        SavePictures(laid, path,
                     std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-large-" + paper.name + "-");
}

INSTANTIATE_TEST_SUITE_P(EveryPaper, LargeSolutionOnPaper, ::testing::ValuesIn(PAPERS),
                         [](const ::testing::TestParamInfo<Paper>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The drawings of the large solution (the planning table, the floor plan, the workspace and the
// racks): every text inside the page, apart from the others and at 7 points or more.
TEST_F(LargeSolutionTest, DrawingsReadWellOnEveryPaper) {
    CheckEveryPaper(EveryReport(document.get()), document.get(), "large ", Kinds::Drawings, 8);
}

TEST_F(PrintedPagesTest, EveryPaperOfTheTableIsMapped) {
    const struct {
        QPageSize::PageSizeId size;
        int code;
    } cases[] = {
        {QPageSize::Letter, PAPER_LETTER},
        {QPageSize::A4, PAPER_A4},
        {QPageSize::A4Small, PAPER_A4SMALL},
        {QPageSize::Legal, PAPER_LEGAL},
        {QPageSize::Executive, PAPER_EXECUTIVE},
        {QPageSize::Tabloid, PAPER_TABLOID},
        {QPageSize::JisB4, PAPER_B4},
        {QPageSize::B4, PAPER_ISO_B4},
        {QPageSize::EnvelopeB4, PAPER_ENV_B4},
        {QPageSize::Folio, PAPER_FOLIO},
        {QPageSize::Imperial10x14, PAPER_10X14},
        {QPageSize::FanFoldGerman, PAPER_FANFOLD_STD_GERMAN},
        {QPageSize::FanFoldGermanLegal, PAPER_FANFOLD_LGL_GERMAN},
        {QPageSize::FanFoldUS, PAPER_FANFOLD_US},
    };
    for (const auto& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(c.size));
        EXPECT_EQ(Reports::PaperCodeOf(printer), c.code) << QPageSize(c.size).name().toStdString();
    }
    EXPECT_NE(AdjustmentFor(PAPER_B4).bottom, AdjustmentFor(PAPER_ISO_B4).bottom) << "ISO B4 is not JIS B4";
}

} // namespace
