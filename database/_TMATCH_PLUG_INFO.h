#pragma once
// One step of a connection path: a cable or adapter and its connectors on the end-1 ("from")
// and end-2 ("to") sides.
namespace TSLY::Services::Database {
class CTConnector;
class CTPlugElement;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Connection {

struct _TMATCH_PLUG_INFO {
    TSLY::Services::Database::CTPlugElement* m_pPlugElement = nullptr;
    TSLY::Services::Database::CTConnector* m_pConnectorFrom = nullptr;
    TSLY::Services::Database::CTConnector* m_pConnectorTo = nullptr;
};

} // namespace TSLY::Domain::Connection
