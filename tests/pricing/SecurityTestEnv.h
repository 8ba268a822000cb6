#pragma once
// A copy of the bundled installation, the parser started and a log of its own, with the
// settings store, the cipher service and the security controller starting fresh.
#include "database/CDatabase.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TSLY::Test {

class SecurityTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open(LogPath(), false);
    }
    void TearDown() override { TSLY::Test::ResetServices(); }
    // A restart of the catalogue, the cipher and the settings within a test; the log stays.
    static void RestartServices() {
        TSLY::Services::Database::CDatabase::Destroy();
        TSLY::Services::Security::CSecurityCtr::Destroy();
        TSLY::Services::Security::CSecurity::Destroy();
        TSLY::Services::INIManager::CIni::Destroy();
    }
    std::filesystem::path DatabaseIni() const {
        return std::filesystem::path(installation.path()) / "Settings" / "Ini" / "database_ini.xml";
    }
    // Replaces the body of "database_ini"; takes effect when the settings store loads next.
    void WriteDatabaseIni(const std::string& body) {
        WriteFile(DatabaseIni(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATABASE_INI>\n"
                                 "  <INI_INFO FILE_NAME=\"database_ini\" RO=\"false\"/>\n" +
                                     body + "</DATABASE_INI>\n");
    }
    std::string LogPath() const { return (installation.dir / "test.log").string(); }
    std::string LogText() const { return ReadFile(LogPath()); }

    TSLY::Platform::XercesScope xerces;
    InstallationCopy installation;
};

} // namespace TSLY::Test
