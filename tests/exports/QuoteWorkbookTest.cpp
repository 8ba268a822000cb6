// The quote workbook: its sheet XML (cells, formulas, merged banner) and what a real spreadsheet
// reader makes of it.
#include "QuoteTestEnv.h"
#include "document/CExcel.h"
#include "document/CQuoteXls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>

using namespace TSLY::Document;
using TSLY::Domain::Shopping::PA;
using TSLY::Test::Quoted;
using TSLY::Test::QuoteTest;
using TSLY::Test::RunCommand;

namespace {

std::string SheetXml(const std::string& workbook) {
    return TSLY::Test::WorkbookPart(workbook, "xl/worksheets/sheet1.xml");
}

// A Python that has the Debian spreadsheet reader, or nothing.
std::string PythonWithOpenpyxl() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        std::string ignored;
        if (RunCommand(std::string(python) + " -c 'import openpyxl' 2>/dev/null", ignored))
            return python;
    }
    return {};
}

struct ReadCell {
    std::string type, value, format, fill;
};

// The adjusted price is priced in euros here, so that each total's currency shows.
class WorkbookTest : public QuoteTest {
protected:
    void PrepareInstallation(TSLY::Test::CatalogueTestEnv& environment) override {
        EditPriceColumn(environment, "padj", "<curr>USD</curr>", "<curr>EUR</curr>");
    }
    void SetUp() override {
        QuoteTest::SetUp();
        FillCart();
        Part({"G-EQ", "=1+2", "EQ-1", {{PA, 5}}}); // row 20: a text, never a formula
        doc->GetCustomer().m_strPreparedBy = "Ada Byron, sales";
        CQuoteXls xls; // made with the active document, as the file factory makes it
        ASSERT_EQ(xls.SaveFile(Path("quote.xlsx")), STORAGE_DONE);
    }
};

TEST_F(WorkbookTest, TheSheetHoldsTheRowsFormulasAndMergedBanner) {
    const std::string xml = SheetXml(Path("quote.xlsx"));
    ASSERT_FALSE(xml.empty()) << "the workbook is not a zip with a sheet";
    for (const char* expected :
         {"<mergeCell ref=\"D5:E5\"/>", "<mergeCell ref=\"F5:G5\"/>", "<c r=\"C11\"",
          "<v>2</v>", // two equal servers, one row
          "<f>IF($C11*D11&gt;0,$C11*D11,\"\")</f>", "<f>IF($C18*F18&gt;0,$C18*F18,\"\")</f>",
          "<f>IF(SUM($E$8:$E$20)=0,\"\",SUM($E$8:$E$20))</f>",
          "<f>IF(SUM($G$8:$G$20)=0,\"\",SUM($G$8:$G$20))</f>"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    // The description "=1+2" is a shared string, not a formula.
    const auto b20 = xml.find("<c r=\"B20\"");
    ASSERT_NE(b20, std::string::npos);
    const std::string cell = xml.substr(b20, xml.find("</c>", b20) - b20);
    EXPECT_NE(cell.find("t=\"s\""), std::string::npos) << cell;
    EXPECT_EQ(cell.find("<f>"), std::string::npos) << cell;
    EXPECT_EQ(xml.find("<f>1+2</f>"), std::string::npos);
}

TEST_F(WorkbookTest, ASpreadsheetReaderSeesTheSameQuote) {
    const std::string python = PythonWithOpenpyxl();
    if (python.empty())
        GTEST_SKIP() << "python3 cannot import openpyxl (scripts/install-deps.sh installs python3-openpyxl)";
    std::string dump;
    ASSERT_TRUE(RunCommand(python + " " +
                               Quoted(TSLY::Test::SourceDir() + "/tests/exports/read_workbook.py") + " " +
                               Quoted(Path("quote.xlsx")),
                           dump))
        << dump;
    std::map<std::string, ReadCell> cells;
    std::vector<std::string> merged;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() == 2 && f[0] == "MERGED")
            merged.push_back(f[1]);
        else if (f.size() >= 4)
            cells[f[0]] = {f[1], f[2], f[3], f.size() > 4 ? f[4] : ""};
    }
    auto value = [&](const std::string& at) { return cells.contains(at) ? cells[at].value : "(none)"; };

    EXPECT_NE(dump.find("SHEET\tQuote"), std::string::npos);
    EXPECT_EQ(value("B1"), "Vornel Tessaly Quote");
    EXPECT_EQ(value("C2"), "Prepared by:");
    EXPECT_EQ(value("C3"), "Ada Byron, sales");
    EXPECT_EQ(cells["A1"].fill, "FF99CCFF");
    EXPECT_EQ(cells["I1"].fill, "FF99CCFF"); // the band runs to column I with three price columns
    EXPECT_EQ(value("D5"), "List price");
    EXPECT_EQ(value("F5"), "Adjusted price");
    EXPECT_EQ(value("D6"), "(Unit)");
    EXPECT_EQ(value("E6"), "(Extended)");
    EXPECT_EQ(value("G7"), "EUR");
    EXPECT_NE(std::find(merged.begin(), merged.end(), "D5:E5"), merged.end());
    EXPECT_NE(std::find(merged.begin(), merged.end(), "F5:G5"), merged.end());

    // The row of each part; the part the customer has appears nowhere.
    const std::map<std::string, std::string> partRows = {
        {"A11", "SRV-2U"}, {"A12", "TAPE-1"}, {"A13", "KVM-16"},          {"A16", "SRV-2U"},
        {"A17", "DSK-2T"}, {"A18", "DSK-2T"}, {"A19", "MEM-64-LONGNAME"}, {"A20", "EQ-1"}};
    for (const auto& [at, part] : partRows)
        EXPECT_EQ(value(at), part) << at;
    EXPECT_EQ(dump.find("PDU-8"), std::string::npos);
    EXPECT_EQ(value("B9"), "Rack 1, main room");
    EXPECT_EQ(value("B13"), "Caf\xC3\xA9 console switch");
    // Quantities count the parts of their own row: the disks differ in price.
    EXPECT_EQ(value("C11"), "2");
    EXPECT_EQ(value("C17"), "1");
    EXPECT_EQ(value("C18"), "1");
    EXPECT_EQ(value("D17"), "100");
    EXPECT_EQ(value("D18"), "120");
    EXPECT_EQ(value("D12"), "(none)"); // withdrawn: no unit price
    EXPECT_EQ(value("E11"), "=IF($C11*D11>0,$C11*D11,\"\")");
    EXPECT_EQ(cells["E11"].type, "f");
    EXPECT_NE(cells["D11"].format.find("USD"), std::string::npos);
    EXPECT_EQ(cells["B20"].type, "s");
    EXPECT_EQ(value("B20"), "=1+2");

    EXPECT_EQ(value("D22"), "Total");
    EXPECT_EQ(value("E22"), "=IF(SUM($E$8:$E$20)=0,\"\",SUM($E$8:$E$20))");
    EXPECT_EQ(value("G22"), "=IF(SUM($G$8:$G$20)=0,\"\",SUM($G$8:$G$20))");
    // Each total takes the currency of its own column.
    EXPECT_NE(cells["E22"].format.find("USD"), std::string::npos) << cells["E22"].format;
    EXPECT_NE(cells["G22"].format.find("EUR"), std::string::npos) << cells["G22"].format;
    EXPECT_EQ(cells["G22"].fill, "FF99CCFF");
}

TEST(Excel, CellNamesAndColumnLetters) {
    using ExcelOptions::CExcel;
    EXPECT_EQ(CExcel::ColumnName(1), "A");
    EXPECT_EQ(CExcel::ColumnName(26), "Z");
    EXPECT_EQ(CExcel::ColumnName(27), "AA");
    int row = 0, column = 0;
    EXPECT_TRUE(CExcel::ParseCell("AB12", row, column));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, 28);
    for (const char* bad : {"", "A", "12", "A0", "a1", "A1B", "A99999999999"})
        EXPECT_FALSE(CExcel::ParseCell(bad, row, column)) << bad;
}

} // namespace
