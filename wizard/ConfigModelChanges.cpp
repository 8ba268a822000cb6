// The configuration model's changes: insert, copy and remove parts, validate a section, keep
// the price type and the total, rename the cart group, and undo everything on cancel.
#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "database/ITableDb.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CValidator.h"
#include "foundation/CBriselLog.h"
#include "wizard/ConfigModel.h"
#include "wizard/SectionTable.h"
#include "wizard/WizardCheckpoint.h"

#include <algorithm>

namespace TSLY::Wizard {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CGarbageCollector;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Services::Database::CDatabase;
namespace E = MVCEvent;

namespace {
// Both the declared type and the held pointer are checked. The result is borrowed from the event's
// arguments, so it must not be kept after the handler returns.
const InsertData* InsertPayload(const MVCArgs& args) {
    if (args.GetDataType() != DataType::INSERT_DATA)
        return nullptr;
    const auto* data = args.Get<std::shared_ptr<InsertData>>();
    return data && *data ? data->get() : nullptr;
}

// Despite its name, this gives the global id of the component's template, or an empty string when
// there is no component or no template.
std::string GroupIdOf(const IComponent* component) {
    return component && component->GetTemplate() ? component->GetTemplate()->GetGlobalId() : std::string();
}
} // namespace

// Appends to the list and never clears it, so callers can put keys of their own in first. The
// server is a parameter because IsComponentValid passes the part under test instead of the model's
// server.
void ConfigModel::GetValidateSectionMode(SectionType section, std::vector<std::string>& modes,
                                         IComponent* server) {
    bool storage = false;
    const std::string key = ValidationKey(section, &storage);
    if (key.empty())
        return;
    modes.push_back(key);
    // Only storage sections go on to the flags; without a server they get the section key alone.
    if (!storage || !server)
        return;
    // Every set flag adds its key, so the rules checked for a storage section depend on what was
    // chosen for the others too.
    for (const StorageFlag& flag : StorageFlags())
        if (server->GetBoolMode(flag.mode))
            modes.push_back(flag.validationKey);
}

std::vector<PriceData> ConfigModel::PriceTypeList() {
    std::vector<PriceData> list;
    CBriselDoc* document = Utility::GetDoc();
    auto* table = CDatabase::GetInstance()->FindTable("PDesc");
    if (!table || !table->GetRows())
        return list;
    // Without a document no bit is set, so the list comes back empty.
    const int format = document ? document->GetPriceFormat() : 0;
    // Every price type bit is looked up by its name, however many rows the table has: a table
    // that leaves one type out still offers the types after it.
    for (int bit = 1; bit <= 16; bit <<= 1) {
        const std::string name = CDatabase::IdentifyPrice(bit);
        // A type is offered when its bit is set in the format: format 5 lets bits 1 and 4 through
        // and drops 2 and 8. Bit 16 is left out whatever the format says.
        if (name.empty() || bit == 16 || !(format & bit))
            continue;
        for (const auto& row : *table->GetRows())
            if (row && row->GetValue("type") == name) {
                list.emplace_back(row->GetValue("desc"), bit);
                // The first row with the name wins, so a repeated type is listed once.
                break;
            }
    }
    return list;
}

// Drops the component into the configuration and remembers it for a cancel. Once a document is
// found, this method takes over the component: on any result but 7 it is deleted, and the caller
// must not touch it again.
int ConfigModel::InsertComponent(IComponent* component) {
    CBriselDoc* document = Utility::GetDoc();
    if (!component || !document)
        return 0;
    const std::vector<std::string> modes{"ADD_BOX_TO_OPTION"};
    TSLY::Domain::Component::CVisualObject* target = m_pConfigComponent;
    // On the Unconfigured page parts go to the document's unconfigured object instead of the
    // server. The choice depends on the section selected last, not on the one in the event.
    if (m_SelectedSection == SectionType::UNCONFIGURE)
        target = document->GetUnConfigured();
    const int result = CLocator::GetInstance()->DropComponent(nullptr, component, target, nullptr, &modes);
    if (result == 7)
        m_AdditionalComponentList.push_back(component);
    else
        document->DeleteComponent(component);
    return result;
}

// Creates the chosen part and places it, preceded by its parent when it names one. The page and
// total are recomputed only when the part itself was placed.
void ConfigModel::On_InsertOrderable(IMVCComponent*, MVCArgs& args) {
    const InsertData* data = InsertPayload(args);
    if (!data || !data->GetPart() || !m_pConfigComponent)
        return;
    int nomm = m_pConfigComponent->GetTemplate() ? Utility::NommOf(m_pConfigComponent) : 1;
    // Neither 0 nor 65535 is passed on as the number; both become 1, while a value such as 2 is
    // kept.
    if (nomm == 0 || nomm == 65535)
        nomm = 1;
    const std::shared_ptr<IPart> part = data->GetPart();
    const std::string serverId = GroupIdOf(m_pConfigComponent);
    // A language offered by UpdateOperatingSystems carries its system's id here, so the system is
    // created and placed before the language.
    if (!part->get_ParentId().empty()) {
        if (IComponent* parent = CComponentFactory::GetInstance()->CreateBriselObject(part->get_ParentId(),
                                                                                      nomm, &serverId, true))
            InsertComponent(parent);
    }
    IComponent* component = part->GetComponent(static_cast<unsigned>(nomm));
    if (component && InsertComponent(component) == 7)
        UpdateData(data->GetSectionType());
}

// Clones the installed component and inserts the clone like a new part, so that a cancel removes
// it as well.
void ConfigModel::On_CopyInstalled(IMVCComponent*, MVCArgs& args) {
    const InsertData* data = InsertPayload(args);
    if (!data || !data->GetPart())
        return;
    IComponent* component = data->GetPart()->GetComponent(0);
    if (!component)
        return;
    IComponent* copy = component->Clone(1);
    if (!copy)
        return;
    // After any other result InsertComponent may already have deleted the copy, so it is used only
    // inside this branch.
    if (InsertComponent(copy) == 7) {
        CBriselDoc* document = Utility::GetDoc();
        // The copy is also dropped into the selected cart group, which On_InsertOrderable does not
        // do for new parts.
        if (document && document->GetShoppingArea() && document->GetShoppingArea()->GetSelectedGroup())
            document->GetShoppingArea()->GetSelectedGroup()->DropComponent(copy);
        UpdateData(data->GetSectionType());
    }
}

// Removes one installed part in the way its kind requires: a free component is deleted, the parts
// of an associated kit are removed one by one, and any other associated component or kit member is
// only removed from its place. Kits that belong to a memory card's contents are dealt with
// afterwards.
void ConfigModel::On_RemoveInstalled(IMVCComponent*, MVCArgs& args) {
    const InsertData* data = InsertPayload(args);
    CBriselDoc* document = Utility::GetDoc();
    if (!data || !data->GetPart() || !document)
        return;
    // Pending garbage is cleared before the component is fetched from the part, so that the work
    // below starts from a settled state.
    CGarbageCollector::GetInstance()->CleanUp();
    IComponent* component = data->GetPart()->GetComponent(0);
    // The server being configured cannot be removed from its own pages.
    if (!component || component == m_pConfigComponent)
        return;
    ComponentList kits;
    // The kits must be worked out while the card still holds its memory, as they are found through
    // the card's descendants, and those are out of reach once it is deleted.
    if (component->IsA_m("MEM_EXP_CARD")) {
        ComponentList memory;
        component->CollectDescendants(memory, TSLY::Domain::Component::ALL_EXT,
                                      TSLY::Domain::Component::ALL_INT);
        TSLY::Domain::Configurator::CFinder::GetInstance()->GetKitToDeleteList(memory, kits, true);
    }
    // What was there before the wizard opened is only set aside or moved through the
    // checkpoint, so that a cancel can put it back.
    bool removed = true;
    if (!component->IsAssociated() && !component->IsKitMember()) {
        if (component->IsA_m("KIT"))
            WizardCheckpoint::Remove(document, component);
        // Only this branch can report failure; after the other two, removal counts as done.
        removed = WizardCheckpoint::Delete(document, component) == 7;
    } else if (component->IsA_m("KIT")) {
        // Loops over a copy of the associated list, so that removing a part cannot disturb the
        // iteration.
        for (const IComponent* part : ComponentList(component->GetAssociatedComponents(false))) {
            ComponentList live;
            TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponentsById(part->GetRunTimeID(),
                                                                                      live);
            for (IComponent* each : live)
                WizardCheckpoint::Remove(document, each);
        }
    } else {
        WizardCheckpoint::Remove(document, component);
    }
    if (removed) {
        // Taken out explicitly because a removed component may still exist, and the pool's
        // deletion notice would then not have cleared it.
        std::erase(m_AdditionalComponentList, component);
        for (IComponent* kit : kits) {
            std::erase(m_AdditionalComponentList, kit);
            // A kit the checkpoint does not keep is handed to the garbage collector, and the
            // clean-up below processes it before the lists are rebuilt.
            if (!WizardCheckpoint::Keep(document, kit))
                CGarbageCollector::GetInstance()->Garbage(kit);
        }
    }
    CGarbageCollector::GetInstance()->CleanUp();
    UpdateData(data->GetSectionType());
    Raise(E::ITEM_REMOVED, 0, std::any());
}

// Empties one storage, tape or expansion section. The components are copied out of the parts
// before the first deletion, and only the total is raised afterwards, so a caller that shows the
// section must refresh its lists itself.
void ConfigModel::RemoveInstalledComponent(SectionType section) {
    PartCollection parts;
    GetInstalledPartList(parts, section);
    CBriselDoc* document = Utility::GetDoc();
    ComponentList components;
    for (auto& entry : parts)
        if (auto* part = dynamic_cast<IPart*>(entry.get()); part && part->GetComponent(0))
            components.push_back(part->GetComponent(0));
    for (IComponent* component : components) {
        // Deleting one part may take another of the list with it (a kit with its members).
        ComponentList live;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponentsById(component->GetRunTimeID(),
                                                                                  live);
        if (document && std::find(live.begin(), live.end(), component) != live.end())
            WizardCheckpoint::Delete(document, component);
    }
    UpdateTotal();
}

namespace {
// Runs the rules and returns the messages as copies, deleting the originals. The server must not
// be null; both callers check that first. The modes go in by reference because the rules can add
// "STOP" to them, which the callers look for afterwards.
int RunValidation(IComponent* server, std::vector<std::string>& modes, std::vector<CMessages>& out) {
    TSLY::Domain::Rules::MessageList messages;
    const TSLY::Domain::Rules::ComponentList extras = server->GetAssociatedComponents(true);
    const int result = TSLY::Domain::Configurator::CValidator::GetInstance()->Validate(
        nullptr, modes, messages, server, &extras);
    for (CMessages* message : messages) {
        if (message)
            out.push_back(*message);
        delete message;
    }
    return result;
}
} // namespace

// Decides whether the wizard may leave a section. The answer goes back through the shared
// ValidateData: it is cancelled on "STOP" or on any message, and left untouched when the rules
// have nothing to say.
void ConfigModel::On_ValidateSection(IMVCComponent*, MVCArgs& args) {
    if (args.GetDataType() != DataType::VALIDATE_DATA || !m_pConfigComponent)
        return;
    const auto* payload = args.Get<std::shared_ptr<ValidateData>>();
    if (!payload || !*payload)
        return;
    ValidateData& data = **payload;
    std::vector<std::string> modes{"SHOW_POPUP"};
    GetValidateSectionMode(data.GetSectionType(), modes, m_pConfigComponent);
    std::vector<CMessages> messages;
    const int result = RunValidation(m_pConfigComponent, modes, messages);
    // "STOP" is looked for first, so it cancels without showing messages, even if the rules
    // produced some.
    if (std::find(modes.begin(), modes.end(), "STOP") != modes.end()) {
        data.SetCancel(true);
        return;
    }
    if (messages.empty())
        return;
    data.SetCancel(true);
    // Messages cancel the step whatever the result is, but they are displayed only when it is 7.
    if (result == 7) {
        auto info = std::make_shared<SectionData>(data.GetSectionType());
        info->SetMessageList(std::move(messages));
        info->SetPriceType(m_priceType);
        Raise(E::DISPLAY_MESSAGE, DataType::SECTION_DATA_INFO, info);
    }
}

// Checks a part against the keys for all sections, and UpdatePartLists turns the answer into a
// colour. The test is strict: a result of 7 with a single message still counts as invalid, and so
// does a null component.
bool ConfigModel::IsComponentValid(IComponent* component) {
    if (!component)
        return false;
    std::vector<std::string> modes;
    GetValidateSectionMode(SectionType::ALL, modes, component);
    std::vector<CMessages> messages;
    const int result = RunValidation(component, modes, messages);
    return std::find(modes.begin(), modes.end(), "STOP") == modes.end() && messages.empty() && result == 7;
}

namespace {
// Reads the type from a number, a price entry or text: "4" gives 4. Text without a leading number
// and any other payload give 0, which On_SetPriceType rejects.
int PriceTypeOf(const MVCArgs& args) {
    if (const int* value = args.Get<int>())
        return *value;
    if (const PriceData* data = args.Get<PriceData>())
        return data->get_Type();
    if (const std::string* text = args.Get<std::string>())
        return std::atoi(text->c_str());
    return 0;
}
} // namespace

void ConfigModel::On_SetPriceType(IMVCComponent*, MVCArgs& args) {
    const int type = PriceTypeOf(args);
    if (type <= 0)
        return;
    m_priceType = type;
    // Prices appear in the lists as well as in the total, so the whole selected page is
    // recomputed.
    UpdateData(m_SelectedSection);
}

// Restores the price type that On_Exit stored on the server. A stored 0 means there is nothing to
// restore, and the current type stays. The event is raised in either case, so the view shows the
// type in use.
void ConfigModel::On_SetComponentPriceType(IMVCComponent*, MVCArgs&) {
    if (m_pConfigComponent) {
        const int stored = m_pConfigComponent->GetIntMode("WIZARD_PRICE_TYPE");
        if (stored != 0)
            m_priceType = stored;
    }
    Raise(E::UPDATE_SELECTED_PRICE_TYPE, DataType::PRICE_DATA, PriceData("Selected price", m_priceType));
}

void ConfigModel::On_Exit(IMVCComponent*, MVCArgs&) {
    // Kept on the server and not in the model, so that a later wizard for the same server can pick
    // it up.
    if (m_pConfigComponent)
        m_pConfigComponent->SetIntMode("WIZARD_PRICE_TYPE", m_priceType);
}

// Counterpart of UpdateConfigName: it writes to the same selected group. Without a document,
// shopping area or group the new name is dropped.
void ConfigModel::On_ConfigNameChanged(IMVCComponent*, MVCArgs& args) {
    const std::string* name =
        args.GetDataType() == DataType::PROPERTY_STRING ? args.Get<std::string>() : nullptr;
    CBriselDoc* document = Utility::GetDoc();
    if (name && document && document->GetShoppingArea() && document->GetShoppingArea()->GetSelectedGroup())
        document->GetShoppingArea()->GetSelectedGroup()->SetName(*name);
}

// Adds up the server, its unconfigured parts and, for a blade, the expansion units beside it.
// Without a server the formatted total is that of 0.
void ConfigModel::UpdateTotal() {
    double total = 0.0;
    if (m_pConfigComponent) {
        // Negative prices count as 0 throughout, so they cannot lower the sum: a server at 1000
        // with unconfigured parts at -1 and 200 gives 1200.
        total = std::max(0.0, m_pConfigComponent->GetTotalPrice(m_priceType));
        PartCollection unconfigured;
        GetUnconfiguredParts(unconfigured);
        for (auto& entry : unconfigured)
            if (auto* part = dynamic_cast<IPart*>(entry.get()); part && part->GetComponent(0))
                total += std::max(0.0, part->GetComponent(0)->GetTotalPrice(m_priceType));
        PartCollection beside;
        GetBladeExpansionParts(beside);
        for (auto& entry : beside)
            if (auto* part = dynamic_cast<IPart*>(entry.get()); part && part->GetComponent(0)) {
                // The list starts with the unit itself and is then filled with its contents. Each
                // entry adds its own price rather than a total, so that nested parts are not
                // counted twice.
                ComponentList loaded{part->GetComponent(0)};
                part->GetComponent(0)->GetAllLoaded(loaded);
                for (IComponent* each : loaded)
                    total += std::max(0.0, each->GetPrice(m_priceType));
            }
    }
    std::string text;
    CDatabase::GetInstance()->FormatPrice(m_priceType, total, text);
    Raise(E::UPDATE_TOTAL, DataType::PROPERTY_STRING, text);
}

void ConfigModel::DeleteAllAddedComponents() {
    CBriselDoc* document = Utility::GetDoc();
    if (!document) {
        CBriselLog::GetInstance()->Log(4, "Error on ConfigModel::DeleteAllAddedComponents");
        return;
    }
    // Newest first. A deletion takes what it deletes out of the list (the pool tells the
    // model), so every entry reached is alive.
    ComponentList pending = m_AdditionalComponentList;
    while (!pending.empty()) {
        IComponent* component = pending.back();
        pending.pop_back();
        // Compares pointers before anything is read from the component. With A, B, C in the list,
        // if deleting C also deletes B, B is no longer found and is skipped, and A follows.
        if (std::find(m_AdditionalComponentList.begin(), m_AdditionalComponentList.end(), component) ==
            m_AdditionalComponentList.end())
            continue;
        if (component->IsReleased())
            continue;
        // Read before the deletion, because the component may no longer exist when the failure is
        // logged.
        const int id = component->GetRunTimeID();
        if (document->DeleteComponent(component) != 7)
            CBriselLog::GetInstance()->LogPrintf(
                4, "Error deleting component on ConfigModel::DeleteAllAddedComponents [run-time id %d]", id);
    }
}

} // namespace TSLY::Wizard
