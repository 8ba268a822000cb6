#include "domain/configurator/CFinder.h"

#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"

namespace TSLY::Domain::Configurator {

using Component::CConnector;
using Component::IComponent;

CFinder* CFinder::m_pInstance = nullptr;

CFinder* CFinder::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CFinder;
    return m_pInstance;
}

void CFinder::DestroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

namespace {
template <typename Read> double SumOverAncestors(const IComponent* component, Read read) {
    double sum = 0.0;
    const Component::CVisualObject* object = component;
    while (object && object->IsKind("COMPONENT", false)) {
        sum += read(static_cast<const IComponent*>(object));
        object = object->GetContainer();
    }
    return sum;
}
} // namespace

double CFinder::GetAbsoluteX(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetX(); });
}

double CFinder::GetAbsoluteY(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetY(); });
}

double CFinder::GetAbsoluteZ(const IComponent* component) const {
    return SumOverAncestors(component, [](const IComponent* c) { return c->GetPositionZ(); });
}

bool CFinder::IsOutsideRackMode(const IComponent*) const {
    // TODO: the simple-data records that carry the mode come with the configurator; until then
    // every component counts as in rack mode.
    return false;
}

IComponent* CFinder::FindParent(CConfiguration* configuration, const IComponent* component) const {
    if (!configuration || !component)
        return nullptr;
    if (IComponent* parent = configuration->GetSuite()->FindParentOf(component))
        return parent;
    if (IComponent* parent = configuration->GetFloor()->FindParentOf(component))
        return parent;
    Component::IModelContext* document = Component::IModelContext::GetActive();
    Component::CUnConfigured* unconfigured = document ? document->GetUnConfigured() : nullptr;
    return unconfigured ? unconfigured->FindParentOf(component) : nullptr;
}

IComponent* CFinder::GetValidComponent(IComponent* component, int mask) const {
    Component::CVisualObject* object = component;
    while (object && (object->GetInternalStatus() & mask))
        object = object->GetContainer();
    return object && object->IsKind("COMPONENT", false) ? dynamic_cast<IComponent*>(object) : nullptr;
}

void CFinder::FilterConnectors(const ConnectorList& connectors, const std::string& type, ConnectorList& out,
                               bool flag) const {
    for (CConnector* connector : connectors)
        if (connector->AcceptsType(type) != flag)
            out.push_back(connector);
}

bool CFinder::CheckConnectorTargets(const ConnectorList& connectors) const {
    int counted = 0;
    const IComponent* first = nullptr;
    for (const CConnector* connector : connectors)
        for (const Connection::CConnection* connection : connector->GetConnections()) {
            const int near = connection->GetConnector(Connection::CConnection::FROM) == connector
                                 ? Connection::CConnection::FROM
                                 : Connection::CConnection::TO;
            const IComponent* far = connection->GetComponent(near == Connection::CConnection::FROM
                                                                 ? Connection::CConnection::TO
                                                                 : Connection::CConnection::FROM);
            if (counted == 0) {
                first = far;
                counted = 1;
            } else if (far == first) {
                ++counted;
            }
        }
    return counted == static_cast<int>(connectors.size());
}

} // namespace TSLY::Domain::Configurator
