// A first start: the splash over the start-up (none without its picture), the Preferences with
// the mode stored in its one entry, a start-up time without the time the Preferences stay open,
// and "--preferences" bringing back the Preferences that were turned off.
#include "ShellTestEnv.h"

#include "shell/CPreferencesDlg.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

using TSLY::Presentation::Shell::CPreferencesDlg;
using TSLY::Test::InstallationCopy;
using TSLY::Test::ReadFile;
using TSLY::Test::ShellFixture;
using TSLY::Test::TempDir;
using TSLY::Test::WriteFile;

namespace {

// Each search resumes one character after the start of the last match, so overlapping matches
// count too: "aa" in "aaa" gives 2. Without the + 1 the same match would be found forever.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class FirstRun : public ShellFixture {
protected:
    // Starts with the Preferences; while they are open (the splash is up then), notes the splash.
    void StartAndLookAtTheSplash() {
        // Has to be set before Start, because the dialog opens and is answered inside it. The
        // lambda writes its findings into the fixture, where the tests read them afterwards.
        script = [this](QDialog& dialog) {
            // The splash has no accessor here, so it is picked out of the application's top-level
            // widgets by object name. Visibility is asked as well, since a hidden widget stays in
            // that list.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "splash" && widget->isVisible()) {
                    splashShown = true;
                    const QString path = QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-splash.png";
                    EXPECT_TRUE(widget->grab().save(path));
                    splashSize = widget->size();
                }
            // The click runs the dialog's handlers before it returns, so result() already holds
            // the outcome of "Continue". The cast is unchecked and relies on the Preferences being
            // the dialog that Start brings up.
            static_cast<CPreferencesDlg&>(dialog).ContinueButton()->click();
            return dialog.result();
        };
        ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}));
        // Exactly one dialog also proves that the script ran, so a splashShown still false means
        // no splash was seen, not that nobody looked.
        ASSERT_EQ(dialogs.size(), 1u);
    }
    // Stays false unless the script meets a visible splash, which lets the test without a picture
    // use the same helper.
    bool splashShown = false;
    QSize splashSize;
};

TEST_F(FirstRun, TheSplashShowsTheInstallationsPicture) {
    StartAndLookAtTheSplash();
    EXPECT_TRUE(splashShown);
    EXPECT_EQ(splashSize, QSize(400, 279));
    // Closed before the main window shows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == "splash" && widget->isVisible());
}

TEST_F(FirstRun, WithoutItsPictureThereIsNoSplash) {
    // Must come before the start, as the splash is looked for while the start-up is still running.
    // Only the copied installation loses its picture.
    std::filesystem::remove(copy.path() + "Bitmaps/Splash.bmp");
    StartAndLookAtTheSplash();
    EXPECT_FALSE(splashShown);
    // A missing picture costs the splash alone: the main window still comes up and the user gets
    // no message.
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(user.shown.empty());
}

// The bundled settings name each setting once; the mode chosen at "Continue" is the one entry the
// next start reads.
TEST_F(FirstRun, TheChosenModeIsStoredInTheOneModeEntry) {
    std::set<std::string> keys;
    // Read from the source tree rather than from the copy, because a start writes its own settings
    // into the copy.
    std::ifstream bundled(std::string(TESSALY_SOURCE_DIR) + "/installation/Settings/Ini/TSLY_ini.xml");
    for (std::string line; std::getline(bundled, line);) {
        const size_t tag = line.find('<');
        // Leaves only lines that open a setting: lines without a tag, the XML declaration, closing
        // tags and the enclosing IDX_FILE element are passed over.
        if (tag == std::string::npos || line.compare(tag, 2, "<?") == 0 || line.compare(tag, 2, "</") == 0 ||
            line.find("<IDX_FILE ") != std::string::npos)
            continue;
        // The key runs from behind '<' to the first blank, slash or '>'. With <CURRENT_MODE
        // V="1"/> indented by 4, tag is 4 and the blank is at 17, so 17 - 4 - 1 = 12 characters
        // are taken from position 5. Just the first tag of a line is read, so the file has to keep
        // one setting per line.
        const std::string key = line.substr(tag + 1, line.find_first_of(" />", tag) - tag - 1);
        EXPECT_TRUE(keys.insert(key).second) << key << " is there twice";
    }
    script = [](QDialog& dialog) {
        auto& preferences = static_cast<CPreferencesDlg&>(dialog);
        // The mode has to be chosen first, since "Continue" ends the dialog.
        preferences.ConfigurationMode()->click();
        preferences.ContinueButton()->click();
        return dialog.result();
    };
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}));
    const std::string saved = ReadFile(copy.path() + "Settings/Ini/TSLY_ini.xml");
    // The blank after the name keeps longer names that begin alike out of the count. A count of 2
    // would mean that the mode was added beside the old entry instead of replacing it.
    EXPECT_EQ(Count(saved, "<CURRENT_MODE "), 1u) << saved;
    EXPECT_NE(saved.find("<CURRENT_MODE V=\"1\"/>"), std::string::npos) << saved;
}

TEST_F(FirstRun, TheStartUpTimeLeavesOutTheTimeThePreferencesStayOpen) {
    constexpr int kept = 1500;
    script = [](QDialog& dialog) {
        // Sleeping in the script blocks the thread while the dialog is open, so at least 1500 ms
        // of the whole start belong to the Preferences.
        QThread::msleep(kept);
        static_cast<CPreferencesDlg&>(dialog).ContinueButton()->click();
        return dialog.result();
    };
    // Taken before Start and read again after it, so the measured span encloses the program's own.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}));
    const long long whole =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
            .count();
    const long long startup = app->GetStartupMilliseconds();
    // A negative time would pass the comparison below without proving anything.
    ASSERT_GE(startup, 0);
    // If the whole start took 2300 ms, at most 800 may be reported. A start-up time that included
    // the open dialog would come near 2300, and 2300 + 1500 exceeds the whole.
    EXPECT_LE(startup + kept, whole) << "start-up " << startup << " ms of " << whole << " ms";
    const std::string log = ReadFile(copy.path() + "Settings/Qomdl.log");
    EXPECT_NE(log.find("Main window shown " + std::to_string(startup) + " ms after start."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The Preferences were open "), std::string::npos) << log;
}

// The program itself: once "Don't show this screen again." has turned the Preferences off, a start
// with "--preferences" shows them again.
TEST(FirstRunProgram, PreferencesOptionBringsBackThePreferencesTurnedOff) {
    // This test has no fixture to set up the application, which the event processing in qWaitFor
    // needs.
    TSLY::Test::EnsureApplication();
    const QString program = QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly";
    if (!QFile::exists(program))
        GTEST_SKIP() << "build the program first (./scripts/build.sh --target tessaly)";
    InstallationCopy copy;
    const std::string settings = copy.path() + "Settings/Ini/TSLY_ini.xml";
    std::string text = ReadFile(settings);
    const std::string on = "<SHOW_PREFERENCES V=\"true\"/>";
    // Stops the test here, because replace() would throw if the entry were not found.
    ASSERT_NE(text.find(on), std::string::npos);
    text.replace(text.find(on), on.size(), "<SHOW_PREFERENCES V=\"false\"/>");
    WriteFile(settings, text);
    // The runtime directory is private to this test and open to its owner alone, as the XDG base
    // directory standard demands.
    TempDir runtime;
    ::chmod(runtime.str().c_str(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.str()));
    environment.insert("TESSALY_REGISTRY_DIR", qEnvironmentVariable("TESSALY_REGISTRY_DIR"));
    const std::string log = copy.path() + "Settings/Qomdl.log";
    const std::string asked = "Showing the Preferences.";
    const std::string shown = "Main window shown";

    // Runs the program until the awaited text is in the log or 30 seconds have passed, and tells
    // which. The process is killed, as nobody closes its window, and waited for, so that it no
    // longer writes when the caller reads the log.
    auto start = [&](const QStringList& arguments, const std::string& awaited) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted());
        const bool seen =
            QTest::qWaitFor([&] { return ReadFile(log).find(awaited) != std::string::npos; }, 30000);
        process.kill();
        process.waitForFinished(5000);
        return seen;
    };
    ASSERT_TRUE(start({}, shown));
    // Shows that the setting really kept the Preferences away. It also makes the next wait
    // meaningful: the text can only come from the second start, even if the log is continued.
    EXPECT_EQ(ReadFile(log).find(asked), std::string::npos);
    ASSERT_TRUE(start({QStringLiteral("--preferences")}, asked));
}

} // namespace
