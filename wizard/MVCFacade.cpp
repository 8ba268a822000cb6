/*
 * Opens the wizard at one of its starting points, each time with a controller built on the stack,
 * so no selection state is carried in the facade from one call to the next.
 */
#include "wizard/MVCFacade.h"

#include "wizard/ConfigSelectCtr.h"

namespace TSLY::Wizard {

MVCFacade* MVCFacade::m_pInstance = nullptr;

MVCFacade* MVCFacade::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new MVCFacade();
    return m_pInstance;
}

// May be called before GetInstance or twice, as deleting null does nothing; pointers obtained
// earlier become invalid.
void MVCFacade::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void MVCFacade::LaunchWizard() {
    ConfigSelectCtr selection;
    selection.LaunchWizard();
}

void MVCFacade::LaunchWizardCTO(TSLY::Domain::Component::IComponent* component) {
    CTOConfigSelectorCtr selection;
    selection.LaunchWizardCTO(component);
}

bool MVCFacade::ReloadComponent(TSLY::Domain::Component::IComponent* component) {
    if (!component)
        return false;
    ContainerCtr container;
    container.Configure(component);
    container.Destroy();
    return !container.WasCancelled();
}

} // namespace TSLY::Wizard
