// The program itself: started on a copy of the installation, it shows its main window; a second
// start hands its file to it and ends.
#include "ShellTestEnv.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <filesystem>

#include <sys/stat.h>

using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

QString ProgramPath() {
    return QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly";
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A copy of the installation that starts without the Preferences, a private runtime folder
// holding an empty solution "plan.tp3", and the environment a start on them runs in.
struct ProgramSetting {
    InstallationCopy copy;
    TempDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::string log = copy.path() + "Settings/Qomdl.log";

    ProgramSetting() {
        const std::string settings = copy.path() + "Settings/Ini/TSLY_ini.xml";
        std::string text = ReadFile(settings);
        const std::string on = "<SHOW_PREFERENCES V=\"true\"/>";
        text.replace(text.find(on), on.size(), "<SHOW_PREFERENCES V=\"false\"/>");
        WriteFile(settings, text);
        ::chmod(runtime.str().c_str(), 0700);
        WriteFile(runtime / "plan.tp3", "<SOLUTION/>");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.str()));
        environment.insert("TESSALY_REGISTRY_DIR", qEnvironmentVariable("TESSALY_REGISTRY_DIR"));
    }
};

TEST(Program, ASecondStartHandsItsFileToTheFirst) {
    TSLY::Test::EnsureApplication();
    if (!QFile::exists(ProgramPath()))
        GTEST_SKIP() << "build the program first (./scripts/build.sh --target tessaly)";
    ProgramSetting setting;
    const TempDir& runtime = setting.runtime;
    const QProcessEnvironment& environment = setting.environment;
    const std::string& log = setting.log;

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(ProgramPath(), {});
    ASSERT_TRUE(first.waitForStarted());
    // QTest's own waiting macros report to QTest, not to this test: wait and assert here.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ReadFile(log).find("Main window shown") != std::string::npos; }, 20000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(ProgramPath(), {QString::fromStdString((runtime / "plan.tp3").string())});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // The running program received the path and opens it.
    const std::string received = "Opening " + std::filesystem::canonical(runtime / "plan.tp3").string() +
                                 ", handed over by another start.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(log).find(received) != std::string::npos; }, 20000));
    // Only one program started on the installation.
    EXPECT_EQ(Count(ReadFile(log), "Main window shown"), 1u);

    first.kill();
    EXPECT_TRUE(first.waitForFinished(5000));
}

// Every later start reaches the program that runs, whatever that one is doing: one without a file
// (or with "--preferences") brings it forward, one with a file hands the file over, and each ends
// at once; the running program's log keeps its start. The second case's start-up load holds a box
// nobody answers here, so every later start comes during that load; it also starts beside the
// socket the first case's program left when it was killed.
TEST(Program, EveryLaterStartReachesTheRunningProgramAndLeavesItsLogWhole) {
    TSLY::Test::EnsureApplication();
    if (!QFile::exists(ProgramPath()))
        GTEST_SKIP() << "build the program first (./scripts/build.sh --target tessaly)";
    ProgramSetting setting;
    const TempDir& runtime = setting.runtime;
    const QProcessEnvironment& environment = setting.environment;
    const std::string& log = setting.log;
    const auto thirty = runtime / "thirty-suites.tp3";
    WriteFile(thirty, ReadFile(TSLY::Test::TestDataDir() + "/solutions/thirty-suites.tp3"));
    const std::string received = "Opening " + std::filesystem::canonical(runtime / "plan.tp3").string() +
                                 ", handed over by another start.";
    const auto later = [&](const QStringList& arguments) {
        QProcess start;
        start.setProcessEnvironment(environment);
        start.start(ProgramPath(), arguments);
        if (!start.waitForFinished(20000)) {
            start.kill();
            start.waitForFinished(5000);
            return false;
        }
        return start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0;
    };

    const struct {
        QStringList arguments;
        std::string awaited;
        bool loading;
    } cases[] = {
        {{}, "Main window shown", false},
        {{QString::fromStdString(thirty.string())}, "Start-up complete.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaited);
        std::filesystem::remove(log);
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(ProgramPath(), c.arguments);
        ASSERT_TRUE(first.waitForStarted());
        // QTest's own waiting macros report to QTest, not to this test: wait and assert here.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ReadFile(log).find(c.awaited) != std::string::npos; }, 30000));
        const std::string started = ReadFile(log);

        EXPECT_TRUE(later({}));
        EXPECT_TRUE(later({QStringLiteral("--preferences")}));
        EXPECT_TRUE(later({QString::fromStdString((runtime / "plan.tp3").string())}));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return ReadFile(log).find(received) != std::string::npos; }, 10000));
        const std::string preferences = "The Preferences show at the next start.";
        if (!c.loading) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return ReadFile(log).find(preferences) != std::string::npos; }, 10000));
        }
        const std::string written = ReadFile(log);
        EXPECT_EQ(written.rfind(started, 0), 0u) << "the log was started anew";
        EXPECT_EQ(Count(written, "Log Starting"), 1u);
        EXPECT_EQ(Count(written, "Coming forward for another start."), 2u);
        // Still in its start-up load: what was handed over waits for it.
        if (c.loading) {
            EXPECT_EQ(written.find("Main window shown"), std::string::npos);
        }
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        EXPECT_TRUE(first.waitForFinished(5000));
    }
}

// The documented desktop command registers the program and its two file types for the user only,
// and takes them away again.
TEST(Program, TheDesktopCommandRegistersTheFileTypesForTheUser) {
    TSLY::Test::EnsureApplication();
    // The command registers the program of the source tree's build folder.
    const QString built = QStringLiteral(TESSALY_SOURCE_DIR) + "/build/tessaly";
    if (!QFile::exists(built))
        GTEST_SKIP() << "build the program first (./scripts/build.sh --target tessaly)";
    TempDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    environment.insert("HOME", QString::fromStdString(home.str()));
    const QString script = QStringLiteral(TESSALY_SOURCE_DIR) + "/scripts/install-desktop.sh";
    auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(script, arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    ASSERT_TRUE(run({}));
    const auto entry = home / "data/applications/vornel-tessaly.desktop";
    const auto types = home / "data/mime/packages/vornel-tessaly-mime.xml";
    const std::string desktop = ReadFile(entry);
    const std::string program = std::filesystem::path(built.toStdString()).lexically_normal().string();
    EXPECT_NE(desktop.find("Exec=\"" + program + "\" %f"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-vornel-tessaly;application/x-vornel-tessaly-etp;"),
              std::string::npos);
    const std::string mime = ReadFile(types);
    EXPECT_NE(mime.find("*.tp3"), std::string::npos);
    EXPECT_NE(mime.find("*.etp"), std::string::npos);
    // The entry names the program's icon, installed in the user's icon theme folder.
    EXPECT_NE(desktop.find("\nIcon=vornel-tessaly\n"), std::string::npos) << desktop;
    const auto icon = home / "data/icons/hicolor/48x48/apps/vornel-tessaly.png";
    EXPECT_TRUE(std::filesystem::exists(icon));
    // The desktop's own checker accepts the entry as installed.
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry.string())});
    ASSERT_TRUE(validate.waitForFinished(30000))
        << "desktop-file-validate (scripts/install-deps.sh) did not run";
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    ASSERT_TRUE(run({"--remove"}));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(std::filesystem::exists(types));
    EXPECT_FALSE(std::filesystem::exists(icon));
}

} // namespace
