/*
 * Keeps trees of data records for the components of one configuration. Adding a component builds a
 * new tree from its catalogue row and previous record, files it, and then deletes top-level
 * records marked as superseded. The registry owns the top-level records, and these own their
 * children. The special list holds plain pointers into the trees, so a record must leave that list
 * before it is deleted.
 */
#include "domain/configurator/CComponentRegistry.h"

#include "database/CTComponent.h"
#include "database/CTXmlException.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CSimpleData.h"

#include <algorithm>

namespace TSLY::Domain::Configurator {

using Component::IComponent;

CComponentRegistry::CComponentRegistry()
    : m_categories{{"hard_drive", 10}, {"memory", 14},   {"storage_drive", 41}, {"processor", 38},
                   {"service", 39},    {"software", 40}, {"cable", 27},         {"other", 30}} {}

CComponentRegistry::~CComponentRegistry() = default;

void CComponentRegistry::Clear() {
    // The plain pointers go before the records they point to. A registry that stays in use needs
    // SetOwner again afterwards, as CConfiguration::Reset does.
    m_special.clear();
    m_records.clear();
    m_components.clear();
    m_pOwner = nullptr;
}

int CComponentRegistry::GetCategoryNumber(const std::string& name) const {
    // The match is exact and case-sensitive: "memory" gives 14, while "Memory" or an empty type
    // gives -1.
    const auto found = m_categories.find(name);
    return found == m_categories.end() ? -1 : found->second;
}

void CComponentRegistry::GetMountState(std::string& state, const CSimpleData* record,
                                       const IComponent* component) const {
    if (!record)
        record = CSimpleData::FindOf(component);
    // A component without a record counts as not mounted, so a new one in a suite starts as
    // "mounted_configured".
    if (component && component->GetContainer(std::string("SUITE")))
        state = record && record->IsMounted() ? "mounted_unconfigured" : "mounted_configured";
    else
        state = "unmounted";
}

std::unique_ptr<CSimpleData> CComponentRegistry::BuildRecord(IComponent* component) {
    CSimpleData* previous = CSimpleData::FindOf(component);
    const Services::Database::CTComponent* row = component->GetTemplate();
    // The type of the previous record wins over the catalogue's; with neither, it is empty and the
    // category becomes -1.
    const std::string type = previous ? previous->GetComponentType() : row ? row->GetValue("cmptyp") : "";
    std::string mountState;
    GetMountState(mountState, previous, component);
    auto record = std::make_unique<CSimpleData>(component, previous, mountState, GetCategoryNumber(type));
    // A first record, or one with key -1, is registered, and the component's flags take the key it
    // then has.
    if (!previous || record->GetKey() == -1) {
        record->SetKey(-1);
        record->Register();
        component->SetFlags(record->GetKey());
    }
    // Only marked here: AddComponentData still reads the old record after the build and deletes
    // marked top-level records in its last loop.
    if (previous)
        previous->SetSuperseded(true);
    if (row) {
        const Services::Database::CTXmlBase* fields = row;
        struct Typed {
            const char* name;
            const char* type;
            const char* field;
        };
        for (const Typed& t :
             {Typed{"PWRSUP_INCLUDED", "integer", "pwrsup"}, Typed{"PROCESSORS", "integer", "proc"},
              Typed{"SLOT_QUANTITY", "integer", "sltqty"}}) {
            if (!fields->HasField(t.field))
                continue;
            // A catalogue that declares the field as text has no such number: the read raises
            // (and logs it), and the record goes without the attribute.
            try {
                const int value = fields->GetIntValue(t.field);
                // A value of -1 means that there is no number, so the attribute is left out.
                if (value != -1)
                    record->AddAttribute(t.name, t.type, std::to_string(value));
            } catch (const Services::Database::CTXmlException&) {
            }
        }
        if (row->HasField("ndor") && row->GetValue("ndor") != "-1")
            record->AddAttribute("NODE_ORDER", "string", row->GetValue("ndor"));
        if (row->HasField("pwrlvl") && row->GetValue("pwrlvl") != "na")
            record->AddAttribute("POWER_LEVEL", "string", row->GetValue("pwrlvl"));
    }
    // The records the rules attached come first, as copies the new record owns; the component
    // then lists those copies.
    Component::SimpleDataList& attached = component->GetSimpleDataList();
    // The loop variable refers to the list's own pointer, so the assignment replaces the entry in
    // the component's list.
    for (CSimpleData*& entry : attached)
        if (entry)
            entry = record->AddChild(std::make_unique<CSimpleData>(*entry));
    AddChildRecords(*record, component);
    return record;
}

void CComponentRegistry::AddChildRecords(CSimpleData& record, IComponent* component) {
    // Built-in, integrated and inserted parts get their own record; other children are looked
    // through.
    constexpr int recordedMask = 0x15;
    for (IComponent* child : component->GetChildList()) {
        // One common bit is enough: status 4 gives 4 & 0x15 = 4 and a record of its own, while
        // status 2 gives 0, and that child's own children are then filed under this same record.
        if (child->GetInternalStatus() & recordedMask) {
            record.AddChild(BuildRecord(child));
        } else {
            AddChildRecords(record, child);
        }
    }
}

// A child record leaves the special list but is not found among the top-level ones, so the result
// is null and its parent keeps owning it.
std::unique_ptr<CSimpleData> CComponentRegistry::Detach(CSimpleData* record) {
    std::erase(m_special, record);
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->get() == record) {
            // Moved out first, since erasing a slot that still owned the record would delete it.
            std::unique_ptr<CSimpleData> owned = std::move(*it);
            m_records.erase(it);
            return owned;
        }
    return nullptr;
}

void CComponentRegistry::AddComponentData(IComponent* component) {
    if (!component)
        return;
    if (std::find(m_components.begin(), m_components.end(), component) == m_components.end())
        m_components.push_back(component);
    CSimpleData* previous = CSimpleData::FindOf(component);
    std::unique_ptr<CSimpleData> record = BuildRecord(component);
    if (previous && previous != record.get()) {
        previous->ClearAttributes();
        // The whole old tree leaves the special list, since the children go when their top record
        // is deleted.
        std::vector<CSimpleData*> old{previous};
        previous->CollectDescendants(old);
        for (CSimpleData* entry : old)
            std::erase(m_special, entry);
    }
    CSimpleData* added = record.get();
    m_records.push_back(std::move(record));
    std::vector<CSimpleData*> entries{added};
    added->CollectDescendants(entries);
    for (CSimpleData* entry : entries) {
        entry->SetKey(entry->GetKey());
        // A mounted record is listed even when it is excluded; an unmounted one needs catalogue
        // key "-1" and must not be excluded.
        if ((!entry->IsExcluded() && entry->GetCatalogueKey() == "-1") || entry->IsMounted())
            m_special.push_back(entry);
    }
    // Superseded records leave the lists and are deleted: nothing refers to them any longer.
    std::vector<std::unique_ptr<CSimpleData>> superseded;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if ((*it)->IsSuperseded()) {
            std::vector<CSimpleData*> old{it->get()};
            (*it)->CollectDescendants(old);
            for (CSimpleData* entry : old)
                std::erase(m_special, entry);
            superseded.push_back(std::move(*it));
            it = m_records.erase(it);
        } else {
            ++it;
        }
    }
}

void CComponentRegistry::GetComponentRecords(IComponent* component,
                                             std::vector<std::unique_ptr<CSimpleData>>& out) {
    if (!component)
        return;
    // A component with its own record answers for its subtree, so the descendants are not looked
    // at. If that record is a child of another, nothing is handed out, but the component still
    // leaves the list.
    if (CSimpleData* record = CSimpleData::FindOf(component)) {
        if (std::unique_ptr<CSimpleData> owned = Detach(record))
            out.push_back(std::move(owned));
        std::erase(m_components, component);
        return;
    }
    Component::ComponentList descendants;
    component->CollectDescendants(descendants, Component::ALL_EXT, Component::ALL_INT);
    for (IComponent* descendant : descendants) {
        CSimpleData* record = CSimpleData::FindOf(descendant);
        // A descendant whose record is a child of another record is not found at top level, so it
        // is not handed out separately.
        if (record && record->IsCounted())
            if (std::unique_ptr<CSimpleData> owned = Detach(record))
                out.push_back(std::move(owned));
        std::erase(m_components, descendant);
    }
    std::erase(m_components, component);
}

void CComponentRegistry::RemoveComponentData(IComponent* component) {
    std::vector<std::unique_ptr<CSimpleData>> records;
    GetComponentRecords(component, records);
}

} // namespace TSLY::Domain::Configurator
