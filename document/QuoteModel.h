#pragma once
// What the CSV and text quotes write, gathered once in the order the files show it: the price
// columns chosen for the export, each group's lines (one per catalogue key, with the number of
// counted components) and the totals. Components the customer already has are left out.
#include <optional>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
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

struct QuoteLine {
    TSLY::Domain::Component::IComponent* component = nullptr;
    int count = 0;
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

    const std::vector<QuoteColumn>& Columns() const { return m_columns; }
    // One line per catalogue key of the group's counted components, in the file order.
    static std::vector<QuoteLine> Lines(const TSLY::Domain::Shopping::CShoppingGroup& group);
    // The display texts of a line's unit and extended price of a type.
    static std::string UnitText(const QuoteLine& line, int type);
    static std::string ExtendedText(const QuoteLine& line, int type);
    // Per column, the formatted total of its type over the whole cart; none when no counted
    // component has a positive price of the type.
    std::vector<std::optional<std::string>> Totals(const TSLY::Domain::Shopping::CShoppingArea& cart) const;
    static std::string FormatPrice(int type, double value);

private:
    std::vector<QuoteColumn> m_columns;
};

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
