#pragma once
// A width space: divides a height space across the holder's width, divided into depth spaces.
#include "domain/component/CSpace.h"

namespace TSLY::Services::Database {
class CTSpace;
}

namespace TSLY::Domain::Component {

class CXSpace : public CSpace {
public:
    // From a catalogue width row with its depth rows.
    explicit CXSpace(const Services::Database::CTSpace& row);
    // A grid column: that many depth spaces, every length 0.
    explicit CXSpace(int depthCount);

    int ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) override;
    // A run of depth spaces as deep as the component plus the extra length.
    bool FindRoom(const IComponent* component, float extra, ChosenList& chosen,
                  const KindList* kinds) override;
    void ComputePosition(const SpacePosition& parent) override;
    void ResizeFromGrid(CGroupGrid& grid) override;
};

} // namespace TSLY::Domain::Component
