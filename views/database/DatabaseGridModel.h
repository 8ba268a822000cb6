#pragma once
// The Database Window's grid as a table model over the window's rows: cells are read when the
// view paints them, so a search of thousands of parts fills the grid at once; an edit goes to
// the window, which stores it and says what the cell shows.
#include <QAbstractTableModel>

namespace TSLY::Presentation::CatalogDialogs {
class DatabaseWindow;
}

namespace TSLY::Presentation::Views::NetDialogs {

class DatabaseGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatabaseGridModel(CatalogDialogs::DatabaseWindow& window, QObject* parent = nullptr);

    // The rows or the columns of the window were replaced.
    void Reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    CatalogDialogs::DatabaseWindow& m_window;
};

} // namespace TSLY::Presentation::Views::NetDialogs
