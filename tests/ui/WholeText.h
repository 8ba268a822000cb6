#pragma once
// Whether a window's list shows its texts whole at the window's size: a heading or a number cut
// short ("istributor price", "VX110…") tells the user nothing.
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace TSLY::Test {

// Whether the text fits the box on one line or, broken between words, on the lines the box holds:
// no word wider than the box.
inline bool FitsWhole(const QFontMetrics& metrics, const QString& text, const QRect& box) {
    if (metrics.horizontalAdvance(text) <= box.width())
        return true;
    const QRect lines =
        metrics.boundingRect(QRect(0, 0, std::max(box.width(), 1), 1 << 20), Qt::TextWordWrap, text);
    return lines.width() <= box.width() && lines.height() <= box.height();
}

// The list's headings (all) and texts (of the columns named, on every row shown: a tree's rows
// under an opened row too) are whole: each fits its column with the style's margins, on one line or
// broken between words on the lines its heading or row holds, and each column lies inside the
// list's visible width.
inline void ExpectWhole(QAbstractItemView& view, QHeaderView& header, const std::vector<int>& texts,
                        const char* where) {
    QApplication::processEvents();
    const int headerMargin = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int cellMargin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QAbstractItemModel& model = *view.model();
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        const int width = header.sectionSize(column);
        EXPECT_TRUE(
            FitsWhole(header.fontMetrics(), heading, QRect(0, 0, width - headerMargin, header.height())))
            << where << ": heading " << heading.toStdString() << " in " << width << " by " << header.height();
        EXPECT_LE(header.sectionViewportPosition(column) + width, view.viewport()->width())
            << where << ": column " << heading.toStdString() << " runs past the list's edge";
        if (std::find(texts.begin(), texts.end(), column) == texts.end())
            continue;
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, column, parent);
                const QString text = index.data().toString();
                // The cell's room: its column less a tree's indentation, its icon and its margins.
                QRect box = view.visualRect(index);
                box.setWidth(std::min(box.width(), width) - cellMargin);
                if (!index.data(Qt::DecorationRole).isNull())
                    box.setWidth(box.width() - cellMargin -
                                 (view.iconSize().isValid()
                                      ? view.iconSize().width()
                                      : view.style()->pixelMetric(QStyle::PM_SmallIconSize)));
                EXPECT_TRUE(FitsWhole(view.fontMetrics(), text, box))
                    << where << ": " << heading.toStdString() << " " << text.toStdString() << " in "
                    << box.width() << " by " << box.height();
                const QModelIndex first = model.index(row, 0, parent);
                if (const auto* tree = qobject_cast<const QTreeView*>(&view); tree && tree->isExpanded(first))
                    open.push_back(first);
            }
        }
    }
}

} // namespace TSLY::Test
