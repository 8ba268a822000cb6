// The adjusted prices that the cart writes with price columns visible: a category's percentage
// scales only its own components, and equal parts of a group keep one adjusted price.
#include "component/PlacementTestEnv.h"
#include "database/CTComponent.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CShoppingArea.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/InMemoryRows.h"

#include <gtest/gtest.h>

#include <memory>

using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::CComponentPool;
using TSLY::Domain::Shopping::CPriceAdjustment;
using TSLY::Domain::Shopping::CShoppingArea;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;
using TSLY::Services::Database::CTComponent;
using TSLY::Services::Security::CSecurityCtr;

namespace {

class CartAdjustmentTest : public TSLY::Test::DemoPlacementTest {
protected:
    void SetUp() override {
        DemoPlacementTest::SetUp();
        security = CSecurityCtr::GetInstance();
        security->SetAccessLevel(2);
        security->LoadPriceColumns();
        ASSERT_NE(security->GetPriceFormat() & PA, 0);
        rows.Declare("gid", "varchar");
        rows.Declare("cmpCat", "int");
        cart = std::make_unique<CShoppingArea>();
    }
    void TearDown() override {
        parts.clear();
        cart.reset();
        CSecurityCtr::Destroy();
        DemoPlacementTest::TearDown();
    }
    // A picked part of the catalogue key and category with its list price.
    CComponent* Pick(const char* gid, const char* category, double price) {
        parts.push_back(std::make_unique<CComponent>());
        CComponent* part = parts.back().get();
        part->SetTemplate(rows.Make<CTComponent>({{"gid", gid}, {"cmpCat", category}}));
        part->SetPrice(PA, price);
        CComponentPool::GetInstance()->AddToShoppingArea(part);
        return part;
    }
    static double Adjusted(const CComponent* part) {
        double value = 0.0;
        for (const auto& entry : part->GetPriceObject()->GetEntries())
            if (entry->GetType() == PADJ)
                value = entry->GetValue();
        return value;
    }

    CSecurityCtr* security = nullptr;
    TSLY::Test::InMemoryRows rows;
    std::unique_ptr<CShoppingArea> cart;
    std::vector<std::unique_ptr<CComponent>> parts;
};

TEST_F(CartAdjustmentTest, ACategorysPercentageScalesOnlyItsOwnComponents) {
    CComponent* disk = Pick("G-DSK", "10", 200.0);
    CComponent* cable = Pick("G-CBL", "27", 50.0);
    CPriceAdjustment adjustment;
    ASSERT_TRUE(adjustment.SetPercentage(10, -10.0f));
    ASSERT_FALSE(adjustment.SetPercentage(27, -150.0f)); // would turn prices into markers
    cart->SetAdjustment(adjustment);
    EXPECT_DOUBLE_EQ(Adjusted(disk), 180.0);
    EXPECT_DOUBLE_EQ(Adjusted(cable), 50.0);

    // A second disk of the group takes the first one's adjusted price until the adjustment runs
    // again; with the automatic flag the next pick runs it.
    cart->SetAutomaticAdjustment(false);
    CComponent* second = Pick("G-DSK", "10", 300.0);
    EXPECT_DOUBLE_EQ(Adjusted(second), 180.0);
    cart->SetAutomaticAdjustment(true);
    EXPECT_TRUE(cart->GetAdjustment().GetAutomatic());
    Pick("G-CBL", "27", 50.0);
    EXPECT_DOUBLE_EQ(Adjusted(second), 270.0);
    EXPECT_DOUBLE_EQ(Adjusted(disk), 180.0);
}

// Equal parts follow the first of them that the group still holds; a pick adjusts the whole cart
// again once a percentage changed since it was last adjusted.
TEST_F(CartAdjustmentTest, EqualPartsFollowTheFirstLeftAndAPickCatchesUpWithChanges) {
    cart->SetAutomaticAdjustment(false);
    CComponent* first = Pick("G-DSK", "10", 100.0);
    first->SetPrice(PADJ, 90.0);
    CComponent* second = Pick("G-DSK", "10", 100.0);
    EXPECT_DOUBLE_EQ(Adjusted(second), 90.0);
    second->SetPrice(PADJ, 70.0);
    cart->RemoveComponent(first->GetRunTimeID());
    CComponent* third = Pick("G-DSK", "10", 100.0);
    EXPECT_DOUBLE_EQ(Adjusted(third), 70.0);
    // Back in the group, the first part is the last of them now.
    cart->DropComponent(first, cart->GetSelectedGroup());
    EXPECT_DOUBLE_EQ(Adjusted(first), 70.0);

    cart->SetAutomaticAdjustment(true);
    CComponent* cable = Pick("G-CBL", "27", 50.0);
    EXPECT_DOUBLE_EQ(Adjusted(second), 100.0);
    EXPECT_DOUBLE_EQ(Adjusted(cable), 50.0);
    ASSERT_TRUE(cart->SetCategoryPercentage(27, -20.0f));
    EXPECT_DOUBLE_EQ(Adjusted(cable), 50.0);
    Pick("G-DSK", "10", 100.0);
    EXPECT_DOUBLE_EQ(Adjusted(cable), 40.0);
}

} // namespace
