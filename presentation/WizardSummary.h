#pragma once
// The rows of the wizard's summary: one per part number in order of first appearance, with its
// quantity and total, and the totals of both.
#include "wizard/Parts.h"

#include <string>
#include <vector>

namespace TSLY::Presentation {

struct SummaryRow {
    std::string partNumber, description, priceText;
    int quantity = 0;
    double price = 0, total = 0;
};

struct SummaryTable {
    std::vector<SummaryRow> rows;
    int quantity = 0;
    double total = 0;
};

SummaryTable BuildSummary(const TSLY::Wizard::PartCollection& parts, int priceType);

} // namespace TSLY::Presentation
