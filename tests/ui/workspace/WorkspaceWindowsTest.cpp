// The solution windows on the program's own road: the sample opened with Open shows each suite
// in its window with six tabs; the workspace draws racks, servers and power units, selects by
// clicking and shows the selected server's power links; a drag moves a server between racks and
// F9 moves one to the floor, each keeping its run-time id; the floor is laid out where the model
// changes, never in paint.
#include "ui/PointDropClipboard.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CConnector.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CCableConnectionsView.h"
#include "views/CConnectionListViews.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerTreeView.h"
#include "views/CFloorPlanView.h"
#include "views/CFloorView.h"
#include "views/CResourcesView.h"
#include "views/CTabCtrlView.h"
#include "views/CWorkspaceSplitter.h"
#include "views/CWorkspaceTabFrames.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

#include <fstream>
#include <iterator>
#include <tuple>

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
        // The solution adds the wizard after Delete in the workspace's component menu.
        const std::string ini = copy.path() + "Settings/Ini/solution_ini.xml";
        std::string text = ReadText(ini);
        const std::string anchor = "<MENU_SETTINGS_INFO>";
        ASSERT_NE(text.find(anchor), std::string::npos);
        text.insert(
            text.find(anchor) + anchor.size(),
            R"(<MENU TYPE="item_container" DESC="Component" MENU_ID="196" ENABLED="true">)"
            R"(<MENU_ITEM ENABLED="true" DESC="Configure &amp;selected with Wizard..." MENU_ID="33054">)"
            R"(<ITEM_LOCATION SUB_MENU="&amp;Delete"/></MENU_ITEM></MENU>)");
        std::ofstream(ini, std::ios::binary) << text;
        ASSERT_TRUE(Start({}, {}, true));
        ASSERT_NO_FATAL_FAILURE(OpenSample(chooser));
        QApplication::processEvents();
    }
    void TearDown() override {
        TSLY::Platform::SetClipboard(nullptr);
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The popup a right click at the point opens on the view.
    static QMenu* RightClickMenu(QWidget* view, QWidget* viewport, QPoint at, const QString& name) {
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
        QApplication::processEvents();
        QMenu* found = nullptr;
        for (QMenu* menu : view->findChildren<QMenu*>(name))
            if (menu->isVisible())
                found = menu;
        return found;
    }
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << action->text();
        return texts;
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
    // A drag of the component as a user makes one: the first click selects it, the second press
    // arms the drag, a move of more than three pixels starts it.
    void Drag(CBriselView& view, const IComponent* component) {
        const QPoint from = PointOf(view, component);
        Click(view, from);
        TSLY::Test::DragDownFrom(view.viewport(), from);
        QApplication::processEvents();
    }
    static IComponent* WithId(IComponent* rack, int id) {
        for (IComponent* c : Contents(rack))
            if (c->GetRunTimeID() == id)
                return c;
        return nullptr;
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
        // The tabs behind the first wait to be built until they are asked for.
        EXPECT_EQ(tabs->widget(2)->findChild<CExplorerChildFrame*>(), nullptr);
        // The explorer's windows fill their tabs and the workspace tab's left pane.
        EXPECT_NE(qobject_cast<CExplorerComponentFrm*>(tabs->Frame(1)), nullptr);
        EXPECT_NE(qobject_cast<CExplorerChildFrame*>(tabs->Frame(2)), nullptr);
        EXPECT_NE(qobject_cast<CCableConnectionChildFrame*>(tabs->Frame(3)), nullptr);
        EXPECT_EQ(tabs->widget(2)->findChild<CExplorerChildFrame*>(), tabs->Frame(2));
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
    IComponent* rackA = suite->GetChildList().front();
    // A power unit and a server with its power supplies for rack A: the rack selected, the
    // catalogue's item, Insert in the workspace.
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    for (const char* part : {"G-PDU-L8", "G-VX220"}) {
        const auto& rackRect = view->GetLayout().racks[0].rect;
        Click(*view, QPoint((rackRect.left + rackRect.right) / 2, rackRect.top + 3) - view->ScrollPosition());
        ASSERT_EQ(Configuration()->GetSelected(), rackA);
        database->SetSelectedTemplate(database->GetTemplate(part));
        const std::size_t before = Contents(rackA).size();
        QTest::keyClick(view, Qt::Key_Insert);
        QApplication::processEvents();
        ASSERT_GT(Contents(rackA).size(), before) << "Insert in the workspace adds the catalogue's " << part;
    }
    database->SetSelectedTemplate(nullptr);
    // The program's own auto-connect gives rack A's servers their power cords.
    script = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_WORKSPACE_AUTOCONNECT));
    QApplication::processEvents();
    IComponent* server = FirstServerLinked(suite->GetChildList().front(), "POWER");
    ASSERT_NE(server, nullptr);
    const QPoint at = PointOf(*view, server);
    ASSERT_TRUE(view->viewport()->rect().contains(at)) << at.x() << "," << at.y();
    Click(*view, at);
    EXPECT_EQ(Configuration()->GetSelected(), server);
    // Red power links from the server's centre end on rack A's power unit.
    IComponent* pdu = nullptr;
    for (IComponent* c : Contents(rackA))
        if (c->IsKind("PDU", false))
            pdu = c;
    ASSERT_NE(pdu, nullptr);
    const auto pduRect =
        TSLY::Presentation::LinkRect(pdu, view->GetLayout().originX, view->GetLayout().originY);
    int powerLinks = 0;
    for (const auto& link : view->GetLayout().links)
        if (link.kind == 0) {
            ++powerLinks;
            EXPECT_TRUE(link.to.x >= pduRect.left && link.to.x <= pduRect.right && link.to.y >= pduRect.top &&
                        link.to.y <= pduRect.bottom);
        }
    std::vector<TSLY::Domain::Component::CConnector*> cords;
    server->GetUsedConnectors("POWER", cords);
    EXPECT_EQ(powerLinks, static_cast<int>(cords.size()));
    EXPECT_GE(powerLinks, 1);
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
    const auto table = resources->Draw(890, 440, {});
    const auto texts = table.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SUITE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "EIA Space (U)"), texts.end());
    for (const auto& item : table.items) {
        if (const auto* text = std::get_if<TSLY::Presentation::Drawing::Text>(&item)) {
            EXPECT_GE(text->rect.left, 0) << text->text << ": left of the scroll range, never readable";
        }
    }
    // Rack A's new server takes one of its power unit's eight 10 A outlets.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 / 8"), texts.end());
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

    // Onto rack B's console switch the move is refused: the server stays where it is, alone.
    IComponent* console = nullptr;
    for (IComponent* c : Contents(rackB))
        if (c->IsKind("CONSOLE_SWITCH", false))
            console = c;
    ASSERT_NE(console, nullptr);
    const std::size_t countB = Contents(rackB).size();
    clipboard.at = PointOf(*view, console);
    const QPoint at = PointOf(*view, moved);
    Click(*view, at);
    ASSERT_EQ(Configuration()->GetSelected(), moved);
    TSLY::Test::DragDownFrom(view->viewport(), at);
    QApplication::processEvents();
    ASSERT_EQ(clipboard.drags, 2);
    EXPECT_FALSE(clipboard.accepted);
    // The part the pointer passed over was selected, so the user saw where the drop would go.
    EXPECT_EQ(Configuration()->GetSelected(), console);
    EXPECT_EQ(Contents(rackB).size(), countB);
    bool still = false;
    for (IComponent* c : Contents(rackB))
        still = still || c->GetRunTimeID() == id;
    EXPECT_TRUE(still);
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
    // Racks stand in the suite, the floor is bare: the floor still says what it is for.
    const auto hint = [this] {
        const auto texts = FloorView()->Draw().Texts();
        return std::find(texts.begin(), texts.end(), Message("INF_MSG_DRAG_COMPONENTS")) != texts.end();
    };
    ASSERT_TRUE(Configuration()->GetFloor()->GetChildList().empty());
    EXPECT_TRUE(hint());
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
    EXPECT_FALSE(hint()) << "the server on the floor takes the hint's place";
    // The floor shows it at once, without a scroll: it was opened at its bottom and stayed there.
    CFloorView* floorView = FloorView();
    ASSERT_NE(floorView, nullptr);
    const auto inSight = [&] {
        const PixelRect at = CModeler::ComponentRect(onFloor, static_cast<int>(onFloor->GetX()),
                                                     -static_cast<int>(onFloor->GetY()), false);
        const QRect shown =
            QRect(QPoint(at.left, at.top), QPoint(at.right, at.bottom)).translated(0, -floorView->Position());
        return floorView->viewport()->rect().intersects(shown);
    };
    EXPECT_EQ(floorView->Position(), floorView->verticalScrollBar()->maximum());
    EXPECT_TRUE(inSight());

    // Painting the floor reads the model only; a wider pane lays the floor out again.
    onFloor->SetX(12345);
    floorView->grab();
    EXPECT_EQ(onFloor->GetX(), 12345);
    floorView->resize(floorView->width() + 100, floorView->height());
    QApplication::processEvents();
    EXPECT_NE(onFloor->GetX(), 12345);

    // On the floor, scrolled to its bottom: its menu over the server and over the bare floor.
    QTest::keyClick(floorView, Qt::Key_End);
    const PixelRect rect = CModeler::ComponentRect(onFloor, static_cast<int>(onFloor->GetX()),
                                                   -static_cast<int>(onFloor->GetY()), false);
    const QPoint onServer =
        QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) - QPoint(0, floorView->Position());
    ASSERT_TRUE(floorView->viewport()->rect().contains(onServer)) << onServer.x() << "," << onServer.y();
    QMenu* menu = RightClickMenu(floorView, floorView->viewport(), onServer, "floorMenu519");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Configuration()->GetSelected(), onFloor);
    menu->close();
    // Over the bare floor the same menu 519: Set Status, Configure, Delete, Copy, Paste.
    menu = RightClickMenu(floorView, floorView->viewport(), QPoint(onServer.x(), 2), "floorMenu519");
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(Texts(*menu).isEmpty());
    EXPECT_EQ(Texts(*menu).front(), "Set Status");
    EXPECT_TRUE(Texts(*menu).contains("&Delete")) << Texts(*menu).join('|').toStdString();
    menu->close();

    // F9 in the floor puts the selected server back into the suite, keeping its id.
    onFloor->Select();
    QTest::keyClick(floorView, Qt::Key_F9);
    QApplication::processEvents();
    bool inSuite = false;
    for (IComponent* rack : suite->GetChildList())
        for (IComponent* c : Contents(rack))
            inSuite = inSuite || c->GetRunTimeID() == id;
    EXPECT_TRUE(inSuite);
    for (IComponent* c : floor->GetChildList())
        EXPECT_NE(c->GetRunTimeID(), id);
}

TEST_F(WorkspaceWindows, MenusKeysAndTheDragPicture) {
    CBriselView* view = Workspace();
    ASSERT_NE(view, nullptr);
    auto* suite = Configuration()->GetSuite();
    IComponent* rackA = suite->GetChildList().front();
    std::vector<IComponent*> servers;
    for (IComponent* c : Contents(rackA))
        if (c->IsKind("SERVER", false))
            servers.push_back(c);
    ASSERT_EQ(servers.size(), 2U);

    // A server's menu 196, with the solution's entry after Delete.
    QMenu* menu = RightClickMenu(view, view->viewport(), PointOf(*view, servers[0]), "workspaceMenu196");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Configuration()->GetSelected(), servers[0]);
    const QStringList texts = Texts(*menu);
    const auto del = texts.indexOf("&Delete");
    ASSERT_GE(del, 0) << texts.join('|').toStdString();
    ASSERT_GT(texts.size(), del + 1);
    EXPECT_EQ(texts[del + 1], "Configure &selected with Wizard...");
    EXPECT_EQ(texts.filter("location").size(), 0) << "a server is no rack location";
    menu->close();

    // Over the bare suite: menu 196 too, without a location entry.
    QPoint bare(-1, -1);
    for (int y = 0; y < view->viewport()->height() && bare.x() < 0; y += 5)
        for (int x = 0; x < view->viewport()->width() - 40 && bare.x() < 0; x += 5) {
            const QPoint at = QPoint(x, y) + view->ScrollPosition();
            if (TSLY::Presentation::HitTest(view->GetLayout(), at.x(), at.y()) == suite)
                bare = QPoint(x, y);
        }
    ASSERT_GE(bare.x(), 0);
    menu = RightClickMenu(view, view->viewport(), bare, "workspaceMenu196");
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(Texts(*menu).isEmpty());
    EXPECT_EQ(Texts(*menu).front(), "Set Status");
    EXPECT_TRUE(Texts(*menu).contains("&Delete"));
    EXPECT_EQ(Texts(*menu).filter("location").size(), 0);
    menu->close();

    // Over a free unit of rack A: the rack's unit space, with Reserve location.
    const auto& layout = view->GetLayout();
    QPoint freeUnit(-1, -1);
    for (const auto& slot : layout.unitSlots)
        if (slot.free && slot.rect.left >= layout.racks[0].rect.left && freeUnit.x() < 0)
            freeUnit =
                QPoint((slot.rect.left + slot.rect.right) / 2, (slot.rect.top + slot.rect.bottom) / 2) -
                view->ScrollPosition();
    ASSERT_GE(freeUnit.x(), 0);
    menu = RightClickMenu(view, view->viewport(), freeUnit, "workspaceMenu196");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Configuration()->GetSelected()->IsKind("EIASPACE", false));
    EXPECT_EQ(Texts(*menu).back(), "Reserve location");
    int x = 0;
    int y = 0;
    EXPECT_TRUE(view->GetRightClickPoint(x, y));
    EXPECT_EQ(QPoint(x, y), freeUnit + view->ScrollPosition());
    menu->close();

    // Keys: Page Up and Down walk the suite's parts; Ctrl does nothing; Delete is the main
    // window's and deletes the selected server.
    Click(*view, PointOf(*view, servers[0]));
    ASSERT_EQ(Configuration()->GetSelected(), servers[0]);
    QTest::keyClick(view, Qt::Key_PageUp);
    IComponent* next = Configuration()->GetSelected();
    EXPECT_NE(next, servers[0]);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(Configuration()->GetSelected(), servers[0]);
    const QPoint before = view->ScrollPosition();
    QTest::keyClick(view, Qt::Key_Control);
    EXPECT_EQ(view->ScrollPosition(), before);
    EXPECT_EQ(Configuration()->GetSelected(), servers[0]);
    const int id = servers[0]->GetRunTimeID();
    user.answers = {true, true, false};
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_FALSE(user.shown.empty()) << "the document asks first";
    QApplication::processEvents();
    for (IComponent* c : Contents(rackA))
        EXPECT_NE(c->GetRunTimeID(), id) << "Delete in the workspace deletes the selected server";

    // A drag carries the server as the workspace draws it, held at the middle of its lower edge.
    QPoint hotSpot;
    const QImage picture = CBriselView::DragPicture(servers[1], &hotSpot);
    ASSERT_FALSE(picture.isNull());
    const int height = servers[1]->GetHeight() > 80 ? 12 : 6;
    EXPECT_EQ(picture.height(), height);
    EXPECT_EQ(hotSpot, QPoint(picture.width() / 2, picture.height() - 1));
    EXPECT_TRUE(CBriselView::DragPicture(nullptr).isNull());
}

TEST_F(WorkspaceWindows, ResourcesMenuAndItsCommand) {
    Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    auto* resources = Tabs()->findChild<TSLY::Presentation::Views::Windows::CResourcesView*>();
    ASSERT_NE(resources, nullptr);
    std::unique_ptr<QMenu> menu(resources->CreateContextMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(Texts(*menu), (QStringList{"Hide", "Docking view"}));
    for (QAction* action : menu->actions())
        EXPECT_FALSE(action->isEnabled()) << "no window answers " << action->data().toInt();
    QAction* option = nullptr;
    for (QAction* action : resources->actions())
        if (action->data().toInt() == 32866)
            option = action;
    ASSERT_NE(option, nullptr);
    option->trigger();
    EXPECT_EQ(user.Count("Option not available for ResourcesView"), 1);
}

TEST_F(WorkspaceWindows, TheConnectionsTabDrawsOnlyItsListsKind) {
    auto* suite = Configuration()->GetSuite();
    IComponent* server = FirstServerLinked(suite->GetChildList().front(), "CONSOLE");
    ASSERT_NE(server, nullptr);
    Tabs()->setCurrentIndex(2);
    auto* explorer = qobject_cast<CExplorerChildFrame*>(Tabs()->Frame(2));
    ASSERT_NE(explorer, nullptr);
    auto* drawing = explorer->findChild<CBriselView*>();
    ASSERT_NE(drawing, nullptr);
    server->Select();
    Doc().UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    QApplication::processEvents();
    // Tab by tab: power and storage lists draw no link of this server, console only yellow ones,
    // network only cyan ones.
    for (const auto& [tab, kind, some] :
         {std::tuple{0, 0, false}, std::tuple{2, 1, true}, std::tuple{3, 2, true}, std::tuple{4, 3, false}}) {
        explorer->GetConnectionView()->setCurrentIndex(tab);
        QApplication::processEvents();
        int links = 0;
        for (const auto& link : drawing->GetLayout().links) {
            EXPECT_EQ(link.kind, kind) << "tab " << tab;
            ++links;
        }
        EXPECT_EQ(links > 0, some) << "tab " << tab;
    }
}

TEST_F(WorkspaceWindows, TheWorkspaceSplitsIntoTwoViewsSharingTheVerticalBar) {
    using TSLY::Presentation::Services::Registration::CRegistrator;
    using TSLY::Presentation::Views::Windows::CWorkspaceSplitter;
    ASSERT_NE(Picture(), nullptr);
    CWorkspaceSplitter& splitter = *Picture()->GetWorkspaceSplitter();
    const auto panes = [this] {
        return Picture()->GetRegistrator()->Resources<QWidget>(2, CRegistrator::KIND_PANE);
    };
    const auto send = [](QWidget* to, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(to, &event);
        QApplication::processEvents();
    };
    ASSERT_EQ(splitter.ColumnCount(), 1);
    EXPECT_EQ(panes().size(), 2U) << "the workspace view and the floor view";
    CBriselView* first = splitter.GetPane(0);
    EXPECT_FALSE(first->verticalScrollBar()->isVisible());
    QScrollBar* shared = splitter.GetSharedVerticalBar();
    EXPECT_TRUE(shared->isVisible());
    EXPECT_EQ(shared->maximum(), first->verticalScrollBar()->maximum());

    // The split box, dragged to the middle, splits there.
    QWidget* box = splitter.GetSplitBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QPoint middle = splitter.mapToGlobal(QPoint(splitter.width() / 2, splitter.height() / 2));
    send(box, QEvent::MouseButtonPress, box->mapToGlobal(box->rect().center()), Qt::LeftButton);
    send(box, QEvent::MouseMove, middle, Qt::LeftButton);
    send(box, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    ASSERT_EQ(splitter.ColumnCount(), 2);
    CBriselView* second = splitter.GetPane(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(splitter.GetPane(0), first);
    EXPECT_EQ(splitter.GetSplitBox(), nullptr) << "two columns at the most";
    EXPECT_FALSE(splitter.SplitColumn(splitter.width() / 4));
    EXPECT_NEAR(first->width(), splitter.width() / 2, 8);
    EXPECT_EQ(panes().size(), 3U);
    EXPECT_TRUE(second->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(second->verticalScrollBar()->isVisible());

    // One vertical bar moves both; a pane's own scrolling moves the bar and the other pane.
    shared->setValue(shared->maximum() / 2);
    EXPECT_EQ(first->ScrollPosition().y(), shared->value());
    EXPECT_EQ(second->ScrollPosition().y(), shared->value());
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Home);
    EXPECT_LT(shared->value(), shared->maximum() / 2);
    EXPECT_EQ(first->ScrollPosition().y(), shared->value());
    // Each keeps its own horizontal position.
    first->horizontalScrollBar()->setValue(0);
    EXPECT_NE(second->ScrollPosition().x(), 0);
    Save(Picture(), "tessaly-workspace-split.png");

    // A split too close to an edge is refused; the divider dragged to the edge closes that pane.
    QSplitter* columns = splitter.findChild<QSplitter*>(QStringLiteral("workspaceColumns"));
    ASSERT_NE(columns, nullptr);
    QWidget* handle = columns->handle(1);
    const QPoint edge = columns->mapToGlobal(QPoint(columns->width() - 2, columns->height() / 2));
    send(handle, QEvent::MouseButtonPress, handle->mapToGlobal(handle->rect().center()), Qt::LeftButton);
    send(handle, QEvent::MouseMove, edge, Qt::LeftButton);
    send(handle, QEvent::MouseButtonRelease, edge, Qt::NoButton);
    QApplication::processEvents();
    ASSERT_EQ(splitter.ColumnCount(), 1);
    EXPECT_EQ(splitter.GetPane(0), first);
    EXPECT_EQ(panes().size(), 2U);
    ASSERT_NE(splitter.GetSplitBox(), nullptr);
    EXPECT_FALSE(splitter.SplitColumn(5));
    EXPECT_FALSE(splitter.SplitColumn(splitter.width() - 5));
    EXPECT_EQ(splitter.ColumnCount(), 1);
}

TEST_F(WorkspaceWindows, TheFloorScrollsOverItsFixedHeightAndExplainsItself) {
    CFloorView floor(TSLY::Presentation::Views::Windows::WorkspaceContext{});
    floor.resize(400, 600 + (floor.height() - floor.viewport()->height()));
    floor.show();
    QApplication::processEvents();
    ASSERT_EQ(floor.viewport()->height(), 600);
    QScrollBar* bar = floor.verticalScrollBar();
    EXPECT_EQ(bar->pageStep(), 600);
    EXPECT_EQ(bar->maximum(), 12200);
    EXPECT_EQ(bar->value(), 12200) << "the floor opens at its bottom";
    bar->setValue(12195);
    QTest::keyClick(&floor, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 12200);
    QTest::keyClick(&floor, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 12200);
    QTest::keyClick(&floor, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 11600);
    // Taller than the floor: no scrolling at all.
    floor.resize(400, 13000);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    floor.ShowWhatIsThis();
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(user.shown.back().text, Message("INF_MSG_FLOORSPACE_NAME") + "\n" +
                                          Message("INF_MSG_DRAG_COMPONENTS") +
                                          Message("INF_MSG_FINISHED_ADDING_COMPONENTS"));
    Workspace()->ShowWhatIsThis();
    EXPECT_EQ(user.shown.back().text.rfind("Workspace\nThe workspace shows the racks", 0), 0U)
        << user.shown.back().text;
}

// Over a rack the mark beside the ruler shows where the server will land, and the drop puts it
// there: with automatic arrangement the rules choose the place whatever unit is pointed at;
// without it the pointed gap. The mark inverts what is under it.
TEST_F(WorkspaceWindows, TheDragShowsWhereTheDropLands) {
    for (const bool arrange : {true, false}) {
        SCOPED_TRACE(arrange ? "automatic arrangement" : "manual arrangement");
        Configuration()->SetAutoArrange(arrange);
        CBriselView* view = Workspace();
        ASSERT_NE(view, nullptr);
        const auto& racks = Configuration()->GetSuite()->GetChildList();
        ASSERT_GE(racks.size(), 2U);
        const auto inA = Contents(racks[0]);
        const auto server =
            std::find_if(inA.begin(), inA.end(), [](IComponent* c) { return c->IsKind("SERVER", false); });
        ASSERT_NE(server, inA.end());
        const int id = (*server)->GetRunTimeID();
        // The middle one of rack B's free units, from the top: the rules would rather fill
        // from the bottom.
        const auto& layout = view->GetLayout();
        std::vector<PixelRect> free;
        for (const auto& slot : layout.unitSlots)
            if (slot.free && slot.rect.left >= layout.racks[1].rect.left &&
                slot.rect.right <= layout.racks[1].rect.right)
                free.push_back(slot.rect);
        ASSERT_GE(free.size(), 4U);
        std::sort(free.begin(), free.end(),
                  [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
        const PixelRect pointed = free[free.size() / 2];
        PointDropClipboard clipboard;
        clipboard.target = view->viewport();
        clipboard.at = QPoint((pointed.left + pointed.right) / 2, (pointed.top + pointed.bottom) / 2) -
                       view->ScrollPosition();
        PixelRect shown;
        QImage during;
        clipboard.overTarget = [&] {
            shown = view->HoverRect();
            during = view->viewport()->grab().toImage();
        };
        Drag(*view, *server);
        ASSERT_EQ(clipboard.drags, 1);
        ASSERT_TRUE(clipboard.accepted);
        IComponent* moved = WithId(racks[1], id);
        ASSERT_NE(moved, nullptr) << "the server stands in rack B";
        PixelRect drawn;
        for (const auto& item : view->GetLayout().items)
            if (item.component == moved && item.kind == ModelerDrawItem::Picture)
                drawn = item.rect;
        ASSERT_GT(drawn.bottom, drawn.top);
        const QPoint scroll = view->ScrollPosition();
        EXPECT_EQ(shown.top + scroll.y(), drawn.top) << "the mark stood where the server landed";
        EXPECT_EQ(shown.bottom + scroll.y(), drawn.bottom);

        // Without the mark the strip shows what the mark inverted.
        const QImage after = view->viewport()->grab().toImage();
        const QPoint mark(view->viewport()->width() - 30, shown.top - 3 + (shown.bottom - shown.top) / 2);
        ASSERT_TRUE(during.rect().contains(mark) && after.rect().contains(mark));
        EXPECT_EQ(during.pixel(mark) & 0xFFFFFF, ~after.pixel(mark) & 0xFFFFFF);
        if (arrange)
            during.save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-workspace-drag.png");
    }
}

} // namespace
