// The explorer's tabs inside the started program on the sample solution: the main window's
// commands as the explorer's windows answer them, and the Delete key of their trees.
#include "ui/shell/ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "presentation/ConnectionOverview.h"
#include "presentation/ExplorerTree.h"
#include "shell/CBriselDocLink.h"
#include "shell/CChildFrames.h"
#include "shell/CCommandRegistry.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CCableConnectionsView.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerListView.h"
#include "views/CExplorerTreeModel.h"
#include "views/CExplorerTreeView.h"
#include "views/CTabCtrlView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Commands;
using namespace TSLY::Presentation::Views::Windows;
using TSLY::Domain::Component::IComponent;
namespace Explorer = TSLY::Presentation::Explorer;

// Runs each test against the started program with the sample solution open. File choices come from
// the scripted chooser, and the helpers reach the document and the tabs of whichever workspace
// window is current.
class ExplorerShell : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Set before the program starts and the sample is opened, because OpenSample works with
        // this same chooser.
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        // A failed ASSERT inside a helper leaves only that helper. The wrapper ends SetUp too, and
        // the test body is then not run.
        ASSERT_NO_FATAL_FAILURE(OpenSample(chooser));
        QApplication::processEvents();
    }
    void TearDown() override {
        // The program goes down first, while the chooser is still registered. The pointer is
        // cleared afterwards because the chooser is a member of the fixture and dies with it.
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() {
        // Needs an open document of the CBriselDocLink kind, as SetUp leaves it, since the result
        // of the cast is used at once.
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    // Gives null when no window is current or when the current one holds something other than a
    // CSolutionView.
    CSolutionView* Tabs() {
        QMdiSubWindow* window = Frame().GetMdiArea()->currentSubWindow();
        return window ? qobject_cast<CSolutionView*>(window->widget()) : nullptr;
    }
    // Turns the current window to the tab and returns its frame, or null if the frame is not of
    // the type asked for. A wrong index or type thus shows up in the caller's ASSERT_NE.
    template <class Window> Window* ShowTab(int index) {
        CSolutionView* tabs = Tabs();
        if (!tabs)
            return nullptr;
        tabs->setCurrentIndex(index);
        QApplication::processEvents();
        return qobject_cast<Window*>(tabs->Frame(index));
    }
    static void Focus(QWidget& widget) {
        widget.setFocus(Qt::OtherFocusReason);
        // Lets the effects of the focus change run before a caller asks for the state of a
        // command.
        QApplication::processEvents();
    }

    ScriptedFileChooser chooser;
};

TEST_F(ExplorerShell, FibreChannelFollowsTheConnectionsWindowWhileItHoldsTheFocus) {
    auto& commands = Frame().GetCommands();
    QAction* fibre = Frame().Action(ID_CONNTYPE_FIBRE);
    ASSERT_NE(fibre, nullptr);
    // Elsewhere the document answers: the command is enabled on a loaded solution.
    auto* list = ShowTab<CExplorerComponentFrm>(1);
    ASSERT_NE(list, nullptr);
    Focus(*list->GetTree());
    // The action's state is read only after UpdateAll, so that it reflects the window that now has
    // the focus.
    commands.UpdateAll();
    // Kept for the end of the test, where the command must return to this state once the focus is
    // back.
    const bool byDocument = fibre->isEnabled();
    EXPECT_TRUE(byDocument);

    auto* connections = ShowTab<CExplorerChildFrame>(2);
    ASSERT_NE(connections, nullptr);
    Focus(*connections->GetTree());
    commands.UpdateAll();
    EXPECT_FALSE(fibre->isEnabled()) << "the window keeps it disabled in the document's view mode";
    EXPECT_FALSE(connections->IsCommandEnabled(Explorer::ID_SHEET_POWER));
    EXPECT_TRUE(connections->IsCommandEnabled(Explorer::ID_AUTO_CONNECT));

    // Called once while the connections tab is still in front and again when the list's tab is
    // shown, because a widget on a hidden page cannot hold the focus yet.
    Focus(*list->GetTree());
    ShowTab<CExplorerComponentFrm>(1);
    Focus(*list->GetTree());
    commands.UpdateAll();
    EXPECT_EQ(fibre->isEnabled(), byDocument);
}

TEST_F(ExplorerShell, DeleteInTheComponentListTreeDeletesTheServer) {
    auto* window = ShowTab<CExplorerComponentFrm>(1);
    ASSERT_NE(window, nullptr);
    CExplorerTreeView& tree = *window->GetTree();
    const QModelIndex index = tree.IndexOfKey("R:3");
    ASSERT_TRUE(index.isValid());
    const IComponent* server = tree.GetModel()->NodeOf(index)->component;
    ASSERT_TRUE(server && server->IsKind("SERVER", false));
    // Taken now, because the server must not be touched through its pointer once it has been
    // deleted.
    const int id = server->GetRunTimeID();
    // An item outside the visible part would have its rectangle outside the viewport, and the
    // click would miss it.
    tree.scrollTo(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(index).center());
    QApplication::processEvents();
    // The Delete key is only a meaningful test if the click has made the server the document's
    // selection.
    ASSERT_EQ(Doc().GetSelectedComponent(), server);
    // The answers have to be queued before the key press, because the command runs while the key
    // click is being delivered.
    user.answers = {true, true};
    Frame().GetCommands().UpdateAll();
    QTest::keyClick(&tree, Qt::Key_Delete);
    QApplication::processEvents();
    // Looks in the component pool, so an item that merely vanished from the tree would not pass.
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true), 0);
    EXPECT_FALSE(tree.IndexOfKey("R:" + std::to_string(id)).isValid()) << "the tree lets the item go";
}

TEST_F(ExplorerShell, ContextMenusOfTheTreeAndTheListRunTheMainWindowsCommands) {
    auto* window = ShowTab<CExplorerComponentFrm>(1);
    ASSERT_NE(window, nullptr);
    CExplorerTreeView& tree = *window->GetTree();
    const QModelIndex index = tree.IndexOfKey("R:3");
    ASSERT_TRUE(index.isValid());
    IComponent* server = tree.GetModel()->NodeOf(index)->component;
    // Starts from the other status, so that "Existing" can only come from the menu.
    server->SetExternalStatus(TSLY::Domain::Component::NEW);
    // Finds an action by its command id, but only one whose parent is a menu. Actions with the
    // same id that hang on other objects are passed over. The search goes through all descendants,
    // so entries of submenus are found too.
    const auto pick = [](QWidget& owner, int id) -> QAction* {
        for (QAction* action : owner.findChildren<QAction*>())
            if (action->data().toInt() == id && qobject_cast<QMenu*>(action->parent()))
                return action;
        return nullptr;
    };

    // A right click on the server picks it and offers "Set Status" > "Existing".
    tree.scrollTo(index);
    // The test goes on after this call, so the menu must open without blocking; one run by exec
    // would hold the click until it closed.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, tree.visualRect(index).center());
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetSelectedComponent(), server);
    QAction* existing = pick(tree, ID_SETSTATUS_EXISTING);
    ASSERT_NE(existing, nullptr);
    existing->trigger();
    QApplication::processEvents();
    // Only the bits of this status are compared, as the value may carry others.
    EXPECT_EQ(server->GetExternalStatus() & TSLY::Domain::Component::EXISTING,
              TSLY::Domain::Component::EXISTING);

    // The list of the rack offers the same menu for its rows.
    const QModelIndex rack = tree.IndexOfKey("R:0");
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(rack).center());
    QApplication::processEvents();
    CExplorerListView& list = *window->GetList();
    const auto& rows = list.GetRows()->GetRows();
    // Rows are matched by the component pointer they carry and not by their text.
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.data == server; });
    ASSERT_NE(at, rows.end());
    // The distance from the first row is the model's row number.
    const QModelIndex row = list.GetRows()->index(static_cast<int>(at - rows.begin()), 0);
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, list.visualRect(row).center());
    QApplication::processEvents();
    QAction* fresh = nullptr;
    // This time the entry is found by its text. The loop has no break, so the last match is the
    // one used.
    for (QAction* action : list.findChildren<QAction*>())
        if (action->text() == QStringLiteral("New") && qobject_cast<QMenu*>(action->parent()))
            fresh = action;
    ASSERT_NE(fresh, nullptr);
    fresh->trigger();
    QApplication::processEvents();
    EXPECT_EQ(server->GetExternalStatus() & TSLY::Domain::Component::NEW, TSLY::Domain::Component::NEW);
    // The pick is the document's selection, which the tree follows; the rack's list then shows
    // the new status.
    ASSERT_NE(tree.GetSelectedNode(), nullptr);
    EXPECT_EQ(tree.GetSelectedNode()->component, server);
    // The pick moved the selection from the rack to the server, so the rack is clicked again to
    // fill the list with what it holds.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree.visualRect(tree.IndexOfKey("R:0")).center());
    QApplication::processEvents();
    const auto& again = list.GetRows()->GetRows();
    // Searched anew, because the list has been refilled since the first search and the old
    // iterator may no longer hold.
    const auto shown =
        std::find_if(again.begin(), again.end(), [&](const auto& r) { return r.data == server; });
    ASSERT_NE(shown, again.end());
    EXPECT_EQ(shown->texts[2], QStringLiteral("New"));
}

// The component nodes of a tree, as built.
int ComponentNodes(const Explorer::ExplorerNode& node) {
    // Counts the node itself and then everything below it. A group node over two components with
    // one component under each gives 4.
    int count = node.kind == Explorer::ExplorerNodeKind::Component ? 1 : 0;
    for (const auto& child : node.children)
        count += ComponentNodes(child);
    return count;
}

// The component items a tree view shows.
int ShownComponents(const CExplorerTreeView& tree) {
    const CExplorerTreeModel& model = *tree.GetModel();
    int count = 0;
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const Explorer::ExplorerNode* node = model.NodeOf(index);
            if (node && node->kind == Explorer::ExplorerNodeKind::Component)
                ++count;
            // Goes below every node and not only below components, since a group node can have
            // components under it.
            walk(index);
        }
    };
    // The invalid index stands for the parent of the top-level rows.
    walk({});
    return count;
}

// Each workspace window's tree, list and overview show its own suite, whichever window has the
// focus and after every rebuild: the sample's second suite is empty.
TEST_F(ExplorerShell, EachWorkspaceWindowShowsItsOwnSuite) {
    std::vector<TSLY::Presentation::Shell::CSolutionChildFrame*> windows;
    // Subwindows of other kinds are left out by the cast.
    for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
        if (auto* workspace = qobject_cast<TSLY::Presentation::Shell::CSolutionChildFrame*>(window))
            windows.push_back(workspace);
    ASSERT_EQ(windows.size(), 2U);
    // Compares one window after the other with figures built straight from its own suite. A failed
    // ASSERT leaves only this lambda, and the text in "when" tells which round it was.
    const auto check = [&](const std::string& when) {
        for (auto* window : windows) {
            const std::string name = window->GetConfigurationName().toStdString();
            SCOPED_TRACE(when + ", window of " + name);
            TSLY::Domain::Configurator::CConfiguration* own = nullptr;
            // Positions run from 0 until the document has no configuration at that place.
            for (int position = 0; Doc().GetConfigurationAt(position); ++position)
                if (Doc().GetConfigurationName(position) == name)
                    own = Doc().GetConfigurationAt(position);
            ASSERT_NE(own, nullptr);
            // Built from the suite and not read from a view, so the views are measured against an
            // independent count.
            const int components = ComponentNodes(Explorer::BuildExplorerTree(Doc(), own));
            const auto rows =
                static_cast<int>(TSLY::Presentation::Overview::RefillOverview(*own).rows.size());
            // Checked in both directions: "Suite 2" must be empty and the other must not be, or
            // equal zeros would prove nothing below.
            EXPECT_EQ(components == 0, name == "Suite 2");
            EXPECT_EQ(rows == 0, name == "Suite 2");
            auto* tabs = qobject_cast<CSolutionView*>(window->widget());
            ASSERT_NE(tabs, nullptr);
            auto* pane = tabs->widget(0)->findChild<CExplorerTreeView*>();
            auto* list = qobject_cast<CExplorerComponentFrm*>(tabs->Frame(1));
            auto* connections = qobject_cast<CExplorerChildFrame*>(tabs->Frame(2));
            auto* overview = qobject_cast<CCableConnectionChildFrame*>(tabs->Frame(3));
            ASSERT_TRUE(pane && list && connections && overview);
            EXPECT_EQ(ShownComponents(*pane), components);
            EXPECT_EQ(ShownComponents(*list->GetTree()), components);
            EXPECT_EQ(ShownComponents(*connections->GetTree()), components);
            EXPECT_EQ(overview->GetList()->model()->rowCount(), rows);
            EXPECT_EQ(connections->IsCommandEnabled(Explorer::ID_AUTO_CONNECT), components > 0);
        }
    };
    // The first round runs before the test has activated either window.
    check("opened");
    for (auto* window : windows) {
        Frame().GetMdiArea()->setActiveSubWindow(window);
        QApplication::processEvents();
        // If activating the window did not switch the suite, the round below would only repeat the
        // one before.
        ASSERT_EQ(Doc().GetConfiguration()->GetName(), window->GetConfigurationName().toStdString());
        // Rebuilds the views while one suite is current. A view that took the current suite in
        // place of its own would show it here: with "Suite 2" current, the other window would drop
        // to no components.
        Doc().UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        QApplication::processEvents();
        check("rebuilt while the window of " + window->GetConfigurationName().toStdString() + " is current");
    }
}

// A command started in a workspace window acts on that window's suite even when another window's
// suite was current: from the window's context menu, and from a button of the window, whose click
// is the one that activates the window.
TEST_F(ExplorerShell, ACommandFromAWorkspaceWindowActsOnItsOwnSuite) {
    TSLY::Presentation::Shell::CSolutionChildFrame* first = nullptr;
    TSLY::Presentation::Shell::CSolutionChildFrame* second = nullptr;
    // The window of "Suite 1" becomes first, and a workspace window with another name becomes
    // second.
    for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
        if (auto* workspace = qobject_cast<TSLY::Presentation::Shell::CSolutionChildFrame*>(window))
            (workspace->GetConfigurationName() == "Suite 1" ? first : second) = workspace;
    ASSERT_TRUE(first && second);
    // Side by side, as a user sees both.
    Frame().GetMdiArea()->tileSubWindows();
    QApplication::processEvents();
    // Reached through the first window and not by ShowTab, which works on whichever window is
    // current.
    auto* list =
        qobject_cast<CExplorerComponentFrm*>(qobject_cast<CSolutionView*>(first->widget())->Frame(1));
    ASSERT_NE(list, nullptr);
    CExplorerTreeView& tree = *list->GetTree();
    const QModelIndex index = tree.IndexOfKey("R:3");
    ASSERT_TRUE(index.isValid());
    IComponent* server = tree.GetModel()->NodeOf(index)->component;
    // The second window active, its suite current, the main window's commands asked about it.
    const auto makeSecondCurrent = [&] {
        // Goes by way of the first window, so that activating the second is a real change even if
        // it was active already.
        Frame().GetMdiArea()->setActiveSubWindow(first);
        QApplication::processEvents();
        Frame().GetMdiArea()->setActiveSubWindow(second);
        QApplication::processEvents();
        // Leaves the commands in the state that fits the empty suite, which is what the actions
        // below have to overcome.
        Frame().GetCommands().UpdateAll();
        ASSERT_EQ(Doc().GetConfiguration()->GetName(), "Suite 2");
    };

    makeSecondCurrent();
    tree.scrollTo(index);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, tree.visualRect(index).center());
    QApplication::processEvents();
    QAction* existing = nullptr;
    for (QAction* action : tree.findChildren<QAction*>())
        if (action->data().toInt() == ID_SETSTATUS_EXISTING && qobject_cast<QMenu*>(action->parent()))
            existing = action;
    ASSERT_NE(existing, nullptr);
    existing->trigger();
    QApplication::processEvents();
    // The window's own suite has become current again, which is how the command found the right
    // server.
    EXPECT_EQ(Doc().GetConfiguration()->GetName(), "Suite 1");
    EXPECT_EQ(server->GetExternalStatus() & TSLY::Domain::Component::EXISTING,
              TSLY::Domain::Component::EXISTING);

    makeSecondCurrent();
    // Emits the frame's signal directly, so no mouse click on the window takes part in this step.
    emit list->Command(ID_SETSTATUS_NEW);
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetConfiguration()->GetName(), "Suite 1");
    EXPECT_EQ(server->GetExternalStatus() & TSLY::Domain::Component::NEW, TSLY::Domain::Component::NEW);

    // The drawing's menu offers what the window's own selection allows.
    makeSecondCurrent();
    auto* drawing = first->widget()->findChild<CBriselView*>();
    ASSERT_NE(drawing, nullptr);
    // A negative point marks that the server has not been found in the drawing.
    QPoint at(-1, -1);
    // The hit areas are in the drawing's coordinates, so the scroll position is taken off to get a
    // point in the viewport: a centre at 120 with the drawing scrolled by 50 is clicked at 70.
    for (const auto& hit : drawing->GetLayout().hits)
        if (hit.component == server)
            at = QPoint((hit.rect.left + hit.rect.right) / 2, (hit.rect.top + hit.rect.bottom) / 2) -
                 drawing->ScrollPosition();
    ASSERT_NE(at, QPoint(-1, -1));
    QTest::mouseClick(drawing->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    QMenu* menu = nullptr;
    // Earlier menus of this name may still be children of the drawing, so only a visible one
    // counts.
    for (QMenu* shown : drawing->findChildren<QMenu*>(QStringLiteral("workspaceMenu196")))
        if (shown->isVisible())
            menu = shown;
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    const auto remove = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return action->data().toInt() == ID_COMPONENT_DELETE || action->text().contains("Delete");
    });
    ASSERT_NE(remove, actions.end());
    // Enabled for the server in this window, although the empty suite was current before the
    // click.
    EXPECT_TRUE((*remove)->isEnabled());
    // An open popup would otherwise stay around while the program is taken down.
    menu->close();
}

} // namespace
} // namespace TSLY::Test
