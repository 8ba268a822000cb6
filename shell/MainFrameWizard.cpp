// The main window's wizard commands: the wizard from its model selection, the wizard's pages on
// the server selected in the document (also on a double click in a workspace or explorer), and
// the choice of opening them on every server the Add command or the catalogue tree places.
#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CFinder.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCommandRegistry.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "views/wizard/WizardQtWidgets.h"
#include "wizard/MVCFacade.h"

#include <QAction>
#include <QPointer>
#include <QUrl>

namespace TSLY::Presentation::Shell {

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Component::IComponent;

namespace {

// The frame's choice, off until the user turns it on.
constexpr const char* kAlwaysAddWithWizard = "alwaysAddWithWizard";

// The wizard configures servers: the selection, or the component it is an inner part of.
IComponent* ServerOf(IComponent* selected) {
    IComponent* valid =
        selected ? TSLY::Domain::Configurator::CFinder::GetInstance()->GetValidComponent(selected, 14)
                 : nullptr;
    return valid && valid->IsA_m("SERVER") ? valid : nullptr;
}

IComponent* SelectedServer(IShellDocument* document) {
    CBriselDoc* doc = CBriselDocLink::DocumentOf(document);
    return doc ? ServerOf(doc->GetSelectedComponent()) : nullptr;
}

// The wizard's pages on the server; the document then holds unsaved work, unless the user
// cancelled (the wizard has left the document as it was).
void Configure(IShellDocument* document, CCommandRegistry& commands, IComponent* server) {
    const bool finished = TSLY::Wizard::MVCFacade::GetInstance()->ReloadComponent(server);
    if (CBriselDoc* doc = CBriselDocLink::DocumentOf(document); doc && finished) {
        doc->SetModifiedFlag(true);
        doc->SetStatusDocto(true);
    }
    document->UpdateAllViews(HINT_MODEL);
    commands.UpdateAll();
}

} // namespace

void CMainFrame::RegisterWizardCommands() {
    TSLY::Views::Wizard::InstallWizardWidgets();
    // The model information's links go the way of every web address the program opens.
    QPointer<CMainFrame> frame(this);
    TSLY::Views::Wizard::SetWizardLinkOpener(
        [frame](const QUrl& url) { return frame && frame->m_urlOpener ? frame->m_urlOpener(url) : false; });
    auto& c = *m_pCommands;
    c.SetHandler(ID_CONFIGURATION_WIZARD, [this] {
        if (!CBriselDocLink::DocumentOf(m_pDocument))
            return;
        TSLY::Wizard::MVCFacade::GetInstance()->LaunchWizard();
        // The servers it added (or a cancel's removals) are shown in every window at once.
        m_pDocument->UpdateAllViews(HINT_MODEL);
        m_pCommands->UpdateAll();
    });
    c.SetUpdateRule(ID_CONFIGURATION_WIZARD,
                    [this](QAction& a) { a.setEnabled(CBriselDocLink::DocumentOf(m_pDocument) != nullptr); });
    c.SetHandler(ID_COMPONENT_CONFIGSELECTEDWZD, [this] {
        if (auto* server = SelectedServer(m_pDocument))
            Configure(m_pDocument, *m_pCommands, server);
    });
    c.SetUpdateRule(ID_COMPONENT_CONFIGSELECTEDWZD,
                    [this](QAction& a) { a.setEnabled(SelectedServer(m_pDocument) != nullptr); });
    c.SetHandler(ID_COMPONENT_ALWAYSADDWZD,
                 [this] { setProperty(kAlwaysAddWithWizard, !property(kAlwaysAddWithWizard).toBool()); });
    c.SetUpdateRule(ID_COMPONENT_ALWAYSADDWZD,
                    [this](QAction& a) { a.setChecked(property(kAlwaysAddWithWizard).toBool()); });
}

void CMainFrame::ConfigureAddedWithWizard(IComponent* selectedBefore) {
    if (!property(kAlwaysAddWithWizard).toBool() || !CBriselDocLink::DocumentOf(m_pDocument))
        return;
    // A placed component becomes the selection; an unchanged selection means nothing was placed.
    IComponent* selected = CBriselDocLink::DocumentOf(m_pDocument)->GetSelectedComponent();
    if (selected != selectedBefore)
        ConfigureDroppedWithWizard(selected);
}

void CMainFrame::ConfigureDroppedWithWizard(IComponent* dropped) {
    if (!property(kAlwaysAddWithWizard).toBool() || !CBriselDocLink::DocumentOf(m_pDocument))
        return;
    if (dropped && dropped->IsA_m("SERVER"))
        Configure(m_pDocument, *m_pCommands, dropped);
}

void CMainFrame::ConfigureSelectedOnDoubleClick() {
    m_pCommands->Execute(ID_COMPONENT_CONFIGSELECTEDWZD);
}

} // namespace TSLY::Presentation::Shell
