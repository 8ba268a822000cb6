// The cart section of the solution file.
#include "database/CDatabase.h"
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
#include "domain/component/OwnerTree.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "pricing/CPriceList.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>

namespace TSLY::Services::Persistent {

using namespace TSLY::Domain::Component;
using Payload::TagName;
using TSLY::Domain::Configurator::CConfiguration;
using namespace TSLY::Domain::Shopping;

// The cart section.

void CTp3::WriteShoppingInfo(OutElement root) {
    // The section is added before the cart is looked up, so a document without a shopping area
    // still gets an empty SHOPPING_INFO element.
    OutElement section = m_pOut->AddElement("SHOPPING_INFO", root);
    TSLY::Domain::Shopping::CShoppingArea* cart = GetDocument()->GetShoppingArea();
    if (!cart)
        return;
    // The set lives across all groups and is cleared only here, so a part nested under a component
    // of one group is not nested again under a component of a later one.
    m_cartWritten.clear();
    WritePriceAdjustment(section, cart->GetAdjustment());
    for (const auto& group : cart->GetGroupList()) {
        OutElement element =
            m_pOut->AddElementWithAttribute("SHOPPING_GROUP", "NAME", group->GetName(), section);
        // A group holds run-time ids, not pointers. An id that the pool no longer resolves is
        // passed over, and the rest of the group is still written.
        for (int id : group->GetComponentList())
            if (IComponent* component = CComponentPool::GetInstance()->FindFirstComponent(id))
                WriteCartComponent(element, component, 0);
    }
}

// The output has to stay within what ReadPriceAdjustment accepts: AUTOMATIC as "0" or "1", and
// numbers with nothing before or after them. One value it cannot parse makes it refuse the whole
// adjustment, so a change of format belongs in both methods.
void CTp3::WritePriceAdjustment(OutElement section, const CPriceAdjustment& adjustment) {
    OutElement element = m_pOut->AddElementWithAttribute("PRICE_ADJUSTMENT", "AUTOMATIC",
                                                         adjustment.GetAutomatic() ? "1" : "0", section);
    m_pOut->SetAttribute(element, "BASE_TYPE", std::to_string(adjustment.GetBasePriceType()));
    for (const auto& [category, percentage] : adjustment.GetPercentages()) {
        OutElement entry =
            m_pOut->AddElementWithAttribute("CATEGORY_DATA", "TYPE", std::to_string(category), element);
        // The shortest text that reads back as the same float.
        char text[32];
        // No terminating zero is written by to_chars, so the string is cut at written.ptr: 12.5
        // gives the four characters "12.5". The result does not depend on the locale, which the
        // from_chars call on the reading side relies on.
        const auto written = std::to_chars(text, text + sizeof text, percentage);
        m_pOut->SetAttribute(entry, "V", std::string(text, written.ptr));
    }
}

// Calls itself for the associated parts, so the XML nests as the parts do. The RID is the
// component's run-time id, and OWNER refers to another component by that same number; on loading,
// Register and FindLoaded turn it back into a pointer.
void CTp3::WriteCartComponent(OutElement parent, IComponent* component, int depth) {
    OutElement element =
        m_pOut->AddElementWithAttribute("COMPONENT_DATA", "GID", component->GetGlobalId(), parent);
    m_pOut->SetAttribute(element, "RID", std::to_string(component->GetRunTimeID()));
    AddValue(element, "PART_NUMBER", component->GetPartNumber());
    const IComponent* owner = component->GetLinkedComponent();
    // OWNER is written even when there is none; ReadCartBody takes the empty text as "no owner".
    AddValue(element, "OWNER", owner ? std::to_string(owner->GetRunTimeID()) : std::string());
    // The list element is added even without a price object, because ReadCartBody reads an empty
    // list as an order to clear the component's prices. Leaving the element out would keep
    // whatever prices the newly created component has.
    OutElement prices = m_pOut->AddElement("PRICE_LIST", element);
    if (const TSLY::Domain::Shopping::CPriceList* list = component->GetPriceObject())
        for (const auto& entry : list->GetEntries()) {
            OutElement price = m_pOut->AddElementWithAttribute("PRICE_DATA", "TYPE",
                                                               std::to_string(entry->GetType()), prices);
            // The price is stored in its encrypted form and goes back through SetEncryptedPrice on
            // loading, so neither side handles the plain amount here.
            m_pOut->SetAttribute(price, "V", list->GetEncryptedPrice(entry->GetType()));
        }
    OutElement connectors = m_pOut->AddElement("CONNECTOR_LIST", element);
    if (const CBasicDevice* device = component->GetDevice())
        for (const CConnector* connector : device->GetAddedConnectors())
            m_pOut->AddElementWithAttribute("CONNECTOR", "GID", connector->GetGlobalId(), connectors);
    // A part enters the set before the recursion goes into it, so parts that name each other
    // cannot recurse without end. At depth 64 the component itself is still written, with an empty
    // COMPONENT_LIST.
    OutElement associated = m_pOut->AddElement("COMPONENT_LIST", element);
    // Associated parts may point back at their owner or be named by two: each is written once, and
    // the nesting stops well before the parser's.
    if (depth < 64)
        for (IComponent* part : component->GetAssociatedComponents(true))
            if (m_cartWritten.insert(part).second)
                WriteCartComponent(associated, part, depth + 1);
}

// Rebuilds the cart from top-level COMPONENT_DATA elements. Each component is created, registered,
// updated if needed, filled by ReadCartBody and only then added to the shopping area. Nested parts
// are left to ReadCartBody and get no entry in m_cartGroups.
void CTp3::ReadShoppingInfo(const Record* section) {
    TSLY::Domain::Shopping::CShoppingArea* cart = GetDocument()->GetShoppingArea();
    for (const Record* groupElement = m_pXml->FirstChildElement(section); groupElement;
         groupElement = m_pXml->NextSiblingElement(groupElement)) {
        // A failed read is not fatal: it leaves m_savedAdjustment empty, which TakeSavedAdjustment
        // later answers with an adjustment worked out from the prices. Read or not, the element
        // then fails the SHOPPING_GROUP test below and is passed over.
        if (TagName(groupElement) == "PRICE_ADJUSTMENT" && !ReadPriceAdjustment(groupElement))
            CBriselLog::GetInstance()->Log(
                LEVEL_WARNING,
                "CTp3::ReadShoppingInfo. Unreadable PRICE_ADJUSTMENT: taken from the saved prices");
        if (TagName(groupElement) != "SHOPPING_GROUP")
            continue;
        const std::string name = Value(groupElement, "NAME");
        TSLY::Domain::Shopping::CShoppingGroup* group = nullptr;
        // A saved group is merged into a cart group of the same name. The loop does not stop at a
        // match, so among groups with equal names the last one is used.
        for (const auto& each : cart->GetGroupList())
            if (each->GetName() == name)
                group = each.get();
        if (group) {
            // AddToShoppingArea is given no group, so the group has to be selected before its
            // components are read.
            cart->SetSelectedGroup(group);
        } else {
            group = cart->CreateGroup();
            group->SetName(name);
        }
        for (const Record* data = m_pXml->FirstChildElement(groupElement); data;
             data = m_pXml->NextSiblingElement(data)) {
            if (TagName(data) != "COMPONENT_DATA")
                continue;
            const std::string gid = Value(data, "GID");
            IComponent* component = CComponentFactory::GetInstance()->CreateComponentByKey(gid, 1);
            if (!component) {
                // A part the catalogue no longer has is not dropped without a word.
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_FATAL, "CTp3::ReadShoppingInfo. Couldn't create component with GID[%s]", gid);
                // Loading goes on with the next component. Whatever is nested in the missing one
                // is skipped with it, since only ReadCartBody descends into a COMPONENT_DATA
                // element.
                SetStatus(LOAD_COMPONENT_NOT_FOUND);
                Step();
                continue;
            }
            // Registration comes before ReadCartBody because a nested part may name this component
            // in its OWNER, and FindLoaded must already know the saved id by then.
            Register(Number(Value(data, "RID"), -1), component);
            // The update is applied before the body is read, so the prices and connectors from the
            // file are put on the updated component and not overwritten by the update.
            if (m_bUpdatesPending && CComponentFactory::GetInstance()->ApplyComponentUpdate(
                                         component, m_strCatalogueVersion, false))
                m_updates.push_back(component);
            if (component->IsKind("BOX", false))
                m_boxes.push_back(component);
            ReadCartBody(data, component);
            // RepairOwners uses this map in two ways: a key marks a component that the cart orders
            // itself, and the value is the group to put it back into.
            m_cartGroups[component] = group;
            CComponentPool::GetInstance()->AddToShoppingArea(component);
            Step();
        }
    }
}

// All or nothing: values are collected in a local object and stored only once every entry has
// passed. The member is reset first, so a failure cannot leave an earlier adjustment standing.
bool CTp3::ReadPriceAdjustment(const Record* element) {
    m_savedAdjustment.reset();
    // Accepts a number only if the whole text is used up: "12" passes, while "12x" stops at the x
    // and is refused. Empty text and a leading space or plus sign are refused as well.
    const auto whole = [](const std::string& text, auto& value) {
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        return read.ec == std::errc() && read.ptr == text.data() + text.size();
    };
    CPriceAdjustment adjustment;
    const std::string automatic = Value(element, "AUTOMATIC");
    int base = 0;
    if ((automatic != "0" && automatic != "1") || !whole(Value(element, "BASE_TYPE"), base) ||
        (base != PA && base != PB && base != PC && base != PD))
        return false;
    adjustment.SetAutomatic(automatic == "1" ? 1 : 0);
    adjustment.SetBasePriceType(base);
    for (const Record* entry = m_pXml->FirstChildElement(element); entry;
         entry = m_pXml->NextSiblingElement(entry)) {
        // Unknown tags are skipped without failing the read, unlike a CATEGORY_DATA with a bad
        // value.
        if (TagName(entry) != "CATEGORY_DATA")
            continue;
        int category = -1;
        float percentage = 0;
        // Both ends of the category range are allowed. SetPercentage has the last word and may
        // still refuse the value.
        if (!whole(Value(entry, "TYPE"), category) || category < CATEGORY_BLANKET ||
            category > CATEGORY_SERVICES || !whole(Value(entry), percentage) ||
            !adjustment.SetPercentage(category, percentage))
            return false;
    }
    m_savedAdjustment.emplace(adjustment);
    return true;
}

// Needs the cart's prices to be loaded already, because without a saved adjustment the cart
// derives one from them.
void CTp3::TakeSavedAdjustment() {
    TSLY::Domain::Shopping::CShoppingArea* cart = GetDocument()->GetShoppingArea();
    if (!cart)
        return;
    cart->TakeSavedAdjustment(m_savedAdjustment ? *m_savedAdjustment : cart->AdjustmentOfSavedPrices());
}

// Handles the children in file order and calls itself for nested parts, so an OWNER can only be
// resolved if the component it names was registered earlier. Tags other than the four below are
// ignored.
void CTp3::ReadCartBody(const Record* element, IComponent* component) {
    const ReadingScope reading(m_reading, component);
    // Read as it comes: a part holds only what is read of it at a time.
    for (const Record* child = m_pXml->FirstChildElement(element); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "OWNER") {
            const std::string value = Value(child);
            if (IComponent* owner = value.empty() ? nullptr : FindLoaded(Number(value, -1))) {
                // Neither the component itself nor an owner it names again.
                if (owner == component || component->GetLinkedComponent() == owner) {
                    // The component is noted once, however many of its OWNER elements are refused;
                    // RepairOwners starts from this list. Skipping the rest keeps a component from
                    // becoming its own owner or being added twice to the same one.
                    if (std::find(m_refusedOwners.begin(), m_refusedOwners.end(), component) ==
                        m_refusedOwners.end())
                        m_refusedOwners.push_back(component);
                    continue;
                }
                // The link runs both ways: the owner lists the part, and the part points back and
                // is flagged as associated. RepairOwners tells a part that has lost its owner by
                // the flag being set while the pointer is null.
                owner->AddVirtualComponent(component);
                component->SetAssociated(true);
                component->SetLinkedComponent(owner);
            }
        } else if (name == "PRICE_LIST") {
            bool priced = false;
            for (const Record* price = m_pXml->FirstChildElement(child); price;
                 price = m_pXml->NextSiblingElement(price)) {
                if (TagName(price) != "PRICE_DATA")
                    continue;
                priced = true;
                const auto type = static_cast<std::uint32_t>(Number(Value(price, "TYPE")));
                if (!component->GetPriceObject())
                    component->SetPriceObject(std::make_unique<TSLY::Domain::Shopping::CPriceList>());
                // Only a type listed in m_levels gets its price set. An unlisted one still counts
                // as an entry, so the price object is kept.
                const auto level = m_levels.find(type);
                if (level != m_levels.end())
                    component->GetPriceObject()->SetEncryptedPrice(static_cast<int>(type), Value(price),
                                                                   level->second);
            }
            // An empty list is a part without prices of its own: it is included in its owner's.
            if (!priced)
                component->SetPriceObject(nullptr);
        } else if (name == "CONNECTOR_LIST") {
            for (const Record* connector = m_pXml->FirstChildElement(child); connector;
                 connector = m_pXml->NextSiblingElement(connector))
                if (TagName(connector) == "CONNECTOR")
                    CComponentFactory::GetInstance()->AddConnectorByName(component, Value(connector, "GID"));
        } else if (name == "COMPONENT_LIST") {
            for (const Record* nested = m_pXml->FirstChildElement(child); nested;
                 nested = m_pXml->NextSiblingElement(nested)) {
                if (TagName(nested) != "COMPONENT_DATA")
                    continue;
                // A nested part that cannot be loaded takes its own nested parts with it, while
                // its siblings are still read.
                if (IComponent* part = LoadComponent(nested))
                    ReadCartBody(nested, part);
                Step();
            }
        }
    }
}

// Runs on the loaded components as a whole, since a ring of owners shows only when all links are
// known. It joins the owners refused during reading with those RepairOwnerTree reports, finds the
// parts a new place, and tells the user in a single message.
void CTp3::RepairOwners(const std::string& path) {
    // In the order of the file's ids, so that the message lists them as the file does.
    std::map<int, IComponent*> byId(m_loaded.begin(), m_loaded.end());
    ComponentList loaded;
    for (const auto& [rid, component] : byId)
        loaded.push_back(component);
    ComponentList repaired = m_refusedOwners;
    for (IComponent* component : RepairOwnerTree(loaded))
        if (std::find(repaired.begin(), repaired.end(), component) == repaired.end())
            repaired.push_back(component);
    if (repaired.empty())
        return;
    // A part left without an owner goes to the nearest component holding it that the cart orders,
    // as parts inside their owner are; one that no such component holds is ordered on its own, in
    // the group the file put it in.
    TSLY::Domain::Shopping::CShoppingArea* cart = GetDocument()->GetShoppingArea();
    // The loop below may select other groups, so the current selection is kept here and put back
    // afterwards.
    TSLY::Domain::Shopping::CShoppingGroup* selected = cart ? cart->GetSelectedGroup() : nullptr;
    for (IComponent* component : repaired) {
        // Only a part flagged as associated but without an owner needs a new place; others stay
        // where they are.
        if (component->GetLinkedComponent() || !component->IsAssociated())
            continue;
        IComponent* holder = nullptr;
        // Climbs the containers until one has an entry in m_cartGroups. For a part in a box in a
        // rack, where only the rack is ordered, the box is passed over and the rack becomes the
        // holder. The climb also ends at a container that is not an IComponent.
        for (auto* above = dynamic_cast<IComponent*>(component->GetContainer()); above && !holder;
             above = dynamic_cast<IComponent*>(above->GetContainer()))
            if (m_cartGroups.contains(above))
                holder = above;
        // The associated flag is still set, so only the two directions of the link have to be
        // made.
        if (holder) {
            holder->AddVirtualComponent(component);
            component->SetLinkedComponent(holder);
            continue;
        }
        // The flag is cleared before the part is added to the shopping area, so that it enters as
        // a component in its own right.
        component->SetAssociated(false);
        const auto group = m_cartGroups.find(component);
        if (cart && group != m_cartGroups.end()) {
            cart->SetSelectedGroup(group->second);
            CComponentPool::GetInstance()->AddToShoppingArea(component);
        }
    }
    if (cart && selected)
        cart->SetSelectedGroup(selected);
    std::string names;
    for (const IComponent* component : repaired) {
        const std::string name = component->GetDescription() + " (" + component->GetPartNumber() + ")";
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CTp3::RepairOwners. %s: owner removed", name);
        names += (names.empty() ? "" : "; ") + name;
    }
    CMessageList* messages = CMessageList::GetInstance();
    // The message receives the file path first and the list of names second; the list is joined
    // with "; ".
    std::vector<std::string> arguments{path, names};
    std::string text;
    messages->GetMessage("WRN_MSG_OWNERS_REPAIRED", arguments, text);
    messages->DisplayWarningMessage(text);
}

} // namespace TSLY::Services::Persistent
