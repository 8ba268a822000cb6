/*
 * Checks connectors, the devices that hold them, and the components and finder that answer
 * questions about them. The usual path is MakeConnector, then Equip, which puts the connectors
 * into a new device and the device into a component, then Connect between two such components,
 * then queries on either side. Ownership moves along that path while the tests keep raw pointers
 * for comparison, so a pointer may be followed only as long as its component lives and still holds
 * the connector. Equip has to come before connectors are added through a component, since a
 * component without a device deletes what it is given.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CConnectorGroup.h"
#include "domain/component/CGroupComponent.h"
#include "domain/configurator/CConnection.h"

#include <memory>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Connection::CConnection;

namespace {

// The caller owns the result until it wraps it in a unique_ptr or passes it to Equip. Calls that
// leave out h, w and d all give the same place 1, 1, 1.
CConnector* MakeConnector(std::initializer_list<const char*> types, int h = 1, int w = 1, int d = 1) {
    auto* connector = new CConnector;
    for (const char* type : types)
        connector->AddAcceptedType(type);
    connector->SetPlacement(h, w, d);
    return connector;
}

// A connection from one connector of one component to one of another; the connectors own it.
CConnection* Connect(IComponent* from, CConnector* fromEnd, IComponent* to, CConnector* toEnd) {
    auto* connection = new CConnection;
    // Which side is FROM is up to the caller: ConnectorTargetsAreOneFarComponent joins one pair
    // from the server and the next from the PDU, and expects the same far component for both.
    connection->SetEnd(CConnection::FROM, from, fromEnd);
    connection->SetEnd(CConnection::TO, to, toEnd);
    return connection;
}

class DeviceTest : public TSLY::Test::ComponentTest {
protected:
    // Gives the component a device with the given catalogue connectors.
    static CBasicDevice* Equip(IComponent& component, std::initializer_list<CConnector*> connectors) {
        auto device = CBasicDevice::CreateObject();
        // Each pointer is taken over here, so a connector may stand in one list only. An empty
        // list is fine and gives a device without connectors.
        for (CConnector* connector : connectors)
            device->AddConnector(std::unique_ptr<CConnector>(connector));
        // Read before the move, because device is empty once the component has taken it.
        CBasicDevice* raw = device.get();
        component.SetDevice(std::move(device));
        return raw;
    }
};

TEST(ConnectorTypes, AConnectorAcceptsExactlyTheTypesGivenItByEitherRoad) {
    CConnector one;
    one.AddAcceptedType("POWER_IN");
    CConnector many;
    many.AddAcceptedTypes({"CONSOLE", "POWER_IN", "USB"});
    for (const CConnector* connector : {&one, &many}) {
        EXPECT_TRUE(connector->AcceptsType("POWER_IN"));
        // The same length and last character as an accepted type: only the name tells.
        EXPECT_FALSE(connector->AcceptsType("PxxxRxxN"));
        // Shares its beginning with an accepted type, so a match on a prefix would show here.
        EXPECT_FALSE(connector->AcceptsType("POWER_OUT"));
        EXPECT_FALSE(connector->AcceptsType(""));
    }
    EXPECT_TRUE(many.AcceptsType("CONSOLE") && many.AcceptsType("USB"));
    EXPECT_FALSE(one.AcceptsType("USB"));
    // The names were given in alphabetical order, so this line does not tell whether the list
    // keeps the given order or sorts.
    EXPECT_EQ(many.GetAcceptedTypes(), (std::vector<std::string>{"CONSOLE", "POWER_IN", "USB"}));
}

// A type looked up once answers as its name does, for types met before and after the lookup,
// for a type no connector accepts, and once more types came than there are bits for.
TEST(ConnectorTypes, AKeyOfATypeAnswersAsTheTypeItself) {
    std::vector<std::string> types;
    for (int i = 0; i < 80; ++i)
        types.push_back("KEY_TEST_" + std::to_string(i));
    // Becomes entry 80, which the loop below never hands to a connector, so it stays a type that
    // none of them accepts.
    types.push_back("PxxxRxxN");
    std::vector<std::unique_ptr<CConnector>> connectors;
    // Asks each connector made so far about each type, by key and by name. It runs again after
    // each new connector, so a key is looked up both before and after the first connector with its
    // type exists.
    const auto check = [&] {
        for (const std::string& type : types) {
            const CConnector::TypeKey key = CConnector::KeyOf(type);
            for (const auto& connector : connectors)
                EXPECT_EQ(connector->AcceptsType(key), connector->AcceptsType(type)) << type;
        }
    };
    // Takes two names and leaves out the third: i = 0 gives types 0 and 1, i = 3 gives 3 and 4,
    // and the last round, i = 78, gives 78 and 79. That makes 27 connectors, while 2, 5 and so on
    // up to 77 are accepted by none.
    for (size_t i = 0; i + 1 < types.size(); i += 3) {
        connectors.push_back(std::make_unique<CConnector>());
        connectors.back()->AddAcceptedTypes({"POWER_IN", types[i], types[i + 1]});
        check();
    }
    // check() only compares the two lookups with each other and would pass if both were wrong
    // alike, so these lines pin known answers: type 78 belongs to the last connector and not to
    // the first, and POWER_IN to both.
    EXPECT_TRUE(connectors.back()->AcceptsType(CConnector::KeyOf(types[78])));
    EXPECT_FALSE(connectors.front()->AcceptsType(CConnector::KeyOf(types[78])));
    EXPECT_TRUE(connectors.front()->AcceptsType(CConnector::KeyOf("POWER_IN")));
}

TEST_F(DeviceTest, QueriesSeeOnlyEnabledConnectorsOfTheType) {
    CComponent server;
    CConnector* console = MakeConnector({"CONSOLE"});
    CConnector* lan = MakeConnector({"NETWORK"});
    CConnector* spare = MakeConnector({"NETWORK"});
    CBasicDevice* device = Equip(server, {console, lan, spare});
    CConnector* added = MakeConnector({"NETWORK", "RIO"});
    // Goes into the added list, apart from the three catalogue connectors that Equip put in.
    server.AddAddedConnector(std::unique_ptr<CConnector>(added));
    EXPECT_EQ(device->GetOwnerId(), server.GetRunTimeID());

    CComponent peer;
    CConnector* peerPort = MakeConnector({"NETWORK"});
    Equip(peer, {peerPort});
    Connect(&server, lan, &peer, peerPort);

    ConnectorList list;
    server.GetConnectors("NETWORK", list);
    // Catalogue connectors come first in the order they were given, and added ones follow.
    EXPECT_EQ(list, (ConnectorList{lan, spare, added}));
    list.clear();
    server.GetFreeConnectors("NETWORK", list);
    EXPECT_EQ(list, (ConnectorList{spare, added}));
    list.clear();
    server.GetUsedConnectors("NETWORK", list);
    EXPECT_EQ(list, ConnectorList{lan});
    EXPECT_EQ(server.CountConnectors("NETWORK"), 3);
    EXPECT_EQ(server.CountUsedConnectors("NETWORK"), 1);
    // Type names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(server.GetConnectorCount("network"), 0);
    EXPECT_TRUE(server.HasConnections());

    // A disabled connector drops out of every query but the disabled list, even while connected.
    lan->SetEnabled(false);
    // With lan and added off, only spare is left: the count falls from 3 to 1 and the used count
    // from 1 to 0, although the connection on lan still exists.
    added->SetEnabled(false);
    EXPECT_EQ(server.GetConnectorCount("NETWORK"), 1);
    EXPECT_EQ(server.GetUsedConnectorCount("NETWORK"), 0);
    EXPECT_FALSE(server.HasConnections());
    list.clear();
    server.GetDisabledConnectors(list);
    EXPECT_EQ(list, (ConnectorList{lan, added}));
    // Found by its second type and although it is disabled. The returned unique_ptr is a temporary
    // that deletes the connector at the end of this statement, so the pointer still in list must
    // not be followed afterwards.
    EXPECT_EQ(server.RemoveAddedConnector("RIO").get(), added);
    EXPECT_EQ(server.RemoveAddedConnector("RIO"), nullptr);
}

TEST_F(DeviceTest, ATypeNoConnectorHadIsFoundOnceAConnectorBringsIt) {
    CComponent component;
    Equip(component, {MakeConnector({"POWER_IN"}), MakeConnector({"CONSOLE"})});
    CBasicDevice* device = component.GetDevice();
    // Asked before such a connector exists, so an answer of none that was kept anywhere would
    // spoil the counts below.
    EXPECT_EQ(device->GetConnectorCount("DEVICE_TEST_NEW"), 0);
    CBasicDevice::ConnectorGroupList groups;
    device->GetConnectorGroups(2, groups, {}, "DEVICE_TEST_NEW");
    EXPECT_TRUE(groups.empty());
    // One connector comes by the added road and one by the catalogue road, as both must make the
    // new type known. The second also accepts CONSOLE, which lifts that count from 1 to 2.
    device->AddAddedConnector(std::unique_ptr<CConnector>(MakeConnector({"DEVICE_TEST_NEW"})));
    device->AddConnector(std::unique_ptr<CConnector>(MakeConnector({"CONSOLE", "DEVICE_TEST_NEW"})));
    EXPECT_EQ(device->GetConnectorCount("DEVICE_TEST_NEW"), 2);
    EXPECT_EQ(device->GetFreeConnectorCount("DEVICE_TEST_NEW"), 2);
    EXPECT_EQ(device->GetConnectorCount("CONSOLE"), 2);
    device->GetConnectorGroups(2, groups, {}, "DEVICE_TEST_NEW");
    EXPECT_FALSE(groups.empty());
    // The groups handed out belong to the caller, the connectors in them do not.
    for (CConnectorGroup* group : groups)
        delete group;
}

TEST_F(DeviceTest, RemovingAnAddedConnectorTakesTheNewestOfTheType) {
    CComponent server;
    CBasicDevice* device = Equip(server, {});
    CConnector* first = MakeConnector({"POWER_IN"});
    CConnector* second = MakeConnector({"POWER_IN"});
    CConnector* other = MakeConnector({"CONSOLE"});
    // The newest of all is other, but it has another type, so a removal for POWER_IN has to pass
    // over it and take second.
    for (CConnector* connector : {first, second, other})
        device->AddAddedConnector(std::unique_ptr<CConnector>(connector));
    const std::unique_ptr<CConnector> removed = device->RemoveAddedConnector("POWER_IN");
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(device->GetAddedConnectors(), (ConnectorList{first, other}));
}

TEST_F(DeviceTest, DisconnectingDropsTheConnectionAtBothEnds) {
    CGroupComponent rack;
    auto* server = new CComponent;
    rack.AddChild(server, nullptr);
    CConnector* power = MakeConnector({"POWER"});
    Equip(*server, {power});
    CComponent pdu;
    CConnector* outlet = MakeConnector({"POWER"});
    CConnector* outlet2 = MakeConnector({"POWER"});
    Equip(pdu, {outlet, outlet2});
    // One connector can hold several connections: power gets two and each outlet one, hence a
    // count of 2 on power and two used connectors on the PDU.
    Connect(server, power, &pdu, outlet);
    Connect(server, power, &pdu, outlet2);
    EXPECT_EQ(power->GetConnectionCount(), 2);
    EXPECT_TRUE(rack.HasConnections());
    EXPECT_EQ(pdu.GetUsedConnectorCount("POWER"), 2);

    // Called on the rack, which has no connection of its own: the call has to reach the server
    // inside it and also clear the outlets of the PDU, which stands outside the rack.
    rack.DisconnectAll();
    EXPECT_FALSE(rack.HasConnections());
    EXPECT_FALSE(power->IsConnected());
    EXPECT_EQ(outlet->GetConnectionCount(), 0);
    EXPECT_FALSE(outlet2->IsConnected());

    // A connector that goes away takes its connections with it.
    Connect(server, power, &pdu, outlet);
    // The server is still a child of the rack here, and the rack lives on until the test ends.
    delete server;
    EXPECT_FALSE(outlet->IsConnected());
}

TEST_F(DeviceTest, AssociatedRecordsComposeHasConnections) {
    CGroupComponent server;
    Equip(server, {});
    auto* cable = new CComponent;
    CConnector* end = MakeConnector({"FC"});
    Equip(*cable, {end});
    server.AddVirtualComponent(cable);
    // A free connector on the cable is not enough, and the server's own device has no connectors,
    // so the later change to true can come only from the cable's connection.
    EXPECT_FALSE(server.HasConnections());
    CComponent peer;
    CConnector* peerPort = MakeConnector({"FC"});
    Equip(peer, {peerPort});
    Connect(cable, end, &peer, peerPort);
    EXPECT_TRUE(server.HasConnections());
}

TEST_F(DeviceTest, PowerLoadIsASharePerInputAndNeverMoreThanTheTotal) {
    CComponent server;
    CBasicDevice* device = Equip(server, {});
    CConnector* a = MakeConnector({"POWER_IN"});
    CConnector* b = MakeConnector({"POWER_IN"});
    CConnector* c = MakeConnector({"POWER_IN"});
    for (CConnector* input : {a, b, c})
        device->AddAddedConnector(std::unique_ptr<CConnector>(input));
    device->SetSupplyPower(120);
    EXPECT_EQ(server.GetTotalPower(), 120.0f);
    EXPECT_EQ(server.GetPrimaryPowerInputCount(), 3);
    // Inputs that accept plain POWER_IN count as primary, so all three are there and none is
    // redundant.
    EXPECT_EQ(server.GetRedundantPowerInputCount(), 0);
    // The share is 120 / 3 = 40 per input. The next line passes a twice, which would make 4 x 40 =
    // 160, and expects the cap at 120. These values are exact in a float, so EXPECT_EQ is enough.
    EXPECT_EQ(server.GetPrimaryPower({a}), 40.0f);
    EXPECT_EQ(server.GetPrimaryPower({a, b, c, a}), 120.0f);
    // The current for an unknown voltage is 0, and so is its load.
    EXPECT_EQ(server.GetRedundantPower(0, {a}), 0.0f);

    CComponent bare;
    CBasicDevice* none = Equip(bare, {});
    none->SetSupplyPower(50);
    ConnectorList two{a, b};
    // This device has no inputs to divide by, so the whole 50 is expected, once and not per
    // connector in the list. The two connectors belong to the other server.
    EXPECT_EQ(none->GetPowerLoad(1, two, 0), 50.0f);
    none->SetSupplyPower(0);
    EXPECT_EQ(none->GetPowerLoad(1, two, 0), 0.0f);
}

TEST_F(DeviceTest, PowerInputsFollowTheInstalledSupplies) {
    CGroupComponent server;
    CBasicDevice* device = Equip(server, {});
    ConnectorList inputs;
    for (int i = 0; i < 4; ++i) {
        inputs.push_back(MakeConnector({"POWER_IN"}));
        device->AddAddedConnector(std::unique_ptr<CConnector>(inputs.back()));
    }
    for (int i = 0; i < 2; ++i) {
        auto* supply = new CComponent;
        // The kind marks the child as a supply; two such children stand against four inputs.
        supply->AddKind("PSU");
        Equip(*supply, {})->SetSupplyPower(500);
        server.AddChild(supply, nullptr);
    }
    server.UpdatePowerInputs();
    // Two supplies leave two inputs, and the oldest ones stay. The last two entries of inputs are
    // not to be followed after this point.
    EXPECT_EQ(device->GetAddedConnectors(), (ConnectorList{inputs[0], inputs[1]}));
    // The rating of one supply, not the sum of 1000.
    EXPECT_EQ(device->GetSupplyPower(), 500.0f);
}

TEST_F(DeviceTest, FreeConnectorsAtOnePlaceFormOneGroup) {
    CComponent switchBox;
    CConnector* first = MakeConnector({"NETWORK"}, 1, 1, 1);
    CConnector* twin = MakeConnector({"NETWORK"}, 1, 1, 1);
    CConnector* wider = MakeConnector({"NETWORK", "FC"}, 1, 1, 1);
    CConnector* apart = MakeConnector({"NETWORK"}, 1, 5, 1);
    CConnector* console = MakeConnector({"CONSOLE"}, 1, 1, 1);
    Equip(switchBox, {first, twin, wider, apart, console});

    ConnectorGroupList groups;
    switchBox.GetConnectorGroups(1, groups, {}, "NETWORK");
    // Five connectors give three groups: first and twin share place and types, wider lies at the
    // same place but accepts one type more, apart lies at width 5, and console is not of the type
    // asked for.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->GetFirst(), first);
    // With groups of 1 asked for, the first and the second connector are the same one.
    EXPECT_EQ(groups[0]->GetSecond(), first);
    EXPECT_EQ(groups[1]->GetFirst(), wider);
    EXPECT_EQ(groups[2]->GetFirst(), apart);

    ConnectorGroupList again;
    // A group passed in counts as taken, so first is left out and twin stands in for it, and the
    // number of groups stays three. The earlier groups must therefore live until this call is
    // done.
    switchBox.GetConnectorGroups(1, again, {groups[0]}, "NETWORK");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0]->GetFirst(), twin);
    for (auto* group : groups)
        delete group;
    for (auto* group : again)
        delete group;
}

TEST_F(DeviceTest, ACableEndIsFoundOnlyByItsCatalogueId) {
    CComponent cable;
    // These names are accepted types, not catalogue ids, and an id that matches no connector
    // leaves both lists empty, the one for the other ends included.
    Equip(cable, {MakeConnector({"CONNECTOR_FROM"}), MakeConnector({"CONNECTOR_TO"})});
    ConnectorList others;
    ConnectorList match;
    cable.GetCableEnds("NO-SUCH-END", others, match);
    EXPECT_TRUE(others.empty());
    EXPECT_TRUE(match.empty());
    cable.GetCableConnectors("NO-SUCH-END", others, match);
    EXPECT_TRUE(others.empty());
    EXPECT_TRUE(match.empty());
}

TEST_F(DeviceTest, ConnectorTargetsAreOneFarComponent) {
    CComponent server;
    CConnector* primary = MakeConnector({"POWER_IN", "PRIMARY_POWER_CONNECTOR"});
    CConnector* redundant = MakeConnector({"POWER_IN", "REDUNDANT_POWER_CONNECTOR"});
    Equip(server, {primary, redundant});
    CComponent pdu;
    CComponent otherPdu;
    CConnector* outlet = MakeConnector({"POWER"});
    CConnector* outlet2 = MakeConnector({"POWER"});
    CConnector* otherOutlet = MakeConnector({"POWER"});
    Equip(pdu, {outlet, outlet2});
    Equip(otherPdu, {otherOutlet});

    CFinder* finder = CFinder::GetInstance();
    ConnectorList filtered;
    // The last argument turns the filter round: false keeps the connectors of the type, true keeps
    // the rest.
    finder->FilterConnectors({primary, redundant}, "PRIMARY_POWER_CONNECTOR", filtered, false);
    EXPECT_EQ(filtered, ConnectorList{primary});
    filtered.clear();
    finder->FilterConnectors({primary, redundant}, "PRIMARY_POWER_CONNECTOR", filtered, true);
    EXPECT_EQ(filtered, ConnectorList{redundant});

    // An empty list passes, as nothing in it disagrees, while a connector without a connection
    // fails.
    EXPECT_TRUE(finder->CheckConnectorTargets({}));
    EXPECT_FALSE(finder->CheckConnectorTargets({primary}));
    Connect(&server, primary, &pdu, outlet);
    Connect(&pdu, outlet2, &server, redundant);
    EXPECT_TRUE(finder->CheckConnectorTargets({primary, redundant}));
    // The old connection has to go first, so that redundant ends at otherPdu alone and the two
    // inputs then lead to two different components.
    redundant->RemoveAllConnections();
    Connect(&server, redundant, &otherPdu, otherOutlet);
    EXPECT_FALSE(finder->CheckConnectorTargets({primary, redundant}));
}

} // namespace

// A connector that tells when it is deleted.
class TracedConnector : public CConnector {
public:
    // Keeps a reference, so the flag has to outlive the connector.
    explicit TracedConnector(bool& deleted) : m_deleted(deleted) {}
    ~TracedConnector() override { m_deleted = true; }

private:
    bool& m_deleted;
};

TEST_F(DeviceTest, AConnectorGivenToAComponentWithoutDeviceIsDeletedNotLost) {
    CComponent bare;
    bool deleted = false;
    bare.AddConnector(std::make_unique<TracedConnector>(deleted));
    EXPECT_TRUE(deleted);
    // Cleared so that the second road has to set it again by itself.
    deleted = false;
    bare.AddAddedConnector(std::make_unique<TracedConnector>(deleted));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(bare.RemoveAddedConnector("POWER_IN"), nullptr);
}
