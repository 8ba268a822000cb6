// The configuration's component operations: where a picked component goes, what the user is
// told when it does not fit, drag-over and deletion. The placement rules' own work is stood in
// for; the roads, words and targets are the configuration's.
#include "domain/configurator/CConfiguration.h"
#include "component/PlacementTestEnv.h"
#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"

#include <gtest/gtest.h>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Test::Make;

namespace {

class ConfigurationTest : public TSLY::Test::DemoPlacementTest {
protected:
    void SetUp() override {
        DemoPlacementTest::SetUp();
        m_previousPath = TSLY::Platform::GetAppPath();
        TSLY::Platform::SetAppPath(TSLY::Test::SourceDir() + "/installation/");
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        configuration = document.GetConfiguration();
        CBriselDoc::SetActiveDocument(&document);
        suite = configuration->GetSuite();
        rack = Make<CContainer>("G-VR42");
        ASSERT_EQ(suite->AddChild(rack, nullptr, 0, 0, 0), PLACE_DONE);
        configuration->SetActiveArea(suite);
        suite->SelectComponent(rack);
        CRuleFunctionCall::SetRunner([this](const std::string& name, CRuleMemory& memory) {
            runs.push_back(name);
            auto* target = memory.GetTargetContainer();
            targets.push_back(target);
            if (name == "Compatible" && !compatible)
                return 0x10000001;
            if (name == "Filter" && dropByFilter)
                memory.GetObjects().clear();
            if (name == "Place")
                return target->AddChild(memory.GetComponentsAdded().front(), nullptr, 0, 0, 0) == PLACE_DONE
                           ? 7
                           : 0x10000001;
            return 7;
        });
    }
    void TearDown() override {
        CRuleFunctionCall::SetRunner(nullptr);
        CLocator::Destroy();
        CMessageList::Destroy();
        TSLY::Platform::SetAppPath(m_previousPath);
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
    bool compatible = true;
    bool dropByFilter = false;
    std::string m_previousPath;
};

TEST_F(ConfigurationTest, AServerPickedWithARackSelectedLandsInThatRack) {
    auto* server = Make<CContainer>("G-VX220");
    int modified = 0;
    configuration->SetModifiedListener([&modified] { ++modified; });
    EXPECT_EQ(configuration->AddComponent(server), 7);
    EXPECT_EQ(runs, (std::vector<std::string>{"Compatible", "Filter", "ValidTargetContainer", "Place"}));
    for (CVisualObject* target : targets)
        EXPECT_EQ(target, rack);
    EXPECT_EQ(server->GetContainer("RACK"), rack);
    EXPECT_TRUE(configuration->IsModified());
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConfigurationTest, AnOptionSuitePartGoesToTheSuite) {
    auto* option = new CComponent;
    option->AddKind("OPTIONSUITE");
    configuration->AddComponent(option);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front(), suite);
    option->DetachFromContainer();
    delete option;
}

TEST_F(ConfigurationTest, AMisfitIsRefusedWithBothDescriptionsAndPlacedNowhere) {
    for (bool byFilter : {false, true}) {
        compatible = byFilter; // refused by the compatibility rule, then by the filter
        dropByFilter = byFilter;
        boxes.shown.clear();
        runs.clear();
        auto* server = Make<CContainer>("G-VX220");
        EXPECT_EQ(configuration->AddComponent(server), 0x10000001);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "The component " + server->GetDescription() + " does not fit in " + rack->GetDescription());
        EXPECT_EQ(server->GetContainer(), nullptr);
        EXPECT_EQ(std::find(runs.begin(), runs.end(), "Place"), runs.end());
        EXPECT_FALSE(configuration->IsModified());
        delete server;
    }
}

TEST_F(ConfigurationTest, ABuiltInPartIsNotDeletedAndDragOverTestsRunOnCopies) {
    auto* part = Make<CContainer>("G-VX220");
    ASSERT_EQ(configuration->AddComponent(part), 7);
    part->SetInternalStatus(BUILT_IN);
    runs.clear();
    EXPECT_FALSE(configuration->DeleteComponent(part, nullptr));
    EXPECT_EQ(CLocator::GetInstance()->Delete(configuration, part, nullptr), 8);
    EXPECT_TRUE(runs.empty());
    part->SetInternalStatus(SIMPLE);

    const std::string before = TSLY::Test::Dump(rack);
    auto* dragged = Make<CContainer>("G-VX220");
    // Onto another copy of the same catalogue item: refused before any rule runs.
    EXPECT_FALSE(configuration->MoveComponent(dragged, part, nullptr, nullptr));
    EXPECT_TRUE(runs.empty());
    configuration->MoveComponent(dragged, rack, nullptr, nullptr);
    CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(TSLY::Test::Dump(rack), before);
    EXPECT_EQ(dragged->GetContainer(), nullptr);
    delete dragged;
}

} // namespace
