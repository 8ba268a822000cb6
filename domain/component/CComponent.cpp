/*
 * Answers for a component without child spaces: requests to place or replace a child are refused,
 * and grid queries report that they are not supported. The only descendants it lists are the
 * components in its virtual list.
 */
#include "domain/component/CComponent.h"

#include "domain/component/CVirtualComponentList.h"
#include "domain/component/TemplateFields.h"

namespace TSLY::Domain::Component {

CComponent::CComponent() {
    PrependKind("COMPONENT");
}

void CComponent::CollectDescendants(ComponentList& list, int, int) {
    CVirtualComponentList* associated = GetVirtualList();
    // GetNext moves the position on, so the loop has no step of its own; empty entries are
    // skipped.
    for (auto position = associated->GetHeadPosition(); position != associated->End();)
        if (IComponent* component = associated->GetNext(position))
            list.push_back(component);
}

int CComponent::AddChild(IComponent*, const KindList*, int, int, int) {
    return PLACE_REFUSED;
}

int CComponent::PlaceChildInGrid(IComponent*, const GridRecord&) {
    return PLACE_REFUSED;
}

int CComponent::GetChildPlacement(const IComponent*, GridRecord&) const {
    return PLACE_NOT_SUPPORTED;
}

int CComponent::GetGridSize(int&, int&, int&) const {
    return PLACE_NOT_SUPPORTED;
}

float CComponent::GetWeightPerUnit() const {
    // A weight of 20 over 2 height units gives 10 per unit.
    return GetTotalWeight() / static_cast<float>(TemplateFields::HeightUnits(m_pTemplate));
}

int CComponent::PlaceInChildren(IComponent*, const KindList*, int, int, int) {
    return PLACE_REFUSED;
}

int CComponent::ReplaceChild(IComponent*, IComponent*) {
    return PLACE_REFUSED;
}

} // namespace TSLY::Domain::Component
