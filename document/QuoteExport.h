#pragma once
// Runs one quote export for the document's Export command and tells the user when it failed.
#include <cstdint>
#include <string>

namespace TSLY::Document {

class IPersistent;

// The storage's result; a failure shows "ERR_MSG_EXPORT_FAILED" with the path.
std::uint32_t RunQuoteExport(IPersistent& storage, const std::string& path);
// Shows "ERR_MSG_EXPORT_FAILED" with the path.
void ReportExportFailure(const std::string& path);
// Shows "ERR_MSG_EXPORT_NO_TYPE" with the path: no export of the chosen type fits the name.
void ReportExportNotMade(const std::string& path);

} // namespace TSLY::Document
