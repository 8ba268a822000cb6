// The explorer's tabs inside the started program on the sample solution: the main window's
// commands as the explorer's windows answer them, and the Delete key of their trees.
#include "ui/shell/ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "platform/FileChooser.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCommandRegistry.h"
#include "shell/CommandIds.h"
#include "support/ScriptedFileChooser.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerTreeModel.h"
#include "views/CExplorerTreeView.h"
#include "views/CTabCtrlView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Commands;
using namespace TSLY::Presentation::Views::Windows;
using TSLY::Domain::Component::IComponent;
namespace Explorer = TSLY::Presentation::Explorer;

class ExplorerShell : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
        Frame().GetCommands().UpdateAll();
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
        Frame().showNormal();
        Frame().resize(1280, 800);
        QApplication::processEvents();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    QTabWidget* Tabs() {
        QMdiSubWindow* window = Frame().GetMdiArea()->currentSubWindow();
        return window ? qobject_cast<CSolutionView*>(window->widget()) : nullptr;
    }
    template <class Window> Window* ShowTab(int index) {
        QTabWidget* tabs = Tabs();
        if (!tabs)
            return nullptr;
        tabs->setCurrentIndex(index);
        QApplication::processEvents();
        return qobject_cast<Window*>(tabs->widget(index));
    }
    static void Focus(QWidget& widget) {
        widget.setFocus(Qt::OtherFocusReason);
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
    commands.UpdateAll();
    const bool byDocument = fibre->isEnabled();
    EXPECT_TRUE(byDocument);

    auto* connections = ShowTab<CExplorerChildFrame>(2);
    ASSERT_NE(connections, nullptr);
    Focus(*connections->GetTree());
    commands.UpdateAll();
    EXPECT_FALSE(fibre->isEnabled()) << "the window keeps it disabled in the document's view mode";
    EXPECT_FALSE(connections->IsCommandEnabled(Explorer::ID_SHEET_POWER));
    EXPECT_TRUE(connections->IsCommandEnabled(Explorer::ID_AUTO_CONNECT));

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
    const int id = server->GetRunTimeID();
    tree.scrollTo(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(index).center());
    QApplication::processEvents();
    ASSERT_EQ(Doc().GetSelectedComponent(), server);
    user.answers = {true, true};
    Frame().GetCommands().UpdateAll();
    QTest::keyClick(&tree, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true), 0);
    EXPECT_FALSE(tree.IndexOfKey("R:" + std::to_string(id)).isValid()) << "the tree lets the item go";
}

} // namespace
} // namespace TSLY::Test
