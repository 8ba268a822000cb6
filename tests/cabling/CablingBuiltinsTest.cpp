// The cabling built-ins of the rule language on small memories: match selection with and
// without exchanging the ends, cable words, connector sums, connection counts and connected
// components.
#include "CablingTestEnv.h"

#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/rules/CCablingRules.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CRuleMemory.h"
#include "domain/rules/CTokenizer.h"

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CCabler;
using TSLY::Domain::Connection::CConnectionSnapshot;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Domain::Rules::CTokenizer;

namespace {

class CablingBuiltins : public TSLY::Test::CablingTest {
protected:
    void SetUp() override {
        CablingTest::SetUp();
        pdu = Keep(Bare({{"POWER", "POWER_OUT"}, {"POWER", "POWER_OUT"}}));
        pdu->AddKind("PDU");
        server = Keep(Bare({{"POWER", "POWER_IN"}, {"POWER", "POWER_IN"}}));
        server->AddKind("SERVER");
    }
    void TearDown() override {
        rule.reset();
        candidates.clear();
        if (configuration)
            configuration->Reset();
        for (IComponent* component : bare)
            delete component;
        CablingTest::TearDown();
    }
    IComponent* Keep(IComponent* component) {
        bare.push_back(component);
        return component;
    }
    // A candidate from the PDU to the server through the cable, in the memory's match list.
    CConnectionSnapshot* AddCandidate(const std::string& cable) {
        auto snapshot = std::make_unique<CConnectionSnapshot>();
        snapshot->SetEndComponent(1, pdu);
        snapshot->SetEndConnector(1, ConnectorOf(pdu));
        snapshot->SetEndComponent(2, server);
        snapshot->SetEndConnector(2, ConnectorOf(server));
        snapshot->SetCableTemplate(Plug(cable));
        snapshot->GetPath().push_back({Plug(cable), nullptr, nullptr});
        offered.push_back(snapshot.get());
        candidates.push_back(std::move(snapshot));
        return candidates.back().get();
    }
    // 7 when the condition holds, 8 when not.
    int Holds(const std::string& condition) {
        return Run("if ( " + condition + " ) { return EXIT; }\nreturn HALT;\n");
    }
    // Each run has its own interpreter and memory, filled as the cabling engine fills them;
    // the last one stays for the test to read.
    int Run(const std::string& text) {
        rule = CRuleMemory::CreateInterpreter();
        memory = static_cast<CRuleMemory*>(rule->GetMemory("THIS"));
        memory->SetConfiguration(configuration);
        memory->SetConnectionEnd(1, server);
        memory->SetConnectionEnd(2, pdu);
        memory->AddComponent(server);
        memory->AddComponent(pdu);
        for (CConnectionSnapshot* candidate : offered)
            memory->AddMatch(candidate);
        file = std::make_unique<CTokenizer>();
        file->LoadText("Test.rul", text);
        return rule->Run(file.get());
    }

    std::unique_ptr<TSLY::Domain::Rules::IRule> rule;
    std::unique_ptr<CTokenizer> file;
    std::vector<CConnectionSnapshot*> offered;
    CRuleMemory* memory = nullptr;
    IComponent* pdu = nullptr;
    IComponent* server = nullptr;
    std::vector<IComponent*> bare;
    CCabler::SnapshotList candidates;
};

TEST_F(CablingBuiltins, AMatchWhoseEndsAreExchangedIsFoundUnlessUnswitched) {
    AddCandidate("G-CBL-C13C14-2M");
    EXPECT_EQ(Holds("FindMatch ( COMP1 ( PDU ) , COMP2 ( SERVER ) )"), 7);
    EXPECT_EQ(Holds("FindMatch ( COMP1 ( SERVER ) , COMP2 ( PDU ) )"), 7);
    EXPECT_EQ(Holds("FindMatch ( UNSWITCH , COMP1 ( SERVER ) , COMP2 ( PDU ) )"), 8);
    EXPECT_EQ(Holds("FindMatch ( UNSWITCH , COMP1 ( PDU ) , COMP2_CONN ( POWER_IN ) )"), 8); // no templates
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(CablingBuiltins, DeleteMatchTakesOutOnlyTheCandidatesThatPass) {
    AddCandidate("G-CBL-C13C14-2M");
    CConnectionSnapshot* kept = AddCandidate("G-CBL-Y-C13-2M");
    AddCandidate("G-CBL-C13C14-1M");
    EXPECT_EQ(Run("DeleteMatch ( NUM_CABLES ( PN_PC1314 == 0 ) ) ;\nreturn EXIT;\n"), 7);
    // The part numbers with a hyphen cannot be written as words: every candidate but the
    // Y-cable ("PY131420") has PC1314-... and none equals "C1314".
    EXPECT_TRUE(memory->GetMatches().empty());
    offered = {kept};
    EXPECT_EQ(Run("DeleteMatch ( NUM_CABLES ( PN_PY131420 == 1 ) ) ;\nreturn EXIT;\n"), 7);
    EXPECT_TRUE(memory->GetMatches().empty());
}

TEST_F(CablingBuiltins, CableWordsLoseEveryLeadingPNAndUnderscore) {
    const struct {
        const char* word;
        const char* number;
    } cases[] = {{"PN_N1234", "1234"}, {"PN_1234", "1234"}, {"__P_N9", "9"}, {"CABLE", "CABLE"}, {"PNP", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TSLY::Domain::Rules::CCablingRules::CablePartNumber(c.word), c.number) << c.word;
    AddCandidate("G-CBL-Y-C13-2M");
    EXPECT_EQ(Holds("FindMatch ( NUM_CABLES ( PN___PY131420 == 1 ) )"), 7);
    EXPECT_EQ(Holds("FindMatch ( NUM_CABLES ( CABLE == 1 ) )"), 7);
    EXPECT_EQ(Holds("FindMatch ( FIND_CABLE ( !CABLE == 0 && PN_PY131420 > 0 ) )"), 7);
    EXPECT_EQ(Holds("FindMatch ( FIND_CABLE ( PN_PY131420 == 0 || CABLE == 2 ) )"), 8);
}

TEST_F(CablingBuiltins, ConnectorSumsCompareByEveryRelation) {
    const struct {
        const char* relation;
        int equal;
        int less;
    } cases[] = {{"==", 7, 8}, {"!=", 8, 7}, {"<", 8, 7}, {"<=", 7, 7}, {">", 8, 8}, {">=", 7, 8}};
    for (const auto& c : cases) {
        // Two outlets against two inputs, then one free input against two outlets.
        EXPECT_EQ(Holds(std::string("SumConnector ( PDU , CONNECTOR ( ALL , POWER_OUT ) ") + c.relation +
                        " SERVER , CONNECTOR ( AVAILABLECON , POWER_IN ) )"),
                  c.equal)
            << c.relation;
        EXPECT_EQ(Holds(std::string("SumConnector ( SERVER , CONNECTOR ( USEDCON , POWER_IN ) ") +
                        c.relation + " PDU , CONNECTOR ( ALL , POWER_OUT ) )"),
                  c.less)
            << c.relation;
    }
}

TEST_F(CablingBuiltins, ConnectionsAreCountedBetweenTheEndsOrOncePerEnd) {
    EXPECT_EQ(Holds("ComponentConnected ( SERVER )"), 8);
    auto snapshot = std::make_unique<CConnectionSnapshot>();
    snapshot->SetEndComponent(1, server);
    snapshot->SetEndConnector(1, ConnectorOf(server));
    snapshot->SetEndComponent(2, pdu);
    snapshot->SetEndConnector(2, ConnectorOf(pdu));
    configuration->AddConnection(snapshot.get(), true);
    EXPECT_EQ(Holds("ComponentConnected ( SERVER )"), 7);
    EXPECT_EQ(Holds("FindConnection ( COMP1 ( SERVER ) == 1 )"), 7);
    EXPECT_EQ(Holds("FindConnection ( ALL_CONNECTIONS , COMP2 ( SERVER ) == 2 )"), 7);
    EXPECT_EQ(Holds("FindConDevice ( SERVER == 1 && PDU == 1 )"), 7);
    EXPECT_EQ(Holds("FindConDevice ( SERVER == 2 || PDU == 0 )"), 8);
    EXPECT_EQ(Holds("FindLoop ( SERVER PLUS PDU , CONNECTOR ( POWER_IN ) , FOLLOWCHAIN ( COMPONENT ) )"), 7);
    // The ends may be named the other way round.
    EXPECT_EQ(Holds("FindLoop ( PDU PLUS SERVER , CONNECTOR ( POWER_IN ) , FOLLOWCHAIN ( COMPONENT ) )"), 7);
    EXPECT_EQ(Holds("FindLoop ( PDU ONLY , CONNECTOR ( POWER_IN ) , FOLLOWCHAIN ( COMPONENT ) )"), 8);
    EXPECT_EQ(Holds("FindCompConnected ( SERVER ONLY , CONNECTOR ( POWER ) , SEARCHCONNECTED ( PDU == 1 ) )"),
              7);
    EXPECT_EQ(Holds("FindCompConnected ( SERVER ONLY , CONNECTOR ( POWER ) , SEARCHCONNECTED ( PDU == 2 ) )"),
              8);
    // A chain that reaches an end of the connection being made does not count.
    EXPECT_EQ(Holds("FindChainsConnected ( SERVER ONLY , CONNECTOR ( POWER ) , FOREIGN_CHAIN ( COMPONENT ) , "
                    "SEARCHCHAINS ( PDU > 0 ) )"),
              8);
    // No end chosen: the comparisons are read and the answer is false.
    EXPECT_EQ(Holds("FindLevel ( RACK ONLY , _COMP1_CONN ( POWER ) , _COMP2_CONN ( POWER ) , "
                    "SEARCHLEVEL ( COMPONENT >= 0 || COMPONENT < 0 ) )"),
              8);
    EXPECT_EQ(Holds("FindLevel ( SERVER PLUS PDU , _COMP1_CONN ( POWER ) , _COMP2_CONN ( POWER ) , "
                    "SEARCHLEVEL ( COMPONENT > 0 ) )"),
              7);
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
