/*
 * Ends the space tree: a leaf has no spaces to divide, so it answers for its kinds, its place
 * along the depth and whether it holds a component.
 */
#include "domain/component/CZSpace.h"

#include "database/CTSpace.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
constexpr int FREE_OF_KIND = 0x20000004;
constexpr int OCCUPIED_OF_KIND = 0x10000007;
} // namespace

CZSpace::CZSpace(const Services::Database::CTSpace& row) : CSpace(3, 0) {
    m_fLength = row.GetSize();
    m_kinds = row.GetTagList();
    m_strName = row.GetName();
    m_strDescription = row.GetDescription();
    m_nHideLocation = row.GetHideGuiLocation();
}

// Nothing to reserve below a leaf; the width space above adds it to the chosen list.
int CZSpace::ReserveCells(IComponent*, const GridRecord&, ChosenList&) {
    return 0;
}

bool CZSpace::FindRoom(const IComponent*, float, ChosenList&, const KindList* kinds) {
    if (!kinds || kinds->empty())
        return true;
    return std::any_of(kinds->begin(), kinds->end(),
                       [this](const std::string& kind) { return HasKind(kind); });
}

void CZSpace::ComputePosition(const SpacePosition& parent) {
    m_position.x = parent.x;
    m_position.y = parent.y;
    m_position.z = m_fOffset - m_fLength;
}

int CZSpace::CollectFreeOfKind(const std::string& kind, SpaceList& out) {
    // A space already listed answers 0 even when occupied, because this test comes before the one
    // for components.
    if (!HasKind(kind) || std::find(out.begin(), out.end(), this) != out.end())
        return 0;
    if (!m_components.empty())
        return OCCUPIED_OF_KIND;
    out.push_back(this);
    return FREE_OF_KIND;
}

} // namespace TSLY::Domain::Component
