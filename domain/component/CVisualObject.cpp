/*
 * Gives an object its view of what surrounds it: the containers above it, the spaces inside it,
 * and the texts that tell a user where it is. GetDisplayName picks the object whose place is to be
 * shown, and BuildPath then goes up the containers and joins their names with the locations from
 * GetLocationName. A DisplayNameMemo can be passed along so that many names share the container
 * paths and space searches already done. Calls about spaces do nothing, or add nothing, when the
 * object has no empty space.
 */
#include "domain/component/CVisualObject.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/component/SpaceGeometry.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>
#include <unordered_set>

namespace TSLY::Domain::Component {

using Configurator::CFinder;

CVisualObject::CVisualObject() = default;

CVisualObject::~CVisualObject() noexcept(false) {
    // An object deleted while queued must not be deleted again by the queue.
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->Forget(this);
    m_pEmptySpace.reset();
}

// Takes ownership, and the space held before is destroyed.
void CVisualObject::SetEmptySpace(std::unique_ptr<CEmptySpace> space) {
    m_pEmptySpace = std::move(space);
}

bool CVisualObject::IsAnyKind(const KindList& kinds) const {
    return std::any_of(kinds.begin(), kinds.end(),
                       [this](const std::string& kind) { return IsKind(kind, false); });
}

// The search starts at the container, so the object itself is never the answer even when it is of
// that kind; the nearest match wins.
CVisualObject* CVisualObject::GetContainer(const std::string& kind) const {
    for (CVisualObject* container = m_pContainer; container; container = container->GetContainer())
        if (container->IsKind(kind, false))
            return container;
    return nullptr;
}

// Appends the nearest container first and the outermost last; what the list already held stays.
void CVisualObject::GetContainerPath(VisualObjectList& list) const {
    for (CVisualObject* container = m_pContainer; container; container = container->GetContainer())
        list.push_back(container);
}

void CVisualObject::ReserveLocation(int x, int y) {
    if (m_pEmptySpace)
        m_pEmptySpace->ReserveLocation(x, y);
}

void CVisualObject::FreeLocation(int x, int y) {
    if (m_pEmptySpace)
        m_pEmptySpace->FreeLocation(x, y);
}

void CVisualObject::ReserveSpaceByName(const std::string& name) {
    if (!m_pEmptySpace)
        return;
    if (CSpace* space = m_pEmptySpace->FindSpaceByName(name))
        m_pEmptySpace->AddReservedSpace(space);
}

void CVisualObject::GetSpacesOf(IComponent* child, SpaceList& list) const {
    if (m_pEmptySpace)
        m_pEmptySpace->CollectSpacesHolding(child, list);
}

void CVisualObject::GetReservedSpaces(SpaceList& list) const {
    if (!m_pEmptySpace)
        return;
    const SpaceList& reserved = m_pEmptySpace->GetReservedSpaces();
    list.insert(list.end(), reserved.begin(), reserved.end());
}

void CVisualObject::GetSpaceGroups(SpaceList& list) const {
    if (!m_pEmptySpace)
        return;
    const SpaceList& groups = m_pEmptySpace->GetDepthGroups();
    list.insert(list.end(), groups.begin(), groups.end());
}

Configurator::CConfiguration* CVisualObject::CurrentConfiguration() {
    IModelContext* document = IModelContext::GetActive();
    return document ? document->GetConfiguration() : nullptr;
}

// Results are stored by object address and not refreshed, so a memo must not be used across a
// change of names, containers or placements, nor after an object in it is destroyed.
const std::string& DisplayNameMemo::PathOf(const CVisualObject& object) {
    if (const auto it = m_paths.find(&object); it != m_paths.end())
        return it->second;
    // Building the path calls PathOf for the container and so adds to the map, which is why the
    // entry is made only afterwards.
    std::string path = object.BuildPath(this);
    return m_paths.emplace(&object, std::move(path)).first->second;
}

const SpaceList& DisplayNameMemo::HoldingOf(const CEmptySpace& spaces, const IComponent* component) {
    auto [tree, added] = m_holding.try_emplace(&spaces);
    // The first question about a set of spaces collects the holdings of all its components in one
    // go; later ones are plain lookups.
    if (added)
        spaces.CollectAllHolding(tree->second);
    static const SpaceList none;
    const SpaceList* holding = tree->second.find(component);
    return holding ? *holding : none;
}

std::string CVisualObject::GetLocationName(DisplayNameMemo* memo) const {
    const auto* container = dynamic_cast<const IComponent*>(m_pContainer);
    if (!container || !container->IsKind("COMPONENT", false) || !container->GetEmptySpace())
        return {};
    const IComponent* self = dynamic_cast<const IComponent*>(this);
    CEmptySpace* spaces = container->GetEmptySpace();
    // Declared outside the lambda because the lambda returns a reference to it when there is no
    // memo.
    SpaceList holding;
    // The search runs only in the cases that call it, so placement type 3 costs none.
    const auto holdingSelf = [&]() -> const SpaceList& {
        if (memo)
            return memo->HoldingOf(*spaces, self);
        spaces->CollectSpacesHolding(self, holding);
        return holding;
    };
    switch (container->GetPlacementType()) {
    case 1:
        return container->GetLocationPrefix() + CEmptySpace::LocationTextOf(holdingSelf());
    case 2:
        return CEmptySpace::QuadrantLabelOf(holdingSelf());
    case 3:
        return {};
    default:
        return CEmptySpace::SpaceDescriptionOf(holdingSelf());
    }
}

// The object's own name is not part of the result: it consists of the containers' names, each
// followed by the location of what it holds. An object without a container gives an empty path.
std::string CVisualObject::BuildPath(DisplayNameMemo* memo) const {
    if (!m_pContainer)
        return {};
    const std::string containerPath = memo ? memo->PathOf(*m_pContainer) : m_pContainer->BuildPath();
    std::string name = m_pContainer->GetName();
    std::string location = GetLocationName(memo);
    if (auto* container = dynamic_cast<IComponent*>(m_pContainer);
        container && container->IsKind("COMPONENT", false)) {
        // Only the container's name is dropped; the location inside it still appears.
        if (container->GetHidePrintLocation() == 1)
            name.clear();
        // In this mode the container's catalogue name takes the place of the location, after the
        // configuration has applied its naming to the container.
        if (CFinder::GetInstance()->IsOutsideRackMode(container)) {
            if (Configurator::CConfiguration* configuration = CurrentConfiguration())
                configuration->ApplyNaming(container);
            location = container->GetCatalogName();
        }
    }
    // An empty container path, name "A" and location "U10" give "\AU10", trimmed to "AU10". As
    // every level trims its ends, a level with neither name nor location leaves no separator
    // behind: "A\" becomes "A".
    std::string path = containerPath + "\\" + name + location;
    const size_t first = path.find_first_not_of('\\');
    if (first == std::string::npos)
        return {};
    const size_t last = path.find_last_not_of('\\');
    return path.substr(first, last - first + 1);
}

std::string CVisualObject::GetDisplayName(DisplayNameMemo* memo) const {
    const auto* self = dynamic_cast<const IComponent*>(this);
    if (!self)
        return BuildPath(memo);
    // An associated part shows where its parent is, and that parent may be associated in turn;
    // parents that point back at each other end the walk.
    Configurator::CConfiguration* configuration = CurrentConfiguration();
    std::unordered_set<const IComponent*> visited;
    // A kit is followed to its parent whatever its status, other parts only when neither embedded
    // nor integrated. Without a current configuration there is no walk and the part shows its own
    // place.
    while (self->IsAssociated() && configuration &&
           (self->IsKind("KIT", false) || !(self->GetInternalStatus() & (EMBEDDED_IN | INTEGRATED_IN)))) {
        const IComponent* parent = CFinder::GetInstance()->FindParent(configuration, self);
        // The starting part is recorded at the first step, so a loop back to it is noticed. If P
        // has parent Q and Q has parent P, the walk moves to Q, finds P already visited and stops
        // at Q.
        if (visited.empty())
            visited.insert(self);
        if (!parent || !visited.insert(parent).second)
            break;
        self = parent;
    }
    // From here on the tests concern the part the walk ended at, which may be a parent of this
    // object.
    if (self->GetHidePrintLocation() == 2)
        return self->GetName();
    const CVisualObject* container = self->GetContainer();
    // An option suite has no place in the row, so the suite's label stands for its location.
    if (self->IsKind("OPTIONSUITE", false) && container && container->IsKind("SUITE", false))
        return container->GetLabel(nullptr);
    return self->BuildPath(memo);
}

// An object that hides its location still answers for a point over one of its spaces that does not
// hide its own. Otherwise the question passes outward with the same point, from component to
// component, until one answers or has no component around it; that last one gives its own label.
std::string CVisualObject::GetLocationAt(const ViewPoint& point) const {
    if (GetHideGuiLocation() != 1)
        return GetLabel(&point);
    if (m_pEmptySpace) {
        auto* self = const_cast<IComponent*>(dynamic_cast<const IComponent*>(this));
        const CSpace* space = SpaceGeometry::FindSpaceAt(self, point.x, point.y);
        if (space && space->GetHideLocation() != 1)
            return GetLabel(&point);
    }
    if (m_pContainer && m_pContainer->IsKind("COMPONENT", false))
        return m_pContainer->GetLocationAt(point);
    return GetLabel(&point);
}

} // namespace TSLY::Domain::Component
