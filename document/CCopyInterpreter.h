#pragma once
// The body of a copy payload: the copied component with everything below it, the cart entries
// of it and its associated parts, the kit that a copied kit member needs, and the connections
// that start in it. Reading always makes new components with new run-time ids, each validated
// for the paste; a process-wide identity map relates the payload's ids to the new ones so that
// owners and, after the paste, the connections are linked again.
#include "document/IInterpreter.h"

#include <map>
#include <set>
#include <unordered_set>
#include <vector>

namespace TSLY::Services::XMLManager {
class IXmlDOM;
}

namespace TSLY::Domain::Component {
class CVisualObject;
}

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Services::Persistent {

class CCopyInterpreter : public IInterpreter {
public:
    using IComponent = TSLY::Domain::Component::IComponent;
    using DOMElement = xercesc::DOMElement;

    // sameProcess: the payload was written by this run, so its run-time ids name components of
    // this run (the copy's name is taken from its source). into: the configuration whose rules
    // validate what is read (a writer needs none).
    CCopyInterpreter(TSLY::Services::XMLManager::IXmlDOM* xml, bool sameProcess,
                     TSLY::Domain::Configurator::CConfiguration* into = nullptr);

    void Write(DOMElement* root, IComponent* component, CBriselDoc* document) override;
    IComponent* Read(DOMElement* clipboardData, bool keepIdentity) override;
    // Rebuilds the payload's connections between components the last read made, in the
    // configuration given at construction.
    void ReadConnections(DOMElement* clipboardData);

    // Payload run-time id -> run-time id of the component made for it.
    static std::map<int, int>& IdentityMap();

private:
    void WriteComponentData(DOMElement* parent, IComponent* component, int depth);
    void WriteComponent(DOMElement* parent, IComponent* component, int depth);
    void WriteKitOwner(IComponent* component);
    static IComponent* GetKitHost(IComponent* kit);
    void WriteConnections(DOMElement* parent, IComponent* component);

    IComponent* CreatePastedComponent(DOMElement* element);
    void ReadComponentData(DOMElement* element, int depth);
    IComponent* ReadComponent(DOMElement* element, TSLY::Domain::Component::CVisualObject* parent, int depth);
    void PlaceUnconfigured(DOMElement* element, IComponent* component);
    void RenameCopy(DOMElement* element, IComponent* component);
    void ResolvePendingOwners();
    bool PricesAllowed(const IComponent* component) const { return !m_replaced.contains(component); }
    IComponent* Mapped(int rid) const;
    void Clear();

    TSLY::Services::XMLManager::IXmlDOM* m_pXml;
    bool m_bSameProcess;
    TSLY::Domain::Configurator::CConfiguration* m_pInto;
    bool m_bError = false;
    bool m_bKitOwnersAllowed = true;
    CBriselDoc* m_pDocument = nullptr;
    DOMElement* m_pComponentsData = nullptr;
    DOMElement* m_pExtraComponents = nullptr;
    // Cart entries written.
    std::unordered_set<const IComponent*> m_written;
    // Associated parts may name their owner or each other again: each component's cart entry is
    // written once, a kit's member once, and no component inside itself.
    std::unordered_set<const IComponent*> m_dataWritten;
    std::unordered_set<const IComponent*> m_membersWritten;
    std::unordered_set<const IComponent*> m_writing;
    std::vector<IComponent*> m_pending;
    std::set<int> m_cart;
    // The components whose elements are being read, outermost first.
    std::vector<IComponent*> m_reading;
    // Components of this read that the paste validation replaced: they take no payload prices.
    std::set<const IComponent*> m_replaced;
};

} // namespace TSLY::Services::Persistent
