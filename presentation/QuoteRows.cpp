/*
 * Turns a cart into the headings and text cells of the quote table, and later tells which
 * components a row stands for. BuildQuoteColumns fixes the price list first; GroupRow, TotalsRow
 * and MatchesRow then walk that same list, so position i means the same price type in each of
 * them. Rows carry formatted text, and matching compares text with text, which is why UnitText and
 * FillPriceCells must format a unit price alike.
 */
#include "presentation/QuoteRows.h"

#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "pricing/_PRICE_TYPE.h"

#include <algorithm>

namespace TSLY::Presentation::Quote {

using TSLY::Document::QuoteColumn;
using TSLY::Document::QuoteModel;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Presentation::TreeList::Align;

namespace {

constexpr int QUANTITY_WIDTH = 35;
constexpr int PRICE_WIDTH = 160;

// Unit and extended texts of every shown type, once the quantity is known.
void FillPriceCells(const std::vector<QuoteColumn>& prices, IComponent& component, QuoteRow& row) {
    // Price i owns two neighbouring cells after the three fixed ones: for i = 1 the unit text goes
    // to cell 3 + 2 = 5 and the extended text to cell 6.
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const double unit = QuoteModel::UnitPrice(component, prices[i].type);
        const std::size_t cell = QUOTE_FIXED_COLUMNS + 2 * i;
        row.cells[cell] = QuoteModel::FormatPrice(prices[i].type, unit);
        row.cells[cell + 1] = QuoteModel::ExtendedText(prices[i].type, unit, row.quantity);
    }
    row.cells[2] = std::to_string(row.quantity);
}

// Builds the group's root row and one child per line of the model. Each row gets as many cells as
// there are headings before any is filled, because the cells are written by index.
QuoteRow GroupRow(const QuoteTable& table, int priceFormat, const CShoppingGroup& group, std::size_t index) {
    QuoteRow row;
    row.kind = QuoteRowKind::Group;
    row.key = TSLY::Presentation::TreeList::GroupRowKey(index, group.GetName());
    row.cells.assign(table.headings.size(), std::string());
    row.cells[0] = group.GetName();
    row.icon = QUOTE_GROUP_ICON;
    row.group = &group;
    // Made with the same price format as the table's columns, so components are grouped by the
    // prices that are shown.
    const QuoteModel model(priceFormat);
    for (const TSLY::Document::QuoteLine& line :
         model.Lines(group, TSLY::Document::QuoteGrouping::KeyDescriptionAndPrices)) {
        IComponent& component = *line.component;
        QuoteRow child;
        child.cells.assign(table.headings.size(), std::string());
        child.key = "C:" + model.ListedKey(component);
        child.cells[0] = component.GetDescription();
        child.cells[1] = component.GetPartNumber();
        child.icon = component.GetIconIndex();
        child.component = component.GetRunTimeID();
        child.catalogueKey = component.GetGlobalId();
        child.group = &group;
        child.quantity = line.count;
        // Needs child.quantity to be set already, since the extended texts and the quantity cell
        // are made from it.
        FillPriceCells(table.prices, component, child);
        row.children.push_back(std::move(child));
    }
    return row;
}

QuoteRow TotalsRow(const QuoteTable& table, const CShoppingArea* cart, int priceFormat) {
    QuoteRow row;
    row.kind = QuoteRowKind::Totals;
    row.key = "T";
    row.cells.assign(table.headings.size(), std::string());
    row.icon = QUOTE_TOTALS_ICON;
    // SetTicked leaves a row without a check box alone, so the totals row cannot become part of a
    // deletion.
    row.checkable = false;
    std::vector<std::optional<std::string>> totals(table.prices.size());
    if (cart)
        totals = QuoteModel(priceFormat).Totals(*cart);
    // The label goes under the unit heading and the sum under the extended one. A type without a
    // total gets an empty text, and without a cart all sums are empty.
    for (std::size_t i = 0; i < table.prices.size() && i < totals.size(); ++i) {
        const std::size_t cell = QUOTE_FIXED_COLUMNS + 2 * i;
        row.cells[cell] = "Total :";
        row.cells[cell + 1] = totals[i].value_or(std::string());
    }
    return row;
}

} // namespace

// The shared description and part columns have to be two, so that the quantity lands at index 2,
// where FillPriceCells writes it. Two price types then give 3 + 4 + 1 = 8 headings.
QuoteTable BuildQuoteColumns(int priceFormat) {
    QuoteTable table;
    table.prices = QuoteModel(priceFormat).Columns();
    table.headings = TSLY::Presentation::TreeList::DescriptionAndPartColumns();
    table.headings.push_back({"Qty", {QUANTITY_WIDTH, Align::Right}, 0});
    for (const QuoteColumn& price : table.prices) {
        table.headings.push_back({price.desc + " - " + price.msg1, {PRICE_WIDTH, Align::Right}, price.type});
        table.headings.push_back({price.desc + " - " + price.msg2, {PRICE_WIDTH, Align::Right}, price.type});
    }
    table.headings.push_back({std::string(), {0, Align::Right}, 0});
    table.padjLast = !table.prices.empty() && table.prices.back().type == TSLY::Domain::Shopping::PADJ;
    return table;
}

QuoteTable BuildQuote(int priceFormat, const CShoppingArea* cart) {
    QuoteTable table = BuildQuoteColumns(priceFormat);
    if (cart) {
        const auto& groups = cart->GetGroupList();
        // Empty entries give no row but still use up an index, so a group's key follows its place
        // in the cart and not its place among the rows.
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i])
                table.rows.push_back(GroupRow(table, priceFormat, *groups[i], i));
    }
    // Format 0 gets no totals row, even without a cart; the table then has headings only.
    if (priceFormat != 0)
        table.rows.push_back(TotalsRow(table, cart, priceFormat));
    return table;
}

std::string UnitText(IComponent& component, int type) {
    return QuoteModel::FormatPrice(type, QuoteModel::UnitPrice(component, type));
}

// Prices that are written alike count as equal, even if their values differ. Group and totals rows
// match nothing, and a price whose cell is missing from the row is not compared.
bool MatchesRow(const QuoteTable& table, const QuoteRow& row, IComponent& component, bool withAdjusted) {
    if (row.kind != QuoteRowKind::Component || component.GetGlobalId() != row.catalogueKey ||
        row.cells.empty() || component.GetDescription() != row.cells[0])
        return false;
    for (std::size_t i = 0; i < table.prices.size(); ++i) {
        const int type = table.prices[i].type;
        const std::size_t cell = QUOTE_FIXED_COLUMNS + 2 * i;
        if ((withAdjusted || type != TSLY::Domain::Shopping::PADJ) && cell < row.cells.size() &&
            UnitText(component, type) != row.cells[cell])
            return false;
    }
    return true;
}

// Goes one level down only, which covers the group rows and their component rows. Clearing a child
// does not clear its parent.
void SetTicked(QuoteRow& row, bool ticked) {
    if (!row.checkable)
        return;
    row.ticked = ticked;
    for (QuoteRow& child : row.children)
        if (child.checkable)
            child.ticked = ticked;
}

bool IsSelection(const QuoteTable& table) {
    // The lambda receives itself as an argument because it has no name to call inside its own
    // body.
    const auto any = [](const auto& self, const std::vector<QuoteRow>& rows) -> bool {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const QuoteRow& row) { return row.ticked || self(self, row.children); });
    };
    return any(any, table.rows);
}

} // namespace TSLY::Presentation::Quote
