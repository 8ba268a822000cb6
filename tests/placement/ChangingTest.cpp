// Deleting, grouping, status and memory built-ins, and the rack stability check.
#include "PlacementTestEnv.h"

#include "database/CTComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/ComponentConstants.h"
#include "domain/rules/CValidationRules.h"
#include "support/InMemoryRows.h"

using namespace TSLY::Domain::Component;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Domain::Rules::CValidationRules;

namespace {

// Adds nothing to the shared fixture but a suite name. The tests give Run a rule text, a callback
// that fills the memory and one that reads it afterwards. In the expected results 7 stands for a
// text that ended with EXIT and 8 for one that ended with HALT.
class ChangingTest : public TSLY::Test::BuiltinTest {};

// Three racks match the word, but rackB is already on the list to delete. Delete marks the other
// two and takes them out of the objects, while rackB stays there unmarked.
TEST_F(ChangingTest, DeleteMarksAllButTheComponentBeingDeleted) {
    auto* rackA = Bare({"RACK"});
    auto* rackB = Bare({"RACK"});
    auto* rackC = Bare({"RACK"});
    VisualObjectList objects;
    ComponentList marked;
    Run(
        "Delete ( RACK ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            for (IComponent* each : {rackA, rackB, rackC})
                memory.AddComponent(each);
            memory.AddComponentToDelete(rackB);
        },
        [&](CRuleMemory& memory) {
            // The lists are copied out here because the memory is at hand only inside the
            // callbacks.
            objects = memory.GetObjects();
            marked = memory.GetAutoDeleted();
        });
    EXPECT_EQ(marked, (ComponentList{rackA, rackC}));
    EXPECT_EQ(objects, (VisualObjectList{rackB}));
    // An empty list shows that the run put nothing before the user, so the result does not come
    // from a text that failed with a message.
    EXPECT_TRUE(user.shown.empty());
}

// One call handles one component: pduA is marked and leaves its rack, while pduB, also auto-added,
// keeps its place for a later call.
TEST_F(ChangingTest, DeleteAutoAddedMarksAndDetachesOnlyTheFirst) {
    auto* rack = Part("G-VR42");
    auto* pduA = Part("G-PDU-L8");
    auto* pduB = Part("G-PDU-L8");
    // Stands for a PDU the user placed. Within this test the name hides the fixture's own user.
    auto* user = Part("G-PDU-L8");
    for (IComponent* each : {user, pduA, pduB})
        ASSERT_EQ(rack->AddChild(each, nullptr, 0, 0, 0), PLACE_DONE);
    // The value 1 marks a part as auto-added; AddToMemory sets the same value on what it creates.
    pduA->SetAddedBy(1);
    pduB->SetAddedBy(1);
    ComponentList marked;
    Run(
        "DeleteAutoAdded ( PDU ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            // The user's PDU goes in first, so a rule that simply took the first PDU would fail
            // the checks.
            for (IComponent* each : {user, pduA, pduB})
                memory.AddComponent(each);
        },
        [&](CRuleMemory& memory) { marked = memory.GetAutoDeleted(); });
    EXPECT_EQ(marked, ComponentList{pduA});
    // The marked part is detached but still exists, which is why it can be asked for its
    // container.
    EXPECT_EQ(pduA->GetContainer(), nullptr);
    EXPECT_EQ(pduB->GetContainer(), rack);
    EXPECT_EQ(user->GetContainer(), rack);
}

// Runs the same text with and without DELETE_NOW. Without it the cards are marked and stay in the
// server; with it they are destroyed, and each list or reference that named them must let go.
TEST_F(ChangingTest, DeleteInMarksOrDestroysAndNoMemoryKeepsWhatWasDestroyed) {
    for (bool now : {false, true}) {
        SCOPED_TRACE(now ? "DELETE_NOW" : "marked");
        auto* server = Bare<CGroupComponent>({"SERVER", "BOX"});
        // Made with plain new and handed to the server, not to the fixture, because DELETE_NOW
        // destroys them and a second owner would delete them again.
        auto* cardA = new CComponent;
        cardA->AddKind("CARD");
        auto* cardB = new CComponent;
        cardB->AddKind("CARD");
        ASSERT_EQ(server->AddChild(cardA, nullptr, 0, 0, 0), PLACE_DONE);
        ASSERT_EQ(server->AddChild(cardB, nullptr, 0, 0, 0), PLACE_DONE);
        // Puts the cards into a second memory and into the sorted list as well, so that the
        // deletion has more places to clear than the objects.
        std::string text = "CreateVar ( MEMORY_OBJECT , Spare ) ; SetComponentAdded ( Spare , CARD ) ; "
                           "SortBy ( FAMILY , [ CARD ] ) ; DeleteIn ( TARGET_CONTAINER , CARD";
        text += now ? " , DELETE_NOW ) ; " : " ) ; ";
        // Every list that named a destroyed card is empty again.
        text += "if ( ComponentAdded ( CARD ) ) { return HALT; } ForEach ( COMP_SORTED ) { return HALT; } "
                "return EXIT;";
        ComponentList marked;
        // Starts as the server, so the null expected later must come from the memory and not from
        // a variable left unset.
        IComponent* result = server;
        EXPECT_EQ(Run(
                      text,
                      [&](CRuleMemory& memory) {
                          memory.SetTargetContainer(server);
                          memory.AddComponent(cardA);
                          memory.AddComponent(cardB);
                          // The two cards are spread over the added list, the result and the
                          // selection, so each of these is tested with a card that goes away.
                          memory.AddComponentAdded(cardA);
                          memory.SetResult(cardB);
                          memory.SetSelected(cardA);
                      },
                      [&](CRuleMemory& memory) {
                          marked = memory.GetAutoDeleted();
                          result = memory.GetResult();
                          // Checked only for the destroying run, since marked cards may still be
                          // named.
                          if (now) {
                              EXPECT_EQ(memory.GetSelected(), nullptr);
                              EXPECT_TRUE(memory.GetObjects().empty());
                          }
                      }),
                  now ? 7 : 8);
        // The numbers come from the two probes at the end of the text. After DELETE_NOW neither
        // finds a card and the text reaches EXIT, 7. With cards only marked, cardA is still in the
        // added list, so the first probe returns HALT, 8.
        if (now) {
            EXPECT_TRUE(server->GetChildList().empty());
            EXPECT_TRUE(marked.empty());
            EXPECT_EQ(result, nullptr);
        } else {
            // Marking leaves the children where they are: both are listed and both are still in
            // the server.
            EXPECT_EQ(marked, (ComponentList{cardA, cardB}));
            EXPECT_EQ(server->GetChildList().size(), 2u);
        }
    }
}

// DeleteAllFrom destroys without needing the word DELETE_NOW. Here b is on the list to delete, so
// it is spared and stays both in the rack and in the objects.
TEST_F(ChangingTest, DeleteAllFromDestroysTheKindButSparesTheComponentBeingDeleted) {
    auto* rack = Bare<CGroupComponent>({"RACK"});
    auto* a = new CComponent;
    a->AddKind("PDU");
    auto* b = new CComponent;
    b->AddKind("PDU");
    rack->AddChild(a, nullptr, 0, 0, 0);
    rack->AddChild(b, nullptr, 0, 0, 0);
    VisualObjectList objects;
    ComponentList added;
    ComponentList sorted;
    // Starts as the rack, so a null at the end shows that the memory dropped its reference to the
    // destroyed part.
    IComponent* result = rack;
    // The destroyed PDU leaves every list and reference of the memory.
    Run(
        "DeleteAllFrom ( TARGET_CONTAINER , PDU ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            memory.SetTargetContainer(rack);
            memory.AddComponent(a);
            memory.AddComponent(b);
            memory.AddComponentToDelete(b);
            // From here a is named by the added list, the sorted list and the result too, so each
            // has something to lose.
            memory.AddComponentAdded(a);
            memory.AddSorted(a);
            memory.SetResult(a);
        },
        [&](CRuleMemory& memory) {
            objects = memory.GetObjects();
            added = memory.GetComponentsAdded();
            sorted = memory.GetSorted();
            result = memory.GetResult();
        });
    EXPECT_EQ(rack->GetChildList(), ComponentList{b});
    EXPECT_EQ(objects, VisualObjectList{b});
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(sorted.empty());
    EXPECT_EQ(result, nullptr);
}

// Covers both directions: Ungroup replaces a group by its members, and AddToGroup moves loose
// parts into one.
TEST_F(ChangingTest, GroupsAreFilledAndUngroupLeavesTheMembers) {
    auto* group = Bare<CGroupComponent>({"VIRTUAL_GROUP"});
    std::vector<IComponent*> members;
    for (int i = 0; i < 3; ++i) {
        auto* member = new CComponent;
        member->AddKind("SERVER");
        ASSERT_TRUE(group->AddMember(member, true));
        members.push_back(member);
    }
    // Takes the group out of the fixture's ownership; otherwise it would be deleted a second time
    // at the end.
    Release(group); // the ungrouping destroys it
    VisualObjectList objects;
    Run(
        "Ungroup ( THIS ) ; return EXIT;", [&](CRuleMemory& memory) { memory.AddComponent(group); },
        [&](CRuleMemory& memory) { objects = memory.GetObjects(); });
    // The members take the group's place in the objects, in the order they were added to it.
    EXPECT_EQ(objects, (VisualObjectList{members[0], members[1], members[2]}));
    for (IComponent* member : members) {
        EXPECT_EQ(member->GetContainer(), nullptr);
        // Without their group the members have no owner, so the fixture takes them over.
        owned.push_back(member);
    }

    auto* holder = Bare<CGroupComponent>({"SHELF_GROUP"});
    std::vector<IComponent*> loose;
    // Five disks are more than the two the rule asks for, so the count shows that AddTop stops at
    // its number.
    for (int i = 0; i < 5; ++i)
        loose.push_back(Bare({"DISK"}));
    VisualObjectList left;
    Run(
        "AddToGroup ( SHELF_GROUP , DISK == 0 AddTop [ DISK , 2 ] ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            memory.AddComponent(holder);
            for (IComponent* each : loose)
                memory.AddComponent(each);
        },
        [&](CRuleMemory& memory) { left = memory.GetObjects(); });
    EXPECT_EQ(holder->GetChildList().size(), 2u);
    EXPECT_EQ(left.size(), 4u); // the group and three disks
    EXPECT_TRUE(user.shown.empty());
}

// A table of short texts run over the same server in the same rack. Each row checks the number the
// text returns and the target container it leaves behind.
TEST_F(ChangingTest, TargetContainerAndStatusWords) {
    auto* rack = Part("G-VR42");
    auto* server = Part("G-VX110");
    ASSERT_EQ(rack->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
    // Being built in is what separates two of the rows: ALL_INT accepts any internal status and
    // gives 7, while SIMPLE does not accept this one and gives 8.
    server->SetInternalStatus(BUILT_IN);
    const struct {
        const char* name;
        const char* text;
        int result;
        // The target expected after the run. Rows that only ask a question expect the server,
        // which was the target from the start.
        CVisualObject* target;
    } rows[] = {
        {"from the server to its rack",
         "SetTargetContainer ( USE TARGET_CONTAINER , RACK ) ; if ( TargetContainer ( RACK ) ) { return "
         "EXIT; } "
         "return HALT;",
         7, rack},
        {"RESULT outside a loop is none", "SetTargetContainer ( RESULT ) ; return EXIT;", 7, nullptr},
        {"a test picks the first object", "SetTargetContainer ( RACK ) ; return EXIT;", 7, rack},
        {"a new component of any internal status",
         "if ( ComponentStatus ( COMP_ADDED , NEW , ALL_INT ) ) { return EXIT; } return HALT;", 7, server},
        {"not built in", "if ( ComponentStatus ( COMP_ADDED , NEW , SIMPLE ) ) { return EXIT; } return HALT;",
         8, server},
        {"the added server is placed",
         "if ( NotPlacedComponentAdded ( SERVER ) ) { return HALT; } return EXIT;", 7, server},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CVisualObject* target = nullptr;
        EXPECT_EQ(Run(
                      row.text,
                      [&](CRuleMemory& memory) {
                          // The server comes before the rack, so SetTargetContainer ( RACK ) has
                          // to pass over an object that does not match.
                          memory.AddComponent(server);
                          memory.AddComponent(rack);
                          memory.AddComponentAdded(server);
                          memory.SetTargetContainer(server);
                      },
                      [&](CRuleMemory& memory) { target = memory.GetTargetContainer(); }),
                  row.result);
        EXPECT_EQ(target, row.target);
    }
    EXPECT_TRUE(user.shown.empty());
}

// Covers two cases: a memory that transfers to itself, where nothing may be lost or doubled, and a
// transfer between two memories, where the objects change place.
TEST_F(ChangingTest, MemoryTransfers) {
    auto* a = Bare({"SERVER"});
    auto* b = Bare({"SERVER"});
    // One memory as source and target keeps its lists as they were.
    ComponentList added;
    ComponentList toDelete;
    VisualObjectList objects;
    Run(
        "TransferMemory ( THIS , THIS , COMP_ADDED ) ; TransferMemory ( THIS , THIS , ALL ) ; "
        "TransferMemory ( THIS , THIS , OBJECTS ( SERVER [ NEW , ALL_INT ] ) ) ; "
        "RemoveMemory ( THIS , COMP_TO_DELETE ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            memory.AddComponent(a);
            memory.AddComponent(b);
            memory.AddComponentAdded(a);
            memory.AddComponentAdded(b);
            // Only b is on this list, so RemoveMemory has one object to take out and one to leave.
            memory.AddComponentToDelete(b);
        },
        [&](CRuleMemory& memory) {
            added = memory.GetComponentsAdded();
            toDelete = memory.GetComponentsToDelete();
            objects = memory.GetObjects();
        });
    // Still one entry each, in the old order, after the added components and then everything were
    // transferred onto themselves.
    EXPECT_EQ(added, (ComponentList{a, b}));
    EXPECT_EQ(toDelete, ComponentList{b});   // the list stays
    EXPECT_EQ(objects, VisualObjectList{a}); // what it names leaves the objects

    // Between two memories the objects that pass move.
    Run(
        "CreateVar ( MEMORY_OBJECT , Other ) ; TransferMemory ( THIS , Other , OBJECTS ( SERVER [ NEW , "
        "ALL_INT ] ) ) "
        "; TransferMemory ( Other , THIS , COMP_ADDED ) ; return EXIT;",
        [&](CRuleMemory& memory) {
            memory.AddComponent(a);
            memory.AddComponent(b);
        },
        [&](CRuleMemory& memory) { objects = memory.GetObjects(); });
    // Both servers pass the filter and go to Other. The transfer back names COMP_ADDED, not the
    // objects, so they do not return.
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(user.shown.empty());
}

// AddToMemory creates a part from its global id, and CloneComponent copies one already in the
// memory. In both cases the new parts land in the auto-added list.
TEST_F(ChangingTest, CreationAddsAutoAddedComponentsToTheMemory) {
    ComponentList autoAdded;
    ComponentList shells;
    // The id follows the GID_ prefix. The second id is unknown to the catalogue: it adds nothing
    // and shows no message. This run needs no filling callback.
    Run("AddToMemory ( GID_G_PDU_L8_AUTO ) ; AddToMemory ( GID_NOT_IN_THE_CATALOGUE ) ; return EXIT;", {},
        [&](CRuleMemory& memory) {
            autoAdded = memory.GetAutoAdded();
            shells = memory.GetAutoAddedShell();
        });
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_EQ(autoAdded.size(), 1u);
    // The created part has to be given to the fixture, which then deletes it.
    owned.push_back(autoAdded.front());
    EXPECT_EQ(autoAdded.front()->GetGlobalId(), "G_PDU_L8_AUTO");
    EXPECT_EQ(autoAdded.front()->GetAddedBy(), 1);
    // The shell list names the same object, not a second one, so it is handed over just once.
    EXPECT_EQ(shells.front(), autoAdded.front());
    EXPECT_TRUE(user.shown.empty());

    auto* server = Part("G-VX110");
    Run(
        "CloneComponent ( COMP_ADDED , 3 ) ; return EXIT;",
        [&](CRuleMemory& memory) { memory.AddComponentAdded(server); },
        [&](CRuleMemory& memory) { autoAdded = memory.GetAutoAdded(); });
    // Three copies were asked for, and the source is not counted among them.
    ASSERT_EQ(autoAdded.size(), 3u);
    for (IComponent* copy : autoAdded) {
        owned.push_back(copy);
        EXPECT_NE(copy, server);
        EXPECT_EQ(copy->GetGlobalId(), "G-VX110");
    }
}

// Counts the calls of the duplicate hook, to show that the rule copies through it and not by a way
// of its own.
TEST_F(ChangingTest, CloneComponentCopiesThroughTheFactorysDuplicateRoad) {
    auto* server = Part("G-VX110");
    int throughHook = 0;
    // The hook replaces the copying, so it has to make the copy itself and return it.
    CComponentFactory::SetDuplicateHook([&throughHook](IComponent* source) {
        ++throughHook;
        return CComponentFactory::GetInstance()->CopyComponent(source);
    });
    ComponentList autoAdded;
    Run(
        "CloneComponent ( COMP_ADDED , 2 ) ; return EXIT;",
        [&](CRuleMemory& memory) { memory.AddComponentAdded(server); },
        [&](CRuleMemory& memory) { autoAdded = memory.GetAutoAdded(); });
    // The hook is static and holds a reference to a local counter. Left in place, it would reach a
    // dead variable when a later test clones.
    CComponentFactory::SetDuplicateHook(nullptr);
    for (IComponent* copy : autoAdded)
        owned.push_back(copy);
    // Two copies were asked for, so the hook runs once for each.
    EXPECT_EQ(throughHook, 2);
    EXPECT_EQ(autoAdded.size(), 2u);
}

// Stability on catalogue rows made in memory: a rack with its pivots, parts at known places.
class StabilityTest : public TSLY::Test::BuiltinTest {
protected:
    void SetUp() override {
        // The base is set up first; the columns are then declared, before any test makes a row
        // that uses them.
        BuiltinTest::SetUp();
        for (const char* name : {"pivfrnt", "pivbck", "pivleft", "pivrght", "pivv", "pivstab", "cgw", "cgh",
                                 "cgd", "fwrext", "dynwtcap"})
            rows.Declare(name, "float");
    }
    // The named values go into the catalogue row as text, while weight and height are set on the
    // component itself. The rack belongs to the fixture.
    IComponent* Rack(std::initializer_list<std::pair<const char*, const char*>> values, float weight,
                     double height) {
        auto* rack = Bare({"RACK"});
        rack->SetTemplate(rows.Make<TSLY::Services::Database::CTComponent>(values));
        rack->SetWeight(weight);
        rack->SetHeight(height);
        return rack;
    }
    // With no values given, the part has a catalogue row without any of the declared columns
    // filled.
    IComponent* Load(float weight, std::initializer_list<std::pair<const char*, const char*>> values = {}) {
        auto* part = Bare({"SERVER"});
        part->SetTemplate(rows.Make<TSLY::Services::Database::CTComponent>(values));
        part->SetWeight(weight);
        return part;
    }
    // Mind the direction: 7 means that the check found the rack unstable, 8 that it found nothing.
    // The parts go into the memory before the rack.
    int Check(const char* word, IComponent* rack, std::initializer_list<IComponent*> parts) {
        return Run(std::string("if ( CheckStability ( ") + word + " ) ) { return EXIT; } return HALT;",
                   [&](CRuleMemory& memory) {
                       for (IComponent* part : parts)
                           memory.AddComponent(part);
                       memory.AddComponent(rack);
                   });
    }
    TSLY::Test::InMemoryRows rows;
};

TEST_F(StabilityTest, WeightAgainstTheDynamicCapacity) {
    auto* rack = Rack({{"dynwtcap", "100"}}, 0, 0);
    auto* a = Load(60);
    auto* b = Load(50);
    auto* c = Load(40);
    auto* builtIn = Load(500);
    builtIn->SetInternalStatus(BUILT_IN);
    // 60 + 50 = 110 is above the capacity of 100, so there is a finding.
    EXPECT_EQ(Check("WEIGHT", rack, {a, b}), 7);
    // 60 + 40 = 100 is exactly the capacity, which still holds. The built-in part of 500 is not
    // counted; if it were, the sum would be 600 and the result 7.
    EXPECT_EQ(Check("WEIGHT", rack, {a, c, builtIn}), 8);
    // The same overloaded rack gives no finding under a word the check does not know.
    EXPECT_EQ(Check("SOMETHING", rack, {a, b}), 8);
    EXPECT_EQ(Check("WEIGHT", Load(1), {a, b}), 8); // no rack, no finding
}

TEST_F(StabilityTest, TippingMarginOfExactly25Fails) {
    // Pivots 10 mm either side of the part's centre of gravity: each direction's arm is 10, so
    // the margin is 10 x W (no push: the rack has no height).
    const auto rack = [&] {
        // A lambda, so each check gets a rack of its own with the same figures.
        return Rack({{"pivfrnt", "-10"},
                     {"pivbck", "10"},
                     {"pivleft", "-10"},
                     {"pivrght", "10"},
                     {"pivv", "100"},
                     {"pivstab", "-1000"},
                     {"dynwtcap", "1000"}},
                    0, 0);
    };
    ComponentList counted{Load(2.5f)};
    EXPECT_FALSE(CValidationRules::CheckTipping(counted, rack())); // 10 x 2.5 = 25
    counted = {Load(2.6f)};
    // 10 x 2.6 = 26 lies just above the limit of 25, so the rack stands. CheckTipping returns true
    // for stable, the opposite sense to the Check helper.
    EXPECT_TRUE(CValidationRules::CheckTipping(counted, rack()));
    // Without counted parts every margin is 0: the tilt test fails.
    EXPECT_EQ(Check("TILT", rack(), {}), 7);
    // A forward extension of exactly 25 counts as unstable.
    auto* extension = Rack({{"cgd", "25"}, {"pivstab", "0"}, {"dynwtcap", "1000"}}, 1, 0);
    // No parts are given, so the figure comes from the rack's own row: 25 is a finding, and 26
    // below is not.
    EXPECT_EQ(Check("FORWARD_EXTENSION", extension, {}), 7);
    auto* steady = Rack({{"cgd", "26"}, {"pivstab", "0"}, {"dynwtcap", "1000"}}, 1, 0);
    EXPECT_EQ(Check("FORWARD_EXTENSION", steady, {}), 8);
}

// Shows the limit from both sides, once with a load heavy enough to reach it and once with one
// that stays below.
TEST_F(StabilityTest, ThePushStopsAtItsLimit) {
    // 0.2 x 200 = 40 is held at 25.493: with height 1000 the push takes 25493 off each margin.
    auto* rack =
        Rack({{"pivfrnt", "-200"}, {"pivbck", "200"}, {"pivleft", "-200"}, {"pivrght", "200"}}, 0, 1000);
    ComponentList counted{Load(200)}; // margin 200 x 200 - 25493 = 14507
    // This passes only because of the limit: a push of the full 40 would take 40 x 1000 = 40000
    // off 200 x 200 = 40000 and leave a margin of 0.
    EXPECT_TRUE(CValidationRules::CheckTipping(counted, rack));
    counted = {Load(127)}; // 200 x 127 - 1000 x 25.4 = 0
    // Here the push is 0.2 x 127 = 25.4, under the limit, so it counts in full and uses up the
    // whole margin.
    EXPECT_FALSE(CValidationRules::CheckTipping(counted, rack));
}

} // namespace
