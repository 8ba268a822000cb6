// The less common built-ins: adjacency, extraction, floor, copies, upgrades and the lists that
// give components back.
#include "PlacementTestEnv.h"

#include "domain/component/ComponentConstants.h"

using namespace TSLY::Domain::Component;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Test::Make;

namespace {

// Builds small component trees by hand, fills the rule memory in a callback, runs a short rule
// text and judges it by its result, 7 for EXIT and 8 for HALT, or by the lists read back in a
// second callback. A component that ends up outside a container is handed to the owned list.
class MoreBuiltinsTest : public TSLY::Test::BuiltinTest {};

TEST_F(MoreBuiltinsTest, AdjacencyByRackUnitsWithAGap) {
    auto* rack = Part("G-VR42");
    auto* lower = Part("G-VX110");
    auto* upper = Part("G-VX110");
    ASSERT_EQ(rack->AddChild(lower, nullptr, 2, 2, 1), PLACE_DONE);
    ASSERT_EQ(rack->AddChild(upper, nullptr, 5, 5, 1), PLACE_DONE);
    const int gap = TSLY::Test::SpacesOf(upper).empty() ? 0 : 1; // placed at all
    ASSERT_EQ(gap, 1);
    const std::string lowerUnit = TSLY::Test::SpacesOf(lower).front();
    const std::string upperUnit = TSLY::Test::SpacesOf(upper).front();
    // Taken from the units really occupied, with the prefix "U_" cut off. For units 3 apart, 2 lie
    // between them, so the gap of 2 holds and the gap of 1 fails.
    const int distance = std::stoi(upperUnit.substr(2)) - std::stoi(lowerUnit.substr(2));
    const struct {
        std::string text;
        int result;
    } rows[] = {
        {"U_GAP [ " + std::to_string(distance - 1) + " ] holds", 7},
        {"U_GAP [ " + std::to_string(distance - 2) + " ] fails", 8},
        {"! negates", 8},
    };
    // Runs parallel to the rows above: entry i is the condition whose result row i expects, so
    // both must keep the same order and length.
    const std::string gaps[] = {"check_above ( SERVER ) U_GAP [ " + std::to_string(distance - 1) + " ]",
                                "check_above ( SERVER ) U_GAP [ " + std::to_string(distance - 2) + " ]",
                                "! check_above ( SERVER ) U_GAP [ " + std::to_string(distance - 1) + " ]"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(Run("if ( ComponentToDelete ( SERVER , " + gaps[i] + " ) ) { return EXIT; } return HALT;",
                      [&](CRuleMemory& memory) { memory.AddComponentToDelete(lower); }),
                  rows[i].result);
    }
    // No neighbour: false, and "!" makes it true.
    EXPECT_EQ(
        Run("if ( ComponentToDelete ( SERVER , ! check_above ( SERVER ) ) ) { return EXIT; } return HALT;",
            [&](CRuleMemory& memory) { memory.AddComponentToDelete(upper); }),
        7);
    EXPECT_TRUE(user.shown.empty());
}

// The rows share one server and run in order, each starting from what the one before left behind.
TEST_F(MoreBuiltinsTest, ComponentsLeaveAndComeBack) {
    auto* server = Bare<CGroupComponent>({"SERVER"});
    auto* builtIn = new CComponent;
    builtIn->AddKind("CPU");
    builtIn->SetInternalStatus(BUILT_IN);
    auto* board = new CComponent;
    board->AddKind("CARD");
    ASSERT_EQ(server->AddChild(builtIn, nullptr, 0, 0, 0), PLACE_DONE);
    ASSERT_EQ(server->AddChild(board, nullptr, 0, 0, 0), PLACE_DONE);
    // The last row leaves the card outside the server, so it needs another owner.
    owned.push_back(board);
    const struct {
        const char* name;
        const char* text;
        int result;
    } rows[] = {
        {"a server with a card is not empty",
         "if ( ComponentAdded ( SERVER , EMPTY ) ) { return HALT; } return EXIT;", 7},
        {"extraction takes out what is not built in",
         "Extract ( SERVER ) ; if ( Find ( CARD NOT_PLACED_AT ( SERVER ) == 1 ) ) { return EXIT; } return "
         "HALT;",
         7},
        {"taken out and given back to the objects",
         "RemoveContainer ( COMP_TO_DELETE ) ; RestoreComponent ( THIS , COMP_TO_DELETE ) ; if ( Find ( CARD "
         "== 1 ) ) { "
         "return EXIT; } return HALT;",
         7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Extract in the second row takes the card out, and the third row needs it inside again
        // for RemoveContainer to have something to do.
        if (!board->GetContainer()) {
            ASSERT_EQ(server->AddChild(board, nullptr, 0, 0, 0), PLACE_DONE);
        }
        EXPECT_EQ(Run(row.text,
                      [&](CRuleMemory& memory) {
                          // Only the server is put among the objects; the card enters the memory
                          // through the deletion list, from which the third row restores it.
                          memory.AddComponent(server);
                          memory.AddComponentAdded(server);
                          memory.AddComponentToDelete(board);
                      }),
                  row.result);
    }
    // Being marked BUILT_IN, the CPU has stayed in place through the extraction.
    EXPECT_EQ(builtIn->GetContainer(), server);
    EXPECT_EQ(board->GetContainer(), nullptr); // taken out by RemoveContainer
    EXPECT_TRUE(user.shown.empty());
}

// The memory holds a lone rack, with neither a server nor a configuration beside it. Both calls
// must then leave the rack without a container and the object list unchanged.
TEST_F(MoreBuiltinsTest, WithoutAConfigurationNothingGoesToTheFloor) {
    auto* rack = Part("G-VR42");
    VisualObjectList objects;
    Run(
        "SendToFloor ( RACK ) ; DeleteIncompatible ( RACK , SERVER ) ; return EXIT;",
        [&](CRuleMemory& memory) { memory.AddComponent(rack); },
        [&](CRuleMemory& memory) { objects = memory.GetObjects(); });
    EXPECT_EQ(rack->GetContainer(), nullptr);
    EXPECT_EQ(objects, VisualObjectList{rack});
    EXPECT_TRUE(user.shown.empty());
}

// The rule asks for 2 copies to go. With 1 at hand nothing is deleted and source and copy remain;
// with 3, two go and one remains.
TEST_F(MoreBuiltinsTest, ClonedCopiesGoOnlyWhenThereAreEnough) {
    for (int copies : {1, 3}) {
        SCOPED_TRACE(copies);
        auto* source = Part("G-VX110");
        std::vector<IComponent*> made;
        for (int i = 0; i < copies; ++i) {
            auto* copy = Make<CContainer>("G-VX110");
            // The same mark that CloneComponent leaves on its copies.
            copy->SetAddedBy(1);
            made.push_back(copy);
        }
        ComponentList left;
        Run(
            "DeleteClonedComponent ( COMP_TO_DELETE , 2 ) ; return EXIT;",
            [&](CRuleMemory& memory) {
                memory.AddComponentToDelete(source);
                memory.AddComponent(source);
                // The order matters, as the copies that come first among the objects are the ones
                // expected to go.
                for (IComponent* copy : made)
                    memory.AddComponent(copy);
            },
            [&](CRuleMemory& memory) {
                // The cast holds because nothing but components was put into this memory.
                for (CVisualObject* object : memory.GetObjects())
                    left.push_back(static_cast<IComponent*>(object));
            });
        if (copies == 1) {
            EXPECT_EQ(left.size(), 2u);
            owned.push_back(made[0]);
        } else {
            // The first two copies are gone (destroyed); the third stays.
            EXPECT_EQ(left, (ComponentList{source, made[2]}));
            // Only the survivor is handed over; the other two pointers dangle by now. The
            // comparison above reads addresses only, so it touches no destroyed copy.
            owned.push_back(made[2]);
        }
    }
    EXPECT_TRUE(user.shown.empty());
}

// Either upgrade returning true would end the rule with HALT, so the result 7 needs both to fail.
TEST_F(MoreBuiltinsTest, AnUpgradeRefusedByTheContainerKeepsTheOldPart) {
    auto* holder = Bare<CGroupComponent>({"SHELF"});
    auto* old = new CComponent;
    old->AddKind("PDU");
    old->SetAddedBy(1);
    ASSERT_TRUE(holder->AddMember(old, true));
    ComponentList deleted;
    // An unknown key upgrades nothing; the group does not replace its members.
    EXPECT_EQ(Run(
                  "if ( UpgradeComponent ( COMP_AUTO_ADDED , PDU , GID_NO_SUCH_PART ) ) { return HALT; } "
                  "if ( UpgradeComponent ( COMP_AUTO_ADDED , PDU , GID_G_PDU_L8_AUTO ) ) { return HALT; } "
                  "return EXIT;",
                  [&](CRuleMemory& memory) { memory.AddComponent(old); },
                  [&](CRuleMemory& memory) { deleted = memory.GetAutoDeleted(); }),
              7);
    EXPECT_EQ(holder->GetChildList(), ComponentList{old});
    // The unknown key made no part at all. The known one made a new PDU, which the group refused
    // and which was then marked for deletion in place of the old one.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted.front()->GetGlobalId(), "G_PDU_L8_AUTO");
    EXPECT_EQ(deleted.front()->GetContainer(), nullptr);
    // The refused part still exists after the run and sits in no container, so the test takes it
    // over.
    owned.push_back(deleted.front());
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
