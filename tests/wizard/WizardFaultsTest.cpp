// Faults of the wizard's first design, each with the behaviour that replaced it.
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CLocator.h"
#include "foundation/CMessageList.h"
#include "wizard/MVCFacade.h"
#include "wizard/WizardTestEnv.h"

#include <functional>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Configurator::CLocator;

class WizardFaults : public WizardTest {
protected:
    // The rules refuse silently, or with a box of their own when told what to say.
    void RefusePlacementInTheUnconfiguredArea(const std::string& said = {}) {
        const std::string file = env->copy.path() + "Solutions/GeneralPurpose/Rules/Place.rul";
        std::string rules = ReadFile(file);
        const std::string box = said.empty() ? "" : "    ShowMessage ( MESSAGE_ERROR , " + said + " ) ;\n";
        rules.insert(0, "if ( Mode ( WIZARD_RUNNING ) ) {\n" + box + "    return HALT;\n}\n");
        WriteFile(file, rules);
        TSLY::Domain::Rules::CRuleManager::Destroy();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
    }
    // The model page's shortest road to a new VX220: brand, family and model picked, Configure.
    void ConfigureAVX220(RecordingWidget& window) {
        RecordingWidget* catalog = widgets.Find(WidgetKind::Catalog);
        catalog->Raise(E::SET_BRAND, 0, CatalogData("Vornel", "VRN"));
        catalog->Raise(E::SET_FAMILY, 0, CatalogData("", "VXR"));
        catalog->Raise(E::SET_MODEL, DataType::PROPERTY_INT, CatalogData("", "G-VX220"));
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    }
};

// Storage parts the server held before the wizard opened keep their flag, so that the RAID page
// (whose boxes follow the flags) never clears it and deletes them.
TEST_F(WizardFaults, StoragePartsInstalledBeforeTheWizardSetTheirFlags) {
    IComponent* server = NewServer();
    IComponent* fc = CComponentFactory::GetInstance()->CreateComponentByKey("G-CARD-FC2", 1);
    ASSERT_NE(fc, nullptr);
    fc->AddKind("FC_DEVICE");
    server->AttachChild(fc);
    server->SetBoolMode("ADD_EXTERNAL_STORAGE_MODE", 0);
    ConfigModel model;
    model.SetConfigComponent(server);
    EXPECT_EQ(server->GetBoolMode("ADD_FC_STORAGE_MODE"), 1);
    EXPECT_EQ(server->GetBoolMode("ADD_EXTERNAL_STORAGE_MODE"), 0);

    // The RAID panel clears each box whose flag comes back false: the FC part stays.
    std::unique_ptr<WizardWidget> panel = widgets.Create({WidgetKind::Raid});
    auto& raid = static_cast<RecordingWidget&>(*panel);
    RaidCtr controller;
    MVC triad(&model, &raid, &controller);
    model.UpdateData(SectionType::RAID);
    const std::pair<int, int> boxes[] = {{E::UPDATE_FC_STORAGE_SELECTED, E::SET_ADD_FC_STORAGE},
                                         {E::UPDATE_EXTERNAL_STORAGE_SELECTED, E::SET_ADD_EXTERNAL_STORAGE}};
    for (const auto& [update, request] : boxes) {
        const MVCArgs* args = raid.Last(update);
        ASSERT_NE(args, nullptr);
        if (!*args->Get<bool>())
            raid.Raise(request, DataType::PROPERTY_BOOL, false);
    }
    EXPECT_EQ(fc->GetContainer(), server) << "the FC part was deleted";
    ComponentList attached;
    server->GetOptionType("FC_DEVICE", attached);
    EXPECT_EQ(attached.size(), 1u);
}

// A part the wizard placed and that is deleted elsewhere leaves the model's list at once: the
// cancel deletes only what is alive.
TEST_F(WizardFaults, PartsDeletedElsewhereLeaveTheAddedList) {
    IComponent* server = NewServer();
    const int processors = Count("PROCESSOR");
    const int memory = Count("MEMORY");
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-8G");
        ComponentList added;
        CComponentPool::GetInstance()->GetComponentsOfKind(added, "PROCESSOR");
        IComponent* placed = nullptr;
        for (IComponent* each : added)
            if (!each->IsAssociated())
                placed = each;
        ASSERT_NE(placed, nullptr);
        ASSERT_EQ(document->DeleteComponent(placed), 7);
        wizard.Raise(E::CANCEL);
    });
    ContainerCtr container;
    container.Configure(server);
    EXPECT_TRUE(container.GetModel()->GetAddedComponents().empty());
    container.Destroy();
    EXPECT_EQ(Count("PROCESSOR"), processors);
    EXPECT_EQ(Count("MEMORY"), memory);
}

// A server the placement refuses at launch goes again with its cart group, and the user is told.
TEST_F(WizardFaults, RefusedLaunchDeletesServerAndGroupAndTellsTheUser) {
    RefusePlacementInTheUnconfiguredArea();
    const auto groups = document->GetShoppingArea()->GetGroupList().size();
    const int servers = Count("SERVER");
    widgets.steps.push_back([&](RecordingWidget& window) { ConfigureAVX220(window); });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 1);
    EXPECT_EQ(Count("SERVER"), servers);
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), groups);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown.front().text.find("could not be placed"), std::string::npos);
}

TEST_F(WizardFaults, RefusedRestartDeletesTheNewServerAndTellsTheUser) {
    IComponent* server = NewServer();
    RefusePlacementInTheUnconfiguredArea();
    const int servers = Count("SERVER");
    const auto cart = CartIds();
    widgets.steps.push_back([&](RecordingWidget& wizard) { wizard.Raise(E::RESTART_WIZARD); });
    ContainerCtr container;
    container.Configure(server);
    container.Destroy();
    EXPECT_EQ(widgets.shown, 1);
    EXPECT_EQ(Count("SERVER"), servers);
    EXPECT_EQ(CartIds(), cart);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// A refusal the rules explained in their own box is not told a second time, on Configure and on
// a restart alike.
TEST_F(WizardFaults, ARefusalTheRulesExplainedIsToldOnce) {
    IComponent* server = NewServer();
    RefusePlacementInTheUnconfiguredArea("MSG_VALIDATION_RACKS");
    std::string rulesText;
    CMessageList::GetInstance()->GetMessage("MSG_VALIDATION_RACKS", rulesText);
    ASSERT_FALSE(rulesText.empty());
    widgets.steps.push_back([&](RecordingWidget& window) { ConfigureAVX220(window); });
    MVCFacade::GetInstance()->LaunchWizard();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown.front().text.find(rulesText), std::string::npos);

    boxes.shown.clear();
    widgets.steps.push_back([&](RecordingWidget& wizard) { wizard.Raise(E::RESTART_WIZARD); });
    ContainerCtr container;
    container.Configure(server);
    container.Destroy();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown.front().text.find(rulesText), std::string::npos);
}

// A form factor the board's container refuses (a four-unit server for a supply bay) leaves the old board in
// place and no new board behind.
TEST_F(WizardFaults, RefusedBoardSwapKeepsTheOldBoard) {
    IComponent* server = NewServer();
    ComponentList supplies;
    server->GetChildsType("PSU", supplies);
    ASSERT_FALSE(supplies.empty());
    IComponent* board = supplies.front();
    board->AddKind("MOTHERBOARD");
    auto* slot = board->GetContainer();
    const int servers = Count("SERVER");
    ConfigModel model;
    model.SetConfigComponent(server);
    MVCArgs args(2, DataType::CTO_MOTHERBOARD_DATA, std::string("G-VX440"));
    model.ProcessEvent(E::FORM_FACTOR_SELECTED, nullptr, args);
    EXPECT_EQ(board->GetContainer(), slot);
    EXPECT_EQ(Count("SERVER"), servers);
}

// What a cancelled wizard must leave as it found it: the model, the cart's groups with their
// parts, and the flags that make closing ask to save.
struct DocumentState {
    std::string model;
    std::vector<std::string> groups;
    std::string selected;
    bool modified = false;
    bool unsaved = false;
};

class WizardCancel : public WizardFaults {
protected:
    DocumentState State() const {
        DocumentState state{Model(),
                            {},
                            document->GetShoppingArea()->GetSelectedGroupName(),
                            document->IsModified(),
                            document->GetStatusDocto()};
        for (const auto& group : document->GetShoppingArea()->GetGroupList()) {
            std::string line = group->GetName() + ":";
            for (int id : group->GetComponentList())
                line += " " + std::to_string(id);
            state.groups.push_back(line);
        }
        return state;
    }
    static int Disks(IComponent* server) {
        ComponentList disks;
        server->GetChildsType("HDD", disks);
        return static_cast<int>(disks.size());
    }
    // The installed parts of the key on the section's page, as its list shows them (the server's
    // own first).
    std::vector<std::shared_ptr<IPart>> InstalledParts(SectionType section, const std::string& key) const {
        std::vector<std::shared_ptr<IPart>> found;
        for (const auto& entry :
             PartsOf(widgets.Find(WidgetKind::Selector, section), E::UPDATE_INSTALLED_LIST))
            if (auto part = std::dynamic_pointer_cast<IPart>(entry); part && part->get_Key() == key)
                found.push_back(part);
        return found;
    }
    // Inside the wizard on a server with disks: a RAID level, the internal storage cleared (which
    // deletes the disks from the pages), a part the server had removed, one ordered, a new name.
    void ChangeEverything(RecordingWidget& wizard, IComponent* server) {
        Show("RAID Type");
        RecordingWidget* raid = widgets.Find(WidgetKind::Raid);
        ASSERT_NE(raid, nullptr);
        raid->Raise(E::SET_RAID_TYPE, DataType::RAID_DATA, 3);
        raid->Raise(E::SET_ADD_INTERNAL_STORAGE, DataType::PROPERTY_BOOL, false);
        EXPECT_EQ(Disks(server), 0);
        Show("Processors");
        const auto processors = InstalledParts(SectionType::PROCESSOR, "G-CPU-12C24");
        ASSERT_EQ(processors.size(), 2u);
        widgets.Find(WidgetKind::Selector, SectionType::PROCESSOR)
            ->Raise(E::REMOVE_INSTALLED, DataType::IPART, processors.back());
        EXPECT_EQ(InstalledParts(SectionType::PROCESSOR, "G-CPU-12C24").size(), 1u);
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-8G");
        Show("Summary");
        widgets.Find(WidgetKind::Summary)
            ->Raise(E::CONFIG_NAME_CHANGED, DataType::PROPERTY_STRING, std::string("Renamed"));
        wizard.Raise(E::CANCEL);
    }
};

// A server configured earlier (two disks, a processor) in a saved solution; the wizard opened on
// it, or on a new server from the model selection, and cancelled after clearing the internal
// storage: everything is as before, and the next cart group takes the next number.
TEST_F(WizardCancel, CancelLeavesModelCartAndFlagsAsTheyWere) {
    IComponent* server = NewServer();
    Open(server, [&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Internal");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        wizard.Raise(E::EXIT);
    });
    ASSERT_EQ(Disks(server), 2);
    document->SetModifiedFlag(false);
    document->SetStatusDocto(false);
    const DocumentState before = State();

    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"the pages of the server",
         [&] {
             widgets.steps.push_back([&](RecordingWidget& wizard) { ChangeEverything(wizard, server); });
             EXPECT_FALSE(MVCFacade::GetInstance()->ReloadComponent(server));
         }},
        {"a new server from the model selection",
         [&] {
             widgets.steps.push_back([&](RecordingWidget& window) { ConfigureAVX220(window); });
             widgets.steps.push_back([&](RecordingWidget& wizard) {
                 IComponent* fresh = nullptr;
                 for (IComponent* child : document->GetUnConfigured()->GetChildList())
                     if (child != server && child->IsA_m("SERVER"))
                         fresh = child;
                 ASSERT_NE(fresh, nullptr);
                 Show("Processors");
                 Insert(SectionType::PROCESSOR, "G-CPU-12C24");
                 Show("Internal");
                 Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
                 ChangeEverything(wizard, fresh);
             });
             MVCFacade::GetInstance()->LaunchWizard();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        road.run();
        for (const auto& box : boxes.shown)
            ADD_FAILURE() << box.caption << ": " << box.text;
        const DocumentState after = State();
        EXPECT_EQ(after.model, before.model);
        EXPECT_EQ(after.groups, before.groups);
        EXPECT_EQ(after.selected, before.selected);
        EXPECT_FALSE(after.modified);
        EXPECT_FALSE(after.unsaved);
    }
    EXPECT_EQ(document->GetShoppingArea()->CreateGroup()->GetName(), "Config 2");
}

// The sample with a power supply giving itself as its owner twice: opened, the power supply loses
// that owner for the server that holds it, as in the sample, and the user is told; the wizard on
// the server opens with the sample's pages.
TEST_F(WizardFaults, APowerSupplyOwningItselfTwiceLosesThatOwnerAndTheWizardOpensOnItsServer) {
    const auto pagesOfServer = [this] {
        std::vector<std::string> pages;
        widgets.steps.push_back([&](RecordingWidget& wizard) {
            pages = static_cast<RecordingWidget*>(wizard.content)->PageNames();
            wizard.Raise(E::CANCEL);
        });
        IComponent* server = CComponentPool::GetInstance()->FindFirstComponent(2);
        EXPECT_TRUE(server && server->GetGlobalId() == "G-VX220");
        if (server)
            TSLY::Wizard::MVCFacade::GetInstance()->ReloadComponent(server);
        return pages;
    };
    ASSERT_EQ(Load(SourceDir() + "/installation/Samples/TwoRacks.tp3"), CTp3::LOAD_DONE);
    const std::string sample = Dump();
    const std::vector<std::string> samplePages = pagesOfServer();
    ASSERT_FALSE(samplePages.empty());
    ASSERT_TRUE(boxes.shown.empty());

    NewDocument();
    ASSERT_EQ(Load(TestDataDir() + "/solutions/wizard-hang-psu-owns-itself-twice.tp3"), CTp3::LOAD_DONE);
    EXPECT_EQ(Dump(), sample) << "everything else of the file is there";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Power supply, 550 W, hot-swap (PSU550-M1)"), std::string::npos)
        << boxes.shown[0].text;
    IComponent* psu = CComponentPool::GetInstance()->FindFirstComponent(9);
    IComponent* server = CComponentPool::GetInstance()->FindFirstComponent(2);
    ASSERT_TRUE(psu && server);
    EXPECT_EQ(psu->GetLinkedComponent(), server);
    EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
    EXPECT_TRUE(psu->GetAssociatedComponents(true).empty());
    EXPECT_EQ(pagesOfServer(), samplePages);
}

} // namespace
} // namespace TSLY::Test
