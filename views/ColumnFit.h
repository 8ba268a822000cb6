#pragma once
// List columns that show their texts whole: a part number, a price or a heading cut short
// ("VX110…", "US…", "istributor price") tells the user nothing.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace TSLY::Presentation::Views {

// The width that shows the column's heading and every text it holds now, never below least.
inline int FittedWidth(const QAbstractItemView& view, const QHeaderView& header, int column, int least) {
    return std::max({least, view.sizeHintForColumn(column), header.sectionSizeHint(column)});
}

// The list's width for columns of these widths side by side, with its frame and scroll bar.
inline int WidthForColumns(const QAbstractItemView& view, int columns) {
    return columns + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
}

// Fits the first columns of a list, one least width each: every one as wide as its heading and
// texts on one line, never narrower than its least, the flexible one taking the room the list has
// left up to that width. Where the list is narrower than that, headings and texts break between
// words (a list made by WrapTexts): each column keeps its widest word, codes and figures stay on one
// line first, then the flexible column's texts, then the headings. Returns the list's width that
// shows all of them whole on one line.
int FitColumns(QTreeView& view, const std::vector<int>& least, std::size_t flexible);

} // namespace TSLY::Presentation::Views
