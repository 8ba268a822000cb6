/*
 * Prints a selection of reports to a PDF, reads the file back through the pdftotext commands and
 * holds what they find against the pages laid out in memory. PrintTo comes first: it writes the
 * file and hands back the laid-out reports and the sheet that the checks take as input. The checks
 * then read the PDF by its path, as placed words where positions matter and as plain page text
 * where only the wording does. Mismatches become test failures, partly through Faults, which
 * limits how many are printed in full, and partly through direct expectations.
 */
#include "ui/reports/PrintedPdf.h"

#include "document/CBriselDoc.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/NumberText.h"
#include "presentation/reports/Reports.h"
#include "reports/ReportPrinting.h"

#include <QPageSize>
#include <QPrinter>

#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace TSLY::Test::Reports {

using namespace TSLY::Presentation::Views::Print;
using namespace TSLY::Presentation::Drawing;
namespace PrintReports = TSLY::Presentation::Reports;
using TSLY::Domain::Component::IComponent;

namespace {

// The text with its ligatures ("fi", "fl") read as their letters.
std::string WithoutLigatures(std::string text) {
    // Each search resumes where the last replacement began. That cannot loop, because the plain
    // letters put there hold no ligature. Without this step a word such as "floor", drawn with a
    // joined "fl", would not equal the same word in the document's data.
    for (const auto& [ligature, letters] :
         {std::pair<std::string, std::string>{"\uFB01", "fi"}, {"\uFB02", "fl"}})
        for (std::size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
            text.replace(at, ligature.size(), letters);
    return text;
}

// A word of a PDF as pdftotext -bbox places it: points from the page's top left.
struct PdfWord {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    std::string text;
};

// The words of the PDF, page by page.
std::vector<std::vector<PdfWord>> WordsOf(const std::string& path) {
    // Groups 1 to 4 are the left, top, right and bottom edges, group 5 the word itself. The
    // expression is static so that it is compiled once for all calls.
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*)</word>)re");
    std::vector<std::vector<PdfWord>> pages;
    std::istringstream lines(RunCommand("pdftotext -bbox '" + path + "' -"));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // A page line opens a new list even if no word follows, so index p - 1 stays the list of
        // page p. Words are read one per output line and go to the page opened last.
        if (line.find("<page ") != std::string::npos)
            pages.emplace_back();
        else if (!pages.empty() && std::regex_search(line, m, word))
            pages.back().push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), WithoutLigatures(m[5])});
    }
    return pages;
}

// The words on the line of the word (the same top), left to right from it.
std::vector<PdfWord> LineFrom(const std::vector<PdfWord>& page, const PdfWord& first) {
    // Tops may differ by just under half a point and still count as one line. The 0.1 allowance on
    // the left keeps the starting word itself in the result, so for a word of this page the line
    // has at least one entry.
    std::vector<PdfWord> line;
    for (const PdfWord& word : page)
        if (std::abs(word.top - first.top) < 0.5 && word.left >= first.left - 0.1)
            line.push_back(word);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    return line;
}

// The texts of each page of the PDF, blanks and ligatures left out.
std::vector<std::string> PageTexts(const std::string& path) {
    // pdftotext ends each page with a form feed, so splitting there gives one entry per page, and
    // the last form feed adds no empty entry after it.
    std::vector<std::string> pages;
    std::istringstream text(RunCommand("pdftotext -raw '" + path + "' -"));
    for (std::string page; std::getline(text, page, '\f');)
        pages.push_back(WithoutBlanks(WithoutLigatures(page)));
    return pages;
}

} // namespace

// Used on both sides of a comparison, so that a line break or a different spacing in the PDF does
// not count as a difference. The cast matters for UTF-8 text: isspace is undefined for negative
// values, which the bytes of accented letters have where char is signed.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// Counts the single ellipsis character, not three full stops, over the text of the whole PDF. One
// expectation then reports the total instead of one failure per cut text.
void CheckNothingCut(const std::string& path, const std::string& name) {
    const std::string text = RunCommand("pdftotext '" + path + "' -");
    std::size_t cut = 0;
    for (std::size_t at = text.find("\u2026"); at != std::string::npos; at = text.find("\u2026", at + 1))
        ++cut;
    EXPECT_EQ(cut, 0u) << name << ": texts cut with an ellipsis";
}

void CheckMargins(const std::string& path, const std::string& name) {
    // Millimetres to PDF points: 25.4 mm to the inch, 72 points to the inch. A margin of 10 mm
    // would give about 28.3 points.
    const double margin = PrintReports::PDF_MARGIN_MM / 25.4 * 72;
    const std::string boxes = RunCommand("pdftotext -bbox '" + path + "' -");
    const std::regex pageSize(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">)re");
    double width = 0, height = 0;
    std::istringstream lines(boxes);
    std::string line;
    Faults faults(name);
    while (std::getline(lines, line)) {
        std::smatch m;
        // The page's size comes on a line ahead of its words and holds until the next page line,
        // so pages of different sizes or orientations are each measured against their own edges.
        if (std::regex_search(line, m, pageSize)) {
            width = std::stod(m[1]);
            height = std::stod(m[2]);
        } else if (line.find("<word") != std::string::npos && std::regex_search(line, m, word)) {
            // One point of slack is given on every side. On a page 595 points wide with a 28.3
            // point margin, a word may end at up to 567.7.
            if (std::stod(m[1]) < margin - 1 || std::stod(m[2]) < margin - 1 ||
                std::stod(m[3]) > width - margin + 1 || std::stod(m[4]) > height - margin + 1)
                faults.Add("in the margin: " + line);
        }
    }
}

void CheckReading(const LaidOutReports& laid, const std::string& path, const PrintSheet& sheet,
                  const std::string& name, CBriselDoc& document) {
    Faults faults(name);
    const std::vector<std::vector<PdfWord>> words = WordsOf(path);
    const std::vector<std::string> texts = PageTexts(path);
    // These have to be fatal: the loops below index words and texts by the laid-out page numbers,
    // and a PDF with fewer pages would be read out of range.
    ASSERT_EQ(words.size(), laid.pages.size()) << name;
    ASSERT_GE(texts.size(), laid.pages.size()) << name;
    for (std::size_t p = 0; p < laid.pages.size(); ++p)
        for (int field = 1; field < 8; ++field) {
            // Blanks are gone from both sides, so a customer text that the header breaks over two
            // lines still matches. An empty field is found in any page and passes.
            const std::string whole = WithoutBlanks(document.GetCustomer().Field(field));
            if (texts[p].find(whole) == std::string::npos)
                faults.Add("page " + std::to_string(p + 1) + ": the header cuts \"" +
                           document.GetCustomer().Field(field) + "\"");
        }
    // The height of the rule above the body, in points from the top of the page, the same measure
    // as PdfWord::top. The margin and the layout's logical height, scaled to the printable height,
    // are added in inches before the factor 72 applies.
    const double bodyRule =
        (PrintReports::PDF_MARGIN_MM / 25.4 + Lg(LAYOUT_BODY_TOP) * sheet.printableHeight / LOGICAL_HEIGHT) *
        72.0;
    for (const auto& child : laid.run->Children()) {
        const auto* quote = dynamic_cast<const mk_QuoteReport*>(child.get());
        const auto* rack = dynamic_cast<const mk_RackReport*>(child.get());
        const bool floor = dynamic_cast<const mk_FloorReport*>(child.get()) != nullptr;
        // Group names are gathered once per quote, however many lines share them, and named
        // collects those found on any of its pages. The two sets are compared only after the page
        // loop, since a group may stand on any page of the quote.
        std::set<std::string> named;
        std::set<std::string> groups;
        if (quote)
            for (const QuoteLine& line : quote->Lines())
                groups.insert(line.group);
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p) {
            const std::string where = "page " + std::to_string(p) + ": ";
            // Report pages are numbered from 1 through the whole run, the lists from 0.
            const std::vector<PdfWord>& page = words[static_cast<std::size_t>(p - 1)];
            if (quote) {
                for (const std::string& group : groups) {
                    // The PDF gives single words, so the name is split the same way. Each word
                    // equal to its first part is tried as a start, because that word may also
                    // stand elsewhere on the page. "Rack A Servers" counts when "Rack", "A" and
                    // "Servers" are the first three words from there; the size test keeps the
                    // index inside the line.
                    std::istringstream split(group);
                    std::vector<std::string> parts{std::istream_iterator<std::string>(split), {}};
                    for (const PdfWord& word : page) {
                        if (word.text != parts.front())
                            continue;
                        const std::vector<PdfWord> line = LineFrom(page, word);
                        bool whole = line.size() >= parts.size();
                        for (std::size_t i = 0; whole && i < parts.size(); ++i)
                            whole = line[i].text == parts[i];
                        if (whole)
                            named.insert(group);
                    }
                }
                // A double rule is a word made of equals signs. What counts as below it is a band
                // that starts one point under its top and ends one rule height under its bottom:
                // for a rule from 100 to 110, words whose top lies between 101 and 120.
                for (const PdfWord& rule : page) {
                    if (rule.text.find_first_not_of('=') != std::string::npos)
                        continue;
                    // The total under the rule ends where it ends; its words run leftwards.
                    std::vector<const PdfWord*> below;
                    for (const PdfWord& word : page)
                        if (word.top > rule.top + 1 && word.top < rule.bottom + (rule.bottom - rule.top))
                            below.push_back(&word);
                    std::sort(below.begin(), below.end(),
                              [](const PdfWord* a, const PdfWord* b) { return a->left > b->left; });
                    // Starts at the rule's right end and moves left over words that follow
                    // closely, with gaps of up to 3.5 points. With a rule from 500 to 550, an
                    // amount from 505 to 550 and a currency sign from 495 to 502, left ends at 495
                    // and the rule is too narrow. If no word ends near the rule's right end, left
                    // stays there and nothing is reported.
                    double left = rule.right;
                    for (const PdfWord* word : below)
                        if (word->right <= rule.right + 1.5 && word->right >= left - 3.5)
                            left = std::min(left, word->left);
                    if (left < rule.left - 0.5)
                        faults.Add(where + "the rule \"" + rule.text + "\" is narrower than its total");
                }
            }
            if (rack && rack->Rack()) {
                // The letter follows from the rack's place among its container's children, counted
                // from 1, so the expected title changes with the order of the racks.
                const auto& racks = rack->Rack()->GetContainer()->GetChildList();
                const auto at = std::find(racks.begin(), racks.end(), rack->Rack());
                const std::string title =
                    "Rack " +
                    TSLY::Domain::Component::CSuite::GetRackLetter(static_cast<int>(at - racks.begin()) + 1) +
                    " - " + rack->Rack()->GetDescription();
                if (texts[static_cast<std::size_t>(p - 1)].find(WithoutBlanks(title)) == std::string::npos)
                    faults.Add(where + "the rack page is not titled \"" + title + "\"");
                // Pictures are counted in the laid-out items, not in the PDF. A page after the
                // report's first may hold one picture item; a second one is the fault.
                int pictures = 0;
                for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items)
                    pictures += std::holds_alternative<Picture>(item) ? 1 : 0;
                if (p > child->GetFirstPage() && pictures > 1)
                    faults.Add(where + "a rack's list goes on under its picture drawn again");
            }
            if (floor) {
                // Tops are rounded to half points before they are compared, so 99.9 and 100.1 both
                // become 100 and count as one height. The set is new for each page, so notes on
                // different pages may differ.
                std::set<double> heights;
                for (const PdfWord& word : page) {
                    if (word.text != "Continued")
                        continue;
                    const std::vector<PdfWord> line = LineFrom(page, word);
                    // The note is whole when "rack" and at least one further word stand on the
                    // line of "Continued".
                    const auto rackWord = std::find_if(line.begin(), line.end(),
                                                       [](const PdfWord& w) { return w.text == "rack"; });
                    if (rackWord == line.end() || rackWord + 1 == line.end())
                        faults.Add(where + "a continuation note is broken over lines");
                    heights.insert(std::round(word.top * 2) / 2);
                    if (word.top < bodyRule)
                        faults.Add(where + "a continuation note stands above the body's rule");
                }
                if (heights.size() > 1)
                    faults.Add(where + "the continuation notes stand at different heights");
            }
        }
        for (const std::string& group : groups)
            if (named.count(group) == 0)
                faults.Add("the quote's group name \"" + group + "\" is not printed whole on one line");
    }
}

LaidOutReports PrintTo(const std::vector<CNodeData>& selection, CBriselDoc* document, const Paper& paper,
                       const std::string& path, const ITextMeasure& measure, PrintSheet& sheet) {
    // An older file is removed first, so that a print which writes nothing cannot be checked
    // against the PDF of an earlier run.
    std::filesystem::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(paper.size));
    const int printed = PrintReports::PrintSelection(selection, document, printer);
    // The sheet is read from the same printer after printing, so the second layout uses the page
    // setup that printer then holds. It also goes back to the caller, as CheckReading needs its
    // printable height. Equal page counts are the sign that both layouts agree.
    sheet = PrintReports::SheetOf(printer);
    LaidOutReports laid = LayOutSelection(selection, document, measure, sheet);
    EXPECT_EQ(printed, static_cast<int>(laid.pages.size())) << paper.name;
    return laid;
}

void SavePictures(const LaidOutReports& laid, const std::string& path, const std::string& prefix) {
    std::set<std::string> drawn;
    for (const auto& child : laid.run->Children()) {
        // A report of another kind gives a null name and is skipped. The set lets only the first
        // report of each kind through.
        const char* kind = dynamic_cast<const mk_RackReport*>(child.get())    ? "rack"
                           : dynamic_cast<const mk_WrkReport*>(child.get())   ? "workspace"
                           : dynamic_cast<const mk_FloorReport*>(child.get()) ? "floor"
                           : dynamic_cast<const mk_QuoteReport*>(child.get()) ? "quote"
                           : dynamic_cast<const mk_CableReport*>(child.get()) ? "connections"
                                                                              : nullptr;
        if (!kind || !drawn.insert(kind).second)
            continue; // the first of each kind
        // First and last page are the same, and -singlefile keeps the page number out of the name:
        // the prefix "a4-" gives "a4-rack.png".
        const std::string first = std::to_string(child->GetFirstPage());
        RunCommand("pdftoppm -png -r 80 -f " + first + " -l " + first + " -singlefile '" + path + "' '" +
                   prefix + kind + "'");
    }
}

void CheckRowSplit(const LaidOutReports& laid, const std::string& path, const std::string& name,
                   const CConfiguration* configuration) {
    const auto& racks = configuration->GetSuite()->GetChildList();
    // Must be fatal, because the sum below takes the front rack and the number of racks minus one.
    ASSERT_FALSE(racks.empty());
    double width = 0;
    for (const IComponent* rack : racks)
        width += rack->GetWidth();
    const auto* preferences = configuration->GetRackPreferencesDlg();
    // The row is the racks, the gaps between them and the first rack's clearance at both ends, in
    // millimetres. Three racks of 600 with gaps of 100 and clearances of 50 make 1800 + 200 + 100
    // = 2100. Without preferences the gaps count as 0.
    width +=
        (preferences ? preferences->GetDistanceRacks('m') : 0.0) * static_cast<double>(racks.size() - 1) +
        racks.front()->GetLeftClearance() + racks.front()->GetRightClearance();
    const std::string whole = "Whole suite: " + TSLY::FormatFixed(width, 0, 1) + "mm";
    const std::regex letter("[A-Z]{1,2}");
    std::vector<std::vector<std::string>> split[2]; // the workspace's, the floor plan's
    for (const auto& child : laid.run->Children()) {
        const bool plan = dynamic_cast<const mk_FloorReport*>(child.get()) != nullptr;
        if (!plan && !dynamic_cast<const mk_WrkReport*>(child.get()))
            continue;
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p) {
            // Rack letters are recognised by their look in the layout: bold text of one or two
            // capitals and nothing else. They are kept in drawing order, so the comparison at the
            // end covers the order as well as the choice of racks.
            std::vector<std::string> letters;
            for (const Item& item : laid.pages[static_cast<std::size_t>(p - 1)].items)
                if (const auto* text = std::get_if<Text>(&item);
                    text && text->font.weight == 700 && std::regex_match(text->text, letter))
                    letters.push_back(text->text);
            if (letters.empty())
                continue; // a page of the floor list alone
            split[plan ? 1 : 0].push_back(letters);
            if (plan) {
                const std::string page = std::to_string(p);
                EXPECT_NE(
                    RunCommand("pdftotext -raw -f " + page + " -l " + page + " '" + path + "' -").find(whole),
                    std::string::npos)
                    << name << " page " << p << ": " << whole;
            }
        }
    }
    // A row that fits on one page would make the comparison below pass without testing a split, so
    // at least two floor plan pages with racks are required.
    EXPECT_GE(split[1].size(), 2u) << name << ": the row runs over pages";
    EXPECT_EQ(split[0], split[1]) << name << ": the floor plan and the workspace split the row alike";
}

} // namespace TSLY::Test::Reports
