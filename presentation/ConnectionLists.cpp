#include "presentation/ConnectionLists.h"

#include "database/CTConnector.h"
#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "presentation/ConnectionTexts.h"

namespace TSLY::Presentation::Connections {

using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Connection::CConnection;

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

const ConnectionListKind& ListKind(ConnectionKind kind) {
    return ConnectionListKinds()[static_cast<std::size_t>(kind)];
}

std::string ConnectorCount(const IComponent& component, const std::string& kind) {
    return std::to_string(component.CountUsedConnectors(kind)) + "/" +
           std::to_string(component.CountConnectors(kind));
}

namespace {

std::vector<std::string> TypeTexts(const TSLY::Domain::Component::CConnector* connector) {
    if (!connector || !connector->GetTemplate())
        return {};
    return connector->GetTemplate()->GetTagList();
}

ConnectionRow MakeRow(ConnectionKind kind, CConnection& connection, IComponent& from) {
    ConnectionRow row;
    row.connection = &connection;
    IComponent* other = connection.GetOtherEnd(&from);
    row.component = other;
    if (!other)
        return row;
    IComponent* host = other;
    if (kind != ConnectionKind::Power)
        if (IComponent* board = TSLY::Domain::Configurator::CFinder::GetInstance()->GetBoardHost(other))
            host = board;
    row.icon = host->GetIconIndex();
    const std::string cable =
        connection.GetCable() ? connection.GetCable()->GetLabel(nullptr) : std::string();
    auto& t = row.texts;
    t.push_back(host->GetDescription());
    t.push_back(other->GetDisplayName());
    switch (kind) {
    case ConnectionKind::Power:
        // Watts and Amps come from the configuration's power accounting.
        t.insert(t.end(), {ConnectorCount(*host, "POWER_OUT"), ConnectorCount(*host, "POWER_IN"),
                           ConnectorCount(*host, "COMM"), std::string(), std::string()});
        break;
    case ConnectionKind::FibreChannel:
        t.push_back(ConnectorCount(*other, "FC"));
        break;
    case ConnectionKind::Console:
        t.insert(t.end(), {ConnectorCount(*host, "CONSOLE_IN"), ConnectorCount(*host, "CONSOLE_OUT")});
        break;
    case ConnectionKind::Network:
        t.push_back(Presentation::NetworkConnectionType(TypeTexts(connection.GetConnector(1))));
        t.push_back(ConnectorCount(*host, "NETWORK"));
        break;
    case ConnectionKind::Storage:
        t.push_back(ConnectorCount(*host, "STORAGE"));
        break;
    case ConnectionKind::Rio:
        t.insert(t.end(), {"RIO", ConnectorCount(*host, "RIO")});
        break;
    }
    t.push_back(cable);
    return row;
}

void AddRowsOf(ConnectionKind kind, IComponent& component, std::vector<ConnectionRow>& rows) {
    const auto& list = ListKind(kind);
    TSLY::Domain::Component::ConnectorList connectors;
    component.GetUsedConnectors(list.connectorKind, connectors);
    for (const auto* connector : connectors)
        for (CConnection* connection : connector->GetConnections())
            if (connection && connection->GetName() == list.connectionName)
                rows.push_back(MakeRow(kind, *connection, component));
}

} // namespace

std::vector<ConnectionRow> ConnectionRows(ConnectionKind kind, IComponent& component) {
    std::vector<ConnectionRow> rows;
    AddRowsOf(kind, component, rows);
    if (kind != ConnectionKind::Power && component.IsKind("BOX", false)) {
        TSLY::Domain::Component::ComponentList descendants;
        component.CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT,
                                     TSLY::Domain::Component::ALL_INT);
        for (IComponent* descendant : descendants)
            AddRowsOf(kind, *descendant, rows);
    }
    return rows;
}

} // namespace TSLY::Presentation::Connections
