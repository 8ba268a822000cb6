#pragma once
// The connection lists of the selected component, one per connection kind, as plain data: the
// tabs, their columns and the rows of the connections the component already has.
#include <array>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Connection {
class CConnection;
}

namespace TSLY::Presentation::Connections {

enum class ConnectionKind { Power = 0, FibreChannel = 1, Console = 2, Network = 3, Storage = 4, Rio = 5 };
inline constexpr int CONNECTION_KINDS = 6;

struct ConnectionColumn {
    const char* title;
    int width;
};

struct ConnectionListKind {
    ConnectionKind kind;
    const char* tab;
    int tabImage;
    std::vector<ConnectionColumn> columns;
    // The connection name the list shows and the connector kind it examines.
    const char* connectionName;
    const char* connectorKind;
};

// The six lists in tab order: Power, Fibre Channel, Console, Networking, SCSI, RIO.
const std::array<ConnectionListKind, CONNECTION_KINDS>& ConnectionListKinds();
const ConnectionListKind& ListKind(ConnectionKind kind);

struct ConnectionRow {
    // One text per column of the list.
    std::vector<std::string> texts;
    int icon = 0;
    TSLY::Domain::Component::IComponent* component = nullptr; // the row's other end
    TSLY::Domain::Connection::CConnection* connection = nullptr;
};

// "%d/%d": connected, then all connectors of a kind.
std::string ConnectorCount(const TSLY::Domain::Component::IComponent& component, const std::string& kind);

// The rows of the component's existing connections of the list's kind (the component's own and,
// for every list but Power, those of a box's descendants).
std::vector<ConnectionRow> ConnectionRows(ConnectionKind kind,
                                          TSLY::Domain::Component::IComponent& component);

} // namespace TSLY::Presentation::Connections
