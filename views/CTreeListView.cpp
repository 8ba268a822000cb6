/*
 * Shows rows of texts in columns on a QStandardItemModel that the view creates and owns. Rows
 * arrive singly through InsertItem or as a whole list through MergeRows, which matches them to the
 * shown rows by key and has UpdateRow write the differences. Cell texts are read and written
 * through Cell, which makes a missing cell on the way. Column widths and the horizontal position
 * are worked out again on a resize, the fit only after FitColumns has been called once.
 */
#include "views/CTreeListView.h"

#include "views/ColumnFit.h"
#include "views/WrappedText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>

namespace TSLY::Presentation::Views::Windows {

namespace TL = TSLY::Presentation::TreeList;

namespace {
// Where a merged row keeps its key.
constexpr int KEY_ROLE = Qt::UserRole + 100;

Qt::Alignment AlignmentOf(TL::Align align) {
    switch (align) {
    case TL::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TL::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TL::Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

CTreeListView::CTreeListView(QWidget* parent) : QTreeView(parent), m_pModel(new QStandardItemModel(this)) {
    WrapTexts(*this);
    setModel(m_pModel);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // Positions of the horizontal bar are pixels from here on, and so is the line step set below.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The last column reaches the client's right edge, so its text stays under its header.
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    horizontalScrollBar()->setSingleStep(TL::SCROLL_LINE);
    connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this,
            [this](int position) { Scroll(TL::ScrollCode::ThumbTrack, position); });
}

int CTreeListView::InsertColumn(int index, const QString& heading, Align format, int width) {
    // An index out of range goes to the nearest end: with two columns, 5 becomes 2 and the column
    // is appended.
    index = std::clamp(index, 0, m_nColumns);
    // Rows made before the first column already hold their label in column 0.
    if (m_nColumns > 0 || m_pModel->columnCount() == 0)
        m_pModel->insertColumn(index);
    ++m_nColumns;
    auto* item = new QStandardItem(heading);
    item->setTextAlignment(AlignmentOf(format));
    m_pModel->setHorizontalHeaderItem(index, item);
    if (width >= 0)
        header()->resizeSection(index, width);
    // Stays parallel to the columns: widths of 120 and -1 are kept as 120 and 0, where 0 sets no
    // least width.
    m_leastWidths.insert(m_leastWidths.begin() + index, std::max(width, 0));
    return index;
}

void CTreeListView::DeleteAllColumns() {
    // Clears the rows along with the columns, so item pointers handed out earlier are dead
    // afterwards. m_bFitColumns stays set, and columns inserted later are fitted at the next
    // change of width.
    m_pModel->clear();
    m_nColumns = 0;
    m_leastWidths.clear();
}

void CTreeListView::FitColumns() {
    m_bFitColumns = true;
    // A copy, because the closing column may be dropped for this fit while its stored width has to
    // stay: {200, 80, 0} under an empty last heading is fitted as {200, 80}.
    std::vector<int> least = m_leastWidths;
    // An empty closing column keeps whatever room is left.
    if (least.size() > 1 && m_pModel->headerData(m_nColumns - 1, Qt::Horizontal).toString().isEmpty())
        least.pop_back();
    Views::FitColumns(*this, least, 0);
}

QStandardItem* CTreeListView::InsertItem(const QString& label, QStandardItem* parent) {
    QList<QStandardItem*> cells;
    cells << new QStandardItem(label);
    for (int column = 1; column < m_nColumns; ++column)
        cells << new QStandardItem();
    for (QStandardItem* cell : cells)
        cell->setEditable(false);
    (parent ? parent : m_pModel->invisibleRootItem())->appendRow(cells);
    return cells.front();
}

// Takes the item of column 0 and finds its neighbour in the same row. Rows older than a column,
// and child rows whose parent has fewer columns, have no item there yet; one is created, so even a
// read through GetItemText can add an empty cell. Column 0 is accepted before any column is
// inserted.
QStandardItem* CTreeListView::Cell(QStandardItem* item, int column) const {
    if (!item || column < 0 || column >= std::max(m_nColumns, 1))
        return nullptr;
    if (column == 0)
        return item;
    // An item at the top has no parent() and hangs under the invisible root.
    QStandardItem* parent = item->parent() ? item->parent() : m_pModel->invisibleRootItem();
    QStandardItem* cell = parent->child(item->row(), column);
    if (!cell) {
        cell = new QStandardItem();
        cell->setEditable(false);
        parent->setChild(item->row(), column, cell);
    }
    return cell;
}

bool CTreeListView::SetItemText(QStandardItem* item, int column, const QString& text) {
    QStandardItem* cell = Cell(item, column);
    if (!cell)
        return false;
    cell->setText(text);
    // The alignment is copied from the heading with each text, as the header item does not pass it
    // on to its column.
    if (const QStandardItem* heading = m_pModel->horizontalHeaderItem(column))
        cell->setTextAlignment(heading->textAlignment());
    return true;
}

bool CTreeListView::GetItemText(QStandardItem* item, int column, QString& text) const {
    QStandardItem* cell = Cell(item, column);
    if (!cell)
        return false;
    text = cell->text();
    return true;
}

// First removes the rows whose key is not wanted, then settles the places from the top, so that
// rows above r are final and the search can start at r. With A, B, C shown and C, A, D wanted, B
// goes, C moves from 1 to 0, A is then in place and D is inserted at 2. Keys must be unique among
// siblings: two shown rows sharing a wanted key would both survive the removal.
void CTreeListView::MergeRows(const std::vector<TreeListRow>& rows, int dataRole, QStandardItem* parent) {
    QStandardItem* holder = parent ? parent : m_pModel->invisibleRootItem();
    QSet<QString> keys;
    for (const TreeListRow& row : rows)
        keys.insert(row.key);
    // Gone: bottom-up, so the rows above keep their numbers.
    for (int r = holder->rowCount() - 1; r >= 0; --r)
        if (!keys.contains(holder->child(r)->data(KEY_ROLE).toString()))
            holder->removeRow(r);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TreeListRow& row = rows[static_cast<std::size_t>(r)];
        int from = r;
        while (from < holder->rowCount() && holder->child(from)->data(KEY_ROLE).toString() != row.key)
            ++from;
        if (from == holder->rowCount()) {
            QList<QStandardItem*> cells;
            for (int column = 0; column < std::max(m_nColumns, 1); ++column) {
                auto* cell = new QStandardItem();
                cell->setEditable(false);
                cells << cell;
            }
            cells.front()->setData(row.key, KEY_ROLE);
            holder->insertRow(r, cells);
        } else if (from != r) {
            // takeRow hands the items over without deleting them, so the row comes back with its
            // own items and children.
            holder->insertRow(r, holder->takeRow(from));
        }
        QStandardItem* item = holder->child(r);
        UpdateRow(item, row, dataRole);
        // An empty list of children removes those the row showed before.
        MergeRows(row.children, dataRole, item);
    }
}

void CTreeListView::UpdateRow(QStandardItem* item, const TreeListRow& row, int dataRole) {
    for (int column = 0; column < std::max(m_nColumns, 1); ++column) {
        // A row may bring fewer cells than there are columns: with four columns and two cells,
        // columns 2 and 3 are emptied.
        const QString text = column < row.cells.size() ? row.cells[column] : QString();
        QString shown;
        if (GetItemText(item, column, shown) && shown != text)
            SetItemText(item, column, text);
    }
    // Icons are compared by cache key, which copies of one icon share; the same picture loaded
    // anew counts as a change.
    if (item->icon().cacheKey() != row.icon.cacheKey())
        item->setIcon(row.icon);
    if (row.check) {
        if (!item->isCheckable())
            item->setCheckable(true);
        if (item->checkState() != *row.check)
            item->setCheckState(*row.check);
    } else if (item->isCheckable()) {
        item->setCheckable(false);
        // Without the flag alone the box would still be drawn, since the view paints one wherever
        // this role holds a state.
        item->setData(QVariant(), Qt::CheckStateRole);
    }
    // dataRole must not be KEY_ROLE: the data would replace the key and the next merge would not
    // recognise the row.
    if (item->data(dataRole) != row.data)
        item->setData(row.data, dataRole);
}

void CTreeListView::Scroll(TL::ScrollCode code, int thumb) {
    QScrollBar* bar = horizontalScrollBar();
    const int position = TL::ScrollTo(code, bar->value(), bar->maximum(), viewport()->width(), thumb);
    // Only a new position is set, so a dragged thumb that is already in place causes no further
    // signals.
    if (bar->value() != position)
        bar->setValue(position);
}

void CTreeListView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Right) {
            Scroll(TL::ScrollCode::PageRight);
            return;
        }
        if (event->key() == Qt::Key_Left) {
            Scroll(TL::ScrollCode::PageLeft);
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void CTreeListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // A change of height alone leaves the widths as they are. The fit comes before the scroll,
    // since it can change the bar's range.
    if (m_bFitColumns && event->size().width() != event->oldSize().width())
        FitColumns();
    // Every re-layout shows the left edge of the columns.
    Scroll(TL::ScrollCode::Left);
}

} // namespace TSLY::Presentation::Views::Windows
