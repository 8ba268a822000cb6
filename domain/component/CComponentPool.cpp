/*
 * Keeps the registered components findable by run-time id and the cart in step with them. The
 * ordered map, the hashed entries and the dense array of single entries describe the same
 * registrations, so a change to one must reach the others under the lock, which Index and Unindex
 * do for the last two. Look-ups of one component try the dense array first and fall back to the
 * hashed entries when an id is shared or outside the array. Before the catalogue unloads, and when
 * the pool is destroyed, CleanUp empties the collector's queue, cuts the relations between the
 * remaining components and deletes them.
 */
#include "domain/component/CComponentPool.h"

#include "database/CDatabase.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

namespace TSLY::Domain::Component {

CComponentPool* CComponentPool::m_pInstance = nullptr;

CComponentPool* CComponentPool::GetInstance() {
    if (!m_pInstance) {
        m_pInstance = new CComponentPool;
        // Hooked up together with the creation, so a pool that exists is always told before the
        // catalogue unloads.
        Services::Database::CDatabase::SetBeforeUnload(&CComponentPool::LetGoOfTheCatalogue);
    }
    return m_pInstance;
}

void CComponentPool::LetGoOfTheCatalogue() {
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->CleanUp();
    // DestroyInstance leaves the hook in place, so the call can come when there is no pool any
    // more.
    if (!m_pInstance || m_pInstance->IsEmpty())
        return;
    const int deleted = m_pInstance->CleanUp(false);
    CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                   "CComponentPool::LetGoOfTheCatalogue. " + std::to_string(deleted) +
                                       " components were deleted before the catalogue was unloaded.");
}

void CComponentPool::DestroyInstance() {
    if (!m_pInstance)
        return;
    // The instance pointer stays set during the clean-up, so code run by the deletions that asks
    // for the pool gets this one and does not create a second.
    m_pInstance->CleanUp(false);
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CComponentPool::AddDeletionListener(IDeletionListener* listener) {
    if (listener)
        m_listeners.push_back(listener);
}

void CComponentPool::RemoveDeletionListener(IDeletionListener* listener) {
    // Takes out every entry of the listener: one added twice is told twice, but a single removal
    // ends both.
    std::erase(m_listeners, listener);
}

void CComponentPool::NotifyDeleted(const IComponent* component) {
    // A listener may leave while it is told; the copy keeps the walk sound.
    const std::vector<IDeletionListener*> listeners = m_listeners;
    // A listener that leaves during the walk is still told of this deletion if its turn has not
    // come, so it must stay alive until the walk ends. One that joins hears from the next deletion
    // on.
    for (IDeletionListener* listener : listeners)
        listener->ComponentDeleted(component);
}

namespace {
// Ids from here on are looked up by hash alone: a file may give any id, and the dense array
// grows only as far as the ids handed out in order reach.
constexpr int DENSE_IDS = 1 << 20;
} // namespace

void CComponentPool::SetOnly(int id, IComponent* component) {
    // Ids outside the range keep no slot, so Only answers none for them and the callers go on to
    // the hashed entries.
    if (id < 0 || id >= DENSE_IDS)
        return;
    const auto slot = static_cast<std::size_t>(id);
    if (slot >= m_only.size()) {
        // Only already answers none beyond the end, so clearing such a slot needs no growth.
        if (!component)
            return;
        // Doubling keeps ids handed out in order from resizing each time: with 8 slots, id 8 grows
        // the array to 16, while id 100 grows it to 101.
        m_only.resize(std::max(slot + 1, m_only.size() * 2), nullptr);
    }
    m_only[slot] = component;
}

void CComponentPool::Index(int id, IComponent* component) {
    auto& entries = m_byId[id];
    entries.push_back(component);
    // The second component under an id empties the slot, which sends look-ups to the entries,
    // where released and unreleased copies are told apart.
    SetOnly(id, entries.size() == 1 ? component : nullptr);
}

void CComponentPool::Unindex(int id, const IComponent* component) {
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return;
    auto& entries = it->second;
    if (const auto at = std::find(entries.begin(), entries.end(), component); at != entries.end())
        entries.erase(at);
    // When two entries shrink to one, the one left gets the slot back. This must come before the
    // erase below, which destroys the vector that entries refers to. Erasing empty vectors keeps
    // the rule that an id found in the hash has at least one entry, on which the calls to front
    // rely.
    SetOnly(id, entries.size() == 1 ? entries.front() : nullptr);
    if (entries.empty())
        m_byId.erase(it);
}

const std::vector<IComponent*>* CComponentPool::Entries(int id) const {
    const auto it = m_byId.find(id);
    return it != m_byId.end() ? &it->second : nullptr;
}

bool CComponentPool::AddComponent(IComponent* component) {
    if (!component)
        return true;
    std::lock_guard lock(m_lock);
    const int id = component->GetRunTimeID();
    // Only the same component under the same id is refused; another component with that id is a
    // copy and is added beside it.
    if (const auto* entries = Entries(id);
        entries && std::find(entries->begin(), entries->end(), component) != entries->end())
        return false;
    m_components.emplace(id, component);
    Index(id, component);
    return true;
}

bool CComponentPool::IsReferencedElsewhere(int id, const IComponent* component) const {
    auto [first, last] = m_components.equal_range(id);
    // Released components do not count, so an id that only they still carry leaves the cart.
    for (auto it = first; it != last; ++it)
        if (it->second != component && !it->second->IsReleased())
            return true;
    return false;
}

bool CComponentPool::RemoveComponent(IComponent* component) {
    if (!component)
        return false;
    std::lock_guard lock(m_lock);
    const int id = component->GetRunTimeID();
    bool erased = false;
    auto [first, last] = m_components.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (it->second == component) {
            m_components.erase(it);
            Unindex(id, component);
            erased = true;
            break;
        }
    if (!erased) {
        // An entry left under another id must not outlive the component.
        for (auto it = m_components.begin(); it != m_components.end(); ++it)
            if (it->second == component) {
                // Unindex comes first here because the id is read from the map entry, which the
                // erase destroys.
                Unindex(it->first, component);
                m_components.erase(it);
                erased = true;
                break;
            }
    }
    if (m_pShoppingArea && !IsReferencedElsewhere(id, component))
        m_pShoppingArea->RemoveComponent(id);
    return erased;
}

bool CComponentPool::ChangeId(int oldId, int newId, IComponent* component) {
    std::lock_guard lock(m_lock);
    bool moved = false;
    auto [first, last] = m_components.equal_range(oldId);
    for (auto it = first; it != last; ++it)
        if (it->second == component) {
            m_components.erase(it);
            m_components.emplace(newId, component);
            Unindex(oldId, component);
            Index(newId, component);
            moved = true;
            break;
        }
    // The cart swaps the ids whether or not an entry moved; the result speaks of the entry alone.
    if (m_pShoppingArea)
        m_pShoppingArea->ReplaceComponent(oldId, newId);
    return moved;
}

int CComponentPool::CountComponents(int id, bool all) {
    std::lock_guard lock(m_lock);
    // A single entry answers at once; otherwise the entries are counted. With three entries, one
    // of them released, the count is 3 with all true and 2 with all false.
    if (const IComponent* only = Only(id))
        return all || !only->IsReleased() ? 1 : 0;
    int count = 0;
    if (const auto* entries = Entries(id))
        for (const IComponent* component : *entries)
            if (all || !component->IsReleased())
                ++count;
    return count;
}

IComponent* CComponentPool::GetComponent(int id) {
    std::lock_guard lock(m_lock);
    // A single entry is returned even when released, which agrees with the fallback to the first
    // entry below.
    if (IComponent* only = Only(id))
        return only;
    const auto* entries = Entries(id);
    if (!entries)
        return nullptr;
    for (IComponent* component : *entries)
        if (!component->IsReleased())
            return component;
    return entries->front();
}

IComponent* CComponentPool::FindFirstComponent(int id) {
    std::lock_guard lock(m_lock);
    const auto* entries = Entries(id);
    return entries ? entries->front() : nullptr;
}

int CComponentPool::GetComponentsById(int id, ComponentList& list) {
    std::lock_guard lock(m_lock);
    // Starts from an empty list, whereas GetAllComponents and GetComponentsOfKind append to what
    // the caller passes.
    list.clear();
    auto [first, last] = m_components.equal_range(id);
    for (auto it = first; it != last; ++it)
        list.push_back(it->second);
    return static_cast<int>(list.size());
}

bool CComponentPool::GetAllComponents(ComponentList& list) {
    std::lock_guard lock(m_lock);
    // Jumps from id to id: entries under 3, 3 and 7 give the first of 3 and the one of 7.
    for (auto it = m_components.begin(); it != m_components.end(); it = m_components.upper_bound(it->first))
        list.push_back(it->second);
    return true;
}

bool CComponentPool::GetComponentsOfKind(ComponentList& list, const std::string& kind) {
    std::lock_guard lock(m_lock);
    for (auto it = m_components.begin(); it != m_components.end();) {
        auto last = m_components.upper_bound(it->first);
        for (; it != last; ++it)
            if (it->second->IsKind(kind, false)) {
                list.push_back(it->second);
                break;
            }
        // The inner loop may stop at a match in the middle of an id's entries; going on from last
        // skips its other copies, so each id adds at most one component.
        it = last;
    }
    return true;
}

void CComponentPool::AddToShoppingArea(const IComponent* component) {
    if (!component || !m_pShoppingArea)
        return;
    if (component->IsAssociated() || component->IsKitMember())
        return;
    const int id = component->GetRunTimeID();
    // The count normally includes the component itself, so 1 means that no other unreleased copy
    // shares the id. With 2 or more the cart is not asked to add the id again.
    if (CountComponents(id, false) <= 1)
        m_pShoppingArea->AddComponent(id);
}

void CComponentPool::RemoveFromShoppingArea(const IComponent* component) {
    if (!component || !m_pShoppingArea)
        return;
    const int id = component->GetRunTimeID();
    // Released copies count here, unlike when adding: the id stays in the cart while a second
    // entry of either sort exists.
    if (CountComponents(id, true) <= 1)
        m_pShoppingArea->RemoveComponent(id);
}

int CComponentPool::CleanUp(bool forgetOnly) {
    // Held through the deletions below; the mutex is recursive, so calls back into the pool on
    // this thread do not block.
    std::lock_guard lock(m_lock);
    // Taken before the queue is emptied, so entries that go away with the queue are part of the
    // result.
    const int before = static_cast<int>(m_components.size());
    if (forgetOnly) {
        m_components.clear();
        m_byId.clear();
        m_only.clear();
        return before;
    }
    // The queue deletes what it holds first, with the rules of an ordinary deletion.
    if (CGarbageCollector::HasInstance())
        CGarbageCollector::GetInstance()->CleanUp();

    m_bCleaning = 1;
    std::vector<IComponent*> doomed;
    // A component registered under two ids has two entries but must be deleted once. The separate
    // list also keeps the loops independent of the map, which may change as components are
    // deleted.
    std::unordered_set<const IComponent*> seen;
    doomed.reserve(m_components.size());
    for (const auto& entry : m_components)
        if (seen.insert(entry.second).second)
            doomed.push_back(entry.second);
    // Every component lets go of the others, and a live area lets go of it, before any is
    // deleted: each deletion then touches no other component and each happens once.
    for (IComponent* component : doomed) {
        if (CConfigArea* area = CConfigArea::FindLiveArea(component->GetContainer()))
            area->RemoveChild(component);
        component->ForgetRelations();
    }
    for (IComponent* component : doomed) {
        try {
            delete component;
        } catch (const std::exception&) {
            CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                           "Error deleting component on CComponentPool::CleanUp");
        }
    }
    // Entries still there after the deletions are not counted as deleted: 10 before and 1 left
    // gives 9. They are then dropped with the rest.
    const int left = static_cast<int>(m_components.size());
    m_components.clear();
    m_byId.clear();
    m_only.clear();
    m_bCleaning = 0;
    return before - left;
}

} // namespace TSLY::Domain::Component
