// What the pages do beyond inserting: the storage flags that hide pages and delete their parts,
// the summary, the running total and the restarts.
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CLocator.h"
#include "wizard/WizardTestEnv.h"

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
using TSLY::Domain::Component::CComponentFactory;
using TSLY::Domain::Component::CComponentPool;

class WizardPages : public WizardTest {};

// The checks run inside the step handed to Open, while the wizard is up and its recording widgets
// can be asked what they were sent.
TEST_F(WizardPages, ClearingAStorageFlagHidesItsPageAndDeletesItsParts) {
    IComponent* server = NewServer();
    Open(server, [&](RecordingWidget&) {
        Show("Internal");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        // Without this count, the zero after the flag is cleared could also mean that the disk was
        // never inserted.
        ASSERT_EQ(Count("HDD"), 1);
        RecordingWidget* raid = widgets.Find(WidgetKind::Raid);
        raid->Raise(E::SET_ADD_INTERNAL_STORAGE, DataType::PROPERTY_BOOL, false);
        EXPECT_EQ(Count("HDD"), 0);
        EXPECT_EQ(server->GetBoolMode("ADD_INTERNAL_STORAGE_MODE"), 0);
        // Every tab control is told, the storage group's nested one included.
        RecordingWidget* storage = widgets.Page("Storage")->contained;
        ASSERT_NE(storage, nullptr);
        const MVCArgs* hide = storage->Last(E::HIDE_TAB);
        ASSERT_TRUE(hide && hide->Get<std::string>());
        EXPECT_EQ(*hide->Get<std::string>(), "Internal");
        raid->Raise(E::SET_ADD_INTERNAL_STORAGE, DataType::PROPERTY_BOOL, true);
        ASSERT_NE(storage->Last(E::SHOW_TAB), nullptr);
        EXPECT_EQ(*storage->Last(E::SHOW_TAB)->Get<std::string>(), "Internal");
        // A tape choice clears the other tape flag.
        server->SetBoolMode("ADD_EXTERNAL_TAPE_MODE", 1);
        // The external flag was set on the server directly, not through the page, so the 0
        // expected next can come only from this request for the internal tape.
        raid->Raise(E::SET_ADD_INTERNAL_TAPE, DataType::PROPERTY_BOOL, true);
        EXPECT_EQ(server->GetBoolMode("ADD_EXTERNAL_TAPE_MODE"), 0);
        // A request of another payload code changes nothing.
        raid->Raise(E::SET_ADD_INTERNAL_STORAGE, DataType::PROPERTY_STRING, std::string("false"));
        // The flag has been 1 since the request with true above; had the text "false" been taken
        // as a request to clear it, 0 would be read here.
        EXPECT_EQ(server->GetBoolMode("ADD_INTERNAL_STORAGE_MODE"), 1);
    });
}

TEST_F(WizardPages, SummaryListsTheServerFirstAndOnlyWhatWasOrdered) {
    IComponent* server = NewServer();
    std::vector<std::string> summary;
    std::string name, total;
    Open(server, [&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Summary");
        summary = KeysOf(PartsOf(widgets.Find(WidgetKind::Summary), E::UPDATE_SUMMARY));
        const MVCArgs* config = widgets.Find(WidgetKind::Summary)->Last(E::UPDATE_CONFIG_NAME);
        ASSERT_NE(config, nullptr);
        // Read before the rename is raised below, so this is the name the group had on its own and
        // the check after the wizard closes sees the new one.
        name = *config->Get<std::string>();
        widgets.Find(WidgetKind::Summary)
            ->Raise(E::CONFIG_NAME_CHANGED, DataType::PROPERTY_STRING, std::string("Web tier"));
        total = *wizard.Last(E::UPDATE_TOTAL)->Get<std::string>();
    });
    // The compartments (hidden from the explorer) and the parts the server comes with are left out.
    EXPECT_EQ(summary, (std::vector<std::string>{"G-VX220", "G-CPU-12C24"}));
    // Looking the group up by the server's run-time id shows that the renamed group is the one
    // that holds this server.
    auto* group = document->GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(name, "Config 1");
    EXPECT_EQ(group->GetName(), "Web tier");
    std::string expected;
    // The server's own total goes through the database's formatter, so the test compares texts
    // without fixing a price or a currency format.
    TSLY::Services::Database::CDatabase::GetInstance()->FormatPrice(1, server->GetTotalPrice(1), expected);
    EXPECT_EQ(total, expected);
}

TEST_F(WizardPages, AddAndRestartOpensTheSameModelAgainInTheSameGroup) {
    IComponent* server = NewServer();
    // Counted with the first server already there, so the restart has to add exactly one.
    const int servers = Count("SERVER");
    std::string banner;
    // Queued ahead of the step handed to Open: the first wizard shown takes this one and asks for
    // the restart, the second takes the other and exits.
    widgets.steps.push_back([&](RecordingWidget& wizard) { wizard.Raise(E::RESTART_WIZARD); });
    Open(server, [&](RecordingWidget& second) {
        banner = second.banner.first;
        second.Raise(E::EXIT);
    });
    EXPECT_EQ(widgets.shown, 2);
    EXPECT_EQ(Count("SERVER"), servers + 1);
    // The banner was read from the second wizard but is compared with the first server, which
    // holds only if both are the same model.
    EXPECT_EQ(banner, server->GetDescription());
    EXPECT_EQ(document->GetShoppingArea()->GetGroupList().size(), 1u);
}

} // namespace
} // namespace TSLY::Test
