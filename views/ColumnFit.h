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

// Fits the first columns of a list, one least width each: every one but the flexible one as wide
// as its heading and texts, never narrower than its least; the flexible one takes the room the list
// has left, up to its texts' width and never below its least. Returns the list's width that shows
// all of them whole.
inline int FitColumns(QTreeView& view, const std::vector<int>& least, std::size_t flexible) {
    int others = 0;
    for (std::size_t column = 0; column < least.size(); ++column) {
        if (column == flexible)
            continue;
        const int width = FittedWidth(view, *view.header(), static_cast<int>(column), least[column]);
        view.header()->resizeSection(static_cast<int>(column), width);
        others += width;
    }
    if (flexible >= least.size())
        return WidthForColumns(view, others);
    // The columns after them keep their room; a stretched last one its least.
    const QHeaderView& header = *view.header();
    int after = 0;
    for (int column = static_cast<int>(least.size()); column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            after += column == header.count() - 1 && header.stretchLastSection() ? header.minimumSectionSize()
                                                                                 : header.sectionSize(column);
    const int wanted = FittedWidth(view, header, static_cast<int>(flexible), least[flexible]);
    view.header()->resizeSection(
        static_cast<int>(flexible),
        std::clamp(view.viewport()->width() - others - after, least[flexible], wanted));
    return WidthForColumns(view, others + wanted);
}

} // namespace TSLY::Presentation::Views
