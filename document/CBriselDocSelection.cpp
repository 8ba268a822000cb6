// The document's operations on the selection, the catalogue's choice and the cart's filed
// components.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"

namespace Doc = TSLY::Document;
using TSLY::Domain::Component::CComponentPool;

// A position without a configuration gives an empty label, so a caption can be asked for without a
// check first.
std::string CBriselDoc::GetConfigurationLabel(int position) const {
    const CConfiguration* configuration = GetConfigurationAt(position);
    return configuration ? configuration->GetSolution() : std::string();
}

void CBriselDoc::SelectTemplate(TSLY::Services::Database::CTBase* row) {
    // The catalogue holds the choice, not the document. It must be set before the broadcast,
    // because views refreshing on the hint read it from there.
    TSLY::Services::Database::CDatabase::GetInstance()->SetSelectedTemplate(row);
    UpdateAllViews(Doc::HINT_CATALOG_SELECTION);
}

void CBriselDoc::SelectFamily(const std::string* family) {
    TSLY::Services::Database::CDatabase::GetInstance()->SetSelectedFamilyTid(family);
    UpdateAllViews(Doc::HINT_CATALOG_SELECTION);
}

void CBriselDoc::SetSelectedStatus(int status) {
    if (!m_pConfiguration)
        return;
    // The configuration is asked again after the call and not compared with the argument, so a
    // request it leaves without effect does not mark the solution unsaved.
    const int before = m_pConfiguration->GetSelectedStatus();
    m_pConfiguration->SetSelectedStatus(status);
    // A new or existing part is quoted or left out: that is a change of the solution.
    if (m_pConfiguration->GetSelectedStatus() != before) {
        m_bStatusDocto = true;
        SetModifiedFlag(true);
    }
    // Views are told even when the status stayed the same; only a missing configuration ends the
    // method without a broadcast.
    UpdateAllViews(Doc::HINT_STATUS);
}

int CBriselDoc::GetSelectedStatus() const {
    // Having no configuration reads like having no selection. As an int the value is negative, so
    // compare it whole before testing status bits.
    return m_pConfiguration ? m_pConfiguration->GetSelectedStatus() : static_cast<int>(0x80000000u);
}

bool CBriselDoc::IsInstalledSupported() const {
    const TSLY::Domain::Component::CConfigArea* area =
        m_pConfiguration ? m_pConfiguration->GetActiveArea() : nullptr;
    return area && area->IsInstalledSupported();
}

int CBriselDoc::AddConnection(TSLY::Domain::Connection::CConnectionSnapshot* match, bool connect) {
    return m_pConfiguration ? m_pConfiguration->AddConnection(match, connect) : 0;
}

int CBriselDoc::RemoveFiledComponent(int id) {
    // A part that is gone already only leaves the cart.
    IComponent* component = CComponentPool::GetInstance()->GetComponent(id);
    // DONE makes a vanished part count as removed; for a live one the result of RemoveManualAdded
    // is passed on, refusals included.
    return component ? RemoveManualAdded(component) : DONE;
}

bool CBriselDoc::CanRemoveSelectedComponent() const {
    const IComponent* component = GetSelectedComponent();
    // Either bit alone refuses: status 5 passes, since 5 & 10 is 0, while status 6 leaves 2 and is
    // refused.
    if (!component || (component->GetInternalStatus() & (2 | 8)))
        return false;
    const TSLY::Domain::Component::CVisualObject* container = component->GetContainer();
    // Without a container there is nothing to take the component out of.
    // CanInstallSelectedComponent asks for the opposite, so the two cannot both hold for a
    // component in one state.
    return container && !container->IsKind("UNCONFIGURED", false);
}

bool CBriselDoc::CanInstallSelectedComponent() const {
    const IComponent* component = GetSelectedComponent();
    return component && (component->GetInternalStatus() & 4) && !component->GetContainer() &&
           !component->IsKind("KIT", false);
}

bool CBriselDoc::CanDeleteSelectedComponent() const {
    IComponent* component = GetSelectedComponent();
    if (!component)
        return false;
    // A component with neither bit 1 nor bit 16 is judged by its host, one step up only. With
    // status 4 and a host of status 16 the answer is true; without a host the component's own
    // status decides, and that is false.
    if (!(component->GetInternalStatus() & (1 | 16)))
        if (IComponent* host =
                TSLY::Domain::Configurator::CFinder::GetInstance()->GetHostComponent(component))
            component = host;
    return (component->GetInternalStatus() & (1 | 16)) != 0;
}

void CBriselDoc::InformComponentSelected(IComponent* component) {
    UpdateAllViews(Doc::HINT_SELECTED, component);
}

CBriselDoc::CConfiguration*
CBriselDoc::ConfigurationOf(const TSLY::Domain::Component::CVisualObject* object) const {
    const TSLY::Domain::Component::CVisualObject* root = object;
    // Only the outermost container is asked for its configuration, so the climb works at any
    // nesting depth. A null object skips the loop and ends at the current configuration.
    while (root && root->GetContainer())
        root = root->GetContainer();
    CConfiguration* holder = root ? root->GetConfiguration() : nullptr;
    return holder ? holder : m_pConfiguration;
}
