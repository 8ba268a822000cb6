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

// The list's headings (all) and texts (of the columns named, on every row shown: a tree's rows
// under an opened row too) are whole: each fits its column with the style's margins, and each
// column lies inside the list's visible width.
inline void ExpectWhole(QAbstractItemView& view, QHeaderView& header, const std::vector<int>& texts,
                        const char* where) {
    QApplication::processEvents();
    const int headerMargin = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int cellMargin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QAbstractItemModel& model = *view.model();
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        const int width = header.sectionSize(column);
        EXPECT_GE(width, header.fontMetrics().horizontalAdvance(heading) + headerMargin)
            << where << ": heading " << heading.toStdString();
        EXPECT_LE(header.sectionViewportPosition(column) + width, view.viewport()->width())
            << where << ": column " << heading.toStdString() << " runs past the list's edge";
        if (std::find(texts.begin(), texts.end(), column) == texts.end())
            continue;
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QString text = model.index(row, column, parent).data().toString();
                EXPECT_GE(width, view.fontMetrics().horizontalAdvance(text) + cellMargin)
                    << where << ": " << heading.toStdString() << " " << text.toStdString();
                const QModelIndex first = model.index(row, 0, parent);
                if (const auto* tree = qobject_cast<const QTreeView*>(&view); tree && tree->isExpanded(first))
                    open.push_back(first);
            }
        }
    }
}

} // namespace TSLY::Test
