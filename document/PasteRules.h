#pragma once
// The rule runs of a paste: the paste validation of one new component and the rule file that
// decides whether the copied connections come back.
#include <string>

namespace TSLY::Domain::Component {
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Services::Persistent {

// Runs "Validation" with "VALIDATE_COMPONENT_PASTE" for the component; on 7 the key receives
// the catalogue key that a result string names after "PASTE_GID_" (empty when none does).
int ValidatePaste(TSLY::Domain::Configurator::CConfiguration* configuration,
                  TSLY::Domain::Component::IComponent* component, std::string& key);
// Runs "ConnectionsPaste.rul" for a placed pasted component; true when it returned 7.
bool ConnectPastedComponents(TSLY::Domain::Component::IComponent* component,
                             TSLY::Domain::Configurator::CConfiguration* configuration,
                             TSLY::Domain::Component::CVisualObject* container);

} // namespace TSLY::Services::Persistent
