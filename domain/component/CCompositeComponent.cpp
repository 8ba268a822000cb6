#include "domain/component/CCompositeComponent.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/DescendantWalk.h"

#include <algorithm>

namespace TSLY::Domain::Component {

void CCompositeComponent::CollectChildren(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        if (WalkLists(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectChildren(list, externalMask, internalMask);
    }
}

thread_local DescendantWalkScope::Walk* DescendantWalkScope::t_current = nullptr;

namespace {

// The set of a long walk (a whole suite's) is kept for the next one: growing it afresh each time
// takes fresh pages, which costs more than the walk itself. Never destroyed, since a walk may
// run after the thread's own objects are gone.
struct SpareSet {
    PointerSet set;       // empty
    std::size_t held = 0; // the most it held, which its size follows
};

SpareSet& Spare() {
    thread_local auto* spare = new SpareSet;
    return *spare;
}

// Below this a walk grows its own set.
constexpr std::size_t LONG_LIST = 1024;

} // namespace

DescendantWalkScope::DescendantWalkScope(ComponentList& list) {
    if (t_current && t_current->list == &list)
        return;
    m_own.list = &list;
    m_own.outer = t_current;
    t_current = &m_own;
    m_bOwner = true;
}

DescendantWalkScope::~DescendantWalkScope() {
    if (!m_bOwner)
        return;
    t_current = m_own.outer;
    SpareSet& spare = Spare();
    if (m_own.listed.size() > spare.held) {
        spare.held = m_own.listed.size();
        m_own.listed.clear();
        std::swap(m_own.listed, spare.set);
    }
}

bool DescendantWalkScope::Listed(const IComponent* component) {
    // A short list is searched as it is.
    constexpr std::size_t SHORT_LIST = 32;
    Walk& walk = *t_current;
    const ComponentList& list = *walk.list;
    if (list.size() < SHORT_LIST)
        return std::find(list.begin(), list.end(), component) != list.end();
    if (list.size() >= LONG_LIST && walk.seen < LONG_LIST && Spare().held >= list.size()) {
        // Long already: the spare set takes what the walk's own one holds, and its place.
        SpareSet& spare = Spare();
        for (std::size_t i = 0; i < walk.seen; ++i)
            spare.set.insert(list[i]);
        std::swap(walk.listed, spare.set);
        spare.set.clear();
        spare.held = 0;
    }
    for (; walk.seen < list.size(); ++walk.seen)
        walk.listed.insert(list[walk.seen]);
    return walk.listed.contains(component);
}

void CCompositeComponent::CollectDescendants(ComponentList& list, int externalMask, int internalMask) {
    const DescendantWalkScope scope(list);
    for (IComponent* child : m_children) {
        if (WalkLists(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectDescendants(list, externalMask, internalMask);
    }
    // Read straight from the ids: a suite-wide walk then writes no list of each component's own.
    CVirtualComponentList* associated = GetVirtualList();
    for (auto position = associated->GetHeadPosition(); position != associated->End();)
        if (IComponent* component = associated->GetNext(position);
            component && !DescendantWalkScope::Listed(component) &&
            WalkLists(component, externalMask, internalMask))
            list.push_back(component);
}

void CCompositeComponent::DisconnectAll() {
    for (IComponent* child : m_children)
        child->DisconnectAll();
    IComponent::DisconnectAll();
}

bool CCompositeComponent::HasConnections() const {
    VisitedComponents visited;
    return ConnectedWithin(visited);
}

bool CCompositeComponent::ConnectedWithin(VisitedComponents& visited) const {
    if (!visited.insert(this).second)
        return false;
    if (IComponent::HasConnections())
        return true;
    // Associated components may point back at this one; each is asked once.
    const auto connected = [&visited](const IComponent* component) {
        if (const auto* composite = dynamic_cast<const CCompositeComponent*>(component))
            return composite->ConnectedWithin(visited);
        return visited.insert(component).second && component->HasConnections();
    };
    if (std::any_of(m_children.begin(), m_children.end(), connected))
        return true;
    ComponentList associated;
    GetVirtualList()->GetComponents(associated, true);
    return std::any_of(associated.begin(), associated.end(), connected);
}

} // namespace TSLY::Domain::Component
