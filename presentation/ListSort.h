#pragma once
// The order of two rows of a report list by the text of one column, as the lists sort when a
// column header is clicked.
#include <string>

namespace TSLY::Presentation {

// How the texts of a column are read for sorting.
enum class SortType { Integer = 1, Text = 2, Date = 3, Decimal = 4 };

// The sort parameter of a column: its type, negated for descending order.
int SortParameter(SortType type, bool ascending);

// A three-way compare of two column texts (<0, 0, >0) under the sort parameter: integers and
// decimals by value, texts without regard to case, dates and times as the user writes them.
// A date that does not parse leaves the pair unordered (0); an unknown type gives 0. A negative
// parameter reverses the order.
int CompareListTexts(const std::string& first, const std::string& second, int parameter);

} // namespace TSLY::Presentation
