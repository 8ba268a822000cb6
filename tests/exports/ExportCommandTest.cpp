// The document's Export command with a scripted file dialog: the name the user types, the type
// chosen, what each file then holds and what the user is told.
#include "QuoteTestEnv.h"
#include "document/CDocumentCommands.h"
#include "document/CExcel.h"
#include "foundation/CMessageList.h"
#include "platform/FileChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace TSLY::Document;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;

namespace {

// Answers the Export dialog with the name typed and the type chosen (the filter entry, from 1).
class ScriptedExportDialog : public TSLY::Platform::IFileChooser {
public:
    ScriptedExportDialog() { TSLY::Platform::SetFileChooser(this); }
    ~ScriptedExportDialog() override { TSLY::Platform::SetFileChooser(nullptr); }
    ScriptedExportDialog(const ScriptedExportDialog&) = delete;
    ScriptedExportDialog& operator=(const ScriptedExportDialog&) = delete;
    std::optional<TSLY::Platform::FileChoice> Choose(const TSLY::Platform::FileDialogRequest&) override {
        return TSLY::Platform::FileChoice{path, filter};
    }
    std::string path;
    int filter = 1;
};

class ExportCommandTest : public TSLY::Test::QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        commands = std::make_unique<CDocumentCommands>(*doc, nullptr);
    }
    void TearDown() override {
        commands.reset();
        CMessageList::Destroy();
        QuoteTest::TearDown();
    }

    // Runs File > Export as the user does: types the name, chooses the type, confirms.
    void Export(const std::string& name, int filter) {
        dialog.path = Path(name);
        dialog.filter = filter;
        ASSERT_TRUE(commands->Execute(ID_FILE_EXPORT));
    }
    std::string Written(const std::string& name) const { return TSLY::Test::ReadFile(Path(name)); }

    // Every line ends with CR LF and no other control character is left.
    static void ExpectRowsOnTheirLines(const std::string& text, const std::string& name) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\r')
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << " at " << i;
            else if (c == '\n')
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
            else
                EXPECT_FALSE(c < 0x20 || c == 0x7F) << name << " holds control character " << int(c);
        }
    }

    TSLY::Test::ScriptedUserMessages user;
    ScriptedExportDialog dialog;
    std::unique_ptr<CDocumentCommands> commands;
};

TEST_F(ExportCommandTest, ANameWithoutTheTypesExtensionGetsItAndTheChosenExportIsWritten) {
    FillCart();
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        const char* holds;
    };
    const std::vector<Case> cases = {
        {"pricing", 1, "pricing.csv", "Table Type,Part Number / MTM,"},
        {"quote", 2, "quote.csv", "Description,Part No.,Qty,"},
        {"quote", 3, "quote.txt", "|Part No.|Qty |"},
        {"quote", 4, "quote.xlsx", "PK"},
        // What the dialog used to hand over for a bare name under the text or spreadsheet type.
        {"offer.csv", 3, "offer.csv.txt", "|Part No.|Qty |"},
        {"offer.csv", 4, "offer.csv.xlsx", "PK"},
        // A dot inside a name is no extension.
        {"offer.2026", 2, "offer.2026.csv", "Description,Part No.,Qty,"},
        // An extension the factory knows keeps its own export.
        {"plain.txt", 2, "plain.txt", "|Part No.|Qty |"},
    };
    for (const Case& c : cases) {
        Export(c.typed, c.filter);
        ASSERT_TRUE(std::filesystem::exists(Path(c.written))) << c.typed << " as type " << c.filter;
        EXPECT_NE(Written(c.written).find(c.holds), std::string::npos) << c.written;
    }
    EXPECT_TRUE(user.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(Path("quote"))) << "nothing is written under the bare name";
}

TEST_F(ExportCommandTest, AnExportThatCannotBeMadeTellsTheUser) {
    FillCart();
    Export("quote", 9); // a type the dialog does not offer
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(user.shown[0].text.find("Nothing was exported to " + Path("quote")), std::string::npos)
        << user.shown[0].text;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              0);
}

TEST_F(ExportCommandTest, EveryExportWritesAPriceRoundedOnceTheSameWay) {
    // 3650.25 at 10% off is 3285.225, held as 3285.22499...; three of them.
    for (int i = 0; i < 3; ++i) {
        CComponent* server = Part({"G-SRV", "Server", "SRV", {{PA, 3650.25}}});
        cart->SetCategoryPercentage(server->GetCategory(), -10.0F);
    }
    cart->ApplyAdjustment();
    ASSERT_NEAR(parts[0]->GetPrice(PADJ), 3285.225, 1e-9);

    Export("pricing.csv", 1);
    Export("quote.csv", 2);
    Export("quote.txt", 3);
    Export("quote.xlsx", 4);
    ASSERT_TRUE(user.shown.empty());

    EXPECT_NE(Written("pricing.csv").find("Server,SRV,3,,,3285.23\r\n"), std::string::npos)
        << Written("pricing.csv");
    // The extended price and the total are three times the unit price as written.
    const std::string quote = Written("quote.csv");
    EXPECT_NE(quote.find("Server,SRV,3,USD 3650.25,USD 10950.75,USD 3285.23,USD 9855.69\r\n"),
              std::string::npos)
        << quote;
    EXPECT_NE(quote.find("Total:,USD 9855.69"), std::string::npos) << quote;
    const std::string text = Written("quote.txt");
    EXPECT_NE(text.find("USD 3285.23|"), std::string::npos) << text;
    EXPECT_NE(text.find("USD 9855.69|"), std::string::npos) << text;
    EXPECT_EQ(text.find("9855.68"), std::string::npos) << text;
    // The workbook holds the same unit price; its formulas multiply that.
    const std::string sheet = TSLY::Test::WorkbookPart(Path("quote.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>3285.23</v>"), std::string::npos) << sheet;
}

TEST_F(ExportCommandTest, ATextLongerThanASpreadsheetCellIsCutToItAndLogged) {
    const std::string longText(40000, 'x');
    Part({"G-LONG", longText, "LONG-1", {{PA, 5}}});
    Export("long.xlsx", 4);
    EXPECT_TRUE(user.shown.empty());
    const std::string strings = TSLY::Test::WorkbookPart(Path("long.xlsx"), "xl/sharedStrings.xml");
    const std::string kept(ExcelOptions::CExcel::CELL_TEXT_LIMIT, 'x');
    EXPECT_NE(strings.find(kept + "<"), std::string::npos) << "the description keeps what a cell holds";
    EXPECT_EQ(strings.find(kept + "x"), std::string::npos);
    EXPECT_NE(strings.find("LONG-1"), std::string::npos);
    const std::string log = env->LogText();
    EXPECT_NE(log.find("The text of cell B11 has 40000 characters; cut to the 32767 a cell holds"),
              std::string::npos)
        << log;
}

TEST_F(ExportCommandTest, TextsASpreadsheetWouldRunAreWrittenAsTextAndNumbersStayNumbers) {
    cart->SetSelectedGroupName("@SUM(A1:A9)");
    Part({"G-LINK", "=HYPERLINK(\"http://example.invalid\",\"Details\")", "+1-555", {{PA, 5}}});
    Part({"G-SUM", "-2+3", "-5", {{PA, 6}}});
    Part({"G-NUM", "-12.50", "+42", {{PA, 7}}});
    Export("quote.csv", 2);
    Export("pricing.csv", 1);
    const std::string quote = Written("quote.csv");
    for (const char* expected :
         {"\r\n\"'@SUM(A1:A9)\"\r\n",
          "\r\n\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"Details\"\")\",\"'+1-555\",1,",
          "\r\n\"'-2+3\",-5,1,", "\r\n-12.50,+42,1,"})
        EXPECT_NE(quote.find(expected), std::string::npos) << expected << " in\n" << quote;
    const std::string pricing = Written("pricing.csv");
    for (const char* expected :
         {"\r\n\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"Details\"\")\",\"'+1-555\",1,,,5.00\r\n",
          "\r\n\"'-2+3\",-5,1,,,6.00\r\n", "\r\n-12.50,+42,1,,,7.00\r\n"})
        EXPECT_NE(pricing.find(expected), std::string::npos) << expected << " in\n" << pricing;
    // No cell of either file begins bare with a formula sign, but for the numbers.
    for (const std::string& file : {quote, pricing})
        for (const char* bare : {"\n=", ",=", "\n@", ",@", "\n+1", ",+1", "\n-2", ",-2"})
            EXPECT_EQ(file.find(bare), std::string::npos) << bare;
}

TEST_F(ExportCommandTest, ControlCharactersInTextsNeverBreakARow) {
    cart->SetSelectedGroupName("Rack\r\n2");
    Part({"G-CTL", "Line one\r\nLine two\tcol\x01x\x7F", "CTL\n1", {{PA, 5}}});
    Export("quote.csv", 2);
    Export("quote.txt", 3);
    Export("pricing.csv", 1);
    for (const char* name : {"quote.csv", "quote.txt", "pricing.csv"})
        ExpectRowsOnTheirLines(Written(name), name);
    EXPECT_NE(Written("quote.csv").find("\r\nRack 2\r\nLine one Line two col x,CTL 1,1,USD 5.00,"),
              std::string::npos)
        << Written("quote.csv");
    EXPECT_NE(Written("pricing.csv").find("\r\nLine one Line two col x,CTL 1,1,,,5.00\r\n"),
              std::string::npos)
        << Written("pricing.csv");
    // The fixed-width table keeps its width on every row below the name and the price date.
    const std::string text = Written("quote.txt");
    EXPECT_NE(text.find("\r\nLine one Line two col x "), std::string::npos) << text;
    std::vector<std::string> rows;
    for (std::size_t start = 0, at; start <= text.size(); start = at + 2) {
        at = text.find("\r\n", start);
        rows.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
    }
    for (std::size_t i = 4; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].size(), 115u + 4 * 36) << i << ": " << rows[i];
}

} // namespace
