#pragma once
// The writer and reader of one payload body, made for one XML document.
#include <xercesc/dom/DOM.hpp>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Services::Persistent {

class IInterpreter {
public:
    virtual ~IInterpreter() = default;
    // Appends CLIPBOARD_DATA with the envelope and the body of the component to the root.
    virtual void Write(xercesc::DOMElement* root, TSLY::Domain::Component::IComponent* component,
                       CBriselDoc* document) = 0;
    // The component the CLIPBOARD_DATA element describes, or none.
    virtual TSLY::Domain::Component::IComponent* Read(xercesc::DOMElement* clipboardData,
                                                      bool keepIdentity) = 0;
};

} // namespace TSLY::Services::Persistent
