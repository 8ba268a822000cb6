#pragma once
// The cart of a document: every pick lands in exactly one named group ("Config 1", "Config 2",
// ...). The cart holds run-time ids, never components, so a component deleted elsewhere simply
// drops out. It writes the adjusted price ("padj") of every component it holds.
#include "pricing/CPriceAdjustment.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Shopping {

class CShoppingArea;

class CShoppingGroup {
public:
    CShoppingGroup(CShoppingArea* area, const std::string& name) : m_pArea(area), m_strName(name) {}

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::vector<int>& GetComponentList() const { return m_ids; }
    bool HasComponent(int id) const;
    void Select();
    // True when the area moved the component here.
    bool DropComponent(Component::IComponent* component);
    // Appends, in list order, every component of the group with the catalogue key.
    void GetComponentQtyList(const std::string& catalogueKey, std::vector<Component::IComponent*>& out) const;
    // Each component's adjusted price from its base price and its category's percentage.
    void ApplyAdjustment(const CPriceAdjustment& adjustment) const;
    void ReloadPrices() const;

private:
    friend class CShoppingArea;
    // Appends the id; equal parts of one group keep the adjusted price of the first of them,
    // unless the part's own price is to be kept (a part read from a file).
    void Add(int id, bool keepPrice);
    // The index follows the list: an id leaves it, or the whole index is rebuilt after a change
    // of order.
    void Unindex(int id);
    void Reindex();

    CShoppingArea* m_pArea;
    std::string m_strName;
    std::vector<int> m_ids;
    // The ids of each catalogue key in list order, and the key each id was filed under: an add
    // finds the first equal part without a walk over the whole group.
    std::unordered_map<std::string, std::vector<int>> m_byKey;
    std::unordered_map<int, std::string> m_keyOf;
};

class CShoppingArea {
public:
    // Asked before a component of a deleted group goes; 7 when it was removed (with what was
    // added by hand for it), anything else when the user kept it. The document asks the user.
    using RemoveAsker = std::function<int(int id)>;

    // Registers with the component pool and opens the first group; the destructor deregisters.
    CShoppingArea();
    virtual ~CShoppingArea();
    CShoppingArea(const CShoppingArea&) = delete;
    CShoppingArea& operator=(const CShoppingArea&) = delete;

    // Files a pick in the selected group, unless it is built in or already filed.
    virtual void AddComponent(int id);
    virtual void RemoveComponent(int id);
    // The new id takes the old one's place in its group.
    virtual void ReplaceComponent(int oldId, int newId);
    // Moves the component into the group (to its end); 7.
    int DropComponent(Component::IComponent* component, CShoppingGroup* group);

    // Every filed id, group after group.
    std::vector<int> GetComponentIds() const;
    const std::vector<std::unique_ptr<CShoppingGroup>>& GetGroupList() const { return m_groups; }
    CShoppingGroup* GetSelectedGroup() const { return m_pSelected; }
    void SetSelectedGroup(CShoppingGroup* group);
    CShoppingGroup* CreateGroup();
    bool IsSelectedGroupEmpty() const { return !m_pSelected || m_pSelected->GetComponentList().empty(); }
    std::string GetSelectedGroupName() const { return m_pSelected ? m_pSelected->GetName() : std::string(); }
    void SetSelectedGroupName(const std::string& name);
    CShoppingGroup* FindGroup(int id) const;
    // True when a component of the list is filed in another group than the component.
    bool SpansSeveralGroups(const Component::IComponent* component,
                            const std::vector<Component::IComponent*>& list) const;
    // Removes the group's components, asking for each; a group whose components were all removed
    // goes, and its neighbour (or a new group) is selected; otherwise it stays with what was kept.
    void DeleteSelectedGroup();
    void DeleteGroup(CShoppingGroup* group);
    // Every group goes; the numbering starts again with a fresh "Config 1".
    void RemoveAllGroups();

    // The groups with their names and components, the selected group and the number of the next
    // group, to be put back later exactly as they were.
    struct Snapshot {
        struct Group {
            const CShoppingGroup* group = nullptr;
            std::string name;
            std::vector<int> ids;
        };
        std::vector<Group> groups;
        const CShoppingGroup* selected = nullptr;
        int counter = 0;
    };
    Snapshot TakeSnapshot() const;
    // Groups made since are dropped; a group deleted since comes back as a new one.
    void RestoreSnapshot(const Snapshot& snapshot);
    void SetRemoveAsker(RemoveAsker asker) { m_removeAsker = std::move(asker); }

    // The adjustment applies to every group at once.
    void SetAdjustment(const CPriceAdjustment& adjustment);
    const CPriceAdjustment& GetAdjustment() const { return m_adjustment; }
    // The adjustment's automatic flag: applied on every pick when set; on at construction.
    bool IsAutomaticAdjustment() const { return m_adjustment.GetAutomatic() != 0; }
    void SetAutomaticAdjustment(bool automatic) {
        m_adjustment.SetAutomatic(automatic ? 1 : 0);
        m_bWholeCartStale = true;
    }
    // The adjustment's percentage of a component category; false, nothing changed, beyond -100
    // to 100.
    bool SetCategoryPercentage(int category, float percentage) {
        const bool changed = m_adjustment.SetPercentage(category, percentage);
        m_bWholeCartStale = m_bWholeCartStale || changed;
        return changed;
    }
    void ApplyAdjustment() const;
    void UpdateAllGroups() const;
    // A new solution's adjustment (automatic, list price, no percentage); nothing is applied.
    void ResetAdjustment();
    // While one lives, parts are filed with the adjusted prices they hold: a solution being read
    // keeps the prices it was saved with, typed ones included.
    class KeepingSavedPrices {
    public:
        explicit KeepingSavedPrices(CShoppingArea* cart) : m_pCart(cart) {
            if (m_pCart)
                m_pCart->m_bKeepingSavedPrices = true;
        }
        ~KeepingSavedPrices() {
            if (m_pCart)
                m_pCart->m_bKeepingSavedPrices = false;
        }
        KeepingSavedPrices(const KeepingSavedPrices&) = delete;
        KeepingSavedPrices& operator=(const KeepingSavedPrices&) = delete;

    private:
        CShoppingArea* m_pCart;
    };
    // The adjustment a solution was saved with, taken as it is: the parts already hold what it
    // gave, so nothing is applied.
    void TakeSavedAdjustment(const CPriceAdjustment& adjustment);
    // For a solution saved without its adjustment: automatic with no percentage when every part's
    // adjusted price equals its list price, manual (its prices typed) otherwise.
    CPriceAdjustment AdjustmentOfSavedPrices() const;

private:
    void RemoveGroupComponents(CShoppingGroup& group);
    // The automatic adjustment of a pick. Every price of the cart is adjusted again only when
    // something it depends on changed since the whole cart was adjusted (the adjustment or the
    // price columns shown); otherwise the others still hold what a new adjustment would give.
    void AdjustPick(int id) const;
    // Every price of the cart now holds what the adjustment gives under the price columns shown.
    void MarkAdjusted() const;

    CPriceAdjustment m_adjustment;
    mutable bool m_bWholeCartStale = true;
    mutable int m_nAdjustedPriceFormat = 0;
    bool m_bKeepingSavedPrices = false;
    std::vector<std::unique_ptr<CShoppingGroup>> m_groups;
    CShoppingGroup* m_pSelected = nullptr;
    std::unordered_map<int, CShoppingGroup*> m_map;
    RemoveAsker m_removeAsker;
};

} // namespace TSLY::Domain::Shopping
