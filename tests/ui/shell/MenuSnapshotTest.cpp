// Everything the main window offers, written out as text and held against a golden file: every
// menu of every mode with each entry's text, keys, tips and state, the frame's context menu, the
// toolbars with their buttons and pictures, and the keys that work whatever menu is shown.
// TESSALY_UPDATE_GOLDEN=1 rewrites the golden file instead.
#include "ui/shell/ShellTestEnv.h"

#include "shell/CRegistrator.h"
#include "shell/CToolBarEx.h"
#include "shell/CommandIcons.h"
#include "shell/CommandIds.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Presentation::Shell::CToolBarEx;

std::string Text(const QString& text) {
    return text.toStdString();
}

// Gives one line without a line break, so that callers can append to it. Optional parts appear
// only when they apply: an enabled, visible, uncheckable action 7 with the text "&Save" and Ctrl+S
// gives 7 "&Save" keys=Ctrl+S enabled. An action without a number in its data is written as 0.
std::string Entry(const QAction& action) {
    std::ostringstream out;
    out << action.data().toInt() << " \"" << Text(action.text()) << '"';
    if (!action.shortcut().isEmpty())
        out << " keys=" << Text(action.shortcut().toString());
    if (!action.statusTip().isEmpty())
        out << " prompt=\"" << Text(action.statusTip()) << '"';
    // A tool tip Qt made from the text is no tool tip of the command's.
    if (action.toolTip() != QString(action.text()).remove('&').remove(QStringLiteral("...")))
        out << " tip=\"" << Text(action.toolTip()) << '"';
    out << (action.isEnabled() ? " enabled" : " disabled");
    // An action that cannot be checked gets neither word, so turning a plain entry into a
    // checkable one changes the text as well.
    if (action.isCheckable())
        out << (action.isChecked() ? " checked" : " unchecked");
    if (!action.isVisible())
        out << " hidden";
    return out.str();
}

// Calls itself for submenus, two blanks deeper each time. An entry that opens a submenu is
// represented by that menu's title line; its own keys, tips and state are not written.
void WriteMenu(std::ostream& out, const QMenu& menu, const std::string& indent) {
    out << indent << '[' << Text(menu.title()) << "]\n";
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            out << indent << "  ---\n";
        else if (action->menu())
            WriteMenu(out, *action->menu(), indent + "  ");
        else
            out << indent << "  " << Entry(*action) << '\n';
    }
}

class MenuSnapshotTest : public TSLY::Test::ShellFixture {
protected:
    // The frame as it stands: its menus of every mode, the shown menu bar, the extra popups, the
    // context menu, the toolbars and the frame's own keys.
    std::string Snapshot(const std::string& state) {
        // Brings the enabled and checked states up to date first; otherwise the text would show
        // them as they were before the test's last change.
        Frame().GetCommands().UpdateAll();
        std::ostringstream out;
        out << "==== " << state << '\n';
        // All three menus are written whichever is in use: 129 belongs to Solution Mode, 518 to
        // Configuration Mode, and 128 is the one left after Close.
        for (int resource : {128, 129, 518}) {
            out << "-- menu " << resource << '\n';
            for (QMenu* menu : Frame().GetMenus(resource))
                WriteMenu(out, *menu, "");
        }
        // The lists above do not depend on which menu is shown; this line records what the bar
        // holds at the moment.
        out << "-- menu bar:";
        for (QAction* action : Frame().menuBar()->actions())
            out << " \"" << Text(action->text()) << '"';
        out << '\n';
        // The quote and cart menus may be null, and then leave no trace in the text.
        if (QMenu* quote = Frame().GetQuoteMenu())
            WriteMenu(out, *quote, "");
        if (QMenu* cart = Frame().GetCartMenu())
            WriteMenu(out, *cart, "");
        out << "-- context menu\n";
        // Qt hands the ownership of this menu to the caller, so it is deleted here after each
        // snapshot.
        const std::unique_ptr<QMenu> popup(Frame().createPopupMenu());
        WriteMenu(out, *popup, "");
        for (int group = 0; group <= 2; ++group)
            for (CToolBarEx* bar :
                 Frame().GetRegistrator()->Resources<CToolBarEx>(group, CRegistrator::KIND_TOOLBAR)) {
                // isHidden() asks for the bar's own state. isVisible() would also be false for a
                // shown bar whenever the frame itself is not on the screen.
                out << "-- toolbar " << group << ' ' << bar->GetResourceID() << " \""
                    << Text(bar->windowTitle()) << '"' << (bar->isHidden() ? " hidden" : " shown") << '\n';
                for (QAction* action : bar->actions()) {
                    if (action->isSeparator()) {
                        out << "  ---\n";
                        continue;
                    }
                    out << "  " << Entry(*action);
                    const int id = action->data().toInt();
                    // Names the picture the command table assigns, with "-" for a missing theme
                    // name. Commands without a table entry get no picture part.
                    if (const CommandPicture* picture = FindCommandPicture(id))
                        out << " picture=" << (picture->themeName ? picture->themeName : "-") << '/'
                            << picture->bundled;
                    // Looks at the icon the button really has, so a picture that is listed but did
                    // not arrive on the button shows up as no-icon.
                    out << (action->icon().isNull() ? " no-icon" : "") << '\n';
                }
            }
        out << "-- keys\n";
        // Covers the actions attached to the frame itself. Window-wide is Qt's default reach for a
        // shortcut, so only a different one is marked.
        for (QAction* action : Frame().actions())
            if (!action->shortcut().isEmpty())
                out << "  " << action->data().toInt() << ' ' << Text(action->shortcut().toString())
                    << (action->shortcutContext() == Qt::WindowShortcut ? "" : " not-window-wide") << '\n';
        return out.str();
    }
};

// The golden file under the test data's "shell" folder holds the text.
void ExpectGolden(const std::string& actual, const std::string& name) {
    const std::string golden = TSLY::Test::TestDataDir() + "/shell/" + name;
    // The variable's presence counts, not its value: even "0" rewrites the file. Nothing is
    // compared then, so the test passes with whatever text it produced.
    if (std::getenv("TESSALY_UPDATE_GOLDEN")) {
        TSLY::Test::WriteFile(golden, actual);
        return;
    }
    EXPECT_EQ(actual, TSLY::Test::ReadFile(golden)) << name;
}

TEST_F(MenuSnapshotTest, WithoutASolutionDocument) {
    ASSERT_TRUE(Start());
    std::string actual = Snapshot("started");
    // Changes the document's state directly; the update at the start of the next snapshot carries
    // it into the commands.
    document->templateSelected = true;
    document->autoOn = false;
    // Both states go into one text and one golden file, told apart by their "====" lines. Their
    // order is therefore part of the expected result.
    actual += Snapshot("a template selected, auto arrange off");
    ExpectGolden(actual, "menus-without-document.txt");
}

TEST_F(MenuSnapshotTest, WithTheSolutionDocumentInEveryMode) {
    ASSERT_TRUE(Start({}, {}, true));
    std::string actual = Snapshot("started");
    Frame().SwitchMode(MODE_SOLUTION);
    Frame().SwitchMode(MODE_CONFIGURATION);
    // Lets events queued by the mode switches run, so the snapshot shows the settled window.
    QApplication::processEvents();
    actual += Snapshot("configuration mode, the cart shown");
    const auto windows = Frame().GetRegistrator()->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME);
    // Guards front() below, which must not be called on an empty list, and makes sure that the
    // tabs come from the only window in group 1.
    ASSERT_EQ(windows.size(), 1u);
    auto* tabs = windows.front()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The second tab is the quote; the snapshot before was taken with the cart shown.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    actual += Snapshot("configuration mode, the quote shown");
    // Leaves Configuration Mode with the quote tab still selected, so this last state follows from
    // the steps before it.
    Frame().SwitchMode(MODE_SOLUTION);
    QApplication::processEvents();
    actual += Snapshot("solution mode");
    ExpectGolden(actual, "menus-with-document.txt");
}

} // namespace
