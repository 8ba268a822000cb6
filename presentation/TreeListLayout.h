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

// What a list's column needs to show its heading and texts whole, in pixels: everything on one
// line (whole); its texts on one line with the heading broken between words (texts); every
// heading and text broken between words, no word cut (least). least <= texts <= whole.
struct ColumnNeed {
    int whole = 0;
    int texts = 0;
    int least = 0;
};
// The columns' widths in the room: each at its whole width where the room allows. Where it does
// not, every column starts at its least and the room left goes, in this order, to the texts of
// every column but the flexible one (codes and figures on one line), to the flexible column's
// texts (its descriptions on fewer lines), then to the headings, column by column. The flexible
// column never takes more than its whole width; the widths may add up to more than the room only
// where even the least widths do.
std::vector<int> FitColumnWidths(const std::vector<ColumnNeed>& needs, std::size_t flexible, int room);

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
