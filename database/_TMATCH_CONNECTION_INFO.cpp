#include "database/_TMATCH_CONNECTION_INFO.h"

namespace TSLY::Domain::Connection {

bool _TMATCH_CONNECTION_INFO::IsSameMatch(const _TMATCH_CONNECTION_INFO& other) const {
    if (m_pPlugElement != other.m_pPlugElement || m_path.size() != other.m_path.size() ||
        m_firstConnectors != other.m_firstConnectors || m_secondConnectors != other.m_secondConnectors)
        return false;
    // The outer ends are only the connectors tried last; the candidate lists stand for them.
    auto a = m_path.begin();
    auto b = other.m_path.begin();
    for (std::size_t i = 0; a != m_path.end(); ++a, ++b, ++i) {
        if (a->m_pPlugElement != b->m_pPlugElement)
            return false;
        if (i > 0 && a->m_pConnectorFrom != b->m_pConnectorFrom)
            return false;
        if (i + 1 < m_path.size() && a->m_pConnectorTo != b->m_pConnectorTo)
            return false;
    }
    return true;
}

} // namespace TSLY::Domain::Connection
