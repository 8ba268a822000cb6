#pragma once
// What Find a Part shows and does, without a window: the offered price types, the found parts
// (hidden, standard and unnumbered parts left out), the ordered items with their running total,
// and the picks themselves, each built at once and dropped into the document's unconfigured
// area. The ordered rows and the total are always those of the picked components in the
// selected price type.
#include "presentation/PartSearchForm.h"

#include <cstddef>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Services::Database {
class CTBase;
class IProgress;
} // namespace TSLY::Services::Database

namespace TSLY::Presentation::CatalogDialogs {

struct PriceChoice {
    std::string description;
    int type = 0;
};

// One row of either list: part number, description, price text.
struct PartRow {
    std::string partNumber;
    std::string description;
    std::string price;
};

class FindAPart {
public:
    static constexpr const char* NOT_FOUND = "Not Found";
    static constexpr const char* EMPTY_TOTAL = "$0.00";

    FindAPart() = default;
    FindAPart(const FindAPart&) = delete;
    FindAPart& operator=(const FindAPart&) = delete;

    // The document the picks go into; the window takes the main window's active one.
    void SetDocument(CBriselDoc* document) { m_pDocument = document; }
    CBriselDoc* GetDocument() const { return m_pDocument; }

    // A new opening: both lists empty, the total "$0.00".
    void CleanUp();
    // The price types of "PDesc" that the document's price format shows (list, reseller,
    // distributor, cost; never the adjusted price); the first becomes the selected one.
    void InitializePrices();
    const std::vector<PriceChoice>& Prices() const { return m_prices; }
    int GetPriceType() const { return m_nCurrPrice; }
    // The found and ordered rows and the total show the prices of the new type.
    void SetPriceType(int type);

    PartSearchForm& Form() { return m_form; }
    void Search(TSLY::Services::Database::IProgress* progress);
    bool IsFound() const { return m_bFound; }
    const std::vector<PartRow>& FoundRows() const { return m_foundRows; }

    // Builds the found part and drops it into the unconfigured area; a part the area refuses is
    // deleted again and the user told. False when nothing was ordered.
    bool AddToOrder(std::size_t found);
    // Deletes the ordered item's component from the document.
    bool RemoveFromOrder(std::size_t ordered);
    // Deletes every ordered component; the rows stay until the next CleanUp.
    void Cancel();
    const std::vector<PartRow>& OrderedRows() const { return m_orderedRows; }
    const std::vector<TSLY::Domain::Component::IComponent*>& OrderedComponents() const { return m_ordered; }
    double GetTotal() const { return m_dTotalOrder; }
    const std::string& GetTotalText() const { return m_strTotal; }

private:
    std::string PriceText(const TSLY::Services::Database::CTBase& part) const;
    void Recompute();
    void Changed();

    CBriselDoc* m_pDocument = nullptr;
    PartSearchForm m_form;
    std::vector<PriceChoice> m_prices;
    int m_nCurrPrice = 0;
    bool m_bFound = false;
    std::vector<TSLY::Services::Database::CTBase*> m_found;
    std::vector<PartRow> m_foundRows;
    std::vector<TSLY::Domain::Component::IComponent*> m_ordered;
    std::vector<PartRow> m_orderedRows;
    double m_dTotalOrder = 0;
    std::string m_strTotal = EMPTY_TOTAL;
    // Until the first add or remove the total reads "$0.00".
    bool m_bTotalShown = false;
};

} // namespace TSLY::Presentation::CatalogDialogs
