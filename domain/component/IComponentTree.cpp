// The three relations of a component (children, attached, associated) and the walks over them.
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CSimpleData.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {
// Keeps the component tree consistent and searches it. Children and attached parts sit in two
// pointer lists and point back through their container, whereas associated parts are held by
// m_virtualList and may belong to another container. List entry and back link are separate:
// RemoveChild drops the entry, and its caller clears the link. Locate, TakeOut and PutBack work as
// a sequence that records a place, empties it and restores it. The recursive searches carry a
// visited set because associations can lead back to a component already seen.
bool Contains(const ComponentList& list, const IComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

// Moves the entry to the index, or to the end when the index is beyond it; false when absent.
bool MoveInList(ComponentList& list, IComponent* component, std::size_t index) {
    auto found = std::find(list.begin(), list.end(), component);
    if (found == list.end())
        return false;
    list.erase(found);
    // The index applies to the list after removal: moving A to index 1 in A, B, C first leaves B,
    // C and then gives B, A, C.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), component);
    return true;
}

// Only components and configuration areas have an attached list here; other containers give null.
// The pointer refers to the container's own list, not to a copy.
const ComponentList* AttachedListOf(const CVisualObject* container) {
    if (const auto* component = dynamic_cast<const IComponent*>(container))
        return &component->GetAttachedList();
    if (const auto* area = dynamic_cast<const CConfigArea*>(container))
        return &area->GetAttachedList();
    return nullptr;
}
} // namespace

// The attached list is tried only when the component is not a child, and the index counts within
// whichever list holds it.
void IComponent::MoveChild(IComponent* child, std::size_t index) {
    if (!MoveInList(m_children, child, index))
        MoveInList(m_attached, child, index);
}

// Records where the component stands without changing anything. The record is cleared first, so a
// failed call leaves no old data in it.
bool IComponent::Locate(Placement& where) {
    CVisualObject* container = GetContainer();
    where = Placement{};
    if (!container)
        return false;
    where.container = container;
    const ComponentList& children = container->GetChildList();
    const auto child = std::find(children.begin(), children.end(), this);
    if (child != children.end()) {
        where.index = static_cast<std::size_t>(child - children.begin());
    } else if (const ComponentList* attached = AttachedListOf(container)) {
        where.attached = true;
        where.index =
            static_cast<std::size_t>(std::find(attached->begin(), attached->end(), this) - attached->begin());
    }
    if (!where.attached) {
        // Spaces and grid cells are recorded for children only. Spaces are kept by name, which is
        // the form PutBack hands to AddChild.
        SpaceList occupied;
        GetOccupiedSpaces(occupied);
        for (const CSpace* space : occupied)
            where.spaces.push_back(space->GetName());
        where.grid = container->IsKind("GROUP", false) && GetPlacementInContainer(where.cells) == PLACE_DONE;
    }
    return true;
}

// The place must be recorded first, since removal destroys the index that Locate reads.
bool IComponent::TakeOut(Placement& where) {
    if (!Locate(where))
        return false;
    where.container->RemoveChild(this);
    // PutBack refuses a component that still has a container, so the back link has to be cleared
    // here.
    SetContainer(nullptr);
    return true;
}

bool IComponent::PutBack(const Placement& where) {
    if (!where.container || GetContainer())
        return false;
    // Restores by the same route as recorded: attached, grid cells of a group, or named spaces,
    // with null passed when no names were kept.
    if (where.attached) {
        where.container->AttachChild(this);
    } else if (auto* group = dynamic_cast<IComponent*>(where.container); where.grid && group) {
        group->PlaceChildInGrid(this, where.cells);
    } else {
        where.container->AddChild(this, where.spaces.empty() ? nullptr : &where.spaces, 0, 0, 0);
    }
    // The adding calls report no result here, and AttachChild returns silently when it refuses, so
    // the container link is the test. Only then is the old index restored, because AttachChild
    // puts the part at the end.
    if (GetContainer() != where.container)
        return false;
    where.container->MoveChild(this, where.index);
    return true;
}

bool IComponent::RemoveFromLists(const IComponent* component) {
    auto child = std::find(m_children.begin(), m_children.end(), component);
    if (child != m_children.end()) {
        m_children.erase(child);
        return true;
    }
    auto attached = std::find(m_attached.begin(), m_attached.end(), component);
    if (attached != m_attached.end()) {
        m_attached.erase(attached);
        return true;
    }
    return false;
}

// Only a child is reported to m_pEmptySpace; an attached part is just taken off its list. The
// component's own container link is left for the caller to clear, as TakeOut and
// DetachFromContainer do.
void IComponent::RemoveChild(IComponent* child) {
    if (Contains(m_children, child)) {
        std::erase(m_children, child);
        if (m_pEmptySpace)
            m_pEmptySpace->RemoveComponent(child);
        return;
    }
    RemoveFromLists(child);
}

bool IComponent::MayHold(const IComponent* component) const {
    // One container at a time, and never one of its own containers: either would have the
    // component deleted twice.
    return component && component != this && !component->GetContainer() && !IsInside(component);
}

void IComponent::AttachChild(IComponent* component) {
    if (!MayHold(component))
        return;
    m_attached.push_back(component);
    // MayHold reads this link to refuse a second container, so it must be set whenever an entry is
    // added.
    component->SetContainer(this);
}

// Follows containers upwards, not associations. The search begins one level up, so a component is
// not inside itself.
bool IComponent::IsInside(const CVisualObject* object) const {
    if (!object)
        return false;
    for (const CVisualObject* above = m_pContainer; above; above = above->GetContainer())
        if (above == object)
            return true;
    return false;
}

void IComponent::AdoptComponents(const ComponentList& list) {
    for (IComponent* component : list) {
        // Tested anew for each entry: a component listed twice has its container set by the first
        // pass and is skipped on the second.
        if (!MayHold(component))
            continue;
        component->SetContainer(this);
        m_attached.push_back(component);
    }
}

// Disconnects, leaves the container and zeroes the position, as the coordinates belonged to the
// old place. Without a container it returns at once and even the connections stay.
void IComponent::DetachFromContainer() {
    if (!m_pContainer)
        return;
    DisconnectAll();
    CVisualObject* container = m_pContainer;
    container->RemoveChild(this);
    SetContainer(nullptr);
    if (m_nOrientation != 0)
        ResetOrientation();
    SetX(0);
    SetY(0);
    m_dZ = 0;
    SetFloorX(0);
    SetFloorY(0);
    SetFloorZ(0);
}

void IComponent::AddVirtualComponent(const IComponent* component) {
    m_virtualList.AddComponent(component);
}

void IComponent::AddVirtualComponentId(int id) {
    m_virtualList.AddId(id);
}

// Builds a new list on each call, so the searches below can append children to it without changing
// the associations.
ComponentList IComponent::GetAssociatedComponents(bool includeContained) const {
    ComponentList list;
    m_virtualList.GetComponents(list, includeContained);
    return list;
}

// Adds to out without repeating entries, so several kinds can be gathered in one list by calling
// it repeatedly. GetOptionType does the same for directly attached parts.
void IComponent::GetAssociatedType(const std::string& kind, ComponentList& out) {
    for (IComponent* component : GetAssociatedComponents(true))
        if (component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetOptionType(const std::string& kind, ComponentList& out) const {
    for (IComponent* component : m_attached)
        if (component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetChildsType(const std::string& kind, ComponentList& out) {
    ComponentList descendants;
    CollectDescendants(descendants, ALL_EXT, ALL_INT);
    // A descendant without a container is passed over unless it is a KIT.
    for (IComponent* component : descendants)
        if ((component->GetContainer() || component->IsKind("KIT", false)) &&
            component->IsKind(kind, false) && !Contains(out, component))
            out.push_back(component);
}

void IComponent::GetAllLoaded(ComponentList& out) {
    // Depth first as the lists come (associated parts, attached components, children); only a
    // component met for the first time is listed and walked, so each is walked once. A stack of
    // its own keeps a long chain of parts off the call stack.
    VisitedComponents listed(out.begin(), out.end());
    // Components already in out count as met: they are not repeated, and the walk does not go
    // through them.
    struct Frame {
        ComponentList added;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    // Lists a whole row of new parts before going deeper. With children B and C, where B holds D
    // and C holds E, out becomes B, C, D, E.
    const auto expand = [&](IComponent* component) {
        ComponentList related = component->GetAssociatedComponents(true);
        related.insert(related.end(), component->m_attached.begin(), component->m_attached.end());
        related.insert(related.end(), component->m_children.begin(), component->m_children.end());
        Frame frame;
        for (IComponent* each : related)
            if (listed.insert(each).second) {
                out.push_back(each);
                frame.added.push_back(each);
            }
        stack.push_back(std::move(frame));
    };
    expand(this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.added.size()) {
            stack.pop_back();
            continue;
        }
        // The argument is read and next advanced before expand pushes a frame; that push may move
        // the stack's storage, so top must not be used afterwards.
        expand(top.added[top.next++]);
    }
}

void IComponent::ReleaseSubtree() {
    m_bReleased = 1;
    // A released component is out of the model: no area keeps it as its current one.
    CConfigArea::ForgetComponent(this);
    CComponentPool* pool = CComponentPool::GetInstance();
    pool->RemoveFromShoppingArea(this);
    // A kit member is released only when the pool counts more than one for its id: a count of 1
    // leaves it alone, a count of 2 releases it.
    for (IComponent* child : m_children)
        if (!child->IsKitMember() || pool->CountComponents(child->GetRunTimeID(), true) > 1)
            child->ReleaseSubtree();
}

// Finds the component that directly lists the given one as a child or associated part, which may
// be this component itself. Attached parts are not searched, and null means no holder was found.
IComponent* IComponent::FindParentOf(const IComponent* component) {
    VisitedComponents visited;
    return FindParentWithin(component, visited);
}

IComponent* IComponent::FindParentWithin(const IComponent* component, VisitedComponents& visited) {
    // A component reached a second time ends that branch; without this, a circle of associations
    // would recurse without end.
    if (!visited.insert(this).second)
        return nullptr;
    ComponentList related = GetAssociatedComponents(true);
    related.insert(related.end(), m_children.begin(), m_children.end());
    // The whole row is checked before any branch is entered, so a direct holder is returned
    // without descending.
    if (Contains(related, component))
        return this;
    for (IComponent* candidate : related)
        if (IComponent* parent = candidate->FindParentWithin(component, visited))
            return parent;
    return nullptr;
}

IComponent* IComponent::FindSimpleDataOwner(const Configurator::CSimpleData* record) {
    VisitedComponents visited;
    return FindSimpleDataOwnerWithin(record, visited);
}

IComponent* IComponent::FindSimpleDataOwnerWithin(const Configurator::CSimpleData* record,
                                                  VisitedComponents& visited) {
    if (!visited.insert(this).second)
        return nullptr;
    // A record belongs to this component if it is one of its own records or is nested under one,
    // which FindParentOf shows by returning non-null. Only then do the parts below get their turn,
    // so the first owner on the way down wins.
    for (Configurator::CSimpleData* own : m_simpleData)
        if (own == record || own->FindParentOf(record))
            return this;
    ComponentList related = GetAssociatedComponents(true);
    related.insert(related.end(), m_children.begin(), m_children.end());
    for (IComponent* candidate : related)
        if (IComponent* owner = candidate->FindSimpleDataOwnerWithin(record, visited))
            return owner;
    return nullptr;
}

} // namespace TSLY::Domain::Component
