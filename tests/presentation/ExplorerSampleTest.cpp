// The explorer's data on the sample solution after auto-connect: the connection lists with their
// candidates and cables, the detail sheet, the connection overview and what the tree does on a hint.
#include "presentation/ConnectionLists.h"
#include "presentation/ConnectionOverview.h"
#include "presentation/ConnectionTexts.h"
#include "presentation/DetailSheet.h"
#include "presentation/ExplorerActions.h"
#include "presentation/ExplorerTree.h"

#include "ExplorerSampleEnv.h"
#include "database/CTPlugElement.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CConnectionSnapshot.h"

#include <algorithm>
#include <set>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation;
using namespace TSLY::Presentation::Connections;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CTPlugElement;

class ExplorerSampleTest : public AutoConnectedSample {
protected:
    // The tree is built after the auto-connect of the base class, so that it contains the cables
    // made there.
    void SetUp() override {
        AutoConnectedSample::SetUp();
        Rebuild();
    }
    // Replaces the whole tree, so node pointers and references to children taken earlier are no
    // longer valid. The tests call it after changing the configuration, as the tree does not
    // follow by itself.
    void Rebuild() { tree = Explorer::BuildExplorerTree(*document); }
    // Gives null for an unknown key as well as for a node without a component, which is why tests
    // check the result before using it.
    IComponent* Node(const std::string& key) {
        const auto* node = Explorer::FindNode(tree, key);
        return node ? node->component : nullptr;
    }
    // Builds the list anew from the configuration as it stands; a list obtained before a
    // connection was added has to be fetched again.
    ConnectionListData List(ConnectionKind kind, IComponent* component) {
        return BuildConnectionList(kind, *document->GetConfiguration(), component);
    }
    // The row of the component in the list; the row count when it has none.
    static std::size_t RowOf(const ConnectionListData& list, const IComponent* component) {
        // The row count is no valid index, so a caller that may miss the component compares the
        // result with rows.size() first.
        std::size_t row = 0;
        while (row < list.rows.size() && list.rows[row].component != component)
            ++row;
        return row;
    }
    Explorer::ExplorerNode tree;
};

TEST_F(ExplorerSampleTest, EveryCableIsListedOnceUnderItsCategory) {
    // A set, because several connections may run through one cable and some have none; the number
    // wanted is that of distinct cables.
    std::set<const IComponent*> cables;
    for (const auto* connection : document->GetConfiguration()->GetConnectionList())
        if (connection->GetCable())
            cables.insert(connection->GetCable());
    // Two console cables and the two servers' power cords.
    ASSERT_EQ(cables.size(), 4u);
    const auto& console = Explorer::FindNode(tree, "K:2")->children;
    ASSERT_EQ(console.size(), 2u);
    for (const auto& node : console)
        EXPECT_EQ(cables.count(node.component), 1u) << node.label;
    EXPECT_NE(console[0].component, console[1].component);

    // A second connection through the first cable leaves it listed once.
    auto* configuration = document->GetConfiguration();
    // The result is used without a check for the end, which the four cables counted above make
    // impossible.
    const auto* first =
        *std::find_if(configuration->GetConnectionList().begin(), configuration->GetConnectionList().end(),
                      [](const auto* connection) { return connection->GetCable() != nullptr; });
    TSLY::Domain::Connection::CConnectionSnapshot again(*first);
    configuration->AddConnection(&again, false);
    int carrying = 0;
    for (const auto* connection : configuration->GetConnectionList())
        carrying += connection->GetCable() == first->GetCable() ? 1 : 0;
    // Makes sure that the added connection really shares the cable; otherwise the unchanged count
    // after the rebuild would say nothing about duplicates.
    ASSERT_EQ(carrying, 2);
    Rebuild();
    EXPECT_EQ(Explorer::FindNode(tree, "K:2")->children.size(), 2u);
}

TEST_F(ExplorerSampleTest, ConsoleListShowsTheConnectionWithItsCable) {
    IComponent* server = Node("R:2");
    IComponent* console = Node("R:5");
    ASSERT_TRUE(server && console);
    const ConnectionListData list = List(ConnectionKind::Console, server);
    // From the server's side there is one row, its link to the switch. The same list asked for the
    // switch shows two at the end of the test.
    ASSERT_EQ(list.rows.size(), 1u);
    const ConnectionRow& row = list.rows[0];
    ASSERT_NE(row.connection, nullptr);
    EXPECT_EQ(row.component, console);
    EXPECT_EQ(row.texts[0], console->GetDescription());
    EXPECT_EQ(row.texts[1], console->GetDisplayName());
    EXPECT_EQ(row.texts.back(), row.connection->GetCable()->GetLabel(nullptr));
    EXPECT_EQ(PickedComponent(list, 0), console);
    const auto elements = RowPlugElements(list, 0);
    // A connection already made offers just the element of its own cable, unlike a candidate row,
    // which offers every cable that would fit.
    ASSERT_EQ(elements.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // text starts with this prefix.
    EXPECT_EQ(PlugElementText(*elements[0]).rfind("[KC-30] Console cable", 0), 0u);
    // A made connection is no candidate: Connect finds nothing on its row.
    EXPECT_EQ(MatchToConnect(list, 0, elements[0]), nullptr);
    // The switch sees both servers.
    EXPECT_EQ(List(ConnectionKind::Console, console).rows.size(), 2u);
}

TEST_F(ExplorerSampleTest, PowerListOffersTheSwitchAndConnectsIt) {
    IComponent* pdu = Node("R:4");
    IComponent* console = Node("R:5");
    ASSERT_TRUE(pdu && console);
    ConnectionListData list = List(ConnectionKind::Power, pdu);
    // Fifteen candidates through three cables lead to one row of the switch, beside the rows of
    // the two servers auto-connect plugged in.
    EXPECT_GT(list.matches.size(), 1u);
    ASSERT_EQ(list.rows.size(), 3u);
    // The row is looked up rather than assumed, since the test does not fix the order of the three
    // rows.
    const std::size_t at = RowOf(list, console);
    ASSERT_LT(at, list.rows.size());
    for (const ConnectionRow& other : list.rows)
        if (other.component != console) {
            EXPECT_TRUE(other.component->IsKind("SERVER", false));
            EXPECT_NE(other.connection, nullptr);
        }
    const ConnectionRow& row = list.rows[at];
    EXPECT_EQ(row.connection, nullptr);
    EXPECT_EQ(row.component, console);
    // A candidate shows the first state image and no overlay; a connection the second and one.
    EXPECT_EQ(std::make_pair(row.stateImage, row.overlay), std::make_pair(STATE_CANDIDATE, 0));
    // The texts must match the columns of this kind in number before the fixed indexes 3, 5 and 6
    // are compared.
    ASSERT_EQ(row.texts.size(), ListKind(ConnectionKind::Power).columns.size());
    EXPECT_EQ(row.texts[3], ConnectorCount(*console, "POWER_IN"));
    // The figures are computed for the switch with the PDU as the feeding device, and the row must
    // show the same two texts, each in its own column.
    const auto figures = PowerFigures(*document->GetConfiguration(), *console, pdu);
    EXPECT_EQ(row.texts[5], figures[0]);
    EXPECT_EQ(row.texts[6], figures[1]);
    EXPECT_NE(row.texts[5].find('/'), std::string::npos);
    EXPECT_EQ(row.texts.back(), "");

    const auto elements = RowPlugElements(list, static_cast<int>(at));
    // The candidates differ in more than the cable, so many of them share an element. The row must
    // offer each element once: three entries, and still three after they go through a set.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(std::set<CTPlugElement*>(elements.begin(), elements.end()).size(), 3u);
    EXPECT_EQ(MatchToConnect(list, static_cast<int>(at), nullptr), nullptr)
        << "no element chosen connects nothing";
    // Row and element together pick the one candidate to connect. Its second end must be the
    // switch, as the list was asked for the PDU.
    auto* match = MatchToConnect(list, static_cast<int>(at), elements[0]);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GetEndComponent(2), console);

    const std::size_t before = document->GetConfiguration()->GetConnectionList().size();
    document->AddConnection(match, true);
    EXPECT_EQ(document->GetConfiguration()->GetConnectionList().size(), before + 1);
    // Assigning the new list ends the life of the old rows, so the reference row must not be used
    // from here on; the pointer to the switch stays good.
    list = List(ConnectionKind::Power, pdu);
    // Looked up again because a connected row need not stand where the candidate stood.
    const std::size_t now = RowOf(list, console);
    ASSERT_LT(now, list.rows.size());
    ASSERT_NE(list.rows[now].connection, nullptr);
    EXPECT_EQ(std::make_pair(list.rows[now].stateImage, list.rows[now].overlay),
              std::make_pair(STATE_CONNECTED, OVERLAY_CONNECTED));
    EXPECT_EQ(RowAfterChange(list, console), static_cast<int>(now));
    // Once connected, the three choices shrink to the element that was picked. It is compared by
    // pointer, so both lists have to hand out the same element object.
    EXPECT_EQ(RowPlugElements(list, static_cast<int>(now)), std::vector<CTPlugElement*>{elements[0]});
}

TEST_F(ExplorerSampleTest, AComponentOutsideARackHasEmptyLists) {
    // Made on its own and never placed in a rack, so no kind of connection may list anything for
    // it.
    IComponent* loose = Make("G-VX110");
    for (int kind = 0; kind < CONNECTION_KINDS; ++kind)
        EXPECT_TRUE(List(static_cast<ConnectionKind>(kind), loose).rows.empty());
    EXPECT_TRUE(List(ConnectionKind::Power, nullptr).rows.empty());
    // Handed over last, after the final list that was built from the component.
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->Garbage(loose);
}

TEST_F(ExplorerSampleTest, PlugElementsOrderByMarksColourAndLength) {
    IComponent* pdu = Node("R:4");
    const ConnectionListData list = List(ConnectionKind::Power, pdu);
    auto elements = RowPlugElements(list, static_cast<int>(RowOf(list, Node("R:5"))));
    ASSERT_EQ(elements.size(), 3u);
    // One metre, one metre and two metres.
    auto byLength = elements;
    // Works on a copy and names the elements by length, so the checks below do not depend on the
    // order in which the row offers them. The assertion after it confirms that the third is really
    // longer.
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](auto* a, auto* b) { return a->GetCableLength() < b->GetCableLength(); });
    CTPlugElement* shortA = byLength[0];
    CTPlugElement* shortB = byLength[1];
    CTPlugElement* longer = byLength[2];
    ASSERT_LT(shortB->GetCableLength(), longer->GetCableLength());
    // A mark already present would shift an element to another group and spoil the expected
    // orders, so all must start unmarked.
    for (auto* element : elements)
        for (const char* mark : {"STANDARD", "KIT", "OPTIONAL", "COLORED", "YELLOW", "GREEN", "BLUE"})
            ASSERT_FALSE(element->ContainsListValue(mark)) << mark;

    // Standard ones after the unmarked, optional ones after them, each group by length.
    longer->AddListValue("STANDARD", false);
    shortB->AddListValue("OPTIONAL", false);
    // The starting order differs from the expected one, so a function that did nothing would fail.
    // The result puts the two-metre standard element before the one-metre optional one: marks
    // count before length.
    std::vector<CTPlugElement*> order{longer, shortB, shortA};
    OrderPlugElements(order);
    EXPECT_EQ(order, (std::vector<CTPlugElement*>{shortA, longer, shortB}));

    // A coloured standard element leaves the standard group and ends in its colour group; yellow
    // wins over blue.
    longer->AddListValue("COLORED", false);
    // The marks add up with those from the first round: longer is now standard, coloured and blue,
    // shortA yellow and blue, shortB still optional. The colour groups come after the optional
    // one, hence shortB, shortA, longer.
    longer->AddListValue("BLUE", false);
    shortA->AddListValue("YELLOW", false);
    shortA->AddListValue("BLUE", false);
    order = {longer, shortB, shortA};
    OrderPlugElements(order);
    EXPECT_EQ(order, (std::vector<CTPlugElement*>{shortB, shortA, longer}));
}

TEST_F(ExplorerSampleTest, DetailSheetCountsPortsAndPower) {
    auto* configuration = document->GetConfiguration();
    IComponent* console = Node("R:5");
    IComponent* pdu = Node("R:4");
    // The number selects the tab: 0 is power, 2 console and 3 network. The last argument is the
    // power device picked beside the component, null for none.
    Detail::DetailSheet sheet = Detail::BuildDetailSheet(*configuration, console, 2, nullptr);
    EXPECT_EQ(sheet.title, console->GetLabel(nullptr) + " in [ " + console->GetDisplayName() + " ]");
    EXPECT_EQ(sheet.header, "Connected/Required") << "a switch without console inputs";
    ASSERT_EQ(sheet.lines.size(), 2u);
    EXPECT_EQ(sheet.lines[0].label, "Console Ports (Console switch server port):");
    // Two servers are connected to the eight ports, the same two that the console list shows for
    // this switch.
    EXPECT_EQ(sheet.lines[0].figures, "2/8");
    EXPECT_EQ(sheet.lines[1].top, sheet.lines[0].top + Detail::LINE_STEP);

    // The power tab of a power device: its ports, then its chain's draw and its capacity.
    sheet = Detail::BuildDetailSheet(*configuration, pdu, 0, nullptr);
    EXPECT_EQ(sheet.header, "Connected/Available");
    ASSERT_EQ(sheet.lines.size(), 4u);
    EXPECT_EQ(sheet.lines[0].label, "Power Inlets  (NEMA L5-30 plug):");
    EXPECT_EQ(sheet.lines[1].figures, "2/8"); // both servers plugged in
    // The label is padded with 21 blanks, which belong to the text and must match exactly.
    EXPECT_EQ(sheet.lines[2].label, "Power (Watts):" + std::string(21, ' '));
    // The expected figures come from the configuration itself, so this checks which values are
    // shown and in what order, not the power sums.
    EXPECT_EQ(sheet.lines[2].figures, FigureFraction(configuration->GetChainPowerDraw(pdu),
                                                     configuration->GetRemainingPowerCapacity(pdu)));
    EXPECT_EQ(sheet.lines[3].label, "Current @100-120V (A):" + std::string(12, ' '));

    // A component that is no power device shows power lines only with a power device picked.
    EXPECT_EQ(Detail::BuildDetailSheet(*configuration, console, 0, nullptr).lines.size(), 1u);
    sheet = Detail::BuildDetailSheet(*configuration, console, 0, pdu);
    ASSERT_EQ(sheet.lines.size(), 3u);
    // Not yet fed by the PDU: the draw reads 0.
    EXPECT_EQ(sheet.lines[1].figures, "0/" + FigureText(configuration->GetPowerRating(console)));

    // Network labels start further left; a built-in component shows picture and title only.
    sheet = Detail::BuildDetailSheet(*configuration, Node("R:2"), 3, nullptr);
    // Has to stop the test when there are no lines, as the next check reads the first one.
    ASSERT_FALSE(sheet.lines.empty());
    EXPECT_EQ(sheet.lines[0].left, Detail::LINE_LEFT - Detail::WIDE_LABEL_SHIFT);
    EXPECT_TRUE(Detail::BuildDetailSheet(*configuration, Node("R:2"), 6, nullptr).header.empty());
    console->SetInternalStatus(TSLY::Domain::Component::BUILT_IN);
    // The same component gave two lines on this tab at the start of the test, so their absence
    // comes from the built-in status alone.
    sheet = Detail::BuildDetailSheet(*configuration, console, 2, nullptr);
    EXPECT_FALSE(sheet.title.empty());
    EXPECT_TRUE(sheet.lines.empty());
    console->SetInternalStatus(TSLY::Domain::Component::SIMPLE);
    // Without a component the sheet is still returned, with a null component in it.
    EXPECT_EQ(Detail::BuildDetailSheet(*configuration, nullptr, 0, nullptr).component, nullptr);
}

TEST_F(ExplorerSampleTest, OverviewListsEachConnectionFromBothEnds) {
    auto* configuration = document->GetConfiguration();
    // The directions are shared, so clicks made in another test would change the answers expected
    // from Next further down.
    Overview::SharedOverviewDirections().Reset();
    const auto list = Overview::BuildOverviewRows(*configuration);
    const auto& rows = list.rows;
    ASSERT_EQ(rows.size(), 2 * configuration->GetConnectionList().size());
    const auto* first = configuration->GetConnectionList().front();
    // Rows come in pairs in the order of the connections: the first pair starts from end 1 and
    // from end 2 of the first connection.
    EXPECT_EQ(rows[0].component, first->GetComponent(1));
    EXPECT_EQ(rows[1].component, first->GetComponent(2));
    // The two rows mirror each other: column 1 holds the location of the row's own end and column
    // 6 that of the other end, likewise columns 2 and 4. Column 3 reads the same from both sides.
    EXPECT_EQ(list.Text(rows[0], 1), list.Text(rows[1], 6));
    EXPECT_EQ(list.Text(rows[0], 2), list.Text(rows[1], 4));
    EXPECT_EQ(list.Text(rows[0], 3), list.Text(rows[1], 3));
    EXPECT_EQ(list.Text(rows[0], 1), first->GetComponent(1)->GetDisplayName());
    EXPECT_EQ(list.Text(rows[1], 1), first->GetComponent(2)->GetDisplayName());

    // A connection whose cable is built in is left out.
    IComponent* cable = nullptr;
    // Keeps the last cable found; any cable that carries a single connection would serve.
    for (const auto* connection : configuration->GetConnectionList())
        if (connection->GetCable())
            cable = connection->GetCable();
    ASSERT_NE(cable, nullptr);
    cable->SetInternalStatus(TSLY::Domain::Component::BUILT_IN);
    // One connection disappears with both of its rows, hence two fewer than in the list built
    // before the change.
    EXPECT_EQ(Overview::BuildOverviewRows(*configuration).rows.size(), rows.size() - 2);
    cable->SetInternalStatus(TSLY::Domain::Component::SIMPLE);

    // The first click on "From Component" sorts down, on any other column up; a refill sorts by
    // "Location" as that column's flag stands.
    auto& directions = Overview::SharedOverviewDirections();
    // Next returns true for sorting up, and each column alternates on its own: the click on column
    // 0 does not affect the first one on column 1.
    EXPECT_FALSE(directions.Next(0));
    EXPECT_TRUE(directions.Next(1));
    EXPECT_FALSE(directions.Next(1));
    // Column 1 has had one click up and one down by now, so the refill is expected in the
    // direction whose turn comes next, up.
    auto refilled = Overview::RefillOverview(*configuration);
    std::vector<std::string> locations;
    for (const auto& row : refilled.rows)
        locations.push_back(refilled.Text(row, 1));
    EXPECT_TRUE(std::is_sorted(locations.begin(), locations.end()));
}

TEST_F(ExplorerSampleTest, WhatIsThisBoxesAndTheConnectionsWindowsOwnCommands) {
    ScriptedUserMessages boxes;
    const std::pair<int, const char*> texts[] = {
        {Explorer::ID_WHAT_IS_TREE_COMPONENT, "Option not available for Tree Component"},
        {Explorer::ID_WHAT_IS_COMPONENT_LIST, "Option not available in the Component List"},
        {Explorer::ID_WHAT_IS_CONNECTION_LIST, "Option not implemented for Connection List"},
        {Explorer::ID_WHAT_IS_DETAIL_SHEET, "Option not available for ExplorerDetailScrollView"}};
    for (const auto& [id, text] : texts) {
        // Cleared for each command, so that the count of one below means exactly one box for this
        // command.
        boxes.shown.clear();
        // The second argument lists the commands that the asking view answers; a box appears when
        // the command is in it.
        EXPECT_TRUE(Explorer::RunWhatIsThis(id, {id}));
        ASSERT_EQ(boxes.shown.size(), 1u) << id;
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_EQ(boxes.shown[0].kind, TSLY::Platform::MessageKind::Information);
    }
    // A view leaves the commands it does not answer to the others, silently.
    boxes.shown.clear();
    EXPECT_FALSE(
        Explorer::RunWhatIsThis(Explorer::ID_WHAT_IS_DETAIL_SHEET,
                                {Explorer::ID_WHAT_IS_TREE_COMPONENT, Explorer::ID_WHAT_IS_COMPONENT_LIST}));
    // Here the command is in the view's list and is still refused, because it is not one of the
    // four with a text.
    EXPECT_FALSE(Explorer::RunWhatIsThis(32995, {32995}));
    EXPECT_TRUE(boxes.shown.empty());

    // The document keeps the view mode it starts with, which disables both connection types.
    EXPECT_EQ(document->GetViewMode(), Explorer::VIEW_MODE_AT_START);
    // The cases separate two conditions. Auto-connect works in the starting mode but not with an
    // empty configuration, the fibre type needs mode 0 but accepts an empty one, and the power
    // sheet needs both mode 0 and something in the configuration.
    const struct {
        int id;
        unsigned mode;
        bool empty, enabled;
    } rules[] = {{Explorer::ID_AUTO_CONNECT, Explorer::VIEW_MODE_AT_START, false, true},
                 {Explorer::ID_AUTO_CONNECT, 0, true, false},
                 {Explorer::ID_SHEET_POWER, Explorer::VIEW_MODE_AT_START, false, false},
                 {Explorer::ID_SHEET_POWER, 0, false, true},
                 {Explorer::ID_SHEET_POWER, 0, true, false},
                 {Explorer::ID_CONNECTION_TYPE_FIBRE, Explorer::VIEW_MODE_AT_START, false, false},
                 {Explorer::ID_CONNECTION_TYPE_FIBRE, 0, true, true},
                 {32882, 0, false, false}};
    for (const auto& rule : rules)
        EXPECT_EQ(Explorer::ExplorerFrameCommandEnabled(rule.id, rule.mode, rule.empty), rule.enabled)
            << rule.id << " " << std::hex << rule.mode << " " << rule.empty;
    EXPECT_FALSE(Explorer::IsExplorerFrameCommand(32882)) << "the sheet's other types have no handler";
}

TEST(ExplorerDataTest, FiguresHintsMenusAndDragSquare) {
    // Two decimals survive (0.25), a smaller fraction such as 0.004 drops to 0, and no trailing
    // zeros are shown: 2880, not 2880.00.
    const std::pair<double, const char*> figures[] = {{12.5, "12.5"}, {100, "100"},   {0.004, "0"}, {0, "0"},
                                                      {2880, "2880"}, {0.25, "0.25"}, {1.1, "1.1"}};
    for (const auto& [value, text] : figures)
        EXPECT_EQ(FigureText(value), text) << value;

    using Explorer::TreeUpdate;
    // Hints are bit masks in which the strongest request wins. With all bits set, -1 gives a
    // rebuild; 0x6 is 0x2 with 0x4, and as 0x4 alone asks for nothing, a reselect remains.
    const std::pair<long, TreeUpdate> hints[] = {
        {0x1, TreeUpdate::Rebuild},   {0x20, TreeUpdate::Rebuild},  {0x200, TreeUpdate::Rebuild},
        {0x2, TreeUpdate::Reselect},  {0x4000, TreeUpdate::Scroll}, {0x2000, TreeUpdate::Scroll},
        {0x40, TreeUpdate::Scroll},   {0x4, TreeUpdate::None},      {0x10000, TreeUpdate::None},
        {0x400000, TreeUpdate::None}, {-1, TreeUpdate::Rebuild},    {0x6, TreeUpdate::Reselect}};
    for (const auto& [hint, update] : hints)
        EXPECT_EQ(Explorer::TreeUpdateOfHint(hint), update) << std::hex << hint;

    // The second argument tells whether the component is a cable, which shortens the status
    // submenu from four entries to two.
    const auto component = Explorer::ContextMenuItems(Explorer::MENU_COMPONENT, false);
    ASSERT_EQ(component.size(), 4u);
    EXPECT_EQ(component[0].text, "Set Status");
    ASSERT_EQ(component[0].children.size(), 4u);
    EXPECT_EQ(component[0].children[3].id, 33026);
    EXPECT_EQ(component[1].id, 32995);
    const auto cable = Explorer::ContextMenuItems(Explorer::MENU_COMPONENT, true);
    EXPECT_EQ(cable[0].children.size(), 2u) << "a cable cannot be installed";
    EXPECT_EQ(Explorer::ContextMenuItems(Explorer::MENU_EMBEDDED, false)[0].id, 33023);
    EXPECT_EQ(Explorer::ContextMenuItems(Explorer::MENU_INSERTED, false)[1].id, 33022);
    // A menu number that is not known gives an empty menu.
    EXPECT_TRUE(Explorer::ContextMenuItems(0, false).empty());

    // Each axis is judged by itself and without its sign: 4 in either direction leaves the square,
    // 3 does not. The move (3, -3) stays inside although its straight length is about 4.2.
    const struct {
        int dx, dy;
        bool left;
    } moves[] = {{0, 0, false}, {3, -3, false}, {4, 0, true}, {0, -4, true}, {-3, 3, false}};
    for (const auto& move : moves)
        EXPECT_EQ(Explorer::LeftDragSquare(move.dx, move.dy), move.left) << move.dx << "," << move.dy;
}

} // namespace
} // namespace TSLY::Test
