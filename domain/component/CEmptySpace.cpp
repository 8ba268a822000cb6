/*
 * Finds, marks and frees the places that components take in a tree of height, width and depth
 * spaces. A placement picks candidate height spaces, looks for an unbroken run of them that covers
 * the component's height, enters the component in the chosen depth spaces and then gives it its
 * position and spans. In grid mode the same tree serves as cells whose lengths come from the group
 * grid, so adding or removing cells leads to a new layout. The texts and labels are worked out
 * from the list of spaces that hold a component, and they depend on the order of that list.
 */
#include "domain/component/CEmptySpace.h"

#include "database/CTEmptySpace.h"
#include "domain/component/CYSpace.h"
#include "domain/component/IComponent.h"
#include "domain/component/SpaceGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace TSLY::Domain::Component {

namespace {

// A run of height spaces is complete when less than this is left to cover.
constexpr float HEIGHT_TOLERANCE = 0.2f;
// Unit boundaries are running sums of 32-bit lengths and drift from the exact multiples of a
// rack unit (unit 40 of a rack ends at 1777.9994): they match within half a millimetre.
constexpr float UNIT_TOLERANCE = 0.5f;

constexpr int OCCUPIED_OF_KIND = 0x10000007;

// Every depth space of the tree, in tree order, with its height space.
void ForEachDepthSpace(const SpaceList& heights, const std::function<void(CSpace*, CSpace*)>& visit) {
    for (CSpace* height : heights)
        for (CSpace* width : height->GetSpaceList())
            for (CSpace* depth : width->GetSpaceList())
                visit(depth, height);
}

// Subspaces are entered before their parent and siblings in tree order. LocationTextOf relies on
// this, as it takes the ends of a range from the front and the back of the list.
void CollectHolding(CSpace* space, const IComponent* component, SpaceList& list) {
    for (CSpace* child : space->GetSpaceList())
        CollectHolding(child, component, list);
    if (space->Holds(component))
        list.push_back(space);
}

// A label applies when every number of its row is among the spaces a component takes. Several rows
// may share one label.
struct Quadrant {
    const char* label;
    std::vector<int> numbers;
};

// The number of spaces held selects the table, because a row can only be matched in full by as
// many spaces as it has numbers. Counts other than 8 and 16 get the empty table and so no label.
const std::vector<Quadrant>& QuadrantTable(size_t count) {
    static const std::vector<Quadrant> eight = {
        {"1", {4, 5, 12, 13, 20, 21, 28, 29}},   {"1", {5, 6, 13, 14, 21, 22, 29, 30}},
        {"2", {36, 37, 44, 45, 52, 53, 60, 61}}, {"2", {37, 38, 45, 46, 53, 54, 61, 62}},
        {"3", {19, 20, 27, 28, 35, 36, 43, 44}}, {"3", {3, 4, 11, 12, 19, 20, 27, 28}},
        {"4", {35, 36, 43, 44, 51, 52, 59, 60}},
    };
    static const std::vector<Quadrant> sixteen = {
        {"1", {3, 4, 5, 6, 11, 12, 13, 14, 19, 20, 21, 22, 27, 28, 29, 30}},
        {"1", {5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24, 29, 30, 31, 32}},
        {"2", {35, 36, 37, 38, 43, 44, 45, 46, 51, 52, 53, 54, 59, 60, 61, 62}},
        {"2", {37, 38, 39, 40, 45, 46, 47, 48, 53, 54, 55, 56, 61, 62, 63, 64}},
        {"3", {17, 18, 19, 20, 25, 26, 27, 28, 33, 34, 35, 36, 41, 42, 43, 44}},
        {"3", {1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20, 25, 26, 27, 28}},
        {"4", {33, 34, 35, 36, 41, 42, 43, 44, 49, 50, 51, 52, 57, 58, 59, 60}},
    };
    static const std::vector<Quadrant> none;
    return count == 8 ? eight : count == 16 ? sixteen : none;
}

// The leading integer of a label, as the C library reads it; 0 without one.
int LabelNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

} // namespace

// The grid object exists outside grid mode too, so the grid getters of the class can use it
// without a check.
CEmptySpace::CEmptySpace(IComponent* holder) : m_pOwner(holder), m_pGrid(std::make_unique<CGroupGrid>()) {}

CEmptySpace::~CEmptySpace() {
    DeleteSpaces();
}

// The reserved and group lists only point at spaces, so they are emptied together with the tree;
// otherwise they would keep pointers to deleted spaces.
void CEmptySpace::DeleteSpaces() {
    m_reserved.clear();
    m_groups.clear();
    for (CSpace* space : m_spaces)
        delete space;
    m_spaces.clear();
}

// An offset is the end of a space, not its start: lengths 10, 20 and 30 give offsets 10, 30 and
// 60. Code that needs the start subtracts the length again.
void CEmptySpace::SumOffsets() {
    float running = 0.0f;
    for (CSpace* space : m_spaces) {
        running += space->GetLength();
        space->SetOffset(running);
    }
}

void CEmptySpace::ComputePositions() {
    for (CSpace* space : m_spaces)
        space->ComputePosition(SpacePosition{});
}

void CEmptySpace::InitFromTemplate(const Services::Database::CTEmptySpace* row) {
    DeleteSpaces();
    // Grid mode ends even when there is no row; the orientation then keeps its earlier value.
    m_bGrid = 0;
    if (!row)
        return;
    m_nOrientation = row->GetBase();
    for (const auto& height : row->GetSpaces()) {
        auto* space = new CYSpace(*height);
        space->SetOrientation(m_nOrientation);
        m_spaces.push_back(space);
    }
    SumOffsets();
    ComputePositions();
}

// A height count of zero or less leaves a tree without spaces. The lengths that follow the members
// are set later by RelayoutGrid, when PlaceInGrid adds cells.
void CEmptySpace::BuildGrid(int heightCount, int widthCount, int depthCount) {
    DeleteSpaces();
    // The cells of the old grid belong to no space of the new one.
    m_pGrid->Clear();
    m_bGrid = 1;
    m_nOrientation = 2;
    for (int i = 0; i < heightCount; ++i) {
        auto* space = new CYSpace(widthCount, depthCount);
        space->SetOrientation(2);
        m_spaces.push_back(space);
    }
    SumOffsets();
    ComputePositions();
}

void CEmptySpace::RelayoutGrid() {
    if (!m_bGrid)
        return;
    int index = 1;
    // The grid counts its rows from 1. All height lengths must be set before SumOffsets, since
    // each offset includes the lengths of the spaces before it.
    for (CSpace* space : m_spaces)
        space->SetLength(m_pGrid->GetMaxCellSize(1, index++));
    SumOffsets();
    double total = 0.0;
    for (CSpace* space : m_spaces) {
        total += space->GetLength();
        space->ResizeFromGrid(*m_pGrid);
    }
    ComputePositions();
    m_pGrid->SetHeightTotal(total);
}

// The exchange is its own reverse for a height space with one width space, so it must not run
// twice for the same turn. Going from code 1 to 2 therefore exchanges nothing, and the stored code
// stays 1.
void CEmptySpace::SetOrientation(int orientation) {
    // Only a turn between 0 and a non-zero code changes anything.
    if (orientation == m_nOrientation || (orientation != 0 && m_nOrientation != 0))
        return;
    m_nOrientation = orientation;
    for (CSpace* height : m_spaces) {
        // Every width space takes what the height space had before the turn.
        const float length = height->GetLength();
        const float offset = height->GetOffset();
        // Each pass overwrites the height space, so it ends with the values of its last width
        // space. A height space of length 40 over widths of 10 and 20 ends with length 20, and
        // both widths get 40.
        for (CSpace* width : height->GetSpaceList()) {
            height->SetLength(width->GetLength());
            height->SetOffset(width->GetOffset());
            width->SetLength(length);
            width->SetOffset(offset);
            height->SetOrientation(orientation);
            width->SetOrientation(orientation);
        }
    }
}

// Only a holder of kind EIASPACE shifts its components in depth; with another holder, or none, the
// shift is 0.
float CEmptySpace::ExtraDepth(const IComponent* component) const {
    return m_pOwner && m_pOwner->IsKind("EIASPACE", false) ? component->GetPlacementAdjust() : 0.0f;
}

// Three cases are tried in order: the component's own unit, the restricted unit range, and
// otherwise the whole height list. An empty result makes the placement fail, since PlaceRun then
// has nothing to try.
void CEmptySpace::CollectCandidateSpaces(const IComponent* component, const KindList*& kinds, int lowUnit,
                                         int highUnit, int restrict, SpaceList& candidates) const {
    if (kinds && std::find(kinds->begin(), kinds->end(), "EIA_LIMIT") != kinds->end()) {
        // The pointer is passed by reference, so clearing it here also removes the kinds from the
        // caller's later search for room.
        kinds = nullptr;
        const float unitEnd = component->GetEiaDepthPosition();
        auto at = std::find_if(m_spaces.begin(), m_spaces.end(), [unitEnd](const CSpace* space) {
            return std::fabs(space->GetOffset() - unitEnd) <= UNIT_TOLERANCE;
        });
        if (at == m_spaces.end())
            return;
        candidates.push_back(*at);
        // Adds the spaces above the first until at most one rack unit of height is left. A
        // component of 2.5 units gets three spaces: its own, one with 2.5 left and one with 1.5
        // left. The loop also stops at the top of the tree.
        for (double left = component->GetHeight(); left > RACK_UNIT && ++at != m_spaces.end();
             left -= RACK_UNIT)
            candidates.push_back(*at);
        return;
    }
    if (restrict) {
        // Offsets are ends, so with spaces of one unit, the space whose offset matches low is unit
        // low itself. The upper limit lies above unit high by the component's height: low 5, high
        // 7 and a height of two units admit the spaces that end at units 5 to 9.
        const float low = static_cast<float>(lowUnit) * RACK_UNIT;
        if (low < component->GetEiaLengthPosition())
            return;
        const double high =
            static_cast<double>(static_cast<float>(highUnit) * RACK_UNIT) + component->GetHeight();
        for (CSpace* space : m_spaces)
            if (space->GetOffset() >= low - UNIT_TOLERANCE && space->GetOffset() <= high + UNIT_TOLERANCE)
                candidates.push_back(space);
        return;
    }
    candidates = m_spaces;
}

int CEmptySpace::PlaceComponent(IComponent* component, const KindList* kinds, int lowUnit, int highUnit,
                                int restrict) {
    if (!component)
        return PLACE_REFUSED;
    SpaceList candidates;
    // This call must come before PlaceRun reads the kinds, because it may set them to null.
    CollectCandidateSpaces(component, kinds, lowUnit, highUnit, restrict, candidates);
    return PlaceRun(component, candidates, kinds, ExtraDepth(component));
}

int CEmptySpace::PlaceFromSpace(IComponent* component, CSpace* depthSpace) {
    if (!component || !depthSpace)
        return PLACE_REFUSED;
    // The depth space only selects the height space where the search starts. The component may
    // still land in another depth space, or higher up if no run fits at the start. A depth space
    // that is not in this tree is refused.
    auto start = std::find_if(m_spaces.begin(), m_spaces.end(), [depthSpace](CSpace* height) {
        for (const CSpace* width : height->GetSpaceList())
            for (const CSpace* depth : width->GetSpaceList())
                if (depth == depthSpace)
                    return true;
        return false;
    });
    if (start == m_spaces.end())
        return PLACE_REFUSED;
    const SpaceList candidates(start, m_spaces.end());
    return PlaceRun(component, candidates, nullptr, ExtraDepth(component));
}

// Takes the first run that fits, in candidate order. For a height of 90 over spaces of 45, the
// rest falls from 90 to 45 to 0 and the run is complete. A candidate that is taken or has no room
// breaks the run: the full height is restored, the chosen spaces are dropped and the search goes
// on with the next candidate.
int CEmptySpace::PlaceRun(IComponent* component, const SpaceList& candidates, const KindList* kinds,
                          float extra) {
    const float height = static_cast<float>(component->GetHeight());
    float remaining = height;
    ChosenList chosen;
    for (CSpace* candidate : candidates) {
        if (candidate->IsFree() && candidate->FindRoom(component, extra, chosen, kinds)) {
            chosen.push_front(candidate);
            remaining -= candidate->GetLength();
            // A height space of length -1 completes the run whatever height is left to cover.
            if (remaining <= HEIGHT_TOLERANCE || candidate->GetLength() == -1.0f) {
                // The component enters the depth spaces only once the whole run is known, so an
                // abandoned run leaves no component behind.
                for (CSpace* space : chosen)
                    if (space->GetLevel() == 3)
                        space->AddComponent(component);
                ApplyPlacement(chosen, component, extra);
                return PLACE_DONE;
            }
        } else {
            remaining = height;
            chosen.clear();
        }
    }
    return PLACE_REFUSED;
}

void CEmptySpace::ApplyPlacement(const ChosenList& chosen, IComponent* component, float extra) {
    struct Extent {
        bool found = false;
        float start = 0.0f;
        float end = 0.0f;
    };
    // Finds the stretch that the chosen spaces of one level cover. As offsets are ends, the start
    // is the lowest offset less that space's length: two spaces of length 10 with offsets 30 and
    // 40 cover 20 to 40. A level with no chosen space is reported as not found, and its coordinate
    // becomes 0.
    const auto extentOf = [&chosen](int level) {
        const CSpace* lowest = nullptr;
        const CSpace* highest = nullptr;
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            const CSpace* space = *it;
            if (space->GetLevel() != level)
                continue;
            if (!lowest || space->GetOffset() < lowest->GetOffset())
                lowest = space;
            if (!highest || space->GetOffset() > highest->GetOffset())
                highest = space;
        }
        Extent extent;
        if (lowest) {
            extent.found = true;
            extent.start = lowest->GetOffset() - lowest->GetLength();
            extent.end = highest->GetOffset();
        }
        return extent;
    };
    const Extent heights = extentOf(1);
    const Extent widths = extentOf(2);
    const Extent depths = extentOf(3);
    const double y = heights.found ? heights.start : 0.0;
    // The component is centred across the chosen widths: a width of 440 in a stretch from 0 to 480
    // gives x = 20. Height and depth are not centred but begin at the start of their stretch.
    const double x = widths.found
                         ? widths.start + (std::fabs(widths.end - widths.start) - component->GetWidth()) * 0.5
                         : 0.0;
    const double z = depths.found ? static_cast<double>(depths.start + extra) : 0.0;
    component->SetY(y);
    component->SetX(x);
    component->SetZ(z);

    float heightSpan = 0.0f;
    float widthSpan = 0.0f;
    // The list order matters here. Each height space restarts the width sum, so only the width
    // spaces listed after the last height space count. The height sum runs over all levels of the
    // run, and both are cut to whole numbers: 88.9 becomes 88.
    for (const CSpace* space : chosen) {
        if (space->GetLevel() == 1) {
            heightSpan += space->GetLength();
            widthSpan = 0.0f;
        } else if (space->GetLevel() == 2) {
            widthSpan += space->GetLength();
        }
    }
    component->SetSpans(static_cast<int>(widthSpan), static_cast<int>(heightSpan));
}

int CEmptySpace::PlaceInGrid(IComponent* component, const GridRecord& cells) {
    if (!component || cells.nHeightCount <= 0)
        return PLACE_REFUSED;
    SpaceList run;
    // A result other than 0 is a failure code and goes to the caller unchanged.
    if (const int taken = CSpace::TakeRun(m_spaces, run, cells.nHeightStart, cells.nHeightCount))
        return taken;
    ChosenList chosen;
    for (CSpace* height : run) {
        if (!height->IsFree())
            return PLACE_REFUSED;
        if (const int reserved = height->ReserveCells(component, cells, chosen))
            return reserved;
        chosen.push_front(height);
    }
    // As in PlaceRun, components are entered only after every row of the record has been accepted.
    for (CSpace* space : chosen)
        if (space->GetLevel() == 3)
            space->AddComponent(component);
    // The order matters: the layout takes its lengths from the grid cells, so the new cells must
    // be there first, and ApplyPlacement reads the lengths and offsets that the layout has just
    // set.
    m_pGrid->AddCells(component, cells);
    RelayoutGrid();
    ApplyPlacement(chosen, component, 0.0f);
    return PLACE_DONE;
}

int CEmptySpace::TestGridCells(const IComponent* component, GridRecord& cells) const {
    return m_pGrid->GetSpan(component, cells);
}

void CEmptySpace::RemoveComponent(IComponent* component) {
    for (CSpace* space : m_spaces)
        space->RemoveComponent(component);
    // The rows and columns are measured again without the component's cells, so the cells must go
    // before the new layout.
    if (m_bGrid) {
        m_pGrid->RemoveCells(component);
        RelayoutGrid();
    }
}

bool CEmptySpace::Contains(const CSpace* space) const {
    bool found = false;
    // The walk cannot be stopped early, so a match is remembered while the remaining depth spaces
    // are visited.
    ForEachDepthSpace(m_spaces, [&](CSpace* depth, CSpace*) { found = found || depth == space; });
    return found;
}

CSpace* CEmptySpace::CollectSpacesAt(int x, int y) const {
    CSpace* hit = SpaceGeometry::FindSpaceAt(m_pOwner, x, y);
    return hit && Contains(hit) ? hit : nullptr;
}

void CEmptySpace::ReserveLocation(int x, int y) {
    // Only the empty location under the point; a taken or reserved one stays as it is.
    CSpace* space = CollectSpacesAt(x, y);
    if (!space || !space->IsFree() || !space->GetComponents().empty())
        return;
    space->Reserve();
    m_reserved.push_back(space);
}

void CEmptySpace::FreeLocation(int x, int y) {
    // A location that holds a component is not freed: it would be taken twice.
    CSpace* space = CollectSpacesAt(x, y);
    if (!space || !space->GetComponents().empty())
        return;
    space->Unreserve();
    // All entries of the space go, since AddReservedSpace can list the same space more than once.
    std::erase(m_reserved, space);
}

void CEmptySpace::AddReservedSpace(CSpace* space) {
    if (!space)
        return;
    space->Reserve();
    m_reserved.push_back(space);
}

CSpace* CEmptySpace::FindSpaceByName(const std::string& name) const {
    for (CSpace* space : m_spaces)
        if (CSpace* found = space->FindByName(name))
            return found;
    return nullptr;
}

// The status codes of all height spaces are merged bit by bit, and the answer is true only when
// every bit of the mask is set. The collected list is not used.
bool CEmptySpace::IsSpaceOccupied(const std::string& kind) const {
    SpaceList found;
    int status = 0;
    for (CSpace* space : m_spaces)
        status |= space->CollectFreeOfKind(kind, found);
    return (status & OCCUPIED_OF_KIND) == OCCUPIED_OF_KIND;
}

void CEmptySpace::GetFreeSpacesOfKind(const std::string& kind, SpaceList& list) const {
    ForEachDepthSpace(m_spaces, [&](CSpace* depth, CSpace*) {
        if (depth->IsFree() && depth->HasKind(kind))
            list.push_back(depth);
    });
}

void CEmptySpace::CollectSpacesHolding(const IComponent* component, SpaceList& list) const {
    for (CSpace* space : m_spaces)
        CollectHolding(space, component, list);
}

namespace {
// The order of CollectHolding: a space's subspaces before the space itself.
void CollectAllHoldingFrom(CSpace* space, HoldingMap& holding) {
    for (CSpace* child : space->GetSpaceList())
        CollectAllHoldingFrom(child, holding);
    const ComponentList& components = space->GetComponents();
    // For components A, B, A the search for the second A stops at the first one, so the space is
    // entered once for A and once for B.
    for (auto it = components.begin(); it != components.end(); ++it)
        if (std::find(components.begin(), it, *it) == it) // a space is listed once
            holding.try_emplace(*it).first.push_back(space);
}
} // namespace

void CEmptySpace::CollectAllHolding(HoldingMap& holding) const {
    for (CSpace* space : m_spaces)
        CollectAllHoldingFrom(space, holding);
}

// This and the next two functions walk the tree for one component. For many components, one
// CollectAllHolding followed by the static versions avoids a walk for each.
std::string CEmptySpace::GetSpaceDescription(const IComponent* component) const {
    SpaceList holding;
    CollectSpacesHolding(component, holding);
    return SpaceDescriptionOf(holding);
}

std::string CEmptySpace::GetLocationText(const IComponent* component) const {
    SpaceList holding;
    CollectSpacesHolding(component, holding);
    return LocationTextOf(holding);
}

std::string CEmptySpace::GetQuadrantLabel(const IComponent* component) const {
    SpaceList holding;
    CollectSpacesHolding(component, holding);
    return QuadrantLabelOf(holding);
}

std::string CEmptySpace::SpaceDescriptionOf(const SpaceList& holding) {
    return holding.empty() ? std::string() : holding.front()->GetDescription();
}

// Different first and last descriptions make a range: "3" and "6" give "3-6". Equal ones give that
// text once. Only a component in a single space gets a side, set by the first kind that contains
// _L or _R: description "7" with a kind "SLOT_R" gives "7\Side R".
std::string CEmptySpace::LocationTextOf(const SpaceList& holding) {
    if (holding.empty())
        return {};
    const std::string& first = holding.front()->GetDescription();
    const std::string& last = holding.back()->GetDescription();
    if (first != last)
        return first + "-" + last;
    std::string text = first;
    if (holding.size() == 1)
        for (const std::string& kind : holding.front()->GetKindList()) {
            if (kind.find("_L") != std::string::npos) {
                text += "\\Side L";
                break;
            }
            if (kind.find("_R") != std::string::npos) {
                text += "\\Side R";
                break;
            }
        }
    return text;
}

// Spaces numbered 36, 37, 44, 45, 52, 53, 60 and 61 give the label "2". If two of eight spaces
// share a number, only seven different numbers remain and no row can match.
std::string CEmptySpace::QuadrantLabelOf(const SpaceList& holding) {
    std::set<int> numbers;
    for (const CSpace* space : holding)
        numbers.insert(LabelNumber(space->GetDescription()));
    for (const Quadrant& row : QuadrantTable(holding.size()))
        if (std::all_of(row.numbers.begin(), row.numbers.end(),
                        [&numbers](int n) { return numbers.contains(n); }))
            return row.label;
    return {};
}

const SpaceList& CEmptySpace::GetDepthGroups() {
    m_groups.clear();
    bool seenFree = false;
    double freeY = 0.0;
    ForEachDepthSpace(m_spaces, [&](CSpace* depth, CSpace* height) {
        // The comparison comes before the update, so the first free depth space adds nothing by
        // itself. Three free ones in a row at the same Y enter the height space twice, and a taken
        // one at that Y counts as well. The returned list is refilled by the next call and emptied
        // when the tree is deleted.
        if (seenFree && depth->GetPositionY() == freeY)
            m_groups.push_back(height);
        if (depth->IsFree()) {
            seenFree = true;
            freeY = depth->GetPositionY();
        }
    });
    return m_groups;
}

} // namespace TSLY::Domain::Component
