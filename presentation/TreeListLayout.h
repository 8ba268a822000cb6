#pragma once
// The arithmetic of the tree-list view (a tree whose rows carry texts in columns under a header),
// without windows: the columns' widths and alignments and the horizontal scroll steps.
#include <cstddef>
#include <string>
#include <vector>

namespace TSLY::Presentation::TreeList {

// Text alignment of a column.
enum class Align { Left = 0, Center = 1, Right = 2 };

struct HeaderColumn {
    int width = 0;
    Align align = Align::Left;
};

// A column of a list: its heading, its width and alignment, and the price type it shows (0 for
// none).
struct Heading {
    std::string text;
    HeaderColumn column;
    int type = 0;
};
// The columns the cart and the quote lists start with: description, then part number.
std::vector<Heading> DescriptionAndPartColumns();
// The key of a cart group's row in the cart and quote lists: stable across rebuilds and unique
// among the groups; and the icon of that row.
std::string GroupRowKey(std::size_t index, const std::string& name);
inline constexpr int GROUP_ROW_ICON = 25;

// Horizontal scroll requests.
enum class ScrollCode {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbPosition,
    ThumbTrack,
    Left,
    Right,
    Other
};
// One line is 6 pixels.
inline constexpr int SCROLL_LINE = 6;
// A dragged thumb lands on the next multiple of a line above it (5 gives 6, 6 gives 12, 0 stays 0),
// never past the range's top.
int ThumbStep(int position, int maximum);
// The new scroll position for a request; page is the client width.
int ScrollTo(ScrollCode code, int current, int maximum, int page, int thumb = 0);

} // namespace TSLY::Presentation::TreeList
