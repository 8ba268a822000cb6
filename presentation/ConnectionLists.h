#pragma once
// The connection lists of the selected component, one per connection kind, as plain data: the
// tabs, their columns, the rows of the connections the component already has and of the
// components it could be connected to, and the cables or adapters that can make a connection.
#include "domain/UpdateHint.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Connection {
class CConnection;
class CConnectionSnapshot;
} // namespace TSLY::Domain::Connection
namespace TSLY::Domain::Configurator {
class CConfiguration;
}
namespace TSLY::Services::Database {
class CTPlugElement;
}

namespace TSLY::Presentation::Connections {

enum class ConnectionKind { Power = 0, FibreChannel = 1, Console = 2, Network = 3, Storage = 4, Rio = 5 };
inline constexpr int CONNECTION_KINDS = 6;
// The hints on which a list is filled again (a hidden list when it is next shown).
inline constexpr long CONNECTION_LIST_HINTS =
    TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED | TSLY::Document::HINT_SOLUTION |
    TSLY::Document::HINT_CONNECTIONS | TSLY::Document::HINT_EXPLORER_FOCUS;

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

// State images of the rows (1: a component that could be connected, 2: a made connection) and
// the overlay drawn over a connection row's icon.
inline constexpr int STATE_CANDIDATE = 1;
inline constexpr int STATE_CONNECTED = 2;
inline constexpr int OVERLAY_CONNECTED = 1;

struct ConnectionRow {
    // One text per column of the list.
    std::vector<std::string> texts;
    int icon = 0;
    int stateImage = STATE_CANDIDATE;
    int overlay = 0;
    // The other end of a connection row; the candidate's end-2 component of a candidate row.
    TSLY::Domain::Component::IComponent* component = nullptr;
    // Null on a candidate row.
    TSLY::Domain::Connection::CConnection* connection = nullptr;
};

using MatchList = std::vector<std::unique_ptr<TSLY::Domain::Connection::CConnectionSnapshot>>;

// One list filled for a component: its connection rows first, then one row per component it could
// be connected to, and the candidate connections those rows stand for, in the configurator's order.
struct ConnectionListData {
    ConnectionListData();
    ~ConnectionListData();
    ConnectionListData(ConnectionListData&&) noexcept;
    ConnectionListData& operator=(ConnectionListData&&) noexcept;

    ConnectionKind kind = ConnectionKind::Power;
    TSLY::Domain::Component::IComponent* selected = nullptr;
    std::vector<ConnectionRow> rows;
    MatchList matches;
};

// "%d/%d": connected, then all connectors of a kind.
std::string ConnectorCount(const TSLY::Domain::Component::IComponent& component, const std::string& kind);

// The rows of the component's existing connections of the list's kind (the component's own and,
// for every list but Power, those of a box's descendants).
std::vector<ConnectionRow> ConnectionRows(ConnectionKind kind,
                                          TSLY::Domain::Component::IComponent& component);

// "Watts" and "Amps" of the power list for the row's component, with the voltage of the other side
// (the selected component, or the candidate's end-1 component); a power device shows its chain's
// draw against its remaining capacity.
std::array<std::string, 2> PowerFigures(const TSLY::Domain::Configurator::CConfiguration& configuration,
                                        TSLY::Domain::Component::IComponent& component,
                                        const TSLY::Domain::Component::IComponent* otherSide);

// The whole list for the selected component; empty unless it sits in a rack of the suite.
ConnectionListData BuildConnectionList(ConnectionKind kind,
                                       TSLY::Domain::Configurator::CConfiguration& configuration,
                                       TSLY::Domain::Component::IComponent* selected);

// The rows of a list whose candidates are gathered already (list.matches): the connection rows of
// the selected component, then the candidate rows.
void FillConnectionRows(ConnectionListData& list,
                        const TSLY::Domain::Configurator::CConfiguration& configuration);

// Plug elements in the order the combo box shows them: unmarked, standard and kit (not
// coloured), optional, then the yellow, green and blue ones, each group by cable length.
void OrderPlugElements(std::vector<TSLY::Services::Database::CTPlugElement*>& elements);
// "[" option part number "] " description.
std::string PlugElementText(const TSLY::Services::Database::CTPlugElement& element);
// The combo box of a row: the cable of a connection row; the distinct plug elements of the
// candidates to a candidate row's component, ordered; none for another row.
std::vector<TSLY::Services::Database::CTPlugElement*> RowPlugElements(const ConnectionListData& list,
                                                                      int row);

// The candidate that Connect makes real: the first whose plug element is the chosen one, whose
// end 1 is the selected component or below it and whose end 2 is the row's component or below
// it; null when none (or when the row is no candidate row).
TSLY::Domain::Connection::CConnectionSnapshot*
MatchToConnect(const ConnectionListData& list, int row,
               const TSLY::Services::Database::CTPlugElement* element);

// The component a row points at: a connection's other end relative to the selected component,
// a candidate's component; null outside the rows.
TSLY::Domain::Component::IComponent* PickedComponent(const ConnectionListData& list, int row);

// The row selected again after a change: the first connection row whose end 2 is the
// component, else row 0; -1 without rows.
int RowAfterChange(const ConnectionListData& list, const TSLY::Domain::Component::IComponent* component);

} // namespace TSLY::Presentation::Connections
