// Every report of a solution with two racks, cables, a part on the floor and a quote over several
// pages, printed to PDF on letter and A4: the pages' display lists keep every text inside the
// printable area and apart from every other, draw every picture uncovered, print one figure size
// per table, and the PDF reads back every quote line once.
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
#include <regex>
#include <set>
#include <sstream>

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

TEST_F(PrintedPagesTest, EveryPageKeepsItsTextsApartAndItsPicturesUncoveredOnLetterAndA4) {
    BuildSample();
    IComponent* onFloor = Make("G-VX110");
    static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetFloor())
        ->AddChild(onFloor, nullptr);
    // A quote over several pages: each ordered part its own line.
    std::vector<std::string> quoted;
    auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
    for (int i = 0; i < 120; ++i) {
        IComponent* part = Make(i % 2 ? "G-VX110" : "G-MEM-16G");
        char description[40];
        std::snprintf(description, sizeof description, "Quoted option %03d", i);
        part->SetDescription(description);
        pool->AddToShoppingArea(part);
        quoted.push_back(description);
    }
    CReportTree tree;
    tree.Build(document.get());
    tree.SetTicked(tree.Root(), true);
    const std::vector<CNodeData> selection = tree.Selection();
    const TSLY::Presentation::Views::CQtTextMeasure qtMeasure;

    for (const auto size : {QPageSize::Letter, QPageSize::A4}) {
        const std::string name = size == QPageSize::Letter ? "letter" : "a4";
        const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-pages-" + name + ".pdf";
        std::filesystem::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(size));
        const int printed = Reports::PrintSelection(selection, document.get(), printer);
        const LaidOutReports laid =
            LayOutSelection(selection, document.get(), qtMeasure, Reports::SheetOf(printer));
        ASSERT_EQ(printed, static_cast<int>(laid.pages.size())) << name;

        const Rect sheet{0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
        int pictures = 0;
        for (std::size_t p = 0; p < laid.pages.size(); ++p) {
            const std::string where = name + " page " + std::to_string(p + 1);
            const auto& items = laid.pages[p].items;
            std::vector<std::pair<const Text*, Rect>> texts;
            for (const Item& item : items)
                if (const auto* text = std::get_if<Text>(&item))
                    texts.emplace_back(text, InkOf(*laid.measure, *text));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(sheet.Contains(texts[i].second))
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

        // One figure size per quote table: its figures are its right-aligned bold texts in the body.
        for (const auto& child : laid.run->Children()) {
            if (!dynamic_cast<const mk_QuoteReport*>(child.get()))
                continue;
            std::set<int> heights;
            for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p)
                for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items)
                    if (const auto* text = std::get_if<Text>(&item);
                        text && (text->flags & AlignRight) != 0U && text->font.weight == 700 &&
                        text->rect.top > Lg(LAYOUT_BODY_TOP) && text->text != "Total: " &&
                        text->text.find('=') == std::string::npos &&
                        text->text.find("Page") == std::string::npos)
                        heights.insert(text->font.height);
            EXPECT_EQ(heights.size(), 1u) << name << ": one size for the quote's figures";
            EXPECT_GE(child->GetPageCount(), 2) << name << ": the quote runs over pages";
        }

        // Read back: every quoted line once in each quote (one per pair of price columns), the
        // document's title and creator, nothing in the margin.
        int quotes = 0;
        for (const auto& child : laid.run->Children()) {
            if (!dynamic_cast<const mk_QuoteReport*>(child.get()))
                continue;
            ++quotes;
            const std::string text = RunCommand(
                "pdftotext -raw -f " + std::to_string(child->GetFirstPage()) + " -l " +
                std::to_string(child->GetFirstPage() + child->GetPageCount() - 1) + " '" + path + "' -");
            for (const std::string& description : quoted) {
                std::size_t found = 0;
                for (std::size_t at = text.find(description); at != std::string::npos;
                     at = text.find(description, at + 1))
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
        for (const auto& child : laid.run->Children()) {
            const char* kind = dynamic_cast<const mk_RackReport*>(child.get())    ? "rack"
                               : dynamic_cast<const mk_WrkReport*>(child.get())   ? "workspace"
                               : dynamic_cast<const mk_FloorReport*>(child.get()) ? "floor"
                                                                                  : nullptr;
            if (!kind)
                continue;
            const std::string page = std::to_string(child->GetFirstPage());
            RunCommand("pdftoppm -png -r 80 -f " + page + " -l " + page + " -singlefile '" + path + "' '" +
                       TESSALY_BINARY_DIR + "/tessaly-printed-" + kind + "-" + name + "'");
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
