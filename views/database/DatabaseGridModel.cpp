/*
 * Answers the grid's questions straight from the window's rows and columns, and keeps no copy of
 * them. Because of that, whoever replaces those rows or columns must call Reset afterwards, or the
 * view goes on with its old counts. Edits take the other way, through setData into the window.
 */
#include "views/database/DatabaseGridModel.h"

#include "presentation/DatabaseWindow.h"

namespace TSLY::Presentation::Views::NetDialogs {

DatabaseGridModel::DatabaseGridModel(CatalogDialogs::DatabaseWindow& window, QObject* parent)
    : QAbstractTableModel(parent), m_window(window) {}

// The pair encloses nothing because the window has already changed by now; it only makes the views
// drop their indexes and ask for everything anew.
void DatabaseGridModel::Reset() {
    beginResetModel();
    endResetModel();
}

// A table's cells have no children, so a valid parent gets zero here and in columnCount.
int DatabaseGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_window.RowCount());
}

int DatabaseGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_window.Columns().size());
}

QVariant DatabaseGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    // Both roles give the same text, so an editor opens with just what the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(m_window.Cell(static_cast<std::size_t>(index.row()), column));
    if (role == Qt::TextAlignmentRole && column < m_window.Columns().size())
        return QVariant::fromValue(
            Qt::AlignVCenter | (m_window.Columns()[column].rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant DatabaseGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headings and sections out of range go to the base class, which numbers rows from 1.
    if (orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= m_window.Columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromStdString(m_window.Columns()[static_cast<std::size_t>(section)].header);
    return {};
}

// Whether a cell can be edited depends on its column alone, never on its row.
Qt::ItemFlags DatabaseGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_window.IsEditable(static_cast<std::size_t>(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatabaseGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_window.EditCell(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()),
                      value.toString().toStdString());
    // Every row of the part number may show the change.
    if (rowCount() > 0)
        emit dataChanged(this->index(0, 1), this->index(rowCount() - 1, columnCount() - 1));
    return true;
}

} // namespace TSLY::Presentation::Views::NetDialogs
