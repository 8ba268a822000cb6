#include "views/ColumnFit.h"

#include "presentation/TreeListLayout.h"
#include "views/WrappedText.h"

#include <QStyleOptionHeader>

#include <climits>
#include <functional>

namespace TSLY::Presentation::Views {

namespace {

namespace TL = TSLY::Presentation::TreeList;

// A view's options for its items, which it keeps to itself.
struct OptionsOfView : QTreeView {
    using QTreeView::initViewItemOption;
};

// Every row the list shows (those under an opened row too), top down, up to the header's
// precision for fitting to contents.
void ForEachShownRow(const QTreeView& view, const std::function<void(const QModelIndex&)>& each) {
    const QAbstractItemModel& model = *view.model();
    const int precision = view.header()->resizeContentsPrecision();
    int left = precision > 0 ? precision : INT_MAX;
    std::vector<QModelIndex> open{QModelIndex()};
    while (!open.empty() && left > 0) {
        const QModelIndex parent = open.back();
        open.pop_back();
        for (int row = 0; row < model.rowCount(parent) && left > 0; ++row, --left) {
            const QModelIndex first = model.index(row, 0, parent);
            each(first);
            if (view.isExpanded(first))
                open.push_back(first);
        }
    }
}

// The heading's width on one line. A header that shows sort indicators keeps room for the arrow in
// every section; only the sorted one draws it.
int HeadingWidth(const QHeaderView& header, int section, const QString& heading) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = heading;
    const QSize size = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
    if (!header.isSortIndicatorShown() || header.sortIndicatorSection() != section)
        return size.width();
    return size.width() + size.height() +
           header.style()->pixelMetric(QStyle::PM_HeaderMargin, &option, &header);
}

// Each column's widths on one line and broken between words, from its heading and the texts
// shown.
std::vector<TL::ColumnNeed> NeedsOf(const QTreeView& view, const std::vector<int>& least,
                                    std::vector<int>& textsOnOneLine) {
    const QHeaderView& header = *view.header();
    const QFontMetrics headingMetrics = header.fontMetrics();
    std::vector<TL::ColumnNeed> needs(least.size());
    std::vector<int> word(least.size(), 0);
    textsOnOneLine.assign(least.size(), 0);
    QStyleOptionViewItem option;
    (view.*&OptionsOfView::initViewItemOption)(&option);
    ForEachShownRow(view, [&](const QModelIndex& first) {
        for (std::size_t column = 0; column < least.size(); ++column) {
            const QModelIndex index = first.siblingAtColumn(static_cast<int>(column));
            const QString text = index.data().toString();
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics =
                font.isValid() ? QFontMetrics(font.value<QFont>()) : option.fontMetrics;
            const int line = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
            const int indent = view.columnWidth(index.column()) - CellRoom(view, index);
            textsOnOneLine[column] = std::max(textsOnOneLine[column], indent + line);
            // A wrapped line is laid out to the next pixel.
            word[column] = std::max(word[column], indent + line - metrics.horizontalAdvance(text) +
                                                      WidestWord(metrics, text) + 1);
        }
    });
    for (std::size_t column = 0; column < least.size(); ++column) {
        const int at = static_cast<int>(column);
        const QString heading = view.model()->headerData(at, Qt::Horizontal).toString();
        const int headingLine = HeadingWidth(header, at, heading);
        const int headingWord =
            headingLine - headingMetrics.horizontalAdvance(heading) + WidestWord(headingMetrics, heading) + 1;
        TL::ColumnNeed& need = needs[column];
        need.whole = std::max({least[column], headingLine, textsOnOneLine[column]});
        need.least = std::max(word[column], headingWord);
        need.texts = std::max({textsOnOneLine[column], headingWord, need.least});
    }
    return needs;
}

} // namespace

int FitColumns(QTreeView& view, const std::vector<int>& least, std::size_t flexible) {
    std::vector<int> oneLine;
    const std::vector<TL::ColumnNeed> needs = NeedsOf(view, least, oneLine);
    // The columns after them keep their room; a stretched last one its least.
    QHeaderView& header = *view.header();
    int after = 0;
    for (int column = static_cast<int>(least.size()); column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            after += column == header.count() - 1 && header.stretchLastSection() ? header.minimumSectionSize()
                                                                                 : header.sectionSize(column);
    // The room is the same with the vertical scroll bar or without: the widths do not depend on
    // the row heights they bring.
    const QScrollBar& bar = *view.verticalScrollBar();
    const int room = view.viewport()->width() - (bar.isVisibleTo(&view) ? 0 : bar.sizeHint().width()) - after;
    const std::vector<int> widths = TL::FitColumnWidths(needs, flexible, room);
    bool changed = false;
    bool wraps = false;
    int whole = 0;
    for (std::size_t column = 0; column < needs.size(); ++column) {
        const int at = static_cast<int>(column);
        changed = changed || header.sectionSize(at) != widths[column];
        wraps = wraps || widths[column] < oneLine[column];
        header.resizeSection(at, widths[column]);
        whole += needs[column].whole;
    }
    // Rows grow to their wrapped texts, and a row taller than the list scrolls into view pixel by
    // pixel; one line each where nothing wraps.
    if (wraps == view.uniformRowHeights() || (wraps && changed)) {
        view.setWordWrap(wraps);
        view.setUniformRowHeights(!wraps);
        view.setVerticalScrollMode(wraps ? QAbstractItemView::ScrollPerPixel
                                         : QAbstractItemView::ScrollPerItem);
        view.doItemsLayout();
    }
    return WidthForColumns(view, whole);
}

} // namespace TSLY::Presentation::Views
