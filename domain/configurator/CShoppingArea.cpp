/*
 * Keeps the cart's groups of run-time ids and the adjusted prices of the parts behind them. The
 * area owns the groups and maps each filed id to its group, while a group keeps its ordered id
 * list and an index by catalogue key. List, index and map must change together, or lookups and
 * price copying drift apart. A pick is filed first and priced second, because a pass over the
 * whole cart reaches only ids already in a list. Ids are resolved through the component pool at
 * each use.
 */
#include "domain/configurator/CShoppingArea.h"

#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CSolutionCtr.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>

namespace TSLY::Domain::Shopping {

using Component::CComponentPool;
using Component::IComponent;

namespace {

// Group names count on over the process; a new cart and an emptied one start again at 1.
int g_nGroupCounter = 0;

// Callers test the result for null and pass over the id, so an id may outlast its component in the
// lists.
IComponent* Resolve(int id) {
    return CComponentPool::GetInstance()->GetComponent(id);
}

// The price query's markers for a hidden (-4) or missing (-3) price.
bool IsPriceMarker(double price) {
    return price == -3.0 || price == -4.0;
}

} // namespace

bool CShoppingGroup::HasComponent(int id) const {
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

void CShoppingGroup::Select() {
    m_pArea->SetSelectedGroup(this);
}

bool CShoppingGroup::DropComponent(IComponent* component) {
    return m_pArea->DropComponent(component, this) == 7;
}

// Walks the list rather than the index, so the match is against the key a component has now, not
// the one it was filed under.
void CShoppingGroup::GetComponentQtyList(const std::string& catalogueKey,
                                         std::vector<IComponent*>& out) const {
    for (int id : m_ids)
        if (IComponent* component = Resolve(id); component && component->GetGlobalId() == catalogueKey)
            out.push_back(component);
}

// The id enters the list even when it does not resolve, but then it is neither indexed nor priced.
void CShoppingGroup::Add(int id, bool keepPrice) {
    m_ids.push_back(id);
    IComponent* component = Resolve(id);
    if (!component)
        return;
    const std::string& key = component->GetGlobalId();
    std::vector<int>& same = m_byKey[key];
    IComponent* first = nullptr;
    // Ids whose component is gone, or whose key has changed since filing, are passed over. With 5
    // and 9 filed under one key and 5 gone from the pool, a new 12 takes its price from 9.
    for (int other : same)
        if (IComponent* candidate = Resolve(other); candidate && candidate->GetGlobalId() == key) {
            first = candidate;
            break;
        }
    // Filed only after the search, otherwise the new part could be found as its own first equal.
    same.push_back(id);
    m_keyOf[id] = key;
    if (first && !keepPrice)
        component->SetPrice(PADJ, first->GetPrice(PADJ));
}

// Goes by the key noted at filing, not by the component, so an id can leave the index after its
// component has gone.
void CShoppingGroup::Unindex(int id) {
    const auto found = m_keyOf.find(id);
    if (found == m_keyOf.end())
        return;
    const auto same = m_byKey.find(found->second);
    if (same != m_byKey.end()) {
        std::erase(same->second, id);
        if (same->second.empty())
            m_byKey.erase(same);
    }
    // Last, because the key read through this entry is needed for the lookup above.
    m_keyOf.erase(found);
}

// Ids that do not resolve stay in the list but get no index entry.
void CShoppingGroup::Reindex() {
    m_byKey.clear();
    m_keyOf.clear();
    for (int id : m_ids)
        if (const IComponent* component = Resolve(id)) {
            m_byKey[component->GetGlobalId()].push_back(id);
            m_keyOf[id] = component->GetGlobalId();
        }
}

namespace {

// Reads the base column and writes only PADJ, so a repeated run does not compound the percentage
// as long as the base is not PADJ itself. A base of -4 gives an adjusted price of -4.
void Adjust(IComponent* component, const CPriceAdjustment& adjustment) {
    const double base = component->GetPrice(adjustment.GetBasePriceType());
    // A marker is no price: it passes on as it is, never scaled into a negative price.
    component->SetPrice(
        PADJ, IsPriceMarker(base) ? base : adjustment.GetAdjustedPrice(base, component->GetCategory()));
}

} // namespace

// Overwrites whatever adjusted price a part holds, a typed one included.
void CShoppingGroup::ApplyAdjustment(const CPriceAdjustment& adjustment) const {
    for (int id : m_ids)
        if (IComponent* component = Resolve(id))
            Adjust(component, adjustment);
}

void CShoppingGroup::ReloadPrices() const {
    for (int id : m_ids)
        if (IComponent* component = Resolve(id))
            component->LoadPrices();
}

CShoppingArea::CShoppingArea() {
    // Reset before CreateGroup, so that the first group is "Config 1".
    g_nGroupCounter = 0;
    CComponentPool::GetInstance()->SetShoppingArea(this);
    CreateGroup();
}

CShoppingArea::~CShoppingArea() {
    // The map and the selection hold plain pointers into this list, so they are cleared along with
    // it.
    m_groups.clear();
    m_map.clear();
    m_pSelected = nullptr;
    g_nGroupCounter = 0;
    CComponentPool::GetInstance()->SetShoppingArea(nullptr);
}

// Numbers are not given back when a single group is deleted: after "Config 1" to "Config 3",
// deleting the second still makes the next one "Config 4".
CShoppingGroup* CShoppingArea::CreateGroup() {
    ++g_nGroupCounter;
    m_groups.push_back(std::make_unique<CShoppingGroup>(this, "Config " + std::to_string(g_nGroupCounter)));
    SetSelectedGroup(m_groups.back().get());
    return m_pSelected;
}

void CShoppingArea::SetSelectedGroup(CShoppingGroup* group) {
    // Set before the document is looked up, so the selection holds even when no document is
    // active.
    m_pSelected = group;
    // New picks go where the solution puts them: its unconfigured area when it has one, else its
    // default area of the current configuration.
    Component::IModelContext* document = Component::IModelContext::GetActive();
    if (!document)
        return;
    Configurator::CSolutionCtr* profile = Configurator::CSolutionCtr::GetInstance();
    if (profile->IsConfigAreaSupported(2)) {
        document->AttachUnConfigured(true);
        return;
    }
    Configurator::CConfiguration* configuration = document->GetConfiguration();
    Component::CConfigArea* area = profile->GetDefaultConfigArea();
    if (configuration && area)
        configuration->SetActiveArea(area);
}

void CShoppingArea::SetSelectedGroupName(const std::string& name) {
    if (m_pSelected)
        m_pSelected->SetName(name);
}

CShoppingGroup* CShoppingArea::FindGroup(int id) const {
    const auto found = m_map.find(id);
    return found == m_map.end() ? nullptr : found->second;
}

std::vector<int> CShoppingArea::GetComponentIds() const {
    std::vector<int> ids;
    for (const auto& group : m_groups)
        ids.insert(ids.end(), group->m_ids.begin(), group->m_ids.end());
    return ids;
}

// An id that does not resolve is still filed; only a component known to be built in is turned
// away.
void CShoppingArea::AddComponent(int id) {
    const IComponent* component = Resolve(id);
    if (component && (component->GetInternalStatus() & Component::BUILT_IN))
        return;
    if (m_map.contains(id))
        return;
    if (!m_pSelected)
        CreateGroup();
    // The price copied from an equal part lasts only under a manual adjustment. If the first such
    // part was typed at 80, the second starts at 80; under an automatic one AdjustPick then works
    // the price out from the base.
    m_pSelected->Add(id, m_bKeepingSavedPrices);
    m_map[id] = m_pSelected;
    if (IsAutomaticAdjustment() && !m_bKeepingSavedPrices)
        AdjustPick(id);
}

void CShoppingArea::AdjustPick(int id) const {
    const int priceFormat = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceFormat();
    if (m_bWholeCartStale || priceFormat != m_nAdjustedPriceFormat) {
        // Covers the new pick too, since AddComponent has already put it in its group's list.
        ApplyAdjustment();
        return;
    }
    if (IComponent* component = Resolve(id))
        Adjust(component, m_adjustment);
}

// Only the filing goes: the component itself is not touched, and a group left empty stays.
void CShoppingArea::RemoveComponent(int id) {
    CShoppingGroup* group = FindGroup(id);
    if (!group)
        return;
    std::erase(group->m_ids, id);
    group->Unindex(id);
    m_map.erase(id);
}

// Replacing 7 by 12 in 4, 7, 9 gives 4, 12, 9. An old id that is not filed leaves the new one
// unfiled as well.
void CShoppingArea::ReplaceComponent(int oldId, int newId) {
    CShoppingGroup* group = FindGroup(oldId);
    m_map.erase(oldId);
    if (!group)
        return;
    std::replace(group->m_ids.begin(), group->m_ids.end(), oldId, newId);
    // The new part may have another key, and its place in the list decides whether later equal
    // parts copy its price, so the index is rebuilt rather than appended to.
    group->Reindex();
    m_map[newId] = group;
}

int CShoppingArea::DropComponent(IComponent* component, CShoppingGroup* group) {
    if (!component || !group)
        return 7;
    const int id = component->GetRunTimeID();
    // Taken out first so that the id never stands in two groups. Dropping a part on its own group
    // therefore moves it to the end, and a part not filed before is simply filed.
    RemoveComponent(id);
    group->Add(id, false);
    m_map[id] = group;
    return 7;
}

// Null entries are ignored. An unfiled part counts as having no group, so it differs from any
// filed one but not from another unfiled one.
bool CShoppingArea::SpansSeveralGroups(const IComponent* component,
                                       const std::vector<IComponent*>& list) const {
    const CShoppingGroup* own = component ? FindGroup(component->GetRunTimeID()) : nullptr;
    return std::any_of(list.begin(), list.end(), [&](const IComponent* other) {
        return other && FindGroup(other->GetRunTimeID()) != own;
    });
}

void CShoppingArea::RemoveGroupComponents(CShoppingGroup& group) {
    std::vector<int> kept;
    // Takes the front id afresh each time instead of iterating, so an asker that removes further
    // ids through RemoveComponent can shorten the same list during the loop.
    while (!group.m_ids.empty()) {
        const int id = group.m_ids.front();
        group.m_ids.erase(group.m_ids.begin());
        // With no asker set, every component counts as removed.
        const int result = m_removeAsker ? m_removeAsker(id) : 7;
        if (result == 7)
            m_map.erase(id);
        else
            kept.push_back(id);
    }
    // What the user declined to remove stays, in its former order.
    group.m_ids.insert(group.m_ids.begin(), kept.begin(), kept.end());
    // The loop above changed the list without Unindex, so the index still names the removed ids
    // until now.
    group.Reindex();
}

void CShoppingArea::DeleteSelectedGroup() {
    if (!m_pSelected)
        return;
    RemoveGroupComponents(*m_pSelected);
    if (!m_pSelected->m_ids.empty())
        return;
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [this](const auto& g) { return g.get() == m_pSelected; });
    if (it == m_groups.end())
        return;
    // Chosen before the erase, which invalidates the iterator. The pointer itself stays good, as
    // erasing moves the owning pointers and not the groups. Of three groups, deleting the second
    // selects the third, and deleting the third selects the second.
    CShoppingGroup* neighbour = nullptr;
    if (it + 1 != m_groups.end())
        neighbour = (it + 1)->get();
    else if (it != m_groups.begin())
        neighbour = (it - 1)->get();
    m_groups.erase(it);
    m_pSelected = nullptr;
    if (neighbour)
        SetSelectedGroup(neighbour);
    else
        CreateGroup();
}

// Sets the selection directly, so the active area does not change yet. If the user keeps a part,
// the group stays and remains selected.
void CShoppingArea::DeleteGroup(CShoppingGroup* group) {
    m_pSelected = group;
    DeleteSelectedGroup();
}

// The asker runs for each component, but a group goes whatever the answers are.
void CShoppingArea::RemoveAllGroups() {
    while (!m_groups.empty()) {
        RemoveGroupComponents(*m_groups.front());
        m_groups.erase(m_groups.begin());
    }
    m_map.clear();
    m_pSelected = nullptr;
    g_nGroupCounter = 0;
    CreateGroup();
}

// Holds ids and names only; prices and the adjustment are not part of it.
CShoppingArea::Snapshot CShoppingArea::TakeSnapshot() const {
    Snapshot snapshot;
    for (const auto& group : m_groups)
        snapshot.groups.push_back({group.get(), group->m_strName, group->m_ids});
    snapshot.selected = m_pSelected;
    snapshot.counter = g_nGroupCounter;
    return snapshot;
}

// With groups A and B saved, B deleted and C made since, A is reused, B is built anew and C is
// dropped. Prices and the active area are left alone.
void CShoppingArea::RestoreSnapshot(const Snapshot& snapshot) {
    std::vector<std::unique_ptr<CShoppingGroup>> groups;
    m_map.clear();
    m_pSelected = nullptr;
    for (const Snapshot::Group& saved : snapshot.groups) {
        // The saved pointer serves only as an identity to compare and is not followed, since its
        // group may be gone.
        auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                  [&](const auto& group) { return group.get() == saved.group; });
        std::unique_ptr<CShoppingGroup> group =
            found != m_groups.end() ? std::move(*found) : std::make_unique<CShoppingGroup>(this, saved.name);
        group->m_strName = saved.name;
        group->m_ids = saved.ids;
        group->Reindex();
        for (int id : saved.ids)
            m_map[id] = group.get();
        // Compared by the saved address, because a rebuilt group has a new one.
        if (saved.group == snapshot.selected)
            m_pSelected = group.get();
        groups.push_back(std::move(group));
    }
    // Destroys the groups still owned by the old list, which are those the snapshot does not name.
    m_groups = std::move(groups);
    g_nGroupCounter = snapshot.counter;
}

// Applies at once, whether or not the adjustment is automatic.
void CShoppingArea::SetAdjustment(const CPriceAdjustment& adjustment) {
    m_adjustment = adjustment;
    ApplyAdjustment();
}

void CShoppingArea::MarkAdjusted() const {
    m_bWholeCartStale = false;
    m_nAdjustedPriceFormat = TSLY::Services::Security::CSecurityCtr::GetInstance()->GetPriceFormat();
}

void CShoppingArea::ApplyAdjustment() const {
    MarkAdjusted();
    for (const auto& group : m_groups)
        group->ApplyAdjustment(m_adjustment);
}

void CShoppingArea::ResetAdjustment() {
    m_adjustment.Reset();
    // Makes the next automatic pick price the whole cart again.
    m_bWholeCartStale = true;
}

void CShoppingArea::TakeSavedAdjustment(const CPriceAdjustment& adjustment) {
    m_adjustment.Reset();
    m_adjustment = adjustment;
    // Marks the cart as up to date, so the next automatic pick adjusts only itself while the price
    // format is unchanged. Left stale, that pick would overwrite the typed prices just read.
    MarkAdjusted();
}

CPriceAdjustment CShoppingArea::AdjustmentOfSavedPrices() const {
    CPriceAdjustment adjustment;
    for (const auto& group : m_groups)
        for (int id : group->m_ids)
            // The stored prices: the columns the user's access shows do not matter here.
            if (const IComponent* component = Resolve(id)) {
                const CPriceList* prices = component->GetPriceObject();
                // One differing part settles it: a stored 90 against a base of 100 makes the
                // adjustment manual. Parts without a price object do not count.
                if (prices &&
                    prices->GetStoredPrice(PADJ) != prices->GetStoredPrice(adjustment.GetBasePriceType())) {
                    adjustment.SetAutomatic(0);
                    return adjustment;
                }
            }
    return adjustment;
}

// The adjustment is neither applied nor marked stale here.
void CShoppingArea::UpdateAllGroups() const {
    for (const auto& group : m_groups)
        group->ReloadPrices();
}

} // namespace TSLY::Domain::Shopping
