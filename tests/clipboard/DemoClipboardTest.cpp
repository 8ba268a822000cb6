// Copy, paste and drag end to end on a copy of the bundled installation with its demo catalogue
// and demo rule files, through the roads the windows use: the document's commands for Copy and
// Paste, the clipboard manager's drag steps for a drag.
#include "ClipboardTestEnv.h"
#include "document/CClipboardManager.h"
#include "document/CDocumentCommands.h"
#include "document/CDragDropCache.h"
#include "document/PayloadXml.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "foundation/CIni.h"
#include "support/ScriptedClipboard.h"

#include <algorithm>

using namespace TSLY::Test;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Services::INIManager::CIni;
using TSLY::Services::Persistent::CClipboardManager;

namespace {

// Fixture that runs the demo's own rule files and goes through the command object rather than
// calling the clipboard manager directly for Copy and Paste. The helpers build racks and servers,
// and the tests then compare the document, the cart and the names of the rules that ran.
class DemoClipboardTest : public ClipboardTest {
protected:
    // The base set-up comes first because everything after it uses the environment and document it
    // prepares. If the rule files fail to load, the assertion leaves this method early and
    // commands stays null; gtest then skips the test body but still calls TearDown.
    void SetUp() override {
        ClipboardTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        // The demo rules run; the test only counts them.
        CRuleFunctionCall::SetRunner([this](const std::string& name, TSLY::Domain::Rules::CRuleMemory&) {
            // The lambda captures this fixture, so the runner must not be called once the fixture
            // is gone.
            runs.push_back(name);
            return CRuleFunctionCall::RUN_REAL;
        });
        // Built on the document of the base fixture, so it can only be made after the base set-up.
        commands = std::make_unique<TSLY::Document::CDocumentCommands>(*document, nullptr);
        document->GetConfiguration()->SetActiveArea(Suite());
    }
    // Reverse order of SetUp: the commands go first, while the document they were built on still
    // stands. Resetting a null pointer does nothing, so this also works after a set-up that
    // stopped early.
    void TearDown() override {
        commands.reset();
        ClipboardTest::TearDown();
    }

    // AddServer places the server in the rack, and the extra pool call files it in the cart. Tests
    // that look at cart groups or drag an ordered server need both steps.
    static IComponent* AddBox(IComponent* rack, const std::string& gid) {
        IComponent* box = AddServer(rack, gid);
        TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(box);
        return box;
    }
    // Makes the component the current one of the suite, as a click in a view does.
    void Select(IComponent* component) {
        // The suite and the configuration each hold a selection, so both are set to keep them in
        // step. Passing null clears both, as the rack test does before its Paste.
        Suite()->SelectComponent(component);
        document->GetConfiguration()->SetSelected(component);
    }
    // Looks at direct children only and keeps their order, so with a source already in the rack
    // the last entry is the newcomer. Filtering by global id keeps out other parts that rules may
    // put in the same rack.
    static std::vector<IComponent*> Servers(const IComponent* rack, const std::string& gid) {
        std::vector<IComponent*> found;
        for (IComponent* child : rack->GetChildList())
            if (child->GetGlobalId() == gid)
                found.push_back(child);
        return found;
    }
    // Counts what the pool hands out, so a component left behind by a refused paste shows up as a
    // difference between two calls.
    std::size_t PoolSize() const {
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        return all.size();
    }

    std::unique_ptr<TSLY::Document::CDocumentCommands> commands;
};

TEST_F(DemoClipboardTest, APastedServerWithAnOptionGetsNewIdsTheCopyNameAndTheCartGroup) {
    IComponent* rack = AddRack();
    IComponent* server = AddBox(rack, "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    server->SetCustomName("web-01");
    // The group is made after the server was filed, so the server's entry lies in an earlier group
    // and the pasted copy is expected in this new, selected one.
    document->GetShoppingArea()->CreateGroup()->SetName("Pasted");

    Select(server);
    commands->Execute(TSLY::Document::ID_EDIT_COPY);
    ASSERT_TRUE(commands->GetState(TSLY::Document::ID_EDIT_PASTE).enabled);
    // The selection moves from the source to its rack before Paste, because the selected component
    // decides where the copy goes.
    Select(rack);
    commands->Execute(TSLY::Document::ID_EDIT_PASTE);

    const auto servers = Servers(rack, "G-VX220");
    // Fatal on a wrong count, since back() below needs a non-empty list and must return the copy,
    // not the source.
    ASSERT_EQ(servers.size(), 2u) << "the copy goes into the selected rack";
    IComponent* copy = servers.back();
    ASSERT_EQ(copy->GetAttachedList().size(), 1u);
    EXPECT_EQ(copy->GetAttachedList().front()->GetGlobalId(), "G-MEM-16G");
    // Compares each new id with each old one, so an option that kept its id is caught even if the
    // server itself got a new one.
    for (const int id : Ids(copy))
        for (const int old : Ids(server))
            EXPECT_NE(id, old);
    EXPECT_EQ(copy->GetCustomName(), "Copy of web-01");
    const std::vector<int> pasted = SelectedGroup();
    EXPECT_NE(std::find(pasted.begin(), pasted.end(), copy->GetRunTimeID()), pasted.end());
    // The expected number comes from the source's own id list instead of a fixed figure, so it
    // follows whatever parts the server carries under the demo rules.
    EXPECT_EQ(Count("Validation"), static_cast<int>(Ids(server).size())) << "each pasted part";
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DemoClipboardTest, APastedRackGetsBackTheConnectionBetweenItsServersButNotTheOneToAnOutsideSwitch) {
    IComponent* rack = AddRack();
    IComponent* first = AddBox(rack, "G-VX220");
    IComponent* second = AddBox(rack, "G-VX110");
    // The switch stands in a second rack, outside what is copied. The suite therefore holds two
    // racks before the paste and three after it.
    IComponent* outside = AddBox(AddRack(), "G-VN24");
    Connect(first, first->FindConnector("CN-VX220-ETH1"), second, second->FindConnector("CN-VX110-ETH1"));
    Connect(first, first->FindConnector("CN-VX220-ETH2"), outside, outside->FindConnector("CN-VN24-ETH1"));
    // Taken as a starting count rather than assumed, so the check after the paste measures only
    // what the paste added.
    const std::size_t connections = document->GetConfiguration()->GetConnectionList().size();

    Select(rack);
    commands->Execute(TSLY::Document::ID_EDIT_COPY);
    // With nothing selected the copied rack goes into the suite itself instead of into another
    // component.
    Select(nullptr);
    commands->Execute(TSLY::Document::ID_EDIT_PASTE);

    ASSERT_EQ(Suite()->GetChildList().size(), 3u);
    IComponent* copy = Suite()->GetChildList().back();
    EXPECT_NE(copy->GetRunTimeID(), rack->GetRunTimeID());
    ASSERT_EQ(copy->GetChildList().size(), 2u);
    // The copy keeps the child order of the source, so index 0 is the new G-VX220 and index 1 the
    // new G-VX110.
    IComponent* newFirst = copy->GetChildList()[0];
    IComponent* newSecond = copy->GetChildList()[1];
    // The rule is asked once for the whole paste, not once for each connection.
    EXPECT_EQ(Count("ConnectionsPaste.rul"), 1);
    EXPECT_TRUE(Connected(newFirst, newSecond));
    EXPECT_FALSE(Connected(newFirst, outside));
    EXPECT_FALSE(Connected(newSecond, outside));
    // Two connections were made and one had both ends in the copied rack, so the list grows by
    // exactly one.
    EXPECT_EQ(document->GetConfiguration()->GetConnectionList().size(), connections + 1);
    EXPECT_TRUE(Connected(first, outside)) << "the source keeps its own";
}

TEST_F(DemoClipboardTest, APayloadOfAnotherCountryIsRefusedWithTheMessageAndPastesNothing) {
    IComponent* rack = AddRack();
    Select(AddBox(rack, "G-VX220"));
    commands->Execute(TSLY::Document::ID_EDIT_COPY);
    const std::string country = CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY");
    // Changed after Copy, so the payload still names the old country. Choosing by the current
    // value ensures a real change: CA becomes US, and whatever else is set becomes CA.
    CIni::GetInstance()->SetValue("region_ini", "CURRENT_COUNTRY", country == "CA" ? "US" : "CA");
    // Measured after Copy and before Paste, so only what the refused paste might leave in the pool
    // can alter it.
    const std::size_t before = PoolSize();

    Select(rack);
    commands->Execute(TSLY::Document::ID_EDIT_PASTE);
    EXPECT_EQ(PoolSize(), before);
    EXPECT_EQ(rack->GetChildList().size(), 1u);
    std::string text;
    // The expected wording is looked up by its key, so the test keeps working when the message
    // text is edited.
    CMessageList::GetInstance()->GetMessage("ERR_MSG_DIFFERENT_PASTE_SETTINGS", text);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, text);
    // Neither rule is reached: the refusal comes before a pasted component is validated or placed.
    EXPECT_EQ(Count("Validation"), 0);
    EXPECT_EQ(Count("Place"), 0);
}

TEST_F(DemoClipboardTest, ADragToAnotherRackOfTheConfigurationMovesTheServerWithItsIdentity) {
    IComponent* from = AddRack();
    IComponent* to = AddRack();
    IComponent* server = AddBox(from, "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    const int id = server->GetRunTimeID();
    const std::vector<int> cart = SelectedGroup();
    // The server must be in the cart beforehand, or the count after the move would not show that
    // its entry was kept.
    ASSERT_NE(std::find(cart.begin(), cart.end(), id), cart.end());

    // Scripts the drop and so must come before DoDragDrop, which runs the whole drag before it
    // returns.
    DropOn(to);
    CClipboardManager* manager = CClipboardManager::GetInstance();
    int effect = -1;
    ASSERT_EQ(manager->DoDragDrop(server, &effect), 1);
    ASSERT_EQ(effect, TSLY::Platform::DROP_COPY);
    // The second half of the move. The drop has already put the component into the target, and
    // FinishMove then removes the source, given the effect the drop reported.
    EXPECT_TRUE(manager->FinishMove(effect));

    EXPECT_TRUE(from->GetChildList().empty()) << "the source was deleted";
    // The demo's power rules may add a power strip to the rack that took the server.
    const auto servers = Servers(to, "G-VX220");
    ASSERT_EQ(servers.size(), 1u);
    IComponent* moved = servers.front();
    EXPECT_EQ(moved->GetRunTimeID(), id);
    EXPECT_EQ(moved->GetAttachedList().size(), 1u);
    // The moved component takes over the source's id, so exactly one holder of it may remain once
    // the source is deleted.
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true), 1);
    const std::vector<int> after = SelectedGroup();
    EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << "the cart group still lists the server once";
    EXPECT_EQ(Count("Validation"), 0) << "a move is not a paste";
    EXPECT_EQ(clipboard.content, std::nullopt) << "a drag leaves the clipboard alone";
}

TEST_F(DemoClipboardTest, HoveringOverTheSameTargetRunsThePlacementOnce) {
    IComponent* server = AddBox(AddRack(), "G-VX220");
    IComponent* first = AddRack();
    IComponent* second = AddRack();
    std::string payload;
    // Only captures the payload and answers that nothing was dropped, so the drag-over steps can
    // be called by hand afterwards.
    clipboard.drop = [&payload](const std::string& text) {
        payload = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    CClipboardManager* manager = CClipboardManager::GetInstance();
    ASSERT_EQ(manager->DoDragDrop(server, nullptr), 1);
    // Set-up and the first drag may have run rules of their own; clearing the list makes the
    // counts below belong to the hovering alone.
    runs.clear();

    manager->DragEnter();
    // Five moves over one rack cost a single placement check, because the answer for the same
    // component and target is reused.
    for (int move = 0; move < 5; ++move)
        EXPECT_EQ(manager->DragOver(&payload, first, nullptr, true, *document->GetConfiguration()),
                  TSLY::Platform::DROP_COPY);
    EXPECT_EQ(Count("Place"), 1);
    // A new target needs one new check and the repeat needs none, which brings the total from 1 to
    // 2.
    manager->DragOver(&payload, second, nullptr, true, *document->GetConfiguration());
    manager->DragOver(&payload, second, nullptr, true, *document->GetConfiguration());
    EXPECT_EQ(Count("Place"), 2);
    manager->DragLeave();
    EXPECT_TRUE(first->GetChildList().empty()) << "hovering changes nothing";
    EXPECT_TRUE(second->GetChildList().empty());
}

TEST_F(DemoClipboardTest, AServerThatNamesItselfAsItsOwnerTwiceLosesThatOwnerOnOpenAndCopiesPromptly) {
    // The sample as it ships, then with the server's cart entry giving the server as its own
    // owner twice: open, select the server, Copy, Paste.
    commands->OpenPath(SourceDir() + "/installation/Samples/TwoRacks.tp3");
    ASSERT_TRUE(boxes.shown.empty());
    // The shipped sample, dumped as text, is the yardstick for the damaged variant opened next.
    const std::string sample = Dump();
    const std::string file = TestDataDir() + "/solutions/copy-hang-self-owner-twice.tp3";
    commands->OpenPath(file);

    EXPECT_EQ(Dump(), sample) << "everything else of the file is there";
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& told = boxes.shown[0].text;
    EXPECT_NE(told.find(file), std::string::npos) << told;
    EXPECT_NE(told.find("VX220 2U rack server, 2 sockets, 16 DIMM slots, 8 drive bays (VX220-A1)"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("Power supply"), std::string::npos) << "only the server lost an owner";
    // The server is found by its run-time id 2 from the file; the assertions below confirm that it
    // is the right part before its links are examined.
    IComponent* server = TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(2);
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->GetGlobalId(), "G-VX220");
    // The self-reference is dropped instead of kept, since a chain of owners that leads back to
    // its start would never end for code that follows it.
    EXPECT_EQ(server->GetLinkedComponent(), nullptr);
    const auto parts = server->GetAssociatedComponents(true);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->GetGlobalId(), "G-PSU-550");

    Select(server);
    commands->Execute(TSLY::Document::ID_EDIT_COPY);
    ASSERT_TRUE(commands->GetState(TSLY::Document::ID_EDIT_PASTE).enabled);
    // The container need not be a component, so the cast is checked before the rack is selected as
    // the paste target.
    auto* rack = dynamic_cast<IComponent*>(server->GetContainer());
    ASSERT_NE(rack, nullptr);
    Select(rack);
    commands->Execute(TSLY::Document::ID_EDIT_PASTE);
    const auto servers = Servers(rack, "G-VX220");
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers.back()->GetAssociatedComponents(true).size(), 1u) << "the copy has its power supply";
}

} // namespace
