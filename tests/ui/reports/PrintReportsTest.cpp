// Reports as printed: every report of a large solution printed to one PDF and read back with
// pdftotext, the print preview of the sample solution, and the "Print" dialog's tree.
#include "presentation/PresentationTestEnv.h"
#include "presentation/reports/ReportLayout.h"
#include "presentation/reports/Reports.h"
#include "reports/CPrintReportDlg.h"
#include "reports/ReportPrinting.h"
#include "ui/reports/ReportTestSupport.h"
#include "views/CDisplayListPainter.h"
#include "views/DialogRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Views::Print;
using TSLY::Domain::Component::IComponent;
namespace Reports = TSLY::Presentation::Reports;

using TSLY::Test::Reports::App;
using TSLY::Test::Reports::RunCommand;

// The text with every run of blanks and line breaks made one blank, trimmed.
std::string Words(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (blank) {
            // Blanks at the start are dropped because the result is still empty, and a run adds
            // one blank only: " a \n b " becomes "a b".
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    // Runs are already collapsed, so there is at most one blank to take off the end.
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// How often the words stand in the text as whole words.
int Occurrences(const std::string& text, const std::string& words) {
    int found = 0;
    // The search moves on by one character and not by the length of the match, so overlapping
    // finds count: "a a" stands twice in "a a a".
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
        const std::size_t end = at + words.size();
        // Only a blank or an end of the text bounds a word, so both arguments should have been
        // through Words first. "Rack1" is then not found in "Rack12".
        if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' '))
            ++found;
    }
    return found;
}

class PrintReportsTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        App();
        // The base set-up comes before the rules are loaded, since the path to them is taken from
        // env.
        PresentationTest::SetUp();
        // The solution's own rules, so the validation report has its categories and messages.
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
    }

    // Racks filled with servers until the solution holds count components; each server linked
    // to the next one of its rack.
    void BuildLarge(int count) {
        using namespace TSLY::Domain::Component;
        CSuite* suite = document->GetConfiguration()->GetSuite();
        auto* pool = CComponentPool::GetInstance();
        int made = 0;
        int racks = 0;
        // The racks count towards the total as well, so the loop ends even if a rack takes no
        // server at all.
        while (made < count) {
            IComponent* rack = Make("G-VR42");
            char name[16];
            std::snprintf(name, sizeof name, "Rack%02d", ++racks);
            rack->SetName(name);
            ASSERT_EQ(static_cast<CVisualObject*>(suite)->AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
            pool->AddToShoppingArea(rack);
            ++made;
            // Starting each rack without a previous server keeps the links inside one rack.
            IComponent* previous = nullptr;
            while (made < count) {
                // Every third number gives a G-VX220 and the others a G-VX110, so the racks hold a
                // mixture of both.
                IComponent* server = Make(made % 3 == 0 ? "G-VX220" : "G-VX110");
                // Each server its own asset description, so no list merges them into one line.
                char description[32];
                // The number is the count made so far. The first rack uses up 0, so the first
                // server is "Asset 001 server".
                std::snprintf(description, sizeof description, "Asset %03d server", made);
                server->SetDescription(description);
                // A refused server means the rack is full. The server is deleted and not counted,
                // and the next rack takes its place in the count, so its asset number is missing
                // from the lists.
                if (static_cast<CVisualObject*>(rack)->AddChild(server, nullptr) != PLACE_DONE) {
                    document->DeleteComponent(server);
                    break;
                }
                pool->AddToShoppingArea(server);
                ++made;
                if (previous) {
                    // A server in the middle of a rack has two links, one from the server before
                    // it and one to the server after it. The receiving end therefore asks for its
                    // connector with an extra argument that the sending end leaves out.
                    auto* a = Connector(previous, "ETHERNET");
                    auto* b = Connector(server, "ETHERNET", 1);
                    // A server without a matching connector simply stays unlinked; CheckItemsOnce
                    // later demands more than 100 connections in the report.
                    if (a && b)
                        Connect(previous, a, server, b);
                }
                previous = server;
            }
        }
        document->GetConfiguration()->SetActiveArea(suite);
    }

    // The tree is built from the document as it stands, so call this after the last component has
    // been added. Ticking the root ticks every report below it.
    std::vector<CNodeData> Everything() {
        CReportTree tree;
        tree.Build(document.get());
        tree.SetTicked(tree.Root(), true);
        return tree.Selection();
    }
};

// The texts of every page as the printer gets them, and the run that made them.
struct Rendered {
    // This member holds the run, and the raw pointer below only borrows it, so run may be used
    // only as long as laid keeps it.
    LaidOutReports laid;
    mk_BriselReport* run = nullptr;
    // Index 0 is page 1; the reports number their pages from one.
    std::vector<std::vector<std::string>> pages;
};

// Lays out the same selection as the print run, on the sheet of the same printer. The page numbers
// found here can then be used to read the printed file.
Rendered Render(const std::vector<CNodeData>& selection, CBriselDoc* document, QPrinter& printer) {
    // Static, so that the measure still exists while callers use the layout after this function
    // has returned.
    static const TSLY::Presentation::Views::CQtTextMeasure measure;
    Rendered out;
    // The margins are set before the sheet is taken from the printer, so that the sheet is worked
    // out with them.
    Reports::KeepPrinterMargins(printer);
    out.laid = LayOutSelection(selection, document, measure, Reports::SheetOf(printer));
    out.run = out.laid.run.get();
    for (const DisplayList& page : out.laid.pages)
        out.pages.push_back(page.Texts());
    return out;
}

// What the validation report collected, and the pages it printed it on.
struct ValidationRead {
    // An empty range until a validation report is met. CheckValidationReadBack requires last >
    // first, and -1 > 0 fails, so a missing report doesn't go unnoticed.
    std::pair<int, int> pages{0, -1};
    std::vector<std::string> items;
};

// Each report's items, each on exactly one page of its report.
void CheckItemsOnce(const Rendered& rendered, const std::string& name, ValidationRead& validationRead) {
    auto& validationPages = validationRead.pages;
    auto& validationItems = validationRead.items;
    for (const auto& child : rendered.run->Children()) {
        std::vector<std::string> texts;
        // Page numbers start at one and the vector at zero: a report of two pages that starts on
        // page 3 is read from indexes 2 and 3.
        for (int p = child->GetFirstPage(); p < child->GetFirstPage() + child->GetPageCount(); ++p)
            for (const auto& text : rendered.pages[static_cast<std::size_t>(p - 1)])
                texts.push_back(text);
        // Counts texts that are equal as a whole, so position "A/U1" isn't found in "A/U12".
        const auto count = [&](const std::string& t) {
            return static_cast<int>(std::count(texts.begin(), texts.end(), t));
        };
        if (const auto* pos = dynamic_cast<const mk_PosReport*>(child.get())) {
            // The 300 components less their racks must leave more than 250 lines; without a lower
            // limit an empty report would pass the loop below unchecked. A failed ASSERT leaves
            // only this function, and the caller goes on.
            ASSERT_GT(pos->Lines().size(), 250u);
            for (const auto& line : pos->Lines()) {
                // A rack placed straight in the suite has no position to print.
                if (!line.position.empty()) {
                    EXPECT_EQ(count(line.position), 1) << name << " position " << line.position;
                }
            }
        } else if (const auto* cable = dynamic_cast<const mk_CableReport*>(child.get())) {
            ASSERT_GT(cable->Lines().size(), 100u);
            for (const auto& line : cable->Lines())
                EXPECT_EQ(count(line.cells[3]), 1) << name << " connection from " << line.cells[3];
        } else if (const auto* validation = dynamic_cast<const mk_ReportReport*>(child.get())) {
            // Read back below from the report's own pages, where wrapped messages are whole.
            validationPages = {child->GetFirstPage(), child->GetFirstPage() + child->GetPageCount() - 1};
            // Takes each title, its own messages, then each subtitle with its messages. The check
            // that follows looks at counts alone, so the order doesn't matter to it.
            for (const auto& title : validation->Titles()) {
                validationItems.push_back(title.text);
                for (const auto& message : title.messages)
                    validationItems.push_back(message.text);
                for (const auto& subtitle : title.subtitles) {
                    validationItems.push_back(subtitle.text);
                    for (const auto& message : subtitle.messages)
                        validationItems.push_back(message.text);
                }
            }
        } else if (const auto* order = dynamic_cast<const mk_OrderReport*>(child.get())) {
            for (const auto& line : order->SuiteLines()) {
                EXPECT_EQ(count(line.description), 1) << name << " order " << line.description;
            }
        }
    }
}

// Every list report over several pages, each of its lines read back from its own pages exactly
// as often as it holds the line.
void CheckListsReadBack(const Rendered& rendered, const std::string& path, const std::string& name) {
    for (const auto& child : rendered.run->Children()) {
        // Description to the number of lines that hold it. It is filled anew for each report,
        // because each one is compared with its own pages only.
        std::map<std::string, int> lines;
        // Only the numbered descriptions that the test gave out are followed. Other lines, such as
        // racks, carry texts that may also stand elsewhere on the page.
        const auto add = [&](const std::string& description) {
            if (description.rfind("Asset ", 0) == 0 || description.rfind("Loose ", 0) == 0)
                ++lines[description];
        };
        const char* kind = nullptr;
        if (const auto* quote = dynamic_cast<const mk_QuoteReport*>(child.get())) {
            kind = "quote";
            for (const auto& line : quote->Lines())
                add(line.description);
        } else if (const auto* unconfigured = dynamic_cast<const mk_UnConfigReport*>(child.get())) {
            kind = "unconfigured";
            for (const auto& line : unconfigured->Lines())
                add(line.description);
        } else if (const auto* order = dynamic_cast<const mk_OrderReport*>(child.get())) {
            kind = "order";
            for (const auto& line : order->SuiteLines())
                add(line.description);
            // The order report keeps suite and floor lines apart but prints both, so both go into
            // the same count.
            for (const auto& line : order->FloorLines())
                add(line.description);
        } else if (const auto* pos = dynamic_cast<const mk_PosReport*>(child.get())) {
            kind = "position";
            for (const auto& line : pos->Lines())
                add(line.description);
        } else {
            continue;
        }
        EXPECT_GE(child->GetPageCount(), 2) << name << " " << kind << " over several pages";
        // At least 50 different descriptions, so the comparison below can't pass on a list that is
        // nearly empty.
        ASSERT_GE(lines.size(), 50u) << name << " " << kind;
        // Reads just this report's pages, in the order in which the text was written to the file.
        // Words then joins descriptions that were wrapped over two lines.
        const std::string printedWords = Words(RunCommand(
            "pdftotext -raw -f " + std::to_string(child->GetFirstPage()) + " -l " +
            std::to_string(child->GetFirstPage() + child->GetPageCount() - 1) + " '" + path + "' -"));
        for (const auto& [description, times] : lines)
            EXPECT_EQ(Occurrences(printedWords, description), times)
                << name << " " << kind << " " << description;
    }
}

// Each position printed by the position list and by its rack's picture report; each page carries
// its number in the job.
void CheckPositionsReadBack(const Rendered& rendered, const std::string& path, const std::string& name,
                            int printed) {
    // The position list decides which tokens are followed, and the counts are then taken over the
    // pages of all reports. All tokens must be entered with zero before the counting starts.
    std::map<std::string, int> expected; // token -> times on paper
    for (const auto& child : rendered.run->Children()) {
        if (const auto* pos = dynamic_cast<const mk_PosReport*>(child.get()))
            for (const auto& line : pos->Lines()) {
                if (!line.position.empty())
                    expected[line.position] = 0;
            }
    }
    for (const auto& page : rendered.pages)
        for (const auto& text : page)
            if (expected.count(text))
                ++expected[text];

    // Read back as a person reads it.
    ASSERT_NE(RunCommand("command -v pdftotext"), "") << "poppler-utils is needed";
    const std::string info = RunCommand("pdfinfo '" + path + "'");
    // The blanks before the number and the line end after it pin the whole number: 12 pages match
    // neither 112 nor 120.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+" + std::to_string(printed) + "\\n"))) << info;
    const std::string text = RunCommand("pdftotext -raw '" + path + "' -");
    std::vector<std::string> pages;
    std::stringstream split(text);
    std::string page;
    // pdftotext ends each page with a form feed, so splitting there gives one piece per page.
    while (std::getline(split, page, '\f'))
        pages.push_back(page);
    ASSERT_GE(pages.size(), static_cast<std::size_t>(printed));
    for (int p = 1; p <= printed; ++p)
        EXPECT_NE(pages[static_cast<std::size_t>(p - 1)].find("Page " + std::to_string(p)), std::string::npos)
            << name << " page " << p << " carries its number in the job";
    for (const auto& [token, times] : expected) {
        // A position is also the start of a longer one ("A/U1" in "A/U12"): count whole lines.
        const std::regex whole("(^|[\\n ])" +
                               std::regex_replace(token, std::regex(R"([.^$|()\[\]{}*+?\\/])"), R"(\$&)") +
                               "(?=$|[\\n ])");
        // Each step of the iterator is one match, so the distance to the end is the number of
        // matches in the whole file.
        const auto found =
            std::distance(std::sregex_iterator(text.begin(), text.end(), whole), std::sregex_iterator());
        EXPECT_EQ(found, times) << name << " " << token;
    }
}

// Every validation category and message once, wrapped lines joined as they are read.
void CheckValidationReadBack(const ValidationRead& read, const std::string& path, const std::string& name) {
    const auto& validationPages = read.pages;
    const auto& validationItems = read.items;
    // Needs the page range that CheckItemsOnce has stored. It fails for a report on a single page
    // as well as for one that was never found.
    ASSERT_GT(validationPages.second, validationPages.first) << name << ": results over several pages";
    const std::string results =
        Words(RunCommand("pdftotext -raw -f " + std::to_string(validationPages.first) + " -l " +
                         std::to_string(validationPages.second) + " '" + path + "' -"));
    int messages = 0;
    for (const std::string& item : validationItems) {
        // The item goes through the same normalising as the printed text, so differences in blanks
        // or line breaks don't count.
        const std::string wanted = Words(item);
        if (wanted.empty())
            continue;
        ++messages;
        // A text may also stand inside another item ("Rack01" in "Rack01 has ..."): count it
        // as often as the collected items hold it.
        int times = 0;
        // The loop includes the item itself, so times is at least 1. With the items "Rack01" and
        // "Rack01 has ...", the text "Rack01" is expected twice.
        for (const std::string& other : validationItems)
            times += Occurrences(Words(other), wanted);
        EXPECT_EQ(Occurrences(results, wanted), times) << name << " validation \"" << wanted << "\"";
    }
    // Titles, subtitles and messages all count here; the limit keeps a run in which the rules
    // found nothing from passing.
    EXPECT_GE(messages, 10) << name << ": the solution's rules report what they find in its racks";
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(Occurrences(results, "Comment line " + std::to_string(i) + " about the site survey"), 1)
            << name << " comment line " << i;
}

// Nothing outside the sheet.
void CheckInsideSheet(const std::string& path, const std::string& name) {
    // With -bbox pdftotext writes a line with the size for each page, followed by a line for each
    // word with its box, in points from the top left corner.
    const std::string boxes = RunCommand("pdftotext -bbox '" + path + "' -");
    const std::regex pageSize(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    // The coordinates allow a minus sign, because a word that runs off the top or the left would
    // have one, and it must be matched to be reported.
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">)re");
    double width = 0, height = 0;
    int words = 0;
    std::istringstream lines(boxes);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, pageSize)) {
            // The size stays in force until the next page line, so each word is held against its
            // own page.
            width = std::stod(m[1]);
            height = std::stod(m[2]);
        } else if (std::regex_search(line, m, word)) {
            ++words;
            // Half a point of tolerance on each side, less than a hundredth of an inch.
            EXPECT_GE(std::stod(m[1]), -0.5) << name << line;
            EXPECT_GE(std::stod(m[2]), -0.5) << name << line;
            EXPECT_LE(std::stod(m[3]), width + 0.5) << name << line;
            EXPECT_LE(std::stod(m[4]), height + 0.5) << name << line;
        }
    }
    // If the output were empty or had another form, no word would match and nothing would be
    // checked; this count makes such a run fail.
    EXPECT_GT(words, 1000);
}

TEST_F(PrintReportsTest, EveryItemIsPrintedExactlyOnceOnLetterAndA4) {
    // Builds one document with enough of everything to fill several pages per list, then prints it
    // on both papers and reads each file back.
    BuildLarge(300);
    // Floor space reserved with empty racks: the validation report lists every rack, over pages.
    for (int i = 0; i < 40; ++i) {
        IComponent* rack = Make("G-VR42");
        rack->SetName("Spare" + std::to_string(i));
        ASSERT_EQ(
            static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetSuite())
                ->AddChild(rack, nullptr, 0, 0, 0),
            TSLY::Domain::Component::PLACE_DONE);
    }
    // Parts picked but not yet placed, each its own line of the unconfigured options.
    for (int i = 0; i < 80; ++i) {
        // These parts go to the unconfigured options and to no rack. Their 80 different
        // descriptions satisfy the minimum of 50 that CheckListsReadBack asks for.
        IComponent* part = Make("G-VX110");
        char description[32];
        std::snprintf(description, sizeof description, "Loose %03d server", i);
        part->SetDescription(description);
        ASSERT_NE(document->GetUnConfigured()->AddComponent(part), 0);
    }
    // Comments over more than one page, printed ahead of the validation results.
    std::string comments;
    for (int i = 0; i < 120; ++i)
        comments += "Comment line " + std::to_string(i) + " about the site survey\n";
    document->GetCustomer().Field(8) = comments;
    // Taken once, after the last change to the document, and used for both papers.
    const std::vector<CNodeData> selection = Everything();
    ASSERT_FALSE(selection.empty());
    for (const auto size : {QPageSize::Letter, QPageSize::A4}) {
        const std::string name = size == QPageSize::Letter ? "letter" : "a4";
        const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-reports-300-" + name + ".pdf";
        // A file left by an earlier run is removed, so that it can't be read in place of one that
        // failed to print.
        std::remove(path.c_str());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(size));
        const int printed = Reports::PrintSelection(selection, document.get(), printer);

        // The same run as data.
        const Rendered rendered = Render(selection, document.get(), printer);
        // The checks below use page numbers from the data to pick pages of the file, which makes
        // sense only if both have the same number of pages.
        ASSERT_EQ(printed, rendered.run->GetPageCount()) << name;
        ValidationRead validation;
        // Has to come before CheckValidationReadBack, which works on the pages and items collected
        // here.
        CheckItemsOnce(rendered, name, validation);
        CheckListsReadBack(rendered, path, name);
        CheckPositionsReadBack(rendered, path, name, printed);
        CheckValidationReadBack(validation, path, name);
        CheckInsideSheet(path, name);
    }
}

TEST_F(PrintReportsTest, SampleSolutionPrintsAndPreviews) {
    BuildSample();
    const std::vector<CNodeData> selection = Everything();
    const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-reports.pdf";
    std::remove(path.c_str());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const int pages = Reports::PrintSelection(selection, document.get(), printer);
    EXPECT_GE(pages, 10);
    const std::string text = RunCommand("pdftotext -raw '" + path + "' -");
    // The titles show that each kind of report came out; the last two texts belong to the sample
    // solution and not to a report's heading.
    for (const char* expected :
         {"QUOTE", "VALIDATION REPORT", "PARTS LIST TO ORDER", "PARTS LIST", "CONNECTION REPORT", "WORKSPACE",
          "FLOOR PLAN", "RACK PICTURE", "Harbour Data Hall", "Refresh 2026"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    // The preview gets a printer of its own, because the first one is bound to the PDF file.
    QPrinter previewPrinter(QPrinter::HighResolution);
    auto preview = Reports::CreatePreview(selection, document.get(), previewPrinter, nullptr);
    preview->resize(900, 1100);
    preview->show();
    // Lets the preview handle its pending show and paint events before its picture is taken.
    QApplication::processEvents();
    const QImage image = preview->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(
        image.save(QString::fromStdString(std::string(TESSALY_BINARY_DIR) + "/tessaly-print-preview.png")));
    preview->close();
}

TEST_F(PrintReportsTest, DialogTicksSpreadAndSelectCollapsedBranches) {
    BuildSample();
    Reports::CPrintReportDlg dialog(document.get());
    EXPECT_GE(dialog.PrinterBox()->count(), 1);
    // findText answers -1 if there is no such entry. The PDF entry has to be there whatever
    // printers the machine has.
    EXPECT_NE(dialog.PrinterBox()->findText(Reports::CPrintReportDlg::PDF_ENTRY), -1);
    QTreeWidget* tree = dialog.TreeWidget();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "All Reports");
    // Setting the state from code also sends the tree's change signal, and the dialog answers that
    // by spreading the tick to the branches.
    root->setCheckState(0, Qt::Checked); // as a click does
    const std::size_t all = dialog.Selection().size();
    EXPECT_GE(all, 10u);
    QTreeWidgetItem* suite = nullptr;
    // Looks for the child that has children of its own, as single reports are leaves; with
    // several, the last one is taken.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->childCount() > 0)
            suite = root->child(i);
    ASSERT_NE(suite, nullptr);
    suite->setExpanded(false);
    EXPECT_EQ(dialog.Selection().size(), all) << "a collapsed suite keeps its ticked reports";
    QTreeWidgetItem* validation = suite->child(0);
    // Unticking one report clears the tick of its suite and of the root, but its neighbours keep
    // theirs, so the selection shrinks by exactly one.
    validation->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(suite->checkState(0), Qt::Unchecked);
    EXPECT_EQ(root->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dialog.Selection().size(), all - 1);
}

TEST_F(PrintReportsTest, DialogStartsFromTheDocumentsPrintSetupAndSetupKeepsItUpright) {
    BuildSample();
    // A reference into the document, so what the dialog stores after its setup can be read here
    // directly.
    TSLY::Document::PrinterSetup& setup = document->GetPrinterSetup();
    setup.chosen = true;
    setup.printer.clear(); // a PDF file
    setup.paper = QPageSize(QPageSize::A4).name().toStdString();
    setup.orientation = TSLY::Document::PrinterSetup::LANDSCAPE;
    // The dialog reads the stored setup as it is constructed, so the fields are filled in before
    // this line.
    Reports::CPrintReportDlg dialog(document.get());
    EXPECT_TRUE(dialog.IsPdfChosen());
    EXPECT_EQ(Reports::PaperCodeOf(dialog.Printer()), PAPER_A4);
    // The stored setup says landscape, yet the dialog's printer stands upright from the start.
    EXPECT_EQ(dialog.Printer().pageLayout().orientation(), QPageLayout::Portrait);

    // Setup: the user picks legal paper lying sideways.
    TSLY::Presentation::Views::Dialogs::SetDialogScript([](QDialog& shown) {
        // The script is called for whatever dialog is shown. One that isn't the page setup is
        // rejected and leaves the printer alone.
        auto* pageSetup = qobject_cast<QPageSetupDialog*>(&shown);
        if (!pageSetup)
            return static_cast<int>(QDialog::Rejected);
        pageSetup->printer()->setPageSize(QPageSize(QPageSize::Legal));
        pageSetup->printer()->setPageOrientation(QPageLayout::Landscape);
        return static_cast<int>(QDialog::Accepted);
    });
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("setup"));
    ASSERT_NE(button, nullptr);
    button->click();
    // Removed straight after the click, so that dialogs shown later aren't answered by this
    // script.
    TSLY::Presentation::Views::Dialogs::SetDialogScript(nullptr);
    EXPECT_EQ(Reports::PaperCodeOf(dialog.Printer()), PAPER_LEGAL);
    EXPECT_EQ(dialog.Printer().pageLayout().orientation(), QPageLayout::Portrait) << "reports print upright";
    EXPECT_EQ(setup.paper, QPageSize(QPageSize::Legal).name().toStdString())
        << "the document keeps the setup";
    // Portrait has replaced the stored landscape, so the document keeps the orientation that is
    // used and not the one picked.
    EXPECT_EQ(setup.orientation, TSLY::Document::PrinterSetup::PORTRAIT);
    EXPECT_TRUE(setup.printer.empty());

    int helps = 0;
    dialog.SetHelp([&helps] { ++helps; });
    auto* help = dialog.findChild<QPushButton*>(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(helps, 1);
}

} // namespace
