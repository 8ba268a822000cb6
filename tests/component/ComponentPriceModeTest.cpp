/*
 * Checks what a component answers for its own price, what a holder adds up from the parts below
 * it, and how named modes are stored and read. The price tests hang parts with fixed figures into
 * groups, so the expected sums need no price list. Negative results are codes rather than amounts,
 * and the sums must skip them. The mode tests write through several setters and then read back by
 * name and kind.
 */
#include "ComponentTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"

#include <memory>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Shopping::CPriceList;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PB;

namespace {

// A part whose own price and total are fixed, so that what a holder adds up can be seen
// whatever price columns the user may see.
class PricedPart : public CComponent {
public:
    PricedPart(double price, double total) : m_dPrice(price), m_dTotal(total) {}
    double GetPrice(int) const override { return m_dPrice; }
    double GetTotalPrice(int) const override { return m_dTotal; }

private:
    double m_dPrice;
    double m_dTotal;
};

class PriceModeTest : public TSLY::Test::ComponentTest {};

TEST_F(PriceModeTest, APartWithoutPricesOrAlreadyOwnedHasNoPriceOfItsOwn) {
    CComponent part;
    // Without a price object the answer is the code -3, shown as "standard", while the total turns
    // it into 0.
    EXPECT_EQ(part.GetPrice(PA), -3);
    EXPECT_EQ(part.GetPriceStr(PA), "standard");
    EXPECT_EQ(part.GetTotalPrice(PA), 0);
    EXPECT_EQ(part.GetPriceObject(), nullptr);

    part.SetPrice(PA, 100);
    // A second price of the same type overwrites the first: 100 becomes 120, and with PB the list
    // holds two entries, not three.
    part.SetPrice(PA, 120);
    part.SetPrice(PB, 7);
    ASSERT_NE(part.GetPriceObject(), nullptr);
    const auto& entries = part.GetPriceObject()->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetValue(), 120);
    // No catalogue has opened a price column: the price is there but not for this user.
    EXPECT_EQ(part.GetPrice(PA), -4);
    EXPECT_EQ(part.GetTotalPrice(PA), 0);

    // The existing status wins over the stored price, so the answer goes from -4 back to -3.
    part.SetExternalStatus(EXISTING);
    EXPECT_EQ(part.GetPrice(PA), -3);
}

TEST_F(PriceModeTest, TotalsAddThePositiveTotalsOfAttachedPartsAndChildren) {
    CGroupComponent server;
    server.SetPrice(PA, 1000);
    for (double total : {200.0, -3.0, -4.0, 0.0, 0.5})
        server.AddChild(new PricedPart(total, total), nullptr);
    server.AttachChild(new PricedPart(30, 30));
    // Associated parts are priced where the cart lists them.
    auto* manual = new PricedPart(50, 50);
    server.AddVirtualComponent(manual);
    // 200 + 0.5 + 30: the codes -3 and -4 add nothing, and neither do the server's own 1000 or the
    // manual's 50.
    EXPECT_EQ(server.GetTotalPrice(PA), 230.5);

    server.SetExternalStatus(EXISTING);
    EXPECT_EQ(server.GetTotalPrice(PA), 230.5);
}

TEST_F(PriceModeTest, SubtreePriceCountsEveryDescendantButNotItself) {
    CGroupComponent rack;
    auto* server = new CGroupComponent;
    rack.AddChild(server, nullptr);
    // Price and total differ here, so a sum that asked the parts for their totals would show 999s.
    server->AddChild(new PricedPart(10, 999), nullptr);
    server->AddChild(new PricedPart(-3, 999), nullptr);
    server->AddVirtualComponent(new PricedPart(5, 999));
    rack.AttachChild(new PricedPart(2, 999));
    rack.SetPrice(PA, 1000);
    // 10 + 5 + 2: unlike the total above, this sum takes in associated parts. The -3 is skipped.
    EXPECT_EQ(rack.GetSubtreePrice(PA), 17);
}

TEST_F(PriceModeTest, ModesAreReadAndWrittenByNameAndKind) {
    CComponent part;
    std::vector<Mode::IMode*> modes;
    part.GetModes(modes);
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(part.GetModeText(Mode::RAID_MODE, "DEFAULT_MODE"), "MODE_NOT_SUPPORTED");

    part.AddMode("DEFAULT_MODE", Mode::MEMORY_OPTION_MODE, 1);
    // The same name and kind may be added twice; both stay in the list and a read finds the newer
    // value, 2.
    part.AddMode("DEFAULT_MODE", Mode::MEMORY_OPTION_MODE, 2);
    part.SetBoolMode("ADD_INTERNAL_STORAGE_MODE", 1);
    part.SetIntMode("SLOTS", 4);
    part.AddModeFromText("MIRROR", "BOOL_MODE", "TRUE");
    // An unknown kind name adds no mode, so six calls leave five.
    part.AddModeFromText("IGNORED", "NO_SUCH_MODE", "1");
    part.GetModes(modes);
    ASSERT_EQ(modes.size(), 5u);
    std::vector<std::string> names;
    for (const Mode::IMode* mode : modes)
        names.push_back(mode->GetName());
    // The newest mode stands first.
    EXPECT_EQ(names, (std::vector<std::string>{"MIRROR", "SLOTS", "ADD_INTERNAL_STORAGE_MODE", "DEFAULT_MODE",
                                               "DEFAULT_MODE"}));
    EXPECT_EQ(part.GetMemoryOptionMode("DEFAULT_MODE"), 2);
    EXPECT_EQ(part.GetBoolMode("ADD_INTERNAL_STORAGE_MODE"), 1);
    EXPECT_EQ(part.GetBoolMode("MIRROR"), 1);
    EXPECT_EQ(part.GetIntMode("SLOTS"), 4);
    // The name alone does not match: a bool mode asked for as a RAID mode reads 0.
    EXPECT_EQ(part.GetRaidMode("ADD_INTERNAL_STORAGE_MODE"), 0);
    EXPECT_EQ(part.GetModeText(Mode::INT_MODE, "SLOTS"), "4");

    // This changes a mode in place, while the next three setters find none of their kind and add
    // one each: 5 + 3 = 8.
    part.SetMemoryOptionMode("DEFAULT_MODE", 0);
    part.SetRaidMode("ARRAY", 5);
    part.SetMemoryInterleavingMode("DEFAULT_MODE", 2);
    part.SetMemoryPerformanceMode("DEFAULT_MODE", 1);
    EXPECT_EQ(part.GetMemoryOptionMode("DEFAULT_MODE"), 0);
    EXPECT_EQ(part.GetRaidMode("ARRAY"), 5);
    EXPECT_EQ(part.GetMemoryInterleavingMode("DEFAULT_MODE"), 2);
    EXPECT_EQ(part.GetMemoryPerformanceMode("DEFAULT_MODE"), 1);
    modes.clear();
    part.GetModes(modes);
    EXPECT_EQ(modes.size(), 8u);
}

} // namespace
