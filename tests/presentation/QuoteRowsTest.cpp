// The quote tab's columns and rows over a cart of the demo catalogue.
#include "presentation/QuoteRows.h"
#include "exports/QuoteTestEnv.h"
#include "presentation/CartRows.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::Quote;
using TSLY::Domain::Shopping::PA;
using TSLY::Domain::Shopping::PADJ;
using TSLY::Domain::Shopping::PRICE_STANDARD;
using TSLY::Test::QuoteTest;

// Gathers the heading texts in column order, so one comparison covers their wording, order and
// number, including the empty last column.
std::vector<std::string> Headings(const QuoteTable& table) {
    std::vector<std::string> texts;
    for (const auto& heading : table.headings)
        texts.push_back(heading.text);
    return texts;
}

using Cells = std::vector<std::string>;

// Equal components within a group are counted in one row, and the extended price is the unit price
// times the quantity: 2 x 12345.67 = 24691.34. The same component in another group gets a row of
// its own, so quantities are not merged across racks.
TEST_F(QuoteTest, EqualComponentsShareOneRowPerGroup) {
    FillCart();
    const QuoteTable table = BuildQuote(PA | PADJ, cart.get());
    EXPECT_EQ(Headings(table),
              (Cells{"Description", "Part Number", "Qty", "List price - Unit", "List price - Extended",
                     "Adjusted price - Unit", "Adjusted price - Extended", ""}));
    EXPECT_TRUE(table.padjLast);
    ASSERT_EQ(table.rows.size(), 3u);
    const QuoteRow& first = table.rows[0];
    EXPECT_EQ(first.kind, QuoteRowKind::Group);
    EXPECT_EQ(first.cells[0], "Rack 1, main room");
    // The power strip is the customer's own: no row. Withdrawn and hidden prices keep their marker.
    ASSERT_EQ(first.children.size(), 3u);
    EXPECT_EQ(first.children[0].cells[0], "Server 2U, \"rack\" model");
    EXPECT_EQ(first.children[0].cells[1], "SRV-2U");
    EXPECT_EQ(first.children[0].cells[2], "2");
    EXPECT_EQ(first.children[0].cells[3], "USD 12345.67 ");
    EXPECT_EQ(first.children[0].cells[4], "USD 24691.34 ");
    EXPECT_EQ(first.children[1].cells[3], "WDFM");
    // A marker is not a number, so the extended cell repeats it instead of multiplying.
    EXPECT_EQ(first.children[1].cells[4], "WDFM");
    EXPECT_EQ(first.children[2].cells[4], first.children[2].cells[3]);
    // The server in the second group has a row there; disks with different prices stay apart.
    const QuoteRow& second = table.rows[1];
    ASSERT_EQ(second.children.size(), 4u);
    EXPECT_EQ(second.children[0].cells[2], "1");
    EXPECT_EQ(second.children[1].cells[3], "USD 100.00 ");
    EXPECT_EQ(second.children[2].cells[3], "USD 120.00 ");
    // The key tells rows apart even where the only difference is the price, here 100 against 120.
    EXPECT_NE(second.children[1].key, second.children[2].key);
    const QuoteRow& totals = table.rows[2];
    EXPECT_EQ(totals.kind, QuoteRowKind::Totals);
    EXPECT_FALSE(totals.checkable);
    // The title stands in the unit column and the sum beside it in the extended column.
    EXPECT_EQ(totals.cells[3], "Total :");
    EXPECT_EQ(totals.cells[4], "USD 38256.51 ");
}

TEST_F(QuoteTest, AdjustedPricesSplitOtherwiseEqualComponents) {
    // The test sets its own adjusted prices, so automatic adjustment is switched off first.
    cart->SetAutomaticAdjustment(false);
    for (const double adjusted : {9.0, 8.0, 9.0})
        Part({"G-SRV", "Server", "SRV", {{PA, 10}}})->SetPrice(PADJ, adjusted);
    const QuoteTable table = BuildQuote(PA | PADJ, cart.get());
    // The third part at 9 joins the first although the part at 8 lies between them, so grouping
    // does not need neighbours: two at 9 make 18, and one at 8 stays alone. The list price of 10
    // is the same for the three.
    ASSERT_EQ(table.rows[0].children.size(), 2u);
    EXPECT_EQ(table.rows[0].children[0].cells[2], "2");
    EXPECT_EQ(table.rows[0].children[0].cells[6], "USD 18.00 ");
    EXPECT_EQ(table.rows[0].children[1].cells[2], "1");
}

TEST_F(QuoteTest, StandardPriceShowsItsMarkerAndStaysOutOfTheTotals) {
    Part({"G-STD", "Rail kit", "RAIL", {{PA, PRICE_STANDARD}}});
    Part({"G-STD", "Rail kit", "RAIL", {{PA, PRICE_STANDARD}}});
    Part({"G-DSK", "Disk", "DSK", {{PA, 100}}});
    // The two rail kits still share a row with quantity 2, but they show the marker in both price
    // cells, and the total is the disk's 100 alone.
    const QuoteTable table = BuildQuote(PA, cart.get());
    const QuoteRow& rail = table.rows[0].children[0];
    EXPECT_EQ(rail.cells[2], "2");
    EXPECT_EQ(rail.cells[3], "standard");
    EXPECT_EQ(rail.cells[4], "standard");
    EXPECT_EQ(table.rows.back().cells[4], "USD 100.00 ");
}

TEST_F(QuoteTest, EmptyCartShowsOnlyTheTotalsTitles) {
    const QuoteTable table = BuildQuote(PA | PADJ, cart.get());
    ASSERT_EQ(table.rows.size(), 2u); // the empty default group and the totals
    EXPECT_TRUE(table.rows[0].children.empty());
    EXPECT_EQ(table.rows[1].cells, (Cells{"", "", "", "Total :", "", "Total :", "", ""}));
    // With no price type chosen there are no price columns and no totals row, so the default group
    // is the one row left. A null cart is accepted as well and also gives one row.
    const QuoteTable none = BuildQuote(0, cart.get());
    EXPECT_EQ(Headings(none), (Cells{"Description", "Part Number", "Qty", ""}));
    EXPECT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(BuildQuote(PA, nullptr).rows.size(), 1u);
}

// The steps build on each other. Ticking a group passes down to its rows, while clearing one row
// leaves its siblings ticked.
TEST_F(QuoteTest, TickingAGroupTicksItsRowsOnly) {
    FillCart();
    QuoteTable table = BuildQuote(PA, cart.get());
    EXPECT_FALSE(IsSelection(table));
    SetTicked(table.rows[0], true);
    EXPECT_TRUE(table.rows[0].children[2].ticked);
    EXPECT_FALSE(table.rows[1].children[0].ticked);
    SetTicked(table.rows[0].children[2], false);
    EXPECT_TRUE(table.rows[0].children[1].ticked);
    // Clearing the group also clears the rows still ticked from before. The totals row cannot be
    // checked, so ticking it does not count as a selection, whereas a single component row does.
    SetTicked(table.rows[0], false);
    SetTicked(table.rows.back(), true);
    EXPECT_FALSE(IsSelection(table));
    SetTicked(table.rows[1].children[3], true);
    EXPECT_TRUE(IsSelection(table));
}

// The catalogue lists the adjusted price before the list price.
class ReorderedQuoteColumnsTest : public QuoteTest {
protected:
    // Changes the installation the fixture works on, not the cart, so the new column order reaches
    // the quote through the catalogue.
    void PrepareInstallation(TSLY::Test::CatalogueTestEnv& environment) override {
        EditPriceColumn(environment, "padj", "", "");
    }
};

// Headings, cells and totals must follow one column order. The adjusted price now fills columns 3
// and 4 with 90 and 2 x 90 = 180, the list price fills 5 and 6 with 100 and 200, and padjLast
// turns false because the adjusted columns no longer come last.
TEST_F(ReorderedQuoteColumnsTest, EveryPriceStandsUnderItsOwnHeading) {
    cart->SetAutomaticAdjustment(false);
    for (int i = 0; i < 2; ++i)
        Part({"G-DSK", "Disk", "DSK", {{PA, 100}}})->SetPrice(PADJ, 90);
    const QuoteTable table = BuildQuote(PA | PADJ, cart.get());
    EXPECT_EQ(Headings(table),
              (Cells{"Description", "Part Number", "Qty", "Adjusted price - Unit",
                     "Adjusted price - Extended", "List price - Unit", "List price - Extended", ""}));
    EXPECT_FALSE(table.padjLast);
    EXPECT_EQ(table.rows[0].children[0].cells,
              (Cells{"Disk", "DSK", "2", "USD 90.00 ", "USD 180.00 ", "USD 100.00 ", "USD 200.00 ", ""}));
    EXPECT_EQ(table.rows[1].cells,
              (Cells{"", "", "", "Total :", "USD 180.00 ", "Total :", "USD 200.00 ", ""}));
}

// The catalogue lists the reseller price before the list price.
class ReorderedCartColumnsTest : public QuoteTest {
protected:
    // Moves the reseller column, as the fixture above does for the adjusted one.
    void PrepareInstallation(TSLY::Test::CatalogueTestEnv& environment) override {
        EditPriceColumn(environment, "pb", "", "");
    }
};

TEST_F(ReorderedCartColumnsTest, QuoteAndCartKeepEachPriceUnderItsOwnHeading) {
    using TSLY::Domain::Shopping::PB;
    // One disk makes the unit and extended prices equal, so a value of 80 or 100 shows by itself
    // which price type a cell took.
    Part({"G-DSK", "Disk", "DSK", {{PA, 100}, {PB, 80}}});
    const QuoteTable quote = BuildQuote(PA | PB, cart.get());
    EXPECT_EQ(Headings(quote),
              (Cells{"Description", "Part Number", "Qty", "Reseller price - Unit",
                     "Reseller price - Extended", "List price - Unit", "List price - Extended", ""}));
    EXPECT_EQ(quote.rows[0].children[0].cells[3], "USD 80.00 ");
    EXPECT_EQ(quote.rows[0].children[0].cells[5], "USD 100.00 ");
    EXPECT_EQ(quote.rows[1].cells[4], "USD 80.00 ");
    EXPECT_EQ(quote.rows[1].cells[6], "USD 100.00 ");
    // The cart list shows its price columns in bit order, each cell under its heading.
    const auto table = TSLY::Presentation::Cart::BuildCart(PA | PB, cart.get());
    // The cart has one column per price type and no extended price: four leading columns, then
    // prices at 4 and 5. List price comes first here although the quote above puts the reseller
    // price first, so an index from one table must not be used in the other.
    ASSERT_EQ(table.headings.size(), 6u);
    EXPECT_EQ(table.headings[4].text, "List price");
    EXPECT_EQ(table.headings[5].text, "Reseller price");
    EXPECT_EQ(table.rows[0].children[0].cells[4], "USD 100.00 ");
    EXPECT_EQ(table.rows[0].children[0].cells[5], "USD 80.00 ");
}

} // namespace
