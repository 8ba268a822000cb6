#include "presentation/ConnectionOverview.h"

#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "foundation/PointerMap.h"
#include "presentation/TemplateIcons.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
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
    EndTexts Of(IComponent* component) {
        auto [texts, added] = m_texts.try_emplace(component);
        if (added) {
            IComponent* host = Host(component);
            auto [hostTexts, hostAdded] = m_hosts.try_emplace(host);
            if (hostAdded) {
                hostTexts.hostDescription = m_list.Add(host->GetDescription());
                hostTexts.hostIcon = m_icons.Of(*host);
            }
            texts = hostTexts;
            texts.place = m_list.Add(component->GetDisplayName(&m_names));
        }
        return texts;
    }

private:
    OverviewRows& m_list;
    TSLY::Domain::Component::DisplayNameMemo m_names;
    PointerMap<EndTexts> m_texts;
    // The host's texts; its place is not used.
    PointerMap<EndTexts> m_hosts;
    TemplateIcons m_icons;
};

// A connector's label is its catalogue row's: read once per row of the catalogue.
class ConnectorLabels {
public:
    explicit ConnectorLabels(OverviewRows& list) : m_list(list) {}
    std::uint32_t Of(const TSLY::Domain::Component::CConnector* connector) {
        if (!connector)
            return 0;
        auto [label, added] = m_labels.try_emplace(connector->GetTemplate());
        if (added)
            label = m_list.Add(connector->GetLabel());
        return label;
    }

private:
    OverviewRows& m_list;
    PointerMap<std::uint32_t> m_labels;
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

// A folded text and its place in the list's texts.
struct FoldedText {
    std::string_view text;
    std::uint32_t place;
};

// The byte of a text at a depth as std::string compares it, -1 past its end.
int ByteAt(std::string_view text, std::size_t depth) {
    return depth < text.size() ? static_cast<unsigned char>(text[depth]) : -1;
}

// Orders texts as std::string compares them. The places of one rack share long beginnings, which
// a comparison sort reads again on every comparison; this reads each text a byte at a time and
// each shared beginning once (three-way radix quicksort). Every text in [first, last) has the same
// first `depth` bytes.
void SortFolded(FoldedText* first, FoldedText* last, std::size_t depth) {
    constexpr std::ptrdiff_t FEW = 12;
    while (last - first > 1) {
        if (last - first <= FEW) {
            std::sort(first, last, [depth](const FoldedText& a, const FoldedText& b) {
                return a.text.substr(depth) < b.text.substr(depth);
            });
            return;
        }
        const int pivot = ByteAt(first[(last - first) / 2].text, depth);
        FoldedText* below = first;
        FoldedText* above = last;
        for (FoldedText* it = first; it < above;) {
            const int byte = ByteAt(it->text, depth);
            if (byte < pivot)
                std::swap(*below++, *it++);
            else if (byte > pivot)
                std::swap(*it, *--above);
            else
                ++it;
        }
        SortFolded(first, below, depth);
        SortFolded(above, last, depth);
        if (pivot < 0)
            return; // the middle texts end here: all equal
        first = below;
        last = above;
        ++depth;
    }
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
        const EndTexts textsA = a ? ends.Of(a) : EndTexts{};
        const EndTexts textsB = b ? ends.Of(b) : EndTexts{};
        const EndTexts* ta = a ? &textsA : nullptr;
        const EndTexts* tb = b ? &textsB : nullptr;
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
    // go to their text's rank, which keeps rows of equal texts in their order and costs one pass
    // whatever the number of rows. Folded texts order as the list's case-blind comparison does.
    constexpr std::uint32_t UNSEEN = UINT32_MAX;
    std::vector<std::uint32_t> rank(list.texts.size(), UNSEEN);
    std::vector<std::uint32_t> places;
    std::size_t length = 0;
    for (const auto& row : list.rows) {
        const std::uint32_t text = row.texts[index];
        if (rank[text] != UNSEEN)
            continue;
        rank[text] = 0;
        places.push_back(text);
        length += list.texts[text].size();
    }
    // The folded texts side by side in one block; a byte folds as std::tolower folds it.
    std::array<char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
    std::string block;
    block.reserve(length);
    for (const std::uint32_t place : places)
        for (const char c : list.texts[place])
            block += fold[static_cast<unsigned char>(c)];
    std::vector<FoldedText> shown;
    shown.reserve(places.size());
    std::size_t at = 0;
    for (const std::uint32_t place : places) {
        const std::size_t size = list.texts[place].size();
        shown.push_back({std::string_view(block).substr(at, size), place});
        at += size;
    }
    SortFolded(shown.data(), shown.data() + shown.size(), 0);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0 && shown[i].text != shown[i - 1].text)
            ++next;
        rank[shown[i].place] = next;
    }
    if (!ascending)
        for (const auto& folded : shown)
            rank[folded.place] = next - rank[folded.place];
    // Where each rank's rows begin, then every row to its place in one pass.
    std::vector<std::size_t> begin(static_cast<std::size_t>(next) + 2, 0);
    for (const auto& row : list.rows)
        ++begin[rank[row.texts[index]] + 1];
    for (std::size_t r = 1; r < begin.size(); ++r)
        begin[r] += begin[r - 1];
    std::vector<OverviewRow> sorted(list.rows.size());
    for (const auto& row : list.rows)
        sorted[begin[rank[row.texts[index]]]++] = row;
    list.rows = std::move(sorted);
}

OverviewRows RefillOverview(const TSLY::Domain::Configurator::CConfiguration& configuration) {
    OverviewRows list = BuildOverviewRows(configuration);
    SortOverview(list, LOCATION_COLUMN, SharedOverviewDirections().Peek(LOCATION_COLUMN));
    return list;
}

} // namespace TSLY::Presentation::Overview
