#include "presentation/ConnectionOverview.h"

#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "presentation/ListSort.h"

#include <algorithm>

namespace TSLY::Presentation::Overview {

using TSLY::Domain::Component::IComponent;

const std::array<OverviewColumn, OVERVIEW_COLUMNS> kOverviewColumns{{
    {"From Component", 210},
    {"Location", 120},
    {"From Connector", 90},
    {"Cable/Adapter", 150},
    {"To Connector", 90},
    {"To Component", 210},
    {"Location", 120},
}};

namespace {

constexpr int LOCATION_COLUMN = 1;

IComponent* Host(IComponent* component) {
    IComponent* host = TSLY::Domain::Configurator::CFinder::GetInstance()->GetBoardHost(component);
    return host ? host : component;
}

OverviewRow Row(const TSLY::Domain::Connection::CConnection& connection, int from, int to) {
    OverviewRow row;
    IComponent* a = connection.GetComponent(from);
    IComponent* b = connection.GetComponent(to);
    const auto* ca = connection.GetConnector(from);
    const auto* cb = connection.GetConnector(to);
    row.component = a;
    if (a) {
        IComponent* host = Host(a);
        row.texts[0] = host->GetDescription();
        row.icon = host->GetIconIndex();
        row.texts[1] = a->GetDisplayName();
    }
    row.texts[2] = ca ? ca->GetLabel() : std::string();
    row.texts[3] = connection.GetCable() ? connection.GetCable()->GetLabel(nullptr) : std::string();
    row.texts[4] = cb ? cb->GetLabel() : std::string();
    if (b) {
        row.texts[5] = Host(b)->GetDescription();
        row.texts[6] = b->GetDisplayName();
    }
    return row;
}

} // namespace

std::vector<OverviewRow> BuildOverviewRows(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    std::vector<OverviewRow> rows;
    rows.reserve(configuration.GetConnectionList().size() * 2);
    for (const auto* connection : configuration.GetConnectionList()) {
        const IComponent* cable = connection->GetCable();
        if (cable && cable->GetInternalStatus() == TSLY::Domain::Component::BUILT_IN)
            continue;
        rows.push_back(Row(*connection, 1, 2));
        rows.push_back(Row(*connection, 2, 1));
    }
    return rows;
}

bool OverviewSortDirections::Next(int column) {
    if (column < 0 || column >= OVERVIEW_COLUMNS)
        return true;
    const bool ascending = m_ascending[static_cast<std::size_t>(column)];
    m_ascending[static_cast<std::size_t>(column)] = !ascending;
    return ascending;
}

bool OverviewSortDirections::Peek(int column) const {
    return column < 0 || column >= OVERVIEW_COLUMNS || m_ascending[static_cast<std::size_t>(column)];
}

void OverviewSortDirections::Reset() {
    m_ascending.fill(true);
    m_ascending[0] = false;
}

OverviewSortDirections& SharedOverviewDirections() {
    static OverviewSortDirections directions = [] {
        OverviewSortDirections d;
        d.Reset();
        return d;
    }();
    return directions;
}

void SortOverview(std::vector<OverviewRow>& rows, int column, bool ascending) {
    if (column < 0 || column >= OVERVIEW_COLUMNS)
        return;
    const auto index = static_cast<std::size_t>(column);
    const int parameter = SortParameter(SortType::Text, ascending);
    std::stable_sort(rows.begin(), rows.end(), [&](const OverviewRow& a, const OverviewRow& b) {
        return CompareListTexts(a.texts[index], b.texts[index], parameter) < 0;
    });
}

std::vector<OverviewRow> RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    std::vector<OverviewRow> rows = BuildOverviewRows(configuration);
    SortOverview(rows, LOCATION_COLUMN, SharedOverviewDirections().Peek(LOCATION_COLUMN));
    return rows;
}

} // namespace TSLY::Presentation::Overview
