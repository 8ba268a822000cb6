#pragma once
// A component of kind "GROUP": holds others as one unit laid out in a grid of cells.
#include "domain/component/CCompositeComponent.h"

namespace TSLY::Domain::Component {

class CGroupComponent : public CCompositeComponent {
public:
    CGroupComponent();

    void RemoveChild(IComponent* child) override;
    using IComponent::AddChild;
    // Takes the child in as a member, without space or weight check: 0, or 0x10000001 for a
    // component that another container holds or that holds this group.
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    double GetWidth() const override;
    double GetHeight() const override;
    float GetDepth() const override;
    int PlaceChildInGrid(IComponent* child, const GridRecord& cells) override;
    int GetChildPlacement(const IComponent* child, GridRecord& cells) const override;
    int GetGridSize(int& x, int& y, int& z) const override;
    int CountConnectors(const std::string& type) const override { return GetConnectorCount(type); }
    int CountFreeConnectors(const std::string& type) const override { return GetFreeConnectorCount(type); }
    int CountUsedConnectors(const std::string& type) const override { return GetUsedConnectorCount(type); }
    void SetFloorX(double x) override;
    void SetFloorY(double y) override;
    void SetX(double x) override;
    void SetY(double y) override;
    float GetWeightPerUnit() const override;
    float GetTotalWeight() const override;
    int PlaceInChildren(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                        int restrict) override;
    int ReplaceChild(IComponent* oldChild, IComponent* newChild) override;

    // True when the component is a member afterwards; a component that another container holds,
    // or that holds this group, is refused.
    bool AddMember(IComponent* component, bool atTail);
    bool IsMember(const IComponent* component) const;
    void SetGridSize(int heightCount, int widthCount, int depthCount);

private:
    int m_nGridX = 0;
    int m_nGridY = 0;
    int m_nGridZ = 0;
};

} // namespace TSLY::Domain::Component
