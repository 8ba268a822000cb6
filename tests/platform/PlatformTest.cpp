/*
 * Runs the registry hives, the bounded file reader and the named locks against real files in
 * temporary folders. TESSALY_REGISTRY_DIR points the hives, machine.xml and user.xml, at such a
 * folder; it has to be set before the first registry call or lock, since a lock with no app path
 * to go by finds its installation through the machine hive. That variable, the app path and the
 * umask belong to the whole process, so they are reset at the end for whichever test runs next.
 */
#include "foundation/Globals.h"
#include "platform/AppInfo.h"
#include "platform/FileAccess.h"
#include "platform/NamedMutex.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace TSLY::Platform;

TEST(Registry, WritesReadsAndDeletesPerHive) {
    TSLY::Test::TempDir dir;
    setenv("TESSALY_REGISTRY_DIR", dir.str().c_str(), 1);
    std::string v;
    EXPECT_FALSE(Registry::ReadString(Hive::Machine, "Software\\A\\", "Path", v));
    // The hive is stored as XML, so the &, < and > in this value have to be escaped on writing and
    // come back unchanged.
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
    // The stored C:\Tessaly has backslashes and no separator at its end; callers get forward
    // slashes and a closing one, so they can append a file name directly.
    EXPECT_EQ(ReadInstallPath(), "C:/Tessaly/");
    // Malformed XML counts as no installation, and the path read a moment ago must not linger.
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
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // look at the file's type first would hang the test here.
    EXPECT_FALSE(Registry::ReadString(Hive::Machine, "Software\\A\\", "Path", v));
    EXPECT_FALSE(Registry::WriteString(Hive::Machine, "Software\\A\\", "Path", "x"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "machine.xml"));

    // A linked hive is written through to its target, which keeps its permissions.
    TSLY::Test::WriteFile(dir / "real" / "user.xml", "<REGISTRY/>");
    std::filesystem::permissions(dir / "real" / "user.xml",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(dir / "real" / "user.xml", dir / "user.xml");
    ASSERT_TRUE(Registry::WriteString(Hive::User, "Software\\A\\", "Path", "linked"));
    // Replacing the hive by renaming a new file over it would turn the link into a regular file
    // and leave the target as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "user.xml"));
    EXPECT_EQ(std::filesystem::status(dir / "real" / "user.xml").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(Registry::ReadString(Hive::User, "Software\\A\\", "Path", v));
    EXPECT_EQ(v, "linked");
    unsetenv("TESSALY_REGISTRY_DIR");
}

// A file beyond the reader's bound is refused before any of it is read: a sparse one of 1 GB
// costs nothing to make and would cost a gigabyte to read.
TEST(FileAccess, AFileLargerThanTheBoundIsRefusedUnread) {
    TSLY::Test::TempDir dir;
    TSLY::Test::WriteFile(dir / "ten.xml", "0123456789");
    TSLY::Test::WriteFile(dir / "huge.xml", "<");
    // Growing the file this way leaves a hole after its single byte, so it reports 1 GB while
    // taking up hardly any disk.
    std::filesystem::resize_file(dir / "huge.xml", std::uint64_t{1} << 30);
    struct Case {
        const char* file;
        std::uint64_t bound;
        bool read;
        const char* reason;
    };
    // The bound is inclusive: ten bytes pass a bound of 10 and fail one of 9. The reason gives a
    // small bound in bytes and 256 << 20 as 256 MB.
    const Case cases[] = {
        {"ten.xml", 10, true, ""},
        {"ten.xml", 9, false, "the file is larger than 9 bytes"},
        {"huge.xml", std::uint64_t{256} << 20, false, "the file is larger than 256 MB"},
    };
    for (const Case& c : cases) {
        // Starts filled so that the size check below shows a refusal empties the caller's buffer
        // and leaves no old content in it.
        std::string content = "before";
        std::string reason;
        EXPECT_EQ(TSLY::Platform::ReadRegularFile((dir / c.file).string(), content, reason, c.bound), c.read)
            << c.file << " " << c.bound;
        // The reason is compared only after a refusal; what it holds after a successful read is
        // left open.
        EXPECT_EQ(c.read ? std::string() : reason, c.reason) << c.file << " " << c.bound;
        EXPECT_EQ(content.size(), c.read ? std::filesystem::file_size(dir / c.file) : 0u) << c.file;
    }
}

TEST(NamedMutex, ExcludesAnotherHolder) {
    TSLY::Test::TempDir registry; // names no installation: the lock is the user's own
    setenv("TESSALY_REGISTRY_DIR", registry.str().c_str(), 1);
    NamedMutex a("TableSemaphore-test");
    NamedMutex b("TableSemaphore-test");
    ASSERT_TRUE(a.lock());
    // Both objects live in one process and thread, so the lock has to exclude by object and not
    // just by process.
    EXPECT_FALSE(b.try_lock());
    a.unlock();
    EXPECT_TRUE(b.try_lock());
    b.unlock();
    unsetenv("TESSALY_REGISTRY_DIR");
}

// Every user of one installation meets its locks beside its settings; another installation
// (a test's own copy) has locks of its own.
TEST(NamedMutex, LocksBelongToTheInstallation) {
    TSLY::Test::TempDir registry;
    setenv("TESSALY_REGISTRY_DIR", registry.str().c_str(), 1);
    TSLY::Test::TempDir installation;
    TSLY::Test::TempDir other;
    std::filesystem::create_directories(installation / "Settings");
    std::filesystem::create_directories(other / "Settings");
    struct Restore {
        // The initializer sets the strict mask and keeps the old one. Under 077 a file created
        // with mode 0664 would end up 0600, so the lock file's mode has to be set apart from its
        // creation. As a destructor, the restoring also runs when an ASSERT leaves the test early.
        mode_t mask = umask(077);
        ~Restore() {
            umask(mask);
            SetAppPath("");
            unsetenv("TESSALY_REGISTRY_DIR");
        }
    } restore;
    for (const char* name : {"TableSemaphore", "CSecurity"}) {
        SCOPED_TRACE(name);
        SetAppPath(installation.str());
        // Stays locked to the end of this pass: the refusals of the same name below depend on it.
        NamedMutex held(name);
        ASSERT_TRUE(held.lock());
        const std::string file = (installation / "Settings" / (std::string(name) + ".lock")).string();
        EXPECT_EQ(held.path(), file);
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0664u) << "group-writable whatever the umask";

        NamedMutex same(name);
        EXPECT_FALSE(same.try_lock());
        SetAppPath(other.str());
        NamedMutex elsewhere(name);
        EXPECT_TRUE(elsewhere.try_lock());
        // Without a kept path, the installation that the machine hive names.
        SetAppPath("");
        // The installation is written without a closing separator, yet the lock must arrive at the
        // same file as the one held through the app path.
        ASSERT_TRUE(Registry::WriteString(Hive::Machine, INSTALL_KEY, INSTALL_VALUE, installation.str()));
        NamedMutex named(name);
        EXPECT_FALSE(named.try_lock());
        EXPECT_EQ(named.path(), file);
        ASSERT_TRUE(Registry::DeleteValue(Hive::Machine, INSTALL_KEY, INSTALL_VALUE));
    }
}
