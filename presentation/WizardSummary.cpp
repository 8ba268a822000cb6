/*
 * Folds the parts into one row per part number, then makes a second pass that prices the rows and
 * adds up the table.
 */
#include "presentation/WizardSummary.h"

#include <algorithm>

namespace TSLY::Presentation {

SummaryTable BuildSummary(const TSLY::Wizard::PartCollection& parts, int priceType) {
    SummaryTable table;
    for (const auto& entry : parts) {
        auto* part = dynamic_cast<TSLY::Wizard::IPart*>(entry.get());
        if (!part)
            continue;
        const std::string number = part->get_PartNumber();
        auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                [&](const SummaryRow& each) { return each.partNumber == number; });
        if (row == table.rows.end()) {
            // Description and prices come from the first part with this number; the quantity
            // starts at 0 because the increment below counts that part too.
            table.rows.push_back({number, part->get_Description(), part->get_PriceStr(priceType), 0,
                                  part->get_PriceValue(priceType), 0});
            // push_back may move the rows, so the iterator is taken again.
            row = table.rows.end() - 1;
        }
        ++row->quantity;
    }
    for (SummaryRow& row : table.rows) {
        row.total = row.price * row.quantity;
        table.quantity += row.quantity;
        table.total += row.total;
    }
    return table;
}

} // namespace TSLY::Presentation
