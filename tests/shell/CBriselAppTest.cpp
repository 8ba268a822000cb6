/*
 * Runs the application's start-up and exit against a private copy of the installation and checks
 * what they leave behind: services, log, settings files and message boxes. One test follows a
 * whole successful run, reading the log and the settings only after the application is gone. The
 * other damages a fresh copy in one way per case and expects InitInstance to fail with a single
 * error box. Both rely on the copy and the scripted user being in place before the application is
 * constructed.
 */
#include "shell/CBriselApp.h"
#include "database/CNoteList.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/Globals.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::ScriptedUserMessages;

namespace fs = std::filesystem;

namespace {

TEST(Startup, StartsTheFoundationServicesAndShutsThemDown) {
    InstallationCopy copy;
    ScriptedUserMessages user;
    // Kept from before the run, to show at the end that an unchanged settings file is left byte
    // for byte as it was.
    const std::string region = ReadFile(copy.path() + "Settings/Ini/region_ini.xml");
    {
        CBriselApp app;
        EXPECT_EQ(app.GetAppPath(), copy.path());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(
            TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "APPLICATION_PATH", "V"),
            copy.path());
        std::string text;
        EXPECT_TRUE(CMessageList::GetInstance()->GetMessage("ERR_MSG_REINSTALL", text));
        EXPECT_TRUE(TSLY::Services::Database::CNoteList::GetInstance()->GetNote("NTS_PRC_DATE", text));
        EXPECT_EQ(app.ExitInstance(), 0);
        // The same note was found before the exit, so a failed lookup here shows that the exit
        // emptied the list.
        EXPECT_FALSE(TSLY::Services::Database::CNoteList::GetInstance()->GetNote("NTS_PRC_DATE", text));
        TSLY::Services::Database::CNoteList::Destroy();
    }
    EXPECT_TRUE(user.shown.empty());

    const std::string log = ReadFile(copy.path() + "Settings/Qomdl.log");
    // The log opens with its starting line and ends with its closing line. Only those lines go
    // through the expression: a whole log would take the matcher's recursion too deep.
    const std::string stamp = R"(\r\n\d{4}\.\d{2}\.\d{2}\.\d{2}:\d{2}:\d{2} )";
    // Each log line carries its own leading and trailing line break, so the search starts at 2 to
    // skip the leading one.
    const size_t firstEnd = log.find("\r\n", 2);
    ASSERT_NE(firstEnd, std::string::npos) << log;
    const std::string first = log.substr(0, firstEnd + 2);
    // Starting at size - 3 steps over the final line break. For "\r\nA\r\n\r\nB\r\n" (size 10)
    // firstEnd is 3, the search starts at 7 and finds 5, where the last line begins.
    const size_t lastStart = log.size() >= 4 ? log.rfind("\r\n", log.size() - 3) : std::string::npos;
    ASSERT_NE(lastStart, std::string::npos) << log;
    // The last line may start no earlier than the first one ends, so one line cannot pass for
    // both.
    ASSERT_GE(lastStart, firstEnd + 2) << log;
    const std::string last = log.substr(lastStart);
    EXPECT_TRUE(std::regex_match(first, std::regex(stamp + "\\*{9}Log Starting\\*{9}\r\n"))) << first;
    EXPECT_TRUE(std::regex_match(last, std::regex(stamp + "\\*{9}Log Closing\\*{9}\r\n"))) << last;
    for (const char* line : {"Info: CBriselApp::InitInstance. Starting Vornel Tessaly from ",
                             "Info: CBriselApp::InitInstance. XML parser started.",
                             "Info: CBriselApp::InitInstance. Settings loaded from ",
                             "Info: CBriselApp::InitInstance. Messages loaded for English",
                             "Info: CBriselApp::InitInstance. Start-up complete.",
                             "Info: CBriselApp::ExitInstance. Shutting down."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // A missing "Shutting down" would give npos, the largest value, and pass here; the loop above
    // is what catches that.
    EXPECT_LT(log.find("Start-up complete"), log.find("Shutting down"));

    // The index was changed by recording the installation, so it is written back; the rest is not.
    const std::string index = ReadFile(copy.path() + "Settings/Ini/TSLY_ini.xml");
    EXPECT_NE(index.find("<APPLICATION_PATH V=\"" + copy.path() + "\"/>\r\n"), std::string::npos) << index;
    EXPECT_EQ(ReadFile(copy.path() + "Settings/Ini/region_ini.xml"), region);
}

// One way to damage an installation: damage gets the copy's path, ending in a slash, and shown is
// how the resulting box must begin.
struct Broken {
    const char* name;
    std::function<void(const std::string&)> damage;
    const char* shown;
};

TEST(Startup, StopsWithAClearMessageWhenTheInstallationIsIncomplete) {
    const std::vector<Broken> cases = {
        {"no installation path",
         [](const std::string&) {
             TSLY::Platform::Registry::DeleteValue(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE);
         },
         "The installation directory is unknown"},
        {"no settings", [](const std::string& p) { fs::remove(p + "Settings/Ini/TSLY_ini.xml"); },
         "The settings could not be loaded from "},
        {"no messages", [](const std::string& p) { fs::remove(p + "Messages/English.xml"); },
         "The messages of the language \"English\" could not be loaded"},
        {"no language",
         [](const std::string& p) {
             // The file still parses but names no language, hence the empty quotes in the expected
             // text.
             TSLY::Test::WriteFile(p + "Settings/Ini/language_ini.xml", "<LANGUAGE_INI/>");
         },
         "The messages of the language \"\" could not be loaded"},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps one case's damage out of the next.
        InstallationCopy copy;
        ScriptedUserMessages user;
        c.damage(copy.path());
        CBriselApp app;
        EXPECT_FALSE(app.InitInstance()) << c.name;
        // The exit must also work after a failed start, and its 0 does not reflect that failure;
        // only InitInstance's result does.
        EXPECT_EQ(app.ExitInstance(), 0);
        ASSERT_EQ(user.shown.size(), 1u) << c.name;
        EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that leaves the rest of the text free.
        EXPECT_EQ(user.shown[0].text.rfind(c.shown, 0), 0u) << user.shown[0].text;
    }
}

} // namespace
