// The configuration's component operations: where a picked component goes, what the user is
// told when it does not fit, drag-over and deletion, through the demo solution's rules. Only
// the rules that put a component into a container or take it out ("Place", "Delete") are stood
// in for; the others run as the solution writes them.
#include "domain/configurator/CConfiguration.h"
#include "component/PlacementTestEnv.h"
#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CFinder.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"

#include <gtest/gtest.h>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CFinder;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleManager;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Test::Make;

namespace {

// Puts one rack into the suite of a fresh document and selects it, which is the starting point of
// the tests below. Rule calls pass through a runner that logs the rule name and the target
// container side by side, so a test can check which rules ran, in what order and against what.
class ConfigurationTest : public TSLY::Test::DemoPlacementTest {
protected:
    void SetUp() override {
        DemoPlacementTest::SetUp();
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        TSLY::Services::INIManager::CIni::Destroy();
        ASSERT_TRUE(CRuleManager::GetInstance()->LoadRuleFiles(catalogue.copy.path()));
        // Loading the messages and rules must not have shown a box, since the tests count the
        // boxes from zero.
        ASSERT_TRUE(boxes.shown.empty());
        configuration = document.GetConfiguration();
        CBriselDoc::SetActiveDocument(&document);
        suite = configuration->GetSuite();
        // The rack goes into the suite directly and before the runner is set, so the setup leaves
        // nothing in the log of rule calls.
        rack = Make<CContainer>("G-VR42");
        ASSERT_EQ(suite->AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
        configuration->SetActiveArea(suite);
        // The selection steers the later picks: a component added without a target goes to the
        // selected rack, unless its kind sends it elsewhere.
        suite->SelectComponent(rack);
        // The runner sees each rule call first. It logs the call, then either returns a result of
        // its own or returns RUN_REAL to let the solution's rule run. It captures the fixture, so
        // it must be removed before the fixture goes away.
        CRuleFunctionCall::SetRunner([this](const std::string& name, CRuleMemory& memory) {
            runs.push_back(name);
            targets.push_back(memory.GetTargetContainer());
            // The filter still returns 7 here. The refusal shows only in the emptied object list,
            // so the caller has to look at the list and not just at the result.
            if (name == "Filter" && dropByFilter) {
                memory.GetObjects().clear();
                return 7;
            }
            if (name == "ApplyAutoArrangeOn")
                return arrangeResult;
            // Stands in for the rule by adding the first component to the target. A container that
            // does not answer PLACE_DONE turns into 0x10000001, the result the tests expect for a
            // refusal. The memory must hold a target and at least one component.
            if (name == "Place") {
                CVisualObject* target = memory.GetTargetContainer();
                return target->AddChild(memory.GetComponentsAdded().front(), nullptr, 0, 0, 0) == PLACE_DONE
                           ? 7
                           : 0x10000001;
            }
            return CRuleFunctionCall::RUN_REAL;
        });
    }
    void TearDown() override {
        // The runner is global and refers to this fixture, so it is taken out first; otherwise a
        // rule call after the test would reach a destroyed object.
        CRuleFunctionCall::SetRunner(nullptr);
        CLocator::Destroy();
        CRuleManager::Destroy();
        CMessageList::Destroy();
        configuration->Reset(); // components go before the catalogue
        CBriselDoc::SetActiveDocument(nullptr);
        DemoPlacementTest::TearDown();
    }

    CBriselDoc document;
    CConfiguration* configuration = nullptr;
    CSuite* suite = nullptr;
    IComponent* rack = nullptr;
    TSLY::Test::ScriptedUserMessages boxes;
    std::vector<std::string> runs;
    std::vector<CVisualObject*> targets;
    // When true, the runner empties the filter's object list; when false, the solution's own
    // filter runs.
    bool dropByFilter = false;
    int arrangeResult = 7;
};

TEST_F(ConfigurationTest, AServerPickedWithARackSelectedLandsInThatRack) {
    auto* server = Make<CContainer>("G-VX220");
    int modified = 0;
    configuration->SetModifiedListener([&modified] { ++modified; });
    EXPECT_EQ(configuration->AddComponent(server), 7);
    // The order is part of the contract: compatibility, filter and target check come before
    // anything is placed, so a refusal at an earlier step leaves the containers untouched.
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible", "Filter", "ValidTargetContainer", "Place"}));
    for (CVisualObject* target : targets)
        EXPECT_EQ(target, rack);
    EXPECT_EQ(server->GetContainer("RACK"), rack);
    EXPECT_TRUE(configuration->IsModified());
    // The listener fires once for the whole pick, not once per rule.
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(configuration->ApplyNaming(server), 7);
}

// The rack is still selected from the setup, yet the kind alone redirects the part to the suite,
// and the rules see the suite as target from the first call on.
TEST_F(ConfigurationTest, AnOptionSuitePartGoesToTheSuite) {
    auto* option = new CComponent;
    option->AddKind("OPTIONSUITE");
    EXPECT_EQ(configuration->AddComponent(option), 7);
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible", "Filter", "ValidTargetContainer", "Place"}));
    for (CVisualObject* target : targets)
        EXPECT_EQ(target, suite);
    EXPECT_EQ(option->GetContainer(), suite);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConfigurationTest, AMisfitIsRefusedWithBothDescriptionsAndLeavesNeitherModelNorCart) {
    CShoppingArea cart;
    const std::string before = TSLY::Test::Dump(rack);
    auto* card = Make<CComponent>("G-CARD-NIC2"); // a card goes into a box, not into a rack
    // The id is read now because the cart is asked for it again after the card has been deleted.
    const int id = card->GetRunTimeID();
    TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(card); // as the factory does
    ASSERT_NE(cart.FindGroup(id), nullptr);
    EXPECT_EQ(configuration->AddComponent(card), 0x10000001);
    // The refusal by the first rule ends the chain, so neither the filter nor the placement runs.
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The component " + card->GetDescription() + " does not fit in " + rack->GetDescription());
    // A refused component has no container, so it still belongs to the caller, who must delete it.
    EXPECT_EQ(card->GetContainer(), nullptr);
    EXPECT_FALSE(configuration->IsModified());
    delete card; // as the document does with a refused pick
    EXPECT_EQ(cart.FindGroup(id), nullptr);
    EXPECT_EQ(TSLY::Test::Dump(rack), before);

    // A compatible component that the filter leaves out is refused the same way.
    dropByFilter = true;
    // Both logs are emptied so that the counts below concern the second pick alone.
    runs.clear();
    boxes.shown.clear();
    auto* server = Make<CContainer>("G-VX220");
    EXPECT_EQ(configuration->AddComponent(server), 0x10000001);
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible", "Filter"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The component " + server->GetDescription() + " does not fit in " + rack->GetDescription());
    EXPECT_EQ(server->GetContainer(), nullptr);
    delete server;
    EXPECT_EQ(TSLY::Test::Dump(rack), before);
}

TEST_F(ConfigurationTest, ABuiltInPartIsNotDeletedAndDragOverLeavesTheModelUnchanged) {
    auto* part = Make<CContainer>("G-VX220");
    ASSERT_EQ(configuration->AddComponent(part), 7);
    // The status is switched to built in only after the server has been placed, and is set back
    // below so that the same server can serve in the drag-over part.
    part->SetInternalStatus(BUILT_IN);
    runs.clear();
    EXPECT_FALSE(configuration->DeleteComponent(part, nullptr));
    // The locator refuses on its own with 8, before a rule is called, so the protection of
    // built-in parts does not depend on the solution's rules.
    EXPECT_EQ(CLocator::GetInstance()->Delete(configuration, part, nullptr), 8);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(part->GetContainer(), rack);
    part->SetInternalStatus(SIMPLE);

    // Taken with the placed server already in the rack; each drag-over has to leave exactly this
    // state behind.
    const std::string before = TSLY::Test::Dump(rack);
    auto* dragged = Make<CContainer>("G-VX220");
    // Onto another copy of the same catalogue item: refused before any rule runs.
    EXPECT_FALSE(configuration->MoveComponent(dragged, part, nullptr, nullptr));
    EXPECT_TRUE(runs.empty());
    // The placed server dragged over its own rack, and a new one: the rules place copies only.
    for (IComponent* component : {static_cast<IComponent*>(part), static_cast<IComponent*>(dragged)}) {
        runs.clear();
        // (the stand-in for "Place" takes only a copy that no container holds)
        EXPECT_EQ(configuration->MoveComponent(component, rack, nullptr, nullptr), component == dragged);
        EXPECT_EQ(runs, (std::vector<std::string>{"Compatible", "Filter", "ValidTargetContainer", "Place"}));
        // The rack is compared only after the collector has run, because a copy placed during the
        // drag may stay until then.
        CGarbageCollector::GetInstance()->CleanUp();
        EXPECT_EQ(TSLY::Test::Dump(rack), before);
    }
    EXPECT_EQ(part->GetContainer(), rack);
    EXPECT_EQ(dragged->GetContainer(), nullptr);
    // The drag never gave this server a container, so nothing else will delete it; the placed one
    // belongs to the rack.
    delete dragged;
    // A card over the rack: the compatibility rule refuses, and "Place" never runs.
    auto* card = Make<CComponent>("G-CARD-NIC2");
    runs.clear();
    EXPECT_FALSE(configuration->MoveComponent(card, rack, nullptr, nullptr));
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible"}));
    delete card;
}

TEST_F(ConfigurationTest, WhatIsShownAfterAChangeAndTheStatusOfTheSelection) {
    auto* server = Make<CContainer>("G-VX220");
    ASSERT_EQ(configuration->AddComponent(server), 7);
    configuration->SelectAfterChange(nullptr);
    EXPECT_EQ(configuration->GetSelectedComponent(), nullptr);
    // With nothing selected the status is the lowest int, the top bit alone, which cannot be
    // confused with the small values used below.
    EXPECT_EQ(configuration->GetSelectedStatus(), static_cast<int>(0x80000000u));
    configuration->SelectAfterChange(suite); // an area shows its first descendant
    EXPECT_EQ(configuration->GetSelectedComponent(), rack);
    // The real status is kept and put back afterwards, because the later steps need the walk to
    // stop at the rack again.
    const int rackStatus = rack->GetExternalStatus();
    rack->SetExternalStatus(0); // a rack the walk passes over: the first part in it
    configuration->SelectAfterChange(suite);
    EXPECT_EQ(configuration->GetSelectedComponent(), server);
    rack->SetExternalStatus(rackStatus);
    configuration->SelectAfterChange(server); // nothing below it: its rack, without rack units
    EXPECT_EQ(configuration->GetSelectedComponent(), rack);
    // The same call gave the rack a moment ago. With this kind the server counts as a rack unit,
    // so the rack now has one to show.
    server->AddKind("UNIT_COMPONENT");
    configuration->SelectAfterChange(server); // the rack's first rack unit
    EXPECT_EQ(configuration->GetSelectedComponent(), server);
    configuration->SelectAfterChange(rack);
    EXPECT_EQ(configuration->GetSelectedComponent(), server);

    server->SetExternalStatus(1);
    EXPECT_EQ(configuration->GetSelectedStatus(), 1);
    // The values 1 and 2 replace each other, while 4 is switched on and off independently.
    // Starting from 1: setting 2 gives 2, setting 4 gives 6, setting 1 gives 5 with the 4 kept,
    // and setting 4 again leaves 1.
    configuration->SetSelectedStatus(2);
    EXPECT_EQ(server->GetExternalStatus(), 2);
    configuration->SetSelectedStatus(4);
    EXPECT_EQ(configuration->GetSelectedStatus(), 6);
    configuration->SetSelectedStatus(1);
    EXPECT_EQ(server->GetExternalStatus(), 5);
    configuration->SetSelectedStatus(4);
    EXPECT_EQ(server->GetExternalStatus(), 1);

    std::vector<IComponent*> contents;
    // The area contents stop at the direct children, so only the rack appears; GetComponents also
    // goes down into the rack and lists the server after it.
    configuration->GetAreaContents(contents);
    EXPECT_EQ(contents, std::vector<IComponent*>{rack});
    contents.clear();
    configuration->GetComponents(contents, ALL_EXT, ALL_INT);
    EXPECT_EQ(contents, (std::vector<IComponent*>{rack, server}));
    EXPECT_FALSE(configuration->IsEmpty());

    // Both flags start as false so that each result of the rule can be told apart: a failure
    // leaves them alone, and a result of 7 sets both.
    configuration->SetModified(false);
    configuration->SetAutoArrange(false);
    arrangeResult = 0x10000001;
    EXPECT_EQ(configuration->ApplyAutoArrangeOn(), 0x10000001);
    EXPECT_FALSE(configuration->IsAutoArrange());
    EXPECT_FALSE(configuration->IsModified());
    arrangeResult = 7;
    EXPECT_EQ(configuration->ApplyAutoArrangeOn(), 7);
    EXPECT_TRUE(configuration->IsAutoArrange());
    EXPECT_TRUE(configuration->IsModified());
    // The arrange rule works on the active area, even though a component inside the rack is
    // selected.
    EXPECT_EQ(targets.back(), suite);

    // This deletes the rack and the server, so the pointers to them must not be used afterwards.
    // The teardown resets the configuration a second time, which has to work on an empty one.
    configuration->Reset();
    EXPECT_TRUE(configuration->IsEmpty());
}

// Asks the rule directly, without placing anything. The five parts therefore never get a container
// and are deleted by hand at the end.
TEST_F(ConfigurationTest, TheDemoCompatibilityRuleByKindOfPartAndTarget) {
    auto* server = Make<CContainer>("G-VX220");
    auto* card = Make<CComponent>("G-CARD-NIC2");
    auto* otherRack = Make<CContainer>("G-VR25");
    auto* software = Make<CComponent>("G-SW-OS-STD");
    auto* otherServer = Make<CContainer>("G-VX110");
    struct Case {
        IComponent* component;
        CVisualObject* target;
        bool fits;
    };
    // The rows pair an accepted target with a refused one where possible: a server fits the rack
    // and the suite but not another server, and a card fits a server but neither the rack nor the
    // suite.
    const Case cases[] = {
        {server, rack, true},       {server, suite, true},   {server, otherServer, false},
        {card, otherServer, true},  {card, rack, false},     {card, suite, false},
        {otherRack, suite, true},   {otherRack, rack, true}, {software, otherServer, true},
        {otherServer, card, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLocator::GetInstance()->Compatible(c.component, c.target), c.fits)
            << c.component->GetDescription() << " into " << c.target->GetDescription();
    EXPECT_TRUE(boxes.shown.empty()); // the rule reads without a compilation error
    // The casts give the list one element type; without them it would mix CContainer and
    // CComponent pointers and not compile.
    for (IComponent* part : {static_cast<IComponent*>(server), static_cast<IComponent*>(card),
                             static_cast<IComponent*>(otherRack), static_cast<IComponent*>(software),
                             static_cast<IComponent*>(otherServer)})
        delete part;
}

TEST_F(ConfigurationTest, CategoryComponentsComeFromTheCatalogueForThePartAndItsInnerPartsButNotBoxes) {
    auto gids = [](const std::vector<TSLY::Services::Database::CTXmlBase*>& rows) {
        std::vector<std::string> out;
        for (const auto* row : rows)
            out.push_back(row->GetValue("gid"));
        return out;
    };
    // The comparison is by order as well as content, so these ids stand in the order in which the
    // finder returns them.
    const std::vector<std::string> memory{"G-MEM-8G", "G-MEM-16G", "G-MEM-32G"};
    CFinder* finder = CFinder::GetInstance();
    auto* server = Make<CContainer>("G-VX110");
    std::vector<TSLY::Services::Database::CTXmlBase*> out;
    finder->GetCategoryComponents(server, "Memory", out, false);
    EXPECT_EQ(gids(out), memory);

    // The holder is on the stack and takes both children with it at the end of the test, so they
    // are not deleted separately.
    CGroupComponent holder; // no template of its own
    auto* inner = new CComponent;
    // The inner part and the server share one template and differ in class. If the box were
    // searched too, the result would hold six rows instead of three.
    inner->SetTemplate(TSLY::Test::TemplateOf("G-VX110"));
    holder.AddChild(inner, nullptr);
    holder.AddChild(server, nullptr); // a box answers for itself
    out.clear();
    finder->GetCategoryComponents(&holder, "Memory", out, false);
    EXPECT_EQ(gids(out), memory);

    // The inner parts' rows come after the holder's own, which stay.
    holder.SetTemplate(TSLY::Test::TemplateOf("G-VX110"));
    out.clear();
    finder->GetCategoryComponents(&holder, "Memory", out, false);
    // Duplicates are kept: three rows from the holder's new template, then the same three from the
    // inner part, and still none from the server.
    std::vector<std::string> twice = memory;
    twice.insert(twice.end(), memory.begin(), memory.end());
    EXPECT_EQ(gids(out), twice);
}

} // namespace
