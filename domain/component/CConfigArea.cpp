/*
 * Keeps an area's placed and attached components in two lists and deletes both with the area. Each
 * area enters a process-wide list on construction and leaves it on destruction, so the static
 * calls reach areas through that list. The current component is a plain pointer that owns nothing,
 * so removal, reset and ForgetComponent have to clear it. Searches and kind tests pass to the
 * placed children, while Collect also reads the attached list.
 */
#include "domain/component/CConfigArea.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/DescendantWalk.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"

#include <algorithm>

namespace TSLY::Domain::Component {

namespace {

// The parts a component is built into do not count as installed on their own.
constexpr int BUILT_INTO = BUILT_IN | EMBEDDED_IN | INTEGRATED_IN;

// Every area alive, so that components can be forgotten by the areas that name them.
std::vector<CConfigArea*>& LiveAreas() {
    // The vector is allocated once and never freed, so an area destroyed during program exit can
    // still take itself out of it; a plain static vector might be gone by then.
    static auto* areas = new std::vector<CConfigArea*>;
    return *areas;
}

} // namespace

CConfigArea::CConfigArea() {
    m_bFlag = 0;
    m_nExternalStatus = NONE_EXT;
    m_nInternalStatus = NONE_INT;
    LiveAreas().push_back(this);
}

CConfigArea::~CConfigArea() noexcept(false) {
    // The components go while the area is still in the live list, so a ForgetComponent call made
    // during their deletion still reaches this area.
    DeleteComponents();
    std::erase(LiveAreas(), this);
}

CConfigArea* CConfigArea::FindLiveArea(const CVisualObject* object) {
    if (!object)
        return nullptr;
    for (CConfigArea* area : LiveAreas())
        if (area == object)
            return area;
    return nullptr;
}

// SelectComponent stores its pointer without checking that the component sits in that area, so
// every live area is searched here. A current component that merely lies inside the given one is
// not cleared, unlike in ForgetCurrentWithin.
void CConfigArea::ForgetComponent(const IComponent* component) {
    for (CConfigArea* area : LiveAreas())
        if (area->m_pCurrentComponent == component)
            area->m_pCurrentComponent = nullptr;
}

void CConfigArea::DeleteComponents() {
    // One at a time off the live lists: deleting a component may delete another one held here
    // (a kit its associated parts), which then leaves the list on its own.
    for (ComponentList* list : {&m_children, &m_attached})
        while (!list->empty()) {
            IComponent* component = list->front();
            list->erase(list->begin());
            component->SetContainer(nullptr);
            delete component;
        }
}

void CConfigArea::ForgetCurrentWithin(const IComponent* component) {
    // Climbs from the current component towards the area: with a current part inside a box inside
    // a rack, removing any of the three clears it, while removing a neighbouring rack does not. It
    // follows container pointers, so it has to run before they are cleared.
    for (const CVisualObject* at = m_pCurrentComponent; at && at != this; at = at->GetContainer())
        if (at == component) {
            m_pCurrentComponent = nullptr;
            return;
        }
}

void CConfigArea::SetAreaLook(int imageIndex, int extentX, int extentY, const std::string& name) {
    m_nImageIndex = imageIndex;
    m_nExtentX = extentX;
    m_nExtentY = extentY;
    m_rect = ObjectRect{};
    SetName(name);
}

bool CConfigArea::Holds(const IComponent* component) const {
    return std::find(m_children.begin(), m_children.end(), component) != m_children.end() ||
           std::find(m_attached.begin(), m_attached.end(), component) != m_attached.end();
}

bool CConfigArea::IsFree(const IComponent* component) {
    return component && !component->GetContainer();
}

void CConfigArea::RemoveChild(IComponent* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        ForgetCurrentWithin(child);
        m_children.erase(it);
        return;
    }
    // A child in neither list is ignored. Neither path clears the child's container pointer, so
    // IsFree goes on refusing the child until that is done elsewhere.
    DetachComponent(child);
}

bool CConfigArea::DetachComponent(IComponent* component) {
    auto it = std::find(m_attached.begin(), m_attached.end(), component);
    if (it == m_attached.end())
        return false;
    ForgetCurrentWithin(component);
    m_attached.erase(it);
    return true;
}

void CConfigArea::CollectChildren(ComponentList& list, int externalMask, int internalMask) {
    for (IComponent* child : m_children) {
        // A child that fails the masks is still asked for its contents, so a filtered-out holder
        // does not hide what it holds.
        if (WalkLists(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectChildren(list, externalMask, internalMask);
    }
}

void CConfigArea::CollectDescendants(ComponentList& list, int externalMask, int internalMask) {
    const DescendantWalkScope scope(list); // one walk for every rack of the area
    for (IComponent* child : m_children) {
        if (WalkLists(child, externalMask, internalMask))
            list.push_back(child);
        child->CollectDescendants(list, externalMask, internalMask);
    }
}

void CConfigArea::Collect(ComponentList& list, int externalMask, int internalMask) {
    CollectDescendants(list, externalMask, internalMask);
    for (IComponent* attached : m_attached)
        if (WalkLists(attached, externalMask, internalMask))
            list.push_back(attached);
}

void CConfigArea::Select() {
    m_pCurrentComponent = nullptr;
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(this);
}

void CConfigArea::SelectComponent(IComponent* component) {
    m_pCurrentComponent = component;
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(this);
}

bool CConfigArea::IsKind(const char* kind, bool deep) const {
    return IsKind(std::string(kind ? kind : ""), deep);
}

bool CConfigArea::IsKind(const std::string& kind, bool deep) const {
    if (std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end())
        return true;
    if (!deep)
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [&kind](const IComponent* child) { return child->IsKind(kind, true); });
}

void CConfigArea::AttachChild(IComponent* component) {
    // Refusal is silent. Holds catches a component that is still listed here although its
    // container pointer has been cleared.
    if (!IsFree(component) || Holds(component))
        return;
    m_attached.push_back(component);
    component->SetContainer(this);
    component->SetName(GetName());
}

void CConfigArea::MoveChild(IComponent* child, std::size_t index) {
    for (ComponentList* list : {&m_children, &m_attached}) {
        auto found = std::find(list->begin(), list->end(), child);
        if (found == list->end())
            continue;
        list->erase(found);
        // The index counts positions after the removal and is cut to the list's end. Moving A in
        // A, B, C to index 2 first leaves B, C and then gives B, C, A; index 9 gives the same.
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(std::min(index, list->size())), child);
        return;
    }
}

CConfigArea* CConfigArea::Clone(int mode) {
    CConfigArea* copy = CreateEmpty();
    copy->CopyFrom(*this, mode);
    return copy;
}

// Reads the source's placed children, not its attached ones. Components already in this area stay,
// and the copies join them.
void CConfigArea::CopyFrom(const CConfigArea& source, int mode) {
    m_pConfiguration = source.m_pConfiguration;
    for (IComponent* child : source.m_children) {
        IComponent* copy = CComponentFactory::GetInstance()->DuplicateComponent(child, mode);
        if (!copy)
            continue;
        // A refused copy is owned by no container, so it has to be deleted here or it would leak.
        if (!IsPlaced(AddChild(copy, nullptr, 0, 0, 0)))
            CComponentFactory::DeleteRefusedClone(copy);
    }
}

IComponent* CConfigArea::FindSimpleDataOwner(const Configurator::CSimpleData* record) {
    VisitedComponents visited;
    for (IComponent* child : m_children)
        if (IComponent* owner = child->FindSimpleDataOwnerWithin(record, visited))
            return owner;
    return nullptr;
}

IComponent* CConfigArea::FindParentOf(const IComponent* component) {
    VisitedComponents visited;
    for (IComponent* child : m_children)
        if (IComponent* parent = child->FindParentWithin(component, visited))
            return parent;
    return nullptr;
}

void CConfigArea::PrepareForDeletion() {
    m_bReleased = 1;
    ReleaseSubtree();
}

void CConfigArea::ReleaseSubtree() {
    for (IComponent* child : m_children)
        child->PrepareForDeletion();
}

void CConfigArea::Reset() {
    // The configuration pointer is cleared after the deletions, so it is still set while the
    // components' destructors run. The area stays in the live list and can be filled again.
    DeleteComponents();
    m_pCurrentComponent = nullptr;
    m_pConfiguration = nullptr;
    m_nExternalStatus = NONE_EXT;
    m_nInternalStatus = NONE_INT;
}

bool CConfigArea::IsInstalledSupported() const {
    IComponent* component =
        Configurator::CFinder::GetInstance()->GetValidComponent(m_pCurrentComponent, BUILT_INTO);
    // No component from the finder, or one without a container, gives false.
    return component && component->GetContainer() && component->GetContainer()->GetFlagByte() != 0;
}

} // namespace TSLY::Domain::Component
