#pragma once
// The unconfigured area ("General"): components that belong to the solution but have no place
// yet. The document holds one and hands it to whichever configuration is current.
#include "domain/component/CConfigArea.h"

#include <map>
#include <string>

namespace TSLY::Domain::Component {

class IModelContext;

class CUnConfigured : public CConfigArea {
public:
    explicit CUnConfigured(IModelContext* document);
    ~CUnConfigured() noexcept(false) override;

    const char* GetRuntimeClass() const override { return "CUnConfigured"; }
    void RemoveChild(IComponent* child) override;
    void Select() override;
    void SelectComponent(IComponent* component) override;
    using CConfigArea::AddChild;
    // Takes the child, which is named after the area; 0.
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    std::string GetGlobalId() const override { return "UNCONFIGURED"; }
    std::string GetLabel(const ViewPoint* /*point*/) const override { return "General"; }
    double GetWidth() const override { return m_dWidth; }
    void Reset() override;
    // The placed components only.
    void RegisterComponents(Configurator::CComponentRegistry& registry) override;
    CConfigArea* CreateEmpty() const override { return new CUnConfigured(m_pDocument); }

    // Takes the component as it is named; AREA_PLACED.
    int AddComponent(IComponent* component);
    void SetDocument(IModelContext* document) { m_pDocument = document; }
    IModelContext* GetDocument() const { return m_pDocument; }
    void AddToIdMap(const IComponent* component);
    void RemoveFromIdMap(const IComponent* component);
    // Catalogue id to the run-time ids of the area's components of that id.
    const std::multimap<std::string, int>& GetIdMap() const { return m_idMap; }

private:
    IModelContext* m_pDocument;
    std::multimap<std::string, int> m_idMap;
};

} // namespace TSLY::Domain::Component
