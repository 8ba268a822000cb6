#include "document/CQuoteXls.h"

#include "document/CBriselDoc.h"
#include "document/CExportQuoteToExcel.h"
#include "foundation/CBriselLog.h"

#include <exception>

namespace TSLY::Document {

CQuoteXls::CQuoteXls() : IPersistent(CBriselDoc::GetActiveDocument()) {}

CQuoteXls::~CQuoteXls() {
    CExportQuoteToExcel::Destroy();
}

std::uint32_t CQuoteXls::LoadFile(const std::string& /*path*/) {
    return STORAGE_NOT_SUPPORTED;
}

std::uint32_t CQuoteXls::SaveFile(const std::string& path) {
    try {
        CExportQuoteToExcel* exporter = CExportQuoteToExcel::GetInstance();
        exporter->Export(GetDocument());
        return exporter->CloseApp(path);
    } catch (const std::exception& e) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, std::string("CQuoteXls::SaveFile. ") + e.what());
        return STORAGE_FAILED;
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CQuoteXls::SaveFile. Unknown error");
        return STORAGE_FAILED;
    }
}

} // namespace TSLY::Document
