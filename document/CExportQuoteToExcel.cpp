/*
 * Lays a quote out as a worksheet through the buffered writer: header in rows 1 to 4, banner in
 * rows 5 to 7, groups from row 9, and totals two rows below the last line. The body methods share
 * m_nRowIndex, the last row used, and m_columns, the chosen price columns. Each price column takes
 * a pair of sheet columns from D on, unit price and then extended price. Export has to come before
 * CloseApp, which saves the workbook and drops it.
 */
#include "document/CExportQuoteToExcel.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CExcel.h"
#include "document/IPersistent.h"
#include "document/QuoteModel.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/NumberText.h"
#include "pricing/CSecurityCtr.h"

#include <ctime>

namespace TSLY::Document {

using ExcelOptions::CExcel;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Security::CSecurityCtr;

CExportQuoteToExcel* CExportQuoteToExcel::m_pInstance = nullptr;

namespace {

const char* const DISCLAIMER =
    "Your final configuration may contain hardware, software, and services; therefore, accounting "
    "implications need to be taken into consideration. A bottom line price for the package/bundle should "
    "only be presented with accounting approval.";

// Takes the column before the row, the reverse of the CExcel value setters: Cell(4, 11) is D11.
std::string Cell(int column, int row) {
    return CExcel::ColumnName(column) + std::to_string(row);
}

// The number format of a price column: the currency as literal text before the amount.
std::string NumberFormat(int type) {
    std::string currency = CDatabase::GetInstance()->GetPriceCurrency(type);
    // A quote mark inside the currency would end the literal early and break the format. With USD
    // the result is "USD" #,##0.00, which shows 1234.5 as USD 1,234.50.
    std::erase(currency, '"');
    return "\"" + currency + "\" #,##0.00";
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    return std::strftime(text, sizeof text, "%c", &local) ? std::string(text) : std::string();
}

} // namespace

CExportQuoteToExcel* CExportQuoteToExcel::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CExportQuoteToExcel();
    return m_pInstance;
}

void CExportQuoteToExcel::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

// Defined here, where CExcel and QuoteColumn are complete types, as the unique_ptr and the vector
// need; the header only declares both.
CExportQuoteToExcel::CExportQuoteToExcel() = default;
CExportQuoteToExcel::~CExportQuoteToExcel() = default;

// Starts over on each call: the row counter goes back to 8 and a fresh CExcel replaces an unsaved
// one. The columns are fixed before the layout, because banner, lines and totals walk m_columns in
// the same order.
void CExportQuoteToExcel::Export(CBriselDoc* document) {
    m_pDoc = document;
    m_nRowIndex = 8;
    m_pExcel = std::make_unique<CExcel>();
    m_nFormat = CurrentPriceFormat(document);
    m_columns = QuoteModel(m_nFormat).Columns();
    m_pExcel->CreateWorkbook();
    m_pExcel->CreateWorksheet("Quote");
    CreateHeader();
    CreateBody();
}

// The workbook is let go even when saving fails, so another try needs Export first; without it the
// call returns STORAGE_FAILED.
std::uint32_t CExportQuoteToExcel::CloseApp(const std::string& path) {
    if (!m_pExcel)
        return STORAGE_FAILED;
    const std::uint32_t result = m_pExcel->CloseExcel(path);
    m_pExcel.reset();
    return result;
}

void CExportQuoteToExcel::FontRow(double size) {
    m_pExcel->SetCellFontSize(Cell(1, m_nRowIndex), Cell(15, m_nRowIndex), size, 0, 0);
}

void CExportQuoteToExcel::CreateHeader() {
    const int n = CSecurityCtr::GetInstance()->GetNumPriceColumns();
    const std::string band = CExcel::ColumnName(6 + n);
    m_pExcel->SetColor("A1", band + "1", 37);
    m_pExcel->SetCellHeight("A1", band + "1", 41);
    m_pExcel->SetColor("A3", band + "3", 37);
    m_pExcel->SetCellHeight("A3", band + "3", 18);
    m_pExcel->SetColor("A5", band + "5", 33);
    m_pExcel->SetCellHeight("A5", band + "5", 32);
    m_pExcel->SetCellWidth("A1", "A1", 12);
    m_pExcel->SetCellWidth("B1", "B1", 88);
    m_pExcel->SetCellWidth("C1", "C1", 7);
    m_pExcel->SetCellFontSize("A1", "O1", 32, 0, 0);
    m_pExcel->SetCellValue(1, 2, "Vornel Tessaly Quote");
    m_pExcel->SetCellFontSize("A2", "O2", 12, 0, 0);
    m_pExcel->SetCellValue(2, 2, "Prepared for:");
    m_pExcel->SetCellValue(2, 3, "Prepared by:");
    // Who prepared the quote, as the Customer Information names them, under its label.
    if (m_pDoc && !m_pDoc->GetCustomer().m_strPreparedBy.empty())
        m_pExcel->SetCellValue(3, 3, m_pDoc->GetCustomer().m_strPreparedBy);
    m_pExcel->SetCellHeight("B4", "B4", 39);
    m_pExcel->SetCellFontSize("B4", "B4", 10, 0, 0);
    m_pExcel->SetCellValue(4, 2, DISCLAIMER);
    m_pExcel->SetCellWrapText("B4", "B4", 1);
    m_pExcel->SetCellFontSize("C4", "C4", 12, 0, 0);
    m_pExcel->SetCellValue(4, 3, QuoteModel::PriceDateLine());
}

void CExportQuoteToExcel::CreateBody() {
    CreateBannerColumns();
    AddGroups();
}

void CExportQuoteToExcel::CreateBannerColumns() {
    m_pExcel->SetCellWrapText("A5", "O5", 1);
    m_pExcel->SetCellWidth("D1", "O1", 20);
    m_pExcel->SetCellHeight("A6", "O6", 32);
    m_pExcel->SetCellFontSize("A5", "O5", 12, 1, 0);
    m_pExcel->SetCellFontSize("A6", "O6", 12, 0, 1);
    m_pExcel->SetCellFontSize("A7", "O7", 12, 0, 0);
    m_pExcel->SetCellValue(5, 1, "Part No.");
    m_pExcel->SetCellValue(5, 2, "Description");
    m_pExcel->SetCellValue(5, 3, "Qty");
    // c is the last column used. It starts at 3, Qty, so the first price column gets D and E and
    // the second F and G. GetComponentPrices and CreateTotals count the same way, and the three
    // have to stay in step.
    int c = 3;
    for (const QuoteColumn& column : m_columns) {
        const std::string currency = CDatabase::GetInstance()->GetPriceCurrency(column.type);
        const int unit = ++c;
        m_pExcel->SetCellValue(5, c, column.desc);
        m_pExcel->SetCellValue(6, c, "(" + column.msg1 + ")");
        m_pExcel->SetCellValue(7, c, currency);
        ++c;
        m_pExcel->SetCellValue(5, c, column.desc);
        m_pExcel->SetCellValue(6, c, "(" + column.msg2 + ")");
        m_pExcel->SetCellValue(7, c, currency);
        // The column's title stands once over its unit and extended prices.
        m_pExcel->MergeCells(Cell(unit, 5), Cell(c, 5), column.desc);
    }
}

// A row is taken by raising m_nRowIndex before writing, so the first group's name is in row 9, its
// "Added" line in row 10 and its first part in row 11. Without a cart no group is written, but the
// totals still are.
void CExportQuoteToExcel::AddGroups() {
    const QuoteModel model(m_nFormat);
    if (const auto* cart = QuoteModel::Cart())
        for (const auto& group : cart->GetGroupList()) {
            ++m_nRowIndex;
            m_pExcel->SetCellValue(m_nRowIndex, 2, group->GetName());
            FontRow(12);
            ++m_nRowIndex;
            m_pExcel->SetCellValue(m_nRowIndex, 2, "Added " + Now());
            FontRow(12);
            AddComponents(model, *group);
        }
    CreateTotals();
}

void CExportQuoteToExcel::AddComponents(const QuoteModel& model, const CShoppingGroup& group) {
    for (const QuoteLine& line : model.Lines(group, QuoteGrouping::KeyDescriptionAndStoredPrices)) {
        const IComponent* component = line.component;
        ++m_nRowIndex;
        m_pExcel->SetCellValue(m_nRowIndex, 1, component->GetPartNumber());
        m_pExcel->SetCellValue(m_nRowIndex, 2, component->GetDescription());
        m_pExcel->SetCellNumber(m_nRowIndex, 3, static_cast<double>(line.count));
        FontRow(12);
        GetComponentPrices(component);
    }
}

// Both steps of c lie outside the price test, so a part without a price still keeps its two
// columns. A negative price leaves the unit cell empty; the product is then 0 and the formula
// gives an empty text, which SUM passes over. In row 11 the first pair is D11 and
// =IF($C11*D11>0,$C11*D11,""), where the $ holds the quantity column when the formula is copied
// sideways.
void CExportQuoteToExcel::GetComponentPrices(const IComponent* component) {
    const std::string row = std::to_string(m_nRowIndex);
    int c = 3;
    for (const QuoteColumn& column : m_columns) {
        const std::string format = NumberFormat(column.type);
        const std::string unit = Cell(++c, m_nRowIndex);
        const double price = component->GetPrice(column.type);
        if (price >= 0) {
            // The amount the other exports write, so that every quote of one cart agrees.
            m_pExcel->SetCellNumber(m_nRowIndex, c, TSLY::RoundPrice(price));
            m_pExcel->SetCellNumberFormat(unit, unit, format);
        }
        const std::string extended = Cell(++c, m_nRowIndex);
        const std::string product = "$C" + row + "*" + unit;
        m_pExcel->SetCellFormula(m_nRowIndex, c, "=IF(" + product + ">0," + product + ",\"\")");
        m_pExcel->SetCellNumberFormat(extended, extended, format);
    }
}

void CExportQuoteToExcel::CreateTotals() {
    // Taken before the row moves on, which keeps a total's own cell out of its sum. With last = 14
    // the first total is E16, =IF(SUM($E$8:$E$14)=0,"",SUM($E$8:$E$14)), so a column without
    // prices shows nothing. With no groups last is 8 and the sum covers only the empty row 8.
    const int last = m_nRowIndex;
    const std::string lastText = std::to_string(last);
    // The text format keeps a part number such as 00123 as typed when it is edited in the
    // workbook.
    m_pExcel->SetCellTextFormat("A9", "B" + lastText);
    m_nRowIndex += 2;
    m_pExcel->SetCellValue(m_nRowIndex, 4, "Total");
    FontRow(12);
    int c = 3;
    // The k-th total sums the k-th extended column and takes the currency of its own type.
    for (const QuoteColumn& column : m_columns) {
        c += 2;
        const std::string letter = CExcel::ColumnName(c);
        const std::string total = Cell(c, m_nRowIndex);
        const std::string range = "$" + letter + "$8:$" + letter + "$" + lastText;
        m_pExcel->SetColor(letter + "7", letter + lastText, 37);
        m_pExcel->SetColor(total, total, 37);
        m_pExcel->SetCellNumberFormat(total, total, NumberFormat(column.type));
        m_pExcel->SetCellFormula(m_nRowIndex, c, "=IF(SUM(" + range + ")=0,\"\",SUM(" + range + "))");
    }
}

} // namespace TSLY::Document
