// The bundled sample validated as the Validate command does it: a heading comes only with its
// messages, and the sample cabled by auto-connect is sound, so its validation reports nothing.
#include "PresentationTestEnv.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"

#include <gtest/gtest.h>

namespace {

using TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Domain::Configurator::CValidator;

class SampleValidationTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        CAutoConnectPreferencesDlg::SetRunner([](auto&) { return CAutoConnectPreferencesDlg::IDOK; });
        CValidator::SetReportViewer([this](const CValidator::Report& report) { shown.push_back(report); });
        ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    }
    void TearDown() override {
        CValidator::SetReportViewer(nullptr);
        CAutoConnectPreferencesDlg::SetRunner(nullptr);
        PresentationTest::TearDown();
    }
    static std::string Lines(const CValidator::Report& report) {
        std::string text;
        for (const auto& line : report)
            text += line.style + ": " + line.text + "\n";
        return text;
    }

    std::vector<CValidator::Report> shown;
};

TEST_F(SampleValidationTest, HeadingsComeOnlyWithTheirMessagesAndASoundSampleReportsNothing) {
    const CValidator::Report before =
        CValidator::GetInstance()->ValidateConfigArea(document->GetConfiguration());
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].style == "CATEGORY")
            EXPECT_TRUE(i + 1 < before.size() && before[i + 1].style != "CATEGORY") << Lines(before);

    ASSERT_EQ(document->GetConfiguration()->DoAutoConnect(), 7);
    shown.clear();
    const CValidator::Report after =
        CValidator::GetInstance()->ValidateConfigArea(document->GetConfiguration());
    EXPECT_TRUE(after.empty()) << Lines(after);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], after);
}

} // namespace
