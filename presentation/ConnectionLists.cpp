/*
 * Builds the rows of one connection list for a selected component and answers what a row stands
 * for. BuildConnectionList gathers candidate matches from the configurator, then
 * FillConnectionRows writes the existing connections first and one row per reachable component
 * after them. The row, cable and match lookups further down take that filled list together with a
 * row index. A null connection pointer in a row is what tells a candidate from a made connection.
 * Rows hold plain pointers to components and connections, while the list owns its matches.
 */
#include "presentation/ConnectionLists.h"

#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"
#include "presentation/ConnectionTexts.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Presentation::Connections {

using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Connection::CConnection;

// Built on the first call and shared by reference afterwards. The entries must stay in the order
// of the ConnectionKind values, because ListKind uses the value as an index. The columns of each
// entry must also match, in number and order, the texts that RowOf and AddKindTexts push.
const std::array<ConnectionListKind, CONNECTION_KINDS>& ConnectionListKinds() {
    static const std::array<ConnectionListKind, CONNECTION_KINDS> kinds{{
        {ConnectionKind::Power,
         "Power",
         8,
         {{"Power Component", 180},
          {"Location", 140},
          {"Outlets", 70},
          {"Inlets", 70},
          {"Comm Ports", 70},
          {"Watts", 70},
          {"Amps", 70},
          {"Cable", 150}},
         "POWER_CONNECTION",
         "POWER"},
        {ConnectionKind::FibreChannel,
         "Fibre Channel",
         7,
         {{"FC Component", 180}, {"Location", 140}, {"Connections", 90}, {"Cable", 150}},
         "FC_CONNECTION",
         "FC"},
        {ConnectionKind::Console,
         "Console",
         4,
         {{"Console Component", 180}, {"Location", 140}, {"Inlets", 70}, {"Outlets", 70}, {"Cable", 150}},
         "CONSOLE_CONNECTION",
         "CONSOLE"},
        {ConnectionKind::Network,
         "Networking",
         6,
         {{"Networking Component", 180},
          {"Location", 140},
          {"Connection Type", 140},
          {"Connections", 140},
          {"Cable", 150}},
         "NETWORK_CONNECTION",
         "NETWORK"},
        {ConnectionKind::Storage,
         "SCSI",
         7,
         {{"SCSI Component", 180}, {"Location", 140}, {"Connections", 140}, {"Cable", 150}},
         "SCSI_CONNECTION",
         "STORAGE"},
        {ConnectionKind::Rio,
         "RIO",
         7,
         {{"RIO Component", 180},
          {"Location", 140},
          {"Connection Type", 140},
          {"Connections", 140},
          {"Cable", 150}},
         "RIO_CONNECTION",
         "RIO"},
    }};
    return kinds;
}

// No range check is made, so the kind must be one of the six enumerators, 0 for Power up to 5 for
// Rio.
const ConnectionListKind& ListKind(ConnectionKind kind) {
    return ConnectionListKinds()[static_cast<std::size_t>(kind)];
}

// The used count comes first: two of eight connectors in use give "2/8".
std::string ConnectorCount(const IComponent& component, const std::string& kind) {
    return std::to_string(component.CountUsedConnectors(kind)) + "/" +
           std::to_string(component.CountConnectors(kind));
}

namespace {

using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Connection::CConnectionSnapshot;
using TSLY::Services::Database::CTPlugElement;

// A missing connector or a connector without a template counts as having no tags. The result
// travels through RowOf to AddKindTexts, where just the Network case reads it.
std::vector<std::string> TypeTexts(const TSLY::Domain::Component::CConnector* connector) {
    if (!connector || !connector->GetTemplate())
        return {};
    return connector->GetTemplate()->GetTagList();
}

// Null on either side gives false, so a match that lacks an end never passes this test in
// MatchToConnect.
bool IsSameOrBelow(const IComponent* component, const IComponent* top) {
    return component && top && (component == top || component->IsInside(top));
}

// The columns after "Location" up to "Cable" for the row's component R; H is R's board host.
void AddKindTexts(ConnectionKind kind, std::vector<std::string>& t, IComponent& r, IComponent& h,
                  const std::vector<std::string>& endOneTypes) {
    // The order of the pushed texts is the column order of the kind's entry in
    // ConnectionListKinds; a column added there needs its text here. Fibre Channel counts the
    // connectors of the component itself, the other kinds those of the board host.
    switch (kind) {
    case ConnectionKind::Power:
        t.insert(t.end(),
                 {ConnectorCount(h, "POWER_OUT"), ConnectorCount(h, "POWER_IN"), ConnectorCount(h, "COMM")});
        break;
    case ConnectionKind::FibreChannel:
        t.push_back(ConnectorCount(r, "FC"));
        break;
    case ConnectionKind::Console:
        t.insert(t.end(), {ConnectorCount(h, "CONSOLE_IN"), ConnectorCount(h, "CONSOLE_OUT")});
        break;
    case ConnectionKind::Network:
        t.push_back(Presentation::NetworkConnectionType(endOneTypes));
        t.push_back(ConnectorCount(h, "NETWORK"));
        break;
    case ConnectionKind::Storage:
        t.push_back(ConnectorCount(h, "STORAGE"));
        break;
    case ConnectionKind::Rio:
        t.insert(t.end(), {"RIO", ConnectorCount(h, "RIO")});
        break;
    }
}

// A row of component R: the text and icon of R in the power list, of its board host elsewhere.
ConnectionRow RowOf(ConnectionKind kind, IComponent& r, const std::vector<std::string>& endOneTypes,
                    const CConfiguration* configuration, const IComponent* otherSide,
                    const std::string& cable) {
    ConnectionRow row;
    row.component = &r;
    // A component without a board host stands in as its own host, so the code below can use the
    // host without a null check.
    IComponent* host = CFinder::GetInstance()->GetBoardHost(&r);
    if (!host)
        host = &r;
    // Icon and description come from the shown component, but the Location text in the next column
    // is always taken from R itself.
    const IComponent& shown = kind == ConnectionKind::Power ? r : *host;
    row.icon = shown.GetIconIndex();
    auto& t = row.texts;
    t.push_back(shown.GetDescription());
    t.push_back(r.GetDisplayName());
    AddKindTexts(kind, t, r, *host, endOneTypes);
    if (kind == ConnectionKind::Power) {
        if (configuration) {
            const auto figures = PowerFigures(*configuration, r, otherSide);
            t.insert(t.end(), figures.begin(), figures.end());
        } else {
            // Two empty texts hold the places of Watts and Amps, so that the cable still lands in
            // the last column: 2 + 3 + 2 + 1 makes the eight texts of the power list.
            t.insert(t.end(), 2, std::string());
        }
    }
    t.push_back(cable);
    return row;
}

// Turns a made connection into a row about its far end, seen from the component whose connector
// was examined; for a box that may be a descendant and not the selected component.
ConnectionRow MakeRow(ConnectionKind kind, CConnection& connection, IComponent& from,
                      const CConfiguration* configuration) {
    IComponent* other = connection.GetOtherEnd(&from);
    // Without a far end there is nothing to describe: the row is marked as connected but carries
    // no texts and a null component, so readers of a row must allow for both.
    if (!other) {
        ConnectionRow row;
        row.connection = &connection;
        row.stateImage = STATE_CONNECTED;
        row.overlay = OVERLAY_CONNECTED;
        return row;
    }
    const std::string cable =
        connection.GetCable() ? connection.GetCable()->GetLabel(nullptr) : std::string();
    // The near component goes in as the other side, which PowerFigures may need for the voltage.
    // The type texts come from the connector at end 1, whichever end is the near one.
    ConnectionRow row =
        RowOf(kind, *other, TypeTexts(connection.GetConnector(1)), configuration, &from, cable);
    // RowOf leaves the defaults of a candidate row; these three fields turn it into a connection
    // row.
    row.connection = &connection;
    row.stateImage = STATE_CONNECTED;
    row.overlay = OVERLAY_CONNECTED;
    return row;
}

void AddRowsOf(ConnectionKind kind, IComponent& component, std::vector<ConnectionRow>& rows,
               const CConfiguration* configuration) {
    const auto& list = ListKind(kind);
    TSLY::Domain::Component::ConnectorList connectors;
    // Two filters apply: the connector kind picks the connectors to look at, and the connection
    // name below decides which of their connections belong to this list. Null entries are skipped.
    component.GetUsedConnectors(list.connectorKind, connectors);
    for (const auto* connector : connectors)
        for (CConnection* connection : connector->GetConnections())
            if (connection && connection->GetName() == list.connectionName)
                rows.push_back(MakeRow(kind, *connection, component, configuration));
}

// The component and, for every list but Power, a box's descendants of every status.
std::vector<IComponent*> Visited(ConnectionKind kind, IComponent& component) {
    // The component itself goes first, so its own rows precede those of its descendants.
    std::vector<IComponent*> visited{&component};
    if (kind != ConnectionKind::Power && component.IsKind("BOX", false)) {
        TSLY::Domain::Component::ComponentList descendants;
        component.CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT,
                                     TSLY::Domain::Component::ALL_INT);
        visited.insert(visited.end(), descendants.begin(), descendants.end());
    }
    return visited;
}

// Only a component in a rack of the suite has connection lists.
bool InSuiteRack(const IComponent* component) {
    // Both levels are required: a component outside a rack, or in a rack that is not in a suite,
    // fails, and so does a null component.
    const auto* rack = component ? component->GetContainer("RACK") : nullptr;
    return rack && rack->GetContainer("SUITE");
}

// Gives null when the cable template is absent or is not a plug element; callers have to rule that
// out before using the result.
CTPlugElement* PlugElementOf(const CConnectionSnapshot& match) {
    return dynamic_cast<CTPlugElement*>(match.GetCableTemplate());
}

float CableLength(const CTPlugElement* element) {
    return element->GetCableLength();
}

// Appends the group sorted by cable length; an element goes before the first strictly longer.
void AppendByLength(std::vector<CTPlugElement*>& list, const std::vector<CTPlugElement*>& group) {
    // Just the appended group is sorted; what the list already holds keeps its place. With 4 in
    // the list, a group of 3, 1, 2 gives 4, 1, 2, 3. Equal lengths keep their incoming order
    // because the sort is stable.
    std::vector<CTPlugElement*> sorted = group;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CTPlugElement* a, const CTPlugElement* b) {
        return CableLength(a) < CableLength(b);
    });
    list.insert(list.end(), sorted.begin(), sorted.end());
}

} // namespace

// The special members are defined here because the header only forward-declares
// CConnectionSnapshot, and destroying the owned matches needs the complete type. The list can be
// moved but not copied, as the matches are held by unique_ptr.
ConnectionListData::ConnectionListData() = default;
ConnectionListData::~ConnectionListData() = default;
ConnectionListData::ConnectionListData(ConnectionListData&&) noexcept = default;
ConnectionListData& ConnectionListData::operator=(ConnectionListData&&) noexcept = default;

std::vector<ConnectionRow> ConnectionRows(ConnectionKind kind, IComponent& component) {
    std::vector<ConnectionRow> rows;
    // No configuration is passed, so in the power list the Watts and Amps texts stay empty.
    for (IComponent* visited : Visited(kind, component))
        AddRowsOf(kind, *visited, rows, nullptr);
    return rows;
}

std::array<std::string, 2> PowerFigures(const CConfiguration& configuration, IComponent& component,
                                        const IComponent* otherSide) {
    // A component that is not a power device shows its own draw against its rating, at the voltage
    // type found for the other side.
    if (!component.IsKind("POWER_DEVICE", false)) {
        const int voltage = configuration.GetVoltageType(otherSide);
        return {
            FigureFraction(configuration.GetPowerDraw(&component), configuration.GetPowerRating(&component)),
            FigureFraction(configuration.GetCurrentDraw(&component, voltage),
                           configuration.GetCurrent(&component, voltage))};
    }
    // A power device takes the voltage type from itself, so otherSide plays no part in this
    // branch.
    const int voltage = configuration.GetVoltageType(&component);
    return {FigureFraction(configuration.GetChainPowerDraw(&component),
                           configuration.GetRemainingPowerCapacity(&component)),
            FigureFraction(configuration.GetChainCurrentDraw(&component, voltage),
                           configuration.GetRemainingCurrentCapacity(&component, voltage))};
}

// Outside a suite rack the list comes back with its kind and selection set but without rows or
// matches.
ConnectionListData BuildConnectionList(ConnectionKind kind, CConfiguration& configuration,
                                       IComponent* selected) {
    ConnectionListData list;
    list.kind = kind;
    list.selected = selected;
    if (!InSuiteRack(selected))
        return list;
    // The matches must be gathered before FillConnectionRows runs, since the candidate rows are
    // derived from them. The numeric value of the kind is handed to the configurator, so
    // renumbering the enumerators would change what is asked for here as well as the index in
    // ListKind.
    for (IComponent* visited : Visited(kind, *selected))
        configuration.ConnectByType(static_cast<int>(kind), visited, list.matches);
    FillConnectionRows(list, configuration);
    return list;
}

// Can be called again on the same list: the old rows are dropped first and the matches are left as
// they are. Row indexes held from before the call may then point at other rows.
void FillConnectionRows(ConnectionListData& list, const CConfiguration& configuration) {
    list.rows.clear();
    if (!InSuiteRack(list.selected))
        return;
    const ConnectionKind kind = list.kind;
    for (IComponent* visited : Visited(kind, *list.selected))
        AddRowsOf(kind, *visited, list.rows, &configuration);
    // One candidate row per component it reaches (per board host outside the power list); the
    // keys are kept in a set, so a long match list costs no rescans.
    std::unordered_set<const IComponent*> seen;
    for (const auto& match : list.matches) {
        IComponent* end = match->GetEndComponent(2);
        if (!end)
            continue;
        // The key decides what counts as the same target. Two matches ending at two components
        // with one board host give one row in the network list, but two rows in the power list,
        // where each end is its own key.
        const IComponent* key = end;
        if (kind != ConnectionKind::Power)
            if (const IComponent* host = CFinder::GetInstance()->GetBoardHost(end))
                key = host;
        // The first match for a key supplies the row's component and type texts; later ones add no
        // row but stay in the matches for the cable choice.
        if (!seen.insert(key).second)
            continue;
        // The row's connection stays null, which marks it as a candidate, and its Cable text is
        // empty. The voltage side is the match's end 1, which for a box can be a descendant of the
        // selected component.
        list.rows.push_back(RowOf(kind, *end, TypeTexts(match->GetEndConnector(1)), &configuration,
                                  match->GetEndComponent(1), std::string()));
    }
}

// Works in two passes, first by marking and then by colour. Take A unmarked, B standard of length
// 3, C standard of length 1, D optional and E optional and yellow: the first pass gives A, C, B,
// then D and E by length, and the second moves E behind the rest, giving A, C, B, D, E. The
// elements must not be null.
void OrderPlugElements(std::vector<CTPlugElement*>& elements) {
    std::vector<CTPlugElement*> list;
    std::vector<CTPlugElement*> standard;
    std::vector<CTPlugElement*> optional;
    for (CTPlugElement* element : elements) {
        // The standard test comes first, so an element marked both STANDARD and OPTIONAL counts as
        // standard. One marked STANDARD and COLORED falls through to optional or unmarked.
        // Unmarked elements go straight into the list and keep their incoming order.
        if ((element->ContainsListValue("STANDARD") || element->ContainsListValue("KIT")) &&
            !element->ContainsListValue("COLORED"))
            standard.push_back(element);
        else if (element->ContainsListValue("OPTIONAL"))
            optional.push_back(element);
        else
            list.push_back(element);
    }
    AppendByLength(list, standard);
    AppendByLength(list, optional);
    // A coloured element ends up in its colour group, wherever the first pass put it.
    std::vector<CTPlugElement*> rest;
    // One group each for yellow, green and blue, in that order. An element with several of these
    // marks goes to the first one tested, and one marked COLORED without any of the three stays
    // with the rest.
    std::array<std::vector<CTPlugElement*>, 3> colours;
    for (CTPlugElement* element : list) {
        if (element->ContainsListValue("YELLOW"))
            colours[0].push_back(element);
        else if (element->ContainsListValue("GREEN"))
            colours[1].push_back(element);
        else if (element->ContainsListValue("BLUE"))
            colours[2].push_back(element);
        else
            rest.push_back(element);
    }
    for (const auto& group : colours)
        AppendByLength(rest, group);
    elements = std::move(rest);
}

std::string PlugElementText(const CTPlugElement& element) {
    return "[" + element.GetOptionPartNumber() + "] " + element.GetDescription();
}

std::vector<CTPlugElement*> RowPlugElements(const ConnectionListData& list, int row) {
    std::vector<CTPlugElement*> elements;
    if (row < 0 || row >= static_cast<int>(list.rows.size()))
        return elements;
    const ConnectionRow& r = list.rows[static_cast<std::size_t>(row)];
    // A connection row offers at most one element, that of its own cable; with no cable, or a
    // cable whose template is no plug element, the result is empty.
    if (r.connection) {
        const IComponent* cable = r.connection->GetCable();
        if (auto* element = cable ? dynamic_cast<CTPlugElement*>(cable->GetTemplate()) : nullptr)
            elements.push_back(element);
        return elements;
    }
    if (!r.component)
        return elements;
    // Several matches may reach the component with the same plug element; the set keeps each
    // element once, compared by pointer. Matches without a plug element are left out.
    std::unordered_set<const CTPlugElement*> seen;
    for (const auto& match : list.matches)
        if (match->GetEndComponent(2) == r.component)
            if (CTPlugElement* element = PlugElementOf(*match); element && seen.insert(element).second)
                elements.push_back(element);
    OrderPlugElements(elements);
    return elements;
}

// A null element is refused at the start, as it would otherwise equal the null that PlugElementOf
// gives for a match without a plug element. The returned match still belongs to the list, so the
// pointer must not be used after the list's matches are cleared or destroyed.
CConnectionSnapshot* MatchToConnect(const ConnectionListData& list, int row, const CTPlugElement* element) {
    if (!element || row < 0 || row >= static_cast<int>(list.rows.size()))
        return nullptr;
    const ConnectionRow& r = list.rows[static_cast<std::size_t>(row)];
    if (r.connection || !r.component)
        return nullptr;
    // Matches are tried in the order they were gathered and the first that fits wins. Both ends
    // may lie below the components compared, so a match made for a part inside the selected box is
    // found too.
    for (const auto& match : list.matches)
        if (PlugElementOf(*match) == element && IsSameOrBelow(match->GetEndComponent(1), list.selected) &&
            IsSameOrBelow(match->GetEndComponent(2), r.component))
            return match.get();
    return nullptr;
}

IComponent* PickedComponent(const ConnectionListData& list, int row) {
    // The -1 that RowAfterChange returns for an empty list ends here as null.
    if (row < 0 || row >= static_cast<int>(list.rows.size()))
        return nullptr;
    const ConnectionRow& r = list.rows[static_cast<std::size_t>(row)];
    if (r.connection)
        return r.connection->GetOtherEnd(list.selected);
    return r.component;
}

int RowAfterChange(const ConnectionListData& list, const IComponent* component) {
    if (list.rows.empty())
        return -1;
    // Candidate rows are passed over because their connection is null. If rows 0 and 1 are
    // connections and the second has the component at end 2, the result is 1; with no such row it
    // is 0, even if row 0 is a candidate.
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        if (list.rows[i].connection && list.rows[i].connection->GetComponent(2) == component)
            return static_cast<int>(i);
    return 0;
}

} // namespace TSLY::Presentation::Connections
