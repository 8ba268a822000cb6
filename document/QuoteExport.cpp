/*
 * Saves a quote through the storage it is given and turns a failed save into an error message
 * naming the path, while the result code still reaches the caller unchanged.
 */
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

namespace {
// The path is the message's one argument; the text is fetched by key before it can be displayed.
void Report(const char* key, const std::string& path) {
    std::vector<std::string> arguments{path};
    std::string text;
    CMessageList::GetInstance()->GetMessage(key, arguments, text);
    CMessageList::GetInstance()->DisplayErrorMessage(text);
}
} // namespace

void ReportExportFailure(const std::string& path) {
    Report("ERR_MSG_EXPORT_FAILED", path);
}

void ReportExportNotMade(const std::string& path) {
    Report("ERR_MSG_EXPORT_NO_TYPE", path);
}

} // namespace TSLY::Document
