/*
 * Keeps the rows of a report list in a flat table model, shows them in a tree view without
 * branches, and paints each cell wrapped or shortened to its column. Callers change rows through
 * the model that GetRows returns, and the model's signals bring the view up to date, including the
 * column widths once FitColumns has been called. The delegate cuts texts with the view's
 * MakeShortString, and its size hint reserves the same extra space as its painting, so the two
 * must change together. Sorting reorders the stored rows once; rows set later stand in the order
 * they are given.
 */
#include "views/CListViewEx.h"

#include "presentation/ListSort.h"
#include "views/ColumnFit.h"
#include "views/IconStrip.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>

namespace TSLY::Presentation::Views::Windows {

namespace {
// Space kept beside a label and beside a sub-item's text.
constexpr int LABEL_EXTRA = 4;
constexpr int SUBITEM_EXTRA = 12;
// Pixels. The state image and the icon take one such square each, so the combined picture is 32 by
// 16.
constexpr int STATE_IMAGE_SIDE = 16;
} // namespace

CListRowsModel::CListRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset, unlike SetRows: attached views drop their selection and current item, while the
// stored rows stay.
void CListRowsModel::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

// Works in three steps so that views hear of the smallest change: cut the surplus rows, overwrite
// the shared ones, append the new ones. Going from 5 rows to 3 removes rows 3 and 4 and rewrites 0
// to 2; going from 3 to 5 rewrites 0 to 2 and inserts 3 and 4.
void CListRowsModel::SetRows(std::vector<Row> rows) {
    const int before = static_cast<int>(m_rows.size());
    const int after = static_cast<int>(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(static_cast<std::size_t>(after));
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    for (int i = 0; i < kept; ++i)
        m_rows[static_cast<std::size_t>(i)] = std::move(rows[static_cast<std::size_t>(i)]);
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, std::max(0, columnCount() - 1)));
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        for (int i = before; i < after; ++i)
            m_rows.push_back(std::move(rows[static_cast<std::size_t>(i)]));
        endInsertRows();
    }
}

// Sorts a list of row numbers rather than the rows, because the old-to-new mapping is needed
// afterwards to move the persistent indexes. A column out of range leaves the order alone.
void CListRowsModel::SortRows(int column, int parameter) {
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged();
    // A row with too few texts for this column sorts as an empty text.
    const auto text = [column](const Row& row) {
        return column < row.texts.size() ? row.texts[column].toStdString() : std::string();
    };
    // Converted once per row, not at each comparison. The keys stay in the old row order, which is
    // what the numbers in the order list refer to.
    std::vector<std::string> keys;
    keys.reserve(m_rows.size());
    for (const Row& row : m_rows)
        keys.push_back(text(row));
    // After sorting, order[new row] is the old row: texts b, a, c in ascending order give 1, 0, 2.
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Descending order comes from the parameter's sign, not from reversing the result, so rows of
    // equal text keep their order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return TSLY::Presentation::CompareListTexts(keys[a], keys[b], parameter) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(m_rows[i]));
    // Selection and current item hang on persistent indexes, which would otherwise stay at their
    // old row numbers and point to other objects. With the order 1, 0, 2, an index on old row 0 is
    // found at position 1 and moves there.
    const QModelIndexList before = persistentIndexList();
    m_rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex& index : before) {
        const auto at = std::find(order.begin(), order.end(), static_cast<std::size_t>(index.row()));
        after.push_back(this->index(static_cast<int>(at - order.begin()), index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void CListRowsModel::SetIconStrip(const QPixmap& strip) {
    m_icons = SplitIconStrip(strip);
}

void CListRowsModel::SetStateImages(std::vector<QPixmap> states, std::vector<QPixmap> overlays) {
    m_states = std::move(states);
    m_overlays = std::move(overlays);
    // An empty list has no last row to name in the signal. Only column 0 carries a decoration.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// Puts the state image in the left square and the icon in the right. The picture keeps its full
// width when either is absent, so the icons of all rows line up.
QPixmap CListRowsModel::StateAndIcon(const Row& row, bool hasIcon) const {
    // Numbers count from 1: 1 is list[0], while 0 or a number past the end gives a null pixmap,
    // which is not drawn.
    const auto image = [](const std::vector<QPixmap>& list, int number) {
        return number >= 1 && number <= static_cast<int>(list.size())
                   ? list[static_cast<std::size_t>(number - 1)]
                   : QPixmap();
    };
    QPixmap picture(2 * STATE_IMAGE_SIDE, STATE_IMAGE_SIDE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (const QPixmap state = image(m_states, row.stateImage); !state.isNull())
        painter.drawPixmap(0, 0, state);
    if (hasIcon)
        m_icons[static_cast<std::size_t>(row.icon)].paint(
            &painter, QRect(STATE_IMAGE_SIDE, 0, STATE_IMAGE_SIDE, STATE_IMAGE_SIDE));
    // Painted after the icon to lie on top of it.
    if (const QPixmap overlay = image(m_overlays, row.overlay); !overlay.isNull())
        painter.drawPixmap(STATE_IMAGE_SIDE, 0, overlay);
    return picture;
}

// A valid parent has no children. Without this the tree view would take every row to have the
// whole list beneath it.
int CListRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CListRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CListRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip carries the full text, so a cell painted shortened can still be read.
        return index.column() < row.texts.size() ? row.texts[index.column()] : QString();
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return {};
        // This range check also guards the unchecked access to m_icons in StateAndIcon. The
        // default icon of -1 counts as none.
        const bool hasIcon = row.icon >= 0 && row.icon < static_cast<int>(m_icons.size());
        if (m_states.empty())
            return hasIcon ? m_icons[static_cast<std::size_t>(row.icon)] : QVariant();
        return StateAndIcon(row, hasIcon);
    }
    default:
        return {};
    }
}

QVariant CListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return m_columns[static_cast<std::size_t>(section)].title;
}

CListViewEx::CListViewEx(QWidget* parent) : QTreeView(parent), m_pRows(new CListRowsModel(this)) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new CShortTextDelegate(this));
    WrapTexts(*this);
    setModel(m_pRows);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    // Taken from the palette once; SetBkColor does not change it later.
    m_textBackground = palette().color(QPalette::Base);
    SetFullRowSel(true);
}

bool CListViewEx::SetFullRowSel(bool on) {
    const bool changed = on != m_bFullRowSel;
    m_bFullRowSel = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (changed)
        viewport()->update();
    return changed;
}

// Hands back the stored pointer without const. Searching for null returns null whether or not a
// row without an object exists.
void* CListViewEx::FindItemByData(const void* data) const {
    for (const auto& row : m_pRows->GetRows())
        if (row.data == data)
            return row.data;
    return nullptr;
}

int CListViewEx::GetSelectionMark() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Null means either a row out of range or a row that stands for no object.
void* CListViewEx::GetItemData(int row) const {
    const auto& rows = m_pRows->GetRows();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)].data
                                                           : nullptr;
}

// A row out of range, such as -1, clears both the selection and the current item.
void CListViewEx::SetSelectionMark(int row) {
    if (row < 0 || row >= m_pRows->rowCount()) {
        selectionModel()->clear();
        return;
    }
    setCurrentIndex(m_pRows->index(row, 0));
}

void CListViewEx::SetTextColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void CListViewEx::SetBkColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void CListViewEx::SetColumns(std::vector<CListRowsModel::Column> columns) {
    // Copied because the model takes the vector. The widths can be set only afterwards, when the
    // header has its sections.
    const auto widths = columns;
    m_pRows->SetColumns(std::move(columns));
    for (std::size_t i = 0; i < widths.size(); ++i)
        setColumnWidth(static_cast<int>(i), widths[i].width);
}

void CListViewEx::FitColumns() {
    // Connects once only; a repeated call would otherwise add another round of fitting to every
    // signal. Sorting needs no connection, as it leaves the texts, and so the widths, the same.
    if (!m_bFitColumns) {
        m_bFitColumns = true;
        // Rows come and go with every refill: the columns follow them.
        connect(m_pRows, &QAbstractItemModel::modelReset, this, &CListViewEx::FitColumns);
        connect(m_pRows, &QAbstractItemModel::rowsInserted, this, &CListViewEx::FitColumns);
        connect(m_pRows, &QAbstractItemModel::rowsRemoved, this, &CListViewEx::FitColumns);
        connect(m_pRows, &QAbstractItemModel::dataChanged, this, &CListViewEx::FitColumns);
    }
    const int columns = m_pRows->columnCount();
    // Before SetColumns there may be no column, and least[0] below would lie outside an empty
    // vector.
    if (columns == 0)
        return;
    std::vector<int> least(static_cast<std::size_t>(columns), 0);
    least[0] = header()->sectionSizeHint(0);
    Views::FitColumns(*this, least, 0);
}

void CListViewEx::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // A change of height alone does not affect the widths.
    if (m_bFitColumns && event->size().width() != event->oldSize().width())
        FitColumns();
}

// Drops one character at a time from the end. With characters 6 wide, dots 9 together, width 50
// and extra 4, "Component" needs 58; six characters need 4 + 9 + 36 = 49, giving "Compon...".
QString CListViewEx::MakeShortString(const QFontMetrics& metrics, const QString& text, int width, int extra) {
    if (text.isEmpty() || extra + metrics.horizontalAdvance(text) <= width)
        return text;
    static const QString dots = QStringLiteral("...");
    const int dotsWidth = metrics.horizontalAdvance(dots);
    QString cut = text;
    // Stops at one character even if that is still too wide, so the result may exceed the width.
    while (cut.size() > 1) {
        cut.chop(1);
        if (extra + dotsWidth + metrics.horizontalAdvance(cut) <= width)
            break;
    }
    return cut + dots;
}

void CShortTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With the text emptied, the style draws only background, selection and icon; the text is
    // drawn below by our own rules.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Wraps only if the longest word fits the width and all lines fit the row's height; otherwise
    // the text goes on one shortened line.
    if ((opt.features & QStyleOptionViewItem::WrapText) &&
        WidestWord(opt.fontMetrics, text) <= textRect.width() &&
        WrappedHeight(opt.fontMetrics, text, textRect.width()) <= textRect.height()) {
        painter->drawText(textRect, static_cast<int>(opt.displayAlignment | Qt::TextWordWrap), text);
        painter->restore();
        return;
    }
    // Half of the extra is given back to the width, so the other half stays free. A rectangle of
    // 100 holds a text of up to 98 in the first column and 94 in the others.
    const int extra = index.column() == 0 ? LABEL_EXTRA : SUBITEM_EXTRA;
    const QString shown =
        CListViewEx::MakeShortString(opt.fontMetrics, text, textRect.width() + extra / 2, extra);
    Qt::Alignment alignment = opt.displayAlignment;
    // The old horizontal flag is cleared first, since it would otherwise remain set beside
    // AlignLeft.
    if (shown != text)
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    painter->drawText(textRect, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    painter->restore();
}

// Adds the half that painting keeps free and one spare pixel: 3 for the first column, 7 for the
// others. With less, a column sized by this hint would still shorten its widest text.
QSize CShortTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize hint = CWrappingDelegate::sizeHint(option, index);
    const int extra = index.column() == 0 ? LABEL_EXTRA : SUBITEM_EXTRA;
    return {hint.width() + extra / 2 + 1, hint.height()};
}

// The sign carries the direction: type 4 goes down as 4 for ascending and -4 for descending.
void CListCtrlSorter::Sort(bool ascending, int type) {
    m_list.GetRows()->SortRows(m_nColumn, ascending ? type : -type);
}

} // namespace TSLY::Presentation::Views::Windows
