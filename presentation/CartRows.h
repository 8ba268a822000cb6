#pragma once
// The cart list of the "Shopping Cart" tab as plain data: a root row per cart group, under it a
// row per component filed in the group with its part number, status, position and prices, and
// under each component its associated parts.
#include "presentation/TreeListLayout.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Shopping {
class CShoppingArea;
class CShoppingGroup;
} // namespace TSLY::Domain::Shopping

namespace TSLY::Presentation::Cart {

// The price type of a price column; 0 for the four fixed columns.
using CartHeading = TSLY::Presentation::TreeList::Heading;

// Entry flags: the row may be dragged, the row takes dropped components.
inline constexpr int CART_DRAGGABLE = 1;
inline constexpr int CART_DROP_TARGET = 2;
inline constexpr int CART_GROUP_ICON = TSLY::Presentation::TreeList::GROUP_ROW_ICON;
inline constexpr int CART_FIXED_COLUMNS = 4;

struct CartRow {
    // Stable across rebuilds and unique among siblings: "G:" and the group's place and name, "C:"
    // and the component's run-time id.
    std::string key;
    // One text per heading.
    std::vector<std::string> cells;
    int icon = 0;
    int flags = 0;
    // The run-time id of the component; -1 for a group row.
    int component = -1;
    const TSLY::Domain::Shopping::CShoppingGroup* group = nullptr;
    std::vector<CartRow> children;
};

struct CartTable {
    std::vector<CartHeading> headings;
    std::vector<CartRow> rows;
};

// Description, part number, status, position, then one column per shown price type other than
// the adjusted price, in bit order.
std::vector<CartHeading> BuildCartColumns(int priceFormat);
// The rows of the cart; a component that gets no row (hidden from lists, or removed but still
// holding parts) leaves its parts under the nearest row above it.
CartTable BuildCart(int priceFormat, const TSLY::Domain::Shopping::CShoppingArea* cart);

} // namespace TSLY::Presentation::Cart
