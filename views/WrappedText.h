#pragma once
// Lists whose headings and texts break between words where their columns are narrower than a
// line: on a small screen a heading or a description on two lines still reads, a cut one does not.
#include <QHeaderView>
#include <QStyledItemDelegate>

class QTreeView;

namespace TSLY::Presentation::Views {

// The width of the text's widest word.
int WidestWord(const QFontMetrics& metrics, const QString& text);
// The height of the text broken between words into the width.
int WrappedHeight(const QFontMetrics& metrics, const QString& text, int width);
// The room a tree gives a row's cell before the cell's own margins: its column, less the
// indentation where the column holds the tree.
int CellRoom(const QTreeView& view, const QModelIndex& index);

// A list's heading that paints each heading broken between words within its section, and grows
// to hold the most lines of them.
class CWrappingHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CWrappingHeader(QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void FitHeight();

    int m_height = 0;
};

// Cells of a tree whose texts break between words when the view wraps: one line's width, and the
// height the text takes in its column.
class CWrappingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Gives a tree the wrapping heading and cells; for a tree being built, before its header is used.
void WrapTexts(QTreeView& view);

} // namespace TSLY::Presentation::Views
