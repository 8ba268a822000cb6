// The auto-connect preferences as a model: what the settings and the catalogue allow, the
// interlocks between the choices, and the options that OK writes.
#include "CablingTestEnv.h"

#include "foundation/CIni.h"

using TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using Dlg = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Services::INIManager::CIni;

namespace {

// Drives the dialog as a plain model: a test stores options, builds the dialog, lets OnInitDialog
// take them in, clicks, and reads back the checks, the enabled states and the written settings.
class AutoConnectPreferences : public TSLY::Test::CablingTest {
protected:
    void SetUp() override {
        CablingTest::SetUp();
        // High voltage only: a rack PDU and a 30 A front-end PDU.
        choices.highVoltage = {{"RACK_PDU", "C13_PDU", "AMPS_30"}, {"FE_PDU", "AMPS_30"}};
        choices.consoleSwitches = true;
        // The source reads the fixture's member at the time it is asked, so a test can still
        // replace the choices after SetUp, as long as it does so before its dialog looks at the
        // catalogue.
        Dlg::SetCatalogSource([this] { return choices; });
    }
    void TearDown() override {
        // The source is static and captures this fixture, which gtest destroys after each test;
        // left set, it would point to a dead object.
        Dlg::SetCatalogSource(nullptr);
        CablingTest::TearDown();
    }
    // Call it before the dialog is initialised, so that the stored value is what the dialog opens
    // with.
    static void SetOption(const std::string& key, const std::string& value) {
        CIni::GetInstance()->SetValue("autoconnect_ini", "General Purpose", "SOLUTION", key, value);
    }
    // Reads the settings themselves, so a test can tell what was stored from what the dialog
    // merely holds.
    static std::string Setting(const std::string& key) {
        return CIni::GetInstance()->GetAttribute("autoconnect_ini", "General Purpose", "SOLUTION", key, "V");
    }

    Dlg::CatalogChoices choices;
};

TEST_F(AutoConnectPreferences, OpensWithTheStoredOptionsAndWritesThemBackOnOk) {
    Dlg dialog(configuration);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.IsChecked(Dlg::ALL_COMPONENTS));
    EXPECT_TRUE(dialog.IsChecked(Dlg::POWER));
    EXPECT_TRUE(dialog.IsChecked(Dlg::CONSOLE));
    EXPECT_TRUE(dialog.IsChecked(Dlg::EXISTING_POWER_ONLY));
    EXPECT_TRUE(dialog.IsChecked(Dlg::HIGH_VOLTAGE));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::RIO)); // its key is "false"
    EXPECT_TRUE(dialog.IsEnabled(Dlg::OK_BUTTON));
    // Click toggles: the console choice was checked above, so this turns it off and OK writes the
    // NO_ form.
    dialog.Click(Dlg::CONSOLE);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetConsoleConnection(), "NO_CONSOLE");
    EXPECT_EQ(Setting("CONSOLE_CONNECTION"), "NO_CONSOLE");
    EXPECT_EQ(dialog.GetOptionWords().size(), 15u);
}

TEST_F(AutoConnectPreferences, ASmallRackForcesExistingDevices) {
    IComponent* rack = AddRack();
    rack->AddKind("SMALL_RACK_11U");
    // Both stored options ask for a new PDU, the opposite of what a small rack permits; the checks
    // below therefore show the rack overruling the settings.
    SetOption("USER_EXISTING_POWER", "NO_USE_EXISTING_PD");
    SetOption("ADD_RACK_PDU", "ADD_RACK_PDU");
    Dlg dialog(configuration);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.IsSmallRack());
    EXPECT_TRUE(dialog.IsChecked(Dlg::EXISTING_POWER_ONLY));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::EXISTING_POWER_ONLY));
    for (auto pdu : {Dlg::RACK_PDU, Dlg::FE_PDU, Dlg::C13_PDU, Dlg::C19_PDU})
        EXPECT_FALSE(dialog.IsChecked(pdu)) << pdu;
    EXPECT_FALSE(dialog.IsEnabled(Dlg::ZQV_SWITCH));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::KVM_SWITCH));
    EXPECT_TRUE(dialog.IsChecked(Dlg::EXISTING_CONSOLE_ONLY));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::EXISTING_CONSOLE_ONLY));
    dialog.OnOK();
    // OK writes the forced state, not the one read: ADD_RACK_PDU went in and NO_ADD_RACK_PDU comes
    // out.
    const std::vector<std::pair<const char*, const char*>> written = {
        {"USER_EXISTING_POWER", "USE_EXISTING_PD"},
        {"ADD_RACK_PDU", "NO_ADD_RACK_PDU"},
        {"ADD_FE_PDU", "NO_ADD_FE_PDU"},
        {"ADD_C13_PDU", "NO_ADD_C13_PDU"},
        {"ADD_C19_PDU", "NO_ADD_C19_PDU"},
        {"USE_EXISTING_CONSOLE", "USE_EXISTING_CS"}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(dialog.GetOption(key), value) << key;
}

TEST_F(AutoConnectPreferences, AFrontEndPduBringsARackPduAndExcludesTheEnterprisePdus) {
    Dlg dialog(configuration);
    dialog.OnInitDialog();
    dialog.Click(Dlg::EXISTING_POWER_ONLY); // off: now a PDU must be chosen
    EXPECT_FALSE(dialog.IsEnabled(Dlg::OK_BUTTON)) << "power without a source";
    ASSERT_TRUE(dialog.IsEnabled(Dlg::FE_PDU));
    dialog.Click(Dlg::FE_PDU);
    EXPECT_EQ(dialog.GetLastPdu(), "FE_PDU");
    EXPECT_TRUE(dialog.IsChecked(Dlg::RACK_PDU));
    EXPECT_FALSE(dialog.IsChecked(Dlg::C13_PDU));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::C13_PDU));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::C19_PDU));
    // The two PDUs now checked count as a power source, which lifts the block on OK seen above.
    EXPECT_TRUE(dialog.IsEnabled(Dlg::OK_BUTTON));
    // Unchecking the rack PDU as the last PDU choice takes the front-end one along.
    dialog.Click(Dlg::RACK_PDU);
    EXPECT_FALSE(dialog.IsChecked(Dlg::FE_PDU));
    EXPECT_FALSE(dialog.IsChecked(Dlg::UPS)); // never left checked once the catalogue spoke
}

TEST_F(AutoConnectPreferences, NothingToConnectOrNoSourceKeepsOkDisabled) {
    Dlg dialog(configuration);
    dialog.OnInitDialog();
    // Power and console both open checked, so one click on each leaves nothing to connect.
    dialog.Click(Dlg::CONSOLE);
    dialog.Click(Dlg::POWER);
    EXPECT_FALSE(dialog.IsEnabled(Dlg::OK_BUTTON));
    dialog.Click(Dlg::POWER);
    EXPECT_TRUE(dialog.IsEnabled(Dlg::OK_BUTTON)); // existing power devices only
    // The runner stands in for the user: its click turns existing devices off without choosing a
    // PDU, then it claims OK.
    Dlg::SetRunner([](Dlg& shown) {
        shown.Click(Dlg::EXISTING_POWER_ONLY);
        return Dlg::IDOK;
    });
    // Has to be the "use" form, because the runner's click toggles it; starting from off, the
    // click would turn it on and give power a source.
    SetOption("USER_EXISTING_POWER", "USE_EXISTING_PD");
    Dlg refused(configuration);
    EXPECT_EQ(refused.DoModal(), Dlg::IDCANCEL); // OK is not available without a source
    // The refused OK wrote nothing, so the setting keeps its value from before the dialog.
    EXPECT_EQ(Setting("USER_EXISTING_POWER"), "USE_EXISTING_PD");
}

TEST_F(AutoConnectPreferences, OnlySixtyAmpFrontEndPdusLeaveSixtyAmpsChecked) {
    // No entry carries AMPS_30 any more, so the stored ADD_FE_30 below names a choice this
    // catalogue cannot meet; the dialog moves to 60 and OK writes ADD_FE_60.
    choices.highVoltage = {{"FE_PDU", "AMPS_60"}, {"RACK_PDU"}};
    SetOption("USER_EXISTING_POWER", "NO_USE_EXISTING_PD");
    SetOption("ADD_RACK_PDU", "ADD_RACK_PDU");
    SetOption("ADD_FE_PDU", "ADD_FE_PDU");
    SetOption("ADD_FE_30_60AMP", "ADD_FE_30");
    Dlg dialog(configuration);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.IsChecked(Dlg::AMP_30));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::AMP_30));
    EXPECT_FALSE(dialog.IsChecked(Dlg::PHASE_3));
    EXPECT_FALSE(dialog.IsEnabled(Dlg::PHASE_3));
    EXPECT_TRUE(dialog.IsChecked(Dlg::AMP_60));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetAddFe3060Amp(), "ADD_FE_60");
    EXPECT_EQ(dialog.GetAddUps(), "NO_ADD_UPS");
}

} // namespace
