#pragma once
// Price types as bits: a price format or a column mask is the OR of them.
// The price column names are "pa", "pb", "pc", "pd" and "padj" (the adjusted price).

namespace TSLY::Domain::Shopping {

enum _PRICE_TYPE : int {
    PA = 1,
    PB = 2,
    PC = 4,
    PD = 8,
    PADJ = 16,
};

} // namespace TSLY::Domain::Shopping
