// The sections of the solution file that carry the model: the cart, the configurations with
// their areas and preferences, the component element and the connections.
#include "database/CDatabase.h"
#include "database/CTCompartment.h"
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "database/ITableDb.h"
#include "document/CBriselDoc.h"
#include "document/CTp3.h"
#include "document/CTp3Connections.h"
#include "document/PayloadXml.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "pricing/CPriceList.h"

#include <cstdlib>
#include <functional>

namespace TSLY::Services::Persistent {

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CRackPreferencesDlg;
using TSLY::Services::INIManager::CIni;

namespace {

using Payload::TagName;

// ReadConfiguration compares with the exact word "true", so a change of spelling here makes saved
// flags read back as unset.
const char* Flag(bool value) {
    return value ? "true" : "false";
}

// The auto-connect options as the file names them, with their settings keys. Ten are flags in
// the file: "true" for the option's keyword, "false" for its opposite; the other five carry the
// settings value itself. Older files named some options by their settings key and wrote keywords
// in place of the flags; both are still read.
struct AutoConnectName {
    // The name written by WriteConfigurationInfo. On reading, an element is matched against this
    // name, the legacy one and the settings key, so all three must stay distinct from those of the
    // other rows.
    const char* element;
    const char* legacy; // the name older files used, or none
    // Indexes the configuration's options, and is also accepted as an element name when reading.
    const char* key;
    // When this is null, the setting's text goes to the file and comes back unchanged, and offWord
    // is not used.
    const char* onWord;  // the keyword "true" stands for; none for a copied value
    // Needed on reading only. The writer compares with onWord alone, so a setting that is neither
    // keyword is saved as "false" and comes back as this word.
    const char* offWord; // the keyword "false" stands for
};
// The row order is the order of the elements in the file; reading does not depend on it. As an
// example, a POWER_CONNECTION setting of "NO_POWER" is written as DO_POWER "false" and becomes
// "NO_POWER" again when read.
constexpr AutoConnectName AUTO_CONNECT[] = {
    {"DO_POWER", "POWER_CONNECTION", "POWER_CONNECTION", "DO_POWER", "NO_POWER"},
    {"INCLUDE_CARDS", nullptr, "INCLUDE_CARDS", "DO_CARDS", "NO_CARDS"},
    {"DO_CONSOLE", "CONSOLE_CONNECTION", "CONSOLE_CONNECTION", "DO_CONSOLE", "NO_CONSOLE"},
    {"DO_RIO", "RIO_CONNECTION", "RIO_CONNECTION", "DO_RIO", "NO_RIO"},
    {"USE_EXISTING_POWER", nullptr, "USER_EXISTING_POWER", "USE_EXISTING_PD", "NO_USE_EXISTING_PD"},
    {"ADD_RACK_PDU", nullptr, "ADD_RACK_PDU", "ADD_RACK_PDU", "NO_ADD_RACK_PDU"},
    {"ADD_FE_PDU", nullptr, "ADD_FE_PDU", "ADD_FE_PDU", "NO_ADD_FE_PDU"},
    {"ADD_C13_PDU", nullptr, "ADD_C13_PDU", nullptr, nullptr},
    {"ADD_C19_PDU", nullptr, "ADD_C19_PDU", nullptr, nullptr},
    {"ADD_FE_30_60_AMP", nullptr, "ADD_FE_30_60AMP", nullptr, nullptr},
    {"ADD_UPS", nullptr, "ADD_UPS", "ADD_UPS", "NO_ADD_UPS"},
    {"VOLTAGE_TYPE", "VOLTAGE", "VOLTAGE", nullptr, nullptr},
    {"REDUNDANCY", nullptr, "REDUNDANCY", "REDUNDANT", "NO_REDUNDANT"},
    {"USE_EXISTING_CONSOLE", nullptr, "USE_EXISTING_CONSOLE", "USE_EXISTING_CS", "NO_USE_EXISTING_CS"},
    {"ADD_ZQV_KVM_SWITCH", nullptr, "ADD_ZQV_KVM_SWITCH", nullptr, nullptr},
};

// An area's name in the file: its own, or the name of its kind when it has none.
std::string AreaName(const CConfigArea* area) {
    // The reader uses this same function to match NAME and SELECTED_AREA, so the fallback words
    // are part of the file format and not just display text.
    if (!area)
        return {};
    if (!area->GetName().empty())
        return area->GetName();
    if (area->IsKind("SUITE", false))
        return "Suite";
    if (area->IsKind("FLOOR", false))
        return "Floor";
    return "General";
}

} // namespace

// Run-time ids.

IComponent* CTp3::FindLoaded(int rid) const {
    // Looks only at what this load registered. A live component that happens to have the same
    // run-time id but was there before is not found, which keeps file ids apart from live ones.
    const auto found = m_loaded.find(rid);
    return found == m_loaded.end() ? nullptr : found->second;
}

// Ties a file id to the component made for it. If the file says 5 and no live component has 5, the
// component takes 5; if 5 is in use, it keeps its new id, say 812, and lookups of 5 in this load
// still lead to it.
void CTp3::Register(int rid, IComponent* component) {
    // An element without a usable id keeps the id the factory gave it and stands for no other.
    if (rid < 0)
        return;
    // The file's id is kept when no live component has it; otherwise the new id stands for it.
    if (CComponentPool::GetInstance()->CountComponents(rid, true) == 0)
        component->SetRunTimeID(rid, true);
    // The two maps are kept together: one answers which component a file id means, the other which
    // file id a component came from. A second registration under the same id replaces the first in
    // m_loaded but leaves the first component's entry in m_fileRids.
    m_loaded[rid] = component;
    m_fileRids[component] = rid;
}

// Takes a component out of the load's maps, lists and selection so that no pointer to it is left
// in them. It does not delete the component. Any new member that stores component pointers during
// a load needs a line here too.
void CTp3::ComponentDeleted(const IComponent* component) {
    if (const auto found = m_fileRids.find(component); found != m_fileRids.end()) {
        // The id may since have been registered for another component, so the entry goes only when
        // it still points to this one.
        if (const auto loaded = m_loaded.find(found->second);
            loaded != m_loaded.end() && loaded->second == component)
            m_loaded.erase(loaded);
        m_fileRids.erase(found);
    }
    std::erase(m_updates, component);
    std::erase(m_boxes, component);
    m_reading.erase(component);
    m_cartGroups.erase(component);
    std::erase(m_refusedOwners, component);
    if (m_pSelection == component)
        m_pSelection = nullptr;
}

// Gives the id under which the file knows the component, for comparison with ids saved in the
// file. A component that was not registered under a file id answers with its present run-time id.
int CTp3::FileRid(const IComponent* component) const {
    const auto found = m_fileRids.find(component);
    return found == m_fileRids.end() ? component->GetRunTimeID() : found->second;
}

// Writing the component element.

void CTp3::WriteComponents(OutElement parent, const std::vector<IComponent*>& components) {
    // The COMPONENTS element is written even when the list is empty.
    OutElement list = m_pOut->AddElement("COMPONENTS", parent);
    for (IComponent* component : components) {
        // A kit that names itself or one of its holders among its members is not written inside itself.
        if (!m_writing.insert(component).second)
            continue;
        WriteComponent(list, component, false);
        // Taken out again on the way back, so the set holds just the chain of components being
        // written. One that turns up again in another branch is written there as well.
        m_writing.erase(component);
        ++m_nSize;
    }
}

// Writes one component and, by recursion, its options and members. The run-time id goes out as
// RID, which the selection, ADDED_BY and the connections refer to when the file is read.
void CTp3::WriteComponent(OutElement parent, IComponent* component, bool option) {
    OutElement element = m_pOut->AddElementWithAttribute(option ? "OPTION" : "COMPONENT", "GID",
                                                         component->GetGlobalId(), parent);
    m_pOut->SetAttribute(element, "RID", std::to_string(component->GetRunTimeID()));
    AddValue(element, "PART_NUMBER", component->GetPartNumber());
    AddValue(element, "DESCRIPTION", component->GetDescription());
    if (!option && component->HasCustomName())
        AddValue(element, "CUSTOM_NAME", component->GetCustomName());
    AddValue(element, "NOMM_USE", std::to_string(component->GetNommUse()));
    AddValue(element, "STATUS_EXT", std::to_string(component->GetExternalStatus()));
    AddValue(element, "STATUS_INT", std::to_string(component->GetInternalStatus()));
    AddValue(element, "BAY_QTY", std::to_string(component->GetBayCount()));
    AddValue(element, "ADDED_BY", std::to_string(component->GetAddedBy()));
    AddValue(element, "HIDE_VIEW", std::to_string(component->GetHideView()));
    AddValue(element, "BASE", std::to_string(component->GetOrientation()));
    AddValue(element, "IS_ASSOCIATED", Flag(component->IsAssociated()));
    AddValue(element, "IS_KIT_MEMBER", Flag(component->IsKitMember()));

    OutElement modes = m_pOut->AddElement("COMPONENT_MODE_LIST", element);
    std::vector<Mode::IMode*> list;
    component->GetModes(list);
    // Modes go out last to first. The reader adds them in file order, so they are added in the
    // reverse of the order GetModes gave.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // The type is written as a number; ApplyCommonValue turns it back into the name of the
        // mode kind.
        OutElement mode = m_pOut->AddElementWithAttribute("COMPONENT_MODE", "TYPE",
                                                          std::to_string((*it)->GetType()), modes);
        m_pOut->SetAttribute(mode, "NAME", (*it)->GetName());
        m_pOut->SetAttribute(mode, "VALUE", (*it)->GetValueText());
    }

    OutElement grid = m_pOut->AddElement("GRID_INFO", element);
    const CVisualObject* container = component->GetContainer();
    // A group records its own grid size, even when it sits in another group. Anything else records
    // a position, and only when its direct container is a group; otherwise GRID_INFO stays empty.
    if (component->IsKind("GROUP", false)) {
        int x = 0, y = 0, z = 0;
        component->GetGridSize(x, y, z);
        OutElement size = m_pOut->AddElement("GRID_SIZE", grid);
        AddValue(size, "GRID_X", std::to_string(x));
        AddValue(size, "GRID_Y", std::to_string(y));
        AddValue(size, "GRID_Z", std::to_string(z));
    } else if (container && container->IsKind("GROUP", false)) {
        GridRecord cells;
        component->GetPlacementInContainer(cells);
        OutElement position = m_pOut->AddElement("GRID_POSITION", grid);
        AddValue(position, "SPAN_POS_X", std::to_string(cells.nWidthCount));
        AddValue(position, "SPAN_POS_Y", std::to_string(cells.nHeightCount));
        AddValue(position, "SPAN_POS_Z", std::to_string(cells.nDepthCount));
        AddValue(position, "START_POS_X", std::to_string(cells.nWidthStart));
        AddValue(position, "START_POS_Y", std::to_string(cells.nHeightStart));
        AddValue(position, "START_POS_Z", std::to_string(cells.nDepthStart));
    }

    OutElement options = m_pOut->AddElement("OPTIONS", element);
    for (IComponent* attached : component->GetAttachedList())
        WriteComponent(options, attached, true);

    // A kit lists its associated components here, not its children. These lists can lead back to
    // the kit or its holders, which is the case the m_writing check in WriteComponents stops.
    if (component->IsKind("KIT", false))
        WriteComponents(element, component->GetAssociatedComponents(true));
    else
        WriteComponents(element, component->GetChildList());
    // Options are attached to their owner when read and not placed in spaces, so they end here.
    if (option)
        return;

    // This must follow OPTIONS and COMPONENTS. The reader places the component when it meets this
    // element, by which time its options and children have been read into it. The element is
    // written even without any space, because its presence is what triggers the placing.
    OutElement location = m_pOut->AddElement("SPACES_LOCATION", element);
    SpaceList occupied;
    component->GetOccupiedSpaces(occupied);
    for (const CSpace* space : occupied)
        AddValue(location, "SPACE", space->GetName());
    OutElement reserved = m_pOut->AddElement("SPACES_RESERVED", element);
    SpaceList own;
    component->GetReservedSpaces(own);
    for (const CSpace* space : own)
        AddValue(reserved, "SPACE", space->GetName());
}

// Reading the component element.

IComponent* CTp3::LoadComponent(const Record* element) {
    // A missing RID becomes -1. Register never stores a negative id, so such an element finds no
    // known component and a new one is made for it.
    const int rid = Number(Value(element, "RID"), -1);
    // Only a component this load made is taken again under its id, and never inside itself.
    if (IComponent* known = FindLoaded(rid)) {
        // m_reading holds the components whose elements are still open. One that is known but no
        // longer open is returned as it is, so a repeated element is read into the same component.
        if (m_reading.count(known) == 0)
            return known;
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_FATAL, "CTp3::LoadComponent. The component with RID[%d] contains itself",
            std::to_string(rid));
        SetStatus(LOAD_NO_DATA);
        return nullptr;
    }
    const std::string gid = Value(element, "GID");
    // A compartment is only ever made as part of its container and has no prices of its own;
    // everything else starts from the catalogue's, which the cart section then replaces.
    auto* row = gid.empty() ? nullptr : TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate(gid);
    // A row that is missing or of another type gives 1 here. With a missing row the factory is
    // still called, and the check on its result handles a component that could not be made.
    const int prices = dynamic_cast<const TSLY::Services::Database::CTCompartment*>(row) ? 0 : 1;
    IComponent* component = CComponentFactory::GetInstance()->CreateFromTemplate(row, prices);
    // On null the callers pass over the whole element, so its options and children are not made
    // either.
    if (!component) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_FATAL, "CTp3::LoadComponent. Couldn't create component with GID[%s]", gid);
        SetStatus(LOAD_COMPONENT_NOT_FOUND);
        return nullptr;
    }
    // Done before anything inside the element is read, so that nested elements can already refer
    // to this component by its file id.
    Register(rid, component);
    if (m_bUpdatesPending &&
        CComponentFactory::GetInstance()->ApplyComponentUpdate(component, m_strCatalogueVersion, false))
        m_updates.push_back(component);
    return component;
}

// Handles the values that options and components have in common. Names that are not known here are
// ignored without changing the load status.
void CTp3::ApplyCommonValue(const std::string& name, const Record* child, IComponent* component) {
    const std::string value = Value(child);
    if (Payload::ApplyStatusValue(name, value, component))
        return;
    if (name == "ADDED_BY") {
        // The file's id stands for the component this load made under it.
        const int id = Number(value);
        // If the file says 5 and that component was given 812, 812 is stored. Only components read
        // before this point can be found; for a later or unknown one the file's number is kept
        // unchanged.
        const IComponent* by = FindLoaded(id);
        component->SetAddedBy(by ? by->GetRunTimeID() : id);
    } else if (name == "RAID_TYPE") {
        // WriteComponent does not write this element itself, but it is accepted when a file has
        // it.
        component->SetRaidMode("DEFAULT_MODE", Number(value));
    } else if (name == "COMPONENT_MODE_LIST") {
        for (const Record* mode = m_pXml->FirstChildElement(child); mode;
             mode = m_pXml->NextSiblingElement(mode))
            if (TagName(mode) == "COMPONENT_MODE")
                component->AddModeFromText(Value(mode, "NAME"),
                                           Mode::GetModeKindName(Number(Value(mode, "TYPE"), -1)),
                                           Value(mode, "VALUE"));
    }
}

// Reads each COMPONENT of a list into its owner. An element that fails is left out and reading
// goes on with the next one.
void CTp3::ReadComponents(const Record* list, CVisualObject* owner, int selected) {
    for (const Record* element = m_pXml->FirstChildElement(list); element;
         element = m_pXml->NextSiblingElement(element)) {
        if (TagName(element) != "COMPONENT")
            continue;
        IComponent* component = LoadComponent(element);
        if (component) {
            // The pointer is passed by reference and comes back null when the component could not
            // be placed, which is why it is tested again before each use below.
            ReadComponent(element, owner, component);
            // The selection was saved as a run-time id of the time of writing. The component may
            // have another id now, so its file id is compared.
            if (component && selected >= 0 && FileRid(component) == selected) {
                // A component deep in the area is selected once the area holds it.
                if (dynamic_cast<CConfigArea*>(owner))
                    owner->SelectComponent(component);
                else
                    m_pSelection = component;
            }
            // Called once the element has been read, so the server's options and children are
            // already in it.
            if (component && component->IsKind("SERVER", false))
                component->UpdatePowerInputs();
        }
        Step();
    }
}

// Unlike a component, which is placed halfway through its own element, an option is attached by
// this method after its element has been read to the end.
void CTp3::ReadOptions(const Record* list, CVisualObject* owner, int selected) {
    for (const Record* element = m_pXml->FirstChildElement(list); element;
         element = m_pXml->NextSiblingElement(element)) {
        if (TagName(element) != "OPTION")
            continue;
        if (IComponent* option = LoadComponent(element)) {
            // An id the file already used for a component that has its place is not moved.
            if (option->GetContainer()) {
                SetStatus(LOAD_NO_DATA);
                Step();
                continue;
            }
            // Fills in the option's own options and components before it is attached, so the owner
            // receives it complete.
            ReadOption(element, option);
            if (selected >= 0 && FileRid(option) == selected) {
                if (dynamic_cast<CConfigArea*>(owner))
                    owner->SelectComponent(option);
                else
                    m_pSelection = option;
            }
            owner->AttachChild(option);
        }
        Step();
    }
}

void CTp3::ReadOption(const Record* element, IComponent* component) {
    // Marks the option as being read while its element is open. LoadComponent relies on this mark
    // to refuse an element inside it that carries the same id.
    const ReadingScope reading(m_reading, component);
    // Read as it comes, as every element of a component: what it holds beyond what is read is never made.
    for (const Record* child = m_pXml->FirstChildElement(element); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "OPTIONS")
            ReadOptions(child, component, m_nSelected);
        else if (name == "COMPONENTS")
            ReadComponents(child, component, m_nSelected);
        else
            ApplyCommonValue(name, child, component);
    }
}

// Applies the child elements in file order and places the component in its container on the way.
// AddComponent may set the reference to null; the loop then stops and the rest of the element is
// passed over.
void CTp3::ReadComponent(const Record* element, CVisualObject* container, IComponent*& component) {
    const ReadingScope reading(m_reading, component);
    for (const Record* child = m_pXml->FirstChildElement(element); child && component;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "DESCRIPTION") {
            component->SetDescription(Value(child));
        } else if (name == "CUSTOM_NAME") {
            component->SetCustomName(Value(child));
        } else if (name == "GRID_INFO") {
            // The container is handed over as well, because the component has not been placed yet
            // and cannot name it.
            Payload::ReadGrid(child, component, container, m_pXml.get());
        } else if (name == "OPTIONS") {
            ReadOptions(child, component, m_nSelected);
        } else if (name == "COMPONENTS") {
            ReadComponents(child, component, m_nSelected);
        } else if (name == "SPACES_LOCATION") {
            // Names are gathered first and the component is placed afterwards, because an update
            // of the catalogue may exchange the whole list.
            std::vector<std::string> spaces;
            for (const Record* space = m_pXml->FirstChildElement(child); space;
                 space = m_pXml->NextSiblingElement(space))
                if (TagName(space) == "SPACE")
                    spaces.push_back(Value(space));
            // Members of a kit are not placed in the kit, and a component that already has a
            // container is not moved. The second case arises when an element repeats an id that
            // this load has already placed.
            if (container && !container->IsKind("KIT", false) && !component->GetContainer()) {
                // Has to run before AddComponent, which places the component by whatever names are
                // in the list at that time.
                ApplyComponentUpdates(container, spaces);
                AddComponent(container, component, spaces);
            }
        } else if (name == "SPACES_RESERVED") {
            for (const Record* space = m_pXml->FirstChildElement(child); space;
                 space = m_pXml->NextSiblingElement(space))
                if (TagName(space) == "SPACE")
                    component->ReserveSpaceByName(Value(space));
        } else {
            ApplyCommonValue(name, child, component);
        }
    }
    // Comes after the loop, so the modes saved in the file have been added before the defaults
    // are.
    if (component)
        ApplyDefaultModes(component);
}

// Places the component by the space names, and on failure sets the caller's pointer to null so
// that nothing more is read into it.
void CTp3::AddComponent(CVisualObject* container, IComponent*& component, std::vector<std::string>& spaces) {
    // A file that nests a component inside itself: the inner element is dropped, the component
    // stays with what holds it.
    const auto* host = dynamic_cast<const IComponent*>(container);
    // The test covers the component itself and any depth below it. Only the caller's pointer is
    // cleared here; the component must not be thrown away, since it is also the holder that is
    // still being read.
    if (container == component || (host && host->IsInside(component))) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CTp3::AddComponent. Couldn't add %s.",
                                             "[" + component->GetDescription() + "] within itself");
        component = nullptr;
        SetStatus(LOAD_NO_DATA);
        return;
    }
    // The first try uses the orientation the component already has. A result of 7 counts as
    // placed, just like PLACE_DONE.
    int result = container->AddChild(component, &spaces, 0, 0, 0);
    if (result == PLACE_DONE || result == 7)
        return;
    // The second and last try, with the orientation set to 2. If it succeeds, the component keeps
    // that orientation.
    component->SetOrientation(2);
    result = container->AddChild(component, &spaces, 0, 0, 0);
    if (result == PLACE_DONE || result == 7)
        return;
    const std::string what =
        "[" + component->GetDescription() + "] within [" + container->GetDescription() + "]";
    CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CTp3::AddComponent. Couldn't add %s.", what);
    // The options and children read into it go with it, and leave the load's lists as they go.
    CGarbageCollector::GetInstance()->Garbage(component);
    // Runs the clean-up at once and not at some later time, so the discarded component is out of
    // the way before the next element is read.
    CGarbageCollector::GetInstance()->CleanUp();
    component = nullptr;
    SetStatus(LOAD_NO_DATA);
}

// Replaces the space names from the file when the catalogue has a matching "replaceSpaces" row for
// this container. Without such a row the list stays as the file gave it.
void CTp3::ApplyComponentUpdates(CVisualObject* container, std::vector<std::string>& spaces) const {
    using namespace TSLY::Services::Database;
    ITableDb* table = CDatabase::GetInstance()->FindTable("ComponentUpdate");
    if (!table)
        return;
    CTRowList rows;
    if (table->FindByKey("contKey", container->GetGlobalId(), &rows) <= 0)
        return;
    std::string boxFid;
    std::string boxId;
    // The box around the container is looked up once, before the rows, because a row may be
    // limited to certain boxes.
    if (const auto* box = dynamic_cast<const IComponent*>(container->GetContainer("BOX")))
        if (const CTComponent* row = box->GetTemplate()) {
            boxFid = row->GetValue("fid");
            boxId = box->GetGlobalId();
        }
    for (CTXmlBase* row : rows) {
        // Both limits are inclusive: a file whose catalogue version equals minv or maxv still gets
        // the update.
        if (m_strCatalogueVersion > row->GetValue("maxv") || m_strCatalogueVersion < row->GetValue("minv"))
            continue;
        // A row that lacks one of these fields is not limited by it; a row that has both must
        // match both.
        if ((row->HasField("fid") && row->GetValue("fid") != boxFid) ||
            (row->HasField("boxId") && row->GetValue("boxId") != boxId))
            continue;
        if (row->GetValue("action") != "replaceSpaces")
            continue;
        // The row's list takes the place of the file's and is not added to it. The first row that
        // fits decides, as the method returns after it.
        spaces.clear();
        const std::string list = row->GetValue("spclst.spc");
        std::size_t at = 0;
        // Splits at commas and semicolons and drops empty names: "A,B;;C" gives A, B and C. For
        // "A," the position ends equal to the size, where substr still gives an empty string, so
        // the loop ends without another name.
        while (at <= list.size()) {
            const std::size_t comma = list.find_first_of(",;", at);
            const std::string name =
                list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            if (!name.empty())
                spaces.push_back(name);
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        return;
    }
}

void CTp3::ApplyDefaultModes(IComponent* component) const {
    // Files of catalogues up to 1.3 predate the default modes; their components get them here.
    if (m_strCatalogueVersion > "1.3")
        return;
    // Without a template there is nothing to take defaults from, and the component keeps the modes
    // it has.
    const TSLY::Services::Database::CTComponent* row = component->GetTemplate();
    if (!row)
        return;
    // In these three values -1 means that the template sets none, so no mode is added for it.
    if (const int value = row->GetMemoryInterleaving(); value != -1)
        component->AddMode("DEFAULT_MODE", Mode::MEMORY_INTERLEAVING_MODE, value);
    if (const int value = row->GetMemoryOption(); value != -1)
        component->AddMode("DEFAULT_MODE", Mode::MEMORY_OPTION_MODE, value);
    if (const int value = row->GetMemoryPreference(); value != -1)
        component->AddMode("DEFAULT_MODE", Mode::MEMORY_PERFORMANCE_MODE, value);
}

// The configuration section.

void CTp3::WriteConfigurationInfo(OutElement root) {
    CBriselDoc* document = GetDocument();
    CConfiguration* current = document->GetConfiguration();
    OutElement section = m_pOut->AddElementWithAttribute("CONFIGURATION_INFO", "SELECTED_CONFIGURATION",
                                                         current ? current->GetName() : std::string(), root);
    // The unconfigured area belongs to the document and not to one configuration, so it stands
    // directly in the section, ahead of the configurations.
    WriteConfigArea(section, document->GetUnConfigured());
    for (CConfiguration* configuration : document->GetConfigurationList()) {
        OutElement element =
            m_pOut->AddElementWithAttribute("CONFIGURATION", "NAME", configuration->GetName(), section);
        const CConfigArea* active = configuration->GetActiveArea();
        m_pOut->SetAttribute(element, "SELECTED_AREA", active ? AreaName(active) : std::string());
        AddValue(element, "AUTOARRANGE", Flag(configuration->IsAutoArrange()));

        OutElement rack = m_pOut->AddElement("RACK_PREFERENCES", element);
        const CRackPreferencesDlg* preferences = document->GetRackPreferencesDlg(configuration);
        AddValue(rack, "RACK_TYPE", preferences->GetRackType());
        AddValue(rack, "RSM", std::to_string(preferences->GetRsmMode()));
        // The measure is a single character; the reader takes the first character of the text and
        // leaves the setting alone when the text is empty.
        AddValue(rack, "MEASURE", std::string(1, preferences->GetMeasureType()));
        AddValue(rack, "DISTANCE_RACKS", preferences->GetDistanceRacksText());
        AddValue(rack, "DISTANCE_FLOOR", preferences->GetDistanceFloorText());
        AddValue(rack, "BAY_QTY", std::to_string(preferences->GetBayQty()));
        AddValue(rack, "BAY_MAX", std::to_string(preferences->GetBayMax()));
        AddValue(rack, "ENABLE_RSM", Flag(preferences->IsRsmEnabled()));

        OutElement autoConnect = m_pOut->AddElement("AUTOCONNECT_PREFERENCES", element);
        AutoConnectOptions& options = document->GetAutoConnectOptions(configuration);
        for (const AutoConnectName& option : AUTO_CONNECT) {
            const std::string& value = options[option.key];
            // A flag is "true" only when the setting equals its keyword. For USE_EXISTING_POWER,
            // "USE_EXISTING_PD" is written as "true" and anything else as "false"; ADD_C13_PDU has
            // no keyword, so its value is written as it stands.
            AddValue(autoConnect, option.element, option.onWord ? Flag(value == option.onWord) : value);
        }

        WriteConfigArea(element, configuration->GetSuite());
        WriteConfigArea(element, configuration->GetFloor());
        // Connections come after both areas because they name components by run-time id, and the
        // reader can find only those it has already made.
        WriteConnections(element, configuration);
        // Configurations count towards m_nSize along with components, connections and cables.
        // Options are not counted on their own.
        ++m_nSize;
    }
}

// Writes a suite, floor or unconfigured area with the id of its selected component, its options
// and its components. Everything below the area goes through WriteComponent.
void CTp3::WriteConfigArea(OutElement parent, CConfigArea* area) {
    OutElement element = m_pOut->AddElementWithAttribute("CONFIG_AREA", "NAME", AreaName(area), parent);
    const IComponent* current = area->GetCurrentComponent();
    // "-1" when there is none: "0" is also a run-time id, and would select that component.
    m_pOut->SetAttribute(element, "SELECTED_COMPONENT",
                         std::to_string(current ? current->GetRunTimeID() : -1));
    OutElement options = m_pOut->AddElement("OPTIONS", element);
    for (IComponent* option : area->GetAttachedList())
        WriteComponent(options, option, true);
    WriteComponents(element, area->GetChildList());
}

// Reads the first CONFIGURATION into the document's present configuration. Each later one goes
// into a configuration of the same name if there is one, else into a new one, so two suites of the
// same name in a file end up in one configuration.
void CTp3::ReadConfigurationInfo(const Record* section) {
    CBriselDoc* document = GetDocument();
    const std::string selected = Value(section, "SELECTED_CONFIGURATION");
    bool first = true;
    CConfiguration* chosen = nullptr;
    // The last configuration of each name, kept as the suites are read: a scan of the list per
    // suite would make a load quadratic in them. Made once the first suite has its name.
    std::unordered_map<std::string, CConfiguration*> byName;
    bool named = false;
    // Once the window refuses a workspace it refuses the rest: those suites are only counted.
    bool full = false;
    for (const Record* child = m_pXml->FirstChildElement(section); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "CONFIG_AREA") {
            ReadConfigArea(child, document->GetUnConfigured());
            continue;
        }
        if (name != "CONFIGURATION")
            continue;
        CConfiguration* target = nullptr;
        const std::string configurationName = Value(child, "NAME");
        if (first) {
            target = document->GetConfiguration();
        } else {
            // The map is filled at the second suite, when the first has already been renamed to
            // its name in the file. Later entries overwrite earlier ones of the same name, which
            // leaves the last configuration of each.
            if (!named) {
                named = true;
                for (CConfiguration* configuration : document->GetConfigurationList())
                    byName[configuration->GetName()] = configuration;
            }
            if (const auto found = byName.find(configurationName); found != byName.end())
                target = found->second;
            if (!target && !full) {
                TSLY::Document::IDocumentFrame* frame = document->GetFrame();
                // With a window the configuration is made through a new workspace, without one by
                // the document directly. Both give a position, and no configuration at that
                // position means the request was refused.
                const int position = frame ? frame->CreateNewWorkspace() : document->CreateConfiguration();
                target = document->GetConfigurationAt(position);
                full = !target;
                if (target)
                    byName[configurationName] = target;
            }
        }
        first = false;
        // After a refusal, suites whose name is already in the map are still read; only those that
        // would need a new configuration are counted here and passed over.
        if (!target) {
            ++m_nSuitesLeftOut;
            continue;
        }
        target->SetName(configurationName);
        if (configurationName == selected)
            chosen = target;
        // Until the selected suite is reached, the one being read is made current. With suites A,
        // B and C and B selected, A is current while A is read, and B is current while B and C are
        // read. If no name matches the selection, the last one read stays current.
        document->SetConfiguration(chosen ? chosen : target);
        ReadConfiguration(child, target);
    }
    // A workspace made for a later configuration does not take the selection away.
    if (chosen)
        document->SetConfiguration(chosen);
}

// Applies preferences, areas and connections in file order. An element that is missing leaves the
// target's present settings as they are.
void CTp3::ReadConfiguration(const Record* element, CConfiguration* target) {
    CBriselDoc* document = GetDocument();
    const std::string selectedArea = Value(element, "SELECTED_AREA");
    bool activeRead = false;
    for (const Record* child = m_pXml->FirstChildElement(element); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "AUTOARRANGE") {
            target->SetAutoArrange(Value(child) == "true");
        } else if (name == "RACK_PREFERENCES") {
            CRackPreferencesDlg* preferences = document->GetRackPreferencesDlg(target);
            for (const Record* v = m_pXml->FirstChildElement(child); v; v = m_pXml->NextSiblingElement(v)) {
                const std::string& key = TagName(v);
                const std::string value = Value(v);
                // A number that can't be read falls back to the present preference. BAYS, MAXBAYS
                // and ENABLE are accepted beside the names written now. MAXBAYS has its own rule:
                // "4" becomes 7 there, while "4" in BAY_MAX stays 4.
                if (key == "RACK_TYPE")
                    preferences->SetRackType(value);
                else if (key == "RSM")
                    preferences->SetRsmMode(Number(value, preferences->GetRsmMode()));
                else if (key == "MEASURE" && !value.empty())
                    preferences->SetMeasureType(value.front());
                else if (key == "DISTANCE_RACKS")
                    preferences->SetDistanceRacks(std::strtof(value.c_str(), nullptr));
                else if (key == "DISTANCE_FLOOR")
                    preferences->SetDistanceFloor(std::strtof(value.c_str(), nullptr));
                else if (key == "BAY_QTY" || key == "BAYS")
                    preferences->SetBayQty(Number(value, preferences->GetBayQty()));
                else if (key == "BAY_MAX")
                    preferences->SetBayMax(Number(value, preferences->GetBayMax()));
                else if (key == "MAXBAYS")
                    preferences->SetBayMax(value == "4" ? 7 : Number(value, preferences->GetBayMax()));
                else if (key == "ENABLE_RSM" || key == "ENABLE")
                    preferences->SetEnableRsm(value == "true");
            }
        } else if (name == "AUTOCONNECT_PREFERENCES") {
            AutoConnectOptions& options = document->GetAutoConnectOptions(target);
            for (const Record* v = m_pXml->FirstChildElement(child); v; v = m_pXml->NextSiblingElement(v)) {
                const std::string& key = TagName(v);
                const std::string value = Value(v);
                for (const AutoConnectName& option : AUTO_CONNECT) {
                    // The element may carry any of the row's three names. The loop goes on after a
                    // match, which does no harm because no name occurs in two rows.
                    if (key != option.element && !(option.legacy && key == option.legacy) &&
                        key != option.key)
                        continue;
                    // DO_POWER with "true" stores "DO_POWER" and with "false" stores "NO_POWER".
                    // An older POWER_CONNECTION with "NO_POWER" already holds the keyword and is
                    // copied, as are the values of rows without keywords.
                    if (option.onWord && value == "true")
                        options[option.key] = option.onWord;
                    else if (option.onWord && value == "false")
                        options[option.key] = option.offWord;
                    else
                        options[option.key] = value;
                }
            }
        } else if (name == "CONFIG_AREA") {
            // Only the suite is matched by name. An area with any other name is read into the
            // floor.
            CConfigArea* area = target->GetSuite();
            if (Value(child, "NAME") != AreaName(target->GetSuite()))
                area = target->GetFloor();
            ReadConfigArea(child, area);
            if (AreaName(area) == selectedArea) {
                // Set after the area has been read, so it becomes active with its components in
                // place.
                target->SetActiveArea(area);
                activeRead = true;
            }
            Step();
        } else if (name == "CONNECTIONS") {
            ReadConnectionList(child, target);
        }
    }
    // The document's unconfigured area may be the configuration's active one.
    CConfigArea* unconfigured = document->GetUnConfigured();
    // Looked at only when none of the configuration's own areas matched, so a suite or floor of
    // the same name takes precedence.
    if (!activeRead && !selectedArea.empty() && selectedArea == AreaName(unconfigured))
        target->SetActiveArea(unconfigured);
}

// Sets the saved selection for all the nested reads below. m_nSelected carries the wanted id down
// through ReadComponent and ReadOption, and m_pSelection brings back a match found deeper than the
// area itself.
void CTp3::ReadConfigArea(const Record* element, CConfigArea* area) {
    m_nSelected = Number(Value(element, "SELECTED_COMPONENT"), -1);
    m_pSelection = nullptr;
    for (const Record* child = m_pXml->FirstChildElement(element); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "OPTIONS")
            ReadOptions(child, area, m_nSelected);
        else if (name == "COMPONENTS")
            ReadComponents(child, area, m_nSelected);
    }
    // The match may have been read without getting a place, as a component without SPACES_LOCATION
    // does; only one that is held somewhere is selected.
    if (m_pSelection && m_pSelection->GetContainer())
        area->SelectComponent(m_pSelection);
    // Both members are reset so that the selection of this area can't be applied to the next. An
    // id of -1 matches nothing, since the readers test for an id of at least 0.
    m_pSelection = nullptr;
    m_nSelected = -1;
}

// The connections section.

void CTp3::WriteConnections(OutElement parent, CConfiguration* configuration) {
    OutElement list = m_pOut->AddElement("CONNECTIONS", parent);
    for (const auto* connection : configuration->GetConnectionList()) {
        // A connection that lacks either end is not written, because the reader would have no
        // component to attach it to.
        if (!connection->GetComponent(1) || !connection->GetComponent(2))
            continue;
        // One for the connection itself plus the number of CABLE elements that Write reports.
        m_nSize += 1 + ConnectionXml::Write(*m_pOut, list, *connection);
    }
}

namespace {

// The solution file names components by the run-time ids this load gave them, and keeps a
// made cable's saved id when no live component has it.
class Tp3Ids : public ConnectionXml::IReadContext {
public:
    using Find_ = std::function<IComponent*(int)>;
    using Made_ = std::function<void(int, IComponent*)>;
    using Forget_ = std::function<void(IComponent*)>;
    using Failed_ = std::function<void(std::uint32_t)>;
    using Step_ = std::function<void()>;
    // The callbacks and the record document are used but not owned. ReadConnectionList passes
    // lambdas that capture its CTp3, so this object must not outlive it.
    Tp3Ids(Find_ find, Made_ made, Forget_ forget, Failed_ failed, Step_ step,
           TSLY::Services::XMLManager::CXmlDOM* records)
        : m_find(std::move(find)), m_made(std::move(made)), m_forget(std::move(forget)),
          m_failed(std::move(failed)), m_step(std::move(step)), m_pRecords(records) {}
    // Only components of this load can be an end of a connection; live ones from elsewhere are not
    // offered.
    IComponent* Find(int savedRid) override { return m_find(savedRid); }
    void Made(int savedRid, IComponent* component) override { m_made(savedRid, component); }
    void Forget(IComponent* component) override { m_forget(component); }
    void Failed(std::uint32_t status) override { m_failed(status); }
    void Step() override { m_step(); }
    // The cart section already holds every cable that was ordered.
    bool UnknownCableFails() const override { return true; }
    bool CablesToCart() const override { return false; }
    // This is the same document that ReadConnectionList walks, so the connection reader goes
    // through the same records.
    TSLY::Services::XMLManager::CXmlDOM* Records() override { return m_pRecords; }

private:
    Find_ m_find;
    Made_ m_made;
    Forget_ m_forget;
    Failed_ m_failed;
    Step_ m_step;
    TSLY::Services::XMLManager::CXmlDOM* m_pRecords;
};

} // namespace

// Rebuilds the connections of one configuration. The areas must have been read before, since the
// ends are found through FindLoaded; cables made here are registered in the same maps as other
// components.
void CTp3::ReadConnectionList(const Record* list, CConfiguration* configuration) {
    Tp3Ids ids([this](int rid) { return FindLoaded(rid); },
               [this](int rid, IComponent* component) { Register(rid, component); },
               [this](IComponent* component) { ComponentDeleted(component); },
               [this](std::uint32_t status) { SetStatus(status); }, [this] { Step(); }, m_pXml.get());
    for (const Record* element = m_pXml->FirstChildElement(list); element;
         element = m_pXml->NextSiblingElement(element)) {
        if (TagName(element) != "CONNECTION")
            continue;
        // Cleared for each connection, so after a pass the flag speaks for the latest one alone
        // and not for the whole list.
        m_bCableFailure = false;
        // A connection that was dropped does not stop the others, and it still counts as a step of
        // progress.
        if (!ConnectionXml::Read(element, configuration, ids))
            m_bCableFailure = true;
        Step();
    }
}

} // namespace TSLY::Services::Persistent
