#pragma once
// The connection overview as plain data: every cable connection of a configuration, once from
// each end, in seven sortable columns.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Presentation::Overview {

inline constexpr int OVERVIEW_COLUMNS = 7;

struct OverviewColumn {
    const char* title;
    int width;
};
// "From Component", "Location", "From Connector", "Cable/Adapter", "To Connector",
// "To Component", "Location".
extern const std::array<OverviewColumn, OVERVIEW_COLUMNS> kOverviewColumns;

// A row names its texts by their place in the list's texts: the ends' texts are shared by every
// row of an end, and a large list stays small enough to be filled and sorted in the cache.
struct OverviewRow {
    std::array<std::uint32_t, OVERVIEW_COLUMNS> texts{};
    // The icon of the board host of the "from" end.
    int icon = 0;
    // The "from" end.
    TSLY::Domain::Component::IComponent* component = nullptr;
};

struct OverviewRows {
    // Each text of the rows; the first is empty.
    std::vector<std::string> texts{std::string()};
    std::vector<OverviewRow> rows;

    const std::string& Text(const OverviewRow& row, int column) const {
        return texts[row.texts[static_cast<std::size_t>(column)]];
    }
    // Appends a text; its place.
    std::uint32_t Add(std::string text);
};

// Two rows per connection whose cable is not built in, end 1 to end 2 and back, in the order of
// the configuration's list.
OverviewRows BuildOverviewRows(const TSLY::Domain::Configurator::CConfiguration& configuration);

// The sort direction of each column, shared by the overviews of every open document: the first
// click on "From Component" sorts descending, on any other column ascending.
class OverviewSortDirections {
public:
    bool Next(int column);
    bool Peek(int column) const;
    void Reset();

private:
    std::array<bool, OVERVIEW_COLUMNS> m_ascending{};
};
OverviewSortDirections& SharedOverviewDirections();

// Sorts by the text of a column; equal texts keep their order.
void SortOverview(OverviewRows& list, int column, bool ascending);
// The rows as a refill leaves them: sorted by "Location" in that column's current direction.
OverviewRows RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration);

} // namespace TSLY::Presentation::Overview
