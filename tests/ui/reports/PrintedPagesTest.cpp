// Every report of a solution with two racks, cables, a part on the floor and a quote over several
// pages, printed to PDF on every paper of the paper table: the pages' display lists keep every
// text inside the printable area and apart from every other, draw every picture uncovered, print
// the quote's figures whole in one size of 7 points or more and its headings in one size, the
// lists in one font per column, keep the floor plan's extension lines off its texts, and the PDF
// reads back every quote line once.
#include "domain/component/CComponentPool.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/Reports.h"
#include "reports/ReportPrinting.h"
#include "ui/reports/ReportTestSupport.h"
#include "views/CDisplayListPainter.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <array>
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
using TSLY::Test::Reports::RunCommand;

// Where a text's glyphs lie: its measured width placed by its alignment (cut at its box when it
// ends in an ellipsis), one line high placed by its vertical alignment.
Rect InkOf(const ITextMeasure& measure, const Text& text) {
    int width = measure.TextWidth(text.font, text.text);
    if ((text.flags & EndEllipsis) != 0U)
        width = std::min(width, text.rect.Width());
    const int height = text.font.height;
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

bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class PrintedPagesTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        App();
        PresentationTest::SetUp();
    }
};

// The papers of the paper table that Qt makes, each with the name its PDF and pictures take.
struct Paper {
    QPageSize::PageSizeId size;
    const char* name;
};
constexpr Paper PAPERS[] = {
    {QPageSize::Letter, "letter"},
    {QPageSize::A4, "a4"},
    {QPageSize::A4Small, "a4small"},
    {QPageSize::Legal, "legal"},
    {QPageSize::Executive, "executive"},
    {QPageSize::Tabloid, "tabloid"},
    {QPageSize::JisB4, "b4"},
    {QPageSize::EnvelopeB4, "envelope-b4"},
    {QPageSize::Folio, "folio"},
    {QPageSize::Imperial10x14, "10x14"},
    {QPageSize::FanFoldGerman, "fanfold-german"},
    {QPageSize::FanFoldGermanLegal, "fanfold-german-legal"},
};
// The papers whose pages are kept as pictures to be looked at.
bool Pictured(const std::string& paper) {
    return paper == "letter" || paper == "a4" || paper == "legal";
}

// A price or a quantity of the quote's table: digits, perhaps behind a currency.
bool IsFigure(const std::string& text) {
    static const std::regex figure(R"re(^[A-Z]{0,3} ?-?[0-9][0-9.,]*$)re");
    return std::regex_match(text, figure);
}

// Points of a font on the paper: the logical page is stretched over the printable height.
double PointsOf(const Font& font, const PrintSheet& sheet) {
    return font.height * sheet.printableHeight / LOGICAL_HEIGHT * 72.0;
}

// The body rows of a page: texts below the body top and above the footer's bar.
bool InBody(const mk_Report& report, const Text& text) {
    return text.rect.top >= report.GetBodyTop() - 1 && text.rect.bottom <= report.GetBodyBottom() + 1;
}

TEST_F(PrintedPagesTest, EveryPageReadsWellOnEveryPaperOfTheTable) {
    BuildSample();
    IComponent* onFloor = Make("G-VX110");
    static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetFloor())
        ->AddChild(onFloor, nullptr);
    // A quote over several pages: each ordered part its own line, some with long names and high
    // prices, so that the figures and the names compete for the row.
    std::vector<std::string> quoted;
    auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
    for (int i = 0; i < 120; ++i) {
        IComponent* part = Make(i % 2 ? "G-VX110" : "G-MEM-16G");
        char description[80];
        std::snprintf(
            description, sizeof description,
            i % 7 == 3 ? "Option %03d with a description longer than its column holds" : "Option %03d", i);
        part->SetDescription(description);
        pool->AddToShoppingArea(part);
        quoted.push_back(description);
    }
    CReportTree tree;
    tree.Build(document.get());
    tree.SetTicked(tree.Root(), true);
    const std::vector<CNodeData> selection = tree.Selection();
    const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;

    for (const Paper& paper : PAPERS) {
        const std::string name = paper.name;
        const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-pages-" + name + ".pdf";
        std::filesystem::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(paper.size));
        const int printed = Reports::PrintSelection(selection, document.get(), printer);
        const PrintSheet sheet = Reports::SheetOf(printer);
        const LaidOutReports laid = LayOutSelection(selection, document.get(), qtMeasure, sheet);
        ASSERT_EQ(printed, static_cast<int>(laid.pages.size())) << name;

        const Rect page{0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
        int pictures = 0;
        for (std::size_t p = 0; p < laid.pages.size(); ++p) {
            const std::string where = name + " page " + std::to_string(p + 1);
            const auto& items = laid.pages[p].items;
            std::vector<std::pair<const Text*, Rect>> texts;
            for (const Item& item : items)
                if (const auto* text = std::get_if<Text>(&item))
                    texts.emplace_back(text, InkOf(*laid.measure, *text));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(page.Contains(texts[i].second))
                    << where << ": \"" << texts[i].first->text << "\" leaves the printable area";
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Meet(texts[i].second, texts[j].second))
                        << where << ": \"" << texts[i].first->text << "\" meets \"" << texts[j].first->text
                        << "\"";
            }
            // Bars and rules (filled boxes) stay clear of the texts they underline or frame.
            for (const Item& item : items) {
                const auto* bar = std::get_if<Box>(&item);
                if (!bar || !bar->fill || bar->pen)
                    continue;
                for (const auto& [text, ink] : texts) {
                    EXPECT_FALSE(Meet(bar->rect, ink)) << where << ": a bar crosses \"" << text->text << "\"";
                }
            }
            // The floor plan's extension lines stay clear of its texts.
            for (const Item& item : items) {
                const auto* line = std::get_if<Line>(&item);
                if (!line || line->style != PenStyle::DashDot)
                    continue;
                const Rect stroke{std::min(line->from.x, line->to.x), std::min(line->from.y, line->to.y),
                                  std::max(line->from.x, line->to.x) + 1,
                                  std::max(line->from.y, line->to.y) + 1};
                for (const auto& [text, ink] : texts) {
                    EXPECT_FALSE(Meet(stroke, ink))
                        << where << ": an extension line crosses \"" << text->text << "\"";
                }
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto* picture = std::get_if<Picture>(&items[i]);
                if (!picture)
                    continue;
                ++pictures;
                EXPECT_TRUE(std::filesystem::is_regular_file(picture->path)) << where << " " << picture->path;
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    const auto* box = std::get_if<Box>(&items[j]);
                    if (box && box->fill) {
                        EXPECT_FALSE(box->rect.Contains(picture->rect))
                            << where << ": " << picture->path << " is covered";
                    }
                }
            }
        }
        EXPECT_GE(pictures, 8) << name << ": logos, rulers, racks and their parts";

        for (const auto& child : laid.run->Children()) {
            const bool quote = dynamic_cast<const mk_QuoteReport*>(child.get()) != nullptr;
            const bool list = dynamic_cast<const mk_PosReport*>(child.get()) ||
                              dynamic_cast<const mk_CableReport*>(child.get()) ||
                              dynamic_cast<const mk_PartListReport*>(child.get());
            if (!quote && !list)
                continue;
            // Per column (the left of its cells): the heights of its body texts.
            std::map<int, std::set<int>> columns;
            std::set<int> figures;
            for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p) {
                const std::string where = name + " page " + std::to_string(p);
                for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items) {
                    const auto* text = std::get_if<Text>(&item);
                    if (!text || !InBody(*child, *text))
                        continue;
                    if (quote && IsFigure(text->text) && (text->flags & AlignRight) != 0U) {
                        // A figure is printed whole in its cell, at 7 points or more.
                        figures.insert(text->font.height);
                        EXPECT_LE(laid.measure->TextWidth(text->font, text->text), text->rect.Width())
                            << where << ": \"" << text->text << "\" is cut";
                        EXPECT_GE(PointsOf(text->font, sheet), 7.0)
                            << where << ": \"" << text->text << "\" is smaller than 7 points";
                    }
                    if (list && (text->flags & AlignRight) == 0U)
                        columns[text->rect.left].insert(text->font.height);
                }
            }
            if (quote) {
                EXPECT_EQ(figures.size(), 1u) << name << ": one size for the quote's figures";
            }
            for (const auto& [left, heights] : columns)
                EXPECT_EQ(heights.size(), 1u)
                    << name << ": one font in the column at " << left << " of the " << typeid(*child).name();
        }
        // No heading of a list or the planning table is cut: each fits its cell.
        for (const auto& child : laid.run->Children()) {
            const bool headed = dynamic_cast<const mk_PosReport*>(child.get()) ||
                                dynamic_cast<const mk_CableReport*>(child.get()) ||
                                dynamic_cast<const mk_PartListReport*>(child.get()) ||
                                dynamic_cast<const mk_QuoteReport*>(child.get()) ||
                                dynamic_cast<const mk_SpecReport*>(child.get());
            if (!headed)
                continue;
            for (const Item& item : laid.pages[static_cast<std::size_t>(child->GetFirstPage() - 1)].items) {
                const auto* text = std::get_if<Text>(&item);
                const bool heading =
                    text && text->rect.top > Lg(LAYOUT_BODY_TOP) &&
                    (text->rect.top < child->GetBodyTop() || dynamic_cast<const mk_SpecReport*>(child.get()));
                if (heading && (text->flags & (AlignCentre | AlignRight)) == 0U) {
                    EXPECT_LE(laid.measure->TextWidth(text->font, text->text), text->rect.Width())
                        << name << ": the heading \"" << text->text << "\" is cut in "
                        << typeid(*child).name();
                }
            }
        }
        // The quote's headings in one size: the bold texts between the notice (as wide as the
        // table) and the body.
        for (const auto& child : laid.run->Children()) {
            if (!dynamic_cast<const mk_QuoteReport*>(child.get()))
                continue;
            std::set<int> sizes;
            for (const Item& item : laid.pages[static_cast<std::size_t>(child->GetFirstPage() - 1)].items)
                if (const auto* text = std::get_if<Text>(&item);
                    text && text->font.weight == 700 && text->rect.top > Lg(LAYOUT_BODY_TOP) &&
                    text->rect.top < child->GetBodyTop() && text->rect.Width() < LOGICAL_WIDTH / 2)
                    sizes.insert(text->font.height);
            EXPECT_EQ(sizes.size(), 1u) << name << ": the quote's headings in one size";
        }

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
                // A long description ends in an ellipsis; its beginning is printed once.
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
        const double margin = Reports::PDF_MARGIN_MM / 25.4 * 72;
        const std::string boxes = RunCommand("pdftotext -bbox '" + path + "' -");
        const std::regex pageSize(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
        const std::regex word(
            R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">)re");
        double width = 0, height = 0;
        std::istringstream lines(boxes);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_search(line, m, pageSize)) {
                width = std::stod(m[1]);
                height = std::stod(m[2]);
            } else if (std::regex_search(line, m, word)) {
                EXPECT_GE(std::stod(m[1]), margin - 1) << name << line;
                EXPECT_GE(std::stod(m[2]), margin - 1) << name << line;
                EXPECT_LE(std::stod(m[3]), width - margin + 1) << name << line;
                EXPECT_LE(std::stod(m[4]), height - margin + 1) << name << line;
            }
        }

        // The drawn pages as pictures in the build folder, to be looked at.
        if (!Pictured(name))
            continue;
        std::set<std::string> drawn;
        for (const auto& child : laid.run->Children()) {
            const char* kind = dynamic_cast<const mk_RackReport*>(child.get())    ? "rack"
                               : dynamic_cast<const mk_WrkReport*>(child.get())   ? "workspace"
                               : dynamic_cast<const mk_FloorReport*>(child.get()) ? "floor"
                               : dynamic_cast<const mk_QuoteReport*>(child.get()) ? "quote"
                                                                                  : nullptr;
            if (!kind || !drawn.insert(kind).second)
                continue; // the first of each kind
            const std::string first = std::to_string(child->GetFirstPage());
            const std::string png = std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-" + kind + "-" + name;
            RunCommand("pdftoppm -png -r 80 -f " + first + " -l " + first + " -singlefile '" + path + "' '" +
                       png + "'");
        }
    }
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
