// Auto-connect through the demo rules on a copy of the bundled installation: power and console
// for every server, the cables in the cart, the review after a rack distance change and the
// cable that goes with its last connection.
#include "CablingTestEnv.h"

#include "document/QuoteModel.h"
#include "domain/configurator/RackPreferencesCommand.h"
#include "domain/rules/CValidator.h"

#include <algorithm>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CRackPreferencesDlg;
using TSLY::Domain::Configurator::CValidator;
using TSLY::Domain::Connection::CConnection;

namespace {

class AutoConnectEndToEnd : public TSLY::Test::CablingTest {
protected:
    void BuildRack() {
        rack = AddRack();
        pdu = AddTo(rack, "G-PDU-L8");
        console = AddTo(rack, "G-VK8");
        first = AddTo(rack, "G-VX220");
        second = AddTo(rack, "G-VX220");
    }
    int Count(const std::vector<std::string>& list, const std::string& text) const {
        return static_cast<int>(std::count(list.begin(), list.end(), text));
    }
    // The report lines that tell a rack of servers without power.
    int UnpoweredLines(const CValidator::Report& report) const {
        const std::string name = rack->GetName();
        const CValidator::ReportLine lines[] = {{"MESSAGE", Message("MSG_VALIDATION_UNPOWERED", {name})},
                                                {"MESSAGE", Message("MSG_VALIDATION_POWER_INPUTS", {name})}};
        int found = 0;
        for (const auto& line : lines)
            found += static_cast<int>(std::count(report.begin(), report.end(), line));
        return found;
    }
    // How many of a part the quote lists, over every group of the cart.
    int QuoteCount(const std::string& partNumber) const {
        int count = 0;
        for (const auto& group : cart.GetGroupList())
            for (const TSLY::Document::QuoteLine& line : TSLY::Document::QuoteModel::Lines(*group))
                if (line.component && line.component->GetPartNumber() == partNumber)
                    count += line.count;
        return count;
    }
    static std::string Message(const std::string& key, std::vector<std::string> arguments) {
        std::string text;
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
        return text;
    }

    IComponent* rack = nullptr;
    IComponent* pdu = nullptr;
    IComponent* console = nullptr;
    IComponent* first = nullptr;
    IComponent* second = nullptr;
};

TEST_F(AutoConnectEndToEnd, PowerAndConsoleReachEveryServerAndTheCablesEnterTheCart) {
    BuildRack();
    int modified = 0;
    configuration->SetModifiedListener([&modified] { ++modified; });
    std::vector<CValidator::Report> shown;
    CValidator::SetReportViewer([&shown](const CValidator::Report& report) { shown.push_back(report); });
    // Before the cables the servers' power inputs are reported.
    EXPECT_EQ(UnpoweredLines(CValidator::GetInstance()->ValidateConfigArea(configuration)), 1);
    shown.clear();
    EXPECT_EQ(configuration->DoAutoConnect(), 7);
    // The auto-connect validates and shows the report: no server is left without power, and a
    // rack with nothing to report gets no heading either.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(UnpoweredLines(shown.front()), 0);
    EXPECT_TRUE(shown.front().empty());
    CValidator::SetReportViewer(nullptr);
    // Every power input a server offers (one per power supply fitted) and its console port.
    for (IComponent* server : {first, second}) {
        ASSERT_GT(server->GetConnectorCount("POWER_IN"), 0);
        EXPECT_EQ(Used(server, "POWER_IN"), server->GetConnectorCount("POWER_IN"));
        EXPECT_EQ(server->GetFreeConnectorCount("POWER_IN"), 0);
        EXPECT_EQ(Used(server, "CONSOLE"), 1);
    }
    const int inputs = first->GetConnectorCount("POWER_IN") + second->GetConnectorCount("POWER_IN");
    EXPECT_EQ(Used(pdu, "POWER_OUT"), inputs);
    EXPECT_EQ(Used(console, "CONSOLE"), 2);
    EXPECT_EQ(configuration->GetConnectionList().size(), static_cast<size_t>(inputs + 2));
    EXPECT_FALSE(configuration->IsPlacing());
    EXPECT_EQ(modified, 1);

    int power = 0;
    int consoleLinks = 0;
    for (const CConnection* connection : configuration->GetConnectionList()) {
        ASSERT_NE(connection->GetCable(), nullptr);
        power += connection->GetName() == "POWER_CONNECTION";
        consoleLinks += connection->GetName() == "CONSOLE_CONNECTION";
        // The switch's local user port never takes a server.
        for (int end : {1, 2}) {
            if (connection->GetComponent(end) == console) {
                EXPECT_NE(connection->GetConnector(end)->GetGlobalId(), "CN-VK8-USER");
            }
        }
    }
    EXPECT_EQ(power, inputs);
    EXPECT_EQ(consoleLinks, 2);

    // The power cable shipped with a server serves it first and is not ordered again; the
    // ordered console cables are components of the cart.
    const std::vector<std::string> parts = CartPartNumbers();
    for (const CConnection* connection : configuration->GetConnectionList())
        if (connection->GetName() == "POWER_CONNECTION") {
            EXPECT_EQ(connection->GetCable()->GetPartNumber(), "PC1314-10");
            EXPECT_EQ(Count(parts, "PC1314-10"), 0);
        }
    EXPECT_EQ(Count(parts, "KC-30"), 2);
    EXPECT_EQ(Count(parts, "PY131420"), 0); // the Y-cable only when asked for
    EXPECT_EQ(QuoteCount("KC-30"), 2);
    EXPECT_EQ(QuoteCount("PC1314-10"), 0);
}

TEST_F(AutoConnectEndToEnd, CancelledPreferencesConnectNothing) {
    BuildRack();
    TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(
        [](auto&) { return TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::IDCANCEL; });
    EXPECT_EQ(configuration->DoAutoConnect(), 2);
    EXPECT_TRUE(configuration->GetConnectionList().empty());
    EXPECT_EQ(Used(first, "POWER_IN"), 0);
}

// The "Rack Preferences" command: the dialog confirmed with longer distances asks whether to
// review the connections; no puts the distances back, yes removes just the cable that no
// longer reaches.
TEST_F(AutoConnectEndToEnd, ALongerRackDistanceRemovesOnlyTheCableThatBecameTooShort) {
    BuildRack();
    IComponent* otherRack = AddRack();
    AddTo(otherRack, "G-PDU-L8");
    IComponent* far = AddTo(otherRack, "G-VX220");
    ASSERT_EQ(configuration->DoAutoConnect(), 7);
    ASSERT_EQ(Used(far, "CONSOLE"), 1) << "the console cable reaches the switch in the other rack";
    ASSERT_EQ(Used(far, "POWER_IN"), far->GetConnectorCount("POWER_IN"));
    const size_t before = configuration->GetConnectionList().size();

    // Nothing changed: nothing is removed.
    EXPECT_EQ(configuration->ReviewConnections(), 0);
    EXPECT_EQ(configuration->GetConnectionList().size(), before);

    CConnection* crossing = nullptr;
    for (CConnection* connection : configuration->GetConnectionList())
        if (connection->GetComponent(1) == far || connection->GetComponent(2) == far)
            if (connection->GetName() == "CONSOLE_CONNECTION")
                crossing = connection;
    ASSERT_NE(crossing, nullptr);
    IComponent* cable = crossing->GetCable();

    // The user enters the largest distances the dialog takes, in millimetres.
    CRackPreferencesDlg* preferences = document->GetRackPreferencesDlg();
    int shownDialogs = 0;
    CRackPreferencesDlg::SetRunner([&shownDialogs](CRackPreferencesDlg& dialog) {
        ++shownDialogs;
        CRackPreferencesDlg::Edits edits;
        edits.strDistanceRacks = "2000";
        edits.strDistanceFloor = "610";
        return dialog.Ok(edits) == CRackPreferencesDlg::OkResult::Refused ? CRackPreferencesDlg::IDCANCEL
                                                                          : CRackPreferencesDlg::IDOK;
    });
    const std::string question =
        Message("QST_MSG_CHANGE_RACK_DISTANCES", {Message("ERR_MSG_WARNING_TITLE", {})});

    user.answers = {false};
    auto outcome = TSLY::Domain::Configurator::EditRackPreferences(*configuration, *preferences);
    EXPECT_EQ(shownDialogs, 1);
    EXPECT_TRUE(outcome.confirmed);
    ASSERT_TRUE(outcome.asked);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown.back().kind, TSLY::Platform::MessageKind::Question);
    EXPECT_EQ(user.shown.back().text, question);
    EXPECT_EQ(outcome.hints, std::vector<long>{0x40000});
    EXPECT_EQ(preferences->GetDistanceRacks('m'), 0.0f); // put back
    EXPECT_EQ(preferences->GetDistanceFloor('m'), 0.0f);
    EXPECT_EQ(configuration->GetConnectionList().size(), before);
    EXPECT_TRUE(IsLive(cable));

    user.answers = {true};
    outcome = TSLY::Domain::Configurator::EditRackPreferences(*configuration, *preferences);
    ASSERT_TRUE(outcome.asked);
    EXPECT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(outcome.reviewResult, 0x10000005);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ((outcome.hints), (std::vector<long>{0x20000, 0x40000}));
    EXPECT_EQ(preferences->GetDistanceRacks('m'), 2000.0f);
    EXPECT_EQ(preferences->GetDistanceFloor('m'), 610.0f);
    EXPECT_EQ(configuration->GetConnectionList().size(), before - 1);
    EXPECT_EQ(Used(far, "CONSOLE"), 0);
    EXPECT_EQ(Used(far, "POWER_IN"), far->GetConnectorCount("POWER_IN")); // power stays inside its rack
    EXPECT_FALSE(IsLive(cable));

    // The same distances again make no longer way: no question, the views refresh.
    outcome = TSLY::Domain::Configurator::EditRackPreferences(*configuration, *preferences);
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_FALSE(outcome.asked);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(user.shown.size(), 2u);
    EXPECT_EQ((outcome.hints), (std::vector<long>{0x20000, 0x40000}));

    // Cancel changes nothing and tells no view.
    CRackPreferencesDlg::SetRunner([](CRackPreferencesDlg&) { return CRackPreferencesDlg::IDCANCEL; });
    outcome = TSLY::Domain::Configurator::EditRackPreferences(*configuration, *preferences);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_TRUE(outcome.hints.empty());
    CRackPreferencesDlg::SetRunner(nullptr);
}

TEST_F(AutoConnectEndToEnd, ReleasingTheLastConnectionThroughACableDeletesTheCable) {
    BuildRack();
    ASSERT_EQ(configuration->DoAutoConnect(), 7);
    const size_t before = configuration->GetConnectionList().size();
    CConnection* video = nullptr;
    for (CConnection* connection : configuration->GetConnectionList())
        if (connection->GetName() == "CONSOLE_CONNECTION" &&
            (connection->GetComponent(1) == first || connection->GetComponent(2) == first))
            video = connection;
    ASSERT_NE(video, nullptr);
    IComponent* cable = video->GetCable();
    const int cableId = cable->GetRunTimeID();
    auto ids = cart.GetComponentIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), cableId), ids.end());

    configuration->DisconnectComponent(first, "CONSOLE");
    EXPECT_FALSE(IsLive(cable));
    EXPECT_EQ(Used(first, "CONSOLE"), 0);
    EXPECT_EQ(Used(console, "CONSOLE"), 1);
    EXPECT_EQ(configuration->GetConnectionList().size(), before - 1);
    const auto& list = configuration->GetConnectionList();
    EXPECT_EQ(std::find(list.begin(), list.end(), video), list.end());
    ids = cart.GetComponentIds();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), cableId), ids.end()); // and leaves the cart
}

} // namespace
