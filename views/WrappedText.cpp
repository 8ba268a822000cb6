/*
 * Wraps the headings and cells of a tree over several lines. WrapTexts installs both halves: a
 * header that measures its headings again when a section is resized and grows to the tallest, and
 * a delegate that asks for rows high enough for the text at the column's present width.
 */
#include "views/WrappedText.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace TSLY::Presentation::Views {

// Only spaces separate words here; a text without words gives 0.
int WidestWord(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
    // A section narrower than its margins yields a negative width, hence the minimum of 1. The
    // huge height leaves the number of lines open.
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX / 2), Qt::TextWordWrap, text)
        .height();
}

int CellRoom(const QTreeView& view, const QModelIndex& index) {
    const int room = view.columnWidth(index.column());
    if (index.column() != view.header()->logicalIndex(view.treePosition()))
        return room;
    // Each ancestor costs one indentation, and root decoration one more: two levels down in a
    // decorated tree, a column of 200 with an indentation of 20 leaves 200 - 3 * 20 = 140.
    int depth = view.rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return room - depth * view.indentation();
}

CWrappingHeader::CWrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As a tree's own header starts.
    setSectionsMovable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &CWrappingHeader::FitHeight);
}

QSize CWrappingHeader::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    // The base hint is the floor; an m_height of 0 adds nothing to it.
    hint.setHeight(std::max(hint.height(), m_height));
    return hint;
}

void CWrappingHeader::FitHeight() {
    if (!model())
        return;
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    int lines = fontMetrics().height();
    for (int section = 0; section < count(); ++section)
        if (!isSectionHidden(section))
            lines = std::max(lines, WrappedHeight(fontMetrics(),
                                                  model()->headerData(section, orientation()).toString(),
                                                  sectionSize(section) - margins));
    // A heading of one line keeps the style's own height.
    const int height = lines > fontMetrics().height() ? lines + margins : 0;
    // Dragging a section that changes no line count ends here, without a new layout.
    if (height == m_height)
        return;
    m_height = height;
    updateGeometry();
    emit geometriesChanged();
}

void CWrappingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QString text = option.text;
    // The style draws the section without its label, because the text is drawn wrapped further
    // down; leaving it in would paint it twice.
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    const QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    painter->save();
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(textRect, static_cast<int>(option.textAlignment) | Qt::TextWordWrap, text);
    painter->restore();
}

QSize CWrappingDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize line = QStyledItemDelegate::sizeHint(option, index);
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    if (!view || !view->wordWrap())
        return line;
    QStyleOptionViewItem wrapped = option;
    // The style wraps only within a valid box; its height does not limit the lines.
    wrapped.rect = QRect(0, 0, CellRoom(*view, index), 1 << 20);
    wrapped.features |= QStyleOptionViewItem::WrapText;
    // The width stays that of the unwrapped text, so fitting a column to its contents still asks
    // for the full line; only the height grows.
    return {line.width(), std::max(line.height(), QStyledItemDelegate::sizeHint(wrapped, index).height())};
}

void WrapTexts(QTreeView& view) {
    // Settings made on the tree's previous header do not carry over, so call this before setting
    // up columns.
    view.setHeader(new CWrappingHeader(&view));
    // A view does not own its delegate, so the view is also made its parent. A wrapping delegate
    // already set is kept.
    if (!qobject_cast<CWrappingDelegate*>(view.itemDelegate()))
        view.setItemDelegate(new CWrappingDelegate(&view));
}

} // namespace TSLY::Presentation::Views
