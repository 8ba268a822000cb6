#pragma once
// The floor: components set out right to left in rows, with a gap between neighbours and rows.
#include "domain/component/CConfigArea.h"

namespace TSLY::Domain::Component {

class CFloor : public CConfigArea {
public:
    // At most this many components stand on a floor.
    static constexpr size_t MAX_COMPONENTS = 1025;

    CFloor();

    const char* GetRuntimeClass() const override { return "CFloor"; }
    using CConfigArea::AddChild;
    // Lays the child out at the layout cursor turned back to orientation 0: AREA_PLACED, or
    // PLACE_FLOOR_FULL when the floor already holds its most.
    int AddChild(IComponent* child, const KindList* kinds, int lowUnit, int highUnit, int restrict) override;
    std::string GetGlobalId() const override { return "FLOOR"; }
    std::string GetLabel(const ViewPoint* /*point*/) const override { return "Floor"; }
    double GetWidth() const override { return m_dFloorWidth; }
    void Reset() override;
    // The placed components, then the attached ones.
    void RegisterComponents(Configurator::CComponentRegistry& registry) override;
    CConfigArea* CreateEmpty() const override { return new CFloor; }

    // The floor rectangle of the window; the usable extent and the cursor follow from it.
    void SetBounds(int left, int top, int right, int bottom);
    // Moves the layout cursor on by one component.
    void Advance(double width, double height);
    // Lays every component out again in list order.
    void ArrangeComponents();
    int GetFreeX() const { return m_nFreeX; }
    int GetFreeY() const { return m_nFreeY; }

private:
    static constexpr int GAP = 74;

    int m_nFreeX = 222;
    int m_nFreeY = 74;
    float m_fRowHeight = 0.0f;
    ObjectRect m_bounds;
    double m_dFloorWidth = 0.0;
};

} // namespace TSLY::Domain::Component
