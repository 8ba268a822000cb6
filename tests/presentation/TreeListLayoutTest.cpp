// The tree-list view's arithmetic: scroll steps.
#include "presentation/TreeListLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::TreeList;

TEST(TreeListScroll, ThumbLandsOnTheNextLineAboveIt) {
    const struct {
        int position, maximum, expected;
    } cases[] = {{5, 100, 6},   {6, 100, 12},   {0, 100, 0}, {1, 100, 6},
                 {11, 100, 12}, {99, 100, 100}, {7, 0, 0},   {-3, 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbStep(c.position, c.maximum), c.expected) << c.position << " of " << c.maximum;
}

TEST(TreeListScroll, RequestsStayInsideTheRange) {
    const struct {
        ScrollCode code;
        int current, expected;
    } cases[] = {
        {ScrollCode::LineLeft, 3, 0},    {ScrollCode::LineLeft, 20, 14}, {ScrollCode::LineRight, 48, 50},
        {ScrollCode::LineRight, 10, 16}, {ScrollCode::PageLeft, 30, 0},  {ScrollCode::PageRight, 10, 50},
        {ScrollCode::PageRight, 50, 50}, {ScrollCode::PageLeft, 0, 0},   {ScrollCode::Left, 33, 0},
        {ScrollCode::Right, 0, 50},      {ScrollCode::Other, 17, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(ScrollTo(c.code, c.current, 50, 40), c.expected)
            << static_cast<int>(c.code) << " at " << c.current;
    EXPECT_EQ(ScrollTo(ScrollCode::ThumbTrack, 0, 50, 40, 5), 6);
    EXPECT_EQ(ScrollTo(ScrollCode::ThumbPosition, 30, 50, 40, 0), 0);
}

} // namespace
