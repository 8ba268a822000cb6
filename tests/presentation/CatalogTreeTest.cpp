// The catalogue tree as data: the demo menu's folders and parts with their labels and icons, the
// hints that rebuild or relabel it, the selection it makes through the document.
#include "PresentationTestEnv.h"

#include "database/CComponentEntry.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "presentation/CatalogTree.h"

namespace {

using namespace TSLY::Presentation::Catalogue;
using TSLY::Services::Database::CComponentEntry;
using TSLY::Services::Database::CMenuEntry;

class CatalogTree : public TSLY::Test::PresentationTest {
protected:
    static const CMenuEntry* Root() { return TSLY::Services::Database::CDatabase::GetInstance()->GetFirst(); }
    // Matches the whole label among the direct children and gives null when none fits. The result
    // points into the given node, so the tree must outlive it.
    static const CatalogNode* Child(const CatalogNode& node, const std::string& label) {
        for (const CatalogNode& child : node.children)
            if (child.label == label)
                return &child;
        return nullptr;
    }
    static std::vector<std::string> Labels(const CatalogNode& node) {
        std::vector<std::string> labels;
        for (const CatalogNode& child : node.children)
            labels.push_back(child.label);
        return labels;
    }
};

TEST_F(CatalogTree, ListsTheDemoMenuInItsOrder) {
    const CatalogNode tree = BuildCatalogTree(Root());
    EXPECT_EQ(tree.kind, CatalogNodeKind::Root);
    EXPECT_EQ(tree.label, Root()->GetName());
    const std::vector<std::string> top = Labels(tree);
    // Protects "begin() + 8" below. Only the first eight folders are fixed; more may follow them.
    ASSERT_GE(top.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 8),
              (std::vector<std::string>{"Servers", "Racks", "Power distribution", "Console", "Storage",
                                        "Tape", "Networking", "Options"}));

    const CatalogNode* servers = Child(tree, "Servers");
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->kind, CatalogNodeKind::Folder);
    EXPECT_EQ(servers->key, "F:SERVERS");
    EXPECT_EQ(servers->icon, 1);
    const CatalogNode* rackServers = Child(*servers, "VX rack servers");
    ASSERT_NE(rackServers, nullptr);
    ASSERT_NE(rackServers->family, nullptr);
    EXPECT_EQ(*rackServers->family, "VXR");
    ASSERT_FALSE(rackServers->children.empty());

    // A part: "[" part number "] " name, its row, its own icon, its id as key.
    const CatalogNode& part = rackServers->children.front();
    EXPECT_EQ(part.kind, CatalogNodeKind::Part);
    ASSERT_NE(part.row, nullptr);
    EXPECT_EQ(part.key, "P:" + part.row->GetGlobalId());
    // The label takes the number of the kind stored in the node, so label and node must agree on
    // that kind.
    EXPECT_EQ(part.label, "[" + part.row->GetPartNumber(part.partNumberKind) + "] " + part.row->GetName());
    EXPECT_EQ(part.label.front(), '[');
    EXPECT_EQ(part.icon, part.row->GetIconIndex());
    EXPECT_FALSE(part.hasChildren);
}

TEST_F(CatalogTree, ChildrenBuiltLaterEqualTheWholeTree) {
    const CatalogNode whole = BuildCatalogTree(Root());
    // With a depth of 1 just the top folders are built. Such a folder already says that it has
    // children, so a view can offer to open it, but holds none until BuildChildren is called.
    CatalogNode lazy = BuildCatalogTree(Root(), 1);
    ASSERT_EQ(lazy.children.size(), whole.children.size());
    CatalogNode& servers = lazy.children.front();
    EXPECT_TRUE(servers.hasChildren);
    EXPECT_FALSE(servers.childrenBuilt);
    EXPECT_TRUE(servers.children.empty());
    BuildChildren(servers);
    EXPECT_EQ(Labels(servers), Labels(whole.children.front()));
    // One call reaches past the direct children: the first subfolder has its labels too, without a
    // call of its own.
    EXPECT_EQ(Labels(servers.children.front()), Labels(whole.children.front().children.front()));
    // Built once: asking again keeps what is there.
    const CatalogNode* first = &servers.children.front();
    // Comparing addresses shows more than equal labels would: a rebuild could move the nodes and
    // leave pointers to them dangling.
    BuildChildren(servers);
    EXPECT_EQ(first, &servers.children.front());
}

TEST_F(CatalogTree, APartWithoutARowShowsItsOwnTextsAndKeepsThem) {
    CMenuEntry root("Root", 0);
    auto folder = std::make_unique<CMenuEntry>("Folder", 3);
    const std::string family = "FAM";
    folder->SetTid(&family);
    // With no catalogue row behind it, this entry has just the texts and the icon given here.
    auto loose = std::make_unique<CComponentEntry>(nullptr, "Loose", 7);
    loose->SetPartNumberText("PN-1");
    loose->SetDescriptionText("A loose part");
    folder->AddChild(std::move(loose));
    auto* row = TSLY::Services::Database::CDatabase::GetInstance()->GetTemplate("G-VR42");
    ASSERT_NE(row, nullptr);
    auto known = std::make_unique<CComponentEntry>(row);
    // Chooses which of the row's part numbers the label shows; the expected label below asks the
    // row for the same kind 2.
    known->SetPnType(2);
    folder->AddChild(std::move(known));
    root.AddChild(std::move(folder));

    CatalogNode tree = BuildCatalogTree(&root);
    ASSERT_EQ(tree.children.size(), 1u);
    const CatalogNode& node = tree.children[0];
    EXPECT_EQ(node.icon, 3);
    ASSERT_NE(node.family, nullptr);
    EXPECT_EQ(*node.family, "FAM");
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0].label, "[PN-1] A loose part");
    // Without a row there is no global id, so the key is built from the part number.
    EXPECT_EQ(node.children[0].key, "P:PN-1");
    EXPECT_EQ(node.children[0].row, nullptr);
    EXPECT_EQ(node.children[0].icon, 7);
    EXPECT_EQ(node.children[1].label, "[" + row->GetPartNumber(2) + "] " + row->GetName());

    // Relabelling recomputes the labels of parts with a row only.
    tree.children[0].children[0].label = "stale loose";
    tree.children[0].children[1].label = "stale";
    // The result counts changed labels, not visited parts: 1 for the stale part with a row, then 0
    // when the labels are already right. The loose part has no row to compute from and keeps
    // whatever it shows.
    EXPECT_EQ(RefreshLabels(tree), 1);
    EXPECT_EQ(tree.children[0].children[0].label, "stale loose");
    EXPECT_EQ(tree.children[0].children[1].label, "[" + row->GetPartNumber(2) + "] " + row->GetName());
    EXPECT_EQ(RefreshLabels(tree), 0);
}

TEST_F(CatalogTree, NoMenuGivesNoTree) {
    const CatalogNode tree = BuildCatalogTree(nullptr);
    // A missing menu yields an empty root, so callers can walk the result without a check for
    // null.
    EXPECT_EQ(tree.entry, nullptr);
    EXPECT_TRUE(tree.children.empty());
}

TEST(CatalogTreeHints, RebuildOnReloadRelabelOnTexts) {
    const struct {
        long hint;
        CatalogHintAction action;
    } cases[] = {{0x40, CatalogHintAction::Rebuild}, {0xC0, CatalogHintAction::Rebuild},
                 {-1, CatalogHintAction::Rebuild},   {0x80, CatalogHintAction::Relabel},
                 {0x21, CatalogHintAction::None},    {0x4, CatalogHintAction::None}};
    // The hints are bit sets. 0xC0 is 0x40 with 0x80, and the rebuild wins because it renews the
    // labels as well. In -1 every bit is set, so it rebuilds too. 0x21 and 0x4 contain neither bit
    // and leave the tree alone.
    for (const auto& c : cases)
        EXPECT_EQ(ActionOfHint(c.hint), c.action) << std::hex << c.hint;
}

TEST_F(CatalogTree, SelectionGoesToTheCatalogueThroughTheDocument) {
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    const CatalogNode tree = BuildCatalogTree(Root());
    const CatalogNode* rackServers = Child(*Child(tree, "Servers"), "VX rack servers");
    ASSERT_NE(rackServers, nullptr);
    hints.clear();

    SelectNode(*document, &rackServers->children.front());
    EXPECT_EQ(database->GetSelectedTemplate(), rackServers->children.front().row);
    EXPECT_TRUE(document->IsTemplateSelected());
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints.back(), TSLY::Document::HINT_CATALOG_SELECTION);

    // A folder with a family replaces the part selected before: the template is cleared and the
    // family takes its place.
    SelectNode(*document, rackServers);
    EXPECT_EQ(database->GetSelectedTemplate(), nullptr);
    ASSERT_NE(database->GetSelectedFamilyTid(), nullptr);
    EXPECT_EQ(*database->GetSelectedFamilyTid(), "VXR");

    // The root (and no item at all) clears the selection.
    SelectNode(*document, &rackServers->children.front());
    SelectNode(*document, &tree);
    EXPECT_EQ(database->GetSelectedTemplate(), nullptr);
    EXPECT_EQ(database->GetSelectedFamilyTid(), nullptr);
    SelectNode(*document, nullptr);
    EXPECT_FALSE(document->IsTemplateSelected());
    // Five selections sent five hints: part, folder, part, root and null. The last one counts too,
    // although the root had already cleared the selection.
    EXPECT_EQ(hints.size(), 5u);
}

} // namespace
