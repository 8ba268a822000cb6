#pragma once
// The base of the areas a configuration lays its components out in (suite, floor and the
// unconfigured area): the top of the container tree, holding components placed in it and
// components attached to it without a place.
#include "domain/component/CVisualObject.h"

#include <string>

namespace TSLY::Domain::Configurator {
class CComponentRegistry;
}

namespace TSLY::Domain::Component {

class CConfigArea : public CVisualObject {
public:
    // Deletes the components placed in the area, then the attached ones.
    ~CConfigArea() noexcept(false) override;

    // The live area that the object is, or none; only addresses are compared.
    static CConfigArea* FindLiveArea(const CVisualObject* object);
    // Every live area stops naming the component as its current one.
    static void ForgetComponent(const IComponent* component);

    const char* GetRuntimeClass() const override { return "CConfigArea"; }

    // Takes the child out of the placed or else the attached components; deletes nothing. The
    // current component is forgotten when it leaves with the child.
    void RemoveChild(IComponent* child) override;
    void CollectChildren(ComponentList& list, int externalMask, int internalMask) override;
    void CollectDescendants(ComponentList& list, int externalMask, int internalMask) override;
    // As CollectDescendants, then the attached components that pass, without their insides.
    void Collect(ComponentList& list, int externalMask, int internalMask) override;
    void Select() override;
    void AddRoutePoint(RoutePointList& /*points*/, IComponent* /*start*/, RouteRecord& /*route*/) override {}
    void DetachFromContainer() override {}
    void SelectComponent(IComponent* component) override;
    bool IsKind(const char* kind, bool deep) const override;
    bool IsKind(const std::string& kind, bool deep) const override;
    int GetHideGuiLocation() const override { return 0; }
    int GetBayCount() const override { return 0; }
    // An area's AddChild adds the child to the area's own lists and changes no other component
    // that a walk reads: a rule memory that still owes the walk of an area relies on it.
    using CVisualObject::AddChild;
    // The component keeps no place in the area; it takes the area's name.
    void AttachChild(IComponent* component) override;
    void MoveChild(IComponent* child, std::size_t index) override;
    std::string GetDescription() const override { return GetLabel(nullptr); }
    // An empty area of the same kind holding copies of this one's components.
    CConfigArea* Clone(int mode) override;
    Configurator::CConfiguration* GetConfiguration() const override { return m_pConfiguration; }
    double GetX() const override { return m_dX; }
    double GetY() const override { return m_dY; }
    double GetHeight() const override { return m_dHeight; }
    IComponent* FindSimpleDataOwner(const Configurator::CSimpleData* record) override;
    IComponent* FindParentOf(const IComponent* component) override;
    const ComponentList& GetChildList() const override { return m_children; }
    void PrepareForDeletion() override;
    void ReleaseSubtree() override;

    // Deletes every component of the area and forgets its configuration.
    virtual void Reset();
    virtual void RegisterComponents(Configurator::CComponentRegistry& registry) = 0;
    virtual void SetConfiguration(Configurator::CConfiguration* configuration) {
        m_pConfiguration = configuration;
    }
    // False when the component is not attached to the area.
    virtual bool DetachComponent(IComponent* component);
    virtual const ComponentList& GetAttachedList() const { return m_attached; }
    virtual CConfigArea* CreateEmpty() const = 0;

    void SetHeight(double height) { m_dHeight = height; }
    void SetWidth(double width) { m_dWidth = width; }
    void SetX(double x) { m_dX = x; }
    void SetY(double y) { m_dY = y; }
    int GetImageIndex() const { return m_nImageIndex; }
    int GetExtentX() const { return m_nExtentX; }
    int GetExtentY() const { return m_nExtentY; }
    IComponent* GetCurrentComponent() const { return m_pCurrentComponent; }
    void ClearCurrentComponent() { m_pCurrentComponent = nullptr; }
    bool IsEmpty() const { return m_children.empty() && m_attached.empty(); }
    // True when the current component, or the part it is built into, sits inside another
    // component rather than directly in an area.
    bool IsInstalledSupported() const;
    // Copies of the source's components, each offered to this area; refused copies are deleted.
    void CopyFrom(const CConfigArea& source, int mode);

protected:
    CConfigArea();
    // The area's own look after construction and reset.
    void SetAreaLook(int imageIndex, int extentX, int extentY, const std::string& name);
    bool Holds(const IComponent* component) const;
    // False for none and for a component that a container already holds (this area included):
    // it would be deleted twice.
    static bool IsFree(const IComponent* component);

    double m_dHeight = 0.0;
    double m_dWidth = 0.0;
    double m_dX = 0.0;
    double m_dY = 0.0;
    int m_nImageIndex = 0;
    Configurator::CConfiguration* m_pConfiguration = nullptr;
    IComponent* m_pCurrentComponent = nullptr;
    ComponentList m_children;
    ComponentList m_attached;
    KindList m_kinds;
    int m_nExtentX = 0;
    int m_nExtentY = 0;

private:
    void DeleteComponents();
    // Clears the current component when it is the component or lies inside it.
    void ForgetCurrentWithin(const IComponent* component);
};

} // namespace TSLY::Domain::Component
