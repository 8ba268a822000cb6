// A paste with the bundled solution's own rule files in place of scripted results.
#include "document/CClipboardManager.h"
#include "document/SolutionTestEnv.h"
#include "domain/configurator/CCabler.h"
#include "domain/rules/CRuleManager.h"
#include "support/ScriptedClipboard.h"

using namespace TSLY::Test;
using TSLY::Services::Persistent::CClipboardManager;

namespace {

using DemoRulesPasteTest = SolutionTest;

// No runner is set here, so the verdicts on placing, validating and connecting come from the
// loaded rule files. The steps are those of a paste taken one at a time: copy, read back, then ask
// about connections.
TEST_F(DemoRulesPasteTest, APasteValidatedByTheDemoRulesMakesANewServer) {
    ScriptedClipboard clipboard;
    ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
    IComponent* rack = Make("G-VR42");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(document->GetConfiguration()->GetSuite())
                  ->AddChild(rack, nullptr, 0, 0, 0),
              TSLY::Domain::Component::PLACE_DONE);
    IComponent* server = Make("G-VX220");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(server, nullptr),
              TSLY::Domain::Component::PLACE_DONE);

    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy));
    // Needed besides the check on the return value, because PasteComponents can succeed and still
    // give no component, as it does for a payload it refuses.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGlobalId(), "G-VX220");
    EXPECT_NE(copy->GetRunTimeID(), server->GetRunTimeID());
    // The demo's "ConnectionsPaste.rul" lets pasted connections come back.
    EXPECT_TRUE(TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectPastedComponents(
        copy, document->GetConfiguration(), document->GetConfiguration()->GetSuite()));
    // The manager is a singleton, so it is destroyed here to keep what it holds of this test from
    // reaching the next one.
    CClipboardManager::DestroyInstance();
}

} // namespace
