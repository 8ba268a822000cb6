// The tree-list view's arithmetic: scroll steps.
#include "presentation/TreeListLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace TSLY::Presentation::TreeList;

// Positions step in sixes. A positive position goes to the next multiple of 6 strictly above it,
// so 5 gives 6 but 6 gives 12. Zero and negative positions give 0, and the maximum caps the
// result: 99 would reach 102 and stops at 100.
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
    // The range ends at 50 and a page is 40. A line moves 6, so 48 + 6 is cut to 50 and 3 - 6 to
    // 0; an unhandled code leaves the position alone.
    for (const auto& c : cases)
        EXPECT_EQ(ScrollTo(c.code, c.current, 50, 40), c.expected)
            << static_cast<int>(c.code) << " at " << c.current;
    // The thumb codes ignore the current position and run the last argument through the same
    // rounding as ThumbStep, so 5 lands on 6.
    EXPECT_EQ(ScrollTo(ScrollCode::ThumbTrack, 0, 50, 40, 5), 6);
    EXPECT_EQ(ScrollTo(ScrollCode::ThumbPosition, 30, 50, 40, 0), 0);
}

} // namespace

// Columns {whole, texts, least}: a description (flexible), a part number and a price, whose
// headings break in two below their whole widths.
TEST(TreeListColumns, NarrowRoomBreaksHeadingsAndDescriptionsBeforeAnyCode) {
    // The whole widths add up to 520. Below that, the price gives up to 40 and then the part
    // number 10, down to their texts widths; only then does the description shrink, from 300
    // towards 80. The price drops to its least of 70 last.
    const std::vector<ColumnNeed> needs{{300, 300, 80}, {100, 90, 90}, {120, 80, 70}};
    const struct {
        int room;
        std::vector<int> expected;
        const char* what;
    } cases[] = {
        {600, {300, 100, 120}, "room for every column on one line"},
        {520, {300, 100, 120}, "exactly the whole widths"},
        {500, {300, 100, 100}, "the price's heading breaks first"},
        {480, {300, 100, 80}, "both headings of the price break, the description stays whole"},
        {470, {300, 90, 80}, "the part number's heading breaks"},
        {400, {230, 90, 80}, "the description wraps in what is left"},
        {250, {80, 90, 80}, "the description at its longest word"},
        {200, {80, 90, 70}, "even the least widths overflow: no column below its least"},
    };
    for (const auto& c : cases) {
        const std::vector<int> widths = FitColumnWidths(needs, 0, c.room);
        EXPECT_EQ(widths, c.expected) << c.what;
        int sum = 0;
        for (const int width : widths)
            sum += width;
        // The least widths add up to 80 + 90 + 70 = 240. In a narrower room the columns are
        // allowed to overflow, so the sum is checked only from 240 up.
        if (c.room >= 240) {
            EXPECT_LE(sum, c.room) << c.what;
        }
    }
}
