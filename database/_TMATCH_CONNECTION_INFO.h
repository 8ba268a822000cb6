#pragma once
// A connection match: which cable or adapter, extended by at most two more plug elements,
// joins which candidate connectors; at connect time also the two components and their end
// connector groups.
#include "database/_TMATCH_PLUG_INFO.h"

#include <list>
#include <memory>
#include <vector>

namespace TSLY::Domain::Component {
class CConnectorGroup;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Connection {

using TConnectorList = std::vector<TSLY::Services::Database::CTConnector*>;
using TPlugPath = std::list<std::unique_ptr<_TMATCH_PLUG_INFO>>;

struct _TMATCH_CONNECTION_INFO {
    _TMATCH_CONNECTION_INFO() = default;
    // Shares the connectors and copies every step of the path.
    _TMATCH_CONNECTION_INFO(const _TMATCH_CONNECTION_INFO& other);
    _TMATCH_CONNECTION_INFO& operator=(const _TMATCH_CONNECTION_INFO&) = delete;
    virtual ~_TMATCH_CONNECTION_INFO() = default;

    // Same plug elements along the path, joined by the same connectors, between the same
    // candidate connectors.
    bool IsSameMatch(const _TMATCH_CONNECTION_INFO& other) const;

    int m_nId = -1;
    TSLY::Domain::Component::IComponent* m_pFirstComponent = nullptr;
    TSLY::Domain::Component::IComponent* m_pSecondComponent = nullptr;
    TSLY::Domain::Component::CConnectorGroup* m_pFirstGroup = nullptr;
    TSLY::Domain::Component::CConnectorGroup* m_pSecondGroup = nullptr;
    TSLY::Services::Database::CTPlugElement* m_pPlugElement = nullptr;
    TConnectorList m_firstConnectors;
    TConnectorList m_secondConnectors;
    TPlugPath m_path;
};

// A list of matches that owns them.
using TMatchList = std::list<std::unique_ptr<_TMATCH_CONNECTION_INFO>>;

} // namespace TSLY::Domain::Connection
