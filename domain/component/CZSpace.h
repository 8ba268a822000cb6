#pragma once
// A depth space: the leaf of the space tree, which takes components of its kinds.
#include "domain/component/CSpace.h"

namespace TSLY::Services::Database {
class CTSpace;
}

namespace TSLY::Domain::Component {

class CZSpace : public CSpace {
public:
    CZSpace() : CSpace(3, 0) {}
    // From a catalogue depth row: length, kinds, name, label and whether the label is hidden.
    explicit CZSpace(const Services::Database::CTSpace& row);

    int ReserveCells(IComponent* component, const GridRecord& cells, ChosenList& chosen) override;
    // Without kinds any component fits; otherwise one of them must be the space's.
    bool FindRoom(const IComponent* component, float extra, ChosenList& chosen,
                  const KindList* kinds) override;
    void ComputePosition(const SpacePosition& parent) override;
    void ResizeFromGrid(CGroupGrid& /*grid*/) override {}
    int CollectFreeOfKind(const std::string& kind, SpaceList& out) override;
};

} // namespace TSLY::Domain::Component
