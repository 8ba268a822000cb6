// The main window's wizard commands: the wizard from its model selection, and the wizard's pages
// on the server selected in the document.
#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "shell/CBriselDocLink.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/MVCFacade.h"

#include <QAction>

namespace TSLY::Presentation::Shell {

using namespace TSLY::Presentation::Commands;

namespace {

CBriselDoc* WizardDocument(IShellDocument* document) {
    auto* link = dynamic_cast<CBriselDocLink*>(document);
    return link ? link->GetDocument() : nullptr;
}

// The wizard configures servers only.
TSLY::Domain::Component::IComponent* SelectedServer(IShellDocument* document) {
    CBriselDoc* doc = WizardDocument(document);
    TSLY::Domain::Component::IComponent* selected = doc ? doc->GetSelectedComponent() : nullptr;
    return selected && selected->IsA_m("SERVER") ? selected : nullptr;
}

} // namespace

void CMainFrame::CreateWizardCommands() {
    TSLY::Views::Wizard::InstallWizardWidgets();
    auto& c = *m_pCommands;
    c.SetHandler(ID_CONFIGURATION_WIZARD, [this] {
        if (!WizardDocument(m_pDocument))
            return;
        TSLY::Wizard::MVCFacade::GetInstance()->LaunchWizard();
        m_pCommands->UpdateAll();
    });
    c.SetUpdateRule(ID_CONFIGURATION_WIZARD,
                    [this](QAction& a) { a.setEnabled(WizardDocument(m_pDocument) != nullptr); });
    c.SetHandler(ID_COMPONENT_CONFIGSELECTEDWZD, [this] {
        if (auto* server = SelectedServer(m_pDocument)) {
            TSLY::Wizard::MVCFacade::GetInstance()->ReloadComponent(server);
            m_pCommands->UpdateAll();
        }
    });
    c.SetUpdateRule(ID_COMPONENT_CONFIGSELECTEDWZD,
                    [this](QAction& a) { a.setEnabled(SelectedServer(m_pDocument) != nullptr); });
}

} // namespace TSLY::Presentation::Shell
