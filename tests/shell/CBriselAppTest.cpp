#include "shell/CBriselApp.h"
#include "database/CNoteList.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/Globals.h"
#include "platform/Registry.h"
#include "pricing/CSecurity.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::ScriptedUserMessages;

namespace fs = std::filesystem;

namespace {

// A line break and a time stamp as the log writes them: "yyyy.mm.dd.hh:mm:ss ".
bool IsStamp(const std::string& text) {
    const std::string shape = "\r\n####.##.##.##:##:## ";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

TEST(Startup, StartsTheFoundationServicesAndShutsThemDown) {
    InstallationCopy copy;
    ScriptedUserMessages user;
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
        EXPECT_FALSE(TSLY::Services::Database::CNoteList::GetInstance()->GetNote("NTS_PRC_DATE", text));
        TSLY::Services::Database::CNoteList::Destroy();
    }
    EXPECT_TRUE(user.shown.empty());

    const std::string log = ReadFile(copy.path() + "Settings/Qomdl.log");
    // The log opens and closes with its banners, each after a time stamp.
    const std::string opening = "*********Log Starting*********\r\n";
    const std::string closing = "*********Log Closing*********\r\n";
    const size_t open = log.find(opening);
    const size_t close = log.rfind(closing);
    ASSERT_NE(open, std::string::npos) << log;
    ASSERT_NE(close, std::string::npos) << log;
    EXPECT_TRUE(IsStamp(log.substr(0, open))) << log;
    EXPECT_EQ(close + closing.size(), log.size()) << log;
    ASSERT_GE(close, 22u) << log;
    EXPECT_TRUE(IsStamp(log.substr(close - 22, 22))) << log;
    for (const char* line : {"Info: CBriselApp::InitInstance. Starting Vornel Tessaly from ",
                             "Info: CBriselApp::InitInstance. XML parser started.",
                             "Info: CBriselApp::InitInstance. Settings loaded from ",
                             "Info: CBriselApp::InitInstance. Messages loaded for English",
                             "Info: CBriselApp::InitInstance. Start-up complete.",
                             "Info: CBriselApp::ExitInstance. Shutting down."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_LT(log.find("Start-up complete"), log.find("Shutting down"));

    // The index was changed by recording the installation, so it is written back; the rest is not.
    const std::string index = ReadFile(copy.path() + "Settings/Ini/TSLY_ini.xml");
    EXPECT_NE(index.find("<APPLICATION_PATH V=\"" + copy.path() + "\"/>\r\n"), std::string::npos) << index;
    EXPECT_EQ(ReadFile(copy.path() + "Settings/Ini/region_ini.xml"), region);
}

TEST(Startup, SaysOnceThatEncipheredPricesCannotBeReadWithoutTheCipher) {
    using TSLY::Services::Security::CSecurity;
    InstallationCopy copy;
    ScriptedUserMessages user;
    TSLY::Test::TempDir noModules; // OpenSSL finds no legacy provider here
    TSLY::Test::ScopedEnv modules("OPENSSL_MODULES", noModules.str());
    CSecurity::Destroy();
    {
        CBriselApp app;
        EXPECT_TRUE(app.InitInstance()); // the catalogue still loads; its enciphered prices read as "???"
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CSecurity::Destroy();
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(user.shown[0].text.find("OpenSSL's legacy provider (DES) is not installed"), std::string::npos)
        << user.shown[0].text;
    const std::string log = ReadFile(copy.path() + "Settings/Qomdl.log");
    EXPECT_NE(log.find("Error: CSecurity::CSecurity. The DES cipher is not available"), std::string::npos);
    EXPECT_NE(log.find("Start-up complete."), std::string::npos);
}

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
             TSLY::Test::WriteFile(p + "Settings/Ini/language_ini.xml", "<LANGUAGE_INI/>");
         },
         "The messages of the language \"\" could not be loaded"},
    };
    for (const auto& c : cases) {
        InstallationCopy copy;
        ScriptedUserMessages user;
        c.damage(copy.path());
        CBriselApp app;
        EXPECT_FALSE(app.InitInstance()) << c.name;
        EXPECT_EQ(app.ExitInstance(), 0);
        ASSERT_EQ(user.shown.size(), 1u) << c.name;
        EXPECT_EQ(user.shown[0].kind, TSLY::Platform::MessageKind::Error);
        EXPECT_EQ(user.shown[0].text.rfind(c.shown, 0), 0u) << user.shown[0].text;
    }
}

} // namespace
