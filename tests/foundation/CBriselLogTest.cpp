/*
 * Drives the log singleton against real files in a temporary folder: how entries look on disk,
 * what opening does to an existing file, and which names are tried when the wanted one is blocked.
 * The files are read only after the singleton is destroyed, because that writes the closing line.
 * It outlives a single test, so the fixture destroys it on both sides.
 */
#include "foundation/CBriselLog.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <regex>

using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { CBriselLog::Destroy(); }
    void TearDown() override { CBriselLog::Destroy(); }
    TempDir dir;
};

TEST_F(LogTest, EntriesCarryStampLevelWordAndCrLf) {
    const std::string file = (dir / "Qomdl.log").string();
    CBriselLog* log = CBriselLog::GetInstance();
    // No file is open yet, and the entry must not be kept back and written once one is.
    log->Log(4, "lost before open");
    log->Open(file, false);
    log->SetLevel(2);
    log->Log(1, "debug dropped");
    log->Log(2, "info");
    log->Log(3, "warn");
    log->Log(4, "err");
    log->Log(5, "fatal");
    log->WriteEntry(6, "six");
    log->LogFormat(2, "CTp3::LoadComponent. Couldn't create component with GID[%s]", "G1");
    log->LogFormat(2, "%s and %s", "a", "b");
    CBriselLog::Destroy();

    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("lost before open"), std::string::npos);
    EXPECT_EQ(text.find("debug dropped"), std::string::npos);
    const std::string stamp = R"(\d{4}\.\d{2}\.\d{2}\.\d{2}:\d{2}:\d{2} )";
    // A line end comes before each entry. The starting and closing lines also have one after them,
    // so an empty line follows the start.
    const std::regex expected(
        "^\r\n" + stamp + "\\*{9}Log Starting\\*{9}\r\n" + "\r\n" + stamp + "Info: info" + "\r\n" + stamp +
        "Warning: warn" + "\r\n" + stamp + "Error: err" + "\r\n" + stamp + "Fatal Error: fatal" + "\r\n" +
        stamp + "six" + "\r\n" + stamp +
        R"(Info: CTp3::LoadComponent\. Couldn't create component with GID\[G1\])" + "\r\n" + stamp +
        "Info: a and b" + "\r\n" + stamp + "\\*{9}Log Closing\\*{9}\r\n$");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogTest, AppendKeepsAndTruncateEmpties) {
    const std::string file = (dir / "a.log").string();
    TSLY::Test::WriteFile(file, "old");
    CBriselLog::GetInstance()->Open(file, true);
    CBriselLog::Destroy();
    // Only the beginning is compared, since the log's own lines now follow the old text.
    EXPECT_EQ(ReadFile(file).rfind("old", 0), 0u);
    CBriselLog::GetInstance()->Open(file, false);
    CBriselLog::Destroy();
    EXPECT_EQ(ReadFile(file).find("old"), std::string::npos);
}

TEST_F(LogTest, FallsBackToSuffixedNamesAndGivesUpAfterTen) {
    // Folders block the names even for root, which opens read-only files anyway.
    const std::string file = (dir / "x.log").string();
    std::filesystem::create_directory(file); // a folder cannot be opened as the log
    std::filesystem::create_directory(file + "_1");
    CBriselLog* log = CBriselLog::GetInstance();
    log->Open(file, false);
    EXPECT_TRUE(log->IsOpen());
    // The plain name and _1 are folders, so the third name tried is the first that opens.
    EXPECT_EQ(log->GetFileName(), file + "_2");
    CBriselLog::Destroy();
    EXPECT_NE(ReadFile(file + "_2").find("Log Starting"), std::string::npos);

    std::filesystem::remove(file + "_2");
    // With the plain name and _1 still blocked, _2 to _9 make ten.
    for (int i = 2; i <= 9; ++i)
        std::filesystem::create_directory(file + "_" + std::to_string(i));
    log = CBriselLog::GetInstance();
    log->Open(file, false);
    EXPECT_FALSE(log->IsOpen());
    log->Log(5, "nowhere"); // silently dropped
}

} // namespace
