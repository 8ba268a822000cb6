/*
 * Builds and nests flat component records and finds them again by number. A component's flag word
 * holds a key, the process-wide map leads from that key to the record, and the record drops its
 * entry when destroyed. The map does not own records; a parent owns its children, and whoever
 * holds the root owns the tree. Register, Unregister, SetKey and Find each take the map's lock
 * themselves, so none may be called with it held.
 */
#include "domain/configurator/CSimpleData.h"

#include "database/CTComponent.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace TSLY::Domain::Configurator {

namespace {

// The process-wide map and the next key, under one lock.
struct KeyMap {
    std::mutex lock;
    std::unordered_map<std::uint32_t, CSimpleData*> records;
    std::uint32_t next = 0;
};

// A local static is built on first use, and the language makes that safe between threads.
KeyMap& Keys() {
    static KeyMap map;
    return map;
}

} // namespace

// Names, catalogue key, category and mount state are taken fresh even when there is a previous
// record. The superseded and excluded flags start false, and children are not carried over.
CSimpleData::CSimpleData(const Component::IComponent* component, const CSimpleData* previous,
                         const std::string& mountState, int category)
    : m_nCategory(category), m_strMountState(mountState) {
    const Services::Database::CTComponent* row = component ? component->GetTemplate() : nullptr;
    if (component) {
        m_strDisplayName = component->GetDisplayName();
        m_strCatalogueKey = component->GetGlobalId();
    }
    if (previous) {
        // Only the number is taken over here; the map names this record under it once SetKey has
        // been called.
        m_nKey = previous->m_nKey;
        m_bMounted = previous->m_bMounted;
        m_bCounts = previous->m_bCounts;
        for (int i = 0; i < 3; ++i)
            m_texts[i] = previous->m_texts[i];
        m_strMode = previous->m_strMode;
        m_strWwpn = previous->m_strWwpn;
        m_strDescription = previous->m_strDescription;
        m_strComponentType = previous->m_strComponentType;
        CopyAttributes(*previous);
    } else {
        // Without a component or its template row these texts stay empty.
        m_strWwpn = row ? row->GetValue("wwpn") : std::string();
        m_strDescription = component ? component->GetDescription() : std::string();
        m_strComponentType = row ? row->GetValue("cmptyp") : std::string();
    }
}

// The key keeps its default of -1, so the copy cannot be found through the map and its end leaves
// the original's entry alone. Children are copied through this same constructor, to any depth.
CSimpleData::CSimpleData(const CSimpleData& other)
    : m_bMounted(other.m_bMounted), m_bCounts(other.m_bCounts), m_bSuperseded(other.m_bSuperseded),
      m_bExcluded(other.m_bExcluded), m_nCategory(other.m_nCategory),
      m_strDisplayName(other.m_strDisplayName), m_strWwpn(other.m_strWwpn),
      m_strDescription(other.m_strDescription), m_strMode(other.m_strMode),
      m_strComponentType(other.m_strComponentType), m_strMountState(other.m_strMountState),
      m_strCatalogueKey(other.m_strCatalogueKey) {
    for (int i = 0; i < 3; ++i)
        m_texts[i] = other.m_texts[i];
    CopyAttributes(other);
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<CSimpleData>(*child));
}

// Unregister checks whose entry it is, so a record whose key has passed to a successor does not
// remove the successor. Children are destroyed afterwards and drop their own keys.
CSimpleData::~CSimpleData() {
    if (m_nKey != -1)
        Unregister(m_nKey);
}

// The child must not be null, as the walks and the copy follow each pointer unchecked. The
// returned pointer stays good when more children are added, because only the owning pointers move.
CSimpleData* CSimpleData::AddChild(std::unique_ptr<CSimpleData> child) {
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

// For children B and C, with D under B, the order is B, D, C.
void CSimpleData::CollectDescendants(std::vector<CSimpleData*>& out) const {
    for (const auto& child : m_children) {
        out.push_back(child.get());
        child->CollectDescendants(out);
    }
}

// Looks through the direct children before going deeper and may return this record itself. Records
// are compared by address, and the root, having no parent here, gives null.
CSimpleData* CSimpleData::FindParentOf(const CSimpleData* record) {
    for (const auto& child : m_children)
        if (child.get() == record)
            return this;
    for (const auto& child : m_children)
        if (CSimpleData* parent = child->FindParentOf(record))
            return parent;
    return nullptr;
}

void CSimpleData::AddAttribute(const std::string& name, const std::string& type, const std::string& value) {
    auto attribute = std::make_unique<Attribute>();
    // The size before the append, so the third attribute gets index 2.
    attribute->nIndex = static_cast<int>(m_attributes.size());
    attribute->strName = name;
    attribute->strType = type;
    attribute->strValue = value;
    m_attributes.push_back(std::move(attribute));
}

// Indexes are given anew: three attributes copied into a record holding two become 2, 3 and 4. The
// other record must not be this one, since appending would disturb the list being walked.
void CSimpleData::CopyAttributes(const CSimpleData& other) {
    for (const auto& attribute : other.m_attributes)
        AddAttribute(attribute->strName, attribute->strType, attribute->strValue);
}

bool CSimpleData::Register() {
    KeyMap& keys = Keys();
    std::lock_guard guard(keys.lock);
    // The counter is the process's, so two configurations never meet on one key; a key still
    // held (after the counter wrapped) is skipped.
    for (std::uint64_t tries = 0; tries <= std::numeric_limits<std::int32_t>::max(); ++tries) {
        const std::uint32_t key = keys.next;
        // Wrapping to 0 at the largest int keeps each key non-negative when stored in m_nKey,
        // leaving -1 to mean no key.
        keys.next = keys.next >= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
                        ? 0
                        : keys.next + 1;
        if (keys.records.contains(key))
            continue;
        keys.records[key] = this;
        // A record that already had a key gives it up once the new one is entered. The entry is
        // erased directly because Unregister would lock the same mutex again, which std::mutex
        // does not allow.
        if (m_nKey != -1 && static_cast<std::uint32_t>(m_nKey) != key) {
            auto old = keys.records.find(static_cast<std::uint32_t>(m_nKey));
            if (old != keys.records.end() && old->second == this)
                keys.records.erase(old);
        }
        m_nKey = static_cast<int>(key);
        return true;
    }
    return false;
}

// Clears only the map entry; the record's own m_nKey is left as it was.
bool CSimpleData::Unregister(int key) {
    if (key < 0)
        return false;
    KeyMap& keys = Keys();
    std::lock_guard guard(keys.lock);
    auto found = keys.records.find(static_cast<std::uint32_t>(key));
    if (found == keys.records.end() || found->second != this)
        return false;
    keys.records.erase(found);
    return true;
}

// A negative key takes the record out of the map and leaves it unkeyed.
void CSimpleData::SetKey(int key) {
    // Must come before the guard below, since Unregister takes the lock itself.
    if (m_nKey != -1 && m_nKey != key)
        Unregister(m_nKey);
    m_nKey = key;
    if (key < 0)
        return;
    KeyMap& keys = Keys();
    std::lock_guard guard(keys.lock);
    // Replaces any record entered under the key. The counter is not moved, as Register skips keys
    // in use.
    keys.records[static_cast<std::uint32_t>(key)] = this;
}

// The lock covers the lookup only and does not keep the record alive; the caller must see to that.
CSimpleData* CSimpleData::Find(int key) {
    if (key < 0)
        return nullptr;
    KeyMap& keys = Keys();
    std::lock_guard guard(keys.lock);
    auto found = keys.records.find(static_cast<std::uint32_t>(key));
    return found == keys.records.end() ? nullptr : found->second;
}

// Tries suite, floor and unconfigured area in that order, and the first one with an owner for this
// record decides the answer.
std::string CSimpleData::GetConfigAreaName() const {
    Component::IModelContext* document = Component::IModelContext::GetActive();
    CConfiguration* configuration = document ? document->GetConfiguration() : nullptr;
    if (!configuration)
        return {};
    Component::CConfigArea* areas[] = {configuration->GetSuite(), configuration->GetFloor(),
                                       document->GetUnConfigured()};
    for (Component::CConfigArea* area : areas) {
        if (!area)
            continue;
        // The component whose flag word names this record, else the one the rules attached it to.
        Component::IComponent* owner = nullptr;
        if (m_nKey != -1) {
            Component::ComponentList components;
            area->CollectDescendants(components, 0x7FFFFFFF, 0x7FFFFFFF);
            for (Component::IComponent* component : components)
                if (component->GetFlags() == m_nKey && FindOf(component) == this) {
                    owner = component;
                    break;
                }
        }
        if (!owner)
            owner = area->FindSimpleDataOwner(this);
        if (!owner)
            continue;
        const Component::CConfigArea* holder =
            CFinder::GetInstance()->FindConnectionOwner(configuration, owner);
        // Ends the search with an empty name instead of trying the remaining areas.
        if (!holder)
            return {};
        // An area sits in no container, so its shown name is its own.
        const std::string shown = holder->GetDisplayName();
        return shown.empty() ? holder->GetName() : shown;
    }
    return {};
}

// A negative flag word gives null, because Find rejects negative keys.
CSimpleData* CSimpleData::FindOf(const Component::IComponent* component) {
    return component ? Find(component->GetFlags()) : nullptr;
}

} // namespace TSLY::Domain::Configurator
