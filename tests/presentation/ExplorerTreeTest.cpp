/*
 * Checks the node tree that BuildExplorerTree makes from a loaded document, and the separate
 * functions that order slots and bays, compose labels and choose a context menu. The tree tests
 * load the sample through the fixture and look nodes up by key. The ordering and label tests make
 * loose components instead, which the fixture records and hands to the garbage collector before
 * the base fixture is torn down. The menu test is a plain table and needs no fixture.
 */
#include "presentation/ExplorerTree.h"

#include "PresentationTestEnv.h"
#include "domain/component/CConfigArea.h"
#include "domain/component/CGarbageCollector.h"

#include <vector>

namespace TSLY::Test {
namespace {

using namespace TSLY::Presentation::Explorer;
using TSLY::Domain::Component::IComponent;

// Takes the direct children only and keeps their order, so comparing the result also checks the
// sequence and that nothing extra is there.
std::vector<std::string> ChildKeys(const ExplorerNode& node) {
    std::vector<std::string> keys;
    for (const auto& child : node.children)
        keys.push_back(child.key);
    return keys;
}

// Walks the whole subtree, the given node included, and compares pointers, so a component shown by
// two nodes counts twice.
int CountNodes(const ExplorerNode& node, const IComponent* component) {
    int count = node.component == component ? 1 : 0;
    for (const auto& child : node.children)
        count += CountNodes(child, component);
    return count;
}

class ExplorerTreeTest : public PresentationTest {
protected:
    void OpenSample() { ASSERT_EQ(Load(env->copy.path() + "Samples/TwoRacks.tp3"), CTp3::LOAD_DONE); }
    // Gives null when the key is not in the tree, so callers assert the result before they use it.
    IComponent* Component(const ExplorerNode& root, const std::string& key) {
        const auto* node = FindNode(root, key);
        return node ? node->component : nullptr;
    }
    // Loose components for the ordering and label tables.
    IComponent* Loose(const std::string& description, const std::string& kind = "") {
        // Every loose component starts from the same part, so only the description, kind and flags
        // set afterwards can make results differ.
        IComponent* component = Make("G-VX110");
        component->SetDescription(description);
        if (!kind.empty())
            component->AddKind(kind);
        owned.push_back(component);
        return component;
    }
    void TearDown() override {
        // Must come before the base TearDown, while the environment the components were made in
        // still stands.
        for (IComponent* component : owned)
            TSLY::Domain::Component::CGarbageCollector::GetInstance()->Garbage(component);
        PresentationTest::TearDown();
    }
    std::vector<IComponent*> owned;
};

TEST_F(ExplorerTreeTest, SampleTreeHoldsAreasRacksOptionsAndCablesWithStableKeys) {
    OpenSample();
    const ExplorerNode root = BuildExplorerTree(*document);
    ASSERT_EQ(ChildKeys(root), (std::vector<std::string>{"A:SUITE", "A:FLOOR"}));
    const ExplorerNode& suite = root.children[0];
    EXPECT_EQ(suite.icon, suite.area->GetImageIndex());
    EXPECT_NE(suite.icon, 0) << "an area shows its own picture";
    EXPECT_EQ(root.children[1].icon, root.children[1].area->GetImageIndex());
    // The racks in the order of the row, then the options and the cables.
    ASSERT_EQ(suite.children.size(), 4u);
    // The two labels differ only in the last letter, which is what shows that rack A comes before
    // rack B.
    EXPECT_EQ(suite.children[0].label, "VR42 42U rack cabinet, 600 mm wide, 1070 mm deep A");
    EXPECT_EQ(suite.children[1].label, "VR42 42U rack cabinet, 600 mm wide, 1070 mm deep B");
    EXPECT_EQ(suite.children[2].key, "O");
    const ExplorerNode& cables = suite.children[3];
    EXPECT_EQ(cables.label, "Cables");
    ASSERT_EQ(cables.children.size(), 7u);
    EXPECT_EQ(cables.children[1].label, "Console");
    ASSERT_EQ(cables.children[1].children.size(), 1u);
    const ExplorerNode& cable = cables.children[1].children[0];
    EXPECT_EQ(cable.kind, ExplorerNodeKind::Cable);
    // rfind with position 0 is a starts-with test; the rest of the label is left open and printed
    // on failure.
    EXPECT_EQ(cable.label.rfind("Console cable", 0), 0u) << cable.label;

    // Listed once, under its category only.
    EXPECT_EQ(CountNodes(root, cable.component), 1);

    // A rebuild gives the same keys for the same things.
    const ExplorerNode again = BuildExplorerTree(*document);
    for (const auto* key : {"R:0", "R:2", "R:6", "O", "K:2"}) {
        ASSERT_NE(FindNode(again, key), nullptr) << key;
        EXPECT_EQ(FindNode(again, key)->label, FindNode(root, key)->label) << key;
    }
}

TEST_F(ExplorerTreeTest, BuiltInComponentWithoutChildrenIsLeftOut) {
    OpenSample();
    const ExplorerNode before = BuildExplorerTree(*document);
    IComponent* memory = Component(before, "R:6");
    ASSERT_NE(memory, nullptr);
    // The next check depends on this: the component has to be childless to be left out once it is
    // BUILT_IN.
    ASSERT_TRUE(memory->GetChildList().empty());
    memory->SetInternalStatus(TSLY::Domain::Component::BUILT_IN);
    EXPECT_EQ(FindNode(BuildExplorerTree(*document), "R:6"), nullptr);
    // The same component comes back under another status, so the status alone decided that it was
    // missing. Each change needs a newly built tree to show.
    memory->SetInternalStatus(TSLY::Domain::Component::EMBEDDED_IN);
    const ExplorerNode after = BuildExplorerTree(*document);
    ASSERT_NE(FindNode(after, "R:6"), nullptr);
}

TEST_F(ExplorerTreeTest, SlotsAndBaysSortAsOneBlock) {
    IComponent* board = Loose("board", "BOARD_ITEM");
    IComponent* slotA = Loose("slot A", "SLOT");
    IComponent* slotB = Loose("slot B", "SLOT");
    IComponent* bay = Loose("bay C", "BAY");
    IComponent* fan = Loose("fan");
    // In the first row slot A moves past the fan to stand ahead of slot B. In the second a leading
    // slot ends up behind the board. In the third slot A joins bay C in front of the board. The
    // last row has no slot or bay and stays as it was.
    const struct {
        std::vector<IComponent*> in;
        std::vector<IComponent*> out;
    } cases[] = {
        {{board, slotB, fan, slotA}, {board, slotA, slotB, fan}},
        {{slotB, board}, {board, slotB}},
        {{fan, bay, board, slotA}, {fan, bay, slotA, board}},
        {{board, fan}, {board, fan}},
    };
    for (const auto& c : cases) {
        // The function reorders the list in place and the table is const, so it works on a copy.
        std::vector<IComponent*> list = c.in;
        OrderSlotsAndBays(list);
        EXPECT_EQ(list, c.out);
    }
}

TEST_F(ExplorerTreeTest, LabelsCarryKitAndBasePrefixes) {
    IComponent* plain = Loose("Server");
    EXPECT_EQ(ComponentLabel(*plain, false, 0), "Server");
    IComponent* base = Loose("Server");
    base->SetAssociated(true);
    EXPECT_EQ(ComponentLabel(*base, false, 0), "[Base] [Uninstalled] Server");
    IComponent* kit = Loose("Kit", "KIT");
    kit->SetAssociated(true);
    EXPECT_EQ(ComponentLabel(*kit, false, 0), "[Base] Kit");
    IComponent* member = Loose("Rail");
    member->SetKitMember(true);
    EXPECT_EQ(ComponentLabel(*member, false, 0), "[kit member] Rail");
    EXPECT_EQ(ComponentLabel(*member, true, 0), "Rail"); // inside its kit, not placed anywhere
}

TEST(ExplorerContextMenuTest, MenuByInternalStatus) {
    // The combined values show which bit wins: 0x14 is 0x10 with 0x4 and gives 196 like 0x10
    // alone, while 0x24 is 0x20 with 0x4 and gives 146, not the 143 of 0x20 alone.
    const std::pair<int, int> cases[] = {{0x1, 196}, {0x10, 196}, {0x30, 196}, {0x14, 196}, {0x4, 146},
                                         {0x8, 146}, {0x24, 146}, {0x28, 146}, {0x20, 143}, {0x2, 0}};
    for (const auto& [status, menu] : cases)
        EXPECT_EQ(ContextMenuOfStatus(status), menu) << status;
}

} // namespace
} // namespace TSLY::Test
