// Part lists and the model's totals.
#include "database/CTComponent.h"
#include "wizard/WizardTestEnv.h"

namespace TSLY::Test {
namespace {

using namespace TSLY::Wizard;
using TSLY::Services::Database::CDatabase;

class WizardParts : public WizardTest {
protected:
    // Each call makes a new part object, so two calls with one key give parts that can be matched
    // by content but not by address.
    static std::shared_ptr<IPartEntry> Part(const std::string& gid) {
        auto* row = dynamic_cast<CTComponent*>(CDatabase::GetInstance()->GetTemplate(gid));
        EXPECT_NE(row, nullptr) << gid;
        return std::make_shared<TemplatePart>(row);
    }
    // The lists come by value because each is moved into its CPartListInfo; the types default to
    // 1, so that a test names them only when they matter.
    static bool Same(PartCollection a, PartCollection b, int typeA = 1, int typeB = 1) {
        CPartListInfo first(typeA, std::move(a));
        CPartListInfo second(typeB, std::move(b));
        return first.IsSamePartListInfo(&second);
    }
};

// Catalogue keys are text ("G-CPU-8C20"): lists of different parts are told apart by the text.
TEST_F(WizardParts, ListsCompareByKeyTextInAnyOrder) {
    auto a = Part("G-CPU-8C20");
    auto b = Part("G-CPU-12C24");
    // A text key leaves the numeric id at 0, so comparing ids would give nothing to tell such
    // parts apart by.
    EXPECT_EQ(static_cast<IPart&>(*a).get_ID(), 0);
    EXPECT_FALSE(Same({a}, {b}));
    EXPECT_TRUE(Same({a, b}, {Part("G-CPU-12C24"), Part("G-CPU-8C20")}));
    // Each entry of the first list is found in the second and the lengths agree, so a plain
    // membership test would pass; repeated parts have to be counted.
    EXPECT_FALSE(Same({a, a}, {a, b}));
    EXPECT_TRUE(Same({}, {}));
    EXPECT_FALSE(Same({}, {a}));
    EXPECT_FALSE(Same({a}, {a}, 1, 2));
    auto category = std::make_shared<CCategory>(static_cast<IPart&>(*a).get_Description());
    // The category carries the part's own description, so the texts agree and only the kind of
    // entry tells them apart.
    EXPECT_FALSE(Same({category}, {a}));
    EXPECT_TRUE(Same({category}, {std::make_shared<CCategory>(static_cast<IPart&>(*a).get_Description())}));
}

TEST_F(WizardParts, UpdatePartListSendsAListAgainOnlyWhenItChanged) {
    // One cache serves all the calls, and each answer depends on what the calls before it left
    // there: an equal list built from new parts is held back, while a new type or a new part is
    // sent.
    OrderableCache cache;
    const CPartListInfo info(1, {Part("G-CPU-8C20")});
    EXPECT_TRUE(Utility::UpdatePartList(cache, info, SectionType::PROCESSOR));
    EXPECT_FALSE(
        Utility::UpdatePartList(cache, CPartListInfo(1, {Part("G-CPU-8C20")}), SectionType::PROCESSOR));
    EXPECT_TRUE(
        Utility::UpdatePartList(cache, CPartListInfo(2, {Part("G-CPU-8C20")}), SectionType::PROCESSOR));
    EXPECT_TRUE(
        Utility::UpdatePartList(cache, CPartListInfo(2, {Part("G-CPU-12C24")}), SectionType::PROCESSOR));
    EXPECT_TRUE(Utility::UpdatePartList(cache, info, SectionType::MEMORY));
}

// Capability bits of the server and its boards ("raidsup", "memopt", ...) are OR'ed: a server
// and a board that both support RAID-1 (2) do not add up to RAID-1E (4). Counts such as the
// drive bays are summed. Any integer field both rows carry shows the difference: the icon index.
TEST_F(WizardParts, CapabilityBitsAreCombinedCountsSummed) {
    IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-VX220", 1, nullptr, false);
    ASSERT_NE(server, nullptr);
    ComponentList compartments;
    server->GetChildsType("PROCESSOR_SLOT", compartments);
    ASSERT_FALSE(compartments.empty());
    IComponent* board = compartments.front();
    // The processor compartment plays the system board here: the totals below pick the children to
    // combine by this kind.
    board->AddKind("MOTHERBOARD");
    const auto iconIndex = [](const IComponent* component) {
        return static_cast<const TSLY::Services::Database::CTXmlBase*>(component->GetTemplate())
            ->GetIntValue("iconidx");
    };
    const int own = iconIndex(server);
    const int boards = iconIndex(board);
    // Without a common bit the two totals would agree and prove nothing: 1 | 2 and 1 + 2 are both
    // 3, while 3 | 1 is 3 and 3 + 1 is 4.
    ASSERT_NE(own & boards, 0);
    EXPECT_EQ(Utility::GetTotalBitsValue("iconidx", server, "MOTHERBOARD"), own | boards);
    EXPECT_EQ(Utility::GetTotalIntValue("iconidx", server, "MOTHERBOARD"), own + boards);
    EXPECT_EQ(Utility::GetTotalIntValue("hddBays", server, "STORAGE_BAY"), 8);
}

TEST_F(WizardParts, UsableDiskSpaceByRaidLevel) {
    IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
        "G-VX220", 1, nullptr, false);
    ASSERT_NE(server, nullptr);
    // Taken before any disk goes in, so the capacity above zero further down is due to the disks
    // added by the loop.
    EXPECT_EQ(Utility::GetMediumDiskCapacity("HDD", server), 0.0f);
    ComponentList bays;
    server->GetChildsType("STORAGE_BAY", bays);
    ASSERT_FALSE(bays.empty());
    for (int i = 0; i < 4; ++i) {
        IComponent* disk = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
            "G-HDD-600", 1, nullptr, false);
        // Each disk must be accepted by the bay, as the factors in the table below hold for
        // exactly four disks.
        ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(bays.front())->AddChild(disk, nullptr),
                  TSLY::Domain::Component::PLACE_DONE);
    }
    const float size = Utility::GetMediumDiskCapacity("HDD", server);
    ASSERT_GT(size, 0.0f);
    // Usable space in disks out of four: codes 0 and 1 keep all 4, codes 3 and 7 keep half, code 5
    // gives up one disk and keeps 3, and code 9 yields 0.
    const std::pair<int, float> cases[] = {{0, 4 * size}, {1, 4 * size}, {3, 2 * size},
                                           {5, 3 * size}, {7, 2 * size}, {9, 0.0f}};
    for (const auto& [level, usable] : cases) {
        // The level is stored on the server, the only argument GetUsableDiskSpace gets, and each
        // pass overwrites the one before.
        server->SetRaidMode("DEFAULT_MODE", level);
        EXPECT_FLOAT_EQ(Utility::GetUsableDiskSpace(server), usable) << level;
    }
}

} // namespace
} // namespace TSLY::Test
