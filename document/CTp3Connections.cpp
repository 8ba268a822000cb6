/*
 * Converts a cable connection between two components to XML and back. Writing puts the two ends
 * first, then the main cable and the supplier's id, then one CABLE element for each path segment
 * that has a component. Reading takes the elements in a single pass, collects them in a snapshot
 * and hands it to the configuration only when both end connectors are known. Components are named
 * by id and resolved through the read context, and cables created on the way are discarded again
 * if the connection fails. Both directions are templates, so the same code serves a DOM tree and
 * streamed records.
 */
#include "document/CTp3Connections.h"

#include "database/CDatabase.h"
#include "database/CTPlugElement.h"
#include "document/PayloadXml.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CConnector.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "foundation/CXmlDOM.h"
#include "foundation/CXmlStreamWriter.h"
#include "foundation/IXmlDOM.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TSLY::Services::Persistent::ConnectionXml {

using namespace Payload;
using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Connection::CConnection;
using TSLY::Domain::Connection::CConnectionSegment;
using TSLY::Domain::Connection::CConnectionSnapshot;
using TSLY::Services::XMLManager::CXmlStreamWriter;

namespace {

std::string Rid(const IComponent* component) {
    return std::to_string(component ? component->GetRunTimeID() : -1);
}

std::string ConnectorKey(const CConnector* connector) {
    return connector ? connector->GetGlobalId() : std::string();
}

// The catalogue row of a cable or adapter: one the end components know first.
TSLY::Services::Database::CTPlugElement* CableTemplate(const std::string& gid, const IComponent* from,
                                                       const IComponent* to) {
    // The FROM end is asked before the TO end, then the cable table, and the adapter table last.
    // The result may be null, which ReadCable has to handle.
    for (const IComponent* end : {from, to})
        if (end)
            if (auto* row = end->FindAssociatedPlugElement(gid))
                return row;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    if (auto* row = database->GetTCable(gid))
        return row;
    return database->GetTAdapter(gid);
}

// The connector of a path component with the key. Both ends of a cable, or several branches,
// may share a key: another than the one already taken, a free one first.
CConnector* PathConnector(const IComponent* component, const std::string& key, const CConnector* taken) {
    if (!component->GetDevice())
        return nullptr;
    CConnector* first = nullptr;
    for (CConnector* connector : component->GetDevice()->GetConnectorList()) {
        // Take a cable whose two connectors share a key: FROM_CONNECTOR gets the first, and
        // TO_CONNECTOR passes that one in as taken and gets the second. If only one connector has
        // the key, the second lookup returns null.
        if (connector == taken || connector->GetGlobalId() != key)
            continue;
        if (connector->GetConnectionCount() == 0)
            return connector;
        // A connector already in use is remembered only as a fallback, returned when no free one
        // has the key.
        if (!first)
            first = connector;
    }
    return first;
}

// The state of one connection while it is read, shared by Read and ReadCable. ReadCable returns
// nothing and reports trouble through the failed flag, which Read checks before each further cable
// and again at the end.
struct Reading {
    CConnectionSnapshot snapshot;
    int mainCable = -1;
    bool failed = false;
    // The cables this connection made; they go again when it is dropped.
    std::vector<IComponent*> made;
};

// Adds one cable to the path, using the already loaded component with that RID or else creating
// one from the catalogue. Read must have set the end components beforehand, because CableTemplate
// searches them first.
template <typename Element> void ReadCable(const Element* element, Reading& reading, IReadContext& context) {
    CConnectionSnapshot& snapshot = reading.snapshot;
    const std::string gid = Attribute(element, "GID");
    const int rid = Number(Attribute(element, "RID"), -1);
    // A missing or negative RID is never looked up; such an element goes straight to creating a
    // cable.
    IComponent* cable = rid >= 0 ? context.Find(rid) : nullptr;
    // Only a cable or adapter may stand in a path: releasing the connection deletes it.
    if (cable && !dynamic_cast<const TSLY::Services::Database::CTPlugElement*>(cable->GetTemplate())) {
        context.Failed(CONNECTION_NOT_FOUND);
        reading.failed = true;
        return;
    }
    bool fresh = false;
    if (!cable) {
        auto* row = CableTemplate(gid, snapshot.GetEndComponent(CConnection::FROM),
                                  snapshot.GetEndComponent(CConnection::TO));
        cable = row ? TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateDependentObject(
                          row, 1, nullptr, context.CablesToCart(), 0, nullptr)
                    : nullptr;
        if (!cable) {
            // The context decides what an unknown cable means: either the whole connection fails,
            // or this element is skipped and the path continues without it.
            if (context.UnknownCableFails()) {
                context.Failed(CONNECTION_NOT_FOUND);
                reading.failed = true;
            }
            return;
        }
        fresh = true;
        // The new cable is recorded in two places, the context and the made list, and dropping the
        // connection has to undo both.
        context.Made(rid, cable);
        reading.made.push_back(cable);
    }
    auto segment = std::make_unique<CConnectionSegment>(cable, nullptr, nullptr);
    for (const Element* child = FirstChild(element, context.Records()); child;
         child = NextChild(child, context.Records())) {
        const std::string& name = TagName(child);
        // Ends are numbered 1 and 2, so 3 - end is the opposite one: 1 gives 2 and 2 gives 1. This
        // passes the connector already chosen for the other end to PathConnector.
        const int end = name == "FROM_CONNECTOR" ? 1 : name == "TO_CONNECTOR" ? 2 : 0;
        if (!end)
            continue;
        CConnector* connector = PathConnector(cable, Value(child), segment->GetConnector(3 - end));
        if (!connector) {
            context.Failed(CONNECTION_NOT_FOUND);
            reading.failed = true;
            if (fresh) {
                // The cable leaves the made list before it is discarded; otherwise drop() in Read
                // would discard it a second time. A cable that was already loaded is left alone.
                std::erase(reading.made, cable);
                context.Forget(cable);
                Discard(cable);
            }
            return;
        }
        segment->SetConnector(end, connector);
    }
    if (rid == reading.mainCable)
        snapshot.SetCableTemplate(cable->GetTemplate());
    // The segment is moved away here, so the lines below read it back from the stored path and not
    // from the local pointer.
    snapshot.AddEndPathSegment(CConnection::FROM, std::move(segment));
    const auto& path = *snapshot.GetEndPath(CConnection::FROM);
    // Worked out anew after each cable: the FROM side comes from connector 1 of the first segment,
    // the TO side from connector 2 of the last. After cable A both come from A; after a second
    // cable B, only the TO side moves on to B.
    const CConnector* entry = path.front()->GetConnector(1);
    const CConnector* exit = path.back()->GetConnector(2);
    snapshot.SetEndRid(CConnection::FROM, entry ? entry->GetTemplate() : nullptr);
    snapshot.SetEndRid(CConnection::TO, exit ? exit->GetTemplate() : nullptr);
    context.Step();
}

} // namespace

// Returns the number of CABLE elements written, which is lower than the path length when a segment
// has no component.
template <typename Xml, typename Element> int Write(Xml& xml, Element list, const CConnection& connection) {
    const auto value = [&xml](Element parent, const char* key, const std::string& text) {
        xml.AddElementWithAttribute(key, "V", text, parent);
    };
    Element element = xml.AddElementWithAttribute(
        "CONNECTION", "TYPE", connection.GetName().empty() ? "UNDEFINED_CONNECTION" : connection.GetName(),
        list);
    // The order matters to Read, which makes one pass: an end's RID must precede its connector,
    // and both ends and MAIN_CABLE must precede CABLES.
    value(element, "FROM_RID", Rid(connection.GetComponent(CConnection::FROM)));
    value(element, "FROM_CONNECTOR", ConnectorKey(connection.GetConnector(CConnection::FROM)));
    value(element, "TO_RID", Rid(connection.GetComponent(CConnection::TO)));
    value(element, "TO_CONNECTOR", ConnectorKey(connection.GetConnector(CConnection::TO)));
    // No cable component: -1, which no CABLE element carries.
    value(element, "MAIN_CABLE", Rid(connection.GetCable()));
    value(element, "CABLE_TAKEN_FROM", std::to_string(connection.GetOwnerId()));
    Element cables = xml.AddElement("CABLES", element);
    int count = 0;
    for (const auto& segment : connection.GetPath()) {
        const IComponent* component = segment->GetComponent();
        if (!component)
            continue;
        Element cable = xml.AddElementWithAttribute("CABLE", "GID", component->GetGlobalId(), cables);
        xml.SetAttribute(cable, "RID", Rid(component));
        value(cable, "FROM_CONNECTOR", ConnectorKey(segment->GetConnector(1)));
        value(cable, "TO_CONNECTOR", ConnectorKey(segment->GetConnector(2)));
        ++count;
    }
    return count;
}

// The template bodies are in this source file, so another writer type needs its own instantiation
// here or it will not link.
template int Write(IXmlDOM&, DOMElement*, const CConnection&);
template int Write(CXmlStreamWriter&, CXmlStreamWriter::Element, const CConnection&);

template <typename Element>
bool Read(const Element* element, TSLY::Domain::Configurator::CConfiguration* configuration,
          IReadContext& context) {
    if (!configuration)
        return false;
    Reading reading;
    CConnectionSnapshot& snapshot = reading.snapshot;
    snapshot.SetName(Attribute(element, "TYPE"));
    int ownerId = -1;
    // Undoes the cables made so far and returns false, so a failing branch can simply return
    // drop(). Cables that were loaded before are not in the list and stay.
    const auto drop = [&reading, &context] {
        for (IComponent* cable : reading.made) {
            context.Forget(cable);
            Discard(cable);
        }
        return false;
    };
    for (const Element* child = FirstChild(element, context.Records()); child;
         child = NextChild(child, context.Records())) {
        const std::string& name = TagName(child);
        // The prefix selects the end and the suffix what is set on it. CABLE_TAKEN_FROM only ends
        // in FROM, so it gives 0 and reaches its own branch.
        const int end = name.starts_with("FROM_") ? CConnection::FROM
                        : name.starts_with("TO_") ? CConnection::TO
                                                  : 0;
        if (end && name.ends_with("_RID")) {
            IComponent* component = context.Find(Number(Value(child), -1));
            if (!component) {
                context.Failed(END_NOT_FOUND);
                return drop();
            }
            snapshot.SetEndComponent(end, component);
        } else if (end && name.ends_with("_CONNECTOR")) {
            // The key is searched on the end component, so a connector that comes before its RID
            // fails just like an unknown key.
            IComponent* component = snapshot.GetEndComponent(end);
            CConnector* connector = component ? component->FindConnector(Value(child)) : nullptr;
            if (!connector) {
                context.Failed(CONNECTION_NOT_FOUND);
                return drop();
            }
            snapshot.SetEndConnector(end, connector);
        } else if (name == "MAIN_CABLE") {
            reading.mainCable = Number(Value(child), -1);
        } else if (name == "CABLE_TAKEN_FROM") {
            ownerId = Number(Value(child), -1);
        } else if (name == "CABLES") {
            for (const Element* cable = FirstChild(child, context.Records()); cable;
                 cable = NextChild(cable, context.Records())) {
                if (reading.failed)
                    break;
                if (TagName(cable) == "CABLE")
                    ReadCable(cable, reading, context);
            }
        }
    }
    // A missing connector element ends here too: the connection is dropped without a call to
    // context.Failed.
    if (reading.failed || !snapshot.GetEndConnector(CConnection::FROM) ||
        !snapshot.GetEndConnector(CConnection::TO))
        return drop();
    // The component that supplied the cable, by its id in this run; only an end can have.
    const IComponent* owner = ownerId >= 0 ? context.Find(ownerId) : nullptr;
    // The id in the file and the one in this run can differ: a component saved as 57 may now be
    // 203, and 203 is what the snapshot must hold.
    snapshot.SetOwnerId(owner ? owner->GetRunTimeID() : -1);
    configuration->AddConnection(&snapshot, false);
    return true;
}

template bool Read(const DOMElement*, TSLY::Domain::Configurator::CConfiguration*, IReadContext&);
template bool Read(const XmlRecord*, TSLY::Domain::Configurator::CConfiguration*, IReadContext&);

} // namespace TSLY::Services::Persistent::ConnectionXml
