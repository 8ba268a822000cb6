#include "domain/component/CEmptySpace.h"

#include "domain/component/CSpace.h"

namespace TSLY::Domain::Component {

void CEmptySpace::SetOrientation(int orientation) {
    // Only a turn between 0 and a non-zero code changes anything.
    if (orientation == m_nOrientation || (orientation != 0 && m_nOrientation != 0))
        return;
    m_nOrientation = orientation;
}

int CEmptySpace::PlaceComponent(IComponent*, const KindList*, int, int, int) {
    return PLACE_REFUSED;
}

int CEmptySpace::PlaceFromSpace(IComponent*, CSpace*) {
    return PLACE_REFUSED;
}

int CEmptySpace::PlaceInGrid(IComponent*, const GridRecord&) {
    return PLACE_REFUSED;
}

void CEmptySpace::BuildGrid(int, int, int) {
    m_nOrientation = 2;
}

int CEmptySpace::TestGridCells(const IComponent*, GridRecord& cells) const {
    cells = GridRecord{};
    return 0;
}

void CEmptySpace::RemoveComponent(IComponent*) {}

void CEmptySpace::ReserveLocation(int, int) {}

void CEmptySpace::FreeLocation(int, int) {}

void CEmptySpace::AddReservedSpace(CSpace* space) {
    if (!space)
        return;
    space->Reserve();
    m_reserved.push_back(space);
}

CSpace* CEmptySpace::FindSpaceByName(const std::string&) const {
    return nullptr;
}

void CEmptySpace::CollectSpacesHolding(const IComponent*, SpaceList&) const {}

std::string CEmptySpace::GetSpaceDescription(const IComponent*) const {
    return {};
}

std::string CEmptySpace::GetLocationText(const IComponent*) const {
    return {};
}

std::string CEmptySpace::GetQuadrantLabel(const IComponent*) const {
    return {};
}

const SpaceList& CEmptySpace::GetDepthGroups() {
    m_groups.clear();
    return m_groups;
}

} // namespace TSLY::Domain::Component
