#include "database/_TMATCH_CONNECTION_INFO.h"

namespace TSLY::Domain::Connection {

_TMATCH_CONNECTION_INFO::_TMATCH_CONNECTION_INFO(const _TMATCH_CONNECTION_INFO& other)
    : m_nId(other.m_nId), m_pFirstComponent(other.m_pFirstComponent),
      m_pSecondComponent(other.m_pSecondComponent), m_pFirstGroup(other.m_pFirstGroup),
      m_pSecondGroup(other.m_pSecondGroup), m_pPlugElement(other.m_pPlugElement),
      m_firstConnectors(other.m_firstConnectors), m_secondConnectors(other.m_secondConnectors) {
    for (const auto& step : other.m_path)
        m_path.push_back(std::make_unique<_TMATCH_PLUG_INFO>(*step));
}

bool _TMATCH_CONNECTION_INFO::IsSameMatch(const _TMATCH_CONNECTION_INFO& other) const {
    if (m_pPlugElement != other.m_pPlugElement || m_path.size() != other.m_path.size() ||
        m_firstConnectors != other.m_firstConnectors || m_secondConnectors != other.m_secondConnectors)
        return false;
    // The outer ends are only the connectors tried last; the candidate lists stand for them.
    auto a = m_path.begin();
    auto b = other.m_path.begin();
    for (std::size_t i = 0; a != m_path.end(); ++a, ++b, ++i) {
        if ((*a)->m_pPlugElement != (*b)->m_pPlugElement)
            return false;
        if (i > 0 && (*a)->m_pConnectorFrom != (*b)->m_pConnectorFrom)
            return false;
        if (i + 1 < m_path.size() && (*a)->m_pConnectorTo != (*b)->m_pConnectorTo)
            return false;
    }
    return true;
}

} // namespace TSLY::Domain::Connection
