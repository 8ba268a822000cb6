#pragma once
// The cart as a spreadsheet workbook (".xlsx"), in the document's current price format.
#include "document/IPersistent.h"

namespace TSLY::Document {

class CQuoteXls : public IPersistent {
public:
    // Works on the active document.
    CQuoteXls();
    explicit CQuoteXls(CBriselDoc* document) : IPersistent(document) {}
    ~CQuoteXls() override;
    CQuoteXls(const CQuoteXls&) = delete;
    CQuoteXls& operator=(const CQuoteXls&) = delete;

    std::uint32_t LoadFile(const std::string& path) override;
    // 0x20000001, or 0x10000013 when the workbook could not be written; a failure leaves any
    // old file at the path as it was.
    std::uint32_t SaveFile(const std::string& path) override;
};

} // namespace TSLY::Document
