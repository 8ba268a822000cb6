// The finder's queries: orderings with their ties, positions, hosts, chains, cabling candidates
// and the country lists of the settings.
#include "domain/configurator/CFinder.h"
#include "component/ComponentTestEnv.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"
#include "foundation/CIni.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using TSLY::Domain::Component::CBasicDevice;
using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Connection::CConnection;
using List = CFinder::ComponentList;

namespace {

// The parts stand free, in no container, and the fixture owns them, so a test has nothing to
// delete for them. Tests name parts instead of holding pointers: Of turns a string of names into
// the list a query takes, and Names turns the answer back into a string, so one comparison checks
// content, order and duplicates together.
class FinderTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        finder = CFinder::GetInstance();
    }
    void TearDown() override {
        // The parts are destroyed before the base class tears down what it set up. The pointers in
        // byName are stale from here on; the next test gets a new fixture with an empty map.
        parts.clear();
        ComponentTest::TearDown();
    }
    // A free part of 10 x 10 x 10 whose centre is at (x, y, 5).
    IComponent* Part(const std::string& name, double x, double y,
                     std::vector<std::string> kinds = {"SERVER"}) {
        auto part = std::make_unique<CComponent>();
        part->SetName(name);
        for (const auto& kind : kinds)
            part->AddKind(kind);
        // The position is that of a corner, so half the size comes off: centre (10, 50) is stored
        // as (5, 45). Z is left as it is, which gives the centre height of 5.
        part->SetX(x - 5);
        part->SetY(y - 5);
        part->SetWidth(10);
        part->SetHeight(10);
        part->SetDepth(10);
        // Connect adds its connectors to the device, so a part without one could not be joined.
        part->SetDevice(CBasicDevice::CreateObject());
        // The map keeps a plain pointer, taken before the move empties part. A second part under
        // the same name would replace the entry while the first lives on in parts.
        byName[name] = part.get();
        parts.push_back(std::move(part));
        return parts.back().get();
    }
    // Joins a new connector of the type on each part; the connectors own the connection.
    static void Connect(IComponent* from, IComponent* to, const std::string& type) {
        // Every call makes two new connectors, so calling it twice for one pair gives two parallel
        // connections; the search test relies on this to tell connections from components.
        auto* a = new CConnector;
        a->AddAcceptedType(type);
        // The device takes the connector over; the plain pointer stays usable for naming it as an
        // end of the connection.
        from->GetDevice()->AddConnector(std::unique_ptr<CConnector>(a));
        auto* b = new CConnector;
        b->AddAcceptedType(type);
        to->GetDevice()->AddConnector(std::unique_ptr<CConnector>(b));
        auto* connection = new CConnection;
        connection->SetEnd(CConnection::FROM, from, a);
        connection->SetEnd(CConnection::TO, to, b);
    }
    std::string Names(const List& list) const {
        std::string text;
        for (const IComponent* c : list)
            text += (text.empty() ? "" : " ") + c->GetName();
        return text;
    }
    List Of(const std::string& names) {
        List list;
        std::string name;
        // The added space closes the last name, which would otherwise not reach the list. Doubled
        // spaces are passed over because name is empty then.
        for (char ch : names + " ") {
            if (ch != ' ') {
                name += ch;
            } else if (!name.empty()) {
                // at throws for a name no part has, where operator[] would put a null component
                // into the list.
                list.push_back(byName.at(name));
                name.clear();
            }
        }
        return list;
    }

    // Taken after the base fixture has reset the services, so it is the instance the test uses.
    CFinder* finder = nullptr;
    std::vector<std::unique_ptr<CComponent>> parts;
    std::map<std::string, IComponent*> byName;
};

TEST_F(FinderTest, OrderingsKeepTheirTieRules) {
    // Centres: a (10, 50), b (30, 20), c (-30, 20), d (30, 50), e (20, 80), ref (20, 50).
    Part("a", 10, 50);
    Part("b", 30, 20);
    Part("c", -30, 20);
    Part("d", 30, 50);
    Part("e", 20, 80);
    // The reference is left out of the sorted lists, so it cannot head the distance order at 0.
    // Its distances are 10 to a and d, 30 to e, about 31.6 to b and 58.3 to c.
    const IComponent* ref = Part("ref", 20, 50);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. All of them are
        // handed the reference; the orderings that need none leave it unnamed.
        void (*sort)(const CFinder*, const IComponent*, List&);
        const char* expected;
    };
    // Borders and ties: e has the reference's x of 20, so it is in XAfter and in XBefore; a and d
    // share its y of 50 and are in YAfter and YBefore. Equal keys keep the list's order, as b
    // before d in both plain X sorts, except in YDescending, where d comes before a and c before
    // b.
    const std::vector<Case> cases = {
        // |x| after the reference's: c counts as 30, like b and d; a is dropped.
        {"XAfter", [](const CFinder* f, const IComponent* r, List& l) { f->SortByXAfter(r, l); }, "e b c d"},
        {"XBefore", [](const CFinder* f, const IComponent* r, List& l) { f->SortByXBefore(r, l); }, "e a"},
        {"YAfter", [](const CFinder* f, const IComponent* r, List& l) { f->SortByYAfter(r, l); }, "a d e"},
        {"YBefore", [](const CFinder* f, const IComponent* r, List& l) { f->SortByYBefore(r, l); },
         "a d b c"},
        // Among equal keys the later comes first.
        {"YDescending", [](const CFinder* f, const IComponent*, List& l) { f->SortByYDescending(l); },
         "e d a c b"},
        {"YAscending", [](const CFinder* f, const IComponent*, List& l) { f->SortByYAscending(l); },
         "b c a d e"},
        // The same order, each centre beside its component.
        {"YAscendingMeasured",
         [](const CFinder* f, const IComponent*, List& l) {
             std::vector<CFinder::Point> centres;
             f->SortByYAscending(l, centres);
             // ASSERT_EQ returns from this lambda alone, which has to return void for that. It
             // keeps the loop from reading past a centres list that is too short.
             ASSERT_EQ(centres.size(), l.size());
             for (std::size_t i = 0; i < l.size(); ++i)
                 EXPECT_EQ(centres[i], f->GetCentre(l[i]));
         },
         "b c a d e"},
        {"XAscending", [](const CFinder* f, const IComponent*, List& l) { f->SortByXAscending(l); },
         "c a e b d"},
        {"XDescending", [](const CFinder* f, const IComponent*, List& l) { f->SortByXDescending(l); },
         "b d e a c"},
        {"Distance", [](const CFinder* f, const IComponent* r, List& l) { f->SortByDistance(r, l); },
         "a d e b c"},
        {"DistanceToPoint",
         [](const CFinder* f, const IComponent*, List& l) { f->SortByDistanceToPoint(30, 20, 5, l); },
         "b d a c e"},
        // Centroid (12, 44, 5): a 16, d 24, b 42, e 44, c 66.
        {"DistanceToCentroid",
         [](const CFinder* f, const IComponent*, List& l) { f->SortByDistanceToCentroid(l); }, "a d b e c"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh list, since the sorts work in place and those with After
        // or Before in their name also drop components.
        List list = Of("a b c d e");
        c.sort(finder, ref, list);
        EXPECT_EQ(Names(list), c.expected) << c.name;
    }
}

TEST_F(FinderTest, TakingHeadsOrdersRemovesAndAnswersNoneForAnEmptyList) {
    Part("a", 10, 50);
    Part("b", 30, 20);
    Part("c", 30, 80);
    List list = Of("a b c");
    EXPECT_EQ(finder->TakeMaxX(list)->GetName(), "b"); // b and c tie: the first stays first
    // The rest is left in the order of the sort, c at 30 before a at 10, not in the order of the
    // list passed in.
    EXPECT_EQ(Names(list), "c a");
    list = Of("a b c");
    // One list is drained by three calls: c goes with y 80, then b with y 20, and a is the last
    // one left for the smallest x.
    EXPECT_EQ(finder->TakeMaxY(list)->GetName(), "c");
    EXPECT_EQ(finder->TakeMinY(list)->GetName(), "b");
    EXPECT_EQ(finder->TakeMinX(list)->GetName(), "a");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(finder->TakeMinX(list), nullptr);
    EXPECT_EQ(finder->GetNearestToCentroid(list), nullptr);
    EXPECT_TRUE(list.empty());
}

TEST_F(FinderTest, AbsolutePositionsAddComponentAncestorsButNotTheAreas) {
    TSLY::Domain::Component::CSuite suite;
    // The suite gets an x far larger than the others, so that a sum including it would stand out.
    suite.SetX(5000);
    auto* rack = new TSLY::Domain::Component::CGroupComponent;
    // Both groups carry the kind COMPONENT; the disk does not, and its own offsets count all the
    // same.
    rack->AddKind("COMPONENT");
    rack->SetX(1000);
    rack->SetY(10);
    rack->SetZ(500);
    rack->SetContainer(&suite);
    auto* drawer = new TSLY::Domain::Component::CGroupComponent;
    drawer->AddKind("COMPONENT");
    drawer->SetX(20);
    drawer->SetY(100);
    drawer->SetZ(30);
    rack->AddChild(drawer, nullptr);
    auto* disk = new CComponent;
    disk->SetX(3);
    disk->SetY(4);
    disk->SetZ(5);
    disk->SetWidth(10);
    disk->SetHeight(20);
    disk->SetDepth(30);
    drawer->AddChild(disk, nullptr);
    // x is 3 + 20 + 1000, y is 4 + 100 + 10 and z is 5 + 30 + 500; the suite's 5000 is in none of
    // them.
    EXPECT_DOUBLE_EQ(finder->GetAbsoluteX(disk), 1023);
    EXPECT_DOUBLE_EQ(finder->GetAbsoluteY(disk), 114);
    EXPECT_DOUBLE_EQ(finder->GetAbsoluteZ(disk), 535);
    // Half of 10, 20 and 30 is added to the corner (1023, 114, 535).
    EXPECT_EQ(finder->GetCentre(disk), (CFinder::Point{1028, 124, 550}));
    CConnector port;
    port.SetOffsetX(1);
    port.SetOffsetY(2);
    port.SetOffsetZ(3);
    // Connector offsets count from the component's corner, not from its centre: 1023 + 1, 114 + 2,
    // 535 + 3.
    EXPECT_EQ(finder->GetConnectorPoint(disk, &port), (CFinder::Point{1024, 116, 538}));
    // The suite lives on the stack and the rack on the heap, so the link between them is cut
    // before the rack is deleted.
    rack->SetContainer(nullptr);
    delete rack;
}

TEST_F(FinderTest, HostsClimbPastBoardItemsAndBuiltInParts) {
    auto* server = new TSLY::Domain::Component::CGroupComponent;
    server->AddKinds({"COMPONENT", "BOX"});
    auto* board = new CComponent;
    board->AddKinds({"COMPONENT", "BOARD_ITEM"});
    server->AddChild(board, nullptr);
    EXPECT_EQ(finder->GetHostComponent(board), server);
    EXPECT_EQ(finder->GetBoardHost(board), server);
    // A component that is no board item is its own board host, so the climb can stop where it
    // starts.
    EXPECT_EQ(finder->GetBoardHost(server), server);
    EXPECT_EQ(finder->GetBoardHost(nullptr), nullptr);
    CComponent cable;
    cable.AddKind("CABLE");
    // The cable hangs in nothing; the answer is then null and not the cable itself.
    EXPECT_EQ(finder->GetHostComponent(&cable), nullptr);
    delete server;
}

TEST_F(FinderTest, ChainLevelsCountTheStepsOfABreadthFirstWalk) {
    for (const char* name : {"a", "b", "c", "d", "lone"})
        Part(name, 0, 0);
    // The connections form the line c - b - a - d, which makes a an inner part and c an end.
    Connect(byName["a"], byName["b"], "SAN");
    Connect(byName["b"], byName["c"], "SAN");
    Connect(byName["a"], byName["d"], "SAN");
    List visited;
    // The start itself is the first level, so a part without connections has one.
    EXPECT_EQ(finder->CountChainLevels(1, byName["lone"], "SAN", "SERVER", visited), 1);
    visited.clear();
    // From a, the second level is b and d and the third is c. The visited list shows the
    // breadth-first order: d, one step away, comes before c, two steps away.
    EXPECT_EQ(finder->CountChainLevels(1, byName["a"], "SAN", "SERVER", visited), 3);
    EXPECT_EQ(Names(visited), "a b d c");
    // visited still holds the chain from the walk before, so c is taken as done and adds no level.
    // A new count needs an emptied list.
    EXPECT_EQ(finder->CountChainLevels(2, byName["c"], "SAN", "SERVER", visited), 0);
    visited.clear();
    // From the end c there is one part on each level, c, b, a, d, which makes four. The 2 passed
    // in front is not added to the count, and the walk also goes against the direction in which b
    // and c were joined.
    EXPECT_EQ(finder->CountChainLevels(2, byName["c"], "SAN", "SERVER", visited), 4);
    // Another kind stops the walk; another type has no connections.
    visited.clear();
    // The kind is asked of the neighbours, not of the start: a is a SERVER and still counts as the
    // first level.
    EXPECT_EQ(finder->CountChainLevels(1, byName["a"], "SAN", "SWITCH", visited), 1);
    visited.clear();
    EXPECT_EQ(finder->CountChainLevels(1, byName["a"], "LAN", "SERVER", visited), 1);
}

TEST_F(FinderTest, ChainLevelOfTwoEndsCountsTheSecondEndsWalkOnly) {
    Part("first", 0, 0);
    Part("second", 0, 0);
    Part("third", 0, 0);
    Connect(byName["second"], byName["first"], "SAN");
    List ends = Of("first second third");
    // The walks from first and from second both cover two levels, so adding them up would give 4;
    // the answer of 2 is one walk.
    EXPECT_EQ(finder->GetChainLevel(ends, "SAN", "SAN", "SERVER"), 2);
    // The two ends are taken off the front of the caller's list.
    EXPECT_EQ(Names(ends), "third");
    List one = Of("first");
    // With one end there is no second walk, and the level is 0.
    EXPECT_EQ(finder->GetChainLevel(one, "SAN", "SAN", "SERVER"), 0);
}

TEST_F(FinderTest, ChainSearchesFollowTheKindAndCollectTheResultKind) {
    // s1 - sw1 - sw2 - s2, and sw1 - st (storage, not followed).
    Part("s1", 0, 0, {"SERVER"});
    Part("sw1", 0, 0, {"SWITCH"});
    Part("sw2", 0, 0, {"SWITCH"});
    Part("s2", 0, 0, {"SERVER"});
    Part("st", 0, 0, {"STORAGE"});
    Connect(byName["s1"], byName["sw1"], "FC");
    Connect(byName["sw1"], byName["sw2"], "FC");
    Connect(byName["sw2"], byName["s2"], "FC");
    Connect(byName["sw1"], byName["st"], "FC");
    List out;
    // The kind SWITCH says where the walk may go on, SERVER what is collected. The start is held
    // to the result kind as well: s1 is in this list and not in the STORAGE one below.
    finder->SearchComponents(Of("s1"), "FC", "SWITCH", "", "SERVER", out);
    EXPECT_EQ(Names(out), "s1 s2");
    out.clear();
    finder->SearchComponents(Of("s1"), "FC", "SWITCH", "", "STORAGE", out);
    EXPECT_EQ(Names(out), "st");
    out.clear();
    finder->FollowChain(byName["s1"], "SWITCH", "SWITCH", "FC", out);
    // Here the start is not part of the answer, and the nearer switch comes first.
    EXPECT_EQ(Names(out), "sw1 sw2");
    out.clear();
    // One step from sw1 lie s1, sw2 and st; sw2 is the one SWITCH among them.
    EXPECT_EQ(finder->SearchConnected(Of("sw1"), "FC", "SWITCH", out), 1);
    EXPECT_EQ(Names(out), "sw2");
    List list = Of("s1");
    Connect(byName["s1"], byName["sw1"], "FC");
    // The return value counts connections, not components: with the second connection to sw1 it is
    // 2, while the list, whose s1 is replaced by the answer, names sw1 once.
    EXPECT_EQ(finder->SearchByConnectionType(list, "FC", "SWITCH"), 2);
    EXPECT_EQ(Names(list), "sw1");
    List linked;
    finder->GetConnectedComponents(byName["s1"], true, "FC", "SWITCH", {}, linked, true);
    EXPECT_EQ(Names(linked), "sw1");
    CFinder::ConnectorList connectors;
    finder->GetConnectorsLinkedTo(byName["sw1"], "FC", Of("s1 st"), connectors);
    // Two connections lead from sw1 to s1 and one to st; the one to sw2 does not count because sw2
    // is not in the list given.
    EXPECT_EQ(connectors.size(), 3u);
}

TEST_F(FinderTest, CandidatesWithACableTypeComeFirstThenByLengthInTheirOrder) {
    // The ordering sees a candidate through the two functions passed to it, so a local struct will
    // do here.
    struct Candidate {
        std::string name;
        int cableType;
        double length;
    };
    std::vector<Candidate> candidates = {{"a", 0, 1},  {"b", 2, 30}, {"c", 0, 0.5},
                                         {"d", 1, 10}, {"e", 3, 10}, {"f", 0, 1}};
    // Whether there is a cable type is asked first, whatever its number: d and e at 10 and b at 30
    // go before c at 0.5. Within both groups the length decides, and equal lengths keep their
    // order, d before e and a before f.
    CFinder::OrderCandidates(
        candidates, [](const Candidate& c) { return c.cableType != 0; },
        [](const Candidate& c) { return c.length; });
    std::string order;
    for (const Candidate& c : candidates)
        order += c.name;
    EXPECT_EQ(order, "debcaf");
}

TEST_F(FinderTest, CountriesComeFromTheSettingsOfTheRegionOrSolution) {
    TSLY::Test::InstallationCopy copy;
    // The settings object is dropped once the copy is in place, so that the queries below do not
    // answer from one made earlier.
    TSLY::Services::INIManager::CIni::Destroy();
    std::vector<CFinder::CountryRecord> out;
    finder->GetCountriesOfRegion("am", out);
    // The comparison includes the order, and Canada after United States shows that the records are
    // not sorted by name.
    const std::vector<CFinder::CountryRecord> expected = {{"United States", "US", "US"},
                                                          {"Canada", "CA", "CA"}};
    EXPECT_EQ(out, expected);
    out.clear();
    finder->GetCountriesOfSolution("GENERAL PURPOSE", out);
    EXPECT_EQ(out, expected);
    out.clear();
    finder->GetCountriesOfRegion("EU", out);
    EXPECT_TRUE(out.empty());
    // Dropped again so that settings read from the copy do not outlive it.
    TSLY::Services::INIManager::CIni::Destroy();
}

TEST_F(FinderTest, ChainsAreCollectedBreadthFirstWithoutTheStart) {
    // a - b - c, a - d, and c - a closing a loop.
    for (const char* name : {"a", "b", "c", "d"})
        Part(name, 0, 0);
    Connect(byName["a"], byName["b"], "POWER_OUT");
    Connect(byName["a"], byName["d"], "POWER_OUT");
    Connect(byName["b"], byName["c"], "POWER_OUT");
    Connect(byName["c"], byName["a"], "POWER_OUT");
    List out;
    // c can be reached through the loop from a and also after b, and is listed once. The walk
    // meets a again from its neighbours, but as the start it stays off the list.
    finder->CollectChain(byName["a"], "POWER_OUT", "SERVER", "", out, false);
    EXPECT_EQ(Names(out), "b d c");
    out.clear();
    finder->CollectChain(byName["a"], "POWER_OUT", "SERVER", "SWITCH", out, false); // nothing walked on
    EXPECT_EQ(Names(out), "b d c"); // c is a's own neighbour through the loop
    out.clear();
    // Starting at b shows the limit that a start at a cannot: d is two steps away, and a, a
    // SERVER, is not walked on when the kind to walk on is SWITCH. An empty kind, as in the first
    // search, sets no such limit.
    finder->CollectChain(byName["b"], "POWER_OUT", "SERVER", "SWITCH", out, false);
    EXPECT_EQ(Names(out), "a c");
    out.clear();
    // The collected kind applies to direct neighbours too: all parts here are servers, so asking
    // for SWITCH collects nothing.
    finder->CollectChain(byName["a"], "POWER_OUT", "SWITCH", "", out, false);
    EXPECT_TRUE(out.empty());
    finder->CollectChain(nullptr, "POWER_OUT", "SERVER", "", out, false);
    EXPECT_TRUE(out.empty());
}

TEST_F(FinderTest, PowerInputsSumTheCurrentOfWhatTheyLeadToUpToTheFirstFreeOne) {
    Part("load", 0, 0, {"SERVER"});
    Part("pdu", 0, 0, {"POWER_DEVICE"});
    Part("other", 0, 0, {"SERVER"});
    Connect(byName["load"], byName["pdu"], "POWER_IN");   // to a power device: counted
    Connect(byName["load"], byName["other"], "POWER_IN"); // to a server: passed over
    auto free = std::make_unique<CConnector>();
    free->AddAcceptedType("POWER_IN");
    byName["load"]->GetDevice()->AddConnector(std::move(free)); // the scan ends here
    Connect(byName["load"], byName["pdu"], "POWER_IN");         // after the free one: never reached
    CFinder::ConnectorList inputs;
    byName["load"]->GetConnectors("POWER_IN", inputs);
    // Inputs are named by index below, in the order they were added: to pdu, to other, free, to
    // pdu again.
    ASSERT_EQ(inputs.size(), 4u);
    CFinder::ConnectorList out;
    // No part here is given a current, so the sum is 0; what the test shows is which connectors
    // were taken up.
    EXPECT_FLOAT_EQ(finder->GetLinkedCurrent(byName["load"], 100, out), 0.0f);
    // The free connector ends the scan but is itself listed.
    EXPECT_EQ(out, (CFinder::ConnectorList{inputs[0], inputs[2]}));

    // A connection that comes back to the consumer lends its far connector.
    Connect(byName["load"], byName["load"], "POWER_OUT");
    CFinder::ConnectorList outputs;
    byName["load"]->GetConnectors("POWER_OUT", outputs);
    ASSERT_EQ(outputs.size(), 2u);
    out.clear();
    // Started at outputs[0], the far connector is outputs[1] on the same component, and that is
    // the one the caller gets.
    EXPECT_FLOAT_EQ(finder->SumCurrentThrough(byName["load"], outputs[0], 100, out), 0.0f);
    EXPECT_EQ(out, CFinder::ConnectorList{outputs[1]});
}

TEST_F(FinderTest, CableEndsSplitIntoTheSingleSideAndTheOther) {
    auto cable = std::make_unique<CComponent>();
    cable->SetDevice(CBasicDevice::CreateObject());
    // The lambda returns a plain pointer taken before the device gets the connector, so that the
    // expected lists can name it.
    auto add = [&cable](const char* type) {
        auto owned = std::make_unique<CConnector>();
        CConnector* connector = owned.get();
        connector->AddAcceptedType(type);
        cable->GetDevice()->AddConnector(std::move(owned));
        return connector;
    };
    CConnector* from1 = add("CONNECTOR_FROM");
    CConnector* to1 = add("CONNECTOR_TO");
    CConnector* to2 = add("CONNECTOR_TO");
    CFinder::ConnectorList single, other;
    finder->SplitCableEnds(cable.get(), single, other);
    // One FROM against two TO: the side with one connector is the single one.
    EXPECT_EQ(single, CFinder::ConnectorList{from1});
    EXPECT_EQ(other, (CFinder::ConnectorList{to1, to2}));
    CConnector* from2 = add("CONNECTOR_FROM");
    single.clear();
    other.clear();
    finder->SplitCableEnds(cable.get(), single, other);
    // With two on each side neither is single. The TO side is then given as the single one and
    // FROM as the other, so a caller cannot count on one entry in single.
    EXPECT_EQ(single, (CFinder::ConnectorList{to1, to2}));
    EXPECT_EQ(other, (CFinder::ConnectorList{from1, from2}));
}

TEST_F(FinderTest, FreePathConnectorsAreTheFreeCableEndsAlongTheConnectionsPathFromTheGivenEnd) {
    auto add = [](IComponent* part, const char* type) {
        auto owned = std::make_unique<CConnector>();
        CConnector* connector = owned.get();
        connector->AddAcceptedType(type);
        part->GetDevice()->AddConnector(std::move(owned));
        return connector;
    };
    IComponent* server = Part("server", 0, 0);
    IComponent* pdu = Part("pdu", 100, 0, {"POWER_DEVICE"});
    // The path's parts belong to the connection, which deletes them when it goes.
    auto pathPart = [] {
        auto* part = new CComponent;
        part->SetDevice(CBasicDevice::CreateObject());
        return part;
    };
    // From the server the path runs through the adapter and then the cable to the pdu. Both get an
    // in and an out that the path uses, and a spare that stays free.
    IComponent* adapter = pathPart();
    IComponent* cable = pathPart();
    CConnector* serverEnd = add(server, "POWER");
    CConnector* pduEnd = add(pdu, "POWER");
    CConnector* adapterIn = add(adapter, "CONNECTOR_FROM");
    CConnector* adapterOut = add(adapter, "CONNECTOR_TO");
    // The spares differ in type, CONNECTOR_TO here and CONNECTOR_FROM on the cable, so both types
    // are seen to count as cable ends.
    CConnector* adapterSpare = add(adapter, "CONNECTOR_TO");
    CConnector* cableIn = add(cable, "CONNECTOR_FROM");
    CConnector* cableOut = add(cable, "CONNECTOR_TO");
    CConnector* cableSpare = add(cable, "CONNECTOR_FROM");
    add(adapter, "POWER"); // free, but no cable end
    TSLY::Domain::Connection::CConnectionSnapshot snapshot;
    snapshot.SetEndComponent(CConnection::FROM, server);
    snapshot.SetEndConnector(CConnection::FROM, serverEnd);
    snapshot.SetEndComponent(CConnection::TO, pdu);
    snapshot.SetEndConnector(CConnection::TO, pduEnd);
    using TSLY::Domain::Connection::CConnectionSegment;
    // Both segments are added at the FROM end, in the order met from the server.
    snapshot.AddEndPathSegment(CConnection::FROM,
                               std::make_unique<CConnectionSegment>(adapter, adapterIn, adapterOut));
    snapshot.AddEndPathSegment(CConnection::FROM,
                               std::make_unique<CConnectionSegment>(cable, cableIn, cableOut));
    (new CConnection)->FillFromSnapshot(snapshot);

    CFinder::ConnectorList out;
    finder->GetFreePathConnectors(server, serverEnd, out);
    EXPECT_EQ(out, (CFinder::ConnectorList{adapterSpare, cableSpare}));
    // The list already holds cableSpare, the first one met from the pdu. It keeps its place and is
    // not entered again, and adapterSpare follows.
    out = {cableSpare};
    finder->GetFreePathConnectors(pdu, pduEnd, out);
    EXPECT_EQ(out, (CFinder::ConnectorList{cableSpare, adapterSpare})) << "from the far end, each once";
    out.clear();
    // Without a connector there is no connection to follow, so nothing is added.
    finder->GetFreePathConnectors(pdu, nullptr, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(FinderTest, WhatGoesWithADeletedComponentAndTheAreaThatHoldsIt) {
    using TSLY::Domain::Component::CGroupComponent;
    TSLY::Domain::Configurator::CConfiguration configuration("Suite 1");
    auto* rack = new CGroupComponent;
    rack->AddKinds({"RACK"});
    auto* box = new CGroupComponent;
    box->AddKinds({"BOX"});
    auto* plain = new CComponent;
    auto* associated = new CComponent;
    associated->SetAssociated(true);
    auto* member = new CComponent;
    member->SetKitMember(true);
    auto* kit = new CComponent;
    kit->AddKind("KIT");
    // The later checks depend on the rack standing in the suite, so the test stops here if the
    // suite does not take it. Below, the rack gets the box and the kit, and the box gets plain,
    // associated and member.
    ASSERT_EQ(configuration.GetSuite()->AddChild(rack, nullptr, 0, 0, 0), 0);
    rack->AddChild(box, nullptr);
    rack->AddChild(kit, nullptr);
    for (IComponent* part : {static_cast<IComponent*>(plain), static_cast<IComponent*>(associated),
                             static_cast<IComponent*>(member)})
        box->AddChild(part, nullptr);
    // The link leads from the member to its kit, which stands beside the box in the rack, not
    // inside the box.
    member->SetLinkedComponent(kit);

    // The owner is the area at the top, so the box and the rack on the way up are passed.
    EXPECT_EQ(finder->FindConnectionOwner(&configuration, plain), configuration.GetSuite());
    EXPECT_EQ(finder->FindConnectionOwner(&configuration, rack), configuration.GetSuite());
    CComponent loose;
    EXPECT_EQ(finder->FindConnectionOwner(&configuration, &loose), nullptr);
    EXPECT_EQ(finder->FindConnectionOwner(nullptr, plain), nullptr);

    List out;
    finder->GetChildrenToDelete(rack, out);
    // The rack itself is not listed, and the box comes before its content. The associated part and
    // the kit member are passed over.
    EXPECT_EQ(out, (List{box, plain, kit}));

    // The kit above the member's box is listed once; the member leaves the box.
    out.clear();
    // plain is linked to no kit and adds nothing, and passing the member twice changes nothing
    // either.
    finder->GetKitToDeleteList({plain, member, member}, out, true);
    EXPECT_EQ(out, List{kit});
    EXPECT_EQ(member->GetContainer(), nullptr);
    // A kit beside the box, not above it, stays off the list.
    box->AddChild(member, nullptr);
    auto* elsewhere = new CGroupComponent;
    configuration.GetFloor()->AddChild(elsewhere, nullptr, 0, 0, 0);
    // The last owner check climbs through this link.
    ASSERT_EQ(elsewhere->GetContainer(), configuration.GetFloor());
    // The kit moves to the floor while the member stays linked to it: the link alone does not put
    // a kit on the list.
    kit->DetachFromContainer();
    elsewhere->AddChild(kit, nullptr);
    out.clear();
    finder->GetKitToDeleteList({member}, out, false);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(finder->FindConnectionOwner(&configuration, kit), configuration.GetFloor());
    configuration.Reset();
}

} // namespace
