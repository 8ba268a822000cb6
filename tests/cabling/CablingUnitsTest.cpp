// The pieces of cabling on the demo catalogue: kind names, cable lengths, candidate order, the
// configuration's review and disconnection, shared cables and the auto-connect words.
#include "CablingTestEnv.h"

#include "domain/configurator/CConnectionRecord.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "domain/configurator/CFinder.h"
#include "domain/rules/CRuleFunctionCall.h"

#include <map>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CCableLengthCalculator;
using TSLY::Domain::Configurator::CCabler;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Connection::CConnection;
using TSLY::Domain::Connection::CConnectionRecord;
using TSLY::Domain::Connection::CConnectionSegment;
using TSLY::Domain::Connection::CConnectionSnapshot;
using TSLY::Domain::Rules::CRuleFunctionCall;

namespace {

// The rows test order as well as containment. POWER_CONSOLE and CONSOLE_POWER both contain POWER
// and CONSOLE, and POWER wins. INTERNAL_STORAGE against STORAGE shares STORAGE and gives SCSI,
// while INTERNAL_TAPE and INTERNAL_X share only INTERNAL and give the virtual kind. POWER against
// CONSOLE has a group word on each side but none in common, so it stays undefined.
TEST(CablingKinds, TheFirstGroupWordBothTypesContainNamesTheKind) {
    const struct {
        const char* first;
        const char* second;
        const char* kind;
    } cases[] = {
        {"POWER_IN", "POWER_OUT", "POWER_CONNECTION"},
        {"POWER_CONSOLE", "CONSOLE_POWER", "POWER_CONNECTION"},
        {"CONSOLE", "CONSOLE", "CONSOLE_CONNECTION"},
        {"NETWORK", "NETWORK", "NETWORK_CONNECTION"},
        {"STORAGE", "INTERNAL_STORAGE", "SCSI_CONNECTION"},
        {"FC", "FC_NETWORK", "FC_CONNECTION"},
        {"RIO", "RIO", "RIO_CONNECTION"},
        {"SMP", "SMP", "SMP_CONNECTION"},
        {"INTERNAL_TAPE", "INTERNAL_X", "VIRTUAL_CONNECTION"},
        {"POWER", "CONSOLE", "UNDEFINED_CONNECTION"},
        {"power", "power", "UNDEFINED_CONNECTION"}, // case matters
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCabler::GetConnectionKindName(c.first, c.second), c.kind) << c.first << " " << c.second;
}

TEST(CablingRecords, AReversedRecordReversedAgainHoldsItsFirstValues) {
    CConnectionRecord record;
    // These addresses are only two distinct values to compare. Nothing may follow them, so
    // reversing has to treat the ends as plain pointers.
    auto* a = reinterpret_cast<IComponent*>(0x10);
    auto* b = reinterpret_cast<IComponent*>(0x20);
    record.m_pFromComponent = a;
    record.m_pToComponent = b;
    // A null entry makes the path non-empty without a real segment, so Reverse has to pass over it
    // and keep it in the path.
    record.m_path.push_back(nullptr);
    record.Reverse();
    EXPECT_EQ(record.m_pFromComponent, b);
    EXPECT_EQ(record.m_pToComponent, a);
    record.Reverse();
    EXPECT_EQ(record.m_pFromComponent, a);
    EXPECT_EQ(record.m_path.size(), 1u);
    // A null snapshot is accepted and empties the record, path included.
    record.SetFromSnapshot(nullptr);
    EXPECT_EQ(record.m_pFromComponent, nullptr);
    EXPECT_TRUE(record.m_path.empty());
}

// Adds loose components and hand-built candidates to the cabling fixture. A candidate stays the
// property of the test: AddConnection makes the configuration's own connection from it, so the
// same candidate can be added again or be destroyed straight afterwards.
class CablingUnits : public TSLY::Test::CablingTest {
protected:
    void TearDown() override {
        // The runners capture locals of the test body by reference, and those are gone by now, so
        // the hook is cleared before anything else happens.
        CRuleFunctionCall::SetRunner(nullptr);
        if (configuration)
            configuration->Reset();
        // Connections refer to the connectors of these components, which is why Reset has run
        // first. It has also removed the racks, so the container pointer would lead to a deleted
        // rack and is cleared before the delete.
        for (IComponent* component : bare) {
            component->SetContainer(nullptr);
            delete component;
        }
        CablingTest::TearDown();
    }
    // Only for components that nothing else deletes. A cable that goes away with its last
    // connection must not be kept here, or it would be deleted twice.
    IComponent* Keep(IComponent* component) {
        bare.push_back(component);
        return component;
    }
    // A candidate between two connectors through a catalogue cable.
    std::unique_ptr<CConnectionSnapshot> Candidate(IComponent* from, IComponent* to, const std::string& cable,
                                                   size_t fromIndex = 0, size_t toIndex = 0) {
        auto snapshot = std::make_unique<CConnectionSnapshot>();
        snapshot->SetName("POWER_CONNECTION");
        snapshot->SetEndComponent(1, from);
        snapshot->SetEndConnector(1, ConnectorOf(from, fromIndex));
        snapshot->SetEndComponent(2, to);
        snapshot->SetEndConnector(2, ConnectorOf(to, toIndex));
        // Without a cable the candidate has no template and an empty path, which makes it a direct
        // link. Tests that share one real cable start from this form and add their own segment.
        if (!cable.empty()) {
            snapshot->SetCableTemplate(Plug(cable));
            snapshot->GetPath().push_back({Plug(cable), nullptr, nullptr});
        }
        return snapshot;
    }
    // Always asks with the fixture's own configuration, not with the document's current one; the
    // last test of the file depends on that difference.
    double Required(const CConnectionSnapshot& snapshot) const {
        return CCableLengthCalculator::GetInstance()->GetRequiredLength(configuration, snapshot);
    }
    // Changes the preferences of the document's current workspace, so it must be called while the
    // fixture's configuration is the current one.
    void SetDistances(float racks, float floor) {
        document->GetRackPreferencesDlg()->SetDistanceRacks(racks);
        document->GetRackPreferencesDlg()->SetDistanceFloor(floor);
    }

    std::vector<IComponent*> bare;
};

TEST_F(CablingUnits, ACableServesOnlyWhenLongerThanRequired) {
    IComponent* rack = AddRack();
    IComponent* a = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    // The container is set directly instead of through AddChild, so the component keeps the place
    // given to Bare and needs no catalogue part.
    a->SetContainer(rack);
    // The cable is 2000 mm long and the comparison is strict: 1999 mm leaves one to spare, while
    // exactly 2000 mm is already too far.
    for (const auto& [x, enough] : std::map<double, bool>{{1999.0, true}, {2000.0, false}, {500.0, true}}) {
        IComponent* b = Keep(Bare({{"POWER"}}, x, 0.0));
        b->SetContainer(rack);
        const auto snapshot = Candidate(a, b, "G-CBL-C13C14-2M");
        EXPECT_DOUBLE_EQ(Required(*snapshot), x); // same rack space: the direct way
        EXPECT_EQ(CCableLengthCalculator::GetInstance()->IsCableLongEnough(configuration, *snapshot), enough)
            << x;
    }
}

TEST_F(CablingUnits, RacksApartAddTheirDistanceAndTwiceTheWayToTheChannel) {
    IComponent* rack0 = AddRack();
    // The middle rack is there only to put two gaps between the outer ones.
    AddRack();
    IComponent* rack2 = AddRack();
    IComponent* a = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    IComponent* b = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    a->SetContainer(rack0);
    b->SetContainer(rack2);
    const auto snapshot = Candidate(a, b, "G-CBL-C13C14-2M");
    SetDistances(0.0f, 0.0f);
    // The length with both distances at zero holds whatever the racks themselves add. Subtracting
    // it leaves only the part that the preferences contribute.
    const double bare = Required(*snapshot);
    SetDistances(600.0f, 300.0f);
    // Two gaps of 600 give 1200, and the way to the channel, once down and once up at 300 each,
    // gives 600, so the route grows by 1800.
    EXPECT_DOUBLE_EQ(Required(*snapshot) - bare, 1200.0 + 600.0);
}

TEST_F(CablingUnits, BetweenRacksACableServesOnlyWhenLongerThanTheWholeRoute) {
    IComponent* rack0 = AddRack();
    AddRack();
    IComponent* rack2 = AddRack();
    IComponent* a = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    IComponent* b = Keep(Bare({{"POWER"}}, 300.0, 0.0));
    a->SetContainer(rack0);
    b->SetContainer(rack2);
    const auto snapshot = Candidate(a, b, "G-CBL-C13C14-2M");
    SetDistances(0.0f, 0.0f);
    const double bare = Required(*snapshot);
    // The first row asks for a route of 1900, so a longer starting route would need a negative
    // rack gap.
    ASSERT_LT(bare, 1900.0);
    // Two rack gaps separate the racks: each row sets the total route to the length asked.
    for (const auto& [route, enough] :
         std::map<double, bool>{{1900.0, true}, {1999.0, true}, {2001.0, false}, {9000.0, false}}) {
        // Half of the missing length goes into each of the two gaps. If the starting route were
        // 700, a row of 1900 would set the gap to 600, and 700 + 2 * 600 is 1900 again.
        SetDistances(static_cast<float>((route - bare) / 2.0), 0.0f);
        // The gap passes through a float, so the route is met only within a small tolerance. For
        // the same reason the table stays a millimetre away from 2000, where rounding could decide
        // the answer.
        EXPECT_NEAR(Required(*snapshot), route, 1e-3);
        EXPECT_EQ(CCableLengthCalculator::GetInstance()->IsCableLongEnough(configuration, *snapshot), enough)
            << route;
    }
}

TEST_F(CablingUnits, AComponentWithoutARackAddsNoRackDistance) {
    AddRack();
    AddRack();
    // The racked end has to be in the third rack. If the missing rack were taken for the first
    // one, two gaps would appear in the length; with the racked end in the first rack the
    // difference would be zero and prove nothing.
    IComponent* rack2 = AddRack();
    IComponent* a = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    IComponent* loose = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    a->SetContainer(rack2);
    const auto snapshot = Candidate(a, loose, "G-CBL-C13C14-2M");
    SetDistances(0.0f, 0.0f);
    const double bare = Required(*snapshot);
    SetDistances(600.0f, 0.0f);
    EXPECT_DOUBLE_EQ(Required(*snapshot), bare); // not the 1200 mm to the first rack
}

TEST_F(CablingUnits, CandidatesWithACableTypeComeFirstThenShortestWithTiesInOrder) {
    IComponent* a = Keep(Bare({{"POWER"}}));
    IComponent* b = Keep(Bare({{"POWER"}}));
    CCabler::SnapshotList list;
    for (const char* cable : {"G-CBL-C13C14-2M", "G-CBL-C13C14-1M", "G-CBL-KVM-3M", "G-CBL-VGA-2M",
                              "G-CBA-C13C14-1M", "G-CBL-C13C14-1M"})
        list.push_back(Candidate(a, b, cable));
    // Ordering moves the owning pointers but not the snapshots, so their addresses identify them
    // afterwards, even the two made from the same cable.
    std::vector<const CConnectionSnapshot*> before;
    for (const auto& c : list)
        before.push_back(c.get());
    CFinder::OrderCandidates(
        list, [](const auto& c) { return c->HasCableType(); },
        [](const auto& c) { return c->GetTotalCableLength(); });
    // Entry 4 leads because it has a cable type. Among the three one-metre cables a sort by length
    // alone would put it between 1 and 5. The rest follow by length: 1 and 5, then 0 and 3, then
    // 2, with equal lengths in the order they were added.
    const std::vector<const CConnectionSnapshot*> expected{before[4], before[1], before[5],
                                                           before[0], before[3], before[2]};
    std::vector<const CConnectionSnapshot*> after;
    for (const auto& c : list)
        after.push_back(c.get());
    EXPECT_EQ(after, expected);
}

TEST_F(CablingUnits, ReviewRemovesEveryTooShortConnectionWithoutSkippingAny) {
    // Five metres apart: a one-metre cable never reaches; a link without any cable has no length
    // to fall short and stays.
    IComponent* source = Keep(Bare({{"X"}, {"X"}, {"X"}, {"X"}}));
    IComponent* sink = Keep(Bare({{"X"}, {"X"}, {"X"}, {"X"}}, 5000.0));
    // The three short connections stand next to each other in the list. A review that stepped on
    // after each removal would pass over the second one, which moves into the place of the first.
    for (size_t i = 0; i < 3; ++i) {
        const auto candidate = Candidate(source, sink, "G-CBL-C13C14-1M", i, i);
        configuration->AddConnection(candidate.get(), true);
    }
    const auto direct = Candidate(source, sink, "", 3, 3);
    configuration->AddConnection(direct.get(), true);
    ASSERT_EQ(configuration->GetConnectionList().size(), 4u);
    EXPECT_EQ(configuration->ReviewConnections(), 0x10000005);
    // Only the direct link is left, and three of the source's four connectors are free again. The
    // second review finds nothing to remove and answers 0.
    ASSERT_EQ(configuration->GetConnectionList().size(), 1u);
    EXPECT_TRUE(configuration->GetConnectionList().front()->GetPath().empty());
    EXPECT_EQ(source->GetUsedConnectorCount("X"), 1);
    EXPECT_EQ(configuration->ReviewConnections(), 0);
}

TEST_F(CablingUnits, DisconnectingAComponentLeavesNoConnectionListedOrRegistered) {
    IComponent* server = Keep(Bare({{"POWER_IN"}, {"POWER_IN"}}));
    IComponent* pdu = Keep(Bare({{"POWER_OUT"}, {"POWER_OUT"}}));
    for (size_t i = 0; i < 2; ++i) {
        const auto candidate = Candidate(server, pdu, "G-CBL-C13C14-2M", i, i);
        configuration->AddConnection(candidate.get(), true);
    }
    ASSERT_EQ(configuration->GetConnectionList().size(), 2u);
    // Shows that both connections are registered at the far end too, so the zeros below mean that
    // they were released and not that they never existed.
    ASSERT_EQ(pdu->GetUsedConnectorCount("POWER_OUT"), 2);
    // Asked of the server alone, yet each connection must leave three places: the configuration's
    // list, the server's connectors and those of the PDU.
    configuration->DisconnectComponent(server, "POWER_IN");
    EXPECT_TRUE(configuration->GetConnectionList().empty());
    EXPECT_EQ(pdu->GetUsedConnectorCount("POWER_OUT"), 0);
    EXPECT_EQ(server->GetUsedConnectorCount("POWER_IN"), 0);
}

// A connection taken out and another made in its place leave the list as long as before, and
// the new one may take the old one's address: only the change count tells the list changed.
TEST_F(CablingUnits, AConnectionReplacedInPlaceCountsAsAChange) {
    IComponent* server = Keep(Bare({{"POWER_IN"}}));
    IComponent* pdu = Keep(Bare({{"POWER_OUT"}}));
    const auto candidate = Candidate(server, pdu, "G-CBL-C13C14-2M", 0, 0);
    configuration->AddConnection(candidate.get(), true);
    // Read after the first connection is made, so only the disconnection and the second connection
    // can raise the count.
    const unsigned long before = configuration->GetConnectionChanges();
    configuration->DisconnectComponent(server, "POWER_IN");
    configuration->AddConnection(candidate.get(), true);
    ASSERT_EQ(configuration->GetConnectionList().size(), 1u);
    EXPECT_GT(configuration->GetConnectionChanges(), before);
}

TEST_F(CablingUnits, ASharedCableGivesOneDerivedConnectionPerOtherBranch) {
    // A cable with one plug on its single side and three branches.
    const std::string connectors = catalogue.Demo() + "Database/common/Connectors.xml";
    // The demo cable has two branches, so a third connector row is written into the test's copy of
    // the catalogue.
    std::string text = TSLY::Test::ReadFile(connectors);
    const std::string anchor = "    <ROW>\n      <gid>CN-E-C14</gid>";
    ASSERT_NE(text.find(anchor), std::string::npos);
    // Replacing zero characters inserts the new row in front of the anchor row and removes
    // nothing.
    text.replace(text.find(anchor), 0,
                 "    <ROW>\n      <gid>CN-E-C13Y3</gid>\n      <cngrp>CG-E-C13Y</cngrp>\n"
                 "      <cnttyp>C13</cnttyp>\n    </ROW>\n");
    TSLY::Test::WriteFile(connectors, text);
    // The order matters: components refer to catalogue templates, so they go before the database,
    // and only a new load reads the changed file. Templates fetched before this point are no
    // longer valid, which is why Plug is called only afterwards.
    configuration->Reset();
    TSLY::Services::Database::CDatabase::Destroy();
    ASSERT_TRUE(catalogue.LoadDemo());

    IComponent* y = CComponentFactory::GetInstance()->CreateDependentObject(Plug("G-CBL-Y-C13-2M"), 1,
                                                                            nullptr, false, 0, nullptr);
    ASSERT_NE(y, nullptr);
    CConnection::ConnectorList single;
    CConnection::ConnectorList branches;
    // The single side and the branches come back separately. Three branches confirm that the added
    // row took effect; without it there would be two.
    TSLY::Domain::Configurator::CFinder::GetInstance()->SplitCableEnds(y, single, branches);
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(branches.size(), 3u);
    IComponent* pdu = Keep(Bare({{"POWER_OUT"}}));
    IComponent* s1 = Keep(Bare({{"POWER_IN"}}));
    IComponent* s2 = Keep(Bare({{"POWER_IN"}}));
    IComponent* s3 = Keep(Bare({{"POWER_IN"}}));

    // Two branches joined to each other first, then the single side to the PDU with the first.
    auto between = Candidate(s2, s3, "");
    between->SetCableTemplate(Plug("G-CBL-Y-C13-2M"));
    // This segment runs from branch to branch and leaves the single side free, so neither s2 nor
    // s3 has a feed yet.
    between->AddEndPathSegment(1, std::make_unique<CConnectionSegment>(y, branches[1], branches[2]));
    configuration->AddConnection(between.get(), false);
    auto feed = Candidate(pdu, s1, "");
    feed->SetCableTemplate(Plug("G-CBL-Y-C13-2M"));
    feed->AddEndPathSegment(1, std::make_unique<CConnectionSegment>(y, single[0], branches[0]));
    configuration->AddConnection(feed.get(), true);

    const auto& list = configuration->GetConnectionList();
    // The two added connections take places 0 and 1. Feeding the single side then brings power to
    // the branches in use, so PDU to s2 and PDU to s3 follow as derived connections. s1 gets none
    // because the feed itself already joins it.
    ASSERT_EQ(list.size(), 4u);
    std::vector<IComponent*> reached;
    for (size_t i = 2; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->GetComponent(1), pdu);
        EXPECT_EQ(list[i]->GetCable(), y);
        reached.push_back(list[i]->GetComponent(2));
    }
    // The derived connections come in branch order and all name the same cable component, not a
    // copy for each.
    EXPECT_EQ(reached, (std::vector<IComponent*>{s2, s3}));
    // Releasing every connection through the cable deletes it.
    configuration->Reset();
    EXPECT_FALSE(IsLive(y));
}

TEST_F(CablingUnits, AnUnfinishedAutoConnectThatChangedConnectionsStillMarksTheDocument) {
    IComponent* server = Keep(Bare({{"POWER_IN"}}));
    IComponent* pdu = Keep(Bare({{"POWER_OUT"}}));
    int modified = 0;
    configuration->SetModifiedListener([&modified] { ++modified; });
    bool connect = false;
    std::vector<std::string> words;
    // Stands in for running the rules. AutoConnect answers 8, the value of HALT, so it counts as
    // unfinished both times, and the flag decides whether it makes a connection first.
    CRuleFunctionCall::SetRunner([&](const std::string& name, TSLY::Domain::Rules::CRuleMemory& memory) {
        if (name != "AutoConnect")
            return 7;
        // Copied out, because the words are compared after the run has ended.
        words = memory.GetStrings();
        EXPECT_TRUE(configuration->IsPlacing());
        if (connect) {
            const auto candidate = Candidate(server, pdu, "G-CBL-C13C14-2M");
            configuration->AddConnection(candidate.get(), true);
        }
        return 8;
    });
    EXPECT_EQ(configuration->DoAutoConnect(), 8);
    // The first run stopped without connecting anything, so the document has no change to report.
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(configuration->IsPlacing());
    // The dialog runner changes no preference, so these words show the default settings. The
    // vectors are compared in order, so a word that moves fails the test as much as a wrong one.
    const std::vector<std::string> expected{
        "DO_POWER",        "NO_CARDS",        "DO_CONSOLE",     "NO_RIO",
        "USE_EXISTING_PD", "NO_ADD_RACK_PDU", "NO_ADD_FE_PDU",  "NO_ADD_C13_PDU",
        "NO_ADD_C19_PDU",  "ADD_FE_30",       "NO_ADD_UPS",     "USE_HV",
        "NO_REDUNDANT",    "USE_EXISTING_CS", "ADD_KVM_SWITCH", "ASK_MIX_VOLTAGE_LEVEL"};
    EXPECT_EQ(words, expected);
    connect = true;
    EXPECT_EQ(configuration->DoAutoConnect(), 8);
    EXPECT_EQ(configuration->GetConnectionList().size(), 1u);
    // One notice for the whole run, given although the answer is still 8: the new connection
    // decides, not the result.
    EXPECT_EQ(modified, 1);
}

TEST_F(CablingUnits, AGroupSizeOfZeroIsReportedAndCountsNoGroup) {
    IComponent* rack = AddRack();
    AddTo(rack, "G-VX220");
    auto file = std::make_unique<TSLY::Domain::Rules::CTokenizer>();
    file->LoadText("Groups.rul", "if ( FindCablesPerGroupUsed ( GROUPS_OF ( SERVER , 0 ) , "
                                 "CABLES_PER_GROUP ( CABLE > 0 , 1 ) ) ) { return EXIT; }\nreturn HALT;\n");
    auto rule = TSLY::Domain::Rules::CRuleMemory::CreateInterpreter();
    static_cast<TSLY::Domain::Rules::CRuleMemory*>(rule->GetMemory("THIS"))->SetConfiguration(configuration);
    const int result = rule->Run(file.get());
    // Either answer will do. The run only has to end with an ordinary result, which a division by
    // the zero size would prevent.
    EXPECT_TRUE(result == 7 || result == 8);
    EXPECT_FALSE(user.shown.empty()); // the size is shown as a fault of the rule text
}

} // namespace

namespace {

TEST_F(CablingUnits, AStorageCardUsesEitherItsInternalOrItsExternalChannels) {
    // Connector 0 is an internal channel and connector 1 an external one. Both accept STORAGE, so
    // only the second word of each list tells them apart.
    IComponent* card = Keep(Bare({{"STORAGE", "INTERNAL_STORAGE"}, {"STORAGE", "EXTERNAL"}}));
    card->AddKind("SCSI");
    card->AddKind("PCI_CARD");
    IComponent* disk = Keep(Bare({{"STORAGE", "INTERNAL_STORAGE"}}));
    auto candidate = Candidate(card, disk, "", 0, 0);
    configuration->AddConnection(candidate.get(), true);
    // Using the internal channel switches off the external one but leaves itself enabled.
    EXPECT_FALSE(ConnectorOf(card, 1)->IsEnabled());
    EXPECT_TRUE(ConnectorOf(card, 0)->IsEnabled());
    // The disconnection is asked of the disk, so switching the external channel on again has to
    // reach the card at the other end.
    configuration->DisconnectComponent(disk, "STORAGE");
    EXPECT_TRUE(ConnectorOf(card, 1)->IsEnabled());
}

TEST_F(CablingUnits, TheFreeBranchOfAYCableIsOfferedToTheNextConnection) {
    // The cable is not given to Keep, because the connection that uses it deletes it when it is
    // released at the end of the test.
    IComponent* y = CComponentFactory::GetInstance()->CreateDependentObject(Plug("G-CBL-Y-C13-2M"), 1,
                                                                            nullptr, false, 0, nullptr);
    ASSERT_NE(y, nullptr);
    CConnection::ConnectorList single;
    CConnection::ConnectorList branches;
    TSLY::Domain::Configurator::CFinder::GetInstance()->SplitCableEnds(y, single, branches);
    ASSERT_EQ(branches.size(), 2u);
    IComponent* pdu = Keep(Bare({{"POWER", "POWER_OUT"}}));
    IComponent* server = Keep(Bare({{"POWER", "POWER_IN"}}));
    // Bare does not assign run-time IDs, so they are given here before the connection is made.
    ASSERT_TRUE(IComponent::AssignRunTimeID(pdu));
    ASSERT_TRUE(IComponent::AssignRunTimeID(server));
    auto feed = Candidate(pdu, server, "");
    feed->SetCableTemplate(Plug("G-CBL-Y-C13-2M"));
    // The cable's single side goes to the PDU and its first branch to the server, which leaves
    // branches[1] as the only open end.
    feed->AddEndPathSegment(1, std::make_unique<CConnectionSegment>(y, single[0], branches[0]));
    configuration->AddConnection(feed.get(), true);

    ConnectorGroupList groups;
    pdu->GetConnectorGroups(1, groups, {}, "POWER_OUT");
    // The PDU's only outlet is already in use, yet one group is found, because the shared cable
    // still leads from that outlet to a free end.
    ASSERT_EQ(groups.size(), 1u);
    CConnectorGroup* group = groups.front();
    EXPECT_EQ(group->GetFirst(), branches[1]); // the free branch, for the next cable
    EXPECT_EQ(group->GetSecond(), ConnectorOf(pdu));
    ASSERT_EQ(group->GetPath().size(), 1u);
    const auto* segment = dynamic_cast<const CConnectionSegment*>(group->GetPath().front().get());
    ASSERT_NE(segment, nullptr);
    // The offered way runs through the existing cable from its single side to the open branch, not
    // along the branch that feeds the server.
    EXPECT_EQ(segment->GetConnector(1), single[0]);
    EXPECT_EQ(segment->GetConnector(2), branches[1]);
    // The caller owns the groups. They go before Reset, since their segments refer to the cable
    // that Reset deletes.
    for (CConnectorGroup* g : groups)
        delete g;
    configuration->Reset();
    EXPECT_FALSE(IsLive(y));
}

} // namespace

namespace {

TEST_F(CablingUnits, TheOtherRuleRoadsFillTheirMemories) {
    IComponent* server = Keep(Bare({{"POWER", "POWER_IN"}}));
    IComponent* pdu = Keep(Bare({{"POWER", "POWER_OUT"}}));
    std::vector<std::string> runs;
    std::vector<std::string> words;
    // Each run is noted by name and its words are kept, so a call that runs no rule leaves both as
    // they were. The checks inside see the memory while it is still alive.
    CRuleFunctionCall::SetRunner([&](const std::string& name, TSLY::Domain::Rules::CRuleMemory& memory) {
        runs.push_back(name);
        words = memory.GetStrings();
        if (name == "ConnectionsPaste.rul") {
            EXPECT_EQ(memory.GetComponentsAdded(), (ComponentList{server}));
            EXPECT_EQ(memory.GetTargetContainer(), pdu);
        }
        if (name == "VirtualAutoConnect") {
            EXPECT_EQ(memory.GetTargetContainer(), server);
        }
        return 7;
    });
    // The paste rule gets this setting as the word AUTO_ON.
    configuration->SetAutoArrange(true);
    EXPECT_TRUE(CCabler::GetInstance()->ConnectPastedComponents(server, configuration, pdu));
    EXPECT_EQ(words, (std::vector<std::string>{"AUTO_ON"}));
    // The given words reach the rule unchanged, and the runner's 7 comes back as the result.
    EXPECT_EQ(CCabler::GetInstance()->ConnectComponent(nullptr, {"INTERNAL_STORAGE"}, server), 7);
    EXPECT_EQ(words, (std::vector<std::string>{"INTERNAL_STORAGE"}));
    // Bare connectors have no catalogue types: no candidate, and no rule runs.
    EXPECT_EQ(CCabler::GetInstance()->VirtualConnectNearest({}, server, "POWER", pdu, "POWER", false),
              CCabler::NO_CANDIDATE);
    EXPECT_EQ(configuration->ConnectPower(server, {}, "POWER_IN", pdu, "POWER_IN", false),
              CCabler::NO_CANDIDATE);
    // Power for a component outside any rack tries nothing.
    CCabler::SnapshotList candidates;
    configuration->ConnectByType(0, server, candidates);
    EXPECT_TRUE(candidates.empty());
    // The two failed searches and the power attempt added no entry, which proves that they ended
    // before a rule was run.
    EXPECT_EQ(runs, (std::vector<std::string>{"ConnectionsPaste.rul", "VirtualAutoConnect"}));
}

// A workspace measures its cables with its own distances, also while another one is current.
TEST_F(CablingUnits, AWorkspaceMeasuresWithItsOwnDistancesWhileAnotherIsCurrent) {
    IComponent* rack0 = AddRack();
    AddRack();
    IComponent* rack2 = AddRack();
    IComponent* a = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    IComponent* b = Keep(Bare({{"POWER"}}, 0.0, 0.0));
    a->SetContainer(rack0);
    b->SetContainer(rack2);
    const auto snapshot = Candidate(a, b, "G-CBL-C13C14-2M");
    SetDistances(600.0f, 300.0f);
    // Taken while this workspace is the current one: its two gaps of 600 and twice 300 are part of
    // the length.
    const double own = Required(*snapshot);

    // A new workspace becomes current with other distances.
    document->CreateConfiguration();
    ASSERT_NE(document->GetConfiguration(), configuration);
    document->GetRackPreferencesDlg()->SetMeasureType('m');
    document->GetRackPreferencesDlg()->SetDistanceRacks(2000.0f);
    document->GetRackPreferencesDlg()->SetDistanceFloor(610.0f);
    // Measuring with the current workspace's distances would add 2 * 1400 for the gaps and 2 * 310
    // for the floor, 3420 mm more than before.
    EXPECT_DOUBLE_EQ(Required(*snapshot), own);
    // The expected answer is worked out from the measured length, because that length also holds
    // what the racks themselves add.
    EXPECT_EQ(CCableLengthCalculator::GetInstance()->IsCableLongEnough(configuration, *snapshot),
              own < 2000.0);
    // Makes the first workspace current again before TearDown.
    document->SetConfigurationPosition(0);
}

} // namespace
