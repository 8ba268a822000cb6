// The tree-list view's arithmetic: column layout and scroll steps.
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

TEST(TreeListColumns, TheLastColumnEndsAtTheClientsRightEdge) {
    const std::vector<HeaderColumn> headers{{100, Align::Left}, {80, Align::Right}, {60, Align::Center}};
    const auto columns = LayoutColumns(headers, 400);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (ColumnLayout{100, 2, 100, Align::Left}));
    EXPECT_EQ(columns[1], (ColumnLayout{80, 102, 180, Align::Right}));
    // 400 - 180 left for the last one: its text area ends under the client's right edge.
    EXPECT_EQ(columns[2], (ColumnLayout{220, 182, 400, Align::Center}));
    EXPECT_EQ(ScrollMaximum(TotalWidth(headers), 400), 0);

    // No room left: every column keeps its header width and the view scrolls by the excess.
    const auto narrow = LayoutColumns(headers, 200);
    EXPECT_EQ(narrow[2].width, 60);
    EXPECT_EQ(narrow[2].right, 182 + 60 - 2);
    EXPECT_EQ(ScrollMaximum(TotalWidth(headers), 200), 40);
    EXPECT_TRUE(LayoutColumns({}, 300).empty());
}

} // namespace
