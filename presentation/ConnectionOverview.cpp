#include "presentation/ConnectionOverview.h"

#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <unordered_map>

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

// What the rows show of one end component. A component ends several connections and its place
// is costly to work out, so each is worked out once per fill.
struct EndTexts {
    std::string hostDescription;
    int hostIcon = 0;
    std::string place;
};

class EndTextCache {
public:
    explicit EndTextCache(std::size_t expected) { m_texts.reserve(expected); }
    const EndTexts& Of(IComponent* component) {
        auto [it, added] = m_texts.try_emplace(component);
        if (added) {
            IComponent* host = Host(component);
            it->second.hostDescription = host->GetDescription();
            it->second.hostIcon = host->GetIconIndex();
            it->second.place = component->GetDisplayName();
        }
        return it->second;
    }

private:
    std::unordered_map<const IComponent*, EndTexts> m_texts;
};

void FillRow(OverviewRow& row, IComponent* a, const EndTexts* ta, const std::string& ca,
             const std::string& cable, const std::string& cb, const EndTexts* tb) {
    row.component = a;
    if (ta) {
        row.texts[0] = ta->hostDescription;
        row.icon = ta->hostIcon;
        row.texts[1] = ta->place;
    }
    row.texts[2] = ca;
    row.texts[3] = cable;
    row.texts[4] = cb;
    if (tb) {
        row.texts[5] = tb->hostDescription;
        row.texts[6] = tb->place;
    }
}

} // namespace

std::vector<OverviewRow> BuildOverviewRows(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    std::vector<OverviewRow> rows;
    const auto& connections = configuration.GetConnectionList();
    rows.reserve(connections.size() * 2);
    EndTextCache ends(connections.size());
    for (const auto* connection : connections) {
        const IComponent* cableComponent = connection->GetCable();
        if (cableComponent && cableComponent->GetInternalStatus() == TSLY::Domain::Component::BUILT_IN)
            continue;
        IComponent* a = connection->GetComponent(1);
        IComponent* b = connection->GetComponent(2);
        const auto* ca = connection->GetConnector(1);
        const auto* cb = connection->GetConnector(2);
        const EndTexts* ta = a ? &ends.Of(a) : nullptr;
        const EndTexts* tb = b ? &ends.Of(b) : nullptr;
        const std::string la = ca ? ca->GetLabel() : std::string();
        const std::string lb = cb ? cb->GetLabel() : std::string();
        const std::string cable = cableComponent ? cableComponent->GetLabel(nullptr) : std::string();
        FillRow(rows.emplace_back(), a, ta, la, cable, lb, tb);
        FillRow(rows.emplace_back(), b, tb, lb, cable, la, ta);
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
    // Folding each text once and moving the rows once keeps a sort of a large list n log n in
    // cheap comparisons; folded texts order as the list's case-blind comparison does.
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        std::string key = row.texts[index];
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keys.push_back(std::move(key));
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    // Each row moves along its cycle of the order, in place.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        OverviewRow held = std::move(rows[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            rows[at] = std::move(rows[from]);
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
}

std::vector<OverviewRow> RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    std::vector<OverviewRow> rows = BuildOverviewRows(configuration);
    SortOverview(rows, LOCATION_COLUMN, SharedOverviewDirections().Peek(LOCATION_COLUMN));
    return rows;
}

} // namespace TSLY::Presentation::Overview
