/*
 * Holds the auto-connect choices in two forms, as option words and as checks on controls, and
 * converts between them. DoModal loads the words and enable keys for the current solution, has
 * ShowOptions turn the words into checks, and hands the dialog to the installed runner. Click
 * changes the checks and runs UpdateControls, which applies the interlocks between choices and
 * then the limits set by the catalogue. On acceptance OnOK turns the checks back into words and
 * stores them. Words must be loaded before checks are made from them, and enable keys before the
 * interlocks run.
 */
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/ComponentWalk.h"

#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "foundation/CIni.h"

using TSLY::Services::INIManager::CIni;

#include <algorithm>

namespace TSLY::Domain::Configurator {

namespace {

using Services::Database::CBaseEntry;
using Services::Database::CComponentEntry;
using Services::Database::CMenuEntry;
using Choices = CAutoConnectPreferencesDlg::CatalogChoices;
using Texts = std::vector<std::string>;

// A rack too small for the power and console devices that auto-connect would add.
const std::string SMALL_RACK = "SMALL_RACK_11U";

// A static inside a function is made on first use, so a runner can be installed from another
// file's static initialisation without depending on the order. While none is installed, DoModal
// cancels.
CAutoConnectPreferencesDlg::Runner& InstalledRunner() {
    static CAutoConnectPreferencesDlg::Runner runner;
    return runner;
}

CAutoConnectPreferencesDlg::CatalogSource& InstalledSource() {
    static CAutoConnectPreferencesDlg::CatalogSource source;
    return source;
}

// A key's place here is the index of its word in m_options, and GetOptionWords returns the words
// in this order, so moving a key changes what its callers receive.
constexpr std::array<const char*, 15> OPTION_KEYS = {
    "POWER_CONNECTION", "INCLUDE_CARDS", "CONSOLE_CONNECTION", "RIO_CONNECTION",       "USER_EXISTING_POWER",
    "ADD_RACK_PDU",     "ADD_FE_PDU",    "ADD_C13_PDU",        "ADD_C19_PDU",          "ADD_FE_30_60AMP",
    "ADD_UPS",          "VOLTAGE",       "REDUNDANCY",         "USE_EXISTING_CONSOLE", "ADD_ZQV_KVM_SWITCH"};

// The enable key of each control, in the controls' order; the last six that the small rack
// holds back are marked.
struct EnableKey {
    const char* key;
    bool smallRackHolds;
};
// A Control value indexes this table, m_keyTrue and m_enabled alike. A row moved or added here
// needs the same change in the enum, or a control would follow another one's setting.
constexpr std::array<EnableKey, 28> ENABLE_KEYS = {{{"ALL_COMPONENTS_BUTTON", false},
                                                    {"SELECTED_COMPONENTS_BUTTON", false},
                                                    {"POWER_CONNECTION_BUTTON", false},
                                                    {"INCLUDE_CARDS_BUTTON", false},
                                                    {"CONSOLE_CONNECTION_BUTTON", false},
                                                    {"RIO_CONNECTION_BUTTON", false},
                                                    {"POWER_DEVICES", false},
                                                    {"SELECT_POWER", false},
                                                    {"EXISTING_POWER_BUTTON", true},
                                                    {"EXISTING_POWER", true},
                                                    {"ADD_RACK_PDU_BUTTON", false},
                                                    {"ADD_FE_PDU_BUTTON", false},
                                                    {"ADD_C13_PDU_BUTTON", false},
                                                    {"ADD_C19_PDU_BUTTON", false},
                                                    {"ADD_FE_30_BUTTON", false},
                                                    {"ADD_FE_60_BUTTON", false},
                                                    {"ADD_FE_3PHASE_BUTTON", false},
                                                    {"ADD_UPS_BUTTON", false},
                                                    {"SELECT_VOLTAGE", false},
                                                    {"LOW_VOLTAGE_BUTTON", false},
                                                    {"HIGH_VOLTAGE_BUTTON", false},
                                                    {"REDUNDANT_BUTTON", false},
                                                    {"CONSOLE_DEVICES", false},
                                                    {"SELECT_CONSOLE", false},
                                                    {"EXISTING_CONSOLE_BUTTON", true},
                                                    {"EXISTING_CONSOLE", true},
                                                    {"ADD_ZQV_SWITCH", true},
                                                    {"ADD_KVM_SWITCH", true}}};

bool Has(const Texts& texts, const char* text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Depth first through the menu folders: the first entry with the name.
const CBaseEntry* FindEntry(const CMenuEntry* menu, const std::string& name) {
    if (!menu)
        return nullptr;
    for (const auto& child : menu->GetChildList()) {
        if (child->GetName() == name)
            return child.get();
        if (const auto* folder = dynamic_cast<const CMenuEntry*>(child.get()))
            if (const CBaseEntry* found = FindEntry(folder, name))
                return found;
    }
    return nullptr;
}

// Gathers the tag lists of usable parts at any depth below a folder. A null entry is fine:
// dynamic_cast of null gives null, so a folder that FindEntry did not find simply adds nothing.
void CollectParts(const CBaseEntry* entry, std::vector<Texts>& out) {
    const auto* folder = dynamic_cast<const CMenuEntry*>(entry);
    if (!folder)
        return;
    for (const auto& child : folder->GetChildList()) {
        if (const auto* part = dynamic_cast<const CComponentEntry*>(child.get())) {
            // What is kept is the tag list and not the part, since UpdateCatalogChoices reads the
            // PDU kind and the feed rating from the tags alone.
            if (part->GetTemplate() && Has(part->GetTemplate()->GetTagList(), "POWER_4_AUTOCONNECT_W_W"))
                out.push_back(part->GetTemplate()->GetTagList());
        } else {
            CollectParts(child.get(), out);
        }
    }
}

Choices CatalogueChoices() {
    Choices choices;
    const CMenuEntry* top = Services::Database::CDatabase::GetInstance()->GetFirst();
    if (!top)
        return choices;
    // The voltage and UPS folders are looked up below POWER, so an entry of the same name
    // elsewhere in the menu is not taken. Without a POWER folder the three lists stay empty.
    if (const auto* power = dynamic_cast<const CMenuEntry*>(FindEntry(top, "POWER"))) {
        CollectParts(FindEntry(power, "POWER_LV"), choices.lowVoltage);
        CollectParts(FindEntry(power, "POWER_HV"), choices.highVoltage);
        CollectParts(FindEntry(power, "POWER_UPS"), choices.ups);
    }
    // The entry being there is enough; what it holds is not looked at.
    choices.consoleSwitches = FindEntry(top, "CS") != nullptr;
    return choices;
}

std::string CurrentSolution() {
    return CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION");
}

} // namespace

void CAutoConnectPreferencesDlg::SetRunner(Runner runner) {
    InstalledRunner() = std::move(runner);
}

void CAutoConnectPreferencesDlg::SetCatalogSource(CatalogSource source) {
    InstalledSource() = std::move(source);
}

const std::array<const char*, 15>& CAutoConnectPreferencesDlg::OptionKeys() {
    return OPTION_KEYS;
}

std::string CAutoConnectPreferencesDlg::GetOption(const std::string& key) const {
    for (size_t i = 0; i < OPTION_KEYS.size(); ++i)
        if (key == OPTION_KEYS[i])
            return m_options[i];
    // A key outside the table reads as empty, and SetOption ignores one, so a misspelt key shows
    // up nowhere.
    return {};
}

void CAutoConnectPreferencesDlg::SetOption(const std::string& key, const std::string& value) {
    for (size_t i = 0; i < OPTION_KEYS.size(); ++i)
        if (key == OPTION_KEYS[i])
            m_options[i] = value;
}

std::vector<std::string> CAutoConnectPreferencesDlg::GetOptionWords() const {
    return {m_options.begin(), m_options.end()};
}

int CAutoConnectPreferencesDlg::DoModal() {
    OnInitDialog();
    const int result = InstalledRunner() ? InstalledRunner()(*this) : IDCANCEL;
    // The runner's answer alone is not enough: an OK that comes while the OK control is disabled
    // counts as a cancel, and nothing is stored.
    if (result != IDOK || !m_enabled[OK_BUTTON])
        return IDCANCEL;
    OnOK();
    return IDOK;
}

std::string CAutoConnectPreferencesDlg::SettingOf(const std::string& key,
                                                  const std::string& attribute) const {
    return CIni::GetInstance()->GetAttribute("autoconnect_ini", CurrentSolution(), "SOLUTION", key,
                                             attribute);
}

void CAutoConnectPreferencesDlg::LoadFromSettings(const std::string& attribute) {
    // A word missing for the attribute replaces the old one as well, so nothing of an earlier load
    // remains.
    for (size_t i = 0; i < OPTION_KEYS.size(); ++i)
        m_options[i] = SettingOf(OPTION_KEYS[i], attribute);
}

void CAutoConnectPreferencesDlg::OnInitDialog() {
    LoadOptions();
    // Must come before ShowOptions, whose last step runs the interlocks: EnableIfKey looks into
    // m_keyTrue, which is filled here.
    LoadEnableKeys();
    ClearChecks();
    ShowOptions();
}

void CAutoConnectPreferencesDlg::LoadOptions() {
    LoadFromSettings("V");
}

void CAutoConnectPreferencesDlg::LoadEnableKeys() {
    for (size_t i = 0; i < ENABLE_KEYS.size(); ++i) {
        // Any text but exactly "true" counts as false. The setting is kept apart from the enabled
        // flag because the flag changes with the checks, and EnableIfKey must still know later
        // whether the control may be switched on again.
        m_keyTrue[i] = SettingOf(ENABLE_KEYS[i].key, "V") == "true";
        m_enabled[i] = m_keyTrue[i] && !(ENABLE_KEYS[i].smallRackHolds && m_bSmallRack);
    }
    // OK has no row in the key table, so no setting can disable it; UpdateControls decides.
    m_enabled[OK_BUTTON] = true;
}

void CAutoConnectPreferencesDlg::ClearChecks() {
    m_checked.fill(false);
}

void CAutoConnectPreferencesDlg::EnableIfKey(Control control, bool enabled) {
    // The setting outranks the interlocks: where the key is not true the flag is left as it is,
    // whatever is asked for. The bound comes first because a control past the table, such as OK,
    // has no key to look up.
    if (control < static_cast<int>(ENABLE_KEYS.size()) && m_keyTrue[control])
        m_enabled[control] = enabled;
}

void CAutoConnectPreferencesDlg::ShowOptions() {
    m_bSmallRack = false;
    CConfiguration* configuration = m_pConfiguration;
    // Without a configuration of its own the dialog takes the active model's; with neither, the
    // search for a small rack is skipped.
    if (!configuration && Component::IModelContext::GetActive())
        configuration = Component::IModelContext::GetActive()->GetConfiguration();
    // Most suites hold no small rack at all: the census says so without walking the suite.
    if (configuration && configuration->GetSuite() && Component::IComponent::AnyHasKind(SMALL_RACK)) {
        Component::ComponentList held;
        CollectAllBelow(configuration->GetSuite(), held);
        for (const Component::IComponent* component : held)
            if (component->IsKind(SMALL_RACK, false)) {
                m_bSmallRack = true;
                Enable(EXISTING_POWER_LABEL, false);
                // These words are replaced before the checks below are made from them, so a stored
                // ADD_RACK_PDU ends as an unchecked RACK_PDU. The settings themselves change only
                // if OnOK runs. Further small racks just write the same words again.
                SetOption("USER_EXISTING_POWER", "USE_EXISTING_PD");
                SetOption("ADD_RACK_PDU", "NO_ADD_RACK_PDU");
                SetOption("ADD_FE_PDU", "NO_ADD_FE_PDU");
                SetOption("ADD_C13_PDU", "NO_ADD_C13_PDU");
                SetOption("ADD_C19_PDU", "NO_ADD_C19_PDU");
                SetOption("USE_EXISTING_CONSOLE", "USE_EXISTING_CS");
            }
    }
    // Not read from an option: the dialog opens on all components each time, and OnOK stores
    // nothing about this choice.
    Check(ALL_COMPONENTS, true);
    Check(POWER, GetPowerConnection() == "DO_POWER");
    Check(INCLUDE_CARDS, GetIncludeCards() == "DO_CARDS");
    Check(CONSOLE, GetConsoleConnection() == "DO_CONSOLE");
    Check(RIO, GetRioConnection() == "DO_RIO");
    Check(RACK_PDU, GetAddRackPdu() == "ADD_RACK_PDU");
    Check(FE_PDU, GetAddFePdu() == "ADD_FE_PDU");
    Check(C13_PDU, GetAddC13Pdu() == "ADD_C13_PDU");
    Check(C19_PDU, GetAddC19Pdu() == "ADD_C19_PDU");
    // The three feed ratings share one word, so at most one of them is checked here; an empty or
    // unknown word checks none.
    Check(AMP_60, GetAddFe3060Amp() == "ADD_FE_60");
    Check(AMP_30, GetAddFe3060Amp() == "ADD_FE_30");
    Check(PHASE_3, GetAddFe3060Amp() == "ADD_FE_3PHASE");
    Check(UPS, GetAddUps() == "ADD_UPS");
    Check(EXISTING_POWER_ONLY, GetUserExistingPower() == "USE_EXISTING_PD");
    Check(LOW_VOLTAGE, GetVoltage() == "USE_LV");
    Check(HIGH_VOLTAGE, GetVoltage() == "USE_HV");
    Check(REDUNDANT, GetRedundancy() == "REDUNDANT");
    Check(EXISTING_CONSOLE_ONLY, GetUseExistingConsole() == "USE_EXISTING_CS");
    Check(ZQV_SWITCH, GetAddZqvKvmSwitch() == "ADD_ZQV_SWITCH");
    Check(KVM_SWITCH, GetAddZqvKvmSwitch() == "ADD_KVM_SWITCH");
    UpdateControls();
}

void CAutoConnectPreferencesDlg::UpdateControls() {
    // Reads the check at the moment of the call, not a copy made at the start, so a step sees what
    // the steps before it changed. That makes the order of the steps below part of the rules.
    const auto c = [this](Control control) { return m_checked[control]; };
    const bool small = m_bSmallRack;
    // 1-8: what each choice offers.
    for (Control control : {INCLUDE_CARDS, POWER_DEVICES, SELECT_POWER})
        EnableIfKey(control, c(POWER));
    if (!small)
        EnableIfKey(EXISTING_POWER_LABEL, c(POWER) && !c(EXISTING_POWER_ONLY));
    EnableIfKey(RACK_PDU, c(POWER) && !c(EXISTING_POWER_ONLY));
    for (Control control : {FE_PDU, C13_PDU, C19_PDU})
        EnableIfKey(control, c(POWER) && !c(EXISTING_POWER_ONLY) && !c(UPS));
    EnableIfKey(UPS, c(POWER) && !c(EXISTING_POWER_ONLY) && !c(FE_PDU));
    for (Control control : {SELECT_VOLTAGE, LOW_VOLTAGE, HIGH_VOLTAGE, REDUNDANT})
        EnableIfKey(control, c(POWER));
    EnableIfKey(CONSOLE_DEVICES, c(CONSOLE));
    EnableIfKey(SELECT_CONSOLE, c(CONSOLE));
    if (!small) {
        EnableIfKey(EXISTING_CONSOLE_ONLY, c(CONSOLE));
        for (Control control : {EXISTING_CONSOLE_LABEL, ZQV_SWITCH, KVM_SWITCH})
            EnableIfKey(control, c(CONSOLE) && !c(EXISTING_CONSOLE_ONLY));
    }
    // 9: OK needs a connection kind, and a power source when power is asked for.
    m_okBlock = !(c(POWER) || c(CONSOLE) || c(RIO)) ? NO_CONNECTION_KIND
                : c(POWER) && !(c(EXISTING_POWER_ONLY) || c(UPS) || c(FE_PDU) || c(C13_PDU) || c(C19_PDU) ||
                                c(RACK_PDU))
                    ? NO_POWER_SOURCE
                    : OK_FREE;
    // Judged on the checks as they stand before the interlocks, and applied to the OK control
    // after them. Power checked with no source gives NO_POWER_SOURCE, for example, and OK goes
    // off; m_okBlock keeps the reason.
    const bool okAllowed = m_okBlock == OK_FREE;
    // 10: interlocks.
    if (c(FE_PDU) && m_strLastPdu == "FE_PDU") {
        // Clicking the FE PDU on brings the rack PDU with it, as check and as word, and rules out
        // the C13 and C19 kinds. The last-click test keeps this from undoing a rack PDU the user
        // has just cleared.
        Check(RACK_PDU, true);
        SetOption("ADD_RACK_PDU", "ADD_RACK_PDU");
        UncheckDisable(C13_PDU);
        UncheckDisable(C19_PDU);
    }
    if (!c(RACK_PDU) && m_strLastPdu == "RACK_PDU") {
        // The other direction: with both checked, a click on RACK_PDU clears it and sets
        // m_strLastPdu to "RACK_PDU", so the step above is passed over and the FE PDU goes too.
        // Without the last-click test the two steps would work against each other.
        Check(FE_PDU, false);
        SetOption("ADD_FE_PDU", "NO_ADD_FE_PDU");
    }
    if (c(C13_PDU)) {
        // C13 excludes the other three kinds. It is handled before C19, so if both are checked C13
        // stays and the next step no longer applies. C19 in its turn leaves the rack PDU alone.
        UncheckDisable(RACK_PDU);
        UncheckDisable(FE_PDU);
        UncheckDisable(C19_PDU);
    }
    if (c(C19_PDU)) {
        UncheckDisable(FE_PDU);
        UncheckDisable(C13_PDU);
    }
    if (c(C19_PDU) && c(AMP_30)) {
        // A C19 PDU does not go with the 30 rating, so the choice moves on to 60 rather than
        // leaving no rating checked. The next step does the same for an FE PDU with three-phase,
        // moving it to 30.
        Check(AMP_30, false);
        Enable(AMP_60, true);
        Check(AMP_60, true);
    }
    if (c(FE_PDU) && c(PHASE_3)) {
        Check(PHASE_3, false);
        Enable(AMP_30, true);
        Check(AMP_30, true);
    }
    // 11-14: existing power and the feed ratings.
    if (!small)
        EnableIfKey(EXISTING_POWER_ONLY,
                    c(POWER) && !c(RACK_PDU) && !c(FE_PDU) && !c(UPS) && !c(C13_PDU) && !c(C19_PDU));
    const bool feedBase = c(POWER) && !c(EXISTING_POWER_ONLY) && !c(UPS);
    // The key of AMP_30 governs this whole block: where it is not true, low voltage does not clear
    // C13 and C19 here either.
    if (m_keyTrue[AMP_30]) {
        if (c(LOW_VOLTAGE)) {
            UncheckDisable(C13_PDU);
            UncheckDisable(C19_PDU);
            Enable(RACK_PDU, true);
            Enable(FE_PDU, true);
            // C13 and C19 were cleared just above, so under low voltage the 30 rating depends on
            // the FE PDU and on feedBase.
            Enable(AMP_30, feedBase && !c(C19_PDU) && !c(C13_PDU) && c(FE_PDU));
        } else {
            Enable(AMP_30, feedBase && !c(C19_PDU) && (c(C13_PDU) || c(FE_PDU)));
        }
    }
    // Taken with the rules for 30 and three-phase, outside low voltage and with feedBase true: C13
    // offers all three ratings, C19 offers 60 and three-phase, and the FE PDU offers 30 and 60.
    EnableIfKey(AMP_60, feedBase && (c(C13_PDU) || c(C19_PDU) || c(FE_PDU)));
    EnableIfKey(PHASE_3, feedBase && !c(FE_PDU) && (c(C13_PDU) || c(C19_PDU)));
    // 15-16.
    Enable(OK_BUTTON, okAllowed);
    // Last, so that what the catalogue cannot supply overrides what the interlocks have just
    // allowed.
    UpdateCatalogChoices();
}

CAutoConnectPreferencesDlg::CatalogChoices CAutoConnectPreferencesDlg::Choices() const {
    // Called on every update: without an installed source, each one walks the catalogue menu
    // again.
    return InstalledSource() ? InstalledSource()() : CatalogueChoices();
}

void CAutoConnectPreferencesDlg::UpdateCatalogChoices() {
    const auto c = [this](Control control) { return m_checked[control]; };
    const CatalogChoices choices = Choices();
    const bool lv = !choices.lowVoltage.empty();
    const bool hv = !choices.highVoltage.empty();
    const bool ups = !choices.ups.empty();
    // 1: voltage levels.
    if (!lv && !hv && !ups) {
        Enable(LOW_VOLTAGE, false);
        Enable(HIGH_VOLTAGE, false);
    } else if (ups) {
        // Any UPS part opens both voltage levels, even when one of the voltage folders has no
        // parts.
        Enable(LOW_VOLTAGE, true);
        Enable(HIGH_VOLTAGE, true);
    } else {
        // With parts for one level only, that level gets checked and the other is cleared. If only
        // the low folder has parts, LOW_VOLTAGE is checked even when the user had HIGH_VOLTAGE.
        // With parts for both, the present choice stands.
        if (lv && (c(LOW_VOLTAGE) || !hv))
            Check(LOW_VOLTAGE, true);
        if (!lv)
            UncheckDisable(LOW_VOLTAGE);
        if (!hv)
            UncheckDisable(HIGH_VOLTAGE);
        else if (c(HIGH_VOLTAGE) || !lv)
            Check(HIGH_VOLTAGE, true);
    }
    // 2: PDUs and feed ratings.
    std::vector<Texts> parts;
    // The pool holds the parts the present choices could draw on; low voltage is asked first, so
    // the high list is used only when low is not checked.
    if (c(UPS))
        parts.insert(parts.end(), choices.ups.begin(), choices.ups.end());
    if (c(LOW_VOLTAGE))
        parts.insert(parts.end(), choices.lowVoltage.begin(), choices.lowVoltage.end());
    else if (c(HIGH_VOLTAGE))
        parts.insert(parts.end(), choices.highVoltage.begin(), choices.highVoltage.end());
    if (parts.empty() || m_bSmallRack) {
        UncheckDisable(RACK_PDU);
        UncheckDisable(FE_PDU);
        Enable(AMP_30, false);
        Enable(AMP_60, false);
        Enable(PHASE_3, false);
        UncheckDisable(UPS);
        if (!m_bSmallRack) {
            // With no parts to add, existing power is the source left, so it is offered whenever
            // power is asked for.
            Enable(EXISTING_POWER_ONLY, c(POWER));
            if (m_keyTrue[EXISTING_POWER_LABEL])
                Enable(EXISTING_POWER_LABEL, c(POWER) && !c(EXISTING_POWER_ONLY));
        } else {
            Enable(EXISTING_POWER_ONLY, false);
        }
    } else {
        // The flags start at true and the parts disprove them: one part of another kind ends
        // onlyFrontEnd, and one part with a rating ends that rating's flag.
        bool onlyFrontEnd = true;
        bool no30 = true;
        bool no60 = true;
        bool no3Phase = true;
        for (const Texts& texts : parts) {
            if (Has(texts, "FE_PDU")) {
                // A part counts for one rating, the first that matches, so one tagged with both
                // AMPS_30 and AMPS_60 only speaks for 30. Three-phase is looked for on C13 and C19
                // parts alone, as UpdateControls does not offer it with an FE PDU.
                if (Has(texts, "AMPS_30"))
                    no30 = false;
                else if (Has(texts, "AMPS_60"))
                    no60 = false;
            } else {
                onlyFrontEnd = false;
            }
            for (const char* kind : {"C13_PDU", "C19_PDU"})
                if (Has(texts, kind)) {
                    if (Has(texts, "AMPS_30"))
                        no30 = false;
                    else if (Has(texts, "AMPS_60"))
                        no60 = false;
                    else if (Has(texts, "PHASE_3"))
                        no3Phase = false;
                }
        }
        if (onlyFrontEnd)
            UncheckDisable(RACK_PDU);
        // No part carries a rating that counts, so no feed can be offered and the PDU kinds that
        // need one go as well.
        if (no30 && no60 && no3Phase) {
            UncheckDisable(FE_PDU);
            UncheckDisable(C13_PDU);
            UncheckDisable(C19_PDU);
            Enable(AMP_30, false);
            Enable(AMP_60, false);
            Enable(PHASE_3, false);
        } else {
            // When a single rating is left, it is checked for the user. A lone part tagged C13_PDU
            // and AMPS_60 leaves no30 and no3Phase true and no60 false, so AMP_60 gets checked.
            // With two or three ratings left, none of these cases applies and the choice stands.
            if (no30 && no3Phase && !no60) {
                UncheckDisable(AMP_30);
                UncheckDisable(PHASE_3);
                Check(AMP_60, true);
            }
            if (no60 && no3Phase) {
                UncheckDisable(AMP_60);
                UncheckDisable(PHASE_3);
                Check(AMP_30, true);
            }
            if (no30 && no60) {
                UncheckDisable(AMP_30);
                UncheckDisable(AMP_60);
                Check(PHASE_3, true);
            }
        }
        UncheckDisable(UPS);
    }
    // 3: console switches.
    if (!choices.consoleSwitches || m_bSmallRack) {
        Enable(EXISTING_CONSOLE_LABEL, false);
        Enable(ZQV_SWITCH, false);
        Enable(KVM_SWITCH, false);
        // Using what is there is the one console choice left, so it is checked; for a small rack
        // it is also disabled, which keeps Click from clearing it.
        Check(EXISTING_CONSOLE_ONLY, true);
        if (m_bSmallRack)
            Enable(EXISTING_CONSOLE_ONLY, false);
    }
}

// Goes by the checks alone, whether or not their controls are enabled, so a choice that must not
// be stored has to be unchecked before this, not just disabled.
void CAutoConnectPreferencesDlg::OnOK() {
    const auto word = [this](Control control, const char* yes, const char* no) {
        return std::string(m_checked[control] ? yes : no);
    };
    SetOption("POWER_CONNECTION", word(POWER, "DO_POWER", "NO_POWER"));
    SetOption("CONSOLE_CONNECTION", word(CONSOLE, "DO_CONSOLE", "NO_CONSOLE"));
    SetOption("RIO_CONNECTION", word(RIO, "DO_RIO", "NO_RIO"));
    SetOption("INCLUDE_CARDS", word(INCLUDE_CARDS, "DO_CARDS", "NO_CARDS"));
    SetOption("USER_EXISTING_POWER", word(EXISTING_POWER_ONLY, "USE_EXISTING_PD", "NO_USE_EXISTING_PD"));
    SetOption("ADD_RACK_PDU", word(RACK_PDU, "ADD_RACK_PDU", "NO_ADD_RACK_PDU"));
    SetOption("ADD_FE_PDU", word(FE_PDU, "ADD_FE_PDU", "NO_ADD_FE_PDU"));
    SetOption("ADD_C13_PDU", word(C13_PDU, "ADD_C13_PDU", "NO_ADD_C13_PDU"));
    SetOption("ADD_C19_PDU", word(C19_PDU, "ADD_C19_PDU", "NO_ADD_C19_PDU"));
    SetOption("ADD_UPS", word(UPS, "ADD_UPS", "NO_ADD_UPS"));
    SetOption("REDUNDANCY", word(REDUNDANT, "REDUNDANT", "NO_REDUNDANT"));
    SetOption("USE_EXISTING_CONSOLE", word(EXISTING_CONSOLE_ONLY, "USE_EXISTING_CS", "NO_USE_EXISTING_CS"));
    // Two-way choices: anything but a checked LOW_VOLTAGE is stored as high, even if neither is
    // checked, and the switch below falls to KVM in the same way.
    SetOption("VOLTAGE", word(LOW_VOLTAGE, "USE_LV", "USE_HV"));
    SetOption("ADD_ZQV_KVM_SWITCH", word(ZQV_SWITCH, "ADD_ZQV_SWITCH", "ADD_KVM_SWITCH"));
    // With no rating checked, the word loaded earlier is kept and stored again.
    if (m_checked[AMP_30])
        SetOption("ADD_FE_30_60AMP", "ADD_FE_30");
    else if (m_checked[AMP_60])
        SetOption("ADD_FE_30_60AMP", "ADD_FE_60");
    else if (m_checked[PHASE_3])
        SetOption("ADD_FE_30_60AMP", "ADD_FE_3PHASE");
    // Read once before the loop, so all fifteen words go to the same solution.
    const std::string solution = CurrentSolution();
    for (const char* key :
         {"POWER_CONNECTION", "CONSOLE_CONNECTION", "RIO_CONNECTION", "INCLUDE_CARDS", "USER_EXISTING_POWER",
          "ADD_RACK_PDU", "ADD_FE_PDU", "ADD_C13_PDU", "ADD_C19_PDU", "ADD_FE_30_60AMP", "ADD_UPS", "VOLTAGE",
          "REDUNDANCY", "USE_EXISTING_CONSOLE", "ADD_ZQV_KVM_SWITCH"})
        CIni::GetInstance()->SetValue("autoconnect_ini", solution, "SOLUTION", key, GetOption(key));
}

void CAutoConnectPreferencesDlg::LoadDefaults() {
    // Replaces only the words held by the dialog; the stored choices stay until OnOK, so
    // cancelling drops the defaults again.
    LoadFromSettings("DEFAULT");
    ClearChecks();
    ShowOptions();
    // ShowOptions has already run this once. The second pass starts from the checks the catalogue
    // step left, so the earlier rules take those into account.
    UpdateControls();
}

void CAutoConnectPreferencesDlg::Click(Control control) {
    static const std::vector<std::vector<Control>> radioGroups = {{ALL_COMPONENTS, SELECTED_COMPONENTS},
                                                                  {AMP_30, AMP_60, PHASE_3},
                                                                  {LOW_VOLTAGE, HIGH_VOLTAGE},
                                                                  {ZQV_SWITCH, KVM_SWITCH}};
    // OK is not clicked through here; it comes in as the runner's result in DoModal.
    if (control >= OK_BUTTON || !m_enabled[control])
        return;
    bool radio = false;
    for (const auto& group : radioGroups)
        if (std::find(group.begin(), group.end(), control) != group.end()) {
            // Checks the clicked member and clears the rest, so a click on one already checked
            // leaves it checked: AMP_60 clicked while AMP_30 is on leaves only AMP_60.
            for (Control member : group)
                m_checked[member] = member == control;
            radio = true;
        }
    if (!radio)
        m_checked[control] = !m_checked[control];
    // The last PDU click is noted whether it checked or cleared the control, since the interlocks
    // between the rack and FE PDUs need to know which of the two the user touched.
    switch (control) {
    case RACK_PDU:
        m_strLastPdu = "RACK_PDU";
        break;
    case FE_PDU:
        m_strLastPdu = "FE_PDU";
        break;
    case C13_PDU:
        m_strLastPdu = "C13_PDU";
        break;
    case C19_PDU:
        m_strLastPdu = "C19_PDU";
        break;
    case REDUNDANT:
    case ALL_COMPONENTS:
    case SELECTED_COMPONENTS:
        // No rule in UpdateControls depends on these three checks, so there is nothing to work out
        // again.
        return;
    default:
        break;
    }
    UpdateControls();
}

} // namespace TSLY::Domain::Configurator
