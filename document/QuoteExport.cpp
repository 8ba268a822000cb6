#include "document/QuoteExport.h"

#include "document/IPersistent.h"
#include "foundation/CMessageList.h"

#include <vector>

namespace TSLY::Document {

std::uint32_t RunQuoteExport(IPersistent& storage, const std::string& path) {
    const std::uint32_t result = storage.SaveFile(path);
    if (result != STORAGE_DONE)
        ReportExportFailure(path);
    return result;
}

void ReportExportFailure(const std::string& path) {
    std::vector<std::string> arguments{path};
    std::string text;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_EXPORT_FAILED", arguments, text);
    CMessageList::GetInstance()->DisplayErrorMessage(text);
}

} // namespace TSLY::Document
