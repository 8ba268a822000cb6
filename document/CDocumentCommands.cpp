/*
 * Carries out the document's menu commands and says which of them can be chosen or are ticked.
 * Handles decides whether a command belongs here, Execute sends it to its handler or to the main
 * window's callback m_frame, and GetState answers from the document, the settings lists and the
 * clipboard. Handlers change the one m_document and ask the user through m_pDialogs, which may be
 * null. Changing country or solution needs an empty document, since both reload the catalogue.
 * OpenPath loads a file, settles it as the current work and reports what was left out.
 */
#include "document/CDocumentCommands.h"

#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "document/CFileManager.h"
#include "document/IDocumentDialogs.h"
#include "document/PayloadXml.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/BusyNotice.h"
#include "platform/ProgramExit.h"
#include "platform/UserMessages.h"

#include <strings.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace TSLY::Document {

using TSLY::Domain::Component::IComponent;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Persistent::CClipboardManager;
using TSLY::Services::Persistent::CFileManager;

namespace {
// The one result of CConfiguration::AddComponent that OnPaste takes as success; after any other
// the pasted component is discarded.
constexpr int RULE_DONE = 7;

// Ties a menu command to the two names of its connection kind: kind is what the document's IsShown
// and SetShown are asked with, key is the entry in the menu_ini settings that
// OnToggleConnectionKind sets.
struct ConnectionKind {
    int command;
    const char* kind;
    const char* key;
};
constexpr ConnectionKind KINDS[] = {
    {ID_SHOW_POWER, "POWER_CONNECTION", "VPOWER_CONNECTION"},
    {ID_SHOW_CONSOLE, "CONSOLE_CONNECTION", "VCONSOLE_CONNECTION"},
    {ID_SHOW_SCSI, "SCSI_CONNECTION", "VSCSI_CONNECTION"},
    {ID_SHOW_FIBRE_CHANNEL, "FC_CONNECTION", "VFC_CONNECTION"},
    {ID_SHOW_NETWORK, "NETWORK_CONNECTION", "VNETWORK_CONNECTION"},
    {ID_SHOW_REMOTE_IO, "RIO_CONNECTION", "VRIO_CONNECTION"},
};

// Null means that the command is not a connection toggle; Handles, Execute and GetState use the
// result as that test. A new kind therefore needs only a row in KINDS to be handled, ticked and
// toggled.
const ConnectionKind* FindKind(int command) {
    for (const ConnectionKind& kind : KINDS)
        if (kind.command == command)
            return &kind;
    return nullptr;
}

// The position in the returned list is the position in the menu: the solution and language
// commands are numbered from their first id, so ID_SOLUTION_FIRST + 2 means the third entry. The
// list is read again on each call, so its length must be checked against the index every time.
std::vector<std::string> Entries(const char* document, const char* element) {
    std::vector<std::string> list;
    CIni::GetInstance()->GetValueList(document, list, element);
    return list;
}

std::string LoadingText() {
    std::string text;
    CMessageList::GetInstance()->GetMessage("INF_MSG_LOADING_CONFIGURATION", text);
    return text;
}

// The selected component that Copy takes: a compartment's host; none for an area.
IComponent* CopySource(const CBriselDoc& document) {
    auto* configuration = document.GetConfiguration();
    auto* area = configuration ? configuration->GetActiveArea() : nullptr;
    IComponent* current = area ? area->GetCurrentComponent() : nullptr;
    if (current && current->IsKind("COMPARTMENT", false))
        current = TSLY::Domain::Configurator::CFinder::GetInstance()->GetHostComponent(current);
    // Tested after the step to the host, so that a missing host or one that is an area is refused
    // as well.
    if (!current || current->IsKind("CONFIG_AREA", false))
        return nullptr;
    return current;
}
} // namespace

CDocumentCommands::CDocumentCommands(CBriselDoc& document, IDocumentDialogs* dialogs)
    : m_document(document), m_pDialogs(dialogs) {}

// Names the commands that the main window carries out through the m_frame callback. Handles and
// Execute both ask here, so a command added to this list needs no case in Execute unless the
// document must be prepared first, as for the print preview.
bool CDocumentCommands::IsFrameCommand(int command) {
    switch (command) {
    case ID_FILE_CLOSE:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_USER_ACCESS_LEVEL:
    case ID_VIEW_COMPONENT_CATALOG:
    case ID_VIEW_FIND_A_PART:
    case ID_VIEW_DATABASE_WINDOW:
    case ID_VIEW_EXPAND_COLLAPSE:
    case ID_CONFIGURATION_VALIDATE:
    case ID_CONFIGURATION_WIZARD:
    case ID_CONFIGURATION_RACK_PREFERENCES:
        return true;
    default:
        return false;
    }
}

// A frame command counts as handled only while the callback is set; that is what allows Execute to
// call m_frame without a test of its own. The answer does not depend on whether the command is
// enabled at the moment, so the handlers check their own conditions again.
bool CDocumentCommands::Handles(int command) const {
    if (IsFrameCommand(command))
        return static_cast<bool>(m_frame);
    switch (command) {
    case ID_FILE_EXPORT:
    case ID_FILE_PRINT_SETUP:
    case ID_COUNTRY:
    case ID_CUSTOMER_INFORMATION:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_RESERVE_LOCATION:
    case ID_FREE_LOCATION:
        return true;
    default:
        return FindKind(command) || (command >= ID_SOLUTION_FIRST && command <= ID_SOLUTION_LAST) ||
               (command >= ID_LANGUAGE_FIRST && command <= ID_LANGUAGE_LAST);
    }
}

bool CDocumentCommands::Execute(int command) {
    // Lets through only known commands. The default branch below relies on it: whatever is neither
    // a frame command, a connection kind nor a solution must be a language.
    if (!Handles(command))
        return false;
    switch (command) {
    case ID_FILE_EXPORT:
        OnFileExport();
        break;
    case ID_FILE_PRINT_SETUP:
        OnPrintSetup();
        break;
    // Also a frame command, but it has its own case because the document must be told of the
    // preview before the window is called.
    case ID_FILE_PRINT_PREVIEW:
        OnPrintPreview();
        break;
    case ID_COUNTRY:
        OnCountry();
        break;
    case ID_CUSTOMER_INFORMATION:
        OnCustomerInformation();
        break;
    case ID_EDIT_COPY:
        OnCopy();
        break;
    case ID_EDIT_PASTE:
        OnPaste();
        break;
    case ID_RESERVE_LOCATION:
    case ID_FREE_LOCATION:
        OnReserveLocation(command == ID_RESERVE_LOCATION);
        break;
    default:
        // Only the upper end of the solution range is tested, so the language ids must lie above
        // it; a lower one would reach OnSolution with a wrong index.
        if (IsFrameCommand(command))
            m_frame(command);
        else if (FindKind(command))
            OnToggleConnectionKind(command);
        else if (command <= ID_SOLUTION_LAST)
            OnSolution(command - ID_SOLUTION_FIRST);
        else
            OnLanguage(command - ID_LANGUAGE_FIRST);
    }
    return true;
}

// Works out whether a command is enabled and ticked without changing the document. A command that
// has no branch here keeps the values a new CommandState starts with.
CommandState CDocumentCommands::GetState(int command) const {
    CommandState state;
    if (command == ID_FILE_PRINT_SETUP || command == ID_FILE_PRINT || command == ID_FILE_PRINT_PREVIEW) {
        const auto* pool = TSLY::Domain::Component::CComponentPool::HasInstance()
                               ? TSLY::Domain::Component::CComponentPool::GetInstance()
                               : nullptr;
        // There is nothing to print without components: a pool that does not exist counts the same
        // as an empty one.
        state.enabled = pool && !pool->IsEmpty();
        // Printing runs in the main window's views, the setup in its dialog; without them the
        // commands are not offered.
        if (command == ID_FILE_PRINT_SETUP)
            state.enabled = state.enabled && m_pDialogs && m_pDialogs->CanSetupPrinter();
        else
            state.enabled = state.enabled && m_frame;
    } else if (const ConnectionKind* kind = FindKind(command)) {
        // Only the tick is set; enabled keeps its starting value.
        state.checked = m_document.IsShown(kind->kind);
    } else if (command >= ID_SOLUTION_FIRST && command <= ID_SOLUTION_LAST) {
        const std::vector<std::string> solutions = Entries("solution_ini", "SOLUTION");
        const auto index = static_cast<std::size_t>(command - ID_SOLUTION_FIRST);
        // The range test must stand before the access: with two solutions installed, the command
        // for a third has index 2 and is neither ticked nor enabled.
        state.checked = index < solutions.size() && solutions[index] == m_document.GetSolution();
        // A solution change clears the whole document: only an empty one may change.
        state.enabled = index < solutions.size() && AreAllAreasEmpty();
    } else if (command >= ID_LANGUAGE_FIRST && command <= ID_LANGUAGE_LAST) {
        const std::vector<std::string> languages = Entries("language_ini", "LANGUAGE");
        const auto index = static_cast<std::size_t>(command - ID_LANGUAGE_FIRST);
        state.checked = index < languages.size() && languages[index] == m_document.GetLanguage();
        state.enabled = index < languages.size();
    } else if (command == ID_EDIT_COPY) {
        const IComponent* selected = m_document.GetSelectedComponent();
        // Associated parts and kit members are not offered for copying by themselves. This looks
        // at the selection itself, while OnCopy goes on from a compartment to its host.
        state.enabled = selected && !selected->IsAssociated() && !selected->IsKitMember();
    } else if (command == ID_EDIT_PASTE) {
        // Both are needed: the document must have been marked by a copy, and the clipboard must
        // still hold the format, which another program may have replaced since.
        state.enabled =
            m_document.IsCopied() && CClipboardManager::GetInstance()->IsClipboardFormatAvailable();
    }
    return state;
}

// The guard before a change of country or solution. It looks through the suite and floor of each
// configuration, not just the active one, then the unconfigured area and the cart. The last two
// may be missing, which counts as empty.
bool CDocumentCommands::AreAllAreasEmpty() const {
    for (auto* configuration : m_document.GetConfigurationList())
        if (!configuration->GetSuite()->IsEmpty() || !configuration->GetFloor()->IsEmpty())
            return false;
    if (m_document.GetUnConfigured() && !m_document.GetUnConfigured()->IsEmpty())
        return false;
    // Groups may remain in an empty cart; only a component in one of them counts as work.
    if (auto* cart = m_document.GetShoppingArea())
        for (const auto& group : cart->GetGroupList())
            if (!group->GetComponentList().empty())
                return false;
    return true;
}

namespace {
std::vector<xercesc::DOMElement*> Elements(const char* name, xercesc::DOMElement* parent) {
    std::vector<xercesc::DOMElement*> list;
    xercesc::DOMNodeList* nodes = CIni::GetInstance()->GetNodes("solution_ini", name, parent);
    // The list may be null, which gives an empty result. Other nodes, such as the text between
    // elements, are passed over, because the cast is valid for elements only.
    for (XMLSize_t i = 0; nodes && i < nodes->getLength(); ++i)
        if (nodes->item(i)->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            list.push_back(static_cast<xercesc::DOMElement*>(nodes->item(i)));
    return list;
}

// Looks up what a country says about one menu item within a solution. The country is compared
// without regard to case, the item id exactly. When the country or the item is not listed, the
// miss is logged and the text returned is empty, not "false".
std::string GetMenuItemEnable(const std::string& country, const std::string& id,
                              xercesc::DOMElement* solution) {
    using TSLY::Services::Persistent::Payload::Attribute;
    for (xercesc::DOMElement* entry : Elements("COUNTRY", solution)) {
        if (strcasecmp(Attribute(entry, "V").c_str(), country.c_str()) != 0)
            continue;
        for (xercesc::DOMElement* setting : Elements("MENU_SETTING__BY_COUNTRY", entry))
            if (Attribute(setting, "MENU_ITEM_ID") == id)
                return Attribute(setting, "ENABLE");
        // Only the first entry for the country is searched; a second one of the same name is not
        // reached.
        break;
    }
    CBriselLog::GetInstance()->LogFormat(4, "%s ID was not found in Database", id);
    return {};
}
} // namespace

// Gives the menu settings of a solution as they apply in a country, in the order of the settings
// document. The solution's name is compared without regard to case, its first match is used, and
// an unknown solution gives an empty list.
std::vector<MenuSetting> CDocumentCommands::GetMenuSettingInfo(const std::string& solution,
                                                               const std::string& country) {
    using TSLY::Services::Persistent::Payload::Attribute;
    std::vector<MenuSetting> list;
    for (xercesc::DOMElement* entry : Elements("SOLUTION", nullptr)) {
        if (strcasecmp(Attribute(entry, "V").c_str(), solution.c_str()) != 0)
            continue;
        for (xercesc::DOMElement* item : Elements("MENU_ITEM_SETTING", entry)) {
            MenuSetting setting{Attribute(item, "MENU_ITEM_ID"), Attribute(item, "ENABLE")};
            // A country can only narrow what the solution allows: "true" is replaced by the
            // country's own value, even by an empty one, whereas an item that is "false" for the
            // solution stays so everywhere.
            if (setting.enable == "true")
                setting.enable = GetMenuItemEnable(country, setting.id, entry);
            list.push_back(std::move(setting));
        }
        break;
    }
    return list;
}

// Applies a numeric menu setting to a state worked out before: 1 enables the command, 0 disables
// it, and any other number leaves the state as it came. Command 32921 is the exception to 1 and
// stays disabled while the configuration is empty.
void CDocumentCommands::SetEnableMenu(int command, int setting, CommandState& state) const {
    if (setting == 1)
        state.enabled = command != 32921 || !m_document.IsConfigurationEmpty();
    else if (setting == 0)
        state.enabled = false;
}

// Opens a file whose path is already known, without asking the user for one. A missing solution
// file is reported here and the work is kept; everything else goes through the file manager, whose
// outcome is returned unchanged so that the caller can still see the code.
LoadOutcome CDocumentCommands::OpenPath(const std::string& path) {
    CFileManager* files = CFileManager::GetInstance();
    std::error_code error;
    const bool solutionFile = strcasecmp(CFileManager::GetFileExtension(path).c_str(), "tp3") == 0;
    // With the error code given, the check does not throw; a path that cannot be examined counts
    // as missing. Directories are refused as well.
    if (solutionFile && !std::filesystem::is_regular_file(path, error)) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CDocumentCommands::OpenPath. Couldn't load %s",
                                             path);
        std::vector<std::string> arguments{path, ""};
        std::string text;
        CMessageList::GetInstance()->GetMessage("ERR_MSG_CAN_NOT_LOAD_FILE", arguments, text);
        CMessageList::GetInstance()->DisplayErrorMessage(text);
        return {STORAGE_FAILED, {}, 0};
    }
    // The load gives up the work only once it knows the file is a readable solution file; it
    // never merges the file into the work.
    const bool prompt = files->GetPromptStatus();
    // The prompt flag belongs to the shared file manager, so the value found is put back after the
    // load and other commands see no change.
    files->SetPrompt(false);
    std::string chosen = path;
    const LoadOutcome outcome = files->AskOpenPath(chosen);
    files->SetPrompt(prompt);
    // Otherwise the storage has told the user why the file could not be read.
    if (IsLoadResult(outcome.code))
        ReportLoadError(outcome, chosen);
    return outcome;
}

// Settles the opened file first and then tells the user what happened. Two messages can follow
// each other: one for suites left out, with the path, the number opened and the number left out,
// and one for the result code. A code that is neither a whole nor a partial load leaves the
// document's title and flags alone.
void CDocumentCommands::ReportLoadError(const LoadOutcome& outcome, const std::string& path) {
    const std::uint32_t result = outcome.code;
    const bool whole = IsWholeLoad(result);
    const bool partial = IsPartialLoad(result);
    // The file is the work now: its windows are settled, the current suite's in front, and name
    // it before the user reads what was left out.
    if (whole || partial)
        SettleOpenedFile(whole, path);
    CMessageList* messages = CMessageList::GetInstance();
    if (outcome.suitesLeftOut > 0) {
        std::vector<std::string> arguments{path, std::to_string(m_document.ConfigurationsCounter()),
                                           std::to_string(outcome.suitesLeftOut)};
        std::string text;
        messages->GetMessage("ERR_MSG_SUITES_NOT_OPENED", arguments, text);
        messages->DisplayErrorMessage(text);
    }
    // Stays null for a code without a message of its own, such as that of a load where nothing
    // went wrong; then nothing more is shown.
    const char* key = nullptr;
    switch (result) {
    case STORAGE_LOAD_VERSION_REFUSED:
        key = "EXC_MSG_ERROR_APPLICATION_VERSION";
        break;
    case STORAGE_LOAD_FAILED:
        key = "EXC_MSG_ERROR_NO_DATA_RECOVERED";
        break;
    case STORAGE_LOAD_COMPONENT_NOT_FOUND:
        key = "EXC_MSG_ERROR_COMP_NOT_FOUND";
        break;
    case STORAGE_LOAD_CONNECTION_NOT_FOUND:
        key = "EXC_MSG_ERROR_CONN_NOT_FOUND";
        break;
    case STORAGE_LOAD_END_NOT_FOUND:
        key = "EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND";
        break;
    case STORAGE_LOAD_NOT_A_SOLUTION:
        key = "EXC_MSG_ERROR_NOT_A_SOLUTION_FILE";
        break;
    default:
        break;
    }
    if (key) {
        std::vector<std::string> arguments{path};
        // A file that holds no solution is told with the reason the reader found.
        if (result == STORAGE_LOAD_NOT_A_SOLUTION)
            arguments.push_back(outcome.reason.empty() ? std::string("the reason is not known")
                                                       : outcome.reason);
        std::string text;
        messages->GetMessage(key, arguments, text);
        messages->DisplayErrorMessage(text);
    }
}

// Makes the document's title, saved state and views agree with the file just loaded. A whole load
// counts as saved and unmodified, a partial one as unsaved and modified.
void CDocumentCommands::SettleOpenedFile(bool whole, const std::string& path) {
    CFileManager* files = CFileManager::GetInstance();
    m_document.SetTitle(path);
    if (whole) {
        files->SetSaved(true);
        m_document.SetModifiedFlag(false);
        m_document.SetStatusDocto(false);
    } else {
        // What was left out is not written over the file it came from: Save asks for a path.
        files->SetSaved(false);
        m_document.SetModifiedFlag(true);
        m_document.SetStatusDocto(true);
    }
    // The catalogue tree is built anew and shows no choice: nothing chosen before the file is
    // left to show in the information pane or to be added.
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // Both choices are dropped before the views are updated, because the update makes them read
    // the database's selection again.
    database->SetSelectedTemplate(nullptr);
    database->SetSelectedFamilyTid(nullptr);
    m_document.UpdateAllViews(TSLY::Document::HINT_EVERYTHING);
}

void CDocumentCommands::OnFileExport() {
    CFileManager* files = CFileManager::GetInstance();
    // The prompt is switched on first because AskExportPath is to ask the user for the target.
    files->SetPrompt(true);
    // A failed export has told the user already, naming the file.
    files->AskExportPath();
}

// Changes country and region and reloads the catalogue for the solution in force. The document
// must be empty, and nothing is changed until the user has confirmed the dialog.
void CDocumentCommands::OnCountry() {
    if (!AreAllAreasEmpty()) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_CONFIG_NOT_EMPTY");
        return;
    }
    if (!m_pDialogs)
        return;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    std::string preset;
    // The name of the first catalogue entry is what the dialog starts with; without entries it
    // starts with an empty text.
    if (const auto* entry = database->GetFirst())
        preset = entry->GetName();
    std::string country;
    std::string region;
    if (!m_pDialogs->ChooseCountry(preset, country, region))
        return;
    TSLY::Platform::BusyScope busy("Country Settings", LoadingText());
    // The selected template and family point into the catalogue that is about to be replaced, so
    // they are dropped, and the views told, before the reload.
    database->SetSelectedTemplate(nullptr);
    m_document.UpdateAllViews(HINT_CATALOG_SELECTION);
    database->SetSelectedFamilyTid(nullptr);
    m_document.UpdateAllViews(HINT_CATALOG_SELECTION);
    CFileManager::GetInstance()->SetSaved(false);
    // The old catalogue is gone once a load began: the program cannot go on without one.
    if (!m_document.ReloadDatabase(m_document.GetSolution(), region, country))
        TSLY::Platform::EndProgram(1);
}

// Switches to the solution at this place in the list. All checks that can refuse the change come
// before DeleteContents, since from there on the old contents are gone and a failed reload ends
// the program.
void CDocumentCommands::OnSolution(int index) {
    const std::vector<std::string> solutions = Entries("solution_ini", "SOLUTION");
    if (index < 0 || static_cast<std::size_t>(index) >= solutions.size())
        return;
    // The menu may be stale; the document is never cleared with work in it.
    if (!AreAllAreasEmpty()) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_CONFIG_NOT_EMPTY");
        return;
    }
    const std::string& solution = solutions[static_cast<std::size_t>(index)];
    // A solution the installation has no catalogue for is refused before anything is cleared.
    if (CBriselDoc::GetSolutionDirectory(solution).empty()) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
        return;
    }
    CIni* ini = CIni::GetInstance();
    // Declared outside the block so that the busy notice is over before the result is acted on.
    bool reloaded = false;
    {
        TSLY::Platform::BusyScope busy("Solution Settings", LoadingText());
        m_document.DeleteContents();
        const std::string region = ini->GetValue("region_ini", "CURRENT_REGION");
        const std::string country = ini->GetValue("region_ini", "CURRENT_COUNTRY");
        // The reload compares with the solution in force, so it is told the new one before the
        // settings are: it switches catalogue, settings and rule files, and stores the choice.
        reloaded = m_document.ReloadDatabase(solution, region, country);
        // The new solution is recorded in the settings and the document only once its catalogue is
        // loaded.
        if (reloaded) {
            ini->SetValue("solution_ini", "CURRENT_SOLUTION", solution);
            m_document.SetSolution(solution);
        }
    }
    if (!reloaded) {
        TSLY::Platform::EndProgram(1);
        // Should EndProgram come back, the views are still not updated without a catalogue.
        return;
    }
    m_document.UpdateAllViews(HINT_SOLUTION);
    m_document.UpdateAllViews(HINT_SOLUTION);
}

// Changes the language in the settings and in the document. The catalogue is not reloaded and the
// contents stay, so unlike country and solution this needs no empty document; only the status hint
// is sent to the views.
void CDocumentCommands::OnLanguage(int index) {
    const std::vector<std::string> languages = Entries("language_ini", "LANGUAGE");
    if (index < 0 || static_cast<std::size_t>(index) >= languages.size())
        return;
    const std::string& language = languages[static_cast<std::size_t>(index)];
    CIni::GetInstance()->SetValue("language_ini", "LANGUAGE_INFO", language);
    m_document.SetLanguage(language);
    m_document.UpdateAllViews(HINT_STATUS);
}

void CDocumentCommands::OnCustomerInformation() {
    if (!m_pDialogs)
        return;
    // The dialog edits a copy, so cancelling leaves the document's texts and flags untouched.
    CCustomer customer = m_document.GetCustomer();
    if (!m_pDialogs->EditCustomer(customer))
        return;
    // The status is read before SetModifiedFlag and put back after it, so an edit of the customer
    // texts marks the document as modified but leaves this status as it was.
    const bool unsaved = m_document.GetStatusDocto();
    m_document.GetCustomer() = customer;
    m_document.SetModifiedFlag(true);
    m_document.SetStatusDocto(unsaved);
}

// Turns the display of one connection kind on or off. The new value is the opposite of what the
// document shows now, and the same value goes to the menu_ini entry, so that document and settings
// agree.
void CDocumentCommands::OnToggleConnectionKind(int command) {
    const ConnectionKind* kind = FindKind(command);
    if (!kind)
        return;
    const bool shown = !m_document.IsShown(kind->kind);
    m_document.SetShown(kind->kind, shown);
    m_document.UpdateAllViews(HINT_SHOWN_LINKS);
    // In memory only: the settings documents are written by the preferences.
    CIni::GetInstance()->SetValue("menu_ini", kind->key, shown ? "true" : "false");
}

void CDocumentCommands::OnPrintSetup() {
    if (!m_pDialogs)
        return;
    // Works on a copy as well: a cancelled dialog keeps the earlier setup, including its chosen
    // mark.
    TSLY::Document::PrinterSetup chosen = m_document.GetPrinterSetup();
    if (!m_pDialogs->SetupPrinter(chosen))
        return;
    // Whatever the user picked, the reports are laid out upright.
    chosen.orientation = PrinterSetup::PORTRAIT;
    chosen.chosen = true;
    m_document.GetPrinterSetup() = chosen;
}

void CDocumentCommands::OnPrintPreview() {
    if (!m_frame)
        return;
    // Set before the callback, so that the window already finds the document in preview mode when
    // it handles the command.
    m_document.SetPrintPreview(true);
    m_frame(ID_FILE_PRINT_PREVIEW);
}

void CDocumentCommands::OnCopy() {
    IComponent* source = CopySource(m_document);
    if (!source)
        return;
    // Only a result of 1 marks the document as copied, which Paste needs in order to be enabled;
    // after a failed copy the mark keeps its earlier value.
    if (CClipboardManager::GetInstance()->CopyToClipboard(source) == 1)
        m_document.SetCopied(true);
}

// Pastes in a fixed order: the components are made from the clipboard, the top one is added to the
// configuration, it is cabled, and only then are the copied connections rebuilt, because these
// link components by the ids they were given while being read.
void CDocumentCommands::OnPaste() {
    CClipboardManager* manager = CClipboardManager::GetInstance();
    auto* configuration = m_document.GetConfiguration();
    IComponent* component = nullptr;
    if (!configuration || !manager->PasteComponents(component, *configuration) || !component)
        return;
    if (configuration->AddComponent(component) != RULE_DONE) {
        // The configuration did not take the component, so it is removed again and the document is
        // not marked as modified.
        TSLY::Services::Persistent::Payload::Discard(component);
        return;
    }
    // The connections from the payload are restored only if the cabler agrees; otherwise the
    // component stays pasted without them.
    if (TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectPastedComponents(
            component, configuration, component->GetContainer()))
        manager->PasteConnections(*configuration);
    m_document.SetModifiedFlag(true);
    component->Select();
    m_document.UpdateAllViews(HINT_COMPONENTS);
}

// Reserves or frees the place under the last right click in the selected component. Without
// dialogs, a selection or a recorded click there is no position to act on, and nothing happens.
void CDocumentCommands::OnReserveLocation(bool reserve) {
    int x = 0;
    int y = 0;
    IComponent* selected = m_document.GetSelectedComponent();
    if (!m_pDialogs || !selected || !m_pDialogs->GetLastRightClick(x, y))
        return;
    if (reserve)
        selected->ReserveLocation(x, y);
    else
        selected->FreeLocation(x, y);
    m_document.UpdateAllViews(HINT_CURRENT_CONFIGURATION);
}

} // namespace TSLY::Document
