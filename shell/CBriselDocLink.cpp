/*
 * Connects the shell's document interface to the solution document. Plain queries and changes pass
 * to CBriselDoc, while the prompt and saved flags sit in the shared CFileManager and the chosen
 * template in CDatabase. A command is matched against the cases here first and otherwise goes to
 * CDocumentCommands; HandlesCommand, ExecuteCommand, IsCommandEnabled and IsCommandChecked follow
 * that split and have to be changed together. A hint goes from UpdateAllViews to the document,
 * which tells its observers, and comes back through OnUpdate to the one listener.
 */
#include "shell/CBriselDocLink.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CDocumentCommands.h"
#include "document/CFileManager.h"
#include "document/IPersistent.h"
#include "domain/UpdateHint.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/RackPreferencesCommand.h"
#include "domain/rules/CValidator.h"
#include "foundation/CMessageList.h"
#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>

namespace TSLY::Presentation::Shell {

namespace {
namespace Cmd = TSLY::Presentation::Commands;
using TSLY::Services::Persistent::CFileManager;

} // namespace

// The command handler takes a reference to the document, so the document has to be built first;
// the order of the members in the class ensures it. Until SetDialogs is called the handler works
// with null dialogs.
CBriselDocLink::CBriselDocLink()
    : m_pDocument(std::make_unique<CBriselDoc>()),
      m_pCommands(std::make_unique<TSLY::Document::CDocumentCommands>(*m_pDocument, nullptr)) {
    CBriselDoc::SetActiveDocument(m_pDocument.get());
    m_pDocument->AddObserver(this);
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    // The security controller gets the document before it loads the price columns, and the
    // document then starts with the controller's price format.
    security->SetBriselDoc(m_pDocument.get());
    security->LoadPriceColumns();
    m_pDocument->SetPriceFormat(security->GetPriceFormat());
}

CBriselDocLink::~CBriselDocLink() {
    // Members are destroyed only after this body, the listener first and the document last. Were
    // the link still an observer then, a late hint would reach a listener that is already gone.
    m_pDocument->RemoveObserver(this);
    // The controller's price columns point into the catalogue: they go with the document.
    TSLY::Services::Security::CSecurityCtr::Destroy();
    // Another link may have made its own document the active one since; that registration has to
    // stay.
    if (CBriselDoc::GetActiveDocument() == m_pDocument.get())
        CBriselDoc::SetActiveDocument(nullptr);
}

void CBriselDocLink::SetDialogs(TSLY::Document::IDocumentDialogs* dialogs) {
    // The handler is replaced as a whole, so a reference taken earlier from GetCommands no longer
    // holds. The document and its contents are untouched.
    m_pCommands = std::make_unique<TSLY::Document::CDocumentCommands>(*m_pDocument, dialogs);
}

bool CBriselDocLink::GetStatusDocto() const {
    return m_pDocument->GetStatusDocto();
}
void CBriselDocLink::SetStatusDocto(bool unsaved) {
    m_pDocument->SetStatusDocto(unsaved);
}
bool CBriselDocLink::IsModified() const {
    return m_pDocument->IsModified();
}
void CBriselDocLink::SetModifiedFlag(bool modified) {
    m_pDocument->SetModifiedFlag(modified);
}
std::string CBriselDocLink::GetTitle() const {
    return m_pDocument->GetTitle();
}
void CBriselDocLink::SetTitle(const std::string& title) {
    m_pDocument->SetTitle(title);
}

bool CBriselDocLink::Save() {
    return m_pDocument->Save();
}
bool CBriselDocLink::IsSaved() const {
    // The answer comes from the file manager, not from the document's own modified or unsaved
    // flags.
    return CFileManager::GetInstance()->IsSaved();
}
void CBriselDocLink::SetPrompt(bool prompt) {
    CFileManager::GetInstance()->SetPrompt(prompt);
}
bool CBriselDocLink::GetPromptStatus() const {
    return CFileManager::GetInstance()->GetPromptStatus();
}

void CBriselDocLink::OpenPath(const std::string& path) {
    const TSLY::Document::LoadOutcome outcome = m_pCommands->OpenPath(path);
    // The listener is called directly, not through the document's broadcast, and only for codes
    // that count as a load. For other codes this method sends no hint of its own.
    if (TSLY::Document::IsLoadResult(outcome.code) && m_onHint)
        m_onHint(TSLY::Document::HINT_EVERYTHING);
}

bool CBriselDocLink::IsPrintPreview() const {
    return m_pDocument->IsPrintPreview();
}
void CBriselDocLink::SetPrintPreview(bool preview) {
    m_pDocument->SetPrintPreview(preview);
}

TSLY::Domain::Configurator::CConfiguration* CBriselDocLink::GetConfiguration() const {
    return m_pDocument->GetConfiguration();
}

TSLY::Domain::Component::IComponent* CBriselDocLink::GetSelectedComponent() const {
    return m_pDocument->GetSelectedComponent();
}

bool CBriselDocLink::IsTemplateSelected() const {
    return TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate() != nullptr;
}

int CBriselDocLink::CreateComponentsByQty(int quantity) {
    // Zero, a negative quantity or no selected template gives -1 and creates nothing. Otherwise
    // the result is a fixed 7, not a count: a quantity of 3 also returns 7.
    if (quantity <= 0 || !IsTemplateSelected())
        return -1;
    m_pDocument->CreateComponentsByQty(quantity);
    return 7;
}

int CBriselDocLink::CreateComponent() {
    if (!IsTemplateSelected())
        return -1;
    return m_pDocument->CreateComponent();
}

std::string CBriselDocLink::GetConfigurationName() const {
    return m_pDocument->GetConfigurationName(m_pDocument->GetConfigurationPosition());
}

std::string CBriselDocLink::CreateConfiguration() {
    // The new configuration becomes the current one before its name is returned, so
    // GetConfigurationName and CleanConfiguration refer to it from here on.
    const int position = m_pDocument->CreateConfiguration();
    m_pDocument->SetConfigurationPosition(position);
    return m_pDocument->GetConfigurationName(position);
}

int CBriselDocLink::ConfigurationsCounter() const {
    return m_pDocument->ConfigurationsCounter();
}

void CBriselDocLink::DeleteConfiguration(const std::string& name) {
    for (int position = 0; position < m_pDocument->ConfigurationsCounter(); ++position)
        if (m_pDocument->GetConfigurationName(position) == name) {
            // The document may refuse the deletion, and the caller is not told. The search ends at
            // the first match either way, so a second configuration of the same name stays.
            if (m_pDocument->IsValidDeleteConfiguration(position))
                m_pDocument->DeleteConfiguration(position);
            return;
        }
}

void CBriselDocLink::DiscardConfiguration(const std::string& name) {
    for (int position = 0; position < m_pDocument->ConfigurationsCounter(); ++position)
        if (m_pDocument->GetConfigurationName(position) == name) {
            // Unlike DeleteConfiguration, this does not ask IsValidDeleteConfiguration first.
            m_pDocument->DeleteConfiguration(position);
            return;
        }
}

std::vector<std::string> CBriselDocLink::GetConfigurationNames() const {
    const int count = m_pDocument->ConfigurationsCounter();
    std::vector<std::string> names;
    // A negative count must not reach the conversion: -1 would become the largest size_t and
    // reserve would throw. With 0 instead, the loop does not run and the list is empty.
    names.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int position = 0; position < count; ++position)
        names.push_back(m_pDocument->GetConfigurationName(position));
    return names;
}

bool CBriselDocLink::RenameConfiguration(const std::string& from, const std::string& to) {
    for (int position = 0; position < m_pDocument->ConfigurationsCounter(); ++position)
        if (m_pDocument->GetConfigurationName(position) == from) {
            // Only the first configuration with the old name is renamed. False means that none had
            // it and nothing changed.
            m_pDocument->SetConfigurationName(position, to);
            return true;
        }
    return false;
}

void CBriselDocLink::CleanConfiguration() {
    m_pDocument->CleanConfiguration(m_pDocument->GetConfigurationPosition());
}

bool CBriselDocLink::IsAutoOn() const {
    return m_pDocument->IsAutoOn();
}

void CBriselDocLink::SetAutoArrange(bool on) {
    m_pDocument->SetAutoArrange(on);
}

const TSLY::Domain::Shopping::CPriceAdjustment& CBriselDocLink::GetAdjustment() const {
    return m_pDocument->GetAdjustment();
}

void CBriselDocLink::SetAdjustment(const TSLY::Domain::Shopping::CPriceAdjustment& adjustment) {
    // The value is stored before the hint goes out, so a view that reads it back on the hint gets
    // the new one. SetPriceFormat keeps the same order.
    m_pDocument->SetAdjustment(adjustment);
    UpdateAllViews(TSLY::Document::HINT_ADJUSTMENT);
}

int CBriselDocLink::GetPriceFormat() const {
    return m_pDocument->GetPriceFormat();
}

void CBriselDocLink::SetPriceFormat(int format) {
    m_pDocument->SetPriceFormat(format);
    UpdateAllViews(TSLY::Document::HINT_PRICE_FORMAT);
}

void CBriselDocLink::ResetForNewFile() {
    // The closed file's name goes with its contents.
    m_pDocument->SetTitle(CBriselDoc::NEW_TITLE);
    // The flags are cleared after the contents are deleted, so a change mark set while emptying
    // the document cannot survive into the new file.
    m_pDocument->DeleteContents();
    m_pDocument->SetStatusDocto(false);
    m_pDocument->SetModifiedFlag(false);
    CFileManager::GetInstance()->SetPrompt(true);
    CFileManager::GetInstance()->SetSaved(false);
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // The selected template belongs to the shared database and would outlive the closed file. With
    // it cleared, CreateComponent returns -1 until a template is chosen again.
    database->SetSelectedTemplate(nullptr);
    database->SetSelectedFamilyTid(nullptr);
}

void CBriselDocLink::SetWorkingMode(int mode) {
    m_pDocument->SetWorkingMode(mode);
}

void CBriselDocLink::UpdateAllViews(long hint) {
    m_pDocument->UpdateAllViews(hint);
}

void CBriselDocLink::OnUpdate(long hint, void* /*object*/) {
    // Calling an empty std::function throws, and hints can arrive before a listener is set.
    if (m_onHint)
        m_onHint(hint);
}

// ---- Commands ----

bool CBriselDocLink::HandlesCommand(int command) const {
    // A command with its own case in ExecuteCommand belongs in this list too. One listed here
    // without such a case would fall through to CDocumentCommands.
    switch (command) {
    case Cmd::ID_COMPONENT_DELETE:
    case Cmd::ID_COMPONENT_REMOVE:
    case Cmd::ID_COMPONENT_INSTALL:
    case Cmd::ID_CONFIGURATION_VALIDATE:
    case Cmd::ID_WORKSPACE_AUTOCONNECT:
    case Cmd::ID_WORKSPACE_RACKPREFERENCES:
    case Cmd::ID_AUTOARRANGE_ON:
    case Cmd::ID_SETSTATUS_NEW:
    case Cmd::ID_SETSTATUS_EXISTING:
    case Cmd::ID_SETSTATUS_INSTALLED:
    case Cmd::ID_GOTO_KIT:
    case Cmd::ID_GOTO_INSTALLED:
        return true;
    default:
        return m_pCommands->Handles(command);
    }
}

// IsCommandEnabled is not consulted here, so the private handlers test their own preconditions
// again and return quietly when these are not met.
void CBriselDocLink::ExecuteCommand(int command) {
    switch (command) {
    case Cmd::ID_COMPONENT_DELETE:
        m_pDocument->DeleteSelectedComponent();
        // Deleting needs the hint sent from here, whereas removing and installing send none from
        // this method.
        UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        return;
    case Cmd::ID_COMPONENT_REMOVE:
        // The document asks its questions and tells the views itself.
        m_pDocument->RemoveSelectedComponent();
        return;
    case Cmd::ID_COMPONENT_INSTALL:
        m_pDocument->InstallSelectedComponent();
        return;
    case Cmd::ID_CONFIGURATION_VALIDATE:
        Validate();
        return;
    case Cmd::ID_WORKSPACE_AUTOCONNECT:
        AutoConnect();
        return;
    case Cmd::ID_WORKSPACE_RACKPREFERENCES:
        RackPreferences();
        return;
    case Cmd::ID_AUTOARRANGE_ON:
        AutoArrangeOn();
        return;
    case Cmd::ID_SETSTATUS_NEW:
        // The statuses are bits, not a running number, which is why installed is 4 and not 3.
        // IsCommandChecked tests the same bits.
        m_pDocument->SetSelectedStatus(1);
        return;
    case Cmd::ID_SETSTATUS_EXISTING:
        m_pDocument->SetSelectedStatus(2);
        return;
    case Cmd::ID_SETSTATUS_INSTALLED:
        m_pDocument->SetSelectedStatus(4);
        return;
    case Cmd::ID_GOTO_KIT:
    case Cmd::ID_GOTO_INSTALLED:
        GoTo(command);
        return;
    default:
        if (HandlesCommand(command))
            m_pCommands->Execute(command);
    }
}

bool CBriselDocLink::IsCommandEnabled(int command) const {
    switch (command) {
    case Cmd::ID_COMPONENT_DELETE:
        return m_pDocument->CanDeleteSelectedComponent();
    case Cmd::ID_COMPONENT_REMOVE:
        return m_pDocument->CanRemoveSelectedComponent();
    case Cmd::ID_COMPONENT_INSTALL:
        return m_pDocument->CanInstallSelectedComponent();
    case Cmd::ID_WORKSPACE_AUTOCONNECT:
        // This is the same condition AutoConnect tests before it starts; keep the two alike.
        return GetConfiguration() != nullptr && !GetConfiguration()->IsEmpty();
    case Cmd::ID_CONFIGURATION_VALIDATE:
    case Cmd::ID_WORKSPACE_RACKPREFERENCES:
    case Cmd::ID_AUTOARRANGE_ON:
        return GetConfiguration() != nullptr;
    case Cmd::ID_SETSTATUS_NEW:
    case Cmd::ID_SETSTATUS_EXISTING: {
        // Associated parts and kit members take the status of what brought them.
        const auto* selected = GetSelectedComponent();
        return selected && !selected->IsAssociated() && !selected->IsKitMember();
    }
    case Cmd::ID_SETSTATUS_INSTALLED:
        return m_pDocument->IsInstalledSupported();
    case Cmd::ID_GOTO_KIT:
    case Cmd::ID_GOTO_INSTALLED: {
        // Any selected kit member can go to its kit, but going to the installed place also needs a
        // container.
        const auto* selected = GetSelectedComponent();
        return selected && selected->IsKind("KIT_MEMBER", false) &&
               (command == Cmd::ID_GOTO_KIT || selected->GetContainer() != nullptr);
    }
    default:
        // The state is asked for only when the command is handled, so an unknown command is simply
        // disabled.
        return HandlesCommand(command) && m_pCommands->GetState(command).enabled;
    }
}

bool CBriselDocLink::IsCommandChecked(int command) const {
    if (command == Cmd::ID_AUTOARRANGE_ON)
        return IsAutoOn();
    // The status bits: 1 new, 2 existing, 4 installed (none set when nothing is selected).
    const int status = m_pDocument->GetSelectedStatus();
    // Each bit is tested on its own. Status 2 checks only the existing command, since 2 & 1 and 2
    // & 4 are both 0; status 0 checks none of the three.
    if (command == Cmd::ID_SETSTATUS_NEW)
        return (status & 1) != 0;
    if (command == Cmd::ID_SETSTATUS_EXISTING)
        return (status & 2) != 0;
    if (command == Cmd::ID_SETSTATUS_INSTALLED)
        return (status & 4) != 0;
    return HandlesCommand(command) && m_pCommands->GetState(command).checked;
}

void CBriselDocLink::Validate() {
    auto* configuration = GetConfiguration();
    if (!configuration)
        return;
    // The report goes to the installed viewer (the report window in the program).
    TSLY::Domain::Configurator::CValidator::GetInstance()->ValidateConfigArea(configuration);
}

void CBriselDocLink::AutoConnect() {
    auto* configuration = GetConfiguration();
    if (!configuration || configuration->IsEmpty())
        return;
    // The configuration asks for the preferences itself; a cancelled dialog changes nothing.
    if (configuration->DoAutoConnect() == TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::IDCANCEL)
        return;
    // Every outcome but a cancel reaches this line and refreshes the connections.
    UpdateAllViews(TSLY::Document::HINT_CONNECTIONS);
}

void CBriselDocLink::RackPreferences() {
    auto* configuration = GetConfiguration();
    auto* preferences = m_pDocument->GetRackPreferencesDlg();
    if (!configuration || !preferences)
        return;
    const auto outcome = TSLY::Domain::Configurator::EditRackPreferences(*configuration, *preferences);
    // Only a reported change marks the work unsaved. The hints are sent one by one whether or not
    // that flag is set, and an empty list tells no view anything.
    if (outcome.changed)
        MarkUnsaved();
    for (long hint : outcome.hints)
        UpdateAllViews(hint);
}

void CBriselDocLink::GoTo(int command) {
    auto* selected = GetSelectedComponent();
    if (!selected || !selected->IsKind("KIT_MEMBER", false))
        return;
    // The kit a member belongs to is the component it was added with.
    TSLY::Domain::Component::IComponent* target =
        command == Cmd::ID_GOTO_KIT
            ? selected->GetLinkedComponent()
            : dynamic_cast<TSLY::Domain::Component::IComponent*>(selected->GetContainer(std::string("BOX")));
    // Either way can end without a target: no linked component, no BOX container, or a container
    // that is not an IComponent, for which the cast gives null. The selection then stays as it
    // was.
    if (!target)
        return;
    // The target is selected before the hint goes out, so views that react to it do not work from
    // the old selection.
    target->Select();
    UpdateAllViews(TSLY::Document::HINT_GO_TO);
    m_pDocument->InformComponentSelected(target);
}

void CBriselDocLink::AutoArrangeOn() {
    auto* configuration = GetConfiguration();
    // Running the command again while the configuration already arranges itself does nothing; it
    // does not switch the setting off.
    if (!configuration || configuration->IsAutoArrange())
        return;
    configuration->ApplyAutoArrangeOn();
    UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
}

} // namespace TSLY::Presentation::Shell
