#pragma once
// The cart as the external pricing tool's import file: a header naming six columns, the country,
// the creation date and one line item per catalogue key of the whole cart with its quantity and
// requested (adjusted) unit price. Every row has six fields.
#include "document/CCsvLine.h"
#include "document/IPersistent.h"

namespace TSLY::Document {

class CDorvent : public IPersistent {
public:
    // Works on the active document.
    CDorvent();
    explicit CDorvent(CBriselDoc* document) : IPersistent(document) {}

    std::uint32_t LoadFile(const std::string& path) override;
    // 0x20000001, or 0x10000013 when the file could not be written.
    std::uint32_t SaveFile(const std::string& path) override;

    const std::string& GetText() const { return m_output.GetText(); }

    // The requested price as the tool reads it: rounded to the cent as every export rounds it,
    // two decimals with a point; or the code's word.
    static std::string PriceText(double price);
    // The date "%d / %B / %Y" with English month names, whatever the user's locale.
    static std::string DateText(int year, int month, int day);
    // The id of the current country in the current region (its value when it has no id).
    static std::string CountryCode();

private:
    void Write();

    CCsvLine m_output;
};

} // namespace TSLY::Document
