/*
 * Checks the rules by which CPriceAdjustment turns a base price into an adjusted one: a percentage
 * is held per category, and a category without one leaves the price as it is. Percentages are
 * validated when set, negative marker prices pass through unscaled, and assignment merges the
 * source into the target.
 */
#include "pricing/CPriceAdjustment.h"

#include <gtest/gtest.h>

using namespace TSLY::Domain::Shopping;

namespace {

TEST(PriceAdjustment, StartsAutomaticOnTheListPriceWithoutPercentages) {
    CPriceAdjustment adjustment;
    EXPECT_EQ(adjustment.GetAutomatic(), 1);
    EXPECT_EQ(adjustment.GetBasePriceType(), PA);
    EXPECT_EQ(adjustment.GetPercentage(CATEGORY_SYSTEMS), 0.0f);
    EXPECT_EQ(adjustment.GetAdjustedPrice(200, CATEGORY_SYSTEMS), 200);
}

TEST(PriceAdjustment, PercentagesBeyondAHundredAreRefusedWhole) {
    const struct {
        float percentage;
        bool taken;
    } cases[] = {{100.0f, true},  {-100.0f, true}, {100.9f, false}, {-100.9f, false},
                 {150.0f, false}, {-5.0f, true},   {7.5f, true},    {0.0f, true}};
    // Each case starts with 12 already held, so a refused value shows up as 12 and not as a value
    // clamped to the limit. 100.9 is refused although its whole part is within the range.
    for (const auto& c : cases) {
        CPriceAdjustment adjustment;
        ASSERT_TRUE(adjustment.SetPercentage(CATEGORY_OPTIONS, 12.0f));
        EXPECT_EQ(adjustment.SetPercentage(CATEGORY_OPTIONS, c.percentage), c.taken) << c.percentage;
        EXPECT_EQ(adjustment.GetPercentage(CATEGORY_OPTIONS), c.taken ? c.percentage : 12.0f) << c.percentage;
    }
}

TEST(PriceAdjustment, AdjustedPriceIsTheBaseTimesTheCategorysPercentage) {
    CPriceAdjustment adjustment;
    adjustment.SetPercentage(CATEGORY_MONITORS, -5.0f);
    adjustment.SetPercentage(CATEGORY_SERVICES, 7.5f);
    // 200 less 5 percent is 190, and 200 plus 7.5 percent is 215. Software has no percentage set
    // and stays at 200.
    EXPECT_DOUBLE_EQ(adjustment.GetAdjustedPrice(200, CATEGORY_MONITORS), 190);
    EXPECT_DOUBLE_EQ(adjustment.GetAdjustedPrice(200, CATEGORY_SERVICES), 215);
    EXPECT_DOUBLE_EQ(adjustment.GetAdjustedPrice(200, CATEGORY_SOFTWARE), 200);
    EXPECT_DOUBLE_EQ(adjustment.GetAdjustedPrice(0, CATEGORY_SERVICES), 0);
    // Markers stay markers: a missing or hidden base price is no price to scale.
    for (double marker : {-1.0, -2.0, -3.0, -4.0, -5.0})
        EXPECT_EQ(adjustment.GetAdjustedPrice(marker, CATEGORY_MONITORS), marker);
}

TEST(PriceAdjustment, AssignmentKeepsCategoriesTheSourceLacks) {
    CPriceAdjustment source, target;
    source.SetAutomatic(0);
    source.SetBasePriceType(PB);
    source.SetPercentage(CATEGORY_SYSTEMS, 10.0f);
    target.SetPercentage(CATEGORY_SYSTEMS, -1.0f);
    target.SetPercentage(CATEGORY_SOFTWARE, -2.0f);
    // Assignment is no plain copy: Systems goes from -1 to the source's 10, while Software, which
    // the source lacks, keeps -2. A target that must equal its source has to start without
    // percentages of its own.
    target = source;
    EXPECT_EQ(target.GetAutomatic(), 0);
    EXPECT_EQ(target.GetBasePriceType(), PB);
    EXPECT_EQ(target.GetPercentage(CATEGORY_SYSTEMS), 10.0f);
    EXPECT_EQ(target.GetPercentage(CATEGORY_SOFTWARE), -2.0f);
}

} // namespace
