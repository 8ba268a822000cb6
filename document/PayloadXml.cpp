/*
 * Translates between a component's state and the XML elements of a payload body. The writers
 * append elements with fixed names to a parent the caller supplies, most values in the attribute
 * V. On the way back the Apply functions take one child by its name and return whether they knew
 * it, which leaves the other names to the caller. The small access helpers exist for DOM elements
 * and for XmlRecord alike, so that the ReadGrid template can walk either. Names and number formats
 * must stay the same on both sides.
 */
#include "document/PayloadXml.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CConnector.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSpace.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IMode.h"
#include "foundation/CXmlDOM.h"
#include "foundation/IXmlDOM.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"

#include <xercesc/util/TransService.hpp>

#include <charconv>
#include <map>

namespace TSLY::Services::Persistent::Payload {

using namespace TSLY::Domain::Component;
using TSLY::Services::XMLManager::CXmlDOM;

namespace {
// Converts to the local code page, which does for the plain ASCII tag names compared here;
// attribute values take the UTF-8 way in Attribute instead. The buffer belongs to Xerces and has
// to go back through XMLString::release.
std::string Transcode(const XMLCh* text) {
    if (!text)
        return {};
    char* bytes = xercesc::XMLString::transcode(text);
    std::string result = bytes ? bytes : "";
    xercesc::XMLString::release(&bytes);
    return result;
}
} // namespace

std::string TagName(const DOMElement* element) {
    return element ? Transcode(element->getTagName()) : std::string();
}

// Lists element children only, so text and comments between them are skipped; a null element gives
// an empty list.
std::vector<DOMElement*> Children(const DOMElement* element) {
    std::vector<DOMElement*> list;
    for (DOMElement* child = element ? element->getFirstElementChild() : nullptr; child;
         child = child->getNextElementSibling())
        list.push_back(child);
    return list;
}

std::string Attribute(const DOMElement* element, const char* name) {
    if (!element)
        return {};
    XMLCh* key = xercesc::XMLString::transcode(name);
    const XMLCh* value = element->getAttribute(key);
    // The key can go before the value is read, since the value belongs to the element and not to
    // the key. A missing attribute comes back as an empty string, the same as an empty one.
    xercesc::XMLString::release(&key);
    // The parser's text is UTF-16; the model holds UTF-8.
    if (!value)
        return {};
    std::string text;
    xercesc::TranscodeToStr utf8(value, "UTF-8");
    // Copied with its byte length while the transcoder, which owns the buffer, is still in scope.
    text.assign(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    return text;
}

std::string Value(const DOMElement* element) {
    return Attribute(element, "V");
}

// Returns a reference, so the null case needs a string that outlives the call; the static one
// serves for that.
const std::string& TagName(const XmlRecord* element) {
    static const std::string none;
    return element ? element->Name() : none;
}

const DOMElement* FirstChild(const DOMElement* element, CXmlDOM* /*records*/) {
    return element ? element->getFirstElementChild() : nullptr;
}

const DOMElement* NextChild(const DOMElement* element, CXmlDOM* /*records*/) {
    return element->getNextElementSibling();
}

// With a CXmlDOM the step goes through it, otherwise straight through the record's own links.
const XmlRecord* FirstChild(const XmlRecord* element, CXmlDOM* records) {
    return records ? records->FirstChildElement(element) : element ? element->FirstChild() : nullptr;
}

// Without records the element must not be null, unlike in FirstChild; the loops of ReadGrid test
// it before they step on.
const XmlRecord* NextChild(const XmlRecord* element, CXmlDOM* records) {
    return records ? records->NextSiblingElement(element) : element->NextSibling();
}

const std::string& Attribute(const XmlRecord* element, const char* name) {
    static const std::string none;
    return element ? element->Attribute(name) : none;
}

const std::string& Value(const XmlRecord* element) {
    return Attribute(element, "V");
}

// Reads a leading decimal number and ignores what follows: " 12mm" gives 12. Blanks are skipped by
// hand because from_chars does not skip them. Empty text, "abc" or a number too large for int
// gives the fallback.
int Number(const std::string& text, int fallback) {
    int value = fallback;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin != end && *begin == ' ')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() ? value : fallback;
}

DOMElement* AddValue(IXmlDOM& xml, DOMElement* parent, const std::string& key, const std::string& value) {
    return xml.AddElementWithAttribute(key, "V", value, parent);
}

// The readers compare with exactly "true", so any other spelling comes back as false.
const char* Flag(bool value) {
    return value ? "true" : "false";
}

// Prefers the run-time ID of the linked component itself and falls back to the stored ID when
// there is no such object. A negative stored ID means no owner and gives empty text, while 0 is a
// real ID and gives "0".
std::string OwnerText(const IComponent* component) {
    const IComponent* owner = component->GetLinkedComponent();
    if (owner)
        return std::to_string(owner->GetRunTimeID());
    return component->GetLinkedId() >= 0 ? std::to_string(component->GetLinkedId()) : std::string();
}

// The counterpart of ApplyStatusValue, except that ADDED_BY is taken up in ApplyPlainChild.
// Statuses go out as bare numbers, so renumbering their constants would change the meaning of
// existing payloads.
void WriteScalars(IXmlDOM& xml, DOMElement* element, IComponent* component) {
    AddValue(xml, element, "NOMM_USE", std::to_string(component->GetNommUse()));
    AddValue(xml, element, "STATUS_EXT", std::to_string(component->GetExternalStatus()));
    AddValue(xml, element, "STATUS_INT", std::to_string(component->GetInternalStatus()));
    AddValue(xml, element, "BAY_QTY", std::to_string(component->GetBayCount()));
    AddValue(xml, element, "ADDED_BY", std::to_string(component->GetAddedBy()));
    AddValue(xml, element, "HIDE_VIEW", std::to_string(component->GetHideView()));
    AddValue(xml, element, "BASE", std::to_string(component->GetOrientation()));
    AddValue(xml, element, "IS_ASSOCIATED", Flag(component->IsAssociated()));
    AddValue(xml, element, "IS_KIT_MEMBER", Flag(component->IsKitMember()));
}

void WriteModes(IXmlDOM& xml, DOMElement* element, IComponent* component) {
    DOMElement* modes = xml.AddElement("COMPONENT_MODE_LIST", element);
    std::vector<Mode::IMode*> list;
    component->GetModes(list);
    // Written back to front: a list A, B, C goes out as C, B, A, and the reader adds the modes in
    // the order of the file, C first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DOMElement* mode =
            xml.AddElementWithAttribute("COMPONENT_MODE", "TYPE", std::to_string((*it)->GetType()), modes);
        xml.SetAttribute(mode, "NAME", (*it)->GetName());
        xml.SetAttribute(mode, "VALUE", (*it)->GetValueText());
    }
}

// The two cases exclude each other: a group writes its own size, any other component writes its
// cells if its container is a group. For the rest GRID_INFO stays empty.
void WriteGrid(IXmlDOM& xml, DOMElement* element, IComponent* component) {
    DOMElement* grid = xml.AddElement("GRID_INFO", element);
    const CVisualObject* container = component->GetContainer();
    if (component->IsKind("GROUP", false)) {
        int x = 0, y = 0, z = 0;
        component->GetGridSize(x, y, z);
        DOMElement* size = xml.AddElement("GRID_SIZE", grid);
        AddValue(xml, size, "GRID_X", std::to_string(x));
        AddValue(xml, size, "GRID_Y", std::to_string(y));
        AddValue(xml, size, "GRID_Z", std::to_string(z));
    } else if (container && container->IsKind("GROUP", false)) {
        GridRecord cells;
        component->GetPlacementInContainer(cells);
        DOMElement* position = xml.AddElement("GRID_POSITION", grid);
        // SPAN holds how many cells are taken and START the first one, with X for width, Y for
        // height and Z for depth. ReadGrid relies on the same assignment.
        AddValue(xml, position, "SPAN_POS_X", std::to_string(cells.nWidthCount));
        AddValue(xml, position, "SPAN_POS_Y", std::to_string(cells.nHeightCount));
        AddValue(xml, position, "SPAN_POS_Z", std::to_string(cells.nDepthCount));
        AddValue(xml, position, "START_POS_X", std::to_string(cells.nWidthStart));
        AddValue(xml, position, "START_POS_Y", std::to_string(cells.nHeightStart));
        AddValue(xml, position, "START_POS_Z", std::to_string(cells.nDepthStart));
    }
}

void WritePrices(IXmlDOM& xml, DOMElement* element, const IComponent* component) {
    DOMElement* prices = xml.AddElement("PRICE_LIST", element);
    if (const TSLY::Domain::Shopping::CPriceList* list = component->GetPriceObject())
        for (const auto& entry : list->GetEntries()) {
            DOMElement* price =
                xml.AddElementWithAttribute("PRICE_DATA", "TYPE", std::to_string(entry->GetType()), prices);
            // The price goes out in its encrypted form. The encryption level is not written;
            // ReadPrices asks CSecurityCtr for it by price type.
            xml.SetAttribute(price, "V", list->GetEncryptedPrice(entry->GetType()));
        }
}

void WriteConnectors(IXmlDOM& xml, DOMElement* element, const IComponent* component) {
    DOMElement* lists = xml.AddElement("CONNECTORS_LIST", element);
    const CBasicDevice* device = component->GetDevice();
    if (!device)
        return;
    // The Dynamic list comes before the Cable list, and the reader follows the order of the file,
    // so added connectors are handled before any cable connector is looked up.
    if (!device->GetAddedConnectors().empty()) {
        DOMElement* added = xml.AddElementWithAttribute("CONNECTOR_LIST", "TYPE", "Dynamic", lists);
        for (const CConnector* connector : device->GetAddedConnectors())
            xml.AddElementWithAttribute("CONNECTOR", "GID", connector->GetGlobalId(), added);
    }
    if (component->IsKind("CABLE", false) && !device->GetConnectorList().empty()) {
        DOMElement* cable = xml.AddElementWithAttribute("CONNECTOR_LIST", "TYPE", "Cable", lists);
        for (const CConnector* connector : device->GetConnectorList()) {
            DOMElement* entry =
                xml.AddElementWithAttribute("CONNECTOR", "GID", connector->GetGlobalId(), cable);
            xml.SetAttribute(entry, "IS_CONNECTED", Flag(connector->IsConnected()));
        }
    }
}

// Both lists hold space names, not IDs. ApplyPlainChild takes up only SPACES_RESERVED; for
// SPACES_LOCATION it returns false, so placing the component is left to its caller.
void WriteSpaces(IXmlDOM& xml, DOMElement* element, IComponent* component) {
    DOMElement* location = xml.AddElement("SPACES_LOCATION", element);
    SpaceList occupied;
    component->GetOccupiedSpaces(occupied);
    for (const CSpace* space : occupied)
        AddValue(xml, location, "SPACE", space->GetName());
    DOMElement* reserved = xml.AddElement("SPACES_RESERVED", element);
    SpaceList own;
    component->GetReservedSpaces(own);
    for (const CSpace* space : own)
        AddValue(xml, reserved, "SPACE", space->GetName());
}

std::vector<std::string> SpaceNames(DOMElement* element) {
    std::vector<std::string> names;
    for (DOMElement* space : Children(element))
        if (TagName(space) == "SPACE")
            names.push_back(Value(space));
    return names;
}

void ReadPrices(DOMElement* list, IComponent* component) {
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    for (DOMElement* price : Children(list)) {
        if (TagName(price) != "PRICE_DATA")
            continue;
        const int type = Number(Attribute(price, "TYPE"));
        // The price list is made at the first PRICE_DATA, so an empty PRICE_LIST does not give the
        // component a price object.
        if (!component->GetPriceObject())
            component->SetPriceObject(std::make_unique<TSLY::Domain::Shopping::CPriceList>());
        component->GetPriceObject()->SetEncryptedPrice(type, Value(price),
                                                       security->GetEncryptionLevel(type));
    }
}

template <typename Element>
void ReadGrid(const Element* gridInfo, IComponent* component, CVisualObject* parent, CXmlDOM* records) {
    for (const Element* grid = FirstChild(gridInfo, records); grid; grid = NextChild(grid, records)) {
        // Gathers the values by name first, so their order in the payload does not matter. A value
        // that is missing reads as 0 below, and of two with the same name the last one counts.
        std::map<std::string, int> values;
        for (const Element* v = FirstChild(grid, records); v; v = NextChild(v, records))
            values[TagName(v)] = Number(Value(v));
        if (TagName(grid) == "GRID_SIZE") {
            // Y is passed before X here: GRID_X 4, GRID_Y 2, GRID_Z 1 becomes the call (2, 4, 1).
            // A component that is not a group ignores the size.
            if (auto* group = dynamic_cast<CGroupComponent*>(component))
                group->SetGridSize(values["GRID_Y"], values["GRID_X"], values["GRID_Z"]);
        } else if (TagName(grid) == "GRID_POSITION") {
            GridRecord cells;
            cells.nWidthCount = values["SPAN_POS_X"];
            cells.nHeightCount = values["SPAN_POS_Y"];
            cells.nDepthCount = values["SPAN_POS_Z"];
            cells.nWidthStart = values["START_POS_X"];
            cells.nHeightStart = values["START_POS_Y"];
            cells.nDepthStart = values["START_POS_Z"];
            // The cast gives null for a null parent as well as for one that is no IComponent; the
            // position is then dropped.
            if (auto* group = dynamic_cast<IComponent*>(parent))
                group->PlaceChildInGrid(component, cells);
        }
    }
}

// The template's body is in this source file, so other sources can link only to the forms
// instantiated here. A further element type needs its own line and its own set of access helpers.
template void ReadGrid(const DOMElement*, IComponent*, CVisualObject*, CXmlDOM*);
template void ReadGrid(const XmlRecord*, IComponent*, CVisualObject*, CXmlDOM*);

// True means that the name was known, not that something was set. Unreadable external and internal
// statuses fall back to NEW and SIMPLE.
bool ApplyStatusValue(const std::string& name, const std::string& value, IComponent* component) {
    if (name == "NOMM_USE") {
        component->SetNommUse(Number(value));
    } else if (name == "STATUS_EXT") {
        component->SetExternalStatus(Number(value, NEW));
    } else if (name == "STATUS_INT") {
        component->SetInternalStatus(Number(value, SIMPLE));
    } else if (name == "BAY_QTY") {
        // WriteScalars writes BAY_QTY for every component, so a 0 is applied only to containers or
        // to components that already have bays; others are left untouched.
        if (component->IsKind("CONTAINER", true) || component->GetBayCount() > 0 || Number(value) > 0)
            component->SetBayCount(Number(value));
    } else if (name == "HIDE_VIEW") {
        component->SetHideView(Number(value));
    } else if (name == "BASE") {
        component->SetOrientation(Number(value));
    } else if (name == "IS_ASSOCIATED") {
        component->SetAssociated(value == "true");
    } else if (name == "IS_KIT_MEMBER") {
        component->SetKitMember(value == "true");
    } else {
        return false;
    }
    return true;
}

// Tries the status values first, then the children that need more than one value or a lookup.
// False hands the child back to the caller, as happens with PRICE_LIST.
bool ApplyPlainChild(const std::string& name, DOMElement* child, IComponent* component,
                     CVisualObject* parent) {
    const std::string value = Value(child);
    if (ApplyStatusValue(name, value, component))
        return true;
    if (name == "ADDED_BY") {
        component->SetAddedBy(Number(value));
    } else if (name == "CUSTOM_NAME") {
        component->SetCustomName(value);
    } else if (name == "COMPONENT_MODE_LIST") {
        // TYPE is stored as a number but AddModeFromText wants the kind's name, hence the lookup;
        // a missing or unreadable TYPE goes into it as -1.
        for (DOMElement* mode : Children(child))
            if (TagName(mode) == "COMPONENT_MODE")
                component->AddModeFromText(Attribute(mode, "NAME"),
                                           Mode::GetModeKindName(Number(Attribute(mode, "TYPE"), -1)),
                                           Attribute(mode, "VALUE"));
    } else if (name == "GRID_INFO") {
        ReadGrid(child, component, parent);
    } else if (name == "SPACES_RESERVED") {
        for (const std::string& space : SpaceNames(child))
            component->ReserveSpaceByName(space);
    } else if (name == "CONNECTORS_LIST") {
        for (DOMElement* list : Children(child)) {
            const std::string type = Attribute(list, "TYPE");
            for (DOMElement* connector : Children(list)) {
                if (TagName(connector) != "CONNECTOR")
                    continue;
                const std::string gid = Attribute(connector, "GID");
                // Dynamic entries create connectors, whereas Cable entries only set the state of
                // one the component already has; a GID it does not know is skipped.
                if (type == "Dynamic")
                    CComponentFactory::GetInstance()->AddConnectorByName(component, gid);
                else if (type == "Cable")
                    if (CConnector* own = component->FindConnector(gid))
                        own->SetConnected(Attribute(connector, "IS_CONNECTED") == "true");
            }
        }
    } else {
        return false;
    }
    return true;
}

// Gives the component to the garbage collector and has it clean up at once, so the pointer must
// not be used after this call. Null is ignored.
void Discard(IComponent* component) {
    if (!component)
        return;
    CGarbageCollector::GetInstance()->Garbage(component);
    CGarbageCollector::GetInstance()->CleanUp();
}

} // namespace TSLY::Services::Persistent::Payload
