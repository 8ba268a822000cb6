#include "domain/component/CCompositeComponent.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CVirtualComponentList.h"

#include <algorithm>

namespace TSLY::Domain::Component {

void CCompositeComponent::CollectChildren(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectChildren(list, externalMask, internalMask);
    }
}

void CCompositeComponent::CollectDescendants(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectDescendants(list, externalMask, internalMask);
    }
    const ComponentList associated = GetAssociatedComponents(true);
    for (IComponent* component : associated)
        if (std::find(list.begin(), list.end(), component) == list.end() &&
            Passes(component, externalMask, internalMask))
            list.push_back(component);
}

void CCompositeComponent::DisconnectAll() {
    for (IComponent* child : m_children)
        child->DisconnectAll();
    IComponent::DisconnectAll();
}

bool CCompositeComponent::HasConnections() const {
    VisitedComponents visited;
    return ConnectedWithin(visited);
}

bool CCompositeComponent::ConnectedWithin(VisitedComponents& visited) const {
    if (!visited.insert(this).second)
        return false;
    if (IComponent::HasConnections())
        return true;
    // Associated components may point back at this one; each is asked once.
    const auto connected = [&visited](const IComponent* component) {
        if (const auto* composite = dynamic_cast<const CCompositeComponent*>(component))
            return composite->ConnectedWithin(visited);
        return visited.insert(component).second && component->HasConnections();
    };
    if (std::any_of(m_children.begin(), m_children.end(), connected))
        return true;
    ComponentList associated;
    GetVirtualList()->GetComponents(associated, true);
    return std::any_of(associated.begin(), associated.end(), connected);
}

} // namespace TSLY::Domain::Component
