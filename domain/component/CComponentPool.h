#pragma once
// The registry of every live component by run-time id. Copies may share an id for a while;
// the pool keeps the cart informed of components that appear and disappear.
#include "domain/component/CVisualObject.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Shopping {
class CShoppingArea;
}

namespace TSLY::Domain::Component {

// Told of each component as it is deleted, so that whoever keeps pointers to components for a
// while (a file being read) can forget them before they dangle.
class IDeletionListener {
public:
    virtual ~IDeletionListener() = default;
    virtual void ComponentDeleted(const IComponent* component) = 0;
};

class CComponentPool {
public:
    static CComponentPool* GetInstance();
    // Deletes every registered component, then the pool.
    static void DestroyInstance();
    static bool HasInstance() { return m_pInstance != nullptr; }

    // True when inserted, also for none (ignored); false when already registered under its id.
    bool AddComponent(IComponent* component);
    bool RemoveComponent(IComponent* component);
    bool ChangeId(int oldId, int newId, IComponent* component);

    // With all false only the entries whose component is not released.
    int CountComponents(int id, bool all);
    // The first unreleased component under the id, else the first one, else none.
    IComponent* GetComponent(int id);
    IComponent* FindFirstComponent(int id);
    int GetComponentsById(int id, ComponentList& list);
    // The first component of each id, in ascending id order.
    bool GetAllComponents(ComponentList& list);
    bool GetComponentsOfKind(ComponentList& list, const std::string& kind);

    void AddToShoppingArea(const IComponent* component);
    void RemoveFromShoppingArea(const IComponent* component);

    // Forget-only drops every entry and deletes nothing; otherwise the queued components are
    // deleted, then every registered component once, each taken out of the live area that holds
    // it first. The number of entries dropped or components deleted.
    int CleanUp(bool forgetOnly);

    void AddDeletionListener(IDeletionListener* listener);
    void RemoveDeletionListener(IDeletionListener* listener);
    // Called by a component's destructor.
    void NotifyDeleted(const IComponent* component);

    bool IsCleaning() const { return m_bCleaning != 0; }
    bool IsEmpty() const { return m_components.empty(); }
    void SetShoppingArea(Shopping::CShoppingArea* area) { m_pShoppingArea = area; }
    // The cart that files the registered components, or none.
    Shopping::CShoppingArea* GetShoppingArea() const { return m_pShoppingArea; }

private:
    CComponentPool() = default;
    ~CComponentPool() = default;
    bool IsReferencedElsewhere(int id, const IComponent* component) const;
    // Before the catalogue drops its rows, every component made from them is deleted.
    static void LetGoOfTheCatalogue();
    void Index(int id, IComponent* component);
    void Unindex(int id, const IComponent* component);
    const std::vector<IComponent*>* Entries(int id) const;
    // The component of an id that has exactly one entry, else none.
    IComponent* Only(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < m_only.size() ? m_only[static_cast<std::size_t>(id)]
                                                                       : nullptr;
    }
    void SetOnly(int id, IComponent* component);

    static CComponentPool* m_pInstance;

    std::multimap<int, IComponent*> m_components;
    // The same entries by id, each id's in the order they came: a look-up by id is asked for
    // every node of every view, and a walk down the ordered map misses the cache at each level
    // once the solution is large.
    std::unordered_map<int, std::vector<IComponent*>> m_byId;
    // By id, the component of each id that has one entry alone, as nearly every id has: one read
    // in a dense array where the hashed look-up reads a bucket, a node and the entries, each a
    // miss in a suite too large for the cache.
    std::vector<IComponent*> m_only;
    unsigned char m_bCleaning = 0;
    std::recursive_mutex m_lock;
    Shopping::CShoppingArea* m_pShoppingArea = nullptr;
    std::vector<IDeletionListener*> m_listeners;
};

} // namespace TSLY::Domain::Component
