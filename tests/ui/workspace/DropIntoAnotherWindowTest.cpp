// Two suites side by side: a drag does not make the window under it current, yet a drop acts on
// that window's suite. A catalogue part lands there, marks that suite changed and is ordered; a
// server dragged over from the other suite arrives as a copy with new run-time ids and leaves
// its own suite, the cart and both suites' connections consistent, as saved and opened again.
// Each over the workspace drawing and the explorer tree of the window. A move the rules refuse
// to finish, and F9 in the window that is not current, act in each suite through its own rules.
#include "ui/PointDropClipboard.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleMemory.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CExplorerTreeModel.h"
#include "views/CExplorerTreeView.h"
#include "views/CTabCtrlView.h"
#include "views/CWorkspaceTabFrames.h"
#include "views/WorkspaceContext.h"

#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Presentation::Shell::CSolutionChildFrame;
using TSLY::Presentation::Views::Windows::CBriselView;
using TSLY::Presentation::Views::Windows::CExplorerTreeView;
using TSLY::Presentation::Views::Windows::CPictureChildFrame;
using TSLY::Presentation::Views::Windows::CSolutionView;
using TSLY::Test::PointDropClipboard;

// Where in the second suite's window a drop is made: on its rack in the drawing or in the tree.
// (The bundled rules let nothing be dragged onto a floor: the floor's targets are tested as data.)
enum class DropOver { Workspace, Tree };

// One way of dropping on the second window: the name goes into the trace of a failure, the other
// field picks the branch of AimAtSecond.
struct DropCase {
    const char* name;
    DropOver over;
};

// The cases run one after the other in the same open solution, so the second starts from what the
// first left behind. The tests therefore compare with counts taken at the start of a case instead
// of fixed numbers.
const DropCase WindowDropCases[] = {{"workspace rack", DropOver::Workspace}, {"tree rack", DropOver::Tree}};

// Per suite: the catalogue keys of everything in it and its connections by their ends' keys;
// then the cart's keys.
using SolutionState = std::map<std::string, std::multiset<std::string>>;

// Opens the sample with its two suites side by side, gives the second a rack to drop on and keeps
// the first current. Helpers find suites by name and windows by FindWindows; the window pointers
// are stored, so they have to be found again after a file is reopened.
class DropIntoAnotherWindow : public TSLY::Test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        ASSERT_NO_FATAL_FAILURE(OpenSample(chooser));
        // Tiled, both windows show their drawings at once, and a point in the second can be aimed
        // at while the first is current.
        Frame().GetMdiArea()->tileSubWindows();
        QApplication::processEvents();
        FindWindows();
        ASSERT_TRUE(first && second);
        // The second suite gets a rack; the first stays current.
        auto* factory = TSLY::Domain::Component::CComponentFactory::GetInstance();
        IComponent* rack = factory->CreateComponentByKey("G-VR42", 1);
        ASSERT_NE(rack, nullptr);
        // The rack is put into the suite directly, without a drag; 7 is the result the tests
        // require of a drop that went through.
        ASSERT_EQ(Suite2()->DropComponent(rack, Suite2()->GetSuite(), nullptr), 7);
        Suite2()->GetSuite()->ArrangeRacks();
        MakeFirstCurrent();
        // Cleared after the rack was added, or the second suite would already count as changed
        // before a test begins.
        Doc().SetModifiedFlag(false);
        // The rack did not come in through a view, so the views are told to refresh. AimAtSecond
        // reads the drawing's layout and requires exactly one rack in it.
        Doc().UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The runners installed by the tests capture local variables and component pointers, so
        // none may stay behind after the test.
        TSLY::Domain::Rules::CRuleFunctionCall::SetRunner(nullptr);
        TSLY::Services::Database::CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        TSLY::Platform::SetClipboard(nullptr);
        ShellFixture::TearDown();
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    // Sorts the windows by suite name: "Suite 1" becomes first and any other solution window
    // becomes second. This counts on two such windows, since a further one would overwrite second.
    // Both are reset beforehand, so a window that is gone leaves null and no stale pointer.
    void FindWindows() {
        first = second = nullptr;
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList())
            if (auto* frame = qobject_cast<CSolutionChildFrame*>(window))
                (frame->GetConfigurationName() == "Suite 1" ? first : second) = frame;
    }
    // Activates the second window before the first, so that the switch to the first is a real
    // change even when it was current already. The assertion then makes sure that the document
    // followed the window.
    void MakeFirstCurrent() {
        Frame().GetMdiArea()->setActiveSubWindow(second);
        QApplication::processEvents();
        Frame().GetMdiArea()->setActiveSubWindow(first);
        QApplication::processEvents();
        ASSERT_EQ(Doc().GetConfiguration()->GetName(), "Suite 1");
    }
    // Goes through the positions until the document has no configuration there, and returns null
    // for an unknown name. Looking the suite up on each call keeps the result valid after the
    // solution is reopened.
    CConfiguration* Named(const std::string& name) {
        for (int position = 0; Doc().GetConfigurationAt(position); ++position)
            if (Doc().GetConfigurationName(position) == name)
                return Doc().GetConfigurationAt(position);
        return nullptr;
    }
    CConfiguration* Suite1() { return Named("Suite 1"); }
    CConfiguration* Suite2() { return Named("Suite 2"); }
    static CPictureChildFrame* Picture(CSolutionChildFrame* window) {
        auto* tabs = qobject_cast<CSolutionView*>(window->widget());
        return tabs ? tabs->findChild<CPictureChildFrame*>() : nullptr;
    }
    // Looks for the tree on the first tab page; null when the window does not hold the solution's
    // tabs.
    static CExplorerTreeView* Tree(CSolutionChildFrame* window) {
        auto* tabs = qobject_cast<CSolutionView*>(window->widget());
        return tabs ? tabs->widget(0)->findChild<CExplorerTreeView*>() : nullptr;
    }
    // The suite's one rack.
    static IComponent* RackOf(CConfiguration* configuration) {
        const auto& racks = configuration->GetSuite()->GetChildList();
        return racks.empty() ? nullptr : racks.front();
    }
    // Flattens everything below the holder into a list of its own, so a caller can go on using the
    // list while components are moved.
    static std::vector<IComponent*> Contents(TSLY::Domain::Component::CVisualObject* holder) {
        std::vector<IComponent*> list;
        holder->CollectDescendants(list, 0x7fffffff, 0x7fffffff);
        return list;
    }
    // The configuration whose suite or floor holds the component; none when neither does.
    static CConfiguration* HomeOf(const TSLY::Domain::Component::CVisualObject* object) {
        // Climbs from holder to holder up to the object that has none. For a part in a server in a
        // rack that is part, server, rack, suite, and the suite names its configuration. Null as
        // input gives null.
        while (object && object->GetContainer())
            object = object->GetContainer();
        return object ? object->GetConfiguration() : nullptr;
    }
    // Points the drag at the second window's target, as the user would over the drawn thing.
    void AimAtSecond(PointDropClipboard& clipboard, DropOver over) {
        CPictureChildFrame* picture = Picture(second);
        ASSERT_NE(picture, nullptr);
        switch (over) {
        case DropOver::Workspace: {
            CBriselView* view = picture->GetWorkspaceView();
            ASSERT_NE(view, nullptr);
            const auto& layout = view->GetLayout();
            ASSERT_EQ(layout.racks.size(), 1U);
            // Slots already taken are left out, so that a part placed by the previous case is not
            // dropped on.
            std::vector<PixelRect> free;
            for (const auto& slot : layout.unitSlots)
                if (slot.free)
                    free.push_back(slot.rect);
            ASSERT_GE(free.size(), 4U);
            std::sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
            // Taking the middle of the list sorted by height keeps away from its ends: with 4 free
            // slots index 2 is used, two above and one below; with 10 it is index 5.
            const auto& pointed = free[free.size() / 2];
            clipboard.target = view->viewport();
            // The centre of the slot, moved from drawing to viewport coordinates: a slot from 100
            // to 300 across and 40 to 60 down has its centre at (200, 50), which a scroll of (0,
            // 30) turns into (200, 20).
            clipboard.at = QPoint((pointed.left + pointed.right) / 2, (pointed.top + pointed.bottom) / 2) -
                           view->ScrollPosition();
            break;
        }
        case DropOver::Tree: {
            CExplorerTreeView* tree = Tree(second);
            ASSERT_NE(tree, nullptr);
            // Tree rows are found by a key built from the run-time id: a rack with id 57 is looked
            // up as "R:57".
            const QModelIndex index =
                tree->IndexOfKey("R:" + std::to_string(RackOf(Suite2())->GetRunTimeID()));
            ASSERT_TRUE(index.isValid());
            // Scrolled into sight before its rectangle is read, as the drop point has to lie
            // inside the visible viewport. visualRect already answers in viewport coordinates, so
            // unlike in the drawing no scroll offset is taken off.
            tree->scrollTo(index);
            QApplication::processEvents();
            clipboard.target = tree->viewport();
            clipboard.at = tree->visualRect(index).center();
            break;
        }
        }
    }
    // What the second suite holds of the catalogue key, and where.
    std::vector<IComponent*> Holding(TSLY::Domain::Component::CVisualObject* holder, const std::string& gid) {
        // Matches by catalogue key at any depth below the holder, which may be a rack, a whole
        // suite or a floor. Like parts are all returned, so the size of the list serves as their
        // count.
        std::vector<IComponent*> found;
        for (IComponent* component : Contents(holder))
            if (component->GetGlobalId() == gid)
                found.push_back(component);
        return found;
    }
    // A user's drag in the first window's drawing: select, press again, move.
    void DragFromFirst(IComponent* component) {
        CBriselView* view = Picture(first)->GetWorkspaceView();
        // Stays negative when the drawing has no hit area for the component; the assertion below
        // then stops the helper before it clicks on an arbitrary spot.
        QPoint from(-1, -1);
        for (const auto& hit : view->GetLayout().hits)
            if (hit.component == component)
                from = QPoint((hit.rect.left + hit.rect.right) / 2, (hit.rect.top + hit.rect.bottom) / 2) -
                       view->ScrollPosition();
        ASSERT_GE(from.x(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QApplication::processEvents();
        // The clipboard must have been aimed before this call, because the whole drag with its
        // drop runs inside it. The mouse only has to move far enough to start the drag; where it
        // lands is set by AimAtSecond.
        TSLY::Test::DragDownFrom(view->viewport(), from);
        QApplication::processEvents();
    }
    // As a set, the cart can be compared and searched without regard to its order.
    std::set<int> CartIds() {
        const auto ids = Doc().GetShoppingArea()->GetComponentIds();
        return {ids.begin(), ids.end()};
    }
    // Every connection of a suite runs between live components of that suite.
    void ExpectOwnConnections(CConfiguration* configuration) {
        // Both ends of a connection are checked. A missing end is fatal for this helper, since the
        // lines after it use the component; the calling test goes on but is marked as failed.
        for (const auto* connection : configuration->GetConnectionList())
            for (int end :
                 {TSLY::Domain::Connection::CConnection::FROM, TSLY::Domain::Connection::CConnection::TO}) {
                const IComponent* component = connection->GetComponent(end);
                ASSERT_NE(component, nullptr) << configuration->GetName();
                EXPECT_EQ(HomeOf(component), configuration)
                    << configuration->GetName() << ": " << component->GetDescription();
            }
    }
    // Describes the solution by catalogue keys because run-time ids and pointers need not survive
    // a copy or a reopened file. Multisets keep the number of like parts but not their order: two
    // servers of one kind are two entries, and a copy left behind makes a third.
    SolutionState State() {
        SolutionState state;
        for (const std::string name : {"Suite 1", "Suite 2"}) {
            CConfiguration* configuration = Named(name);
            // A suite that is gone leaves its entries out, so the comparison fails instead of the
            // helper crashing.
            if (!configuration)
                continue;
            // Suite and floor go under the same name. A copy left on the floor shows as an extra
            // entry, but a plain move between the two areas does not show, so a test of such a
            // move has to look at the areas themselves.
            for (auto* area :
                 {static_cast<TSLY::Domain::Component::CVisualObject*>(configuration->GetSuite()),
                  static_cast<TSLY::Domain::Component::CVisualObject*>(configuration->GetFloor())})
                for (const IComponent* component : Contents(area))
                    state[name].insert(component->GetGlobalId());
            for (const auto* connection : configuration->GetConnectionList()) {
                const IComponent* from =
                    connection->GetComponent(TSLY::Domain::Connection::CConnection::FROM);
                const IComponent* to = connection->GetComponent(TSLY::Domain::Connection::CConnection::TO);
                // A connection from G-VX110 to G-VR42 would be written "G-VX110>G-VR42"; an end
                // without a component becomes "?", so a broken connection differs from a whole
                // one.
                state[name + " connections"].insert((from ? from->GetGlobalId() : "?") + ">" +
                                                    (to ? to->GetGlobalId() : "?"));
            }
        }
        for (int id : CartIds()) {
            const IComponent* component =
                TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id);
            // An id in the cart that no longer leads to a component is kept as "missing" with its
            // number, so that a leftover order shows up in the comparison.
            state["cart"].insert(component ? component->GetGlobalId() : "missing " + std::to_string(id));
        }
        return state;
    }
    // Saves under another name and opens that file again.
    void SaveAndReopen(const std::string& name) {
        // Writes into the fixture's own folder under a new name, leaving the opened sample file as
        // it is. Both commands take the path from the chooser, which is given it before each.
        // Callers find the windows again afterwards.
        const std::string path = copy.path() + name;
        chooser.paths = {path};
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_SAVE_AS));
        QApplication::processEvents();
        chooser.paths = {path};
        ASSERT_TRUE(Frame().GetCommands().Execute(ID_FILE_OPEN));
        QApplication::processEvents();
    }

    TSLY::Test::ScriptedFileChooser chooser;
    CSolutionChildFrame* first = nullptr;
    CSolutionChildFrame* second = nullptr;
};

TEST_F(DropIntoAnotherWindow, ACataloguePartLandsInTheSuiteOfTheWindowItIsDroppedOn) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    for (const DropCase& drop : WindowDropCases) {
        SCOPED_TRACE(drop.name);
        MakeFirstCurrent();
        Doc().SetModifiedFlag(false);
        IComponent* landing = RackOf(Suite2());
        // Counted within the landing rack at the start of the case: if the first case finds none
        // and places one, the second starts from 1 and has to end at 2.
        const std::size_t before = Holding(landing, "G-VX110").size();
        PointDropClipboard clipboard;
        AimAtSecond(clipboard, drop.over);
        database->SetSelectedTemplate(database->GetTemplate("G-VX110"));
        const int effect = TSLY::Services::Persistent::CClipboardManager::GetInstance()->DoCatalogDrag();
        QApplication::processEvents();
        ASSERT_EQ(clipboard.drags, 1);
        EXPECT_TRUE(clipboard.accepted);
        EXPECT_EQ(effect, TSLY::Platform::DROP_COPY);
        const std::vector<IComponent*> now = Holding(landing, "G-VX110");
        ASSERT_EQ(now.size(), before + 1) << "the part stands in the second suite";
        IComponent* placed = now.back();
        // Checked through the chain of holders, as the part must belong to the suite of the window
        // under the drop although the document's current suite is the other one.
        EXPECT_EQ(HomeOf(placed), Suite2());
        EXPECT_TRUE(Suite2()->IsModified()) << "the suite it landed in changed";
        // Relies on the flag cleared at the start of the case; without that a change from the
        // previous case could be taken for one made by this drop.
        EXPECT_FALSE(Suite1()->IsModified()) << "the current suite did not";
        EXPECT_EQ(CartIds().count(placed->GetRunTimeID()), 1U) << "the part is ordered";
    }
}

TEST_F(DropIntoAnotherWindow, AServerFromTheOtherSuiteArrivesAsACopyWithNewIds) {
    for (const DropCase& drop : WindowDropCases) {
        SCOPED_TRACE(drop.name);
        MakeFirstCurrent();
        IComponent* server = nullptr;
        for (IComponent* component : Contents(Suite1()->GetSuite()))
            if (component->IsKind("SERVER", false) && !server)
                server = component;
        ASSERT_NE(server, nullptr);
        // The key and the ids are copied out now because the source is gone from the pool after
        // the move, and its pointer must not be used from then on.
        const std::string gid = server->GetGlobalId();
        std::set<int> sourceIds;
        // The server's own id is added by hand: Contents lists what is below a holder.
        sourceIds.insert(server->GetRunTimeID());
        for (const IComponent* part : Contents(server))
            sourceIds.insert(part->GetRunTimeID());
        const std::size_t inFirst = Holding(Suite1()->GetSuite(), gid).size();
        IComponent* landing = RackOf(Suite2());
        const std::size_t before = Holding(landing, gid).size();

        PointDropClipboard clipboard;
        // Aimed before the drag begins, since DragFromFirst returns only after the drop has been
        // handled.
        AimAtSecond(clipboard, drop.over);
        DragFromFirst(server);
        ASSERT_EQ(clipboard.drags, 1);
        ASSERT_TRUE(clipboard.accepted);

        const std::vector<IComponent*> now = Holding(landing, gid);
        ASSERT_EQ(now.size(), before + 1) << "the server stands in the second suite";
        IComponent* copy = nullptr;
        // A server that was moved over with its old id would be among the source ids, leave copy
        // null and fail the assertion below.
        for (IComponent* component : now)
            if (!sourceIds.contains(component->GetRunTimeID()))
                copy = component;
        ASSERT_NE(copy, nullptr) << "read as a copy: a new run-time id";
        EXPECT_EQ(HomeOf(copy), Suite2());
        // The parts inside the server need new ids as well; an id shared with the source would
        // make a lookup by id ambiguous.
        for (const IComponent* part : Contents(copy))
            EXPECT_FALSE(sourceIds.contains(part->GetRunTimeID())) << part->GetDescription();
        EXPECT_EQ(Holding(Suite1()->GetSuite(), gid).size(), inFirst - 1) << "the source left its suite";
        // Looks up the ids of the server and of its parts, so a part left behind in the pool is
        // noticed even when the server itself is gone.
        for (int id : sourceIds)
            EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id), nullptr)
                << "no component keeps the source's id " << id;
        // Three things must hold for the cart: the copy is in it, nothing of the source is, and
        // each id left in it still leads to a component.
        const std::set<int> cart = CartIds();
        EXPECT_EQ(cart.count(copy->GetRunTimeID()), 1U) << "the copy is ordered";
        for (int id : sourceIds)
            EXPECT_EQ(cart.count(id), 0U) << "the source is no longer ordered";
        for (int id : cart)
            EXPECT_NE(TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id), nullptr)
                << id;
        EXPECT_TRUE(Suite2()->IsModified());
        ExpectOwnConnections(Suite1());
        ExpectOwnConnections(Suite2());
    }
    // Taken after both cases, so the saved file holds two moved servers. The comparison goes by
    // catalogue keys and so does not depend on the ids the reopened components get.
    const SolutionState moved = State();
    SaveAndReopen("moved.tp3");
    FindWindows();
    EXPECT_EQ(State(), moved) << "saved and opened again, the solution is the same";
}

// The rules keep the dragged server where it is: the copy leaves the second suite again, and
// both suites, their connections and the cart are as they were, as saved and opened again.
TEST_F(DropIntoAnotherWindow, AMoveWhoseSourceTheRulesKeepLeavesBothSuitesAsTheyWere) {
    // Collected once before the loop. The pointers stay usable across the cases because each move
    // is refused at its source, which leaves the servers where they are.
    std::vector<IComponent*> servers;
    for (IComponent* component : Contents(Suite1()->GetSuite()))
        if (component->IsKind("SERVER", false))
            servers.push_back(component);
    ASSERT_GE(servers.size(), std::size(WindowDropCases));
    for (std::size_t each = 0; each < std::size(WindowDropCases); ++each) {
        const DropCase& drop = WindowDropCases[each];
        SCOPED_TRACE(drop.name);
        MakeFirstCurrent();
        // Another server each time: a click where the last drag began would be a double click.
        IComponent* server = servers[each];
        const SolutionState before = State();
        // State does not look at the registry, so a record left by the withdrawn copy would be
        // seen only by comparing this count.
        const std::size_t records = Suite2()->GetRegistry().GetComponents().size();
        Doc().SetModifiedFlag(false);
        // The configurations the other deletions ran through.
        std::vector<TSLY::Domain::Configurator::CConfiguration*> deletedThrough;
        // Lets the move get as far as removing its source and stops it there: "Delete" answers 8
        // when the dragged server is among the components to delete. Other deletions, such as that
        // of the copy, run the real rule and note their configuration. The lambda refers to locals
        // of this loop turn.
        TSLY::Domain::Rules::CRuleFunctionCall::SetRunner(
            [&](const std::string& name, TSLY::Domain::Rules::CRuleMemory& memory) {
                if (name != "Delete")
                    return TSLY::Domain::Rules::CRuleFunctionCall::RUN_REAL;
                const auto& deleting = memory.GetComponentsToDelete();
                if (std::find(deleting.begin(), deleting.end(), server) != deleting.end())
                    return 8;
                deletedThrough.push_back(memory.GetConfiguration());
                return TSLY::Domain::Rules::CRuleFunctionCall::RUN_REAL;
            });

        PointDropClipboard clipboard;
        AimAtSecond(clipboard, drop.over);
        DragFromFirst(server);
        // Removed before the assertions that can leave the test, because the runner refers to
        // variables that end with this loop turn.
        TSLY::Domain::Rules::CRuleFunctionCall::SetRunner(nullptr);
        ASSERT_EQ(clipboard.drags, 1);
        // The drop is accepted even though the move does not go through: the refusal comes later,
        // when the source is to be deleted.
        ASSERT_TRUE(clipboard.accepted);

        // The first deletion let through is that of the copy. It must run in the second suite,
        // where the copy stands, and not in the first, which is current.
        EXPECT_EQ(deletedThrough.front(), Suite2()) << "the copy went through its own suite's rules";
        EXPECT_EQ(State(), before) << "both suites and the cart are as they were";
        EXPECT_EQ(Suite2()->GetRegistry().GetComponents().size(), records);
        ExpectOwnConnections(Suite1());
        ExpectOwnConnections(Suite2());
    }
    const SolutionState kept = State();
    SaveAndReopen("kept.tp3");
    FindWindows();
    EXPECT_EQ(State(), kept) << "saved and opened again, the solution is the same";
}

// F9 in the second window's drawing while the first suite is current: the server moves to the
// second suite's floor as that suite's own (its run-time id kept); when the rules keep it in its
// rack, the copy leaves the floor again and nothing changed.
TEST_F(DropIntoAnotherWindow, F9InAWindowThatIsNotCurrentMovesWithinItsOwnSuite) {
    auto* factory = TSLY::Domain::Component::CComponentFactory::GetInstance();
    IComponent* server = factory->CreateComponentByKey("G-VX110", 1);
    ASSERT_NE(server, nullptr);
    // Placed in the rack without a drag, so the test starts with a server that belongs to the
    // second suite from the beginning.
    ASSERT_EQ(Suite2()->DropComponent(server, RackOf(Suite2()), nullptr), 7);
    const int id = server->GetRunTimeID();
    // Plays the part of the second window: its configuration function answers Suite 2 whatever
    // suite is current in the document. MoveToArea is called directly with it, so no key press is
    // needed.
    TSLY::Presentation::Views::Windows::WorkspaceContext context;
    context.document = &Doc();
    context.configuration = [this] { return Suite2(); };
    MakeFirstCurrent();

    const SolutionState before = State();
    // Refuses only deletions that include this server. The copy on the floor is another object, so
    // its removal passes to the real rule and the move can be undone.
    TSLY::Domain::Rules::CRuleFunctionCall::SetRunner(
        [server](const std::string& name, TSLY::Domain::Rules::CRuleMemory& memory) {
            const auto& deleting = memory.GetComponentsToDelete();
            return name == "Delete" && std::find(deleting.begin(), deleting.end(), server) != deleting.end()
                       ? 8
                       : TSLY::Domain::Rules::CRuleFunctionCall::RUN_REAL;
        });
    EXPECT_FALSE(CBriselView::MoveToArea(context, server, Suite2()->GetFloor()));
    TSLY::Domain::Rules::CRuleFunctionCall::SetRunner(nullptr);
    EXPECT_EQ(State(), before) << "the rules kept the server: no copy stays on the floor";
    // State puts rack and floor under one name, so the place of the server is checked on its own.
    EXPECT_EQ(server->GetContainer(), static_cast<TSLY::Domain::Component::CVisualObject*>(RackOf(Suite2())));
    // The id must lead to the original again; a copy still in the pool under the same id could be
    // found in its stead.
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id), server);

    // The same call as before with the rule runner taken away, so the different result comes from
    // the rules alone.
    ASSERT_TRUE(CBriselView::MoveToArea(context, server, Suite2()->GetFloor()));
    // Found again by key on the floor instead of through the old pointer, since what stands there
    // after the move may be another object with the same id.
    const std::vector<IComponent*> onFloor = Holding(Suite2()->GetFloor(), "G-VX110");
    ASSERT_EQ(onFloor.size(), 1U);
    EXPECT_EQ(onFloor.front()->GetRunTimeID(), id) << "moved within its own suite, it keeps its id";
    EXPECT_TRUE(Holding(RackOf(Suite2()), "G-VX110").empty());
    EXPECT_EQ(Doc().GetConfiguration(), Suite1()) << "the first suite stayed current";
    ExpectOwnConnections(Suite1());
    ExpectOwnConnections(Suite2());
}

} // namespace
