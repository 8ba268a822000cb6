#pragma once
// The quote tab as plain data: its columns and its rows (a root row per cart group holding one row
// per set of equal components, then the totals row). One list of shown price columns drives the
// headings, the cells, the grouping of equal components and the totals, so a price never lands
// under another type's heading.
#include "document/QuoteModel.h"
#include "presentation/TreeListLayout.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Shopping {
class CShoppingArea;
class CShoppingGroup;
} // namespace TSLY::Domain::Shopping

namespace TSLY::Presentation::Quote {

// The price type of a unit or extended column; 0 for the fixed and the closing columns.
using QuoteHeading = TSLY::Presentation::TreeList::Heading;

enum class QuoteRowKind { Group, Component, Totals };

struct QuoteRow {
    QuoteRowKind kind = QuoteRowKind::Component;
    // Stable across rebuilds and unique among siblings.
    std::string key;
    // One text per heading.
    std::vector<std::string> cells;
    int icon = 0;
    bool checkable = true;
    bool ticked = false;
    // The first component the row stands for (run-time id); -1 for group and totals rows.
    int component = -1;
    const TSLY::Domain::Shopping::CShoppingGroup* group = nullptr;
    int quantity = 0;
    // The catalogue key of the components of a component row.
    std::string catalogueKey;
    std::vector<QuoteRow> children;
};

struct QuoteTable {
    // The shown price types, in the order of the price-column table.
    std::vector<TSLY::Document::QuoteColumn> prices;
    std::vector<QuoteHeading> headings;
    // Whether the adjusted price has the last price columns (only then is its unit cell edited).
    bool padjLast = false;
    std::vector<QuoteRow> rows;
};

inline constexpr int QUOTE_FIXED_COLUMNS = 3;
inline constexpr int QUOTE_GROUP_ICON = TSLY::Presentation::TreeList::GROUP_ROW_ICON;
inline constexpr int QUOTE_TOTALS_ICON = 43;

// The headings of a price format: description, part number, quantity, a unit and an extended
// column per shown price type, and an empty closing column.
QuoteTable BuildQuoteColumns(int priceFormat);
// Columns and rows of the cart for a price format. Without a cart only the totals row remains.
QuoteTable BuildQuote(int priceFormat, const TSLY::Domain::Shopping::CShoppingArea* cart);

// The unit price text of a component for a price type, as its row shows it.
std::string UnitText(TSLY::Domain::Component::IComponent& component, int type);
// Whether the component is one the row stands for: same catalogue key and description, and every
// shown unit price (the adjusted one only when asked) written as the row writes it.
bool MatchesRow(const QuoteTable& table, const QuoteRow& row, TSLY::Domain::Component::IComponent& component,
                bool withAdjusted);

// Ticks or clears a row and its direct children, as its check box does.
void SetTicked(QuoteRow& row, bool ticked);
// Whether any row, at any depth, is ticked.
bool IsSelection(const QuoteTable& table);

} // namespace TSLY::Presentation::Quote
