/*
 * Runs the life of a component, from its run-time id and pool entry at construction to the release
 * of everything it holds at destruction. Several components may share one id: the id table names
 * one of them, the pool counts them all, and that count decides what is deleted with a component
 * and what is only detached. Kinds are kept three ways, as a list, as bits for quick refusals and
 * as process-wide counts, which have to change together. The remaining code derives labels,
 * orientation and route points from the component, its template and its containers.
 */
#include "domain/component/IComponent.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CModeList.h"
#include "domain/component/CSpace.h"
#include "domain/component/CVirtualComponentList.h"
#include "domain/component/IModelContext.h"
#include "domain/component/RoutePoint.h"
#include "domain/component/RouteRecord.h"
#include "domain/component/SpaceGeometry.h"
#include "domain/component/TemplateFields.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "pricing/CPriceList.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace TSLY::Domain::Component {

using Configurator::CFinder;

namespace {

// Every scan asks each object whether it is a component: that kind has a bit of its own, so the
// bit alone answers and the kind list is never read for it. The other kinds share the rest.
constexpr std::string_view COMPONENT_KIND = "COMPONENT";
constexpr std::uint64_t COMPONENT_KIND_BIT = std::uint64_t{1} << 63;

// The process-wide table of run-time ids and its lock. The pool keeps the other direction. Hashed:
// a component made in a large suite looks up a line or two, not a path down a tree.
std::unordered_map<int, IComponent*>& IdTable() {
    static std::unordered_map<int, IComponent*> table;
    return table;
}

// Recursive because AssignRunTimeID calls ReleaseRunTimeID while it already holds the lock.
std::recursive_mutex& IdLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Every id below it is in the table: the search for the smallest free id starts here, so that
// making many components does not walk the whole table each time.
int& IdSearchStart() {
    static int start = 0;
    return start;
}

CComponentPool* Pool() {
    return CComponentPool::GetInstance();
}

// How many live components hold each kind. Never destroyed: components may outlive statics.
struct KindCensus {
    std::mutex lock;
    std::unordered_map<std::string, long> counts;
};

KindCensus& Census() {
    static auto* census = new KindCensus;
    return *census;
}

void CountKinds(KindList::const_iterator first, KindList::const_iterator last, long delta) {
    if (first == last)
        return;
    KindCensus& census = Census();
    const std::lock_guard lock(census.lock);
    for (; first != last; ++first)
        census.counts[*first] += delta;
}

// Strips spaces only, not tabs or line ends; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The leading decimal digits of a text; 0 when there are none.
int LeadingNumber(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Stopping here keeps the int from overflowing: the largest value that can still grow is
        // 100000000, which becomes at most 1000000009.
        if (value > 100000000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

IComponent::IComponent() : m_pModeList(std::make_unique<CModeList>()) {
    m_nRunTimeId = -1;
    SetName(m_strDescription);
    // The id is still -1 at this point, so AssignRunTimeID has no old id to move in the pool or to
    // release.
    AssignRunTimeID(this);
    Pool()->AddComponent(this);
}

IComponent::~IComponent() {
    // Set before anything is released, so that another component's ReleaseAssociated, reached
    // during this teardown, skips this one instead of deleting it again.
    m_bDestroying = true;
    CountKinds(m_kinds.begin(), m_kinds.end(), -1);
    CComponentPool* pool = Pool();
    pool->NotifyDeleted(this);
    // Counted before this component leaves the pool. The release steps below read a count of 1 or
    // less as the last component with this id.
    const int entries = pool->CountComponents(m_nRunTimeId, true);
    m_pModeList.reset();
    m_pPriceList.reset();
    ReleaseAssociated(entries);
    ReleaseChildren(entries);
    ReleaseAttached();
    // An associated component is not taken out of its container here, and neither is any component
    // while the pool is cleaning.
    if (m_pContainer && !IsAssociated() && !pool->IsCleaning()) {
        m_pContainer->RemoveChild(this);
        m_pContainer = nullptr;
    }
    CConfigArea::ForgetComponent(this);
    m_pDevice.reset();
    m_virtualList.RemoveAll();
    // Must run before the pool forgets the component, and while its id is still set, so that a
    // remaining component with the same id can take over the table entry.
    ReleaseRunTimeID(this, m_nRunTimeId);
    pool->RemoveComponent(this);
    // With the last component of the id gone, no list may keep it: the id is free for others.
    if (pool->CountComponents(m_nRunTimeId, true) == 0)
        CVirtualComponentList::ForgetId(m_nRunTimeId);
}

// Cuts the links in both directions without deleting anything. A held component that already names
// another container keeps that container.
void IComponent::ForgetRelations() {
    for (ComponentList* list : {&m_children, &m_attached}) {
        for (IComponent* held : *list)
            if (held->m_pContainer == this)
                held->m_pContainer = nullptr;
        list->clear();
    }
    m_virtualList.RemoveAll();
    m_pContainer = nullptr;
}

// Decides the fate of each associated component by the id counts. With the last holder of an id
// its associated components are deleted. If other holders remain, a kit leaves its members alone,
// and any other component detaches a member that is the only one with its id. For example, with 2
// entries under the own id and 1 under the member's, the member is detached but lives on.
void IComponent::ReleaseAssociated(int entriesUnderOwnId) {
    CComponentPool* pool = Pool();
    const bool kit = IsKind("KIT", false);
    while (!m_virtualList.IsEmpty()) {
        // Taken off the list before it is handled, so the loop moves on even when the member is
        // skipped.
        IComponent* member = m_virtualList.RemoveHead();
        if (!member || member == this || member->m_bDestroying)
            continue;
        if (kit) {
            if (entriesUnderOwnId > 1)
                continue;
            member->DetachFromContainer();
            delete member;
            continue;
        }
        const int memberEntries = pool->CountComponents(member->GetRunTimeID(), true);
        if (entriesUnderOwnId <= 1) {
            member->DetachFromContainer();
            delete member;
        } else if (memberEntries <= 1) {
            member->DetachFromContainer();
        }
    }
}

// Ordinary children are deleted with their holder. A kit member is deleted only if both its
// holder's id and its own id have more than one entry; otherwise it is detached and lives on. With
// counts of 2 and 2 it is deleted, with 1 and 2 it is kept.
void IComponent::ReleaseChildren(int entriesUnderOwnId) {
    CComponentPool* pool = Pool();
    while (!m_children.empty()) {
        IComponent* child = m_children.front();
        // Erased before the delete, so the list never holds a pointer to a destroyed child.
        m_children.erase(m_children.begin());
        if (!child->IsKitMember()) {
            delete child;
        } else if (entriesUnderOwnId > 1 && pool->CountComponents(child->GetRunTimeID(), true) > 1) {
            child->DetachFromContainer();
            delete child;
        } else {
            child->DetachFromContainer();
        }
    }
}

void IComponent::ReleaseAttached() {
    while (!m_attached.empty()) {
        IComponent* attached = m_attached.front();
        m_attached.erase(m_attached.begin());
        attached->DetachFromContainer();
        delete attached;
    }
}

// Run-time ids ------------------------------------------------------------------------------

bool IComponent::AssignRunTimeID(IComponent* component) {
    if (!component)
        return false;
    std::lock_guard lock(IdLock());
    auto& table = IdTable();
    // Gives the smallest free id. If 0 to 4 are taken and the search starts at 3, it passes 3 and
    // 4, returns 5 and leaves the start at 6.
    int id = IdSearchStart();
    while (table.contains(id))
        ++id;
    table[id] = component;
    // Has to come before the old id is released below, since that release may move the start back
    // down to the old id.
    IdSearchStart() = id + 1;
    const int oldId = component->m_nRunTimeId;
    if (oldId != -1 && oldId != id) {
        Pool()->ChangeId(oldId, id, component);
        ReleaseRunTimeID(component, oldId);
    }
    component->m_nRunTimeId = id;
    if (component->m_pDevice)
        component->m_pDevice->SetOwnerId(id);
    return true;
}

// Answers true when the component's entry was erased or handed over. If the entry names another
// component, it stays as it is and the answer tells whether the pool knows others with the id.
bool IComponent::ReleaseRunTimeID(IComponent* component, int id) {
    ComponentList sharing;
    Pool()->GetComponentsById(id, sharing);
    // The pool may still list the component under this id; without this line the entry could be
    // handed back to the very component that gives it up.
    std::erase(sharing, component);

    std::lock_guard lock(IdLock());
    auto& table = IdTable();
    auto entry = table.find(id);
    if (entry == table.end())
        return false;
    if (entry->second == component) {
        // A copy that still carries the id takes the entry over; the last one removes it.
        if (sharing.empty()) {
            table.erase(entry);
            // Moving the start down keeps every id below it taken: after id 3 is freed, the next
            // search begins at 3. Negative ids never become the start.
            if (id >= 0 && id < IdSearchStart())
                IdSearchStart() = id;
        } else {
            entry->second = sharing.front();
        }
        return true;
    }
    return !sharing.empty();
}

// Gives the component a chosen id, which others may already carry. With registerId set it becomes
// the table's entry for that id, replacing the one named before.
void IComponent::SetRunTimeID(int id, bool registerId) {
    const int oldId = m_nRunTimeId;
    if (id != oldId && oldId != -1) {
        Pool()->ChangeId(oldId, id, this);
        m_nRunTimeId = id;
        // Runs after the pool and the member have changed to the new id, so the old one is kept
        // only for other components that carry it.
        ReleaseRunTimeID(this, oldId);
    }
    m_nRunTimeId = id;
    if (registerId) {
        std::lock_guard lock(IdLock());
        // The search start needs no change: ids below it are in the table already, and a higher
        // one is passed over when the search reaches it.
        IdTable()[id] = this;
    }
    if (m_pDevice)
        m_pDevice->SetOwnerId(id);
}

// Kinds, place and texts --------------------------------------------------------------------

bool IComponent::IsKind(const char* kind, bool deep) const {
    // Asked with a literal far more often than with a string: compared as it is, never copied.
    const std::string_view wanted(kind ? kind : "");
    // The bit is worked out once here and handed down, so a deep search does not hash the name
    // again for each child.
    return HoldsKind(wanted, KindBit(wanted), deep);
}

// A missing bit proves the kind absent, because MarkKinds sets one for each kind added. A bit that
// is present may come from another kind with the same hash position, so the list is then searched.
// The deep search covers children, not attached or associated components.
bool IComponent::HoldsKind(std::string_view kind, std::uint64_t bit, bool deep) const {
    if ((m_kindBits & bit) &&
        (bit == COMPONENT_KIND_BIT || std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end()))
        return true;
    if (!deep)
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [kind, bit](const IComponent* child) { return child->HoldsKind(kind, bit, true); });
}

// The remainder by 63 yields bits 0 to 62 and so leaves bit 63 to COMPONENT alone; HoldsKind
// relies on that when it trusts this bit without reading the list.
std::uint64_t IComponent::KindBit(std::string_view kind) {
    if (kind == COMPONENT_KIND)
        return COMPONENT_KIND_BIT;
    std::uint32_t hash = 2166136261U;
    // The cast keeps characters above 127 from being sign-extended, which would make the hash
    // depend on whether char is signed.
    for (const char c : kind)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return std::uint64_t{1} << (hash % 63);
}

// Has to follow each insertion into the kind list, with iterators taken after it, as the insertion
// may move the elements. A kind listed twice is counted twice, and the destructor subtracts it
// twice.
void IComponent::MarkKinds(KindList::const_iterator first, KindList::const_iterator last) {
    for (auto it = first; it != last; ++it)
        m_kindBits |= KindBit(*it);
    CountKinds(first, last, 1);
}

bool IComponent::IsKind(const std::string& kind, bool deep) const {
    // The qualified call stays in this class even if a derived class overrides the other overload.
    return IComponent::IsKind(kind.c_str(), deep);
}

void IComponent::AddKind(const std::string& kind) {
    m_kinds.push_back(kind);
    MarkKinds(m_kinds.end() - 1, m_kinds.end());
}

void IComponent::AddKinds(const KindList& kinds) {
    m_kinds.insert(m_kinds.end(), kinds.begin(), kinds.end());
    MarkKinds(m_kinds.end() - static_cast<std::ptrdiff_t>(kinds.size()), m_kinds.end());
}

void IComponent::PrependKind(const char* kind) {
    // The kind must not be null here, unlike in IsKind, which reads null as an empty text.
    m_kinds.insert(m_kinds.begin(), kind);
    MarkKinds(m_kinds.begin(), m_kinds.begin() + 1);
}

// Answers from the counts without visiting any component. A kind whose last holder is gone keeps
// its entry with a count of 0, so finding the entry is not enough.
bool IComponent::AnyHasKind(const std::string& kind) {
    KindCensus& census = Census();
    const std::lock_guard lock(census.lock);
    const auto it = census.counts.find(kind);
    return it != census.counts.end() && it->second > 0;
}

void IComponent::SetKitMember(bool flag) {
    // The kind is added only on the change from unset to set, so setting the flag twice in a row
    // does not list it twice.
    if (!m_bKitMember && flag)
        AddKind("KIT_MEMBER");
    m_bKitMember = flag ? 1 : 0;
}

void IComponent::SetDevice(std::unique_ptr<CBasicDevice> device) {
    m_pDevice = std::move(device);
    // A device carries its owner's id, which AssignRunTimeID and SetRunTimeID also pass on
    // whenever it changes.
    if (m_pDevice)
        m_pDevice->SetOwnerId(m_nRunTimeId);
}

void IComponent::SetPriceObject(std::unique_ptr<Shopping::CPriceList> prices) {
    m_pPriceList = std::move(prices);
}

IComponent* IComponent::GetLinkedComponent() const {
    // The link is stored as an id and looked up on each call; -1 stands for no link.
    return m_nLinkedId == -1 ? nullptr : Pool()->GetComponent(m_nLinkedId);
}

void IComponent::SetLinkedComponent(const IComponent* component) {
    // Passing none leaves an earlier link in place.
    if (component)
        m_nLinkedId = component->GetRunTimeID();
}

void IComponent::SelectComponent(IComponent* component) {
    // Up through the containers, and at the top of a tree on to the linked component, until an
    // area takes the selection; links that lead back to where they started end the walk.
    VisitedComponents visited;
    for (IComponent* at = this; at && visited.insert(at).second;) {
        CVisualObject* container = at->m_pContainer;
        if (!container) {
            at = at->GetLinkedComponent();
            continue;
        }
        if (auto* holder = dynamic_cast<IComponent*>(container)) {
            at = holder;
            continue;
        }
        container->SelectComponent(component);
        return;
    }
}

IComponent* IComponent::Clone(int mode) {
    return CComponentFactory::GetInstance()->DuplicateComponent(this, mode);
}

std::string IComponent::GetGlobalId() const {
    return TemplateFields::Text(m_pTemplate, "gid");
}

std::string IComponent::GetPartNumber() const {
    const int nomm = TemplateFields::Int(m_pTemplate, "nomm");
    // This tests one bit, while the box below must hold exactly 2: a value of 3 passes here but
    // would not do for the box.
    if (!(nomm & 2) || m_strSbbPartNumber.empty())
        return m_strPartNumber;
    if (m_nNommUse == 2)
        return "SBB-" + m_strSbbPartNumber;
    const auto* box = dynamic_cast<const IComponent*>(GetContainer("BOX"));
    if (box && TemplateFields::Int(box->GetTemplate(), "nomm") == 2)
        return "SBB-" + m_strSbbPartNumber;
    return m_strPartNumber;
}

// Turns the number at the start of the space's description into a bay text. A description of "20U"
// gives 20, hence "3" with three or four bays and "1" with any other count. Without a space or
// leading digits the number is 0, which falls to the last choice: "2", "4" and "2" respectively.
std::string IComponent::GetBayText(const CSpace* space) const {
    const int n = space ? LeadingNumber(space->GetDescription()) : 0;
    int bays = 0;
    if (!m_children.empty()) {
        bays = GetBayCount();
    } else {
        // The preferences of the configuration the component is placed in, whichever workspace is
        // current; a component placed nowhere follows the current one.
        const Configurator::CConfiguration* configuration = nullptr;
        for (const CVisualObject* at = this; at && !configuration; at = at->GetContainer())
            configuration = at->GetConfiguration();
        const IModelContext* document = IModelContext::GetActive();
        const Configurator::CRackPreferencesDlg* preferences = configuration
                                                                   ? configuration->GetRackPreferencesDlg()
                                                               : document ? document->GetRackPreferencesDlg()
                                                                          : nullptr;
        if (preferences)
            bays = preferences->GetBayQty();
    }
    if (bays == 3)
        return n >= 1 && n <= 16 ? "1" : n >= 17 && n <= 48 ? "3" : "2";
    if (bays == 4)
        return n >= 1 && n <= 32 ? "3" : "4";
    return n >= 1 && n <= 32 ? "1" : "2";
}

// Built-in parts and cables show their description alone; others put the part number, and a custom
// name that is not blank, in front. A point that hits a space adds the bay or the space's
// description, and a tool tip then replaces the text before it: "Slot" with bay "1" reads "Slot
// 1".
std::string IComponent::GetLabel(const ViewPoint* point) const {
    std::string text;
    if ((m_nInternalStatus & BUILT_IN) || IsKind("CABLE", false)) {
        text = m_strDescription;
    } else if (HasCustomName() && !Trimmed(m_strCustomName).empty()) {
        text = "[" + GetPartNumber() + "] [" + m_strCustomName + "] " + m_strDescription;
    } else {
        text = "[" + GetPartNumber() + "] " + m_strDescription;
    }
    if (!point || !m_pEmptySpace)
        return text;
    auto* self = const_cast<IComponent*>(this);
    const CSpace* space = SpaceGeometry::FindSpaceAt(self, point->x, point->y);
    if (!space)
        return text;
    if (m_nPlacementType == 2) {
        const std::string bay = GetBayText(space);
        text = m_strToolTip.empty() ? text + " " + bay : m_strToolTip + " " + bay;
    } else if (space->GetHideLocation() != 1) {
        if (!m_strToolTip.empty())
            text = m_strToolTip + " " + space->GetDescription();
        else if (space->GetDescription() != text)
            text += " " + space->GetDescription();
    }
    return text;
}

void IComponent::SetOrientation(int orientation) {
    // Only turns between 0 and a rotated state take effect. Going from 1 to 2 is ignored, since
    // the swaps below would undo the first turn.
    if (orientation == m_nOrientation || (orientation != 0 && m_nOrientation != 0))
        return;
    // Connectors turn only into a rotated state; the way back resets them from the catalogue.
    if (m_pDevice && orientation != 0) {
        // Connectors turn before the swap, so they are handed a component that still has its
        // unrotated measures.
        for (CConnector* connector : m_pDevice->GetConnectorList())
            connector->Rotate(orientation, this);
        for (CConnector* connector : m_pDevice->GetAddedConnectors())
            connector->Rotate(orientation, this);
    }
    // The same swap serves both directions: height 2 and width 5 become 5 and 2, and the way back
    // restores them.
    std::swap(m_dX, m_dY);
    std::swap(m_dHeight, m_dWidth);
    std::swap(m_nSpanX, m_nSpanY);
    m_nOrientation = orientation;
    if (m_pEmptySpace)
        m_pEmptySpace->SetOrientation(orientation);
    for (IComponent* child : m_children)
        child->SetOrientation(orientation);
}

// Resets the component's connectors itself, because SetOrientation does not touch them when the
// new orientation is 0.
void IComponent::ResetOrientation() {
    if (m_nOrientation == 0)
        return;
    if (m_pDevice) {
        for (CConnector* connector : m_pDevice->GetConnectorList())
            connector->ResetPlacement();
        for (CConnector* connector : m_pDevice->GetAddedConnectors())
            connector->ResetPlacement();
    }
    SetOrientation(0);
}

int IComponent::GetPlacementInContainer(GridRecord& cells) const {
    auto* container = dynamic_cast<IComponent*>(m_pContainer);
    // An area is no component, so something placed directly in one gets this answer and its cells
    // stay unchanged.
    if (!container || !container->IsKind("COMPONENT", false))
        return PLACE_NOT_SUPPORTED;
    return container->GetChildPlacement(this, cells);
}

void IComponent::GetOccupiedSpaces(SpaceList& list) {
    // Appends nothing when there is no container or the container has no space tree.
    if (m_pContainer && m_pContainer->GetEmptySpace())
        m_pContainer->GetEmptySpace()->CollectSpacesHolding(this, list);
}

// Adds one point for this component, then lets each component that contains it add its own, from
// the inside out. Every step starts from the point before it, so the order of the list matters.
void IComponent::AddRoutePoint(RoutePointList& points, IComponent* start, RouteRecord& route) {
    int armType = TemplateFields::Int(m_pTemplate, "armtyp");
    // A template without a value of its own takes over the arm type of the previous step; it is
    // stored back in the route below for the container to use.
    if (armType == 0)
        armType = route.nArmType;
    const int rackType = TemplateFields::Int(m_pTemplate, "rckrtyp");

    const CFinder* finder = CFinder::GetInstance();
    const double ax = finder->GetAbsoluteX(this);
    const double ay = finder->GetAbsoluteY(this);
    const double az = finder->GetAbsoluteZ(this);
    // A walk that starts at a rack has no previous point: the rack's own position stands in.
    const RoutePoint previous = points.empty() ? RoutePoint{ax, ay, az} : points.back();
    const bool rack = IsKind("RACK", false);

    RoutePoint point;
    // A rack keeps the previous x and z. Otherwise arm type 1 picks the near edge and any other
    // value the far one: at x 100 with width 40 that is 100 or 140.
    point.x = rack ? previous.x : armType == 1 ? ax : ax + GetWidth();
    if (this == start)
        point.y = ay + 0.5 * GetHeight();
    else if (route.nVertical == 0 && rackType == 2)
        point.y = ay;
    else
        point.y = previous.y;
    point.z = rack ? previous.z : route.nDepth == 1 ? az : az + GetDepth();
    points.push_back(point);
    route.nArmType = armType;

    if (auto* container = dynamic_cast<IComponent*>(m_pContainer);
        container && container->IsKind("COMPONENT", false))
        container->AddRoutePoint(points, start, route);
}

void IComponent::DebugDump(int depth) const {
    const std::string indent(static_cast<size_t>(depth) + 1, ' ');
    char line[512];
    std::snprintf(line, sizeof line, "\n%srid=[%d] [%s] 0x%p", indent.c_str(), m_nRunTimeId,
                  GetLabel(nullptr).c_str(), static_cast<const void*>(this));
    std::string text = line;
    ComponentList associated;
    m_virtualList.GetComponents(associated, true);
    for (const IComponent* component : associated) {
        std::snprintf(line, sizeof line, "\n%sCA rid=[%d] [%s] 0x%p", indent.c_str(),
                      component->GetRunTimeID(), component->GetLabel(nullptr).c_str(),
                      static_cast<const void*>(component));
        text += line;
    }
    for (const IComponent* child : m_children)
        child->DebugDump(depth + 1);
}

} // namespace TSLY::Domain::Component
