/*
 * Holds components as one unit whose size is read from the grid kept by its empty space. A
 * component joins directly through AddChild or through PlaceChildInGrid, which first takes grid
 * cells; both end in AddMember, which refuses duplicates and sets the container. RemoveChild takes
 * a member out of the list and then out of the empty space. The order of m_children matters,
 * because SetFloorY and SetY stack the members by adding up their heights in that order.
 */
#include "domain/component/CGroupComponent.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/TemplateFields.h"

#include <algorithm>

namespace TSLY::Domain::Component {

CGroupComponent::CGroupComponent() {
    PrependKind("GROUP");
    PrependKind("COMPONENT");
    SetEmptySpace(std::make_unique<CEmptySpace>(this));
}

void CGroupComponent::RemoveChild(IComponent* child) {
    if (!IsMember(child)) {
        // An attached option leaves as well, or the group would price and delete it later.
        std::erase(m_attached, child);
        return;
    }
    std::erase(m_children, child);
    if (m_pEmptySpace)
        m_pEmptySpace->RemoveComponent(child);
}

bool CGroupComponent::IsMember(const IComponent* component) const {
    return std::find(m_children.begin(), m_children.end(), component) != m_children.end();
}

// A component that is already a member keeps its position, whatever atTail says. A second entry
// would count its weight and height twice.
bool CGroupComponent::AddMember(IComponent* component, bool atTail) {
    if (IsMember(component))
        return true;
    if (!MayHold(component))
        return false;
    m_children.insert(atTail ? m_children.end() : m_children.begin(), component);
    component->SetContainer(this);
    return true;
}

int CGroupComponent::AddChild(IComponent* child, const KindList*, int, int, int) {
    return child && AddMember(child, true) ? PLACE_DONE : PLACE_REFUSED;
}

double CGroupComponent::GetWidth() const {
    return m_pEmptySpace ? m_pEmptySpace->GetGridWidth() : 0.0;
}

double CGroupComponent::GetHeight() const {
    return m_pEmptySpace ? m_pEmptySpace->GetGridHeight() : 0.0;
}

float CGroupComponent::GetDepth() const {
    return m_pEmptySpace ? static_cast<float>(m_pEmptySpace->GetGridDepth()) : 0.0f;
}

int CGroupComponent::PlaceChildInGrid(IComponent* child, const GridRecord& cells) {
    if (!child || (child->GetInternalStatus() & BUILT_IN) || child->IsKind("KIT", false) || !m_pEmptySpace)
        return PLACE_REFUSED;
    // MayHold is asked before the grid is touched, so that no cells are taken for a component
    // AddMember would then turn down; that is why the result of AddMember is not checked below. An
    // existing member may be placed again.
    if (!IsMember(child) && !MayHold(child))
        return PLACE_REFUSED;
    const int placed = m_pEmptySpace->PlaceInGrid(child, cells);
    if (placed == PLACE_DONE)
        AddMember(child, true);
    return placed;
}

int CGroupComponent::GetChildPlacement(const IComponent* child, GridRecord& cells) const {
    if (!m_pEmptySpace)
        return PLACE_NOT_SUPPORTED;
    return m_pEmptySpace->TestGridCells(child, cells);
}

int CGroupComponent::GetGridSize(int& x, int& y, int& z) const {
    x = m_nGridX;
    y = m_nGridY;
    z = m_nGridZ;
    return 0;
}

// The counts arrive as height, width, depth but are kept as x, y, z: SetGridSize(4, 2, 1) makes
// GetGridSize give x 2, y 4, z 1. Without an empty space the earlier counts stay.
void CGroupComponent::SetGridSize(int heightCount, int widthCount, int depthCount) {
    if (!m_pEmptySpace)
        return;
    m_pEmptySpace->BuildGrid(heightCount, widthCount, depthCount);
    m_nGridX = widthCount;
    m_nGridY = heightCount;
    m_nGridZ = depthCount;
}

void CGroupComponent::SetFloorX(double x) {
    IComponent::SetFloorX(x);
    for (IComponent* member : m_children)
        member->SetFloorX(x);
}

void CGroupComponent::SetX(double x) {
    IComponent::SetX(x);
    for (IComponent* member : m_children)
        member->SetX(x);
}

// Members share one x but are stacked in y: with y 10 and member heights 2 and 3, the first gets
// 10 and the second 12.
void CGroupComponent::SetFloorY(double y) {
    IComponent::SetFloorY(y);
    double offset = 0.0;
    for (IComponent* member : m_children) {
        member->SetFloorY(y + offset);
        offset += member->GetHeight();
    }
}

void CGroupComponent::SetY(double y) {
    IComponent::SetY(y);
    double offset = 0.0;
    for (IComponent* member : m_children) {
        member->SetY(y + offset);
        offset += member->GetHeight();
    }
}

float CGroupComponent::GetWeightPerUnit() const {
    unsigned units = 0;
    for (const IComponent* member : m_children)
        units += TemplateFields::HeightUnits(member->GetTemplate());
    return GetTotalWeight() / static_cast<float>(units);
}

float CGroupComponent::GetTotalWeight() const {
    float weight = 0.0f;
    for (const IComponent* member : m_children)
        weight += member->GetTotalWeight();
    return weight;
}

int CGroupComponent::PlaceInChildren(IComponent*, const KindList*, int, int, int) {
    return PLACE_REFUSED;
}

int CGroupComponent::ReplaceChild(IComponent*, IComponent*) {
    return PLACE_REFUSED;
}

} // namespace TSLY::Domain::Component
