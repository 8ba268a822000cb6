/*
 * Turns the cart into rows of cells in memory and writes them to a path; loading is refused.
 * SaveFile empties the buffer, lets Write fill it from top to bottom and then flushes it, so the
 * three steps must keep that order. Write counts the cart's components by catalogue key first and
 * puts out the line items afterwards, because a quantity is known only once the whole cart has
 * been walked. The price, date and country helpers are static and leave the buffer alone.
 */
#include "document/CDorvent.h"

#include "document/CBriselDoc.h"
#include "document/ExportText.h"
#include "document/QuoteModel.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CClassicMap.h"
#include "foundation/CIni.h"
#include "foundation/NumberText.h"
#include "platform/LocalClock.h"
#include "pricing/_PRICE_TYPE.h"

#include <array>
#include <cstdio>
#include <exception>

namespace TSLY::Document {

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::IComponent;

namespace {

// One line item under construction. The description, part number and price come from the first
// component met with a key; later ones raise only the count.
struct Item {
    std::string description;
    std::string partNumber;
    double price = 0;
    int count = 0;
};

} // namespace

CDorvent::CDorvent() : IPersistent(CBriselDoc::GetActiveDocument()) {}

std::uint32_t CDorvent::LoadFile(const std::string& /*path*/) {
    return STORAGE_NOT_SUPPORTED;
}

std::uint32_t CDorvent::SaveFile(const std::string& path) {
    return ExportText::Guarded("CDorvent::SaveFile", [&]() -> std::uint32_t {
        // Without this, a second save through the same object would add its rows after those of
        // the first.
        m_output.Clear();
        Write();
        return m_output.Flush(path);
    });
}

std::string CDorvent::PriceText(double price) {
    if (price >= 0)
        return TSLY::FormatPriceAmount(price);
    if (price == -2)
        return "WDFM";
    if (price == -3)
        return "standard";
    if (price == -5)
        return "N/A";
    // Other negative values, such as -1 or -2.5, match no code and leave the price cell empty.
    return {};
}

// Day 5, month 3, year 2024 gives "05 / March / 2024". A month outside 1 to 12 leaves the name
// empty instead of reading past the table.
std::string CDorvent::DateText(int year, int month, int day) {
    static constexpr std::array<const char*, 12> months = {"January",   "February", "March",    "April",
                                                           "May",       "June",     "July",     "August",
                                                           "September", "October",  "November", "December"};
    const char* name = month >= 1 && month <= 12 ? months[static_cast<std::size_t>(month - 1)] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%02d / %s / %04d", day, name, year);
    return text;
}

// The settings hold the country by its value, so the records of the region are searched by value
// to get the id. The first match wins; a country the region does not list gives an empty text.
std::string CDorvent::CountryCode() {
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    const std::string region = ini->GetValue("region_ini", "CURRENT_REGION");
    const std::string country = ini->GetValue("region_ini", "CURRENT_COUNTRY");
    std::vector<TSLY::Domain::Configurator::CFinder::CountryRecord> records;
    TSLY::Domain::Configurator::CFinder::GetInstance()->GetCountriesOfRegion(region, records);
    for (const auto& record : records)
        if (record.strValue == country)
            return record.strId.empty() ? record.strValue : record.strId;
    return {};
}

void CDorvent::Write() {
    for (const char* title :
         {"Table Type", "Part Number / MTM", "Quantity Q1", "Quantity Q2", "Quantity Q3", "Requested Price"})
        m_output.AddCell(title);
    m_output.EndLine();
    // Country and date rows hold two cells of their own, and these four bring them to the six of
    // the header.
    const auto fourEmpty = [this] {
        for (int i = 0; i < 4; ++i)
            m_output.AddCell("");
    };
    m_output.AddCell("Country Code");
    m_output.AddCell(CountryCode());
    fourEmpty();
    m_output.EndLine();
    const TSLY::Platform::LocalDay today = TSLY::Platform::GetLocalToday();
    m_output.AddCell("Creation Date");
    m_output.AddCell(DateText(today.year, today.month, today.day));
    fourEmpty();
    m_output.EndLine();

    m_output.EndLine();
    m_output.AddCell("Line Items");
    for (int i = 0; i < 5; ++i)
        m_output.AddCell("");
    m_output.EndLine();

    TSLY::CClassicMap<Item> items(17);
    // With no cart the map stays empty, and the text ends after the "Line Items" row.
    if (const auto* cart = QuoteModel::Cart())
        for (const auto& group : cart->GetGroupList())
            for (int id : group->GetComponentList()) {
                const IComponent* component = CComponentPool::GetInstance()->GetComponent(id);
                // The filter runs before the component is used, so one it turns down adds neither
                // a row nor a quantity.
                if (!QuoteModel::IsCounted(component))
                    continue;
                const std::string key = ExportText::ToAnsi(component->GetGlobalId());
                // Three components with one key make a single row: the first stores count 1, and
                // the next two raise it in place to 3.
                if (Item* item = items.Lookup(key))
                    ++item->count;
                else
                    items.SetAt(key, Item{component->GetDescription(), component->GetPartNumber(),
                                          component->GetPrice(TSLY::Domain::Shopping::PADJ), 1});
            }
    items.ForEach([this](const std::string&, const Item& item) {
        m_output.AddCell(item.description);
        m_output.AddCell(item.partNumber);
        m_output.AddCell(std::to_string(item.count));
        // The whole count stands under "Quantity Q1"; these two cells keep Q2 and Q3 empty so that
        // the price lands in the sixth column. That price is per unit, not multiplied by the
        // count.
        m_output.AddEmptyCell();
        m_output.AddEmptyCell();
        m_output.AddCell(PriceText(item.price));
        m_output.EndLine();
    });
}

} // namespace TSLY::Document
