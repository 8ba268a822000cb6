#pragma once
// The cart as a comma-separated quote: header, titles of the chosen price columns, one line per
// catalogue key of each group with unit and extended prices, and the totals.
#include "document/CCsvLine.h"
#include "document/IPersistent.h"

namespace TSLY::Document {

class CQuoteCsv : public IPersistent {
public:
    // Works on the active document.
    CQuoteCsv();
    explicit CQuoteCsv(CBriselDoc* document) : IPersistent(document) {}

    std::uint32_t LoadFile(const std::string& path) override;
    // 0x20000001, or 0x10000013 when the file could not be written. The document's price format
    // is the same afterwards as before.
    std::uint32_t SaveFile(const std::string& path) override;

    // The content written (or that would have been written) by the last SaveFile.
    const std::string& GetText() const { return m_output.GetText(); }

private:
    void Write(int priceFormat);

    CCsvLine m_output;
};

} // namespace TSLY::Document
