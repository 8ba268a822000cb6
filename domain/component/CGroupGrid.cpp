/*
 * Records which grid indexes each component takes, as separate cells per axis that point back to
 * their owner. AddCells turns a start and count into cells, and GetSpan rebuilds the start and
 * count from them. The axis totals are not computed here: they hold what the setters were given
 * until Clear, and RemoveCells leaves them alone.
 */
#include "domain/component/CGroupGrid.h"

#include "domain/component/IComponent.h"

#include <algorithm>

namespace TSLY::Domain::Component {

// A height of 6 over 3 cells from start 2 gives cells 2, 3 and 4 of size 2 each. A count of 0
// skips the loop, so the division never sees it. Earlier cells of the component stay, so adding it
// twice doubles the count GetSpan reports.
void CGroupGrid::AddCells(IComponent* component, const GridRecord& cells) {
    if (!component)
        return;
    const struct {
        int axis;
        int start;
        int count;
        double extent;
    } axes[] = {
        {1, cells.nHeightStart, cells.nHeightCount, component->GetHeight()},
        {2, cells.nWidthStart, cells.nWidthCount, component->GetWidth()},
        {3, cells.nDepthStart, cells.nDepthCount, component->GetDepth()},
    };
    for (const auto& axis : axes)
        for (int i = 0; i < axis.count; ++i)
            m_cells.push_back(
                std::make_unique<CGridCell>(axis.axis, axis.start + i, axis.extent / axis.count, component));
}

float CGroupGrid::GetMaxCellSize(int axis, int index) const {
    double largest = 0.0;
    for (const auto& cell : m_cells)
        if (cell->GetAxis() == axis && cell->GetIndex() == index)
            largest = std::max(largest, cell->GetSize());
    return static_cast<float>(largest);
}

void CGroupGrid::RemoveCells(const IComponent* component) {
    std::erase_if(m_cells, [component](const auto& cell) { return cell->GetOwner() == component; });
}

int CGroupGrid::GetSpan(const IComponent* component, GridRecord& cells) const {
    int start[4] = {0, 0, 0, 0};
    int count[4] = {0, 0, 0, 0};
    for (const auto& cell : m_cells) {
        const int axis = cell->GetAxis();
        // The axis check also keeps the index inside the arrays, whose slot 0 is unused.
        if (cell->GetOwner() != component || axis < 1 || axis > 3)
            continue;
        if (count[axis] == 0 || cell->GetIndex() < start[axis])
            start[axis] = cell->GetIndex();
        ++count[axis];
    }
    cells = GridRecord{start[1], count[1], start[2], count[2], start[3], count[3]};
    return 0;
}

void CGroupGrid::Clear() {
    m_cells.clear();
    m_dHeight = m_dWidth = m_dDepth = 0.0;
}

} // namespace TSLY::Domain::Component
