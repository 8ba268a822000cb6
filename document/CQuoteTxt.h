#pragma once
// The cart as a plain-text quote of fixed-width columns separated by bars and framed by rules:
// the same content as the comma-separated quote.
#include "document/CTextLine.h"
#include "document/IPersistent.h"

namespace TSLY::Document {

class QuoteModel;

class CQuoteTxt : public IPersistent {
public:
    // Works on the active document.
    CQuoteTxt();
    explicit CQuoteTxt(CBriselDoc* document) : IPersistent(document) {}

    std::uint32_t LoadFile(const std::string& path) override;
    // As CQuoteCsv::SaveFile.
    std::uint32_t SaveFile(const std::string& path) override;

    const std::string& GetText() const { return m_output.GetText(); }

private:
    void Write(int priceFormat);
    void Rule(std::size_t columns);
    void BlankRow(std::size_t columns);

    CTextLine m_output;
};

} // namespace TSLY::Document
