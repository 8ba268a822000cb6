// The wizard on the demo catalogue, through the roads its windows take: model selection,
// Configure, the pages, Add and Exit or Cancel; the result saved and loaded again.
#include "domain/configurator/CLocator.h"
#include "wizard/CatalogModel.h"
#include "wizard/MVCFacade.h"
#include "wizard/WizardTestEnv.h"

namespace TSLY::Test {
namespace {

namespace E = MVCEvent;

class WizardEndToEnd : public WizardTest {
protected:
    // Picks brand, family and the model as the model-selection panel does, then Configure.
    void SelectAndConfigure(RecordingWidget& window, const std::string& family, const std::string& model) {
        RecordingWidget* catalog = widgets.Find(WidgetKind::Catalog);
        ASSERT_NE(catalog, nullptr);
        catalog->Raise(E::GET_PRICE_TYPE);
        catalog->Raise(E::GET_BRAND);
        catalog->Raise(E::SET_BRAND, 0, CatalogData("Vornel", "VRN"));
        catalog->Raise(E::GET_FAMILY_LIST_BY_BRAND, DataType::PROPERTY_STRING, std::string("VRN"));
        catalog->Raise(E::SET_FAMILY, 0, CatalogData("", family));
        catalog->Raise(E::SET_PRICE_TYPE, DataType::PRICE_DATA, 2);
        catalog->Raise(E::GET_MODEL_LIST_BY_FAMILY, DataType::PROPERTY_STRING, family);
        catalog->Raise(E::SET_MODEL, DataType::PROPERTY_INT, CatalogData("", model));
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    }
    // The parts ordered beside those the server comes with.
    static std::vector<std::string> OrderedParts(IComponent* server, std::vector<int>* ids = nullptr) {
        std::vector<std::string> parts;
        for (const char* kind : {"PROCESSOR", "MEMORY", "HDD"}) {
            ComponentList found;
            server->GetChildsType(kind, found);
            for (IComponent* each : found)
                if (!each->IsAssociated()) {
                    parts.push_back(each->GetTemplate()->GetGlobalId());
                    if (ids)
                        ids->push_back(each->GetRunTimeID());
                }
        }
        return parts;
    }
    // The dump without what is selected (the current component and area), which the walk
    // through the pages changes as a user's clicks would.
    std::string Model() const {
        std::string text = Dump();
        for (const char* mark : {" current ", " active "}) {
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
                const size_t end = text.find('\n', at);
                text.erase(at, end - at);
            }
        }
        return text;
    }
    IComponent* Server() const {
        for (IComponent* child : document->GetUnConfigured()->GetChildList())
            if (child->IsA_m("SERVER"))
                return child;
        return nullptr;
    }
};

TEST_F(WizardEndToEnd, AddAndExitLeavesTheServerWithItsPartsInTheCartAndTheFile) {
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        wizard.Raise(E::GET_PRICE_TYPE);
        wizard.Raise(E::SET_COMPONENT_PRICE_TYPE);
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        Show("RAID Type");
        widgets.Find(WidgetKind::Raid)->Raise(E::SET_RAID_TYPE, DataType::RAID_DATA, 3);
        Show("Internal");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 2);
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;

    IComponent* server = Server();
    ASSERT_NE(server, nullptr) << Dump();
    std::vector<int> ids{server->GetRunTimeID()};
    const std::vector<std::string> parts = OrderedParts(server, &ids);
    EXPECT_EQ(parts, (std::vector<std::string>{"G-CPU-12C24", "G-MEM-16G", "G-HDD-600", "G-HDD-600"}))
        << Dump();
    auto* group = document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, document->GetShoppingArea()->GetSelectedGroup());
    EXPECT_EQ(group->GetComponentList(), ids);
    EXPECT_EQ(server->GetIntMode("WIZARD_PRICE_TYPE"), 2);
    EXPECT_EQ(server->GetRaidMode("DEFAULT_MODE"), 3);

    const std::string file = (env->copy.dir / "wizard.tp3").string();
    ASSERT_EQ(Save(file), TSLY::Document::STORAGE_DONE);
    NewDocument();
    Load(file);
    ASSERT_NE(Server(), nullptr);
    EXPECT_EQ(OrderedParts(Server()), parts);
    EXPECT_EQ(Server()->GetIntMode("WIZARD_PRICE_TYPE"), 2);
    EXPECT_EQ(Server()->GetRaidMode("DEFAULT_MODE"), 3);
}

// The configure-to-order tower: the form-factor step puts the chosen system board into the
// server, and the pages then offer what that board supports.
TEST_F(WizardEndToEnd, ConfigureToOrderServerGetsItsBoardBeforeThePages) {
    std::vector<std::string> offered, pages;
    std::vector<int> levels;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXT", "G-VT250"); });
    widgets.steps.push_back([&](RecordingWidget& window) {
        RecordingWidget* selector = widgets.Find(WidgetKind::CTOSelector);
        ASSERT_NE(selector, nullptr);
        selector->Raise(E::GET_FORM_FACTOR);
        offered = KeysOf(PartsOf(selector, E::UPDATE_FORM_FACTOR_LIST));
        selector->Raise(E::FORM_FACTOR_SELECTED, DataType::CTO_MOTHERBOARD_DATA, std::string("G-MB-T2"));
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        pages = static_cast<RecordingWidget*>(wizard.content)->PageNames();
        Show("RAID Type");
        const MVCArgs* list = widgets.Find(WidgetKind::Raid)->Last(E::UPDATE_RAID_LIST);
        ASSERT_NE(list, nullptr);
        for (const RaidData& row : *list->Get<std::vector<RaidData>>())
            levels.push_back(row.get_Type());
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 3);
    EXPECT_EQ(offered, (std::vector<std::string>{"G-MB-T1", "G-MB-T2"}));
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Memory/Options"), pages.end())
        << ::testing::PrintToString(pages);
    EXPECT_EQ(std::find(pages.begin(), pages.end(), "Unconfigured"), pages.end());
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    IComponent* server = Server();
    ASSERT_NE(server, nullptr);
    ComponentList boards;
    server->GetChildsType("MOTHERBOARD", boards);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards.front()->GetTemplate()->GetGlobalId(), "G-MB-T2");
}

TEST_F(WizardEndToEnd, CancelAfterThreeInsertsLeavesModelAndCartAsTheyWere) {
    // A configured server from a first walk, then a second walk on it that is cancelled.
    IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-VX220", 1, nullptr, true);
    ASSERT_EQ(TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                  nullptr, server, document->GetUnConfigured(), nullptr, &kUnconfiguredModes),
              7);
    const std::string model = Model();
    const std::vector<int> cart = CartIds();
    const auto groups = document->GetShoppingArea()->GetGroupList().size();
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-8G");
        Show("Internal");
        Insert(SectionType::INTERNAL_STORAGE, "G-SSD-480");
        EXPECT_NE(Model(), model);
        wizard.Raise(E::CANCEL);
    });
    MVCFacade::GetInstance()->ReloadComponent(server);
    EXPECT_EQ(widgets.shown, 1);
    EXPECT_EQ(Model(), model);
    EXPECT_EQ(CartIds(), cart);
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), groups);
}

TEST_F(WizardEndToEnd, CancelFromTheModelSelectionDeletesTheServerAndTheGroupItCreated) {
    const std::string model = Model();
    const auto groups = document->GetShoppingArea()->GetGroupList().size();
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX110"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-8C20");
        // Another group is chosen in the cart while the wizard is open.
        document->GetShoppingArea()->SetSelectedGroup(
            document->GetShoppingArea()->GetGroupList().front().get());
        wizard.Raise(E::CANCEL);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(Model(), model);
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), groups);
}

} // namespace
} // namespace TSLY::Test
