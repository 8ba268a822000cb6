// The comma-separated quote, the text quote and the pricing-tool file of one cart, byte for byte;
// the price columns the user chooses; failed writes.
#include "document/QuoteExport.h"
#include "QuoteTestEnv.h"
#include "document/CDorvent.h"
#include "document/CQuoteCsv.h"
#include "document/CQuoteTxt.h"
#include "document/CQuoteXls.h"
#include "document/IPriceFormatChoice.h"
#include "document/QuoteModel.h"
#include "foundation/CMessageList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace TSLY::Document;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;
using TSLY::Domain::Shopping::PB;
using TSLY::Test::QuoteTest;

namespace {

// Saves carts through the quote and pricing exports and checks the bytes on disk, the text each
// export object keeps and the status it returns. Whole outputs are compared with golden files,
// while smaller assertions single out columns, totals and failures. The exports are built without
// arguments and given only a path, so the cart, the document's price format and the installed
// format choice must be in place before a save. The closing test leaves files aside and asks the
// quote model directly how it groups a cart's lines.
std::string GoldenPath(const std::string& name) {
    return TSLY::Test::TestDataDir() + "/exports/" + name;
}

// The file must hold the golden bytes; TESSALY_UPDATE_GOLDEN=1 rewrites the golden file instead.
void ExpectGolden(const std::string& written, const std::string& name) {
    const std::string actual = TSLY::Test::ReadFile(written);
    // Only the presence of the variable counts, so even the value 0 rewrites the file. Nothing is
    // compared in such a run, and it passes whatever was written.
    if (std::getenv("TESSALY_UPDATE_GOLDEN")) {
        TSLY::Test::WriteFile(GoldenPath(name), actual);
        return;
    }
    EXPECT_EQ(actual, TSLY::Test::ReadFile(GoldenPath(name))) << name;
}

// Splits at CR LF only and keeps what follows the last one, so "a\r\n" gives "a" and an empty
// string. The tests that take the last element as the total row rely on that row having no line
// end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Is the installed choice for exactly as long as it lives, so it must exist before the save it
// should answer. The destructor clears the choice instead of putting back an earlier one, so two
// of these must not overlap.
class ScriptedChoice : public IPriceFormatChoice {
public:
    ScriptedChoice(bool confirm, int format) : m_bConfirm(confirm), m_nFormat(format) {
        SetPriceFormatChoice(this);
    }
    ~ScriptedChoice() override { SetPriceFormatChoice(nullptr); }
    bool ChoosePriceFormat(int& format) override {
        // Recorded before the answer overwrites it, so the list shows what the export proposed. On
        // a dismissal the format is left as it came.
        offered.push_back(format);
        if (m_bConfirm)
            format = m_nFormat;
        return m_bConfirm;
    }
    std::vector<int> offered;

private:
    bool m_bConfirm;
    int m_nFormat;
};

TEST_F(QuoteTest, OneCartGivesTheGoldenFiles) {
    FillCart();
    CQuoteCsv csv;
    ASSERT_EQ(csv.SaveFile(Path("quote.csv")), STORAGE_DONE);
    ExpectGolden(Path("quote.csv"), "quote.csv");
    CQuoteTxt txt;
    ASSERT_EQ(txt.SaveFile(Path("quote.txt")), STORAGE_DONE);
    ExpectGolden(Path("quote.txt"), "quote.txt");
    CDorvent dorvent;
    ASSERT_EQ(dorvent.SaveFile(Path("pricing.csv")), STORAGE_DONE);
    ExpectGolden(Path("pricing.csv"), "pricing-tool.csv");

    // What the golden files show, said once more where it matters.
    const std::string quote = TSLY::Test::ReadFile(Path("quote.csv"));
    EXPECT_EQ(quote.find("PDU-8"), std::string::npos) << "a part the customer has is left out";
    EXPECT_NE(quote.find("\"Server 2U, \"\"rack\"\" model\",SRV-2U,2,"), std::string::npos);
    EXPECT_NE(quote.find("Caf\xE9 console switch,KVM-16,1,,,,\r\n"), std::string::npos) << "8-bit, hidden";
    EXPECT_NE(quote.find("Tape drive,TAPE-1,1,WDFM,WDFM,WDFM,WDFM"), std::string::npos);
    // Below the name and the price date, every row, rule and blank row is as wide as the table.
    const auto table = Lines(TSLY::Test::ReadFile(Path("quote.txt")));
    // The width is 115 for the columns before the prices plus 36 for each of four price columns:
    // list and adjusted, unit and extended. The piece after the last line end is checked too, so
    // the table must not end with one.
    for (std::size_t i = 4; i < table.size(); ++i)
        EXPECT_EQ(table[i].size(), 115u + 4 * 36) << table[i];
    const std::string pricing = TSLY::Test::ReadFile(Path("pricing.csv"));
    // The quote counts a part per group, hence the 2 in its row above; this file adds the groups
    // together and arrives at 3.
    EXPECT_NE(pricing.find("SRV-2U,3,,,12345.67\r\n"), std::string::npos) << "both groups, two decimals";
    EXPECT_NE(pricing.find("Creation Date,05 / March / 2026,,,,\r\n"), std::string::npos);
    for (const std::string& line : Lines(pricing)) {
        if (!line.empty() && line.find('"') == std::string::npos) {
            // Five commas mean six columns. Rows with a quote character are skipped because a
            // comma inside a quoted cell would be counted as a separator.
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5) << line;
        }
    }
}

TEST_F(QuoteTest, AnEmptyCartGivesTheEmptyFiles) {
    CQuoteCsv csv;
    ASSERT_EQ(csv.SaveFile(Path("empty.csv")), STORAGE_DONE);
    ExpectGolden(Path("empty.csv"), "empty-quote.csv");
    // Without any total the last row stops after its first two commas; no empty cells are written
    // for the price columns.
    EXPECT_EQ(Lines(csv.GetText()),
              (std::vector<std::string>{"Vornel Tessaly", "12/01/26", "",
                                        "Description,Part No.,Qty,List price,List price,Adjusted price,"
                                        "Adjusted price",
                                        ",,,Unit,Extended,Unit,Extended", "", "Config 1", "", ",,"}));
    CQuoteTxt txt;
    ASSERT_EQ(txt.SaveFile(Path("empty.txt")), STORAGE_DONE);
    ExpectGolden(Path("empty.txt"), "empty-quote.txt");
    CDorvent dorvent;
    ASSERT_EQ(dorvent.SaveFile(Path("empty-pricing.csv")), STORAGE_DONE);
    ExpectGolden(Path("empty-pricing.csv"), "empty-pricing-tool.csv");
    EXPECT_EQ(Lines(dorvent.GetText()).size(), 6u); // five lines, each ended
}

TEST_F(QuoteTest, TheChosenColumnsServeOneExportAndTheDocumentKeepsItsFormat) {
    Part({"G-DSK", "Disk", "DSK", {{PA, 100}, {PB, 90}}});
    {
        ScriptedChoice choice(true, PB);
        CQuoteCsv csv;
        ASSERT_EQ(csv.SaveFile(Path("reseller.csv")), STORAGE_DONE);
        // Comparing the whole list also proves that the choice was asked for only once during the
        // save.
        EXPECT_EQ(choice.offered, std::vector<int>{PA | PADJ});
        EXPECT_NE(csv.GetText().find("Qty,Reseller price,Reseller price\r\n"), std::string::npos);
        EXPECT_NE(csv.GetText().find("Disk,DSK,1,USD 90.00,USD 90.00"), std::string::npos);
        EXPECT_EQ(doc->GetPriceFormat(), PA | PADJ);
        // A failed write restores it too.
        CQuoteTxt txt;
        // The choice is still installed and confirms the reseller price again, so the document's
        // format is replaced for this save as well and has to come back although the write fails.
        EXPECT_EQ(txt.SaveFile(Path("no/such/folder.txt")), STORAGE_FAILED);
        EXPECT_EQ(doc->GetPriceFormat(), PA | PADJ);
    }
    // Dismissing the choice does not cancel the export: the file is written with the document's
    // own columns.
    ScriptedChoice dismissed(false, PB);
    CQuoteTxt txt;
    ASSERT_EQ(txt.SaveFile(Path("dismissed.txt")), STORAGE_DONE);
    EXPECT_NE(txt.GetText().find("|List price"), std::string::npos);
    EXPECT_EQ(txt.GetText().find("Reseller"), std::string::npos);
    EXPECT_EQ(doc->GetPriceFormat(), PA | PADJ);
}

TEST(PricingTool, PricesHaveTwoDecimalsAndDatesEnglishMonthsWhateverTheLocale) {
    TSLY::Test::DecimalCommaLocale locale;
    // Negative values are codes, not amounts: -2, -3 and -5 become a word, while -1, -4 and -6
    // leave the text empty. Zero is a real amount. The decimal sign stays a point under the comma
    // locale, and thousands are not separated.
    const std::vector<std::pair<double, std::string>> prices = {{12345.67, "12345.67"},
                                                                {1234.5, "1234.50"},
                                                                {2500000, "2500000.00"},
                                                                {0, "0.00"},
                                                                {-1, ""},
                                                                {-2, "WDFM"},
                                                                {-3, "standard"},
                                                                {-4, ""},
                                                                {-5, "N/A"},
                                                                {-6, ""}};
    for (const auto& [price, text] : prices)
        EXPECT_EQ(CDorvent::PriceText(price), text) << price;
    // The arguments are year, month counted from 1, and day; the day is padded to two digits.
    EXPECT_EQ(CDorvent::DateText(2026, 12, 1), "01 / December / 2026");
}

// The catalogue lists the adjusted price before the list price.
class ReorderedColumnsTest : public QuoteTest {
protected:
    void PrepareInstallation(TSLY::Test::CatalogueTestEnv& environment) override {
        EditPriceColumn(environment, "padj", "", "");
    }
};

TEST_F(ReorderedColumnsTest, PricesStandUnderTheirOwnTitles) {
    CComponent* disk = Part({"G-DSK", "Disk", "DSK", {{PA, 100}}});
    // Ten percent on top turns 100 into 110, so the two price columns differ and a price under the
    // wrong title would show.
    cart->SetCategoryPercentage(disk->GetCategory(), 10.0);
    cart->ApplyAdjustment();
    CQuoteCsv csv;
    ASSERT_EQ(csv.SaveFile(Path("q.csv")), STORAGE_DONE);
    const auto lines = Lines(csv.GetText());
    // Guards the fixed indexes below, the highest of which is 7.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Description,Part No.,Qty,Adjusted price,Adjusted price,List price,List price");
    EXPECT_EQ(lines[7], "Disk,DSK,1,USD 110.00,USD 110.00,USD 100.00,USD 100.00");
    // Each total fills the two columns of its price, the label under the unit price and the amount
    // under the extended one. The three leading commas pass over description, part number and
    // quantity.
    EXPECT_EQ(lines.back(), ",,,Total:,USD 110.00,Total:,USD 100.00");
    CQuoteTxt txt;
    ASSERT_EQ(txt.SaveFile(Path("q.txt")), STORAGE_DONE);
    EXPECT_NE(txt.GetText().find("|Qty |Adjusted price "), std::string::npos);
    // 25 blanks and the 10 characters of the price fill a column of 35; the bar makes it 36.
    EXPECT_NE(txt.GetText().find("|   1|" + std::string(25, ' ') + "USD 110.00|"), std::string::npos);
}

TEST_F(QuoteTest, ATotalStaysUnderItsColumnWhenAnEarlierOneHasNone) {
    // Only adjusted prices: the list price has no total, so its two cells stay empty.
    Part({"G-SVC", "Service", "SVC", {}})->SetPrice(PADJ, 50);
    cart->SetAutomaticAdjustment(false);
    CQuoteCsv csv;
    ASSERT_EQ(csv.SaveFile(Path("q.csv")), STORAGE_DONE);
    // Five commas put the label in the sixth column and the amount in the seventh: three columns
    // for description, part number and quantity, then two left empty for the list price.
    EXPECT_EQ(Lines(csv.GetText()).back(), ",,,,,Total:,USD 50.00");
}

// Every export, on a target it may not replace.
std::vector<std::pair<std::string, std::function<std::unique_ptr<IPersistent>()>>> Storages() {
    // These are factories, not objects, so that every attempt starts with a new export that holds
    // no text from an earlier one.
    return {{"csv", [] { return std::make_unique<CQuoteCsv>(); }},
            {"txt", [] { return std::make_unique<CQuoteTxt>(); }},
            {"xlsx", [] { return std::make_unique<CQuoteXls>(); }},
            {"pricing csv", [] { return std::make_unique<CDorvent>(); }}};
}

TEST_F(QuoteTest, AFailedWriteReportsFailureAndLeavesTheOldFile) {
    FillCart();
    namespace fs = std::filesystem;
    // The qualifier is needed: the new local name is already in scope in its own initializer and
    // would otherwise refer to itself.
    const fs::path folder = this->folder / "locked";
    fs::create_directories(folder);
    const fs::path old = folder / "quote.out";
    TSLY::Test::WriteFile(old, "old quote");
    // A read-only file, then a read-only folder (which binds only a user who is not the superuser).
    fs::permissions(old, fs::perms::owner_read);
    for (const auto& [name, make] : Storages()) {
        EXPECT_EQ(make()->SaveFile(old.string()), STORAGE_FAILED) << name;
        EXPECT_EQ(TSLY::Test::ReadFile(old), "old quote") << name;
    }
    // The file becomes writable again so that the folder is the only obstacle in the next round.
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
    // Read permission lets the folder be listed and execute permission lets the file in it be
    // opened; only creating, renaming and removing entries is barred.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0)
        for (const auto& [name, make] : Storages()) {
            EXPECT_EQ(make()->SaveFile(old.string()), STORAGE_FAILED) << name;
            EXPECT_EQ(TSLY::Test::ReadFile(old), "old quote") << name;
            // One entry means that the failed attempt left no partial or temporary file beside the
            // old one.
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << name;
        }
    fs::permissions(folder, fs::perms::owner_all);
    // Once it may, each replaces the old file and leaves nothing else beside it.
    for (const auto& [name, make] : Storages()) {
        // Put back for each export; otherwise the check below would pass on the bytes of the
        // export before it.
        TSLY::Test::WriteFile(old, "old quote");
        EXPECT_EQ(make()->SaveFile(old.string()), STORAGE_DONE) << name;
        EXPECT_NE(TSLY::Test::ReadFile(old), "old quote") << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << name;
    }
}

TEST_F(QuoteTest, TheExportCommandTellsTheUserWhenTheWriteFailed) {
    TSLY::Test::ScriptedUserMessages user;
    ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
    CQuoteCsv csv;
    const std::string target = Path("missing/quote.csv");
    EXPECT_EQ(RunQuoteExport(csv, target), STORAGE_FAILED);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(user.shown[0].text.find("could not be written to " + target), std::string::npos);
    CQuoteCsv fine;
    EXPECT_EQ(RunQuoteExport(fine, Path("quote.csv")), STORAGE_DONE);
    // Still the one message from the failure: a successful export tells the user nothing.
    EXPECT_EQ(user.shown.size(), 1u);
    CMessageList::Destroy();
}

} // namespace

namespace {

// One cart, four uses: each groups equal components its own way.
TEST_F(QuoteTest, EachUseGroupsTheCartsLinesItsOwnWay) {
    using TSLY::Document::QuoteGrouping;
    FillCart();
    const TSLY::Document::QuoteModel model(TSLY::Domain::Shopping::PA);
    const auto& groups = cart->GetGroupList();
    // Stops here on another number of groups, since the loops below index exactly two.
    ASSERT_EQ(groups.size(), 2u);
    const struct {
        QuoteGrouping grouping;
        // Grouping only redistributes the same four pieces, so every list adds up to 4. In the
        // second group the two disks stay apart, {1, 1, 1, 1}, while prices count, and merge to
        // {1, 2, 1} when the description alone decides.
        std::vector<int> counts[2]; // per group, the count of each line (in cart order where it keeps it)
    } cases[] = {
        // The customer's own power strip is never counted; the disks of two prices share a key.
        {QuoteGrouping::CatalogueKey, {{1, 1, 2}, {1, 1, 2}}},
        {QuoteGrouping::KeyDescriptionAndPrices, {{2, 1, 1}, {1, 1, 1, 1}}},
        {QuoteGrouping::Description, {{2, 1, 1}, {1, 2, 1}}},
        {QuoteGrouping::KeyDescriptionAndStoredPrices, {{2, 1, 1}, {1, 1, 1, 1}}},
    };
    for (const auto& c : cases)
        for (std::size_t g = 0; g < 2; ++g) {
            std::vector<int> counts;
            for (const auto& line : model.Lines(*groups[g], c.grouping))
                counts.push_back(line.count);
            // The expected counts for this grouping are therefore given in ascending order. For
            // the other groupings the order of the lines is part of the check.
            if (c.grouping == QuoteGrouping::CatalogueKey)
                std::sort(counts.begin(), counts.end()); // the map's order
            EXPECT_EQ(counts, c.counts[g]) << static_cast<int>(c.grouping) << " group " << g;
        }
}

} // namespace
