// The solution windows on the program's own road: the sample opened with Open shows each suite
// in its window with six tabs; the workspace draws racks, servers and power units, selects by
// clicking and shows the selected server's power links; a drag moves a server between racks and
// F9 moves one to the floor, each keeping its run-time id; the floor is laid out where the model
// changes, never in paint.
#include "ui/PointDropClipboard.h"
#include "ui/shell/ShellTestEnv.h"

#include "document/CBriselDoc.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "shell/CBriselDocLink.h"
#include "shell/CommandIds.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CCableConnectionsView.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerTreeView.h"
#include "views/CFloorPlanView.h"
#include "views/CFloorView.h"
#include "views/CResourcesView.h"
#include "views/CTabCtrlView.h"
#include "views/CWorkspaceTabFrames.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <set>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Component::IComponent;
using TSLY::Presentation::Shell::CSolutionChildFrame;
using TSLY::Presentation::Views::Windows::CBriselView;
using TSLY::Presentation::Views::Windows::CCableConnectionChildFrame;
using TSLY::Presentation::Views::Windows::CExplorerChildFrame;
using TSLY::Presentation::Views::Windows::CExplorerComponentFrm;
using TSLY::Presentation::Views::Windows::CExplorerTreeView;
using TSLY::Presentation::Views::Windows::CFloorView;
using TSLY::Presentation::Views::Windows::CPictureChildFrame;
using TSLY::Presentation::Views::Windows::CSolutionView;
using TSLY::Test::ShellFixture;

using TSLY::Test::PointDropClipboard;

class WorkspaceWindows : public ShellFixture {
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
        TSLY::Platform::SetClipboard(nullptr);
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    std::vector<CSolutionChildFrame*> Workspaces() {
        std::vector<CSolutionChildFrame*> frames;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (auto* frame = qobject_cast<CSolutionChildFrame*>(window))
                frames.push_back(frame);
        return frames;
    }
    CSolutionChildFrame* Active() {
        return qobject_cast<CSolutionChildFrame*>(Frame().GetMdiArea()->currentSubWindow());
    }
    CSolutionView* Tabs() { return Active() ? qobject_cast<CSolutionView*>(Active()->widget()) : nullptr; }
    // The workspace tab's own views: the connections tab draws the suite too.
    CPictureChildFrame* Picture() { return Tabs() ? Tabs()->findChild<CPictureChildFrame*>() : nullptr; }
    CBriselView* Workspace() { return Picture() ? Picture()->GetWorkspaceView() : nullptr; }
    CFloorView* FloorView() { return Picture() ? Picture()->GetFloorView() : nullptr; }
    TSLY::Domain::Configurator::CConfiguration* Configuration() { return Doc().GetConfiguration(); }
    // The components of a rack, deeply.
    static std::vector<IComponent*> Contents(IComponent* rack) {
        std::vector<IComponent*> list;
        rack->CollectDescendants(list, 0x7fffffff, 0x7fffffff);
        return list;
    }
    // The first server of the rack with links of the kind (a connector type).
    IComponent* FirstServerLinked(IComponent* rack, const char* type) {
        for (IComponent* c : Contents(rack)) {
            std::vector<TSLY::Domain::Component::CConnector*> used;
            c->GetUsedConnectors(type, used);
            if (c->IsKind("SERVER", false) && !used.empty())
                return c;
        }
        return nullptr;
    }
    // The client point at the middle of the component as the workspace draws it.
    QPoint PointOf(CBriselView& view, const IComponent* component) {
        for (const auto& hit : view.GetLayout().hits)
            if (hit.component == component)
                return QPoint((hit.rect.left + hit.rect.right) / 2, (hit.rect.top + hit.rect.bottom) / 2) -
                       view.ScrollPosition();
        return {-1, -1};
    }
    void Click(CBriselView& view, QPoint at) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    void Save(QWidget* widget, const char* name) {
        QApplication::processEvents();
        ASSERT_TRUE(widget->grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/" + name));
    }

    TSLY::Test::ScriptedFileChooser chooser;
};

TEST_F(WorkspaceWindows, EverySuiteHasItsSolutionWindowWithSixTabs) {
    const auto windows = Workspaces();
    ASSERT_EQ(windows.size(), 2U);
    for (CSolutionChildFrame* window : windows) {
        EXPECT_TRUE(window->isVisible());
        auto* tabs = qobject_cast<CSolutionView*>(window->widget());
        ASSERT_NE(tabs, nullptr);
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        EXPECT_EQ(texts, (QStringList{"Workspace View", "Component List", "Component Connections",
                                      "Connection Overview", "Resources", "Floor Plan"}));
        // The explorer's windows fill their tabs and the workspace tab's left pane.
        EXPECT_NE(qobject_cast<CExplorerComponentFrm*>(tabs->widget(1)), nullptr);
        EXPECT_NE(qobject_cast<CExplorerChildFrame*>(tabs->widget(2)), nullptr);
        EXPECT_NE(qobject_cast<CCableConnectionChildFrame*>(tabs->widget(3)), nullptr);
        EXPECT_NE(tabs->widget(0)->findChild<CExplorerTreeView*>(), nullptr);
        // The caption names the solution, the workspace and the file.
        EXPECT_TRUE(window->windowTitle().startsWith("General Purpose - " + window->GetConfigurationName()))
            << window->windowTitle().toStdString();
    }
    EXPECT_EQ(Frame().GetMode(), MODE_SOLUTION);
    // A workspace window cannot be closed from its caption.
    windows.back()->close();
    EXPECT_TRUE(windows.back()->isVisible());

    // Focusing the other window makes its configuration the current one.
    const std::string before = Configuration()->GetName();
    CSolutionChildFrame* other =
        windows.front()->GetConfigurationName().toStdString() == before ? windows.back() : windows.front();
    Frame().GetMdiArea()->setActiveSubWindow(other);
    QApplication::processEvents();
    EXPECT_EQ(Configuration()->GetName(), other->GetConfigurationName().toStdString());
}

TEST_F(WorkspaceWindows, SelectedServerShowsItsLinksAndTheTabsDrawTheSuite) {
    Frame().resize(1400, 1050);
    QApplication::processEvents();
    CBriselView* view = Workspace();
    ASSERT_NE(view, nullptr);
    auto* suite = Configuration()->GetSuite();
    ASSERT_GE(suite->GetChildList().size(), 1U);
    IComponent* server = FirstServerLinked(suite->GetChildList().front(), "CONSOLE");
    ASSERT_NE(server, nullptr);
    const QPoint at = PointOf(*view, server);
    ASSERT_TRUE(view->viewport()->rect().contains(at)) << at.x() << "," << at.y();
    Click(*view, at);
    EXPECT_EQ(Configuration()->GetSelected(), server);
    // Console (yellow) and network (cyan) links from the server's centre.
    std::set<int> kinds;
    for (const auto& link : view->GetLayout().links)
        kinds.insert(link.kind);
    EXPECT_EQ(kinds, (std::set<int>{1, 2}));
    Save(Tabs(), "tessaly-workspace.png");

    Tabs()->setCurrentIndex(5);
    auto* plan = Tabs()->findChild<TSLY::Presentation::Views::Windows::CFloorPlanView*>();
    ASSERT_NE(plan, nullptr);
    const auto planList =
        plan->Draw(plan->viewport()->width(), plan->viewport()->height(), plan->ScrollPosition());
    const auto planTexts = planList.Texts();
    EXPECT_NE(std::find(planTexts.begin(), planTexts.end(), "A"), planTexts.end());
    EXPECT_NE(std::find(planTexts.begin(), planTexts.end(), "FRONT"), planTexts.end());
    Save(Tabs(), "tessaly-floor-plan.png");

    Tabs()->setCurrentIndex(4);
    auto* resources = Tabs()->findChild<TSLY::Presentation::Views::Windows::CResourcesView*>();
    ASSERT_NE(resources, nullptr);
    const auto texts = resources->Draw(890, 440, {}).Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SUITE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "EIA Space (U)"), texts.end());
    Save(Tabs(), "tessaly-resources.png");
}

TEST_F(WorkspaceWindows, ADragMovesAServerFromRackAToRackBKeepingItsId) {
    CBriselView* view = Workspace();
    ASSERT_NE(view, nullptr);
    auto* suite = Configuration()->GetSuite();
    ASSERT_GE(suite->GetChildList().size(), 2U);
    IComponent* rackA = suite->GetChildList()[0];
    IComponent* rackB = suite->GetChildList()[1];
    IComponent* server = nullptr;
    for (IComponent* c : Contents(rackA))
        if (c->IsKind("SERVER", false))
            server = c;
    ASSERT_NE(server, nullptr);
    const int id = server->GetRunTimeID();
    const std::string gid = server->GetGlobalId();
    // A free rack unit of B, high enough to hold the server.
    QPoint target(-1, -1);
    const auto& layout = view->GetLayout();
    const int bLeft = layout.racks[1].rect.left;
    const int bRight = layout.racks[1].rect.right;
    for (const auto& slot : layout.unitSlots)
        if (slot.free && slot.rect.left >= bLeft && slot.rect.right <= bRight && target.x() < 0)
            target =
                QPoint((slot.rect.left + slot.rect.right) / 2, (slot.rect.top + slot.rect.bottom) / 2 - 30) -
                view->ScrollPosition();
    ASSERT_GE(target.x(), 0);

    PointDropClipboard clipboard;
    clipboard.target = view->viewport();
    clipboard.at = target;
    const QPoint from = PointOf(*view, server);
    Click(*view, from); // the first click selects and arms nothing
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent small(QEvent::MouseMove, QPointF(from + QPoint(3, 0)),
                      view->viewport()->mapToGlobal(QPointF(from)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &small);
    EXPECT_EQ(clipboard.drags, 0) << "three pixels do not start a drag";
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 8)),
                     view->viewport()->mapToGlobal(QPointF(from)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 8));
    QApplication::processEvents();
    ASSERT_EQ(clipboard.drags, 1);
    EXPECT_TRUE(clipboard.accepted);
    IComponent* moved = nullptr;
    for (IComponent* c : Contents(rackB))
        if (c->GetRunTimeID() == id)
            moved = c;
    ASSERT_NE(moved, nullptr) << "the server stands in rack B";
    EXPECT_EQ(moved->GetGlobalId(), gid);
    for (IComponent* c : Contents(rackA))
        EXPECT_NE(c->GetRunTimeID(), id) << "and no more in rack A";
}

TEST_F(WorkspaceWindows, F9MovesTheSelectedServerToTheFloorAndPaintLeavesTheFloorAlone) {
    CBriselView* view = Workspace();
    ASSERT_NE(view, nullptr);
    auto* suite = Configuration()->GetSuite();
    IComponent* server = nullptr;
    for (IComponent* c : Contents(suite->GetChildList().front()))
        if (c->IsKind("SERVER", false))
            server = c;
    ASSERT_NE(server, nullptr);
    const int id = server->GetRunTimeID();
    Click(*view, PointOf(*view, server));
    ASSERT_EQ(Configuration()->GetSelected(), server);
    QTest::keyClick(view, Qt::Key_F9);
    QApplication::processEvents();
    auto* floor = Configuration()->GetFloor();
    IComponent* onFloor = nullptr;
    for (IComponent* c : floor->GetChildList())
        if (c->GetRunTimeID() == id)
            onFloor = c;
    ASSERT_NE(onFloor, nullptr);
    for (IComponent* c : Contents(suite->GetChildList().front()))
        EXPECT_NE(c->GetRunTimeID(), id);

    // Painting the floor reads the model only; a wider pane lays the floor out again.
    CFloorView* floorView = FloorView();
    ASSERT_NE(floorView, nullptr);
    onFloor->SetX(12345);
    floorView->grab();
    EXPECT_EQ(onFloor->GetX(), 12345);
    floorView->resize(floorView->width() + 100, floorView->height());
    QApplication::processEvents();
    EXPECT_NE(onFloor->GetX(), 12345);
}

} // namespace
