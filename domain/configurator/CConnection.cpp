#include "domain/configurator/CConnection.h"

#include "domain/component/CConnector.h"

namespace TSLY::Domain::Connection {

void CConnection::SetEnd(int end, Component::IComponent* component, Component::CConnector* connector) {
    if (end == FROM) {
        m_pFromComponent = component;
        m_pFromConnector = connector;
    } else if (end == TO) {
        m_pToComponent = component;
        m_pToConnector = connector;
    } else {
        return;
    }
    if (connector)
        connector->AddConnection(this);
}

Component::IComponent* CConnection::GetComponent(int end) const {
    return end == FROM ? m_pFromComponent : end == TO ? m_pToComponent : nullptr;
}

Component::CConnector* CConnection::GetConnector(int end) const {
    return end == FROM ? m_pFromConnector : end == TO ? m_pToConnector : nullptr;
}

void CConnection::Disconnect() {
    if (m_pFromConnector)
        m_pFromConnector->RemoveConnection(this);
    if (m_pToConnector)
        m_pToConnector->RemoveConnection(this);
}

void CConnection::WalkPathFromEnd(int, int, Component::CConnector*,
                                  std::vector<Component::CConnectorGroup*>&) {
    // TODO: the connection's path segments come with the cabling engine; nothing to walk yet.
}

} // namespace TSLY::Domain::Connection
