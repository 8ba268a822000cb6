// The configuration model's choices that are not part lists: the RAID level and the storage
// flags of the server, the memory options of its motherboard, and the form factor of a
// configure-to-order server.
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CRaidTypeMode.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CLocator.h"
#include "wizard/ConfigModel.h"
#include "wizard/SectionTable.h"

namespace TSLY::Wizard {

using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CRaidTypeMode;
namespace E = MVCEvent;

namespace {
// The storage requests: event, the flag's section, and the other tape flag that a tape choice
// clears.
struct StorageRequest {
    int id;
    SectionType section;
    const char* otherTape;
};

// The rows are static, so the returned pointer stays valid after the call. An event without a row
// gives null, which On_SetStorageFlag treats as a request to ignore.
const StorageRequest* FindRequest(int id) {
    static const StorageRequest requests[] = {
        {E::SET_ADD_INTERNAL_STORAGE, SectionType::INTERNAL_STORAGE, nullptr},
        {E::SET_ADD_EXTERNAL_STORAGE, SectionType::EXTERNAL_STORAGE, nullptr},
        {E::SET_ADD_FC_STORAGE, SectionType::FC_STORAGE, nullptr},
        {E::SET_ADD_EXTERNAL_TAPE, SectionType::EXTERNAL_TAPE, "ADD_INTERNAL_TAPE_MODE"},
        {E::SET_ADD_INTERNAL_TAPE, SectionType::INTERNAL_TAPE, "ADD_EXTERNAL_TAPE_MODE"},
        {E::SET_ADD_PCI_EXPANSION, SectionType::PCI_EXPANSION, nullptr},
        {E::SET_ADD_SCSI_EXPANSION, SectionType::SCSI_EXPANSION, nullptr},
    };
    for (const StorageRequest& request : requests)
        if (request.id == id)
            return &request;
    return nullptr;
}

const StorageFlag* FlagOf(SectionType section) {
    for (const StorageFlag& flag : StorageFlags())
        if (flag.section == section)
            return &flag;
    return nullptr;
}
} // namespace

// Takes the first child of type MOTHERBOARD and ignores further ones. Null means no server or no
// board in it yet, so callers must check.
IComponent* ConfigModel::GetMotherboard() const {
    if (!m_pConfigComponent)
        return nullptr;
    ComponentList boards;
    m_pConfigComponent->GetChildsType("MOTHERBOARD", boards);
    return boards.empty() ? nullptr : boards.front();
}

// Rebuilds the RAID choices from two totals: the server's drive bays and its motherboard's support
// bits. Beyond entry 1, a level needs enough bays and its own bit. With 3 bays and support 5 (bits
// 1 and 4) the list holds 1, 2 and 4: levels 3 and 5 lack bits 2 and 8, while 6 and 7 need a
// fourth bay.
void ConfigModel::UpdateRaidData() {
    IComponent* server = m_pConfigComponent;
    const int bays = Utility::GetTotalIntValue("hddBays", server, "STORAGE_BAY");
    const int support = Utility::GetTotalBitsValue("raidsup", server, "MOTHERBOARD");
    const int level = server->GetRaidMode("DEFAULT_MODE");
    const int internalTape = server->GetBoolMode("ADD_INTERNAL_TAPE_MODE");
    const int externalTape = server->GetBoolMode("ADD_EXTERNAL_TAPE_MODE");
    std::vector<RaidData> list;
    auto offer = [&](int raid) {
        list.emplace_back(
            raid, CRaidTypeMode::GetRaidFriendlyName(static_cast<TSLY::Domain::Component::_RAID_TYPE>(raid)));
    };
    // Entry 1 has no bit of its own: any support bit brings it in, even with 0 or 1 bays. A board
    // without support bits leaves the list empty, and that empty list is still raised below.
    if (bays >= 0 && support != 0)
        offer(1);
    if (bays >= 2) {
        if (support & 1)
            offer(2);
        if (support & 2)
            offer(3);
    }
    if (bays >= 3) {
        if (support & 4)
            offer(4);
        if (support & 8)
            offer(5);
    }
    if (bays >= 4) {
        if (support & 16)
            offer(6);
        if (server->IsA_m("SAS") && (support & 32))
            offer(7);
    }
    Raise(E::UPDATE_RAID_LIST, DataType::RAID_DATA, list);
    // The list goes out before the stored level. Levels 0 and 1 raise no selection.
    if (level != 0 && level != 1)
        Raise(E::UPDATE_RAID_TYPE_SELECTED, DataType::RAID_DATA, level);
    // The modes are stored as ints; comparing with 0 makes a real bool, the type On_SetStorageFlag
    // also expects with PROPERTY_BOOL.
    Raise(E::UPDATE_INTERNAL_STORAGE_SELECTED, DataType::PROPERTY_BOOL,
          server->GetBoolMode("ADD_INTERNAL_STORAGE_MODE") != 0);
    Raise(E::UPDATE_EXTERNAL_STORAGE_SELECTED, DataType::PROPERTY_BOOL,
          server->GetBoolMode("ADD_EXTERNAL_STORAGE_MODE") != 0);
    Raise(E::UPDATE_FC_STORAGE_SELECTED, DataType::PROPERTY_BOOL,
          server->GetBoolMode("ADD_FC_STORAGE_MODE") != 0);
    Raise(E::UPDATE_INTERNAL_TAPE_SELECTED, DataType::PROPERTY_BOOL, internalTape != 0);
    Raise(E::UPDATE_EXTERNAL_TAPE_SELECTED, DataType::PROPERTY_BOOL, externalTape != 0);
    Raise(E::UPDATE_PCI_EXPANSION_SELECTED, DataType::PROPERTY_BOOL,
          server->GetBoolMode("ADD_PCI_EXPANSION_MODE") != 0);
    Raise(E::UPDATE_SCSI_EXPANSION_SELECTED, DataType::PROPERTY_BOOL,
          server->GetBoolMode("ADD_SCSI_EXPANSION_MODE") != 0);
}

void ConfigModel::On_SetRaidType(IMVCComponent*, MVCArgs& args) {
    if (args.GetDataType() != DataType::RAID_DATA || !m_pConfigComponent)
        return;
    const int* level = args.Get<int>();
    if (!level)
        return;
    // The level must be on the server before the cabler runs, because the cabler is handed only
    // the server and the two storage types, not the level.
    m_pConfigComponent->SetRaidMode("DEFAULT_MODE", *level);
    TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectComponent(
        nullptr, {"INTERNAL_STORAGE", "INTERNAL_STORAGE_TAPE"}, m_pConfigComponent);
}

// Serves the events of the request table through one path: event to section, then section to mode
// and tab caption. For SET_ADD_EXTERNAL_TAPE with true it sets the external tape's mode to 1,
// clears ADD_INTERNAL_TAPE_MODE and raises SHOW_TAB with the external tape's caption.
void ConfigModel::On_SetStorageFlag(int id, MVCArgs& args) {
    if (args.GetDataType() != DataType::PROPERTY_BOOL || !m_pConfigComponent)
        return;
    const bool* value = args.Get<bool>();
    const StorageRequest* request = FindRequest(id);
    const StorageFlag* flag = request ? FlagOf(request->section) : nullptr;
    if (!value || !flag)
        return;
    m_pConfigComponent->SetBoolMode(flag->mode, *value ? 1 : 0);
    if (*value) {
        if (request->otherTape)
            m_pConfigComponent->SetBoolMode(request->otherTape, 0);
        Raise(E::SHOW_TAB, DataType::PROPERTY_STRING, flag->caption);
    } else {
        // Switching off also removes what is installed in the section, so that no part stays
        // behind a hidden tab.
        Raise(E::HIDE_TAB, DataType::PROPERTY_STRING, flag->caption);
        RemoveInstalledComponent(request->section);
    }
    UpdateAddInfo(SectionType::RAID);
}

void ConfigModel::UpdateMemoryOptionData() {
    IComponent* board = GetMotherboard();
    if (!board)
        return;
    const int option = board->GetMemoryOptionMode("DEFAULT_MODE");
    const int interleaving = board->GetMemoryInterleavingMode("DEFAULT_MODE");
    const int performance = board->GetMemoryPerformanceMode("DEFAULT_MODE");
    if (option != 0)
        Raise(E::UPDATE_MEMORY_OPTION_SELECTED, DataType::PROPERTY_MEMORY_OPTION, option);
    if (interleaving != 0)
        Raise(E::UPDATE_MEMORY_INTERLEAVING_SELECTED, DataType::PROPERTY_MEMORY_INTERLEAVING, interleaving);
    if (performance != 0)
        Raise(E::UPDATE_MEMORY_PERFORMANCE_SELECTED, DataType::PROPERTY_MEMORY_PERFORMANCE, performance);
}

// One handler for three settings. The event and the data type must agree: a SET_ADD_MEMORY_OPTION
// that carries interleaving data matches no branch and leaves the board untouched.
void ConfigModel::On_SetMemory(int id, MVCArgs& args) {
    IComponent* board = GetMotherboard();
    const int* value = args.Get<int>();
    if (!board || !value)
        return;
    if (id == E::SET_ADD_MEMORY_OPTION && args.GetDataType() == DataType::PROPERTY_MEMORY_OPTION)
        board->SetMemoryOptionMode("DEFAULT_MODE", *value);
    else if (id == E::SET_ADD_MEMORY_INTERLEAVING &&
             args.GetDataType() == DataType::PROPERTY_MEMORY_INTERLEAVING)
        board->SetMemoryInterleavingMode("DEFAULT_MODE", *value);
    else if (id == E::SET_ADD_MEMORY_PERFORMANCE &&
             args.GetDataType() == DataType::PROPERTY_MEMORY_PERFORMANCE)
        board->SetMemoryPerformanceMode("DEFAULT_MODE", *value);
}

// Publishes the form factors that fit the server, queried first and then passed through the
// locator's filter. Without a server the event still goes out, with an empty list.
void ConfigModel::UpdateCTO() {
    IComponent* server = m_pConfigComponent;
    TemplateList templates;
    if (server) {
        Utility::GetCompatibles(server, "Form Factor", templates, Utility::NommOf(server));
        TSLY::Domain::Configurator::CLocator::GetInstance()->FilterCompatible(&templates, nullptr, server,
                                                                              nullptr);
    }
    auto data = std::make_shared<SectionData>(SectionType::CTO);
    AddTemplates(data->GetParts(), templates);
    data->SetPriceType(m_priceType);
    data->SetNommType(m_NommType);
    Raise(E::UPDATE_FORM_FACTOR_LIST, DataType::SECTION_DATA_PARTS, data);
}

// Swaps the server's motherboard for the chosen one, or fills an empty motherboard slot. The new
// board is created first and stays this method's responsibility until a container accepts it, so
// each exit before that has to discard it.
void ConfigModel::On_FormFactorSelected(IMVCComponent*, MVCArgs& args) {
    if (args.GetDataType() != DataType::CTO_MOTHERBOARD_DATA || !m_pConfigComponent)
        return;
    std::string id;
    if (const std::string* text = args.Get<std::string>())
        id = *text;
    else if (const CatalogData* data = args.Get<CatalogData>())
        id = data->get_ID();
    if (id.empty())
        return;
    IComponent* server = m_pConfigComponent;
    const std::string serverId = server->GetTemplate() ? server->GetTemplate()->GetGlobalId() : std::string();
    IComponent* board = CComponentFactory::GetInstance()->CreateBriselObject(id, 2, &serverId, false);
    if (!board)
        return;
    CBriselDoc* document = Utility::GetDoc();
    ComponentList descendants;
    server->CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT,
                               TSLY::Domain::Component::ALL_INT);
    IComponent* slot = nullptr;
    IComponent* old = nullptr;
    // An existing board ends the search. Until then each further slot replaces the one before, so
    // without a board the last slot found is the one filled.
    for (IComponent* each : descendants) {
        if (each->IsA_m("MOTHERBOARD")) {
            old = each;
            break;
        }
        if (each->IsA_m("MOTHERBOARD_SLOT"))
            slot = each;
    }
    // A component that is in no container: the document refuses to delete it, the collector
    // does.
    auto discard = [&](IComponent* component) {
        if (!component)
            return;
        if (component->GetContainer() && document && document->DeleteComponent(component) == 7)
            return;
        TSLY::Domain::Component::CGarbageCollector::GetInstance()->Garbage(component);
        TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    };
    if (old) {
        // Choosing the board that is already fitted must not cost the user the installed parts, so
        // this returns before DeleteAllAddedComponents.
        if (old->GetTemplate() && board->GetTemplate() &&
            old->GetTemplate()->GetGlobalId() == board->GetTemplate()->GetGlobalId()) {
            discard(board);
            return;
        }
        TSLY::Domain::Component::CVisualObject* container = old->GetContainer();
        if (!container) {
            discard(board);
            return;
        }
        // The container was read before the detach because it is needed afterwards, both for the
        // new board and for putting the old one back.
        old->DetachFromContainer();
        // A board the container refuses leaves the server as it was: the old board goes back.
        if (container->AddChild(board, nullptr) != TSLY::Domain::Component::PLACE_DONE) {
            container->AddChild(old, nullptr);
            discard(board);
            return;
        }
        // Added parts are deleted only once the container has accepted the new board, so a refusal
        // keeps them. The new board's associated parts come last, after the old board is
        // discarded.
        DeleteAllAddedComponents();
        discard(old);
        CComponentFactory::GetInstance()->AddAssociatedsDelay(server, board, &serverId);
        return;
    }
    if (slot && static_cast<TSLY::Domain::Component::CVisualObject*>(slot)->AddChild(board, nullptr) ==
                    TSLY::Domain::Component::PLACE_DONE) {
        CComponentFactory::GetInstance()->AddAssociatedsDelay(server, board, &serverId);
        return;
    }
    // Reached when there is neither a board nor a slot, or when the slot refused the board.
    discard(board);
}

} // namespace TSLY::Wizard
