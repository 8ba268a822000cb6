#pragma once
// What every quote shows, gathered once: the price columns, each group's lines (components
// grouped as the quote asks, with the number each line counts) and the totals. The quote window,
// the printed quote and the exports all read it. Components the customer already has are left out.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Services::Database {
class CTXmlBase;
}
namespace TSLY::Domain::Shopping {
class CShoppingArea;
class CShoppingGroup;
} // namespace TSLY::Domain::Shopping

namespace TSLY::Document {

// A price column of the export: its type bit and the titles of its price-column row.
struct QuoteColumn {
    int type = 0;
    std::string desc;
    std::string msg1;
    std::string msg2;
};

// One line of a quote: the first component it stands for and how many it counts.
struct QuoteLine {
    TSLY::Domain::Component::IComponent* component = nullptr;
    int count = 0;
};

// How equal components of a cart group share a line. The CSV and text exports write one line per
// catalogue key, in the order of the map they have always been written from. The quote window
// lists the components it shows (none inside a multi-way container, none hidden from the
// explorer) one line per catalogue key, description and unit price texts of the columns, in cart
// order. The printed quote gives one line per description in cart order, a "noorder" part never
// sharing one, and counts an equal component that follows whatever its status. The spreadsheet
// export gives one line per catalogue key, description and every stored price of the format, in
// cart order.
enum class QuoteGrouping {
    CatalogueKey,
    KeyDescriptionAndPrices,
    Description,
    KeyDescriptionAndStoredPrices
};

// What the lines of a whole cart add up to: the components they count and, per price type of the
// format, their extended prices (price codes left out).
struct QuoteSums {
    int quantity = 0;
    std::vector<std::pair<int, double>> totals;
    // Zero for a type outside the format.
    double Total(int type) const;
};

class QuoteModel {
public:
    // The columns are the visible price-column rows, in their order, whose type is in the format;
    // titles, prices and totals all follow this one list.
    explicit QuoteModel(int priceFormat);

    // The cart the exports write: the one registered with the component pool.
    static TSLY::Domain::Shopping::CShoppingArea* Cart();
    // Not left out of a quote: a component the customer does not already have.
    static bool IsCounted(const TSLY::Domain::Component::IComponent* component);
    static std::string ApplicationName();
    // The price-date label, a blank and the date.
    static std::string PriceDateLine();

    // The price-column rows of the user's access level whose type is in the format, in their
    // order: the printed quote takes them in pairs, the model's columns are the first of each type.
    static std::vector<const TSLY::Services::Database::CTXmlBase*> ColumnRows(int priceFormat);

    const std::vector<QuoteColumn>& Columns() const { return m_columns; }
    // One line per catalogue key of the group's counted components, in the file order.
    static std::vector<QuoteLine> Lines(const TSLY::Domain::Shopping::CShoppingGroup& group);
    // The group's lines as the use asks them to be grouped.
    std::vector<QuoteLine> Lines(const TSLY::Domain::Shopping::CShoppingGroup& group,
                                 QuoteGrouping grouping) const;
    // What equal components share when grouped by key, description and prices: the catalogue key,
    // the description and the unit text of every column.
    std::string ListedKey(TSLY::Domain::Component::IComponent& component) const;
    // The unit price of a type as a quote shows it: a multi-way container stands for its contents.
    static double UnitPrice(TSLY::Domain::Component::IComponent& component, int type);
    // Whether the quote window lists the component.
    static bool IsListed(const TSLY::Domain::Component::IComponent& component);
    // The display texts of a line's unit and extended price of a type.
    static std::string UnitText(const QuoteLine& line, int type);
    static std::string ExtendedText(const QuoteLine& line, int type);
    // The extended price text of a unit price of a type for a count of components.
    static std::string ExtendedText(int type, double unit, int count);
    // The extended price of a unit price for a count of components: the written unit price times
    // the count, so that a line adds up as the customer reads it; a price code stays one.
    static double ExtendedPrice(double unit, int count);
    // The sums of the cart's lines grouped as asked, each line's component's own price of a type
    // times its count. The printed quote totals its own lines (a following existing part counted in
    // its line included) so that the lines add up to its totals.
    QuoteSums Sum(const TSLY::Domain::Shopping::CShoppingArea& cart, QuoteGrouping grouping) const;
    // Per column, the formatted total of its type over the whole cart; none when no counted
    // component has a positive price of the type.
    std::vector<std::optional<std::string>> Totals(const TSLY::Domain::Shopping::CShoppingArea& cart) const;
    static std::string FormatPrice(int type, double value);

private:
    // Same catalogue key, description and stored price of every type of the format.
    bool SameStoredPrices(const TSLY::Domain::Component::IComponent& a,
                          const TSLY::Domain::Component::IComponent& b) const;

    int m_format;
    std::vector<QuoteColumn> m_columns;
};

// A part that is never ordered: its part number is "noorder" in any letter case.
bool IsNoOrder(const std::string& partNumber);

// Runs an export with the price format the user chose and puts the document's own format back
// afterwards, whatever happens; the format in force is passed to the body.
template <class Body> auto WithChosenFormat(CBriselDoc* document, Body&& body);

int CurrentPriceFormat(CBriselDoc* document);
void SetDocumentPriceFormat(CBriselDoc* document, int format);
// The format after the user's choice (the document's when none is installed or it is dismissed).
int AskPriceFormat(CBriselDoc* document);

template <class Body> auto WithChosenFormat(CBriselDoc* document, Body&& body) {
    const int saved = CurrentPriceFormat(document);
    struct Restore {
        CBriselDoc* document;
        int format;
        ~Restore() { SetDocumentPriceFormat(document, format); }
    } restore{document, saved};
    return body(AskPriceFormat(document));
}

} // namespace TSLY::Document
