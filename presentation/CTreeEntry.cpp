/*
 * Carries out what the cart's items do when activated, right-clicked or offered a drop. Area and
 * component entries act through the object pointer of the base class, while configuration and
 * group entries leave it null and use their own pointers. A drop on a group passes CanDrop first
 * and then takes one of two ways: a catalogue drag has the document create a new component, any
 * other drag files the model component that FiledComponent finds for the payload.
 */
#include "presentation/CTreeEntry.h"

#include "document/CBriselDoc.h"
#include "document/CDragDropCache.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/ExplorerTree.h"

namespace TSLY::Presentation::Views::Windows {

using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Persistent::CDragDropCache;

namespace {
// The one result of CreateComponent that counts as a successful drop.
constexpr int DONE = 7;
} // namespace

IComponent* CTreeEntry::GetComponent() const {
    // Gives null for an object that is no component as well as for no object, so callers test the
    // result.
    return dynamic_cast<IComponent*>(m_pObject);
}

bool CTreeEntry::Drop(IComponent* /*component*/) {
    return false;
}

bool CTreeEntry::CanDrop(const IComponent* /*component*/) const {
    return false;
}

bool CTreeEntry::IsRunTimeId(int /*id*/) const {
    return false;
}

CAreaTreeEntry::CAreaTreeEntry(TSLY::Domain::Component::CConfigArea* area) : CTreeEntry(area) {}

void CAreaTreeEntry::Activate() {
    if (GetObject())
        GetObject()->Select();
}

CComponentTreeEntry::CComponentTreeEntry(IComponent* component) : CTreeEntry(component) {}

int CComponentTreeEntry::GetContextMenu() const {
    const IComponent* component = GetComponent();
    return component ? TSLY::Presentation::Explorer::ContextMenuOfStatus(component->GetInternalStatus()) : 0;
}

int CShoppingComponentTreeEntry::GetContextMenu() const {
    const IComponent* component = GetComponent();
    return component ? TSLY::Presentation::Explorer::CartContextMenuOfStatus(component->GetInternalStatus())
                     : 0;
}

bool CComponentTreeEntry::IsRunTimeId(int id) const {
    const IComponent* component = GetComponent();
    return component && component->GetRunTimeID() == id;
}

void CComponentTreeEntry::Activate() {
    if (GetObject())
        GetObject()->Select();
}

void CConfigurationTreeEntry::Activate() {
    if (m_pDocument && m_pConfiguration)
        m_pDocument->SetConfiguration(m_pConfiguration);
}

IComponent* CShoppingGroupTreeEntry::FiledComponent(const IComponent* payload) {
    if (!payload)
        return nullptr;
    IComponent* source = CDragDropCache::GetInstance()->GetSourceComponent();
    // The drag's source counts only while it is unreleased and has the payload's global id;
    // otherwise the search goes on by run-time id.
    if (source && !source->IsReleased() && source->GetGlobalId() == payload->GetGlobalId())
        return source;
    TSLY::Domain::Component::ComponentList live;
    CComponentPool::GetInstance()->GetComponentsById(payload->GetRunTimeID(), live);
    for (IComponent* component : live)
        if (component != payload && !component->IsReleased())
            return component;
    // A part placed in the model stands for itself; a loose payload for nothing.
    return payload->GetContainer() ? const_cast<IComponent*>(payload) : nullptr;
}

bool CShoppingGroupTreeEntry::CanDrop(const IComponent* component) const {
    if (!m_pGroup || !component || component->IsKitMember() || component->IsAssociated())
        return false;
    // A catalogue part will be created anew, so there is no model component to look for in the
    // group.
    if (CDragDropCache::GetInstance()->IsCatalogDrag())
        return true;
    const IComponent* filed = FiledComponent(component);
    // The kit and association tests are repeated because the filed component can be another object
    // than the payload.
    return filed && !filed->IsKitMember() && !filed->IsAssociated() &&
           !m_pGroup->HasComponent(filed->GetRunTimeID());
}

bool CShoppingGroupTreeEntry::Drop(IComponent* component) {
    if (!CanDrop(component))
        return false;
    if (CDragDropCache::GetInstance()->IsCatalogDrag()) {
        // The part made for the drag never stays in the cart: the one created below does.
        if (auto* cart = m_pDocument ? m_pDocument->GetShoppingArea() : nullptr) {
            cart->RemoveComponent(component->GetRunTimeID());
            // Parts attached to the dragged one leave the cart with it, but only those that are
            // both SIMPLE and NEW.
            for (const IComponent* adopted : component->GetAttachedList())
                if (adopted && adopted->GetInternalStatus() == TSLY::Domain::Component::SIMPLE &&
                    adopted->GetExternalStatus() == TSLY::Domain::Component::NEW)
                    cart->RemoveComponent(adopted->GetRunTimeID());
        }
        // The new part is meant for this group, so the group has to be selected before the
        // document creates it.
        m_pGroup->Select();
        return m_pDocument && m_pDocument->CreateComponent() == DONE;
    }
    // The group files the model's component, never the payload read for the drop: that copy goes
    // once the drop is over, and a group holding its identity would lose the part with it.
    IComponent* filed = FiledComponent(component);
    return filed && m_pGroup->DropComponent(filed);
}

void CShoppingGroupTreeEntry::Activate() {
    if (m_pGroup)
        m_pGroup->Select();
}

} // namespace TSLY::Presentation::Views::Windows
