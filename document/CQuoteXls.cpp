/*
 * Has the shared CExportQuoteToExcel take the document through Export and then finish the workbook
 * through CloseApp, whose result SaveFile returns.
 */
#include "document/CQuoteXls.h"

#include "document/CBriselDoc.h"
#include "document/CExportQuoteToExcel.h"
#include "document/ExportText.h"

#include <exception>

namespace TSLY::Document {

CQuoteXls::CQuoteXls() : IPersistent(CBriselDoc::GetActiveDocument()) {}

// Destroys the exporter shared by all storages of this class, so no pointer to it may be kept past
// this.
CQuoteXls::~CQuoteXls() {
    CExportQuoteToExcel::Destroy();
}

std::uint32_t CQuoteXls::LoadFile(const std::string& /*path*/) {
    return STORAGE_NOT_SUPPORTED;
}

std::uint32_t CQuoteXls::SaveFile(const std::string& path) {
    return ExportText::Guarded("CQuoteXls::SaveFile", [&]() -> std::uint32_t {
        CExportQuoteToExcel* exporter = CExportQuoteToExcel::GetInstance();
        exporter->Export(GetDocument());
        return exporter->CloseApp(path);
    });
}

} // namespace TSLY::Document
