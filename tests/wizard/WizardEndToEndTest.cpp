// The wizard on the demo catalogue, through the roads its windows take: model selection,
// Configure, the pages, Add and Exit or Cancel; the result saved and loaded again.
#include "domain/configurator/CLocator.h"
#include "wizard/CatalogModel.h"
#include "wizard/MVCFacade.h"
#include "wizard/WizardTestEnv.h"

#include <set>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
namespace E = MVCEvent;

// Fixture whose helpers read the outcome from two sides: the component model (OrderedParts,
// Server, Options) and what the widgets recorded (InstalledPart, TextOf). A test queues one step
// per window in the order the windows will open, then launches the wizard, which runs the steps
// before it returns. The steps therefore capture locals by reference, and the test checks these
// afterwards. An ASSERT inside a step ends that step alone, so the test body still goes on to its
// own checks.
class WizardEndToEnd : public WizardTest {
protected:
    // The parts ordered beside those the server comes with.
    static std::vector<std::string> OrderedParts(IComponent* server, std::vector<int>* ids = nullptr) {
        std::vector<std::string> parts;
        // The result is grouped by kind in this order, whatever order the parts were inserted in.
        // Expected lists have to name processors first, then memory, then drives.
        for (const char* kind : {"PROCESSOR", "MEMORY", "HDD"}) {
            ComponentList found;
            server->GetChildsType(kind, found);
            for (IComponent* each : found)
                if (!each->IsAssociated()) {
                    // The id is appended at the same moment as the key, so both lists run in
                    // parallel. ids is not cleared, which lets a caller seed it with the server's
                    // own id.
                    parts.push_back(each->GetTemplate()->GetGlobalId());
                    if (ids)
                        ids->push_back(each->GetRunTimeID());
                }
        }
        return parts;
    }
    // The index counts servers, not children: the decrement sits behind the && and is reached for
    // a server alone. For Server(1) the first server compares 1 and leaves 0, and the second one
    // matches. Null when there are too few.
    IComponent* Server(size_t index = 0) const {
        for (IComponent* child : document->GetUnConfigured()->GetChildList())
            if (child->IsA_m("SERVER") && index-- == 0)
                return child;
        return nullptr;
    }
    // The newest installed part of the key on the section's page, as its list shows it (the
    // server's own parts of that key come first).
    std::shared_ptr<IPart> InstalledPart(SectionType section, const std::string& key) const {
        // The loop does not stop at a match, so a later entry replaces an earlier one and the last
        // in the list wins. Null when the key is not listed.
        std::shared_ptr<IPart> found;
        for (const auto& entry :
             PartsOf(widgets.Find(WidgetKind::Selector, section), E::UPDATE_INSTALLED_LIST))
            if (auto part = std::dynamic_pointer_cast<IPart>(entry); part && part->get_Key() == key)
                found = part;
        return found;
    }
    // The texts of the messages of the newest event of the id, one a line.
    static std::string TextOf(const RecordingWidget* widget, int id) {
        // A missing widget or a missing event gives an empty text instead of a crash, so a
        // comparison with the expected sentence fails cleanly.
        const MVCArgs* args = widget ? widget->Last(id) : nullptr;
        const auto* data = args ? args->Get<std::shared_ptr<SectionData>>() : nullptr;
        std::string text;
        // Both the pointer into the arguments and the shared pointer it leads to may be null.
        // Messages "A" and "B" are joined as "A\nB", without a newline at either end.
        if (data && *data)
            for (const CMessages& message : (*data)->GetMessageList())
                text += (text.empty() ? "" : "\n") + message.GetMessage();
        return text;
    }
    // Whether the page may be left, as the tab control asks before it moves.
    bool LeavePage(const std::string& caption) {
        // The handlers answer through this object: the event carries a shared pointer to it, so
        // what they set is visible here once Raise returns. Cancel() being true means that the
        // page must stay. The page has to be live, since the result of Page is used without a
        // check.
        auto data = std::make_shared<ValidateData>();
        widgets.Page(caption)->Raise(E::VALIDATE_SECTION, DataType::VALIDATE_DATA, data);
        return !data->Cancel();
    }
    static std::vector<std::string> Keys(const ComponentList& components) {
        std::vector<std::string> keys;
        // A component without a template still takes a place as "?", so the list keeps the length
        // of its source.
        for (IComponent* each : components)
            keys.push_back(each->GetTemplate() ? each->GetTemplate()->GetGlobalId() : "?");
        return keys;
    }
    // Looks among the server's options, which are kept apart from the children that GetChildsType
    // searches. Power cords, software and accessories are checked through here, processors and
    // memory through OrderedParts.
    static std::vector<std::string> Options(IComponent* server, const std::string& kind) {
        ComponentList found;
        server->GetOptionType(kind, found);
        return Keys(found);
    }
};

TEST_F(WizardEndToEnd, AddAndExitLeavesTheServerWithItsPartsInTheCartAndTheFile) {
    // The first step serves the model selection, the second the wizard that opens from it.
    // Swapping the two would run the page actions in a window that has no pages yet.
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        // Neither event carries a value. The price type that results is checked on the server
        // below, as 2, both before saving and after loading.
        wizard.Raise(E::GET_PRICE_TYPE);
        wizard.Raise(E::SET_COMPONENT_PRICE_TYPE);
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        Show("RAID Type");
        // The 3 sent here is what DEFAULT_MODE must return on the server and again after the file
        // has been loaded.
        widgets.Find(WidgetKind::Raid)->Raise(E::SET_RAID_TYPE, DataType::RAID_DATA, 3);
        Show("Internal");
        // The same drive is ordered twice on purpose: the two must stay separate parts, and
        // G-HDD-600 is expected twice in the result.
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        // Validation comes before Exit. If it fails, the ASSERT leaves the step and EXIT is not
        // raised, so the failure is reported here first.
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 2);
    // This walk should pass without a message box. One that did appear is reported with its
    // caption and text, which tells more than a count.
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;

    IComponent* server = Server();
    ASSERT_NE(server, nullptr) << Dump();
    // Seeded with the server's id, after which OrderedParts adds the four parts. The cart group
    // must hold exactly these five ids in this order: server, processor, memory, drive, drive.
    std::vector<int> ids{server->GetRunTimeID()};
    const std::vector<std::string> parts = OrderedParts(server, &ids);
    EXPECT_EQ(parts, (std::vector<std::string>{"G-CPU-12C24", "G-MEM-16G", "G-HDD-600", "G-HDD-600"}))
        << Dump();
    auto* group = document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    // The server's group must also be the one selected in the cart, not just one that exists.
    EXPECT_EQ(group, document->GetShoppingArea()->GetSelectedGroup());
    EXPECT_EQ(group->GetComponentList(), ids);
    EXPECT_EQ(server->GetIntMode("WIZARD_PRICE_TYPE"), 2);
    EXPECT_EQ(server->GetRaidMode("DEFAULT_MODE"), 3);

    const std::string file = (env->copy.dir / "wizard.tp3").string();
    ASSERT_EQ(Save(file), TSLY::Document::STORAGE_DONE);
    // The document is replaced before loading, so what is found afterwards can come from the file
    // alone.
    NewDocument();
    Load(file);
    // The server is looked up again because the earlier pointer belongs to the document that was
    // replaced.
    ASSERT_NE(Server(), nullptr);
    // Compared by catalogue key, so the check does not depend on which run-time ids the loaded
    // parts receive.
    EXPECT_EQ(OrderedParts(Server()), parts);
    EXPECT_EQ(Server()->GetIntMode("WIZARD_PRICE_TYPE"), 2);
    EXPECT_EQ(Server()->GetRaidMode("DEFAULT_MODE"), 3);
}

// The configure-to-order tower: the form-factor step puts the chosen system board into the
// server, and the pages then offer what that board supports.
TEST_F(WizardEndToEnd, ConfigureToOrderServerGetsItsBoardBeforeThePages) {
    std::vector<std::string> offered, pages;
    std::vector<int> levels;
    // Three windows open in this test: model selection, the form-factor step and the wizard. The
    // queue holds a step for each in that order.
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXT", "G-VT250"); });
    widgets.steps.push_back([&](RecordingWidget& window) {
        RecordingWidget* selector = widgets.Find(WidgetKind::CTOSelector);
        ASSERT_NE(selector, nullptr);
        // The list has to be asked for first, as the next line reads the reply from what the
        // selector has recorded.
        selector->Raise(E::GET_FORM_FACTOR);
        offered = KeysOf(PartsOf(selector, E::UPDATE_FORM_FACTOR_LIST));
        // The key is wrapped in std::string because std::any keeps the exact type it is given. A
        // bare literal would be stored as const char* and could not be read back as a string.
        selector->Raise(E::FORM_FACTOR_SELECTED, DataType::CTO_MOTHERBOARD_DATA, std::string("G-MB-T2"));
        // Raised on the window after the board is chosen on the selector, so the choice is already
        // known when the wizard is opened.
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        // The content is declared as a plain WizardWidget. The cast holds because the factory in
        // use creates nothing but RecordingWidgets.
        pages = static_cast<RecordingWidget*>(wizard.content)->PageNames();
        Show("RAID Type");
        const MVCArgs* list = widgets.Find(WidgetKind::Raid)->Last(E::UPDATE_RAID_LIST);
        ASSERT_NE(list, nullptr);
        // The payload is the whole table of levels, one row each; the types are copied out so that
        // they can be compared after the window has gone.
        for (const RaidData& row : *list->Get<std::vector<RaidData>>())
            levels.push_back(row.get_Type());
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 3);
    EXPECT_EQ(offered, (std::vector<std::string>{"G-MB-T1", "G-MB-T2"}));
    // The caption has a group in front because PageNames joins nested pages with a slash. The list
    // of pages is printed on failure.
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Memory/Options"), pages.end())
        << ::testing::PrintToString(pages);
    // This server must not get the Unconfigured page, which the wizard on G-VX220 does show in the
    // test of that page.
    EXPECT_EQ(std::find(pages.begin(), pages.end(), "Unconfigured"), pages.end());
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    IComponent* server = Server();
    ASSERT_NE(server, nullptr);
    ComponentList boards;
    server->GetChildsType("MOTHERBOARD", boards);
    // Exactly one board is allowed: the chosen one must be there without a second one beside it.
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards.front()->GetTemplate()->GetGlobalId(), "G-MB-T2");
}

TEST_F(WizardEndToEnd, CancelAfterThreeInsertsLeavesModelAndCartAsTheyWere) {
    // A configured server from a first walk, then a second walk on it that is cancelled.
    IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-VX220", 1, nullptr, true);
    // The server is placed through the locator, outside the wizard, so it counts as existing
    // before the walk and the cancel must leave it alone.
    ASSERT_EQ(TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                  nullptr, server, document->GetUnConfigured(), nullptr, &kUnconfiguredModes),
              7);
    // The snapshots are taken after the server is in place, so they describe the state the cancel
    // has to return to, with the server included.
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
        // Makes sure the inserts really changed the model. Without this, the comparison after the
        // cancel would also pass if nothing had been inserted.
        EXPECT_NE(Model(), model);
        wizard.Raise(E::CANCEL);
    });
    // Opens the wizard directly on the given component, without a model selection, so a single
    // step is queued and a single window is counted.
    MVCFacade::GetInstance()->ReloadComponent(server);
    EXPECT_EQ(widgets.shown, 1);
    EXPECT_EQ(Model(), model);
    EXPECT_EQ(CartIds(), cart);
    // The number of groups is compared beside the ids, so that a group added by the walk and left
    // behind is noticed.
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), groups);
}

TEST_F(WizardEndToEnd, CancelFromTheModelSelectionDeletesTheServerAndTheGroupItCreated) {
    // Taken before a server exists, unlike in the test above: here the cancel must remove the
    // server itself and not just its parts.
    const std::string model = Model();
    const auto groups = document->GetShoppingArea()->GetGroupList().size();
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX110"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-8C20");
        // Another group is chosen in the cart while the wizard is open.
        document->GetShoppingArea()->SetSelectedGroup(
            document->GetShoppingArea()->GetGroupList().front().get());
        // The selection in the cart now points elsewhere, so the cancel cannot rely on the
        // selected group to find the one it has to delete.
        wizard.Raise(E::CANCEL);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(Model(), model);
    // Back to the first count: the group made for the server is gone, and the one selected in the
    // meantime was not deleted in addition to it.
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), groups);
}

// The operating systems come with their language editions beneath them; choosing an edition
// orders its system first. Both belong to the server and come back with the file.
TEST_F(WizardEndToEnd, LanguageEditionOrdersItsOperatingSystemFirst) {
    std::vector<std::string> systems, installed, software;
    std::vector<size_t> editions;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Operating System");
        RecordingWidget* selector = widgets.Find(WidgetKind::Selector, SectionType::OPERATING_SYSTEM);
        // Kept in a local of its own, since the same list is read twice: for the keys of the
        // systems and for the editions beneath them.
        const PartCollection offered = PartsOf(selector, E::UPDATE_ORDERABLE_LIST);
        systems = KeysOf(offered);
        std::shared_ptr<IPart> german;
        for (const auto& entry : offered) {
            auto system = std::dynamic_pointer_cast<IPart>(entry);
            // One count per system in the order offered, so editions runs parallel to systems: 2
            // for G-OS-LNX and 1 for G-OS-WSV.
            editions.push_back(system->GetChildParts().size());
            for (const auto& child : system->GetChildParts())
                if (auto edition = std::dynamic_pointer_cast<IPart>(child);
                    edition->get_Key() == "G-OSL-LNX-DE")
                    german = edition;
        }
        ASSERT_NE(german, nullptr);
        // The edition names its system through the parent id, which ties the two together although
        // only the edition is sent with the insert.
        EXPECT_EQ(german->get_ParentId(), "G-OS-LNX");
        // Just the edition is inserted. The system must follow by itself and stand before it, so
        // the installed list is expected to be G-OS-LNX, then G-OSL-LNX-DE.
        selector->Raise(E::INSERT_ORDERABLE, DataType::IPART, german);
        installed = KeysOf(PartsOf(selector, E::UPDATE_INSTALLED_LIST));
        EXPECT_EQ(TextOf(widgets.Find(WidgetKind::TextBox, SectionType::OPERATING_SYSTEM),
                         E::UPDATE_SECTION_ADD_INFO),
                  "Choose a language edition to order it together with its operating system.");
        // Software is offered by category and belongs to the server too.
        Show("Software");
        RecordingWidget* programs = widgets.Find(WidgetKind::Selector, SectionType::SOFTWARE);
        const PartCollection categories = PartsOf(programs, E::UPDATE_ORDERABLE_LIST);
        ASSERT_FALSE(categories.empty());
        // The entries here are categories, not parts that could be ordered. The last one is
        // opened, and its first child is the program to insert.
        auto* management = dynamic_cast<CCategory*>(categories.back().get());
        ASSERT_NE(management, nullptr);
        // The child is cast to a shared pointer to IPart before it goes into the event, because a
        // payload in std::any is read back by its exact type.
        programs->Raise(E::INSERT_ORDERABLE, DataType::IPART,
                        std::dynamic_pointer_cast<IPart>(management->GetChildParts().front()));
        software = KeysOf(PartsOf(programs, E::UPDATE_INSTALLED_LIST));
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(systems, (std::vector<std::string>{"G-OS-LNX", "G-OS-WSV"}));
    EXPECT_EQ(editions, (std::vector<size_t>{2, 1}));
    EXPECT_EQ(installed, (std::vector<std::string>{"G-OS-LNX", "G-OSL-LNX-DE"}));
    EXPECT_EQ(software, (std::vector<std::string>{"G-SW-MGMT"}));

    const std::string file = (env->copy.dir / "systems.tp3").string();
    ASSERT_EQ(Save(file), TSLY::Document::STORAGE_DONE);
    NewDocument();
    Load(file);
    ASSERT_NE(Server(), nullptr);
    // The loaded options are compared with the list the page showed, order included, so the system
    // must still come before its edition.
    EXPECT_EQ(Options(Server(), "OPERATING_SYSTEM"), installed);
    EXPECT_EQ(Options(Server(), "SOFTWARE"), software);
}

// A power cord ordered on its page belongs to the server as its option, is listed as
// installed, goes into the cart group and comes back with the file.
TEST_F(WizardEndToEnd, PowerCordBecomesAnOptionOfTheServer) {
    std::vector<std::string> offered, installed, afterRemove;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Power Cord");
        RecordingWidget* selector = widgets.Find(WidgetKind::Selector, SectionType::POWER_CORD);
        offered = KeysOf(PartsOf(selector, E::UPDATE_ORDERABLE_LIST));
        // Inserted against the catalogue order, with one cord doubled. The installed list must
        // follow the order of insertion, while the offered list names the C13C14 cord first.
        Insert(SectionType::POWER_CORD, "G-CBL-C19C20-2M");
        Insert(SectionType::POWER_CORD, "G-CBL-C13C14-2M");
        Insert(SectionType::POWER_CORD, "G-CBL-C13C14-2M");
        installed = KeysOf(PartsOf(selector, E::UPDATE_INSTALLED_LIST));
        // Removing one takes it out of the server again.
        selector->Raise(E::REMOVE_INSTALLED, DataType::IPART,
                        InstalledPart(SectionType::POWER_CORD, "G-CBL-C19C20-2M"));
        // One removal takes away one entry: of the three cords, the two of the other key remain.
        afterRemove = KeysOf(PartsOf(selector, E::UPDATE_INSTALLED_LIST));
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(offered, (std::vector<std::string>{"G-CBL-C13C14-2M", "G-CBL-C19C20-2M"}));
    EXPECT_EQ(installed, (std::vector<std::string>{"G-CBL-C19C20-2M", "G-CBL-C13C14-2M", "G-CBL-C13C14-2M"}));
    EXPECT_EQ(afterRemove, (std::vector<std::string>{"G-CBL-C13C14-2M", "G-CBL-C13C14-2M"}));
    IComponent* server = Server();
    ASSERT_NE(server, nullptr);
    // The options of the server must agree with the page after the removal, so the cord taken out
    // may not linger in the model.
    EXPECT_EQ(Options(server, "POWER_CORD"), afterRemove);
    ComponentList cords;
    // The components themselves are needed now, because the cart group stores run-time ids and not
    // keys.
    server->GetOptionType("POWER_CORD", cords);
    auto* cart = document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(cart, nullptr);
    const std::vector<int> ids = cart->GetComponentList();
    // Looks each cord up by its own id, so two cords of one key are checked as two separate
    // entries of the group.
    for (IComponent* cord : cords)
        EXPECT_NE(std::find(ids.begin(), ids.end(), cord->GetRunTimeID()), ids.end());

    const std::string file = (env->copy.dir / "cords.tp3").string();
    ASSERT_EQ(Save(file), TSLY::Document::STORAGE_DONE);
    NewDocument();
    Load(file);
    ASSERT_NE(Server(), nullptr);
    // Also shows that the removed cord does not come back with the file.
    EXPECT_EQ(Options(Server(), "POWER_CORD"), afterRemove);
}

// The Others page offers the accessories of the server's family by their categories; one
// ordered there belongs to the server as its option, joins its cart group and the file.
TEST_F(WizardEndToEnd, AccessoriesOfTheOthersPageBecomeOptionsOfTheServer) {
    std::vector<std::string> categories, installed;
    std::vector<std::vector<std::string>> offered;
    std::string addInfo;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Others");
        RecordingWidget* selector = widgets.Find(WidgetKind::Selector, SectionType::OTHERS);
        for (const auto& entry : PartsOf(selector, E::UPDATE_ORDERABLE_LIST)) {
            auto* category = dynamic_cast<CCategory*>(entry.get());
            // An entry that is not a category ends the step here, before the cast pointer is used.
            ASSERT_NE(category, nullptr);
            categories.push_back(category->get_Description());
            // The keys are collected per category, so offered runs parallel to categories: two
            // rail kits, one cable arm and one bezel.
            offered.push_back(KeysOf(category->GetChildParts()));
            // Orders the first accessory of each category. From {RAIL-S, RAIL-F}, {CMA} and
            // {BEZEL} this gives RAIL-S, CMA and BEZEL, the list expected as installed.
            selector->Raise(E::INSERT_ORDERABLE, DataType::IPART,
                            std::dynamic_pointer_cast<IPart>(category->GetChildParts().front()));
        }
        // Read after the loop, when the page has answered the last of the inserts.
        installed = KeysOf(PartsOf(selector, E::UPDATE_INSTALLED_LIST));
        addInfo = TextOf(widgets.Find(WidgetKind::TextBox, SectionType::OTHERS), E::UPDATE_SECTION_ADD_INFO);
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(addInfo, "Rails, cable arms and bezels are ordered with the server and shipped with it.");
    EXPECT_EQ(categories, (std::vector<std::string>{"Rail kits", "Cable management", "Bezels and locks"}));
    EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{
                           {"G-ACC-RAIL-S", "G-ACC-RAIL-F"}, {"G-ACC-CMA"}, {"G-ACC-BEZEL"}}));
    EXPECT_EQ(installed, (std::vector<std::string>{"G-ACC-RAIL-S", "G-ACC-CMA", "G-ACC-BEZEL"}));
    IComponent* server = Server();
    ASSERT_NE(server, nullptr);
    // The options keep the order in which the categories were walked, as the installed list does.
    EXPECT_EQ(Options(server, "OTHERS"), installed);
    ComponentList accessories;
    server->GetOptionType("OTHERS", accessories);
    auto* cart = document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(cart, nullptr);
    const std::vector<int> ids = cart->GetComponentList();
    // The group also holds the server, so membership is checked for each accessory instead of
    // comparing whole lists.
    for (IComponent* accessory : accessories)
        EXPECT_NE(std::find(ids.begin(), ids.end(), accessory->GetRunTimeID()), ids.end());

    const std::string file = (env->copy.dir / "accessories.tp3").string();
    ASSERT_EQ(Save(file), TSLY::Document::STORAGE_DONE);
    NewDocument();
    Load(file);
    ASSERT_NE(Server(), nullptr);
    EXPECT_EQ(Options(Server(), "OTHERS"), installed);
}

// Copy places a second one of an installed part, in the server and in its cart group; Cancel
// then takes the copy away with the rest.
TEST_F(WizardEndToEnd, CopyOfAnInstalledPartJoinsServerAndGroupAndCancelTakesIt) {
    std::vector<std::string> afterCopy;
    std::vector<int> groupAfterCopy;
    // The two counts start out different, so a step that stops before setting them makes the
    // comparison below fail instead of passing by accident.
    int processorsBefore = 0, processorsAfter = -1;
    IComponent* server = nullptr;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        // Remembered while the server exists. The cancel deletes it, so afterwards the pointer is
        // tested for null and must not be followed.
        server = Server();
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        auto installed = InstalledPart(SectionType::MEMORY, "G-MEM-16G");
        ASSERT_NE(installed, nullptr);
        // The copy is asked for by sending back the part from the installed list, as the page's
        // own list holds it.
        widgets.Find(WidgetKind::Selector, SectionType::MEMORY)
            ->Raise(E::COPY_INSTALLED, DataType::IPART, installed);
        afterCopy = KeysOf(
            PartsOf(widgets.Find(WidgetKind::Selector, SectionType::MEMORY), E::UPDATE_INSTALLED_LIST));
        // Read before the cancel, which takes the group's contents away again.
        groupAfterCopy = document->GetShoppingArea()->GetSelectedGroup()->GetComponentList();
        // A copy with no room left is not kept anywhere: both sockets are taken.
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        // Counted after the insert, so the ordered processor is included and the next request is
        // the only thing that could change the number.
        processorsBefore = Count("PROCESSOR");
        widgets.Find(WidgetKind::Selector, SectionType::PROCESSOR)
            ->Raise(E::COPY_INSTALLED, DataType::IPART, InstalledPart(SectionType::PROCESSOR, "G-CPU-12C24"));
        processorsAfter = Count("PROCESSOR");
        wizard.Raise(E::CANCEL);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    // The server's own two modules, the one ordered and its copy.
    EXPECT_EQ(afterCopy, (std::vector<std::string>(4, "G-MEM-16G")));
    ASSERT_NE(server, nullptr);
    // Three ids: the server, the module ordered and its copy. The two modules the server came with
    // are in the installed list but have no entry in the group.
    EXPECT_EQ(groupAfterCopy.size(), 3u) << ::testing::PrintToString(groupAfterCopy);
    EXPECT_EQ(processorsAfter, processorsBefore);
    EXPECT_EQ(Count("MEMORY"), 0);
    // The server was created by this walk, so the cancel removes it together with its parts.
    EXPECT_EQ(Server(), nullptr);
}

// Configure on an installed part opens a whole wizard on it inside the current one; when it
// closes, the page that opened it is shown again with what it changed.
TEST_F(WizardEndToEnd, NestedConfigureOpensAWizardOnThePartAndRefreshesThePage) {
    IComponent* server = NewServer();
    std::vector<std::string> nestedPages;
    std::set<std::string> nestedHidden;
    size_t listsBefore = 0, listsAfter = 0;
    std::string cardDescription;
    // Queued before Open adds its own step, so this one runs in the outer wizard, on the server.
    // The step given to Open then serves the wizard on the card.
    widgets.steps.push_back([&](RecordingWidget&) {
        Show("PCI");
        Insert(SectionType::PCI, "G-CARD-NIC2");
        RecordingWidget* selector = widgets.Find(WidgetKind::Selector, SectionType::PCI);
        auto card = InstalledPart(SectionType::PCI, "G-CARD-NIC2");
        ASSERT_NE(card, nullptr);
        // Stored before Configure is raised, because the nested step compares the banner with it
        // while that event is still being handled.
        cardDescription = card->GetComponent(0)->GetDescription();
        listsBefore = selector->Got(E::UPDATE_INSTALLED_LIST).size();
        // Returns after the nested wizard has closed, since its ShowModal runs inside this call.
        // The counts before and after therefore enclose the whole nested walk.
        selector->Raise(E::CONFIGURE_SELECTED_MODEL, DataType::IPART, card);
        listsAfter = selector->Got(E::UPDATE_INSTALLED_LIST).size();
    });
    Open(server, [&](RecordingWidget& nested) {
        nestedPages = static_cast<RecordingWidget*>(nested.content)->PageNames();
        nestedHidden = nested.hiddenButtons;
        EXPECT_EQ(nested.banner.first, cardDescription);
        nested.Raise(E::CANCEL);
    });
    EXPECT_EQ(widgets.shown, 2);
    // A card has no page of its own: the nested wizard shows its summary alone.
    EXPECT_EQ(nestedPages, (std::vector<std::string>{"Summary"}));
    // With a single page there is nowhere to go, so both Next and Back must be hidden.
    EXPECT_EQ(nestedHidden, (std::set<std::string>{ButtonTypes::NEXT_BUTTON, ButtonTypes::BACK_BUTTON}));
    // Exactly one more list: the page is refreshed once when the nested wizard closes, neither
    // left stale nor refreshed twice.
    EXPECT_EQ(listsAfter, listsBefore + 1);
    // The nested cancel placed nothing, so it took nothing: the card stays in the server.
    ComponentList cards;
    server->GetChildsType("PCI_CARD", cards);
    EXPECT_EQ(Keys(cards), (std::vector<std::string>{"G-CARD-NIC2"}));
}

// Add and restart with current: a copy of the server with its parts, configured in a fresh
// wizard; the first server keeps its parts.
TEST_F(WizardEndToEnd, AddAndRestartWithCurrentConfiguresACopyWithItsParts) {
    std::string banner;
    std::vector<std::string> processors, copyProcessors;
    IComponent* copy = nullptr;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        // The installed list also holds the processor the server came with. It is kept to check
        // that the copy's page shows the same, and not just the ordered part.
        processors = KeysOf(
            PartsOf(widgets.Find(WidgetKind::Selector, SectionType::PROCESSOR), E::UPDATE_INSTALLED_LIST));
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        ASSERT_TRUE(ValidateAll(wizard));
        // Ends the first wizard and opens the second one on the copy. The step below serves that
        // third window.
        wizard.Raise(E::RESTART_COPY_WIZARD);
    });
    widgets.steps.push_back([&](RecordingWidget& second) {
        banner = second.banner.first;
        // Find returns the newest live wizard, and its spec names the component it was opened on.
        // That is how the test learns which server is being configured.
        copy = widgets.Find(WidgetKind::Wizard)->GetSpec().component;
        Show("Processors");
        copyProcessors = KeysOf(
            PartsOf(widgets.Find(WidgetKind::Selector, SectionType::PROCESSOR), E::UPDATE_INSTALLED_LIST));
        second.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 3);
    ASSERT_NE(Server(0), nullptr);
    ASSERT_NE(Server(1), nullptr);
    // The copy stands in the unconfigured area as a second server, after the first.
    EXPECT_EQ(copy, Server(1));
    EXPECT_EQ(banner, Server(0)->GetDescription());
    // The two servers are compared with each other and then one with a fixed list, which pins down
    // both: the first kept its parts and the copy received them.
    EXPECT_EQ(OrderedParts(Server(0)), OrderedParts(Server(1)));
    EXPECT_EQ(OrderedParts(Server(1)), (std::vector<std::string>{"G-CPU-12C24", "G-MEM-16G"}));
    EXPECT_EQ(copyProcessors, processors);
    // The copy is ordered in the same cart group as the first server.
    auto* cart = document->GetShoppingArea();
    // Checked for null first, because two missing groups would compare as equal in the next line.
    ASSERT_NE(cart->FindGroup(Server(0)->GetRunTimeID()), nullptr);
    EXPECT_EQ(cart->FindGroup(Server(1)->GetRunTimeID()), cart->FindGroup(Server(0)->GetRunTimeID()));
}

// The blade enclosure: its Main page orders blades and expansion units into its bays, copies a
// blade and configures one in a wizard of its own; the front and rear pictures show the result.
TEST_F(WizardEndToEnd, BladeEnclosureOrdersCopiesAndConfiguresItsBlades) {
    std::vector<std::string> pages, offered, installed, colours, nestedPages, bladeSummary;
    std::vector<std::string> info, modulesOffered, management, managementInfo;
    std::set<std::string> hidden;
    std::string addInfo, shownEmpty, moduleInfo;
    bool refusedEmpty = false, leftWithBlades = false;
    IComponent* enclosure = nullptr;
    IComponent* view = nullptr;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXB", "G-BX700"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        // The enclosure answers to the kind SERVER as well, so the common helper finds it.
        enclosure = Server();
        pages = static_cast<RecordingWidget*>(wizard.content)->PageNames();
        Show("Main");
        RecordingWidget* main = widgets.Find(WidgetKind::Selector, SectionType::COMPOUND_MAIN);
        // Copied here and examined after the launch, when the selector itself may be gone.
        hidden = main->hiddenButtons;
        view = main->installedView;
        offered = KeysOf(PartsOf(main, E::UPDATE_ORDERABLE_LIST));
        addInfo =
            TextOf(widgets.Find(WidgetKind::TextBox, SectionType::COMPOUND_MAIN), E::UPDATE_SECTION_ADD_INFO);
        // An empty enclosure may not be left: the rules say why in the message box.
        refusedEmpty = !LeavePage("Main");
        // Read straight after the refused attempt, so the newest message is the one that explains
        // it.
        shownEmpty = TextOf(widgets.Find(WidgetKind::MessageBox), E::DISPLAY_MESSAGE);
        // The orders give blade, expansion unit, then the copied blade at the end. The installed
        // list, and the colours with it, must show them in that order.
        Insert(SectionType::COMPOUND_MAIN, "G-BL20");
        Insert(SectionType::COMPOUND_MAIN, "G-BXS10");
        main->Raise(E::COPY_INSTALLED, DataType::IPART, InstalledPart(SectionType::COMPOUND_MAIN, "G-BL20"));
        // Configure on the first blade: a wizard of its own, in which it gets a processor.
        main->Raise(E::CONFIGURE_SELECTED_MODEL, DataType::IPART,
                    InstalledPart(SectionType::COMPOUND_MAIN, "G-BL20"));
        // Read after the nested wizard has closed. Key and colour are taken from the same entry,
        // so the two lists stay parallel.
        for (const auto& entry : PartsOf(main, E::UPDATE_INSTALLED_LIST)) {
            auto part = std::dynamic_pointer_cast<IPart>(entry);
            installed.push_back(part->get_Key());
            colours.push_back(part->get_ColorToPaint());
        }
        const MVCArgs* lines = widgets.Find(WidgetKind::InstalledInfo, SectionType::COMPOUND_MAIN)
                                   ->Last(E::UPDATE_INSTALLED_INFO);
        ASSERT_NE(lines, nullptr);
        for (const InstalledData& line :
             (*lines->Get<std::shared_ptr<SectionData>>())->GetInstalledInfoCollection())
            info.push_back(line.GetTitle() + " " + line.GetData());
        // The same question as on the empty enclosure, now answered with yes, so the refusal
        // depended on the missing blades.
        leftWithBlades = LeavePage("Main");
        // The rear's module pages: the network modules on offer, the management module the
        // enclosure comes with in one of its two bays.
        Show("Network Modules");
        modulesOffered = KeysOf(PartsOf(widgets.Find(WidgetKind::Selector, SectionType::NETWORK_MODULE),
                                        E::UPDATE_ORDERABLE_LIST));
        moduleInfo = TextOf(widgets.Find(WidgetKind::TextBox, SectionType::NETWORK_MODULE),
                            E::UPDATE_SECTION_ADD_INFO);
        Show("Mgmt Modules");
        // The management module was not ordered in this test; it must be listed as installed all
        // the same, because it comes with the enclosure.
        for (const auto& entry : PartsOf(widgets.Find(WidgetKind::Selector, SectionType::MANAGEMENT_MODULE),
                                         E::UPDATE_INSTALLED_LIST))
            management.push_back(std::dynamic_pointer_cast<IPart>(entry)->get_Key());
        const MVCArgs* bays = widgets.Find(WidgetKind::InstalledInfo, SectionType::MANAGEMENT_MODULE)
                                  ->Last(E::UPDATE_INSTALLED_INFO);
        ASSERT_NE(bays, nullptr);
        for (const InstalledData& line :
             (*bays->Get<std::shared_ptr<SectionData>>())->GetInstalledInfoCollection())
            managementInfo.push_back(line.GetTitle() + " " + line.GetData());
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    // Runs in the middle of the step above, inside its Configure event, and has ended before that
    // step reads the installed list.
    widgets.steps.push_back([&](RecordingWidget& blade) {
        nestedPages = static_cast<RecordingWidget*>(blade.content)->PageNames();
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Summary");
        bladeSummary = KeysOf(PartsOf(widgets.Find(WidgetKind::Summary), E::UPDATE_SUMMARY));
        // Leaves with Exit, not Cancel, so the processor stays in the blade and is found in the
        // enclosure afterwards.
        blade.Raise(E::EXIT);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    // The model selection, the enclosure's wizard and the nested one on a blade.
    EXPECT_EQ(widgets.shown, 3);
    // "Front, Rear View" is a single caption that contains a comma.
    EXPECT_EQ(pages, (std::vector<std::string>{"Main", "Network Modules", "Mgmt Modules", "Front, Rear View",
                                               "Power Supply Units", "Summary"}));
    EXPECT_TRUE(hidden.empty()) << ::testing::PrintToString(hidden);
    // The picture must be given the enclosure itself, not one of the parts in it.
    EXPECT_EQ(view, enclosure);
    EXPECT_EQ(offered, (std::vector<std::string>{"G-BL20", "G-BXS10"}));
    EXPECT_EQ(addInfo,
              "Blades take the enclosure's bays; a storage expansion unit serves the blade beside it.");
    EXPECT_TRUE(refusedEmpty);
    EXPECT_EQ(shownEmpty, "The enclosure holds no blade server.");
    EXPECT_TRUE(leftWithBlades);
    EXPECT_EQ(installed, (std::vector<std::string>{"G-BL20", "G-BXS10", "G-BL20"}));
    // Blades and expansion units have different colours: green for the blades at both ends, pink
    // for the unit between them.
    EXPECT_EQ(colours, (std::vector<std::string>{"LawnGreen", "LightPink", "LawnGreen"}));
    // Three bays are in use, one for each of the two blades and one for the expansion unit.
    EXPECT_EQ(info, (std::vector<std::string>{"Used Bays 3", "Maximum Bays 6"}));
    EXPECT_EQ(modulesOffered, (std::vector<std::string>{"G-QXM-ETH16", "G-QXM-PT16"}));
    EXPECT_EQ(moduleInfo,
              "Each network module takes one of the enclosure's four rear bays and serves every blade.");
    EXPECT_EQ(management, (std::vector<std::string>{"G-QXM-MGMT"}));
    EXPECT_EQ(managementInfo, (std::vector<std::string>{"Used Bays 1", "Maximum Bays 2"}));
    EXPECT_NE(std::find(nestedPages.begin(), nestedPages.end(), "Processors"), nestedPages.end());
    EXPECT_NE(std::find(nestedPages.begin(), nestedPages.end(), "Operating System"), nestedPages.end());
    // The blade's summary: the blade, what it was given and the expansion unit beside it.
    EXPECT_EQ(bladeSummary, (std::vector<std::string>{"G-BL20", "G-CPU-12C24", "G-BXS10"}));

    ASSERT_NE(enclosure, nullptr);
    ComponentList blades;
    enclosure->GetChildsType("BLADE_SERVER", blades);
    EXPECT_EQ(Keys(blades), (std::vector<std::string>{"G-BL20", "G-BL20"}));
    ComponentList processors;
    // The processor sits in a blade, not directly in the enclosure, so this also relies on the
    // search reaching below the first level. A single hit shows that the other blade got none.
    enclosure->GetChildsType("PROCESSOR", processors);
    EXPECT_EQ(Keys(processors), (std::vector<std::string>{"G-CPU-12C24"}));
    auto* group = document->GetShoppingArea()->FindGroup(enclosure->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    // Five entries: the enclosure, two blades, the expansion unit and the processor. The
    // management module that comes with the enclosure is not among them.
    EXPECT_EQ(group->GetComponentList().size(), 5u) << ::testing::PrintToString(group->GetComponentList());
}

// Remove takes an ordered part out again and tells every page; the server itself is never
// removed through its pages. The Unconfigured page orders parts that wait beside the server in
// the unconfigured area and in its cart group, and they count in the total.
TEST_F(WizardEndToEnd, RemoveAndTheUnconfiguredPage) {
    IComponent* server = nullptr;
    std::vector<std::string> afterRemove, unconfigured, categories;
    size_t memoryNotified = 0;
    bool serverStays = false, looseModule = false, inGroup = false;
    std::string totalBefore, totalAfter, expectedTotal;
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        server = Server();
        // Nothing is ordered on the Memory page. It is shown because its selector is the one
        // checked later for hearing of a removal made on another page.
        Show("Memory");
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        RecordingWidget* processors = widgets.Find(WidgetKind::Selector, SectionType::PROCESSOR);
        // Taken as a baseline, so the difference below covers just the events caused by the
        // removal and not earlier ones.
        const size_t before =
            widgets.Find(WidgetKind::Selector, SectionType::MEMORY)->Got(E::ITEM_REMOVED).size();
        // The server came with a processor of the same key. InstalledPart picks the last one
        // listed, which is the one ordered, so one entry must be left over.
        processors->Raise(E::REMOVE_INSTALLED, DataType::IPART,
                          InstalledPart(SectionType::PROCESSOR, "G-CPU-12C24"));
        afterRemove = KeysOf(PartsOf(processors, E::UPDATE_INSTALLED_LIST));
        memoryNotified =
            widgets.Find(WidgetKind::Selector, SectionType::MEMORY)->Got(E::ITEM_REMOVED).size() - before;
        // Wraps the server itself as a part and asks for its removal. The cast to IPart gives the
        // payload the type in which parts travel with the events.
        processors->Raise(E::REMOVE_INSTALLED, DataType::IPART,
                          std::static_pointer_cast<IPart>(std::make_shared<ComponentPart>(server)));
        serverStays = Server() == server;

        Show("Unconfigured");
        // Copied into a string at once, because the pointer from Last may not survive the
        // recording of further events.
        totalBefore = *wizard.Last(E::UPDATE_TOTAL)->Get<std::string>();
        RecordingWidget* loose = widgets.Find(WidgetKind::Selector, SectionType::UNCONFIGURE);
        std::shared_ptr<IPart> module;
        // The parts lie one level down, beneath categories, so the module is searched for by key
        // within them.
        for (const auto& entry : PartsOf(loose, E::UPDATE_ORDERABLE_LIST)) {
            auto* category = dynamic_cast<CCategory*>(entry.get());
            ASSERT_NE(category, nullptr);
            categories.push_back(category->get_Description());
            for (const auto& child : category->GetChildParts())
                if (auto part = std::dynamic_pointer_cast<IPart>(child); part->get_Key() == "G-MEM-8G")
                    module = part;
        }
        ASSERT_NE(module, nullptr);
        loose->Raise(E::INSERT_ORDERABLE, DataType::IPART, module);
        unconfigured = KeysOf(PartsOf(loose, E::UPDATE_INSTALLED_LIST));
        totalAfter = *wizard.Last(E::UPDATE_TOTAL)->Get<std::string>();
        // Goes through the direct children of the unconfigured area. The server's own modules lie
        // beneath the server and are not met here, so a hit is the loose one.
        for (IComponent* child : document->GetUnConfigured()->GetChildList())
            if (child->IsA_m("MEMORY")) {
                looseModule = true;
                inGroup = document->GetShoppingArea()->FindGroup(child->GetRunTimeID()) ==
                          document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
                // The expected total is worked out while both components still exist, before the
                // cancel: server plus loose module in price type 2, formatted as a price by the
                // database.
                TSLY::Services::Database::CDatabase::GetInstance()->FormatPrice(
                    2, server->GetTotalPrice(2) + child->GetTotalPrice(2), expectedTotal);
            }
        wizard.Raise(E::CANCEL);
    });
    MVCFacade::GetInstance()->LaunchWizard();
    // The server's own processor stays; the one ordered is gone, and every page heard of it.
    EXPECT_EQ(afterRemove, (std::vector<std::string>{"G-CPU-12C24"}));
    // One removal, one notice: the page must neither miss it nor be told twice.
    EXPECT_EQ(memoryNotified, 1u);
    EXPECT_TRUE(serverStays);
    EXPECT_EQ(categories, (std::vector<std::string>{"Processors", "Memory", "Disk drives", "Adapters",
                                                    "Power supplies"}));
    EXPECT_EQ(unconfigured, (std::vector<std::string>{"G-MEM-8G"}));
    EXPECT_TRUE(looseModule);
    EXPECT_TRUE(inGroup);
    // The total has to move when the loose module is added. The next check then fixes the new
    // amount, so a change to a wrong figure would fail as well.
    EXPECT_NE(totalAfter, totalBefore);
    EXPECT_EQ(totalAfter, expectedTotal);
    // The cancel took the loose module with the rest.
    EXPECT_EQ(Count("MEMORY"), 0);
}

// A console switch and a UPS ordered with a rack server wait with it as its options until they
// are racked; the total counts them.
TEST_F(WizardEndToEnd, ConsoleSwitchAndUpsWaitWithTheServer) {
    IComponent* server = NewServer();
    std::vector<std::string> kvm, ups;
    // The server exists beforehand, so the wizard opens on it directly and no model selection is
    // scripted.
    Open(server, [&](RecordingWidget& wizard) {
        Show("KVM");
        Insert(SectionType::KVM, "G-VK8");
        kvm = KeysOf(PartsOf(widgets.Find(WidgetKind::Selector, SectionType::KVM), E::UPDATE_INSTALLED_LIST));
        Show("UPS");
        Insert(SectionType::UPS, "G-VU3K");
        ups = KeysOf(PartsOf(widgets.Find(WidgetKind::Selector, SectionType::UPS), E::UPDATE_INSTALLED_LIST));
        // With Exit the orders are kept, and the server pointer stays usable for the checks below.
        wizard.Raise(E::EXIT);
    });
    EXPECT_EQ(kvm, (std::vector<std::string>{"G-VK8"}));
    EXPECT_EQ(ups, (std::vector<std::string>{"G-VU3K"}));
    EXPECT_EQ(Options(server, "UPS"), (std::vector<std::string>{"G-VU3K"}));
    // What the KVM page orders is filed under the kind CONSOLE_SWITCH, so the page's name would
    // not find it here.
    EXPECT_EQ(Options(server, "CONSOLE_SWITCH"), (std::vector<std::string>{"G-VK8"}));
}

} // namespace
} // namespace TSLY::Test
