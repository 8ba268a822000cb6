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

void CVisualObject::SetEmptySpace(std::unique_ptr<CEmptySpace> space) {
    m_pEmptySpace = std::move(space);
}

bool CVisualObject::IsAnyKind(const KindList& kinds) const {
    return std::any_of(kinds.begin(), kinds.end(),
                       [this](const std::string& kind) { return IsKind(kind, false); });
}

CVisualObject* CVisualObject::GetContainer(const std::string& kind) const {
    for (CVisualObject* container = m_pContainer; container; container = container->GetContainer())
        if (container->IsKind(kind, false))
            return container;
    return nullptr;
}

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

std::string CVisualObject::GetLocationName() const {
    const auto* container = dynamic_cast<const IComponent*>(m_pContainer);
    if (!container || !container->IsKind("COMPONENT", false) || !container->GetEmptySpace())
        return {};
    const IComponent* self = dynamic_cast<const IComponent*>(this);
    CEmptySpace* spaces = container->GetEmptySpace();
    switch (container->GetPlacementType()) {
    case 1:
        return container->GetLocationPrefix() + spaces->GetLocationText(self);
    case 2:
        return spaces->GetQuadrantLabel(self);
    case 3:
        return {};
    default:
        return spaces->GetSpaceDescription(self);
    }
}

std::string CVisualObject::BuildPath() const {
    if (!m_pContainer)
        return {};
    const std::string containerPath = m_pContainer->BuildPath();
    std::string name = m_pContainer->GetName();
    std::string location = GetLocationName();
    if (auto* container = dynamic_cast<IComponent*>(m_pContainer);
        container && container->IsKind("COMPONENT", false)) {
        if (container->GetHidePrintLocation() == 1)
            name.clear();
        if (CFinder::GetInstance()->IsOutsideRackMode(container)) {
            if (Configurator::CConfiguration* configuration = CurrentConfiguration())
                configuration->ApplyNaming(container);
            location = container->GetCatalogName();
        }
    }
    std::string path = containerPath + "\\" + name + location;
    const size_t first = path.find_first_not_of('\\');
    if (first == std::string::npos)
        return {};
    const size_t last = path.find_last_not_of('\\');
    return path.substr(first, last - first + 1);
}

std::string CVisualObject::GetDisplayName() const {
    const auto* self = dynamic_cast<const IComponent*>(this);
    if (!self)
        return BuildPath();
    // An associated part shows where its parent is, and that parent may be associated in turn;
    // parents that point back at each other end the walk.
    Configurator::CConfiguration* configuration = CurrentConfiguration();
    std::unordered_set<const IComponent*> visited{self};
    while (self->IsAssociated() && configuration &&
           (self->IsKind("KIT", false) || !(self->GetInternalStatus() & (EMBEDDED_IN | INTEGRATED_IN)))) {
        const IComponent* parent = CFinder::GetInstance()->FindParent(configuration, self);
        if (!parent || !visited.insert(parent).second)
            break;
        self = parent;
    }
    if (self->GetHidePrintLocation() == 2)
        return self->GetName();
    const CVisualObject* container = self->GetContainer();
    if (self->IsKind("OPTIONSUITE", false) && container && container->IsKind("SUITE", false))
        return container->GetLabel(nullptr);
    return self->BuildPath();
}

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
