// The two docking bars on the program's own start-up road over a copy of the bundled
// installation: the catalogue tree lists the demo menu, picking a part enables Add, a rack then a
// server land in the suite and in that rack, and the information pane follows the selection.
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "platform/Clipboard.h"
#include "presentation/CommandIds.h"
#include "presentation/ComponentInformation.h"
#include "shell/CBriselDocLink.h"
#include "shell/CCatalogPanes.h"
#include "shell/CCoolDialogBar.h"
#include "shell/CToolBarEx.h"
#include "shell/CommandIcons.h"
#include "support/ScriptedFileChooser.h"
#include "views/CCatalogTreeModel.h"
#include "views/CComponentInformationView.h"
#include "views/CMainTreeView.h"
#include "views/CheckedPicture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <ostream>

namespace TSLY::Presentation::Information {
// A line as a failed expectation names it.
inline void PrintTo(const InfoLine& line, std::ostream* out) {
    *out << line.style << " \"" << line.text << '"';
}
} // namespace TSLY::Presentation::Information

namespace {

using namespace TSLY::Presentation::Commands;

// A drag that goes straight to one widget and drops there, as a user's would.
class DroppingClipboard : public TSLY::Platform::IClipboard {
public:
    // The three payload calls are inert, so copy and paste do not work while this object is
    // installed; only StartDrag does anything.
    bool HasPayload() override { return false; }
    std::optional<std::string> ReadPayload() override { return std::nullopt; }
    bool WritePayload(const std::string&) override { return false; }
    // Plays the whole drag synchronously: enter, then drop, then the result. The caller therefore
    // sees the effects of the drop as soon as this returns. The target must be set beforehand,
    // since it is used without a check.
    int StartDrag(const std::string& payload) override {
        ++drags;
        QMimeData data;
        // The events only point at this data and do not own it. It can live on the stack because
        // sendEvent returns after the target has handled the event.
        data.setData(TSLY::Platform::COMPONENT_MIME_TYPE, QByteArray::fromStdString(payload));
        const QPoint at = target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        entered = enter.isAccepted();
        // Qt delivers no drop to a widget that refused the enter, so the drag ends here with
        // nothing dropped.
        if (!entered)
            return TSLY::Platform::DROP_NONE;
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Copy, move and link are all offered, but only an accepted copy counts as a placement. A
        // target that accepts with a move is reported as DROP_NONE.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction ? TSLY::Platform::DROP_COPY
                                                                        : TSLY::Platform::DROP_NONE;
    }
    // Borrowed from the window under test, never deleted here.
    QWidget* target = nullptr;
    // Counts the calls of StartDrag, refused ones included, so a test can tell a refused drag from
    // one that was never begun.
    int drags = 0;
    // The answer to the latest enter event; the next drag overwrites it.
    bool entered = false;
};
using TSLY::Presentation::Shell::CatalogPanes;
using TSLY::Test::ShellFixture;

// Shared ground for the tests: a started program with its document link and both panes, plus
// helpers that find a part in the tree, pick it and look for it in the document. The usual order
// is Part, Pick, an action, then Placed.
class CatalogPanesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A fatal failure in SetUp keeps googletest from running the test body, which is why the
        // tests use link and panes without checking them again.
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        panes = TSLY::Presentation::Shell::FindCatalogPanes(Frame());
        ASSERT_NE(panes.tree, nullptr);
        ASSERT_NE(panes.information, nullptr);
        Frame().showNormal();
        // The simulated clicks aim at row rectangles, so the window needs a fixed, real size, and
        // the pending layout has to run before a test asks for positions.
        Frame().resize(1280, 800);
        QApplication::processEvents();
    }
    CBriselDoc& Doc() { return *link->GetDocument(); }
    TSLY::Presentation::Views::Windows::CCatalogTreeModel& Model() { return *panes.tree->GetModel(); }
    // Refreshes the command states before executing, because picking or placing something just
    // before may have changed what is enabled. The result is that of Execute, so a test can assert
    // that the command ran.
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    // The index of the item of that label under the parent, its children fetched first.
    QModelIndex Find(const QModelIndex& parent, const QString& label) {
        // Folders fill lazily: until their children are fetched, rowCount can be too low and the
        // label would be missed.
        if (Model().canFetchMore(parent))
            Model().fetchMore(parent);
        for (int row = 0; row < Model().rowCount(parent); ++row) {
            const QModelIndex index = Model().index(row, 0, parent);
            // A label also matches behind a bracketed prefix, so "Racks" finds both "Racks" and
            // "[1] Racks". The first match in row order wins.
            if (Model().data(index).toString() == label ||
                Model().data(index).toString().endsWith("] " + label))
                return index;
        }
        // No match gives an invalid index. Pick asserts on it, so a misspelt label shows up there.
        return {};
    }
    // Walks down from the root, one Find for each folder name, then compares global ids instead of
    // labels in the last folder. An empty folder list searches directly below the root.
    QModelIndex Part(const QStringList& folders, const std::string& gid) {
        QModelIndex parent = Model().RootIndex();
        for (const QString& folder : folders)
            parent = Find(parent, folder);
        if (Model().canFetchMore(parent))
            Model().fetchMore(parent);
        for (int row = 0; row < Model().rowCount(parent); ++row) {
            const QModelIndex index = Model().index(row, 0, parent);
            const auto* node = Model().NodeOf(index);
            // Not every node need carry a database row, so both pointers are tested before the id
            // is read.
            if (node && node->row && node->row->GetGlobalId() == gid)
                return index;
        }
        return {};
    }
    // Makes the item current as a user's choice would. The assertion leaves only this helper, not
    // the calling test, so callers still check the outcome themselves.
    void Pick(const QModelIndex& index) {
        ASSERT_TRUE(index.isValid());
        // Brings the row into the viewport, so that a visualRect taken afterwards lies where a
        // click can hit it.
        panes.tree->scrollTo(index);
        panes.tree->setCurrentIndex(index);
        // The panes hear of the selection queued, after the document's change has completed.
        QApplication::processEvents();
    }
    // Everything the suite and the floor hold, racks' contents after their racks.
    std::vector<TSLY::Domain::Component::IComponent*> Contents() {
        // Starts with the top level and appends children while walking, which gives a
        // breadth-first list. With one rack holding one server, the list is [rack], then [rack,
        // server], then the server's own children follow.
        std::vector<TSLY::Domain::Component::IComponent*> list;
        Doc().GetConfiguration()->GetAreaContents(list);
        // The loop goes by index and reads the size again on each pass, because push_back may move
        // the storage and new entries must be visited too.
        for (std::size_t i = 0; i < list.size(); ++i)
            for (auto* child : list[i]->GetChildList())
                list.push_back(child);
        return list;
    }
    // The placed component of that part; none when there is none.
    TSLY::Domain::Component::IComponent* Placed(const std::string& gid) {
        // With several copies of a part placed, this returns the first in the order of Contents,
        // not the newest.
        for (auto* component : Contents())
            if (component->GetGlobalId() == gid)
                return component;
        return nullptr;
    }
    // Saves a widget's picture in the build directory for a person to look at; the test only
    // checks that one could be taken and written. Events are processed first so that pending
    // changes are painted.
    void Grab(QWidget* widget, const char* name) {
        QApplication::processEvents();
        const QPixmap picture = widget->grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QStringLiteral(TESSALY_BINARY_DIR) + "/" + name));
    }

    // Borrowed from the application; Doc() dereferences it, so it must be set before any helper
    // that reaches the document.
    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
    CatalogPanes panes;
};

TEST_F(CatalogPanesTest, TheTreeListsTheDemoMenuUnderItsExpandedRoot) {
    const QModelIndex root = Model().RootIndex();
    ASSERT_TRUE(root.isValid());
    // Nothing has been clicked or expanded yet, so the root must be opened by the start-up itself.
    EXPECT_TRUE(panes.tree->isExpanded(root));
    EXPECT_EQ(Model().data(root).toString().toStdString(),
              TSLY::Services::Database::CDatabase::GetInstance()->GetFirst()->GetName());
    QStringList top;
    for (int row = 0; row < Model().rowCount(root); ++row)
        top << Model().data(Model().index(row, 0, root)).toString();
    // Only the first three folders and their order are compared; the catalogue may hold more after
    // them.
    EXPECT_EQ(top.mid(0, 3), (QStringList{"Servers", "Racks", "Power distribution"}));
    EXPECT_TRUE(panes.tree->isVisible());
}

TEST_F(CatalogPanesTest, ARackThenAServerGoIntoTheSuiteAndIntoThatRack) {
    Frame().GetCommands().UpdateAll();
    // With no part picked there is nothing to add. Checking this first shows that the later
    // enabling comes from the pick.
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADDBYQTY)->isEnabled());

    Pick(Part({"Racks"}, "G-VR42"));
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_COMPONENT_ADDBYQTY)->isEnabled());
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    auto* rack = Placed("G-VR42");
    ASSERT_NE(rack, nullptr);
    // A rack goes directly into the suite, whereas the server below is expected to have this rack
    // as its "RACK" container.
    EXPECT_EQ(rack->GetContainer(), Doc().GetConfiguration()->GetSuite());

    Pick(Part({"Servers", "VX rack servers"}, "G-VX220"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    auto* server = Placed("G-VX220");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetContainer("RACK"), rack);

    // A component selected in another view: the pane shows exactly its part's technical lines.
    server->Select();
    // Select marks the component and InformComponentSelected tells the views. The pane receives
    // that queued, so the events must run before its lines are read.
    Doc().InformComponentSelected(server);
    QApplication::processEvents();
    EXPECT_EQ(panes.information->GetShown().lines,
              TSLY::Presentation::Information::TechnicalLines(*server->GetTemplate()));
    rack->Select();
    Doc().InformComponentSelected(rack);
    QApplication::processEvents();
    EXPECT_EQ(panes.information->GetShown().lines,
              TSLY::Presentation::Information::TechnicalLines(*rack->GetTemplate()));

    // A click on the server, still the tree's current item, shows its part again, the arrow lines
    // one inch in.
    const QModelIndex serverItem = Part({"Servers", "VX rack servers"}, "G-VX220");
    // Clicking the item that is already current changes no current index in Qt, so the pane has to
    // respond to the click itself to leave the rack's page.
    QTest::mouseClick(panes.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      panes.tree->visualRect(serverItem).center());
    QApplication::processEvents();
    const auto& shown = panes.information->GetShown();
    ASSERT_FALSE(shown.lines.empty());
    QTextBrowser* browser = panes.information->GetText();
    const QString text = browser->toPlainText();
    EXPECT_FALSE(text.contains("Part number")) << text.toStdString();
    // The leading line break is an empty first block, which shifts the others: block 0 is empty, 1
    // is "General" and 2 is the first arrow line, the one measured below.
    EXPECT_TRUE(text.startsWith("\nGeneral\n-> VX220-A1 - VXR\nForm factor\n-> Rack (2U)\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("2 X Memory module, 16 GB, registered")) << text.toStdString();
    EXPECT_TRUE(text.contains("Installed memory\n-> 32 GB")) << text.toStdString();
    const QTextBlock arrow = browser->document()->findBlockByNumber(2);
    ASSERT_TRUE(arrow.text().startsWith("-> "));
    QTextCursor atArrow(arrow);
    // One inch in the browser's own resolution: at 96 dots per inch the line starts at 96, at 120
    // it starts at 120. A fixed pixel number would fail on other screens.
    EXPECT_EQ(browser->cursorRect(atArrow).left(), 96 * browser->logicalDpiX() / 96);
    EXPECT_EQ(browser->geometry().left(), 201) << "the picture strip keeps its 200 pixels";

    Grab(Frame().GetCatalogBar(), "tessaly-catalogue-tree.png");
    Grab(Frame().GetInformationBar(), "tessaly-component-information.png");
    QScrollBar* down = panes.information->GetText()->verticalScrollBar();
    // The technical lines run past the visible part, so the last picture is taken scrolled to the
    // end.
    down->setValue(down->maximum());
    Grab(Frame().GetInformationBar(), "tessaly-component-information-technical.png");
}

TEST_F(CatalogPanesTest, APartDraggedOntoTheWorkspaceIsPlacedAsAddPlacesIt) {
    DroppingClipboard clipboard;
    // The viewport receives the drop events of a scroll area, so it is the target and not the area
    // around it.
    clipboard.target = Frame().GetMdiArea()->viewport();
    TSLY::Platform::SetClipboard(&clipboard);
    const QModelIndex rack = Part({"Racks"}, "G-VR42");
    Pick(rack);
    // The user drags the part with the mouse: press on its row, move past the drag distance.
    QWidget* viewport = panes.tree->viewport();
    const QPoint from = panes.tree->visualRect(rack).center();
    const QPoint to = from + QPoint(0, 40);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The first step of 2 pixels stays within Qt's default drag distance of 10, and the second, 40
    // pixels from the press, exceeds it. The list begins near the press as a real movement would.
    for (const QPoint& at : {from + QPoint(0, 2), to}) {
        // In a Qt move event the changed button is NoButton, and the held left button appears only
        // in the buttons argument. Without it the view would see a hover, not a drag.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // The whole gesture must start exactly one drag, even though it consists of two moves and a
    // release.
    EXPECT_EQ(clipboard.drags, 1);
    EXPECT_TRUE(clipboard.entered);
    auto* rackPlaced = Placed("G-VR42");
    ASSERT_NE(rackPlaced, nullptr);
    EXPECT_EQ(rackPlaced->GetContainer(), Doc().GetConfiguration()->GetSuite());
    // The server follows into that rack.
    Pick(Part({"Servers", "VX rack servers"}, "G-VX220"));
    // Calls the tree's drag directly, without mouse events. The result is what the clipboard above
    // reports, so DROP_COPY means the workspace took the part.
    EXPECT_EQ(panes.tree->StartCatalogDrag(), TSLY::Platform::DROP_COPY);
    auto* server = Placed("G-VX220");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetContainer("RACK"), rackPlaced);
    // A folder carries nothing.
    Pick(Find(Model().RootIndex(), "Racks"));
    EXPECT_EQ(panes.tree->StartCatalogDrag(), TSLY::Platform::DROP_NONE);
    // One drag came from the mouse and one from the server. The count stays at 2 after the folder,
    // so the tree stopped before it asked the clipboard for a drag.
    EXPECT_EQ(clipboard.drags, 2);
    // The clipboard lives on this stack, so the program must let go of it before the test ends.
    TSLY::Platform::SetClipboard(nullptr);
}

TEST_F(CatalogPanesTest, InsertAndDoubleClickAddThePartAndNothingForAFolder) {
    Pick(Find(Model().RootIndex(), "Racks"));
    QTest::keyClick(panes.tree, Qt::Key_Insert);
    // Insert on a folder is pressed while the document holds no such rack, so a placement here
    // could only come from this key.
    EXPECT_EQ(Placed("G-VR42"), nullptr);
    const QModelIndex rack = Part({"Racks"}, "G-VR42");
    Pick(rack);
    QTest::keyClick(panes.tree, Qt::Key_Insert);
    EXPECT_NE(Placed("G-VR42"), nullptr);
    const QModelIndex server = Part({"Servers", "VX rack servers"}, "G-VX110");
    Pick(server);
    QTest::mouseDClick(panes.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                       panes.tree->visualRect(server).center());
    // Fatal on purpose: the next line dereferences the placed server.
    ASSERT_NE(Placed("G-VX110"), nullptr);
    EXPECT_EQ(Placed("G-VX110")->GetContainer("RACK"), Placed("G-VR42"));
}

// After an add by command, a double click or a paste the pane shows the part that is selected
// then, the placed one, and never goes blank; its picture is read as every picture of the windows.
TEST_F(CatalogPanesTest, AfterAnAddADoubleClickOrAPasteThePaneShowsTheSelectedPart) {
    Pick(Part({"Racks"}, "G-VR42"));
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    auto* rack = Placed("G-VR42");
    ASSERT_NE(rack, nullptr);
    // Each road starts from a pane that shows something else: the rack's page.
    const auto showRack = [&] {
        // Puts the pane on the rack before each action. Otherwise a pane that failed to update
        // could still show the right part left over from the step before.
        rack->Select();
        Doc().InformComponentSelected(rack);
        QApplication::processEvents();
        ASSERT_EQ(panes.information->GetShown().lines,
                  TSLY::Presentation::Information::TechnicalLines(*rack->GetTemplate()));
    };
    // Compares the pane with the component the document has selected at that moment, not with a
    // fixed part, so the same check serves all three actions. The road names the action in a
    // failure.
    const auto showsSelected = [this](const char* road) {
        QApplication::processEvents();
        auto* selected = Doc().GetSelectedComponent();
        ASSERT_NE(selected, nullptr) << road;
        ASSERT_NE(selected->GetTemplate(), nullptr) << road;
        // Checked separately because two empty lists would also be equal.
        EXPECT_FALSE(panes.information->GetShown().lines.empty()) << road;
        EXPECT_EQ(panes.information->GetShown().lines,
                  TSLY::Presentation::Information::TechnicalLines(*selected->GetTemplate()))
            << road;
    };
    const QModelIndex server = Part({"Servers", "VX rack servers"}, "G-VX220");
    Pick(server);
    // The server is picked before the rack is shown, so the pane has moved away from the part to
    // be added and the add itself must bring it back.
    showRack();
    ASSERT_TRUE(Run(ID_COMPONENT_ADD));
    showsSelected("add");
    showRack();
    QTest::mouseDClick(panes.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                       panes.tree->visualRect(server).center());
    showsSelected("double click");
    // The copy must come before showRack: it takes the selected component, and showRack moves the
    // selection to the rack.
    ASSERT_TRUE(Run(ID_COMPONENT_COPY));
    showRack();
    ASSERT_TRUE(Run(ID_COMPONENT_PASTE));
    showsSelected("paste");

    // The picture beside the lines, the part's own, drawn inverted in high contrast.
    const std::string path = panes.information->GetShown().picture;
    ASSERT_FALSE(path.empty());
    const QImage read = TSLY::Presentation::Views::Windows::CheckedPictureFile(path);
    ASSERT_FALSE(read.isNull());
    // QImage's comparison looks at the format as well as the pixels, so both sides are converted
    // to the same one.
    EXPECT_EQ(panes.information->GetPicture().toImage().convertToFormat(QImage::Format_RGB32),
              read.convertToFormat(QImage::Format_RGB32));
    const QPalette normal = QGuiApplication::palette();
    QPalette dark = normal;
    // A black window with white text is the high contrast case here; both roles are set because
    // the colours count as a pair.
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    // The shown part has not changed, so the pane is asked to draw again under the new palette.
    panes.information->ShowComponentInfo();
    QImage inverted = read.convertToFormat(QImage::Format_RGB32);
    // Inverts the colours channel by channel: 16, 32, 48 becomes 239, 223, 207.
    inverted.invertPixels();
    EXPECT_EQ(panes.information->GetPicture().toImage().convertToFormat(QImage::Format_RGB32), inverted);
    // The palette belongs to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setPalette(normal);
}

TEST_F(CatalogPanesTest, KeysOnAnItemGoOnToTheMainWindowButNotFromTheRoot) {
    const QModelIndex rack = Part({"Racks"}, "G-VR42");
    Pick(rack);
    QTest::keyClick(panes.tree, Qt::Key_Insert);
    auto* placed = Placed("G-VR42");
    ASSERT_NE(placed, nullptr);
    // The rest depends on this: the placed rack is the selected component, so a Delete that got
    // through to the main window would remove it.
    ASSERT_EQ(Doc().GetSelectedComponent(), placed);
    const std::size_t contents = Contents().size();
    // On the root the keys stay in the tree (a Delete that reached the main window would be
    // confirmed).
    user.answers = {true, true, false};
    Pick(Model().RootIndex());
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert})
        QTest::keyClick(panes.tree, key);
    EXPECT_EQ(Placed("G-VR42"), placed);
    // The rack's presence rules out a deletion, and the unchanged count also rules out an addition
    // by Insert.
    EXPECT_EQ(Contents().size(), contents);
    // On a part, Delete deletes the selected component as the main window's Delete does.
    Pick(rack);
    // The answers are set afresh, so the confirmation of this Delete does not depend on what the
    // keys on the root used up.
    user.answers = {true, true, false};
    QTest::keyClick(panes.tree, Qt::Key_Delete);
    EXPECT_EQ(Placed("G-VR42"), nullptr);
}

TEST_F(CatalogPanesTest, AlwaysAddWithWizardAlsoOpensThePagesOnServersTheTreePlaces) {
    // The command is a switch: this run turns the option on, and the second run near the end turns
    // it off.
    ASSERT_TRUE(Run(ID_COMPONENT_ALWAYSADDWZD));
    // A rack is no server: Insert places it without the wizard.
    Pick(Part({"Racks"}, "G-VR42"));
    QTest::keyClick(panes.tree, Qt::Key_Insert);
    ASSERT_NE(Placed("G-VR42"), nullptr);
    EXPECT_TRUE(dialogs.empty());
    // A double click places the server and opens its pages.
    const QModelIndex server = Part({"Servers", "VX rack servers"}, "G-VX110");
    Pick(server);
    QTest::mouseDClick(panes.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                       panes.tree->visualRect(server).center());
    ASSERT_NE(Placed("G-VX110"), nullptr);
    // The list of opened dialogs is not cleared in between, so it grows from one entry here to two
    // after the drop, and must then stay at two.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"WizardW"}));
    // So does a drop onto the workspace; a refused drop opens nothing.
    DroppingClipboard clipboard;
    clipboard.target = Frame().GetMdiArea()->viewport();
    TSLY::Platform::SetClipboard(&clipboard);
    Pick(Part({"Servers", "VX rack servers"}, "G-VX220"));
    EXPECT_EQ(panes.tree->StartCatalogDrag(), TSLY::Platform::DROP_COPY);
    ASSERT_NE(Placed("G-VX220"), nullptr);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"WizardW", "WizardW"}));
    Pick(Find(Model().RootIndex(), "Racks"));
    EXPECT_EQ(panes.tree->StartCatalogDrag(), TSLY::Platform::DROP_NONE);
    EXPECT_EQ(dialogs.size(), 2u);
    // Turned off, the tree places servers without the wizard.
    ASSERT_TRUE(Run(ID_COMPONENT_ALWAYSADDWZD));
    Pick(Part({"Servers", "VX rack servers"}, "G-VX440"));
    EXPECT_EQ(panes.tree->StartCatalogDrag(), TSLY::Platform::DROP_COPY);
    ASSERT_NE(Placed("G-VX440"), nullptr);
    // A third server has been placed with the option off and the count has not moved, so the
    // earlier dialogs came from the option.
    EXPECT_EQ(dialogs.size(), 2u);
    TSLY::Platform::SetClipboard(nullptr);
}

TEST_F(CatalogPanesTest, AFolderSelectsItsFamilyAndTheRootClearsTheTemplate) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // The inner Find yields "Servers" and the outer one fetches and searches its children.
    const QModelIndex family = Find(Find(Model().RootIndex(), "Servers"), "VX rack servers");
    Pick(family);
    ASSERT_NE(database->GetSelectedFamilyTid(), nullptr);
    EXPECT_EQ(*database->GetSelectedFamilyTid(), "VXR");
    EXPECT_TRUE(panes.information->GetText()->toPlainText().startsWith("VX rack servers"));
    Frame().GetCommands().UpdateAll();
    // A family is selected but no single part is, and Add needs a part.
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_ADD)->isEnabled());

    Pick(Part({"Racks"}, "G-VR42"));
    // Confirms that a template was selected before the root is picked; without it the following
    // check could pass with nothing having been cleared.
    ASSERT_TRUE(Doc().IsTemplateSelected());
    Pick(Model().RootIndex());
    EXPECT_FALSE(Doc().IsTemplateSelected());
    EXPECT_TRUE(panes.information->GetShown().empty());
}

// A newcomer picks anything the tree shows: every folder and every part has its text and its
// picture; a rack's page tells its name, part number, units, size and load.
TEST_F(CatalogPanesTest, EveryFolderAndPartOfTheTreeShowsItsInformation) {
    // Plain model indexes do not outlive a reset, so the tree must not be rebuilt between this
    // collection and the last pick from it.
    std::vector<QModelIndex> items;
    // By value: the list grows while the walk goes down.
    const std::function<void(QModelIndex)> collect = [&](QModelIndex parent) {
        if (Model().canFetchMore(parent))
            Model().fetchMore(parent);
        for (int row = 0; row < Model().rowCount(parent); ++row) {
            const QModelIndex child = Model().index(row, 0, parent);
            items.push_back(child);
            // Going down at once puts the contents of a folder directly after it, in the order an
            // opened tree shows them.
            collect(child);
        }
    };
    collect(Model().RootIndex());
    // Guards the loop below, which would pass without checking anything if the walk found no
    // items.
    ASSERT_GT(items.size(), 90u);
    for (const QModelIndex& item : items) {
        Pick(item);
        const std::string label = Model().data(item).toString().toStdString();
        const auto& shown = panes.information->GetShown();
        EXPECT_FALSE(panes.information->GetText()->toPlainText().trimmed().isEmpty()) << label;
        EXPECT_FALSE(shown.picture.empty()) << label;
        // A path alone does not prove that the file could be read, so the loaded picture is
        // checked as well.
        EXPECT_FALSE(panes.information->GetPicture().isNull()) << label << " " << shown.picture;
    }

    Pick(Part({"Racks"}, "G-VR42"));
    using TSLY::Presentation::Information::InfoLine;
    const std::vector<InfoLine> rack{{"General", "CATEGORY"},
                                     {"VR42 42U rack cabinet, 600 mm wide, 1070 mm deep", "MESSAGE_ARROW"},
                                     {"Part number", "SUBCATEGORY"},
                                     {"VR42-B1", "MESSAGE_ARROW"}};
    const auto& lines = panes.information->GetShown().lines;
    // Requires 4 + 2 = 6 lines. This also makes the range of the first four valid before the next
    // line copies it.
    ASSERT_GE(lines.size(), rack.size() + 2);
    EXPECT_EQ(std::vector<InfoLine>(lines.begin(), lines.begin() + 4), rack);
    const QString text = panes.information->GetText()->toPlainText();
    EXPECT_TRUE(text.contains("Rack units\n-> 42U\nDimensions\n-> 600 mm wide, 1070 mm deep, 2020 mm high"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Front and rear doors, side panels and levelling feet included\n"))
        << text.toStdString();
    // Only the file name is compared, because the folder depends on where the test's copy of the
    // installation lies.
    EXPECT_EQ(std::filesystem::path(panes.information->GetShown().picture).filename(), "racks.bmp");
    Grab(Frame().GetInformationBar(), "tessaly-component-information-rack.png");
    Pick(Find(Model().RootIndex(), "Racks"));
    EXPECT_TRUE(
        panes.information->GetText()->toPlainText().startsWith("Racks\nRack cabinets of 42U and 25U"));
    Grab(Frame().GetInformationBar(), "tessaly-component-information-racks.png");
}

// After a file is opened the pane shows the solution's selected component, not the catalogue's
// choice the load cleared; so does a pane shown again after it was hidden during the load.
TEST_F(CatalogPanesTest, AfterALoadThePaneShowsTheSelectedComponent) {
    TSLY::Test::ScriptedFileChooser chooser;
    Pick(Part({"Servers", "VX rack servers"}, "G-VX220"));
    // The first pass loads with the pane visible and the second with it hidden, so both ways of
    // catching up are covered: being told of the load, and being shown afterwards.
    for (const bool hidden : {false, true}) {
        Frame().GetInformationBar()->setVisible(!hidden);
        // The scripted answer for the file dialog is given anew on each pass.
        chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
        Frame().GetCommands().UpdateAll();
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
        // Changes nothing in the first pass. In the second it is the moment when the pane has to
        // fetch what it missed.
        Frame().GetInformationBar()->setVisible(true);
        QApplication::processEvents();
        auto* selected = Doc().GetSelectedComponent();
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(selected->GetTemplate(), nullptr);
        const auto expected = TSLY::Presentation::Information::TechnicalLines(*selected->GetTemplate());
        // If the expected lines were empty, a blank pane would satisfy the comparison that
        // follows.
        EXPECT_FALSE(expected.empty()) << selected->GetGlobalId();
        EXPECT_EQ(panes.information->GetShown().lines, expected) << "hidden during the load: " << hidden;
        EXPECT_FALSE(panes.information->GetPicture().isNull());
    }
    Grab(Frame().GetInformationBar(), "tessaly-component-information-after-load.png");
}

// A box raised by a load comes before the views are told of the new file: the pane no longer
// shows a component of the solution the load replaced.
TEST_F(CatalogPanesTest, WhileALoadsBoxIsUpThePaneShowsNoPartOfTheFileItReplaced) {
    TSLY::Test::ScriptedFileChooser chooser;
    chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
    QApplication::processEvents();
    // The pane must show a part of the first file now, or its being empty during the next load
    // would prove nothing.
    ASSERT_FALSE(panes.information->GetShown().lines.empty());
    // The refused server was the file's selected part: the new solution selects none.
    chooser.paths = {TSLY::Test::TestDataDir() + "/solutions/refused-server-option-connection.tp3"};
    std::vector<bool> emptyWhileShown;
    // Runs while a message box is up, in the middle of the load. It only records what the pane
    // shows then, and the results are judged after the command has returned.
    user.whileShown = [this, &emptyWhileShown](const std::string&) {
        emptyWhileShown.push_back(panes.information->GetShown().lines.empty() &&
                                  panes.information->GetText()->toPlainText().isEmpty());
    };
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
    // The callback holds a reference to a local list, so it is removed before that list goes;
    // later boxes are not recorded either.
    user.whileShown = {};
    QApplication::processEvents();
    // Without any box the list would be empty and the next comparison would hold trivially.
    ASSERT_FALSE(emptyWhileShown.empty());
    // Expects true for every recorded box: with two boxes the list must be {true, true}.
    EXPECT_EQ(emptyWhileShown, std::vector<bool>(emptyWhileShown.size(), true));
    EXPECT_EQ(Doc().GetSelectedComponent(), nullptr);
    EXPECT_TRUE(panes.information->GetShown().lines.empty());
}

TEST_F(CatalogPanesTest, ExpandCollapseCommandOpensAllThenAllButTheRoot) {
    // Lazily filled folders, then everything at once. (Qt's tester fetches while it checks a
    // reset, so it watches no rebuild of folders still unfilled.)
    QAbstractItemModelTester tester(&Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The lookup happens while folders are still unfilled. The index itself is not used later,
    // since a rebuild may make it stale.
    const QModelIndex servers = Find(Model().RootIndex(), "Servers");
    ASSERT_TRUE(Run(ID_VIEW_EXPANDCOLLAPSE));
    EXPECT_TRUE(panes.tree->IsExpandedAll());
    // The folders are looked up again after each command, because indexes from before a model
    // reset no longer count.
    EXPECT_TRUE(panes.tree->isExpanded(Find(Model().RootIndex(), "Servers")));
    EXPECT_TRUE(panes.tree->isExpanded(Find(Find(Model().RootIndex(), "Servers"), "VX rack servers")));
    ASSERT_TRUE(Run(ID_VIEW_EXPANDCOLLAPSE));
    EXPECT_FALSE(panes.tree->IsExpandedAll());
    // Closing everything stops short of the root, which would otherwise hide the whole catalogue
    // behind one line.
    EXPECT_TRUE(panes.tree->isExpanded(Model().RootIndex()));
    EXPECT_FALSE(panes.tree->isExpanded(Find(Model().RootIndex(), "Servers")));
    (void)servers;
}

TEST_F(CatalogPanesTest, AReloadHintRebuildsAndOtherHintsLeaveTheTree) {
    Pick(Part({"Racks"}, "G-VR42"));
    // Created after the pick, so it counts only the resets that the hints below cause. The count
    // adds up over the test: 0, 0, then 1.
    QSignalSpy resets(&Model(), &QAbstractItemModel::modelReset);
    // Hints are bits and can be combined, so one update covers two kinds that do not concern the
    // tree.
    Doc().UpdateAllViews(TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SOLUTION);
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    Doc().UpdateAllViews(TSLY::Document::HINT_CATALOG_TEXTS);
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    Doc().UpdateAllViews(TSLY::Document::HINT_CATALOG_RELOADED);
    QApplication::processEvents();
    // Exactly one: a single hint must not rebuild the tree twice.
    EXPECT_EQ(resets.count(), 1);
    // A Qt tree view forgets its expanded items when the model is reset, so the root has to be
    // opened again after the rebuild.
    EXPECT_TRUE(panes.tree->isExpanded(Model().RootIndex()));
}

TEST_F(CatalogPanesTest, TheContextMenuOffersAddAndTheBars) {
    // The menu is built but not opened, so its entries can be read without an event loop waiting
    // for a choice. It belongs to the caller, who deletes it below.
    QMenu* menu = panes.tree->CreateContextMenu(panes.tree);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().remove('&');
    EXPECT_EQ(texts, (QStringList{"Add", "Docking Component Catalog", "Component Catalog",
                                  "Docking Component Information", "Component Information"}));
    // Docked bars: the docking entries are checked; toggling floats the bar.
    QAction* docking = menu->actions().at(2);
    // Separators count in actions() though not in the texts above: 0 is Add, 1 a separator and 2
    // the docking entry of the catalogue.
    EXPECT_TRUE(docking->isChecked());
    docking->trigger();
    EXPECT_TRUE(Frame().GetCatalogBar()->isFloating());
    // Deleted only after the last use of docking, which is one of its actions.
    delete menu;
}

TEST_F(CatalogPanesTest, ToolbarsAndTheWindowShowPicturesNotInitials) {
    // No icon theme offscreen: the installation's own drawings stand in for the theme's.
    const auto* add = TSLY::Presentation::Commands::FindCommandPicture(ID_COMPONENT_ADD);
    ASSERT_NE(add, nullptr);
    EXPECT_STREQ(add->themeName, "list-add");
    EXPECT_EQ(TSLY::Presentation::Commands::FindCommandPicture(ID_MODE_SOLUTION)->themeName, nullptr);
    // The picture is read through the checked reader, white left clear.
    const QImage bundled =
        TSLY::Presentation::Views::Windows::CheckedPictureFile(copy.path() + "Bitmaps/Toolbar/list-add.bmp");
    ASSERT_FALSE(bundled.isNull());
    const auto drawn = [&bundled](const QIcon& icon, bool inverted) {
        // This format keeps the alpha channel, which the comparison needs to tell clear pixels
        // from white ones.
        const QImage shown = icon.pixmap(bundled.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon may return a pixmap of another size, and pixel() must not be asked for points
        // outside an image.
        if (shown.size() != bundled.size())
            return false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb read = bundled.pixel(x, y);
                const QRgb want =
                    inverted ? qRgb(255 - qRed(read), 255 - qGreen(read), 255 - qBlue(read)) : read;
                // The mask drops alpha, so white is recognised by colour alone. It is judged on
                // the picture as read, before inversion, so the same background stays clear in
                // both modes.
                const bool clear = (read & 0xffffffu) == 0xffffffu;
                const QRgb at = shown.pixel(x, y);
                // A clear pixel needs only alpha 0, whatever its colour. Any other must match
                // exactly and be opaque: black read for high contrast must appear as 0xffffffff.
                if (clear ? qAlpha(at) != 0 : at != (want | 0xff000000u))
                    return false;
            }
        return true;
    };
    // Where the desktop's theme supplies "list-add", the icon is the theme's own and cannot be
    // compared with the bundled picture.
    const bool themed = !QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(QStringLiteral("list-add"));
    if (!themed) {
        EXPECT_TRUE(drawn(Frame().Action(ID_COMPONENT_ADD)->icon(), false));
    }
    // In high contrast the picture is drawn inverted, as every other picture of the windows.
    const QPalette normal = QGuiApplication::palette();
    QPalette dark = normal;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QGuiApplication::setPalette(dark);
    // The icon is made while the dark palette is set but compared after the normal one is back, so
    // the inversion must already be part of the icon.
    const QIcon highContrast =
        TSLY::Presentation::Commands::CommandIcon(ID_COMPONENT_ADD, *Frame().Action(ID_COMPONENT_ADD));
    QGuiApplication::setPalette(normal);
    if (!themed) {
        EXPECT_TRUE(drawn(highContrast, true));
    }
    EXPECT_FALSE(Frame().windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("vornel-tessaly"));
    Grab(Frame().GetToolBar(2, 133), "tessaly-component-toolbar.png");
}

} // namespace
