#include "presentation/QuoteRows.h"

#include "database/CTComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/NumberText.h"
#include "pricing/_PRICE_TYPE.h"

#include <algorithm>
#include <unordered_map>

namespace TSLY::Presentation::Quote {

using TSLY::Document::QuoteColumn;
using TSLY::Document::QuoteModel;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::CShoppingGroup;
using TSLY::Presentation::TreeList::Align;

namespace {

constexpr int DESCRIPTION_WIDTH = 350;
constexpr int PART_NUMBER_WIDTH = 110;
constexpr int QUANTITY_WIDTH = 35;
constexpr int PRICE_WIDTH = 160;
constexpr char N_WAY[] = "N_WAY";
// Separates the parts of a row key; no description or price text holds it.
constexpr char KEY_SEPARATOR = '\x1f';

// A component the quote lists: not one the customer already has, not inside a multi-way
// container and not hidden from the explorer by its template.
bool IsListed(const IComponent& component) {
    if (!QuoteModel::IsCounted(&component) || component.GetContainer(N_WAY))
        return false;
    const auto* row = component.GetTemplate();
    return !row || row->GetValue("hidexplr") != "1";
}

// A multi-way component stands for everything inside it.
double UnitPrice(IComponent& component, int type) {
    return component.IsKind(N_WAY, false) ? component.GetSubtreePrice(type) : component.GetPrice(type);
}

struct PendingRow {
    QuoteRow row;
    std::vector<double> units;
};

// Unit and extended texts of every shown type, once the quantity is known. A marker stays a
// marker in both cells; a price counts as written, rounded once, times the quantity.
void FillPriceCells(const std::vector<QuoteColumn>& prices, PendingRow& pending) {
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const double unit = pending.units[i];
        const std::size_t cell = QUOTE_FIXED_COLUMNS + 2 * i;
        pending.row.cells[cell + 1] =
            unit >= 0 ? QuoteModel::FormatPrice(prices[i].type, TSLY::RoundPrice(unit) * pending.row.quantity)
                      : pending.row.cells[cell];
    }
    pending.row.cells[2] = std::to_string(pending.row.quantity);
}

QuoteRow GroupRow(const QuoteTable& table, const CShoppingGroup& group, std::size_t index) {
    QuoteRow row;
    row.kind = QuoteRowKind::Group;
    row.key = "G:" + std::to_string(index) + ":" + group.GetName();
    row.cells.assign(table.headings.size(), std::string());
    row.cells[0] = group.GetName();
    row.icon = QUOTE_GROUP_ICON;
    row.group = &group;
    auto* pool = CComponentPool::GetInstance();
    std::vector<PendingRow> pending;
    // Equal components meet under one key: catalogue key, description and every unit text.
    std::unordered_map<std::string, std::size_t> byKey;
    for (int id : group.GetComponentList()) {
        IComponent* component = pool->GetComponent(id);
        if (!component || !IsListed(*component))
            continue;
        PendingRow next;
        next.row.cells.assign(table.headings.size(), std::string());
        std::string key = "C:" + component->GetGlobalId() + KEY_SEPARATOR + component->GetDescription();
        for (std::size_t i = 0; i < table.prices.size(); ++i) {
            const double unit = UnitPrice(*component, table.prices[i].type);
            next.units.push_back(unit);
            std::string& text = next.row.cells[QUOTE_FIXED_COLUMNS + 2 * i];
            text = QuoteModel::FormatPrice(table.prices[i].type, unit);
            key += KEY_SEPARATOR + text;
        }
        if (const auto found = byKey.find(key); found != byKey.end()) {
            ++pending[found->second].row.quantity;
            continue;
        }
        next.row.key = key;
        next.row.cells[0] = component->GetDescription();
        next.row.cells[1] = component->GetPartNumber();
        next.row.icon = component->GetIconIndex();
        next.row.component = id;
        next.row.catalogueKey = component->GetGlobalId();
        next.row.group = &group;
        next.row.quantity = 1;
        byKey.emplace(std::move(key), pending.size());
        pending.push_back(std::move(next));
    }
    for (PendingRow& child : pending) {
        FillPriceCells(table.prices, child);
        row.children.push_back(std::move(child.row));
    }
    return row;
}

QuoteRow TotalsRow(const QuoteTable& table, const CShoppingArea* cart, int priceFormat) {
    QuoteRow row;
    row.kind = QuoteRowKind::Totals;
    row.key = "T";
    row.cells.assign(table.headings.size(), std::string());
    row.icon = QUOTE_TOTALS_ICON;
    row.checkable = false;
    std::vector<std::optional<std::string>> totals(table.prices.size());
    if (cart)
        totals = QuoteModel(priceFormat).Totals(*cart);
    for (std::size_t i = 0; i < table.prices.size() && i < totals.size(); ++i) {
        const std::size_t cell = QUOTE_FIXED_COLUMNS + 2 * i;
        row.cells[cell] = "Total :";
        row.cells[cell + 1] = totals[i].value_or(std::string());
    }
    return row;
}

} // namespace

QuoteTable BuildQuoteColumns(int priceFormat) {
    QuoteTable table;
    table.prices = QuoteModel(priceFormat).Columns();
    table.headings.push_back({"Description", {DESCRIPTION_WIDTH, Align::Left}, 0});
    table.headings.push_back({"Part Number", {PART_NUMBER_WIDTH, Align::Left}, 0});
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
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i])
                table.rows.push_back(GroupRow(table, *groups[i], i));
    }
    if (priceFormat != 0)
        table.rows.push_back(TotalsRow(table, cart, priceFormat));
    return table;
}

std::string UnitText(IComponent& component, int type) {
    return QuoteModel::FormatPrice(type, UnitPrice(component, type));
}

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

void SetTicked(QuoteRow& row, bool ticked) {
    if (!row.checkable)
        return;
    row.ticked = ticked;
    for (QuoteRow& child : row.children)
        if (child.checkable)
            child.ticked = ticked;
}

bool IsSelection(const QuoteTable& table) {
    const auto any = [](const auto& self, const std::vector<QuoteRow>& rows) -> bool {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const QuoteRow& row) { return row.ticked || self(self, row.children); });
    };
    return any(any, table.rows);
}

} // namespace TSLY::Presentation::Quote
