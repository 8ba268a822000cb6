#pragma once
// Read-only queries over configurations and components.
// TODO: the chain searches, ordering and the rest of the finder come with the configurator;
// this holds the queries the component model makes.
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConnector;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CFinder {
public:
    using ConnectorList = std::vector<Component::CConnector*>;

    static CFinder* GetInstance();
    static void DestroyInstance();

    // The position summed over the component and its ancestors of kind "COMPONENT".
    double GetAbsoluteX(const Component::IComponent* component) const;
    double GetAbsoluteY(const Component::IComponent* component) const;
    double GetAbsoluteZ(const Component::IComponent* component) const;
    bool IsOutsideRackMode(const Component::IComponent* component) const;
    // The component that holds an associated component, asked of the suite, the floor and the
    // unconfigured area in turn; none when none holds it.
    Component::IComponent* FindParent(CConfiguration* configuration,
                                      const Component::IComponent* component) const;
    // Walking up from the component past every object whose internal status has a bit of the
    // mask: the first component that has none, or none.
    Component::IComponent* GetValidComponent(Component::IComponent* component, int mask) const;
    // Appends the connectors whose acceptance of the type differs from the flag.
    void FilterConnectors(const ConnectorList& connectors, const std::string& type, ConnectorList& out,
                          bool flag) const;
    // True when every connector's connections lead to one and the same far component.
    bool CheckConnectorTargets(const ConnectorList& connectors) const;

private:
    CFinder() = default;
    static CFinder* m_pInstance;
};

} // namespace TSLY::Domain::Configurator
