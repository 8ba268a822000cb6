// The Database Window as data on the demo installation: its columns, searches, cell edits stored
// as custom prices, OK, Cancel, export, import and restore.
#include "presentation/DatabaseWindow.h"
#include "database/CDatabase.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "platform/RegionalSettings.h"
#include "presentation/CSearchProgress.h"
#include "presentation/PresentationTestEnv.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/ScriptedFileChooser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace TSLY::Domain::Shopping;
using TSLY::Presentation::CatalogDialogs::DatabaseWindow;
using TSLY::Presentation::CatalogDialogs::PartSearchForm;
using TSLY::Services::Database::CDatabase;

// Keeps each percentage in the order it was reported, so a test can look at both the highest value
// and the last one.
struct RecordedBar : TSLY::Presentation::Views::NetDialogs::ISearchProgress {
    void SetProgress(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

// Each test starts with a loaded window at access level 2 and a part number search still to be
// made. Edits go through EditCell, which returns the text the cell shows afterwards. Custom tells
// what the table in memory holds, and CustomPricesFile what has reached the disk.
class DatabaseWindowTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // The level comes before the window is made, because the window's price columns follow the
        // level in force at that moment.
        SetAccessLevel(2); // list, reseller and distributor prices
        window = std::make_unique<DatabaseWindow>(&bar);
        window->Load();
    }
    void TearDown() override {
        // The window works on the database of the environment, so it goes before the base class
        // takes that down. Resetting an already empty pointer does no harm, which the export test
        // relies on.
        window.reset();
        PresentationTest::TearDown();
    }

    // With all set the number must be equal, without it the text may stand anywhere in the number.
    // Both leave case aside.
    void SearchPartNumber(const std::string& text, bool all) {
        PartSearchForm& form = window->Form();
        form.TextChanged(text);
        form.matchAll = all;
        window->Search();
    }
    // A search without a hit still has one row, so the result is then a single "Not Found" and not
    // an empty list.
    std::vector<std::string> PartNumbers() const {
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < window->RowCount(); ++i)
            numbers.push_back(window->Cell(i, 0));
        return numbers;
    }
    std::size_t Column(const std::string& name) const {
        const auto& columns = window->Columns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return i;
        // The failure is recorded but does not stop the test, so a usable index is returned to let
        // it run on.
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    // The custom row of the part number, as stored (null: none).
    static const TSLY::Services::Database::CTXmlBase* Custom(const std::string& partNumber) {
        // The table is looked up on each call, so a reload or rollback between two checks leaves
        // no old pointer in use. The returned row belongs to the table and should not be kept
        // across such a step.
        auto* table = CDatabase::GetInstance()->FindXmlTable("CustomPrices");
        return table && table->GetPrimaryKey() ? table->GetPrimaryKey()->FindFirst(partNumber) : nullptr;
    }
    // Expected prices go through the database's own formatting, so the tests hold no currency sign
    // or separator of their own.
    static std::string Formatted(int type, double value) {
        std::string text;
        CDatabase::GetInstance()->FormatPrice(type, value, text);
        return text;
    }
    std::string CustomPricesFile() const { return env->Demo() + "Database/US/CustomPrices.xml"; }

    // Members are destroyed in reverse order, so the bar outlives the window that was given its
    // address.
    RecordedBar bar;
    std::unique_ptr<DatabaseWindow> window;
    TSLY::Test::ScriptedFileChooser files;
};

TEST_F(DatabaseWindowTest, ColumnsFollowTheVisiblePriceTypes) {
    struct Case {
        int level;
        std::vector<std::string> names;
        int descriptionWidth;
    };
    // One price column leaves 440 for the description and three leave 240: each further price
    // column takes its own width of 100 from it.
    for (const Case& c :
         {Case{0, {"pn", "desc", "pa"}, 440}, Case{2, {"pn", "desc", "pa", "pb", "pc"}, 240}}) {
        SetAccessLevel(c.level);
        // This window is never loaded, so the columns must be complete after construction alone.
        DatabaseWindow fresh;
        std::vector<std::string> names;
        for (const auto& column : fresh.Columns())
            names.push_back(column.name);
        EXPECT_EQ(names, c.names) << c.level;
        EXPECT_EQ(fresh.Columns()[1].width, c.descriptionWidth) << c.level;
        EXPECT_EQ(fresh.Columns()[0].header, "Part number");
        EXPECT_FALSE(fresh.Columns()[0].editable);
        EXPECT_EQ(fresh.Columns()[2].header, "List price .");
        EXPECT_EQ(fresh.Columns()[2].width, 100);
        EXPECT_TRUE(fresh.Columns()[2].rightAligned);
    }
    // Equal results for 5 and 6 show that the width stops shrinking at 80.
    EXPECT_EQ(DatabaseWindow::DescriptionWidth(5), 80);
    EXPECT_EQ(DatabaseWindow::DescriptionWidth(6), 80);
}

TEST_F(DatabaseWindowTest, SearchOptionsSelectTheSearchAndItsButtons) {
    PartSearchForm form;
    EXPECT_FALSE(form.searchEnabled);
    form.TextChanged("vx");
    EXPECT_TRUE(form.searchEnabled);
    // A new form searches part numbers for equality, so typing a text is enough to get this
    // search.
    EXPECT_EQ(form.SearchType(), PartSearchForm::PART_NUMBER_EQUALS);
    form.matchAll = false;
    EXPECT_EQ(form.SearchType(), PartSearchForm::PART_NUMBER_CONTAINS);
    form.DescriptionClicked(true);
    // An exact match is offered for part numbers alone. Once the description is searched too, that
    // choice is disabled and the text may stand anywhere in either field.
    EXPECT_FALSE(form.allEnabled);
    EXPECT_FALSE(form.matchAll);
    EXPECT_EQ(form.SearchType(), PartSearchForm::ANY_CONTAINS);
    form.PartNumberClicked(false);
    EXPECT_EQ(form.SearchType(), PartSearchForm::DESCRIPTION_CONTAINS);
    form.DescriptionClicked(false);
    EXPECT_TRUE(form.allEnabled);
    EXPECT_FALSE(form.matchAll); // "Partial" stays chosen
    // The text is still "vx" here, but with neither field chosen there is nothing to search.
    EXPECT_FALSE(form.searchEnabled);
    EXPECT_EQ(form.SearchType(), PartSearchForm::NO_SEARCH);
    form.PartNumberClicked(true);
    form.TextChanged("");
    // The reverse case: a field is chosen but the text is empty, so Enter must not start a search.
    EXPECT_FALSE(form.RunsOnEnter());
}

TEST_F(DatabaseWindowTest, PartNumberSearchesListEqualOrContainingNumbers) {
    // The text is typed in lower case and still equals "VX110-A1".
    SearchPartNumber("vx110-a1", true);
    EXPECT_EQ(PartNumbers(), std::vector<std::string>{"VX110-A1"});
    EXPECT_EQ(window->Cell(0, 1), "VX110 1U rack server, 2 sockets, 8 DIMM slots, 4 drive bays");
    EXPECT_NE(window->Cell(0, Column("pa")), "");
    SearchPartNumber("VX1", false);
    const auto numbers = PartNumbers();
    // The two parts are looked for one by one, because other numbers containing "VX1" may be
    // listed as well.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "VX110-A1"), numbers.end());
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "VX100-A1"), numbers.end());
    EXPECT_EQ(bar.values.back(), 0); // the bar starts over after each search
    EXPECT_GT(*std::max_element(bar.values.begin(), bar.values.end()), 0);

    SearchPartNumber("NO-SUCH-PART", true);
    // An empty result is shown as one row with "Not Found" in each column. No column can be edited
    // then, and EditCell hands the same text back without storing anything.
    ASSERT_EQ(window->RowCount(), 1u);
    for (std::size_t c = 0; c < window->Columns().size(); ++c) {
        EXPECT_EQ(window->Cell(0, c), "Not Found");
        EXPECT_FALSE(window->IsEditable(c));
    }
    EXPECT_EQ(window->EditCell(0, 1, "typed"), "Not Found");
    EXPECT_FALSE(window->IsChanged());
}

TEST_F(DatabaseWindowTest, APriceIsStoredWithAPointAndShownFormatted) {
    SearchPartNumber("VX110-A1", true);
    const std::size_t pc = Column("pc");
    const std::string before = window->Cell(0, pc);
    // Entering the text already shown is no change, so leaving a cell as it was creates no custom
    // price.
    EXPECT_EQ(window->EditCell(0, pc, before), before);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_EQ(window->EditCell(0, pc, "twelve"), before);
    // -4 is refused although -1, -2 and -3 are taken as marks.
    EXPECT_EQ(window->EditCell(0, pc, "-4"), before);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_EQ(Custom("VX110-A1"), nullptr);

    EXPECT_EQ(window->EditCell(0, pc, "12.5"), Formatted(PC, 12.5));
    EXPECT_EQ(window->Cell(0, pc), Formatted(PC, 12.5));
    ASSERT_NE(Custom("VX110-A1"), nullptr);
    // The stored form has six decimals and a point, whatever the cell shows.
    EXPECT_EQ(Custom("VX110-A1")->GetValue("pc"), "12.500000");
    EXPECT_TRUE(window->IsChanged());
    // A price edit leaves this flag alone; editing a description sets it.
    EXPECT_FALSE(window->GetUpdateDesc());
    // The enciphered list price reads back as stored.
    window->EditCell(0, Column("pa"), "99");
    std::string partNumber = "VX110-A1";
    EXPECT_EQ(CDatabase::GetInstance()->GetPrice("G-VX110", partNumber, PA, 1, true), 99);
    EXPECT_NE(Custom("VX110-A1")->GetValue("pa"), "99.000000");
}

TEST_F(DatabaseWindowTest, UnderADecimalCommaThePriceIsStillStoredWithAPoint) {
    // The C library's numbers and the user's regional settings both use the comma.
    TSLY::Test::DecimalCommaLocale comma;
    // A machine without such a locale cannot run this test, so it is skipped there and does not
    // fail.
    SKIP_WITHOUT_DECIMAL_COMMA(comma);
    TSLY::Platform::SetNumberSettings(TSLY::Platform::NumberSettingsOfLocale(comma.Name()));
    // A failed ASSERT returns from the test early. The destructor puts the number settings back on
    // that way out too, so later tests do not run with the comma.
    struct Restore {
        ~Restore() { TSLY::Platform::SetNumberSettings(std::nullopt); }
    } restore;
    SearchPartNumber("VX110-A1", true);
    const std::size_t pc = Column("pc");
    EXPECT_EQ(window->EditCell(0, pc, "12,5"), Formatted(PC, 12.5));
    EXPECT_NE(Formatted(PC, 12.5).find("12,50"), std::string::npos);
    ASSERT_NE(Custom("VX110-A1"), nullptr);
    EXPECT_EQ(Custom("VX110-A1")->GetValue("pc"), "12.500000");
    ASSERT_TRUE(window->Ok());
    // The file is checked as well as the table, since writing it is a second place where the
    // locale could bring in a comma.
    const std::string file = TSLY::Test::ReadFile(CustomPricesFile());
    EXPECT_NE(file.find("12.500000"), std::string::npos);
    EXPECT_EQ(file.find("12,500000"), std::string::npos);
}

TEST_F(DatabaseWindowTest, AnEditThatCannotBeStoredShowsTheOldTextAndSaysSo) {
    SearchPartNumber("VX110-A1", true);
    const std::string description = window->Cell(0, 1);
    const std::string price = window->Cell(0, Column("pc"));
    // A custom prices table that cannot take descriptions nor distributor prices.
    std::string file = TSLY::Test::ReadFile(CustomPricesFile());
    // Cuts the whole FIELD element of each column out of the file. The search runs back from the
    // shortName attribute to "<FIELD" and forward to "/>", whose two characters the + 2 takes
    // along.
    for (const char* field : {"desc", "pc"}) {
        const auto at = file.find("shortName=\"" + std::string(field) + "\"");
        ASSERT_NE(at, std::string::npos);
        const auto begin = file.rfind("<FIELD", at);
        file.erase(begin, file.find("/>", at) + 2 - begin);
    }
    TSLY::Test::WriteFile(CustomPricesFile(), file);
    // The search above ran with the full table. The reload makes the table in memory lose the two
    // fields while the grid keeps its row.
    ASSERT_TRUE(CDatabase::GetInstance()->ReloadPrices(true));

    EXPECT_EQ(window->EditCell(0, 1, "My server"), description);
    EXPECT_EQ(window->EditCell(0, Column("pc"), "12.5"), price);
    EXPECT_EQ(window->Cell(0, 1), description);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_FALSE(window->GetUpdateDesc());
    // One box for each refused edit, the description first and the price second.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Database Window");
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(boxes.shown[0].text.find("VX110-A1"), std::string::npos);
}

// A typed price that is no amount from 0 to the largest price (nor a mark) is refused, and the
// user is told which part kept its price and what may be typed.
TEST_F(DatabaseWindowTest, OnlyPricesAndTheCataloguesMarksAreTaken) {
    SearchPartNumber("VX110-A1", true);
    const std::size_t pc = Column("pc");
    const std::string before = window->Cell(0, pc);
    // -1.5, -2.5 and -3.5 would become the marks -1, -2 and -3 if the fraction were dropped. 308
    // nines still fit in a double while 309 overflow it, so both the range check and the overflow
    // are covered. 1000000000 lies just above the largest price, 999999999.99.
    const std::string refusedTexts[] = {"-1.5",
                                        "-0.5",
                                        "-2.5",
                                        "-3.5",
                                        "-0.001",
                                        "nan",
                                        "NaN",
                                        "inf",
                                        std::string(308, '9'),
                                        std::string(309, '9'),
                                        "1000000000"};
    for (const std::string& refused : refusedTexts) {
        boxes.shown.clear();
        EXPECT_EQ(window->EditCell(0, pc, refused), before) << refused;
        EXPECT_EQ(Custom("VX110-A1"), nullptr) << refused;
        ASSERT_EQ(boxes.shown.size(), 1u) << refused;
        EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
        EXPECT_EQ(boxes.shown[0].caption, "Database Window");
        // The message quotes no more than the start of a long entry, so at most 24 characters of
        // it are compared.
        EXPECT_EQ(boxes.shown[0].text.rfind(
                      "The price of the part VX110-A1 was not changed: [" + refused.substr(0, 24), 0),
                  0u)
            << boxes.shown[0].text;
        // Just the first four characters of the formatted limit are compared, not the whole
        // amount.
        EXPECT_NE(boxes.shown[0].text.find("from 0 to " + Formatted(PC, 999999999.99).substr(0, 4)),
                  std::string::npos)
            << boxes.shown[0].text;
    }
    EXPECT_FALSE(window->IsChanged());
    boxes.shown.clear();
    EXPECT_EQ(window->EditCell(0, pc, "999999999.99"), Formatted(PC, 999999999.99));
    EXPECT_TRUE(boxes.shown.empty());
    const struct {
        const char* typed;
        // A mark is stored as its negative number and shown as a word. GetPrice returns the number
        // itself, so code that adds up prices has to tell marks from amounts.
        const char* shown;
    } marks[] = {{"-1", "???"}, {"-2", "WDFM"}, {"-3", "standard"}};
    for (const auto& mark : marks) {
        EXPECT_EQ(window->EditCell(0, pc, mark.typed), mark.shown);
        std::string partNumber = "VX110-A1";
        EXPECT_EQ(CDatabase::GetInstance()->GetPrice("G-VX110", partNumber, PC, 1, true),
                  std::stod(mark.typed));
    }
    // Zero is the lower limit and an ordinary price, so it is formatted and not shown as a mark.
    EXPECT_EQ(window->EditCell(0, pc, "0"), Formatted(PC, 0));
}

// Any description is taken where it is typed (the custom prices file carries it as XML can), and
// OK writes it with the session's other changes.
TEST_F(DatabaseWindowTest, AnyDescriptionIsTakenAndOkWritesItWithThePrices) {
    SearchPartNumber("VX110-A1", true);
    window->EditCell(0, Column("pc"), "12.5");
    // A control character, a vertical tab, U+FFFF and a UTF-8 sequence cut after its first byte:
    // XML 1.0 cannot hold these as they are. The literal is split after \x0B because b, e and d
    // are hexadecimal digits and would be read as part of the escape.
    for (const std::string& typed : {std::string("My\x01server"),
                                     std::string("Tab\x0B"
                                                 "bed"),
                                     std::string("End \xEF\xBF\xBF"), std::string("Cut \xC3")}) {
        EXPECT_EQ(window->EditCell(0, 1, typed), typed);
        EXPECT_EQ(window->Cell(0, 1), typed);
    }
    EXPECT_TRUE(window->GetUpdateDesc());
    const std::string accepted = "\xC3\x9Cn\xC3\xAF"
                                 "code\ttab \xF0\x9F\x96\xA5 server";
    // This edit replaces the odd texts above, so it is the description that OK writes.
    EXPECT_EQ(window->EditCell(0, 1, accepted), accepted);
    ASSERT_TRUE(window->Ok());
    EXPECT_TRUE(boxes.shown.empty());
    const std::string file = TSLY::Test::ReadFile(CustomPricesFile());
    EXPECT_NE(file.find("12.500000"), std::string::npos);
    // The comparison ends before the tab, so it does not depend on how the file writes that
    // character.
    EXPECT_NE(file.find("\xC3\x9Cn\xC3\xAF"
                        "code"),
              std::string::npos);
}

TEST_F(DatabaseWindowTest, CancelAsksAndNoRollsBothTablesBack) {
    EXPECT_TRUE(window->Cancel());
    EXPECT_TRUE(boxes.shown.empty()); // nothing changed: no question

    SearchPartNumber("VX110-A1", true);
    window->EditCell(0, 1, "My own server");
    window->EditCell(0, Column("pc"), "12.5");
    EXPECT_TRUE(window->GetUpdateDesc());
    // An uncommitted change of the list prices, as a price read may leave one.
    auto* prices = CDatabase::GetInstance()->FindXmlTable("PCtry");
    // Zero means the value was set. It touches the list price table, which the window does not
    // edit itself, so the rollback has to cover more than the custom prices.
    ASSERT_EQ(prices->SetValue("VX110-A1", {{"pc", "1.00"}}, false), 0);

    boxes.answers = {false};
    // Cancel returns whether the window may close. Answering no gives up the changes and still
    // lets it close.
    EXPECT_TRUE(window->Cancel());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Question);
    EXPECT_EQ(boxes.shown[0].caption, "Database Window");
    EXPECT_EQ(boxes.shown[0].text, "Some records were modified Do you want to save them ?");
    EXPECT_FALSE(window->IsChanged());
    EXPECT_EQ(Custom("VX110-A1"), nullptr);
    // The table is fetched again after the rollback instead of trusting the pointer from before
    // it.
    prices = CDatabase::GetInstance()->FindXmlTable("PCtry");
    // 3112.00 is the list price from before the change to 1.00.
    EXPECT_EQ(prices->GetPrimaryKey()->FindFirst("VX110-A1")->GetValue("pc"), "3112.00");
    EXPECT_EQ(TSLY::Test::ReadFile(CustomPricesFile()).find("VX110-A1"), std::string::npos);

    // The window goes on working after a rollback. This time the answer is yes, so Cancel writes
    // the file as OK would.
    window->EditCell(0, Column("pc"), "13");
    boxes.answers = {true};
    EXPECT_TRUE(window->Cancel());
    EXPECT_NE(TSLY::Test::ReadFile(CustomPricesFile()).find("13.000000"), std::string::npos);
}

TEST_F(DatabaseWindowTest, OkWritesTheCustomPricesOnlyWhenChanged) {
    // An unchanged write time shows that the file was not even rewritten with the same content.
    const auto written = std::filesystem::last_write_time(CustomPricesFile());
    EXPECT_TRUE(window->Ok());
    EXPECT_EQ(std::filesystem::last_write_time(CustomPricesFile()), written);
    SearchPartNumber("VX110-A1", true);
    window->EditCell(0, 1, "My own server");
    EXPECT_TRUE(window->Ok());
    EXPECT_FALSE(window->IsChanged());
    EXPECT_NE(TSLY::Test::ReadFile(CustomPricesFile()).find("My own server"), std::string::npos);
    // A description search finds the custom text.
    window->Form().DescriptionClicked(true);
    window->Form().TextChanged("my own");
    window->Search();
    EXPECT_EQ(PartNumbers(), std::vector<std::string>{"VX110-A1"});
}

// A table file that cannot be written keeps the window open with its changes, OK and Cancel alike.
TEST_F(DatabaseWindowTest, ChangesThatCannotBeWrittenStayOpen) {
    SearchPartNumber("VX110-A1", true);
    window->EditCell(0, Column("pc"), "12.5");
    // The file now holds something that is no table, which is enough to make the write fail.
    TSLY::Test::WriteFile(CustomPricesFile(), "no table");
    EXPECT_FALSE(window->Ok());
    boxes.answers = {true};
    EXPECT_FALSE(window->Cancel());
    EXPECT_TRUE(window->IsChanged());
    // The error from OK, the question from Cancel, and the same error again after the answer yes.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(boxes.shown[0].text.find("could not be written"), std::string::npos);
    EXPECT_EQ(boxes.shown[2].text, boxes.shown[0].text);
    // The failed writes leave the edit in memory, so it can still be saved later.
    EXPECT_EQ(Custom("VX110-A1")->GetValue("pc"), "12.500000");
}

TEST_F(DatabaseWindowTest, ExportThenImportOnASecondInstallationRoundTripsTheEdits) {
    // A local of the test, so the exported file outlasts the change of installation below.
    TSLY::Test::TempDir outside;
    const std::string path = (outside / "prices.tpri").string();
    SearchPartNumber("VX110-A1", true);
    window->EditCell(0, 1, "My own server");
    window->EditCell(0, Column("pa"), "1234.5");
    SearchPartNumber("VX220-A1", true);
    window->EditCell(0, Column("pc"), "77");
    files.paths = {path};
    window->Export();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].filter, "Pricing files (*.tpri)|*.tpri");
    EXPECT_EQ(files.requests[0].title, "Export pricing");
    EXPECT_FALSE(files.requests[0].open);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Records are counted by part, not by cell: the three edits concern two parts, VX110-A1 with a
    // description and a price, and VX220-A1 with a price.
    EXPECT_EQ(boxes.shown[0].text, "2 records were successfully exported.");
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Information);

    // A second installation of its own.
    window.reset();
    // Called by hand to get a fresh environment without the edits. The framework's own TearDown
    // then ends the second one.
    TearDown();
    SetUp();
    boxes.shown.clear();
    // The search comes before the import, because the import repeats it to refresh the grid.
    SearchPartNumber("VX110-A1", true);
    files.paths = {path};
    window->Import();
    EXPECT_EQ(files.requests.back().title, "Import pricing");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "2 records were successfully imported.");
    // Imported records count as unsaved changes, just like typed ones.
    EXPECT_TRUE(window->IsChanged());
    EXPECT_TRUE(window->GetUpdateDesc());
    // The grid was searched again and shows the imported values.
    EXPECT_EQ(window->Cell(0, 1), "My own server");
    EXPECT_EQ(window->Cell(0, Column("pa")), Formatted(PA, 1234.5));
    SearchPartNumber("VX220-A1", true);
    EXPECT_EQ(window->Cell(0, Column("pc")), Formatted(PC, 77));
}

// An import holding an element of more attributes than the bound is refused whatever encoding it
// declares, and nothing of it is imported.
TEST_F(DatabaseWindowTest, AnImportPastTheAttributeBoundIsRefusedInAnyEncoding) {
    for (const char* name : {"utf8-1002-attributes.tpri", "ebcdic-1002-attributes.tpri"}) {
        SCOPED_TRACE(name);
        // Emptied for each file, so the count below covers one import alone.
        boxes.shown.clear();
        files.paths = {TSLY::Test::TestDataDir() + "/presentation/" + name};
        window->Import();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("it holds an element with more than 1000 attributes"),
                  std::string::npos)
            << boxes.shown[0].text;
        EXPECT_FALSE(window->IsChanged());
    }
}

// A file whose prices are infinities, "nan", negative, letters, hexadecimal or 400 digits long:
// those prices are refused, counted and named, the earlier prices stay, and the grid shows no
// price the window would refuse when typed.
TEST_F(DatabaseWindowTest, AnImportRefusesThePricesThatAreNoAmountsAndNamesThem) {
    SearchPartNumber("VX110-A1", true);
    // A custom price different from the list price, so that keeping it can be told apart from
    // falling back to the list price.
    ASSERT_EQ(window->EditCell(0, Column("pc"), "55"), Formatted(PC, 55));
    boxes.shown.clear();
    files.paths = {TSLY::Test::TestDataDir() + "/presentation/prices-inf-nan.tpri"};
    window->Import();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    // A warning, not plain information, because part of the file was left out.
    EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Warning);
    EXPECT_EQ(text.rfind("3 records were successfully imported.\r\n7 prices of the file were not imported "
                         "because they are not amounts from 0 to 999999999.99; the earlier prices of those "
                         "parts stay: ",
                         0),
              0u)
        << text;
    // The seven refused prices: three of VX110-A1, two of VX220-A1 and two of VK8-D1. The very
    // long number is cut and ends in dots.
    for (const char* named : {"VX110-A1 pa [1e309]", "VX110-A1 pb [NaN]", "VX110-A1 pc [-1.5]",
                              "VX220-A1 pa [999999999999999999999999...]", "VX220-A1 pc [abc]",
                              "VK8-D1 pa [inf]", "VK8-D1 pb [0x1p3]"})
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
    EXPECT_TRUE(window->IsChanged());

    // The earlier custom price stays; a part without one keeps its list price.
    EXPECT_EQ(Custom("VX110-A1")->GetValue("pc"), "55.000000");
    // A refused price leaves no field behind, not even an empty one, so the list price shows
    // through.
    EXPECT_FALSE(Custom("VX110-A1")->HasField("pb"));
    ASSERT_NE(Custom("VX220-A1"), nullptr);
    EXPECT_FALSE(Custom("VX220-A1")->HasField("pc"));
    // The blanks around the number are stored as the file has them, yet the cell further down
    // shows the price 12.
    EXPECT_EQ(Custom("VK8-D1")->GetValue("pc"), "  12  ");
    for (const char* part : {"VX110-A1", "VX220-A1", "VK8-D1"}) {
        SearchPartNumber(part, true);
        ASSERT_EQ(window->RowCount(), 1u) << part;
        for (const char* column : {"pa", "pb", "pc"}) {
            const std::string cell = window->Cell(0, Column(column));
            EXPECT_EQ(cell.find("inf"), std::string::npos) << part << " " << column << ": " << cell;
            EXPECT_EQ(cell.find("nan"), std::string::npos) << part << " " << column << ": " << cell;
            // The length limit would catch a number of hundreds of digits that had slipped
            // through.
            EXPECT_LT(cell.size(), 30u) << part << " " << column << ": " << cell;
            // 0x1p3 is the hexadecimal way to write 8, so a cell showing 8 would mean that
            // notation had been accepted.
            EXPECT_NE(cell, Formatted(PC, 8)) << part << " " << column; // 0x1p3
            EXPECT_FALSE(cell.empty()) << part << " " << column;
        }
    }
    SearchPartNumber("VX110-A1", true);
    EXPECT_EQ(window->Cell(0, Column("pc")), Formatted(PC, 55));
    SearchPartNumber("VK8-D1", true);
    EXPECT_EQ(window->Cell(0, Column("pc")), Formatted(PC, 12));
    SearchPartNumber("VX220-A1", true);
    EXPECT_EQ(window->Cell(0, Column("pb")), Formatted(PB, 0)); // "-0"
}

// A custom prices file edited by hand: a stored price that is no amount leaves the list price.
TEST_F(DatabaseWindowTest, AStoredCustomPriceThatIsNoAmountLeavesTheListPrice) {
    SearchPartNumber("VX110-A1", true);
    const std::size_t pc = Column("pc");
    const std::string listPrice = window->Cell(0, pc);
    ASSERT_EQ(window->EditCell(0, pc, "12.5"), Formatted(PC, 12.5));
    ASSERT_TRUE(window->Ok());
    // Each round starts from this text, so a replaced price never carries over to the next value.
    const std::string file = TSLY::Test::ReadFile(CustomPricesFile());
    for (const char* stored : {"inf", "nan", "1e309", "0x1p3", "abc", "-1.5"}) {
        std::string edited = file;
        const auto at = edited.find("12.500000");
        ASSERT_NE(at, std::string::npos);
        // 9 is the length of "12.500000".
        edited.replace(at, 9, stored);
        TSLY::Test::WriteFile(CustomPricesFile(), edited);
        // The value goes into the file without passing through the window, so the table has to be
        // reloaded and the search repeated before the grid can show its effect.
        ASSERT_TRUE(CDatabase::GetInstance()->ReloadPrices(true));
        SearchPartNumber("VX110-A1", true);
        EXPECT_EQ(window->Cell(0, pc), listPrice) << stored;
    }
}

TEST_F(DatabaseWindowTest, AFileWithoutRecordsSaysSoAndChangesNothing) {
    TSLY::Test::TempDir outside;
    const std::string path = (outside / "empty.tpri").string();
    // Export and Import each ask for a file once, so the same path is queued twice.
    files.paths = {path, path};
    window->Export();
    EXPECT_EQ(boxes.shown.back().text, "There are not modified records to export.");
    window->Import();
    EXPECT_EQ(boxes.shown.back().text, "The file does not have records to import.");
    EXPECT_EQ(boxes.shown.back().kind, TSLY::Platform::MessageKind::Information);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_FALSE(window->GetUpdateDesc());
}

TEST_F(DatabaseWindowTest, AFailedImportKeepsTheSessionsUncommittedEdits) {
    TSLY::Test::TempDir outside;
    SearchPartNumber("VX110-A1", true);
    // One price and one description, so that both kinds of edit are checked after each failed
    // import.
    window->EditCell(0, Column("pc"), "12.5");
    window->EditCell(0, 1, "My own server");
    // A file of another country, and a file that is no pricing file at all.
    TSLY::Test::WriteFile(outside / "ca.tpri", "<?xml version=\"1.0\"?>\n<CUSTOM_PRICES country=\"CA\">"
                                               "<DATA records=\"0\"/></CUSTOM_PRICES>\n");
    TSLY::Test::WriteFile(outside / "bad.tpri", "not xml");
    for (const char* name : {"ca.tpri", "bad.tpri"}) {
        boxes.shown.clear();
        files.paths = {(outside / name).string()};
        window->Import();
        ASSERT_EQ(boxes.shown.size(), 1u) << name;
        EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Error);
        EXPECT_EQ(boxes.shown[0].text.rfind("An error occurs while importing data: ", 0), 0u)
            << boxes.shown[0].text;
        // The message has to tell the user that the open edits survived; the checks below confirm
        // it on the table.
        EXPECT_NE(boxes.shown[0].text.find("your changes of this session are still open"), std::string::npos);
        ASSERT_NE(Custom("VX110-A1"), nullptr) << name;
        EXPECT_EQ(Custom("VX110-A1")->GetValue("pc"), "12.500000");
        EXPECT_EQ(Custom("VX110-A1")->GetValue("desc"), "My own server");
        EXPECT_TRUE(window->IsChanged());
    }
    // The boxes are emptied on each pass, so this is the message for the last file, bad.tpri.
    EXPECT_NE(boxes.shown[0].text.find("Couldn't parse document, invalid format."), std::string::npos);
}

TEST_F(DatabaseWindowTest, RestoreDefaultsDeletesEveryCustomPriceAfterAsking) {
    SearchPartNumber("VX110-A1", true);
    // Read before any edit, so this is the list price that must be back at the end.
    const std::string price = window->Cell(0, Column("pc"));
    window->EditCell(0, Column("pc"), "12.5");
    ASSERT_TRUE(window->Ok());
    // One change is already in the file and this one is still open. The restore has to remove
    // both.
    window->EditCell(0, 1, "Not yet written");
    boxes.answers = {false};
    window->RestoreDefaults();
    // Answering no leaves the custom row and the open change as they were.
    EXPECT_NE(Custom("VX110-A1"), nullptr);
    EXPECT_TRUE(window->IsChanged());
    boxes.answers = {true};
    window->RestoreDefaults();
    EXPECT_EQ(boxes.shown.back().text, "Do you want to restore default values ?");
    EXPECT_EQ(Custom("VX110-A1"), nullptr);
    // The restore writes the file at once, without waiting for OK.
    EXPECT_EQ(TSLY::Test::ReadFile(CustomPricesFile()).find("VX110-A1"), std::string::npos);
    // The grid shows the list price again without another search.
    EXPECT_EQ(window->Cell(0, Column("pc")), price);
    EXPECT_TRUE(window->GetUpdateDesc());
    // Nothing is left to save, although the description flag is set because descriptions may have
    // changed back.
    EXPECT_FALSE(window->IsChanged());
}

} // namespace
