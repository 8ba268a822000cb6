// The locator's side of every placement road: which memory each rule sees, in which order, with
// which words, and what it makes of the result. The rules' own work is stood in for.
#include "domain/configurator/CLocator.h"
#include "component/PlacementTestEnv.h"
#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/rules/CRuleFunctionCall.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleMemory;

namespace {

// What one rule run saw.
struct RuleRun {
    // Everything is kept as text taken during the call, so a run can still be compared after the
    // memory or its components have changed.
    std::string name;
    std::string words;
    std::string objects;
    std::string added;
    std::string toDelete;
    // A dash stands for a rule run without a target container.
    std::string target;
};

// A runner installed in SetUp takes the place of the rules. It records what the locator put into
// the memory and then answers: results sets the return code by rule name, 7 if there is no entry,
// and redirect lets ValidTargetContainer choose another target. The components are a rack with a
// server in it and a loose part.
class LocatorTest : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // No settings here: arrangement is switched on as the demo solution does.
        configuration.SetAutoArrange(true);
        CRuleFunctionCall::SetRunner([this](const std::string& name, CRuleMemory& memory) {
            RuleRun run{name,
                        Join(memory.GetStrings()),
                        Names(memory.GetObjects()),
                        Names(memory.GetComponentsAdded()),
                        Names(memory.GetComponentsToDelete()),
                        memory.GetTargetContainer() ? memory.GetTargetContainer()->GetName() : "-"};
            // Recorded before redirect acts, so the target of a run is the one the locator passed
            // in.
            runs.push_back(run);
            // A null redirect leaves the target alone, so this runner cannot clear it; the test
            // that needs no valid container installs its own.
            if (name == "ValidTargetContainer" && redirect)
                memory.SetTargetContainer(redirect);
            // find is used because results[name] would add an entry of 0 for a rule without one.
            auto result = results.find(name);
            return result == results.end() ? 7 : result->second;
        });
        rack = Named(new CGroupComponent, "rack");
        rack->AddKind("RACK");
        server = Named(new CComponent, "server");
        rack->AddChild(server, nullptr);
        part = Named(new CComponent, "part");
    }
    void TearDown() override {
        // The runner captures this fixture, so it is taken out before the fixture goes.
        CRuleFunctionCall::SetRunner(nullptr);
        delete part;
        delete rack;
        CLocator::Destroy();
        ComponentTest::TearDown();
    }
    template <typename T> static T* Named(T* component, const std::string& name) {
        component->SetName(name);
        return component;
    }
    static std::string Join(const std::vector<std::string>& words) {
        std::string text;
        for (const auto& w : words)
            text += (text.empty() ? "" : " ") + w;
        return text;
    }
    template <typename List> static std::string Names(const List& list) {
        std::string text;
        for (const auto* o : list)
            text += (text.empty() ? "" : " ") + o->GetName();
        return text;
    }

    CLocator* locator = CLocator::GetInstance();
    CConfiguration configuration{"Config 1"};
    std::vector<RuleRun> runs;
    std::map<std::string, int> results;
    CVisualObject* redirect = nullptr;
    CGroupComponent* rack = nullptr;
    IComponent* server = nullptr;
    CComponent* part = nullptr;
};

TEST_F(LocatorTest, DropRunsValidTargetThenPlaceWithTheirWordsAndMemory) {
    const CLocator::StringList extra{"MINE"};
    EXPECT_EQ(locator->DropComponent(&configuration, part, rack, nullptr, &extra), 7);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, "ValidTargetContainer");
    // The caller's MINE does not reach this rule; it goes to Place, in front of the locator's own
    // words.
    EXPECT_EQ(runs[0].words, "AUTO_ARRANGE_ON VALID_CONTAINER_FOR_ADDING");
    EXPECT_EQ(runs[0].objects, "rack part");
    EXPECT_EQ(runs[0].added, "part");
    EXPECT_EQ(runs[0].target, "rack");
    EXPECT_EQ(runs[1].name, "Place");
    EXPECT_EQ(runs[1].words, "MINE PLACE_AUTO_ON AAON_ADDING");
    EXPECT_EQ(runs[1].objects, "part server rack"); // the container comes last
    EXPECT_EQ(runs[1].added, "part");
    EXPECT_EQ(runs[1].target, "rack");

    runs.clear();
    configuration.SetAutoArrange(false);
    auto* other = Named(new CGroupComponent, "other");
    // With redirect set, the first rule swaps the target, and Place must get other although the
    // caller named the rack.
    redirect = other;
    locator->DropComponent(&configuration, part, rack, nullptr, nullptr);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].words, "AUTO_ARRANGE_OFF VALID_CONTAINER_FOR_ADDING");
    EXPECT_EQ(runs[1].words, "PLACE_AUTO_OFF DROP_ACTIVE");
    EXPECT_EQ(runs[1].target, "other");
    delete other;
    // The runner reads redirect on every ValidTargetContainer, so it must not keep pointing at the
    // deleted container.
    redirect = nullptr;

    runs.clear();
    part->AddKind("BOARD_ITEM");
    results["Place"] = 8;
    EXPECT_EQ(locator->DropComponent(nullptr, part, rack, nullptr, nullptr), 8);
    // For a board item PLACE_INTERNAL stands in place of the auto-arrange words; here there is no
    // configuration to ask either.
    EXPECT_EQ(runs[1].words, "PLACE_INTERNAL");
}

TEST_F(LocatorTest, WithoutAValidContainerNothingIsPlaced) {
    redirect = nullptr;
    CRuleFunctionCall::SetRunner([this](const std::string& name, CRuleMemory& memory) {
        runs.push_back(RuleRun{name, {}, {}, {}, {}, {}});
        if (name == "ValidTargetContainer")
            memory.SetTargetContainer(nullptr);
        return 7;
    });
    EXPECT_EQ(locator->DropComponent(&configuration, part, rack, nullptr, nullptr), 0x10000001);
    EXPECT_FALSE(locator->Place(&configuration, part, rack, nullptr, nullptr));
    for (const RuleRun& run : runs)
        EXPECT_EQ(run.name, "ValidTargetContainer");
}

TEST_F(LocatorTest, DeleteRefusesBuiltInPartsAndWorksAboveGroups) {
    server->SetInternalStatus(BUILT_IN);
    // The refusal comes from the status alone, before a rule is asked.
    EXPECT_EQ(locator->Delete(&configuration, server, nullptr), 8);
    server->SetInternalStatus(INTEGRATED_IN);
    EXPECT_EQ(locator->Delete(&configuration, server, nullptr), 8);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(locator->Delete(&configuration, part, nullptr), 7); // held by nothing
    EXPECT_TRUE(runs.empty());

    auto* group = Named(new CGroupComponent, "group");
    group->AddKind("GROUP");
    auto* holder = Named(new CComponent, "holder");
    holder->SetContainer(configuration.GetSuite()); // so that it can be selected
    group->SetContainer(holder);                    // the rules' stand-ins need no lists, only the way up
    auto* member = Named(new CComponent, "member");
    member->SetContainer(group);
    member->SetInternalStatus(SIMPLE);
    const CLocator::StringList extra{"MINE"};
    ASSERT_EQ(member->GetContainer(), group);
    EXPECT_EQ(locator->Delete(&configuration, member, &extra), 7);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].words, "AUTO_ARRANGE_ON VALID_CONTAINER_FOR_DELETING");
    // The member hangs in a group, and the target is the group's container: the climb goes past
    // GROUP.
    EXPECT_EQ(runs[0].target, "holder");
    EXPECT_EQ(runs[0].toDelete, "member");
    EXPECT_EQ(runs[1].name, "Delete");
    // Here the caller's words come last, whereas Place gets them first.
    EXPECT_EQ(runs[1].words, "AAON_DELETING ASK_CONNECTIONS MINE");
    EXPECT_EQ(runs[1].target, "holder");
    EXPECT_EQ(runs[1].toDelete, "member");
    EXPECT_EQ(configuration.GetSelected(), holder);
    // These links were set upwards without AddChild, so they are cut by hand and the three objects
    // are deleted one by one.
    member->SetContainer(nullptr);
    group->SetContainer(nullptr);
    delete member;
    delete group;
    holder->SetContainer(nullptr);
    delete holder;
}

TEST_F(LocatorTest, FilterRefillsBothListsFromWhatTheRuleLeft) {
    CRuleFunctionCall::SetRunner([](const std::string&, CRuleMemory& memory) {
        // GetObjects returns a reference, so the erase changes the memory that the locator reads
        // after the rule.
        memory.GetObjects().erase(memory.GetObjects().begin());
        return 7;
    });
    CLocator::VisualObjectList components{server, part};
    // The first list is null and is passed over; the second is rewritten in place, and server is
    // gone from it.
    EXPECT_EQ(locator->FilterCompatible(nullptr, &components, rack, nullptr), 7);
    EXPECT_EQ(Names(components), "part");
}

TEST_F(LocatorTest, CompatibleAndNamingAnswerFromTheirRules) {
    EXPECT_TRUE(locator->Compatible(part, rack));
    EXPECT_EQ(runs[0].name, "Compatible");
    EXPECT_EQ(runs[0].objects, "part server rack");
    results["Compatible"] = 0x10000001;
    EXPECT_FALSE(locator->Compatible(part, rack));
    EXPECT_EQ(locator->Naming(&configuration, part), 7);
    EXPECT_EQ(runs.back().name, "Naming");
    EXPECT_EQ(runs.back().added, "part");
}

class DragOverTest : public TSLY::Test::DemoPlacementTest {};

TEST_F(DragOverTest, TheDragOverTestWorksOnCopiesAndLeavesTheModelAlone) {
    auto* rack = TSLY::Test::Make<CContainer>("G-VR42");
    auto* server = TSLY::Test::Make<CContainer>("G-VX220");
    ASSERT_EQ(rack->AddChild(server, nullptr, 0, 0, 0), PLACE_DONE);
    auto* loose = TSLY::Test::Make<CContainer>("G-VX220");
    // The dump and the spaces are compared apart, since a placement could leave a mark in one and
    // not in the other.
    const std::string before = TSLY::Test::Dump(rack);
    const auto spaces = TSLY::Test::SpacesOf(rack);
    CConfiguration configuration{"Config 1"};
    int placed = -1;
    // The stand-in for "Place" tries the copy in the container's copy, as the rule would.
    CRuleFunctionCall::SetRunner([&](const std::string& name, CRuleMemory& memory) {
        if (name != "Place")
            return 7;
        auto* copy = memory.GetComponentsAdded().front();
        auto* target = static_cast<IComponent*>(memory.GetTargetContainer());
        // The dragged server and the rack must come in as other objects than the model's; the try
        // below would otherwise change the rack itself.
        EXPECT_NE(copy, server);
        EXPECT_NE(target, rack);
        placed = target->AddChild(copy, nullptr, 0, 0, 0);
        return 7;
    });
    // The server is dragged within the rack that already holds it, the loose one from outside;
    // both are tried with and without arrangement, four runs in all.
    for (IComponent* dragged : {static_cast<IComponent*>(server), static_cast<IComponent*>(loose)}) {
        for (bool autoArrange : {true, false}) {
            configuration.SetAutoArrange(autoArrange);
            EXPECT_TRUE(CLocator::GetInstance()->Place(&configuration, dragged, rack, nullptr, nullptr));
            EXPECT_NE(placed, -1);
            // The garbage collector runs before the comparison, so that a mark left on the model
            // by its deletions would show too.
            CGarbageCollector::GetInstance()->CleanUp();
            EXPECT_EQ(TSLY::Test::Dump(rack), before);
            EXPECT_EQ(TSLY::Test::SpacesOf(rack), spaces);
        }
    }
    EXPECT_EQ(server->GetContainer(), rack);
    EXPECT_EQ(loose->GetContainer(), nullptr);
    // The runner refers to locals of this test, so it must go before they do.
    CRuleFunctionCall::SetRunner(nullptr);
    CLocator::Destroy();
    delete loose;
    delete rack;
}

} // namespace
