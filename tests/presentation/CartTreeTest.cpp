// The cart tree and the cart's entries over parts added through the document on the demo
// installation: the tree's order and labels, what a group takes from a drag, and the quote's
// commands (typed adjusted prices, deleting ticked rows, reloading prices).
#include "presentation/CartTree.h"
#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/PayloadXml.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"
#include "presentation/PresentationTestEnv.h"
#include "presentation/QuoteCommands.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/ScriptedClipboard.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::Cart;
using namespace TSLY::Presentation::Views::Windows;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Persistent::CClipboardManager;
using TSLY::Services::Persistent::CDragDropCache;

// Gives the tests a document in working mode 2 with the suite as the active area, so that a part
// made by Add lands in the first configuration and is filed in the first cart group.
class CartTreeTest : public TSLY::Test::PresentationTest {
protected:
    // The base comes first because it supplies the installation copy and the document used below.
    // The rules are loaded from that copy before a test adds its first part.
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        document->SetWorkingMode(2);
        document->GetConfiguration()->SetActiveArea(document->GetConfiguration()->GetSuite());
    }
    // The selection and the locator are shared between tests, so they are cleared here while the
    // base's environment still stands; the base goes last.
    void TearDown() override {
        CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        TSLY::Domain::Configurator::CLocator::Destroy();
        PresentationTest::TearDown();
    }
    // The catalogue pick and the Add command; the newest part of that key.
    IComponent* Add(const std::string& gid) {
        CDatabase::GetInstance()->SetSelectedTemplate(
            dynamic_cast<TSLY::Services::Database::CTBase*>(CDatabase::GetInstance()->GetTemplate(gid)));
        // This is an EXPECT because an ASSERT can't be used in a function that returns a value.
        // After a failure the search below still runs and may return null or an older part of the
        // same key, so most callers check the pointer.
        EXPECT_EQ(document->CreateComponent(), 7) << gid;
        TSLY::Domain::Component::ComponentList all;
        CComponentPool::GetInstance()->GetAllComponents(all);
        // Newest means the highest run-time id among the parts with this key. Adding "G-VX110"
        // twice therefore returns two different parts, one from each call. The result is null when
        // the pool holds no part of the key.
        IComponent* newest = nullptr;
        for (IComponent* component : all)
            if (component->GetGlobalId() == gid &&
                (!newest || component->GetRunTimeID() > newest->GetRunTimeID()))
                newest = component;
        return newest;
    }
    TSLY::Domain::Shopping::CShoppingArea& Cart() { return *document->GetShoppingArea(); }
    // Lists the direct children in tree order and doesn't descend, so a comparison checks the
    // order of one level.
    static std::vector<std::string> Labels(const CartTreeNode& node) {
        std::vector<std::string> labels;
        for (const auto& child : node.children)
            labels.push_back(child.label);
        return labels;
    }
    static const CartTreeNode* Child(const CartTreeNode& node, const std::string& label) {
        for (const auto& child : node.children)
            if (child.label == label || child.label.find(label) != std::string::npos)
                return &child;
        return nullptr;
    }
    // Gives 1 while the part with this id exists and 0 once it has been deleted and the garbage
    // collector has run. It works from the id, so it can still be asked after the pointer has
    // died.
    int Live(int id) { return CComponentPool::GetInstance()->CountComponents(id, false); }
};

TEST_F(CartTreeTest, ConfigurationsComeFirstEachWithSuiteAndFloorThenTheUnconfiguredArea) {
    IComponent* rack = Add("G-VR42");
    ASSERT_NE(rack, nullptr);
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    const int second = document->CreateConfiguration();
    const CartTreeNode root = BuildCartTree(*document);
    EXPECT_EQ(root.label, "Shopping Cart");
    // Two configurations and the unconfigured area make three. The indexes used below rest on this
    // count, so the test stops here if it differs.
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].kind, CartTreeNodeKind::Configuration);
    EXPECT_EQ(root.children[0].label, document->GetConfigurationName(0));
    EXPECT_EQ(root.children[1].label, document->GetConfigurationName(second));
    EXPECT_EQ(root.children[2].kind, CartTreeNodeKind::Area) << "the unconfigured area comes last";
    // The second configuration is new and holds no parts, yet it must show the same skeleton as
    // the first.
    for (int i = 0; i < 2; ++i) {
        const CartTreeNode& configuration = root.children[static_cast<std::size_t>(i)];
        ASSERT_EQ(configuration.children.size(), 2u);
        EXPECT_EQ(configuration.children[0].kind, CartTreeNodeKind::Area);
        EXPECT_EQ(configuration.children[1].kind, CartTreeNodeKind::Area);
        // The suite ends with "Options" and "Cables" with its seven categories, in this order.
        const CartTreeNode& suite = configuration.children[0];
        // Guards the index below: the size is unsigned, so with fewer than two children "size() -
        // 2" would wrap to a huge number and read outside the vector.
        ASSERT_GE(suite.children.size(), 2u);
        EXPECT_EQ(suite.children[suite.children.size() - 2].label, "Options");
        const CartTreeNode& cables = suite.children.back();
        EXPECT_EQ(cables.label, "Cables");
        EXPECT_EQ(Labels(cables), (std::vector<std::string>{"Power", "Console", "Storage", "Fibre Channel",
                                                            "Network", "RIO", "SMP"}));
        for (const CartTreeNode& category : cables.children)
            for (const CartTreeNode& below : category.children)
                EXPECT_EQ(below.kind, CartTreeNodeKind::Cable) << category.label << " holds " << below.label;
    }
    // The rack stands in the first suite with the server below it; both may be dragged.
    const CartTreeNode* rackNode = FindComponentNode(root, rack->GetRunTimeID());
    ASSERT_NE(rackNode, nullptr);
    EXPECT_EQ(rackNode->label, rack->GetDescription());
    EXPECT_TRUE(rackNode->entry->TestFlags(ENTRY_DRAGGABLE));
    // The search starts at the rack's node and not at the root, so finding the server proves that
    // it stands below the rack and not merely somewhere in the tree.
    EXPECT_NE(FindComponentNode(*rackNode, server->GetRunTimeID()), nullptr);
    EXPECT_EQ(FindComponentNode(root.children[1], rack->GetRunTimeID()), nullptr);

    // Activating the second configuration's entry makes it the current one.
    root.children[1].entry->Activate();
    EXPECT_EQ(document->GetConfigurationPosition(), second);
}

TEST_F(CartTreeTest, TheUnconfiguredAreaListsItsPartsNewestFirstAndBoardItemsLast) {
    auto* area = document->GetUnConfigured();
    for (const char* description : {"A", "B", "C"}) {
        auto* part = new TSLY::Domain::Component::CComponent(); // the area deletes it
        part->SetDescription(description);
        ASSERT_EQ(area->AddChild(part, nullptr), TSLY::Domain::Component::PLACE_DONE);
    }
    auto* embedded = new TSLY::Domain::Component::CComponent();
    embedded->SetDescription("Embedded");
    // The status is set before the part is added, and a plain part follows it. The parts go in as
    // A, B, C, Embedded, D and come out as D, C, B, A, Embedded: a later plain part still goes to
    // the front, while the embedded one stays behind even the oldest.
    embedded->SetInternalStatus(TSLY::Domain::Component::EMBEDDED_IN);
    ASSERT_EQ(area->AddChild(embedded, nullptr), TSLY::Domain::Component::PLACE_DONE);
    auto* last = new TSLY::Domain::Component::CComponent();
    last->SetDescription("D");
    ASSERT_EQ(area->AddChild(last, nullptr), TSLY::Domain::Component::PLACE_DONE);
    const CartTreeNode root = BuildCartTree(*document);
    EXPECT_EQ(Labels(root.children.back()), (std::vector<std::string>{"D", "C", "B", "A", "Embedded"}));
}

TEST_F(CartTreeTest, BasePartsAndKitMembersCarryTheirPrefixesAndAreNeverDragged) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    // The associated mark alone turns the server into a base part for the tree. The tree is built
    // after the mark is set, since label and flags are read from the nodes.
    server->SetAssociated(true);
    CartTreeNode root = BuildCartTree(*document);
    const CartTreeNode* node = FindComponentNode(root, server->GetRunTimeID());
    ASSERT_NE(node, nullptr);
    // "rfind" with position 0 can match at the start only, so this tests that the label begins
    // with the prefix.
    EXPECT_EQ(node->label.rfind("[Base] ", 0), 0u) << node->label;
    EXPECT_TRUE(node->entry->TestFlags(ENTRY_BASE_PART));
    EXPECT_FALSE(node->entry->TestFlags(ENTRY_DRAGGABLE));
    server->SetAssociated(false);
}

// A cart row offers the embedded part's menu only to an embedded part (0x4); an integrated one
// (0x8), which the trees give that menu too, gets none.
TEST_F(CartTreeTest, CartRowMenusByInternalStatus) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    const int status = server->GetInternalStatus();
    // Combined bits show which one decides. 0x14 is 0x10 with 0x4 and gives 196, so 0x10 goes
    // before the embedded bit. 0x24 is 0x20 with 0x4 and gives 146, so the embedded bit goes
    // before 0x20. 0x28 is 0x20 with 0x8 and gives 143, the same as 0x20 alone. 0x8, 0x2 and no
    // bits at all give 0, which means no menu.
    const std::pair<int, int> cases[] = {{0x1, 196}, {0x10, 196}, {0x14, 196}, {0x4, 146}, {0x24, 146},
                                         {0x8, 0},   {0x28, 143}, {0x20, 143}, {0x2, 0},   {0x0, 0}};
    for (const auto& [bits, menu] : cases) {
        server->SetInternalStatus(bits);
        EXPECT_EQ(CShoppingComponentTreeEntry(server).GetContextMenu(), menu) << bits;
    }
    server->SetInternalStatus(0x8);
    EXPECT_EQ(CComponentTreeEntry(server).GetContextMenu(), 146); // the trees' rule stays
    // The server belongs to the document, so its real status goes back before the fixture takes
    // the document down.
    server->SetInternalStatus(status);
}

TEST_F(CartTreeTest, ContextMenusFollowTheEntry) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    CShoppingGroupTreeEntry group(Cart().GetGroupList().front().get(), document.get());
    CComponentTreeEntry component(server);
    const CTreeEntry base;
    // An entry with a menu of its own overrides the second argument. The plain entry and the null
    // entry have none, so they get back the number that was passed in.
    EXPECT_EQ(ContextMenuOf(&group, MENU_CART_VIEW), MENU_CART_GROUP);
    EXPECT_EQ(ContextMenuOf(&component, MENU_CART_VIEW), 196);
    EXPECT_EQ(ContextMenuOf(&base, MENU_CART_VIEW), MENU_CART_VIEW);
    EXPECT_EQ(ContextMenuOf(nullptr, 196), 196);
    // The plain entry is the base of the others: without an override it refuses a drop and matches
    // no part.
    EXPECT_FALSE(base.CanDrop(server));
    EXPECT_FALSE(base.IsRunTimeId(server->GetRunTimeID()));
    EXPECT_EQ(ContextMenuItems(MENU_CART_GROUP).size(), 3u);
    EXPECT_EQ(ContextMenuItems(MENU_CART_GROUP).front().text, "Group Name...");
    EXPECT_TRUE(ContextMenuItems(12345).empty());
}

// A drag of a filed server over the groups: its own group refuses it, another takes it and keeps
// it once the payload read for the drop (a copy with ids of its own) is gone.
TEST_F(CartTreeTest, AGroupTakesAPartOfAnotherGroupAndKeepsItAfterThePayloadGoes) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    const int id = server->GetRunTimeID();
    auto* first = Cart().GetGroupList().front().get();
    ASSERT_TRUE(first->HasComponent(id));
    auto* second = Cart().CreateGroup();
    CShoppingGroupTreeEntry own(first, document.get());
    CShoppingGroupTreeEntry other(second, document.get());

    // The payload is a copy with another id, so its id can't tell a group that it already holds
    // the part. The source component set here links the copy to the real server, and it must be
    // set before the entries are asked.
    CDragDropCache::GetInstance()->SetSourceComponent(server);
    IComponent* payload = CClipboardManager::GetInstance()->Duplicate(server);
    ASSERT_NE(payload, nullptr);
    const int payloadId = payload->GetRunTimeID();
    ASSERT_NE(payloadId, id);
    EXPECT_FALSE(own.CanDrop(payload));
    EXPECT_TRUE(other.CanDrop(payload));
    EXPECT_TRUE(other.Drop(payload));
    // The payload goes before the groups are checked. Had the drop filed the copy instead of the
    // server, the second group would now be left with a part that no longer exists.
    TSLY::Services::Persistent::Payload::Discard(payload);
    CDragDropCache::GetInstance()->SetSourceComponent(nullptr);

    EXPECT_TRUE(second->HasComponent(id));
    EXPECT_FALSE(second->HasComponent(payloadId));
    EXPECT_FALSE(first->HasComponent(id));
    EXPECT_EQ(Live(id), 1) << "a drop on a group moves nothing in the model";
    // Over the group that now holds it, the part is refused.
    CDragDropCache::GetInstance()->SetSourceComponent(server);
    // The roles have swapped: the group that took the part now refuses it and its former group
    // would take it back. This time the part itself is passed instead of a copy.
    EXPECT_FALSE(other.CanDrop(server));
    EXPECT_TRUE(own.CanDrop(server));
    CDragDropCache::GetInstance()->SetSourceComponent(nullptr);
}

// The same drag through the clipboard's own road: the group still holds the part once the drag
// and its payload are over.
TEST_F(CartTreeTest, ADragOntoAnotherGroupFilesThePartThere) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    const int id = server->GetRunTimeID();
    auto* second = Cart().CreateGroup();
    CShoppingGroupTreeEntry other(second, document.get());
    TSLY::Test::ScriptedClipboard clipboard;
    bool dropped = false;
    // Plays the drop target: it announces the drag, reads the payload text into a component, drops
    // that on the group and discards it. The discard follows the drop whether or not the group
    // took the part, because the copy is needed no longer than that.
    clipboard.drop = [&](const std::string& payload) {
        CClipboardManager* manager = CClipboardManager::GetInstance();
        manager->DragEnter();
        IComponent* read = nullptr;
        if (!manager->GetDropData(read, &payload, true, true, *document->GetConfiguration()) || !read)
            return int{TSLY::Platform::DROP_NONE};
        dropped = other.Drop(read);
        TSLY::Services::Persistent::Payload::Discard(read);
        // Both returns are written as int so that the lambda has a single return type.
        return int{dropped ? TSLY::Platform::DROP_COPY : TSLY::Platform::DROP_NONE};
    };
    int effect = 0;
    // The scripted drop runs inside this call, so "dropped" already holds its answer when the call
    // returns.
    ASSERT_EQ(CClipboardManager::GetInstance()->DoDragDrop(server, &effect), 1);
    EXPECT_TRUE(dropped);
    // The answer is false although the drop succeeded: it tells whether the model changed, and
    // filing a part in another group leaves the model as it was.
    EXPECT_FALSE(FinishCartDrag(*document, server, effect, false)) << "nothing moved in the model";
    EXPECT_TRUE(second->HasComponent(id));
    EXPECT_EQ(Live(id), 1);
}

TEST_F(CartTreeTest, KitMembersAndAssociatedPartsAreNeverFiledByADrop) {
    Add("G-VR42");
    IComponent* server = Add("G-VX110");
    auto* second = Cart().CreateGroup();
    CShoppingGroupTreeEntry entry(second, document.get());
    CDragDropCache::GetInstance()->SetSourceComponent(server);
    // This payload is built by hand and was not read from a drag, so the test has to discard it
    // itself.
    IComponent* payload = TSLY::Test::SolutionTest::Make("G-VX110");
    EXPECT_TRUE(entry.CanDrop(payload)) << "the payload stands for the dragged server";
    // Both the dragged server and its payload are marked, so the refusal holds whichever of the
    // two the entry looks at.
    server->SetAssociated(true);
    payload->SetAssociated(true);
    EXPECT_FALSE(entry.CanDrop(payload));
    // Drop refuses on its own as well, so the rule doesn't depend on a caller having asked CanDrop
    // first.
    EXPECT_FALSE(entry.Drop(payload));
    server->SetAssociated(false);
    payload->SetAssociated(false);
    // The mark on the payload is enough for a refusal, even though the dragged server is no kit
    // member.
    payload->SetKitMember(true);
    EXPECT_FALSE(entry.CanDrop(payload));
    EXPECT_TRUE(entry.CanDrop(server)) << "the part itself, not yet in this group";
    // The cache is shared and would otherwise still point to this server after the test is over.
    CDragDropCache::GetInstance()->SetSourceComponent(nullptr);
    TSLY::Services::Persistent::Payload::Discard(payload);
    EXPECT_FALSE(second->HasComponent(server->GetRunTimeID()));
}

TEST_F(CartTreeTest, TheEditorKeepsTheStartingTextForBlankOrNegativeInput) {
    const std::string start = "USD 90.00 ";
    struct Case {
        std::string typed;
        std::string kept;
    };
    // 308 nines still fit a double, so that text is refused for its size and not as unreadable;
    // 1000000000 is already too large. A leading blank doesn't hide the sign of " -0.5". Accepted
    // input comes back as typed: "12" stays "12" and is not turned into a formatted price.
    for (const Case& c : {Case{"-5", start}, Case{"  ", start}, Case{"", start}, Case{" -0.5", start},
                          Case{std::string(308, '9'), start}, Case{"1000000000", start}, Case{"12", "12"},
                          Case{"USD 75.00", "USD 75.00"}})
        EXPECT_EQ(TSLY::Presentation::Quote::EditedText(c.typed, start), c.kept) << c.typed;
}

TEST_F(CartTreeTest, ATypedAdjustedPriceReachesEveryPartOfItsRowOnly) {
    using namespace TSLY::Presentation::Quote;
    Add("G-VR42");
    IComponent* a = Add("G-VX110");
    IComponent* b = Add("G-VX110");
    // Switched off so that the adjusted prices read below come from the typed text.
    Cart().SetAutomaticAdjustment(false);
    const int format = document->GetPriceFormat() | TSLY::Domain::Shopping::PADJ;
    QuoteTable table = BuildQuote(format, &Cart());
    // Equal parts share one row, and the row carries the id of one of them, so either id may
    // match. The pointer leads into the table, which must not be rebuilt while it is in use.
    const QuoteRow* servers = nullptr;
    for (const QuoteRow& row : table.rows[0].children)
        if (row.component == a->GetRunTimeID() || row.component == b->GetRunTimeID())
            servers = &row;
    ASSERT_NE(servers, nullptr);
    ASSERT_EQ(servers->quantity, 2);
    // Adding the parts is a change as well, so both flags are cleared first. What they show
    // afterwards comes from the price alone.
    document->SetModifiedFlag(false);
    document->SetStatusDocto(false);
    EXPECT_FALSE(ApplyAdjustedPrice(*document, table, *servers, "lots")) << "unreadable: nothing changes";
    EXPECT_FALSE(document->GetStatusDocto() || document->IsModified());
    EXPECT_TRUE(ApplyAdjustedPrice(*document, table, *servers, "1234"));
    // The typed price is the price of one piece: with a quantity of 2, both servers get 1234 and
    // not 617 each.
    EXPECT_DOUBLE_EQ(a->GetPrice(TSLY::Domain::Shopping::PADJ), 1234);
    EXPECT_DOUBLE_EQ(b->GetPrice(TSLY::Domain::Shopping::PADJ), 1234);
    // The typed price lives in the solution file: closing asks to save it.
    EXPECT_TRUE(document->GetStatusDocto());
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(ApplyAdjustedPrice(*document, table, *servers, "lots"));
    EXPECT_FALSE(ApplyAdjustedPrice(*document, table, *servers, std::string(308, '9'))) << "beyond any price";
    // Neither refused text has touched the price set before.
    EXPECT_DOUBLE_EQ(a->GetPrice(TSLY::Domain::Shopping::PADJ), 1234);
}

TEST_F(CartTreeTest, DeletingATickedRowDeletesEachOfItsPartsAfterTheQuestion) {
    using namespace TSLY::Presentation::Quote;
    Add("G-VR42");
    IComponent* a = Add("G-VX110");
    IComponent* b = Add("G-VX110");
    // The ids are kept because the pointers are of no use once the parts are deleted.
    const int ida = a->GetRunTimeID(), idb = b->GetRunTimeID();
    QuoteTable table = BuildQuote(document->GetPriceFormat(), &Cart());
    for (QuoteRow& row : table.rows[0].children)
        if (row.component == ida || row.component == idb)
            SetTicked(row, true);
    ASSERT_TRUE(IsSelection(table));
    // The scripted answer is no: both parts must survive, which makes the sum 1 + 1 = 2.
    boxes.answers = {false};
    EXPECT_FALSE(DeleteTickedRows(*document, table));
    EXPECT_EQ(Live(ida) + Live(idb), 2);
    boxes.answers = {true};
    // Cleared so that the hint checked at the end can only come from the deletion.
    hints.clear();
    EXPECT_TRUE(DeleteTickedRows(*document, table));
    // Deleted parts stay in the pool until the collector runs, so they are counted after it.
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(Live(ida) + Live(idb), 0);
    EXPECT_FALSE(Cart().GetGroupList().front()->HasComponent(ida));
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), 1);
}

TEST_F(CartTreeTest, RefreshingPricesAsksThenAppliesTheAdjustmentAgain) {
    Add("G-VR42");
    Add("G-VX110");
    boxes.answers = {false};
    hints.clear();
    EXPECT_FALSE(TSLY::Presentation::Quote::RefreshPrices(*document));
    // A refused question ends the command before the views hear of anything.
    EXPECT_TRUE(hints.empty());
    // The added parts have left the document changed, so the flags are cleared to show that the
    // refresh sets them itself.
    document->SetModifiedFlag(false);
    document->SetStatusDocto(false);
    boxes.answers = {true};
    EXPECT_TRUE(TSLY::Presentation::Quote::RefreshPrices(*document));
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), 0x800000);
    EXPECT_TRUE(document->GetStatusDocto() && document->IsModified()) << "reloaded prices are unsaved work";
}

} // namespace
