/*
 * Writes a component tree as a copy payload and reads such a payload back as new components.
 * Writing puts out the order data, then the tree with kit owners from outside it, then the
 * connections that start in it. Reading makes one component per saved run-time id and records its
 * new id in a static map, so a COMPONENT_DATA and a COMPONENT element with the same RID fill the
 * same object. The map stays after Read because ReadConnections finds the pasted ends through it;
 * ReadConnections, or the next Write or Read, clears it.
 */
#include "document/CCopyInterpreter.h"

#include "document/CBriselDoc.h"
#include "document/CClipboardData.h"
#include "document/CDragInterpreter.h"
#include "document/CTp3Connections.h"
#include "document/PayloadXml.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/component/OwnerTree.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CValidator.h"
#include "foundation/CBriselLog.h"
#include "foundation/IXmlDOM.h"

#include <algorithm>
#include <strings.h>
#include <unordered_set>

namespace TSLY::Services::Persistent {

using namespace TSLY::Domain::Component;
using namespace Payload;
using TSLY::Domain::Connection::CConnection;

namespace {
// The one ValidatePaste result that lets a pasted component stay.
constexpr int RULE_DONE = 7;
// Payloads come from outside: nesting beyond this is not followed (the parser refuses far
// deeper documents already).
constexpr int MAX_DEPTH = 256;

bool Contains(const std::vector<IComponent*>& list, const IComponent* component) {
    return std::find(list.begin(), list.end(), component) != list.end();
}

// The component and everything below it: children and options.
void CollectSubtree(IComponent* component, std::unordered_set<const IComponent*>& out) {
    // The set is both the result and the stop: a component reached a second time is not walked
    // again, so a loop in the lists ends here.
    if (!component || !out.insert(component).second)
        return;
    for (IComponent* child : component->GetChildList())
        CollectSubtree(child, out);
    for (IComponent* option : component->GetAttachedList())
        CollectSubtree(option, out);
}
} // namespace

// Maps a run-time id saved in the payload to the id of the component made for it. Being static, it
// is shared by the interpreter instances, so the connections can be read by another instance than
// the components. It holds ids rather than pointers, so a component deleted in between leaves no
// dangling entry.
std::map<int, int>& CCopyInterpreter::IdentityMap() {
    static std::map<int, int> map;
    return map;
}

CCopyInterpreter::CCopyInterpreter(TSLY::Services::XMLManager::IXmlDOM* xml, bool sameProcess,
                                   TSLY::Domain::Configurator::CConfiguration* into)
    : m_pXml(xml), m_bSameProcess(sameProcess), m_pInto(into) {}

// The path in m_reading is not cleared here, since ReadComponent removes its own entry on each
// return.
void CCopyInterpreter::Clear() {
    IdentityMap().clear();
    m_written.clear();
    m_dataWritten.clear();
    m_membersWritten.clear();
    m_writing.clear();
    m_pending.clear();
    m_cart.clear();
    m_replaced.clear();
}

// Null means either that the id was not read or that its component has left the pool. Callers that
// must tell these apart ask the map first.
IComponent* CCopyInterpreter::Mapped(int rid) const {
    const auto found = IdentityMap().find(rid);
    return found == IdentityMap().end() ? nullptr
                                        : CComponentPool::GetInstance()->FindFirstComponent(found->second);
}

// Writing.

void CCopyInterpreter::Write(DOMElement* root, IComponent* component, CBriselDoc* document) {
    Clear();
    m_pDocument = document;
    DOMElement* data = CClipboardData::WriteEnvelope(*m_pXml, root, "COPY_CLIPBOARD", document, component);
    m_pComponentsData = m_pXml->AddElement("COMPONENTS_DATA", data);
    m_pExtraComponents = m_pXml->AddElement("EXTRA_COMPONENTS", data);
    // Gathers the run-time ids in the cart. WriteComponentData and WriteKitOwner use them to see
    // whether a component is ordered in its own right.
    if (document && document->GetShoppingArea())
        for (const auto& group : document->GetShoppingArea()->GetGroupList())
            m_cart.insert(group->GetComponentList().begin(), group->GetComponentList().end());
    // A copied kit already carries its members in its own tree, so WriteKitOwner must not write
    // owners beside it.
    if (component->IsKind("KIT", false))
        m_bKitOwnersAllowed = false;
    // The data goes first: it fills m_written, which WriteKitOwner consults while the tree is
    // written. The reader follows the payload's order too, so it makes the components from their
    // data before it meets the tree.
    WriteComponentData(m_pComponentsData, component, 0);
    WriteComponent(data, component, 0);
    WriteConnections(data, component);
    Clear();
}

void CCopyInterpreter::WriteComponentData(DOMElement* parent, IComponent* component, int depth) {
    // Entries in this set stay for the whole write, so a component gets one COMPONENT_DATA element
    // even when several owners list it.
    if (!m_dataWritten.insert(component).second)
        return;
    // Marks components that can stand as an extra owner. The condition matches the last test in
    // WriteKitOwner, which relies on finding the mark here.
    if (m_cart.contains(component->GetRunTimeID()) ||
        (component->IsKind("KIT", false) && component->IsAssociated()))
        m_written.insert(component);
    DOMElement* element =
        m_pXml->AddElementWithAttribute("COMPONENT_DATA", "GID", component->GetGlobalId(), parent);
    m_pXml->SetAttribute(element, "RID", std::to_string(component->GetRunTimeID()));
    AddValue(*m_pXml, element, "DESCRIPTION", component->GetDescription());
    AddValue(*m_pXml, element, "PART_NUMBER", component->GetPartNumber());
    AddValue(*m_pXml, element, "OWNER", OwnerText(component));
    const CVisualObject* container = component->GetContainer();
    // Records that the component stood in the unconfigured area; PlaceUnconfigured puts the pasted
    // one there again.
    AddValue(*m_pXml, element, "PLACE_UNCONFIGURED",
             Flag(container && container->IsKind("UNCONFIGURED", false)));
    WritePrices(*m_pXml, element, component);
    DOMElement* list = m_pXml->AddElement("COMPONENT_LIST", element);
    if (depth < MAX_DEPTH)
        for (IComponent* part : component->GetAssociatedComponents(true))
            WriteComponentData(list, part, depth + 1);
}

void CCopyInterpreter::WriteComponent(DOMElement* parent, IComponent* component, int depth) {
    // Unlike the data set, this one holds only the path from the root down to here, and the entry
    // is erased at the end. A component may appear on two branches but not below itself.
    if (!m_writing.insert(component).second)
        return;
    DOMElement* element =
        m_pXml->AddElementWithAttribute("COMPONENT", "GID", component->GetGlobalId(), parent);
    m_pXml->SetAttribute(element, "RID", std::to_string(component->GetRunTimeID()));
    AddValue(*m_pXml, element, "PART_NUMBER", component->GetPartNumber());
    AddValue(*m_pXml, element, "DESCRIPTION", component->GetDescription());
    AddValue(*m_pXml, element, "OWNER", OwnerText(component));
    if (component->HasCustomName())
        AddValue(*m_pXml, element, "CUSTOM_NAME", component->GetCustomName());
    WriteScalars(*m_pXml, element, component);
    WritePrices(*m_pXml, element, component);
    WriteModes(*m_pXml, element, component);
    WriteGrid(*m_pXml, element, component);
    // Options and children go into separate lists because they are read back differently: options
    // are attached to the component, children are placed in its spaces.
    DOMElement* options = m_pXml->AddElement("OPTIONS", element);
    DOMElement* children = m_pXml->AddElement("COMPONENTS", element);
    if (depth < MAX_DEPTH) {
        for (IComponent* option : component->GetAttachedList())
            WriteComponent(options, option, depth + 1);
        // A kit lists its associated components instead of its children. The member set keeps one
        // that several nested kits share from being written under each of them.
        if (component->IsKind("KIT", false)) {
            for (IComponent* member : component->GetAssociatedComponents(true))
                if (m_membersWritten.insert(member).second)
                    WriteComponent(children, member, depth + 1);
        } else {
            for (IComponent* child : component->GetChildList())
                WriteComponent(children, child, depth + 1);
        }
    }
    WriteConnectors(*m_pXml, element, component);
    WriteSpaces(*m_pXml, element, component);
    // A member copied without its kit would lose its owner, so the kit may be written as an extra
    // component.
    if (component->IsKitMember())
        WriteKitOwner(component);
    m_writing.erase(component);
}

// Gives the component to write in place of a kit. A kit without a container, or directly in the
// configuration area, stands for itself; one inside another component gives way to that
// component's host, or to the host's own owner when the host is a kit member. The result is null
// when the container is no component.
IComponent* CCopyInterpreter::GetKitHost(IComponent* kit) {
    CVisualObject* container = kit->GetContainer();
    if (!container || container->IsKind("CONFIG_AREA", false))
        return kit;
    auto* inside = dynamic_cast<IComponent*>(container);
    IComponent* host =
        inside ? TSLY::Domain::Configurator::CFinder::GetInstance()->GetHostComponent(inside) : nullptr;
    if (host && host->IsKitMember() && host->GetLinkedComponent())
        return const_cast<IComponent*>(host->GetLinkedComponent());
    return host;
}

void CCopyInterpreter::WriteKitOwner(IComponent* component) {
    const IComponent* owner = component->GetLinkedComponent();
    if (!m_bKitOwnersAllowed || !owner)
        return;
    auto* extra = const_cast<IComponent*>(owner);
    // Only a placed kit that is not associated is replaced by its host; without a host the kit
    // itself is kept.
    if (extra->GetContainer() && extra->IsKind("KIT", false) && !extra->IsAssociated())
        if (IComponent* host = GetKitHost(extra))
            extra = host;
    if (m_written.contains(extra))
        return;
    // An owner that is neither in the cart nor an associated kit is not written; the copy then
    // comes back without it.
    if (!m_cart.contains(extra->GetRunTimeID()) && !(extra->IsKind("KIT", false) && extra->IsAssociated()))
        return;
    // This also marks the owner in m_written. Its members lead back to this method while its tree
    // is written, and the mark ends that recursion.
    WriteComponentData(m_pComponentsData, extra, 0);
    // The extra component is a tree of its own, written beside the copied one.
    std::unordered_set<const IComponent*> writing;
    std::unordered_set<const IComponent*> members;
    // The extra tree starts with empty sets. When member M of kit K is copied, M is still on the
    // writing path, and with the old sets it would be missing below K. The second pair of swaps
    // restores them, so the interrupted write goes on where it was.
    std::swap(writing, m_writing);
    std::swap(members, m_membersWritten);
    WriteComponent(m_pExtraComponents, extra, 0);
    std::swap(writing, m_writing);
    std::swap(members, m_membersWritten);
}

void CCopyInterpreter::WriteConnections(DOMElement* parent, IComponent* component) {
    DOMElement* list = m_pXml->AddElement("CONNECTIONS", parent);
    TSLY::Domain::Configurator::CConfiguration* configuration =
        m_pDocument ? m_pDocument->GetConfiguration() : nullptr;
    if (!configuration)
        return;
    // The far end only has to exist and may lie outside the tree: copying A writes a connection
    // from A to B, but not one from B to A.
    std::unordered_set<const IComponent*> subtree;
    CollectSubtree(component, subtree);
    // Only the connections that start in the copied tree travel with it.
    for (const CConnection* connection : configuration->GetConnectionList())
        if (subtree.contains(connection->GetComponent(CConnection::FROM)) &&
            connection->GetComponent(CConnection::TO))
            ConnectionXml::Write(*m_pXml, list, *connection);
}

// Reading.

IComponent* CCopyInterpreter::Read(DOMElement* clipboardData, bool /*keepIdentity*/) {
    Clear();
    IComponent* last = nullptr;
    for (DOMElement* child : Children(clipboardData)) {
        const std::string name = TagName(child);
        if (name == "COMPONENTS_DATA") {
            for (DOMElement* data : Children(child))
                if (TagName(data) == "COMPONENT_DATA")
                    ReadComponentData(data, 0);
        } else if (name == "EXTRA_COMPONENTS") {
            // Extra components are read without a parent, so they are made and filled but not
            // placed in a container by this call.
            for (DOMElement* extra : Children(child))
                if (TagName(extra) == "COMPONENT")
                    if (IComponent* component = ReadComponent(extra, nullptr, 0))
                        if (component->IsKind("SERVER", false))
                            component->UpdatePowerInputs();
        } else if (name == "COMPONENT") {
            // If the payload holds several top-level COMPONENT elements, each is read and the
            // result of the last one is returned.
            last = ReadComponent(child, nullptr, 0);
            if (last) {
                RenameCopy(child, last);
                if (last->IsKind("SERVER", false))
                    last->UpdatePowerInputs();
            }
        }
    }
    // Owners that came later in the payload than their parts are linked now. This must precede the
    // repair below, which has to see the complete set of owners.
    ResolvePendingOwners();
    // A payload from outside may give owners that are no tree; the pasted components keep none
    // of those.
    ComponentList made;
    for (const auto& [saved, id] : IdentityMap())
        if (IComponent* component = CComponentPool::GetInstance()->FindFirstComponent(id))
            made.push_back(component);
    for (const IComponent* repaired : RepairOwnerTree(made))
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CCopyInterpreter::Read. %s: owner removed",
                                             repaired->GetDescription());
    // A cart entry is read before the component's own element says it belongs to a kit; a kit
    // member is ordered with its kit, never on its own as well.
    for (const auto& [saved, id] : IdentityMap())
        if (const IComponent* made = CComponentPool::GetInstance()->FindFirstComponent(id);
            made && made->IsKitMember())
            CComponentPool::GetInstance()->RemoveFromShoppingArea(made);
    return last;
}

IComponent* CCopyInterpreter::CreatePastedComponent(DOMElement* element) {
    const int rid = Number(Attribute(element, "RID"), -1);
    const std::string gid = Attribute(element, "GID");
    // The second element with the same RID gets the component made for the first. That is how the
    // tree pass finds what the data pass created.
    if (IdentityMap().contains(rid))
        return Mapped(rid);
    CComponentFactory* factory = CComponentFactory::GetInstance();
    IComponent* component = factory->CreateComponentByKey(gid, 0);
    if (!component)
        return nullptr;
    // Validation can refuse the component or name a substitute. An empty key keeps the component;
    // a filled one discards it and makes another from that key.
    std::string key;
    if (TSLY::Domain::Configurator::CValidator::GetInstance()->ValidatePaste(m_pInto, component, key) !=
        RULE_DONE) {
        Discard(component);
        return nullptr;
    }
    if (!key.empty()) {
        Discard(component);
        component = factory->CreateComponentByKey(key, 1);
        if (!component)
            return nullptr;
        // Remembered so that ReadComponentData leaves the substitute its own description and part
        // number, since those in the payload describe the component it replaced.
        m_replaced.insert(component);
    }
    // Recorded only on success. A refused component stays out of the map, so a later element with
    // its RID is created and validated again.
    IdentityMap()[rid] = component->GetRunTimeID();
    return component;
}

void CCopyInterpreter::ReadComponentData(DOMElement* element, int depth) {
    IComponent* component = CreatePastedComponent(element);
    if (!component)
        return;
    const bool replaced = m_replaced.contains(component);
    for (DOMElement* child : Children(element)) {
        const std::string name = TagName(child);
        if (name == "DESCRIPTION") {
            if (!replaced)
                component->SetDescription(Value(child));
        } else if (name == "PART_NUMBER") {
            if (!replaced)
                component->SetPartNumber(Value(child));
        } else if (name == "OWNER") {
            const std::string value = Value(child);
            if (value.empty())
                continue;
            const int saved = Number(value, -1);
            // An owner already made is linked at once, unless the component has one. An owner not
            // yet read leaves its saved id on the component: with OWNER 42 and no RID 42 so far,
            // the linked id stays 42 until ResolvePendingOwners puts the new id in its place.
            if (IdentityMap().contains(saved)) {
                IComponent* owner = Mapped(saved);
                if (owner && owner != component && !component->GetLinkedComponent()) {
                    owner->AddVirtualComponent(component);
                    component->SetAssociated(true);
                    component->SetLinkedComponent(owner);
                }
            } else {
                component->SetLinkedId(saved);
                if (!Contains(m_pending, component))
                    m_pending.push_back(component);
            }
        } else if (name == "PRICE_LIST") {
            if (PricesAllowed(component))
                ReadPrices(child, component);
        } else if (name == "COMPONENT_LIST" && depth < MAX_DEPTH) {
            for (DOMElement* nested : Children(child))
                if (TagName(nested) == "COMPONENT_DATA")
                    ReadComponentData(nested, depth + 1);
        }
    }
    PlaceUnconfigured(element, component);
    // A kit with an owner stays out of the cart. Others enter it here, and Read takes kit members
    // out again once the whole payload is known.
    if (!(component->IsKind("KIT", false) && component->GetLinkedComponent()))
        CComponentPool::GetInstance()->AddToShoppingArea(component);
}

// Uses the active document's unconfigured area and leaves a component alone that already has a
// container. The first element with the value true decides.
void CCopyInterpreter::PlaceUnconfigured(DOMElement* element, IComponent* component) {
    for (DOMElement* child : Children(element))
        if (TagName(child) == "PLACE_UNCONFIGURED" && strcasecmp(Value(child).c_str(), "true") == 0) {
            CBriselDoc* document = CBriselDoc::GetActiveDocument();
            if (document && document->GetUnConfigured() && !component->GetContainer())
                document->GetUnConfigured()->AddComponent(component);
            return;
        }
}

IComponent* CCopyInterpreter::ReadComponent(DOMElement* element, CVisualObject* parent, int depth) {
    IComponent* component = CreatePastedComponent(element);
    if (!component)
        return nullptr;
    // A payload that names a component again below itself would make it its own container.
    if (std::find(m_reading.begin(), m_reading.end(), component) != m_reading.end())
        return nullptr;
    m_reading.push_back(component);
    // Takes the component off the path on each return, including the early one when it cannot be
    // placed. The path covers ancestors only, so the same component may still be named on another
    // branch.
    struct Leave {
        std::vector<IComponent*>& path;
        ~Leave() { path.pop_back(); }
    } leave{m_reading};
    for (DOMElement* child : Children(element)) {
        const std::string name = TagName(child);
        // These two are applied by ReadComponentData alone; skipping them here keeps a
        // substitute's own texts.
        if (name == "DESCRIPTION" || name == "PART_NUMBER") {
            continue;
        } else if (name == "OWNER") {
            const std::string value = Value(child);
            if (value.empty() || component->GetLinkedComponent())
                continue;
            const int saved = Number(value, -1);
            // Unlike in the data pass, an owner that is not known yet is passed over and not
            // queued.
            if (!IdentityMap().contains(saved))
                continue;
            if (IComponent* owner = Mapped(saved); owner && owner != component) {
                component->SetLinkedComponent(owner);
                owner->AddVirtualComponent(component);
            }
        } else if (name == "PRICE_LIST") {
            if (PricesAllowed(component))
                ReadPrices(child, component);
        } else if (name == "OPTIONS") {
            if (depth >= MAX_DEPTH)
                continue;
            // Options get no parent, so a SPACES_LOCATION in them places nothing; attaching them
            // here gives them their position.
            for (DOMElement* entry : Children(child))
                if (TagName(entry) == "COMPONENT")
                    if (IComponent* option = ReadComponent(entry, nullptr, depth + 1))
                        component->AttachChild(option);
        } else if (name == "COMPONENTS") {
            if (depth >= MAX_DEPTH)
                continue;
            // Children receive this component as parent and place themselves in it when their own
            // SPACES_LOCATION is reached.
            for (DOMElement* entry : Children(child))
                if (TagName(entry) == "COMPONENT")
                    if (IComponent* below = ReadComponent(entry, component, depth + 1))
                        if (below->IsKind("SERVER", false))
                            below->UpdatePowerInputs();
        } else if (name == "SPACES_LOCATION") {
            std::vector<std::string> spaces = SpaceNames(child);
            // Placement is tried only below a parent that is not a kit, because kit members stand
            // elsewhere, and only for a component without a container. If it fails, null is
            // returned and the elements that follow are not applied.
            if (parent && !parent->IsKind("KIT", false) && !component->GetContainer() &&
                !CDragInterpreter::PlaceInContainer(parent, component, spaces))
                return nullptr;
        } else {
            ApplyPlainChild(name, child, component, parent);
        }
    }
    if (!(component->IsKind("KIT", false) && component->GetLinkedComponent()))
        CComponentPool::GetInstance()->AddToShoppingArea(component);
    return component;
}

void CCopyInterpreter::RenameCopy(DOMElement* element, IComponent* component) {
    // A payload's run-time ids name this run's components only when this run wrote it.
    if (!m_bSameProcess)
        return;
    const int rid = Number(Attribute(element, "RID"), -1);
    const IComponent* source = CComponentPool::GetInstance()->FindFirstComponent(rid);
    // A source named "Web" gives "Copy of Web". If the source is gone or has no custom name, the
    // copy keeps the name it was read with.
    if (source && source != component && !source->GetCustomName().empty())
        component->SetCustomName("Copy of " + source->GetCustomName());
}

void CCopyInterpreter::ResolvePendingOwners() {
    for (IComponent* component : m_pending) {
        const int saved = component->GetLinkedId();
        // An owner that the payload never delivered leaves its component unlinked by this pass.
        if (!IdentityMap().contains(saved))
            continue;
        if (IComponent* owner = Mapped(saved); owner && owner != component) {
            component->SetLinkedId(owner->GetRunTimeID());
            owner->AddVirtualComponent(component);
        }
    }
    m_pending.clear();
}

// Connections.

namespace {

// The payload names components by the ids of the run that wrote it: the identity map of the
// component read gives the pasted ones, and a made cable enters it with its new id.
class PastedIds : public ConnectionXml::IReadContext {
public:
    // Keeps a reference to the identity map itself, so a cable made for one connection can be
    // found by its saved id while later ones are read.
    explicit PastedIds(std::map<int, int>& map) : m_map(map) {}
    IComponent* Find(int savedRid) override {
        const auto found = m_map.find(savedRid);
        return found == m_map.end() ? nullptr
                                    : CComponentPool::GetInstance()->FindFirstComponent(found->second);
    }
    void Made(int savedRid, IComponent* component) override {
        // A negative id stands for none saved, so such a cable gets no entry.
        if (savedRid >= 0)
            m_map[savedRid] = component->GetRunTimeID();
    }
    void Forget(IComponent* component) override {
        // The map is keyed by saved id but the component knows its new one, so the entries are
        // searched by value.
        std::erase_if(m_map,
                      [component](const auto& entry) { return entry.second == component->GetRunTimeID(); });
    }
    // A cable the catalogue lost is left out; the connection still comes back.
    bool UnknownCableFails() const override { return false; }
    // New cables are ordered with the solution, as the cabling orders them.
    bool CablesToCart() const override { return true; }

private:
    std::map<int, int>& m_map;
};

} // namespace

// Needs the map that Read left behind and so must not clear it at the start. It is cleared at the
// end, which means one paste can have its connections read once.
void CCopyInterpreter::ReadConnections(DOMElement* clipboardData) {
    TSLY::Domain::Configurator::CConfiguration* configuration = m_pInto;
    PastedIds ids(IdentityMap());
    for (DOMElement* list : Children(clipboardData)) {
        if (TagName(list) != "CONNECTIONS")
            continue;
        for (DOMElement* element : Children(list))
            if (TagName(element) == "CONNECTION") {
                m_bError = !ConnectionXml::Read(element, configuration, ids);
            }
    }
    Clear();
}

} // namespace TSLY::Services::Persistent
