#pragma once
// The body of a drag payload: the dragged component with everything below it, its associated
// parts by reference only. Read back in the configuration it came from, the new components can
// keep the dragged ones' run-time ids, so that whatever names the dragged component (the cart,
// owners, connections) names the new one once the source is deleted.
#include "document/IInterpreter.h"

#include <string>
#include <vector>

namespace TSLY::Services::XMLManager {
class IXmlDOM;
}

namespace TSLY::Domain::Component {
class CVisualObject;
}

namespace TSLY::Services::Persistent {

class CDragInterpreter : public IInterpreter {
public:
    using IComponent = TSLY::Domain::Component::IComponent;
    using DOMElement = xercesc::DOMElement;

    explicit CDragInterpreter(TSLY::Services::XMLManager::IXmlDOM* xml) : m_pXml(xml) {}

    void Write(DOMElement* root, IComponent* component, CBriselDoc* document) override;
    IComponent* Read(DOMElement* clipboardData, bool keepIdentity) override;

    // Puts a read child into its container in its saved spaces, turned once when refused; a
    // component refused twice is deleted and set to none (false).
    static bool PlaceInContainer(TSLY::Domain::Component::CVisualObject* container, IComponent*& component,
                                 std::vector<std::string>& spaces);

private:
    void WriteComponent(DOMElement* parent, IComponent* component, int depth);
    IComponent* ReadComponent(DOMElement* element, TSLY::Domain::Component::CVisualObject* parent,
                              bool keepIdentity, int depth);

    TSLY::Services::XMLManager::IXmlDOM* m_pXml;
};

} // namespace TSLY::Services::Persistent
