// An installation whose message file is not ours (only the keys every installation has, in its own
// wording) or is empty: the Database Window, Find a Part and a rule run stopped by its budget still
// tell the user in words, never by a message key nor by the text of a missing message.
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "foundation/Globals.h"
#include "presentation/DatabaseWindow.h"
#include "presentation/FindAPart.h"
#include "presentation/PresentationTestEnv.h"
#include "support/ScriptedFileChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using TSLY::Presentation::CatalogDialogs::DatabaseWindow;
using TSLY::Presentation::CatalogDialogs::FindAPart;

class ForeignMessagesTest : public TSLY::Test::PresentationTest,
                            public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        const std::string file = GetParam();
        const std::string text =
            file.empty()
                ? std::string("<MESSAGES/>")
                : TSLY::Test::ReadFile(std::filesystem::path(TSLY::Test::TestDataDir()) / "messages" / file);
        TSLY::Test::WriteFile(env->copy.path() + "Messages/English.xml", text);
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        // A pick into the unconfigured area runs a placement rule that never finishes.
        const std::string rules = env->Demo() + "Rules/";
        TSLY::Test::WriteFile(rules + "Forever.rul",
                              TSLY::Test::ReadFile(std::filesystem::path(TSLY::Test::TestDataDir()) /
                                                   "rules" / "AddsForever.rul"));
        const std::string ini = env->copy.path() + "Settings/Ini/rules_ini.xml";
        std::string settings = TSLY::Test::ReadFile(ini);
        settings.replace(settings.find("<SOLUTION"), 0,
                         "<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"Forever.rul\" PATH=\"Rules\\\"/>"
                         "<FUNCTION V=\"Place\" MASTER_FILE=\"Forever.rul\"/></SOLUTION>\n");
        TSLY::Test::WriteFile(ini, settings);
        TSLY::Services::INIManager::CIni::Destroy();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        SetAccessLevel(2);
    }
    void TearDown() override {
        TSLY::Domain::Configurator::CLocator::Destroy();
        PresentationTest::TearDown();
    }

    // Every box shown so far says something in words.
    void ExpectOnlyWords(const char* road) {
        const std::regex key("[A-Z]{3}_MSG_[A-Z0-9_]+");
        for (const auto& box : boxes.shown) {
            EXPECT_EQ(box.text.find(DEFAULT_MESSAGE), std::string::npos) << road << ": " << box.text;
            EXPECT_FALSE(std::regex_search(box.text, key)) << road << ": " << box.text;
            EXPECT_FALSE(box.text.empty()) << road;
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_P(ForeignMessagesTest, TheDatabaseWindowFindAPartAndAStoppedRunSpeakInWords) {
    TSLY::Test::ScriptedFileChooser files;
    DatabaseWindow window;
    window.Load();
    window.Form().TextChanged("VX110-A1");
    window.Form().matchAll = true;
    window.Search();
    ASSERT_TRUE(window.IsFound());
    window.EditCell(0, 2, "12.5");
    window.EditCell(0, 2, "not a price");
    boxes.answers = {false};
    window.RestoreDefaults();
    TSLY::Test::TempDir outside;
    TSLY::Test::WriteFile(outside / "bad.tpri", "not xml");
    files.paths = {(outside / "none.tpri").string(), (outside / "bad.tpri").string()};
    window.Export();
    window.Import();
    boxes.answers = {false};
    EXPECT_TRUE(window.Cancel());
    ASSERT_EQ(boxes.shown.size(), 5u);
    ExpectOnlyWords("Database Window");
    // No installation has the window's own keys: its words are the program's.
    EXPECT_EQ(Texts()[1], "Do you want to restore default values ?");
    EXPECT_EQ(Texts()[2], "One record was successfully exported.");
    EXPECT_EQ(Texts()[3].rfind("An error occurs while importing data: ", 0), 0u) << Texts()[3];
    EXPECT_EQ(Texts()[4], "Some records were modified Do you want to save them ?");
    EXPECT_NE(Texts()[0].find("VX110-A1"), std::string::npos) << Texts()[0];

    boxes.shown.clear();
    FindAPart find;
    find.SetDocument(document.get());
    find.CleanUp();
    find.InitializePrices();
    find.Form().TextChanged("VX110-A1");
    find.Search(nullptr);
    ASSERT_TRUE(find.IsFound());
    EXPECT_FALSE(find.AddToOrder(0));
    // The stopped run tells why the pick was refused; a second box would only repeat it.
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(Texts());
    ExpectOnlyWords("Find a Part");
    EXPECT_NE(Texts()[0].find("Forever.rul"), std::string::npos) << Texts()[0];
    // The refusal's own words, for a rule that refuses without a box.
    std::vector<std::string> part{"[VX110-A1]"};
    std::string refused;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_FAP_PICK_REFUSED", part, refused);
    EXPECT_NE(refused.find("[VX110-A1] cannot be placed"), std::string::npos) << refused;
}

INSTANTIATE_TEST_SUITE_P(Installations, ForeignMessagesTest,
                         ::testing::Values("ForeignInstallation.xml", ""));

} // namespace
