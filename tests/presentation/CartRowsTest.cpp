// The cart list of the "Shopping Cart" tab over a cart of the demo catalogue.
#include "presentation/CartRows.h"
#include "exports/QuoteTestEnv.h"
#include "foundation/CMessageList.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::Cart;
using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;
using TSLY::Test::QuoteTest;

using Cells = std::vector<std::string>;

// With the messages of the installation, which name the status of a part.
class CartRowsTest : public QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
    }
    void TearDown() override {
        CMessageList::Destroy();
        QuoteTest::TearDown();
    }
};

// A part that belongs to the holder and is shown with it.
CComponent* AssociatedPart(TSLY::Domain::Component::IComponent& holder, const std::string& description) {
    auto* part = new CComponent(); // the holder deletes it
    part->SetDescription(description);
    part->SetAssociated(true);
    holder.AdoptComponents({part});
    return part;
}

TEST_F(CartRowsTest, CartRowsShowEachFiledComponentWithStatusAndPrices) {
    Part({"G-SRV", "Server", "SRV", {{PA, 10}}, 1});
    Part({"G-DSK", "Disk", "DSK", {{PA, 5}}});
    cart->CreateGroup();
    const CartTable table = BuildCart(PA | PADJ, cart.get());
    std::vector<std::string> headings;
    for (const auto& heading : table.headings)
        headings.push_back(heading.text);
    EXPECT_EQ(headings, (Cells{"Description", "Part Number", "Status", "Position", "List price"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].flags, CART_DROP_TARGET);
    EXPECT_TRUE(table.rows[1].children.empty());
    ASSERT_EQ(table.rows[0].children.size(), 2u);
    const CartRow& server = table.rows[0].children[0];
    EXPECT_EQ(server.flags, CART_DRAGGABLE);
    EXPECT_EQ(server.cells[0], "Server");
    EXPECT_EQ(server.cells[1], "SRV");
    EXPECT_EQ(server.cells[2], "New");
    EXPECT_EQ(server.cells[4], "USD 10.00 ");
    EXPECT_EQ(table.rows[0].children[1].cells[2], "Existing");
}

TEST_F(CartRowsTest, PartsOfAComponentWithoutARowHangUnderTheNearestRow) {
    // Filed but hidden from lists: its part stands directly under the group.
    CComponent* hidden = Part({"G-KIT", "Kit", "KIT", {{PA, 1}}});
    hidden->SetExplorerDisplay(1);
    AssociatedPart(*hidden, "Kit rail");
    // A shown server holding a hidden bracket that holds a screw: the screw hangs under the server.
    CComponent* server = Part({"G-SRV", "Server", "SRV", {{PA, 10}}});
    auto* bracket = AssociatedPart(*server, "Bracket");
    bracket->SetExplorerDisplay(1);
    AssociatedPart(*bracket, "Screw");
    const CartTable table = BuildCart(PA, cart.get());
    ASSERT_EQ(table.rows.size(), 1u);
    const auto& rows = table.rows[0].children;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "Kit rail");
    // Only a component's own row leaves the group by a drag.
    EXPECT_EQ(rows[0].flags, 0);
    EXPECT_EQ(rows[1].cells[0], "Server");
    ASSERT_EQ(rows[1].children.size(), 1u);
    EXPECT_EQ(rows[1].children[0].cells[0], "Screw");
}

TEST_F(CartRowsTest, SlotsAndBaysStayInTheirOrderAsOneBlockAfterThePartsBeforeThem) {
    struct Case {
        std::vector<std::string> parts; // "S:" a slot, "B:" a bay, anything else a plain part
        Cells shown;
    };
    const std::vector<Case> cases{
        {{"Rail", "S:Slot B", "Fan", "S:Slot A"}, {"Rail", "S:Slot B", "S:Slot A", "Fan"}},
        {{"S:Slot B", "Rail", "B:Bay 2", "Fan"}, {"Rail", "Fan", "S:Slot B", "B:Bay 2"}},
        {{"Rail", "Fan"}, {"Rail", "Fan"}},
    };
    for (const Case& c : cases) {
        // Each case in a group of its own.
        cart->CreateGroup();
        CComponent* server = Part({"G-SRV", "Server", "SRV", {{PA, 10}}});
        for (const std::string& name : c.parts) {
            CComponent* part = AssociatedPart(*server, name);
            if (name.rfind("S:", 0) == 0)
                part->AddKind("SLOT");
            else if (name.rfind("B:", 0) == 0)
                part->AddKind("BAY");
        }
        const CartTable table = BuildCart(PA, cart.get());
        ASSERT_EQ(table.rows.back().children.size(), 1u);
        Cells shown;
        for (const CartRow& row : table.rows.back().children[0].children)
            shown.push_back(row.cells[0]);
        EXPECT_EQ(shown, c.shown) << c.parts.front();
    }
}

} // namespace
