// The wizard's servers, blades and operating systems reached the way a user orders them from the
// catalogue tree: picked in their folder, added, and the added server opened in the wizard.
#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "wizard/WizardTestEnv.h"

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
using TSLY::Services::Database::CComponentEntry;
using TSLY::Services::Database::CMenuEntry;

class WizardCatalogue : public WizardTest {
protected:
    // The folder at the path of labels from the catalogue's root, or null.
    static const CMenuEntry* Folder(const std::vector<std::string>& path) {
        const CMenuEntry* folder = TSLY::Services::Database::CDatabase::GetInstance()->GetFirst();
        for (const std::string& label : path) {
            if (!folder)
                return nullptr;
            const CMenuEntry* next = nullptr;
            for (const auto& child : folder->GetChildList())
                if (auto* sub = dynamic_cast<const CMenuEntry*>(child.get()); sub && sub->GetName() == label)
                    next = sub;
            folder = next;
        }
        return folder;
    }
    static std::vector<const CComponentEntry*> Parts(const CMenuEntry* folder) {
        std::vector<const CComponentEntry*> parts;
        for (const auto& child : folder->GetChildList())
            if (auto* part = dynamic_cast<const CComponentEntry*>(child.get()))
                parts.push_back(part);
        return parts;
    }
    void SetUp() override {
        WizardTest::SetUp();
        document->SetWorkingMode(2);
        document->GetConfiguration()->SetActiveArea(document->GetUnConfigured());
    }
    void TearDown() override {
        TSLY::Services::Database::CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        WizardTest::TearDown();
    }
    static int Count(const std::string& gid) { return WizardTest::Count("GID_" + gid); }
};

TEST_F(WizardCatalogue, ServersBladesAndSystemsArePickedAndAddedFromTheirFolders) {
    const struct {
        std::vector<std::string> path;
        std::vector<std::string> keys;
    } folders[] = {
        {{"Servers", "VT tower servers"}, {"G-VT150", "G-VT250"}},
        {{"Servers", "VX blade systems"}, {"G-BX700", "G-BL20", "G-BXS10"}},
        {{"Software", "Operating systems"},
         {"G-OS-LNX", "G-OSL-LNX-EN", "G-OSL-LNX-DE", "G-OS-WSV", "G-OSL-WSV-EN"}},
    };
    IComponent* enclosure = nullptr;
    for (const auto& each : folders) {
        const CMenuEntry* folder = Folder(each.path);
        ASSERT_NE(folder, nullptr) << each.path.back();
        std::vector<std::string> keys;
        for (const CComponentEntry* part : Parts(folder)) {
            const std::string gid = part->GetTemplate()->GetGlobalId();
            keys.push_back(gid);
            // Nothing picked in the area, except for the blade and the expansion unit: the
            // enclosure added just before them is picked, and they go into its bays.
            document->GetUnConfigured()->ClearCurrentComponent();
            if (enclosure)
                document->GetUnConfigured()->SelectComponent(enclosure);
            const int before = Count(gid);
            document->SelectTemplate(part->GetTemplate());
            EXPECT_EQ(document->CreateComponent(), 7) << gid;
            EXPECT_EQ(Count(gid), before + 1) << gid;
            if (gid == "G-BX700")
                enclosure = document->GetUnConfigured()->GetCurrentComponent();
        }
        EXPECT_EQ(keys, each.keys) << each.path.back();
        if (each.path.back() == "VX blade systems") {
            ASSERT_NE(enclosure, nullptr);
            ComponentList inside;
            enclosure->GetChildsType("BLADE_SERVER", inside);
            enclosure->GetChildsType("EXPANSION_UNIT", inside);
            EXPECT_EQ(inside.size(), 2u);
        }
        enclosure = nullptr;
    }

    // The tower added from the catalogue opens in the wizard with its standard processor counted.
    ComponentList towers;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponentsOfKind(towers, "GID_G-VT250");
    ASSERT_EQ(towers.size(), 1u);
    std::vector<std::string> lines;
    Open(towers.front(), [&](RecordingWidget&) {
        Show("Processors");
        const MVCArgs* args = widgets.Find(WidgetKind::InstalledInfo, SectionType::PROCESSOR)
                                  ->Last(MVCEvent::UPDATE_INSTALLED_INFO);
        ASSERT_NE(args, nullptr);
        for (const InstalledData& line :
             (*args->Get<std::shared_ptr<SectionData>>())->GetInstalledInfoCollection())
            lines.push_back(line.GetTitle() + " " + line.GetData());
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"Used Slots 1", "Maximum Slots 1"}));
}

} // namespace
} // namespace TSLY::Test
