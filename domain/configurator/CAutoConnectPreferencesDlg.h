#pragma once
// The "Auto Connect Preferences" of one configuration: the fifteen auto-connect options, read
// from the settings document "autoconnect_ini" for the current solution, and the state of the
// dialog's controls (checked, enabled) with the interlocks between them. The window layer
// shows a dialog bound to this model through the runner; the model itself draws nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Configurator {

class CConfiguration;

class CAutoConnectPreferencesDlg {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // The controls, in the order of the dialog's members.
    enum Control {
        ALL_COMPONENTS,
        SELECTED_COMPONENTS,
        POWER,
        INCLUDE_CARDS,
        CONSOLE,
        RIO,
        POWER_DEVICES,
        SELECT_POWER,
        EXISTING_POWER_ONLY,
        EXISTING_POWER_LABEL,
        RACK_PDU,
        FE_PDU,
        C13_PDU,
        C19_PDU,
        AMP_30,
        AMP_60,
        PHASE_3,
        UPS,
        SELECT_VOLTAGE,
        LOW_VOLTAGE,
        HIGH_VOLTAGE,
        REDUNDANT,
        CONSOLE_DEVICES,
        SELECT_CONSOLE,
        EXISTING_CONSOLE_ONLY,
        EXISTING_CONSOLE_LABEL,
        ZQV_SWITCH,
        KVM_SWITCH,
        OK_BUTTON,
        CONTROL_COUNT
    };

    // What the catalogue offers for auto-connect: the list of texts of each part found under
    // the menu entries "POWER_LV", "POWER_HV" and "POWER_UPS", and whether an entry "CS" exists.
    struct CatalogChoices {
        std::vector<std::vector<std::string>> lowVoltage;
        std::vector<std::vector<std::string>> highVoltage;
        std::vector<std::vector<std::string>> ups;
        bool consoleSwitches = false;
    };

    // Shows the dialog modally for the model and answers IDOK or IDCANCEL; the window layer
    // installs one, tests a scripted one. Without one the dialog counts as cancelled.
    using Runner = std::function<int(CAutoConnectPreferencesDlg&)>;
    static void SetRunner(Runner runner);
    // The catalogue's choices; without a source the loaded catalogue's menu is searched.
    using CatalogSource = std::function<CatalogChoices()>;
    static void SetCatalogSource(CatalogSource source);

    explicit CAutoConnectPreferencesDlg(CConfiguration* configuration = nullptr)
        : m_pConfiguration(configuration) {}

    // Opens (OnInitDialog), runs the runner, and on IDOK with OK enabled writes the options.
    int DoModal();

    void OnInitDialog();
    void LoadOptions();
    void LoadEnableKeys();
    void ClearChecks();
    void ShowOptions();
    void UpdateControls();
    void UpdateCatalogChoices();
    void OnOK();
    void LoadDefaults();
    // A click on a check box or radio button: its check changes (a radio checks itself and
    // unchecks its group), then the control's handler runs.
    void Click(Control control);

    // Why OK is disabled: nothing to connect, or power without a source; OK_FREE while it is enabled.
    enum OkBlock { OK_FREE, NO_CONNECTION_KIND, NO_POWER_SOURCE };
    OkBlock GetOkBlock() const { return m_enabled[OK_BUTTON] ? OK_FREE : m_okBlock; }

    bool IsChecked(Control control) const { return m_checked[control]; }
    bool IsEnabled(Control control) const { return m_enabled[control]; }
    const std::string& GetLastPdu() const { return m_strLastPdu; }
    bool IsSmallRack() const { return m_bSmallRack; }

    // The option keys in their fixed order, and the option values by key.
    static const std::array<const char*, 15>& OptionKeys();
    std::string GetOption(const std::string& key) const;
    void SetOption(const std::string& key, const std::string& value);

    std::string GetPowerConnection() const { return m_options[0]; }
    std::string GetIncludeCards() const { return m_options[1]; }
    std::string GetConsoleConnection() const { return m_options[2]; }
    std::string GetRioConnection() const { return m_options[3]; }
    std::string GetUserExistingPower() const { return m_options[4]; }
    std::string GetAddRackPdu() const { return m_options[5]; }
    std::string GetAddFePdu() const { return m_options[6]; }
    std::string GetAddC13Pdu() const { return m_options[7]; }
    std::string GetAddC19Pdu() const { return m_options[8]; }
    std::string GetAddFe3060Amp() const { return m_options[9]; }
    std::string GetAddUps() const { return m_options[10]; }
    std::string GetVoltage() const { return m_options[11]; }
    std::string GetRedundancy() const { return m_options[12]; }
    std::string GetUseExistingConsole() const { return m_options[13]; }
    std::string GetAddZqvKvmSwitch() const { return m_options[14]; }
    // The fifteen option values in the order above.
    std::vector<std::string> GetOptionWords() const;

private:
    void LoadFromSettings(const std::string& attribute);
    std::string SettingOf(const std::string& key, const std::string& attribute) const;
    void Check(Control control, bool checked) { m_checked[control] = checked; }
    // Sets the enabled state only when the control's key is "true".
    void EnableIfKey(Control control, bool enabled);
    void Enable(Control control, bool enabled) { m_enabled[control] = enabled; }
    void UncheckDisable(Control control) {
        m_checked[control] = false;
        m_enabled[control] = false;
    }
    CatalogChoices Choices() const;

    CConfiguration* m_pConfiguration;
    bool m_bSmallRack = false;
    std::array<bool, CONTROL_COUNT> m_checked{};
    std::array<bool, CONTROL_COUNT> m_enabled{};
    std::array<bool, CONTROL_COUNT> m_keyTrue{};
    std::string m_strLastPdu;
    std::array<std::string, 15> m_options;
    OkBlock m_okBlock = OK_FREE;
};

} // namespace TSLY::Domain::Configurator
