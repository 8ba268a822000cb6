// The explorer's windows offscreen on the sample solution after auto-connect: the tree and the
// list of the "Component List" tab, the detail sheet and the power and console lists of the
// "Component Connections" tab, the connection overview, and a drag in the tree that moves a
// server from rack A to rack B.
#include "ui/PointDropClipboard.h"
#include "ui/shell/ShellTestEnv.h"

#include "presentation/ExplorerSampleEnv.h"

#include "document/CClipboardManager.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CSimpleData.h"
#include "platform/Clipboard.h"
#include "presentation/ConnectionLists.h"
#include "presentation/ConnectionOverview.h"
#include "presentation/ExplorerActions.h"
#include "presentation/ExplorerList.h"
#include "views/CBriselView.h"
#include "views/CCableConnectionsView.h"
#include "views/CConnectionListViews.h"
#include "views/CExplorerDetailScrollView.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerListView.h"
#include "views/CExplorerTreeModel.h"
#include "views/CExplorerTreeView.h"
#include "views/CViewHintBridge.h"
#include "views/CheckedPicture.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Views::Windows;
using TSLY::Domain::Component::IComponent;
namespace Explorer = TSLY::Presentation::Explorer;
namespace Connections = TSLY::Presentation::Connections;
namespace Detail = TSLY::Presentation::Detail;

// Builds the explorer's windows directly on the auto-connected sample, without the main program.
// Its helpers address tree items by key, click them as a user would and read back what lists and
// sheets show.
class ExplorerWindowsTest : public AutoConnectedSample {
protected:
    void SetUp() override {
        // Comes first because no widget can be made without an application object.
        EnsureApplication();
        AutoConnectedSample::SetUp();
    }
    void TearDown() override {
        // Removed before the sample is, so that nothing on the clipboard is carried into the next
        // test.
        TSLY::Services::Persistent::CClipboardManager::DestroyInstance();
        AutoConnectedSample::TearDown();
    }
    static void Settle() {
        // Handling one event may post others, so the queue is worked through several times.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static IComponent* ComponentOf(const CExplorerTreeView& tree, const std::string& key) {
        // Gives null when the model has no node for the key, so callers can assert on the result.
        const auto* node = tree.GetModel()->NodeOf(tree.IndexOfKey(key));
        return node ? node->component : nullptr;
    }
    static void Click(CExplorerTreeView& tree, const std::string& key) {
        const QModelIndex index = tree.IndexOfKey(key);
        // A failure here leaves only this helper; the key in the message tells which click was
        // meant.
        ASSERT_TRUE(index.isValid()) << key;
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(index).center());
        Settle();
    }
    static void Save(QWidget& window, const char* name) {
        // The macro must be a string literal, as it is joined to the slash by the compiler. The
        // picture lands in the build directory.
        const QString path = QStringLiteral(TESSALY_BINARY_DIR "/") + QString::fromUtf8(name);
        EXPECT_TRUE(window.grab().save(path)) << name;
    }
    static std::vector<QStringList> Shown(const CListViewEx& list) {
        // Copies the texts, so a result can still be compared after the list has been sorted or
        // refilled.
        std::vector<QStringList> rows;
        for (const auto& row : list.GetRows()->GetRows())
            rows.push_back(row.texts);
        return rows;
    }
    // The sheet shows its texts whole: in its picture the title's ink reaches as far as the title
    // is wide, and each port line's ink spans its label, a blank and its figures.
    void ExpectSheetWhole(CExplorerDetailScrollView& detail, const char* what) {
        Settle();
        const Detail::DetailSheet sheet = detail.CurrentSheet();
        ASSERT_NE(sheet.component, nullptr) << what;
        // The picture's columns and rows are used as the sheet's own units below, which holds for
        // a device pixel ratio of 1.
        const QImage shot = detail.viewport()->grab().toImage();
        const QRgb base = detail.palette().color(QPalette::Base).rgb();
        // The first and last column right of x whose pixels in the band of a line differ from the
        // background; -1 for none.
        const auto ink = [&](int top, int x) {
            // Gaps between letters do not end the span: ink in columns 10, 11 and 15 gives 10 and
            // 15. The break leaves only the row loop, as one differing pixel settles a column.
            std::pair<int, int> span{-1, -1};
            for (int column = x; column < shot.width(); ++column)
                for (int row = top; row < top + Detail::LINE_HEIGHT && row < shot.height(); ++row)
                    if (shot.pixel(column, row) != base) {
                        span.first = span.first < 0 ? column : span.first;
                        span.second = column;
                        break;
                    }
            return span;
        };
        // The title starts to the right of the picture. The width moves the search past the
        // picture's pixels, and it stays 0 when the document has no bitmap of that name.
        int picture = 0;
        if (const std::string* bytes = document->GetBitmap(sheet.picture))
            picture = CheckedPicture(*bytes, sheet.picture).width();
        // The measuring fonts must match those the sheet draws with, or the widths below would
        // compare different texts.
        QFont normal = detail.font();
        normal.setPixelSize(12);
        QFont bold = normal;
        bold.setBold(true);
        // Ink starts and ends within a pixel or two of a text's advance.
        constexpr int bearings = 4;
        const auto title = ink(Detail::TITLE_TOP, picture + Detail::TITLE_LEFT);
        // A title 80 wide with ink from column 101 to 179 gives 78 + 4 = 82 and passes; cut off at
        // column 150 it gives 53 and fails. No ink at all gives just 4.
        EXPECT_GE(title.second - title.first + bearings,
                  QFontMetrics(bold).horizontalAdvance(QString::fromStdString(sheet.title)))
            << what << ": " << sheet.title;
        const QFontMetrics metrics(normal);
        for (const Detail::SheetLine& line : sheet.lines) {
            const auto drawn = ink(line.top, line.left);
            // Blanks around the label leave no ink, so they are trimmed away and the one blank
            // before the figures is added on its own.
            const QString label = QString::fromStdString(line.label).trimmed();
            EXPECT_GE(drawn.second - drawn.first + bearings,
                      metrics.horizontalAdvance(label) + metrics.horizontalAdvance(QLatin1Char(' ')) +
                          metrics.horizontalAdvance(QString::fromStdString(line.figures)))
                << what << ": " << line.label << line.figures;
        }
    }
    static QStringList Texts(const std::vector<std::string>& texts) {
        QStringList out;
        for (const auto& text : texts)
            out << QString::fromStdString(text);
        return out;
    }
};

TEST_F(ExplorerWindowsTest, ComponentListShowsTheTreeAndWhatLiesBelowItsSelection) {
    CExplorerComponentFrm frame(nullptr, *document);
    frame.resize(1100, 520);
    frame.show();
    Settle();
    // Checks the model's consistency on every change for the rest of the test, and ends the run at
    // the first breach.
    QAbstractItemModelTester tester(frame.GetTree()->GetModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listTester(frame.GetList()->GetRows(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    CExplorerTreeView& tree = *frame.GetTree();
    EXPECT_TRUE(tree.IsExpandedAll());
    EXPECT_EQ(tree.GetModel()->data(tree.GetModel()->RootIndex()).toString(),
              QStringLiteral("Configuration"));
    IComponent* rackA = ComponentOf(tree, "R:0");
    ASSERT_NE(rackA, nullptr);

    Click(tree, "R:0");
    EXPECT_EQ(document->GetSelectedComponent(), rackA) << "picking an item selects its component";
    // The expected rows are built from the node the click selected, so the view is compared with
    // the same builder's output for that node.
    const auto expected = Explorer::BuildExplorerList(tree.GetSelectedNode());
    const auto shown = Shown(*frame.GetList());
    ASSERT_EQ(shown.size(), expected.size());
    ASSERT_EQ(shown.size(), 5u); // the two servers, their power supplies and the memory option
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], Texts({expected[i].texts.begin(), expected[i].texts.end()}));

    // A cable lists the two components it joins; the suite its racks, what they hold and the
    // cables.
    Click(tree, "W:7");
    EXPECT_EQ(tree.GetSelectedNode()->key, "W:7");
    EXPECT_EQ(frame.GetList()->GetRows()->rowCount(), 2);
    Click(tree, "A:SUITE");
    EXPECT_EQ(tree.GetSelectedNode()->key, "A:SUITE");
    EXPECT_EQ(frame.GetList()->GetRows()->rowCount(), 13);
    // A header click sorts the component column up, the next down.
    Explorer::SharedSortDirections().Reset();
    // The sort directions are shared between lists. Without the reset before this call, an earlier
    // sort could make the first click sort downwards.
    frame.GetList()->SortByColumn(0);
    const auto up = Shown(*frame.GetList());
    // Compares only the first and the last row, without regard to case.
    EXPECT_LE(up.front()[0].compare(up.back()[0], Qt::CaseInsensitive), 0);
    frame.GetList()->SortByColumn(0);
    EXPECT_EQ(Shown(*frame.GetList()).front(), up.back());

    Click(tree, "R:0");
    Save(frame, "tessaly-explorer.png");
}

TEST_F(ExplorerWindowsTest, WhatIsThisAndRecordRowsOfTheComponentList) {
    // Declared before the frame, so it is still there while the frame is being destroyed.
    ScriptedUserMessages boxes;
    CExplorerComponentFrm frame(nullptr, *document);
    frame.resize(1100, 520);
    frame.show();
    frame.activateWindow();
    // Key presses and setFocus depend on the window being the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Settle();
    CExplorerTreeView& tree = *frame.GetTree();
    CExplorerListView& list = *frame.GetList();
    // Gives an empty text when no box has been shown, so a missing box fails the comparison and
    // does not read past the list.
    const auto lastBox = [&boxes] { return boxes.shown.empty() ? std::string() : boxes.shown.back().text; };

    // Shift+F1 asks the view under the focus.
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(lastBox(), "Option not available for Tree Component");
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(lastBox(), "Option not implemented for Connection List");
    EXPECT_TRUE(tree.OnCommand(Explorer::ID_WHAT_IS_COMPONENT_LIST));
    EXPECT_EQ(lastBox(), "Option not available in the Component List");
    // The list must refuse the tree's command in two ways: by returning false and by showing no
    // further box.
    const std::size_t shown = boxes.shown.size();
    EXPECT_FALSE(list.OnCommand(Explorer::ID_WHAT_IS_TREE_COMPONENT));
    EXPECT_EQ(boxes.shown.size(), shown);
    // Every item, whatever its status, and the space beside the items offer the component menu;
    // a cable's "Set Status" has no "Installed".
    IComponent* builtIn = ComponentOf(tree, "R:3");
    ASSERT_NE(builtIn, nullptr);
    const int status = builtIn->GetInternalStatus();
    // Gives the server a status that might be thought to block the menu; the old value is put back
    // after the loop.
    builtIn->SetInternalStatus(TSLY::Domain::Component::BUILT_IN);
    const struct {
        const char* key;
        bool installed;
    } items[] = {{"A:SUITE", true}, {"R:3", true}, {"W:7", false}, {"", true}};
    for (const auto& item : items) {
        // An empty key stands for the space beside the items and gives a null node, for which the
        // menu is built as well.
        const auto* node = *item.key ? tree.GetModel()->NodeOf(tree.IndexOfKey(item.key)) : nullptr;
        ASSERT_EQ(node == nullptr, !*item.key) << item.key;
        // The menu is made without a parent, so the pointer here has to own it.
        std::unique_ptr<QMenu> menu(tree.CreateContextMenu(node, nullptr));
        QStringList top;
        for (QAction* action : menu->actions())
            top << action->text();
        EXPECT_EQ(top, (QStringList{"Set Status", "Delete", "Copy", "Paste"})) << item.key;
        // Hides the saved number of the same name within the loop; the outer one is needed again
        // to restore the server.
        QStringList status;
        for (QAction* action : menu->actions()[0]->menu()->actions())
            status << action->text();
        EXPECT_EQ(status.contains(QStringLiteral("Installed")), item.installed) << item.key;
    }
    builtIn->SetInternalStatus(status);

    // A record row stands for the component that holds the record.
    IComponent* server = ComponentOf(tree, "R:3");
    ASSERT_NE(server, nullptr);
    // The record lives on the test's stack and the server's list keeps only its address. It
    // therefore has to be taken out again before the test ends.
    TSLY::Domain::Configurator::CSimpleData record;
    server->GetSimpleDataList().push_back(&record);
    // The rows are rebuilt only on such a notice, as the record was put into the list behind the
    // document's back.
    document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    Settle();
    Click(tree, "R:0");
    const auto& rows = list.GetRows()->GetRows();
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.data == &record; });
    ASSERT_NE(at, rows.end());
    const QModelIndex recordRow = list.GetRows()->index(static_cast<int>(at - rows.begin()), 0);
    // Makes sure the server is not selected already, so that the click below is what selects it.
    EXPECT_NE(document->GetSelectedComponent(), server);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(recordRow).center());
    Settle();
    EXPECT_EQ(document->GetSelectedComponent(), server);
    // Its right click opens no component menu.
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, list.visualRect(recordRow).center());
    // The list has never had a menu in this test, so finding any child menu would mean this click
    // made it.
    EXPECT_EQ(list.findChild<QMenu*>(), nullptr);
    // The views are told again afterwards, so that no row keeps the address of the record.
    server->GetSimpleDataList().clear();
    document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    Settle();
}

TEST_F(ExplorerWindowsTest, ConnectionsTabShowsTheSheetAndThePowerAndConsoleLists) {
    // The small workspace draws the suite as the workspace tab does.
    const WorkspaceFactory workspace = [](QWidget* holder, CBriselDoc& doc) -> QWidget* {
        // The bridge and the view are children of the holder and go with it. The document is
        // captured by reference and must outlive them, and the configuration is asked for at each
        // call.
        WorkspaceContext context;
        context.document = &doc;
        context.hints = new CViewHintBridge(doc, holder);
        context.configuration = [&doc] { return doc.GetConfiguration(); };
        return new CBriselView(context, holder);
    };
    CExplorerChildFrame frame(nullptr, *document, workspace);
    frame.resize(1280, 760);
    frame.show();
    Settle();
    CExplorerTreeView& tree = *frame.GetTree();
    IComponent* pdu = ComponentOf(tree, "R:4");
    IComponent* server = ComponentOf(tree, "R:2");
    ASSERT_TRUE(pdu && server);
    ASSERT_NE(qobject_cast<CBriselView*>(frame.GetWorkspace()), nullptr);
    // The three panes stand at 1 to 2 to 3. Of 625 they take 100 + 200 + 300 = 600, which leaves
    // 25 over; a height of 20 gives zeros and not negative sizes.
    const auto heights = CExplorerChildFrame::PaneHeights(625);
    EXPECT_EQ(heights, (std::array<int, 3>{100, 200, 300}));
    EXPECT_EQ(CExplorerChildFrame::PaneHeights(20), (std::array<int, 3>{0, 0, 0}));

    // The server: its console connection to the switch, and its sheet for the console tab.
    Click(tree, "R:2");
    CConnectionView& tabs = *frame.GetConnectionView();
    for (int i = 0; i < tabs.count(); ++i)
        EXPECT_FALSE(tabs.tabIcon(i).isNull()) << "tab " << i << " shows its kind's picture";
    tabs.setCurrentIndex(2);
    Settle();
    auto* console = tabs.GetFrame(2)->GetList();
    // Built from the configuration for the same server, as the measure for what the view shows.
    const auto consoleData = Connections::BuildConnectionList(Connections::ConnectionKind::Console,
                                                              *document->GetConfiguration(), server);
    ASSERT_EQ(console->GetRows()->rowCount(), 1);
    EXPECT_EQ(Shown(*console)[0], Texts(consoleData.rows[0].texts));
    EXPECT_EQ(frame.GetSelectedConnectionTab(), 2);
    // The sheet's connection types: "Power" follows the document's view mode, the others have no
    // handler.
    std::unique_ptr<QMenu> types(frame.GetDetail()->CreateContextMenu(nullptr));
    ASSERT_EQ(types->actions().size(), 1);
    const auto entries = types->actions()[0]->menu()->actions();
    ASSERT_EQ(entries.size(), 7);
    for (QAction* entry : entries)
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    const auto sheet = frame.GetDetail()->CurrentSheet();
    EXPECT_EQ(sheet.component, server);
    ASSERT_EQ(sheet.lines.size(), 1u);
    EXPECT_EQ(sheet.lines[0].figures, "1/1");
    ExpectSheetWhole(*frame.GetDetail(), "the server's console sheet");
    // No Settle is needed after this change of tab, because ExpectSheetWhole begins with one.
    tabs.setCurrentIndex(0);
    ExpectSheetWhole(*frame.GetDetail(), "the server's power sheet");
    tabs.setCurrentIndex(2);
    Settle();

    // The PDU: the switch is a candidate beside the two servers; Connect with the first cable
    // makes the connection.
    Click(tree, "R:4");
    tabs.setCurrentIndex(0);
    Settle();
    auto* power = tabs.GetFrame(0)->GetList();
    // Watches the list's model from here on, so the change made by Connect is checked for
    // consistency too.
    QAbstractItemModelTester powerTester(power->GetRows(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(power->GetRows()->rowCount(), 3);
    IComponent* kvm = ComponentOf(tree, "R:5");
    const auto candidates = Connections::BuildConnectionList(Connections::ConnectionKind::Power,
                                                             *document->GetConfiguration(), pdu);
    int row = 0;
    // The bound is tested before the row is read. The assertion after the loop catches the case
    // where the switch is not among the candidates.
    while (row < 3 && candidates.rows[static_cast<std::size_t>(row)].component != kvm)
        ++row;
    ASSERT_LT(row, 3);
    // The row number from the builder is used in the view, so both must have the same order.
    EXPECT_EQ(Shown(*power)[static_cast<std::size_t>(row)],
              Texts(candidates.rows[static_cast<std::size_t>(row)].texts));
    const auto& candidate = power->GetRows()->GetRows()[static_cast<std::size_t>(row)];
    // A candidate carries its own state image and no overlay; after Connect both values change.
    EXPECT_EQ(std::make_pair(candidate.stateImage, candidate.overlay),
              std::make_pair(Connections::STATE_CANDIDATE, 0));
    // The state image stands in front of the icon, not in its place.
    ASSERT_TRUE(power->GetRows()->HasStateImages());
    const QPixmap shownIcon =
        power->GetRows()->data(power->GetRows()->index(row, 0), Qt::DecorationRole).value<QPixmap>();
    // Two images of 16 by 16 stand side by side, so the icon size of the view has to be 32 wide or
    // they would be shrunk.
    EXPECT_EQ(shownIcon.size(), QSize(32, 16));
    EXPECT_EQ(power->iconSize(), QSize(32, 16));
    // Kept as an image of its own, to be compared with the row's picture after the connection is
    // made.
    const QImage loose = shownIcon.toImage();
    // The click chooses the candidate, and the combo box then offers the cables that would fit.
    QTest::mouseClick(power->viewport(), Qt::LeftButton, Qt::NoModifier,
                      power->visualRect(power->GetRows()->index(row, 0)).center());
    Settle();
    ASSERT_EQ(power->GetComboBox()->count(), 3);
    EXPECT_TRUE(power->GetComboBox()->currentText().startsWith(QStringLiteral("[PC1314-")));
    // Only the difference is checked, so the test does not depend on how many connections
    // auto-connect made.
    const std::size_t before = document->GetConfiguration()->GetConnectionList().size();
    EXPECT_TRUE(power->Connect());
    Settle();
    EXPECT_EQ(document->GetConfiguration()->GetConnectionList().size(), before + 1);
    // Built again, because the new connection changes the rows and their order may differ from the
    // candidates above.
    const auto powerData = Connections::BuildConnectionList(Connections::ConnectionKind::Power,
                                                            *document->GetConfiguration(), pdu);
    // Finds the row where the switch stands now. A negative result would mean it is gone, hence
    // the check before it is used as an index.
    const int now = Connections::RowAfterChange(powerData, kvm);
    ASSERT_GE(now, 0);
    ASSERT_GT(power->GetRows()->rowCount(), now);
    // Fetched anew, since the reference to the candidate row was taken before the list was
    // refilled.
    const auto& connected = power->GetRows()->GetRows()[static_cast<std::size_t>(now)];
    EXPECT_EQ(std::make_pair(connected.stateImage, connected.overlay),
              std::make_pair(Connections::STATE_CONNECTED, Connections::OVERLAY_CONNECTED));
    const QImage joined = power->GetRows()
                              ->data(power->GetRows()->index(now, 0), Qt::DecorationRole)
                              .value<QPixmap>()
                              .toImage();
    // Compares only the left 16 columns, where the state image is, so the icon beside it plays no
    // part.
    EXPECT_NE(joined.copy(0, 0, 16, 16), loose.copy(0, 0, 16, 16)) << "the second state image";
    // An empty QVariant means the model asks for no special font.
    EXPECT_EQ(power->GetRows()->data(power->GetRows()->index(now, 0), Qt::FontRole), QVariant())
        << "no italics";
    // The mark has followed the switch to its new row.
    EXPECT_EQ(power->GetSelectionMark(), now);
    EXPECT_EQ(power->GetComboBox()->count(), 1) << "a connection shows its own cable";
    EXPECT_EQ(Shown(*power)[static_cast<std::size_t>(now)],
              Texts(powerData.rows[static_cast<std::size_t>(now)].texts));
    const auto pduSheet = frame.GetDetail()->CurrentSheet();
    ASSERT_GE(pduSheet.lines.size(), 2u);
    EXPECT_EQ(pduSheet.lines[1].figures, "3/8") << "the two servers' outlets and now the switch's";
    ExpectSheetWhole(*frame.GetDetail(), "the PDU's power sheet");

    // The frame's own bars open no menu (the main window's toolbar menu included).
    QWidget* bar = frame.GetToolBar(2, TOOLBAR_AUTO_CONNECT);
    ASSERT_NE(bar, nullptr);
    // Sent straight to the bar with matching local and global points, as a right click on it would
    // deliver it.
    QContextMenuEvent onBar(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &onBar);
    Settle();
    // Looks for an open popup anywhere in the application, so a menu opened by a parent of the bar
    // is noticed as well.
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);

    // Down opens the cables' list without changing the choice; Enter hands the focus to the list.
    frame.activateWindow();
    // The checks on focus and popup below need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    CPlugElementComboBox* combo = power->GetComboBox();
    combo->setFocus();
    // Remembered because an ordinary combo box would move to the next entry on this key.
    const int chosen = combo->currentIndex();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentIndex(), chosen);
    // The popup has to be closed first, or the Return key would be meant for its list and not for
    // the combo box.
    combo->hidePopup();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(power->hasFocus());

    // A hidden list catches up when it is shown.
    auto* network = tabs.GetFrame(3)->GetList();
    // This tab has not been shown yet, so its refill is only noted; turning to the tab carries it
    // out.
    EXPECT_TRUE(network->IsRefillPending());
    tabs.setCurrentIndex(3);
    Settle();
    EXPECT_FALSE(network->IsRefillPending());
    // Goes back to the power list, which is the one the saved picture should show.
    tabs.setCurrentIndex(0);
    Settle();
    Save(frame, "tessaly-connections.png");
}

TEST_F(ExplorerWindowsTest, OverviewListsEveryConnectionTwice) {
    CCableConnectionChildFrame frame(nullptr, *document);
    frame.resize(1000, 300);
    frame.show();
    Settle();
    const auto* list = frame.GetList();
    // Each connection has a row for either end, so ten connections would give 20 rows.
    EXPECT_EQ(list->GetRows()->rowCount(),
              static_cast<int>(2 * document->GetConfiguration()->GetConnectionList().size()));
    EXPECT_EQ(list->GetRows()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Cable/Adapter"));
}

TEST_F(ExplorerWindowsTest, ADragInTheTreeFromRackAToRackBMovesTheServer) {
    // Stands in for the system's drag and drop: it drops at the point set below and counts the
    // drags.
    PointDropClipboard clipboard;
    CExplorerTreeView tree(nullptr, *document);
    tree.resize(500, 600);
    tree.show();
    Settle();
    IComponent* server = ComponentOf(tree, "R:3");
    IComponent* rackA = ComponentOf(tree, "R:0");
    IComponent* rackB = ComponentOf(tree, "R:1");
    ASSERT_TRUE(server && rackA && rackB);
    // After the drag the test looks for this id and no longer uses the server pointer, as the
    // object may not be the same one.
    const int id = server->GetRunTimeID();
    // Starts counting before the drag, so a reset at any point of the move is caught.
    QSignalSpy resets(tree.GetModel(), &QAbstractItemModel::modelReset);

    // Target and point are set before the mouse moves, because the drop happens while the move
    // event is being handled.
    clipboard.target = tree.viewport();
    clipboard.at = tree.visualRect(tree.IndexOfKey("R:1")).center();
    const QPoint start = tree.visualRect(tree.IndexOfKey("R:3")).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_TRUE(tree.IsDragArmed());
    EXPECT_EQ(tree.GetDragStart(), start) << "the drag remembers where it began";
    // Within the drag square nothing starts.
    QMouseEvent near(QEvent::MouseMove, QPointF(start + QPoint(2, 2)), tree.viewport()->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The move is 2 + 2 = 4 pixels, below Qt's usual drag distance of 10. The events are built by
    // hand so that they carry the held left button.
    QApplication::sendEvent(tree.viewport(), &near);
    EXPECT_EQ(clipboard.drags, 0);
    QMouseEvent away(QEvent::MouseMove, QPointF(start + QPoint(0, 12)), tree.viewport()->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // Twelve pixels are beyond that distance, so this event starts the drag and returns after the
    // drop.
    QApplication::sendEvent(tree.viewport(), &away);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 12));
    Settle();

    ASSERT_EQ(clipboard.drags, 1);
    // Looks only at the rack's direct children and compares run-time ids.
    const auto inRack = [](IComponent* rack, int runTimeId) {
        for (IComponent* child : rack->GetChildList())
            if (child->GetRunTimeID() == runTimeId)
                return true;
        return false;
    };
    EXPECT_FALSE(inRack(rackA, id)) << "the source is gone";
    EXPECT_TRUE(inRack(rackB, id)) << "the server moved with its run-time id";
    // A copy whose source had stayed would give 2 here, and a lost server 0.
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true), 1)
        << "moved, not copied";
    // The tree follows by moving the item, without a reset.
    const QModelIndex moved = tree.IndexOfKey("R:" + std::to_string(id));
    ASSERT_TRUE(moved.isValid());
    // The item hangs below rack B in the tree as well, so model and document agree.
    EXPECT_EQ(tree.GetModel()->NodeOf(moved.parent())->key, "R:1");
    // A reset would make views drop their indexes, and with them what was expanded and selected.
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ExplorerWindowsTest, ARefusedDropLeavesTheServerWhereItWas) {
    PointDropClipboard clipboard;
    // In a window with a status bar, which says why the drop is refused.
    QMainWindow window;
    // The window is the parent and deletes the tree, so it is not deleted here.
    auto* treeView = new CExplorerTreeView(&window, *document);
    CExplorerTreeView& tree = *treeView;
    window.setCentralWidget(treeView);
    // The first call to statusBar creates the bar, and it starts without a message.
    window.statusBar()->showMessage(QString());
    window.resize(500, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Settle();
    IComponent* server = ComponentOf(tree, "R:3");
    const int id = server->GetRunTimeID();
    // Dropped on the "Cables" node, which stands for no place.
    clipboard.target = tree.viewport();
    clipboard.at = tree.visualRect(tree.IndexOfKey("K:0")).center();
    const QPoint start = tree.visualRect(tree.IndexOfKey("R:3")).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent away(QEvent::MouseMove, QPointF(start + QPoint(12, 0)), tree.viewport()->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &away);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    Settle();
    // The drag did take place, so it was the drop that was refused and not the gesture that
    // failed.
    ASSERT_EQ(clipboard.drags, 1);
    // Neither a second server nor a lost one: the refusal left the pool as it was.
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true), 1);
    EXPECT_EQ(server->GetContainer("RACK"), ComponentOf(tree, "R:0"));

    // Dropped on the PDU, which holds no server: the status bar says so.
    clipboard.at = tree.visualRect(tree.IndexOfKey("R:4")).center();
    // Worked out again, since the tree may have changed its layout after the first attempt.
    const QPoint again = tree.visualRect(tree.IndexOfKey("R:3")).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, again);
    QMouseEvent off(QEvent::MouseMove, QPointF(again + QPoint(12, 0)), tree.viewport()->mapToGlobal(again),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &off);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, again);
    Settle();
    // The count goes on from the first attempt, so 2 means one further drag.
    ASSERT_EQ(clipboard.drags, 2);
    EXPECT_EQ(server->GetContainer("RACK"), ComponentOf(tree, "R:0"));
    // Read after the events have settled, when the refused drop has left its message.
    const std::string told = window.statusBar()->currentMessage().toStdString();
    // Only this part of the sentence is required, with the server's own description in it; the
    // text after it may vary.
    EXPECT_NE(told.find("The component " + server->GetDescription() + " does not fit in"), std::string::npos)
        << told;
}

TEST(ListViewExTest, ShortStringsKeepOneCharacterAndFitExactly) {
    EnsureApplication();
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("Power Component");
    const int full = metrics.horizontalAdvance(text);
    // The last argument is a margin that is added to the text's width, so full + 4 is the smallest
    // width that needs no cut.
    EXPECT_EQ(CListViewEx::MakeShortString(metrics, text, full + 4, 4), text) << "fits exactly";
    // Even with no room at all, the first character stays in front of the dots.
    EXPECT_EQ(CListViewEx::MakeShortString(metrics, text, 1, 4), QStringLiteral("P..."));
    // The same width without the margin is 4 pixels too small, so the text is cut and must then
    // fit together with the margin.
    const QString cut = CListViewEx::MakeShortString(metrics, text, full, 4);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(cut) + 4, full);
    EXPECT_EQ(CListViewEx::MakeShortString(metrics, QString(), 0, 4), QString());

    CListViewEx list;
    list.SetColumns({{QStringLiteral("A"), 50}});
    // Only the addresses matter: they tell apart two rows that have the same text.
    int a = 0, b = 0;
    list.GetRows()->SetRows({{{QStringLiteral("x")}, -1, &a, false}, {{QStringLiteral("x")}, -1, &b, false}});
    EXPECT_EQ(list.FindItemByData(&b), &b);
    EXPECT_EQ(list.FindItemByData(nullptr), nullptr);
    // The call returns the setting before the change: off at first, then on.
    EXPECT_FALSE(list.SetFullRowSel(true));
    EXPECT_TRUE(list.SetFullRowSel(false));
    // Equal texts keep their order both ways.
    CListCtrlSorter(list, 0).Sort(false, 2);
    // A sort that simply turned the rows round would have put the row of b first.
    EXPECT_EQ(list.GetItemData(0), &a);
}

} // namespace
} // namespace TSLY::Test
