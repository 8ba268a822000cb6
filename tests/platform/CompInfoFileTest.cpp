/*
 * Checks that component info is appended to a text file in the installation's Settings folder,
 * with line breaks only where asked for, and that its path depends on the app path.
 */
#include "platform/CompInfoFile.h"
#include "platform/AppInfo.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TSLY::Platform;

TEST(CompInfoFile, LiesInTheInstallationsSettingsAndIsAppendedTo) {
    TSLY::Test::TempDir dir;
    std::filesystem::create_directories(dir / "Settings");
    SetAppPath(dir.str());
    SetCompInfoPath("");
    EXPECT_EQ(GetCompInfoPath(), dir.str() + "/Settings/CompInfo.txt");
    WriteCompInfo("A 1");
    WriteCompInfoNewLine();
    WriteCompInfo("B");
    EXPECT_EQ(TSLY::Test::ReadFile(dir / "Settings/CompInfo.txt"), "A 1\nB");

    // Without an installation folder nothing is written anywhere.
    SetAppPath("");
    // The path is worked out from the current app path, so the one found before is not kept.
    EXPECT_EQ(GetCompInfoPath(), "");
    WriteCompInfo("lost");
    EXPECT_FALSE(std::filesystem::exists("Settings/CompInfo.txt"));
}
