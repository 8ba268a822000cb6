#pragma once
// A connection match: which cable or adapter, extended by at most two more plug elements,
// joins which candidate connectors; at connect time also the two components and their end
// connector groups.
#include "database/SmallList.h"
#include "database/_TMATCH_PLUG_INFO.h"

#include <memory>
#include <vector>

namespace TSLY::Domain::Component {
class CConnectorGroup;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Connection {

// A cable end offers one or two connectors, a path has at most three steps: both are kept in
// the match itself, so that making and copying a match is a single allocation.
using TConnectorList = TSLY::Services::Database::SmallList<TSLY::Services::Database::CTConnector*, 2>;
using TPlugPath = TSLY::Services::Database::SmallList<_TMATCH_PLUG_INFO, 3>;

struct _TMATCH_CONNECTION_INFO {
    _TMATCH_CONNECTION_INFO() = default;
    // Copies the candidate lists and the path; the rows they name are shared.
    _TMATCH_CONNECTION_INFO(const _TMATCH_CONNECTION_INFO& other) = default;
    _TMATCH_CONNECTION_INFO& operator=(const _TMATCH_CONNECTION_INFO&) = delete;
    ~_TMATCH_CONNECTION_INFO() = default;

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

// A list of matches that owns them. Each match keeps its place while the list grows.
using TMatchList = std::vector<std::unique_ptr<_TMATCH_CONNECTION_INFO>>;

} // namespace TSLY::Domain::Connection
