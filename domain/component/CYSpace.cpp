/*
 * Works the level of a space tree whose children are width spaces, each divided again into depth
 * spaces. Reservation, positions and grid sizes pass from here down through the width spaces, and
 * a refusal below comes straight back up.
 */
#include "domain/component/CYSpace.h"

#include "database/CTSpace.h"
#include "domain/component/CGroupGrid.h"
#include "domain/component/CXSpace.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

CYSpace::CYSpace(const Services::Database::CTSpace& row) : CSpace(1, 2) {
    m_fLength = row.GetSize();
    for (const auto& width : row.GetChildren())
        AddChild(new CXSpace(*width));
    SumChildOffsets();
}

CYSpace::CYSpace(int widthCount, int depthCount) : CSpace(1, 2) {
    for (int i = 0; i < widthCount; ++i)
        AddChild(new CXSpace(depthCount));
    SumChildOffsets();
}

int CYSpace::ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) {
    SpaceList run;
    if (const int taken = TakeRun(m_children, run, cells.nWidthStart, cells.nWidthCount))
        return taken;
    for (CSpace* width : run) {
        if (!width->IsFree())
            return PLACE_REFUSED;
        if (const int reserved = width->ReserveCells(component, cells, chosen))
            return reserved;
        // Pushed to the front after its own depth spaces, so in the list a width space stands
        // ahead of them.
        chosen.push_front(width);
    }
    return 0;
}

bool CYSpace::FindRoom(const IComponent* component, float extra, ChosenList& chosen, const KindList* kinds) {
    // The extra length is not part of the width wanted; CXSpace adds it to the depth.
    return FindRun(component, extra, chosen, static_cast<float>(component->GetWidth()), kinds);
}

void CYSpace::ComputePosition(const SpacePosition&) {
    m_position = SpacePosition{};
    // Only y is worked out here, from the space's own offset and length; the parent's position is
    // not used.
    m_position.y = m_fOffset - m_fLength;
    for (CSpace* child : m_children)
        child->ComputePosition(m_position);
}

void CYSpace::ResizeFromGrid(CGroupGrid& grid) {
    int index = 1;
    for (CSpace* child : m_children)
        child->SetLength(grid.GetMaxCellSize(2, index++));
    SumChildOffsets();
    double total = 0.0;
    for (CSpace* child : m_children) {
        total += child->GetLength();
        // This sizes the depth spaces only, so the widths being totalled stay as they are.
        child->ResizeFromGrid(grid);
    }
    grid.SetWidthTotal(total);
}

} // namespace TSLY::Domain::Component
