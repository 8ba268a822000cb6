#pragma once
// The index of a configuration's components, filled by its areas.
// TODO: the flat records with category numbers and mount states come with the configurator;
// this files the components in the order the areas hand them on.
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {

class CComponentRegistry {
public:
    void AddComponentData(Component::IComponent* component) {
        if (component)
            m_components.push_back(component);
    }
    const std::vector<Component::IComponent*>& GetComponents() const { return m_components; }

private:
    std::vector<Component::IComponent*> m_components;
};

} // namespace TSLY::Domain::Configurator
