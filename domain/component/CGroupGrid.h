#pragma once
// The cells of a group's grid that its members take, and the grid's totals along the axes.
#include "domain/component/CGridCell.h"
#include "domain/component/GridRecord.h"

#include <memory>
#include <vector>

namespace TSLY::Domain::Component {

class CGroupGrid {
public:
    // For each axis with a count, that many cells from the start, each an equal share of the
    // component's extent along the axis.
    void AddCells(IComponent* component, const GridRecord& cells);
    // The largest cell of the axis and index; 0 when there is none.
    float GetMaxCellSize(int axis, int index) const;
    void RemoveCells(const IComponent* component);
    // The component's first index and cell count per axis (0 and 0 without cells); 0.
    int GetSpan(const IComponent* component, GridRecord& cells) const;
    void Clear();

    double GetHeightTotal() const { return m_dHeight; }
    double GetWidthTotal() const { return m_dWidth; }
    double GetDepthTotal() const { return m_dDepth; }
    void SetHeightTotal(double total) { m_dHeight = total; }
    void SetWidthTotal(double total) { m_dWidth = total; }
    void SetDepthTotal(double total) { m_dDepth = total; }
    const std::vector<std::unique_ptr<CGridCell>>& GetCells() const { return m_cells; }

private:
    std::vector<std::unique_ptr<CGridCell>> m_cells;
    double m_dHeight = 0.0;
    double m_dWidth = 0.0;
    double m_dDepth = 0.0;
};

} // namespace TSLY::Domain::Component
