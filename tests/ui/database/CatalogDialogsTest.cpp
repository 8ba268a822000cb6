// The Database Window, Find a Part and About on the program's own road over a copy of the
// bundled installation: the main frame's commands open them, the user's clicks and keys drive
// them, and what they stored or placed is read back from the catalogue and the document.
#include "ui/WholeText.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTXmlBase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CUnConfigured.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/CSearchProgress.h"
#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCatalogPanes.h"
#include "support/ScriptedFileChooser.h"
#include "views/CCatalogTreeModel.h"
#include "views/CMainTreeView.h"
#include "views/database/AboutWindowW.h"
#include "views/database/DatabaseWindowW.h"
#include "views/database/FindAPartW.h"
#include "views/database/PartSearchBox.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

using namespace TSLY::Presentation::Commands;
using namespace TSLY::Domain::Shopping;
using TSLY::Presentation::Views::NetDialogs::AboutWindowW;
using TSLY::Presentation::Views::NetDialogs::DatabaseWindowW;
using TSLY::Presentation::Views::NetDialogs::FindAPartW;
using TSLY::Presentation::Views::NetDialogs::PartSearchBox;
using TSLY::Services::Database::CDatabase;
using TSLY::Test::ExpectWhole;

// Tests call StartOnDemo first, put the user's actions into script and then execute the command
// that opens the dialog. The helpers below type into the dialogs and read back the catalogue, the
// document and the tree.
class CatalogDialogs : public TSLY::Test::ShellFixture {
protected:
    // Returns void because the ASSERT macros leave a function with a plain return. The settings
    // are handed to Start, so they are in place when the program loads.
    void StartOnDemo(const std::vector<Setting>& settings = {}) {
        ASSERT_TRUE(Start(settings, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        // The distributor price is the third visible type.
        auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
        // The order matters: the price columns are loaded for the access level just set, and the
        // commands are refreshed last so that they see both.
        security->SetAccessLevel(2);
        security->LoadPriceColumns();
        Frame().GetCommands().UpdateAll();
    }
    CBriselDoc& Doc() { return *link->GetDocument(); }

    // Clears the field first, because the dialogs keep their search text and new keys would be
    // added to it. Enter starts the search.
    static void Search(PartSearchBox& box, const QString& text) {
        box.SearchField()->clear();
        QTest::keyClicks(box.SearchField(), text);
        QTest::keyClick(box.SearchField(), Qt::Key_Return);
    }
    // Finds a column by its header text, so the tests do not depend on the column order. An
    // unknown header records a failure and gives 0, which lets the caller go on with a valid
    // index.
    static int ColumnOf(QTableView& grid, const QString& header) {
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.model()->headerData(c, Qt::Horizontal).toString() == header)
                return c;
        ADD_FAILURE() << header.toStdString();
        return 0;
    }
    // Types into the cell as a user does: the editor opens on the first key, Enter closes it.
    static void Type(QTableView& grid, int row, int column, const QString& text) {
        const QModelIndex index = grid.model()->index(row, column);
        grid.setFocus();
        grid.setCurrentIndex(index);
        grid.edit(index);
        // The view gives the open editor through indexWidget. Null means that the cell did not go
        // into editing, and the test stops here before it would type into nothing.
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(index));
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the first key replace it; otherwise 12.5 would be added to
        // the price already there.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's delegate may queue the commit that Enter causes, so pending events run here and the
        // model has the new value before the caller reads it.
        QApplication::processEvents();
    }
    // The distributor price the catalogue holds for the part, custom prices laid over it.
    static std::string StoredPrice(const std::string& gid, const std::string& partNumber) {
        // An unknown part gives no row and so an empty string, which fails a comparison with a
        // price instead of crashing.
        const auto row = CDatabase::GetInstance()->GetPrices(gid, partNumber, 1, true);
        return row ? row->GetValue("pc") : std::string();
    }
    // Formats through the catalogue itself, so expected texts follow the same rules as the shown
    // ones.
    static std::string Formatted(int type, double value) {
        std::string text;
        CDatabase::GetInstance()->FormatPrice(type, value, text);
        return text;
    }
    // Saves a picture of the dialog in the build directory. The events are processed between
    // showing and grabbing, so the layout is settled. The dialog is hidden at the end, and a
    // caller that wants to measure it has to show it again.
    static void Grab(QDialog& dialog, const char* name) {
        dialog.show();
        QApplication::processEvents();
        const QPixmap picture = dialog.grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QStringLiteral(TESSALY_BINARY_DIR) + "/" + name));
        dialog.hide();
    }
    // Walks the catalogue tree with a stack instead of recursion and gives the label of the first
    // node whose row has the global id, or an empty string when none has it.
    QString CatalogueLabel(const std::string& gid) {
        auto panes = TSLY::Presentation::Shell::FindCatalogPanes(Frame());
        auto& model = *panes.tree->GetModel();
        std::vector<QModelIndex> open{model.RootIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            // Children are loaded on demand. Without this fetch a branch that nobody has opened
            // would report no rows, and the part below it would not be found.
            if (model.canFetchMore(parent))
                model.fetchMore(parent);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                const auto* node = model.NodeOf(index);
                // Nodes without a row of their own cannot match, but they still go on the stack,
                // so that the parts below them are reached.
                if (node && node->row && node->row->GetGlobalId() == gid)
                    return model.data(index).toString();
                open.push_back(index);
            }
        }
        return {};
    }
    std::size_t Unconfigured() { return Doc().GetUnConfigured()->GetChildList().size(); }
    // Adds up the components of each group, so the count does not depend on the group an ordered
    // part lands in.
    std::size_t InCart() {
        std::size_t count = 0;
        for (const auto& group : Doc().GetShoppingArea()->GetGroupList())
            count += group->GetComponentList().size();
        return count;
    }

    // Null until StartOnDemo has run. Doc(), and with it Unconfigured and InCart, dereferences it
    // without a check.
    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
};

TEST_F(CatalogDialogs, ThePriceTypedIntoTheGridIsStoredAndOkRelabelsTheCatalogue) {
    StartOnDemo();
    ASSERT_TRUE(Frame().Action(ID_VIEW_DATABASEWINDOW)->isEnabled());
    std::vector<long> hints;
    // Collects the hints sent while the window is open, so that the test can look for the
    // catalogue's after OK.
    link->SetViewListener([&hints](long hint) { hints.push_back(hint); });
    int descriptionWidth = 0;
    std::string shownPrice;
    script = [&](QDialog& dialog) {
        // The cast is unchecked and relies on this command opening the Database Window. The list
        // of dialog names compared after the run confirms it.
        auto& window = static_cast<DatabaseWindowW&>(dialog);
        window.show(); // the window loads as it is first shown
        QTableView& grid = *window.Grid();
        // Checks the model's consistency through all the searches and edits that follow, and
        // aborts at the first broken rule.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The width is taken before any search or edit, so 240 is the column's initial width and
        // not a later adjustment.
        descriptionWidth = grid.columnWidth(ColumnOf(grid, "Description"));
        EXPECT_FALSE(window.SearchBox()->SearchButton()->isEnabled());
        Search(*window.SearchBox(), "VX110-A1");
        EXPECT_EQ(grid.model()->rowCount(), 1);
        Type(grid, 0, ColumnOf(grid, "Distributor price ."), "12.5");
        // Read from the grid directly after the edit. It has to be the formatted price, not the
        // typed text 12.5.
        shownPrice =
            grid.model()->index(0, ColumnOf(grid, "Distributor price .")).data().toString().toStdString();
        Type(grid, 0, ColumnOf(grid, "Description"), "My own VX110 server");
        // A wider search than the one part, so the picture and the whole-text check have more than
        // a single row to work on.
        Search(*window.SearchBox(), "VX");
        Grab(window, "tessaly-database-window.png");
        window.show();
        // Gathers the columns whose texts must fit. Description is left out, and its width is
        // checked as a number instead.
        std::vector<int> whole;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (c != ColumnOf(grid, "Description"))
                whole.push_back(c);
        ExpectWhole(grid, *grid.horizontalHeader(), whole, "Database Window");
        window.hide();
        window.OkButton()->click();
        return window.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_DATABASEWINDOW));
    EXPECT_EQ(dialogs, std::vector<std::string>{"DatabaseWindow"});
    EXPECT_EQ(descriptionWidth, 240);
    EXPECT_EQ(shownPrice, Formatted(PC, 12.5));
    // The price typed as 12.5 comes back with six decimals, so the comparison is with that exact
    // text.
    EXPECT_EQ(StoredPrice("G-VX110", "VX110-A1"), "12.500000");
    // The description is looked for in the file on disk, which proves that OK saved it and did not
    // just change the catalogue in memory.
    const std::string file =
        TSLY::Test::ReadFile(copy.path() + "Solutions/GeneralPurpose/Database/US/CustomPrices.xml");
    EXPECT_NE(file.find("My own VX110 server"), std::string::npos);
    EXPECT_NE(std::find(hints.begin(), hints.end(), 0x80), hints.end());
    QApplication::processEvents(); // the views hear of hints queued
    // The label is built from the part number in brackets and the description, so the tree must
    // have taken up the text typed in the grid.
    EXPECT_EQ(CatalogueLabel("G-VX110"), "[VX110-A1] My own VX110 server");
}

TEST_F(CatalogDialogs, CancelAndTheWindowsOwnCloseAskBeforeDroppingEdits) {
    StartOnDemo();
    std::vector<long> hints;
    link->SetViewListener([&hints](long hint) { hints.push_back(hint); });
    // The first pass presses Cancel, the second closes the window itself. Both have to ask the
    // same question and undo the same edits.
    for (const bool viaFrame : {false, true}) {
        // Emptied for each pass, so the count of one below belongs to this way of closing alone.
        user.shown.clear();
        script = [&](QDialog& dialog) {
            auto& window = static_cast<DatabaseWindowW&>(dialog);
            window.show();
            Search(*window.SearchBox(), "VX110-A1");
            Type(*window.Grid(), 0, ColumnOf(*window.Grid(), "Distributor price ."), "12.5");
            Type(*window.Grid(), 0, ColumnOf(*window.Grid(), "Description"), "Changed");
            if (viaFrame)
                window.close();
            else
                window.CancelButton()->click();
            return window.result();
        };
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_DATABASEWINDOW));
        // A price and a description were changed, yet the question comes once for the window and
        // not once per edit.
        ASSERT_EQ(user.shown.size(), 1u) << viaFrame;
        EXPECT_EQ(user.shown[0].text, "Some records were modified Do you want to save them ?");
        EXPECT_EQ(user.shown[0].caption, "Database Window");
        // 3112.00 is the bundled price. Had the first pass kept its 12.5, the check would fail
        // there already.
        EXPECT_EQ(StoredPrice("G-VX110", "VX110-A1"), "3112.00") << viaFrame; // No: rolled back
    }
    // A later commit has nothing of those edits to write.
    script = [&](QDialog& dialog) {
        auto& window = static_cast<DatabaseWindowW&>(dialog);
        window.show();
        window.OkButton()->click();
        return window.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_DATABASEWINDOW));
    EXPECT_EQ(TSLY::Test::ReadFile(copy.path() + "Solutions/GeneralPurpose/Database/US/CustomPrices.xml")
                  .find("VX110-A1"),
              std::string::npos);
}

TEST_F(CatalogDialogs, TheFileMenuExportsAndImportsPricingFiles) {
    StartOnDemo();
    TSLY::Test::ScriptedFileChooser files;
    // A folder of its own keeps the exported files out of the installation copy.
    TSLY::Test::TempDir outside;
    const std::string empty = (outside / "empty.tpri").string();
    const std::string two = (outside / "two.tpri").string();
    // One path for each file dialog, in the order of the menu calls below: export and import of
    // the empty file, then export and import of the one with a record.
    files.paths = {empty, empty, two, two};
    script = [&](QDialog& dialog) {
        auto& window = static_cast<DatabaseWindowW&>(dialog);
        window.show();
        // Nothing has been edited yet, so this export has no records, and the import that reads
        // the same file finds none either.
        window.ExportAction()->trigger();
        window.ImportAction()->trigger();
        Search(*window.SearchBox(), "VX110-A1");
        Type(*window.Grid(), 0, ColumnOf(*window.Grid(), "Distributor price ."), "12.5");
        // Both edits are in the same row, which is why the messages speak of one record and not of
        // two.
        Type(*window.Grid(), 0, ColumnOf(*window.Grid(), "Description"), "Mine");
        window.ExportAction()->trigger();
        window.ImportAction()->trigger();
        // The progress bar has to be back at 0 once the imports and exports are done.
        EXPECT_EQ(window.SearchBox()->ProgressBar()->value(), 0);
        window.OkButton()->click();
        return window.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_DATABASEWINDOW));
    // Four requests show that the file was asked for each time, even for the export that had
    // nothing to write.
    ASSERT_EQ(files.requests.size(), 4u);
    EXPECT_EQ(files.requests[0].filter, "Pricing files (*.tpri)|*.tpri");
    std::vector<std::string> texts;
    for (const auto& box : user.shown)
        texts.push_back(box.text);
    // The whole list is compared, so the order of the messages counts and an extra box would fail
    // the test too.
    EXPECT_EQ(texts, (std::vector<std::string>{"There are not modified records to export.",
                                               "The file does not have records to import.",
                                               "One record was successfully exported.",
                                               "One record was successfully imported."}));
    EXPECT_EQ(StoredPrice("G-VX110", "VX110-A1"), "12.500000");
}

TEST_F(CatalogDialogs, FindAPartOrdersTwiceIntoTheUnconfiguredAreaAndCancelTakesThemBack) {
    StartOnDemo();
    ASSERT_TRUE(Frame().Action(ID_VIEW_FINDAPART)->isEnabled());
    // Counts taken before the dialog opens. The checks below look at the difference, so the demo
    // document may already hold components.
    const std::size_t area = Unconfigured();
    const std::size_t cart = InCart();
    std::string totalAfterChange, expectedTotal;
    script = [&](QDialog& dialog) {
        auto& find = static_cast<FindAPartW&>(dialog);
        // Both testers live as long as the script, so they watch the item list and the order list
        // through each search, pick and price change.
        QAbstractItemModelTester items(find.ItemsView()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester order(find.OrderView()->model(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(find.TotalLabel()->text(), "$0.00");
        Search(*find.SearchBox(), "VX100-A1"); // hidden: never listed
        EXPECT_EQ(find.ItemsView()->model()->index(0, 0).data().toString(), "Not Found");
        Search(*find.SearchBox(), "VX110-A1");
        EXPECT_EQ(find.ItemsView()->model()->index(0, 0).data().toString(), "VX110-A1");
        find.ItemsView()->setCurrentIndex(find.ItemsView()->model()->index(0, 0));
        // The same part is added twice and has to give two order rows, not one row with a raised
        // quantity.
        find.AddButton()->click();
        find.AddButton()->click();
        EXPECT_EQ(find.OrderView()->model()->rowCount(), 2);
        // Changes the price type after the picks, so the total has to be worked out again for
        // parts already in the list.
        find.Prices()->setCurrentIndex(find.Prices()->findData(PC));
        totalAfterChange = find.TotalLabel()->text().toStdString();
        double total = 0;
        // The expected total is summed from the ordered components themselves and formatted like
        // the label, so no price is fixed in the test.
        for (const auto* component : find.Model().OrderedComponents())
            total += component->GetPrice(PC);
        expectedTotal = Formatted(PC, total);
        Grab(find, "tessaly-find-a-part.png");
        find.show();
        ExpectWhole(*find.ItemsView(), *find.ItemsView()->header(), {0, 2}, "Available Options");
        ExpectWhole(*find.OrderView(), *find.OrderView()->header(), {0, 2}, "Ordered Items");
        find.hide();
        find.OkButton()->click();
        return find.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_FINDAPART));
    EXPECT_EQ(totalAfterChange, expectedTotal);
    // Each pick counts in two places, the unconfigured area and the shopping groups, so both grow
    // by two.
    EXPECT_EQ(Unconfigured(), area + 2);
    EXPECT_EQ(InCart(), cart + 2);

    // Reopened: empty lists, the search text kept; Cancel takes this opening's picks back.
    script = [&](QDialog& dialog) {
        auto& find = static_cast<FindAPartW&>(dialog);
        EXPECT_EQ(find.OrderView()->model()->rowCount(), 0);
        EXPECT_EQ(find.TotalLabel()->text(), "$0.00");
        EXPECT_EQ(find.SearchBox()->SearchField()->text(), "VX110-A1");
        // Enter searches for the kept text without typing it again.
        QTest::keyClick(find.SearchBox()->SearchField(), Qt::Key_Return);
        find.ItemsView()->setCurrentIndex(find.ItemsView()->model()->index(0, 0));
        find.AddButton()->click();
        // The part is in the document as soon as it is added, before any OK: the two from the
        // first opening and this one make three.
        EXPECT_EQ(Unconfigured(), area + 3);
        find.CancelButton()->click();
        return find.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_VIEW_FINDAPART));
    // Cancel takes back this opening's pick and leaves the two that the earlier OK confirmed.
    EXPECT_EQ(Unconfigured(), area + 2);
    EXPECT_EQ(InCart(), cart + 2);
}

TEST_F(CatalogDialogs, ProgressWithoutAnOwnerShowsInFindAPart) {
    StartOnDemo();
    // Drops any existing window first, so the progress report below has to bring up a new one.
    FindAPartW::Destroy();
    TSLY::Presentation::Views::NetDialogs::CSearchProgress progress;
    progress.Progress(40);
    FindAPartW* find = FindAPartW::GetInstance();
    // The window created on the way belongs to the main frame, although no command opened it.
    EXPECT_EQ(find->parent(), &Frame());
    EXPECT_EQ(find->SearchBox()->ProgressBar()->value(), 40);
}

TEST_F(CatalogDialogs, AboutShowsTheSettingsTexts) {
    StartOnDemo();
    ASSERT_TRUE(Frame().Action(ID_APP_ABOUT)->isEnabled());
    script = [&](QDialog& dialog) {
        auto& about = static_cast<AboutWindowW&>(dialog);
        EXPECT_EQ(about.windowTitle(), "About Tessaly");
        EXPECT_EQ(about.AppName()->text(), "Vornel Tessaly");
        EXPECT_EQ(about.Version()->text(), "version 3.0.0");
        EXPECT_EQ(about.Email()->text(), "Support: support@vornel.example.com");
        EXPECT_FALSE(about.AboutText()->toPlainText().isEmpty());
        EXPECT_FALSE(about.Picture()->pixmap().isNull());
        // The controls joined the window in the order version, support, name, advice, OK, picture.
        std::vector<QObject*> controls;
        // children() gives the objects in the order they joined the window. Those that are not
        // widgets, such as a layout, are skipped before comparing.
        for (QObject* child : about.children())
            if (child->isWidgetType())
                controls.push_back(child);
        EXPECT_EQ(controls, (std::vector<QObject*>{about.Version(), about.Email(), about.AppName(),
                                                   about.AboutText(), about.OkButton(), about.Picture()}));
        Grab(about, "tessaly-about.png");
        about.OkButton()->click();
        return about.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_APP_ABOUT));
    EXPECT_EQ(dialogs, std::vector<std::string>{"AboutWindow"});
}

TEST_F(CatalogDialogs, AboutWithEmptySettingsShowsOnlyTheLeadingWords) {
    // Removed before the program starts, so the window is built without its picture.
    std::filesystem::remove(copy.path() + "Bitmaps/QomdalSplash.bmp");
    // Each entry names the settings file, the key and its new value. With empty values the fixed
    // words "version " and "Support: " remain, each with its trailing blank.
    StartOnDemo({{"TSLY_ini", "BRISEL_VERSION", ""},
                 {"TSLY_ini", "TRELMORA_EMAIL", ""},
                 {"TSLY_ini", "APPLICATION_NAME", ""},
                 {"TSLY_ini", "ADVISOR", ""}});
    script = [&](QDialog& dialog) {
        auto& about = static_cast<AboutWindowW&>(dialog);
        EXPECT_EQ(about.Version()->text(), "version ");
        EXPECT_EQ(about.Email()->text(), "Support: ");
        EXPECT_EQ(about.AppName()->text(), "");
        EXPECT_EQ(about.AboutText()->toPlainText(), "");
        // Without its picture the window keeps the picture's room.
        EXPECT_EQ(about.Picture()->size(), QSize(405, 280));
        // The script gives the result itself and presses no button, since this test is about the
        // shown texts and not about closing.
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_APP_ABOUT));
}

} // namespace
