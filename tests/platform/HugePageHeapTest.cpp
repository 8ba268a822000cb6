// The program starts itself anew once with the allocator's huge-page tunable added to those it
// was given, and not again.
#include "platform/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Run by the new start: writes the tunables it was given where the starting test said.
TEST(HugePageHeap, NewStartReportsItsTunables) {
    const char* report = std::getenv("TESSALY_TEST_TUNABLES_REPORT");
    if (!report)
        GTEST_SKIP() << "only run by the new start of HugePageHeap.StartsAnewOnceKeepingTheGivenTunables";
    // A second call finds the tunable set and returns.
    char* none[] = {nullptr};
    TSLY::Platform::UseHugePageHeap(none);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::ofstream(report) << (tunables ? tunables : "(none)");
}

TEST(HugePageHeap, StartsAnewOnceKeepingTheGivenTunables) {
    const std::string report =
        (std::filesystem::temp_directory_path() / ("tessaly-tunables-" + std::to_string(getpid()))).string();
    struct Case {
        const char* given;    // GLIBC_TUNABLES at start (null: unset)
        const char* plain;    // TESSALY_PLAIN_HEAP
        const char* expected; // what the new start reports; null: no new start
    };
    const Case cases[] = {
        {nullptr, nullptr, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=0", nullptr, "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", nullptr, nullptr},
        {nullptr, "1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : c.plain ? "plain heap asked for" : "nothing given");
        std::filesystem::remove(report);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.given)
                setenv("GLIBC_TUNABLES", c.given, 1);
            else
                unsetenv("GLIBC_TUNABLES");
            if (c.plain)
                setenv("TESSALY_PLAIN_HEAP", c.plain, 1);
            else
                unsetenv("TESSALY_PLAIN_HEAP");
            setenv("TESSALY_TEST_TUNABLES_REPORT", report.c_str(), 1);
            std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
            std::string filter = "--gtest_filter=HugePageHeap.NewStartReportsItsTunables";
            char* argv[] = {self.data(), filter.data(), nullptr};
            TSLY::Platform::UseHugePageHeap(argv);
            _exit(42); // no new start
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (!c.expected) {
            EXPECT_EQ(WEXITSTATUS(status), 42);
            EXPECT_FALSE(std::filesystem::exists(report));
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(report);
        std::string reported;
        std::getline(in, reported);
        EXPECT_EQ(reported, c.expected);
    }
    std::filesystem::remove(report);
}

} // namespace
