/*
 * Sets components out on the floor with a cursor that moves from right to left and drops to a new
 * row when the next component would not fit. Adding and arranging both move the cursor first and
 * then place the component where it stands. The cursor's Y is negated when it is handed to a
 * component.
 */
#include "domain/component/CFloor.h"

#include "domain/component/IComponent.h"
#include "domain/configurator/CComponentRegistry.h"

namespace TSLY::Domain::Component {

CFloor::CFloor() {
    m_kinds = {"CONFIG_AREA", "FLOOR"};
    SetAreaLook(25, 222, 74, "Floor");
}

int CFloor::AddChild(IComponent* child, const KindList*, int, int, int) {
    if (!IsFree(child))
        return PLACE_REFUSED;
    if (m_children.size() >= MAX_COMPONENTS)
        return PLACE_FLOOR_FULL;
    child->ResetOrientation();
    Advance(child->GetWidth(), child->GetHeight());
    child->SetX(child->GetFloorX() + m_nFreeX);
    child->SetY(-m_nFreeY - child->GetFloorY());
    child->SetContainer(this);
    m_children.push_back(child);
    return AREA_PLACED;
}

// With an extent of 1000 and widths of 300, X goes to 626, then 252; a third would pass 0, so it
// starts a new row at 626. The new row lies lower by the tallest height of the old row plus the
// gap.
void CFloor::Advance(double width, double height) {
    if (m_nFreeX - static_cast<int>(width) - GAP < 0) {
        m_nFreeX = m_nExtentX - static_cast<int>(width + GAP);
        m_nFreeY = m_nFreeY - static_cast<int>(m_fRowHeight + GAP);
        m_fRowHeight = static_cast<float>(height);
    } else {
        m_nFreeX = m_nFreeX - static_cast<int>(width + GAP);
        if (height > m_fRowHeight)
            m_fRowHeight = static_cast<float>(height);
    }
}

void CFloor::SetBounds(int left, int top, int right, int bottom) {
    m_bounds = ObjectRect{left, top, right, bottom};
    m_nExtentX = right - left - 222;
    m_nExtentY = bottom - top - 74;
    m_nFreeX = m_nExtentX;
    m_nFreeY = m_nExtentY;
}

void CFloor::ArrangeComponents() {
    for (IComponent* child : m_children) {
        Advance(child->GetWidth(), child->GetHeight());
        child->SetX(m_nFreeX);
        child->SetY(-m_nFreeY);
    }
}

void CFloor::Reset() {
    CConfigArea::Reset();
    SetAreaLook(25, 222, 74, "Floor");
    m_fRowHeight = 0.0f;
    m_dFloorWidth = 0.0;
}

void CFloor::RegisterComponents(Configurator::CComponentRegistry& registry) {
    for (IComponent* child : m_children)
        registry.AddComponentData(child);
    for (IComponent* attached : m_attached)
        registry.AddComponentData(attached);
}

} // namespace TSLY::Domain::Component
