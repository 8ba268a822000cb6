// The three relations of a component (children, attached, associated) and the walks over them.
#include "domain/component/CComponentPool.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CSimpleData.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
bool Contains(const ComponentList& list, const IComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}
} // namespace

bool IComponent::RemoveFromLists(const IComponent* component) {
    auto child = std::find(m_children.begin(), m_children.end(), component);
    if (child != m_children.end()) {
        m_children.erase(child);
        return true;
    }
    auto attached = std::find(m_attached.begin(), m_attached.end(), component);
    if (attached != m_attached.end()) {
        m_attached.erase(attached);
        return true;
    }
    return false;
}

void IComponent::RemoveChild(IComponent* child) {
    if (Contains(m_children, child)) {
        std::erase(m_children, child);
        if (m_pEmptySpace)
            m_pEmptySpace->RemoveComponent(child);
        return;
    }
    RemoveFromLists(child);
}

void IComponent::AttachChild(IComponent* component) {
    if (!component || component == this)
        return;
    m_attached.push_back(component);
    component->SetContainer(this);
}

void IComponent::AdoptComponents(const ComponentList& list) {
    for (IComponent* component : list) {
        if (!component || component == this)
            continue;
        component->SetContainer(this);
        m_attached.push_back(component);
    }
}

void IComponent::DetachFromContainer() {
    if (!m_pContainer)
        return;
    DisconnectAll();
    CVisualObject* container = m_pContainer;
    container->RemoveChild(this);
    SetContainer(nullptr);
    if (m_nOrientation != 0)
        ResetOrientation();
    SetX(0);
    SetY(0);
    m_dZ = 0;
    SetFloorX(0);
    SetFloorY(0);
    SetFloorZ(0);
}

void IComponent::AddVirtualComponent(const IComponent* component) {
    m_pVirtualList->AddComponent(component);
}

void IComponent::AddVirtualComponentId(int id) {
    m_pVirtualList->AddId(id);
}

const ComponentList& IComponent::GetAssociatedComponents(bool includeContained) {
    m_pVirtualList->GetComponents(m_associatedList, includeContained);
    return m_associatedList;
}

void IComponent::GetAssociatedType(const std::string& kind, ComponentList& out) {
    for (IComponent* component : GetAssociatedComponents(true))
        if (component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetOptionType(const std::string& kind, ComponentList& out) const {
    for (IComponent* component : m_attached)
        if (component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetChildsType(const std::string& kind, ComponentList& out) {
    ComponentList descendants;
    CollectDescendants(descendants, ALL_EXT, ALL_INT);
    for (IComponent* component : descendants)
        if ((component->GetContainer() || component->IsKind("KIT", false)) &&
            component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetAllLoaded(ComponentList& out) {
    ComponentList related = GetAssociatedComponents(true);
    related.insert(related.end(), m_attached.begin(), m_attached.end());
    related.insert(related.end(), m_children.begin(), m_children.end());
    ComponentList added;
    for (IComponent* component : related)
        if (!Contains(out, component)) {
            out.push_back(component);
            added.push_back(component);
        }
    // Only components met for the first time are walked, so a shared part is visited once.
    for (IComponent* component : added)
        component->GetAllLoaded(out);
}

void IComponent::ReleaseSubtree() {
    m_bReleased = 1;
    CComponentPool* pool = CComponentPool::GetInstance();
    pool->RemoveFromShoppingArea(this);
    for (IComponent* child : m_children)
        if (!child->IsKitMember() || pool->CountComponents(child->GetRunTimeID(), true) > 1)
            child->ReleaseSubtree();
}

IComponent* IComponent::FindParentOf(const IComponent* component) {
    ComponentList related = GetAssociatedComponents(true);
    related.insert(related.end(), m_children.begin(), m_children.end());
    if (Contains(related, component))
        return this;
    for (IComponent* candidate : related)
        if (IComponent* parent = candidate->FindParentOf(component))
            return parent;
    return nullptr;
}

IComponent* IComponent::FindSimpleDataOwner(const Configurator::CSimpleData* record) {
    for (Configurator::CSimpleData* own : m_simpleData)
        if (own == record || own->FindParentOf(record))
            return this;
    ComponentList related = GetAssociatedComponents(true);
    related.insert(related.end(), m_children.begin(), m_children.end());
    for (IComponent* candidate : related)
        if (IComponent* owner = candidate->FindSimpleDataOwner(record))
            return owner;
    return nullptr;
}

} // namespace TSLY::Domain::Component
