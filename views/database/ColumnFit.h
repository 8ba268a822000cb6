#pragma once
// Columns of the catalogue dialogs' lists that show texts whole: a part number or a price cut
// short ("VX110…", "US…") tells the user nothing.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace TSLY::Presentation::Views::NetDialogs {

// The width that shows the column's heading and every text it holds now, never below least.
inline int FittedWidth(const QAbstractItemView& view, const QHeaderView& header, int column, int least) {
    return std::max({least, view.sizeHintForColumn(column), header.sectionSizeHint(column)});
}

// The list's width for columns of these widths side by side, with its frame and scroll bar.
inline int WidthForColumns(const QAbstractItemView& view, int columns) {
    return columns + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
}

} // namespace TSLY::Presentation::Views::NetDialogs
