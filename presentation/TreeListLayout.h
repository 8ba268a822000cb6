#pragma once
// The arithmetic of the tree-list view (a tree whose rows carry texts in columns under a header),
// without windows: the columns' widths and alignments and the horizontal scroll steps.
#include <vector>

namespace TSLY::Presentation::TreeList {

// Text alignment of a column.
enum class Align { Left = 0, Center = 1, Right = 2 };

struct HeaderColumn {
    int width = 0;
    Align align = Align::Left;
};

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
