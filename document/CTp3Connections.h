#pragma once
// The CONNECTION element, written and read alike by the solution file and the copy payload:
// the kind, both ends, the main cable, the component that supplied the cable and the path of
// cables and adapters. The two differ only in how a saved run-time id finds its component.
#include "document/IPersistent.h"

#include <xercesc/dom/DOM.hpp>

#include <cstdint>
#include <string>

namespace TSLY::Services::XMLManager {
class IXmlDOM;
class CXmlDOM;
} // namespace TSLY::Services::XMLManager

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Domain::Connection {
class CConnection;
}

namespace TSLY::Services::Persistent::ConnectionXml {

using TSLY::Domain::Component::IComponent;

// What the reader needs from the storage that reads.
class IReadContext {
public:
    virtual ~IReadContext() = default;
    // The live component that a saved run-time id stands for; none when there is none.
    virtual IComponent* Find(int savedRid) = 0;
    // A cable or adapter made by the reader for a saved run-time id.
    virtual void Made(int savedRid, IComponent* component) = 0;
    // A component made by the reader that is being thrown away.
    virtual void Forget(IComponent* component) = 0;
    // A connection or cable that could not be rebuilt.
    virtual void Failed(std::uint32_t /*status*/) {}
    virtual void Step() {}
    // Whether a cable the catalogue no longer knows drops the connection (else it is left out).
    virtual bool UnknownCableFails() const = 0;
    // Whether made cables go to the cart.
    virtual bool CablesToCart() const = 0;
    // The document read as records that the elements come from, walked as the reader goes so
    // that what it passes over is never made; none when they are complete already.
    virtual TSLY::Services::XMLManager::CXmlDOM* Records() { return nullptr; }
};

// Status of a connection end or cable that is missing.
constexpr std::uint32_t CONNECTION_NOT_FOUND = TSLY::Document::STORAGE_LOAD_CONNECTION_NOT_FOUND;
constexpr std::uint32_t END_NOT_FOUND = TSLY::Document::STORAGE_LOAD_END_NOT_FOUND;

// Appends a CONNECTION element to the list; the number of CABLE elements written is returned.
// Xml is the document model (IXmlDOM, Element DOMElement*) or the file written as it is made
// (CXmlStreamWriter, Element its element).
template <typename Xml, typename Element>
int Write(Xml& xml, Element list, const TSLY::Domain::Connection::CConnection& connection);

// Rebuilds one CONNECTION element as a live connection of the configuration; false when it was
// dropped. Element: DOMElement (the copy payload) or XmlRecord (the solution file).
template <typename Element>
bool Read(const Element* element, TSLY::Domain::Configurator::CConfiguration* configuration,
          IReadContext& context);

} // namespace TSLY::Services::Persistent::ConnectionXml
