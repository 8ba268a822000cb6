#include "platform/AppInfo.h"
#include "platform/NamedMutex.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace TSLY::Platform;

TEST(Registry, WritesReadsAndDeletesPerHive) {
    TSLY::Test::TempDir dir;
    setenv("TESSALY_REGISTRY_DIR", dir.str().c_str(), 1);
    std::string v;
    EXPECT_FALSE(Registry::ReadString(Hive::Machine, "Software\\A\\", "Path", v));
    ASSERT_TRUE(Registry::WriteString(Hive::Machine, "Software\\A\\", "Path", "/opt/x & <y>"));
    ASSERT_TRUE(Registry::WriteString(Hive::User, "Software\\A\\B\\", "x1", "10"));
    // Keys match without regard to case or a trailing separator; hives stay apart.
    ASSERT_TRUE(Registry::ReadString(Hive::Machine, "software\\a", "Path", v));
    EXPECT_EQ(v, "/opt/x & <y>");
    EXPECT_FALSE(Registry::ReadString(Hive::User, "Software\\A\\", "Path", v));
    EXPECT_TRUE(Registry::DeleteValue(Hive::User, "Software\\A\\B\\", "x1"));
    EXPECT_FALSE(Registry::ReadString(Hive::User, "Software\\A\\B\\", "x1", v));
    unsetenv("TESSALY_REGISTRY_DIR");
}

TEST(Registry, InstallPathEndsInSeparatorOrIsEmpty) {
    TSLY::Test::TempDir dir;
    setenv("TESSALY_REGISTRY_DIR", dir.str().c_str(), 1);
    EXPECT_EQ(ReadInstallPath(), "");
    TSLY::Test::WriteFile(dir / "machine.xml", "<REGISTRY><KEY PATH='Software\\Vornel\\Vornel Tessaly\\'>"
                                               "<VALUE NAME='Path'>C:\\Tessaly</VALUE></KEY></REGISTRY>");
    EXPECT_EQ(ReadInstallPath(), "C:/Tessaly/");
    TSLY::Test::WriteFile(dir / "machine.xml", "<REGISTRY><broken");
    EXPECT_EQ(ReadInstallPath(), "");
    unsetenv("TESSALY_REGISTRY_DIR");
}

TEST(Registry, HiveIsReadAndWrittenOnlyAsARegularFile) {
    TSLY::Test::TempDir dir;
    setenv("TESSALY_REGISTRY_DIR", dir.str().c_str(), 1);
    std::string v;
    // A FIFO in the hive's place is neither waited on nor replaced.
    ASSERT_EQ(mkfifo((dir / "machine.xml").c_str(), 0644), 0);
    EXPECT_FALSE(Registry::ReadString(Hive::Machine, "Software\\A\\", "Path", v));
    EXPECT_FALSE(Registry::WriteString(Hive::Machine, "Software\\A\\", "Path", "x"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "machine.xml"));

    // A linked hive is written through to its target, which keeps its permissions.
    TSLY::Test::WriteFile(dir / "real" / "user.xml", "<REGISTRY/>");
    std::filesystem::permissions(dir / "real" / "user.xml",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(dir / "real" / "user.xml", dir / "user.xml");
    ASSERT_TRUE(Registry::WriteString(Hive::User, "Software\\A\\", "Path", "linked"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "user.xml"));
    EXPECT_EQ(std::filesystem::status(dir / "real" / "user.xml").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(Registry::ReadString(Hive::User, "Software\\A\\", "Path", v));
    EXPECT_EQ(v, "linked");
    unsetenv("TESSALY_REGISTRY_DIR");
}

TEST(NamedMutex, ExcludesAnotherHolder) {
    NamedMutex a("TableSemaphore-test");
    NamedMutex b("TableSemaphore-test");
    ASSERT_TRUE(a.lock());
    EXPECT_FALSE(b.try_lock());
    a.unlock();
    EXPECT_TRUE(b.try_lock());
    b.unlock();
}
