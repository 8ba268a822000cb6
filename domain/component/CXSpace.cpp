/*
 * Works the level of a space tree whose children are depth spaces. Both constructors add the
 * children first and then sum their offsets, which ComputePosition reads later. Reserving takes a
 * counted run of children, while the search for room wants a run of sufficient length.
 */
#include "domain/component/CXSpace.h"

#include "database/CTSpace.h"
#include "domain/component/CGroupGrid.h"
#include "domain/component/CZSpace.h"
#include "domain/component/IComponent.h"

namespace TSLY::Domain::Component {

CXSpace::CXSpace(const Services::Database::CTSpace& row) : CSpace(2, 3) {
    m_fLength = row.GetSize();
    for (const auto& depth : row.GetChildren())
        AddChild(new CZSpace(*depth));
    SumChildOffsets();
}

CXSpace::CXSpace(int depthCount) : CSpace(2, 3) {
    for (int i = 0; i < depthCount; ++i)
        AddChild(new CZSpace);
    SumChildOffsets();
}

int CXSpace::ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) {
    SpaceList run;
    if (const int taken = TakeRun(m_children, run, cells.nDepthStart, cells.nDepthCount))
        return taken;
    for (CSpace* depth : run) {
        if (!depth->IsFree())
            return PLACE_REFUSED;
        if (const int reserved = depth->ReserveCells(component, cells, chosen))
            return reserved;
        // After a refusal the list can still hold earlier depth spaces of the run, so it is
        // complete only when the answer is 0.
        chosen.push_front(depth);
    }
    return 0;
}

bool CXSpace::FindRoom(const IComponent* component, float extra, ChosenList& chosen, const KindList* kinds) {
    return FindRun(component, extra, chosen, component->GetDepth() + extra, kinds);
}

void CXSpace::ComputePosition(const SpacePosition& parent) {
    m_position = SpacePosition{};
    // The offset is read as the far edge: offset 30 and length 10 put x at 20.
    m_position.x = m_fOffset - m_fLength;
    m_position.y = parent.y;
    for (CSpace* child : m_children)
        child->ComputePosition(m_position);
}

void CXSpace::ResizeFromGrid(CGroupGrid& grid) {
    int index = 1;
    // Grid indexes start at 1, and the lengths must be set before the offsets are summed.
    for (CSpace* child : m_children)
        child->SetLength(grid.GetMaxCellSize(3, index++));
    SumChildOffsets();
    double total = 0.0;
    for (const CSpace* child : m_children)
        total += child->GetLength();
    grid.SetDepthTotal(total);
}

} // namespace TSLY::Domain::Component
