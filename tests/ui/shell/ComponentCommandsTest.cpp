// The component commands of the main window over the real document and the sample solution:
// "Set Status" and "Go To" follow the selection, Delete closes up the row of racks, and deleting
// a cart group takes its parts out of the model. Without a document the add commands stay offered.
#include "ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/IDocumentObserver.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"

#include <QAction>

#include <algorithm>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;
using TSLY::Test::ShellFixture;

namespace {

struct RecordingView : TSLY::Document::IDocumentObserver {
    void OnUpdate(long hint, void* object) override { seen.emplace_back(hint, object); }
    bool Saw(long hint, const void* object = nullptr) const {
        return std::any_of(seen.begin(), seen.end(), [&](const auto& update) {
            return update.first == hint && (!object || update.second == object);
        });
    }
    std::vector<std::pair<long, void*>> seen;
};

class ComponentCommands : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        link->OpenPath(copy.path() + "Samples/TwoRacks.tp3");
        ASSERT_GT(Placed().size(), 0u);
        ASSERT_TRUE(user.shown.empty()) << user.shown.front().text;
        Doc().AddObserver(&view);
    }
    void TearDown() override {
        Doc().RemoveObserver(&view);
        ShellFixture::TearDown();
    }
    CBriselDoc& Doc() { return *link->GetDocument(); }
    TSLY::Domain::Component::CSuite* Suite() { return Doc().GetConfiguration()->GetSuite(); }
    // Every component of the current workspace's suite, at any depth.
    ComponentList Placed() {
        ComponentList list;
        Suite()->CollectDescendants(list, 0x7fffffff, 0x7fffffff);
        return list;
    }
    QAction* Updated(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().Action(id);
    }
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    IComponent* PlacedOf(const std::string& gid) {
        for (IComponent* component : Placed())
            if (component->GetGlobalId() == gid)
                return component;
        return nullptr;
    }

    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
    RecordingView view;
};

TEST_F(ComponentCommands, SetStatusFollowsTheSelectionAndMarksTheSolutionChanged) {
    using TSLY::Domain::Component::EXISTING;
    using TSLY::Domain::Component::NEW;
    Suite()->SelectComponent(nullptr);
    // Nothing selected: New and Existing are offered for nothing and carry no mark.
    for (int id : {ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED}) {
        EXPECT_FALSE(Updated(id)->isEnabled()) << id;
        EXPECT_TRUE(Frame().Action(id)->isCheckable()) << id;
        EXPECT_FALSE(Frame().Action(id)->isChecked()) << id;
    }

    IComponent* server = PlacedOf("G-VX220");
    ASSERT_NE(server, nullptr);
    ASSERT_FALSE(server->IsAssociated() || server->IsKitMember());
    server->Select();
    ASSERT_EQ(Doc().GetSelectedComponent(), server);
    ASSERT_TRUE(server->GetExternalStatus() & NEW);
    EXPECT_TRUE(Updated(ID_SETSTATUS_NEW)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_SETSTATUS_NEW)->isChecked());
    EXPECT_TRUE(Frame().Action(ID_SETSTATUS_EXISTING)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_SETSTATUS_EXISTING)->isChecked());
    EXPECT_EQ(Frame().Action(ID_SETSTATUS_INSTALLED)->isEnabled(), Doc().IsInstalledSupported());

    link->SetStatusDocto(false);
    link->SetModifiedFlag(false);
    ASSERT_TRUE(Run(ID_SETSTATUS_EXISTING));
    EXPECT_EQ(server->GetExternalStatus() & (NEW | EXISTING), EXISTING);
    // Its associated parts go with it.
    for (IComponent* part : server->GetAssociatedComponents(true))
        EXPECT_EQ(part->GetExternalStatus() & (NEW | EXISTING), EXISTING) << part->GetGlobalId();
    EXPECT_TRUE(Updated(ID_SETSTATUS_EXISTING)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_SETSTATUS_NEW)->isChecked());
    EXPECT_TRUE(view.Saw(TSLY::Document::HINT_STATUS));
    EXPECT_TRUE(link->GetStatusDocto());
    EXPECT_TRUE(link->IsModified());

    ASSERT_TRUE(Run(ID_SETSTATUS_NEW));
    EXPECT_EQ(server->GetExternalStatus() & (NEW | EXISTING), NEW);
    EXPECT_EQ(Doc().GetSelectedStatus() & (NEW | EXISTING), NEW);

    // Where installed parts are taken, Installed turns the mark on and off again.
    server->GetContainer()->SetFlagByte(1);
    ASSERT_TRUE(Doc().IsInstalledSupported());
    EXPECT_TRUE(Updated(ID_SETSTATUS_INSTALLED)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_SETSTATUS_INSTALLED)->isChecked());
    ASSERT_TRUE(Run(ID_SETSTATUS_INSTALLED));
    EXPECT_NE(server->GetExternalStatus() & TSLY::Domain::Component::INSTALLED, 0);
    EXPECT_TRUE(Updated(ID_SETSTATUS_INSTALLED)->isChecked());
    ASSERT_TRUE(Run(ID_SETSTATUS_INSTALLED));
    EXPECT_EQ(server->GetExternalStatus() & TSLY::Domain::Component::INSTALLED, 0);
}

TEST_F(ComponentCommands, GoToTakesAKitMemberToItsKit) {
    // The rack kit's rack stands in the suite with the switch the kit placed into it.
    IComponent* kit = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-KIT-R25S", 1, nullptr, true);
    ASSERT_NE(kit, nullptr);
    IComponent* rack = nullptr;
    IComponent* member = nullptr;
    IComponent* cable = nullptr;
    for (IComponent* part : kit->GetAssociatedComponents(true)) {
        if (part->GetGlobalId() == "G-VR25")
            rack = part;
        else if (part->IsKind("CABLE", false))
            cable = part;
        else if (part->GetContainer())
            member = part;
    }
    ASSERT_TRUE(rack && member && cable);
    ASSERT_EQ(Suite()->AddChild(rack, nullptr, 0, 0, 0), TSLY::Domain::Component::PLACE_DONE);

    member->Select();
    ASSERT_EQ(Doc().GetSelectedComponent(), member);
    EXPECT_TRUE(Updated(ID_GOTO_KIT)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_GOTO_INSTALLED)->isEnabled());
    // A kit member takes the status of its kit.
    EXPECT_FALSE(Frame().Action(ID_SETSTATUS_NEW)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_SETSTATUS_EXISTING)->isEnabled());

    ASSERT_TRUE(Run(ID_GOTO_KIT));
    EXPECT_TRUE(view.Saw(TSLY::Document::HINT_GO_TO));
    EXPECT_TRUE(view.Saw(TSLY::Document::HINT_SELECTED, kit));

    // Anything else (here a rack) offers neither.
    rack->Select();
    EXPECT_FALSE(Updated(ID_GOTO_KIT)->isEnabled());
    EXPECT_FALSE(Frame().Action(ID_GOTO_INSTALLED)->isEnabled());
}

TEST_F(ComponentCommands, DeletingARackClosesUpTheRow) {
    const ComponentList racks = Suite()->GetChildList();
    ASSERT_EQ(racks.size(), 2u);
    EXPECT_EQ(racks[0]->GetName(), "A");
    EXPECT_EQ(racks[1]->GetName(), "B");
    IComponent* kept = racks[1];
    racks[0]->Select();
    ASSERT_TRUE(Updated(ID_COMPONENT_DELETE)->isEnabled());
    // Yes to the deletion and to its connections; No to taking its contents out first.
    user.answers = {true, true};
    ASSERT_TRUE(Run(ID_COMPONENT_DELETE));
    ASSERT_EQ(Suite()->GetChildList(), ComponentList{kept});
    // The remaining rack takes the first place and letter at once, not at the next add.
    EXPECT_EQ(kept->GetName(), "A");
    EXPECT_DOUBLE_EQ(kept->GetX(), -kept->GetWidth());
}

TEST_F(ComponentCommands, RemoveTakesAPlacedServerOutOfItsRackIntoTheUnconfiguredParts) {
    IComponent* server = PlacedOf("G-VX110");
    ASSERT_NE(server, nullptr);
    const int id = server->GetRunTimeID();
    auto* rack = dynamic_cast<IComponent*>(server->GetContainer(std::string("RACK")));
    ASSERT_NE(rack, nullptr);
    server->Select();
    ASSERT_TRUE(Updated(ID_COMPONENT_REMOVE)->isEnabled());
    // Yes to the removal and to its connections.
    user.answers = {true, true};
    ASSERT_TRUE(Run(ID_COMPONENT_REMOVE));
    // The server lives on among the parts placed nowhere; the rack stays in the suite.
    ASSERT_EQ(CComponentPool::GetInstance()->GetComponent(id), server);
    EXPECT_EQ(server->GetContainer(),
              static_cast<TSLY::Domain::Component::CVisualObject*>(Doc().GetUnConfigured()));
    const ComponentList placed = Placed();
    EXPECT_EQ(std::find(placed.begin(), placed.end(), server), placed.end());
    const ComponentList& row = Suite()->GetChildList();
    EXPECT_NE(std::find(row.begin(), row.end(), rack), row.end());
    EXPECT_TRUE(view.Saw(TSLY::Document::HINT_COMPONENTS));
    for (const auto& box : user.shown)
        EXPECT_EQ(box.kind, TSLY::Platform::MessageKind::Question) << box.text;
}

TEST_F(ComponentCommands, ADeletedGroupsPartsLeaveTheModelWithTheCart) {
    // The sample files its second rack with its power parts in the selected group "Power".
    auto* cart = Doc().GetShoppingArea();
    auto* power = cart->GetSelectedGroup();
    ASSERT_EQ(power->GetName(), "Power");
    const std::vector<int> filed = power->GetComponentList();
    ASSERT_EQ(Suite()->GetChildList().size(), 2u);
    link->SetStatusDocto(false);
    Doc().DeleteSelectedGroup();
    // The group's parts went from the suite and from the run, not only from the cart.
    for (int id : filed)
        EXPECT_EQ(CComponentPool::GetInstance()->GetComponent(id), nullptr) << id;
    ASSERT_EQ(Suite()->GetChildList().size(), 1u);
    EXPECT_EQ(std::count(filed.begin(), filed.end(), Suite()->GetChildList().front()->GetRunTimeID()), 0);
    // The other group and what it holds stay.
    ASSERT_EQ(cart->GetGroupList().size(), 1u);
    EXPECT_EQ(cart->GetSelectedGroup()->GetName(), "Config 1");
    for (int id : cart->GetSelectedGroup()->GetComponentList())
        EXPECT_NE(CComponentPool::GetInstance()->GetComponent(id), nullptr) << id;
    EXPECT_TRUE(link->GetStatusDocto());
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(ComponentCommands, APartFiledInAnotherGroupIsAskedAboutBeforeItsRackGoes) {
    auto* cart = Doc().GetShoppingArea();
    IComponent* server = PlacedOf("G-VX220");
    ASSERT_NE(server, nullptr);
    auto* rack = dynamic_cast<IComponent*>(server->GetContainer(std::string("RACK")));
    ASSERT_NE(rack, nullptr);
    auto* group = cart->FindGroup(rack->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    const std::string description = rack->GetDescription();
    cart->CreateGroup();
    ASSERT_TRUE(cart->GetSelectedGroup()->DropComponent(server));
    group->Select();
    // No: the rack goes with what it holds.
    Doc().DeleteSelectedGroup();
    std::string question;
    std::vector<std::string> arguments{description};
    CMessageList::GetInstance()->GetMessage("QST_MSG_REMOVE_MANUAL_ADDED", arguments, question);
    EXPECT_EQ(user.Count(question), 1u);
    EXPECT_EQ(PlacedOf("G-VX220"), nullptr);
    const ComponentList& row = Suite()->GetChildList();
    EXPECT_EQ(std::find(row.begin(), row.end(), rack), row.end());
}

// A main window without a document (beside the program's own): the add commands are offered
// and do nothing; the status and Go To commands need a document.
class FrameWithoutDocument : public ShellFixture {};

TEST_F(FrameWithoutDocument, OffersTheAddCommandsAndNotTheStatusCommands) {
    ASSERT_TRUE(Start());
    TSLY::Presentation::Shell::CMainFrame frame(nullptr);
    ASSERT_TRUE(frame.Create());
    frame.GetCommands().UpdateAll();
    for (int id : {ID_COMPONENT_ADD, ID_COMPONENT_ADDBYQTY}) {
        EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
        EXPECT_TRUE(frame.GetCommands().Execute(id)) << id;
    }
    EXPECT_TRUE(dialogs.empty());
    for (int id :
         {ID_SETSTATUS_NEW, ID_SETSTATUS_EXISTING, ID_SETSTATUS_INSTALLED, ID_GOTO_KIT, ID_GOTO_INSTALLED})
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
    frame.grab().save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-frame-without-document.png");
}

} // namespace
