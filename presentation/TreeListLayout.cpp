/*
 * Works out column widths and scroll positions for a tree-list as plain pixel arithmetic, with no
 * state kept between calls. FitColumnWidths shares a given room out among the columns, and
 * ScrollTo turns a scroll request into a new position, leaving thumb moves to ThumbStep.
 */
#include "presentation/TreeListLayout.h"

#include <algorithm>

namespace TSLY::Presentation::TreeList {

namespace {
constexpr int DESCRIPTION_WIDTH = 350;
constexpr int PART_NUMBER_WIDTH = 110;
} // namespace

std::vector<Heading> DescriptionAndPartColumns() {
    return {{"Description", {DESCRIPTION_WIDTH, Align::Left}, 0},
            {"Part Number", {PART_NUMBER_WIDTH, Align::Left}, 0}};
}

// The index keeps two groups of the same name apart: "G:0:Disks" and "G:1:Disks".
std::string GroupRowKey(std::size_t index, const std::string& name) {
    return "G:" + std::to_string(index) + ":" + name;
}

std::vector<int> FitColumnWidths(const std::vector<ColumnNeed>& needs, std::size_t flexible, int room) {
    std::vector<int> widths;
    int spare = room;
    for (const ColumnNeed& need : needs) {
        widths.push_back(need.least);
        spare -= need.least;
    }
    const auto grow = [&](std::size_t column, int upTo) {
        // std::clamp needs its upper bound to be no lower than 0, so a spare that the least widths
        // have driven negative counts as 0. With 30 spare, a column at 40 that may grow to 90
        // stops at 70.
        const int more = std::clamp(upTo - widths[column], 0, std::max(spare, 0));
        widths[column] += more;
        spare -= more;
    };
    for (std::size_t column = 0; column < needs.size(); ++column)
        if (column != flexible)
            grow(column, needs[column].texts);
    if (flexible < needs.size())
        grow(flexible, needs[flexible].whole);
    for (std::size_t column = 0; column < needs.size(); ++column)
        grow(column, needs[column].whole);
    return widths;
}

int ThumbStep(int position, int maximum) {
    if (position <= 0)
        return 0;
    // At position 15 with a maximum of 16 the next multiple is 18, so 16 is returned.
    return std::min((position / SCROLL_LINE + 1) * SCROLL_LINE, std::max(0, maximum));
}

int ScrollTo(ScrollCode code, int current, int maximum, int page, int thumb) {
    switch (code) {
    case ScrollCode::LineLeft:
        return std::max(current - SCROLL_LINE, 0);
    case ScrollCode::LineRight:
        return std::min(current + SCROLL_LINE, maximum);
    case ScrollCode::PageLeft:
        return std::max(current - page, 0);
    case ScrollCode::PageRight:
        return std::min(current + page, maximum);
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        return ThumbStep(thumb, maximum);
    case ScrollCode::Left:
        return 0;
    case ScrollCode::Right:
        return maximum;
    case ScrollCode::Other:
        break;
    }
    return current;
}

} // namespace TSLY::Presentation::TreeList
