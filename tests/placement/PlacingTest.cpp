// Placing and finding built-ins over racks and servers of the bundled catalogue.
#include "PlacementTestEnv.h"

#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"

using namespace TSLY::Domain::Component;
using TSLY::Domain::Rules::CRuleMemory;

namespace {

// Runs short rule texts over small working memories, then checks where the components ended up and
// what the memory still holds. A test makes its racks and servers, hands them over in the fill
// callback, and copies what it needs from the memory in the check callback, because the memory
// goes with the interpreter when Run returns. A rule that reaches EXIT comes back as 7 and one
// that reaches HALT as 8, so a query is judged by the branch it takes. The last two tests give one
// rule to two memories, one walked at once and one still owing the walk of its suite, and compare
// the answers.
class PlacingTest : public TSLY::Test::BuiltinTest {};

TEST_F(PlacingTest, PlaceTakesOnlyTheFirstUnplacedAndPlaceAllTakesEveryOne) {
    // The count is the number of servers the rack holds afterwards. The DISK row matches nothing
    // in the memory: the rack stays empty, yet the rule still runs on to EXIT without a box.
    const struct {
        const char* text;
        size_t placed;
    } rows[] = {
        {"Place ( SERVER IN RACK ) ; return EXIT;", 1},
        {"PlaceAll ( SERVER IN RACK ) ; return EXIT;", 2},
        {"Place ( DISK IN RACK ) ; return EXIT;", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A placement changes the rack and the servers, so a row cannot reuse those of the row
        // before. The fixture keeps the parts of all three rows until TearDown.
        auto* rack = Part("G-VR42");
        auto* first = Part("G-VX110");
        auto* second = Part("G-VX110");
        VisualObjectList objects;
        EXPECT_EQ(Run(
                      row.text,
                      [&](CRuleMemory& memory) {
                          memory.AddComponent(rack);
                          memory.AddComponent(first);
                          memory.AddComponent(second);
                      },
                      [&](CRuleMemory& memory) { objects = memory.GetObjects(); }),
                  7);
        EXPECT_EQ(rack->GetChildList().size(), row.placed);
        if (row.placed >= 1) {
            EXPECT_EQ(first->GetContainer(), rack);
            EXPECT_EQ(TSLY::Test::SpacesOf(first), (std::vector<std::string>{"U_1"}));
            EXPECT_FALSE(Holds(objects, first)); // placed components leave the objects
        }
        // The second server separates the two words: it finds a container under PlaceAll alone,
        // and in the other two rows it must still be among the objects.
        EXPECT_EQ(second->GetContainer() != nullptr, row.placed == 2);
        EXPECT_EQ(Holds(objects, second), row.placed < 2);
    }
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(PlacingTest, PlacementOptionsAndLaterKinds) {
    auto* full = Part("G-VR25");
    // Both racks come from the catalogue as racks, so an extra kind on each lets the rule name
    // them one at a time and in a fixed order.
    full->AddKind("SMALL_RACK");
    auto* rack = Part("G-VR42");
    rack->AddKind("TALL_RACK");
    auto* server = Part("G-VX110");
    // The first rack refuses by the range; the next kind takes the server, which gets its status.
    EXPECT_EQ(Run("Place ( SERVER IN SMALL_RACK range ( 30 , 30 ) , TALL_RACK range ( 10 , 10 ) "
                  "set_status ( EXTERN , 2 ) ) ; return EXIT;",
                  [&](CRuleMemory& memory) {
                      memory.AddComponent(full);
                      memory.AddComponent(rack);
                      memory.AddComponent(server);
                  }),
              7);
    EXPECT_EQ(server->GetContainer(), rack);
    // The range ( 10 , 10 ) leaves a single position, so the server lands on unit 10 though the
    // units below are free. Unit 30 lies beyond the 25 units of the small rack, which is why that
    // one refuses.
    EXPECT_EQ(TSLY::Test::SpacesOf(server), (std::vector<std::string>{"U_10"}));
    EXPECT_EQ(server->GetExternalStatus(), EXISTING);
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(PlacingTest, SortingByATextPropertyKeepsTheOrderAfterOneBox) {
    // The two-unit server enters the memory first. If the failed sort reordered anything, the
    // small one could take U_1 and the spaces below would differ.
    auto* rack = Part("G-VR42");
    auto* big = Part("G-VX220");
    auto* small = Part("G-VX110");
    const auto fill = [&](CRuleMemory& memory) {
        memory.AddComponent(rack);
        memory.AddComponent(big);
        memory.AddComponent(small);
    };
    EXPECT_EQ(Run("PlaceAll ( SERVER SORT_BY_PROPERTY ( desc ASCENDANT ) IN RACK ) ; return EXIT;", fill), 7);
    // Exactly one box for the whole statement, not one for each server compared. The rule goes on
    // after it, so both servers are still placed, and in memory order.
    EXPECT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(TSLY::Test::SpacesOf(big), (std::vector<std::string>{"U_1", "U_2"}));
    EXPECT_EQ(TSLY::Test::SpacesOf(small), (std::vector<std::string>{"U_3"}));
}

TEST_F(PlacingTest, SortingByANumberOrdersThePlacement) {
    auto* rack = Part("G-VR42");
    // The heavy server is added first on purpose: memory order would give it U_1, so the result
    // can only come from the sort by weight.
    auto* heavy = Part("G-VX220");
    auto* light = Part("G-VX110");
    EXPECT_EQ(Run("PlaceAll ( SERVER SORT_BY_PROPERTY ( wght ASCENDANT ) IN RACK ) ; return EXIT;",
                  [&](CRuleMemory& memory) {
                      memory.AddComponent(rack);
                      memory.AddComponent(heavy);
                      memory.AddComponent(light);
                  }),
              7);
    EXPECT_EQ(TSLY::Test::SpacesOf(light), (std::vector<std::string>{"U_1"}));
    // The light server takes one unit, so the two-unit server starts right above it and fills
    // units 2 and 3.
    EXPECT_EQ(TSLY::Test::SpacesOf(heavy), (std::vector<std::string>{"U_2", "U_3"}));
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(PlacingTest, SortByFillsTheSortedListByTests) {
    // The components are added as storage, server, other, second. The sorted list follows the
    // order of the tests in the rule, SERVER before STORAGE, and keeps memory order within one
    // test, so server comes before second. The SWITCH passes neither test and is left out.
    auto* server = Bare({"SERVER"});
    auto* storage = Bare({"STORAGE"});
    auto* other = Bare({"SWITCH"});
    auto* second = Bare({"SERVER"});
    ComponentList sorted;
    Run(
        "SortBy ( FAMILY , [ SERVER , STORAGE ] ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            for (IComponent* each : {storage, server, other, second})
                memory.AddComponent(each);
        },
        [&](CRuleMemory& memory) { sorted = memory.GetSorted(); });
    EXPECT_EQ(sorted, (ComponentList{server, second, storage}));
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(PlacingTest, BezelsStopAtACapWhenTheContainerNeverRunsOutAndNeedATemplate) {
    auto* rack = Part("G-VR42");
    // Made with plain new and not kept in the fixture's list, since the rack takes it over and
    // deletes it with itself. A holder without spaces never reports that it is full, so the cap is
    // what ends the loop.
    auto* holder = new CGroupComponent; // takes anything, without spaces
    holder->AddKind("BEZEL_HOLDER");
    ASSERT_EQ(rack->AddChild(holder, nullptr, 0, 0, 0), PLACE_DONE);
    size_t objects = 0;
    // The fill sets the target container and adds no component, so the objects counted afterwards
    // are the bezels the rule made.
    Run(
        "AddBezels ( GID_G_PDU_L8_AUTO IN TARGET_CONTAINER , BEZEL_HOLDER ) ; return EXIT;",
        [&](CRuleMemory& memory) { memory.SetTargetContainer(rack); },
        [&](CRuleMemory& memory) { objects = memory.GetObjects().size(); });
    EXPECT_EQ(holder->GetChildList().size(),
              static_cast<size_t>(TSLY::Domain::Rules::CPlacementRules::MAX_BEZELS));
    // Each new bezel must enter the memory as well as the holder; a bezel missing from either
    // would make the two counts differ.
    EXPECT_EQ(objects, holder->GetChildList().size());

    // A second rack and holder, because the first holder is already filled to the cap. With no
    // template for the GID nothing can be made: the holder stays empty and the rule still reaches
    // EXIT.
    auto* empty = new CGroupComponent;
    empty->AddKind("BEZEL_HOLDER");
    auto* other = Part("G-VR42");
    ASSERT_EQ(other->AddChild(empty, nullptr, 0, 0, 0), PLACE_DONE);
    EXPECT_EQ(Run("AddBezels ( GID_NO_SUCH_BEZEL IN TARGET_CONTAINER , BEZEL_HOLDER ) ; return EXIT;",
                  [&](CRuleMemory& memory) { memory.SetTargetContainer(other); }),
              7);
    EXPECT_TRUE(empty->GetChildList().empty());
}

TEST_F(PlacingTest, FindCountsWhatTheMemoryHolds) {
    auto* rackA = Part("G-VR42");
    auto* rackB = Part("G-VR25");
    auto* server = Part("G-VX110");
    // The racks and the server are shared by all the rows, because these rules only query. The
    // server sits in the first rack, which is what the row with FindContainer looks for.
    ASSERT_EQ(rackA->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
    // In eight rows 7 means the condition held and 8 that it fell through to HALT. The suite row
    // is turned round: finding a rack inside a missing suite would return HALT, and the second
    // Find proves that the rack is in the memory all the same.
    const struct {
        const char* name;
        const char* text;
        bool twoRacks;
        int result;
    } rows[] = {
        {"one rack is not two", "if ( Find ( RACK >= 2 ) ) { return EXIT; } return HALT;", false, 8},
        {"two racks are", "if ( Find ( RACK >= 2 ) ) { return EXIT; } return HALT;", true, 7},
        {"no relation means not zero", "if ( Find ( SERVER ) ) { return EXIT; } return HALT;", false, 7},
        {"no space of the rack is reserved", "if ( Find ( RESERVED_SPACES ) ) { return EXIT; } return HALT;",
         false, 8},
        {"an unknown form counts zero", "if ( Find ( 12 == 0 ) ) { return EXIT; } return HALT;", false, 7},
        {"the container of RESULT",
         "ForEach ( SERVER ) { if ( FindContainer ( RESULT , RACK ) ) { return EXIT; } } return HALT;", false,
         7},
        {"one candidate agrees with itself",
         "if ( FindComponentProperty ( SERVER , PROPERTIES ( desc ) , EQUAL ) ) { return EXIT; } return "
         "HALT;",
         false, 7},
        {"templates counted", "if ( FindTemplate ( RACK == 0 ) ) { return EXIT; } return HALT;", false, 7},
        {"inside the suite only: no suite, nothing",
         "if ( FindIn ( SUITE , RACK >= 1 ) ) { return HALT; } if ( Find ( RACK >= 1 ) ) { return EXIT; } "
         "return HALT;",
         false, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(row.text,
                      [&](CRuleMemory& memory) {
                          memory.AddComponent(server);
                          memory.AddComponent(rackA);
                          if (row.twoRacks)
                              memory.AddComponent(rackB);
                          memory.SetTargetContainer(server);
                      }),
                  row.result);
    }
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(PlacingTest, PlacedAtTestsTheContainersAndTheSpaceKind) {
    auto* rack = Part("G-VR42");
    auto* server = Part("G-VX110");
    auto* loose = Part("G-VX110");
    ASSERT_EQ(rack->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
    // One server is in the rack and one is loose, so the counts tell them apart: PLACED_AT with
    // the rack's own space kind gives 1, with a card's space kind 0, and NOT_PLACED_AT gives 1 for
    // the loose one. EMPTY_SPACE in a Find counts the rack once, however many units are free.
    const struct {
        const char* text;
        int result;
    } rows[] = {
        {"if ( Find ( SERVER PLACED_AT ( RACK IN space ( FF_RACK ) ) == 1 ) ) { return EXIT; } return HALT;",
         7},
        {"if ( Find ( SERVER PLACED_AT ( RACK IN space ( PCI_CARD ) ) == 0 ) ) { return EXIT; } return HALT;",
         7},
        {"if ( Find ( SERVER NOT_PLACED_AT ( RACK ) == 1 ) ) { return EXIT; } return HALT;", 7},
        {"if ( Find ( RACK EMPTY_SPACE ( FF_RACK ) == 1 ) ) { return EXIT; } return HALT;", 7},
        {"if ( Find ( RACK CheckInside ( SERVER == 1 ) == 1 ) ) { return EXIT; } return HALT;", 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Run(row.text,
                      [&](CRuleMemory& memory) {
                          memory.AddComponent(rack);
                          memory.AddComponent(server);
                          memory.AddComponent(loose);
                      }),
                  row.result);
    }
    EXPECT_TRUE(user.shown.empty());
}

} // namespace

namespace {

TEST_F(PlacingTest, ALoopTakesARackOnceForEveryFreeUnit) {
    auto* rack = Part("G-VR25");
    auto* server = Part("G-VX220");
    ASSERT_EQ(rack->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
    // Unlike Find, the loop repeats its body for each free unit, so one rack with 25 - 2 = 23 free
    // units adds 23 messages. No DISK is in the memory, so the second loop must not run its body;
    // a single pass would return HALT and give 8.
    EXPECT_EQ(
        Run("ForEach ( RACK , EMPTY_SPACE ( FF_RACK ) ) { AddMessage ( MESSAGE , MSG_VALIDATION_RACKS ) ; } "
            "ForEach ( DISK , EMPTY_SPACE ( FF_RACK ) ) { return HALT; } return EXIT;",
            [&](CRuleMemory& memory) {
                memory.AddComponent(server);
                memory.AddComponent(rack);
            }),
        7);
    EXPECT_EQ(messages.size(), 23u); // 25 units, 2 taken
    EXPECT_TRUE(user.shown.empty());
}

} // namespace

namespace {

// "PlaceAllAlt" lays racks out by the rack sequence of the configuration the rule works on,
// whichever workspace the document has current (here: none at all).
TEST_F(PlacingTest, PlaceAllAltFollowsTheSequenceOfTheConfigurationItWorksOn) {
    for (const int mode : {TSLY::Domain::Configurator::CRackPreferencesDlg::RSM_LEFT,
                           TSLY::Domain::Configurator::CRackPreferencesDlg::RSM_RIGHT}) {
        SCOPED_TRACE(mode);
        // Local to the pass, so each mode starts with a suite of its own and the setting of one
        // mode cannot reach the next.
        TSLY::Domain::Configurator::CConfiguration configuration("Suite 1");
        CSuite* suite = configuration.GetSuite();
        auto* first = Part("G-VR42");
        ASSERT_EQ(suite->AddChild(first, nullptr, 0, 0, 0), PLACE_DONE);
        // The suite holds the rack now, and the suite belongs to a configuration that ends with
        // this pass. Left in the fixture's list, the rack would still be asked for its container
        // in TearDown, when it may be gone.
        Release(first);
        // The first rack brought its own sequence; the user's choice comes after it.
        configuration.GetRackPreferencesDlg()->SetRsmMode(mode);
        auto* added = Part("G-VR42");
        EXPECT_EQ(Run("PlaceAllAlt ( RACK IN SUITE ) ; return EXIT;",
                      [&](CRuleMemory& memory) {
                          memory.SetConfiguration(&configuration);
                          memory.AddComponent(suite);
                          memory.AddComponent(added);
                      }),
                  7);
        // Checked before the release: if the rule did not place the rack, the test stops here and
        // the fixture still owns and deletes it.
        ASSERT_EQ(added->GetContainer(), suite);
        Release(added);
        // Expanding right puts the new rack at the head of the row, expanding left at its end.
        const auto& row = suite->GetChildList();
        ASSERT_EQ(row.size(), 2u);
        // Both sides are booleans, so one line covers both modes: under RSM_RIGHT the new rack
        // must be first, and under RSM_LEFT it must not be, which in a row of two leaves the end.
        EXPECT_EQ(row.front() == added, mode == TSLY::Domain::Configurator::CRackPreferencesDlg::RSM_RIGHT);
    }
    EXPECT_TRUE(user.shown.empty());
}

// A suite of `racks` racks, each holding one server.
CSuite* SuiteOfRacks(TSLY::Domain::Configurator::CConfiguration& configuration, int racks) {
    CSuite* suite = configuration.GetSuite();
    for (int r = 0; r < racks; ++r) {
        // Made without the fixture's list, because the rack ends up in the suite and the server in
        // the rack. The caller's configuration must outlive every use of them.
        auto* rack = TSLY::Test::Make<CContainer>("G-VR42");
        // The checks here are EXPECT and not ASSERT: a failing ASSERT returns without a value,
        // which a function returning a pointer does not allow.
        EXPECT_TRUE(IsPlaced(rack->AddChild(TSLY::Test::Make<CContainer>("G-VX110"), nullptr, 0, 0, 0)));
        EXPECT_EQ(suite->AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
    }
    return suite;
}

// An object by its place in `known`, the same for either memory: -2 the suite, -3 unknown.
int Label(const ComponentList& known, const CSuite* suite, const CVisualObject* object) {
    if (object == suite)
        return -2;
    // The index stands in for the pointer, because two runs build separate components whose
    // addresses cannot be compared. An object outside the list, a null one included, gives -3.
    const auto it = std::find(known.begin(), known.end(), object);
    return it == known.end() ? -3 : static_cast<int>(it - known.begin());
}

// A rack dropped on a suite of racks, over a memory that still owes the walk of the suite: the
// rack lands where it lands over a memory walked at once, and the memory, looked at afterwards,
// holds the same objects in the same order with the same last one.
TEST_F(PlacingTest, APlacementOverAWaitingSuiteAnswersAsOverAWalkedOne) {
    // A plain placement of the new rack in the suite leaves the walk owed, even after a try at a
    // FLOOR. The walk is made once the rule loops over racks, names another container or a list of
    // containers, or places something other than a rack, and also when the suite was already among
    // the objects.
    const struct {
        const char* text;
        bool suiteHeld; // the suite among the objects before its walk
        bool stillWaiting;
    } rows[] = {
        {"Place ( RACK IN SUITE ) ; if ( NotPlacedComponentAdded ( RACK ) ) { return HALT; } return EXIT;",
         false, true},
        {"if ( ComponentAdded ( RACK ) ) { Place ( RACK IN SUITE ) ; } ForEach ( RACK ) { AddMode ( THIS , R "
         ") ; } "
         "return EXIT;",
         false, false},
        {"Place ( RACK IN FLOOR ) ; Place ( RACK IN SUITE ) ; return EXIT;", false, true},
        {"Place ( RACK IN SUITE ) ; return EXIT;", true, false},
        {"Place ( RACK IN RACK ) ; return EXIT;", false, false},
        {"Place ( RACK IN SUITE , FLOOR ) ; return EXIT;", false, false},
        {"Place ( IDENTITY IN SUITE ) ; return EXIT;", false, false},
        {"Place ( SERVER IN SUITE ) ; return EXIT;", false, false},
    };
    // Holds numbers and flags but no pointers, because the configuration and its components are
    // gone when the answer is compared.
    struct Answer {
        int result = 0;
        int at = -1; // the new rack's place in the suite's row
        std::vector<int> objects;
        int last = -1;
        bool waiting = false;
    };
    const auto answer = [&](const char* text, bool suiteHeld, bool walkFirst) {
        // Built afresh in each call, so the walked and the waiting run start from the same state
        // and differ only in the call to Fill.
        TSLY::Domain::Configurator::CConfiguration configuration("Suite 1");
        CSuite* suite = SuiteOfRacks(configuration, 2);
        auto* added = TSLY::Test::Make<CContainer>("G-VR42");
        // Every object by its place in one list, the same for either memory.
        ComponentList known;
        // Collected before the run, so that the numbering is the same in both runs wherever the
        // rule puts the new rack.
        suite->CollectDescendants(known, ALL_EXT, ALL_INT);
        known.push_back(added);
        added->CollectDescendants(known, ALL_EXT, ALL_INT);
        const auto label = [&](const CVisualObject* object) { return Label(known, suite, object); };
        Answer out;
        out.result = Run(
            text,
            [&](CRuleMemory& memory) {
                memory.SetConfiguration(&configuration);
                if (suiteHeld)
                    memory.AddComponent(suite);
                memory.AddComponent(added);
                memory.AddSubtree(suite);
                // Marks the rack as the newly added one, which ComponentAdded and
                // NotPlacedComponentAdded ask about; being among the objects is a separate entry.
                memory.AddComponentAdded(added);
                memory.SetTargetContainer(suite);
                if (walkFirst)
                    memory.Fill();
            },
            [&](CRuleMemory& memory) {
                // Asked before anything else, because reading the objects makes the walk that is
                // still owed and the flag would then be false in every row.
                out.waiting = memory.HasWaitingSubtree();
                for (const CVisualObject* object : memory.GetObjects())
                    out.objects.push_back(label(object));
                // Read after the objects, so that it names the last one of the finished walk in
                // both runs.
                out.last = label(memory.GetLastAdded());
            });
        const ComponentList& row = suite->GetChildList();
        // The two racks already there hold places 0 and 1, so a rack at the end of the row gives
        // 2. If the rule did not put it in the suite's row, the value stays -1.
        if (const auto it = std::find(row.begin(), row.end(), added); it != row.end())
            out.at = static_cast<int>(it - row.begin());
        // A rack that no container took has no other owner, since it was made outside the
        // fixture's list. By now the run's memory is gone and the labels are plain numbers, so
        // nothing reads it again.
        if (!added->GetContainer())
            delete added;
        return out;
    };
    ASSERT_FALSE(IComponent::AnyHasKind("SUITE"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The walked run gives the expected values; no row states them by hand except for the
        // waiting flag.
        const Answer walked = answer(row.text, row.suiteHeld, true);
        const Answer waiting = answer(row.text, row.suiteHeld, false);
        EXPECT_EQ(waiting.result, walked.result);
        EXPECT_EQ(waiting.at, walked.at);
        EXPECT_EQ(waiting.objects, walked.objects);
        EXPECT_EQ(waiting.last, walked.last);
        EXPECT_EQ(waiting.waiting, row.stillWaiting);
        EXPECT_FALSE(walked.waiting);
    }
    // The rack lands at the end of the row.
    EXPECT_EQ(answer(rows[0].text, false, false).at, 2);
    EXPECT_TRUE(user.shown.empty());
}

// A rack deleted from a suite of racks, over a memory that still owes the walk of the suite: the
// rack leaves as it leaves a memory walked at once, and the memory, looked at afterwards, holds
// the same objects in the same order with the same last one, the rack's among them.
TEST_F(PlacingTest, ARackLeavingAWaitingSuiteAnswersAsFromAWalkedOne) {
    // Removing the rack marked for deletion leaves the walk owed, also behind the
    // ComponentToDelete test. A later loop over servers or a later placement makes the walk, and
    // so does a removal that names a kind, since its servers must first be found.
    const struct {
        const char* text;
        bool stillWaiting;
    } rows[] = {
        {"RemoveContainer ( COMP_TO_DELETE ) ; return EXIT;", true},
        {"if ( ComponentToDelete ( RACK ) ) { RemoveContainer ( COMP_TO_DELETE ) ; } return EXIT;", true},
        {"RemoveContainer ( COMP_TO_DELETE ) ; ForEach ( SERVER ) { AddMode ( THIS , R ) ; } return EXIT;",
         false},
        {"RemoveContainer ( COMP_TO_DELETE ) ; Place ( RACK IN SUITE ) ; return EXIT;", false},
        {"RemoveContainer ( SERVER ) ; return EXIT;", false},
    };
    struct Answer {
        int result = 0;
        std::vector<int> row; // the suite's racks
        std::vector<int> objects;
        int last = -1;
        bool waiting = false;
    };
    const auto answer = [&](const char* text, bool walkFirst) {
        TSLY::Domain::Configurator::CConfiguration configuration("Suite 1");
        CSuite* suite = SuiteOfRacks(configuration, 3);
        // The middle one of three racks, so that taking out a wrong neighbour or changing the
        // order of the others shows in the row. The pointer is kept because the rack can no longer
        // be reached through the suite once it has left.
        IComponent* leaving = suite->GetChildList()[1];
        ComponentList known;
        // Collected while the rack is still in the suite. It and its server therefore keep their
        // numbers after the removal, instead of turning into -3.
        suite->CollectDescendants(known, ALL_EXT, ALL_INT);
        const auto label = [&](const CVisualObject* object) { return Label(known, suite, object); };
        Answer out;
        out.result = Run(
            text,
            [&](CRuleMemory& memory) {
                memory.SetConfiguration(&configuration);
                memory.AddSubtree(suite);
                // This entry is what COMP_TO_DELETE and ComponentToDelete in the rules refer to.
                memory.AddComponentToDelete(leaving);
                memory.SetTargetContainer(suite);
                if (walkFirst)
                    memory.Fill();
            },
            [&](CRuleMemory& memory) {
                out.waiting = memory.HasWaitingSubtree();
                for (const CVisualObject* object : memory.GetObjects())
                    out.objects.push_back(label(object));
                out.last = label(memory.GetLastAdded());
            });
        for (const IComponent* rack : suite->GetChildList())
            out.row.push_back(label(rack));
        // Once removed, the rack belongs to no container and must be deleted here; its server goes
        // with it. If the rule left it in the suite or put it back, it stays with the suite.
        if (!leaving->GetContainer())
            delete leaving;
        return out;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Answer walked = answer(row.text, true);
        const Answer waiting = answer(row.text, false);
        EXPECT_EQ(waiting.result, walked.result);
        EXPECT_EQ(waiting.row, walked.row);
        EXPECT_EQ(waiting.objects, walked.objects);
        EXPECT_EQ(waiting.last, walked.last);
        EXPECT_EQ(waiting.waiting, row.stillWaiting);
        // Fill has made the walk before the rule starts, so nothing may be owed in this run,
        // whatever the rule does.
        EXPECT_FALSE(walked.waiting);
    }
    // The rack left the row, and the memory still holds it with its server.
    const Answer gone = answer(rows[0].text, false);
    EXPECT_EQ(gone.row.size(), 2u);
    // The suite, three racks and three servers: 1 + 3 + 3 = 7. Had the late walk seen only what is
    // left in the suite, the rack and its server would be missing and the count would be 5.
    EXPECT_EQ(gone.objects.size(), 7u);
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
