#pragma once
// A height space: stacked along the holder's height, divided into width spaces.
#include "domain/component/CSpace.h"

namespace TSLY::Services::Database {
class CTSpace;
}

namespace TSLY::Domain::Component {

class CYSpace : public CSpace {
public:
    // From a catalogue height row with its width and depth rows.
    explicit CYSpace(const Services::Database::CTSpace& row);
    // A grid row: that many width spaces of that many depth spaces, every length 0.
    CYSpace(int widthCount, int depthCount);

    int ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) override;
    // A run of width spaces as wide as the component.
    bool FindRoom(const IComponent* component, float extra, ChosenList& chosen,
                  const KindList* kinds) override;
    void ComputePosition(const SpacePosition& parent) override;
    void ResizeFromGrid(CGroupGrid& grid) override;
};

} // namespace TSLY::Domain::Component
