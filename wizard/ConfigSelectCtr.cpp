/*
 * Runs the windows that come before a server's pages. ConfigSelectCtr shows the catalogue in a
 * modal window and, from its Configure event, creates a cart group and a server, drops the server
 * into the unconfigured area and then opens either the form-factor step or the pages.
 * CTOConfigSelectorCtr takes over that same server and opens the pages after a board is chosen.
 * Both remember the server and its group so that Destroy can delete them, and the pages are
 * attached as a child so that their cancel comes back here.
 */
#include "wizard/ConfigSelectCtr.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CValidator.h"
#include "platform/UserMessages.h"
#include "wizard/CatalogModel.h"
#include "wizard/ConfigModel.h"
#include "wizard/MVCFacade.h"

#include <algorithm>

namespace TSLY::Wizard {

namespace E = MVCEvent;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Services::Database::CDatabase;

void DeleteServerAndGroup(IComponent* component, TSLY::Domain::Shopping::CShoppingGroup* group) {
    CBriselDoc* document = Utility::GetDoc();
    if (!document)
        return;
    if (component)
        document->DeleteComponent(component);
    auto* cart = document->GetShoppingArea();
    if (!cart || !group)
        return;
    const auto& groups = cart->GetGroupList();
    // The group is searched for by address in the cart's own list and not dereferenced, because
    // the pointer may be stale by now.
    if (std::any_of(groups.begin(), groups.end(), [&](const auto& each) { return each.get() == group; }))
        cart->DeleteGroup(group);
}

ConfigSelectCtr::ConfigSelectCtr() {
    RegisterHandler(E::GET_MAIN_BANNER, [](IMVCComponent*, MVCArgs&) {});
    RegisterHandler(E::CANCEL, [this](IMVCComponent*, MVCArgs&) { Destroy(); });
    RegisterHandler(E::CONFIGURE_SELECTED_MODEL,
                    [this](IMVCComponent*, MVCArgs&) { On_ConfigureSelectedModel(); });
    RegisterHandler(E::RESTART_WIZARD, [this](IMVCComponent*, MVCArgs&) { LaunchWizard(); });
}

void ConfigSelectCtr::LaunchWizard() {
    m_CatalogModel = m_arena.Make<CatalogModel>();
    auto* window = m_arena.Widget({WidgetKind::ConfigSelect});
    if (!window)
        return;
    // Taken before any handler can touch the document. No server exists yet, hence the null
    // component.
    m_checkpoint.emplace(Utility::GetDoc(), nullptr);
    MVC(nullptr, window, this);
    auto* info = m_arena.Widget({WidgetKind::ComponentInfo});
    auto* infoCtr = m_arena.Make<ComponentInfoCtr>();
    MVC(m_CatalogModel, info, infoCtr);
    auto* catalog = m_arena.Widget({WidgetKind::Catalog});
    auto* catalogCtr = m_arena.Make<CatalogCtr>();
    MVC(m_CatalogModel, catalog, catalogCtr);
    AddChild("ComponentInfo", infoCtr);
    AddChild("Catalog", catalogCtr);
    if (catalog)
        catalog->PlaceItem(info, 2, 2, 4, 8, true);
    window->SetContentPanel(catalog);
    window->SetWindowSize(800, 520);
    // The handlers run while this call is waiting, so the checkpoint must live until it returns.
    // Dropping it afterwards leaves a later Destroy with nothing to restore.
    window->ShowModal();
    m_checkpoint.reset();
}

// Deletes first and restores second, so that the restored flags and group numbering are not
// disturbed by the deletion. Clearing the pointers keeps a second call from deleting the same
// server again.
void ConfigSelectCtr::Destroy() {
    if (m_configComponent) {
        DeleteServerAndGroup(m_configComponent, m_pCreatedGroup);
        m_configComponent = nullptr;
        m_pCreatedGroup = nullptr;
    }
    if (m_checkpoint)
        m_checkpoint->Restore();
    AbstractController::Destroy();
}

// Queries the component and its descendants one by one, using the nomenclature of the top
// component for each query. Results are appended: out is not cleared, and a template that fits two
// descendants appears twice.
void ConfigSelectCtr::GetCompatibles(IComponent* component, const std::string& category, TemplateList& out) {
    if (!component)
        return;
    ComponentList candidates{component};
    component->CollectDescendants(candidates, TSLY::Domain::Component::ALL_EXT,
                                  TSLY::Domain::Component::ALL_INT);
    const int nomm = Utility::NommOf(component);
    for (IComponent* candidate : candidates) {
        if (!candidate->GetTemplate())
            continue;
        TSLY::Services::Database::CTRowList rows;
        std::string error;
        CDatabase::GetInstance()->GetCompatibilities(candidate->GetTemplate(), category, rows, error, false,
                                                     true, nomm);
        const TemplateList found = AsTemplates(rows);
        out.insert(out.end(), found.begin(), found.end());
    }
}

// The catalogue decides, not a flag on the server: one compatible form factor for the server or a
// descendant is enough.
bool ConfigSelectCtr::IsCTO(IComponent* component) {
    TemplateList templates;
    GetCompatibles(component, "Form Factor", templates);
    return !templates.empty();
}

void ConfigSelectCtr::On_ConfigureSelectedModel() {
    CBriselDoc* document = Utility::GetDoc();
    CTComponent* row = m_CatalogModel ? m_CatalogModel->GetConfigTemplate() : nullptr;
    if (!document || !row)
        return;
    const int priceType = m_CatalogModel->GetPriceType();
    m_pCreatedGroup = document->GetShoppingArea()->CreateGroup();
    SetNommUse(static_cast<unsigned>(row->GetNomenclature()));
    m_configComponent =
        TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(row, true, 1, nullptr);
    // The group already exists at this point, so a failed creation has to take it back along with
    // its number.
    if (!m_configComponent) {
        DeleteServerAndGroup(nullptr, m_pCreatedGroup);
        m_pCreatedGroup = nullptr;
        if (m_checkpoint)
            m_checkpoint->Restore();
        return;
    }
    std::vector<std::string> modes{"VALIDATE_SYSTEM_UNIT"};
    TSLY::Domain::Rules::MessageList messages;
    // The messages belong to this method and are deleted unshown; they do not stop the drop that
    // follows.
    TSLY::Domain::Configurator::CValidator::GetInstance()->Validate(nullptr, modes, messages,
                                                                    m_configComponent, nullptr);
    for (CMessages* message : messages)
        delete message;
    // Comparing this count before and after the drop shows whether the rules have already
    // displayed a message. If it goes from 4 to 5, ReportRefusedDrop stays silent.
    const unsigned long shownBefore = TSLY::Platform::ShownMessageCount();
    const int result = CLocator::GetInstance()->DropComponent(
        nullptr, m_configComponent, document->GetUnConfigured(), nullptr, &kUnconfiguredModes);
    if (result != 7) {
        const bool told = TSLY::Platform::ShownMessageCount() != shownBefore;
        // Nothing of a refused server stays behind: neither the unplaced server nor its group,
        // nor the group's number. The selection window closes after this handler, so the user
        // is told, or the click would seem to have done nothing.
        const std::string description = m_configComponent->GetDescription();
        // The description was copied first, since the component cannot be asked after this call.
        DeleteServerAndGroup(m_configComponent, m_pCreatedGroup);
        m_configComponent = nullptr;
        m_pCreatedGroup = nullptr;
        if (m_checkpoint)
            m_checkpoint->Restore();
        ReportRefusedDrop(description, told);
        return;
    }
    document->SetModifiedFlag(true);
    document->SetStatusDocto(true);
    m_configComponent->SetIntMode("WIZARD_PRICE_TYPE", priceType);
    if (IsCTO(m_configComponent)) {
        IComponent* server = m_configComponent;
        const int id = server->GetRunTimeID();
        MVCFacade::GetInstance()->LaunchWizardCTO(server);
        // A cancel of the form-factor step deleted the server and its group already.
        TSLY::Domain::Component::ComponentList live;
        // The server may be gone, so its id was read before the step and the pointer is now only
        // compared, not followed. Both id and address must match a pooled component for the server
        // to count as alive.
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponentsById(id, live);
        if (std::find(live.begin(), live.end(), server) == live.end()) {
            m_configComponent = nullptr;
            m_pCreatedGroup = nullptr;
            if (m_checkpoint)
                m_checkpoint->Restore();
        }
        return;
    }
    // The child is attached before Configure, which takes a checkpoint of its own only when it has
    // no parent. The price type must also be set first, because Configure copies it into the
    // model.
    auto* container = m_arena.Make<ContainerCtr>();
    AddChild("WizardContainer", container);
    container->SetPriceType(priceType);
    container->Configure(m_configComponent);
}

CTOConfigSelectorCtr::CTOConfigSelectorCtr() {
    RegisterHandler(E::CANCEL, [this](IMVCComponent*, MVCArgs&) { Destroy(); });
    RegisterHandler(E::CONFIGURE_SELECTED_MODEL,
                    [this](IMVCComponent*, MVCArgs&) { On_ConfigureSelectedModel(); });
}

// The server is already in the document here, so its group is found through the server's run-time
// id instead of being created.
void CTOConfigSelectorCtr::LaunchWizardCTO(IComponent* component) {
    m_ConfigComponent = component;
    CBriselDoc* document = Utility::GetDoc();
    if (document && component && document->GetShoppingArea())
        m_pGroup = document->GetShoppingArea()->FindGroup(component->GetRunTimeID());
    m_ConfigModel = m_arena.Make<ConfigModel>();
    m_ConfigModel->SetConfigComponent(component);
    auto* window = m_arena.Widget({WidgetKind::ConfigSelect});
    if (!window)
        return;
    MVC(nullptr, window, this);
    auto* info = m_arena.Widget({WidgetKind::ComponentInfo});
    auto* infoCtr = m_arena.Make<ComponentInfoCtr>();
    MVC(m_ConfigModel, info, infoCtr);
    auto* selector = m_arena.Widget({WidgetKind::CTOSelector, "", SectionType::CTO, 0, component});
    auto* selectorCtr = m_arena.Make<CTOSelectorCtr>();
    MVC(m_ConfigModel, selector, selectorCtr);
    AddChild("ComponentInfo", infoCtr);
    AddChild("Catalog", selectorCtr);
    if (selector)
        selector->PlaceItem(info, 1, 1, 21, 13, true);
    window->SetContentPanel(selector);
    window->SetWindowSize(800, 520);
    window->ShowModal();
}

// Takes no checkpoint and restores none. When LaunchWizardCTO returns, ConfigSelectCtr finds the
// server missing from the pool and restores its own checkpoint.
void CTOConfigSelectorCtr::Destroy() {
    if (m_ConfigComponent) {
        DeleteServerAndGroup(m_ConfigComponent, m_pGroup);
        m_ConfigComponent = nullptr;
        m_pGroup = nullptr;
    }
    AbstractController::Destroy();
}

void CTOConfigSelectorCtr::On_ConfigureSelectedModel() {
    CBriselDoc* document = Utility::GetDoc();
    if (!document || !m_ConfigComponent || !m_ConfigModel)
        return;
    const int priceType = m_ConfigModel->GetPriceType();
    CLocator::GetInstance()->DropComponent(nullptr, m_ConfigComponent, document->GetUnConfigured(), nullptr,
                                           &kUnconfiguredModes);
    // As a child of this controller, the pages pass their cancel to Destroy above, which deletes
    // the server and its group.
    auto* container = m_arena.Make<ContainerCtr>();
    AddChild("WizardContainer", container);
    container->SetPriceType(priceType);
    container->Configure(m_ConfigComponent);
}

} // namespace TSLY::Wizard
