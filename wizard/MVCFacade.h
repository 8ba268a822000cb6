#pragma once
// The one entry through which the main frame starts the wizard.
namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Wizard {

class MVCFacade {
public:
    static MVCFacade* GetInstance();
    static void Destroy();
    // The model-selection step, modal; returns when the wizard is closed.
    void LaunchWizard();
    // The form-factor step of a configure-to-order server.
    void LaunchWizardCTO(TSLY::Domain::Component::IComponent* component);
    // The pages of a server that is already configured; nothing for none.
    void ReloadComponent(TSLY::Domain::Component::IComponent* component);

private:
    MVCFacade() = default;
    static MVCFacade* m_pInstance;
};

} // namespace TSLY::Wizard
