/*
 * Turns the node selected in the explorer tree into flat rows of text and sorts them by a column.
 * BuildExplorerList asks CFinder for the components a cable joins, or walks the node's subtree
 * with CollectBelow; both ways make component rows through ComponentRow. The rows hold plain
 * pointers into the model, so they must not be used once those objects are gone. The direction
 * SortRows takes can come from the one shared ListSortDirections.
 */
#include "presentation/ExplorerList.h"

#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CSimpleData.h"
#include "foundation/CMessageList.h"
#include "presentation/ListSort.h"

#include <algorithm>

namespace TSLY::Presentation::Explorer {

using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CSimpleData;

const std::array<ListColumn, LIST_COLUMNS> kListColumns{{
    {"Component", 280},
    {"Part Number", 120},
    {"Status", 70},
    {"Position", 120},
}};

namespace {

std::string Message(const std::string& key) {
    std::string text;
    if (!CMessageList::GetInstance()->GetMessage(key, text))
        return {};
    return text;
}

// Part number and status stay empty for a record, and the icon stays 0.
ListRow RecordRow(CSimpleData& record, IComponent* owner) {
    ListRow row;
    row.owner = owner;
    row.texts[0] = record.GetDescription();
    row.texts[3] = record.GetConfigAreaName();
    row.record = &record;
    return row;
}

// owner: the component whose item holds the nodes below (records nest under records).
void CollectBelow(const ExplorerNode& node, IComponent* owner, std::vector<ListRow>& rows) {
    for (const auto& child : node.children) {
        // The status is compared whole, not as a mask: a component that has BUILT_IN together with
        // another bit still gets its row.
        if (child.component && child.component->GetInternalStatus() != TSLY::Domain::Component::BUILT_IN)
            rows.push_back(ComponentRow(*child.component));
        else if (child.record)
            rows.push_back(RecordRow(*child.record, owner));
        // A built-in component without a row still becomes the owner of the records below it. A
        // record passes its own owner on, so nested records name the same component.
        CollectBelow(child, child.component ? child.component : owner, rows);
    }
}

} // namespace

ListRow ComponentRow(IComponent& component) {
    ListRow row;
    row.texts[0] = component.GetDescription();
    row.texts[1] = component.GetPartNumber();
    row.texts[2] = Message(
        (component.GetExternalStatus() & TSLY::Domain::Component::NEW) ? "AUX_MSG_NEW" : "AUX_MSG_EXISTING");
    row.texts[3] = component.GetDisplayName();
    row.icon = component.GetIconIndex();
    row.component = &component;
    return row;
}

std::vector<ListRow> BuildExplorerList(const ExplorerNode* selected) {
    std::vector<ListRow> rows;
    if (!selected)
        return rows;
    if (selected->component && selected->component->IsKind("CABLE", false)) {
        TSLY::Domain::Configurator::CFinder::ComponentList joined;
        TSLY::Domain::Configurator::CFinder::GetInstance()->CollectCableConnections(selected->component,
                                                                                    joined);
        for (IComponent* component : joined)
            if (component)
                rows.push_back(ComponentRow(*component));
        return rows;
    }
    CollectBelow(*selected, selected->component, rows);
    return rows;
}

bool ListSortDirections::Next(int column) {
    if (column < 0 || column >= LIST_COLUMNS)
        return true;
    // Each column keeps its own flag: after Reset, three calls for column 2 return true, false,
    // true, while column 0 still starts with true.
    const bool ascending = m_ascending[static_cast<std::size_t>(column)];
    m_ascending[static_cast<std::size_t>(column)] = !ascending;
    return ascending;
}

ListSortDirections& SharedSortDirections() {
    static ListSortDirections directions;
    return directions;
}

void SortRows(std::vector<ListRow>& rows, int column, bool ascending) {
    if (column < 0 || column >= LIST_COLUMNS)
        return;
    const auto index = static_cast<std::size_t>(column);
    const int parameter = SortParameter(SortType::Text, ascending);
    std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& a, const ListRow& b) {
        return CompareListTexts(a.texts[index], b.texts[index], parameter) < 0;
    });
}

} // namespace TSLY::Presentation::Explorer
