/*
 * Implements the document: a list of configurations with one of them current, plus one
 * unconfigured area and one shopping area beside them. OnNewDocument loads settings, prices,
 * catalogue and rules through singleton services, and ReloadDatabase exchanges them when another
 * solution or country is chosen. m_configurations owns the entries while m_entries finds them by
 * configuration pointer, so both have to change together. Component edits go through a
 * configuration or the unconfigured area, and a deletion ends in the garbage collector. Views hear
 * of changes as hints from UpdateAllViews. On destruction the model is emptied first, then the
 * services end in a fixed order.
 */
#include "document/CBriselDoc.h"

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/CFileManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CModeFactory.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/FactorySupport.h"
#include "domain/component/IComponent.h"
#include "domain/component/WalkPath.h"
#include "domain/configurator/CCableLengthCalculator.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/configurator/CSolutionCtr.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/FileAccess.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <strings.h>

using namespace TSLY::Domain;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;
namespace Doc = TSLY::Document;

// Not owned. The destructor calls SetActiveDocument(nullptr) when this still names the document
// being destroyed.
CBriselDoc* CBriselDoc::m_pActive = nullptr;

// A configuration with the auto-connect options kept for it. Entries live on the heap behind
// unique_ptr, so the plain pointers in m_entries stay valid when the owning vector grows or closes
// a gap.
struct CBriselDoc::ConfigurationEntry {
    std::unique_ptr<Configurator::CConfiguration> configuration;
    AutoConnectOptions autoConnect;
};

namespace {

// The settings store is read only when an installation is known; a bare document (as the
// model's own tests make) runs on defaults.
CIni* Settings() {
    // An empty application path is the sign that no installation is known. Callers have to cope
    // with null.
    return TSLY::Platform::GetAppPath().empty() ? nullptr : CIni::GetInstance();
}

// Without a settings store the answer is an empty string, the same as for an empty value.
// ReadConnectionFlags builds on this: an empty string is not "false", so a bare document shows
// every connection type.
std::string Setting(const std::string& document, const std::string& key) {
    CIni* ini = Settings();
    return ini ? ini->GetValue(document, key, "V") : std::string();
}

// The sizes are compared first, because strncasecmp with a.size() alone would accept a prefix:
// "EU" would match "EUR".
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Answers an empty string for a null node, for a node that is not an element and for an attribute
// that is absent, so the callers can compare the result without checks of their own.
std::string Attribute(xercesc::DOMNode* node, const char* name) {
    auto* element = dynamic_cast<xercesc::DOMElement*>(node);
    if (!element)
        return {};
    XMLCh* key = xercesc::XMLString::transcode(name);
    // Xerces hands both transcoded buffers to the caller, who must release them. The value is
    // copied into a std::string before its buffer goes.
    char* value = xercesc::XMLString::transcode(element->getAttribute(key));
    std::string text = value ? value : "";
    xercesc::XMLString::release(&value);
    xercesc::XMLString::release(&key);
    return text;
}

// The keys of the auto-connect options in "autoconnect_ini".
const char* const AUTO_CONNECT_KEYS[] = {
    "POWER_CONNECTION", "INCLUDE_CARDS", "CONSOLE_CONNECTION", "RIO_CONNECTION",       "USER_EXISTING_POWER",
    "ADD_RACK_PDU",     "ADD_FE_PDU",    "ADD_C13_PDU",        "ADD_C19_PDU",          "ADD_FE_30_60AMP",
    "ADD_UPS",          "VOLTAGE",       "REDUNDANCY",         "USE_EXISTING_CONSOLE", "ADD_ZQV_KVM_SWITCH",
};

// Builds the text from the message key and one argument, then asks the user. Callers take true as
// consent to go on.
bool Question(const std::string& key, const std::string& argument) {
    CMessageList* messages = CMessageList::GetInstance();
    std::vector<std::string> arguments{argument};
    std::string text;
    messages->GetMessage(key, arguments, text);
    return messages->DisplayQuestionMessage(text);
}

// Takes the component out of the model and deletes it with what it holds.
void DeleteNow(Component::IComponent* component) {
    // CleanUp follows at once, so the deletion does not wait in the queue: the caller's pointer
    // must not be used after this returns.
    Component::CGarbageCollector* collector = Component::CGarbageCollector::GetInstance();
    collector->Garbage(component);
    collector->CleanUp();
}

// The descendants a deletion takes along that were added by hand: not associated parts and not
// kit members.
std::vector<Component::IComponent*> ChildrenToDelete(Component::IComponent* component) {
    // The result is a list of its own, not a view of the component's children, so callers can move
    // the entries out of the tree while they walk it.
    std::vector<Component::IComponent*> out;
    Configurator::CFinder::GetInstance()->GetChildrenToDelete(component, out);
    return out;
}

} // namespace

// Builds a document that is usable without a catalogue: one empty configuration, the two areas and
// the settings, which fall back to defaults when there is no installation. Loading the catalogue
// is left to OnNewDocument.
CBriselDoc::CBriselDoc() {
    // Installs the clipboard's deep copy in the component factory.
    TSLY::Services::Persistent::CClipboardManager::GetInstance();
    m_nSuiteCounter = 1;
    auto first = MakeConfiguration("Suite 1");
    // Taken before the move below, after which first is empty. The configuration itself does not
    // move, so the pointer stays good.
    m_pConfiguration = first->configuration.get();
    AppendEntry(std::move(first));
    m_pUnConfigured = std::make_unique<Component::CUnConfigured>(this);
    // The callback set below captures this, so the shopping area must not outlive the document.
    // The destructor resets it while the document's other members still exist.
    m_pShoppingArea = std::make_unique<Shopping::CShoppingArea>();
    // A deleted group's parts leave the model with the cart, as the document decides.
    m_pShoppingArea->SetRemoveAsker([this](int id) { return RemoveFiledComponent(id); });
    ReadSolutionSettings();
    ReadConnectionFlags();
}

CBriselDoc::~CBriselDoc() {
    if (m_pActive == this)
        SetActiveDocument(nullptr);
    // The model first: the areas, the cart and the configurations (newest first) delete what they
    // hold, then a component read for a drop and whatever is queued or left over. Every
    // component is gone before the services it was made with.
    m_pUnConfigured.reset();
    m_pShoppingArea.reset();
    while (!m_configurations.empty()) {
        // The index entry goes first because its key is read from the configuration that pop_back
        // destroys.
        m_entries.erase(m_configurations.back()->configuration.get());
        m_configurations.pop_back();
    }
    // Cleared before the clean-up that follows, so that nothing run by it can reach a destroyed
    // configuration through the document.
    m_pConfiguration = nullptr;
    TSLY::Services::Persistent::CClipboardManager::GetInstance()->DragLeave();
    if (Component::CComponentPool::HasInstance())
        Component::CComponentPool::GetInstance()->CleanUp(false);
    DestroyServices();
}

void CBriselDoc::DestroyServices() {
    // The services go in a fixed order, each before what it may still reach. A bare document
    // (one that never loaded a catalogue) ends only the component services it set up itself.
    // The modeler belongs to the windows, which end it with the main window.
    const bool run = m_bRunServices;
    if (run) {
        Configurator::CCabler::Destroy();
        Configurator::CCableLengthCalculator::Destroy();
        Configurator::CFinder::Destroy();
        Configurator::CLocator::Destroy();
        TSLY::Services::Database::CDatabase::Destroy();
        Configurator::CValidator::Destroy();
    }
    // The checks of run are split instead of gathered because the order counts: the security
    // controller goes after the mode factory but before the drag-and-drop cache and the component
    // factory.
    Component::CModeFactory::DestroyInstance();
    if (run)
        CSecurityCtr::Destroy();
    TSLY::Services::Persistent::CDragDropCache::DestroyInstance();
    Component::CComponentFactory::DestroyInstance();
    TSLY::Services::Persistent::CClipboardManager::Destroy();
    if (run) {
        TSLY::Services::Persistent::CFileManager::DestroyInstance();
        Configurator::CSolutionCtr::Destroy();
    }
    Component::CComponentPool::DestroyInstance();
}

// Makes an entry without adding it to the document; the caller passes it to AppendEntry. The
// auto-connect options are copied from the settings at this moment, and ReloadDatabase reads them
// again when the solution changes.
std::unique_ptr<CBriselDoc::ConfigurationEntry> CBriselDoc::MakeConfiguration(const std::string& name) {
    auto entry = std::make_unique<ConfigurationEntry>();
    entry->configuration = std::make_unique<Configurator::CConfiguration>(name);
    for (const char* key : AUTO_CONNECT_KEYS)
        entry->autoConnect[key] = Setting("autoconnect_ini", key);
    // A change reported by a configuration raises only m_bStatusDocto. m_bModified is left alone,
    // since IsModified asks each configuration for its own flag.
    entry->configuration->SetModifiedListener([this] { m_bStatusDocto = true; });
    return entry;
}

// Both texts stay empty on a bare document. ReloadCatalog takes an empty m_strSolution to mean
// that there is no solution to put back.
void CBriselDoc::ReadSolutionSettings() {
    m_strLanguage = Setting("language_ini", "LANGUAGE_INFO");
    m_strSolution = Setting("solution_ini", "CURRENT_SOLUTION");
}

void CBriselDoc::ReadConnectionFlags() {
    // Only the exact word "false" hides a type.
    const auto flag = [](const char* key) { return Setting("menu_ini", key) != "false"; };
    // These settings keys have a leading V that the kinds given to SetShown and IsShown lack:
    // "VSCSI_CONNECTION" here is "SCSI_CONNECTION" there.
    m_bShowPower = flag("VPOWER_CONNECTION");
    m_bShowConsole = flag("VCONSOLE_CONNECTION");
    m_bShowNetwork = flag("VNETWORK_CONNECTION");
    m_bShowScsi = flag("VSCSI_CONNECTION");
    m_bShowFibreChannel = flag("VFC_CONNECTION");
    m_bShowRemoteIO = flag("VRIO_CONNECTION");
}

// The two arrays are paired by position and must keep the same order: "SCSI_CONNECTION" is at
// index 3, and so is m_bShowScsi. An unknown kind changes nothing. The flag changes in memory
// only; the settings are not written.
void CBriselDoc::SetShown(const std::string& kind, bool shown) {
    bool* flags[] = {&m_bShowPower, &m_bShowConsole,      &m_bShowNetwork,
                     &m_bShowScsi,  &m_bShowFibreChannel, &m_bShowRemoteIO};
    const char* kinds[] = {"POWER_CONNECTION", "CONSOLE_CONNECTION", "NETWORK_CONNECTION",
                           "SCSI_CONNECTION",  "FC_CONNECTION",      "RIO_CONNECTION"};
    for (int i = 0; i < 6; ++i)
        if (kind == kinds[i])
            *flags[i] = shown;
}

bool CBriselDoc::IsShown(const std::string& kind) const {
    if (kind == "POWER_CONNECTION")
        return m_bShowPower;
    if (kind == "CONSOLE_CONNECTION")
        return m_bShowConsole;
    if (kind == "NETWORK_CONNECTION")
        return m_bShowNetwork;
    if (kind == "SCSI_CONNECTION")
        return m_bShowScsi;
    if (kind == "FC_CONNECTION")
        return m_bShowFibreChannel;
    if (kind == "RIO_CONNECTION")
        return m_bShowRemoteIO;
    // A kind outside the six has no flag that could hide it, so it counts as shown.
    return true;
}

// Turns a solution's name into its folder under the installation. An empty result covers a missing
// settings store, an unlisted solution and a refused path; callers treat all three as not
// installed and load nothing.
std::string CBriselDoc::GetSolutionDirectory(const std::string& solution) {
    CIni* ini = Settings();
    if (!ini)
        return {};
    // Normalised first, since the checks below look at the text of the path. The test for ".." is
    // a plain search, so it refuses a folder name such as "a..b" as well.
    const std::string relative = TSLY::Platform::NormalisePath(
        ini->GetAttribute("solution_ini", solution, "SOLUTION", "SOLUTION_PATH", "V"));
    // A solution the settings do not list has no folder; one from the settings never leads
    // outside the installation.
    if (relative.empty() || relative.find("..") != std::string::npos || relative.front() == '/')
        return {};
    return TSLY::Platform::ResolvePathIgnoringCase(TSLY::Platform::GetAppPath(), relative);
}

// Walks the settings from solution to region to country and returns the name of the region, not of
// the country, in the spelling of the settings. Asked for region "eu" where the settings say "EU",
// it returns "EU", provided the country is listed there. Without a match at all three levels the
// result is empty.
std::string CBriselDoc::FindCountryPriceType(const std::string& solution, const std::string& region,
                                             const std::string& country) {
    CIni* ini = Settings();
    xercesc::DOMNodeList* solutions = ini ? ini->GetNodes("region_ini", "SOLUTION") : nullptr;
    for (XMLSize_t i = 0; solutions && i < solutions->getLength(); ++i) {
        if (!EqualsNoCase(Attribute(solutions->item(i), "DESC"), solution))
            continue;
        auto* element = dynamic_cast<xercesc::DOMElement*>(solutions->item(i));
        xercesc::DOMNodeList* regions = ini->GetNodes("region_ini", "REGION", element);
        for (XMLSize_t r = 0; regions && r < regions->getLength(); ++r) {
            if (!EqualsNoCase(Attribute(regions->item(r), "V"), region))
                continue;
            auto* regionElement = dynamic_cast<xercesc::DOMElement*>(regions->item(r));
            xercesc::DOMNodeList* countries = ini->GetNodes("region_ini", "COUNTRY", regionElement);
            for (XMLSize_t c = 0; countries && c < countries->getLength(); ++c)
                if (EqualsNoCase(Attribute(countries->item(c), "V"), country))
                    return Attribute(regions->item(r), "V");
            // The first region of that name decides. If the country is not in it, a later region
            // with the same name is not searched; the same holds for solutions one level up.
            return {};
        }
        return {};
    }
    return {};
}

// Starts a new document from the stored solution, region and country. The steps depend on each
// other: the price type is set before security is initialised, the old contents go before the
// catalogue is loaded, and the price columns are read after it. False means that the catalogue or
// the rules could not be loaded; m_strSolution is then left as it was.
bool CBriselDoc::OnNewDocument() {
    CIni* ini = CIni::GetInstance();
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    const std::string region = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    const std::string country = ini->GetValue("region_ini", "CURRENT_COUNTRY", "V");
    const std::string directory = GetSolutionDirectory(solution);

    CSecurityCtr* security = CSecurityCtr::GetInstance();
    security->SetCountryPriceType(FindCountryPriceType(solution, region, country));
    security->InitializeSecurity();
    security->SetBriselDoc(this);
    // Raised before the load, so that DestroyServices ends the full set of services even if the
    // catalogue then fails to load.
    m_bRunServices = true;

    DeleteContents();
    m_bModified = false;

    // With no solution folder LoadDb is not called and loaded is false. The rule files are read in
    // either case, but a failed catalogue is reported first.
    const bool loaded = !directory.empty() && TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
                                                  directory, region, country);
    const bool rules = Rules::CRuleManager::GetInstance()->LoadRuleFiles(TSLY::Platform::GetAppPath());
    if (!loaded) {
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
        return false;
    }
    if (!rules)
        return false;
    // Has to wait for the catalogue, because the price columns point into its rows. The price
    // format is fetched after them.
    security->LoadPriceColumns();
    m_nPriceFormat = security->GetPriceFormat();
    m_strSolution = solution;
    return true;
}

// Empties the configurations without removing them, then the two areas and the file manager's
// values. The number of configurations and their order do not change.
void CBriselDoc::DeleteContents() {
    for (auto& entry : m_configurations) {
        entry->configuration->Reset();
        // Each configuration is made current before its hint goes out, so views that ask for the
        // current one get the one just reset. After the loop the last in the list is current.
        m_pConfiguration = entry->configuration.get();
        UpdateAllViews(Doc::HINT_CURRENT_CONFIGURATION);
    }
    if (m_pUnConfigured)
        m_pUnConfigured->Reset();
    if (m_pShoppingArea) {
        m_pShoppingArea->RemoveAllGroups();
        // The next solution, new or opened, never inherits this one's discounts.
        m_pShoppingArea->ResetAdjustment();
    }
    TSLY::Services::Persistent::CFileManager::GetInstance()->ClearValues();
    // The customer is kept for one call when m_nOpenOrigin is not 1. With 0, say, the first call
    // leaves the customer alone and sets 1, and the next call clears it.
    if (m_nOpenOrigin == 1)
        m_customer.Clear();
    else
        m_nOpenOrigin = 1;
}

// Moves the document to another solution or country while its components stay. The early returns
// come before the load, and the settings are written only after the load has succeeded, so a
// failed load leaves the stored solution, region and country unchanged. The strings to compare
// with come from the settings, not from m_strSolution; ReloadCatalog has to prepare for that.
bool CBriselDoc::ReloadDatabase(const std::string& solution, const std::string& region,
                                const std::string& country, AdjustmentOnReload adjustment) {
    CIni* ini = CIni::GetInstance();
    const std::string currentSolution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    const std::string currentRegion = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    const std::string currentCountry = ini->GetValue("region_ini", "CURRENT_COUNTRY", "V");
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    if (region != currentRegion)
        security->SetAccessLevel(0);
    // Done ahead of the early return below, so the adjustment is applied again even when no
    // catalogue has to be loaded.
    if (m_pShoppingArea && adjustment == REAPPLY_ADJUSTMENT) {
        m_pShoppingArea->SetAutomaticAdjustment(true);
        m_pShoppingArea->ApplyAdjustment();
        UpdateAllViews(Doc::HINT_ADJUSTMENT);
    }
    if (solution == currentSolution && country == currentCountry)
        return true;

    // Another solution brings its own catalogue folder, settings, rules and profile.
    const bool solutionChanged = solution != currentSolution;
    const std::string directory = GetSolutionDirectory(solution);
    if (directory.empty()) {
        // Nothing is given up for a solution this installation does not have.
        CBriselLog::GetInstance()->LogFormat(
            4, "CBriselDoc::ReloadDatabase. The solution %s is not installed", solution);
        return false;
    }
    const std::string priceType = FindCountryPriceType(solution, region, country);
    // Security is initialised again only when the price type differs, and before the load, in the
    // same order as in OnNewDocument.
    if (priceType != security->GetCountryPriceType()) {
        security->SetCountryPriceType(priceType);
        security->InitializeSecurity();
    }
    const bool loaded =
        TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(directory, region, country);
    // The price columns point into the rows the load has just replaced, loaded or not.
    security->LoadPriceColumns();
    m_nPriceFormat = security->GetPriceFormat();
    if (!loaded) {
        CBriselLog::GetInstance()->LogFormat(
            4, "CBriselDoc::ReloadDatabase. Couldn't load the catalogue of %s", solution);
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
        return false;
    }
    // Reached only with the new catalogue in place. The next call compares its arguments with what
    // is stored here.
    ini->SetValue("region_ini", "CURRENT_COUNTRY", country, "V");
    ini->SetValue("region_ini", "CURRENT_REGION", region, "V");
    if (solutionChanged) {
        ini->SetValue("solution_ini", "CURRENT_SOLUTION", solution, "V");
        m_strSolution = solution;
        // Replaces the options of every configuration with those of the new solution, including
        // options changed since they were read.
        for (auto& entry : m_configurations)
            for (const char* key : AUTO_CONNECT_KEYS)
                entry->autoConnect[key] = ini->GetValue("autoconnect_ini", key, "V");
    }
    // The rule files follow the solution now in force.
    if (!Rules::CRuleManager::GetInstance()->LoadRuleFiles(TSLY::Platform::GetAppPath()))
        return false;
    // Sent last, so that views which refresh on it find the catalogue, the settings and the rules
    // already exchanged.
    UpdateAllViews(Doc::HINT_CATALOG_RELOADED);
    return true;
}

// Puts the document's solution back into the settings so that ReloadDatabase can see the
// difference. Example: the document holds "A" and the command has stored "B". The settings go back
// to "A", ReloadDatabase gets "B", finds "A" stored and loads "B". Without this step it would
// compare "B" with "B" and, for an unchanged country, return without loading. "B" is stored again
// once the load succeeds.
bool CBriselDoc::ReloadCatalog(const std::string& country) {
    CIni* ini = CIni::GetInstance();
    const std::string region = ini->GetValue("region_ini", "CURRENT_REGION", "V");
    const std::string solution = ini->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    // The Solution command stores the new solution first; what is loaded is the document's.
    if (!m_strSolution.empty() && m_strSolution != solution)
        ini->SetValue("solution_ini", "CURRENT_SOLUTION", m_strSolution, "V");
    return ReloadDatabase(solution, region, country);
}

// Null and repeated observers are ignored, so an observer gets each hint once. The document does
// not own them: an observer has to remove itself before it is destroyed.
void CBriselDoc::AddObserver(Doc::IDocumentObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CBriselDoc::RemoveObserver(Doc::IDocumentObserver* observer) {
    std::erase(m_observers, observer);
}

void CBriselDoc::UpdateAllViews(long hint, void* object) {
    // A view may unsubscribe while it is told.
    const std::vector<Doc::IDocumentObserver*> observers = m_observers;
    // The loop runs over the copy but looks each observer up in the live list before calling it.
    // One that was removed, and perhaps deleted, during this round is skipped; one that was added
    // waits for the next hint.
    for (Doc::IDocumentObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnUpdate(hint, object);
}

// With a frame attached the frame holds the mode, and m_nWorkingMode counts only without one.
// ChangeAppMode makes the same choice, so a mode is read from where it was written.
int CBriselDoc::GetMode() const {
    return m_pFrame ? m_pFrame->GetMode() : m_nWorkingMode;
}

void CBriselDoc::ChangeAppMode(int mode) {
    if (m_pFrame)
        m_pFrame->ChangeAppMode(mode);
    else
        m_nWorkingMode = mode;
}

// Configurations.

CBriselDoc::ConfigurationEntry* CBriselDoc::FindEntry(const CConfiguration* configuration) const {
    // Asked for every configuration a file holds: a scan of the list would make loads quadratic.
    const auto found = m_entries.find(configuration);
    return found == m_entries.end() ? nullptr : found->second;
}

// The index is filled before the move, which leaves entry empty. Every new configuration must come
// through here, or FindEntry, and with it SetConfiguration and the options, will not know it.
void CBriselDoc::AppendEntry(std::unique_ptr<ConfigurationEntry> entry) {
    m_entries[entry->configuration.get()] = entry.get();
    m_configurations.push_back(std::move(entry));
}

// Gives -1 when no configuration is current. GetConfigurationAt answers null for that, so the
// result can be passed on unchecked.
int CBriselDoc::GetConfigurationPosition() const {
    for (std::size_t i = 0; i < m_configurations.size(); ++i)
        if (m_configurations[i]->configuration.get() == m_pConfiguration)
            return static_cast<int>(i);
    return -1;
}

std::vector<CBriselDoc::CConfiguration*> CBriselDoc::GetConfigurationList() const {
    std::vector<CConfiguration*> list;
    for (const auto& entry : m_configurations)
        list.push_back(entry->configuration.get());
    return list;
}

// Checks the range for the methods that take a position: they pass any number on and act only when
// the result is not null.
CBriselDoc::CConfiguration* CBriselDoc::GetConfigurationAt(int position) const {
    if (position < 0 || position >= ConfigurationsCounter())
        return nullptr;
    return m_configurations[static_cast<std::size_t>(position)]->configuration.get();
}

// A configuration that is not in this document, null included, is ignored and the current one
// stays. Unlike SetConfigurationPosition, this sends no hint to the views.
void CBriselDoc::SetConfiguration(CConfiguration* configuration) {
    if (FindEntry(configuration))
        m_pConfiguration = configuration;
}

void CBriselDoc::SetConfigurationPosition(int position) {
    if (CConfiguration* configuration = GetConfigurationAt(position)) {
        m_pConfiguration = configuration;
        UpdateAllViews(Doc::HINT_CURRENT_CONFIGURATION);
    }
}

std::string CBriselDoc::GetConfigurationName(int position) const {
    CConfiguration* configuration = GetConfigurationAt(position);
    return configuration ? configuration->GetName() : std::string();
}

void CBriselDoc::SetConfigurationName(int position, const std::string& name) {
    if (CConfiguration* configuration = GetConfigurationAt(position))
        configuration->SetName(name);
}

// Appends a configuration, makes it current and returns its position, without a hint. The counter
// is not lowered by a deletion: after "Suite 1" and "Suite 2", deleting the second and creating
// another gives "Suite 3".
int CBriselDoc::CreateConfiguration() {
    ++m_nSuiteCounter;
    auto entry = MakeConfiguration("Suite " + std::to_string(m_nSuiteCounter));
    m_pConfiguration = entry->configuration.get();
    AppendEntry(std::move(entry));
    return ConfigurationsCounter() - 1;
}

// Empties a configuration in place instead of removing it. The counter goes back to 1 along with
// the name, so the next one created is "Suite 2".
void CBriselDoc::CleanConfiguration(int position) {
    CConfiguration* configuration = GetConfigurationAt(position);
    if (!configuration)
        return;
    m_nSuiteCounter = 1;
    configuration->Reset();
    configuration->SetName("Suite 1");
}

// Only decides and deletes nothing. An empty configuration may go without a question; otherwise
// the user's answer counts. DeleteConfiguration does not ask, so callers that want consent must
// come here first.
bool CBriselDoc::IsValidDeleteConfiguration(int position) {
    CConfiguration* configuration = GetConfigurationAt(position);
    if (!configuration)
        return false;
    if (configuration->GetSuite()->IsEmpty() && configuration->GetFloor()->IsEmpty())
        return true;
    std::string what;
    CMessageList::GetInstance()->GetMessage("AUX_MSG_THIS_CONFIGURATION", what);
    return Question("QST_MSG_DELETE", what);
}

// Removes the configuration and makes the first remaining one current, whichever was current
// before, or none if the list is now empty. No hint is sent from here.
void CBriselDoc::DeleteConfiguration(int position) {
    if (!GetConfigurationAt(position))
        return;
    // Moved out instead of erased, so that the object outlives its place in the list; its address
    // is still needed as the key for m_entries.
    std::unique_ptr<ConfigurationEntry> gone =
        std::move(m_configurations[static_cast<std::size_t>(position)]);
    m_configurations.erase(m_configurations.begin() + position);
    m_entries.erase(gone->configuration.get());
    m_bStatusDocto = true;
    SetModifiedFlag(true);
    m_pConfiguration = m_configurations.empty() ? nullptr : m_configurations.front()->configuration.get();
    // Destroyed last, when the list, the index and the current pointer no longer name it, so
    // whatever its destruction calls back into sees a consistent document.
    gone.reset();
}

bool CBriselDoc::IsConfigurationEmpty() const {
    return !m_pConfiguration ||
           (m_pConfiguration->GetSuite()->IsEmpty() && m_pConfiguration->GetFloor()->IsEmpty());
}

Configurator::CRackPreferencesDlg* CBriselDoc::GetRackPreferencesDlg() const {
    return GetRackPreferencesDlg(m_pConfiguration);
}

Configurator::CRackPreferencesDlg*
CBriselDoc::GetRackPreferencesDlg(const CConfiguration* configuration) const {
    ConfigurationEntry* entry = FindEntry(configuration);
    return entry ? entry->configuration->GetRackPreferencesDlg() : nullptr;
}

// An unknown configuration gets a shared map that is emptied on each such call, so what one caller
// writes there is not seen by the next. For a known one the reference lasts as long as its entry.
AutoConnectOptions& CBriselDoc::GetAutoConnectOptions(const CConfiguration* configuration) {
    static AutoConnectOptions none;
    ConfigurationEntry* entry = FindEntry(configuration);
    if (!entry) {
        none.clear();
        return none;
    }
    return entry->autoConnect;
}

// Areas.

void CBriselDoc::AttachUnConfigured(bool clearCurrent) {
    if (!m_pUnConfigured)
        return;
    if (clearCurrent)
        m_pUnConfigured->ClearCurrentComponent();
    // The configuration gets a plain pointer. The document goes on owning the area, which is the
    // same one for all its configurations.
    if (m_pConfiguration)
        m_pConfiguration->SetActiveArea(m_pUnConfigured.get());
}

Component::IComponent* CBriselDoc::GetSelectedComponent() const {
    return m_pConfiguration ? m_pConfiguration->GetSelected() : nullptr;
}

// Components.

bool CBriselDoc::IsTemplateSelected() const {
    return TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate() != nullptr;
}

// Makes a component from the selected catalogue row and offers it to the current configuration.
// The result is the configuration's answer; 0 also comes back when the mode is 0, when no row or
// configuration is there, and when the factory makes nothing.
int CBriselDoc::CreateComponent() {
    if (GetMode() == 0 || !IsTemplateSelected() || !m_pConfiguration)
        return 0;
    auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate();
    Component::IComponent* component =
        Component::CComponentFactory::GetInstance()->CreateBriselObject(row, true, 1, nullptr);
    int result = 0;
    if (component) {
        result = m_pConfiguration->AddComponent(component);
        if (result != DONE) {
            // An exception during the deletion is logged and stops here, so the caller still gets
            // the reason why the configuration refused the component.
            try {
                DeleteComponent(component);
            } catch (...) {
                CBriselLog::GetInstance()->Log(
                    4, "CBriselDoc::CreateComponent. Couldn't delete a refused component");
            }
        }
    }
    SetModifiedFlag(true);
    m_bStatusDocto = true;
    return result;
}

// Unlike CreateComponent, this files the components in the unconfigured area, so it needs no
// current configuration. One that cannot be made does not stop the rest, and a count of zero or
// less makes none.
void CBriselDoc::CreateComponentsByQty(int count) {
    if (GetMode() == 0 || !IsTemplateSelected())
        return;
    auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate();
    for (int i = 0; i < count; ++i) {
        Component::IComponent* component =
            Component::CComponentFactory::GetInstance()->CreateBriselObject(row, true, 1, nullptr);
        if (!component)
            continue;
        const int result =
            static_cast<Component::CVisualObject*>(m_pUnConfigured.get())->AddChild(component, nullptr);
        // Either of two codes means that the component found a place. With any other it has no
        // holder, so it is deleted here and not left behind.
        if (result != DONE && result != Component::PLACE_DONE)
            DeleteNow(component);
    }
    SetModifiedFlag(true);
    m_bStatusDocto = true;
}

int CBriselDoc::DeleteComponent(IComponent* component) {
    return DeleteComponent(component, m_pConfiguration);
}

// Asks the configuration to let the component go and then destroys it. After DONE the pointer is
// dead; after DELETE_REFUSED the component still exists with its old status.
int CBriselDoc::DeleteComponent(IComponent* component, CConfiguration* from) {
    if (!component)
        return DELETE_REFUSED;
    // The INSTALLED bit is taken off before the configuration is asked, and the other bits stay.
    // The full old value is kept so that a refusal can put it back unchanged.
    const int oldStatus = component->GetExternalStatus();
    if (oldStatus & Component::INSTALLED)
        component->SetExternalStatus(oldStatus & ~Component::INSTALLED);
    if (!from || !from->DeleteComponent(component, nullptr)) {
        component->SetExternalStatus(oldStatus);
        return DELETE_REFUSED;
    }
    // Must come before DeleteNow, since it is handed the component itself.
    from->RemoveComponentData(component);
    m_bStatusDocto = true;
    SetModifiedFlag(true);
    // A cable's connections go with it: its connectors release them as they are destroyed, which
    // takes them off the configuration's list. Disconnecting first would not do: releasing a cable's
    // last connection deletes the cable itself.
    DeleteNow(component);
    return DONE;
}

// Takes a component out of the current configuration without deleting it and files it in the
// unconfigured area. A kit's associated parts are removed first, through RemoveAllAssociateds,
// which calls back into this method for each of them. The arguments are passed on to the
// configuration unchanged.
int CBriselDoc::RemoveComponent(IComponent* component, const std::vector<std::string>* arguments) {
    if (!component || !m_pConfiguration || !m_pConfiguration->DeleteComponent(component, arguments))
        return REMOVE_REFUSED;
    if (component->IsKind("KIT", false))
        RemoveAllAssociateds(component);
    // Such components are not filed in the unconfigured area. By now the configuration's
    // DeleteComponent has succeeded, so REMOVE_REFUSED from here does not mean that nothing has
    // changed.
    if ((component->GetInternalStatus() & 4) || component->IsAssociated() || component->IsKitMember())
        return REMOVE_REFUSED;
    return static_cast<Component::CVisualObject*>(m_pUnConfigured.get())->AddChild(component, nullptr);
}

void CBriselDoc::RemoveAllAssociateds(IComponent* component) {
    // A kit among its own parts, or among theirs, is not removed again from within itself.
    static Component::WalkPath removing;
    // The static path is shared by the nested calls and holds the kits being worked on. If kit A
    // lists kit B and B lists A, the inner call for A finds it on the path and returns, which ends
    // the recursion.
    const Component::WalkPathScope onPath(removing, component);
    if (!onPath.Entered())
        return;
    const Component::ComponentList associated = component->GetAssociatedComponents(false);
    for (const IComponent* part : associated) {
        Component::ComponentList live;
        // The list gives read-only pointers, so each part is looked up by its run-time id to get
        // the component to remove. An id the pool does not know gives an empty list and is passed
        // over.
        Component::CComponentPool::GetInstance()->GetComponentsById(part->GetRunTimeID(), live);
        for (IComponent* each : live)
            RemoveComponent(each, nullptr);
    }
}

// Asks up to three questions. A no to the first or second ends the command with nothing changed. A
// no to the third only means that the parts added by hand are deleted along with the component.
// Associated parts and kit members are refused without a question.
void CBriselDoc::DeleteSelectedComponent() {
    IComponent* component =
        Configurator::CFinder::GetInstance()->GetValidComponent(GetSelectedComponent(), 14);
    if (!component || component->IsAssociated() || component->IsKitMember())
        return;
    const std::string description = component->GetDescription();
    if (!Question("QST_MSG_DELETE", description))
        return;
    if (component->HasConnections() &&
        !Question(IsAutoOn() ? "QST_MSG_DELETE_ALL_CONNECTED" : "QST_MSG_DELETE_CONNECTED", description))
        return;
    const std::vector<IComponent*> children = ChildrenToDelete(component);
    if (!children.empty() && Question("QST_MSG_REMOVE_MANUAL_ADDED", description)) {
        const std::vector<std::string> keep{"KEEP_DELETING_COMPONENT"};
        // Moves the child out before its parent is deleted, so it is not destroyed with the
        // parent.
        for (IComponent* child : children)
            RemoveComponent(child, &keep);
    }
    DeleteComponent(component);
    UpdateAllViews(Doc::HINT_COMPONENTS);
}

// The gentler counterpart of DeleteSelectedComponent: the component is moved to the unconfigured
// area and goes on existing. The views are told even if RemoveComponent refuses.
void CBriselDoc::RemoveSelectedComponent() {
    IComponent* component =
        Configurator::CFinder::GetInstance()->GetValidComponent(GetSelectedComponent(), 14);
    if (!component)
        return;
    // A component already lying in an unconfigured container has nowhere further to go, so the
    // user is not asked.
    const Component::CVisualObject* container = component->GetContainer();
    if (container && container->IsKind("UNCONFIGURED", false))
        return;
    const std::string description = component->GetDescription();
    if (!Question("QST_MSG_REMOVE", description))
        return;
    if (component->HasConnections() && !Question("QST_MSG_REMOVE_CONNECTED", description))
        return;
    RemoveComponent(component, nullptr);
    UpdateAllViews(Doc::HINT_COMPONENTS);
}

// Places a component whose internal status has bit 4 set into the component it is linked to. Kits
// and board items are passed over on the way, as the part goes into the first host that is
// neither.
void CBriselDoc::InstallSelectedComponent() {
    IComponent* component = GetSelectedComponent();
    if (!component || !(component->GetInternalStatus() & 4))
        return;
    IComponent* host = component->GetLinkedComponent();
    // Guards the walk against links that form a ring. With kit K1 linked to K2 and K2 back to K1,
    // both are inserted once; the second insert of K1 fails, host becomes null and the command
    // gives up.
    Component::VisitedComponents passed{component};
    while (host && (host->IsKind("KIT", false) || host->IsKind("BOARD_ITEM", false)))
        host = passed.insert(host).second ? host->GetLinkedComponent() : nullptr;
    if (!host)
        return;
    // The host's placement of all parts: its own spaces, then its children's.
    if (Component::FactorySupport::PlaceInto(host, component, component->GetAttributeList()) ==
        Component::PLACE_DONE)
        UpdateAllViews(Doc::HINT_COMPONENTS);
}

// Deletes a component without asking whether to. The only question concerns parts added by hand,
// and it comes up only when they and the component span several groups of the shopping area. On
// yes they are moved out first; otherwise they are deleted with it.
int CBriselDoc::RemoveManualAdded(IComponent* component) {
    if (!component)
        return DELETE_REFUSED;
    const std::vector<IComponent*> children = ChildrenToDelete(component);
    if (!children.empty() && m_pShoppingArea && m_pShoppingArea->SpansSeveralGroups(component, children) &&
        Question("QST_MSG_REMOVE_MANUAL_ADDED", component->GetDescription()))
        for (IComponent* child : children)
            RemoveComponent(child, nullptr);
    return DeleteComponent(component);
}

// Texts and flags.

void CBriselDoc::SetLanguage(const std::string& name) {
    // Kept even without an installation, where no messages or notes are loaded. GetHelpPath uses
    // the name to choose the folder of the help page.
    m_strLanguage = name;
    if (TSLY::Platform::GetAppPath().empty())
        return;
    CMessageList::GetInstance()->LoadMessages(name);
    TSLY::Services::Database::CNoteList::GetInstance()->LoadNotes(name);
}

// The title also serves as the path that Save proposes. Setting the same title again tells no one;
// otherwise observers are called from a copy, with the same check of the live list as in
// UpdateAllViews.
void CBriselDoc::SetTitle(const std::string& title) {
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    const std::vector<Doc::IDocumentObserver*> observers = m_observers;
    for (Doc::IDocumentObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnTitleChanged();
}

// The document counts as modified through its own flag or through that of any configuration, so
// clearing m_bModified alone is not enough to make this false.
bool CBriselDoc::IsModified() const {
    if (m_bModified)
        return true;
    return std::any_of(m_configurations.begin(), m_configurations.end(),
                       [](const auto& entry) { return entry->configuration->IsModified(); });
}

// Writes the flag through to every configuration. That is what lets Save turn IsModified false
// with one call.
void CBriselDoc::SetModifiedFlag(bool flag) {
    m_bModified = flag;
    for (auto& entry : m_configurations)
        entry->configuration->SetModified(flag);
}

void CBriselDoc::SetAutoArrange(bool flag) {
    if (m_pConfiguration)
        m_pConfiguration->SetAutoArrange(flag);
}

bool CBriselDoc::IsAutoOn() const {
    return m_pConfiguration && m_pConfiguration->IsAutoArrange();
}

// The path goes in as the current title and comes back as the one used, which becomes the new
// title. Unless the file manager reports STORAGE_DONE, the title and all flags stay as they are.
bool CBriselDoc::Save() {
    using TSLY::Services::Persistent::CFileManager;
    CFileManager* files = CFileManager::GetInstance();
    std::string path = m_strTitle;
    if (files->AskSavePath(path) != TSLY::Document::STORAGE_DONE)
        return false;
    SetTitle(path);
    SetModifiedFlag(false);
    // Lowered after SetModifiedFlag, because the SetModified calls in there may reach the listener
    // that raises it.
    m_bStatusDocto = false;
    files->SetSaved(true);
    files->SetPrompt(true);
    return true;
}

// Returns the raw content of a bitmap file, read once and then served from m_bitmaps. The pointer
// leads into that cache, so the caller must not free it. Null means no installation, a name that
// is not plain, an unreadable file or content without the "BM" that opens a bitmap file. Failures
// are not remembered: the next call tries the file again.
const std::string* CBriselDoc::GetBitmap(const std::string& name) {
    if (const auto cached = m_bitmaps.find(name); cached != m_bitmaps.end())
        return &cached->second;
    // A name from the catalogue only ever names a file of the folder.
    const std::string& base = TSLY::Platform::GetAppPath();
    if (base.empty() || !TSLY::Platform::IsPlainName(name))
        return nullptr;
    std::string content;
    std::string reason;
    if (!TSLY::Platform::ReadRegularFile(TSLY::Platform::ResolvePathIgnoringCase(base, "Bitmaps/" + name),
                                         content, reason) ||
        !content.starts_with("BM"))
        return nullptr;
    return &m_bitmaps.emplace(name, std::move(content)).first->second;
}

// Prefers the page in the language's own folder: for "French" that is help/French/index.html. If
// it is not there, the general page is returned without a check that it exists.
std::string CBriselDoc::GetHelpPath() const {
    const std::string& base = TSLY::Platform::GetAppPath();
    if (TSLY::Platform::IsPlainName(m_strLanguage)) {
        const std::string page =
            TSLY::Platform::ResolvePathIgnoringCase(base, "help/" + m_strLanguage + "/index.html");
        // With an error code passed in, is_regular_file returns false on a failed lookup instead
        // of throwing, and the general page is used.
        std::error_code error;
        if (std::filesystem::is_regular_file(page, error))
            return page;
    }
    return TSLY::Platform::ResolvePathIgnoringCase(base, "help/index.html");
}
