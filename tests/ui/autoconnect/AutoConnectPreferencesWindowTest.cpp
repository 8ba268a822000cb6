// The "Auto Connect Preferences" window follows its model: a click goes to the model and every
// button shows the model's state afterwards.
#include "domain/configurator/ui/CAutoConnectPreferencesWindow.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"
#include "ui/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using Model = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Presentation::Views::Dialogs::CAutoConnectPreferencesWindow;

namespace {

// Opens the window on a model fed with a hand-made catalogue over a copied installation, clicks
// buttons and compares their state with the model's. The window stands in an inner block, so it is
// destroyed before the model it was given and before the process-wide settings are put back.
TEST(AutoConnectPreferencesWindow, ClicksGoToTheModelAndTheButtonsFollowIt) {
    TSLY::Test::EnsureApplication();
    TSLY::Platform::XercesScope xerces;
    TSLY::Test::InstallationCopy copy;
    TSLY::Platform::SetAppPath(copy.path());
    Model::SetCatalogSource([] {
        Model::CatalogChoices choices;
        choices.highVoltage = {{"RACK_PDU", "C13_PDU", "AMPS_30"}, {"FE_PDU", "AMPS_30"}};
        choices.consoleSwitches = true;
        return choices;
    });
    Model model;
    model.OnInitDialog();
    {
        CAutoConnectPreferencesWindow window(model);
        ASSERT_NE(window.Button(Model::POWER), nullptr);
        EXPECT_TRUE(window.Button(Model::POWER)->isChecked());
        EXPECT_TRUE(window.OkButton()->isEnabled());
        window.Button(Model::EXISTING_POWER_ONLY)->click();
        EXPECT_FALSE(model.IsChecked(Model::EXISTING_POWER_ONLY));
        EXPECT_FALSE(window.OkButton()->isEnabled()); // power needs a source
        // The second choice in the catalogue pairs FE_PDU with AMPS_30 and has no C13_PDU. One
        // click therefore has to show RACK_PDU checked, C13_PDU disabled and, with a power source
        // chosen again, OK enabled.
        window.Button(Model::FE_PDU)->click();
        EXPECT_TRUE(window.Button(Model::RACK_PDU)->isChecked());
        EXPECT_FALSE(window.Button(Model::C13_PDU)->isEnabled());
        EXPECT_TRUE(window.OkButton()->isEnabled());
    }
    // The catalogue source is set on the class, not on this model, so it would stay in force for
    // the tests that follow in the same process.
    Model::SetCatalogSource(nullptr);
    TSLY::Services::INIManager::CIni::Destroy();
    TSLY::Platform::SetAppPath("");
}

} // namespace
