// Servers configured with the wizard, saved and opened again: every part keeps its prices (none
// for the parts included in the server's price), the cart, the quote and the wizard show the same
// totals, and saving once more writes the same file.
#include "presentation/WizardSummary.h"
#include "wizard/MVCFacade.h"
#include "wizard/WizardTestEnv.h"

#include <regex>

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
namespace E = MVCEvent;

class WizardRoundTrip : public WizardTest {
protected:
    // What the wizard shows on each server, opened on it and cancelled: the total beside the pages
    // and the summary's total.
    std::string WizardTotals() {
        std::vector<IComponent*> servers;
        for (IComponent* child : document->GetUnConfigured()->GetChildList())
            if (child->IsA_m("SERVER"))
                servers.push_back(child);
        std::string text;
        for (IComponent* server : servers) {
            widgets.steps.push_back([&](RecordingWidget& wizard) {
                Show("Summary");
                const MVCArgs* total = wizard.Last(E::UPDATE_TOTAL);
                const MVCArgs* summary = widgets.Find(WidgetKind::Summary)->Last(E::UPDATE_SUMMARY);
                ASSERT_TRUE(total && summary);
                const auto& data = *summary->Get<std::shared_ptr<SectionData>>();
                const auto table = TSLY::Presentation::BuildSummary(data->GetParts(), data->GetPriceType());
                text += server->GetGlobalId() + " " + *total->Get<std::string>() + " summary " +
                        std::to_string(table.total) + "\n";
                wizard.Raise(E::CANCEL);
            });
            MVCFacade::GetInstance()->ReloadComponent(server);
        }
        return text;
    }
    static std::string WithoutNameAndDates(const std::string& text) {
        return std::regex_replace(
            text, std::regex("<(FILE_NAME|CREATION_DATE|MODIFICATION_DATE) V=\"[^\"]*\"/>"), "<$1/>");
    }
};

TEST_F(WizardRoundTrip, ASavedSolutionOpensAtTheSamePricesAndSavesAsTheSameFile) {
    // A rack server with processor, memory, disks and power cords; a smaller one; and a
    // configure-to-order tower whose system board the wizard put in.
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX220"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-12C24");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        Insert(SectionType::MEMORY, "G-MEM-16G");
        Show("Internal");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        Insert(SectionType::INTERNAL_STORAGE, "G-HDD-600");
        Show("Power Cord");
        Insert(SectionType::POWER_CORD, "G-CBL-C13C14-2M");
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXR", "G-VX110"); });
    widgets.steps.push_back([&](RecordingWidget& wizard) {
        Show("Processors");
        Insert(SectionType::PROCESSOR, "G-CPU-8C20");
        Show("Memory");
        Insert(SectionType::MEMORY, "G-MEM-8G");
        ASSERT_TRUE(ValidateAll(wizard));
        wizard.Raise(E::EXIT);
    });
    widgets.steps.push_back([&](RecordingWidget& window) { SelectAndConfigure(window, "VXT", "G-VT250"); });
    widgets.steps.push_back([&](RecordingWidget& window) {
        RecordingWidget* selector = widgets.Find(WidgetKind::CTOSelector);
        ASSERT_NE(selector, nullptr);
        selector->Raise(E::GET_FORM_FACTOR);
        selector->Raise(E::FORM_FACTOR_SELECTED, DataType::CTO_MOTHERBOARD_DATA, std::string("G-MB-T2"));
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    });
    widgets.steps.push_back([&](RecordingWidget& wizard) { wizard.Raise(E::EXIT); });
    for (int walk = 0; walk < 3; ++walk)
        MVCFacade::GetInstance()->LaunchWizard();
    EXPECT_EQ(widgets.shown, 7);
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    const std::string prices = Prices();
    ASSERT_NE(prices.find("standard"), std::string::npos) << "parts included in a server's price";

    const std::string first = (env->copy.dir / "first.tp3").string();
    ASSERT_EQ(Save(first), TSLY::Document::STORAGE_DONE);
    const std::string totals = WizardTotals();
    NewDocument();
    ASSERT_EQ(Load(first), CTp3::LOAD_DONE);
    EXPECT_EQ(Prices(), prices);
    const std::string second = (env->copy.dir / "second.tp3").string();
    ASSERT_EQ(Save(second), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(WithoutNameAndDates(ReadFile(second)), WithoutNameAndDates(ReadFile(first)));
    EXPECT_EQ(WizardTotals(), totals);
}

} // namespace
} // namespace TSLY::Test
