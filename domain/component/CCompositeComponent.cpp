#include "domain/component/CCompositeComponent.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/DescendantWalk.h"

#include <algorithm>

namespace TSLY::Domain::Component {

void CCompositeComponent::CollectChildren(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectChildren(list, externalMask, internalMask);
    }
}

thread_local DescendantWalkScope::Walk* DescendantWalkScope::t_current = nullptr;

DescendantWalkScope::DescendantWalkScope(ComponentList& list) {
    if (t_current && t_current->list == &list)
        return;
    m_own.list = &list;
    m_own.outer = t_current;
    t_current = &m_own;
    m_bOwner = true;
}

DescendantWalkScope::~DescendantWalkScope() {
    if (m_bOwner)
        t_current = m_own.outer;
}

bool DescendantWalkScope::Listed(const IComponent* component) {
    // A short list is searched as it is.
    constexpr std::size_t SHORT_LIST = 32;
    Walk& walk = *t_current;
    const ComponentList& list = *walk.list;
    if (list.size() < SHORT_LIST)
        return std::find(list.begin(), list.end(), component) != list.end();
    for (; walk.seen < list.size(); ++walk.seen)
        walk.listed.insert(list[walk.seen]);
    return walk.listed.contains(component);
}

void CCompositeComponent::CollectDescendants(ComponentList& list, int externalMask, int internalMask) {
    const DescendantWalkScope scope(list);
    for (IComponent* child : m_children) {
        if (Passes(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectDescendants(list, externalMask, internalMask);
    }
    for (IComponent* component : GetAssociatedComponents(true))
        if (!DescendantWalkScope::Listed(component) && Passes(component, externalMask, internalMask))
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
