#pragma once
// A component that takes children of listed kinds into its spaces: racks, enclosures, servers.
#include "domain/component/CCompositeComponent.h"

namespace TSLY::Domain::Component {

class CContainer : public CCompositeComponent {
public:
    CContainer();

    void RemoveChild(IComponent* child) override;
    void SetBayCount(int count) override { m_nBayCount = count; }
    int GetBayCount() const override { return m_nBayCount; }
    using IComponent::AddChild;
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    // The larger of its own height and the top of its highest child.
    double GetHeight() const override;
    int PlaceChildInGrid(IComponent* child, const GridRecord& cells) override;
    int GetChildPlacement(const IComponent* child, GridRecord& cells) const override;
    int GetGridSize(int& x, int& y, int& z) const override;
    int CountConnectors(const std::string& type) const override;
    int CountFreeConnectors(const std::string& type) const override;
    int CountUsedConnectors(const std::string& type) const override;
    float GetWeightPerUnit() const override;
    float GetTotalWeight() const override;
    int PlaceInChildren(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                        int restrict) override;
    int ReplaceChild(IComponent* oldChild, IComponent* newChild) override;

    // Whether the container and the component containers above it can carry the child's weight.
    bool CanCarry(const IComponent* child) const { return CanCarry(child, nullptr); }

private:
    // The weight check with a child that is about to leave no longer counted.
    bool CanCarry(const IComponent* child, const IComponent* leaving) const;
    // Turns the child to the container's orientation, checks the weight and places it in the
    // spaces (from the depth space when one is given, else by the kinds and units); a child
    // that is refused is turned back, so nothing has changed.
    int Accept(IComponent* child, const IComponent* leaving, CSpace* from, const KindList* kinds, int lowUnit,
               int highUnit, int restrict);
    // Puts the child among the children in the container's order and takes it in.
    void InsertInOrder(IComponent* child);

    int m_nBayCount = 1;
    std::vector<std::string> m_texts;
};

} // namespace TSLY::Domain::Component
