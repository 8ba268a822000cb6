// A small screen at twice the pixel density (1024 by 600 device-independent pixels, device pixel
// ratio 2): every dialog the program's commands open fits the screen with its buttons in view, long
// forms scroll, and the "Auto Connect Preferences" say why their OK is disabled.
#include "ui/shell/ShellTestEnv.h"

#include "domain/configurator/ui/CAutoConnectPreferencesWindow.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <map>
#include <set>

#include <unistd.h>

using namespace TSLY::Presentation::Commands;
using Model = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Presentation::Views::Dialogs::CAutoConnectPreferencesWindow;
using TSLY::Test::ShellFixture;

namespace {

// The offscreen platform takes its screens from a file named before the application starts; each
// test runs in a process of its own (ctest), which this one starts on the small screen.
void ChooseTheSmallScreen() {
    if (QCoreApplication::instance())
        return;
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/small-screen-" + std::to_string(::getpid()) + ".json";
    TSLY::Test::WriteFile(path, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024,
        "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
}

// Shows the dialog as the runner placed it; empty when it fits, else what sticks out.
std::string Misfit(QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    std::string misfit;
    const QRect area = dialog.screen()->availableGeometry();
    if (!area.contains(dialog.frameGeometry()))
        misfit = "the dialog is " + std::to_string(dialog.frameGeometry().width()) + " by " +
                 std::to_string(dialog.frameGeometry().height());
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&dialog))
            continue;
        const QRect at(button->mapTo(&dialog, QPoint()), button->size());
        if (!dialog.rect().contains(at))
            misfit += " \"" + button->text().toStdString() + "\" is outside";
    }
    return misfit;
}

class SmallScreen : public ShellFixture {
protected:
    void SetUp() override {
        ChooseTheSmallScreen();
        ShellFixture::SetUp();
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen->devicePixelRatio() != 2.0 || screen->availableGeometry().size() != QSize(1024, 600))
            GTEST_SKIP() << "the small screen is chosen as the application starts: run this test alone";
    }
    void Open() {
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        link->OpenPath(copy.path() + "Samples/TwoRacks.tp3");
        ASSERT_NE(link->GetConfiguration(), nullptr);
    }
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
};

TEST_F(SmallScreen, EveryDialogOfTheCommandsFits) {
    std::map<std::string, std::string> misfits;
    script = [&misfits](QDialog& dialog) {
        const QString name = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
        misfits[name.toStdString()] = Misfit(dialog);
        if (dialog.objectName() == "AutoConnectPreferences") {
            EXPECT_TRUE(dialog.grab().save(QStringLiteral(TESSALY_BINARY_DIR) +
                                           "/tessaly-autoconnect-small-screen.png"));
        }
        dialog.hide();
        return int(QDialog::Rejected);
    };
    // The Preferences come back until "Continue": answer them once the fit is noted.
    int preferences = 0;
    auto commands = script;
    script = [&](QDialog& dialog) {
        const int result = commands(dialog);
        if (dialog.objectName() == "preferences" && ++preferences == 1) {
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == "Continue")
                    button->click();
            return dialog.result();
        }
        return result;
    };
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}, {}, true));
    // The country is chosen while the solution is empty.
    Run(ID_CONFIGURATION_COUNTRY);
    Open();
    for (int id : {ID_WORKSPACE_AUTOCONNECT, ID_WORKSPACE_RACKPREFERENCES, ID_WORKSPACE_NAME,
                   ID_CONFIGURATION_CUSTOMER, ID_DATABASE_ENABLE, ID_PRICE_FORMAT, ID_ADJUST_PRICE,
                   ID_COMPONENT_ADDBYQTY, ID_COMPONENT_SETNAME})
        Run(id);
    std::set<std::string> seen;
    for (const auto& [name, misfit] : misfits) {
        seen.insert(name);
        EXPECT_EQ(misfit, "") << name;
    }
    for (const char* name :
         {"preferences", "AutoConnectPreferences", "RackPreferences", "workspaceName", "Country Settings",
          "Customer Information", "userAccess", "priceFormat", "discountUplift"})
        EXPECT_TRUE(seen.count(name)) << name << " was not opened";
}

// The long form scrolls inside the dialog, and OK's reason shows while OK is disabled.
TEST_F(SmallScreen, AutoConnectScrollsAndSaysWhyOkIsDisabled) {
    std::string checked;
    script = [&checked, this](QDialog& dialog) {
        auto* window = dynamic_cast<CAutoConnectPreferencesWindow*>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        EXPECT_EQ(Misfit(dialog), "");
        auto* form = dialog.findChild<QScrollArea*>();
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_GT(form->widget()->height(), form->viewport()->height());
        }
        QLabel* reason = window->OkReason();
        auto button = [window](Model::Control control) { return window->Button(control); };
        // Nothing to connect.
        for (Model::Control kind : {Model::POWER, Model::CONSOLE, Model::RIO})
            if (button(kind)->isChecked())
                button(kind)->click();
        EXPECT_FALSE(window->OkButton()->isEnabled());
        EXPECT_TRUE(reason->isVisibleTo(window));
        EXPECT_EQ(reason->text().toStdString(), Message("INF_MSG_AUTOCONNECT_NOTHING_CHOSEN"));
        // Power without a source.
        button(Model::POWER)->click();
        for (Model::Control source :
             {Model::EXISTING_POWER_ONLY, Model::RACK_PDU, Model::FE_PDU, Model::C13_PDU, Model::C19_PDU})
            if (button(source)->isChecked())
                button(source)->click();
        EXPECT_FALSE(window->OkButton()->isEnabled());
        EXPECT_EQ(reason->text().toStdString(), Message("INF_MSG_AUTOCONNECT_NO_POWER_SOURCE"));
        // A source: OK, and no reason.
        button(Model::EXISTING_POWER_ONLY)->click();
        EXPECT_TRUE(window->OkButton()->isEnabled());
        EXPECT_FALSE(reason->isVisibleTo(window));
        checked = "done";
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Start({}, {}, true));
    Open();
    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    EXPECT_EQ(checked, "done");
    EXPECT_NE(Message("INF_MSG_AUTOCONNECT_NOTHING_CHOSEN").find("Power, Console or RIO"), std::string::npos);
}

} // namespace
