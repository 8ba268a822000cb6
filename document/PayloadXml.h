#pragma once
// What the copy and the drag payloads write and read alike: scalars, prices, modes, grid,
// connector lists and spaces of the component element.
#include "foundation/XmlRecord.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

namespace TSLY::Services::XMLManager {
class IXmlDOM;
class CXmlDOM;
} // namespace TSLY::Services::XMLManager

namespace TSLY::Domain::Component {
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Services::Persistent::Payload {

using TSLY::Domain::Component::IComponent;
using TSLY::Services::XMLManager::IXmlDOM;
using TSLY::Services::XMLManager::XmlRecord;
using xercesc::DOMElement;

// The same read from an element of the model or from a record of a file being read.
std::string TagName(const DOMElement* element);
const std::string& TagName(const XmlRecord* element);
std::vector<DOMElement*> Children(const DOMElement* element);
// The child elements one at a time; records of a document read as records are walked as it is
// read (given, the walk gives each back once past it), those of an element complete as they are.
const DOMElement* FirstChild(const DOMElement* element, TSLY::Services::XMLManager::CXmlDOM* records);
const DOMElement* NextChild(const DOMElement* element, TSLY::Services::XMLManager::CXmlDOM* records);
const XmlRecord* FirstChild(const XmlRecord* element, TSLY::Services::XMLManager::CXmlDOM* records);
const XmlRecord* NextChild(const XmlRecord* element, TSLY::Services::XMLManager::CXmlDOM* records);
// The attribute's text; empty when the element or the attribute is missing.
std::string Attribute(const DOMElement* element, const char* name);
const std::string& Attribute(const XmlRecord* element, const char* name);
std::string Value(const DOMElement* element);
const std::string& Value(const XmlRecord* element);
// A decimal number; the fallback for anything else.
int Number(const std::string& text, int fallback = 0);

DOMElement* AddValue(IXmlDOM& xml, DOMElement* parent, const std::string& key, const std::string& value);
const char* Flag(bool value);

void WriteScalars(IXmlDOM& xml, DOMElement* element, IComponent* component);
void WriteModes(IXmlDOM& xml, DOMElement* element, IComponent* component);
void WriteGrid(IXmlDOM& xml, DOMElement* element, IComponent* component);
void WritePrices(IXmlDOM& xml, DOMElement* element, const IComponent* component);
void WriteConnectors(IXmlDOM& xml, DOMElement* element, const IComponent* component);
void WriteSpaces(IXmlDOM& xml, DOMElement* element, IComponent* component);
// The owner's run-time id, or empty text without an owner.
std::string OwnerText(const IComponent* component);

// Applies one of the plain child elements (NOMM_USE ... IS_KIT_MEMBER, CUSTOM_NAME,
// COMPONENT_MODE_LIST, GRID_INFO, SPACES_RESERVED, CONNECTORS_LIST); false for any other.
// The status, bay and view values both files carry alike; false for any other name.
bool ApplyStatusValue(const std::string& name, const std::string& value, IComponent* component);
// A GRID_INFO element: the group's grid size, or the component's cells in its parent's grid.
// Element: DOMElement or XmlRecord; records as for FirstChild.
template <typename Element>
void ReadGrid(const Element* gridInfo, IComponent* component, TSLY::Domain::Component::CVisualObject* parent,
              TSLY::Services::XMLManager::CXmlDOM* records = nullptr);
bool ApplyPlainChild(const std::string& name, DOMElement* child, IComponent* component,
                     TSLY::Domain::Component::CVisualObject* parent);
// Prices at this program's encryption level for each price type.
void ReadPrices(DOMElement* list, IComponent* component);
std::vector<std::string> SpaceNames(DOMElement* element);

// Removes a component that nothing holds any more, with everything below it.
void Discard(IComponent* component);

} // namespace TSLY::Services::Persistent::Payload
