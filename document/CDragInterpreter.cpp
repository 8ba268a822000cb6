/*
 * Writes a component with its options and children as an XML tree for a drag, and builds
 * components again from such a tree. Writing and reading recurse alike, one call per component,
 * with options and children in separate lists. The reader applies child elements in the order it
 * meets them, so the order the writer gives them matters. Owner links are checked last, when all
 * components of the payload exist.
 */
#include "document/CDragInterpreter.h"

#include "document/CClipboardData.h"
#include "document/PayloadXml.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/OwnerTree.h"
#include "foundation/CBriselLog.h"
#include "foundation/IXmlDOM.h"

namespace TSLY::Services::Persistent {

using namespace TSLY::Domain::Component;
using namespace Payload;

namespace {
// Bounds the recursion in both directions. The top component has depth 0; one at depth 256 is
// still written and read, but without its options and children.
constexpr int MAX_DEPTH = 256;
}

void CDragInterpreter::Write(DOMElement* root, IComponent* component, CBriselDoc* document) {
    DOMElement* data = CClipboardData::WriteEnvelope(*m_pXml, root, "DRAG_CLIPBOARD", document, component);
    WriteComponent(data, component, 0);
}

void CDragInterpreter::WriteComponent(DOMElement* parent, IComponent* component, int depth) {
    DOMElement* element =
        m_pXml->AddElementWithAttribute("COMPONENT", "GID", component->GetGlobalId(), parent);
    m_pXml->SetAttribute(element, "RID", std::to_string(component->GetRunTimeID()));
    AddValue(*m_pXml, element, "DESCRIPTION", component->GetDescription());
    AddValue(*m_pXml, element, "PART_NUMBER", component->GetPartNumber());
    AddValue(*m_pXml, element, "OWNER", OwnerText(component));
    WriteScalars(*m_pXml, element, component);
    if (component->HasCustomName())
        AddValue(*m_pXml, element, "CUSTOM_NAME", component->GetCustomName());
    WriteModes(*m_pXml, element, component);
    WriteGrid(*m_pXml, element, component);
    WritePrices(*m_pXml, element, component);
    WriteConnectors(*m_pXml, element, component);
    DOMElement* associated = m_pXml->AddElement("ASSOCIATED", element);
    // Associated parts are written as references, key and run-time id only, not as full
    // components; the reader uses just the id.
    for (IComponent* part : component->GetAssociatedComponents(true)) {
        DOMElement* entry =
            m_pXml->AddElementWithAttribute("BASIC_COMPONENT", "GID", part->GetGlobalId(), associated);
        m_pXml->SetAttribute(entry, "RID", std::to_string(part->GetRunTimeID()));
    }
    DOMElement* options = m_pXml->AddElement("OPTIONS", element);
    DOMElement* children = m_pXml->AddElement("COMPONENTS", element);
    if (depth < MAX_DEPTH) {
        for (IComponent* option : component->GetAttachedList())
            WriteComponent(options, option, depth + 1);
        for (IComponent* child : component->GetChildList())
            WriteComponent(children, child, depth + 1);
    }
    // Comes after options and children, so that a reader going in order has built those before it
    // meets the spaces.
    WriteSpaces(*m_pXml, element, component);
}

// Returns the result of the last COMPONENT element, which is null when that one could not be made.
// Earlier components are built as well but not returned.
IComponent* CDragInterpreter::Read(DOMElement* clipboardData, bool keepIdentity) {
    IComponent* last = nullptr;
    ComponentList made;
    for (DOMElement* child : Children(clipboardData))
        if (TagName(child) == "COMPONENT")
            if ((last = ReadComponent(child, nullptr, keepIdentity, 0)))
                made.push_back(last);
    // A payload from outside may name owners and parts that are no tree; the dropped components
    // keep none of those.
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The list grows while it is walked, hence the index instead of an iterator, which an
        // insert could invalidate. With A holding child B, and B holding option C, it goes from A
        // to A, B and then A, B, C, so the repair below sees the full depth.
        const ComponentList& children = made[i]->GetChildList();
        made.insert(made.end(), children.begin(), children.end());
        const ComponentList& attached = made[i]->GetAttachedList();
        made.insert(made.end(), attached.begin(), attached.end());
    }
    for (const IComponent* repaired : RepairOwnerTree(made))
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CDragInterpreter::Read. %s: owner removed",
                                             repaired->GetDescription());
    return last;
}

IComponent* CDragInterpreter::ReadComponent(DOMElement* element, CVisualObject* parent, bool keepIdentity,
                                            int depth) {
    IComponent* component =
        CComponentFactory::GetInstance()->CreateComponentByKey(Attribute(element, "GID"), 0);
    // A key the factory makes nothing for drops the whole element, nested components included; the
    // callers skip the null.
    if (!component)
        return nullptr;
    if (keepIdentity) {
        // A negative id, such as the fallback -1, leaves the component with the id it got at
        // creation.
        const int rid = Number(Attribute(element, "RID"), -1);
        if (rid >= 0)
            component->SetRunTimeID(rid, true);
    }
    for (DOMElement* child : Children(element)) {
        const std::string name = TagName(child);
        if (name == "DESCRIPTION") {
            component->SetDescription(Value(child));
        } else if (name == "PART_NUMBER") {
            component->SetPartNumber(Value(child));
        } else if (name == "OWNER") {
            if (!Value(child).empty())
                component->SetLinkedId(Number(Value(child), -1));
        } else if (name == "PRICE_LIST") {
            ReadPrices(child, component);
        } else if (name == "ASSOCIATED") {
            for (DOMElement* entry : Children(child)) {
                if (TagName(entry) != "BASIC_COMPONENT")
                    continue;
                const int rid = Number(Attribute(entry, "RID"), -1);
                component->AddVirtualComponentId(rid);
                // The id is recorded whether or not the pool knows the part. Power inputs are
                // refreshed here only for a SERVER whose PSU is already in the pool, so the order
                // in which components are read counts.
                const IComponent* part = CComponentPool::GetInstance()->FindFirstComponent(rid);
                if (part && part->IsKind("PSU", false) && component->IsKind("SERVER", false))
                    component->UpdatePowerInputs();
            }
        } else if (name == "OPTIONS") {
            if (depth >= MAX_DEPTH)
                continue;
            // Options are read with no parent, which keeps them out of the placement branch below;
            // they are attached here once complete.
            for (DOMElement* entry : Children(child))
                if (TagName(entry) == "COMPONENT")
                    if (IComponent* option = ReadComponent(entry, nullptr, keepIdentity, depth + 1))
                        component->AttachChild(option);
        } else if (name == "COMPONENTS") {
            if (depth >= MAX_DEPTH)
                continue;
            // Children get this component as parent, and the nested call places them in it while
            // reading. A SERVER refreshes its power inputs only after its own element has been
            // read to the end.
            for (DOMElement* entry : Children(child))
                if (TagName(entry) == "COMPONENT")
                    if (IComponent* below = ReadComponent(entry, component, keepIdentity, depth + 1))
                        if (below->IsKind("SERVER", false))
                            below->UpdatePowerInputs();
        } else if (name == "SPACES_LOCATION") {
            std::vector<std::string> spaces = SpaceNames(child);
            // Top-level components and options have no parent and are not placed here, nor are
            // children of a GROUP or those already in a container. A failed placement ends the
            // read: the component is discarded and the caller gets null.
            if (parent && !parent->IsKind("GROUP", false) && !component->GetContainer() &&
                !PlaceInContainer(parent, component, spaces))
                return nullptr;
        } else {
            ApplyPlainChild(name, child, component, parent);
        }
    }
    return component;
}

// Tries the component as it stands, then once more with orientation 2, which it keeps if that
// succeeds. When both tries fail it is discarded and the caller's pointer set to null, so the
// caller must not use it after false.
bool CDragInterpreter::PlaceInContainer(CVisualObject* container, IComponent*& component,
                                        std::vector<std::string>& spaces) {
    // Two results count as placed, PLACE_DONE and 7; others lead to the next try.
    const auto placed = [](int result) { return result == PLACE_DONE || result == 7; };
    if (placed(container->AddChild(component, &spaces, 0, 0, 0)))
        return true;
    component->SetOrientation(2);
    if (placed(container->AddChild(component, &spaces, 0, 0, 0)))
        return true;
    Discard(component);
    component = nullptr;
    return false;
}

} // namespace TSLY::Services::Persistent
