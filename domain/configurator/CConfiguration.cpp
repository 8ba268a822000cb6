#include "domain/configurator/CConfiguration.h"

namespace TSLY::Domain::Configurator {

void CConfiguration::ApplyNaming(Component::IComponent*) {
    // TODO: the rule "Naming" runs through the locator once the rules engine exists.
}

} // namespace TSLY::Domain::Configurator
