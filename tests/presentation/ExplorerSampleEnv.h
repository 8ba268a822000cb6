#pragma once
// The sample solution of the bundled installation after the auto-connect of its configuration,
// as a user has it when the explorer opens: racks, servers and their power and console cables.
#include "PresentationTestEnv.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"

namespace TSLY::Test {

class AutoConnectedSample : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(
            [](auto&) { return TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::IDOK; });
        TSLY::Domain::Configurator::CValidator::SetReportViewer([](const auto&) {});
        ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
        ASSERT_EQ(document->GetConfiguration()->DoAutoConnect(), 7);
    }
    void TearDown() override {
        TSLY::Domain::Configurator::CValidator::SetReportViewer(nullptr);
        TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(nullptr);
        PresentationTest::TearDown();
    }
};

} // namespace TSLY::Test
