// The start-up loads the catalogue of the current solution, region and country, and stops
// with the catalogue's message when it cannot.
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "foundation/CMessageList.h"
#include "shell/CBriselApp.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using TSLY::Services::Database::CDatabase;
using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::ScriptedUserMessages;
using TSLY::Test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Starts the whole application on an altered copy of the installation and checks what the start-up
// leaves behind: the CDatabase singleton, the boxes the scripted user recorded and the log. The
// copy is altered before the CBriselApp is constructed, and ExitInstance is called after a failed
// start too. Replace changes the first match only and fails when the text is missing, so a
// settings file that no longer fits cannot pass unnoticed; its ASSERT leaves only Replace itself,
// and the calling test runs on, marked as failed.
void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

TEST(StartupCatalogue, LoadsTheCatalogueOfTheCurrentCountry) {
    // For US the replacement equals the text it replaces, so that round runs on unchanged
    // settings.
    for (const auto& [country, name] : {std::pair{"US", "United States"}, std::pair{"CA", "Canada"}}) {
        InstallationCopy copy;
        ScriptedUserMessages user;
        Replace(copy.path() + "Settings/Ini/region_ini.xml", "<CURRENT_COUNTRY V=\"US\"/>",
                std::string("<CURRENT_COUNTRY V=\"") + country + "\"/>");
        CBriselApp app;
        ASSERT_TRUE(app.InitInstance()) << ReadFile(copy.path() + "Settings/Qomdl.log");
        CDatabase* db = CDatabase::GetInstance();
        EXPECT_EQ(db->GetCountryId(), country);
        ASSERT_NE(db->GetFirst(), nullptr);
        EXPECT_EQ(db->GetFirst()->GetName(), name);
        // This template belongs to the Canadian catalogue only, so it shows which one was loaded.
        // The std::string is needed because country is a plain char pointer, and == would compare
        // addresses.
        EXPECT_EQ(db->GetTemplate("G-VD1U-CF") != nullptr, std::string(country) == "CA");
        EXPECT_EQ(app.ExitInstance(), 0);
        // The catalogue went with the program: a new instance is empty.
        EXPECT_EQ(CDatabase::GetInstance()->GetFirst(), nullptr);
        // The check above created a new instance, which must go before the next round starts.
        CDatabase::Destroy();
        EXPECT_TRUE(user.shown.empty());
        const std::string log = ReadFile(copy.path() + "Settings/Qomdl.log");
        EXPECT_NE(log.find("Loading database end sucessfully."), std::string::npos);
        // A smaller position in the log means written earlier: the load ends before the start-up
        // is reported complete.
        EXPECT_LT(log.find("Loading database end sucessfully."), log.find("Start-up complete"));
    }
}

TEST(StartupCatalogue, StopsWhenTheCatalogueCannotBeLoaded) {
    // Each row spoils one thing in a fresh copy, whose path it receives, and all must end in the
    // same single error box.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"no index", [](const std::string& p) { fs::remove(p + "Solutions/GeneralPurpose/TableList.xml"); }},
        {"no country folder",
         [](const std::string& p) {
             Replace(p + "Settings/Ini/region_ini.xml", "<CURRENT_COUNTRY V=\"US\"/>",
                     "<CURRENT_COUNTRY V=\"FR\"/>");
         }},
        {"unknown solution",
         [](const std::string& p) {
             Replace(p + "Settings/Ini/solution_ini.xml", "<CURRENT_SOLUTION V=\"General Purpose\"/>",
                     "<CURRENT_SOLUTION V=\"Other\"/>");
         }},
        {"solution outside the installation",
         [](const std::string& p) {
             // The new path climbs out of the installation with .. before naming a solution
             // folder, and the start-up must refuse it.
             Replace(p + "Settings/Ini/solution_ini.xml",
                     "<SOLUTION_PATH V=\"Solutions\\GeneralPurpose\\\"/>",
                     "<SOLUTION_PATH V=\"..\\installation\\Solutions\\GeneralPurpose\\\"/>");
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        InstallationCopy copy;
        ScriptedUserMessages user;
        damage(copy.path());
        CBriselApp app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), 0);
        ASSERT_EQ(user.shown.size(), 1u);
        EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
        // rfind with position 0 can match only at the very start, so this tests the beginning of
        // the message and leaves the rest open.
        EXPECT_EQ(user.shown[0].text.rfind("Unable to open the catalogue database files.", 0), 0u)
            << user.shown[0].text;
    }
}

TEST(StartupCatalogue, FindsASolutionFolderWrittenInAnotherLetterCase) {
    InstallationCopy copy;
    ScriptedUserMessages user;
    // Only the folder changes and the settings keep their spelling, so on a file system that tells
    // letter case apart the written path no longer exists as such.
    fs::rename(copy.path() + "Solutions/GeneralPurpose", copy.path() + "Solutions/generalpurpose");
    CBriselApp app;
    EXPECT_TRUE(app.InitInstance()) << ReadFile(copy.path() + "Settings/Qomdl.log");
    // Finding a template proves that the catalogue was really read from the renamed folder.
    EXPECT_NE(CDatabase::GetInstance()->GetTemplate("G-VX110"), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(user.shown.empty());
}

} // namespace
