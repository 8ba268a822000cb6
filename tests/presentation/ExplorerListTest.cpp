/*
 * Checks which rows a selected explorer node puts into the component list, and how clicks on the
 * list's header sort them. SetUp loads the TwoRacks sample, builds a tree from the document and
 * resets the sort directions that the lists share. A test then looks up a node by its key, hands
 * it to BuildExplorerList and compares the components, owners and texts of the rows. The tests
 * that mark the rack built-in or hang records on a server build a second tree first, because the
 * one from SetUp was made before the change.
 */
#include "presentation/ExplorerList.h"

#include "PresentationTestEnv.h"
#include "domain/configurator/CSimpleData.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Explorer;
using TSLY::Domain::Component::IComponent;

// Texts of one column in row order, for comparing sort results. The index is not checked, so every
// row must have that column.
std::vector<std::string> Column(const std::vector<ListRow>& rows, int column) {
    std::vector<std::string> texts;
    for (const auto& row : rows)
        texts.push_back(row.texts[static_cast<std::size_t>(column)]);
    return texts;
}

class ExplorerListTest : public PresentationTest {
protected:
    // The base set-up comes first because Load needs its environment, and the tree can be built
    // only from a loaded document. Without the reset, clicks made by an earlier test would turn
    // the first sort around.
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
        tree = BuildExplorerTree(*document);
        SharedSortDirections().Reset();
    }
    ExplorerNode tree;
};

TEST_F(ExplorerListTest, ListsEverythingBelowTheSelectionInTreeOrder) {
    // No selection gives an empty list.
    EXPECT_TRUE(BuildExplorerList(nullptr).empty());
    const auto rows = BuildExplorerList(FindNode(tree, "R:0"));
    // Each server with its power supply (its built-in bays have no row), the option after them.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].component, FindNode(tree, "R:3")->component);
    EXPECT_EQ(rows[1].component, FindNode(tree, "R:11")->component);
    EXPECT_EQ(rows[2].component, FindNode(tree, "R:2")->component);
    EXPECT_EQ(rows[3].component, FindNode(tree, "R:6")->component);
    EXPECT_EQ(rows[4].component, FindNode(tree, "R:9")->component);
    EXPECT_EQ(rows[0].texts[0], "VX110 1U rack server, 2 sockets, 8 DIMM slots, 4 drive bays");
    EXPECT_EQ(rows[0].texts[1], rows[0].component->GetPartNumber());
    EXPECT_EQ(rows[0].texts[3], rows[0].component->GetDisplayName());
    // The status column follows the external status.
    rows[0].component->SetExternalStatus(TSLY::Domain::Component::NEW);
    rows[2].component->SetExternalStatus(TSLY::Domain::Component::EXISTING);
    // The tree is still the one from SetUp, so the status text has to be read from the component
    // when the list is built.
    const auto marked = BuildExplorerList(FindNode(tree, "R:0"));
    EXPECT_EQ(marked[0].texts[2], "New");
    EXPECT_EQ(marked[2].texts[2], "Existing");
    // The root lists every component of every area, and neither areas nor category nodes.
    const auto all = BuildExplorerList(&tree);
    EXPECT_EQ(all.size(), 10u);
    for (const auto& row : all)
        EXPECT_NE(row.component, nullptr);
}

TEST_F(ExplorerListTest, BuiltInComponentHasNoRowButItsChildrenDo) {
    IComponent* rack = FindNode(tree, "R:0")->component;
    ASSERT_FALSE(rack->GetChildList().empty());
    rack->SetInternalStatus(TSLY::Domain::Component::BUILT_IN);
    const ExplorerNode rebuilt = BuildExplorerTree(*document);
    ASSERT_NE(FindNode(rebuilt, "R:0"), nullptr); // kept in the tree for its children
    std::vector<const IComponent*> listed;
    // The list starts from the area above the rack, where the rack would appear if it had a row.
    // Selecting the rack itself would prove nothing, as a list holds what lies below the
    // selection.
    for (const auto& row : BuildExplorerList(FindNode(rebuilt, "A:SUITE")))
        listed.push_back(row.component);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), rack), 0);
    for (const auto* key : {"R:3", "R:2", "R:6", "R:1"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), FindNode(tree, key)->component), 1) << key;
}

TEST_F(ExplorerListTest, CableListsTheComponentsItJoins) {
    const ExplorerNode* cable = FindNode(tree, "W:7");
    ASSERT_NE(cable, nullptr);
    const auto rows = BuildExplorerList(cable);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        ASSERT_NE(row.component, nullptr);
        EXPECT_NE(row.component, cable->component);
    }
    EXPECT_NE(rows[0].component, rows[1].component);
}

TEST_F(ExplorerListTest, RecordRowsStandForTheComponentThatHoldsThem) {
    IComponent* server = FindNode(tree, "R:3")->component;
    // The server's list gets a plain pointer to this local object, while the nested record belongs
    // to its parent through a unique_ptr.
    TSLY::Domain::Configurator::CSimpleData record;
    record.AddChild(std::make_unique<TSLY::Domain::Configurator::CSimpleData>());
    server->GetSimpleDataList().push_back(&record);
    const ExplorerNode rebuilt = BuildExplorerTree(*document);
    const auto rows = BuildExplorerList(FindNode(rebuilt, "R:0"));
    // The pointer is taken out again before the record goes out of scope at the end of the test;
    // the rows may still be compared until then.
    server->GetSimpleDataList().clear();
    std::vector<const TSLY::Domain::Configurator::CSimpleData*> records;
    for (const auto& row : rows) {
        if (!row.record) {
            EXPECT_EQ(row.owner, nullptr);
            continue;
        }
        records.push_back(row.record);
        EXPECT_EQ(row.component, nullptr);
        EXPECT_EQ(row.owner, server) << "a record, nested or not, stands for the server that holds it";
    }
    // The parent record comes before the one nested in it, and each has a row of its own.
    EXPECT_EQ(records, (std::vector<const TSLY::Domain::Configurator::CSimpleData*>{
                           &record, record.GetChildList()[0].get()}));
}

TEST_F(ExplorerListTest, HeaderClicksSortUpThenDownSharedByEveryList) {
    auto rows = BuildExplorerList(FindNode(tree, "A:SUITE"));
    ASSERT_GE(rows.size(), 3u);
    SortRows(rows, 0, SharedSortDirections().Next(0));
    auto up = Column(rows, 0);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    // A second list's first click on the same column continues the alternation.
    auto other = BuildExplorerList(FindNode(tree, "A:SUITE"));
    SortRows(other, 0, SharedSortDirections().Next(0));
    auto down = Column(other, 0);
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    // Guards the two order checks: a column with equal texts throughout would pass as sorted both
    // up and down.
    EXPECT_NE(up, down);
}

} // namespace
} // namespace TSLY::Test
