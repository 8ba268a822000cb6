#pragma once
// Builds the quote workbook: a coloured header, the banner of the chosen price columns, each
// group with one row per distinct part (same catalogue key, description and prices), extended
// prices and totals as formulas, so that they follow later edits in the workbook.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBriselDoc;

namespace ExcelOptions {
class CExcel;
}
namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Shopping {
class CShoppingGroup;
}

namespace TSLY::Document {

struct QuoteColumn;
class QuoteModel;

class CExportQuoteToExcel {
public:
    static CExportQuoteToExcel* GetInstance();
    static void Destroy();

    // Lays out the workbook of the document's cart in its current price format.
    void Export(CBriselDoc* document);
    // Saves the workbook under path and lets it go; 0x20000001 or 0x10000013.
    std::uint32_t CloseApp(const std::string& path);

    ExcelOptions::CExcel* GetExcel() const { return m_pExcel.get(); }

    CExportQuoteToExcel(const CExportQuoteToExcel&) = delete;
    CExportQuoteToExcel& operator=(const CExportQuoteToExcel&) = delete;
    ~CExportQuoteToExcel();

private:
    CExportQuoteToExcel();
    void CreateHeader();
    void CreateBody();
    void CreateBannerColumns();
    void AddGroups();
    void AddComponents(const QuoteModel& model, const TSLY::Domain::Shopping::CShoppingGroup& group);
    void GetComponentPrices(const TSLY::Domain::Component::IComponent* component);
    void CreateTotals();
    void FontRow(double size);

    static CExportQuoteToExcel* m_pInstance;

    CBriselDoc* m_pDoc = nullptr;
    std::unique_ptr<ExcelOptions::CExcel> m_pExcel;
    int m_nRowIndex = 8;
    int m_nFormat = 0;
    std::vector<QuoteColumn> m_columns;
};

} // namespace TSLY::Document
