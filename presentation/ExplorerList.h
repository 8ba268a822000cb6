#pragma once
// The rows of the explorer's component list: everything below the item selected in the
// explorer tree, or the components a selected cable joins, with their sorting.
#include "presentation/ExplorerTree.h"

#include <array>
#include <string>
#include <vector>

namespace TSLY::Presentation::Explorer {

inline constexpr int LIST_COLUMNS = 4;
// The hints on which the list is filled again.
inline constexpr long LIST_HINTS = TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED |
                                   TSLY::Document::HINT_STATUS | TSLY::Document::HINT_SOLUTION;

struct ListColumn {
    const char* title;
    int width;
};
// "Component", "Part Number", "Status", "Position".
extern const std::array<ListColumn, LIST_COLUMNS> kListColumns;

struct ListRow {
    std::array<std::string, LIST_COLUMNS> texts;
    int icon = 0;
    // The component of a component row; null for a record row.
    TSLY::Domain::Component::IComponent* component = nullptr;
    TSLY::Domain::Configurator::CSimpleData* record = nullptr;
    // The component whose tree item holds a record row's record; null for a component row.
    TSLY::Domain::Component::IComponent* owner = nullptr;
};

// The row of a component: description, part number, "New" or "Existing" by its external
// status, position.
ListRow ComponentRow(TSLY::Domain::Component::IComponent& component);

// The rows for the selected tree node (none without one): a cable lists the components it
// joins; anything else lists the components and records below it, depth first in tree order,
// without the node itself and without built-in components (their children are listed).
std::vector<ListRow> BuildExplorerList(const ExplorerNode* selected);

// The direction of the next click on each column, shared by every explorer list.
class ListSortDirections {
public:
    // Whether the next sort of the column is ascending; the flag turns over for the next click.
    bool Next(int column);
    void Reset() { m_ascending.fill(true); }

private:
    std::array<bool, LIST_COLUMNS> m_ascending{true, true, true, true};
};
ListSortDirections& SharedSortDirections();

// Sorts the rows by the text of a column; rows of equal text keep their order.
void SortRows(std::vector<ListRow>& rows, int column, bool ascending);

} // namespace TSLY::Presentation::Explorer
