// The rule procedures "ConnectRedundant" and "ConnectVirtual" on demo parts in racks: which
// partners a power consumer takes, and virtual connections that no configuration lists.
#include "CablingTestEnv.h"

#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/CTokenizer.h"
#include "domain/rules/IRule.h"

#include <algorithm>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Connection::CConnection;
using TSLY::Domain::Connection::CConnectionSnapshot;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Domain::Rules::CTokenizer;

namespace {

class ConnectProcedures : public TSLY::Test::CablingTest {
protected:
    void TearDown() override {
        CRuleFunctionCall::SetRunner(nullptr);
        CablingTest::TearDown();
    }
    // Runs the text with every component of the suite in the memory, as the auto-connect does.
    int Run(const std::string& text, const std::vector<std::string>& words = {}) {
        auto rule = CRuleMemory::CreateInterpreter();
        auto* memory = static_cast<CRuleMemory*>(rule->GetMemory("THIS"));
        memory->AddArguments(words);
        ComponentList all;
        CollectAll(configuration->GetSuite(), all);
        for (IComponent* component : all)
            memory->AddComponent(component);
        memory->SetConfiguration(configuration);
        CTokenizer file;
        file.LoadText("Test.rul", text);
        return rule->Run(&file);
    }
    static void CollectAll(CVisualObject* parent, ComponentList& out) {
        for (IComponent* child : parent->GetChildList()) {
            out.push_back(child);
            CollectAll(child, out);
        }
    }
    // The other end of every listed connection of the component (or of a part inside it).
    std::vector<IComponent*> Partners(IComponent* component) const {
        std::vector<IComponent*> partners;
        for (CConnection* connection : configuration->GetConnectionList())
            if (IComponent* other = connection->GetOtherEnd(component))
                partners.push_back(other);
        return partners;
    }
    // Racks in a row, each with the given part (none for an empty name).
    std::vector<IComponent*> Row(const std::vector<std::string>& parts) {
        std::vector<IComponent*> placed;
        for (const std::string& gid : parts) {
            IComponent* rack = AddRack();
            placed.push_back(gid.empty() ? rack : AddTo(rack, gid));
        }
        return placed;
    }
};

constexpr const char* REDUNDANT_POWER =
    "ConnectRedundant ( LOWEST_TO_HIGHEST ( CONSOLE_SWITCH || SERVER , CONNECTOR ( POWER_IN ) ) , "
    "CLOSEST ( PDU , CONNECTOR ( POWER_OUT ) ) ) ;\nreturn EXIT;\n";

TEST_F(ConnectProcedures, ConnectRedundantTurnsToTheOtherSideWhenEveryPartnerOnOneFails) {
    // The switch's first pick is the PDU two racks away, which no power cord reaches at 70 cm
    // between racks; the PDU next to it on the other side serves.
    const auto row = Row({"G-PDU-L8", "", "G-VK8", "G-PDU-L8"});
    IComponent* far = row[0];
    IComponent* kvm = row[2];
    IComponent* near = row[3];
    document->GetRackPreferencesDlg()->SetDistanceRacks(700.0f);
    EXPECT_EQ(Run(REDUNDANT_POWER), 7);
    EXPECT_EQ(Partners(kvm), std::vector<IComponent*>{near});
    EXPECT_EQ(Used(far, "POWER_OUT"), 0);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(ConnectProcedures, ARedundantServerTakesOneSourceOnEachSide) {
    // C19 outlets for the server's C20 inlets on both sides; the rack's own PDU has none.
    const auto row = Row({"G-PDU-H18", "", "G-PDU-H18"});
    configuration->GetSuite()->SelectComponent(row[1]);
    IComponent* server = Create("G-VX440");
    ASSERT_EQ(configuration->AddComponent(server), 7); // through the rules, as a pick does
    ASSERT_EQ(server->GetRedundantPowerInputCount(), 1);
    EXPECT_EQ(Run(REDUNDANT_POWER), 7);
    auto partners = Partners(server);
    std::sort(partners.begin(), partners.end());
    std::vector<IComponent*> sides{row[0], row[2]};
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(partners, sides);
}

// The "Connect" rule keeps only the matches through the Y-cable.
void KeepOnlyYCables() {
    CRuleFunctionCall::SetRunner([](const std::string& name, CRuleMemory& memory) {
        if (name != "Connect")
            return CRuleFunctionCall::RUN_REAL;
        const auto matches = memory.GetMatches();
        for (CConnectionSnapshot* match : matches)
            if (!match->GetCableTemplate() || match->GetCableTemplate()->GetGlobalId() != "G-CBL-Y-C13-2M")
                memory.RemoveMatch(match);
        return 7;
    });
}

// Y-cables let every outlet serve two servers, so attempts from the PDU's side keep succeeding
// past its outlets; without a limit they stop at its number of outlets.
TEST_F(ConnectProcedures, WithoutALimitAComponentTakesNoMoreConnectionsThanItHasConnectors) {
    const auto row = Row({"G-PDU-L8"});
    IComponent* pdu = row[0];
    auto* rack = dynamic_cast<IComponent*>(pdu->GetContainer("RACK"));
    std::vector<IComponent*> servers;
    for (int i = 0; i < 10; ++i)
        servers.push_back(AddTo(rack, "G-VX110"));
    ASSERT_EQ(pdu->GetConnectorCount("POWER_OUT"), 8);
    KeepOnlyYCables();
    const auto powered = [&servers] {
        return std::count_if(servers.begin(), servers.end(),
                             [](const IComponent* s) { return s->GetUsedConnectorCount("POWER_IN") > 0; });
    };
    const std::string connect = "Connect ( LOWEST_TO_HIGHEST ( PDU , CONNECTOR ( POWER_OUT ) ) , "
                                "CLOSEST ( SERVER , CONNECTOR ( POWER_IN ) ) ";
    EXPECT_EQ(Run(connect + ", CONNECT ( 3 ) ) ;\nreturn EXIT;\n"), 7);
    EXPECT_EQ(powered(), 3);
    configuration->DisconnectComponent(pdu, "POWER_OUT");
    ASSERT_EQ(powered(), 0);
    EXPECT_EQ(Run(connect + ") ;\nreturn EXIT;\n"), 7);
    EXPECT_EQ(powered(), 8);
}

// A 24 A PDU and servers of 2.4 A each: Y-cables offer sixteen outlets, the current only ten.
TEST_F(ConnectProcedures, APowerSourceServesNoMoreThanItsCurrentAllows) {
    const auto row = Row({"G-PDU-L8"});
    IComponent* pdu = row[0];
    auto* rack = dynamic_cast<IComponent*>(pdu->GetContainer("RACK"));
    std::vector<IComponent*> servers;
    for (int i = 0; i < 12; ++i)
        servers.push_back(AddTo(rack, "G-VX110"));
    KeepOnlyYCables();
    const int low = 100;
    EXPECT_EQ(configuration->GetVoltageType(pdu), low);
    EXPECT_FLOAT_EQ(configuration->GetRemainingCurrentCapacity(pdu, low), 24.0f);
    EXPECT_TRUE(configuration->CanAddCurrentLoad(low, pdu, servers[0]));
    EXPECT_EQ(Run("Connect ( LOWEST_TO_HIGHEST ( SERVER , CONNECTOR ( POWER_IN ) ) , "
                  "CLOSEST ( PDU , CONNECTOR ( POWER_OUT ) ) ) ;\nreturn EXIT;\n"),
              7);
    const auto powered = std::count_if(servers.begin(), servers.end(), [](const IComponent* s) {
        return s->GetUsedConnectorCount("POWER_IN") > 0;
    });
    EXPECT_EQ(powered, 10);
    EXPECT_FLOAT_EQ(configuration->GetChainCurrentDraw(pdu, low), 24.0f);
    // Nothing feeds the PDU: its remaining capacity is its own; its own draw leaves no room.
    EXPECT_FLOAT_EQ(configuration->GetRemainingCurrentCapacity(pdu, low), 24.0f);
    EXPECT_FALSE(configuration->CanAddCurrentLoad(low, pdu, servers.back()));
    EXPECT_EQ(servers.back()->GetUsedConnectorCount("POWER_IN"), 0);
}

TEST_F(ConnectProcedures, DeleteConnectionTakesTheCablesOfTheChosenTypeOnly) {
    const auto row = Row({"G-VK8"});
    IComponent* kvm = row[0];
    auto* rack = dynamic_cast<IComponent*>(kvm->GetContainer("RACK"));
    AddTo(rack, "G-PDU-L8");
    IComponent* first = AddTo(rack, "G-VX220");
    IComponent* second = AddTo(rack, "G-VX220");
    ASSERT_EQ(configuration->DoAutoConnect(), 7);
    const size_t before = configuration->GetConnectionList().size();
    ASSERT_EQ(Used(first, "CONSOLE"), 1);
    EXPECT_EQ(Run("DeleteConnection ( SERVER , CONNECTOR ( CONSOLE ) ) ;\nreturn EXIT;\n"), 7);
    EXPECT_EQ(Used(first, "CONSOLE"), 0);
    EXPECT_EQ(Used(second, "CONSOLE"), 0);
    EXPECT_EQ(Used(kvm, "CONSOLE"), 0);
    EXPECT_EQ(configuration->GetConnectionList().size(), before - 2);
    EXPECT_EQ(Used(first, "POWER_IN"), first->GetConnectorCount("POWER_IN"));
    for (const std::string& part : CartPartNumbers())
        EXPECT_NE(part, "KC-30"); // the console cables went with their connections
}

TEST_F(ConnectProcedures, ConnectVirtualJoinsPartsThatNoConfigurationLists) {
    const auto row = Row({"G-VK8"});
    IComponent* kvm = row[0];
    IComponent* rack =
        kvm->GetContainer("RACK") ? dynamic_cast<IComponent*>(kvm->GetContainer("RACK")) : nullptr;
    ASSERT_NE(rack, nullptr);
    IComponent* first = AddTo(rack, "G-VX220");
    IComponent* second = AddTo(rack, "G-VX220");
    EXPECT_EQ(
        Run("ConnectVirtual ( SERVER , CONNECTOR ( CONSOLE ) , CONSOLE_SWITCH , CONNECTOR ( CONSOLE ) , "
            "CONNECT ( 1 ) ) ;\nreturn EXIT;\n"),
        7);
    EXPECT_EQ(Used(first, "CONSOLE"), 1);
    EXPECT_EQ(Used(second, "CONSOLE"), 1);
    EXPECT_EQ(Used(kvm, "CONSOLE"), 2);
    EXPECT_TRUE(configuration->GetConnectionList().empty());
    for (CConnector* connector : first->GetDevice()->GetConnectorList())
        for (const CConnection* connection : connector->GetConnections())
            EXPECT_EQ(connection->GetName(), "CONSOLE_CONNECTION");
    // Nothing on the first side: the call is skipped and the rule goes on.
    EXPECT_EQ(
        Run("ConnectVirtual ( FC_SWITCH , CONNECTOR ( FC ) , SERVER , CONNECTOR ( FC ) , CONNECT ( 1 ) ) ;\n"
            "return EXIT;\n"),
        7);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(ConnectProcedures, ConnectVirtualWantsANumberInItsLimit) {
    const auto row = Row({"G-VK8"});
    AddTo(dynamic_cast<IComponent*>(row[0]->GetContainer("RACK")), "G-VX220");
    Run("ConnectVirtual ( SERVER , CONNECTOR ( CONSOLE ) , CONSOLE_SWITCH , CONNECTOR ( CONSOLE ) , "
        "CONNECT ( ALL ) ) ;\nreturn EXIT;\n");
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(user.shown.front().kind, TSLY::Platform::MessageKind::Error);
}

} // namespace

// A call whose first side finds nothing is passed over, whatever form its sides take, and the
// statement after it runs.
TEST_F(ConnectProcedures, ACallWhoseFirstSideFindsNothingIsPassedOverInEveryForm) {
    const auto row = Row({"G-PDU-L8"});
    auto* rack = dynamic_cast<IComponent*>(row[0]->GetContainer("RACK"));
    IComponent* server = AddTo(rack, "G-VX110");
    const std::string next = "Connect ( LOWEST_TO_HIGHEST ( SERVER , CONNECTOR ( POWER_IN ) ) , "
                             "CLOSEST ( PDU , CONNECTOR ( POWER_OUT ) ) ) ;\nreturn EXIT;\n";
    for (const std::string first : {
             "Connect ( LOWEST_TO_HIGHEST ( CONSOLE_SWITCH , CONNECTOR ( POWER_IN ) ) , "
             "CLOSEST ( PDU , CONNECTOR ( POWER_OUT ) ) ) ;\n",
             "Connect ( LOWEST_TO_HIGHEST ( CONSOLE_SWITCH , CONNECTOR ( POWER_IN , INCLUDE_CARDS ) ) , "
             "CLOSEST ( PDU , CONNECTOR ( POWER_OUT ) ) , CONNECT ( 1 ) ) ;\n",
             "Connect ( CLOSEST ( CONSOLE_SWITCH || !COMPONENT ) , HIGHEST ( PDU ) ) ;\n",
         }) {
        configuration->DisconnectComponent(server, "POWER_IN");
        ASSERT_EQ(Used(server, "POWER_IN"), 0);
        EXPECT_EQ(Run(first + next), 7) << first;
        EXPECT_EQ(Used(server, "POWER_IN"), server->GetConnectorCount("POWER_IN")) << first;
        EXPECT_EQ(Used(row[0], "POWER_OUT"), server->GetConnectorCount("POWER_IN")) << first;
        EXPECT_TRUE(user.shown.empty()) << first;
    }
}
