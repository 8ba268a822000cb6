// Auto-connect through the demo rules on a copy of the bundled installation: power and console
// for every server, the cables in the cart, the review after a rack distance change and the
// cable that goes with its last connection.
#include "CablingTestEnv.h"

#include <algorithm>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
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
    EXPECT_EQ(configuration->DoAutoConnect(), 7);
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
}

TEST_F(AutoConnectEndToEnd, CancelledPreferencesConnectNothing) {
    BuildRack();
    TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(
        [](auto&) { return TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::IDCANCEL; });
    EXPECT_EQ(configuration->DoAutoConnect(), 2);
    EXPECT_TRUE(configuration->GetConnectionList().empty());
    EXPECT_EQ(Used(first, "POWER_IN"), 0);
}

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
    document->GetRackPreferencesDlg()->SetDistanceFloor(2000.0f);

    EXPECT_EQ(configuration->ReviewConnections(), 0x10000005);
    EXPECT_EQ(configuration->GetConnectionList().size(), before - 1);
    EXPECT_EQ(Used(far, "CONSOLE"), 0);
    EXPECT_EQ(Used(far, "POWER_IN"), far->GetConnectorCount("POWER_IN")); // power stays inside its rack
    EXPECT_FALSE(IsLive(cable));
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
