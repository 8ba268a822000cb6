/*
 * Fits a part without child spaces into the component interface: counts and weight come from the
 * part itself, and calls that would place a child are overridden to refuse. CollectChildren adds
 * nothing while CollectDescendants still adds the associated components, so a caller that needs
 * those must use the latter.
 */
#pragma once
// The leaf component: an ordinary part or a cable, holding nothing in spaces of its own.
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

class CComponent : public IComponent {
public:
    CComponent();

    void CollectChildren(ComponentList& /*list*/, int /*externalMask*/, int /*internalMask*/) override {}
    // Its associated components, whatever their status.
    void CollectDescendants(ComponentList& list, int externalMask, int internalMask) override;
    using IComponent::AddChild;
    // This override alone would hide the other AddChild overloads of IComponent; the using
    // declaration above keeps them callable on a CComponent.
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    double GetHeight() const override { return m_dHeight; }
    int PlaceChildInGrid(IComponent* child, const GridRecord& cells) override;
    int GetChildPlacement(const IComponent* child, GridRecord& cells) const override;
    int GetGridSize(int& x, int& y, int& z) const override;
    // With no children to add up, the part's own connector count is the whole answer.
    int CountConnectors(const std::string& type) const override { return GetConnectorCount(type); }
    int CountFreeConnectors(const std::string& type) const override { return GetFreeConnectorCount(type); }
    int CountUsedConnectors(const std::string& type) const override { return GetUsedConnectorCount(type); }
    float GetWeightPerUnit() const override;
    float GetTotalWeight() const override { return m_fWeight; }
    int PlaceInChildren(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                        int restrict) override;
    int ReplaceChild(IComponent* oldChild, IComponent* newChild) override;
};

} // namespace TSLY::Domain::Component
