// The cabling commands on the real document and the real windows. "Rack Preferences": longer
// distances ask about the existing connections; no keeps the old distances, yes removes just the
// cable that no longer reaches the other rack. "Auto Connect" asks for its preferences once.
#include "ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/ui/CAutoConnectPreferencesWindow.h"
#include "domain/configurator/ui/CRackPreferencesWindow.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Configurator::CRackPreferencesDlg;
using TSLY::Presentation::Views::Dialogs::CRackPreferencesWindow;
using TSLY::Test::ShellFixture;

namespace {

// Opens a sample suite with three connections and drives the commands through the real command
// list. A dialog that a command opens is handled by script, which SetUp fills with the rack
// preferences input and a test may replace; questions take their replies from user.answers, and
// what was shown is kept in user.shown. Tests set these before calling Run.
class CablingCommands : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        link->OpenPath(copy.path() + "Samples/TwoRacks.tp3");
        ASSERT_NE(link->GetConfiguration(), nullptr);
        ASSERT_EQ(Connections().size(), 3u);
        // Opening the sample must leave no message behind, since the tests count the messages
        // shown from zero.
        ASSERT_TRUE(user.shown.empty()) << user.shown.front().text;
        // The window as the user fills it: inches, the largest distances it takes.
        script = [this](QDialog& dialog) {
            // Any other dialog is rejected and not counted, so shown tells how often the rack
            // preferences alone came up.
            auto* window = dynamic_cast<CRackPreferencesWindow*>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            ++shown;
            // The unit is chosen before the numbers are typed, so 78 and 24 stand for inches; the
            // test that accepts them expects 78 * 25.4 and 24 * 25.4 millimetres.
            window->UnitButton('i')->click();
            window->DistanceRacksEdit()->setText(QStringLiteral("78"));
            window->DistanceFloorEdit()->setText(QStringLiteral("24"));
            window->OkButton()->click();
            return dialog.result();
        };
    }
    const TSLY::Domain::Configurator::CConfiguration::ConnectionList& Connections() const {
        return link->GetConfiguration()->GetConnectionList();
    }
    int Count(const std::string& kind) const {
        int count = 0;
        for (const auto* connection : Connections())
            count += connection->GetName() == kind;
        return count;
    }
    // The commands are brought up to date before each execution, as the document may have changed
    // since the last one. The result is that of Execute, which tells whether the command ran, not
    // what the user answered.
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    CRackPreferencesDlg& Preferences() { return *link->GetDocument()->GetRackPreferencesDlg(); }

    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
    int shown = 0;
};

// The dialog is accepted with new distances, but the question that follows is answered with no.
// The old 12.5 and 0 inches must survive although OK was clicked.
TEST_F(CablingCommands, NoKeepsTheOldDistancesAndEveryConnection) {
    ASSERT_EQ(Preferences().GetMeasureType(), 'i');
    user.answers = {false};
    ASSERT_TRUE(Run(ID_WORKSPACE_RACKPREFERENCES));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown.front().kind, TSLY::Platform::MessageKind::Question);
    EXPECT_NE(user.shown.front().text.find(Message("ERR_MSG_WARNING_TITLE")), std::string::npos);
    EXPECT_EQ(Preferences().GetMeasureType(), 'i');
    EXPECT_FLOAT_EQ(Preferences().GetDistanceRacks(), 12.5f);
    EXPECT_FLOAT_EQ(Preferences().GetDistanceFloor(), 0.0f);
    EXPECT_EQ(Connections().size(), 3u);
}

TEST_F(CablingCommands, YesRemovesOnlyTheCableThatNoLongerReaches) {
    user.answers = {true};
    ASSERT_TRUE(Run(ID_WORKSPACE_RACKPREFERENCES));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(user.shown.size(), 1u);
    // Read back in millimetres: 78 inches are 1981.2 and 24 inches are 609.6.
    EXPECT_FLOAT_EQ(Preferences().GetDistanceRacks('m'), 78.0f * 25.4f);
    EXPECT_FLOAT_EQ(Preferences().GetDistanceFloor('m'), 24.0f * 25.4f);
    // The console cable between the racks goes; the two links inside one rack without a cable
    // have no length to fall short.
    EXPECT_EQ(Count("CONSOLE_CONNECTION"), 0);
    EXPECT_EQ(Count("NETWORK_CONNECTION"), 2);
    // Removing the cable and storing the distances must leave the document marked as changed, in
    // contrast to the cancelled dialog below.
    EXPECT_TRUE(link->GetStatusDocto());
    EXPECT_TRUE(link->IsModified());
}

// No answer is prepared, because a cancelled dialog must end the command before any question about
// the connections comes up.
TEST_F(CablingCommands, CancelAsksNothing) {
    script = [this](QDialog& dialog) {
        ++shown;
        dialog.reject();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_WORKSPACE_RACKPREFERENCES));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(user.shown.empty());
    EXPECT_FLOAT_EQ(Preferences().GetDistanceRacks(), 12.5f);
    EXPECT_EQ(Connections().size(), 3u);
    EXPECT_FALSE(link->IsModified());
}

// Runs the command twice, first accepted and then cancelled. The counter goes from 1 to 2, so each
// run opens the window exactly once.
TEST_F(CablingCommands, AutoConnectAsksForItsPreferencesOnce) {
    int asked = 0;
    script = [&asked](QDialog& dialog) {
        if (!dynamic_cast<TSLY::Presentation::Views::Dialogs::CAutoConnectPreferencesWindow*>(&dialog))
            return int(QDialog::Rejected);
        ++asked;
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    EXPECT_EQ(asked, 1);
    // Cancelled, it connects nothing.
    script = [&asked](QDialog& dialog) {
        ++asked;
        dialog.reject();
        return dialog.result();
    };
    // Both lines belong between the two runs: the accepted run may have added connections and
    // marked the document as changed, so the count is taken anew and the flag cleared. What is
    // checked afterwards is then due to the cancelled run alone.
    const size_t before = Connections().size();
    link->SetModifiedFlag(false);
    ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Connections().size(), before);
    EXPECT_FALSE(link->IsModified());
}

} // namespace
