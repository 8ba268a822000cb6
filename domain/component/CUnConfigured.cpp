/*
 * Holds components that have no place and keeps a map from catalogue id to run-time ids beside the
 * child list. AddChild and AddComponent both enter the component in that map and RemoveChild takes
 * it out, so a change to the children must keep the two in step. Selecting the area or a component
 * in it goes on to the document, when there is one.
 */
#include "domain/component/CUnConfigured.h"

#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CComponentRegistry.h"

namespace TSLY::Domain::Component {

CUnConfigured::CUnConfigured(IModelContext* document) : m_pDocument(document) {
    m_kinds = {"CONFIG_AREA", "UNCONFIGURED"};
    SetAreaLook(25, 222, 74, "General");
}

CUnConfigured::~CUnConfigured() noexcept(false) {
    m_idMap.clear();
}

void CUnConfigured::RemoveChild(IComponent* child) {
    // The map entry is found through the child's own ids, so it is removed before the child is
    // handed to the base class.
    RemoveFromIdMap(child);
    CConfigArea::RemoveChild(child);
}

void CUnConfigured::Select() {
    if (m_pDocument)
        m_pDocument->AttachUnConfigured(true);
}

void CUnConfigured::SelectComponent(IComponent* component) {
    m_pCurrentComponent = component;
    if (m_pDocument)
        m_pDocument->AttachUnConfigured(false);
}

int CUnConfigured::AddChild(IComponent* child, const KindList*, int, int, int) {
    if (!IsFree(child))
        return PLACE_REFUSED;
    child->SetContainer(this);
    // The child loses the name it came with; AddComponent leaves it.
    child->SetName(GetLabel(nullptr));
    m_children.push_back(child);
    AddToIdMap(child);
    return PLACE_DONE;
}

int CUnConfigured::AddComponent(IComponent* component) {
    if (!IsFree(component))
        return PLACE_REFUSED;
    m_children.push_back(component);
    AddToIdMap(component);
    component->SetContainer(this);
    return AREA_PLACED;
}

void CUnConfigured::AddToIdMap(const IComponent* component) {
    if (!component)
        return;
    const std::string key = component->GetGlobalId();
    const int id = component->GetRunTimeID();
    // A pair already present is not entered twice, so a single removal is enough to clear it.
    auto [first, last] = m_idMap.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second == id)
            return;
    m_idMap.emplace(key, id);
}

void CUnConfigured::RemoveFromIdMap(const IComponent* component) {
    if (!component)
        return;
    const int id = component->GetRunTimeID();
    // The component must still have the catalogue id it was entered under, or its entry is not
    // found and stays.
    auto [first, last] = m_idMap.equal_range(component->GetGlobalId());
    for (auto it = first; it != last; ++it)
        if (it->second == id) {
            m_idMap.erase(it);
            return;
        }
}

void CUnConfigured::Reset() {
    CConfigArea::Reset();
    m_idMap.clear();
    m_dWidth = 0.0;
    SetAreaLook(25, 222, 74, "General");
    // Select and SelectComponent reach no document after this until SetDocument gives one.
    m_pDocument = nullptr;
}

void CUnConfigured::RegisterComponents(Configurator::CComponentRegistry& registry) {
    for (IComponent* child : m_children)
        registry.AddComponentData(child);
}

} // namespace TSLY::Domain::Component
