// The solution profile follows the solution in force: its menu entries and its Modes toolbar
// change when the user picks another solution and when a file of another solution is opened.
#include "ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"
#include "shell/CPreferencesDlg.h"
#include "shell/CToolBarEx.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ReadFile;
using TSLY::Test::ShellFixture;
using TSLY::Test::WriteFile;

namespace {

// A second solution on the same catalogue whose profile takes "&Validate" out of the workspace
// menu, hides the Modes toolbar and adds no wizard entry.
class SolutionProfile : public ShellFixture {
protected:
    // The base SetUp comes first because AddSolution edits the files under copy. The tests call
    // Start only afterwards, so the application already reads the second solution when it loads
    // its settings.
    void SetUp() override {
        ShellFixture::SetUp();
        AddSolution();
    }

    // Returns the text from the first open mark through the first close mark after it, both
    // included: in "a<x>b</x>c" with "<x>" and "</x>" that is 5 + 4 - 1 = 8 characters,
    // "<x>b</x>". Both marks must be present, and an element nested in one of the same name would
    // end too early.
    static std::string Block(const std::string& text, const std::string& open, const std::string& close) {
        const size_t from = text.find(open);
        const size_t to = text.find(close, from);
        return text.substr(from, to + close.size() - from);
    }
    // Changes the first occurrence only. A missing text fails the test, but the ASSERT leaves just
    // this helper and the caller runs on.
    static void Replace(std::string& text, const std::string& what, const std::string& with) {
        const size_t at = text.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        text.replace(at, what.size(), with);
    }

    void AddSolution() {
        const std::string ini = copy.path() + "Settings/Ini/";
        std::string solutions = ReadFile(ini + "solution_ini.xml");
        // The open mark stops before the end of the tag, so any further attributes of General
        // Purpose are copied along. The new solution differs from it only where the replacements
        // below say so.
        std::string edge = Block(solutions, "<SOLUTION V=\"General Purpose\"", "</SOLUTION>");
        Replace(edge, "V=\"General Purpose\"", "V=\"Edge Storage\"");
        // The whole menu section is exchanged for one that names a single popup. The wizard entry
        // disappears because nothing mentions it any longer, while "&Validate" is switched off
        // explicitly. The ampersands are written as &amp; because this is XML.
        Replace(edge, Block(edge, "<MENU_SETTINGS_INFO>", "</MENU_SETTINGS_INFO>"),
                "<MENU_SETTINGS_INFO><MENU TYPE=\"item_container\" DESC=\"Work&amp;space\" MENU_ID=\"129\" "
                "ENABLED=\"false\"><MENU_ITEM ENABLED=\"false\" DESC=\"&amp;Validate\" MENU_ID=\"32799\"/>"
                "</MENU></MENU_SETTINGS_INFO>");
        Replace(edge, "<ELEMENT ELEMENT_ID=\"1\" ENABLED=\"true\"/>",
                "<ELEMENT ELEMENT_ID=\"1\" ENABLED=\"false\"/>");
        // Solution Mode only.
        Replace(edge, "<MODE V=\"1\"/>", "");
        // Placed just before the closing tag, the new block follows the existing solutions, so
        // General Purpose is still the first match for its own name.
        Replace(solutions, "</SOLUTION_INI>", edge + "\n</SOLUTION_INI>");
        WriteFile(ini + "solution_ini.xml", solutions);

        std::string rules = ReadFile(ini + "rules_ini.xml");
        // The rules are kept per solution name in a second file, so Edge Storage needs a block
        // there too. It gets the same rules under its own name.
        std::string edgeRules = Block(rules, "<SOLUTION V=\"General Purpose\"", "</SOLUTION>");
        Replace(edgeRules, "V=\"General Purpose\"", "V=\"Edge Storage\"");
        Replace(rules, "</RULES_INI>", edgeRules + "\n</RULES_INI>");
        WriteFile(ini + "rules_ini.xml", rules);
    }

    // One resource can own several popups, so the title decides. Titles are compared with their
    // ampersands, and nullptr means that none matches.
    QMenu* Popup(int resourceId, const QString& title) {
        for (QMenu* menu : Frame().GetMenus(resourceId))
            if (menu->title() == title)
                return menu;
        return nullptr;
    }
    static QStringList Texts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }
    // Only actions that open a menu count; an ordinary entry with the same text is passed over.
    static QMenu* SubMenu(QMenu* menu, const QString& title) {
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // isHidden() asks about the bar itself, whereas isVisible() would also be false whenever the
    // main window is not on screen.
    bool ModesToolbarShown() { return !Frame().GetToolBar(0, IDR_MODES)->isHidden(); }

    // Picks the solution the way a user does, through the Solution popup inside "&Configuration".
    // The popup is looked up on each call because switching solutions changes the menus.
    void ChooseSolution(const QString& name) {
        QMenu* solutions = SubMenu(Popup(129, "&Configuration"), "Solution");
        ASSERT_NE(solutions, nullptr);
        for (QAction* action : solutions->actions())
            if (action->text() == name) {
                ASSERT_TRUE(action->isEnabled()) << name.toStdString();
                action->trigger();
                // Leaves at once after the trigger: the switch works on these same menus, so the
                // actions in the list should not be touched again.
                return;
            }
        FAIL() << "no entry " << name.toStdString();
    }

    // What General Purpose's profile gives: the wizard after the customer entry, "&Validate" in the
    // workspace menu, the Modes toolbar; and the dynamic popups once each.
    void ExpectGeneralPurpose() {
        EXPECT_EQ(Frame().GetProfileSolution(), "General Purpose");
        const QStringList configuration = Texts(Popup(129, "&Configuration"));
        const auto customer = configuration.indexOf("C&ustomer Information");
        // Without this stop a missing customer entry would give -1, and the next check would look
        // at entry 0 instead.
        ASSERT_GE(customer, 0);
        // The wizard's place matters, not just its presence: with the customer entry at 3 it must
        // be at 4. value() gives an empty string past the end, so a missing wizard fails the check
        // without a crash.
        EXPECT_EQ(configuration.value(customer + 1), "&Wizard...");
        // Exactly one each: a switch that added the dynamic popups without removing the earlier
        // ones would give 2 here.
        EXPECT_EQ(configuration.count("Language"), 1);
        EXPECT_EQ(configuration.count("Solution"), 1);
        EXPECT_TRUE(Texts(Popup(129, "Work&space")).contains("&Validate"));
        EXPECT_TRUE(ModesToolbarShown());
    }
    void ExpectEdgeStorage() {
        EXPECT_EQ(Frame().GetProfileSolution(), "Edge Storage");
        const QStringList configuration = Texts(Popup(129, "&Configuration"));
        EXPECT_FALSE(configuration.contains("&Wizard..."));
        EXPECT_EQ(configuration.count("Language"), 1);
        EXPECT_EQ(configuration.count("Solution"), 1);
        EXPECT_FALSE(Texts(Popup(129, "Work&space")).contains("&Validate"));
        // The configuration window's menu keeps its own entries: the profile names the workspace menu.
        EXPECT_TRUE(Texts(Popup(518, "&Configuration")).contains("&Validate"));
        EXPECT_FALSE(ModesToolbarShown());
    }
};

TEST_F(SolutionProfile, FollowsTheSolutionChosenInTheMenu) {
    ASSERT_TRUE(Start({}, {}, true));
    ExpectGeneralPurpose();
    // Records the hint of each update. It lives on the stack of the test, so it has to be removed
    // from the document before the test ends.
    struct Hints : TSLY::Document::IDocumentObserver {
        void OnUpdate(long hint, void*) override { seen.push_back(hint); }
        std::vector<long> seen;
    } hints;
    auto* document =
        dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    document->AddObserver(&hints);
    ChooseSolution("Edge Storage");
    // Removed before the checks, so that only the updates caused by the switch are recorded.
    document->RemoveObserver(&hints);
    // The new solution's catalogue and rules are loaded, not only its name stored.
    EXPECT_NE(std::find(hints.seen.begin(), hints.seen.end(), TSLY::Document::HINT_CATALOG_RELOADED),
              hints.seen.end());
    EXPECT_EQ(document->GetSolution(), "Edge Storage");
    ExpectEdgeStorage();
    // The menu bar shows the changed menus at once.
    bool shown = false;
    // Compares menu pointers, not titles: the bar must hold the very popup that the profile
    // changed, and not an old one with the same title.
    for (QAction* top : Frame().menuBar()->actions())
        shown = shown || top->menu() == Popup(129, "Work&space");
    EXPECT_TRUE(shown);

    ChooseSolution("General Purpose");
    // Switching back must restore the wizard, "&Validate" and the toolbar, so a profile may not
    // remove them for good.
    ExpectGeneralPurpose();
    // Applying the same profile again changes nothing.
    Frame().ApplySolutionProfile();
    ExpectGeneralPurpose();
}

TEST_F(SolutionProfile, ASolutionWithoutTheModeShownOpensInItsDefaultMode) {
    ASSERT_TRUE(Start({}, {}, true));
    // The switch starts in configuration mode, which is the mode AddSolution took out of Edge
    // Storage. Staying there would leave the window in a mode that the solution does not offer, so
    // it must move to solution mode with its menu 129.
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_MODE_CONFIGURATION));
    ChooseSolution("Edge Storage");
    EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION);
    EXPECT_EQ(Frame().GetCurrentMenu(), 129);
}

TEST_F(SolutionProfile, FollowsTheSolutionOfAnOpenedFile) {
    ASSERT_TRUE(Start({}, {}, true));
    std::string plan = ReadFile(copy.path() + "Samples/TwoRacks.tp3");
    // Only the solution's name differs from the sample, so whatever changes in the menus and
    // toolbars comes from that name.
    Replace(plan, "<SOLUTION V=\"General Purpose\"/>", "<SOLUTION V=\"Edge Storage\"/>");
    const std::string path = copy.path() + "Samples/Edge.tp3";
    WriteFile(path, plan);
    // The window is already up with General Purpose here, so opening the file has to replace a
    // profile that is in force.
    app->LaunchFile(path);
    // The current solution in the settings must follow the file as well. This is an ASSERT because
    // the menus would only repeat the same failure.
    ASSERT_EQ(
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V"),
        "Edge Storage");
    ExpectEdgeStorage();
}

// Named at start, before the main window shows: the window still shows that file's solution.
TEST_F(SolutionProfile, FollowsTheSolutionOfAFileNamedAtStart) {
    std::string plan = ReadFile(copy.path() + "Samples/TwoRacks.tp3");
    Replace(plan, "<SOLUTION V=\"General Purpose\"/>", "<SOLUTION V=\"Edge Storage\"/>");
    const std::string path = copy.path() + "Samples/Edge.tp3";
    WriteFile(path, plan);
    ASSERT_TRUE(Start({}, {path}, true));
    ExpectEdgeStorage();
    EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION);
    EXPECT_GT(Frame().GetWorkspaceCount(), 0);
}

TEST_F(SolutionProfile, FollowsTheSolutionChosenInThePreferencesAtStart) {
    // Stands in for the user while the dialog is open: it chooses a solution, presses Continue and
    // hands back the dialog's own result.
    script = [](QDialog& dialog) {
        auto& preferences = static_cast<TSLY::Presentation::Shell::CPreferencesDlg&>(dialog);
        // findText gives -1 for an unknown name, which would clear the choice, so this also relies
        // on the added solution being listed.
        preferences.Solutions()->setCurrentIndex(preferences.Solutions()->findText("Edge Storage"));
        preferences.ContinueButton()->click();
        return dialog.result();
    };
    ASSERT_TRUE(Start({{"TSLY_ini", "SHOW_PREFERENCES", "true"}}, {}, true));
    ExpectEdgeStorage();
    auto* link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
    ASSERT_NE(link, nullptr);
    // Checks the document besides the menus: the choice must reach the first document, not just
    // the window's profile.
    EXPECT_EQ(link->GetDocument()->GetSolution(), "Edge Storage");
}

} // namespace
