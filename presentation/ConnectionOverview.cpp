#include "presentation/ConnectionOverview.h"

#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "presentation/TemplateIcons.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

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

// What the rows show of one end component, as places in the list's texts. A component ends
// several connections and its place is costly to work out, so each is worked out once per fill,
// with what the places of one rack share worked out once too; a host's description and icon
// are shared by the components it hosts, and an icon by the hosts of one catalogue row.
struct EndTexts {
    std::uint32_t hostDescription = 0;
    int hostIcon = 0;
    std::uint32_t place = 0;
};

class EndTextCache {
public:
    EndTextCache(OverviewRows& list, std::size_t expected) : m_list(list) { m_texts.reserve(expected); }
    const EndTexts& Of(IComponent* component) {
        auto [it, added] = m_texts.try_emplace(component);
        if (added) {
            IComponent* host = Host(component);
            auto [hostIt, hostAdded] = m_hosts.try_emplace(host);
            if (hostAdded) {
                hostIt->second.hostDescription = m_list.Add(host->GetDescription());
                hostIt->second.hostIcon = m_icons.Of(*host);
            }
            it->second = hostIt->second;
            it->second.place = m_list.Add(component->GetDisplayName(&m_names));
        }
        return it->second;
    }

private:
    OverviewRows& m_list;
    TSLY::Domain::Component::DisplayNameMemo m_names;
    std::unordered_map<const IComponent*, EndTexts> m_texts;
    // The host's texts; its place is not used.
    std::unordered_map<const IComponent*, EndTexts> m_hosts;
    TemplateIcons m_icons;
};

// A connector's label is its catalogue row's: read once per row of the catalogue.
class ConnectorLabels {
public:
    explicit ConnectorLabels(OverviewRows& list) : m_list(list) {}
    std::uint32_t Of(const TSLY::Domain::Component::CConnector* connector) {
        if (!connector)
            return 0;
        auto [it, added] = m_labels.try_emplace(connector->GetTemplate());
        if (added)
            it->second = m_list.Add(connector->GetLabel());
        return it->second;
    }

private:
    OverviewRows& m_list;
    std::unordered_map<const void*, std::uint32_t> m_labels;
};

OverviewRow Row(IComponent* a, const EndTexts* ta, std::uint32_t ca, std::uint32_t cable, std::uint32_t cb,
                const EndTexts* tb) {
    OverviewRow row;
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
    return row;
}

} // namespace

std::uint32_t OverviewRows::Add(std::string text) {
    if (text.empty())
        return 0;
    texts.push_back(std::move(text));
    return static_cast<std::uint32_t>(texts.size() - 1);
}

OverviewRows BuildOverviewRows(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    OverviewRows list;
    const auto& connections = configuration.GetConnectionList();
    list.rows.reserve(connections.size() * 2);
    list.texts.reserve(connections.size() * 3 + 1);
    EndTextCache ends(list, connections.size());
    ConnectorLabels labels(list);
    for (const auto* connection : connections) {
        const IComponent* cableComponent = connection->GetCable();
        if (cableComponent && cableComponent->GetInternalStatus() == TSLY::Domain::Component::BUILT_IN)
            continue;
        IComponent* a = connection->GetComponent(1);
        IComponent* b = connection->GetComponent(2);
        const EndTexts* ta = a ? &ends.Of(a) : nullptr;
        const EndTexts* tb = b ? &ends.Of(b) : nullptr;
        const std::uint32_t la = labels.Of(connection->GetConnector(1));
        const std::uint32_t lb = labels.Of(connection->GetConnector(2));
        const std::uint32_t cable = cableComponent ? list.Add(cableComponent->GetLabel(nullptr)) : 0;
        list.rows.push_back(Row(a, ta, la, cable, lb, tb));
        list.rows.push_back(Row(b, tb, lb, cable, la, ta));
    }
    return list;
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

void SortOverview(OverviewRows& list, int column, bool ascending) {
    if (column < 0 || column >= OVERVIEW_COLUMNS)
        return;
    const auto index = static_cast<std::size_t>(column);
    // Each text the column shows is folded once and the texts are ordered once; the rows then
    // sort by their text's rank. Folded texts order as the list's case-blind comparison does.
    constexpr std::uint32_t UNSEEN = UINT32_MAX;
    std::vector<std::uint32_t> rank(list.texts.size(), UNSEEN);
    std::vector<std::pair<std::string, std::uint32_t>> shown;
    for (const auto& row : list.rows) {
        const std::uint32_t text = row.texts[index];
        if (rank[text] != UNSEEN)
            continue;
        rank[text] = 0;
        std::string key = list.texts[text];
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        shown.emplace_back(std::move(key), text);
    }
    std::sort(shown.begin(), shown.end());
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0 && shown[i].first != shown[i - 1].first)
            ++next;
        rank[shown[i].second] = next;
    }
    std::stable_sort(list.rows.begin(), list.rows.end(), [&](const OverviewRow& a, const OverviewRow& b) {
        const std::uint32_t ra = rank[a.texts[index]];
        const std::uint32_t rb = rank[b.texts[index]];
        return ascending ? ra < rb : rb < ra;
    });
}

OverviewRows RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    OverviewRows list = BuildOverviewRows(configuration);
    SortOverview(list, LOCATION_COLUMN, SharedOverviewDirections().Peek(LOCATION_COLUMN));
    return list;
}

} // namespace TSLY::Presentation::Overview
