#pragma once
// The connection overview as plain data: every cable connection of a configuration, once from
// each end, in seven sortable columns.
#include <array>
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

struct OverviewRow {
    std::array<std::string, OVERVIEW_COLUMNS> texts;
    // The icon of the board host of the "from" end.
    int icon = 0;
    // The "from" end.
    TSLY::Domain::Component::IComponent* component = nullptr;
};

// Two rows per connection whose cable is not built in, end 1 to end 2 and back, in the order of
// the configuration's list.
std::vector<OverviewRow> BuildOverviewRows(const TSLY::Domain::Configurator::CConfiguration& configuration);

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
void SortOverview(std::vector<OverviewRow>& rows, int column, bool ascending);
// The rows as a refill leaves them: sorted by "Location" in that column's current direction.
std::vector<OverviewRow> RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration);

} // namespace TSLY::Presentation::Overview
