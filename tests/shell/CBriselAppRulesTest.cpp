// The start-up loads the current solution's rule files after the catalogue; a missing rule
// file shows one box naming it and ends the start-up (the program then exits with code 1).
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "shell/CBriselApp.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using TSLY::Domain::Rules::CRuleManager;
using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::ScriptedUserMessages;
using TSLY::Test::WriteFile;

namespace {

TEST(StartupRules, LoadsTheRuleFilesAndDropsThemAtExit) {
    // The copy is declared first because its constructor writes the installation path to the
    // registry, and being destroyed last it outlives the application that reads from it.
    InstallationCopy copy;
    ScriptedUserMessages user;
    CBriselApp app;
    ASSERT_TRUE(app.InitInstance()) << ReadFile(copy.path() + "Settings/Qomdl.log");
    EXPECT_NE(CRuleManager::GetInstance()->FindFunction("Validation"), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
    // The manager is asked for again after the exit, so Destroy follows to leave none for the next
    // test.
    EXPECT_EQ(CRuleManager::GetInstance()->GetCount(), 0u);
    CRuleManager::Destroy();
    EXPECT_TRUE(user.shown.empty());
}

TEST(StartupRules, AMissingRuleFileEndsTheStartUp) {
    InstallationCopy copy;
    ScriptedUserMessages user;
    // Must be written before InitInstance, which reads it. The solution it lists has a single rule
    // file that the copy does not hold.
    WriteFile(copy.path() + "Settings/Ini/rules_ini.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RULES_INI>\n"
              "  <INI_INFO FILE_NAME=\"rules_ini\" RO=\"false\"/>\n"
              "  <SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Gone.rul\" PATH=\"Rules\\\"/></SOLUTION>\n"
              "</RULES_INI>\n");
    CBriselApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
    // The box gives the full path: PATH "Rules\" and NAME "Gone.rul" are joined under the
    // solution's folder, with the backslash turned into a slash.
    EXPECT_NE(user.shown[0].text.find(copy.path() + "Solutions/GeneralPurpose/Rules/Gone.rul"),
              std::string::npos)
        << user.shown[0].text;
    EXPECT_EQ(ReadFile(copy.path() + "Settings/Qomdl.log").find("Start-up complete"), std::string::npos);
    app.ExitInstance();
}

} // namespace
