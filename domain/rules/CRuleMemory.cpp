/*
 * Holds what a rule run works on: visual objects kept without repeats, beside lists of components,
 * templates, texts, messages and matches. Adding a container's subtree is put off: AddSubtree
 * notes the container, and the walk runs in Fill, which the readers and adders of the object list
 * call first. Meanwhile RemoveObject notes what to pass over, and KeepChildWhileWaiting saves what
 * a child would give, so the late walk yields what an early one would have. Since the walk sees
 * the tree of that moment, a change to it needs FillWaiting or KeepChildWhileWaiting beforehand.
 * Waiting memories are listed per thread.
 */
#include "domain/rules/CRuleMemory.h"

#include "domain/component/CConfigArea.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/DescendantWalk.h"
#include "domain/component/IComponent.h"
#include "domain/rules/CRuleInterpreter.h"

#include <algorithm>

namespace TSLY::Domain::Rules {

namespace {

template <typename List, typename T> bool Contains(const List& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename List, typename T> void AppendOnce(List& list, const T& value) {
    if (!Contains(list, value))
        list.push_back(value);
}

template <typename List, typename T> bool RemoveFirst(List& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Up to this many objects are searched as they are, without the set beside them.
constexpr std::size_t FEW_OBJECTS = 32;

// The kind test stands in for a dynamic cast, so an object that answers to COMPONENT has to be an
// IComponent.
IComponent* AsComponent(CVisualObject* object) {
    return object && object->IsKind("COMPONENT", false) ? static_cast<IComponent*>(object) : nullptr;
}

// The memories whose subtree is still waiting. Rule runs keep to one thread; what a thread keeps
// here is never destroyed, since a memory may be destroyed after the thread's own objects.
std::vector<const CRuleMemory*>& Waiting() {
    thread_local auto* waiting = new std::vector<const CRuleMemory*>;
    return *waiting;
}

// Lists and a set of a suite's size, kept from one memory to the next: every placement run over
// a large suite would otherwise take fresh pages for them, and that costs more than the walk.
struct Spare {
    Component::ComponentList descendants;
    VisualObjectList objects;
    PointerSet objectSet;
    std::size_t setHeld = 0; // the most objects the spare set held: its size follows
};

Spare& Spares() {
    thread_local auto* spare = new Spare;
    return *spare;
}

} // namespace

// Leaves the waiting list first, as FillWaiting would otherwise call Fill on a destroyed memory.
// Buffers larger than the spare ones are then emptied and handed over for the next memory.
CRuleMemory::~CRuleMemory() {
    if (m_pWaiting)
        std::erase(Waiting(), this);
    Spare& spare = Spares();
    if (m_objects.capacity() > spare.objects.capacity()) {
        m_objects.clear();
        m_objects.swap(spare.objects);
    }
    if (m_objectSet.size() > spare.setHeld) {
        spare.setHeld = m_objectSet.size();
        m_objectSet.clear();
        std::swap(m_objectSet, spare.objectSet);
    }
}

void CRuleMemory::AddSubtree(CVisualObject* container) {
    if (!container)
        return;
    // One container can wait at a time, so an earlier one is walked now; this also keeps its
    // objects ahead of the new ones.
    Fill();
    m_pWaiting = container;
    Waiting().push_back(this);
}

void CRuleMemory::AddSubtreeNow(CVisualObject* container) const {
    Spare& spare = Spares();
    // No walk runs rules, so the spare list is never in two walks at once.
    Component::ComponentList& descendants = spare.descendants;
    descendants.clear();
    CollectWaiting(container, descendants);
    const std::size_t needed = m_objects.size() + descendants.size() + 1;
    // The spare buffer is taken when it is large enough and the own one is not. The objects
    // already held are copied into it before the swap, so their order stays.
    if (m_objects.capacity() < needed && spare.objects.capacity() >= needed) {
        spare.objects.assign(m_objects.begin(), m_objects.end());
        m_objects.swap(spare.objects);
    }
    m_objects.reserve(needed);
    // Exchanged while the own set is empty, so no entries are lost; setHeld at 0 marks the spare
    // set as lent out.
    if (m_objectSet.empty() && needed > FEW_OBJECTS && spare.setHeld > 0) {
        std::swap(m_objectSet, spare.objectSet);
        spare.setHeld = 0;
    }
    const bool removals = !m_removedHeld.empty() || !m_removedWalked.empty();
    const auto add = [this, removals](CVisualObject* object) {
        if (removals && object) {
            if (m_removedWalked.erase(object)) {
                // Added, then taken out again: it was the last added, and is now passed over.
                m_pLastAdded = object;
                m_removedHeld.insert(object);
                return;
            }
            // Held before the subtree was added, then removed: an early walk would have found it
            // present and left the last added object alone, so it is skipped without touching
            // m_pLastAdded.
            if (m_removedHeld.contains(object))
                return;
        }
        AddObject(object);
    };
    for (IComponent* descendant : descendants)
        add(descendant);
    // The container comes last, so if new it becomes the last added object.
    add(container);
    descendants.clear();
    m_removedHeld.clear();
    m_removedWalked.clear();
}

void CRuleMemory::CollectWaiting(CVisualObject* container, Component::ComponentList& descendants) const {
    if (m_keptChildren.empty()) {
        container->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        return;
    }
    // The area's own walk over the children it had, each kept child giving what it gave then;
    // one scope for them all, as the area's walk has.
    {
        const Component::DescendantWalkScope scope(descendants);
        // Goes by the children saved at the first KeepChildWhileWaiting, since the area's present
        // list may differ. A kept child's saved walk is copied; the others are walked now.
        for (IComponent* child : m_childrenBefore) {
            const auto kept = std::find_if(m_keptChildren.begin(), m_keptChildren.end(),
                                           [child](const KeptChild& each) { return each.child == child; });
            if (kept != m_keptChildren.end()) {
                descendants.insert(descendants.end(), kept->walk.begin(), kept->walk.end());
                continue;
            }
            if (Component::WalkLists(child))
                descendants.push_back(child);
            child->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
        }
    }
    m_childrenBefore.clear();
    m_keptChildren.clear();
}

// To be called before the child changes, as it saves what the child gives to the walk now. False
// means nothing was saved: no walk waits, the container is not an area, or the child is not among
// its present children or was kept before.
bool CRuleMemory::KeepChildWhileWaiting(IComponent* child) {
    // The walk is replayed as an area makes it.
    if (!child || !dynamic_cast<Component::CConfigArea*>(m_pWaiting))
        return false;
    const Component::ComponentList& children = m_pWaiting->GetChildList();
    if (std::find(children.begin(), children.end(), child) == children.end() ||
        std::any_of(m_keptChildren.begin(), m_keptChildren.end(),
                    [child](const KeptChild& each) { return each.child == child; }))
        return false;
    // Saved with the first kept child, while the list still has its members and order; a later
    // call must not replace it.
    if (m_keptChildren.empty())
        m_childrenBefore = children;
    KeptChild kept{child, {}};
    if (Component::WalkLists(child))
        kept.walk.push_back(child);
    child->CollectDescendants(kept.walk, Component::ALL_EXT, Component::ALL_INT);
    m_keptChildren.push_back(std::move(kept));
    return true;
}

void CRuleMemory::Fill() const {
    if (!m_pWaiting)
        return;
    CVisualObject* container = m_pWaiting;
    // Cleared and taken off the list before the walk, so a Fill reached from inside it would
    // return at once.
    m_pWaiting = nullptr;
    std::erase(Waiting(), this);
    AddSubtreeNow(container);
}

bool CRuleMemory::IsOnlyOneWaiting() const {
    return m_pWaiting && Waiting().size() == 1 && Waiting().front() == this;
}

// Each Fill takes its memory off the waiting list, which is what ends the loop.
void CRuleMemory::FillWaiting() {
    while (!Waiting().empty())
        Waiting().back()->Fill();
}

std::unique_ptr<IRule> CRuleMemory::CreateInterpreter() {
    return std::make_unique<CRuleInterpreter>();
}

void CRuleMemory::AddArguments(const StringList& list) {
    for (const std::string& text : list)
        AddArgument(text);
}

void CRuleMemory::AddArgument(const std::string& text) {
    AppendOnce(m_strings, text);
}

void CRuleMemory::AddMessages(const MessageList& list) {
    for (CMessages* message : list)
        AddMessage(message);
}

void CRuleMemory::AddMessage(CMessages* message) {
    m_messages.push_back(message);
}

void CRuleMemory::AddMatches(const MatchList& list) {
    for (auto* match : list)
        AddMatch(match);
}

// New matches go to the front, so AddMatches reverses a list: a, b added to c gives b, a, c.
void CRuleMemory::AddMatch(Connection::CConnectionSnapshot* match) {
    m_matches.insert(m_matches.begin(), match);
}

void CRuleMemory::AddComponents(const VisualObjectList& list) {
    Fill();
    if (list.empty())
        return;
    // A whole memory handed over at once: its lists take their room in one step.
    const std::size_t needed = m_objects.size() + list.size();
    m_objects.reserve(needed);
    if (needed > FEW_OBJECTS)
        m_objectSet.reserve(needed);
    for (CVisualObject* object : list)
        AddComponent(object);
    // Set even when the object was already held, unlike AddComponent, which leaves m_pLastAdded
    // alone for a repeat.
    m_pLastAdded = list.back();
}

void CRuleMemory::TakeObjects(CRuleMemory& from) {
    if (&from == this)
        return;
    // Both walks have to be done first: one waiting in from would be left behind, and one waiting
    // here would add its objects after those taken.
    from.Fill();
    Fill();
    // Into an empty memory a long list whose set is whole (so it holds each object once) moves as
    // it stands, with its set: nothing to ask or to hash again, and no pass over a suite's objects.
    if (m_objects.empty() && from.m_objects.size() >= FEW_OBJECTS &&
        from.m_objectSet.size() == from.m_objects.size()) {
        m_objects.swap(from.m_objects);
        std::swap(m_objectSet, from.m_objectSet);
        from.m_objects.clear();
        m_pLastAdded = m_objects.back();
        return;
    }
    VisualObjectList objects;
    objects.swap(from.m_objects);
    AddComponents(objects);
}

// Searches a short list directly and a long one through the set, which is rebuilt when its size
// differs from the list's. Equal sizes count as a match, so code that exchanges objects in
// m_objects without changing its length has to update the set as well.
bool CRuleMemory::HoldsObject(CVisualObject* object) const {
    if (m_objects.size() < FEW_OBJECTS) {
        m_objectSet.clear(); // a set left from a longer list that callers emptied is stale
        return Contains(m_objects, object);
    }
    if (m_objectSet.size() != m_objects.size()) {
        m_objectSet.clear();
        for (CVisualObject* each : m_objects)
            m_objectSet.insert(each);
    }
    return m_objectSet.contains(object);
}

void CRuleMemory::AddComponent(CVisualObject* object) {
    Fill();
    AddObject(object);
}

void CRuleMemory::AddObject(CVisualObject* object) const {
    if (!object)
        return;
    // With 32 objects held, the next one comes this way: the call with null builds the set from
    // the 32, and the insertion then shows whether the object is new.
    if (m_objects.size() >= FEW_OBJECTS) {
        // With the set whole, one insertion both asks and records.
        HoldsObject(nullptr);
        if (!m_objectSet.insert(object))
            return;
        m_objects.push_back(object);
        m_pLastAdded = object;
        return;
    }
    if (HoldsObject(object))
        return;
    m_objects.push_back(object);
    // The set follows only while it is whole; otherwise the next look rebuilds it.
    if (m_objects.size() > FEW_OBJECTS && m_objectSet.size() + 1 == m_objects.size())
        m_objectSet.insert(object);
    m_pLastAdded = object;
}

void CRuleMemory::AddTemplates(const TemplateList& list) {
    for (auto* templ : list)
        AddTemplate(templ);
}

void CRuleMemory::AddTemplate(Services::Database::CTComponent* templ) {
    m_templates.push_back(templ);
}

void CRuleMemory::AddSimpleData(Configurator::CSimpleData* record) {
    m_simpleData.push_back(record);
}

void CRuleMemory::RemoveObject(CVisualObject* object) {
    // Removing does not run the walk. An object already held goes into m_removedHeld, another into
    // m_removedWalked, because AddSubtreeNow treats the last added object differently for the two.
    // A note about an object outside the subtree has no effect and is dropped after the walk.
    if (m_pWaiting && object) {
        // The walk still owes its objects; it will pass this one over.
        if (RemoveFirst(m_objects, object)) {
            m_objectSet.erase(object);
            m_removedHeld.insert(object);
        } else if (!m_removedHeld.contains(object)) {
            m_removedWalked.insert(object);
        }
        return;
    }
    Fill();
    if (RemoveFirst(m_objects, object))
        m_objectSet.erase(object);
}

void CRuleMemory::RemoveArgument(const std::string& text) {
    RemoveFirst(m_strings, text);
}

void CRuleMemory::RemoveMatch(Connection::CConnectionSnapshot* match) {
    RemoveFirst(m_matches, match);
}

void CRuleMemory::RemoveTemplate(Services::Database::CTComponent* templ) {
    RemoveFirst(m_templates, templ);
}

void CRuleMemory::DisableRule(const std::string& number) {
    AppendOnce(m_disabledRules, number);
}

void CRuleMemory::Clear() {
    // The shells, simple data, the result, the last added object, the result record and the
    // match information survive: callers read them after clearing the rest.
    m_added.clear();
    m_autoAdded.clear();
    m_autoDeleted.clear();
    m_sorted.clear();
    m_toDelete.clear();
    m_disabledRules.clear();
    m_matches.clear();
    m_strings.clear();
    m_messages.clear();
    m_templates.clear();
    m_objects.clear();
    m_objectSet.clear();
    // The waiting walk is dropped, not run, since the list it would fill is being emptied.
    if (m_pWaiting) {
        m_pWaiting = nullptr;
        std::erase(Waiting(), this);
    }
    m_childrenBefore.clear();
    m_keptChildren.clear();
    m_removedHeld.clear();
    m_removedWalked.clear();
    m_pSelected = nullptr;
    m_pFrom = nullptr;
    m_pTo = nullptr;
    m_pTargetContainer = nullptr;
    m_pConfiguration = nullptr;
}

void CRuleMemory::SetConnectionEnd(int end, IComponent* component) {
    if (end == 1)
        m_pFrom = component;
    else if (end == 2)
        m_pTo = component;
}

IComponent* CRuleMemory::GetConnectionEnd(int end) const {
    return end == 1 ? m_pFrom : end == 2 ? m_pTo : nullptr;
}

void CRuleMemory::AddComponentAdded(IComponent* component) {
    AppendOnce(m_added, component);
}

void CRuleMemory::AddComponentToDelete(IComponent* component) {
    AppendOnce(m_toDelete, component);
}

// A component passes when each status shares at least one bit with its mask: status 2 passes mask
// 6 but not mask 1, and status 0 passes none. Matches are appended to out, which is not cleared.
void CRuleMemory::CollectObjects(const std::string& kind, ComponentList& out, int externalMask,
                                 int internalMask) const {
    Fill();
    for (CVisualObject* object : m_objects) {
        IComponent* component = AsComponent(object);
        if (component && object->IsKind(kind, false) && (object->GetExternalStatus() & externalMask) &&
            (object->GetInternalStatus() & internalMask))
            out.push_back(component);
    }
}

void CRuleMemory::AddSorted(IComponent* component) {
    AppendOnce(m_sorted, component);
}
void CRuleMemory::AddAutoAdded(IComponent* component) {
    AppendOnce(m_autoAdded, component);
}
void CRuleMemory::AddAutoAddedShell(IComponent* component) {
    AppendOnce(m_autoAddedShell, component);
}
void CRuleMemory::AddAutoDeleted(IComponent* component) {
    AppendOnce(m_autoDeleted, component);
}
// False when the component was not in the list, as in the remove methods below.
bool CRuleMemory::RemoveComponentAdded(IComponent* component) {
    return RemoveFirst(m_added, component);
}
bool CRuleMemory::RemoveAutoAdded(IComponent* component) {
    return RemoveFirst(m_autoAdded, component);
}
bool CRuleMemory::RemoveAutoAddedShell(IComponent* component) {
    return RemoveFirst(m_autoAddedShell, component);
}
bool CRuleMemory::RemoveAutoDeleted(IComponent* component) {
    return RemoveFirst(m_autoDeleted, component);
}
bool CRuleMemory::RemoveSorted(IComponent* component) {
    return RemoveFirst(m_sorted, component);
}

// Takes the tree out of the object list alone; the added, deleted and sorted lists keep it, unlike
// after Forget. With a walk waiting, RemoveObject records each node for it.
void CRuleMemory::RemoveObjectTree(IComponent* component) {
    if (!component)
        return;
    ComponentList descendants;
    component->CollectDescendants(descendants, 0x7FFFFFFF, 0x7FFFFFFF);
    RemoveObject(component);
    for (IComponent* child : descendants)
        RemoveObject(child);
}

// The object has to be alive still, as AsComponent asks it for its kind before the component lists
// and pointers are cleared.
void CRuleMemory::Forget(CVisualObject* object) {
    if (!object)
        return;
    // A waiting walk could bring the object back later, so it is run before the removal.
    Fill();
    if (std::erase(m_objects, object) > 0)
        m_objectSet.erase(object);
    IComponent* component = AsComponent(object);
    // An object that is not a component can sit in these two CVisualObject pointers; the lists and
    // pointers further down hold components.
    if (!component) {
        if (m_pTargetContainer == object)
            m_pTargetContainer = nullptr;
        if (m_pLastAdded == object)
            m_pLastAdded = nullptr;
        return;
    }
    for (ComponentList* list :
         {&m_added, &m_autoAdded, &m_autoAddedShell, &m_autoDeleted, &m_sorted, &m_toDelete})
        std::erase(*list, component);
    for (IComponent** reference : {&m_pSelected, &m_pFrom, &m_pTo, &m_pResult})
        if (*reference && *reference == component)
            *reference = nullptr;
    if (m_pLastAdded == object)
        m_pLastAdded = nullptr;
    if (m_pTargetContainer == object)
        m_pTargetContainer = nullptr;
}

// The masks are used twice, once to choose the parents and once for the walk below each of them.
void CRuleMemory::CollectChildrenOfObjects(const std::string& kind, ComponentList& out, int externalMask,
                                           int internalMask) const {
    ComponentList parents;
    CollectObjects(kind, parents, externalMask, internalMask);
    for (IComponent* parent : parents)
        parent->CollectDescendants(out, externalMask, internalMask);
}

// Gives the first match in list order and passes over objects that are not components, which
// GetObjectByName would return.
IComponent* CRuleMemory::FindObject(const std::string& kind) const {
    Fill();
    for (CVisualObject* object : m_objects)
        if (IComponent* component = AsComponent(object); component && object->IsKind(kind, false))
            return component;
    return nullptr;
}

// RESULT is answered before the objects are searched, even when no result is set, so an object of
// kind RESULT cannot be found under that word.
CVisualObject* CRuleMemory::GetObjectByName(const std::string& word) const {
    if (word == "RESULT")
        return m_pResult;
    Fill();
    for (CVisualObject* object : m_objects)
        if (object && object->IsKind(word, false))
            return object;
    return nullptr;
}

Configurator::CSimpleData* CRuleMemory::GetResultRecordByName(const std::string& word) const {
    return word == "RESULT" ? m_pResultRecord : nullptr;
}

IComponent* CRuleMemory::FindComponentAdded(const std::string& kind) const {
    for (IComponent* component : m_added)
        if (component && component->IsKind(kind, false))
            return component;
    return nullptr;
}

bool CRuleMemory::HasArgument(const std::string& text) const {
    return Contains(m_strings, text);
}

// Unlike CollectObjects, it takes visual objects that are not components and does not look at the
// status; matches are appended to out.
void CRuleMemory::CollectObjectsOfKind(const std::string& kind, VisualObjectList& out) const {
    Fill();
    for (CVisualObject* object : m_objects)
        if (object && object->IsKind(kind, false))
            out.push_back(object);
}

bool CRuleMemory::IsRuleDisabled(const std::string& number) const {
    return Contains(m_disabledRules, number);
}

} // namespace TSLY::Domain::Rules
