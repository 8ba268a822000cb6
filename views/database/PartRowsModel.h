#pragma once
// A read-only list of parts ("Part No.", "Description", "Price") over rows the dialog keeps.
#include "presentation/FindAPart.h"

#include <QAbstractTableModel>

#include <vector>

namespace TSLY::Presentation::Views::NetDialogs {

class PartRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PartRowsModel(const std::vector<CatalogDialogs::PartRow>& rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_rows(rows) {}

    // The rows were replaced or changed.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<CatalogDialogs::PartRow>& m_rows;
};

} // namespace TSLY::Presentation::Views::NetDialogs
