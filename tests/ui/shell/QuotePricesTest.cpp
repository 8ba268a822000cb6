// The prices a user agreed in the quote (a discount, an uplift, a typed price) come back with their
// solution through the program's own roads: Discount/Uplift, the quote's price cell, Save As,
// Close, Open and a new start with the file. Another solution opened afterwards shows its own.
#include "ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/CommandIds.h"
#include "presentation/QuoteRows.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "pricing/ui/CPriceAdjustDlg.h"
#include "reports/CPrintReportDlg.h"
#include "shell/CBriselDocLink.h"
#include "shell/CMainFrame.h"
#include "support/ScriptedFileChooser.h"
#include "ui/reports/ReportTestSupport.h"
#include "views/CQuoteView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg;
using TSLY::Presentation::Views::Windows::CQuoteView;

namespace {

// One round trip of agreed prices. The name becomes the suffix of the generated test name, so it
// has to be unique and hold just letters and digits.
struct PricesCase {
    const char* name;
    // What the user does in the Discount/Uplift dialog (before OK) and then types into the quote:
    // (catalogue key, unit price).
    std::function<void(CPriceAdjustDlg&)> adjust;
    // Typed one after the other once the dialog is closed; an empty list leaves the dialog's
    // change as the whole agreement.
    std::vector<std::pair<std::string, std::string>> typed;
};

// The text carries no sign: the direction comes from the radio button, so "25" with uplift true is
// 25 % up and with false 25 % down.
void Percentage(CPriceAdjustDlg& dialog, int category, const char* text, bool uplift) {
    dialog.CategoryRow(category).edit->setText(text);
    (uplift ? dialog.CategoryRow(category).uplift : dialog.CategoryRow(category).discount)->setChecked(true);
}

// Serves both the parameterised test and the plain TEST_F below. GetParam() has a value just in
// the former, so no helper of the fixture may call it.
class QuotePricesTest : public TSLY::Test::ShellFixture, public ::testing::WithParamInterface<PricesCase> {
protected:
    // The base class sets up the application first. The solution with a typed price is then copied
    // into this test's own installation, so the test data itself is not what the program opens.
    void SetUp() override {
        ShellFixture::SetUp();
        TSLY::Test::WriteFile(
            Path("typed-before.tp3"),
            TSLY::Test::ReadFile(TSLY::Test::TestDataDir() + "/solutions/typed-price-4000.tp3"));
    }
    // Joins without adding a separator, so it relies on copy.path() ending in one.
    std::string Path(const std::string& name) { return copy.path() + name; }
    std::string Sample() { return copy.path() + "Samples/TwoRacks.tp3"; }
    // Needs a Start with realDocument true. A FakeDocument is no CBriselDocLink, so the cast would
    // give null and there would be nothing to dereference.
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    // The commands are refreshed before the call because the document may have been opened,
    // changed or closed since the last one.
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    // The title equal to the path shows that this file was really opened. A failed ASSERT here
    // leaves just the helper, not the calling test, which then goes on with the former document.
    void Open(const std::string& path) {
        chooser.paths = {path};
        ASSERT_TRUE(Run(ID_FILE_OPEN));
        ASSERT_EQ(Doc().GetTitle(), path);
    }
    // After the save the document goes by its new path, so the file it was opened from keeps its
    // old contents and can serve again as an unchanged baseline.
    void SaveAs(const std::string& path) {
        chooser.paths = {path};
        ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
        ASSERT_EQ(Doc().GetTitle(), path);
    }
    // The old program ends completely before the new one is built. The installation copy and the
    // chooser belong to the fixture and outlive it, so the saved files are still there, while the
    // state held by the application object is gone.
    void Restart(const std::string& path) {
        app->ExitInstance();
        app.reset();
        ASSERT_TRUE(Start({}, {path}, true));
        ASSERT_EQ(Doc().GetTitle(), path);
    }
    // The quote, shown in Configuration Mode.
    CQuoteView* Quote() {
        // Events are processed after the mode switch and again after the tab change, so that
        // pending window work is done before the view is looked up. Gives nullptr when there is no
        // frame window or no tab widget in it; callers have to check.
        Frame().SwitchMode(MODE_CONFIGURATION);
        QApplication::processEvents();
        using TSLY::Presentation::Services::Registration::CRegistrator;
        const auto windows = Frame().GetRegistrator()->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME);
        if (windows.empty())
            return nullptr;
        auto* tabs = windows.front()->findChild<QTabWidget*>();
        if (!tabs)
            return nullptr;
        // The quote sits on the second tab, index 1.
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        return Frame().GetQuoteView();
    }
    // The manager's access, whose price columns offer other base prices; a new start or another
    // region begins again at the guest's.
    void Manager() {
        // Called before each reading or change of prices. Leaving early at level 2 keeps a
        // repeated call from setting the document's price format again.
        auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
        if (security->GetUserLevel() == 2)
            return;
        security->SetAccessLevel(2);
        // The order matters: the level is set first, the columns are loaded for it, and the format
        // read afterwards goes to the document.
        security->LoadPriceColumns();
        Doc().SetPriceFormat(security->GetPriceFormat());
    }
    void Adjust(const std::function<void(CPriceAdjustDlg&)>& change) {
        Manager();
        // Runs while the command's modal dialog is up. It holds a reference to the caller's
        // function, so it is cleared again before that function can go out of scope.
        script = [&change](QDialog& dialog) {
            auto* adjust = dynamic_cast<CPriceAdjustDlg*>(&dialog);
            // A dialog of another type is turned away. The casts to int give all the lambda's
            // returns one type, which its deduced return type needs.
            if (!adjust)
                return int(QDialog::Rejected);
            change(*adjust);
            // Goes through the dialog's own accept() and passes on its result instead of a fixed
            // Accepted, so a dialog that refuses the entries is not reported as confirmed.
            adjust->accept();
            return adjust->result();
        };
        ASSERT_TRUE(Run(ID_ADJUST_PRICE));
        script = nullptr;
    }
    // The unit price typed into the adjusted price cell of the part's row, as a user does.
    void Type(const std::string& key, const std::string& price) {
        CQuoteView* quote = Quote();
        ASSERT_NE(quote, nullptr);
        // The model has two levels: groups at the top, the parts' rows below them. The first row
        // with the key gets the price and ends the search, even if the part appears again further
        // down.
        for (int at = 0; at < quote->GetItemModel()->rowCount(); ++at) {
            const QModelIndex group = quote->GetItemModel()->index(at, 0);
            for (int row = 0; row < quote->GetItemModel()->rowCount(group); ++row) {
                // The adjusted unit price is the third column from the right: with 9 columns that
                // is index 6.
                const QModelIndex cell =
                    quote->GetItemModel()->index(row, quote->GetColumnCount() - 3, group);
                const auto* line = quote->RowOf(cell);
                if (!line || line->catalogueKey != key)
                    continue;
                ASSERT_TRUE(quote->EditPrice(cell)) << key;
                // EditPrice opens the editor, so it can be asked for only after that call;
                // EndEditing(true) then finishes the entry with the new text.
                ASSERT_NE(quote->GetEditor(), nullptr);
                quote->GetEditor()->setText(QString::fromStdString(price));
                quote->GetEditor()->EndEditing(true);
                return;
            }
        }
        // Reached when no row matched, so a mistyped key fails here and not as an unexplained
        // difference in State().
        FAIL() << "no quote row for " << key;
    }
    // What the user sees of the prices: the dialog's state, every part's adjusted price and the
    // quote's totals row.
    std::string State() {
        Manager();
        std::string text;
        // Reads the dialog and rejects it, so that taking the state changes no price. If the
        // dialog does not open, its part of the text is missing.
        script = [&text](QDialog& dialog) {
            if (auto* adjust = dynamic_cast<CPriceAdjustDlg*>(&dialog)) {
                text += adjust->Automatic()->isChecked() ? "auto " : "manual ";
                text += adjust->BasePrice()->currentText().toStdString() + " ";
                for (int category = 0; category < CPriceAdjustDlg::CATEGORIES; ++category) {
                    const auto& row = adjust->CategoryRow(category);
                    text += (row.uplift->isChecked() ? "+" : "-") + row.edit->text().toStdString() + " ";
                }
            }
            return int(QDialog::Rejected);
        };
        Run(ID_ADJUST_PRICE);
        script = nullptr;
        // Prices come straight from the components, not from the view, and to_string writes six
        // decimals: 4000 becomes "4000.000000", the form the test searches for. Ids the pool does
        // not know are skipped.
        for (const auto& group : Doc().GetShoppingArea()->GetGroupList())
            for (int id : group->GetComponentList())
                if (const auto* part =
                        TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id))
                    text += "\n" + part->GetGlobalId() + " " +
                            std::to_string(part->GetPrice(TSLY::Domain::Shopping::PADJ));
        if (CQuoteView* quote = Quote())
            for (const auto& row : quote->GetTable().rows)
                if (row.kind == TSLY::Presentation::Quote::QuoteRowKind::Totals)
                    for (const std::string& cell : row.cells)
                        text += "|" + cell;
        return text;
    }
    // A member, so that it exists before a test calls Start and stays through a Restart.
    TSLY::Test::ScriptedFileChooser chooser;
};

TEST_P(QuotePricesTest, AgreedPricesComeBackWithTheirSolutionAndStayWithIt) {
    const PricesCase& c = GetParam();
    ASSERT_TRUE(Start({}, {}, true));
    // Another solution with an adjustment of its own, saved first.
    Open(Sample());
    // Gives the other solution 25 % up, so that neither it nor the sample can pass for the other
    // in the comparisons below.
    Adjust([](CPriceAdjustDlg& dialog) { Percentage(dialog, 0, "25", true); });
    const std::string other = Path("other.tp3");
    SaveAs(other);
    const std::string otherState = State();
    ASSERT_NE(otherState.find("auto"), std::string::npos) << otherState;

    // The file on disk is still unadjusted, since the uplift was saved under another name. Its
    // state is the baseline for spotting a leftover adjustment.
    Open(Sample());
    const std::string sampleState = State();
    Adjust(c.adjust);
    for (const auto& [key, price] : c.typed)
        Type(key, price);
    const std::string agreed = State();
    // Guards the test itself: if the case changed nothing, each later comparison with the agreed
    // state would hold without proving anything.
    ASSERT_NE(agreed, sampleState) << "the case changes no price";
    const std::string saved = Path("agreed.tp3");
    SaveAs(saved);
    EXPECT_EQ(State(), agreed);

    // Closed and opened again in the same program, after the other solutions.
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    Open(saved);
    EXPECT_EQ(State(), agreed);
    Open(Sample());
    EXPECT_EQ(State(), sampleState) << "one solution's adjustment reached the next";
    Open(other);
    EXPECT_EQ(State(), otherState);
    // A solution in manual mode with a typed price comes in between, so the agreed state must also
    // survive a switch of mode.
    Open(Path("typed-before.tp3"));
    const std::string typedBefore = State();
    EXPECT_NE(typedBefore.find("manual"), std::string::npos) << typedBefore;
    EXPECT_NE(typedBefore.find("G-VX220 4000.000000"), std::string::npos) << typedBefore;
    Open(saved);
    EXPECT_EQ(State(), agreed);

    // A new program started with the file; saved again, the same prices.
    Restart(saved);
    EXPECT_EQ(State(), agreed);
    const std::string again = Path("again.tp3");
    SaveAs(again);
    // Compares the prices found in both files, not the files byte for byte.
    EXPECT_EQ(TSLY::Test::SavedPrices(TSLY::Test::ReadFile(again)),
              TSLY::Test::SavedPrices(TSLY::Test::ReadFile(saved)));
    Open(Sample());
    EXPECT_EQ(State(), sampleState);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotePricesTest,
    ::testing::Values(
        PricesCase{"BlanketDiscount", [](CPriceAdjustDlg& d) { Percentage(d, 0, "10", false); }, {}},
        PricesCase{"UpliftAndDiscountPerCategory",
                   [](CPriceAdjustDlg& d) {
                       // Two categories in opposite directions, so a swapped category or a lost
                       // direction would show.
                       Percentage(d, 1, "7.5", true);
                       Percentage(d, 3, "20", false);
                   },
                   {}},
        PricesCase{"ManualWithTwoTypedPrices",
                   [](CPriceAdjustDlg& d) { d.Manual()->click(); },
                   {{"G-VX220", "4000"}, {"G-CBL-KVM-3M", "12.34"}}},
        PricesCase{"BaseOtherThanList",
                   [](CPriceAdjustDlg& d) {
                       // Takes the last base price on offer, whatever its name. Adjust has raised
                       // the access level before, which brings prices other than the list price
                       // into the box.
                       d.BasePrice()->setCurrentIndex(d.BasePrice()->count() - 1);
                       Percentage(d, 0, "5", false);
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The printed quote and the workbook of a reopened solution carry the discount it was saved with.
TEST_F(QuotePricesTest, TheReopenedDiscountedQuotePrintsAndExportsItsDiscountedFigures) {
    ASSERT_TRUE(Start({}, {}, true));
    Open(Sample());
    Adjust([](CPriceAdjustDlg& dialog) { Percentage(dialog, 0, "10", false); });
    const std::string saved = Path("discounted.tp3");
    SaveAs(saved);
    Restart(saved);
    ASSERT_NE(Quote(), nullptr);
    // The totals on screen: the sample's list total, and that total less 10 %.
    std::string totals;
    for (const auto& row : Quote()->GetTable().rows)
        if (row.kind == TSLY::Presentation::Quote::QuoteRowKind::Totals)
            for (const std::string& cell : row.cells)
                totals += cell + "|";
    // 13905.25 less 10 % is 12514.725, shown rounded as 12514.73.
    ASSERT_NE(totals.find("13905.25"), std::string::npos) << totals;
    ASSERT_NE(totals.find("12514.73"), std::string::npos) << totals;
    Frame().showNormal();
    Frame().resize(1280, 800);
    QApplication::processEvents();
    // The picture is left in the binary directory; the test checks that it could be written, not
    // what it shows.
    EXPECT_TRUE(
        Frame().grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-quote-reopened-discount.png"));

    const std::string pdf = std::string(TESSALY_BINARY_DIR) + "/tessaly-printed-reopened-discount.pdf";
    // Removes the result of an earlier run, so that the file found after printing must come from
    // this one.
    std::filesystem::remove(pdf);
    chooser.paths = {pdf};
    script = [](QDialog& dialog) {
        auto* print = qobject_cast<TSLY::Presentation::Reports::CPrintReportDlg*>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        QComboBox* printers = print->PrinterBox();
        printers->setCurrentIndex(
            printers->findText(TSLY::Presentation::Reports::CPrintReportDlg::PDF_ENTRY));
        const auto quotes =
            print->TreeWidget()->findItems("Quote Report", Qt::MatchExactly | Qt::MatchRecursive);
        // Without the report entry the dialog is rejected, no PDF is written and the check for the
        // file fails.
        if (quotes.isEmpty())
            return int(QDialog::Rejected);
        print->Tick(quotes.front(), true);
        return int(QDialog::Accepted);
    };
    Frame().Action(ID_FILE_PRINT)->trigger();
    script = nullptr;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string printed = TSLY::Test::Reports::RunCommand("pdftotext -layout '" + pdf + "' -");
    // The figure counts with or without a thousands separator.
    EXPECT_TRUE(printed.find("12514.73") != std::string::npos ||
                printed.find("12,514.73") != std::string::npos)
        << printed;

    const std::string workbook = Path("quote.xlsx");
    chooser.paths = {workbook};
    chooser.filter = 4;
    ASSERT_TRUE(Run(ID_FILE_EXPORT));
    chooser.filter = 1;
    ASSERT_TRUE(std::filesystem::exists(workbook));
    std::string python;
    // Takes the first interpreter that can import openpyxl: "yes" is echoed just when the import
    // succeeds.
    for (const char* candidate : {"python3", "/usr/bin/python3"})
        if (python.empty() &&
            TSLY::Test::Reports::RunCommand(std::string(candidate) +
                                            " -c 'import openpyxl' 2>/dev/null && echo yes") == "yes\n")
            python = candidate;
    // The skip comes last on purpose of order: the screen and PDF checks have already run by then.
    if (python.empty())
        GTEST_SKIP() << "python3 cannot import openpyxl (scripts/install-deps.sh installs python3-openpyxl)";
    // The workbook's totals are formulas: the adjusted unit prices are what it holds (the server's
    // list price is 5290).
    const std::string cells =
        TSLY::Test::Reports::RunCommand(python + " " + std::string(TESSALY_SOURCE_DIR) +
                                        "/tests/exports/read_workbook.py '" + workbook + "'");
    // 5290 less 10 % is 4761. The tab before it ties the match to the start of a field, so 14761
    // would not pass.
    EXPECT_NE(cells.find("\t4761"), std::string::npos) << cells;
}

} // namespace
