// The bundled rack kit: its members made with it, placed into the rack that comes with it,
// and kept out of the cart.
#include "FactoryTestEnv.h"

#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"

#include <map>

using namespace TSLY::Domain::Component;

namespace {

using KitTest = TSLY::Test::FactoryTest;

TEST_F(KitTest, TheKitsMembersArePlacedIntoTheRackThatComesWithIt) {
    std::unique_ptr<IComponent> kit(Make("G-KIT-R25S"));
    ASSERT_TRUE(kit);
    EXPECT_TRUE(kit->IsKind("GROUP", false));
    EXPECT_TRUE(kit->IsKind("KIT", false));

    std::map<std::string, int> count;
    IComponent* rack = nullptr;
    for (IComponent* part : kit->GetAssociatedComponents(true)) {
        ++count[part->GetGlobalId()];
        EXPECT_EQ(part->GetLinkedComponent(), kit.get());
        if (part->GetGlobalId() == "G-VR25")
            rack = part;
    }
    EXPECT_EQ(count, (std::map<std::string, int>{
                         {"G-VR25", 1}, {"G-VK8", 1}, {"G-PDU-L8", 2}, {"G-CBL-KVM-3M", 8}}));
    ASSERT_TRUE(rack);
    EXPECT_TRUE(rack->IsAssociated());
    EXPECT_FALSE(rack->IsKitMember());

    // The switch and both PDUs go into rack units; the cables stay beside them.
    int unitsTaken = 0;
    for (IComponent* part : kit->GetAssociatedComponents(true)) {
        if (part == rack)
            continue;
        SCOPED_TRACE(part->GetGlobalId());
        EXPECT_TRUE(part->IsKitMember());
        EXPECT_TRUE(part->IsKind("KIT_MEMBER", false));
        if (part->IsKind("CABLE", false)) {
            EXPECT_EQ(part->GetContainer(), nullptr);
            EXPECT_TRUE(part->GetAttributeList().empty());
            continue;
        }
        EXPECT_EQ(part->GetContainer(), rack);
        EXPECT_EQ(part->GetAttributeList(), std::vector<std::string>{"FF_RACK"});
        EXPECT_EQ(part->GetInternalStatus(), 1);
        SpaceList holding;
        rack->GetEmptySpace()->CollectSpacesHolding(part, holding);
        EXPECT_FALSE(holding.empty());
        unitsTaken += static_cast<int>(holding.size());
    }
    EXPECT_GT(unitsTaken, 0);
    // Beside its two built-in side bays the rack holds the switch and the PDUs.
    ComponentList held = rack->GetChildList();
    EXPECT_EQ(std::erase_if(held, [](const IComponent* part) { return part->IsKind("SIDE_COMP", false); }),
              2u);
    EXPECT_EQ(held.size(), 3u);

    // The kit takes its members with it.
    kit.reset();
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
}

TEST_F(KitTest, OnlyTheKitGoesToTheCart) {
    TSLY::Test::RecordingCart cart;
    IComponent* kit = Factory()->CreateBriselObject("G-KIT-R25S", 1, nullptr, true);
    ASSERT_TRUE(kit);
    EXPECT_EQ(cart.GetComponentIds(), std::vector<int>{kit->GetRunTimeID()});
    IComponent* server = Factory()->CreateBriselObject("G-VX220", 1, nullptr, true);
    EXPECT_EQ(cart.GetComponentIds(), (std::vector<int>{kit->GetRunTimeID(), server->GetRunTimeID()}));
    delete server;
    delete kit;
    EXPECT_TRUE(cart.GetComponentIds().empty());
}

} // namespace
