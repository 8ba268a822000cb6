// The wizard's decisions as tables, seen through recording widgets: the starting price, the
// price types, the RAID levels, the memory options, the validation matrix and the page sets.
#include "database/CTComponent.h"
#include "database/ITableDb.h"
#include "domain/configurator/CLocator.h"
#include "wizard/CatalogModel.h"
#include "wizard/Controllers.h"
#include "wizard/SectionTable.h"
#include "wizard/WizardTestEnv.h"

#include <map>
#include <set>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
using TSLY::Services::Database::CDatabase;

// The tests share one pattern: change rows or rules of the demo data, create a server from them,
// open the wizard on it and compare what the recording widgets received with a table of expected
// values. The changes must come before the wizard opens.
class WizardTables : public WizardTest {
protected:
    // Creates the server and drops it into the unconfigured area of the open document; a drop that
    // answers anything but 7 fails the test, though the server is still returned.
    IComponent* NewServer(const std::string& key = "G-VX220") {
        IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
            key, 1, nullptr, true);
        EXPECT_NE(server, nullptr);
        EXPECT_EQ(TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                      nullptr, server, document->GetUnConfigured(), nullptr, &kUnconfiguredModes),
                  7);
        return server;
    }
    // Changes the loaded row in memory, not the catalogue file. The value stays for the servers
    // created afterwards, so a loop over cases has to set every field its cases depend on, zeros
    // included.
    static void SetField(const std::string& gid, const std::string& field, const std::string& value) {
        auto* row = CDatabase::GetInstance()->GetTemplateBase(gid);
        ASSERT_NE(row, nullptr) << gid;
        ASSERT_TRUE(row->SetValue(field, value)) << gid << " " << field;
    }
    // Opens the wizard on the server and runs the step while it is open.
    std::vector<std::string> PagesOf(IComponent* server, RecordingFactory::Step step = nullptr) {
        std::vector<std::string> pages;
        widgets.steps.push_back([&](RecordingWidget& window) {
            // The names are taken before the step runs, so the result shows the pages as the
            // wizard opened them, whatever the step does next.
            pages = static_cast<RecordingWidget*>(window.content)->PageNames();
            if (step)
                step(window);
        });
        ContainerCtr container;
        // The queued step runs before Configure returns. That is why the lambda may hold
        // references to the locals of this method, and why the page names are ready for the return
        // below.
        container.Configure(server);
        container.Destroy();
        return pages;
    }
    // An empty result covers two situations, a list that was never sent and a list sent without
    // rows; a test that must tell them apart has to look at Last itself.
    static std::vector<int> Levels(const RecordingWidget* raid) {
        std::vector<int> levels;
        const MVCArgs* args = raid->Last(E::UPDATE_RAID_LIST);
        if (const auto* list = args ? args->Get<std::vector<RaidData>>() : nullptr)
            for (const RaidData& row : *list)
                levels.push_back(row.get_Type());
        return levels;
    }
};

TEST_F(WizardTables, StartingPriceIsTheLowestPriceThatIsNotNegative) {
    struct Case {
        std::vector<double> prices;
        double starting;
    };
    // Negative prices drop out, and zero is passed over as long as a positive price is there: -1,
    // 0, 250, 180 gives 180, and 0, 300, 120, 500 gives 120. With only zeros, only negative prices
    // or no price at all the answer is 0.
    const Case cases[] = {
        {{-1, 0, 250, 180}, 180},  {{-1, -4}, 0}, {{0, 0}, 0}, {{250}, 250},
        {{0, 300, 120, 500}, 120}, {{}, 0},
    };
    for (const Case& each : cases)
        EXPECT_EQ(CatalogModel::LowestPrice(each.prices), each.starting)
            << ::testing::PrintToString(each.prices);
}

TEST_F(WizardTables, ModelListShowsPartNumberNamePaddedPriceAndTheFamilyStartingPrice) {
    CatalogModel model;
    RecordingWidget& catalog =
        *static_cast<RecordingWidget*>(widgets.Create({WidgetKind::Catalog}).release());
    // Takes back the widget that release() gave up for the cast. Declared before the triad, it is
    // destroyed after it, so the triad does not outlive its widget.
    std::unique_ptr<RecordingWidget> owner(&catalog);
    CatalogCtr controller;
    MVC triad(&model, &catalog, &controller);
    std::unique_ptr<WizardWidget> panel = widgets.Create({WidgetKind::ComponentInfo});
    auto& infoPanel = static_cast<RecordingWidget&>(*panel);
    ComponentInfoCtr infoController;
    // A second triad on the same model: what is chosen in the catalogue widget goes into the model
    // and comes out as an update on this panel.
    MVC infoTriad(&model, &infoPanel, &infoController);
    catalog.Raise(E::SET_PRICE_TYPE, DataType::PRICE_DATA, 1);
    catalog.Raise(E::SET_BRAND, 0, CatalogData("Vornel", "VRN"));
    catalog.Raise(E::SET_FAMILY, 0, CatalogData("VX rack servers", "VXR"));
    catalog.Raise(E::GET_MODEL_LIST_BY_FAMILY, DataType::PROPERTY_STRING, std::string("VXR"));
    const auto* list = catalog.Last(E::UPDATE_MODEL_LIST)->Get<std::vector<CatalogData>>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->empty());
    std::string text = list->front().get_Description();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the part number in brackets.
    EXPECT_EQ(text.rfind("[VX110-A1] ", 0), 0u) << text;
    // The bracketed part number and its blank take 11 characters, so at least 9 more have to
    // follow for the name and the price.
    EXPECT_GE(text.size(), 20u);

    catalog.Raise(E::SET_MODEL, DataType::PROPERTY_INT, CatalogData("", "G-VX220"));
    const auto* info = infoPanel.Last(E::UPDATE_COMPONENT_INFO)->Get<std::shared_ptr<ComponentInfoData>>();
    // Two levels are checked: the outer pointer says that the payload has the expected type, the
    // inner one that there is data behind it.
    ASSERT_TRUE(info && *info);
    EXPECT_NE((*info)->GetInfoTitle().find(model.GetStartingPrice()), std::string::npos);
    EXPECT_EQ(model.GetConfigTemplate()->GetGlobalId(), "G-VX220");

    // An unknown model still has to send an update, one with an empty pointer. Had nothing been
    // sent, Last would return the data of the model before and the check for null would fail.
    catalog.Raise(E::SET_MODEL, DataType::PROPERTY_INT, CatalogData("", "NO-SUCH-MODEL"));
    info = infoPanel.Last(E::UPDATE_COMPONENT_INFO)->Get<std::shared_ptr<ComponentInfoData>>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info, nullptr);
}

// Each price type is offered exactly when the catalogue names it, however few rows "PDesc"
// has; the adjusted price never is.
TEST_F(WizardTables, PriceTypesFollowTheRowsOfPDescBitByBit) {
    // 31 is 1 + 2 + 4 + 8 + 16, so the format holds back none of the four types and the rows of
    // the table alone decide.
    document->SetPriceFormat(31);
    auto* table = CDatabase::GetInstance()->FindTable("PDesc");
    ASSERT_NE(table, nullptr);
    const std::vector<std::pair<std::string, int>> types{{"pa", 1}, {"pb", 2}, {"pc", 4}, {"pd", 8}};
    for (const auto& [name, bit] : types) {
        // Each pass deletes three of the four types, so the demo is loaded again to bring the rows
        // back.
        ASSERT_TRUE(env->LoadDemo());
        // Looked up again after the load, because a pointer from before it need not belong to the
        // catalogue now in use.
        table = CDatabase::GetInstance()->FindTable("PDesc");
        // A two-row table: the type and the adjusted price.
        for (const auto& [other, otherBit] : types)
            if (other != name)
                table->DeleteByKey(other, false);
        ConfigModel model;
        RecordingWidget* window =
            static_cast<RecordingWidget*>(widgets.Create({WidgetKind::Wizard}).release());
        std::unique_ptr<RecordingWidget> owner(window);
        WizardCtr controller;
        MVC triad(&model, window, &controller);
        window->Raise(E::GET_PRICE_TYPE);
        const auto* list = window->Last(E::UPDATE_PRICE_TYPE_LIST)->Get<std::vector<PriceData>>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 1u) << name;
        // The bit has to come from the name of the row. For "pc" it is 4, although the table is
        // down to two rows and a bit counted by position could only be 1 or 2.
        EXPECT_EQ(list->front().get_Type(), bit) << name;
    }
}

TEST_F(WizardTables, PriceTypesOnlyThoseThePriceFormatShows) {
    // The format shows 1, 4 and 16. Types 2 and 8 are left out because their bits are missing, and
    // 16 must not come back although its bit is set.
    document->SetPriceFormat(1 | 4 | 16);
    std::vector<int> bits;
    for (const PriceData& each : ConfigModel::PriceTypeList())
        bits.push_back(each.get_Type());
    EXPECT_EQ(bits, (std::vector<int>{1, 4}));
}

TEST_F(WizardTables, RaidLevelsFollowBaysSupportAndSas) {
    struct Case {
        int bays;
        int support;
        bool sas;
        std::vector<int> levels;
    };
    // Below two bays only type 1 is left, even with all support bits set; with two bays and no
    // support the list is empty. Otherwise the support bits add to type 1: 3 brings types 2 and 3,
    // 12 brings 4 and 5, and 48 brings 6, with 7 joining only on a server of kind SAS.
    const Case cases[] = {
        {1, 63, false, {1}},       {0, 63, false, {1}},
        {2, 0, false, {}},         {2, 3, false, {1, 2, 3}},
        {3, 12, false, {1, 4, 5}}, {4, 48, false, {1, 6}},
        {4, 48, true, {1, 6, 7}},  {8, 63, true, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& each : cases) {
        // The bays are a field of the drive compartment's row, the support bits one of the
        // server's own row; both are written before the server is created from them.
        SetField("G-CMP-VX220-HDD", "hddBays", std::to_string(each.bays));
        SetField("G-VX220", "raidsup", std::to_string(each.support));
        IComponent* server = NewServer();
        if (each.sas)
            server->AddKind("SAS");
        PagesOf(server, [&](RecordingWidget&) {
            Show("RAID Type");
            EXPECT_EQ(Levels(widgets.Find(WidgetKind::Raid)), each.levels)
                << each.bays << " bays, raidsup " << each.support << (each.sas ? " SAS" : "");
        });
        // Removed so that the servers of earlier cases do not pile up in the unconfigured area.
        document->DeleteComponent(server);
    }
}

TEST_F(WizardTables, StoredRaidLevelIsSentBackExceptNoRaid) {
    IComponent* server = NewServer();
    for (int stored : {1, 3}) {
        server->SetRaidMode("DEFAULT_MODE", stored);
        PagesOf(server, [&](RecordingWidget&) {
            Show("RAID Type");
            // Last gives null when no such update was sent. That is what level 1 must lead to,
            // while level 3 has to arrive with its own number.
            const MVCArgs* selected = widgets.Find(WidgetKind::Raid)->Last(E::UPDATE_RAID_TYPE_SELECTED);
            if (stored == 1)
                EXPECT_EQ(selected, nullptr);
            else
                ASSERT_TRUE(selected && selected->Get<int>() && *selected->Get<int>() == stored);
        });
    }
}

TEST_F(WizardTables, MemoryOptionsPageAndItsEntriesFollowTheBits) {
    namespace M = MemoryEntry;
    struct Case {
        int memopt, memintleav, mempref;
        bool page;
        std::set<int> hiddenEntries;
        std::set<int> hiddenSections;
    };
    // A mask with a single bit offers no choice and brings no page: memopt 8 alone, or memintleav
    // 2 alone. With two or more bits the page appears, and entries whose bit is missing are
    // hidden: memopt 6 is 2 + 4 and lacks the 8 of TALVERIN_ENTRY, 10 is 2 + 8 and lacks the 4 of
    // HOT_SPARE_ENTRY, and mempref 12 lacks the 2 of COST_ENTRY that 14 has. A section without a
    // choice is hidden whole.
    const Case cases[] = {
        {6, 0, 0, true, {M::TALVERIN_ENTRY}, {M::MEMORY_INTERLEAVING_SECTION, M::MEMORY_PREFERENCES_SECTION}},
        {10,
         0,
         0,
         true,
         {M::HOT_SPARE_ENTRY},
         {M::MEMORY_INTERLEAVING_SECTION, M::MEMORY_PREFERENCES_SECTION}},
        {8, 0, 0, false, {}, {}},
        {0, 2, 0, false, {}, {}},
        {0, 6, 12, true, {M::COST_ENTRY}, {M::MEMORY_OPTION_SECTION}},
        {0, 0, 14, true, {}, {M::MEMORY_OPTION_SECTION, M::MEMORY_INTERLEAVING_SECTION}},
    };
    for (const Case& each : cases) {
        SetField("G-VX220", "memopt", std::to_string(each.memopt));
        SetField("G-VX220", "memintleav", std::to_string(each.memintleav));
        SetField("G-VX220", "mempref", std::to_string(each.mempref));
        IComponent* server = NewServer();
        const auto pages = PagesOf(server);
        // Page names are written as group and caption with a slash between them, so this also
        // checks that the page sits in the Memory group.
        const bool hasPage = std::find(pages.begin(), pages.end(), "Memory/Options") != pages.end();
        EXPECT_EQ(hasPage, each.page) << each.memopt << "/" << each.memintleav << "/" << each.mempref;
        document->DeleteComponent(server);
    }
    // The trimming of the panel, on a wizard that stays open.
    for (const Case& each : cases) {
        // Cases without the page have no panel to trim; their empty sets in the table are not
        // compared.
        if (!each.page)
            continue;
        SetField("G-VX220", "memopt", std::to_string(each.memopt));
        SetField("G-VX220", "memintleav", std::to_string(each.memintleav));
        SetField("G-VX220", "mempref", std::to_string(each.mempref));
        IComponent* server = NewServer();
        PagesOf(server, [&](RecordingWidget&) {
            // The hidden entries and sections are kept on the panel, so they are compared inside
            // the step, with the wizard still open.
            RecordingWidget* memory = widgets.Find(WidgetKind::Memory);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(memory->hiddenEntries, each.hiddenEntries) << each.memopt << "/" << each.mempref;
            EXPECT_EQ(memory->hiddenSections, each.hiddenSections) << each.memopt << "/" << each.mempref;
        });
        document->DeleteComponent(server);
    }
}

TEST_F(WizardTables, PageSets) {
    // The demo's rack server: its storage pages make a group, the Controllers page last in it.
    IComponent* server = NewServer();
    const auto pages = PagesOf(server);
    const std::vector<std::string> storage{"Storage/RAID Type", "Storage/Internal", "Storage/FC/iSCSI",
                                           "Storage/External Tape", "Storage/Controllers"};
    // A search for the whole run demands that the five pages stand next to each other in this
    // order; separate finds would accept them scattered. In "Storage/FC/iSCSI" only the first
    // slash parts the group from the caption.
    auto at = std::search(pages.begin(), pages.end(), storage.begin(), storage.end());
    EXPECT_NE(at, pages.end()) << ::testing::PrintToString(pages);
    EXPECT_EQ(pages.front(), "Processors");
    EXPECT_EQ(pages.back(), "Summary");
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Unconfigured"), pages.end());

    // A configure-to-order server never gets the Unconfigured page.
    server->AddKind("CTO");
    const auto cto = PagesOf(server);
    EXPECT_EQ(std::find(cto.begin(), cto.end(), "Unconfigured"), cto.end());
    EXPECT_EQ(cto.size(), pages.size() - 1);

    // Nothing applies to a rack: the Summary page alone, without Back and Next.
    IComponent* rack = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-VR42", 1, nullptr, false);
    ASSERT_NE(rack, nullptr);
    std::set<std::string> hidden;
    // The hidden buttons belong to the wizard window, not to a page, and are copied while it is
    // open.
    const auto summary = PagesOf(rack, [&](RecordingWidget& window) { hidden = window.hiddenButtons; });
    EXPECT_EQ(summary, std::vector<std::string>{"Summary"});
    EXPECT_EQ(hidden, (std::set<std::string>{ButtonTypes::NEXT_BUTTON, ButtonTypes::BACK_BUTTON}));
}

// The pages follow the server's slots and the catalogue's compatibilities: a unit with adapter
// slots and controllers alone gets both pages without a group; a server with internal and
// external storage gets the group with the RAID page first. Each page hides the buttons its
// parts have no use for.
TEST_F(WizardTables, PageSetsFollowSlotsAndCompatibilities) {
    const std::string catalogue = env->Demo() + "Database/common/";
    // Puts the rows before the last closing DATA tag, where they become the last rows of the file.
    // The mark includes its two leading blanks; if it is not found, insert throws instead of
    // writing a damaged file.
    auto append = [&](const std::string& file, const std::string& rows) {
        std::string text = ReadFile(catalogue + file);
        text.insert(text.rfind("  </DATA>"), rows);
        WriteFile(catalogue + file, text);
    };
    std::string servers = ReadFile(catalogue + "Servers.xml");
    // 18 is the length of the gid element searched for, 5 + 7 + 6 characters, so the new element
    // lands right behind it. Its value is the one the compartment row below carries as well, which
    // ties that compartment to this unit.
    servers.insert(servers.find("<gid>G-BXS10</gid>") + 18, "\n      <cmpk>BXS10</cmpk>");
    WriteFile(catalogue + "Servers.xml", servers);
    append("Compartments.xml",
           "    <ROW><gid>G-CMP-BXS10-PCI</gid><cmpk>BXS10</cmpk><nm>Slots</nm><desc>Slots</desc>"
           "<active>true</active><statusint>2</statusint><hidexplr>1</hidexplr>"
           "<famlst><famk>PCI_SLOT</famk></famlst><wghtcap>5</wghtcap><esid>ES-PCI-2</esid>"
           "<pciSlots>2</pciSlots></ROW>\n");
    // The first row makes a controller compatible with the small unit. The second gives the rack
    // server an external storage unit, which brings the External page that the plain demo does not
    // show for it.
    append("Specifications.xml",
           "    "
           "<ROW><sgid>G-BXS10</sgid><cmpType>Controllers</cmpType><tbl>Cards</tbl><cgid>G-CARD-RAID8</"
           "cgid></ROW>\n"
           "    <ROW><sgid>G-VX220</sgid><cmpType>External Storage</cmpType><tbl>DiskDrives</tbl>"
           "<cgid>G-VS12</cgid></ROW>\n");
    // The edits so far are only in the files; this load brings them into the database, so it has
    // to come before the first server is created.
    ASSERT_TRUE(env->LoadDemo());

    IComponent* unit = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-BXS10", 1, nullptr, false);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(PagesOf(unit), (std::vector<std::string>{"Controllers", "PCI", "Summary"}));

    std::map<std::string, std::set<std::string>> hidden;
    RecordingWidget* raid = nullptr;
    std::set<int> raidSections;
    bool externalTape = false;
    const auto pages = PagesOf(NewServer(), [&](RecordingWidget&) {
        for (const char* caption : {"Processors", "Internal", "External", "PCI"}) {
            RecordingWidget* page = widgets.Page(caption);
            ASSERT_NE(page, nullptr) << caption;
            // The buttons are recorded on the selector inside the page, not on the page, and the
            // page's section is the key to find it.
            hidden[caption] = widgets.Find(WidgetKind::Selector, page->GetSpec().section)->hiddenButtons;
        }
        raid = widgets.Find(WidgetKind::Raid);
        raidSections = raid->hiddenSections;
        // True only if the external tape choice is offered and the internal one is not, in line
        // with the page list below, which has External Tape and no internal tape page.
        externalTape = raid->externalTape && !raid->internalTape;
    });
    const std::vector<std::string> storage{"Storage/RAID Type",     "Storage/Internal",
                                           "Storage/External",      "Storage/FC/iSCSI",
                                           "Storage/External Tape", "Storage/Controllers"};
    EXPECT_NE(std::search(pages.begin(), pages.end(), storage.begin(), storage.end()), pages.end())
        << ::testing::PrintToString(pages);
    const std::set<std::string> both{ButtonTypes::COPY_BUTTON, ButtonTypes::CONFIGURE_BUTTON};
    // A caption that was never filled in would give an empty set here and fail, so these
    // comparisons also show that the step reached every page.
    EXPECT_EQ(hidden["Processors"], both);
    EXPECT_EQ(hidden["Internal"], both);
    // Configure stays on this page, unlike on the other three.
    EXPECT_EQ(hidden["External"], std::set<std::string>{ButtonTypes::COPY_BUTTON});
    EXPECT_EQ(hidden["PCI"], both);
    // The RAID page shows the choices of the storage pages there are: no SCSI or PCI expansion.
    EXPECT_EQ(raidSections, (std::set<int>{4, 5}));
    EXPECT_TRUE(externalTape);

    // The enclosure's Main page copies and configures its blades, unless the enclosure is one
    // n-way server, whose blades are not copied.
    IComponent* enclosure = NewServer("G-BX700");
    // The order counts: the kind added in the second pass stays on the enclosure, so the plain
    // case has to be first.
    for (const bool nWay : {false, true}) {
        if (nWay)
            enclosure->AddKind("N_WAY");
        std::set<std::string> main;
        IComponent* view = nullptr;
        std::vector<std::pair<int, int>> pictures;
        PagesOf(enclosure, [&](RecordingWidget&) {
            RecordingWidget* selector = widgets.Find(WidgetKind::Selector, SectionType::COMPOUND_MAIN);
            main = selector->hiddenButtons;
            // The view of the installed parts has to be bound to the enclosure itself, which is
            // compared by address below.
            view = selector->installedView;
            for (const auto& placed : widgets.Page("Front, Rear View")->placed) {
                const auto* picture = static_cast<RecordingWidget*>(placed.item);
                EXPECT_EQ(picture->GetSpec().component, enclosure);
                // Each picture is noted as its side and the column it was placed in: side 0 at
                // column 1, then side 1 at column 6. The order of placing is compared too.
                pictures.emplace_back(picture->GetSpec().side, placed.column);
            }
        });
        EXPECT_EQ(main, nWay ? std::set<std::string>{ButtonTypes::COPY_BUTTON} : std::set<std::string>{});
        EXPECT_EQ(view, enclosure);
        EXPECT_EQ(pictures, (std::vector<std::pair<int, int>>{{0, 1}, {1, 6}}));
    }
}

// What the rules answer decides whether a page may be left and whether the messages are shown.
TEST_F(WizardTables, ValidationMatrix) {
    // Replaces the validation rules in the test's own copy with one block per kind of answer:
    // messages with STOP, messages with EXIT, messages with HALT, and HALT without messages. A
    // section without a block falls through to the last EXIT.
    WriteFile(env->copy.path() + "Solutions/GeneralPurpose/Rules/Validation.rul",
              "if ( Mode ( VALIDATE_PROCESSOR_SECTION ) ) {\n"
              "    AddMessage ( MESSAGE , MSG_WIZARD_NO_PROCESSOR ) ;\n"
              "    AddMode ( THIS , STOP ) ;\n"
              "    return EXIT;\n"
              "}\n"
              "if ( Mode ( VALIDATE_MEMORY_SECTION ) ) {\n"
              "    AddMessage ( MESSAGE , MSG_WIZARD_NO_PROCESSOR ) ;\n"
              "    return EXIT;\n"
              "}\n"
              "if ( Mode ( VALIDATE_PCI_SECTION ) ) {\n"
              "    AddMessage ( MESSAGE , MSG_WIZARD_NO_PROCESSOR ) ;\n"
              "    return HALT;\n"
              "}\n"
              "if ( Mode ( VALIDATE_PSU_SECTION ) ) {\n"
              "    return HALT;\n"
              "}\n"
              "return EXIT;\n");
    // The rule manager is a single instance holding the rules it has loaded; it is destroyed so
    // that the next one is filled from the file just written.
    TSLY::Domain::Rules::CRuleManager::Destroy();
    ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
    struct Case {
        SectionType section;
        bool refused;
        bool shown;
    };
    // A page is refused exactly when there are messages. They are shown only if the rules also
    // ended normally and did not set STOP, which leaves the memory case; HALT without a message
    // holds nobody back.
    const Case cases[] = {
        {SectionType::PROCESSOR, true, false}, // "STOP" with messages
        {SectionType::MEMORY, true, true},     // messages and 7
        {SectionType::PCI, true, false},       // messages and another result
        {SectionType::PSU, false, false},      // no messages, another result
        {SectionType::SUMMARY, false, false},  // no key at all
    };
    IComponent* server = NewServer();
    PagesOf(server, [&](RecordingWidget&) {
        RecordingWidget* box = widgets.Find(WidgetKind::MessageBox);
        ASSERT_NE(box, nullptr);
        for (const Case& each : cases) {
            // The box keeps the messages of the earlier cases, so each case is judged by the
            // difference and not by the total.
            const size_t before = box->Got(E::DISPLAY_MESSAGE).size();
            // Shared with the page that answers: the request goes out without a section or a
            // verdict, and both are read from the same object once Raise has returned.
            auto data = std::make_shared<ValidateData>();
            // The request is raised on the page itself, so the section found in the data
            // afterwards shows that the page filled in its own.
            widgets
                .Page(each.section == SectionType::PROCESSOR ? "Processors"
                      : each.section == SectionType::MEMORY  ? "Memory"
                      : each.section == SectionType::PCI     ? "PCI"
                      : each.section == SectionType::PSU     ? "Power Supply Units"
                                                             : "Summary")
                ->Raise(E::VALIDATE_SECTION, DataType::VALIDATE_DATA, data);
            EXPECT_EQ(data->GetSectionType(), each.section);
            EXPECT_EQ(data->Cancel(), each.refused) << static_cast<int>(each.section);
            EXPECT_EQ(box->Got(E::DISPLAY_MESSAGE).size() - before, each.shown ? 1u : 0u)
                << static_cast<int>(each.section);
        }
        // Only the memory case displays anything, so the last message in the box is the one from
        // its rule.
        const auto* shown = box->Last(E::DISPLAY_MESSAGE)->Get<std::shared_ptr<SectionData>>();
        ASSERT_TRUE(shown && *shown);
        ASSERT_EQ((*shown)->GetMessageList().size(), 1u);
        // The rule names a message key; what reaches the box is the text belonging to that key.
        EXPECT_EQ((*shown)->GetMessageList().front().GetMessage(),
                  "The server needs at least one processor.");
    });
}

// The slot lines of a page count the parts the server comes with as well as those added: the
// demo tower has one standard processor, memory module, power supply and disk.
TEST_F(WizardTables, InstalledLinesCountTheStandardPartsInTheirSlots) {
    struct Case {
        const char* caption;
        SectionType section;
        std::vector<std::string> lines;
    };
    // Each line is the title and the value joined by a blank, and the vectors are compared whole,
    // so order and number of lines count as well. In memory, one module of 8GB fills one of four
    // slots.
    const std::vector<Case> cases{
        {"Processors", SectionType::PROCESSOR, {"Used Slots 1", "Maximum Slots 1"}},
        {"Memory",
         SectionType::MEMORY,
         {"Used Slots 1", "Maximum Slots 4", "Installed Memory 8GB", "Maximum Memory 64GB"}},
        {"Power Supply Units", SectionType::PSU, {"Used Bays 1", "Maximum Bays 2"}},
    };
    // Both towers have to give the same lines, so one table serves them.
    for (const char* key : {"G-VT250", "G-VT150"}) {
        PagesOf(NewServer(key), [&](RecordingWidget&) {
            for (const Case& each : cases) {
                Show(each.caption);
                // Each section has an information panel of its own, so the kind of widget alone
                // would not single it out.
                RecordingWidget* info = widgets.Find(WidgetKind::InstalledInfo, each.section);
                ASSERT_NE(info, nullptr) << key << " " << each.caption;
                const MVCArgs* args = info->Last(E::UPDATE_INSTALLED_INFO);
                ASSERT_NE(args, nullptr) << key << " " << each.caption;
                std::vector<std::string> lines;
                for (const InstalledData& line :
                     (*args->Get<std::shared_ptr<SectionData>>())->GetInstalledInfoCollection())
                    lines.push_back(line.GetTitle() + " " + line.GetData());
                EXPECT_EQ(lines, each.lines) << key << " " << each.caption;
            }
        });
    }
    // An added processor fills the second socket of the rack server.
    IComponent* rack = NewServer("G-VX220");
    // Asked for directly, with no wizard open: the first line is the used sockets, the second the
    // maximum.
    const auto before = InstalledInfoLines(SectionType::PROCESSOR, rack);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].GetData(), "2");
    // The number of processors the server comes with is read rather than written here, so the
    // check below holds for any such number in the catalogue.
    const int standard = std::stoi(before[0].GetData());
    PagesOf(rack, [&](RecordingWidget&) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
    });
    // The step raised neither EXIT nor CANCEL: an inserted part is on the server at once and is
    // counted after the wizard has gone.
    EXPECT_EQ(InstalledInfoLines(SectionType::PROCESSOR, rack)[0].GetData(), std::to_string(standard + 1));
}

} // namespace
} // namespace TSLY::Test
