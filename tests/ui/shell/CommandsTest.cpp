/*
 * Drives the main window's commands against a document whose flags the tests set by hand, then
 * reads back what the document, the user's messages and the window's actions recorded. A test
 * starts the window, sets the state or the prepared answers, runs a command through Execute or
 * calls its handler, and checks the result. Dialogs are answered by the script and yes, no or
 * cancel questions by the user's answer list, so both must be filled before the command runs.
 * Choosers, launchers and address openers are replaced the same way, and what they receive is
 * compared. The busy notice is tested by itself, without the main window.
 */
#include "ShellTestEnv.h"

#include "domain/UpdateHint.h"
#include "platform/BusyNotice.h"
#include "platform/BusyWindow.h"
#include "platform/FileChooser.h"
#include "platform/Registry.h"
#include "platform/XercesScope.h"
#include "presentation/CommandIds.h"
#include "shell/CBuildingDlg.h"
#include "shell/CCoolDialogBar.h"
#include "views/CSmallDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <filesystem>

using namespace TSLY::Presentation::Commands;
using TSLY::Platform::Answer;
using TSLY::Presentation::Views::Dialogs::CAddByQtyDlg;
using TSLY::Presentation::Views::Dialogs::CSetNameDlg;
using TSLY::Presentation::Views::Dialogs::CWorkspaceNameDlg;
using TSLY::Test::ShellFixture;

namespace {

class Commands : public ShellFixture {};

// The document's flags are plain fields, so each change is followed by a run of the command rules
// before an action is read. The rules run either through UpdateAll or through a menu that is about
// to open.
TEST_F(Commands, EnabledStatesFollowTheDocument) {
    ASSERT_TRUE(Start());
    auto& commands = Frame().GetCommands();
    commands.UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADDBYQTY)->isEnabled());
    document->templateSelected = true;
    commands.UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADDBYQTY)->isEnabled());
    // A menu runs the rules of its entries as it opens.
    document->templateSelected = false;
    QMenu* component = nullptr;
    // The compared title includes the ampersand, because Qt returns the mnemonic mark as part of a
    // menu's title.
    for (QMenu* menu : Frame().GetMenus(129))
        if (menu->title() == "Com&ponent")
            component = menu;
    ASSERT_NE(component, nullptr);
    // The last UpdateAll left the action enabled, so the disabled state expected next has to come
    // from the rules this signal runs. Emitting it by hand avoids popping up the menu.
    emit component->aboutToShow();
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());

    EXPECT_TRUE(Frame().Action(ID_AUTOARRANGE_ON)->isChecked());
    // One document flag feeds both actions: clearing it unchecks On and checks Off in the same
    // update.
    document->autoOn = false;
    commands.UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_AUTOARRANGE_ON)->isChecked());
    EXPECT_TRUE(Frame().Action(ID_AUTOARRANGE_OFF)->isChecked());

    // Commands that nothing serves yet are disabled, never silently accepted.
    // The windows not built yet (wizard, printing, the catalog tree's expansion, the quote's own
    // commands), Find a Part without a solution document to pick into, and the status commands
    // without a document operation stay disabled too.
    for (int id :
         {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_CONFIGURATION_BUILD,
          ID_CONFIGURATION_BUILDPREFERENCE, ID_VIEW_FINDAPART, ID_CONFIGURATION_WIZARD,
          ID_COMPONENT_CONFIGSELECTEDWZD, ID_VIEW_EXPANDCOLLAPSE, ID_REFRESH_PRICE, ID_DELETE_SELECTION,
          ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED, ID_GOTO_KIT, ID_GOTO_INSTALLED})
        EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
    // Execute reports false for a command whose action is disabled, so a caller can tell that it
    // was not carried out.
    EXPECT_FALSE(commands.Execute(ID_CONFIGURATION_BUILD));
}

TEST_F(Commands, DockingBarsFollowTheirCommands) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    EXPECT_TRUE(frame.Action(ID_VIEW_COMPONENTSCATALOG)->isChecked());
    frame.GetCommands().Execute(ID_VIEW_COMPONENTSCATALOG);
    EXPECT_FALSE(frame.GetCatalogBar()->isVisible());
    EXPECT_FALSE(frame.Action(ID_VIEW_COMPONENTSCATALOG)->isChecked());
    frame.GetCommands().Execute(ID_VIEW_COMPONENTINFORMATION);
    EXPECT_FALSE(frame.GetInformationBar()->isVisible());
    // The second run of the same id brings the catalog back, so the command toggles from the bar's
    // present state instead of setting a fixed one.
    frame.GetCommands().Execute(ID_VIEW_COMPONENTSCATALOG);
    EXPECT_TRUE(frame.GetCatalogBar()->isVisible());
}

TEST_F(Commands, AddByQuantityZeroIsRefusedAndAskedAgain) {
    ASSERT_TRUE(Start());
    document->templateSelected = true;
    // One answer is taken for each opening of the dialog. The 0 is refused with the message, the
    // dialog opens again and takes 3, and the document is asked to create 3 only. The list needs
    // as many entries as there are openings, since front() must not be called on an empty vector.
    std::vector<int> answers{0, 3};
    script = [&answers](QDialog& dialog) {
        // The cast is unchecked, so this script fits only a command that opens no other kind of
        // dialog.
        auto& input = static_cast<CAddByQtyDlg&>(dialog);
        input.GetEdit()->setText(QString::number(answers.front()));
        answers.erase(answers.begin());
        input.accept();
        return input.result();
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_COMPONENT_ADDBYQTY));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"addByQuantity", "addByQuantity"}));
    EXPECT_EQ(user.Count(Message("ERR_MSG_WRONG_QUANTITY")), 1u);
    EXPECT_EQ(document->created, (std::vector<int>{3}));
    EXPECT_EQ(document->hints.back(), TSLY::Document::HINT_COMPONENTS);
}

TEST_F(Commands, ATwentySixthWorkspaceIsRefused) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    // Start leaves one workspace, so the loop adds numbers 2 to 25: 1 + 24 = 25, the most that is
    // accepted. The empty message list afterwards shows that the limit is not reported one too
    // early.
    for (int i = 2; i <= 25; ++i)
        ASSERT_NE(frame.CreateNewWorkspace(), nullptr) << i;
    EXPECT_EQ(frame.GetWorkspaceCount(), 25);
    EXPECT_TRUE(user.shown.empty());
    // The refusal returns null and must leave the windows and the document's configurations equal
    // at 25. A window without a configuration, or the reverse, would show up in one of the two
    // counts.
    EXPECT_EQ(frame.CreateNewWorkspace(), nullptr);
    EXPECT_EQ(frame.GetWorkspaceCount(), 25);
    EXPECT_EQ(document->ConfigurationsCounter(), 25);
    EXPECT_EQ(user.Count(Message("ERR_MSG_MAXIMUM_WORKSPACES")), 1u);

    // Deleting the active workspace closes its window and its configuration.
    frame.OnDeleteWorkspace();
    EXPECT_EQ(frame.GetWorkspaceCount(), 24);
    EXPECT_EQ(document->ConfigurationsCounter(), 24);
}

// Unsaved work and the modified flag each mean work that closing would lose.
TEST_F(Commands, ClosingWithUnsavedWorkAsksEvenWhenOnlyOneFlagIsSet) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    // Each half sets just one of the two flags. Cancel keeps the window open in the first; in the
    // second, No lets it close and clears the modified flag, so the work is given up on purpose.
    document->unsaved = true;
    document->modified = false;
    user.threeWay = {Answer::Cancel};
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, "Save changes to Configuration-1?");

    document->unsaved = false;
    document->modified = true;
    user.threeWay = {Answer::No};
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(user.shown.size(), 2u);
    EXPECT_FALSE(document->modified);
}

TEST_F(Commands, ClosingWithoutWorkDoesNotAsk) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(user.shown.empty());
}

TEST_F(Commands, AFailedSaveKeepsTheWindowOpen) {
    ASSERT_TRUE(Start());
    document->unsaved = document->modified = true;
    document->saveSucceeds = false;
    user.threeWay = {Answer::Yes};
    EXPECT_FALSE(Frame().close());
    // The counter includes attempts that fail, so 1 means that the save was tried once and its
    // failure alone stopped the closing.
    EXPECT_EQ(document->saves, 1);
}

// A launched file must not replace work whose save failed or was cancelled.
TEST_F(Commands, LaunchingAFileStopsWhenTheSaveFails) {
    ASSERT_TRUE(Start());
    document->unsaved = true;
    document->saveSucceeds = false;
    user.threeWay = {Answer::Yes};
    // Three rounds follow: Yes with a failing save, Cancel, then Yes with a save that succeeds.
    // Only the last may hand the path to the document, which is why the list of opened files ends
    // with a single entry.
    app->LaunchFile("/tmp/other.tp3");
    EXPECT_EQ(document->saves, 1);
    EXPECT_TRUE(document->opened.empty());

    user.threeWay = {Answer::Cancel};
    app->LaunchFile("/tmp/other.tp3");
    EXPECT_TRUE(document->opened.empty());

    document->saveSucceeds = true;
    user.threeWay = {Answer::Yes};
    app->LaunchFile("/tmp/other.tp3");
    EXPECT_EQ(document->opened, (std::vector<std::string>{"/tmp/other.tp3"}));
    EXPECT_TRUE(document->prompt);
}

// Open asks about the work first; a failed or cancelled save offers no file at all.
TEST_F(Commands, OpenStopsWhenTheSaveFails) {
    // Counts how often a file is asked for and returns the same path each time, so a test can tell
    // "never offered" from "offered and refused".
    struct Chooser : TSLY::Platform::IFileChooser {
        std::optional<TSLY::Platform::FileChoice> Choose(const TSLY::Platform::FileDialogRequest&) override {
            ++asked;
            return TSLY::Platform::FileChoice{"/tmp/chosen.tp3", 1};
        }
        int asked = 0;
    } chooser;
    TSLY::Platform::SetFileChooser(&chooser);
    ASSERT_TRUE(Start());
    document->unsaved = true;
    document->saveSucceeds = false;
    // The first run takes Yes and its save fails, the second takes Cancel and does not save, hence
    // one save after two runs. Execute returns true for both: it tells that the command ran, not
    // that a file was opened.
    user.threeWay = {Answer::Yes, Answer::Cancel};
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
    EXPECT_EQ(document->saves, 1);
    EXPECT_EQ(chooser.asked, 0);
    EXPECT_TRUE(document->opened.empty());

    document->saveSucceeds = true;
    user.threeWay = {Answer::Yes};
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(document->opened, (std::vector<std::string>{"/tmp/chosen.tp3"}));
    // The chooser is a local of this test while the setting is program-wide, so the pointer is
    // taken back before the object goes.
    TSLY::Platform::SetFileChooser(nullptr);
}

TEST_F(Commands, CtrlTabVisitsTheWindowsAndPanesAndNamesThem) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    frame.activateWindow();
    // Qt gives a widget the keyboard focus only in the active window, so the hasFocus check below
    // depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.GetComponentCatalogDockingDialog()->setFocus();
    ASSERT_TRUE(frame.GetComponentCatalogDockingDialog()->hasFocus());
    // The panes (numbers 9 and 10) and the workspace window (11) copied in enumeration order into
    // a table of the same kind: 11, 9, 10.
    const QStringList expected = {
        "Switching to Component Information Window.", "Switching to General Purpose - Suite 1",
        "Switching to Component Catalog Tree.", "Switching to Component Information Window."};
    // Starting from the catalog, number 9, the four steps go to 10, 11, 9 and 10 again. The round
    // has three stops, and the passage from 10 over 11 to 9 shows that it wraps.
    for (const QString& text : expected) {
        ASSERT_TRUE(frame.SwitchPane());
        EXPECT_EQ(frame.GetStatusText(), text);
        EXPECT_EQ(frame.statusBar()->currentMessage(), text);
    }
    // The key itself reaches the same routing.
    frame.GetComponentCatalogDockingDialog()->setFocus();
    QTest::keyClick(&frame, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frame.GetStatusText(), expected[0]);

    ASSERT_TRUE(frame.GetCommands().Execute(ID_MODE_CONFIGURATION));
    frame.GetComponentCatalogDockingDialog()->setFocus();
    // Starting from the catalog again, the first step lands on the information pane and the second
    // on the window, which is now named after the mode.
    ASSERT_TRUE(frame.SwitchPane());
    ASSERT_TRUE(frame.SwitchPane());
    EXPECT_EQ(frame.GetStatusText(), "Configuration Mode");
}

// A changed name must reach the views that draw names.
TEST_F(Commands, SetNameRedrawsTheNames) {
    ASSERT_TRUE(Start());
    auto component = std::make_unique<TSLY::Domain::Component::CComponent>();
    // The document gets a bare pointer; the test keeps ownership and must clear it before the
    // component is destroyed.
    document->selected = component.get();
    script = [](QDialog& dialog) {
        static_cast<CSetNameDlg&>(dialog).GetEdit()->setText("Web front");
        dialog.accept();
        return dialog.result();
    };
    // Hints from before the rename are dropped, so the exact comparison below proves one hint and
    // no others.
    document->hints.clear();
    Frame().OnComponentSetname();
    EXPECT_EQ(component->GetCustomName(), "Web front");
    EXPECT_EQ(document->hints, (std::vector<long>{TSLY::Document::HINT_COMPONENTS}));
    // A custom name stops at 20 characters.
    script = [](QDialog& dialog) {
        // This text has 30 characters. The first 20 are kept, ending in "nor", so a long name is
        // cut rather than refused.
        static_cast<CSetNameDlg&>(dialog).GetEdit()->setText("Web front of the northern hall");
        dialog.accept();
        return dialog.result();
    };
    Frame().OnComponentSetname();
    EXPECT_EQ(component->GetCustomName(), "Web front of the nor");
    document->selected = nullptr;
}

TEST_F(Commands, MailAttachesTheQuoteFromAPrivateFolder) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    std::string written;
    // The writer notes the path it is given and really creates the file, so the attachment
    // argument and the folder can be checked against it.
    frame.SetQuoteWriter([&written](const std::string& path) {
        written = path;
        TSLY::Test::WriteFile(path, "quote");
        return true;
    });
    QString program;
    QStringList arguments;
    // Keeps the program and its arguments instead of starting a mail program.
    frame.SetLauncher([&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    });
    ASSERT_TRUE(frame.GetCommands().Execute(ID_MAIL_APPLICATION));
    EXPECT_EQ(program, "xdg-email");
    // Stops here on a wrong count, since the next lines index entries 4 and 5.
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments[4], "--attach");
    EXPECT_EQ(arguments[5].toStdString(), written);
    const QFileInfo file(QString::fromStdString(written));
    EXPECT_EQ(file.fileName(), "quote.txt");
    EXPECT_NE(file.absolutePath(), QDir::currentPath());
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("quote.txt")));
    struct stat info {};
    // The structure starts zeroed, so a failed stat would let the permission check below pass.
    // Success is therefore asserted first.
    ASSERT_EQ(stat(file.absolutePath().toLocal8Bit().constData(), &info), 0);
    // The octal mask keeps the group and other bits. A folder of mode 0700 gives 0, while 0755
    // would give 055 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u);
    // The command leaves its folder in place, so the test removes it with the quote inside.
    QDir(frame.GetLastMailFolder()).removeRecursively();
}

TEST_F(Commands, AvailabilityPageOpensOnlyWebAddresses) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    std::vector<QUrl> opened;
    frame.SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    // Only the http and https addresses may reach the opener; a file address, a script address and
    // a bare path must not.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {{"https://www.example.com/availability", true},
                 {"http://www.example.com/a?b=c", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"/usr/bin/xterm", false},
                 {"", false}};
    for (const auto& c : cases) {
        // Emptied for each address, so the count of 1 or 0 belongs to that address alone.
        opened.clear();
        ini->SetValue("TSLY_ini", "AVAILABILITY_WEB_PAGE", c.address, "V");
        // Calls the handler directly, so the result rests on the address and not on whether the
        // action is enabled.
        frame.OnAvailabilityPage();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    }
    frame.GetCommands().UpdateAll();
    EXPECT_TRUE(frame.Action(ID_AVAILABILITY_PAGE)->isEnabled());
    // Only the country changes between the two updates, so it is what disables the action.
    ini->SetValue("region_ini", "CURRENT_COUNTRY", "us", "V");
    frame.GetCommands().UpdateAll();
    EXPECT_FALSE(frame.Action(ID_AVAILABILITY_PAGE)->isEnabled());
}

// A workspace window lives as long as its workspace: neither its caption nor, maximized, the menu
// bar offers a close box.
TEST_F(Commands, WorkspaceWindowsHaveNoCloseBox) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    frame.showNormal();
    frame.resize(1024, 700);
    ASSERT_NE(frame.CreateNewWorkspace(), nullptr);
    // Lets pending show and layout events run, so that the flags and the menu bar's buttons are in
    // their final state when they are read.
    QApplication::processEvents();
    for (QMdiSubWindow* window : frame.GetMdiArea()->subWindowList()) {
        // The mask joins both flags, so either one alone makes the check fail.
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    }
    // The maximized window's buttons in the menu bar: minimize and restore, no close box.
    int controllers = 0;
    // The buttons belong to an internal Qt class, so they are found by class name among all the
    // menu bar's child widgets.
    for (QWidget* controls : frame.menuBar()->findChildren<QWidget*>()) {
        if (QByteArray(controls->metaObject()->className()) != "QMdi::ControllerWidget" ||
            !controls->isVisible())
            continue;
        ++controllers;
        // Buttons are taken as about square. With a height of 16 the limit is 34: two buttons fit,
        // a third would need 48.
        EXPECT_LE(controls->sizeHint().width(), 2 * controls->sizeHint().height() + 2);
    }
    // Without this count the loop would also pass when it found no buttons at all.
    EXPECT_EQ(controllers, 1);
    frame.grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-workspace-no-close-box.png");
}

TEST_F(Commands, WorkspaceNameRenamesTheActiveWorkspace) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    ASSERT_NE(frame.CreateNewWorkspace(), nullptr); // Suite 2, active
    std::vector<QString> answers;
    std::vector<QString> offered;
    script = [&](QDialog& dialog) {
        auto& input = static_cast<CWorkspaceNameDlg&>(dialog);
        // Records the text the dialog opens with, before it is overwritten, to show that the
        // present name is offered.
        offered.push_back(input.GetEdit()->text());
        input.GetEdit()->setText(answers.front());
        answers.erase(answers.begin());
        input.accept();
        return input.result();
    };
    answers = {"Row B"};
    frame.GetCommands().UpdateAll();
    ASSERT_TRUE(frame.GetCommands().Execute(ID_WORKSPACE_NAME));
    EXPECT_EQ(offered.back(), "Suite 2");
    // The first entry must stay as it was: the rename has to find the configuration of the active
    // window, not simply the first one.
    EXPECT_EQ(document->names, (std::vector<std::string>{"Suite 1", "Row B"}));
    auto* active =
        qobject_cast<TSLY::Presentation::Shell::CSolutionChildFrame*>(frame.GetMdiArea()->currentSubWindow());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->windowTitle(), "Row B");
    EXPECT_TRUE(document->unsaved);
    EXPECT_TRUE(document->modified);

    // The name of another workspace, and a blank one, leave the name as it was.
    answers = {"Suite 1", "   "};
    ASSERT_TRUE(frame.GetCommands().Execute(ID_WORKSPACE_NAME));
    ASSERT_TRUE(frame.GetCommands().Execute(ID_WORKSPACE_NAME));
    // One answer is prepared for each of the two runs, so a refused name ends the command; it does
    // not bring the dialog back as a zero quantity does.
    EXPECT_EQ(user.Count(Message("ERR_MSG_WORKSPACE_NAME_IN_USE")), 1u);
    EXPECT_EQ(document->names, (std::vector<std::string>{"Suite 1", "Row B"}));
    EXPECT_EQ(active->GetConfigurationName(), "Row B");

    // Without a workspace window (Configuration Mode) there is nothing to name.
    ASSERT_TRUE(frame.GetCommands().Execute(ID_MODE_CONFIGURATION));
    // No UpdateAll comes between, so the mode command itself has to bring the action's state up to
    // date.
    EXPECT_FALSE(frame.Action(ID_WORKSPACE_NAME)->isEnabled());
}

TEST_F(Commands, F6MovesAmongTheSplitPanesOfTheActiveWindow) {
    ASSERT_TRUE(Start());
    auto& frame = Frame();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QMdiSubWindow* window = frame.GetMdiArea()->currentSubWindow();
    ASSERT_NE(window, nullptr);
    // Without split panes the focus stays where it is.
    EXPECT_FALSE(frame.SwitchWindowPane(true));

    // The panes are nested: left stands beside an inner splitter holding top and bottom. The stops
    // are the three edits in that order, and the inner splitter is not a stop itself.
    auto* split = new QSplitter(window->widget());
    auto* left = new QLineEdit(split);
    auto* inner = new QSplitter(Qt::Vertical, split);
    auto* top = new QLineEdit(inner);
    auto* bottom = new QLineEdit(inner);
    split->resize(400, 300);
    // Qt does not show a child that is added to an already visible parent until it is told to, and
    // a hidden edit could not take the focus.
    split->show();
    left->setFocus();
    ASSERT_TRUE(left->hasFocus());
    ASSERT_TRUE(frame.GetCommands().Execute(ID_NEXT_PANE));
    EXPECT_TRUE(top->hasFocus());
    // The key goes to the focused edit rather than the frame, so it must work from inside a pane.
    // The steps run left, top, bottom and back to left; with Shift, left goes straight to bottom.
    QTest::keyClick(top, Qt::Key_F6);
    EXPECT_TRUE(bottom->hasFocus());
    ASSERT_TRUE(frame.GetCommands().Execute(ID_NEXT_PANE));
    EXPECT_TRUE(left->hasFocus());
    QTest::keyClick(left, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(bottom->hasFocus());
    EXPECT_EQ(frame.Action(ID_NEXT_PANE)->statusTip(), "Switch to the next window pane");
}

TEST_F(Commands, HelpOpensTheInstalledPagesThroughTheDesktop) {
    ASSERT_TRUE(Start());
    std::vector<QUrl> opened;
    Frame().SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_HELP_FINDER));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    // canonical resolves links and needs an existing file, so the comparison has to come before
    // the pages are removed.
    EXPECT_EQ(opened[0].toLocalFile().toStdString(),
              std::filesystem::canonical(copy.path() + "help/index.html").string());
    // Without the pages the user is told, and nothing is opened.
    std::filesystem::remove_all(copy.path() + "help");
    // The command still counts as run when the pages are gone: Execute returns true, the opener's
    // count stays at 1 and the user gets one message.
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_HELP_FINDER));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(user.shown.size(), 1u);
}

TEST_F(Commands, DockingBarStateIsWrittenAtFirstRunAndAtClose) {
    using TSLY::Platform::Hive;
    using TSLY::Platform::Registry;
    ASSERT_TRUE(Start());
    const std::string key = TSLY::Presentation::Shell::CCoolDialogBar::StateKey("Component Information");
    std::string value;
    // Read straight after the start, before any bar is moved or the window closed, so the value
    // can only come from the first run's own writing.
    ASSERT_TRUE(Registry::ReadString(Hive::User, key, "CBRS", value));
    EXPECT_EQ(value, "32768");
    // The bar is visible after the start, so this hides it, and closing then has to store "0" for
    // it. The order matters because the state is read after the close.
    Frame().GetCommands().Execute(ID_VIEW_COMPONENTINFORMATION);
    EXPECT_TRUE(Frame().close());
    ASSERT_TRUE(Registry::ReadString(Hive::User, key, "ShowCmd", value));
    EXPECT_EQ(value, "0");
}

} // namespace

namespace {

TEST(BuildingNotice, ShowsItsTextForTheScopeAndNestedScopesKeepItOpen) {
    // The notice is a widget, and Qt requires the application object to exist before any widget is
    // made.
    TSLY::Test::EnsureApplication();
    TSLY::Presentation::Shell::CBuildingDlg notice;
    TSLY::Platform::SetBusyNotice(&notice);
    {
        TSLY::Platform::BusyScope outer("Auto Connect", "Connecting components");
        EXPECT_TRUE(notice.isVisible());
        EXPECT_EQ(notice.GetText(), "Connecting components");
        {
            // The inner scope replaces the text of the note already open. Its end must not close
            // the note, because the outer scope is still running.
            TSLY::Platform::BusyScope inner("Solution Settings", "Loading configuration");
            EXPECT_EQ(notice.GetText(), "Loading configuration");
        }
        EXPECT_TRUE(notice.isVisible());
    }
    EXPECT_FALSE(notice.isVisible());
    TSLY::Platform::SetBusyNotice(nullptr);
    // Without a window nothing is shown, and nothing fails.
    TSLY::Platform::BusyScope silent("", "Building");

    // The cabling engine's busy window is the same note.
    TSLY::Platform::SetBusyWindow(&notice);
    {
        TSLY::Platform::BusyWindowScope connecting("Auto Connect", "Connecting components");
        EXPECT_TRUE(notice.isVisible());
        EXPECT_EQ(notice.GetText(), "Connecting components");
    }
    EXPECT_FALSE(notice.isVisible());
    TSLY::Platform::SetBusyWindow(nullptr);
}

} // namespace

namespace {

class AutoArrange : public ShellFixture {};

TEST_F(AutoArrange, OffTellsTheUserMarksTheWorkAndTheSolution) {
    ASSERT_TRUE(Start());
    // Set explicitly, so that the command has a real change to make; only a change brings the
    // message and marks the work.
    document->autoOn = true;
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_AUTOARRANGE_OFF));
    EXPECT_FALSE(document->autoOn);
    EXPECT_TRUE(document->unsaved);
    EXPECT_TRUE(document->modified);
    EXPECT_EQ(user.Count(Message("INF_MSG_AUTOARRANGE_OFF")), 1u);
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    auto* nodes = ini->GetNodes("solution_ini", "SOLUTION");
    ASSERT_NE(nodes, nullptr);
    // The cast gives null for a node that is not an element, which the next check catches before
    // the attribute is read.
    auto* element = dynamic_cast<xercesc::DOMElement*>(nodes->item(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(TSLY::Platform::ToUtf8(element->getAttribute(TSLY::Platform::XStr("AUTOARRANGE").get())),
              "false");
    // Already off: nothing more.
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_AUTOARRANGE_OFF));
    EXPECT_EQ(user.Count(Message("INF_MSG_AUTOARRANGE_OFF")), 1u);
}

} // namespace
