/*
 * Presents a list of part rows to a Qt table view, one column per field. The model holds a
 * reference to rows kept elsewhere, so their owner must call Reset after changing them.
 */
#include "views/database/PartRowsModel.h"

namespace TSLY::Presentation::Views::NetDialogs {

QVariant PartRowsModel::data(const QModelIndex& index, int role) const {
    // isValid() goes first because it rules out a negative row, which the cast would turn into a
    // huge number.
    if (!index.isValid() || role != Qt::DisplayRole || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    const auto& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return QString::fromStdString(row.partNumber);
    case 1:
        return QString::fromStdString(row.description);
    default:
        return QString::fromStdString(row.price);
    }
}

QVariant PartRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const headers[] = {"Part No.", "Description", "Price"};
    return section >= 0 && section < 3 ? QString::fromUtf8(headers[section]) : QVariant();
}

} // namespace TSLY::Presentation::Views::NetDialogs
