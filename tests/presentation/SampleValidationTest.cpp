// The bundled sample validated as the Validate command does it, before and after auto-connect: a
// heading comes only with its messages, and a rack with nothing to report is not named.
#include "PresentationTestEnv.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"

#include <gtest/gtest.h>

namespace {

using TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
using TSLY::Domain::Configurator::CValidator;

std::string Lines(const CValidator::Report& report) {
    std::string text;
    for (const auto& line : report)
        text += line.style + ": " + line.text + "\n";
    return text;
}

class SampleValidationTest : public TSLY::Test::PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        CAutoConnectPreferencesDlg::SetRunner([](auto&) { return CAutoConnectPreferencesDlg::IDOK; });
        CValidator::SetReportViewer([this](const CValidator::Report& report) { shown.push_back(report); });
        ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"),
                  TSLY::Services::Persistent::CTp3::LOAD_DONE);
    }
    void TearDown() override {
        CValidator::SetReportViewer(nullptr);
        CAutoConnectPreferencesDlg::SetRunner(nullptr);
        PresentationTest::TearDown();
    }
    std::vector<CValidator::Report> shown;
};

// Every heading is followed by what it heads; no rack is listed for its own sake.
void ExpectOnlyFindings(const CValidator::Report& report) {
    for (size_t i = 0; i < report.size(); ++i) {
        if (report[i].style == "CATEGORY") {
            EXPECT_TRUE(i + 1 < report.size() && report[i + 1].style != "CATEGORY") << Lines(report);
        } else {
            EXPECT_NE(report[i].text.rfind("Rack ", 0), 0u) << Lines(report);
        }
    }
}

TEST_F(SampleValidationTest, HeadingsComeOnlyWithTheirFindings) {
    ExpectOnlyFindings(CValidator::GetInstance()->ValidateConfigArea(document->GetConfiguration()));
    ASSERT_EQ(document->GetConfiguration()->DoAutoConnect(), 7);
    ASSERT_FALSE(shown.empty());
    ExpectOnlyFindings(shown.back());
    // Auto-connect cabled every power input; what is left is the rack without a power unit.
    for (const auto& line : shown.back())
        EXPECT_EQ(line.text.find("power input"), std::string::npos) << Lines(shown.back());
}

} // namespace
