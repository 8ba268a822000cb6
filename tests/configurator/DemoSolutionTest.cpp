// The configuration on a copy of the bundled installation, with every rule the demo solution
// brings: picks through the document's Add road, drops, drag-overs and deletions through the
// configuration, and the finder's cable queries over the demo catalogue's cables.
#include "document/SolutionTestEnv.h"

#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "foundation/CIni.h"
#include "presentation/CModeler.h"
#include "presentation/WorkspaceLayout.h"

#include <algorithm>
#include <map>

using namespace TSLY::Test;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::CGarbageCollector;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::CVisualObject;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Rules::CRuleManager;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;

namespace {

// Works on the configuration of the base's document with the demo solution's rules loaded and the
// suite as the active area. `configuration` and `suite` are plain pointers into that document.
// Picks and drops answer 7 when the part was placed and 0x10000001 when it was refused. Components
// from Make or the factory belong to the test until a drop places them.
class DemoSolutionTest : public SolutionTest {
protected:
    void SetUp() override {
        SolutionTest::SetUp();
        ASSERT_TRUE(CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        document->SetWorkingMode(2);
        configuration = document->GetConfiguration();
        suite = configuration->GetSuite();
        configuration->SetActiveArea(suite);
        boxes.shown.clear();
    }
    void TearDown() override {
        // Pick leaves its row selected in the database, so the selection is cleared and the
        // locator dropped before the base takes down its environment.
        CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        CLocator::Destroy();
        SolutionTest::TearDown();
    }

    // Null when the row is no CTBase; callers that read from the row need an id of the demo
    // catalogue.
    static CTBase* Row(const std::string& gid) {
        return dynamic_cast<CTBase*>(CDatabase::GetInstance()->GetTemplate(gid));
    }
    // The catalogue pick and the Add command, as the catalogue tree does it.
    int Pick(const std::string& gid) {
        // The document's Add takes no argument and works from the database's selected template, so
        // the selection has to come first.
        CDatabase::GetInstance()->SetSelectedTemplate(Row(gid));
        return document->CreateComponent();
    }
    // Picks and answers the placed component, which the drop selected.
    IComponent* Placed(const std::string& gid) {
        // A failed pick is reported with the last message shown but does not stop here, as ASSERT
        // cannot be used in a function that returns a value. The answer is then whatever is
        // selected, so callers check it.
        EXPECT_EQ(Pick(gid), 7) << gid << (boxes.shown.empty() ? "" : ": " + boxes.shown.back().text);
        return configuration->GetSelectedComponent();
    }
    static std::string Message(const std::string& key, std::vector<std::string> arguments) {
        std::string text;
        CMessageList::GetInstance()->GetMessage(key, arguments, text);
        return text;
    }

    // A demo rack comes with its two side bays; nothing else was placed in it.
    static bool HoldsOnlyItsSideBays(IComponent* rack) {
        // Looks at direct children alone; a rack without children passes too.
        for (auto* child : rack->GetChildList())
            if (!child->IsKind("SIDE_COMP", false))
                return false;
        return true;
    }

    CConfiguration* configuration = nullptr;
    TSLY::Domain::Component::CSuite* suite = nullptr;
};

TEST_F(DemoSolutionTest, PicksLandInTheSelectedRackOrTheSuiteAndAMisfitLeavesNeitherModelNorCart) {
    IComponent* rack = Placed("G-VR42");
    ASSERT_TRUE(rack && rack->IsKind("RACK", false));
    IComponent* otherRack = Placed("G-VR42");
    ASSERT_NE(otherRack, rack);
    // The rack the user selected takes the server, not the one picked last.
    suite->SelectComponent(rack);
    IComponent* server = Placed("G-VX220");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetContainer(std::string("RACK")), rack);
    EXPECT_TRUE(HoldsOnlyItsSideBays(otherRack));
    // A part of the whole suite goes to the suite itself, whatever is selected.
    IComponent* service = Placed("G-SVC-RACKINT");
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsKind("OPTIONSUITE", false));
    EXPECT_EQ(service->GetContainer(), static_cast<CVisualObject*>(suite));
    EXPECT_NE(document->GetShoppingArea()->FindGroup(service->GetRunTimeID()), nullptr);
    EXPECT_TRUE(boxes.shown.empty());

    // A tower server is compatible with a rack but the filter leaves it out; a card is not
    // compatible with a rack at all. Either way the user is told both descriptions and the
    // document takes the part out of the model and the cart again.
    for (const char* misfit : {"G-VT150", "G-CARD-NIC2"}) {
        // Selected anew in each round, so that the pick is aimed at this rack whatever the round
        // before left selected.
        suite->SelectComponent(rack);
        const std::string before = Dump();
        boxes.shown.clear();
        EXPECT_EQ(Pick(misfit), 0x10000001) << misfit;
        ASSERT_EQ(boxes.shown.size(), 1u) << misfit;
        EXPECT_EQ(boxes.shown[0].text,
                  Message("ERR_MSG_NOT_COMPATIBLE", {Row(misfit)->GetValue("desc"), rack->GetDescription()}));
        EXPECT_EQ(Dump(), before) << misfit;
        // The dump compares the model; asking the pool for the part's kind also shows that the
        // refused component itself is no longer registered.
        ComponentList left;
        CComponentPool::GetInstance()->GetComponentsOfKind(
            left, misfit == std::string("G-VT150") ? "FF_TOWER" : "PCI_CARD");
        EXPECT_TRUE(left.empty()) << misfit;
    }
}

TEST_F(DemoSolutionTest, ADragOverLeavesTheModelAsItWasAndADeletedBuiltInPartGivesEight) {
    IComponent* rack = Placed("G-VR42");
    suite->SelectComponent(rack);
    IComponent* server = Placed("G-VX220");
    ASSERT_NE(server, nullptr);
    // Dragged from the catalogue: the catalogue tree drags a temporary component.
    IComponent* dragged = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        Row("G-VX110"), true, 1, nullptr);
    IComponent* tower = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        Row("G-VT150"), true, 1, nullptr);
    ASSERT_TRUE(dragged && tower);
    const std::string before = Dump();
    const std::vector<std::string> tree{"DRAG_ON_TREE_VIEW"};
    const std::vector<std::string> workspace{"DRAG_ON_SCROLL_VIEW"};
    // A drag-over asks the rules without placing anything: the rack takes the rack server, and its
    // own server again, but refuses the tower, and a server refuses another server.
    EXPECT_TRUE(configuration->MoveComponent(dragged, rack, nullptr, &tree));
    EXPECT_TRUE(configuration->MoveComponent(server, rack, nullptr, &workspace));
    EXPECT_FALSE(configuration->MoveComponent(tower, rack, nullptr, &tree)) << "the filter leaves it out";
    EXPECT_FALSE(configuration->MoveComponent(dragged, server, nullptr, &tree)) << "a server holds no server";
    // The dump is compared after the collector has run, so a deferred clean-up that touched the
    // model would show too.
    CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(dragged->GetContainer(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    // Neither component was placed, so both are still the test's to delete.
    delete dragged;
    delete tower;

    // A part built into the server is not deleted, by the rules nor by the document.
    ComponentList parts;
    server->CollectDescendants(parts, TSLY::Domain::Component::ALL_EXT, TSLY::Domain::Component::ALL_INT);
    // Takes the first built-in part at whatever depth; the ASSERT below guards the later
    // dereference of the iterator.
    const auto builtIn = std::find_if(parts.begin(), parts.end(), [](const IComponent* part) {
        return part->GetInternalStatus() == TSLY::Domain::Component::BUILT_IN;
    });
    ASSERT_NE(builtIn, parts.end());
    const std::string placed = Dump();
    EXPECT_EQ(CLocator::GetInstance()->Delete(configuration, *builtIn, nullptr), 8);
    EXPECT_EQ(document->DeleteComponent(*builtIn), CBriselDoc::DELETE_REFUSED);
    EXPECT_EQ(Dump(), placed);
}

// A rack dragged out of the catalogue onto the workspace, empty or beside a rack: the point
// finds the bare suite, the drag-over test says yes and changes nothing, and the drop places the
// rack in the suite as Add does. Over a rack of its own model it is refused.
TEST_F(DemoSolutionTest, ARackDraggedOntoTheWorkspaceStandsInTheSuiteAsAnAddedOne) {
    const std::vector<std::string> workspace{"DRAG_ON_SCROLL_VIEW"};
    auto* factory = TSLY::Domain::Component::CComponentFactory::GetInstance();
    // The rounds build on each other: the rack dropped in round 0 is the one that round 1 stands
    // beside, so `racks` is also the number of children expected at the start.
    for (const std::size_t racks : {0U, 1U}) {
        SCOPED_TRACE(racks == 0 ? "empty workspace" : "beside a rack");
        ASSERT_EQ(suite->GetChildList().size(), racks);
        const TSLY::Presentation::WorkspaceLayout layout =
            TSLY::Presentation::BuildWorkspaceLayout(suite, nullptr);
        // Left of the racks, a little above the floor line.
        const int px =
            (layout.racks.empty() ? CModeler::ToPixels(layout.originX) : layout.racks.back().rect.left) - 40;
        const int py = CModeler::ToPixels(layout.originY) - 60;
        const TSLY::Presentation::WorkspaceTarget target = TSLY::Presentation::TargetAt(layout, px, py);
        // The target names two holders: the drag-over test gets `holder`, the drop gets
        // `dropHolder`. On the bare workspace both are the suite.
        ASSERT_EQ(target.holder, static_cast<CVisualObject*>(suite));
        ASSERT_EQ(target.dropHolder, static_cast<CVisualObject*>(suite));

        IComponent* dragged = factory->CreateBriselObject(Row("G-VR42"), true, 1, nullptr);
        ASSERT_NE(dragged, nullptr);
        const std::string before = Dump();
        EXPECT_TRUE(configuration->MoveComponent(dragged, target.holder, target.space, &workspace));
        CGarbageCollector::GetInstance()->CleanUp();
        EXPECT_EQ(Dump(), before) << "the drag-over test changes nothing";
        // An ASSERT, since the next round counts on this rack. After the drop the suite holds the
        // component, so the test does not delete it, unlike `same` below.
        ASSERT_EQ(configuration->DropComponent(dragged, target.dropHolder, target.space), 7);
        suite->ArrangeRacks();
        EXPECT_EQ(dragged->GetContainer(), static_cast<CVisualObject*>(suite));
        EXPECT_EQ(suite->GetChildList().size(), racks + 1);
        EXPECT_TRUE(boxes.shown.empty());
    }
    IComponent* same = factory->CreateBriselObject(Row("G-VR42"), true, 1, nullptr);
    const std::string before = Dump();
    EXPECT_FALSE(configuration->MoveComponent(same, suite->GetChildList().front(), nullptr, &workspace));
    CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(Dump(), before);
    delete same;
}

TEST_F(DemoSolutionTest, TheFilterNarrowsTheCandidatesOfARackAndOfAServer) {
    IComponent* rack = Placed("G-VR42");
    suite->SelectComponent(rack);
    IComponent* server = Placed("G-VX220");
    ASSERT_NE(server, nullptr);
    // Reduces the rows to their ids in list order, so the comparison below also checks that the
    // filter keeps the order.
    const auto ids = [](const CLocator::TemplateList& rows) {
        std::vector<std::string> keys;
        for (auto* row : rows)
            keys.push_back(row->GetValue("gid"));
        return keys;
    };
    const std::vector<std::string> offered{"G-VX110",  "G-VT150",   "G_VM19",      "G-VD1U-US",
                                           "G-PDU-L8", "G-HDD-300", "G-CARD-NIC2", "G-VR25"};
    // Of the eight rows the rack loses G-VT150 and G_VM19, which leaves six. The server keeps just
    // the disk and the card. The suite keeps all eight, which shows that the filter drops nothing
    // without a reason in the target.
    struct Case {
        CVisualObject* target;
        std::vector<std::string> kept;
    } cases[] = {
        {rack, {"G-VX110", "G-VD1U-US", "G-PDU-L8", "G-HDD-300", "G-CARD-NIC2", "G-VR25"}},
        {server, {"G-HDD-300", "G-CARD-NIC2"}},
        {suite, offered},
    };
    for (const Case& c : cases) {
        // FilterCompatible narrows the list in place, so each target starts from a full one.
        CLocator::TemplateList rows;
        for (const std::string& gid : offered) {
            auto* row = dynamic_cast<TSLY::Services::Database::CTComponent*>(
                CDatabase::GetInstance()->GetTemplate(gid));
            ASSERT_NE(row, nullptr) << gid;
            rows.push_back(row);
        }
        EXPECT_EQ(CLocator::GetInstance()->FilterCompatible(&rows, nullptr, c.target, nullptr), 7);
        EXPECT_EQ(ids(rows), c.kept) << c.target->GetDescription();
    }
    // The components offered to a rack: the tower server goes, the rack server stays.
    IComponent* tower = Make("G-VT150");
    IComponent* other = Make("G-VX110");
    // The same call filters components when the first list is null and the second is given.
    // Leaving the list does not delete a component, so both are deleted below.
    CLocator::VisualObjectList candidates{tower, other};
    EXPECT_EQ(CLocator::GetInstance()->FilterCompatible(nullptr, &candidates, rack, nullptr), 7);
    EXPECT_EQ(candidates, CLocator::VisualObjectList{other});
    delete tower;
    delete other;
}

TEST_F(DemoSolutionTest, TheValidContainerIsTheRackOrServerAroundTheTargetOrNone) {
    IComponent* rack = Placed("G-VR42");
    IComponent* secondRack = Placed("G-VR42");
    // With the server in the second rack, an answer that merely took the first rack would be
    // noticed.
    suite->SelectComponent(secondRack);
    IComponent* server = Placed("G-VX220");
    ASSERT_EQ(server->GetContainer(std::string("RACK")), secondRack);
    IComponent* loose = Make("G-VX110"); // in no rack
    IComponent* looseCard = Make("G-CARD-NIC2");
    CVisualObject* bay = nullptr;
    ComponentList parts;
    server->CollectDescendants(parts, TSLY::Domain::Component::ALL_EXT, TSLY::Domain::Component::ALL_INT);
    for (IComponent* part : parts)
        if (part->IsKind("STORAGE_BAY", false))
            bay = part;
    ASSERT_NE(bay, nullptr);
    IComponent* sw = Make("G-VN24");
    IComponent* disk = Make("G-HDD-300");
    // `container` is the expected answer. A switch aimed at the server climbs to the server's
    // rack, and a disk aimed at the bay climbs to the server. Where no such holder surrounds the
    // target the answer is null, while the suite is accepted as it stands.
    struct Case {
        const char* what;
        CVisualObject* target;
        IComponent* component;
        bool deleting;
        CVisualObject* container;
    } cases[] = {
        {"a switch aimed at a server in a rack", server, sw, false, secondRack},
        {"a switch aimed at a rack", rack, sw, false, rack},
        {"a switch aimed at the suite", suite, sw, false, suite},
        {"a switch aimed at a server in no rack", loose, sw, false, nullptr},
        {"a disk aimed at a drive bay", bay, disk, false, server},
        {"a disk aimed at a server", server, disk, false, server},
        {"a disk aimed at a card in no server", looseCard, disk, false, nullptr},
        {"deleting the server from its rack", secondRack, server, true, secondRack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CLocator::GetInstance()->ValidTargetContainer(configuration, c.target, c.component, c.deleting),
            c.container)
            << c.what;

    // Dropped on the server, the switch goes into the server's rack, not into the first one.
    EXPECT_EQ(configuration->DropComponent(sw, server, nullptr), 7);
    EXPECT_EQ(sw->GetContainer(), static_cast<CVisualObject*>(secondRack));
    EXPECT_TRUE(HoldsOnlyItsSideBays(rack));
    // Dropped on a server that no rack holds, it is refused before anything is placed.
    IComponent* other = Make("G-VN24");
    // The drop before may have set the flag; cleared here, it shows whether the refused drop
    // touched the configuration.
    configuration->SetModified(false);
    EXPECT_EQ(configuration->DropComponent(other, loose, nullptr), 0x10000001);
    EXPECT_EQ(other->GetContainer(), nullptr);
    EXPECT_FALSE(configuration->IsModified());
    // These four were not placed and still belong to the test; the racks, the placed server and
    // the switch stay with the model.
    for (IComponent* part : {other, loose, looseCard, disk})
        delete part;
}

TEST_F(DemoSolutionTest, NamingNamesATowerServerAndLeavesRackPartsAlone) {
    IComponent* rack = Placed("G-VR42");
    suite->SelectComponent(rack);
    IComponent* server = Placed("G-VX220");
    // Taken before the naming runs: ApplyNaming answers 7 for the server as well, so the unchanged
    // name and description are what show that it was left alone.
    const std::string serverName = server->GetName();
    const std::string serverDescription = server->GetDescription();
    IComponent* tower = Make("G-VT150");
    EXPECT_EQ(configuration->ApplyNaming(tower), 7);
    EXPECT_EQ(tower->GetName(), "Tower");
    EXPECT_EQ(tower->GetCatalogName(), "Tower");
    EXPECT_EQ(configuration->ApplyNaming(server), 7);
    EXPECT_EQ(server->GetName(), serverName);
    EXPECT_EQ(server->GetDescription(), serverDescription);
    EXPECT_TRUE(boxes.shown.empty());
    delete tower;
}

TEST_F(DemoSolutionTest, NewConfigurationsTakeTheSolutionAndItsAutoArrangeFromTheSettings) {
    using TSLY::Services::INIManager::CIni;
    const std::string path = env->copy.path() + "Settings/Ini/solution_ini.xml";
    const std::string original = ReadFile(path);
    const std::string entry = "<AUTOARRANGE V=\"true\"/>";
    // Without the entry, find in the loop would give npos and replace would throw instead of
    // failing here with a clear check.
    ASSERT_NE(original.find(entry), std::string::npos);
    // `entry` replaces the auto-arrange entry and `solutionAttribute` goes into the SOLUTION tag.
    // Where both are given the attribute wins: entry true with attribute false gives off, and the
    // reverse gives on.
    struct Case {
        const char* what;
        std::string entry;
        std::string solutionAttribute;
        bool on;
    } cases[] = {
        {"the demo solution", entry, "", true},
        {"no entry", "", "", false},
        {"a flag that is not exactly true", "<AUTOARRANGE V=\"True\"/>", "", false},
        {"the flag the commands set on the solution", entry, " AUTOARRANGE=\"false\"", false},
        {"the flag the commands set on the solution, on", "<AUTOARRANGE V=\"false\"/>",
         " AUTOARRANGE=\"true\"", true},
    };
    for (const Case& c : cases) {
        std::string text = original;
        text.replace(text.find(entry), entry.size(), c.entry);
        const std::string solution = "<SOLUTION V=\"General Purpose\"";
        text.insert(text.find(solution) + solution.size(), c.solutionAttribute);
        WriteFile(path, text);
        // Drops the settings in memory, so that the new configuration reads the file just written.
        CIni::Destroy();
        const int position = document->CreateConfiguration();
        CConfiguration* created = document->GetConfigurationAt(position);
        EXPECT_EQ(created->IsAutoArrange(), c.on) << c.what;
        EXPECT_EQ(created->GetSolution(), "General Purpose") << c.what;
        // Set to the opposite first, so that the flag matches again after Reset only if Reset took
        // it from the settings.
        created->SetAutoArrange(!c.on);
        created->Reset(); // reads it again
        EXPECT_EQ(created->IsAutoArrange(), c.on) << c.what;
    }
    WriteFile(path, original);
    CIni::Destroy();
    CIni::GetInstance()->SetValue("solution_ini", "CURRENT_SOLUTION", "Elsewhere");
    EXPECT_EQ(document->GetConfigurationAt(document->CreateConfiguration())->GetSolution(), "Elsewhere");
}

TEST_F(DemoSolutionTest, CableQueriesFindTheCablesAlongAChainAndTheirTwoSides) {
    IComponent* rack = Placed("G-VR42");
    suite->SelectComponent(rack);
    IComponent* server = Placed("G-VX220");
    // A drop selects the part it placed, so the rack is selected again before the next pick;
    // otherwise that pick would be aimed at the part placed last.
    suite->SelectComponent(rack);
    IComponent* kvm = Placed("G-VK8"); // a rack-mount part other than a box
    suite->SelectComponent(rack);
    IComponent* other = Placed("G-VX110");
    ASSERT_TRUE(server && kvm && other);
    // The chain is server, first cable, console switch, second cable, other server. Both cables
    // come from the same catalogue row, so one part number is expected to find them both.
    ConnectByCable(kvm, "CN-VK8-SRV1", server, "CN-VX220-VGA", "G-CBL-KVM-3M", nullptr, "CONSOLE_CONNECTION");
    ConnectByCable(kvm, "CN-VK8-SRV2", other, "CN-VX110-VGA", "G-CBL-KVM-3M", nullptr, "CONSOLE_CONNECTION");
    const auto& connections = configuration->GetConnectionList();
    ASSERT_EQ(connections.size(), 2u);
    IComponent* first = connections[0]->GetCable();
    IComponent* second = connections[1]->GetCable();
    ASSERT_TRUE(first && second);
    const std::string number = first->GetPartNumber();
    ASSERT_FALSE(number.empty());
    // find_first_of looks for any one of P, N and _. None may occur in the number, so that what is
    // trimmed can come from the added prefix alone.
    ASSERT_EQ(number.find_first_of("PN_"), std::string::npos) << "the table below trims nothing of it";

    CFinder* finder = CFinder::GetInstance();
    // `followKind` says which kind of component the search may pass through. From the server with
    // COMPONENT it goes through the switch to the second cable; with RACK it stops at the switch
    // and the first cable is all it finds. X is not a trimmed character, so X plus the number
    // matches nothing.
    struct Case {
        std::string partNumber;
        IComponent* start;
        std::string followKind;
        ComponentList found;
    } cases[] = {
        {number, kvm, "COMPONENT", {first, second}},
        {"PN_" + number, kvm, "COMPONENT", {first, second}},    // leading P, N and _ are ignored
        {"_NP" + number, server, "COMPONENT", {first, second}}, // whatever their order
        {"X" + number, kvm, "COMPONENT", {}},
        {number, server, "RACK", {first}}, // the switch is not followed: only the server's cable
    };
    for (const Case& c : cases) {
        ComponentList out;
        finder->SearchCables({c.start}, "CONSOLE", c.followKind, c.partNumber, out);
        EXPECT_EQ(out, c.found) << c.partNumber << " from " << c.start->GetDescription();
    }

    // The cable's two sides: the switch's port and the server's video connector.
    CFinder::ConnectorList sides;
    // The type of the result list picks the overload: connectors here, the components that carry
    // them further down. Both lists are expected with the switch first, the side from which the
    // cable was connected.
    finder->CollectCableConnections(first, sides);
    EXPECT_EQ(sides, (CFinder::ConnectorList{kvm->FindConnector("CN-VK8-SRV1"),
                                             server->FindConnector("CN-VX220-VGA")}));
    ComponentList joined;
    finder->CollectCableConnections(first, joined);
    EXPECT_EQ(joined, (ComponentList{kvm, server}));
    // Emptied first, so that an empty list afterwards shows that nothing was added.
    sides.clear();
    finder->CollectCableConnections(kvm, sides); // no cable: no cable ends
    EXPECT_TRUE(sides.empty());
}

TEST_F(DemoSolutionTest, ADropWithoutArrangementNarrowsTheRackToTheGapAtTheDropSpace) {
    IComponent* rack = Placed("G-VR42");
    ASSERT_NE(rack, nullptr);
    std::map<std::string, TSLY::Domain::Component::CSpace*> units;
    // The named units sit three levels down in the rack's empty space, so they are collected by
    // name once and reached through these pointers for the rest of the test.
    for (auto* first : rack->GetEmptySpace()->GetSpaceList())
        for (auto* second : first->GetSpaceList())
            for (auto* space : second->GetSpaceList())
                units[space->GetName()] = space;
    ASSERT_TRUE(units.count("U_1") && units.count("U_10") && units.count("U_42"));
    // Draws the rack as 42 characters, unit 1 first: a dot for a free unit, # for a taken one.
    // Unit u stands at index u - 1.
    const auto free = [&units] {
        std::string text;
        for (int u = 1; u <= 42; ++u)
            text += units.at("U_" + std::to_string(u))->IsFree() ? '.' : '#';
        return text;
    };
    IComponent* server = Make("G-VX110");
    // With units 3 and 20 taken and a drop at unit 10, units 1 to 9 are closed, 10 to 19 stay open
    // and 20 to 42 are closed: 9 + 10 + 23 = 42. Without unit 20 the gap runs to the top, 9 + 33.
    // If unit 10 itself is taken there is no gap, and all 42 are closed.
    struct Case {
        const char* what;
        std::vector<int> occupied;
        const char* dropAt;
        std::string during;
    } cases[] = {
        // Below the drop space everything is taken; above it the gap up to the next occupied
        // unit stays, and what lies beyond that unit is taken too.
        {"a gap below an occupied unit",
         {3, 20},
         "U_10",
         std::string(9, '#') + std::string(10, '.') + std::string(23, '#')},
        {"nothing occupied above", {3}, "U_10", std::string(9, '#') + std::string(33, '.')},
        {"the drop space itself occupied", {10}, "U_10", std::string(42, '#')},
    };
    for (const Case& c : cases) {
        for (int u : c.occupied)
            units.at("U_" + std::to_string(u))->SetFree(false);
        const std::string before = free();
        CLocator::SpaceList masked;
        CLocator::MaskSpacesForDrop(masked, rack, server, units.at(c.dropAt));
        EXPECT_EQ(free(), c.during) << c.what;
        // `masked` must list just what the masking itself closed. Units 3 and 20 were taken before
        // and have to be taken afterwards, which would fail if they were listed and freed as well.
        CLocator::FreeMasked(masked);
        EXPECT_EQ(free(), before) << c.what;
        // Frees the units taken by hand, so that the next case starts from the same rack.
        for (int u : c.occupied)
            units.at("U_" + std::to_string(u))->SetFree(true);
    }
    // No drop space, or a side compartment: nothing is masked.
    const std::string before = free();
    CLocator::SpaceList masked;
    CLocator::MaskSpacesForDrop(masked, rack, server, nullptr);
    EXPECT_TRUE(masked.empty());
    EXPECT_EQ(free(), before);
    delete server;
}

TEST_F(DemoSolutionTest, ACleanedWorkspaceTakesPicksIntoItsSuiteAgain) {
    ASSERT_NE(Placed("G-VR42"), nullptr);
    // The first rack is not referred to after this call. The suite from the set-up is still the
    // one in use: it is the active area again and receives the next rack.
    document->CleanConfiguration(0);
    EXPECT_EQ(configuration->GetActiveArea(), static_cast<TSLY::Domain::Component::CConfigArea*>(suite));
    IComponent* rack = Placed("G-VR42");
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetContainer(), static_cast<CVisualObject*>(suite));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
