/*
 * Starts the application under different settings, command lines and dialog answers, and checks
 * the window that comes up. Start writes the given settings, passes the named files and, with true
 * as its third argument, uses the real document instead of the fixture's recording one. When the
 * Preferences dialog appears, the script function acts as the user, so it must be set before
 * Start. Results are then read from the window, from the settings in memory and from the settings
 * files on disk.
 */
#include "ShellTestEnv.h"

#include "database/CDatabase.h"
#include "presentation/CommandIds.h"
#include "shell/CCoolDialogBar.h"
#include "shell/CPreferencesDlg.h"
#include "shell/CToolBarEx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Shell::CPreferencesDlg;
using TSLY::Test::ReadFile;
using TSLY::Test::ShellFixture;

namespace {

// Gives the resource IDs from left to right, so a comparison covers which toolbars are shown and
// also their order.
std::vector<int> VisibleToolBars(TSLY::Presentation::Shell::CMainFrame& frame) {
    std::vector<int> ids;
    for (auto* bar : frame.VisibleToolBarsLeftToRight())
        ids.push_back(bar->GetResourceID());
    return ids;
}

class Startup : public ShellFixture {};

// No settings and no files are given, so this fixes the defaults: no dialog, solution mode, menu
// 129 and one workspace.
TEST_F(Startup, WithoutPreferencesOpensTheSolutionModeWindow) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dialogs.empty());
    auto& frame = Frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.windowTitle().startsWith("Tessaly ")) << frame.windowTitle().toStdString();
    EXPECT_EQ(frame.GetMode(), MODE_SOLUTION);
    EXPECT_EQ(frame.GetCurrentMenu(), 129);
    // A mode's toolbars follow in the registrator's enumeration order: View, Component, Configuration.
    EXPECT_EQ(VisibleToolBars(frame),
              (std::vector<int>{IDR_STANDARD, IDR_MODES, IDR_SOLUTION_VIEW, IDR_SOLUTION_COMPONENT,
                                IDR_SOLUTION_CONFIGURATION, IDR_HELP}));
    EXPECT_TRUE(frame.GetCatalogBar()->isVisible());
    EXPECT_TRUE(frame.GetInformationBar()->isVisible());
    EXPECT_EQ(frame.dockWidgetArea(frame.GetCatalogBar()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.GetInformationBar()), Qt::BottomDockWidgetArea);
    // The window fills the screen's free area; the panes keep the sizes given once it is shown.
    QApplication::processEvents();
    // frameGeometry() includes the title bar and borders, so the whole window, and not just its
    // contents, must fit the free area. The size is only settled after the events above.
    EXPECT_EQ(frame.frameGeometry(), frame.screen()->availableGeometry());
    EXPECT_GE(frame.GetInformationBar()->height(), 170);
    EXPECT_GE(frame.GetCatalogBar()->width(), 250);
    EXPECT_EQ(frame.GetWorkspaceCount(), 1);
    EXPECT_TRUE(frame.Action(ID_MODE_SOLUTION)->isChecked());
    // The "&Configuration" menu carries the Language and Solution popups.
    QStringList configuration;
    // Collects the entries from the menu that the bar really shows. If "&Configuration" were
    // missing the list would stay empty and the comparison below would fail.
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == "&Configuration")
            for (QAction* item : action->menu()->actions())
                configuration << item->text();
    EXPECT_EQ(configuration.mid(0, 3), (QStringList{"&Country", "Language", "Solution"}));
    EXPECT_GE(app->GetStartupMilliseconds(), 0);
}

TEST_F(Startup, PreferencesInCapitalsComeBackUntilContinue) {
    // Counts how often the dialog was shown. The first two runs are rejected and the third
    // continues, so three entries are expected in dialogs.
    int runs = 0;
    script = [&runs](QDialog& dialog) {
        if (++runs < 3)
            return static_cast<int>(QDialog::Rejected);
        static_cast<CPreferencesDlg&>(dialog).OnContinue();
        return dialog.result();
    };
    // The setting is written in capitals, while the other tests use "true"; both have to bring up
    // the dialog.
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "TRUE"}}));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"preferences", "preferences", "preferences"}));
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(Startup, PreferencesAreNotShownWhenAFileIsNamed) {
    // The file does not have to exist, since the recording document only notes the path it is
    // asked to open. A named file wins over SHOW_PREFERENCES.
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}, {"/tmp/some.tp3"}));
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(document->opened.size(), 1u);
    EXPECT_EQ(document->opened[0], "/tmp/some.tp3");
}

// The choices of the dialog live in "TSLY_ini" and "solution_ini" as well as in the two documents
// it always saved; all of them reach the disk at "Continue", not only at a clean exit.
TEST_F(Startup, PreferencesSaveEveryDocumentTheirChoicesLiveIn) {
    script = [](QDialog& dialog) {
        auto& preferences = static_cast<CPreferencesDlg&>(dialog);
        // The two choices made here should turn SHOW_PREFERENCES to "false" and CURRENT_MODE to
        // "1", both of which are looked for on disk below.
        preferences.DontShowAgain()->setChecked(true);
        preferences.ConfigurationMode()->click();
        preferences.ContinueButton()->click();
        return dialog.result();
    };
    // The stored solution is "Other" on purpose: finding "General Purpose" in the file afterwards
    // proves that the dialog wrote it.
    ASSERT_TRUE(
        Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}, {"solution_ini", "CURRENT_SOLUTION", "Other"}}));
    // Reads the file itself, because the settings in memory would show the new values even if
    // nothing had been saved. The application is still running at this point.
    const std::string tsly = ReadFile(copy.path() + "Settings/Ini/TSLY_ini.xml");
    EXPECT_NE(tsly.find("<SHOW_PREFERENCES V=\"false\"/>"), std::string::npos) << tsly;
    EXPECT_NE(tsly.find("<CURRENT_MODE V=\"1\"/>"), std::string::npos) << tsly;
    const std::string solution = ReadFile(copy.path() + "Settings/Ini/solution_ini.xml");
    EXPECT_NE(solution.find("<CURRENT_SOLUTION V=\"General Purpose\"/>"), std::string::npos) << solution;
    // And the chosen mode is the one the window opens in.
    EXPECT_EQ(Frame().GetMode(), MODE_CONFIGURATION);
}

// The catalogue loads before the windows; a country chosen in the Preferences is the one the
// first document works with.
TEST_F(Startup, TheCountryChosenInThePreferencesIsLoaded) {
    // The country is chosen by its code, "CA". The database must then report the full name
    // "Canada", which shows that the country's data was loaded and not merely its code stored.
    script = [](QDialog& dialog) {
        auto& preferences = static_cast<CPreferencesDlg&>(dialog);
        preferences.Countries()->setCurrentIndex(preferences.Countries()->findText("CA"));
        preferences.ContinueButton()->click();
        return dialog.result();
    };
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}, {}, true));
    EXPECT_EQ(TSLY::Services::Database::CDatabase::GetInstance()->GetCountryName(), "Canada");
    EXPECT_EQ(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY", "V"),
              "CA");
}

TEST_F(Startup, EscapeLeavesThePreferencesOpen) {
    script = [](QDialog& dialog) {
        // 42 is a marker that no button produces. QDialog's own reject() would replace it with
        // Rejected, so finding it unchanged shows that Escape was ignored.
        dialog.setResult(42);
        dialog.reject();
        EXPECT_EQ(dialog.result(), 42);
        // The dialog has to be left through Continue, since a rejected one would be shown again,
        // as the test on capitals relies on. One entry in dialogs confirms that it never closed in
        // between.
        static_cast<CPreferencesDlg&>(dialog).OnContinue();
        return dialog.result();
    };
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(Startup, StoredConfigurationModeOpensTheConfigurationWindow) {
    // The mode is stored as its number: "1" is configuration mode and "2" is solution mode, as the
    // mode switch test reads them back.
    ASSERT_TRUE(Start({{"TSLY_ini", "CURRENT_MODE", "1"}}));
    auto& frame = Frame();
    EXPECT_EQ(frame.GetMode(), MODE_CONFIGURATION);
    EXPECT_EQ(frame.GetCurrentMenu(), 518);
    QStringList top;
    for (QAction* action : frame.menuBar()->actions())
        top << action->text();
    // The window opens on its "Shopping Cart" tab: the cart's menu stands beside the configuration's.
    EXPECT_EQ(top, (QStringList{"&File", "&View", "&Configuration", "Com&ponent", "C&art", "&Database",
                                "&Window", "&Help"}));
    // The standard, mode and help bars are the same as in solution mode; only the three between
    // them belong to the mode.
    EXPECT_EQ(VisibleToolBars(frame),
              (std::vector<int>{IDR_STANDARD, IDR_MODES, IDR_CONFIG_VIEW, IDR_CONFIG_COMPONENT,
                                IDR_CONFIG_CONFIGURATION, IDR_HELP}));
}

TEST_F(Startup, ModeSwitchShowsThatModesToolbarsAndIsStored) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    ASSERT_TRUE(frame.GetCommands().Execute(ID_MODE_CONFIGURATION));
    EXPECT_EQ(frame.GetMode(), MODE_CONFIGURATION);
    EXPECT_EQ(VisibleToolBars(frame),
              (std::vector<int>{IDR_STANDARD, IDR_MODES, IDR_CONFIG_VIEW, IDR_CONFIG_COMPONENT,
                                IDR_CONFIG_CONFIGURATION, IDR_HELP}));
    // The two mode commands work as a pair: marking one must clear the other.
    EXPECT_TRUE(frame.Action(ID_MODE_CONFIGURATION)->isChecked());
    EXPECT_FALSE(frame.Action(ID_MODE_SOLUTION)->isChecked());
    EXPECT_EQ(frame.GetCurrentMenu(), 518);
    // The switch has to reach three places: the window, the document's working mode and the stored
    // setting, which the next start reads.
    EXPECT_EQ(document->workingMode, MODE_CONFIGURATION);
    EXPECT_EQ(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "CURRENT_MODE", "V"),
              "1");

    // Going back must bring the first set of toolbars and menu 129 again, and must not open a
    // second workspace.
    ASSERT_TRUE(frame.GetCommands().Execute(ID_MODE_SOLUTION));
    EXPECT_EQ(VisibleToolBars(frame),
              (std::vector<int>{IDR_STANDARD, IDR_MODES, IDR_SOLUTION_VIEW, IDR_SOLUTION_COMPONENT,
                                IDR_SOLUTION_CONFIGURATION, IDR_HELP}));
    EXPECT_EQ(frame.GetCurrentMenu(), 129);
    // The mode windows are kept, hidden and shown again.
    EXPECT_EQ(frame.GetWorkspaceCount(), 1);
    EXPECT_EQ(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "CURRENT_MODE", "V"),
              "2");
}

TEST_F(Startup, ScreenshotOfTheMainWindow) {
    // Uses the real document, so the picture shows a window with real content.
    ASSERT_TRUE(Start({}, {}, true));
    auto& frame = Frame();
    // The window fills the screen after start; it must leave that state before the fixed size can
    // take effect.
    frame.showNormal();
    frame.resize(1280, 800);
    QApplication::processEvents();
    EXPECT_GT(frame.GetMdiArea()->width(), 600);
    const QPixmap picture = frame.grab();
    ASSERT_FALSE(picture.isNull());
    const QString path = QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-main-window.png";
    ASSERT_TRUE(picture.save(path));
    EXPECT_GT(picture.width(), 600);
}

} // namespace

namespace {

TEST_F(Startup, TheFrameContextMenuListsTheBarsWithTheirMarks) {
    ASSERT_TRUE(Start());
    // createPopupMenu() hands a new menu to its caller, so the test has to delete it.
    std::unique_ptr<QMenu> menu(Frame().createPopupMenu());
    QStringList texts;
    // Folds each entry's state into its text: "*" for checked and "-" for disabled. "Message Log-"
    // is thus an unchecked entry that cannot be chosen, and "&Standard*" a checked one that can.
    for (QAction* action : menu->actions())
        texts << action->text() + (action->isChecked() ? "*" : "") + (action->isEnabled() ? "" : "-");
    EXPECT_EQ(texts, (QStringList{"Component Catalog*", "Component Information*", "Message Log-",
                                  "&Standard*", "C&omponent*", "Solution-", "&Help*"}));
}

} // namespace
