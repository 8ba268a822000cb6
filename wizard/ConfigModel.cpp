/*
 * Serves the pages of one configuration wizard: an event names a section, UpdateData picks the
 * steps for it from the section table, and the results go out as events. Page content is computed
 * from the server in m_pConfigComponent; without one, UpdateData raises only the total. Part lists
 * pass through FireUpdateData and rule messages through RunValidateSection. The selected section
 * is remembered so that a later price or status change can refresh the same page. The model also
 * listens to the component pool, so that it drops its pointers to components that are deleted.
 */
#include "wizard/ConfigModel.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CValidator.h"
#include "wizard/SectionTable.h"

#include <algorithm>

namespace TSLY::Wizard {

using TSLY::Domain::Component::CComponentPool;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTRowList;
namespace E = MVCEvent;

ConfigModel::ConfigModel() {
    // Wraps a member function as a handler. The member pointer is captured by value, since the
    // handler runs long after this constructor has returned.
    auto on = [this](int id, void (ConfigModel::*handler)(IMVCComponent*, MVCArgs&)) {
        RegisterHandler(
            id, [this, handler](IMVCComponent* sender, MVCArgs& args) { (this->*handler)(sender, args); });
    };
    on(E::COPY_INSTALLED, &ConfigModel::On_CopyInstalled);
    on(E::INSERT_ORDERABLE, &ConfigModel::On_InsertOrderable);
    on(E::REMOVE_INSTALLED, &ConfigModel::On_RemoveInstalled);
    on(E::UPDATE_SECTION, &ConfigModel::On_UpdateSection);
    on(E::CONFIG_NAME_CHANGED, &ConfigModel::On_ConfigNameChanged);
    on(E::VALIDATE_SECTION, &ConfigModel::On_ValidateSection);
    RegisterHandler(E::GET_PRICE_TYPE, [this](IMVCComponent*, MVCArgs&) {
        Raise(E::UPDATE_PRICE_TYPE_LIST, DataType::PRICE_DATA, PriceTypeList());
    });
    on(E::SET_PRICE_TYPE, &ConfigModel::On_SetPriceType);
    on(E::SET_COMPONENT_PRICE_TYPE, &ConfigModel::On_SetComponentPriceType);
    on(E::SET_RAID_TYPE, &ConfigModel::On_SetRaidType);
    // One handler serves all the storage flags; the id is captured by value so that each
    // registration keeps its own event.
    for (int id : {E::SET_ADD_INTERNAL_STORAGE, E::SET_ADD_EXTERNAL_STORAGE, E::SET_ADD_FC_STORAGE,
                   E::SET_ADD_EXTERNAL_TAPE, E::SET_ADD_INTERNAL_TAPE, E::SET_ADD_PCI_EXPANSION,
                   E::SET_ADD_SCSI_EXPANSION})
        RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) { On_SetStorageFlag(id, args); });
    RegisterHandler(E::GET_FORM_FACTOR, [this](IMVCComponent*, MVCArgs&) { UpdateCTO(); });
    on(E::FORM_FACTOR_SELECTED, &ConfigModel::On_FormFactorSelected);
    for (int id : {E::SET_ADD_MEMORY_OPTION, E::SET_ADD_MEMORY_INTERLEAVING, E::SET_ADD_MEMORY_PERFORMANCE})
        RegisterHandler(id, [this, id](IMVCComponent*, MVCArgs& args) { On_SetMemory(id, args); });
    // The event does not say which page is affected, so the page selected last is recomputed.
    RegisterHandler(E::COMPONENT_STATUS_CHANGED,
                    [this](IMVCComponent*, MVCArgs&) { UpdateData(m_SelectedSection); });
    on(E::EXIT, &ConfigModel::On_Exit);
    // Paired with the removal in the destructor; a listener left registered would be called after
    // the model is gone.
    CComponentPool::GetInstance()->AddDeletionListener(this);
}

ConfigModel::~ConfigModel() {
    // The pool can be gone before the model at shutdown, so its existence is checked before it is
    // asked for.
    if (CComponentPool::HasInstance())
        CComponentPool::GetInstance()->RemoveDeletionListener(this);
}

// Compares addresses only and never reads the component, which is being deleted. If it is the
// server itself, the model goes on without one and later updates show a total of 0.
void ConfigModel::ComponentDeleted(const IComponent* component) {
    // A component deleted elsewhere (another window, the rules, a cascade) leaves the list, so
    // that a later cancel never reaches a dead one.
    std::erase(m_AdditionalComponentList, component);
    if (component == m_pConfigComponent)
        m_pConfigComponent = nullptr;
}

void ConfigModel::SetConfigComponent(IComponent* component) {
    // Must be set before the loop below, because GetInstalledPartList reads the server from this
    // member.
    m_pConfigComponent = component;
    if (!component)
        return;
    // A flag that is clear while its page already holds parts would let the RAID page delete
    // them: set every flag whose section holds installed parts (never clear one).
    for (const StorageFlag& flag : StorageFlags()) {
        PartCollection parts;
        GetInstalledPartList(parts, flag.section);
        if (!parts.empty())
            component->SetBoolMode(flag.mode, 1);
    }
}

// Collects what is installed for a storage, tape or expansion section; any other section leaves
// the collection as it was. SetConfigComponent uses it to decide which flags to set and
// RemoveInstalledComponent to find what to delete, so a section missing from the switch is ignored
// by both.
void ConfigModel::GetInstalledPartList(PartCollection& parts, SectionType section) {
    using S = SectionType;
    const SectionRow* row = FindSection(section);
    if (!row)
        return;
    switch (section) {
    case S::INTERNAL_STORAGE:
        // Both queries write to the same collection, so internal storage covers contained parts as
        // well as options.
        Utility::GetInstalledContained(row->types, parts, m_pConfigComponent);
        Utility::GetInstalledOption(row->types, parts, m_pConfigComponent);
        break;
    case S::EXTERNAL_STORAGE:
    case S::FC_STORAGE:
    case S::EXTERNAL_TAPE:
        Utility::GetInstalledOption(row->types, parts, m_pConfigComponent);
        break;
    case S::INTERNAL_TAPE:
        Utility::GetInstalledContained(row->types, parts, m_pConfigComponent);
        break;
    case S::SCSI_EXPANSION:
    case S::PCI_EXPANSION:
        Utility::GetInstalledOption(row->types, parts, m_pConfigComponent);
        Utility::GetParentGroupInstalled(row->types, parts, m_pConfigComponent);
        break;
    default:
        break;
    }
}

void ConfigModel::On_UpdateSection(IMVCComponent*, MVCArgs& args) {
    // The declared data type is checked as well as the held value; an event that fails either test
    // changes nothing, not even the total.
    const SectionType* section =
        args.GetDataType() == DataType::SECTION_TYPE ? args.Get<SectionType>() : nullptr;
    if (!section)
        return;
    UpdateData(*section);
    // Remembered for later refreshes after a price or status change, and InsertComponent reads it
    // to choose where a new part goes.
    m_SelectedSection = *section;
}

// Recomputes one page and then the total. The special sections have their own steps, and the rest
// follow the switches of their table row. An unknown section or a missing server skips the page,
// but the total is still raised.
void ConfigModel::UpdateData(SectionType section) {
    using S = SectionType;
    const SectionRow* row = FindSection(section);
    // The helpers called below use the server without testing it, so this check protects them all.
    if (row && m_pConfigComponent) {
        switch (section) {
        case S::RAID:
            UpdateRaidData();
            UpdateAddInfo(section);
            break;
        case S::MEMORY_SETTINGS:
            UpdateMemoryOptionData();
            UpdateAddInfo(section);
            break;
        case S::SUMMARY:
            UpdateAddInfo(section);
            UpdateSummary();
            UpdateConfigName();
            break;
        case S::UNCONFIGURE:
            UpdateUnconfigured();
            UpdateAddInfo(section);
            break;
        case S::OPERATING_SYSTEM:
            UpdateOperatingSystems();
            UpdateAddInfo(section);
            break;
        default:
            if (row->partLists)
                UpdatePartLists(section, section == S::COMPOUND_MAIN);
            if (row->addInfo)
                UpdateAddInfo(section);
            if (row->installedInfo)
                FireUpdateInstalledInfo(InstalledInfoLines(section, m_pConfigComponent), section);
            break;
        }
    }
    UpdateTotal();
}

// Builds the orderable and installed lists as the section's table row describes. The row is
// dereferenced unchecked, so call this only for a section that FindSection knows, as UpdateData
// does.
void ConfigModel::UpdatePartLists(SectionType section, bool colour) {
    const SectionRow& row = *FindSection(section);
    PartCollection orderable;
    if (row.orderable == OrderableQuery::Compatible)
        Utility::GetOrderableCompatible(row.categories, orderable, m_pConfigComponent);
    else if (row.orderable == OrderableQuery::ByCategory)
        Utility::GetOrderableCategoryCompatible(row.categories, orderable, m_pConfigComponent);
    // One collection is handed to every query in the row, in the row's order, so a section can
    // combine several kinds of installed part.
    PartCollection installed;
    for (InstalledQuery query : row.installed) {
        switch (query) {
        case InstalledQuery::Contained:
            Utility::GetInstalledContained(row.types, installed, m_pConfigComponent);
            break;
        case InstalledQuery::Option:
            Utility::GetInstalledOption(row.types, installed, m_pConfigComponent);
            break;
        case InstalledQuery::Associated:
            Utility::GetInstalledAssociated(row.types, installed, m_pConfigComponent);
            break;
        case InstalledQuery::OptionFiltered:
            Utility::GetInstalledOptionWithFilter(row.types, installed, m_pConfigComponent,
                                                  "SOFTWARE_TAB_MODE");
            break;
        case InstalledQuery::ParentGroup:
            Utility::GetParentGroupInstalled(row.types, installed, m_pConfigComponent);
            break;
        case InstalledQuery::GroupedByCategory:
            Utility::GetInstalledCompatibleGroupUsingCategory(row.categories, installed, m_pConfigComponent);
            break;
        }
    }
    if (colour) {
        // Each installed part is validated by itself through IsComponentValid, which runs the
        // rules once per part. A part without a component counts as invalid and becomes yellow.
        for (auto& entry : installed)
            if (auto* part = dynamic_cast<IPart*>(entry.get()))
                part->set_ColorToPaint(IsComponentValid(part->GetComponent(0)) ? "LawnGreen" : "Yellow");
        // Comes after the loop so that expansion units end up pink whatever their validation
        // result was.
        Utility::SetColor(installed, "EXPANSION_UNIT", "LightPink");
    }
    FireUpdateData(CPartListInfo(m_priceType, std::move(orderable)), installed, section);
}

void ConfigModel::FireUpdateData(const CPartListInfo& info, const PartCollection& installed,
                                 SectionType section) {
    // The orderable list is raised only when the cache helper returns true for this section; the
    // installed list below is raised on every call.
    if (Utility::UpdatePartList(m_orderableHash, info, section)) {
        auto data = std::make_shared<SectionData>(section);
        data->SetParts(info.GetPartCollection());
        data->SetPriceType(m_priceType);
        Raise(E::UPDATE_ORDERABLE_LIST, DataType::SECTION_DATA_PARTS, data);
    }
    // A new object, not the one above, because the first event may still share ownership of its
    // data.
    auto data = std::make_shared<SectionData>(section);
    data->SetParts(installed);
    data->SetPriceType(m_priceType);
    Raise(E::UPDATE_INSTALLED_LIST, DataType::SECTION_DATA_PARTS, data);
}

void ConfigModel::FireUpdateInstalledInfo(std::vector<InstalledData> lines, SectionType section) {
    auto data = std::make_shared<SectionData>(section);
    data->SetInstalledInfoCollection(std::move(lines));
    data->SetPriceType(m_priceType);
    Raise(E::UPDATE_INSTALLED_INFO, DataType::SECTION_DATA_INSTALLED_INFO, data);
}

// Combines the section's validation keys with its information key and runs the rules. The messages
// they produce become the page's additional information.
void ConfigModel::UpdateAddInfo(SectionType section) {
    std::vector<std::string> modes;
    GetValidateSectionMode(section, modes, m_pConfigComponent);
    if (const SectionRow* row = FindSection(section))
        modes.push_back(row->addInfoKey);
    RunValidateSection(std::move(modes), section);
}

namespace {
// Runs "Validation" for the server; the messages come back as copies (the rule's objects are
// deleted here).
int Validate(IComponent* server, std::vector<std::string>& modes, std::vector<CMessages>& out) {
    // A result of 0 makes RunValidateSection return without raising anything.
    if (!server)
        return 0;
    TSLY::Domain::Rules::MessageList messages;
    // Kept in a local because the validator receives its address and needs it to live through the
    // call.
    const TSLY::Domain::Rules::ComponentList extras = server->GetAssociatedComponents(true);
    const int result = TSLY::Domain::Configurator::CValidator::GetInstance()->Validate(
        nullptr, modes, messages, server, &extras);
    // The list holds owning pointers: each message is copied out and then deleted, and a null
    // entry is skipped, as deleting null does nothing.
    for (CMessages* message : messages) {
        if (message)
            out.push_back(*message);
        delete message;
    }
    return result;
}
} // namespace

// Takes the keys by value because it adds one of its own and hands the list to the validator as
// modifiable.
void ConfigModel::RunValidateSection(std::vector<std::string> modes, SectionType section) {
    modes.push_back("WIZARD_RUNNING");
    std::vector<CMessages> messages;
    // Only a result of 7 raises the event. With any other result the messages are dropped and the
    // page gets no new information.
    if (Validate(m_pConfigComponent, modes, messages) != 7)
        return;
    auto data = std::make_shared<SectionData>(section);
    data->SetMessageList(std::move(messages));
    data->SetPriceType(m_priceType);
    Raise(E::UPDATE_SECTION_ADD_INFO, DataType::SECTION_DATA_INFO, data);
}

// Offers each operating system as a part with its languages as children. Systems and languages
// come from two separate queries and are joined here on their "pid" value. A system without a
// matching language is still offered, just without children.
void ConfigModel::UpdateOperatingSystems() {
    IComponent* server = m_pConfigComponent;
    const std::string serverId = server->GetTemplate() ? server->GetTemplate()->GetGlobalId() : std::string();
    // The fallback 2 is never used in a query, since both queries run only when the server has a
    // template.
    const int nomm = server->GetTemplate() ? Utility::NommOf(server) : 2;
    CDatabase* db = CDatabase::GetInstance();
    CTRowList systemRows, languageRows;
    std::string error;
    if (server->GetTemplate()) {
        db->GetCompatibilities(server->GetTemplate(), std::string("OpSys"), systemRows, error, true, true,
                               nomm);
        db->GetCompatibilities(server->GetTemplate(), std::string("OpSysLang"), languageRows, error, true,
                               true, nomm);
    }
    const TemplateList systems = AsTemplates(systemRows);
    const TemplateList languages = AsTemplates(languageRows);
    PartCollection orderable;
    for (CTComponent* system : systems) {
        auto part = std::make_shared<TemplatePart>(system);
        part->set_TargetServerId(serverId);
        for (CTComponent* language : languages) {
            // For example, a system with pid "7" gets the languages with pid "7"; the others are
            // passed over and tried again for the next system.
            if (language->GetValue("pid") != system->GetValue("pid"))
                continue;
            auto child = std::make_shared<TemplatePart>(language);
            child->set_TargetServerId(serverId);
            // On_InsertOrderable reads this id and places the system before the chosen language.
            child->set_ParentId(system->GetGlobalId());
            part->AddChild(child);
        }
        orderable.push_back(std::move(part));
    }
    PartCollection installed;
    Utility::GetInstalledOption({"OPERATING_SYSTEM"}, installed, server);
    FireUpdateData(CPartListInfo(m_priceType, std::move(orderable)), installed,
                   SectionType::OPERATING_SYSTEM);
}

// Shared by the page, the summary and the total, so that the three agree on which parts count as
// unconfigured.
void ConfigModel::GetUnconfiguredParts(PartCollection& parts) {
    Utility::GetInstalledCompatibleGroupUsingCategory({"Unconfigured"}, parts, m_pConfigComponent);
}

void ConfigModel::UpdateUnconfigured() {
    CDatabase::GetInstance()->LogMemoryAmount("Start ConfigModel::UpdateUnconfigured");
    PartCollection orderable;
    Utility::GetOrderableCategoryCompatible({"Unconfigured"}, orderable, m_pConfigComponent);
    PartCollection installed;
    GetUnconfiguredParts(installed);
    FireUpdateData(CPartListInfo(m_priceType, std::move(orderable)), installed, SectionType::UNCONFIGURE);
    CDatabase::GetInstance()->LogMemoryAmount("End ConfigModel::UpdateUnconfigured");
}

// Adds nothing for a server that is not a blade, so callers need no test of their own.
void ConfigModel::GetBladeExpansionParts(PartCollection& parts) {
    if (m_pConfigComponent && m_pConfigComponent->IsA_m("BLADE_SERVER"))
        Utility::GetParentGroupInstalled({"EXPANSION_UNIT"}, parts, m_pConfigComponent);
}

// Lists the server, what is loaded in it, and the unconfigured parts and blade expansion units
// beside it with their own contents. Everything is gathered first and filtered afterwards, so the
// same exclusions apply to both groups.
void ConfigModel::UpdateSummary() {
    IComponent* server = m_pConfigComponent;
    ComponentList candidates;
    server->GetAllLoaded(candidates);
    PartCollection beside;
    GetUnconfiguredParts(beside);
    GetBladeExpansionParts(beside);
    for (auto& entry : beside)
        if (auto* part = dynamic_cast<IPart*>(entry.get()); part && part->GetComponent(0)) {
            // The part is added itself as well as its contents, because the filter below works on
            // single components.
            candidates.push_back(part->GetComponent(0));
            part->GetComponent(0)->GetAllLoaded(candidates);
        }
    PartCollection parts;
    // The server goes in first and is skipped in the loop, so it heads the list and appears once.
    parts.push_back(std::make_shared<ComponentPart>(server));
    for (IComponent* component : candidates) {
        // Kit members and associated components are left out, as are those with an internal or
        // external status of 2 and those whose template hides them from the explorer.
        if (!component || component == server || component->IsKitMember() || component->IsAssociated())
            continue;
        if (component->GetInternalStatus() == 2 || component->GetExternalStatus() == 2)
            continue;
        if (component->GetTemplate() && component->GetTemplate()->GetHideExplorer() == 1)
            continue;
        parts.push_back(std::make_shared<ComponentPart>(component));
    }
    auto data = std::make_shared<SectionData>(SectionType::SUMMARY);
    data->SetParts(std::move(parts));
    data->SetPriceType(m_priceType);
    Raise(E::UPDATE_SUMMARY, DataType::SECTION_DATA_PARTS, data);
}

// Without a document, a shopping area or a selected group the name is empty, and the event is
// still raised so that the page shows no stale name.
void ConfigModel::UpdateConfigName() {
    CBriselDoc* document = Utility::GetDoc();
    std::string name;
    if (document && document->GetShoppingArea() && document->GetShoppingArea()->GetSelectedGroup())
        name = document->GetShoppingArea()->GetSelectedGroup()->GetName();
    Raise(E::UPDATE_CONFIG_NAME, DataType::PROPERTY_STRING, name);
}

} // namespace TSLY::Wizard
